#pragma once
// Internal to platform/lcl: what the self-painted common controls share: the index check of their item
// lists and a few Cairo strokes.

#include <cairo.h>

#include <string>

#include "rtl/exceptions.h"

namespace zf {

[[noreturn]] inline void ListIndexError(int Index) {
    throw EListError("List index (" + std::to_string(Index) + ") out of bounds");
}

// EListError unless 0 <= Index < Count.
inline void CheckListIndex(int Index, int Count) {
    if (Index < 0 || Index >= Count) ListIndexError(Index);
}

} // namespace zf

namespace zf::paint {

inline void Fill(cairo_t* cr, double x, double y, double w, double h, double grey) {
    cairo_set_source_rgb(cr, grey, grey, grey);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
}

// A one-pixel outline inside the rectangle.
inline void Frame(cairo_t* cr, double x, double y, double w, double h, double grey) {
    cairo_set_source_rgb(cr, grey, grey, grey);
    cairo_set_line_width(cr, 1);
    cairo_rectangle(cr, x + 0.5, y + 0.5, w - 1, h - 1);
    cairo_stroke(cr);
}

// Text vertically centred on midY, starting at x (centred on x when centre is set); its advance.
inline double Text(cairo_t* cr, const std::string& text, double x, double midY, bool centre = false) {
    cairo_set_font_size(cr, 12);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    cairo_font_extents_t font;
    cairo_font_extents(cr, &font);
    double left = centre ? x - ext.x_advance / 2 : x;
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_move_to(cr, left, midY + (font.ascent - font.descent) / 2);
    cairo_show_text(cr, text.c_str());
    return ext.x_advance;
}

inline double TextWidth(cairo_t* cr, const std::string& text) {
    cairo_set_font_size(cr, 12);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    return ext.x_advance;
}

} // namespace zf::paint
