/*
 * Builds, paints, animates and drags the call-out panel. FHome is the place the panel belongs to:
 * linking it to a control, moving it while hidden or finishing Show sets it, and dragging and
 * double-clicking return to it. FSavedLength keeps the pointer length, because a drag away from
 * home sets the live length to 0. Show and Hide wait for their animations and hold FBusy
 * meanwhile, which keeps them from overlapping and keeps passing positions from becoming the home.
 * Set the size and pointer side before linking, as the link placement is computed from them.
 */
#include "controls/callout_panel.h"

#include <cmath>

#include "controls/unit_services.h"
#include "platform/lcl/application.h"
#include "vector/core/brush.h"
#include "vector/core/canvas.h"
#include "vector/core/font.h"
#include "vector/core/gradient.h"
#include "vector/core/positions.h"

namespace zf {

// The defaults given here repeat the fields' initial values in the class, so change both together.
ZF_PUBLISHED(TvxMacCallOut) {
    using C = TvxMacCallOut;
    c.Property("CalloutOffset", &C::MacCalloutOffset, &C::SetMacCalloutOffset).Default(0.0f);
    c.Property("CanMove", &C::CanMove, &C::SetCanMove).Default(false);
    c.Property("Snapping", &C::Snapping, &C::SetSnapping).Default(true);
    c.Property("KeepOnScreen", &C::KeepOnScreen, &C::SetKeepOnScreen).Default(false);
    c.Property("Font", &C::Font, &C::SetFont);
    c.Property("Text", &C::Text, &C::SetText).Kind(tkWString);
    c.Property("TextAlign", &C::TextAlign, &C::SetTextAlign).Default(vxTextAlignCenter);
}

namespace {

// Within this distance of home on both axes a dragged panel snaps home.
constexpr float SnapReach = 5;

// Keeps an object's update counter at 0 while it animates, so its moves repaint.
struct TUpdateCounterZero {
    int32_t& Counter;
    int32_t Saved;
    // The old count is read before the body zeroes it. The destructor writes it back even when an
    // exception leaves the scope, and overwrites whatever the counter became in between.
    explicit TUpdateCounterZero(int32_t& counter) : Counter(counter), Saved(counter) { Counter = 0; }
    ~TUpdateCounterZero() { Counter = Saved; }
};

// Clears the flag on exit instead of restoring its former value, so it must not be nested. Show
// and Hide keep to this by returning early when FBusy is already set.
struct TBusy {
    bool& Flag;
    explicit TBusy(bool& flag) : Flag(flag) { Flag = true; }
    ~TBusy() { Flag = false; }
};

} // namespace

TvxMacCallOut::TvxMacCallOut(TComponent* AOwner) : TvxCalloutRectangle(AOwner) {}
TvxMacCallOut::~TvxMacCallOut() = default;

void TvxMacCallOut::AfterConstruction() {
    TvxCalloutRectangle::AfterConstruction();
    // Until this exists, MatrixChanged skips recording a home, which is why it tests FHome for
    // null.
    FHome = Create<TvxPosition>(TvxPoint{Position()->X(), Position()->Y()});
    FFont = Create<TvxFont>();
    FFont->SetSize(14);
    // Attached after SetSize, so the initial size does not trigger it. Going through MatrixChanged
    // means that a font change on a hidden, idle panel also records its home and pointer length.
    FFont->SetOnChanged([this](TObject*) {
        MatrixChanged(this);
        Repaint();
    });
    SetxRadius(0);
    SetyRadius(0);
    SetSides(AllSides);
    SetCalloutWidth(20);
    SetCalloutLength(12);
    SetCalloutPosition(vxCalloutTop);
    Stroke()->SetStyle(vxBrushSolid);
    Stroke()->SetColor("#FF202020");
    Fill()->SetStyle(vxBrushGradient);
    TvxGradient* gradient = Fill()->Gradient();
    gradient->SetStyle(vxLinearGradient);
    SetTopToBottom(gradient);
    // Clears whatever stops the gradient had. The first two new ones share a colour, so the first
    // 70% is flat and only the last 30% darkens.
    gradient->Points()->Clear();
    gradient->AddPoint("#FF303030", 0);
    gradient->AddPoint("#FF303030", 0.7f);
    gradient->AddPoint("#FF202020", 1);
    Fill()->Change();
}

void TvxMacCallOut::BeforeDestruction() {
    // Withdraws the free notification while this object is still whole, so the linked control
    // keeps no reference to it.
    SetCalloutLink(nullptr);
    TvxCalloutRectangle::BeforeDestruction();
    // Freed after the base teardown, which may still reach MatrixChanged.
    FreeAndNil(FFont);
    FreeAndNil(FHome);
}

TvxPoint TvxMacCallOut::HomePosition() const {
    return {FHome->X(), FHome->Y()};
}

void TvxMacCallOut::CreatePath() {
    BuildOutline(ShapeRect(), FOffset);
}

// The offset is built into the outline, so the path has to be rebuilt before the repaint.
void TvxMacCallOut::SetMacCalloutOffset(float Value) {
    if (FOffset == Value) return;
    FOffset = Value;
    CreatePath();
    Repaint();
}

void TvxMacCallOut::SetFont(TvxFont* Value) {
    FFont->Assign(Value);
}

void TvxMacCallOut::SetText(const std::string& Value) {
    FText = Value;
    InvalidateRect(LocalRect());
}

// Resized follows even when the value is the same as before, since nothing is compared here.
void TvxMacCallOut::SetWidth(float Value) {
    TvxCalloutRectangle::SetWidth(Value);
    Resized();
}

void TvxMacCallOut::SetHeight(float Value) {
    TvxCalloutRectangle::SetHeight(Value);
    Resized();
}

TvxRect TvxMacCallOut::ClientRect() {
    TvxRect r{1, 1, Width() - 1, Height() - CalloutLength() - 1};
    // A title takes the font size plus 8 off the top: with the default size 14 the content starts
    // at 23 instead of 1. Paint uses the same band height, so keep the two in step.
    if (!FText.empty()) r.Top += FFont->Size() + 8;
    return r;
}

// Moves the free notification from the old control to the new one, then places the panel against
// it. Without a parent the link is kept but nothing moves. Setting the same control again places
// the panel afresh.
void TvxMacCallOut::SetCalloutLink(TvxVisualObject* Value) {
    if (FLink) FLink->RemoveFreeNotification(this);
    FLink = Value;
    if (FLink) FLink->FreeNotification(this);
    auto* parent = Parent() ? Parent()->Visual() : nullptr;
    if (FLink && parent) {
        // Both rectangles are absolute, so subtracting the parent's corner gives a position inside
        // the parent. With the pointer on top, a link at left 120 and bottom 80 in a parent at
        // (20, 30) puts the panel at (100, 50).
        const TvxRect l = FLink->AbsoluteRect(), p = parent->AbsoluteRect();
        float x = 0, y = 0;
        switch (CalloutPosition()) {
        case vxCalloutTop:
            x = l.Left - p.Left;
            y = l.Bottom - p.Top;
            break;
        case vxCalloutLeft:
            x = l.Right - p.Left;
            y = l.Top - p.Top;
            break;
        // A pointer on the bottom side means the panel sits above the control, so its own height
        // is taken off.
        case vxCalloutBottom:
            x = l.Left - p.Left;
            y = l.Top - Height() - p.Top;
            break;
        case vxCalloutRight:
            x = l.Left - Width() - p.Left;
            y = l.Top - p.Top;
            break;
        }
        Position()->SetPoint({x, y});
        // MatrixChanged records a home only for a hidden panel; a visible one needs it set here.
        FHome->SetPoint({x, y});
    }
    Repaint();
}

void TvxMacCallOut::Notification(TComponent* AComponent, TOperation Operation) {
    TvxCalloutRectangle::Notification(AComponent, Operation);
    // Without this, the next SetCalloutLink would call RemoveFreeNotification on a destroyed
    // control.
    if (Operation == opRemove && AComponent == FLink) FLink = nullptr;
}

void TvxMacCallOut::MatrixChanged(TObject* Sender) {
    TvxCalloutRectangle::MatrixChanged(Sender);
    // A panel placed while hidden makes that place its home.
    if (!FBusy && !Visible() && FHome) {
        FHome->SetPoint({Position()->X(), Position()->Y()});
        FSavedLength = CalloutLength();
    }
}

// Does nothing when already visible or busy. The current position is the destination: it is saved
// in FTarget, the panel is shrunk and moved to a starting corner, and then scale and position
// animate together.
void TvxMacCallOut::Show(float Duration) {
    if (Visible() || FBusy) return;
    TBusy busy(FBusy);
    const TvxRect r{Position()->X(), Position()->Y(), Position()->X() + Width(), Position()->Y() + Height()};
    FTarget = {Position()->X(), Position()->Y()};
    Scale()->SetPoint({0.01f, 0.01f});
    const bool forward = FOffset >= 0;
    switch (CalloutPosition()) {
    case vxCalloutTop:
        // With an offset of 0 or more the panel starts at its right edge: at X 100 and width 200
        // it slides from 300 back to 100 while growing. A negative offset leaves it starting at
        // the left.
        if (forward) Position()->SetX(r.Right);
        break;
    case vxCalloutLeft:
        if (forward) Position()->SetY(r.Top + (r.Right - r.Left));
        break;
    case vxCalloutBottom:
        if (forward) Position()->SetX(r.Right);
        Position()->SetY(r.Bottom);
        break;
    case vxCalloutRight:
        Position()->SetX(r.Right);
        if (forward) Position()->SetY(r.Bottom);
        break;
    }
    TUpdateCounterZero updates(FUpdating);
    SetVisible(true);
    BringToFront();
    if (auto* parent = FKeepOnScreen && Parent() ? Parent()->Visual() : nullptr) {
        // In a parent 600 high, a panel 200 high aimed at Y 450 would end at 650. Here d is 50, so
        // Y becomes 400, and a pointer on the left or right side moves 50 the other way to stay on
        // the same spot.
        if (FTarget.Y + Height() > parent->Height()) {
            const float d = std::fabs(parent->Height() - Height() - FTarget.Y);
            FTarget.Y -= d;
            if (CalloutPosition() == vxCalloutLeft || CalloutPosition() == vxCalloutRight) SetMacCalloutOffset(FOffset + d);
        }
        if (FTarget.X + Width() > parent->Width()) {
            const float d = std::fabs(parent->Width() - Width() - FTarget.X);
            FTarget.X -= d;
            if (CalloutPosition() == vxCalloutTop || CalloutPosition() == vxCalloutBottom) SetMacCalloutOffset(FOffset + d);
        }
    }
    AnimateFloat("Scale.X", 1, Duration, vxAnimationIn, vxInterpolationQuartic);
    AnimateFloat("Scale.Y", 1, Duration, vxAnimationIn, vxInterpolationLinear);
    AnimateFloat("Position.X", FTarget.X, Duration, vxAnimationIn, vxInterpolationLinear);
    // The last animation is the waiting one. The other three must be started before it to run
    // alongside.
    AnimateFloatWait("Position.Y", FTarget.Y, Duration, vxAnimationIn, vxInterpolationLinear);
    // The panel is visible by now, so MatrixChanged has not taken this place as home.
    FHome->SetPoint({Position()->X(), Position()->Y()});
    // FBusy is still set while the handler runs, so a Show or Hide called from it returns at once.
    DoPositioned();
}

void TvxMacCallOut::Hide(float Duration) {
    if (!Visible() || FBusy) return;
    {
        TBusy busy(FBusy);
        Scale()->SetPoint({1, 1});
        const float x = Position()->X(), y = Position()->Y(), w = Width(), h = Height();
        switch (CalloutPosition()) {
        case vxCalloutTop:
            // The target is the pointer's place on that side, with the offset counted from the
            // middle. For X 100, width 200 and offset 30 it is X 230. Position is left there
            // afterwards, while FHome keeps its value.
            FTarget = {x + w / 2 + FOffset, y};
            break;
        case vxCalloutLeft:
            FTarget = {x, y + h / 2 + FOffset};
            break;
        case vxCalloutBottom:
            FTarget = {x + w / 2 + FOffset, y + h};
            break;
        case vxCalloutRight:
            FTarget = {x + w, y + h / 2 + FOffset};
            break;
        }
        BringToFront();
        {
            TUpdateCounterZero updates(FUpdating);
            AnimateFloat("Scale.X", 0.01f, Duration, vxAnimationIn, vxInterpolationQuartic);
            AnimateFloat("Scale.Y", 0.01f, Duration, vxAnimationIn, vxInterpolationQuartic);
            AnimateFloat("Position.X", FTarget.X, Duration, vxAnimationIn, vxInterpolationQuartic);
            AnimateFloatWait("Position.Y", FTarget.Y, Duration, vxAnimationIn, vxInterpolationQuartic);
        }
        // Hidden while FBusy is still set, so the shrunken place is not taken as home.
        SetVisible(false);
    }
    // Runs after the inner block has cleared FBusy, so a handler reached from here may call Show.
    if (Application) Application->ProcessMessages();
}

void TvxMacCallOut::Paint() {
    TvxCalloutRectangle::Paint();
    TvxCanvas* canvas = Canvas();
    if (FText.empty() || !canvas) return;
    TvxRect clip{0, 0, Width(), Height()};
    TvxRect title{0, 0, Width(), FFont->Size() + 8};
    const float length = CalloutLength();
    switch (CalloutPosition()) {
    // The band and the clip move past the pointer: with length 12 and font size 14 the title lies
    // between 12 and 34.
    case vxCalloutTop:
        title.Top += length;
        title.Bottom += length;
        clip.Top += length;
        break;
    case vxCalloutLeft:
        title.Left += length;
        clip.Left += length;
        break;
    case vxCalloutBottom:
        clip.Bottom -= length;
        break;
    case vxCalloutRight:
        title.Right = title.Right - length + 5;
        clip.Right -= length;
        break;
    }
    TvxTextAlign align = FTextAlign;
    if (title.Left < clip.Left) {
        title.Left = clip.Left;
        align = vxTextAlignNear;
    }
    const int state = canvas->SaveCanvas();
    try {
        canvas->Fill()->SetStyle(vxBrushSolid);
        canvas->Font()->Assign(FFont);
        canvas->Fill()->SetColor(AbsoluteEnabled() ? "#FFFFFFFF" : "#55FFFFFF");
        canvas->IntersectClipRect(clip);
        canvas->FillText(title, title, FText, false, Opacity(), align, vxTextAlignCenter);
    } catch (...) {
        // The clip and font changes must not outlast this call, so the state is restored on
        // failure too.
        canvas->RestoreCanvas(state);
        throw;
    }
    canvas->RestoreCanvas(state);
}

void TvxMacCallOut::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
    FDragPressed = false;
    Capture();
    // The press point is relative to the panel, and MouseMove measures from it.
    FPress = {X, Y};
    // Takes the current length when none of at least 1 has been saved, as with the initial -1.
    if (FSavedLength < 1) FSavedLength = CalloutLength();
    FDragPressed = true;
    FAnimating = true;
    FMoved = false;
    TvxCalloutRectangle::MouseDown(Button, Shift, X, Y);
}

