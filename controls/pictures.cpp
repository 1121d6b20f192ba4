// The pictures are drawn with Cairo at start-up: each is a few shapes in its own pixel grid.
#include "controls/pictures.h"

#include <cairo.h>

#include <cmath>
#include <functional>
#include <map>
#include <mutex>

#include "rtl/resource_stream.h"

namespace zf {

namespace {

constexpr double Pi = 3.14159265358979323846;

// Channels run from 0 to 1, as cairo_set_source_rgba takes them, with the colour not multiplied by
// the alpha.
struct TRgba {
    double R, G, B, A;
};

// Takes 0xRRGGBB; alpha is a separate argument and bits above the lowest 24 are ignored. 0x2A6FD6
// becomes 42/255, 111/255 and 214/255, or about 0.165, 0.435 and 0.839.
constexpr TRgba Rgb(unsigned rgb, double a = 1) {
    return {((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0, a};
}

const TRgba White = Rgb(0xFFFFFF), Black = Rgb(0x000000), CursorBlue = Rgb(0x2A6FD6), Outline = Rgb(0x1B2A40);

void Source(cairo_t* cr, TRgba c) {
    cairo_set_source_rgba(cr, c.R, c.G, c.B, c.A);
}

// Paints the current path and uses it up: the fill keeps the path for the stroke, and the stroke
// clears it for the next shape. The line is centred on the edge, so half its width covers the
// fill.
void FillStroke(cairo_t* cr, TRgba fill, TRgba stroke, double width) {
    Source(cr, fill);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, width);
    Source(cr, stroke);
    cairo_stroke(cr);
}

using TPoints = std::initializer_list<std::pair<double, double>>;

// An open figure through the points.
void Trace(cairo_t* cr, TPoints points) {
    // The first point moves instead of drawing, so several calls in a row build separate figures
    // in one path; Strokes relies on that.
    bool first = true;
    for (auto [x, y] : points) {
        if (first)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
        first = false;
    }
}

// The current path drawn as a dark line with a white rim, so that it shows on any background.
void RimmedStroke(cairo_t* cr) {
    // The wide white line goes down first and the narrow black one over it, which leaves (3.5 -
    // 1.5) / 2 = 1 pixel of white on each side.
    cairo_set_line_width(cr, 3.5);
    Source(cr, White);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 1.5);
    Source(cr, Black);
    cairo_stroke(cr);
}

// Only builds the path; the caller paints it.
void Polygon(cairo_t* cr, TPoints points) {
    Trace(cr, points);
    cairo_close_path(cr);
}

void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // A radius over half the shorter side would make the corner arcs overlap. A box 8.5 x 8 asked
    // for with radius 4.5 gets 4.
    r = std::min(r, std::min(w, h) / 2);
    // Without a new sub-path cairo_arc would draw a line from the current point to its start.
    // Between the four arcs that same habit is wanted: it draws the straight sides.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -Pi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, Pi / 2);
    cairo_arc(cr, x + r, y + h - r, r, Pi / 2, Pi);
    cairo_arc(cr, x + r, y + r, r, Pi, 3 * Pi / 2);
    cairo_close_path(cr);
}

// Strokes the whole current path, not just this line, so it expects an empty path and leaves one
// behind.
void Line(cairo_t* cr, double x1, double y1, double x2, double y2, TRgba c, double width) {
    cairo_move_to(cr, x1, y1);
    cairo_line_to(cr, x2, y2);
    cairo_set_line_width(cr, width);
    Source(cr, c);
    cairo_stroke(cr);
}

void Disc(cairo_t* cr, double cx, double cy, double r, TRgba fill, TRgba stroke, double width) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * Pi);
    FillStroke(cr, fill, stroke, width);
}

// A vertical gradient over a rounded rectangle.
// Fills the current path with a vertical gradient from y to y + h and outlines it.
void FillVertical(cairo_t* cr, double y, double h, TRgba top, TRgba bottom, TRgba stroke) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgba(p, 0, top.R, top.G, top.B, top.A);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.R, bottom.G, bottom.B, bottom.A);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    // cairo_set_source holds its own reference to the pattern, so ours can be dropped as soon as
    // the fill is done.
    cairo_pattern_destroy(p);
    cairo_set_line_width(cr, 1);
    Source(cr, stroke);
    cairo_stroke(cr);
}

void GradientRect(cairo_t* cr, double x, double y, double w, double h, double r, TRgba top, TRgba bottom,
                  TRgba stroke) {
    // The gradient is stretched over the box's own height, so the top and bottom colours meet its
    // edges whatever the size.
    RoundRect(cr, x, y, w, h, r);
    FillVertical(cr, y, h, top, bottom, stroke);
}

// A glossy disc: a radial highlight toward the top left.
void GlossDisc(cairo_t* cr, double cx, double cy, double r, TRgba light, TRgba dark) {
    // The small light circle is shifted by a third of the radius to the left and up. For a disc of
    // radius 6 at (7, 7) it lies at (5, 5) with radius 0.75, well inside the outer circle, so the
    // gradient covers the whole disc.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - r / 3, cy - r / 3, r / 8, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, light.R, light.G, light.B, light.A);
    cairo_pattern_add_color_stop_rgba(p, 1, dark.R, dark.G, dark.B, dark.A);
    // No new sub-path is begun here, so the path must be empty on entry or a line would run from
    // its last point to the arc.
    cairo_arc(cr, cx, cy, r, 0, 2 * Pi);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_set_line_width(cr, 1);
    Source(cr, Rgb(0x000000, 0.45));
    cairo_stroke(cr);
}

// The pointer arrow with its tip at (x, y).
void Arrow(cairo_t* cr, double x, double y, double s, TRgba fill) {
    // The outline is 12.5 wide and 20 high at s = 1; the border width does not grow with s. The
    // cursors put the tip at (1.5, 1.5), the centre of their hot-spot pixel (1, 1).
    Polygon(cr, {{x, y},
                 {x, y + 17 * s},
                 {x + 4.5 * s, y + 13 * s},
                 {x + 7.5 * s, y + 20 * s},
                 {x + 10 * s, y + 19 * s},
                 {x + 7 * s, y + 12 * s},
                 {x + 12.5 * s, y + 12 * s}});
    // Round joins keep the white border from running out into a long spike at the sharp tip.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    FillStroke(cr, fill, White, 1.5);
}

