/*
 * Turns a mouse drag into a new width or height for a neighbouring control. MouseDown picks the
 * neighbour through FindSibling and measures FRoom, MouseMove lets CalcSplitSize work out FNewSize
 * and applies it, and MouseUp reports the end and forgets the neighbour. FAlign decides the axis
 * and the sign of the movement throughout. The visible strip is the child FRect, which ApplyStyle
 * fills from the splitter's own brushes.
 */
#include "vector/controls/splitter.h"

#include "vector/core/bounds.h"
#include "vector/core/brush.h"
#include "vector/core/canvas.h"
#include "vector/core/positions.h"
#include "vector/scene/shapes.h"

namespace zf {

ZF_PUBLISHED(TvxSplitter) {
    using C = TvxSplitter;
    c.Property("MinSize", &C::MinSize, &C::SetMinSize).Default(20.0f);
    // A maximum counts only when it is above MinSize, so the default 0 sets no limit.
    c.Property("MaxSize", &C::MaxSize, &C::SetMaxSize).Default(0.0f);
    c.Property("ShowGrip", &C::ShowGrip, &C::SetShowGrip).Default(true);
    c.Property("Stroke", &C::Stroke, &C::SetStroke);
    c.Property("Fill", &C::Fill, &C::SetFill);
    c.Property("StrokeThickness", &C::StrokeThickness, &C::SetStrokeThickness).Default(1.0f);
    c.Property("OnChanged", &C::OnChanged, &C::SetOnChanged);
}

namespace {
bool IsLeftRight(TvxAlign a) { return a == vaLeft || a == vaRight || a == vaMostLeft || a == vaMostRight; }
bool IsTopBottom(TvxAlign a) { return a == vaTop || a == vaBottom || a == vaMostTop || a == vaMostBottom; }
constexpr TCursor crHSplit = -14;
constexpr TCursor crVSplit = -15;
} // namespace

TvxSplitter::TvxSplitter(TComponent* AOwner) : TvxControl(AOwner) {
    FStroke = Create<TvxBrush>(vxBrushNone, 0xA0909090);
    // A brush change runs ApplyStyle, which uses FRect, so neither brush may change before FRect
    // exists.
    FStroke->SetOnChanged([this](TObject*) { BrushChanged(); });
    FFill = Create<TvxBrush>(vxBrushSolid, 0xCC404040);
    FFill->SetOnChanged([this](TObject*) { BrushChanged(); });
    FRect = Create<TvxRectangle>(this);
    AddObject(FRect);
    FRect->SetAlign(vaClient);
    FRect->SetLocked(true);
    // The constructor makes this rectangle every time, so it is not stored. With hit testing off,
    // presses reach the splitter itself.
    FRect->SetStored(false);
    FRect->SetHitTest(false);
    SetAutoCapture(true);
    SetWidth(5);
    SetAlign(vaLeft);
}

TvxSplitter::~TvxSplitter() {
    FreeAndNil(FStroke);
    FreeAndNil(FFill);
}

bool TvxSplitter::Horizontal() const { return IsLeftRight(FAlign); }

void TvxSplitter::SetAlign(TvxAlign Value) {
    TvxControl::SetAlign(Value);
    SetCursor(Value == vaTop || Value == vaBottom ? crVSplit : crHSplit);
}

// Copies into the owned brush, so the change handler from the constructor stays in place.
void TvxSplitter::SetStroke(TvxBrush* Value) { FStroke->Assign(Value); }
void TvxSplitter::SetFill(TvxBrush* Value) { FFill->Assign(Value); }

void TvxSplitter::SetShowGrip(bool Value) {
    if (FShowGrip == Value) return;
    FShowGrip = Value;
    ApplyStyle();
}

void TvxSplitter::ApplyStyle() {
    TvxControl::ApplyStyle();
    FRect->SetHitTest(false);
    FRect->Fill()->Assign(FFill);
    FRect->Stroke()->Assign(FStroke);
    FRect->SetStrokeThickness(FStrokeThickness);
    if (auto* grip = dynamic_cast<TvxVisualObject*>(FindResource("grip"))) grip->SetVisible(FShowGrip);
}

void TvxSplitter::DoChanged() {
    if (FOnChanged) FOnChanged(this);
}

// Probes a point one unit outside the edge that faces the neighbour and returns the first suitable
// child whose rectangle contains it. A vaLeft splitter at x 100 probes x 99.
TvxVisualObject* TvxSplitter::FindSibling() {
    TvxVisualObject* parent = Parent() ? Parent()->Visual() : nullptr;
    if (!parent) return nullptr;
    const float x = Position()->X(), y = Position()->Y();
    TvxPoint probe;
    switch (FAlign) {
    case vaTop: probe = {x, y - 1}; break;
    case vaLeft: case vaMostLeft: probe = {x - 1, y}; break;
    case vaRight: case vaMostRight: probe = {x + Width() + 1, y}; break;
    case vaBottom: probe = {x, y + Height() + 1}; break;
    default: return nullptr;
    }
    const bool nearSide = FAlign == vaTop || FAlign == vaLeft || FAlign == vaMostLeft;
    for (int i = 0; i < parent->ChildrenCount(); ++i) {
        TvxVisualObject* c = parent->Children(i)->Visual();
        if (!c || c == this || c->Locked() || !c->Visible()) continue;
        if (Horizontal() ? !IsLeftRight(c->Align()) : !IsTopBottom(c->Align())) continue;
        // Padding lies outside the child, between it and the splitter. A child 95 wide at x 0 with
        // right padding 5 reaches 100, so a probe at 99 still hits it.
        const TvxRect p = c->Padding()->Rect();
        TvxRect r{c->Position()->X() - p.Left, c->Position()->Y() - p.Top, c->Position()->X() + c->Width() + p.Right,
                  c->Position()->Y() + c->Height() + p.Bottom};
        // A child of zero size is widened by one towards the probe, or it could not be found and
        // dragged open again: at x 100 it covers 99 to 100.
        if (r.Right - r.Left == 0) (nearSide ? r.Left : r.Right) += nearSide ? -1 : 1;
        if (r.Bottom - r.Top == 0) (nearSide ? r.Top : r.Bottom) += nearSide ? -1 : 1;
        if (probe.X >= r.Left && probe.X <= r.Right && probe.Y >= r.Top && probe.Y <= r.Bottom) return c;
    }
    return nullptr;
}

void TvxSplitter::CalcSplitSize(float X, float Y) {
    // The distance from the press point is added to the neighbour's current size, so X and Y have
    // to be relative to the splitter as it follows the neighbour. Moving by 30 turns a width of
    // 100 into 130 for vaLeft and into 70 for vaRight.
    FSplit = Horizontal() ? X - FDown.X : Y - FDown.Y;
    float s = 0;
    switch (FAlign) {
    case vaTop: s = FSplit + FControl->Height(); break;
    case vaLeft: case vaMostLeft: s = FSplit + FControl->Width(); break;
    case vaRight: case vaMostRight: s = FControl->Width() - FSplit; break;
    case vaBottom: s = FControl->Height() - FSplit; break;
    default: break;
    }
    FNewSize = s;
    if (FMinSize > s) FNewSize = FMinSize;
    else if (FMaxSize > FMinSize && s > FMaxSize) FNewSize = FMaxSize;
    if (s > FRoom) FNewSize = FRoom;
    // Makes FSplit agree with the limited size. For vaLeft with width 100 and minimum 20, a
    // movement of -88 gives s 12 and FNewSize 20, so FSplit becomes -80.
    if (FNewSize != s) {
        if (FAlign == vaRight || FAlign == vaBottom || FAlign == vaMostRight) FSplit += s - FNewSize;
        else FSplit += FNewSize - s;
    }
}

void TvxSplitter::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
    TvxControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    FPressing = true;
    FDown = {X, Y};
    FControl = FindSibling();
    if (!FControl) return;
    TvxVisualObject* parent = Parent()->Visual();
    const TvxRect m = parent->Margins()->Rect();
    if (Horizontal()) {
        // FRoom is the largest size that leaves FMinSize for the rest of the parent. With a parent
        // 400 wide, no margins or padding, minimum 20, neighbour 100, splitter 5 and another child
        // 50, it is 400 - 20 - 155 + 100 = 325.
        FRoom = parent->Width() - FMinSize - m.Left - m.Right;
        for (int i = 0; i < parent->ChildrenCount(); ++i)
            if (TvxVisualObject* c = parent->Children(i)->Visual(); c && IsLeftRight(c->Align()))
                FRoom -= c->Width() + c->Padding()->Left() + c->Padding()->Right();
        // The loop also took off the neighbour's own width, which is free for it to use.
        FRoom += FControl->Width();
    } else {
        FRoom = parent->Height() - FMinSize - m.Top - m.Bottom;
        for (int i = 0; i < parent->ChildrenCount(); ++i)
            if (TvxVisualObject* c = parent->Children(i)->Visual(); c && (c->Align() == vaTop || c->Align() == vaBottom))
                FRoom -= c->Height() + c->Padding()->Top() + c->Padding()->Bottom();
        FRoom += FControl->Height();
    }
    CalcSplitSize(X, Y);
}

