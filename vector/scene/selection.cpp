/*
 * Draws and drives the handles used to edit objects by mouse: a rectangle with four corner grips
 * that moves or resizes itself, and a single round point that follows the pointer. A left press
 * chooses what the drag does, later moves apply it and call OnTrack, and the release ends it and
 * calls OnChange. The drag state lives in flags set on the press, so moves without a press change
 * no geometry. The pointer arrives in the object's own coordinates, which shift as the object
 * moves, and the drag arithmetic depends on that.
 */
#include "vector/scene/selection.h"

#include <algorithm>
#include <cmath>

#include "platform/lcl/keys.h"
#include "vector/core/brush.h"
#include "vector/core/geometry.h"
#include "vector/core/positions.h"
#include "vector/core/scene_interface.h"

namespace zf {

ZF_PUBLISHED(TvxSelection) {
    using S = TvxSelection;
    c.Property("AllowKeyMove", &S::AllowKeyMove, &S::SetAllowKeyMove).Default(false);
    c.Property("FixedRatio", &S::FixedRatio, &S::SetFixedRatio).Default(1.0f);
    c.Property("ParentBounds", &S::ParentBounds, &S::SetParentBounds).Default(true);
    c.Property("HideSelection", &S::HideSelection, &S::SetHideSelection).Default(false);
    c.Property("MinSize", &S::MinSize, &S::SetMinSize).Default(15);
    c.Property("Proportional", &S::Proportional, &S::SetProportional).Default(false);
    c.Property("GripSize", &S::GripSize, &S::SetGripSize).Default(3.0f);
    c.Property("Stroke", &S::Stroke, &S::SetStroke);
    c.Property("StrokeCap", &S::StrokeCap, &S::SetStrokeCap).Default(vxCapFlat);
    c.Property("StrokeDash", &S::StrokeDash, &S::SetStrokeDash).Default(vxDashDash);
    c.Property("StrokeJoin", &S::StrokeJoin, &S::SetStrokeJoin).Default(vxJoinMiter);
    c.Property("StrokeThickness", &S::StrokeThickness, &S::SetStrokeThickness).Default(1.0f);
    c.Property("UseFixedRatio", &S::UseFixedRatio, &S::SetUseFixedRatio).Default(false);
    c.Property("xRadius", &S::xRadius, &S::SetxRadius).Default(0.0f);
    c.Property("yRadius", &S::yRadius, &S::SetyRadius).Default(0.0f);
    c.Property("Fill", &S::Fill, &S::SetFill);
    c.Property("OnChange", &S::OnChange, &S::SetOnChange);
    c.Property("OnTrack", &S::OnTrack, &S::SetOnTrack);
}
ZF_PUBLISHED(TvxSelectionPoint) {
    using P = TvxSelectionPoint;
    c.Property("GripSize", &P::GripSize, &P::SetGripSize).Default(3.0f);
    c.Property("ParentBounds", &P::ParentBounds, &P::SetParentBounds).Default(true);
    c.Property("OnChange", &P::OnChange, &P::SetOnChange);
    c.Property("OnTrack", &P::OnTrack, &P::SetOnTrack);
}
ZF_PUBLISHED(TvxDesignFrame) {
    c.Property("OnChange", &TvxDesignFrame::OnChange, &TvxDesignFrame::SetOnChange);
    c.Property("OnTrack", &TvxDesignFrame::OnTrack, &TvxDesignFrame::SetOnTrack);
}

namespace {

constexpr TvxColor ShadowColor = 0x80000000;
// The values index FHot and FSizing, so they must stay 0 to 3; GripAt uses -1 for no grip.
enum { TopLeft, TopRight, BottomRight, BottomLeft };

} // namespace

// --- selection --------------------------------------------------------------------------------------------

TvxSelection::TvxSelection(TComponent* AOwner) : TvxVisualObject(AOwner) {
    // A drag must go on when the pointer leaves the box, and the scene sends moves and the release
    // there only to the captured object.
    FAutoCapture = true;
    FStroke = Create<TvxBrush>(vxBrushSolid, 0xFF1072C5);
    FStroke->SetOnChanged([this](TObject*) { Repaint(); });
    FFill = Create<TvxBrush>(vxBrushSolid, 0xFFFFFFFF);
    FFill->SetOnChanged([this](TObject*) { Repaint(); });
}

TvxSelection::~TvxSelection() {
    FreeAndNil(FStroke);
    FreeAndNil(FFill);
}

// The given brush is assigned into the owned one: FStroke keeps pointing at the brush made in the
// constructor, and the caller keeps its own.
void TvxSelection::SetStroke(TvxBrush* Value) { FStroke->Assign(Value); }
void TvxSelection::SetFill(TvxBrush* Value) { FFill->Assign(Value); }

void TvxSelection::SetAllowKeyMove(bool Value) {
    FAllowKeyMove = Value;
    // The arrow keys act only while the selection is focused, so permission to move by key and the
    // ability to take the focus are switched together.
    SetCanFocused(Value);
}

void TvxSelection::SetGripSize(float Value) {
    const float v = std::clamp(Value, 1.0f, 20.0f);
    Change(FGripSize, v);
}

// The grip is centred on the corner and GripSize is half its side: at size 3 the top left grip
// runs from -3 to 3 both ways, partly outside the box.
TvxRect TvxSelection::GripRect(int Corner) {
    const TvxRect r = LocalRect();
    const TvxPoint c = Corner == TopLeft    ? TvxPoint{r.Left, r.Top}
                       : Corner == TopRight ? TvxPoint{r.Right, r.Top}
                       : Corner == BottomRight ? TvxPoint{r.Right, r.Bottom}
                                               : TvxPoint{r.Left, r.Bottom};
    return {c.X - FGripSize, c.Y - FGripSize, c.X + FGripSize, c.Y + FGripSize};
}

// Corners are tested in enum order, so where grips overlap on a very small box the first match
// wins, top left before the others.
int TvxSelection::GripAt(float X, float Y) {
    for (int corner : {TopLeft, TopRight, BottomRight, BottomLeft})
        if (vxPtInRect({X, Y}, GripRect(corner))) return corner;
    return -1;
}

bool TvxSelection::PointInObject(float X, float Y) {
    // The outer parts of the grips lie beyond the box; without the second test a press there would
    // miss the selection.
    return TvxVisualObject::PointInObject(X, Y) || GripAt(X, Y) >= 0;
}

TvxRect TvxSelection::AbsoluteRect() {
    TvxRect r = TvxVisualObject::AbsoluteRect();
    // Leaves room for the grips, which stick out by GripSize, and for their outlines and the
    // shadow drawn one unit further right and down. With a grip size of 3 each side grows by 7.
    vxInflateRect(r, FGripSize + 4, FGripSize + 4);
    return r;
}

bool TvxSelection::IsMouseOverSizing() {
    for (int i = 0; i < 4; ++i)
        if (FHot[i] || FSizing[i]) return true;
    return false;
}

void TvxSelection::DoChange() {
    if (FOnChange) FOnChange(this);
}

void TvxSelection::DoTrack() {
    if (FOnTrack) FOnTrack(this);
}

void TvxSelection::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
    TvxVisualObject::MouseDown(Button, Shift, X, Y);
    if (!Enabled()) return;
    FDownPos = {X, Y};
    // Size at the press. Resizing from a right or bottom edge measures from it, because the local
    // origin stays put during such a drag.
    FDownSize = {Width(), Height()};
    FDownPosition = {Position()->X(), Position()->Y()};
    FStep = {0, 0};
    if (Button != mbLeft) return;
    // Height over width, held for the whole drag: a box of 100 by 50 gives 0.5. A zero width falls
    // back to 1 instead of dividing by zero.
    FRatio = FUseFixedRatio ? FFixedRatio : (Width() != 0 ? Height() / Width() : 1);
    const int grip = GripAt(X, Y);
    if (grip >= 0) FSizing[grip] = true;
    else FMoving = true;
}

