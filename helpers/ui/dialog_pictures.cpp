/*
 * Draws small pictures with cairo and hands them out as PNG bytes in memory. Each row of the table
 * ties a resource name to a square size and a drawing function; DrawDialogPicture finds the row,
 * runs the function on a fresh surface and collects the encoded bytes through Append.
 * RegisterDialogPictures does this for the whole table, once per process. The functions draw in
 * plain pixel coordinates without scaling, so a row's size and its function's coordinates must
 * change together.
 */
#include "helpers/ui/dialog_pictures.h"

#include <cairo.h>

#include <cmath>
#include <mutex>

#include "rtl/resource_stream.h"

namespace zf {

namespace {

constexpr double Pi = 3.14159265358979323846;

// rgb is 0xRRGGBB. Each byte is divided by 255 for cairo's range of 0 to 1: 0xF2B705 has the red
// byte 0xF2, so 242 / 255, about 0.95.
void Rgb(cairo_t* cr, unsigned rgb, double alpha = 1) {
    cairo_set_source_rgba(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha);
}

// A round badge with a vertical gradient and a dark rim.
void Badge(cairo_t* cr, unsigned top, unsigned bottom) {
    // The gradient spans the circle exactly: centre 32 and radius 28 give 4 at the top and 60 at
    // the bottom.
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 4, 0, 60);
    cairo_pattern_add_color_stop_rgb(gradient, 0, ((top >> 16) & 0xFF) / 255.0, ((top >> 8) & 0xFF) / 255.0,
                                     (top & 0xFF) / 255.0);
    cairo_pattern_add_color_stop_rgb(gradient, 1, ((bottom >> 16) & 0xFF) / 255.0, ((bottom >> 8) & 0xFF) / 255.0,
                                     (bottom & 0xFF) / 255.0);
    cairo_arc(cr, 32, 32, 28, 0, 2 * Pi);
    cairo_set_source(cr, gradient);
    // The path must survive the fill, because the rim below strokes the same circle.
    cairo_fill_preserve(cr);
    // The context holds its own reference to the pattern, so this one can be dropped.
    cairo_pattern_destroy(gradient);
    Rgb(cr, 0x000000, 0.45);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// Stroking also clears the path, so the next shape starts afresh.
void Stroke(cairo_t* cr, double width, unsigned rgb = 0xFFFFFF) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, width);
    Rgb(cr, rgb);
    cairo_stroke(cr);
}

// Needs an empty path: cairo_arc would draw a line from a current point to the start of the
// circle.
void Dot(cairo_t* cr, double x, double y, double r, unsigned rgb = 0xFFFFFF) {
    cairo_arc(cr, x, y, r, 0, 2 * Pi);
    Rgb(cr, rgb);
    cairo_fill(cr);
}

void Warning(cairo_t* cr) {
    cairo_move_to(cr, 32, 5);
    cairo_line_to(cr, 60, 57);
    cairo_line_to(cr, 4, 57);
    cairo_close_path(cr);
    Rgb(cr, 0xF2B705);
    cairo_fill_preserve(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    Stroke(cr, 3, 0x8A5A00);
    cairo_move_to(cr, 32, 22);
    cairo_line_to(cr, 32, 40);
    Stroke(cr, 6, 0x302000);
    Dot(cr, 32, 49, 3.5, 0x302000);
}

void Error(cairo_t* cr) {
    Badge(cr, 0xF05050, 0xA01818);
    cairo_move_to(cr, 21, 21);
    cairo_line_to(cr, 43, 43);
    // A second move_to starts a separate bar, so one Stroke draws both without joining them.
    cairo_move_to(cr, 43, 21);
    cairo_line_to(cr, 21, 43);
    Stroke(cr, 7);
}

void Information(cairo_t* cr) {
    Badge(cr, 0x5B9BF0, 0x1F56B0);
    Dot(cr, 32, 19, 4.5);
    cairo_move_to(cr, 32, 29);
    cairo_line_to(cr, 32, 47);
    Stroke(cr, 7);
}

void Confirmation(cairo_t* cr) {
    Badge(cr, 0x6CC06C, 0x2E7D32);
    // Angles grow clockwise because y points down. The hook runs from 189 degrees, just past the
    // left, over the top to 423 (63, lower right), and the line then leads to the stem.
    cairo_arc(cr, 32, 24, 9, Pi * 1.05, Pi * 2.35);
    cairo_line_to(cr, 32, 38);
    Stroke(cr, 6);
    Dot(cr, 32, 48, 4);
}

void Arrow(cairo_t* cr) {
    cairo_move_to(cr, 4, 12);
    cairo_line_to(cr, 17, 12);
    cairo_move_to(cr, 11, 5);
    cairo_line_to(cr, 18, 12);
    cairo_line_to(cr, 11, 19);
    Stroke(cr, 3.5, 0x8BA7E3);
}

// A text box with a pen over it.
void InputPicture(cairo_t* cr) {
    cairo_rectangle(cr, 6, 20, 46, 26);
    Rgb(cr, 0xF4F4F4);
    cairo_fill_preserve(cr);
    Stroke(cr, 2, 0x505050);
    cairo_move_to(cr, 12, 33);
    cairo_line_to(cr, 30, 33);
    Stroke(cr, 3, 0x8BA7E3);
    cairo_move_to(cr, 58, 8);
    cairo_line_to(cr, 36, 40);
    Stroke(cr, 7, 0xE0A030);
    cairo_move_to(cr, 36, 40);
    cairo_line_to(cr, 33, 47);
    Stroke(cr, 3, 0x303030);
}

// Cairo may deliver the PNG in several pieces, so each is added to the string behind closure.
cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

struct TPicture {
    const char* Name;
    int Size;
    void (*Draw)(cairo_t*);
};

constexpr TPicture Pictures[] = {
    {"TaskIconWarning", 64, Warning},         {"TaskIconError", 64, Error},
    {"TaskIconInformation", 64, Information}, {"TaskIconConfirmation", 64, Confirmation},
    {"TaskRowArrow", 24, Arrow},              {"InputQueryPicture", 64, InputPicture},
};

} // namespace

std::string DrawDialogPicture(const std::string& Name) {
    for (const TPicture& picture : Pictures) {
        if (Name != picture.Name) continue;
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, picture.Size, picture.Size);
        cairo_t* cr = cairo_create(surface);
        picture.Draw(cr);
        cairo_destroy(cr);
        std::string png;
        cairo_surface_write_to_png_stream(surface, Append, &png);
        cairo_surface_destroy(surface);
        return png;
    }
    return "";
}

void RegisterDialogPictures() {
    static std::once_flag once;
    // Threads that arrive together wait here until the first has registered every picture.
    std::call_once(once, [] {
        for (const TPicture& picture : Pictures) RegisterResource(picture.Name, "PNG", DrawDialogPicture(picture.Name));
    });
}

} // namespace zf
