/*
 * Keeps an integer position between two bounds and builds three controls on that. Mouse, keys and
 * steps all end in SetPosition, which clamps first and calls Changed only when the stored value
 * differs. The track bar converts between positions and pixels with ThumbRect and PositionAt, two
 * inverse mappings over the same groove length. The up-down turns clicks and keys into DoStep,
 * which asks the handlers before it commits a value.
 */
#include "platform/lcl/range_controls.h"

#include <algorithm>
#include <cmath>

#include "platform/lcl/comctrls_shared.h"
#include "platform/lcl/keys.h"

namespace zf {

namespace {
constexpr int ThumbLength = 11; // along the groove
// Room left at each end of the groove so the thumb stays inside the control at Min and Max: 11 / 2
// + 2 = 7 pixels.
constexpr int ThumbMargin = ThumbLength / 2 + 2;
} // namespace

ZF_PUBLISHED(TRangeControl) {
    c.Property("Min", &TRangeControl::Min, &TRangeControl::SetMin);
    c.Property("Max", &TRangeControl::Max, &TRangeControl::SetMax);
    c.Property("Position", &TRangeControl::Position, &TRangeControl::SetPosition);
}

// Max is pulled up before SetPosition runs, because Clamp relies on ordered bounds: from 0..100,
// SetMin(120) gives 120..120 and Position 120. SetPosition does nothing when the position still
// fits, so the Invalidate after it is what redraws a mere change of scale. SetMax mirrors this.
void TRangeControl::SetMin(int Value) {
    if (Value == FMin) return;
    FMin = Value;
    FMax = std::max(FMax, FMin);
    SetPosition(FPosition);
    Invalidate();
}

void TRangeControl::SetMax(int Value) {
    if (Value == FMax) return;
    FMax = Value;
    FMin = std::min(FMin, FMax);
    SetPosition(FPosition);
    Invalidate();
}

// Comparing after the clamp means that asking for 150 while at a Max of 100 is no change and
// notifies nobody. The value is stored before Changed, so a handler reads the new one.
void TRangeControl::SetPosition(int Value) {
    Value = Clamp(Value);
    if (Value == FPosition) return;
    FPosition = Value;
    Changed();
}

// ---------------------------------------------------------------------------------------------------------
// TProgressBar
// ---------------------------------------------------------------------------------------------------------

ZF_PUBLISHED(TProgressBar) {
    c.Property("Step", &TProgressBar::Step, &TProgressBar::SetStep);
}

TProgressBar::TProgressBar(TComponent* AOwner) : TRangeControl(AOwner) {
    SetBounds(0, 0, 150, 16);
}

void TProgressBar::StepBy(int Delta) {
    // Added in 64 bits so the sum can't overflow before it is clamped: 95 + 10 in 0..100 gives
    // 105, held at 100.
    SetPosition(static_cast<int>(std::clamp<int64_t>(int64_t{FPosition} + Delta, FMin, FMax)));
}

void TProgressBar::Paint(cairo_t* cr, const lcl::TRect& Rect) {
    int w = ClientWidth(), h = ClientHeight();
    paint::Fill(cr, 0, 0, w, h, 0.92);
    // Widened before subtracting, since Max - Min may not fit an int. An empty range draws no bar
    // instead of dividing by zero.
    double span = double(FMax) - FMin;
    double done = span > 0 ? (double(FPosition) - FMin) / span : 0;
    cairo_set_source_rgb(cr, 0.2, 0.55, 0.2);
    cairo_rectangle(cr, 1, 1, std::round((w - 2) * done), h - 2);
    cairo_fill(cr);
    paint::Frame(cr, 0, 0, w, h, 0.55);
    TCustomControl::Paint(cr, Rect);
}

// ---------------------------------------------------------------------------------------------------------
// TTrackBar
// ---------------------------------------------------------------------------------------------------------

ZF_PUBLISHED(TTrackBar) {
    c.Property("Orientation", &TTrackBar::Orientation, &TTrackBar::SetOrientation);
    c.Property("Frequency", &TTrackBar::Frequency, &TTrackBar::SetFrequency);
    c.Property("LineSize", &TTrackBar::LineSize, &TTrackBar::SetLineSize);
    c.Property("PageSize", &TTrackBar::PageSize, &TTrackBar::SetPageSize);
}

TTrackBar::TTrackBar(TComponent* AOwner) : TRangeControl(AOwner) {
    FMax = 10;
    SetTabStop(true);
    SetBounds(0, 0, 150, 32);
}

void TTrackBar::SetOrientation(TTrackBarOrientation Value) {
    if (FOrientation == Value) return;
    FOrientation = Value;
    Invalidate();
}

void TTrackBar::SetFrequency(int Value) {
    if (FFrequency == Value) return;
    FFrequency = Value;
    Invalidate();
}

// Replaces the inherited version without calling it, so the repaint has to be requested here as
// well.
void TTrackBar::Changed() {
    Invalidate();
    if (OnChange) OnChange(this);
}

// The distance the thumb's centre can travel: 150 pixels give 150 - 14 = 136. The floor of 1 keeps
// PositionAt from dividing by zero in a control smaller than its margins.
int TTrackBar::Track() const {
    int length = FOrientation == trHorizontal ? ClientWidth() : ClientHeight();
    return std::max(length - 2 * ThumbMargin, 1);
}

// Right and bottom are exclusive, hence the + 1 that makes the thumb 11 pixels long. With 0..10 on
// a 136-pixel track, Position 5 is centred at 7 + 68 = 75 and covers 70 up to 81. An empty range
// puts the thumb at the start.
lcl::TRect TTrackBar::ThumbRect() const {
    double span = double(FMax) - FMin;
    int centre = ThumbMargin + static_cast<int>(std::lround(span > 0 ? (double(FPosition) - FMin) / span * Track() : 0));
    if (FOrientation == trHorizontal)
        return {centre - ThumbLength / 2, 2, centre + ThumbLength / 2 + 1, ClientHeight() - 2};
    return {2, centre - ThumbLength / 2, ClientWidth() - 2, centre + ThumbLength / 2 + 1};
}

// Undoes ThumbRect's mapping: on the same track X = 90 is 83 along, 83 / 136 * 10 is about 6.1, so
// position 6. Points beyond the ends compute to values outside the range, which Clamp brings back.
int TTrackBar::PositionAt(int X, int Y) const {
    int along = (FOrientation == trHorizontal ? X : Y) - ThumbMargin;
    double span = double(FMax) - FMin;
    return Clamp(static_cast<int>(std::lround(FMin + double(along) / Track() * span)));
}

void TTrackBar::Paint(cairo_t* cr, const lcl::TRect& Rect) {
    int w = ClientWidth(), h = ClientHeight();
    paint::Fill(cr, 0, 0, w, h, 0.94);
    bool horizontal = FOrientation == trHorizontal;
    int mid = (horizontal ? h : w) / 2;
    if (horizontal)
        paint::Fill(cr, ThumbMargin, mid - 2, Track(), 4, 0.6);
    else
        paint::Fill(cr, mid - 2, ThumbMargin, 4, Track(), 0.6);
    double span = double(FMax) - FMin;
    // Ticks are dropped when they would stand less than two pixels apart: 136 pixels allow 68
    // intervals. A positive FFrequency also guarantees that the loop advances, and its 64-bit
    // counter can pass a Max near the int limit without overflowing.
    if (FFrequency > 0 && span > 0 && span / FFrequency <= Track() / 2.0) {
        cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
        cairo_set_line_width(cr, 1);
        for (int64_t p = FMin; p <= FMax; p += FFrequency) {
            double at = ThumbMargin + std::round((double(p) - FMin) / span * Track()) + 0.5;
            if (horizontal) {
                cairo_move_to(cr, at, h - 4);
                cairo_line_to(cr, at, h - 1);
            } else {
                cairo_move_to(cr, w - 4, at);
                cairo_line_to(cr, w - 1, at);
            }
        }
        cairo_stroke(cr);
    }
    lcl::TRect t = ThumbRect();
    paint::Fill(cr, t.Left, t.Top, t.Width(), t.Height(), FDragging ? 0.7 : 0.82);
    paint::Frame(cr, t.Left, t.Top, t.Width(), t.Height(), 0.35);
    TCustomControl::Paint(cr, Rect);
}

void TTrackBar::MouseDown(lcl::TMouseButton Button, lcl::TShiftState Shift, int X, int Y) {
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button != lcl::mbLeft || !Enabled()) return;
    if (CanFocus()) SetFocus();
    lcl::TRect t = ThumbRect();
    bool horizontal = FOrientation == trHorizontal;
    int along = horizontal ? X : Y;
    int thumbStart = horizontal ? t.Left : t.Top, thumbEnd = horizontal ? t.Right : t.Bottom;
    if (along >= thumbStart && along < thumbEnd) {
        FDragging = true;
        // MouseMove subtracts this offset, so the thumb doesn't jump to centre itself on the
        // pointer. A thumb covering 70 up to 81 has its centre at 75; grabbed at 78, it keeps an
        // offset of 3.
        FGrabOffset = along - (thumbStart + thumbEnd - 1) / 2;
        Invalidate();
        return;
    }
    // Beside the thumb: a page toward the press.
    SetPosition(along < thumbStart ? FPosition - FPageSize : FPosition + FPageSize);
}

