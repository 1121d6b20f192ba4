/*
 * Supplies a check box reduced to its mark for use in a grid, and a two-digit number button worked
 * with the mouse. In the button, MouseMove records which half the pointer is over, and Click steps
 * the value up or down by that record. MouseDown starts a timer that goes on calling Click until
 * MouseUp stops it. Each step passes through SetValue, which limits the value, reports it and
 * repaints.
 */
#include "vector/controls/cells.h"

#include <algorithm>
#include <cstdio>

#include "vector/core/brush.h"
#include "vector/core/canvas.h"
#include "vector/core/gradient.h"
#include "vector/core/path_data.h"
#include "vector/scene/kit_timers.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TvxCheckCell)
ZF_PUBLISHED(TvxTimeButton) {
    using C = TvxTimeButton;
    c.Property("Font", &C::Font, &C::SetFont);
    c.Property("MaxVal", &C::MaxVal, &C::SetMaxVal).Default(59);
    c.Property("MinVal", &C::MinVal, &C::SetMinVal).Default(0);
    c.Property("Value", &C::Value, &C::SetValue).Default(0);
    c.Property("RepeatClick", &C::RepeatClick, &C::SetRepeatClick).Default(true);
    c.Property("OnChange", &C::OnChange, &C::SetOnChange);
}

namespace {
// Old stops are cleared first, so the brush ends up with exactly the given ones whatever it held
// before. Offsets run from 0 to 1.
void SetStops(TvxBrush* b, std::initializer_list<std::pair<const char*, float>> stops) {
    b->SetStyle(vxBrushGradient);
    b->Gradient()->Points()->Clear();
    for (const auto& [color, offset] : stops) b->Gradient()->Points()->AddPoint(color, offset);
}
// Edges count as inside, so a pointer exactly at mid-height is in both halves; Click tests the
// upper one first and counts up.
bool InRect(const TvxRect& r, float X, float Y) { return X >= r.Left && X <= r.Right && Y >= r.Top && Y <= r.Bottom; }
} // namespace

// --- TvxCheckCell -----------------------------------------------------------------------------------------

TvxCheckCell::TvxCheckCell(TComponent* AOwner) : TvxCheckBox(AOwner) {
    SetResource("checkboxstyle");
    // With the background gone, an unchecked cell would show nothing at all; this keeps a faint
    // mark visible.
    SetShowUnchecked(true);
}

void TvxCheckCell::ApplyStyle() {
    // Must run first: for the small check size the base gives the background a gradient fill,
    // which would undo the clearing below.
    TvxCheckBox::ApplyStyle();
    if (auto* back = dynamic_cast<TvxShape*>(FindResource("background"))) {
        back->Fill()->SetStyle(vxBrushNone);
        back->Stroke()->SetStyle(vxBrushNone);
    }
}

// --- TvxTimeButton ----------------------------------------------------------------------------------------

TvxTimeButton::TvxTimeButton(TComponent* AOwner) : TvxRectangle(AOwner) {
    FFont = Create<TvxFont>();
    FFont->SetFamily("Arial Black");
    FFont->SetSize(32);
    FFont->SetOnChanged([this](TObject*) { Repaint(); });
    SetxRadius(4);
    SetyRadius(4);
    Stroke()->SetStyle(vxBrushSolid);
    Stroke()->SetColor("#00000000");
    SetStops(Fill(), {{"#FF000000", 0}, {"#FF1F1F1F", 0.2f}, {"#FF3F3F3F", 0.5f}, {"#FF191919", 0.8f}, {"#FF000000", 1}});
}

TvxTimeButton::~TvxTimeButton() {
    // The timer was created without an owner and its handler calls into this button, so it is
    // freed here.
    FreeAndNil(FRepeatTimer);
    FreeAndNil(FFont);
}

void TvxTimeButton::SetFont(TvxFont* Value) {
    FFont->Assign(Value);
    Repaint();
}

// Anything above 58 becomes 59, the highest limit possible, and the result is never below FMinVal:
// 75 gives 59, while 23 stays 23.
void TvxTimeButton::SetMaxVal(int Value) {
    if (FMaxVal == Value) return;
    if (Value > 58) Value = 59;
    FMaxVal = std::max(FMinVal, Value);
}

// Keeps 0 <= FMinVal <= FMaxVal. To move a range upwards set the maximum first: with a maximum of
// 5, a minimum of 10 would be cut to 5.
void TvxTimeButton::SetMinVal(int Value) {
    if (FMinVal == Value) return;
    FMinVal = std::max(0, std::min(Value, FMaxVal));
}

void TvxTimeButton::SetValue(int Value) {
    if (FValue == Value) return;
    FValue = std::min(std::max(Value, FMinVal), FMaxVal);
    DoChange();
    Repaint();
}