void TvxSplitter::MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) {
    TvxControl::MouseMove(Shift, X, Y, Dx, Dy);
    if (!FPressing || !FControl) return;
    CalcSplitSize(X, Y);
    // FRoom can cut the size below the minimum, which wins here: room 10 and minimum 20 give 20.
    if (FNewSize <= FMinSize) FNewSize = FMinSize;
    if (FNewSize == FOldSize) return;
    TvxVisualObject* c = FControl;
    // Painting waits until position and size are both set; the earlier state is put back, as
    // painting may already have been disabled.
    const bool disabled = c->DisablePaint();
    c->SetDisablePaint(true);
    switch (FAlign) {
    case vaTop: c->SetHeight(FNewSize); break;
    case vaLeft: case vaMostLeft: c->SetWidth(FNewSize); break;
    case vaRight: case vaMostRight:
        // Keeps the right edge still and needs the old width, so it precedes SetWidth: x 300 and
        // width 100 become x 330 and width 70.
        c->Position()->SetX(c->Position()->X() + c->Width() - FNewSize);
        c->SetWidth(FNewSize);
        break;
    case vaBottom:
        c->Position()->SetY(c->Position()->Y() + c->Height() - FNewSize);
        c->SetHeight(FNewSize);
        break;
    default: break;
    }
    c->SetDisablePaint(disabled);
    FOldSize = FNewSize;
}

void TvxSplitter::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
    TvxControl::MouseUp(Button, Shift, X, Y);
    if (!FPressing) return;
    // Runs before FControl is cleared, so that a handler can still read ResizedControl.
    DoChanged();
    FPressing = false;
    FControl = nullptr;
}

void TvxSplitter::Paint() {
    TvxControl::Paint();
    if (!SceneDesignTime() || FLocked || FInPaintTo) return;
    TvxCanvas* canvas = Canvas();
    if (!canvas) return;
    TvxRect r = LocalRect();
    r = {r.Left + 0.5f, r.Top + 0.5f, r.Right - 0.5f, r.Bottom - 0.5f};
    canvas->Stroke()->Assign(FStroke);
    canvas->Fill()->Assign(FFill);
    canvas->SetStrokeThickness(FStrokeThickness);
    canvas->SetStrokeDash(vxDashDash);
    canvas->DrawRect(r, 0, 0, AllCorners, AbsoluteOpacity(), vxCornerRound);
    // The canvas is used for other drawing too, so the dash does not stay set.
    canvas->SetStrokeDash(vxDashSolid);
}

} // namespace zf