void TvxSelection::MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) {
    TvxVisualObject::MouseMove(Shift, X, Y, Dx, Dy);
    if (!FInteractive) return;
    FMovePos = {X, Y};
    // With no button or modifier down this is hovering: only the grip highlight is updated, and a
    // repaint is asked for only when a grip's state flips.
    if (Shift.Empty()) {
        for (int corner : {TopLeft, TopRight, BottomRight, BottomLeft}) {
            const bool hot = vxPtInRect({X, Y}, GripRect(corner));
            if (hot != FHot[corner]) {
                FHot[corner] = hot;
                Repaint();
            }
        }
        return;
    }
    if (!Shift.Contains(ssLeft)) return;
    const float a = RotateAngle() * float(M_PI) / 180;
    const float ca = std::cos(a), sa = std::sin(a);
    const float dx = X - FDownPos.X, dy = Y - FDownPos.Y;
    // Turns the local offset by the rotation angle into the parent's axes, in which Position is
    // measured. At 90 degrees a local offset of (10, 0) becomes a step of (0, 10).
    FStep = {ca * dx - sa * dy, sa * dx + ca * dy};
    TvxVisualObject* parent = Parent() ? Parent()->Visual() : nullptr;
    if (FMoving) {
        // The step is added to the current position, not the one at the press: once the box has
        // followed the pointer, the local offset is back near zero.
        float px = Position()->X() + FStep.X, py = Position()->Y() + FStep.Y;
        if (FParentBounds && parent) {
            // The inner max keeps the upper limit from falling below the lower one, which
            // std::clamp does not allow. A box 300 wide in a parent 200 wide gets the range 0 to
            // 0.
            px = std::clamp(px, 0.0f, std::max(0.0f, parent->Width() - Width()));
            py = std::clamp(py, 0.0f, std::max(0.0f, parent->Height() - Height()));
        }
        Position()->SetPoint({px, py});
        DoTrack();
        return;
    }
    int grip = -1;
    for (int i = 0; i < 4; ++i)
        if (FSizing[i]) grip = i;
    if (grip < 0) return;
    const float DX = FDownPos.X - X, DY = FDownPos.Y - Y;
    const float minSize = float(FMinSize);
    float w = 0, h = 0;
    switch (grip) {
        // A moving left or top edge carries the local origin with it, so the offset is what
        // remains since the last move and adds to the current size. Pulling the left edge 10
        // outwards turns a width of 100 into 110; the next event at the same spot reads an offset
        // of 0. The fixed-origin sides use the size at the press: pressed at 100 and now at 120,
        // DX is -20 and the width grows by 20.
        case TopLeft: w = Width() + DX; h = Height() + DY; break;
        case TopRight: w = FDownSize.X - DX; h = Height() + DY; break;
        case BottomRight: w = FDownSize.X - DX; h = FDownSize.Y - DY; break;
        default: w = Width() + DX; h = FDownSize.Y - DY; break;
    }
    w = std::max(minSize, w);
    h = std::max(minSize, h);
    float x = Position()->X(), y = Position()->Y();
    const bool left = grip == TopLeft || grip == BottomLeft;
    const bool top = grip == TopLeft || grip == TopRight;
    if (FProportional) {
        // Width leads and the height worked out above is replaced: a width of 120 at ratio 0.5
        // gives 60. The minimum still holds, so with MinSize 15 a width of 20 gives 15, not 10.
        h = std::max(minSize, w * FRatio);
        if (left) x = std::max(0.0f, x - DX);
        if (top) y = std::max(0.0f, y - DY);
    } else {
        // With a rotation centre of 0.5 and no rotation the factor is 0.5 * 2 = 1, so the left
        // edge moves by the full offset and the right edge stays. At 90 degrees the cosine is 0
        // and the box shifts by half the offset.
        if (left) x = x - DX * RotateCenter()->X() * (1 + ca);
        if (top) y = y - DY * RotateCenter()->Y() * (1 + ca);
        if (FUseFixedRatio) h = std::max(minSize, w * FFixedRatio);
    }
    SetBounds(x, y, w, h);
    DoTrack();
    Repaint();
    if (RotateAngle() != 0) MatrixChanged(this);
}