// A double-headed arrow through the centre of a 32 x 32 cursor, turned by angle (degrees).
void DoubleArrow(cairo_t* cr, double angle, bool four = false) {
    cairo_save(cr);
    // The move adds to whatever transform is in force, so a caller can place and shrink the whole
    // arrow by setting its own transform first.
    cairo_translate(cr, 16, 16);
    // The four-headed form is the same arrow painted a second time at a right angle. Each turn has
    // its own save and restore, so the rotations do not add up.
    for (int turn = 0; turn < (four ? 2 : 1); ++turn) {
        cairo_save(cr);
        // The y axis points down, so a positive angle turns clockwise: 0 lies left to right, 45
        // runs from top left to bottom right, 90 is upright and 135 runs from top right to bottom
        // left.
        cairo_rotate(cr, (angle + turn * 90) * Pi / 180);
        Polygon(cr, {{-13, 0}, {-7, -6}, {-7, -2}, {7, -2}, {7, -6}, {13, 0}, {7, 6}, {7, 2}, {-7, 2}, {-7, 6}});
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        FillStroke(cr, CursorBlue, White, 1.5);
        cairo_restore(cr);
    }
    cairo_restore(cr);
}

// A curved arrow around the centre, its opening toward the direction angle (degrees, 0 = north).
void RotateArrow(cairo_t* cr, double angle) {
    // At angle 0 the arc bulges toward the top and its two ends carry heads that point down; a
    // positive angle turns the whole figure clockwise, so at 90 the bulge is on the right.
    cairo_save(cr);
    cairo_translate(cr, 16, 16);
    cairo_rotate(cr, angle * Pi / 180);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The arc covers 0.9 x 180 = 162 degrees and stops 9 degrees short of level at either end,
    // which leaves room for the heads. Its centre lies 4 below the middle, so its top is at -5.
    cairo_arc(cr, 0, 4, 9, -Pi * 0.95, -Pi * 0.05);
    cairo_set_line_width(cr, 5.5);
    Source(cr, White);
    // The path is kept so that the blue line follows the white one exactly, with (5.5 - 3) / 2 =
    // 1.25 of white on each side.
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 3);
    Source(cr, CursorBlue);
    cairo_stroke(cr);
    for (double side : {-1.0, 1.0}) {
        // The arc's radius is 9 as well, which puts a head on each end. Change the two together.
        const double x = side * 9;
        Polygon(cr, {{x - 4.5, 3}, {x + 4.5, 3}, {x, 9}});
        FillStroke(cr, CursorBlue, White, 1.2);
    }
    cairo_restore(cr);
}

// The small crosshair of the tool cursors, centred on their hot spot (6, 6).
void ToolCross(cairo_t* cr) {
    // The outer loop goes over the colours, so both white lines are down before either black one
    // and no white cuts through the black cross.
    for (auto [width, colour] : {std::pair{3.0, White}, std::pair{1.0, Black}}) {
        Line(cr, 6, 0, 6, 12, colour, width);
        Line(cr, 0, 6, 12, 6, colour, width);
    }
}

// Drawn upright around (0, 0), then turned by 45 degrees and moved, so the sizes below are in the
// upright frame. The tip at (0, 9) ends up near (14.6, 27.4), with the other end toward the top
// right. The content colour fills both the tube and the tip.
void Dropper(cairo_t* cr, TRgba content) {
    cairo_save(cr);
    cairo_translate(cr, 21, 21);
    cairo_rotate(cr, Pi / 4);
    RoundRect(cr, -3, -11, 6, 14, 2);
    FillStroke(cr, content, Black, 1);
    RoundRect(cr, -4.5, -11, 9, 4, 1.5);
    FillStroke(cr, Rgb(0x404040), Black, 1);
    Polygon(cr, {{-1.5, 3}, {1.5, 3}, {0, 9}});
    FillStroke(cr, content, Black, 1);
    cairo_restore(cr);
}

// All sizes follow r, so one routine serves the 16 pixel image and the cursors. A sign of 0 leaves
// the lens empty, a negative one draws a minus and a positive one a plus.
void Magnifier(cairo_t* cr, double cx, double cy, double r, int sign) {
    // The handle comes before the lens and starts at 0.7 r on both axes, which is almost on the
    // rim (0.99 r), so the lens border hides the joint.
    Line(cr, cx + r * 0.7, cy + r * 0.7, cx + r * 1.9, cy + r * 1.9, Rgb(0x303030), r * 0.5);
    Disc(cr, cx, cy, r, Rgb(0xDDEEFF, 0.85), Rgb(0x303030), r * 0.25);
    if (sign != 0) {
        Line(cr, cx - r * 0.5, cy, cx + r * 0.5, cy, Black, r * 0.22);
        if (sign > 0) Line(cr, cx, cy - r * 0.5, cx, cy + r * 0.5, Black, r * 0.22);
    }
}

// The letter marks of the service icons are strokes, so that they look the same wherever they are drawn.
using TStrokes = std::initializer_list<TPoints>;
// The lists of points only refer to the braces written in the call, so they must be used at once
// and not stored. All figures go into one path and are stroked together.
void Strokes(cairo_t* cr, TStrokes strokes, TRgba colour, double width) {
    for (const auto& stroke : strokes) Trace(cr, stroke);
    // Round caps also turn a very short stroke into a dot. Cap and join stay set in the context
    // for whatever is stroked afterwards.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, width);
    Source(cr, colour);
    cairo_stroke(cr);
}

// The tile runs from 2.5 to 29.5 in a 32 x 32 image; on half coordinates a line of width 1 covers
// whole pixels and stays sharp.
void ServiceTile(cairo_t* cr, TRgba top, TRgba bottom, TStrokes mark) {
    GradientRect(cr, 2.5, 2.5, 27, 27, 6, top, bottom, Rgb(0x000000, 0.35));
    Strokes(cr, mark, White, 3);
}

void Folder(cairo_t* cr) {
    Polygon(cr, {{3, 8}, {12, 8}, {14, 10}, {29, 10}, {29, 26}, {3, 26}});
    FillStroke(cr, Rgb(0x6FA8E0), Rgb(0x2B5C8A), 1);
    // The front panel is painted over the back one and leaves the tab and a strip above y = 13 in
    // view.
    Polygon(cr, {{3, 13}, {29, 13}, {29, 26}, {3, 26}});
    FillStroke(cr, Rgb(0x8EC0F0), Rgb(0x2B5C8A), 1);
}

void Tray(cairo_t* cr) {
    Polygon(cr, {{4, 18}, {10, 18}, {12, 22}, {20, 22}, {22, 18}, {28, 18}, {28, 28}, {4, 28}});
    FillStroke(cr, Rgb(0xB0B8C0), Rgb(0x505860), 1);
}

