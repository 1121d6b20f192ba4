/*
 * Pins the geometry helpers for points, rectangles, rotation, ellipse outlines and text conversion
 * by comparing their results with small worked figures. Many helpers come in near-identical pairs,
 * and the tests record where a pair differs: changing the argument or returning a copy, counting
 * touching edges or not, growing or only shrinking. Results that are exact in float are compared
 * with ==, while rotated ones go through the two tolerance helpers. The tests keep their data in
 * locals and do not depend on each other.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "rtl/exceptions.h"
#include "vector/core/geometry.h"

namespace zf {

namespace {

// Compares edge by edge, because sine and cosine leave small float errors, such as a tiny non-zero
// cosine at 90 degrees.
void ExpectRectNear(const TvxRect& actual, const TvxRect& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.Left, expected.Left, tolerance);
    EXPECT_NEAR(actual.Top, expected.Top, tolerance);
    EXPECT_NEAR(actual.Right, expected.Right, tolerance);
    EXPECT_NEAR(actual.Bottom, expected.Bottom, tolerance);
}

void ExpectPointNear(const TvxPoint& actual, const TvxPoint& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.X, expected.X, tolerance);
    EXPECT_NEAR(actual.Y, expected.Y, tolerance);
}

} // namespace

TEST(VxGeometry, Points) {
    EXPECT_EQ(vxPoint(1, 2), (TvxPoint{1, 2}));
    EXPECT_TRUE(vxPointSame({1, 2}, {1, 2}));
    EXPECT_FALSE(vxPointSame({1, 2}, {2, 1}));
    EXPECT_EQ(vxPointToPoint({1.5f, 2.5f}), (TPoint{2, 2})); // halves to even
    EXPECT_EQ(vxPointToPoint({-1.6f, 0.4f}), (TPoint{-2, 0}));
    EXPECT_EQ(vxPointFromPoint({3, -4}), (TvxPoint{3, -4}));
    // The smaller Y wins and X decides between equal Y values. The result is one of the two
    // points, not a mix of their coordinates, so {5, 1} beats {0, 2}.
    EXPECT_EQ(vxMinPoint({5, 1}, {0, 2}), (TvxPoint{5, 1}));
    EXPECT_EQ(vxMinPoint({5, 1}, {4, 1}), (TvxPoint{4, 1}));
    EXPECT_EQ(vxMinPoint({5, 1}, {5, 1}), (TvxPoint{5, 1}));
    EXPECT_EQ(vxScalePoint({2, 3}, 2, -1), (TvxPoint{4, -3}));
    // vxAddPoint and vxShiftPoint change p itself: {1, 1} becomes {3, 4} and then {2, 5}.
    TvxPoint p{1, 1};
    vxAddPoint(p, {2, 3});
    vxShiftPoint(p, -1, 1);
    EXPECT_EQ(p, (TvxPoint{2, 5}));
    EXPECT_EQ(vxShiftPointPoint(p, 1, 1), (TvxPoint{3, 6}));
    EXPECT_EQ(vxOffsetedPoint(p, 1, 1), (TvxPoint{3, 6}));
    EXPECT_EQ(vxShiftedPoint(p, 1, 1), (TvxPoint{3, 6}));
    // The three preceding calls returned shifted copies, so p must be unchanged.
    EXPECT_EQ(p, (TvxPoint{2, 5}));
}

TEST(VxGeometry, RectMeasures) {
    TvxRect r = vxRect(10, 20, 40, 60);
    EXPECT_EQ(vxRectFromPoints({10, 20}, {40, 60}), r);
    EXPECT_EQ(vxRectWidth(r), 30);
    EXPECT_EQ(vxRectHeight(r), 40);
    EXPECT_EQ(vxRectCenterPoint(r), (TvxPoint{25, 40}));
    EXPECT_TRUE(vxRectSame(r, vxRect(10, 20, 40, 60)));
    EXPECT_TRUE(vxRectSameSize(r, vxRect(0, 0, 30, 40)));
    EXPECT_FALSE(vxRectSameSize(r, vxRect(0, 0, 40, 30)));

    // Empty: no width or no height, negative sizes included.
    const struct {
        TvxRect R;
        bool Empty;
    } cases[] = {{vxRect(0, 0, 1, 1), false}, {vxRect(0, 0, 0, 5), true}, {vxRect(0, 0, 5, 0), true},
                 {vxRect(5, 0, 0, 5), true},  {vxRect(0, 5, 5, 0), true}, {vxRect(-5, -5, -1, -1), false}};
    // Both names must agree on each row. The last row shows that negative coordinates alone do not
    // make a rectangle empty.
    for (const auto& c : cases) {
        EXPECT_EQ(vxRectIsEmpty(c.R), c.Empty);
        EXPECT_EQ(vxIsRectEmpty(c.R), c.Empty);
    }

    // All edges inclusive.
    EXPECT_TRUE(vxPtInRect({10, 20}, r));
    EXPECT_TRUE(vxPtInRect({40, 60}, r));
    EXPECT_TRUE(vxPointInRect({25, 40}, r));
    EXPECT_FALSE(vxPtInRect({40.01f, 30}, r));
    EXPECT_FALSE(vxPtInRect({9.99f, 30}, r));
}

TEST(VxGeometry, IntersectAndUnion) {
    TvxRect a = vxRect(0, 0, 10, 10);
    TvxRect touching = vxRect(10, 0, 20, 10);
    TvxRect overlapping = vxRect(5, 5, 15, 15);
    TvxRect apart = vxRect(20, 20, 30, 30);

    EXPECT_TRUE(vxRectIntersects(a, touching)); // touching counts here
    EXPECT_TRUE(vxRectIntersects(a, overlapping));
    EXPECT_FALSE(vxRectIntersects(a, apart));

    // Starts with values of its own, so the check below proves that a failed intersection resets
    // the result to zeros.
    TvxRect r{1, 2, 3, 4};
    EXPECT_FALSE(vxIntersectRect(r, a, touching)); // but not here
    EXPECT_EQ(r, TvxRect{});
    EXPECT_TRUE(vxIntersectRect(r, a, overlapping));
    EXPECT_EQ(r, vxRect(5, 5, 10, 10));
    EXPECT_FALSE(vxIntersectRect(r, a, apart));
    EXPECT_EQ(r, TvxRect{});
    // The result may be the first argument itself.
    TvxRect same = a;
    EXPECT_TRUE(vxIntersectRect(same, same, overlapping));
    EXPECT_EQ(same, vxRect(5, 5, 10, 10));
    // The result may also be the second argument, so both inputs must be read before the output is
    // written.
    TvxRect second = overlapping;
    EXPECT_TRUE(vxIntersectRect(second, a, second));
    EXPECT_EQ(second, vxRect(5, 5, 10, 10));
    // Only the four crossings are tested: an inverted rectangle whose corners lie inside gives itself back.
    EXPECT_TRUE(vxIntersectRect(r, a, vxRect(8, 8, 2, 2)));
    EXPECT_EQ(r, vxRect(8, 8, 2, 2));

    EXPECT_TRUE(vxRectOverlaps(a, overlapping));
    EXPECT_FALSE(vxRectOverlaps(a, touching));
    EXPECT_FALSE(vxRectOverlaps(a, apart));

    EXPECT_TRUE(vxRectOverlapsFull(vxRect(0, 0, 5, 10), a)); // edges may touch
    // The first rectangle has to lie inside the second; overlapping it is not enough.
    EXPECT_FALSE(vxRectOverlapsFull(overlapping, a));

    // With true the first rectangle must lie wholly inside the second. With false it is enough
    // that one of its edges falls strictly between the second's edges on the same axis.
    EXPECT_TRUE(vxRectInRect(vxRect(1, 1, 9, 9), a, true));
    EXPECT_FALSE(vxRectInRect(vxRect(0, 1, 9, 9), a, true));      // strictly inside only
    // Left = 5 lies between 0 and 10, so the answer is true although the rectangle starts at Top =
    // 50, far below a.
    EXPECT_TRUE(vxRectInRect(vxRect(5, 50, 50, 60), a, false));   // Left between, on its own axis
    EXPECT_TRUE(vxRectInRect(vxRect(50, 50, 60, 5), a, false));   // Bottom between
    EXPECT_FALSE(vxRectInRect(vxRect(-5, -5, 15, 15), a, false)); // covering, no edge between
    EXPECT_FALSE(vxRectInRect(vxRect(0, 0, 10, 10), a, false));   // edges on edges
    EXPECT_TRUE(vxIntRectInRect(TRect{1, 1, 9, 9}, a, true));

    EXPECT_EQ(vxUnionRect(a, apart), vxRect(0, 0, 30, 30));
    // Empty rectangles take part like any other.
    EXPECT_EQ(vxUnionRect(a, TvxRect{}), a);
    // A rectangle of no size still stretches the union to its position at (50, 50).
    EXPECT_EQ(vxUnionRect(a, vxRect(50, 50, 50, 50)), vxRect(0, 0, 50, 50));
    // Left and Top take the minimum, Right and Bottom the maximum, without normalising first. The
    // inverted rectangle's Right of -10 is therefore lost against 10.
    EXPECT_EQ(vxUnionRect(a, vxRect(-5, 20, -10, 15)), vxRect(-5, 0, 10, 15));
    // Adds edge by edge: 0 + 1, 0 + 2, 10 + 3, 10 + 4.
    EXPECT_EQ(vxAddRect(a, vxRect(1, 2, 3, 4)), vxRect(1, 2, 13, 14));
}

TEST(VxGeometry, MovingAndScaling) {
    TvxRect r = vxRect(0, 0, 10, 20);
    vxOffsetRect(r, 5, -5);
    EXPECT_EQ(r, vxRect(5, -5, 15, 15));
    // vxMoveRect moves by a distance, not to a position, so it undoes the offset above.
    vxMoveRect(r, -5, 5);
    EXPECT_EQ(r, vxRect(0, 0, 10, 20));
    EXPECT_EQ(vxOffsetedRect(r, 1, 2), vxRect(1, 2, 11, 22));
    EXPECT_EQ(vxOffsetRectRect(r, 1, 2), vxRect(1, 2, 11, 22));
    EXPECT_EQ(vxShiftedRect(r, 1, 2), vxRect(1, 2, 11, 22));
    EXPECT_EQ(vxShiftRectRect(r, 1, 2), vxRect(1, 2, 11, 22));
    // The four calls above return moved copies and leave r alone.
    EXPECT_EQ(r, vxRect(0, 0, 10, 20));
    vxMultiplyRect(r, 2, 0.5f);
    EXPECT_EQ(r, vxRect(0, 0, 20, 10));
    // Each edge moves outwards, so the width grows by 2 * 1 and the height by 2 * 2.
    vxInflateRect(r, 1, 2);
    EXPECT_EQ(r, vxRect(-1, -2, 21, 12));
    EXPECT_EQ(vxInflatedRect(r, -1, -2), vxRect(0, 0, 20, 10));
    TvxRect s = vxRect(1, 2, 3, 4);
    // Multiplies the coordinates themselves, so the rectangle moves away from the origin as it
    // grows.
    vxScaleRect(s, 2.5);
    EXPECT_EQ(s, vxRect(2.5f, 5, 7.5f, 10));
    // Despite the similar name this one scales the size about the centre: 10 x 20 becomes 5 x 10
    // around (5, 10).
    EXPECT_EQ(vxScaledRect(vxRect(0, 0, 10, 20), 0.5), vxRect(2.5f, 5, 7.5f, 15));
    EXPECT_EQ(vxNormalizeRect2(vxRect(10, 20, 0, 5)), vxRect(0, 5, 10, 20));
    // Edges are clamped one by one, so a rectangle that sticks out is cut and not moved.
    EXPECT_EQ(vxRectConstrain(vxRect(-5, 5, 50, 200), vxRect(0, 0, 100, 100)), vxRect(0, 5, 50, 100));
    // The size of 10 x 20 is kept and the free space is split evenly: (50 - 10) / 2 = 20 and (50 -
    // 20) / 2 = 15.
    EXPECT_EQ(vxCenteredRect(vxRect(100, 100, 110, 120), vxRect(0, 0, 50, 50)), vxRect(20, 15, 30, 35));
    TvxRect moved = vxRect(100, 100, 110, 120);
    // Unlike vxCenteredRect this also writes the result back into its argument.
    EXPECT_EQ(vxRectCenter(moved, vxRect(0, 0, 50, 50)), vxRect(20, 15, 30, 35));
    EXPECT_EQ(moved, vxRect(20, 15, 30, 35));
}

TEST(VxGeometry, Rounding) {
    EXPECT_EQ(vxRectRound(vxRect(0.4f, 0.6f, 10.2f, 10.0f)), vxRect(0, 0, 11, 10));
    // Left and Top are cut towards zero, Right and Bottom rounded up. For negative edges cutting
    // moves inwards: -1.7 and -1.2 both become -1, and the width is gone.
    EXPECT_EQ(vxRectRound(vxRect(-1.7f, 2.9f, -1.2f, 10.5f)), vxRect(-1, 2, -1, 11));
    TRect ir = vxRectToRect(vxRect(0.4f, 0.6f, 10.2f, 10.0f));
    EXPECT_EQ(ir.Left, 0);
    EXPECT_EQ(ir.Top, 0);
    EXPECT_EQ(ir.Right, 11);
    EXPECT_EQ(ir.Bottom, 10);
    EXPECT_EQ(vxRectFromRect(TRect{1, 2, 3, 4}), vxRect(1, 2, 3, 4));
    // true rounds to the nearest integer with halves to even, so 0.5 gives 0 and 1.5 gives 2;
    // false cuts the fraction off.
    EXPECT_EQ(vxTruncRect(vxRect(0.5f, 1.5f, 2.7f, -2.7f), true), vxRect(0, 2, 3, -3));
    EXPECT_EQ(vxTruncRect(vxRect(0.5f, 1.5f, 2.7f, -2.7f), false), vxRect(0, 1, 2, -2));
}

TEST(VxGeometry, Fitting) {
    TvxRect wide = vxRect(0, 0, 200, 100);
    // The return value is the divisor that makes the rectangle fit: 200 / 100 = 2. The result is
    // 100 x 50, centred in the bounds.
    EXPECT_EQ(vxFitRect(wide, vxRect(0, 0, 100, 100)), 2);
    EXPECT_EQ(wide, vxRect(0, 25, 100, 75));
    TvxRect small = vxRect(7, 7, 57, 27);
    // The larger of 50 / 100 and 20 / 100 is returned even though the size is not changed by it.
    EXPECT_EQ(vxFitRect(small, vxRect(0, 0, 100, 100)), 0.5f); // never enlarged, only centred
    EXPECT_EQ(small, vxRect(25, 40, 75, 60));
    TvxRect kept = vxRect(1, 2, 3, 4);
    EXPECT_EQ(vxFitRect(kept, vxRect(0, 0, 0, 100)), 1); // bounds without area
    EXPECT_EQ(kept, vxRect(1, 2, 3, 4));

    TvxRect fitted;
    // This variant also enlarges: the ratio 0.5 turns 50 x 20 into 100 x 40. It leaves its input
    // alone and writes to fitted.
    EXPECT_TRUE(vxFitRectInRect(vxRect(0, 0, 50, 20), vxRect(0, 0, 100, 100), fitted)); // grows
    EXPECT_EQ(fitted, vxRect(0, 30, 100, 70));
    EXPECT_TRUE(vxFitRectInRect(vxRect(0, 0, 400, 100), vxRect(10, 10, 110, 110), fitted));
    // 400 / 100 = 4 gives 100 x 25, and the free height of 75 is split, so Top is 10 + 37.5.
    EXPECT_EQ(fitted, vxRect(10, 47.5f, 110, 72.5f));
    // A rectangle without width counts 1e-6 wide: it becomes a vertical line through the centre.
    EXPECT_TRUE(vxFitRectInRect(vxRect(0, 0, 0, 10), vxRect(0, 0, 100, 100), fitted));
    EXPECT_EQ(fitted, vxRect(50, 0, 50, 100));
    // Bounds without area: the fitted rectangle is a point that meets nothing.
    EXPECT_FALSE(vxFitRectInRect(vxRect(0, 0, 10, 10), vxRect(5, 5, 5, 5), fitted));
    EXPECT_EQ(fitted, TvxRect{});
}

TEST(VxGeometry, PointsBoundsAndRotation) {
    TvxRect bounds;
    vxPointsBounds({}, bounds);
    // Without points the starting values of the search remain. They are inverted so that the first
    // point replaces them, and such a rectangle counts as empty.
    EXPECT_EQ(bounds, vxRect(61440, 61440, -61440, -61440));
    std::vector<TvxPoint> points{{1, 5}, {-2, 3}, {4, -1}};
    vxPointsBounds(points, bounds);
    EXPECT_EQ(bounds, vxRect(-2, -1, 4, 5));

    // Degrees, with positive angles turning from the X axis towards the Y axis; where Y points
    // down this is clockwise.
    ExpectPointNear(vxRotatePoint({2, 1}, {1, 1}, 90), {1, 2});
    ExpectPointNear(vxRotatePoint({2, 1}, {1, 1}, -90), {1, 0});
    ExpectPointNear(vxRotatePoint({2, 1}, {1, 1}, 180), {0, 1});
    std::vector<TvxPoint> turned{{1, 0}, {0, 1}};
    // The Rad variant takes radians and turns the points in place.
    vxRotatePointsRad(turned, {0, 0}, static_cast<float>(M_PI / 2));
    ExpectPointNear(turned[0], {0, 1});
    ExpectPointNear(turned[1], {-1, 0});

    // (0, 1) turned by -90 about the origin lands in (1, 0).
    EXPECT_TRUE(vxPtInRotatedRect({0, 1}, vxRect(0.5f, -0.5f, 1.5f, 0.5f), {0, 0}, 90));
    // For -90 the point is turned by +90 instead and lands at (-1, 0), outside the rectangle.
    EXPECT_FALSE(vxPtInRotatedRect({0, 1}, vxRect(0.5f, -0.5f, 1.5f, 0.5f), {0, 0}, -90));
}

TEST(VxGeometry, RotatedRectangles) {
    TvxRect r = vxRect(0, 0, 20, 10);
    // The caller supplies the array of four corners; the function does not resize it.
    TvxPolygon polygon(4);
    TvxRect bounds;
    vxRotateRectOverPoint(r, {0, 0}, 90, polygon, bounds);
    ExpectRectNear(bounds, vxRect(-10, 0, 0, 20));
    // Corners come out as top-left, top-right, bottom-right and bottom-left of the unturned
    // rectangle: (20, 0) goes to (0, 20) and (20, 10) to (-10, 20).
    ExpectPointNear(polygon[0], {0, 0});
    ExpectPointNear(polygon[1], {0, 20});
    ExpectPointNear(polygon[2], {-10, 20});
    ExpectPointNear(polygon[3], {-10, 0});

    vxRotateRectOverCenter(r, polygon, bounds, 90);
    // Turning about the centre (10, 5) swaps width and height: 10 x 20 around the same centre.
    ExpectRectNear(bounds, vxRect(5, -5, 15, 15));
    vxRotatedRectBounds(r, bounds, 45);
    // Half the extent at 45 degrees is (20 + 10) / 2 * cos 45, in both directions.
    float half = 15 / std::sqrt(2.0f);
    ExpectRectNear(bounds, vxRect(10 - half, 5 - half, 10 + half, 5 + half));
    vxRotateRectOverPointSimple(r, {0, 0}, bounds, 180);
    ExpectRectNear(bounds, vxRect(-20, -10, 0, 0));
    vxRotatedRectBoundsOverPoint(r, {0, 0}, bounds, 180);
    ExpectRectNear(bounds, vxRect(-20, -10, 0, 0));

    // Whole turns do nothing, not even check the corner array.
    TvxPolygon three{{1, 1}, {2, 2}, {3, 3}};
    for (float angle : {0.0f, 360.0f, -720.0f}) {
        EXPECT_NO_THROW(vxRotateRectOverPoint(r, {5, 5}, angle, three, bounds));
        // The bounds are still filled in, with the unturned rectangle, while the corner array is
        // left as it was.
        EXPECT_EQ(bounds, r);
        EXPECT_EQ(three.size(), 3u);
        EXPECT_EQ(three[0], (TvxPoint{1, 1}));
    }
    try {
        vxRotateRectOverPoint(r, {5, 5}, 30, three, bounds);
        // FAIL records the error and returns from the test; it does not throw, so the handler
        // below cannot swallow it.
        FAIL() << "no error for three points";
    } catch (const Exception& e) {
        EXPECT_EQ(
            e.Message(),
            "Invalid number of points for vxRotateRect. Make sure that APolygon has a length of 4 elements");
    }
}

TEST(VxGeometry, EllipseOutline) {
    // A vertical radius of 5 needs six entries, rows 0 to 5 counted from the centre.
    std::vector<int> widths(6);
    vxEllipseRowWidths({10, 5}, widths);
    // The width of the last degree that lands on a row; the top row ends at 90 degrees with width 0.
    EXPECT_EQ(widths, (std::vector<int>{10, 10, 9, 7, 4, 0}));

    // Near the middle a degree steps over rows; those rows take the next positive width.
    std::vector<int> round(101);
    vxEllipseRowWidths({100, 100}, round);
    EXPECT_EQ(std::vector<int>(round.begin(), round.begin() + 12),
              (std::vector<int>{100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 99, 99}));
    // No gap may remain in the filled rows: widths stay positive and do not grow up to the last
    // row, which is checked separately.
    for (size_t i = 0; i + 1 < round.size(); ++i) {
        EXPECT_GT(round[i], 0) << i;
        EXPECT_GE(round[i], round[i + 1]) << i;
    }
    EXPECT_EQ(round[100], 0);

    // Four quadrants with one point per row, rows 0 to 5.
    std::vector<TvxPoint> points(4 * 6);
    vxEllipsePolygon({100, 50}, {10, 5}, points);
    EXPECT_EQ(points[0], (TvxPoint{110, 50}));
    // Row 3 has width 7, so the point is (100 + 7, 50 + 3). The other quadrants mirror this width
    // to 93 and 47.
    EXPECT_EQ(points[3], (TvxPoint{107, 53}));
    EXPECT_EQ(points[5], (TvxPoint{100, 55}));
    // Neighbouring quadrants both contain the point where they meet, so 5 and 6, 11 and 12, 17 and
    // 18 coincide, and the last point closes the outline at the first.
    EXPECT_EQ(points[6], (TvxPoint{100, 55}));
    EXPECT_EQ(points[8], (TvxPoint{93, 53}));
    EXPECT_EQ(points[11], (TvxPoint{90, 50}));
    EXPECT_EQ(points[12], (TvxPoint{90, 50}));
    EXPECT_EQ(points[15], (TvxPoint{93, 47}));
    EXPECT_EQ(points[17], (TvxPoint{100, 45}));
    EXPECT_EQ(points[18], (TvxPoint{100, 45}));
    EXPECT_EQ(points[20], (TvxPoint{107, 47}));
    EXPECT_EQ(points[23], (TvxPoint{110, 50}));

    // A span shorter than the outline is left alone rather than overrun.
    std::vector<TvxPoint> guarded(4 * 6, TvxPoint{-1, -1});
    vxEllipsePolygon({100, 50}, {10, 5}, std::span<TvxPoint>(guarded).first(4 * 6 - 1));
    // Four quadrants of two billion rows do not fit in a 32-bit int, so the size check has to hold
    // without overflowing.
    vxEllipsePolygon({0, 0}, {10, 2e9f}, guarded);
    EXPECT_EQ(guarded, std::vector<TvxPoint>(4 * 6, (TvxPoint{-1, -1})));

    // Radii that do not fit the array write nothing past it.
    std::vector<int> shortWidths(3);
    // Unlike the polygon, the row widths are written as far as the array reaches, and those
    // entries equal the start of the full result.
    vxEllipseRowWidths({10, 5}, shortWidths);
    EXPECT_EQ(shortWidths, (std::vector<int>{10, 10, 9}));
}

TEST(VxGeometry, Text) {
    // The second argument is the number of decimals. Whole numbers are written without them, so -2
    // stays "-2".
    EXPECT_EQ(vxPointToString({1.5f, -2}, 2), "(1.50,-2)");
    // 0.25 becomes 0.3 with one decimal, so text does not round halves to even as vxPointToPoint
    // does.
    EXPECT_EQ(vxRectToString(vxRect(0, 0.25f, 10, 20.5f), 1), "(0,0.3,10,20.5)");
    EXPECT_EQ(vxRectSizeToString(vxRect(10, 10, 25.5f, 30), 2), "(15.50,20)");

    const struct {
        const char* Text;
        TvxPoint Point;
    } points[] = {{"(1.5,-2)", {1.5f, -2}},
                  {" ( 3 , 4 ) ", {3, 4}},
                  {"Point(7,8)", {7, 8}},
                  {"(1,x)", {0, 0}},
                  {"", {0, 0}},
                  {"(1)", {0, 0}}};
    // Text before the bracket and spaces around the numbers are accepted. A missing or unreadable
    // number gives {0, 0}, not a half-filled point.
    for (const auto& c : points)
        EXPECT_EQ(vxStringToPoint(c.Text), c.Point) << c.Text;

    const struct {
        const char* Text;
        TvxRect Rect;
    } rects[] = {{"(0,0.25,10,20.5)", vxRect(0, 0.25f, 10, 20.5f)},
                 {"(1,2,3)", TvxRect{}},
                 {"(1;2;3;4)", TvxRect{}},
                 {"(1.5,2,3,4)trailing", vxRect(1.5f, 2, 3, 4)}};
    // Text after the closing bracket is ignored, but three numbers or semicolons as separators
    // give the zero rectangle.
    for (const auto& c : rects)
        EXPECT_EQ(vxStringToRect(c.Text), c.Rect) << c.Text;

    // The values need no more than two decimals and are exact in float, so the round trip can be
    // compared with ==. Bottom is above Top, which shows that the conversion does not reorder
    // edges.
    TvxRect r = vxRect(-1.25f, 2.5f, 100, 0.75f);
    EXPECT_EQ(vxStringToRect(vxRectToString(r, 2)), r);
}

} // namespace zf
