/*
 * Draws a popup from an outline that an invisible background rectangle computes, and controls how
 * the popup closes. Shape setters go to that rectangle or to the popup's own fields, and
 * UpdatePath turns both into FPath, which Paint fills and strokes. Timer, click and loss of focus
 * share AutoCloseTimer, which gives the scene back its enabled state and fades the popup out. The
 * message variant also watches a target control and broadcasts when that control is destroyed.
 */
#include "controls/callout_popup.h"

#include "controls/unit_services.h"
#include "framework/queued_broadcast.h"
#include "vector/core/brush.h"
#include "vector/core/canvas.h"
#include "vector/core/gradient.h"
#include "vector/core/path_data.h"
#include "vector/core/scene_interface.h"
#include "vector/scene/kit_timers.h"

namespace zf {

ZF_PUBLISHED(TvxCalloutPopup) {
    using C = TvxCalloutPopup;
    c.Property("AutoClose", &C::AutoClose, &C::SetAutoClose).Default(true);
    // This default and the radii below repeat values set in the constructor, so change them
    // together.
    c.Property("AutoCloseDelay", &C::AutoCloseDelay, &C::SetAutoCloseDelay).Default(uint32_t{2500});
    c.Property("CalloutWidth", &C::CalloutWidth, &C::SetCalloutWidth).Default(20.0f);
    c.Property("CalloutLength", &C::CalloutLength, &C::SetCalloutLength).Default(12.0f);
    c.Property("CalloutPosition", &C::CalloutPosition, &C::SetCalloutPosition).Default(vxCalloutTop);
    c.Property("CalloutOffset", &C::CalloutOffset, &C::SetCalloutOffset).Default(0.0f);
    c.Property("Corners", &C::Corners, &C::SetCorners).Default(AllCorners);
    c.Property("CornerType", &C::CornerType, &C::SetCornerType).Default(vxCornerRound);
    c.Property("DisableScene", &C::DisableScene, &C::SetDisableScene).Default(false);
    c.Property("Fill", &C::Fill, &C::SetFill);
    c.Property("Sides", &C::Sides, &C::SetSides).Default(AllSides);
    c.Property("ShowHover", &C::ShowHover, &C::SetShowHover).Default(true);
    c.Property("Stroke", &C::Stroke, &C::SetStroke);
    c.Property("xRadius", &C::xRadius, &C::SetxRadius).Default(5.0f);
    c.Property("yRadius", &C::yRadius, &C::SetyRadius).Default(5.0f);
}
ZF_IMPLEMENT_CLASS(TvxMessageCallout)

TvxCalloutPopup::TvxCalloutPopup(TComponent* AOwner) : TvxPopup(AOwner) {
    SetWidth(200);
    SetHeight(150);
    FPath = Create<TvxPathData>();
    // Has no owner, so BeforeDestruction must free it. It stays off until SetAutoCloseDelay is
    // called with a value other than 0.
    FTimer = Create<TvxTimer>(nullptr);
    FTimer->SetEnabled(false);
    FTimer->SetInterval(2500);
    FTimer->SetOnTimer([this](TObject* Sender) { AutoCloseTimer(Sender); });
    FBackground = Create<TvxCalloutRectangle>(this);
    // Kept hidden because Paint draws the popup itself and takes only brushes and outline from
    // here.
    FBackground->SetVisible(false);
    FBackground->SetAlign(vaClient);
    FBackground->SetStored(false);
    FBackground->SetSubComponent(true);
    FBackground->SetxRadius(5);
    FBackground->SetyRadius(5);
    FBackground->Stroke()->SetStyle(vxBrushSolid);
    FBackground->Stroke()->SetColor("#FF6F6F6F");
    TvxBrush* fill = FBackground->Fill();
    fill->SetStyle(vxBrushGradient);
    TvxGradient* gradient = fill->Gradient();
    gradient->SetStyle(vxLinearGradient);
    SetTopToBottom(gradient);
    gradient->Points()->Clear();
    gradient->AddPoint("#FF1F1F1F", 0);
    gradient->AddPoint("#FF000000", 1);
    fill->Change();
    AddObject(FBackground);
}

TvxCalloutPopup::~TvxCalloutPopup() = default;

// FreeAndNil leaves null behind, which the outline and brush accessors test, so calls arriving
// during the base teardown get plain defaults.
void TvxCalloutPopup::BeforeDestruction() {
    FreeAndNil(FPath);
    FreeAndNil(FTimer);
    FreeAndNil(FBackground);
    TvxPopup::BeforeDestruction();
}

uint32_t TvxCalloutPopup::AutoCloseDelay() const {
    return FTimer->Interval();
}

void TvxCalloutPopup::SetAutoCloseDelay(uint32_t Value) {
    FTimer->SetInterval(Value);
    // Re-enabling restarts the countdown from now.
    FTimer->SetEnabled(false);
    FTimer->SetEnabled(Value != 0);
}

TvxCorners TvxCalloutPopup::Corners() const {
    return FBackground ? FBackground->Corners() : TvxCorners{};
}
// Corners are part of the outline, so the path is rebuilt. The setters for corner type, sides and
// radii work the same way.
void TvxCalloutPopup::SetCorners(TvxCorners Value) {
    if (!FBackground) return;
    FBackground->SetCorners(Value);
    OutlineChanged();
}
TvxCornerType TvxCalloutPopup::CornerType() const {
    return FBackground ? FBackground->CornerType() : vxCornerRound;
}
void TvxCalloutPopup::SetCornerType(TvxCornerType Value) {
    if (!FBackground) return;
    FBackground->SetCornerType(Value);
    OutlineChanged();
}
TvxSides TvxCalloutPopup::Sides() const {
    return FBackground ? FBackground->Sides() : TvxSides{};
}
void TvxCalloutPopup::SetSides(TvxSides Value) {
    if (!FBackground) return;
    FBackground->SetSides(Value);
    OutlineChanged();
}
float TvxCalloutPopup::xRadius() const {
    return FBackground ? FBackground->xRadius() : 0;
}
void TvxCalloutPopup::SetxRadius(float Value) {
    if (!FBackground) return;
    FBackground->SetxRadius(Value);
    OutlineChanged();
}
float TvxCalloutPopup::yRadius() const {
    return FBackground ? FBackground->yRadius() : 0;
}
void TvxCalloutPopup::SetyRadius(float Value) {
    if (!FBackground) return;
    FBackground->SetyRadius(Value);
    OutlineChanged();
}
TvxBrush* TvxCalloutPopup::Fill() const {
    return FBackground ? FBackground->Fill() : nullptr;
}
void TvxCalloutPopup::SetFill(TvxBrush* Value) {
    if (!FBackground) return;
    FBackground->Fill()->Assign(Value);
    // A fill does not alter the outline, and Paint reads the brush anew each time, so a repaint is
    // enough.
    Repaint();
}
TvxBrush* TvxCalloutPopup::Stroke() const {
    return FBackground ? FBackground->Stroke() : nullptr;
}
void TvxCalloutPopup::SetStroke(TvxBrush* Value) {
    if (!FBackground) return;
    FBackground->Stroke()->Assign(Value);
    Repaint();
}

void TvxCalloutPopup::OutlineChanged() {
    UpdatePath();
    Repaint();
}

TvxObject* TvxCalloutPopup::TargetRoot() const {
    // Null when there is no target or the target is in no scene; callers then leave the scene
    // alone.
    if (!FPlacementTarget || !FPlacementTarget->Scene()) return nullptr;
    return FPlacementTarget->Scene()->GetRoot();
}

void TvxCalloutPopup::Popup() {
    if (FDisableScene) {
        if (TvxObject* root = TargetRoot(); root && root->IsVisual()) {
            // Remembered so that a root that was already disabled is not enabled when the popup
            // closes.
            FSceneEnabled = root->Visual()->Enabled();
            root->Visual()->SetEnabled(false);
        }
    }
    TvxPopup::Popup();
}

void TvxCalloutPopup::ApplyPlacement() {
    // Placement comes first because UpdatePath uses the size and shift that result from it.
    TvxPopup::ApplyPlacement();
    UpdatePath();
}

void TvxCalloutPopup::UpdatePath() {
    // Either can be null while the popup is being built or torn down.
    if (!FBackground || !FPath) return;
    TvxRect r{0, 0, Width(), Height()};
    TvxBrush* stroke = FBackground->Stroke();
    if (stroke->Style() != vxBrushNone && FBackground->StrokeThickness() > 0) {
        // The line is centred on the path, so half its thickness would fall outside the window. At
        // 200 by 150 and thickness 1 the outline runs from 0.5 to 199.5 and from 0.5 to 149.5.
        const float half = FBackground->StrokeThickness() / 2;
        r = {r.Left + half, r.Top + half, r.Right - half, r.Bottom - half};
    }
    // The pointer keeps pointing at the target when the window had to move to stay on the monitor.
    const bool across = FCalloutPosition == vxCalloutTop || FCalloutPosition == vxCalloutBottom;
    // Only movement along the pointer's side counts: X for top and bottom, Y for left and right.
    // An offset of 10 with a shift of 30 gives 40.
    const float shift = across ? PlacementShift().X : PlacementShift().Y;
    // The popup's fields are the master copy and must reach the rectangle before BuildOutline.
    FBackground->SetCalloutWidth(FCalloutWidth);
    FBackground->SetCalloutLength(FCalloutLength);
    FBackground->SetCalloutPosition(FCalloutPosition);
    FBackground->BuildOutline(r, FCalloutOffset + shift);
    FPath->Assign(FBackground->Path());
}

void TvxCalloutPopup::Paint() {
    TvxCanvas* canvas = Canvas();
    if (!canvas || !FBackground) return;
    // Covers a paint that comes before any placement or setter has built the path.
    if (FPath->IsEmpty()) UpdatePath();
    const TvxRect bounds = FPath->GetBounds();
    canvas->Fill()->Assign(FBackground->Fill());
    canvas->Stroke()->Assign(FBackground->Stroke());
    // Passing the absolute opacity makes the hover and closing fades visible.
    canvas->FillPath(FPath, bounds, AbsoluteOpacity());
    canvas->DrawPath(FPath, bounds, AbsoluteOpacity());
}

void TvxCalloutPopup::AutoCloseTimer(TObject* Sender) {
    // Stopped first, so the timer cannot fire again during the waiting fade below.
    FTimer->SetEnabled(false);
    if (FDisableScene) {
        // Done before the fade, so the scene is usable again during that half second.
        if (TvxObject* root = TargetRoot(); root && root->IsVisual()) root->Visual()->SetEnabled(FSceneEnabled);
    }
    AnimateFloatWait("Opacity", 0, 0.5f, vxAnimationIn, vxInterpolationLinear);
    // A null sender means that the caller closes the popup itself, as Click does.
    if (Sender) ClosePopup();
}

void TvxCalloutPopup::Click() {
    TvxPopup::Click();
    AutoCloseTimer(nullptr);
    ClosePopup();
}

void TvxCalloutPopup::KillFocus() {
    TvxPopup::KillFocus();
    // Passes itself as the sender so that the popup closes after the fade. FAutoClose is consulted
    // only here; the timer and a click close the popup whatever its value.
    if (FAutoClose) AutoCloseTimer(this);
}

void TvxCalloutPopup::MouseEnter() {
    TvxPopup::MouseEnter();
    if (FShowHover) AnimateFloat("Opacity", 1, 0.2f, vxAnimationIn, vxInterpolationLinear);
}

void TvxCalloutPopup::MouseLeave() {
    TvxPopup::MouseLeave();
    // Goes to FLeaveOpacity, 0.8 unless changed, and MouseEnter brings it back to 1.
    if (FShowHover) AnimateFloat("Opacity", FLeaveOpacity, 0.2f, vxAnimationIn, vxInterpolationLinear);
}

TvxMessageCallout::TvxMessageCallout(TComponent* AOwner) : TvxCalloutPopup(AOwner) {}

TvxMessageCallout::~TvxMessageCallout() = default;

void TvxMessageCallout::BeforeDestruction() {
    // Withdraws the notification before teardown, so a target destroyed later does not reach this
    // object.
    SetTarget(nullptr);
    TvxCalloutPopup::BeforeDestruction();
}

void TvxMessageCallout::SetTarget(TvxVisualObject* Value) {
    // With the same target the notification is already in place. Otherwise the old target is
    // released before the new one is watched.
    if (FTarget == Value) return;
    if (FTarget) FTarget->RemoveFreeNotification(this);
    FTarget = Value;
    if (FTarget) FTarget->FreeNotification(this);
}

void TvxMessageCallout::Popup() {
    const bool wasOpen = IsOpen();
    TvxCalloutPopup::Popup();
    // Fades only on the change from closed to open, so calling Popup on an open call-out does not
    // start it again. The initial -1 means no fade.
    if (!wasOpen && IsOpen() && FFadeInOpacity >= 0) AnimateFloat("Opacity", FFadeInOpacity, 0.3f);
}

void TvxMessageCallout::SetDisableScene(bool Value) {
    // A call-out built for a message leaves its scene usable.
    if (!FOverlay) TvxCalloutPopup::SetDisableScene(Value);
}

void TvxMessageCallout::Notification(TComponent* AComponent, TOperation Operation) {
    TvxCalloutPopup::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FTarget) {
        // Forgotten before the broadcast, so that nothing it sets off finds the dying control
        // through Target.
        FTarget = nullptr;
        PublicBroadcastAsync(this, "CloseTips", nullptr, -1);
    }
}

} // namespace zf