void TrayArrow(cairo_t* cr, bool outward) {
    // The tray goes first because both arrows reach into it: the outward one starts at y = 19, and
    // the inward one has its tip there.
    Tray(cr);
    if (outward)
        Polygon(cr, {{16, 2}, {24, 10}, {19, 10}, {19, 19}, {13, 19}, {13, 10}, {8, 10}});
    else
        Polygon(cr, {{13, 2}, {19, 2}, {19, 11}, {24, 11}, {16, 19}, {8, 11}, {13, 11}});
    FillStroke(cr, outward ? Rgb(0x3C9A3C) : Rgb(0x2A6FD6), White, 1);
}

void Gear(cairo_t* cr, double cx, double cy, double r, TRgba fill) {
    cairo_new_sub_path(cr);
    const int teeth = 8;
    // Sixteen steps of 22.5 degrees, even ones at the full radius and odd ones at 0.78 of it. For
    // r = 13 the teeth reach 13 and the gaps 10.14. The first line has no current point to start
    // from, so cairo treats it as a move.
    for (int i = 0; i < teeth * 2; ++i) {
        const double a0 = i * Pi / teeth, a1 = (i + 1) * Pi / teeth;
        const double rr = i % 2 ? r * 0.78 : r;
        cairo_line_to(cr, cx + rr * std::cos(a0), cy + rr * std::sin(a0));
        cairo_line_to(cr, cx + rr * std::cos(a1), cy + rr * std::sin(a1));
    }
    cairo_close_path(cr);
    cairo_new_sub_path(cr);
    // The hole is a second figure in the same path, and the even-odd rule leaves the area inside
    // both figures unfilled.
    cairo_arc_negative(cr, cx, cy, r * 0.32, 2 * Pi, 0);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    FillStroke(cr, fill, Rgb(0x303030), 1);
    // The fill rule belongs to the context, so it is put back to cairo's default for the shapes
    // drawn later.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

// --- track bar pieces ---------------------------------------------------------------------------------

struct TTrackLook {
    // The looks below fill these by position: lit track, unlit track, outline, then the thumb's
    // gradient at rest and while down, each from top to bottom.
    TRgba On, Off, Edge, ThumbTop, ThumbBottom, ThumbDownTop, ThumbDownBottom;
};

// Draws one tile of a track that is put together from a left cap, one-pixel middles and a right
// cap. Any part other than L or R is taken as a middle.
void TrackPiece(cairo_t* cr, int w, int h, char part, bool filled, const TTrackLook& look) {
    const TRgba fill = filled ? look.On : look.Off;
    const double r = h / 2.0;
    switch (part) {
    case 'L':
        // The box is made wider than the image so that its right end is cut off and the cap meets
        // the middle with a flat edge. With w = 4 and h = 9 it reaches x = 9, and its right
        // corners begin at x = 5, outside the image.
        RoundRect(cr, 0.5, 0.5, w + r, h - 1, r);
        break;
    case 'R':
        // The mirror image: with w = 4 and h = 9 the box runs from -5 to 3.5, so the left corners
        // are cut off and the right ones show.
        RoundRect(cr, -r - 0.5, 0.5, w + r, h - 1, r);
        break;
    default:
        // A middle piece is one pixel wide: its edge runs along the top and bottom only, else the outline
        // would cover the fill.
        cairo_rectangle(cr, 0, 0.5, w, h - 1);
        Source(cr, fill);
        cairo_fill(cr);
        // The lines run at half a pixel from the top and bottom, so each fills exactly one row and
        // meets the caps' outline at the same height.
        cairo_move_to(cr, 0, 0.5);
        cairo_line_to(cr, w, 0.5);
        cairo_move_to(cr, 0, h - 0.5);
        cairo_line_to(cr, w, h - 0.5);
        cairo_set_line_width(cr, 1);
        Source(cr, look.Edge);
        cairo_stroke(cr);
        return;
    }
    Source(cr, fill);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1);
    Source(cr, look.Edge);
    cairo_stroke(cr);
}

void Thumb(cairo_t* cr, int w, int h, bool down, const TTrackLook& look, bool pointer, bool reversed) {
    const TRgba top = down ? look.ThumbDownTop : look.ThumbTop, bottom = down ? look.ThumbDownBottom : look.ThumbBottom;
    if (pointer) {
        // A thumb that points at the track: down from the top, or up when reversed.
        cairo_save(cr);
        if (reversed) {
            // Turns y into h - y. In a thumb 14 high the tip moves from y = 13 to y = 1, and the
            // gradient is turned over along with the shape.
            cairo_translate(cr, 0, h);
            cairo_scale(cr, 1, -1);
        }
        Polygon(cr, {{1, 1}, {w - 1.0, 1}, {w - 1.0, h * 0.6}, {w / 2.0, h - 1.0}, {1, h * 0.6}});
        FillVertical(cr, 0, h, top, bottom, look.Edge);
        cairo_restore(cr);
        return;
    }
    // The radius is half the shorter side of the inset box, which makes the ends fully round: a 10
    // x 12 thumb has a 9 x 11 box and radius 4.5.
    GradientRect(cr, 0.5, 0.5, w - 1, h - 1, std::min(w, h) / 2.0 - 0.5, top, bottom, look.Edge);
}

const TTrackLook ITunesLook{Rgb(0x5A8FD8), Rgb(0xB8B8B8), Rgb(0x505050), Rgb(0xFAFAFA), Rgb(0xB0B0B0),
                            Rgb(0xD0D0D0), Rgb(0x8A8A8A)};
const TTrackLook IPhoneLook{Rgb(0x2F80F0), Rgb(0xE6E6E6), Rgb(0x6A6A6A), Rgb(0xFFFFFF), Rgb(0xC8C8C8),
                            Rgb(0xDADADA), Rgb(0xA0A0A0)};
const TTrackLook SimpleLook{Rgb(0xE08A00), Rgb(0x606060), Rgb(0x303030), Rgb(0xE8E8E8), Rgb(0x9A9A9A),
                            Rgb(0xFFB040), Rgb(0xC07000)};
const TTrackLook LargeLook{Rgb(0x3F7FD0), Rgb(0x3A3A3A), Rgb(0x151515), Rgb(0x8A8A8A), Rgb(0x3A3A3A),
                           Rgb(0xA0A0A0), Rgb(0x505050)};
const TTrackLook CvaLook{Rgb(0xFF9000), Rgb(0x505050), Rgb(0x202020), Rgb(0x5A5A5A), Rgb(0x252525),
                         Rgb(0xFFA030), Rgb(0xC06A00)};
const TTrackLook AmberLook{Rgb(0xFF9000), Rgb(0x505050), Rgb(0x402000), Rgb(0xFFC060), Rgb(0xE07800),
                           Rgb(0xFFD890), Rgb(0xB05A00)};

// --- the table ----------------------------------------------------------------------------------------

