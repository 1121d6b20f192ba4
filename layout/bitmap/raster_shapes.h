#pragma once
// Ellipses, rounded rectangles and polygons on a layout raster: cubic chains flattened to polygons in 16.16
// fixed point, filled even-odd with anti-aliasing and outlined.

#include <cstdint>
#include <vector>

#include "layout/bitmap/color32.h"
#include "rtl/point_rect.h"

namespace zf {

class TBitmap32;

// A point in 16.16 fixed point.
struct TFixedPoint {
    int32_t X = 0;
    int32_t Y = 0;
    friend bool operator==(const TFixedPoint&, const TFixedPoint&) = default;
};
using TFixedPolygon = std::vector<TFixedPoint>;

inline constexpr int32_t Fixed(int v) { return int32_t(v) * 65536; }

// The 13 points of four cubic arcs around the ellipse in Rect, from the left point clockwise.
TFixedPolygon EllipseChain(const TRect& Rect);
// The 22 points of the rounded rectangle's seven cubic pieces, from (Right - Radius, Top) clockwise.
TFixedPolygon RoundRectChain(const TRect& Rect, int Radius, int RadiusY);
// The polygon of a chain of 3k + 1 points: each piece halved while its control polygon is longer than 8
// pixels; pieces that are straight or lie wholly on one side outside (0, 0, Width, Height) stay whole. Empty
// when the chain is malformed or lies wholly on one side outside.
TFixedPolygon FlattenChain(const TFixedPolygon& Chain, int Width, int Height);
// Fills the polygon even-odd, anti-aliased, merging Color over the raster (nothing for alpha 0).
void FillPolygon(TBitmap32* Bitmap, const TFixedPolygon& Polygon, TColor32 Color);
// The closed outline, one pixel wide, anti-aliased.
void OutlinePolygon(TBitmap32* Bitmap, const TFixedPolygon& Polygon, TColor32 Color);
// The integer bounds of a polygon (left and top rounded down, right and bottom up).
TRect PolygonBounds(const TFixedPolygon& Polygon);

} // namespace zf