void TTrackBar::MouseMove(lcl::TShiftState Shift, int X, int Y) {
    TCustomControl::MouseMove(Shift, X, Y);
    if (!FDragging) return;
    if (FOrientation == trHorizontal)
        SetPosition(PositionAt(X - FGrabOffset, Y));
    else
        SetPosition(PositionAt(X, Y - FGrabOffset));
}

void TTrackBar::MouseUp(lcl::TMouseButton Button, lcl::TShiftState Shift, int X, int Y) {
    TCustomControl::MouseUp(Button, Shift, X, Y);
    if (Button != lcl::mbLeft || !FDragging) return;
    FDragging = false;
    Invalidate();
}

// Left and up lower the position, right and down raise it, whatever the orientation. Key is zeroed
// for these keys even when the position already rests at its bound; other keys keep their value.
void TTrackBar::KeyDown(uint16_t& Key, lcl::TShiftState Shift) {
    TCustomControl::KeyDown(Key, Shift);
    switch (Key) {
    case VK_LEFT:
    case VK_UP: SetPosition(FPosition - FLineSize); break;
    case VK_RIGHT:
    case VK_DOWN: SetPosition(FPosition + FLineSize); break;
    case VK_PRIOR: SetPosition(FPosition - FPageSize); break;
    case VK_NEXT: SetPosition(FPosition + FPageSize); break;
    case VK_HOME: SetPosition(FMin); break;
    case VK_END: SetPosition(FMax); break;
    default: return;
    }
    Key = 0;
}