void TvxSelection::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
    TvxVisualObject::MouseUp(Button, Shift, X, Y);
    // The flags are gathered and cleared before OnChange runs, so its handler sees the drag as
    // finished. They are set by the press, so a left click without movement also reports a change.
    bool dragged = FMoving;
    for (bool& s : FSizing) {
        dragged = dragged || s;
        s = false;
    }
    FMoving = false;
    if (dragged) DoChange();
}

void TvxSelection::MouseLeave() {
    TvxVisualObject::MouseLeave();
    // Hover moves stop once the pointer is over another object, so a highlighted grip would
    // otherwise stay lit. FSizing is left alone.
    for (bool& h : FHot) h = false;
    Repaint();
}

// Reached through the tree before the focused object's KeyDown. The inherited call goes first, and
// a key it sets to 0 falls into the default case. An arrow moves the box by 1, or by 5 with Shift,
// and Key stays set, so the scene still passes it on.
void TvxSelection::DialogKeyChildren(uint16_t& Key, TShiftState Shift) {
    TvxVisualObject::DialogKeyChildren(Key, Shift);
    if (!IsFocused() || !FAllowKeyMove) return;
    const float step = Shift.Contains(ssShift) ? 5 : 1;
    float x = Position()->X(), y = Position()->Y();
    switch (Key) {
        case VK_LEFT: x -= step; break;
        case VK_UP: y -= step; break;
        case VK_RIGHT: x += step; break;
        case VK_DOWN: y += step; break;
        default: return;
    }
    Position()->SetPoint({x, y});
}

