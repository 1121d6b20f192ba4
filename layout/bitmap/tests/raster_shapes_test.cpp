/*
 * Checks the curve geometry first and then the pixels drawn from it. Ellipses and rounded
 * rectangles become chains of Bezier points in fixed point, FlattenChain turns a chain into a
 * polygon, and the drawing calls are judged by a few telling pixels. Colours are chosen so that
 * fill, outline and untouched background can be told apart.
 */
#include <gtest/gtest.h>

#include "layout/bitmap/layout_bitmap.h"
#include "layout/bitmap/raster_shapes.h"
#include "rtl/numbers.h"

namespace zf {
namespace {

TEST(Shapes, TheEllipseChainUsesTheShortenedControls) {
    const TFixedPolygon chain = EllipseChain({0, 0, 100, 60});
    // Four curve pieces share their end points: 3 x 4 + 1 = 13. The rounded rectangle's 22 is 3 x
    // 7 + 1.
    ASSERT_EQ(chain.size(), 13u);
    EXPECT_EQ(chain[0], (TFixedPoint{0, Fixed(30)}));
    EXPECT_EQ(chain[1], (TFixedPoint{0, Fixed(30) - int32_t(Trunc(Fixed(60) * 0.26521648984))}));
    EXPECT_EQ(chain[3], (TFixedPoint{Fixed(50), 0}));
    EXPECT_EQ(chain[12], chain[0]);
    EXPECT_EQ(RoundRectChain({0, 0, 50, 40}, 8, 6).size(), 22u);
}

TEST(Shapes, FlatteningHalvesLongPiecesAndDropsWhatLiesOutside) {
    const TFixedPolygon small = FlattenChain(EllipseChain({0, 0, 10, 10}), 100, 100);
    const TFixedPolygon large = FlattenChain(EllipseChain({0, 0, 90, 90}), 100, 100);
    EXPECT_GT(large.size(), small.size());
    EXPECT_GE(small.size(), 5u);
    // The ellipse starts at x = 200, beyond the 100 wide area, so no point is left.
    EXPECT_TRUE(FlattenChain(EllipseChain({200, 0, 260, 50}), 100, 100).empty());
    EXPECT_TRUE(FlattenChain(TFixedPolygon(5), 100, 100).empty()); // not 3k + 1 points
}

TEST(Shapes, EllipsesAndRoundedRectanglesFillAndOutline) {
    TcvBitmap32 b;
    b.SetSize(60, 40);
    b.DrawEllipse({10, 5, 50, 35}, 0xFF0000FF, 0xFFFF0000);
    EXPECT_EQ(b.Pixel(30, 20), 0xFFFF0000u);
    EXPECT_EQ(b.Pixel(2, 2), 0u);
    // Inside the bounding box, yet (19 / 20)² + (14 / 15)² is about 1.77, well over the 1 of the
    // curve.
    EXPECT_EQ(b.Pixel(11, 6), 0u); // outside the curve near the corner
    // The fill has no blue, so blue here can come from the outline alone.
    EXPECT_GT(BlueComponent(b.Pixel(10, 20)), 0);
    // Radii 0: a plain rectangle, corners filled.
    TcvBitmap32 r;
    r.SetSize(30, 30);
    r.DrawRoundRect({5, 5, 25, 25}, 0, 0xFF00FF00, 0xFF00FF00, 0);
    EXPECT_EQ(r.Pixel(6, 6), 0xFF00FF00u);
    EXPECT_EQ(r.Pixel(3, 15), 0u); // the outline straddles the edge pixel
    // Wholly outside: nothing.
    TcvBitmap32 c;
    c.SetSize(20, 20);
    c.DrawEllipse({30, 0, 60, 20}, 0xFF000000, 0xFF000000);
    for (int i = 0; i < 400; ++i) ASSERT_EQ(c.Bits()[i], 0u);
    // Any raster: through a layout bitmap of the rectangle's size.
    TBitmap32 plain;
    plain.SetSize(30, 30);
    plain.Clear(0xFFFFFFFF);
    FillRoundRectOn(&plain, {5, 5, 25, 25}, 4, 0xFF000000, 0xFF000000, 4);
    EXPECT_EQ(plain.Pixel(15, 15), 0xFF000000u);
    EXPECT_EQ(plain.Pixel(2, 2), 0xFFFFFFFFu);
}

TEST(Shapes, APolygonShadowFallsBesideThePolygon) {
    TcvBitmap32 b;
    b.SetSize(50, 50);
    TFixedPolygon triangle{{Fixed(10), Fixed(10)}, {Fixed(30), Fixed(10)}, {Fixed(10), Fixed(30)}};
    b.DrawPolygonShadow(triangle, 5, 1, 0xFF000000, 5);
    // The polygon is shifted in place, so a caller that needs the original points must keep a
    // copy.
    EXPECT_NE(triangle[0], (TFixedPoint{Fixed(10), Fixed(10)})); // moved, as callers are told
    // The slanted side is x + y = 40; this pixel has 45, just beyond it, where the shadow shows.
    EXPECT_GT(AlphaComponent(b.Pixel(21, 24)), 0);
    EXPECT_EQ(AlphaComponent(b.Pixel(12, 12)), 0); // not under the polygon itself
    EXPECT_EQ(AlphaComponent(b.Pixel(40, 40)), 0);
}

} // namespace
} // namespace zf