// ---------------------------------------------------------------------------------------------------------
// TUpDown
// ---------------------------------------------------------------------------------------------------------

ZF_PUBLISHED(TUpDown) {
    c.Property("Increment", &TUpDown::Increment, &TUpDown::SetIncrement);
    c.Property("Wrap", &TUpDown::Wrap, &TUpDown::SetWrap);
    c.Property("Orientation", &TUpDown::Orientation, &TUpDown::SetOrientation);
}

TUpDown::TUpDown(TComponent* AOwner) : TRangeControl(AOwner) {
    SetTabStop(true);
    SetBounds(0, 0, 17, 24);
}

void TUpDown::SetOrientation(TUDOrientation Value) {
    if (FOrientation == Value) return;
    FOrientation = Value;
    Invalidate();
}

void TUpDown::DoStep(TUpDownDirection Direction) {
    int64_t next = int64_t{FPosition} + (Direction == updUp ? FIncrement : -int64_t{FIncrement});
    if (next > FMax) next = FWrap ? FMin : FMax;
    if (next < FMin) next = FWrap ? FMax : FMin;
    bool allow = true;
    if (OnChanging) OnChanging(this, allow);
    // Asked only if OnChanging agreed, and given the value after wrapping or limiting. SetPosition
    // clamps once more, which matters when a handler has changed the range meanwhile.
    if (allow && OnChangingEx) OnChangingEx(this, allow, static_cast<int>(next), Direction);
    if (allow) SetPosition(static_cast<int>(next));
    if (OnClick) OnClick(this);
}