// During an update the value still changes and repaints, but no event is sent.
void TvxTimeButton::DoChange() {
    if (!IsUpdating() && FOnChange) FOnChange(this);
}

std::string TvxTimeButton::ValueText() const {
    char buf[16];
    // Pads to two digits, 7 becoming "07", because Paint takes one character for each half.
    std::snprintf(buf, sizeof buf, "%2.2d", FValue);
    return buf;
}

// Gets no pointer position, so it relies on the flags from MouseMove; with neither set the value
// stays. With a maximum of 23, stepping up from 23 gives 24 % 24 = 0, and stepping down from 0
// gives 23.
void TvxTimeButton::Click() {
    if (FOverUpper) SetValue((FValue + 1) % (FMaxVal + 1));
    else if (FOverLower) SetValue(FValue == 0 ? FMaxVal : FValue - 1);
    TvxRectangle::Click();
}

void TvxTimeButton::MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) {
    TvxRectangle::MouseMove(Shift, X, Y, Dx, Dy);
    const bool upper = InRect({0, 0, Width(), Height() / 2}, X, Y);
    const bool lower = InRect({0, Height() / 2, Width(), Height()}, X, Y);
    if (upper == FOverUpper && lower == FOverLower) return;
    FOverUpper = upper;
    FOverLower = lower;
    Repaint();
}

void TvxTimeButton::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
    TvxRectangle::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft || !AbsoluteEnabled() || !FRepeatClick) return;
    if (!FRepeatTimer) {
        FRepeatTimer = Create<TvxTimer>(nullptr);
        FRepeatTimer->SetEnabled(false);
        FRepeatTimer->SetInterval(500);
    }
    // The first tick only switches to the 150 ms rhythm; the interval is not set back to 500 later.
    FRepeatTimer->SetOnTimer([this](TObject*) {
        FRepeatTimer->SetOnTimer([this](TObject*) { Click(); });
        FRepeatTimer->SetInterval(150);
    });
    FRepeatTimer->SetEnabled(true);
}

void TvxTimeButton::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
    TvxRectangle::MouseUp(Button, Shift, X, Y);
    if (FRepeatTimer) FRepeatTimer->SetEnabled(false);
}

// Works from back to front: canvas gradient, the rectangle's own look, the digits, then the split
// line across them.
void TvxTimeButton::Paint() {
    TvxCanvas* canvas = Canvas();
    if (!canvas) return;
    const TvxRect r = LocalRect();
    const float o = AbsoluteOpacity();
    SetStops(canvas->Fill(), {{"#FF4F4F4F", 0}, {"#FF1F1F1F", 1}});
    canvas->FillRect(r, xRadius(), yRadius(), Corners(), o, CornerType());
    TvxRectangle::Paint();
    const std::string text = ValueText();
    canvas->Font()->Assign(FFont);
    canvas->Stroke()->SetStyle(vxBrushNone);
    SetStops(canvas->Fill(), {{"#FF2F2F2F", 0}, {"#FF777777", 0.2f}, {"#FFFFFFFF", 0.5f}, {"#FFAAAAAA", 0.8f},
                              {"#FF3F3F3F", 1}});
    // The margin scales with the width: 3 at a width of 44, 6 at 88.
    const float d = 3 * Width() / 44;
    // Digits are filled as outlines so that the gradient spans the height of the glyph itself; a
    // text that yields no path is skipped.
    auto digit = [&](const std::string& s, const TvxRect& box) {
        TvxPathData path;
        if (canvas->TextToPath(&path, box, s, false, vxTextAlignCenter, vxTextAlignCenter))
            canvas->FillPath(&path, path.GetBounds(), o);
    };
    digit(text.substr(0, 1), {r.Left + d, r.Top + d, Width() / 2 - d, r.Bottom - d});
    digit(text.substr(1, 1), {Width() / 2 + d, r.Top + d, r.Right - 3, r.Bottom - d});
    canvas->SetStrokeThickness(1);
    canvas->Stroke()->SetStyle(vxBrushSolid);
    // Half-unit offsets centre each line on one pixel row: at height 40 the black line lies at
    // 19.5 and the light one, at a tenth of the opacity, at 20.5.
    const float h = 0.5f;
    canvas->Stroke()->SetSolidColor(0xFF000000);
    canvas->DrawLine({h, Height() / 2 - h}, {Width() - h, Height() / 2 - h}, o);
    canvas->Stroke()->SetSolidColor(0xFFFFFFFF);
    canvas->DrawLine({h, Height() / 2 + h}, {Width() - h, Height() / 2 + h}, o / 10);
}

} // namespace zf