struct TPicture {
    // One entry of the picture table. Hot has meaning only where Info marks a cursor. Draw can run
    // more than once, each time on a new blank surface, so it must not carry anything over from
    // one run to the next.
    TvxPictureInfo Info;
    TvxPicturePoint Hot;
    std::function<void(cairo_t*)> Draw;
};

TPicture Image(const char* name, int w, int h, std::function<void(cairo_t*)> draw) {
    return {{name, false, w, h}, {}, std::move(draw)};
}

// Cursors share one size, 32 x 32, and the fixed coordinates in their drawing code count on it.
// The hot spot is in pixels from the top left.
TPicture CursorPic(const char* name, int hx, int hy, std::function<void(cairo_t*)> draw) {
    return {{name, true, 32, 32}, {hx, hy}, std::move(draw)};
}

// A track bar piece set: caps, middles and thumbs.
void AddTrackSet(std::vector<TPicture>& list, const std::string& prefix, const TTrackLook& look, int capW, int h,
                 int thumbW, int thumbH) {
    // The name is the set's prefix plus a suffix: L and R for the caps, M and Moff for the
    // middles, Ton and Toff for the thumb.
    const auto add = [&](const std::string& suffix, int w, int ph, std::function<void(cairo_t*)> draw) {
        list.push_back({{prefix + suffix, false, w, ph}, {}, std::move(draw)});
    };
    // The left cap is drawn lit and the right one unlit, since the lit part begins at the left;
    // only the middle needs both forms. The lambdas copy the look and the sizes because they stay
    // in the table long after this call.
    add("L", capW, h, [=](cairo_t* cr) { TrackPiece(cr, capW, h, 'L', true, look); });
    add("M", 1, h, [=](cairo_t* cr) { TrackPiece(cr, 1, h, 'M', true, look); });
    add("Moff", 1, h, [=](cairo_t* cr) { TrackPiece(cr, 1, h, 'M', false, look); });
    add("R", capW, h, [=](cairo_t* cr) { TrackPiece(cr, capW, h, 'R', false, look); });
    add("Toff", thumbW, thumbH, [=](cairo_t* cr) { Thumb(cr, thumbW, thumbH, false, look, false, false); });
    add("Ton", thumbW, thumbH, [=](cairo_t* cr) { Thumb(cr, thumbW, thumbH, true, look, false, false); });
}