void TvxSelection::Paint() {
    // Hidden mode shows the frame only while a grip is hot or being dragged; moving the whole box
    // does not count.
    if (FHideSelection && !IsMouseOverSizing()) return;
    TvxCanvas* canvas = Canvas();
    if (!canvas) return;
    TvxRect r = LocalRect();
    // Insets by half the stroke so that the line stays inside the box: a thickness of 2 moves each
    // side in by 1.
    vxInflateRect(r, -FStrokeThickness / 2, -FStrokeThickness / 2);
    canvas->SetStrokeCap(FStrokeCap);
    canvas->SetStrokeDash(FStrokeDash);
    canvas->SetStrokeJoin(FStrokeJoin);
    canvas->SetStrokeThickness(FStrokeThickness);
    canvas->Stroke()->SetStyle(vxBrushSolid);
    canvas->Stroke()->SetSolidColor(ShadowColor);
    canvas->DrawRect(vxOffsetRectRect(r, 1, 1), FxRadius, FyRadius, AllCorners, AbsoluteOpacity(), vxCornerRound);
    canvas->Fill()->Assign(FFill);
    canvas->Stroke()->Assign(FStroke);
    canvas->DrawRect(r, FxRadius, FyRadius, AllCorners, AbsoluteOpacity(), vxCornerRound);
    // StrokeDash applies to the frame only; the grip outlines drawn next are solid.
    canvas->SetStrokeDash(vxDashSolid);
    for (int corner : {TopLeft, TopRight, BottomLeft, BottomRight}) {
        const TvxRect g = GripRect(corner);
        canvas->Stroke()->SetStyle(vxBrushSolid);
        canvas->Stroke()->SetSolidColor(ShadowColor);
        canvas->DrawRect(vxOffsetRectRect(g, 1, 1), 0, 0, AllCorners, AbsoluteOpacity(), vxCornerRound);
        canvas->Stroke()->SetSolidColor(FStroke->SolidColor());
        canvas->Fill()->SetStyle(vxBrushSolid);
        canvas->Fill()->SetSolidColor(FHot[corner] ? FGripHotColor : FGripColor);
        canvas->FillRect(g, 0, 0, AllCorners, AbsoluteOpacity(), vxCornerRound);
        canvas->DrawRect(g, 0, 0, AllCorners, AbsoluteOpacity(), vxCornerRound);
    }
}

// --- selection point --------------------------------------------------------------------------------------

TvxSelectionPoint::TvxSelectionPoint(TComponent* AOwner) : TvxVisualObject(AOwner) {
    FAutoCapture = true;
    TvxVisualObject::SetWidth(2 * FGripSize);
    TvxVisualObject::SetHeight(2 * FGripSize);
}

