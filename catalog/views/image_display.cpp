/*
 * Shows caption and value pairs as a scrolling two-column panel. SetInfo fills FRows, and FTopRow
 * is the first row painted. Wheel and keys both scroll through SetTopRow, which keeps the position
 * in range and repaints only on a change.
 */
#include "catalog/views/image_display.h"

#include <algorithm>

#include "platform/lcl/keys.h"
#include "vector/core/brush.h"
#include "vector/core/canvas.h"
#include "vector/core/font.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TvxImageDisplay)

namespace {
constexpr float kPadding = 6;
constexpr float kCaptionWidth = 90;
} // namespace

TvxImageDisplay::TvxImageDisplay(TComponent* AOwner) : TvxRectangle(AOwner) {}

void TvxImageDisplay::AfterConstruction() {
    TvxRectangle::AfterConstruction();
    Fill()->SetSolidColor(0xE0202020);
    Stroke()->SetSolidColor(0xFF505050);
    SetxRadius(5);
    SetyRadius(5);
    SetCanFocused(true);
    SetWidth(240);
    SetHeight(120);
}

void TvxImageDisplay::BeforeDestruction() {
    FRows.clear();
    TvxRectangle::BeforeDestruction();
}

void TvxImageDisplay::Clear() {
    FRows.clear();
    FTopRow = 0;
    Repaint();
}

void TvxImageDisplay::SetInfo(const std::vector<TInfoRow>& Rows) {
    FRows.clear();
    // Rows without a value are dropped and do not count towards MaxRows; once the limit is
    // reached, further rows are ignored.
    for (const TInfoRow& row : Rows)
        if (!row.second.empty() && FRows.size() < MaxRows) FRows.push_back(row);
    FTopRow = 0;
    Repaint();
}

int TvxImageDisplay::VisibleRows() const {
    // Only whole rows count, and at least one even in a very low control, so that painting and
    // scrolling still work.
    return std::max(1, static_cast<int>((Height() - 2 * kPadding) / RowHeight));
}

void TvxImageDisplay::SetTopRow(int Value) {
    // With 10 rows and 6 visible the top row may be 0 to 4. The inner max keeps the upper bound at
    // 0 when everything fits, as std::clamp needs bounds in order.
    Value = std::clamp(Value, 0, std::max(0, static_cast<int>(FRows.size()) - VisibleRows()));
    if (Value == FTopRow) return;
    FTopRow = Value;
    Repaint();
}

void TvxImageDisplay::Paint() {
    TvxRectangle::Paint();
    TvxCanvas* canvas = Canvas();
    if (!canvas) return;
    // Font and fill are changed below; the saved state puts them back for whatever is drawn next.
    const int state = canvas->SaveCanvas();
    const float opacity = AbsoluteOpacity();
    canvas->Font()->SetSize(10);
    canvas->Fill()->SetStyle(vxBrushSolid);
    const int last = std::min(static_cast<int>(FRows.size()), FTopRow + VisibleRows());
    for (int i = FTopRow; i < last; ++i) {
        const float top = kPadding + static_cast<float>(i - FTopRow) * RowHeight;
        const TvxRect caption{kPadding, top, kPadding + kCaptionWidth, top + RowHeight};
        const TvxRect value{caption.Right + 4, top, Width() - kPadding, top + RowHeight};
        canvas->Fill()->SetSolidColor(0xFF9A9A9A);
        canvas->FillText(caption, caption, FRows[i].first, false, opacity, vxTextAlignFar, vxTextAlignCenter);
        canvas->Fill()->SetSolidColor(0xFFEFEFEF);
        // Values start at 6 + 90 + 4 = 100 and end 6 before the right edge, so a control up to 106
        // wide shows captions only.
        if (value.Right > value.Left)
            canvas->FillText(value, value, FRows[i].second, false, opacity, vxTextAlignNear, vxTextAlignCenter);
    }
    canvas->RestoreCanvas(state);
}

void TvxImageDisplay::MouseWheel(TShiftState Shift, int WheelDelta, bool& Handled) {
    TvxRectangle::MouseWheel(Shift, WheelDelta, Handled);
    if (Handled || WheelDelta == 0) return;
    // One row per wheel event, whatever the size of the delta; turning up goes towards the first
    // row.
    SetTopRow(FTopRow + (WheelDelta > 0 ? -1 : 1));
    Handled = true;
}

void TvxImageDisplay::KeyDown(uint16_t& Key, char32_t& KeyChar, TShiftState Shift) {
    // The base class sees the key first. Only the four scrolling keys are then marked as used,
    // even when the list is already at its end.
    TvxRectangle::KeyDown(Key, KeyChar, Shift);
    if (Key == VK_UP) SetTopRow(FTopRow - 1);
    else if (Key == VK_DOWN) SetTopRow(FTopRow + 1);
    else if (Key == VK_HOME) SetTopRow(0);
    else return;
    Key = 0;
}

} // namespace zf