// The order of the entries is the order in which the pictures are listed and registered, so a new
// picture belongs in its own group and not simply at the end.
std::vector<TPicture> BuildPictures() {
    std::vector<TPicture> list;
    // The images before the cursors.
    list.push_back(Image("assign", 16, 16, [](cairo_t* cr) {
        // The box goes first because the arrow's tip, at x = 10, lies over its left edge at 8.5.
        RoundRect(cr, 8.5, 3.5, 6, 9, 1);
        FillStroke(cr, Rgb(0xE8E8E8), Rgb(0x505050), 1);
        Polygon(cr, {{1, 6}, {6, 6}, {6, 3.5}, {10, 8}, {6, 12.5}, {6, 10}, {1, 10}});
        FillStroke(cr, Rgb(0xFF9000), Rgb(0x804800), 1);
    }));
    list.push_back(Image("led-amber", 14, 14, [](cairo_t* cr) { GlossDisc(cr, 7, 7, 6, Rgb(0xFFE0A0), Rgb(0xE07800)); }));
    list.push_back(Image("button-off", 40, 20, [](cairo_t* cr) {
        GradientRect(cr, 0.5, 0.5, 39, 19, 9.5, Rgb(0x9A9A9A), Rgb(0xD0D0D0), Rgb(0x505050));
        // The knob sits at x = 10 here and at x = 30 when on, the same distance from either end of
        // the 40 pixel body.
        GlossDisc(cr, 10, 10, 8.5, Rgb(0xFFFFFF), Rgb(0xB8B8B8));
    }));
    list.push_back(Image("button-on", 40, 20, [](cairo_t* cr) {
        GradientRect(cr, 0.5, 0.5, 39, 19, 9.5, Rgb(0xD07000), Rgb(0xFFA830), Rgb(0x804000));
        GlossDisc(cr, 30, 10, 8.5, Rgb(0xFFFFFF), Rgb(0xB8B8B8));
    }));
    // These two looks have thumbs only and no track pieces, so they are added one by one under the
    // same naming scheme.
    list.push_back(Image("TBCvaToff", 30, 15, [](cairo_t* cr) { Thumb(cr, 30, 15, false, CvaLook, false, false); }));
    list.push_back(Image("TBCvaTon", 30, 15, [](cairo_t* cr) { Thumb(cr, 30, 15, true, CvaLook, false, false); }));
    list.push_back(Image("TBAmberToff", 24, 12, [](cairo_t* cr) { Thumb(cr, 24, 12, false, AmberLook, false, false); }));
    list.push_back(Image("TBAmberTon", 24, 12, [](cairo_t* cr) { Thumb(cr, 24, 12, true, AmberLook, false, false); }));
    // The numbers are cap width, track height, thumb width and thumb height.
    AddTrackSet(list, "TBITunes", ITunesLook, 4, 9, 10, 12);
    AddTrackSet(list, "TBIPhone", IPhoneLook, 5, 7, 15, 16);
    AddTrackSet(list, "TBSimple", SimpleLook, 4, 4, 11, 14);
    // The simple look's thumbs point at the track; the reversed pair points the other way.
    for (auto& p : list)
        if (p.Info.Name == "TBSimpleToff" || p.Info.Name == "TBSimpleTon") {
            // AddTrackSet gave this thumb the rounded shape, and only its drawing is replaced
            // here. The listed size stays as it was, so 11 and 14 must match the numbers passed
            // for this set above.
            const bool down = p.Info.Name == "TBSimpleTon";
            p.Draw = [down](cairo_t* cr) { Thumb(cr, 11, 14, down, SimpleLook, true, false); };
        }
    list.push_back(Image("TBSimpleToffR", 11, 14, [](cairo_t* cr) { Thumb(cr, 11, 14, false, SimpleLook, true, true); }));
    list.push_back(Image("TBSimpleTonR", 11, 14, [](cairo_t* cr) { Thumb(cr, 11, 14, true, SimpleLook, true, true); }));
    AddTrackSet(list, "TBLarge", LargeLook, 13, 28, 82, 26);
    list.push_back(Image("magnifier", 16, 16, [](cairo_t* cr) { Magnifier(cr, 6.5, 6.5, 4.5, 0); }));
    list.push_back(Image("magnifier-glass", 16, 16, [](cairo_t* cr) {
        Magnifier(cr, 6.5, 6.5, 4.5, 0);
        // The glint is a quarter circle from the left to the top, because angles grow clockwise
        // from the right.
        cairo_arc(cr, 5.5, 5.5, 2.2, Pi, 1.5 * Pi);
        cairo_set_line_width(cr, 1);
        Source(cr, White);
        cairo_stroke(cr);
    }));

    // The cursors, in the order the set registers them.
    list.push_back(CursorPic("arrow", 1, 1, [](cairo_t* cr) { Arrow(cr, 1.5, 1.5, 1, CursorBlue); }));
    list.push_back(CursorPic("link", 1, 1, [](cairo_t* cr) {
        Arrow(cr, 1.5, 1.5, 1, CursorBlue);
        // The two links are 8 wide but only 6 apart, so they overlap by 2 pixels like a chain.
        for (double x : {17.0, 23.0}) {
            RoundRect(cr, x, 20, 8, 5, 2.5);
            cairo_set_line_width(cr, 2);
            Source(cr, CursorBlue);
            cairo_stroke(cr);
        }
    }));
    list.push_back(CursorPic("ns", 16, 16, [](cairo_t* cr) { DoubleArrow(cr, 90); }));
    list.push_back(CursorPic("text", 16, 16, [](cairo_t* cr) {
        // The same strokes are drawn twice, wide in white and then narrow in colour, which leaves
        // (4 - 1.8) / 2 = 1.1 of rim. Change the points in both lines.
        Strokes(cr, {{{12, 5}, {16, 7}, {20, 5}}, {{16, 7}, {16, 25}}, {{12, 27}, {16, 25}, {20, 27}}}, White, 4);
        Strokes(cr, {{{12, 5}, {16, 7}, {20, 5}}, {{16, 7}, {16, 25}}, {{12, 27}, {16, 25}, {20, 27}}}, CursorBlue, 1.8);
    }));
    list.push_back(CursorPic("we", 16, 16, [](cairo_t* cr) { DoubleArrow(cr, 0); }));
    list.push_back(CursorPic("cross", 16, 16, [](cairo_t* cr) {
        Strokes(cr, {{{16, 3}, {16, 29}}, {{3, 16}, {29, 16}}}, White, 4);
        Strokes(cr, {{{16, 3}, {16, 29}}, {{3, 16}, {29, 16}}}, CursorBlue, 1.8);
    }));
    list.push_back(CursorPic("move", 16, 16, [](cairo_t* cr) { DoubleArrow(cr, 0, true); }));
    list.push_back(CursorPic("nwse", 16, 16, [](cairo_t* cr) { DoubleArrow(cr, 45); }));
    list.push_back(CursorPic("unavail", 16, 16, [](cairo_t* cr) {
        cairo_arc(cr, 16, 16, 11, 0, 2 * Pi);
        cairo_set_line_width(cr, 6);
        Source(cr, White);
        cairo_stroke(cr);
        // The ring is traced again because cairo_stroke clears the path.
        cairo_arc(cr, 16, 16, 11, 0, 2 * Pi);
        cairo_set_line_width(cr, 3.5);
        Source(cr, Rgb(0xD02020));
        cairo_stroke(cr);
        // The bar ends on the ring: 11 x 0.707 = 7.8, and 16 - 7.8 = 8.2.
        Line(cr, 8.2, 8.2, 23.8, 23.8, Rgb(0xD02020), 3.5);
    }));
    list.push_back(CursorPic("helpsel", 1, 1, [](cairo_t* cr) {
        Arrow(cr, 1.5, 1.5, 1, CursorBlue);
        Disc(cr, 23, 23, 7, CursorBlue, White, 1.5);
        Strokes(cr, {{{20.5, 21}, {21.5, 19}, {24.5, 19}, {25.5, 21}, {23, 23.5}, {23, 25}}}, White, 1.6);
        Disc(cr, 23, 27.3, 0.9, White, White, 0.5);
    }));
    list.push_back(CursorPic("nesw", 16, 16, [](cairo_t* cr) { DoubleArrow(cr, 135); }));
    list.push_back(CursorPic("pen", 2, 29, [](cairo_t* cr) {
        cairo_save(cr);
        // The tip is the local origin, so it lands on the hot spot (2, 29) whatever the rotation;
        // the body then runs 30 units up to the right, to about (23, 8).
        cairo_translate(cr, 2, 29);
        cairo_rotate(cr, -Pi / 4);
        Polygon(cr, {{0, 0}, {6, -3}, {30, -3}, {30, 3}, {6, 3}});
        FillStroke(cr, CursorBlue, White, 1.5);
        cairo_restore(cr);
    }));
    list.push_back(CursorPic("up", 16, 1, [](cairo_t* cr) {
        Polygon(cr, {{16, 1.5}, {24, 11}, {19, 11}, {19, 28}, {13, 28}, {13, 11}, {8, 11}});
        FillStroke(cr, CursorBlue, White, 1.5);
    }));
    list.push_back(CursorPic("mark", 1, 1, [](cairo_t* cr) {
        Arrow(cr, 1.5, 1.5, 1, CursorBlue);
        Strokes(cr, {{{17, 23}, {21, 27}, {29, 17}}}, White, 5);
        Strokes(cr, {{{17, 23}, {21, 27}, {29, 17}}}, Rgb(0x2A9A2A), 2.5);
    }));
    const std::pair<const char*, double> rotations[] = {{"rotate_n", 0},    {"rotate_nw", -45}, {"rotate_ne", 45},
                                                        {"rotate_e", 90},   {"rotate_se", 135}, {"rotate_s", 180},
                                                        {"rotate_sw", 225}, {"rotate_w", 270}};
    // The angle is copied under its own name since a lambda could not capture a structured binding
    // directly before C++20.
    for (auto [name, angle] : rotations)
        list.push_back(CursorPic(name, 16, 16, [angle = angle](cairo_t* cr) { RotateArrow(cr, angle); }));

    // The tool cursors: the crosshair on the hot spot and the tool's sign beside it.
    const auto tool = [&](const char* name, std::function<void(cairo_t*)> sign) {
        // The sign is drawn first so that the crosshair stays visible over it. A sign that moves
        // or scales the coordinates has to restore them, or the cross would miss the hot spot.
        list.push_back(CursorPic(name, 6, 6, [sign](cairo_t* cr) {
            sign(cr);
            ToolCross(cr);
        }));
    };
    tool("brush", [](cairo_t* cr) {
        Line(cr, 28, 14, 20, 22, Rgb(0x8A5A2A), 3);
        // Two curves that meet at a point at (12, 29) and are closed along the top.
        cairo_move_to(cr, 20, 21);
        cairo_curve_to(cr, 16, 20, 14, 26, 12, 29);
        cairo_curve_to(cr, 17, 29, 22, 27, 21, 23);
        cairo_close_path(cr);
        FillStroke(cr, Rgb(0x303030), White, 1);
    });
    // The four droppers differ only in their content; the general one is white at 30 percent, so
    // the background shows through.
    tool("colour-picker", [](cairo_t* cr) { Dropper(cr, Rgb(0xFFFFFF, 0.3)); });
    tool("colour-picker-black", [](cairo_t* cr) { Dropper(cr, Black); });
    tool("colour-picker-gray", [](cairo_t* cr) { Dropper(cr, Rgb(0x808080)); });
    tool("colour-picker-white", [](cairo_t* cr) { Dropper(cr, White); });
    tool("crop", [](cairo_t* cr) {
        Strokes(cr, {{{17, 12}, {17, 26}, {31, 26}}, {{13, 16}, {27, 16}, {27, 30}}}, White, 4);
        Strokes(cr, {{{17, 12}, {17, 26}, {31, 26}}, {{13, 16}, {27, 16}, {27, 30}}}, Black, 2);
    });
    tool("ellipse-filled", [](cairo_t* cr) {
        // The circle is squashed to half-axes of 8 and 5.6. Cairo keeps the path when the
        // transform is restored, so restoring before the stroke gives an outline of even width.
        cairo_save(cr);
        cairo_translate(cr, 22, 22);
        cairo_scale(cr, 1, 0.7);
        cairo_arc(cr, 0, 0, 8, 0, 2 * Pi);
        cairo_restore(cr);
        FillStroke(cr, Rgb(0x303030), White, 1);
    });
    tool("ellipse", [](cairo_t* cr) {
        cairo_save(cr);
        cairo_translate(cr, 22, 22);
        cairo_scale(cr, 1, 0.7);
        cairo_arc(cr, 0, 0, 8, 0, 2 * Pi);
        cairo_restore(cr);
        RimmedStroke(cr);
    });
    tool("eraser", [](cairo_t* cr) {
        Polygon(cr, {{14, 24}, {23, 15}, {30, 22}, {21, 31}});
        FillStroke(cr, Rgb(0xF0A0B0), Black, 1);
        // The white part shares the block's edges: (18, 20) lies on the side from (14, 24) to (23,
        // 15), and (25, 27) on the opposite side.
        Polygon(cr, {{14, 24}, {18, 20}, {25, 27}, {21, 31}});
        FillStroke(cr, White, Black, 1);
    });
    tool("line", [](cairo_t* cr) {
        Line(cr, 14, 29, 29, 14, White, 4);
        Line(cr, 14, 29, 29, 14, Black, 2);
    });
    tool("arrow-move", [](cairo_t* cr) {
        cairo_save(cr);
        // The arrow's own centre at 16 lands at 6 + 0.75 x 16 = 18, and its tips reach 9.75 to
        // each side, from 8.25 to 27.75.
        cairo_translate(cr, 6, 6);
        cairo_scale(cr, 0.75, 0.75);
        DoubleArrow(cr, 0, true);
        cairo_restore(cr);
    });
    tool("fill", [](cairo_t* cr) {
        Polygon(cr, {{14, 20}, {21, 13}, {29, 21}, {22, 28}});
        FillStroke(cr, Rgb(0xD0D0D0), Black, 1.2);
        // The drop begins and ends at (29, 21), the right-hand corner of the shape above, so that
        // it seems to run out of it.
        cairo_move_to(cr, 29, 21);
        cairo_curve_to(cr, 32, 24, 31, 28, 29, 28);
        cairo_curve_to(cr, 27, 28, 27, 24, 29, 21);
        FillStroke(cr, CursorBlue, Black, 0.8);
    });
    tool("pencil", [](cairo_t* cr) {
        cairo_save(cr);
        // The point of the pencil is the local origin, placed at (13, 30), and the body runs up to
        // the right. The second polygon covers the first 5 units as the sharpened end.
        cairo_translate(cr, 13, 30);
        cairo_rotate(cr, -Pi / 4);
        Polygon(cr, {{0, 0}, {5, -2.5}, {22, -2.5}, {22, 2.5}, {5, 2.5}});
        FillStroke(cr, Rgb(0xF0C040), Black, 1);
        Polygon(cr, {{0, 0}, {5, -2.5}, {5, 2.5}});
        FillStroke(cr, Rgb(0xE8D0A0), Black, 1);
        cairo_restore(cr);
    });
    tool("rectangle-filled", [](cairo_t* cr) {
        cairo_rectangle(cr, 14.5, 16.5, 15, 11);
        FillStroke(cr, Rgb(0x303030), White, 1);
    });
    tool("rectangle", [](cairo_t* cr) {
        cairo_rectangle(cr, 14.5, 16.5, 15, 11);
        RimmedStroke(cr);
    });
    const auto turn = [](double scaleX) {
        // The returned lambda outlives this call, so the factor is held by value.
        return [scaleX](cairo_t* cr) {
            cairo_save(cr);
            // The last transform acts first on the points: the centre 16 goes to 0, is scaled
            // there and lands at 22. A point 9 to the side of the centre ends up 4.95 away from
            // it.
            cairo_translate(cr, 22, 22);
            cairo_scale(cr, scaleX * 0.55, 0.55);
            cairo_translate(cr, -16, -16);
            RotateArrow(cr, 0);
            cairo_restore(cr);
        };
    };
    tool("rotate-ccw", turn(-1));
    tool("rotate-cw", turn(1));
    tool("rotate", [](cairo_t* cr) {
        cairo_save(cr);
        cairo_translate(cr, 22, 22);
        cairo_scale(cr, 0.55, 0.55);
        cairo_translate(cr, -16, -16);
        // The same arrow twice, half a turn apart, with the second painted over the first.
        RotateArrow(cr, 0);
        RotateArrow(cr, 180);
        cairo_restore(cr);
    });
    tool("roundrect-filled", [](cairo_t* cr) {
        RoundRect(cr, 14.5, 16.5, 15, 11, 3.5);
        FillStroke(cr, Rgb(0x303030), White, 1);
    });
    tool("roundrect", [](cairo_t* cr) {
        RoundRect(cr, 14.5, 16.5, 15, 11, 3.5);
        RimmedStroke(cr);
    });
    tool("smudge", [](cairo_t* cr) {
        RoundRect(cr, 17, 13, 7, 17, 3.5);
        FillStroke(cr, Rgb(0xF2C8A8), Black, 1);
        Strokes(cr, {{{27, 16}, {30, 14}}, {{27, 20}, {31, 20}}}, Rgb(0x606060), 1.2);
    });
    tool("text", [](cairo_t* cr) {
        Strokes(cr, {{{15, 15}, {29, 15}}, {{22, 15}, {22, 29}}, {{19, 29}, {25, 29}}}, White, 4.5);
        Strokes(cr, {{{15, 15}, {29, 15}}, {{22, 15}, {22, 29}}, {{19, 29}, {25, 29}}}, Black, 2);
    });
    // With r = 6 the handle ends at 20 + 1.9 x 6 = 31.4, just inside the 32 pixel image.
    tool("zoom-in", [](cairo_t* cr) { Magnifier(cr, 20, 20, 6, 1); });
    tool("zoom-out", [](cairo_t* cr) { Magnifier(cr, 20, 20, 6, -1); });

    // The images after the cursors.
    list.push_back(Image("glass-fx1", 64, 32, [](cairo_t* cr) {
        // The white fades from 0.55 to 0.08 over 16 rows, the height of the shape; the lower half
        // of the image stays transparent.
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, 16);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.55);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0.08);
        RoundRect(cr, 0, 0, 64, 16, 6);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }));
    list.push_back(Image("gear", 32, 32, [](cairo_t* cr) { Gear(cr, 16, 16, 13, Rgb(0x9AA0A8)); }));
    list.push_back(Image("facebook", 32, 32, [](cairo_t* cr) {
        ServiceTile(cr, Rgb(0x5A7AC0), Rgb(0x34508E), {{{20, 9}, {17.5, 9}, {16, 11}, {16, 25}}, {{12.5, 15.5}, {20, 15.5}}});
    }));
    list.push_back(Image("flickr", 32, 32, [](cairo_t* cr) {
        GradientRect(cr, 2.5, 2.5, 27, 27, 6, Rgb(0xF4F4F4), Rgb(0xD0D0D0), Rgb(0x000000, 0.35));
        Disc(cr, 11, 16, 4.5, Rgb(0x1060D0), Rgb(0x1060D0), 0.5);
        Disc(cr, 21, 16, 4.5, Rgb(0xF0208A), Rgb(0xF0208A), 0.5);
    }));
    list.push_back(Image("folder", 32, 32, [](cairo_t* cr) { Folder(cr); }));
    list.push_back(Image("ftp", 32, 32, [](cairo_t* cr) {
        Folder(cr);
        Strokes(cr, {{{8, 19}, {24, 19}}, {{20, 16}, {24, 19}, {20, 22}}}, White, 2);
    }));
    list.push_back(Image("picasa", 32, 32, [](cairo_t* cr) {
        const unsigned colours[] = {0xE04040, 0xF0A020, 0xF0E040, 0x40B040, 0x3070E0, 0x9040C0};
        // Six wedges of 60 degrees, clockwise from the right. Starting at the centre makes the arc
        // draw one straight side, and closing the path draws the other.
        for (int i = 0; i < 6; ++i) {
            cairo_move_to(cr, 16, 16);
            cairo_arc(cr, 16, 16, 13, i * Pi / 3, (i + 1) * Pi / 3);
            cairo_close_path(cr);
            Source(cr, Rgb(colours[i]));
            cairo_fill(cr);
        }
        // Covers the point where the wedges meet.
        Disc(cr, 16, 16, 5, White, Rgb(0x000000, 0.3), 1);
    }));
    list.push_back(Image("googleplus", 32, 32, [](cairo_t* cr) {
        ServiceTile(cr, Rgb(0xE05A48), Rgb(0xB83A2A), {{{9, 16}, {23, 16}}, {{16, 9}, {16, 23}}});
    }));
    list.push_back(Image("smtp", 32, 32, [](cairo_t* cr) {
        cairo_rectangle(cr, 3.5, 8.5, 25, 16);
        FillStroke(cr, Rgb(0xF4F4F4), Rgb(0x606060), 1);
        Strokes(cr, {{{4, 9}, {16, 18}, {28, 9}}}, Rgb(0x606060), 1.2);
    }));
    list.push_back(Image("smugmug", 32, 32, [](cairo_t* cr) {
        // The two upper strokes are just one unit long and come out as dots through the round
        // caps.
        ServiceTile(cr, Rgb(0x8CC04A), Rgb(0x5A8A20), {{{11, 12}, {11, 13}}, {{21, 12}, {21, 13}}, {{9, 19}, {16, 23}, {23, 19}}});
    }));
    list.push_back(Image("zenfolio", 32, 32, [](cairo_t* cr) {
        ServiceTile(cr, Rgb(0x505A64), Rgb(0x2A3038), {{{10, 10}, {22, 10}, {10, 22}, {22, 22}}});
    }));
    list.push_back(Image("vignette", 32, 32, [](cairo_t* cr) {
        cairo_rectangle(cr, 0, 0, 32, 32);
        // White within 6 of the centre and black from 22 on. The middle of a side is 16 away, (16
        // - 6) / 16 = 0.625 of the way to black, and the corners, at 22.6, are fully black.
        cairo_pattern_t* p = cairo_pattern_create_radial(16, 16, 6, 16, 16, 22);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 1);
        cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 1);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }));
    list.push_back(Image("archive", 32, 32, [](cairo_t* cr) {
        cairo_rectangle(cr, 5.5, 12.5, 21, 15);
        FillStroke(cr, Rgb(0xC8A070), Rgb(0x6A4A20), 1);
        cairo_rectangle(cr, 3.5, 6.5, 25, 6);
        FillStroke(cr, Rgb(0xD8B080), Rgb(0x6A4A20), 1);
        Line(cr, 12, 17, 20, 17, Rgb(0x6A4A20), 2);
    }));
    list.push_back(Image("export", 32, 32, [](cairo_t* cr) { TrayArrow(cr, true); }));
    list.push_back(Image("help", 32, 32, [](cairo_t* cr) {
        GlossDisc(cr, 16, 16, 13, Rgb(0x80B8F8), Rgb(0x2060C0));
        Strokes(cr, {{{11.5, 12.5}, {13, 9}, {19, 9}, {20.5, 12.5}, {16, 17}, {16, 19.5}}}, White, 3);
        Disc(cr, 16, 24, 1.8, White, White, 0.5);
    }));
    list.push_back(Image("import", 32, 32, [](cairo_t* cr) { TrayArrow(cr, false); }));
    list.push_back(Image("offline", 32, 32, [](cairo_t* cr) { GlossDisc(cr, 16, 16, 11, Rgb(0xE0E0E0), Rgb(0x808080)); }));
    list.push_back(Image("online", 32, 32, [](cairo_t* cr) { GlossDisc(cr, 16, 16, 11, Rgb(0xB0F0A0), Rgb(0x20A020)); }));
    list.push_back(Image("preferences", 32, 32, [](cairo_t* cr) {
        for (int i = 0; i < 3; ++i) {
            // The lines lie at y = 8, 16 and 24, and their knobs at x = 10, 16 and 22, so each
            // stands further right than the one above.
            const double y = 8 + i * 8, knob = 10 + i * 6;
            Line(cr, 5, y, 27, y, Rgb(0x606870), 2.5);
            Disc(cr, knob, y, 3.5, Rgb(0xF0F0F0), Rgb(0x404850), 1);
        }
    }));
    list.push_back(Image("print", 32, 32, [](cairo_t* cr) {
        cairo_rectangle(cr, 9.5, 3.5, 13, 9);
        FillStroke(cr, White, Rgb(0x505050), 1);
        // The order gives the depth: the body covers the lower edge of the upper sheet, and the
        // lower sheet is painted over the body.
        GradientRect(cr, 3.5, 11.5, 25, 11, 2, Rgb(0xB0B4B8), Rgb(0x70767C), Rgb(0x404040));
        cairo_rectangle(cr, 9.5, 19.5, 13, 9);
        FillStroke(cr, White, Rgb(0x505050), 1);
        Line(cr, 12, 23, 20, 23, Rgb(0x909090), 1);
        Line(cr, 12, 26, 18, 26, Rgb(0x909090), 1);
    }));
    list.push_back(Image("rules", 32, 32, [](cairo_t* cr) {
        cairo_rectangle(cr, 5.5, 3.5, 21, 25);
        FillStroke(cr, White, Rgb(0x606060), 1);
        for (int i = 0; i < 4; ++i) {
            // Four rows at y = 9, 14, 19 and 24, each a tick with a line beside it.
            const double y = 9 + i * 5;
            Strokes(cr, {{{8, y}, {9.5, y + 1.5}, {12, y - 1.5}}}, Rgb(0x20A020), 1.5);
            Line(cr, 14, y, 23, y, Rgb(0x808080), 1.5);
        }
    }));
    list.push_back(Image("tips", 32, 32, [](cairo_t* cr) {
        cairo_move_to(cr, 12, 21);
        cairo_curve_to(cr, 4, 15, 8, 3, 16, 3);
        cairo_curve_to(cr, 24, 3, 28, 15, 20, 21);
        cairo_close_path(cr);
        // The bright spot starts left of and above the bulb's middle and fades out to a radius of
        // 12. It is a pattern of its own because the path is made of curves and GlossDisc draws
        // only circles.
        cairo_pattern_t* p = cairo_pattern_create_radial(14, 10, 1, 16, 12, 12);
        cairo_pattern_add_color_stop_rgb(p, 0, 1, 1, 0.85);
        cairo_pattern_add_color_stop_rgb(p, 1, 1, 0.82, 0.2);
        cairo_set_source(cr, p);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(p);
        cairo_set_line_width(cr, 1);
        Source(cr, Rgb(0x806000));
        cairo_stroke(cr);
        // Comes after the bulb and starts just below its closed lower edge at y = 21.
        cairo_rectangle(cr, 12.5, 21.5, 7, 6);
        FillStroke(cr, Rgb(0xA0A0A0), Rgb(0x505050), 1);
    }));
    return list;
}