void TvxMacCallOut::MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) {
    TvxCalloutRectangle::MouseMove(Shift, X, Y, Dx, Dy);
    if (!FCanMove || !FDragPressed || !Shift.Contains(ssLeft)) return;
    FMoved = true;
    // For a panel at X 100 pressed at 10, a move to 14 gives 104. Once the panel has moved, the
    // mouse is over 10 again, so FPress stays fixed.
    float x = X - FPress.X + Position()->X(), y = Y - FPress.Y + Position()->Y();
    // Home pulls only when the panel is near it on both axes; near on one axis alone is no reason to jump.
    if (FSnapping && std::fabs(x - FHome->X()) < SnapReach && std::fabs(y - FHome->Y()) < SnapReach) {
        x = FHome->X();
        y = FHome->Y();
        // The handler gets the values by reference after snapping, so it has the last word on the
        // position.
        DoMoving(x, y);
        Position()->SetPoint({x, y});
        SetCalloutLength(FSavedLength);
        Repaint();
        return;
    }
    DoMoving(x, y);
    Position()->SetPoint({x, y});
    SetCalloutLength(0);
}

void TvxMacCallOut::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
    TvxCalloutRectangle::MouseUp(Button, Shift, X, Y);
    // A press without a drag leaves FMoved false and raises no event.
    if (FMoved) DoMoved();
    // Must come before ReleaseCapture, which does nothing while a press is active.
    FDragPressed = false;
    ReleaseCapture();
    FAnimating = false;
    Repaint();
}

void TvxMacCallOut::ReleaseCapture() {
    if (!FDragPressed) TvxCalloutRectangle::ReleaseCapture();
}

void TvxMacCallOut::DblClick() {
    TvxCalloutRectangle::DblClick();
    // A home of exactly (0, 0) counts as not set, so a double-click then leaves the panel where it
    // is.
    if (!FCanMove || (FHome->X() == 0 && FHome->Y() == 0)) return;
    SetBounds(FHome->X(), FHome->Y(), Width(), Height());
    SetCalloutLength(FSavedLength);
    Repaint();
}

void TvxMacCallOut::DoMoved() {
    if (FOnMoved) FOnMoved(this);
}

void TvxMacCallOut::DoMoving(float& X, float& Y) {
    if (FOnMoving) FOnMoving(this, X, Y);
}

void TvxMacCallOut::DoPositioned() {
    if (FOnPositioned) FOnPositioned(this);
}

} // namespace zf