// The halves meet at the integer middle: with a height of 25, rows 0 to 11 are up and row 12
// starts down.
TUpDownDirection TUpDown::ButtonAt(int X, int Y) const {
    if (X < 0 || Y < 0 || X >= Width() || Y >= Height()) return updNone;
    if (FOrientation == udVertical) return Y < Height() / 2 ? updUp : updDown;
    return X >= Width() / 2 ? updUp : updDown;
}

void TUpDown::Paint(cairo_t* cr, const lcl::TRect& Rect) {
    int w = ClientWidth(), h = ClientHeight();
    bool vertical = FOrientation == udVertical;
    for (TUpDownDirection d : {updUp, updDown}) {
        double x = 0, y = 0, bw = w, bh = h;
        if (vertical) {
            bh = h / 2.0;
            y = d == updUp ? 0 : h - bh;
        } else {
            bw = w / 2.0;
            x = d == updUp ? w - bw : 0;
        }
        paint::Fill(cr, x, y, bw, bh, FPressed == d ? 0.75 : 0.9);
        paint::Frame(cr, x, y, bw, bh, 0.5);
        // The arrow: a small triangle pointing the button's way.
        double cx = x + bw / 2, cy = y + bh / 2, s = std::min(bw, bh) / 4;
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
        if (vertical) {
            // Client y grows downward, so a negative tip puts the apex above the base. In the
            // horizontal branch a positive tip points right.
            double tip = d == updUp ? -s : s;
            cairo_move_to(cr, cx - s, cy - tip / 2);
            cairo_line_to(cr, cx + s, cy - tip / 2);
            cairo_line_to(cr, cx, cy + tip / 2);
        } else {
            double tip = d == updUp ? s : -s;
            cairo_move_to(cr, cx - tip / 2, cy - s);
            cairo_line_to(cr, cx - tip / 2, cy + s);
            cairo_line_to(cr, cx + tip / 2, cy);
        }
        cairo_close_path(cr);
        cairo_fill(cr);
    }
    TCustomControl::Paint(cr, Rect);
}

void TUpDown::MouseDown(lcl::TMouseButton Button, lcl::TShiftState Shift, int X, int Y) {
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button != lcl::mbLeft || !Enabled()) return;
    FPressed = ButtonAt(X, Y);
    Invalidate();
}

void TUpDown::MouseUp(lcl::TMouseButton Button, lcl::TShiftState Shift, int X, int Y) {
    TCustomControl::MouseUp(Button, Shift, X, Y);
    if (Button != lcl::mbLeft || FPressed == updNone) return;
    TUpDownDirection pressed = FPressed;
    // Reset before DoStep, so handlers called by the step find the button already released.
    FPressed = updNone;
    Invalidate();
    // Released over the button it was pressed on: one step.
    if (ButtonAt(X, Y) == pressed && Enabled()) DoStep(pressed);
}

void TUpDown::KeyDown(uint16_t& Key, lcl::TShiftState Shift) {
    TCustomControl::KeyDown(Key, Shift);
    if (Key == VK_UP || Key == VK_RIGHT)
        DoStep(updUp);
    else if (Key == VK_DOWN || Key == VK_LEFT)
        DoStep(updDown);
    else
        return;
    Key = 0;
}

} // namespace zf