const std::vector<TPicture>& Pictures() {
    // Built on the first call and never changed afterwards, so references into the table last as
    // long as the program. The language makes sure that only one thread builds it.
    static const std::vector<TPicture> pictures = BuildPictures();
    return pictures;
}

cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
    // Cairo hands over the PNG in pieces and calls this for each one, so the bytes are added to
    // the string passed as closure, which has to start out empty.
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

std::string Render(const TPicture& picture) {
    // A new ARGB32 surface is fully transparent, so whatever the drawing does not touch stays
    // clear in the PNG.
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, picture.Info.Width, picture.Info.Height);
    cairo_t* cr = cairo_create(surface);
    picture.Draw(cr);
    // The context holds a reference to the surface as well, so both must be released before the
    // pixels are freed.
    cairo_destroy(cr);
    std::string png;
    cairo_surface_write_to_png_stream(surface, AppendBytes, &png);
    cairo_surface_destroy(surface);
    return png;
}

// FindCursorPicture looks its data up under the same "CUR", so the two must agree.
const char* TypeOf(bool cursor) {
    return cursor ? "CUR" : "PNG";
}

// Guards the hot-spot map: take it before each use of HotSpots(), which does no locking itself.
std::mutex gRegisterLock;
std::map<std::string, TvxPicturePoint>& HotSpots() {
    static std::map<std::string, TvxPicturePoint> spots;
    return spots;
}

} // namespace