// The argument is ignored: the size always follows GripSize, which is why SetGripSize can pass 0
// after storing the new value.
void TvxSelectionPoint::SetWidth(float) { TvxVisualObject::SetWidth(2 * FGripSize); }
void TvxSelectionPoint::SetHeight(float) { TvxVisualObject::SetHeight(2 * FGripSize); }

void TvxSelectionPoint::SetGripSize(float Value) {
    const float v = std::clamp(Value, 1.0f, 20.0f);
    if (v == FGripSize) return;
    FGripSize = v;
    SetWidth(0);
    SetHeight(0);
    Repaint();
}

void TvxSelectionPoint::SetColorHot(TvxColor Value) {
    FColorHot = Value;
    Repaint();
}
void TvxSelectionPoint::SetColorIdle(TvxColor Value) {
    FColorIdle = Value;
    Repaint();
}
void TvxSelectionPoint::SetColorStroke(TvxColor Value) {
    FColorStroke = Value;
    Repaint();
}

bool TvxSelectionPoint::PointInObject(float X, float Y) {
    // The local origin is the centre of the point, not its corner. The test is a square with open
    // edges: at size 3, 2.9 hits and 3 does not.
    return std::abs(X) < FGripSize && std::abs(Y) < FGripSize;
}

TvxRect TvxSelectionPoint::UpdateRect() {
    TvxRect r = TvxVisualObject::UpdateRect();
    // The circle reaches GripSize to the left of and above the origin; the extra unit leaves room
    // for its outline.
    vxInflateRect(r, FGripSize + 1, FGripSize + 1);
    return r;
}

void TvxSelectionPoint::Paint() {
    TvxCanvas* canvas = Canvas();
    if (!canvas) return;
    canvas->SetStrokeThickness(1);
    canvas->Stroke()->SetStyle(vxBrushSolid);
    canvas->Stroke()->SetSolidColor(FColorStroke);
    canvas->Fill()->SetStyle(vxBrushSolid);
    const bool hot = IsMouseOver() || (FScene && FScene->GetSelected() == this);
    canvas->Fill()->SetSolidColor(hot ? FColorHot : FColorIdle);
    const TvxRect g{-FGripSize, -FGripSize, FGripSize, FGripSize};
    canvas->FillEllipse(g, AbsoluteOpacity());
    canvas->DrawEllipse(g, AbsoluteOpacity());
}

void TvxSelectionPoint::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
    TvxVisualObject::MouseDown(Button, Shift, X, Y);
    if (Button == mbLeft) FPressing = true;
}

void TvxSelectionPoint::MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) {
    TvxVisualObject::MouseMove(Shift, X, Y, Dx, Dy);
    TvxVisualObject* parent = Parent() ? Parent()->Visual() : nullptr;
    if (!FPressing || !parent) return;
    // The centre goes straight to the pointer, in the parent's coordinates, without keeping the
    // offset of the press.
    TvxPoint p = parent->AbsoluteToLocal(LocalToAbsolute({X, Y}));
    if (FParentBounds) {
        // The centre itself is limited, so it may sit on the parent's edge with half the circle
        // outside: in a parent 200 wide, 230 becomes 200.
        p.X = std::clamp(p.X, 0.0f, parent->Width());
        p.Y = std::clamp(p.Y, 0.0f, parent->Height());
    }
    Position()->SetPoint(p);
    if (FOnTrack) FOnTrack(this);
}

void TvxSelectionPoint::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
    TvxVisualObject::MouseUp(Button, Shift, X, Y);
    // OnChange runs while FPressing is still set, and also after a press without movement.
    if (FPressing && FOnChange) FOnChange(this);
    FPressing = false;
}

void TvxSelectionPoint::MouseEnter() {
    TvxVisualObject::MouseEnter();
    // Paint picks the fill colour from the hover state, so entering and leaving both need a
    // repaint.
    Repaint();
}

void TvxSelectionPoint::MouseLeave() {
    TvxVisualObject::MouseLeave();
    Repaint();
}

} // namespace zf
