#include <gtest/gtest.h>

#include <numbers>

#include "helpers/integer_geometry.h"
#include "rtl/exceptions.h"

namespace zf {
namespace {

TEST(Geometry, RectCenterRoundsHalvesToEven) {
    const struct {
        TRect Rect;
        TPoint Center;
    } cases[] = {
        {{0, 0, 3, 3}, {2, 2}},     {{0, 0, 5, 5}, {2, 2}},       {{1, 1, 4, 4}, {2, 2}},
        {{-3, -3, 0, 0}, {-2, -2}}, {{10, 20, 10, 20}, {10, 20}}, {{0, 0, 7, 1}, {4, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RectCenter(c.Rect), c.Center) << c.Rect.Right;
}

TEST(Geometry, RotatePointsTurnsClockwiseOnScreen) {
    TPoint points[] = {{10, 0}, {0, 10}, {5, 5}, {7, 3}};
    RotatePoints(points, {0, 0}, static_cast<float>(std::numbers::pi / 6));
    // (10, 0) goes down and left a little: x = round(8.66), y = round(5)
    EXPECT_EQ(points[0], (TPoint{9, 5}));
    EXPECT_EQ(points[1], (TPoint{-5, 9}));
    EXPECT_EQ(points[2], (TPoint{2, 7}));
    TPoint around[] = {{12, 5}};
    RotatePoints(around, {10, 5}, static_cast<float>(std::numbers::pi));
    EXPECT_EQ(around[0], (TPoint{8, 5}));
}

TEST(Geometry, RotateRectGivesTheBoundsOfTheTurnedCorners) {
    TPoint polygon[4];
    const TRect bounds = RotateRectAroundCenter({0, 0, 20, 10}, polygon, 90);
    EXPECT_EQ(bounds.Right - bounds.Left, 10);
    EXPECT_EQ(bounds.Bottom - bounds.Top, 20);
    EXPECT_EQ(bounds, (TRect{5, -5, 15, 15}));
    // corner order: the turned (left, top), (right, top), (right, bottom), (left, bottom)
    EXPECT_EQ(polygon[0], (TPoint{15, -5}));
    EXPECT_EQ(polygon[2], (TPoint{5, 15}));
    EXPECT_EQ(RotateRectToPolygon({0, 0, 20, 10}, 0), (TRect{0, 0, 20, 10}));
    EXPECT_EQ(RotateRectToPolygon({0, 0, 20, 10}, 180), (TRect{0, 0, 20, 10}));
    EXPECT_EQ(RotateRect({0, 0, 10, 10}, {0, 0}, polygon, 90), (TRect{-10, 0, 0, 10}));
}

TEST(Geometry, RotateRectWantsFourPoints) {
    TPoint three[3];
    TPoint five[5];
    for (std::span<TPoint> polygon : {std::span<TPoint>(three), std::span<TPoint>(five)}) {
        try {
            RotateRect({0, 0, 1, 1}, {0, 0}, polygon, 45);
            ADD_FAILURE() << polygon.size();
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), "Invalid number of points for RotateRect. Make sure that APolygon has a "
                                   "length of 4 elements");
        }
    }
}

TEST(Geometry, ScaleRectToRectFitsCentredAndClips) {
    const struct {
        TRect Inner;
        TRect Outer;
        TRect Result;
        bool Fits;
    } cases[] = {
        {{0, 0, 200, 100}, {0, 0, 100, 100}, {0, 25, 100, 75}, true},
        {{0, 0, 100, 200}, {10, 10, 110, 110}, {35, 10, 85, 110}, true},
        {{0, 0, 3, 1}, {0, 0, 10, 10}, {0, 3, 10, 6}, true},      // the half units are cut toward zero
        {{0, 0, 0, 0}, {0, 0, 100, 100}, {0, 0, 100, 100}, true}, // an empty inner fills the outer
        {{0, 0, 50, 50}, {0, 0, 0, 0}, {0, 0, 0, 0}, false},
        {{5, 5, 15, 10}, {-40, -10, 0, 30}, {-40, 0, 0, 20}, true},
    };
    for (const auto& c : cases) {
        TRect result{9, 9, 9, 9};
        EXPECT_EQ(ScaleRectToRect(c.Inner, c.Outer, result), c.Fits) << c.Inner.Right << "," << c.Outer.Right;
        EXPECT_EQ(result, c.Result) << c.Inner.Right << "," << c.Outer.Right;
    }
}

TEST(Geometry, EllipseSpansAndPoints) {
    const struct {
        TPoint Radii;
        std::vector<int> Spans;
    } cases[] = {
        {{10, 5}, {10, 10, 9, 7, 4, 0}},
        {{3, 8}, {3, 3, 3, 3, 2, 2, 2, 1, 0}}, // rows no degree reached take the span above them
        {{0, 3}, {0, 0, 0, 0}},
        {{4, 0}, {0}},
    };
    for (const auto& c : cases) {
        std::vector<int> spans;
        EllipseSpans(c.Radii, spans);
        EXPECT_EQ(spans, c.Spans) << c.Radii.X << "," << c.Radii.Y;
    }
    std::vector<TPoint> points;
    EllipsePoints({5, 7}, {0, 0}, points);
    EXPECT_EQ(points, std::vector<TPoint>(4, TPoint{5, 7}));
    EllipsePoints({100, 100}, {10, 5}, points);
    ASSERT_EQ(points.size(), 24u);
    EXPECT_EQ(points[0], (TPoint{110, 100}));
    EXPECT_EQ(points[5], (TPoint{100, 105})); // the bottom of the first quarter
    EXPECT_EQ(points[11], (TPoint{90, 100})); // back on the centre row, left side
    EXPECT_EQ(points[17], (TPoint{100, 95})); // the top
    EXPECT_EQ(points[23], (TPoint{110, 100}));
}

TEST(Geometry, RuleOfThreeAndSwap) {
    EXPECT_FLOAT_EQ(ScaleProportional(4, 3, 8), 6);
    int a = 1, b = 2;
    SwapInt(a, b);
    EXPECT_EQ(a * 10 + b, 21);
}

} // namespace
} // namespace zf