const std::vector<TvxPictureInfo>& ControlSetPictures() {
    // Copied from the table once, in the same order. Nothing is drawn for it, so listing the
    // pictures is cheap next to registering them.
    static const std::vector<TvxPictureInfo> infos = [] {
        std::vector<TvxPictureInfo> list;
        for (const TPicture& p : Pictures()) list.push_back(p.Info);
        return list;
    }();
    return infos;
}

// Draws the picture anew on each call and needs no registration. Name and kind must both match:
// "gear" asked for as a cursor gives an empty string, as does an unknown name.
std::string DrawControlSetPicture(const std::string& Name, bool Cursor) {
    for (const TPicture& p : Pictures())
        if (p.Info.Name == Name && p.Info.Cursor == Cursor) return Render(p);
    return {};
}

void RegisterControlSetPictures() {
    // Held for the whole run, so a second caller waits until the pictures are registered and then
    // finds the work done.
    std::lock_guard<std::mutex> guard(gRegisterLock);
    // The filled map doubles as the mark that registration has run. That works because the table
    // contains cursors; without any, the map would stay empty.
    if (!HotSpots().empty()) return;
    for (const TPicture& p : Pictures()) {
        const std::string png = Render(p);
        RegisterResource(p.Info.Name, TypeOf(p.Info.Cursor), png);
        if (p.Info.Cursor) HotSpots()[p.Info.Name] = p.Hot;
    }
}

// Gives true only for a cursor that has been registered, so RegisterControlSetPictures must come
// first. Use the two results only on true, as HotSpot may already be written when the resource
// turns out to be absent.
bool FindCursorPicture(const std::string& Name, std::string& Png, TvxPicturePoint& HotSpot) {
    {
        std::lock_guard<std::mutex> guard(gRegisterLock);
        auto it = HotSpots().find(Name);
        if (it == HotSpots().end()) return false;
        HotSpot = it->second;
    }
    // The lock has been released by now: it protects the map, and the hot spot has been copied
    // out.
    if (!ResourceExists(Name, "CUR")) return false;
    TResourceStream stream(Name, "CUR");
    // The string is given its full length first because ReadBuffer writes straight into its
    // storage.
    Png.resize(static_cast<size_t>(stream.Size()));
    stream.ReadBuffer(Png.data(), static_cast<int64_t>(Png.size()));
    return true;
}

} // namespace zf
