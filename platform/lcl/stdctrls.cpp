/*
 * Paints a push button and turns a left press and release into a click. MouseDown only sets
 * FPressed, which darkens the face; MouseUp clears it and calls Click if the pointer is still over
 * the button.
 */
#include "platform/lcl/stdctrls.h"

#include <cairo.h>

#include "platform/lcl/forms.h"

namespace zf {

ZF_PUBLISHED(TButton) {
    c.Property("Caption", &TButton::Caption, &TButton::SetCaption);
}

TButton::TButton(TComponent* AOwner) : TCustomControl(AOwner) {
    SetTabStop(true);
}

void TButton::SetCaption(const std::string& Value) {
    if (FCaption == Value) return;
    FCaption = Value;
    Invalidate();
}

void TButton::Click() {
    if (OnClick) OnClick(this);
    // Read after OnClick has run, so a handler can still set or reset ModalResult to decide
    // whether the form receives one.
    if (FModalResult != mrNone)
        if (TCustomForm* form = GetParentForm(this)) form->SetModalResult(FModalResult);
}

void TButton::Paint(cairo_t* cr, const lcl::TRect& Rect) {
    double w = ClientWidth(), h = ClientHeight();
    cairo_set_source_rgb(cr, FPressed ? 0.78 : 0.9, FPressed ? 0.78 : 0.9, FPressed ? 0.78 : 0.9);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0.45, 0.45, 0.45);
    cairo_set_line_width(cr, 1);
    cairo_rectangle(cr, 0.5, 0.5, w - 1, h - 1);
    cairo_stroke(cr);
    cairo_text_extents_t ext;
    cairo_set_font_size(cr, 12);
    cairo_text_extents(cr, FCaption.c_str(), &ext);
    // Subtracting the bearings centres the inked box of the text, since cairo draws from the
    // baseline origin and not from the box's corner.
    cairo_move_to(cr, (w - ext.width) / 2 - ext.x_bearing, (h - ext.height) / 2 - ext.y_bearing);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_show_text(cr, FCaption.c_str());
    TCustomControl::Paint(cr, Rect);
}

void TButton::MouseDown(lcl::TMouseButton Button, lcl::TShiftState Shift, int X, int Y) {
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button != lcl::mbLeft || !Enabled()) return;
    FPressed = true;
    Invalidate();
}

void TButton::MouseUp(lcl::TMouseButton Button, lcl::TShiftState Shift, int X, int Y) {
    TCustomControl::MouseUp(Button, Shift, X, Y);
    if (Button != lcl::mbLeft || !FPressed) return;
    // Cleared before Click, so a handler finds the button already up.
    FPressed = false;
    Invalidate();
    // Released over the button: a click (the press may have moved off and back).
    if (X >= 0 && Y >= 0 && X < Width() && Y < Height() && Enabled()) Click();
}

} // namespace zf
