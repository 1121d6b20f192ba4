/*
 * Moves the panel between a hidden place and FRestValue by animating one property: Position.Y
 * normally, Scale.Y with Animate3D. Show sets the start value, makes the panel visible and starts
 * the animation without waiting; DoAnimationFinish later restores the shadow and raises OnShowing.
 * Hide runs the same way back, waits for the end and then hides the panel. UpdatePlacement changes
 * X alone, so it does not disturb a running drop.
 */
#include "controls/message_popup.h"

#include "controls/mac_path.h"
#include "controls/small_icons.h"
#include "vector/core/bounds.h"
#include "vector/core/brush.h"
#include "vector/core/positions.h"
#include "vector/scene/bitmap_effects.h"

namespace zf {

ZF_PUBLISHED(TvxMacMessagePopup) {
    using C = TvxMacMessagePopup;
    // These defaults repeat the field initialisers in the class; keep the two in step.
    c.Property("Animate3D", &C::Animate3D, &C::SetAnimate3D).Default(false);
    c.Property("ShowCloseButton", &C::ShowCloseButton, &C::SetShowCloseButton).Default(false);
    c.Property("ShowShadow", &C::ShowShadow, &C::SetShowShadow).Default(true);
    c.Property("Placement", &C::Placement, &C::SetPlacement).Default(mpCenter);
    c.Property("OnShowing", &C::OnShowing, &C::SetOnShowing);
}

TvxMacMessagePopup::TvxMacMessagePopup(TComponent* AOwner) : TvxRectangle(AOwner) {}

void TvxMacMessagePopup::AfterConstruction() {
    TvxRectangle::AfterConstruction();
    SetWidth(320);
    SetHeight(200);
    SetOpacity(0.9f);
    SetVisible(ComponentState().Contains(csDesigning));
    Fill()->SetStyle(vxBrushSolid);
    Fill()->SetColor("#FF303030");
    Stroke()->SetStyle(vxBrushSolid);
    Stroke()->SetColor("#7F000000");
    SetxRadius(5);
    SetyRadius(5);
    SetCanClipped(true);
    Position()->SetY(-1);
    // Y was set directly on Position(), which bypasses SetPosition, so the rest value is matched
    // by hand.
    FRestValue = -1;
    SetCorners({vxCornerBottomLeft, vxCornerBottomRight});
    SetSides({vxSideLeft, vxSideBottom, vxSideRight});
    FShadow = Create<TvxShadowEffect>(this);
    FShadow->SetStored(false);
    FShadow->SetSubComponent(true);
    FShadow->SetDistance(0);
    FShadow->SetDirection(0);
    FShadow->SetSoftness(0.8f);
    FShadow->SetOpacity(0.9f);
    FShadow->SetShadowColor("#FF000000");
    FShadow->SetEnabled(true);
    AddObject(FShadow);
    SetLocked(true);
}

void TvxMacMessagePopup::BeforeDestruction() {
    FreeAndNil(FShadow);
    FreeAndNil(FCloseIcon);
    TvxRectangle::BeforeDestruction();
}

void TvxMacMessagePopup::Loaded() {
    TvxRectangle::Loaded();
    FLoadedPosition = {Position()->X(), Position()->Y()};
}

void TvxMacMessagePopup::SetAnimate3D(bool Value) {
    if (FAnimate3D == Value) return;
    FAnimate3D = Value;
    // The current value becomes the rest value, so switch modes while the panel rests; in the
    // middle of a drop a passing value would be kept.
    FRestValue = FAnimate3D ? Scale()->Y() : Position()->Y();
}

void TvxMacMessagePopup::SetPlacement(TvxMacPlacement Value) {
    if (FPlacement == Value) return;
    FPlacement = Value;
    if (Visible()) UpdatePlacement();
}

void TvxMacMessagePopup::SetShowCloseButton(bool Value) {
    if (FShowCloseButton == Value) return;
    FShowCloseButton = Value;
    FreeAndNil(FCloseIcon);
    if (!FShowCloseButton) return;
    TvxMacPath* icon = NewSmallIcon(this, this, cPathRoundClose);
    icon->SetEnabled(true);
    icon->SetBounds(4, 4, 16, 16);
    icon->SetOnClick([this](TObject*) { Hide(); });
    FCloseIcon = icon;
}

void TvxMacMessagePopup::SetShowShadow(bool Value) {
    if (FShowShadow == Value) return;
    FShowShadow = Value;
    if (FShadow) FShadow->SetEnabled(Value);
}

void TvxMacMessagePopup::SetPosition(TvxPosition* Value) {
    TvxRectangle::SetPosition(Value);
    // Show and Hide move Position() directly and so leave this value alone, which is how they can
    // return to it.
    FRestValue = Position()->Y();
}

void TvxMacMessagePopup::SetVisible(bool Value) {
    if (Value && !Visible()) {
        // Placed before it shows, so it never appears in the wrong place.
        TvxRectangle::SetVisible(false);
        UpdatePlacement();
    }
    TvxRectangle::SetVisible(Value);
}

void TvxMacMessagePopup::SetWidth(float Value) {
    TvxRectangle::SetWidth(Value);
    if (Visible()) UpdatePlacement();
}

void TvxMacMessagePopup::SetHeight(float Value) {
    TvxRectangle::SetHeight(Value);
    UpdatePlacement();
}

void TvxMacMessagePopup::UpdatePlacement() {
    if (IsLoading()) return;
    if (Align() != vaNone && Align() != vaTop) return;
    if (!Parent() || !Parent()->IsVisual()) return;
    const float parentWidth = Parent()->Visual()->Width();
    float x = 0;
    switch (FPlacement) {
        // In a parent 800 wide, a panel of 320 without padding gets x = 240 here and 480 with
        // mpRight.
        case mpCenter: x = (parentWidth - Width() - Padding()->Left() - Padding()->Right()) / 2; break;
        case mpLeft: x = 0; break;
        case mpRight: x = parentWidth - Width(); break;
        // Zero until Loaded has recorded a position.
        case mpAbsolute: x = FLoadedPosition.X; break;
    }
    Position()->SetX(x);
}

void TvxMacMessagePopup::DoShowing() {
    if (FOnShowing) FOnShowing(this);
}

void TvxMacMessagePopup::Show() {
    // The shadow stays off during the move; DoAnimationFinish turns it back on if ShowShadow is
    // set.
    if (FShadow) FShadow->SetEnabled(false);
    const char* property;
    if (FAnimate3D) {
        Scale()->SetY(0);
        SetVisible(true);
        property = "Scale.Y";
    } else {
        // Set before the panel becomes visible, so it first appears just above the parent's edge.
        // With the default height of 200 it then slides from -200 to -1.
        Position()->SetY(-Height());
        SetVisible(true);
        property = "Position.Y";
    }
    // Marked before the animation starts, so a finish reported during the call below still counts.
    FShowPending = true;
    BeginUpdate();
    const int32_t saved = FUpdating;
    // The animation is started with the count at 0. Both exits put the saved count back before
    // EndUpdate, so the bracket closes with the count it opened with.
    FUpdating = 0;
    try {
        AnimateFloat(property, FRestValue, 0.2f, vxAnimationIn, vxInterpolationLinear);
    } catch (...) {
        FUpdating = saved;
        EndUpdate();
        throw;
    }
    FUpdating = saved;
    EndUpdate();
}

void TvxMacMessagePopup::Hide() {
    if (!Visible()) return;
    // Cancels the OnShowing of a drop that is still running.
    FShowPending = false;
    if (FShadow) FShadow->SetEnabled(false);
    if (FAnimate3D) {
        // A drop cut short leaves a value in between; starting from the rest value gives the full
        // run back.
        Scale()->SetY(FRestValue);
        AnimateFloatWait("Scale.Y", 0, 0.2f, vxAnimationIn, vxInterpolationLinear);
    } else {
        Position()->SetY(FRestValue);
        AnimateFloatWait("Position.Y", -Height(), 0.2f, vxAnimationIn, vxInterpolationLinear);
    }
    SetVisible(false);
    if (Parent() && Parent()->IsVisual()) Parent()->Visual()->Repaint();
}

void TvxMacMessagePopup::DoAnimationFinish(TvxObject* Animation) {
    TvxRectangle::DoAnimationFinish(Animation);
    if (FShadow) FShadow->SetEnabled(FShowShadow);
    // Once per show, when the drop has come to rest (not when a newer show cut it short).
    const float now = FAnimate3D ? Scale()->Y() : Position()->Y();
    // The exact comparison relies on the animation ending on the very value Show gave it.
    if (FShowPending && Visible() && now == FRestValue) {
        // Cleared before the handler runs, so a handler that calls Show again keeps the new mark.
        FShowPending = false;
        DoShowing();
    }
}

} // namespace zf
