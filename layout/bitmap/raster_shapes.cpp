/*
 * Builds ellipses and rounded rectangles as chains of cubic curves, flattens them and paints the
 * resulting polygons. A chain from EllipseChain or RoundRectChain goes through FlattenChain, which
 * halves its pieces by recursion in Split, and the polygon then goes to FillPolygon or
 * OutlinePolygon. Both paint through Paint: Cairo renders only a coverage mask, and the colour is
 * merged into the raster here, within its clip rectangle.
 */
#include "layout/bitmap/raster_shapes.h"

#include <cairo.h>

#include <algorithm>
#include <cstdlib>

#include "layout/bitmap/raster.h"
#include "rtl/numbers.h"

namespace zf {

namespace {

constexpr double ArcFactor = 0.26521648984;      // of the width or height: 0.53043 of the half-axis
// Equals 1 - 2 * ArcFactor, since it counts from the corner and ArcFactor from the centre line;
// both describe the same arc, so change them together.
constexpr double CornerFactor = 0.46956702032;   // of a corner radius

// Which side outside the raster a point lies on: right, below, left, above, else 0 (inside).
int Side(const TFixedPoint& p, int w, int h) {
    // The right side is tested first, so a point both right and below counts as right. Points
    // exactly on the border count as inside.
    if (p.X > Fixed(w)) return 1;
    if (p.Y > Fixed(h)) return 2;
    if (p.X < 0) return 3;
    if (p.Y < 0) return 4;
    return 0;
}

// A cubic stays within the hull of its control points, so when these all lie past one edge no part
// of it can show. Reads p[0], so n must be at least 1.
bool AllOutsideOnOneSide(const TFixedPoint* p, size_t n, int w, int h) {
    const int first = Side(p[0], w, h);
    if (first == 0) return false;
    for (size_t i = 1; i < n; ++i)
        if (Side(p[i], w, h) != first) return false;
    return true;
}

TFixedPoint Mid(const TFixedPoint& a, const TFixedPoint& b) {
    // The sum is taken in 64 bits because two large 32-bit coordinates could overflow.
    return {int32_t((int64_t(a.X) + b.X) / 2), int32_t((int64_t(a.Y) + b.Y) / 2)};
}

// Adds horizontal and vertical steps instead of taking roots. That is never less than the true
// length, so a curve that passes the 8 pixel test is itself no longer than 8 pixels.
int64_t ControlLength(const TFixedPoint* p) {
    int64_t sum = 0;
    for (int i = 0; i < 3; ++i) sum += std::llabs(int64_t(p[i + 1].X) - p[i].X) + std::llabs(int64_t(p[i + 1].Y) - p[i].Y);
    return sum;
}

// Appends only end points: the start is already in out, and doing left before right keeps them in
// curve order. The halves meet at m, the curve's midpoint; x values 0, 8, 16, 24 give a = 8, b =
// 16 and m = 12.
void Split(const TFixedPoint* p, TFixedPolygon& out, int w, int h, int depth) {
    const bool straight = p[1] == p[0] && p[2] == p[3];
    if (straight || AllOutsideOnOneSide(p, 4, w, h) || ControlLength(p) <= Fixed(8) || depth > 16) {
        out.push_back(p[3]);
        return;
    }
    const TFixedPoint p01 = Mid(p[0], p[1]), p12 = Mid(p[1], p[2]), p23 = Mid(p[2], p[3]);
    const TFixedPoint a = Mid(p01, p12), b = Mid(p12, p23), m = Mid(a, b);
    const TFixedPoint left[4] = {p[0], p01, a, m}, right[4] = {m, b, p23, p[3]};
    Split(left, out, w, h, depth + 1);
    Split(right, out, w, h, depth + 1);
}

// The polygon as a Cairo path on a scratch surface of the raster's size; then every pixel's coverage
// merges Color over the raster.
template <class Draw>
void Paint(TBitmap32* bitmap, TColor32 color, Draw draw) {
    if (!bitmap || bitmap->Empty() || AlphaComponent(color) == 0) return;
    const int w = bitmap->Width(), h = bitmap->Height();
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
    cairo_t* cr = cairo_create(surface);
    draw(cr);
    cairo_destroy(cr);
    // Drawing must be finished and flushed before the pixel memory is read directly.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const TRect clip = bitmap->ClipRect();
    for (int y = clip.Top; y < clip.Bottom; ++y) {
        // Cairo may pad its rows, so they are stepped by stride, not by width. A colour alpha of
        // 200 under coverage 51 merges with alpha 200 * 51 / 255 = 40.
        const unsigned char* row = data + size_t(y) * size_t(stride);
        TColor32* target = bitmap->ScanLine(y);
        for (int x = clip.Left; x < clip.Right; ++x)
            if (row[x]) target[x] = MergeColor32(SetAlpha(color, Div255(AlphaComponent(color) * row[x])), target[x]);
    }
    cairo_surface_destroy(surface);
    bitmap->Changed();
}

void AddPath(cairo_t* cr, const TFixedPolygon& polygon) {
    for (size_t i = 0; i < polygon.size(); ++i) {
        const double x = polygon[i].X / 65536.0, y = polygon[i].Y / 65536.0;
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

} // namespace

TFixedPolygon EllipseChain(const TRect& Rect) {
    const int32_t l = Fixed(Rect.Left), t = Fixed(Rect.Top), r = Fixed(Rect.Right), b = Fixed(Rect.Bottom);
    const int32_t cx = int32_t((int64_t(l) + r) / 2), cy = int32_t((int64_t(t) + b) / 2);
    // For a rectangle 100 wide, kx is about 26.5 pixels, so the top controls lie that far either
    // side of the centre.
    const int32_t kx = int32_t(Trunc((double(r) - l) * ArcFactor)), ky = int32_t(Trunc((double(b) - t) * ArcFactor));
    return {{l, cy},  {l, cy - ky}, {cx - kx, t}, {cx, t},      {cx + kx, t}, {r, cy - ky}, {r, cy},
            {r, cy + ky}, {cx + kx, b}, {cx, b},  {cx - kx, b}, {l, cy + ky}, {l, cy}};
}

TFixedPolygon RoundRectChain(const TRect& Rect, int Radius, int RadiusY) {
    const int32_t l = Fixed(Rect.Left), t = Fixed(Rect.Top), r = Fixed(Rect.Right), b = Fixed(Rect.Bottom);
    const int32_t rx = Fixed(Radius), ry = Fixed(RadiusY);
    // Control distances are rounded to whole pixels: radius 10 gives 4.7, hence 5 pixels from the
    // corner.
    const int32_t rk = Fixed(int(Round(Radius * CornerFactor))), ck = Fixed(int(Round(RadiusY * CornerFactor)));
    // Each piece is two controls and its end; a side's controls are its own two ends. The top side closes
    // the polygon.
    return {{r - rx, t},
            {r - rk, t}, {r, t + ck}, {r, t + ry},     // top-right arc
            {r, t + ry}, {r, b - ry}, {r, b - ry},     // right side
            {r, b - ck}, {r - rk, b}, {r - rx, b},     // bottom-right arc
            {r - rx, b}, {l + rx, b}, {l + rx, b},     // bottom side
            {l + rk, b}, {l, b - ck}, {l, b - ry},     // bottom-left arc
            {l, b - ry}, {l, t + ry}, {l, t + ry},     // left side
            {l, t + ck}, {l + rk, t}, {l + rx, t}};    // top-left arc
}

TFixedPolygon FlattenChain(const TFixedPolygon& Chain, int Width, int Height) {
    TFixedPolygon out;
    if (Chain.size() < 4 || (Chain.size() - 1) % 3 != 0) return out;
    if (AllOutsideOnOneSide(Chain.data(), Chain.size(), Width, Height)) return out;
    out.push_back(Chain[0]);
    // Neighbouring pieces share a point, so the step is 3 while Split reads 4.
    for (size_t i = 0; i + 3 < Chain.size(); i += 3) Split(&Chain[i], out, Width, Height, 0);
    return out;
}

void FillPolygon(TBitmap32* Bitmap, const TFixedPolygon& Polygon, TColor32 Color) {
    if (Polygon.size() < 3) return;
    Paint(Bitmap, Color, [&](cairo_t* cr) {
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        AddPath(cr, Polygon);
        cairo_fill(cr);
    });
}

void OutlinePolygon(TBitmap32* Bitmap, const TFixedPolygon& Polygon, TColor32 Color) {
    if (Polygon.size() < 2) return;
    Paint(Bitmap, Color, [&](cairo_t* cr) {
        // The line is centred on the edge, so along whole-pixel coordinates it covers half of the
        // pixels on either side.
        cairo_set_line_width(cr, 1);
        AddPath(cr, Polygon);
        cairo_stroke(cr);
    });
}

TRect PolygonBounds(const TFixedPolygon& Polygon) {
    if (Polygon.empty()) return {};
    int32_t l = Polygon[0].X, t = Polygon[0].Y, r = l, b = t;
    for (const TFixedPoint& p : Polygon) {
        l = std::min(l, p.X);
        t = std::min(t, p.Y);
        r = std::max(r, p.X);
        b = std::max(b, p.Y);
    }
    auto down = [](int32_t v) { return v >> 16; };
    // Widened to 64 bits so that adding 65535 cannot overflow. 1.5 is 98304 and gives 2 here, 1 in
    // down; -1.5 gives -1 and -2.
    auto up = [](int32_t v) { return int32_t((int64_t(v) + 65535) >> 16); };
    return {down(l), down(t), up(r), up(b)};
}

} // namespace zf
