/*
 * Draws a colour label chip as a rounded rectangle whose fill follows the label, with an optional
 * diagonal cross on top. The setters do nothing for an unchanged value and otherwise ask for a
 * repaint.
 */
#include "catalog/views/color_label_item.h"

#include <algorithm>

#include "vector/core/brush.h"
#include "vector/core/canvas.h"
#include "vector/core/geometry.h"

namespace zf {

ZF_PUBLISHED(TvxColorLabelItem) {
    using C = TvxColorLabelItem;
    c.Property("ColorLabel", &C::ColorLabel, &C::SetColorLabel).Default(clcNone);
    c.Property("ShowCross", &C::ShowCross, &C::SetShowCross).Default(false);
}

const char* ColorLabelFill(TvxColorLabelColor Value) {
    // Indexed by the label's value, so the order must follow the enum.
    static constexpr const char* Fills[] = {"#00000000", "#FFE0393E", "#FFF5D328", "#FF5CB85C",
                                            "#FF3C8CDC", "#FF9B59B6", "#FFFF9000", "#FF9A9A9A"};
    // The unsigned cast turns a negative value into a huge one, so a single comparison catches
    // both ends of the range.
    return unsigned(Value) < std::size(Fills) ? Fills[Value] : Fills[0];
}

void TvxColorLabelItem::AfterConstruction() {
    TvxRectangle::AfterConstruction();
    SetxRadius(3);
    SetyRadius(3);
    Fill()->SetStyle(vxBrushSolid);
    // Needed for the initial label too, because SetColorLabel returns early when the value is
    // unchanged.
    Fill()->SetColor(ColorLabelFill(FColorLabel));
    Stroke()->SetStyle(vxBrushSolid);
    Stroke()->SetColor("#FF000000");
}

void TvxColorLabelItem::SetColorLabel(TvxColorLabelColor Value) {
    if (Value == FColorLabel) return;
    FColorLabel = Value;
    Fill()->SetColor(ColorLabelFill(Value));
    Repaint();
}

void TvxColorLabelItem::SetShowCross(bool Value) {
    if (Value == FShowCross) return;
    FShowCross = Value;
    Repaint();
}

void TvxColorLabelItem::Paint() {
    TvxRectangle::Paint();
    TvxCanvas* canvas = Canvas();
    if (!FShowCross || !canvas) return;
    // Pulls each side in by a quarter: on a 24 by 16 chip the cross runs from (6, 4) to (18, 12).
    const TvxRect r = vxInflatedRect(LocalRect(), -Width() / 4, -Height() / 4);
    canvas->Stroke()->Assign(Stroke());
    canvas->SetStrokeThickness(std::max(1.0f, StrokeThickness()));
    canvas->DrawLine({r.Left, r.Top}, {r.Right, r.Bottom}, AbsoluteOpacity());
    canvas->DrawLine({r.Right, r.Top}, {r.Left, r.Bottom}, AbsoluteOpacity());
}

} // namespace zf
