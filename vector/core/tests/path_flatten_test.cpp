// Flattening of paths into lines and into the polygon form.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "rtl/memory_stream.h"
#include "rtl/object.h"
#include "vector/core/path_data.h"
#include "vector/core/path_flatten.h"

namespace zf {
namespace {

// The cubic in Bernstein form, evaluated in double: a formula other than the code's polynomial one.
TvxPoint Cubic(TvxPoint p0, TvxPoint p1, TvxPoint p2, TvxPoint p3, double t) {
    const double u = 1 - t;
    const double b0 = u * u * u, b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = t * t * t;
    return {static_cast<float>(b0 * p0.X + b1 * p1.X + b2 * p2.X + b3 * p3.X),
            static_cast<float>(b0 * p0.Y + b1 * p1.Y + b2 * p2.Y + b3 * p3.Y)};
}

TEST(PathFlatten, BezierPointsFollowTheCurve) {
    const TvxPoint p0{0, 0}, p1{0, 50}, p2{100, 50}, p3{100, 0};
    for (int n : {2, 3, 10, 57}) {
        const TvxPolygon points = BezierPoints(p0, p1, p2, p3, n);
        ASSERT_EQ(points.size(), static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            const TvxPoint want = Cubic(p0, p1, p2, p3, static_cast<double>(i) / (n - 1));
            EXPECT_NEAR(points[i].X, want.X, 1e-3) << n << " " << i;
            EXPECT_NEAR(points[i].Y, want.Y, 1e-3) << n << " " << i;
        }
    }
    EXPECT_TRUE(BezierPoints(p0, p1, p2, p3, 0).empty());
}

TEST(PathFlatten, CurvesBecomeLinesCountedFromTheFirstControlPoint) {
    // Bounds 100 x 100: step = 1 x flatness. |E - C1| = |(100, 0) - (0, 50)| = 111.8 -> 112 points.
    auto path = MakeOwned<TvxPathData>();
    path->SetData("M 0,0 C 0,50 100,50 100,0 L 100,100 Z");
    int changes = 0;
    path->SetOnChanged([&](TObject*) { ++changes; });
    path->Flatten(1);
    EXPECT_EQ(changes, 1);
    const auto& points = path->Points();
    ASSERT_EQ(points.size(), 1u + 112u + 1u + 1u);
    EXPECT_EQ(points[0].Kind, vxPathPointMoveTo);
    for (size_t i = 1; i <= 112; ++i) {
        EXPECT_EQ(points[i].Kind, vxPathPointLineTo);
        const TvxPoint want = Cubic({0, 0}, {0, 50}, {100, 50}, {100, 0}, (i - 1) / 111.0);
        EXPECT_NEAR(points[i].Point.X, want.X, 2e-3) << i;
        EXPECT_NEAR(points[i].Point.Y, want.Y, 2e-3) << i;
    }
    EXPECT_EQ(points[113], (TvxPathPoint{vxPathPointLineTo, {100, 100}}));
    EXPECT_EQ(points[114], (TvxPathPoint{vxPathPointClose, {0, 0}}));

    // Flatness scales the step: 4 -> step 4 -> round(27.95) = 28 points.
    auto coarse = MakeOwned<TvxPathData>();
    coarse->SetData("M 0,0 C 0,50 100,50 100,0 L 100,100 Z");
    coarse->Flatten(4);
    EXPECT_EQ(coarse->Points().size(), 1u + 28u + 2u);
}

TEST(PathFlatten, EdgeCases) {
    // The first control point at the end point: the minimum of two points, the first being the start.
    auto degenerate = MakeOwned<TvxPathData>();
    degenerate->SetData("M 0,0 C 10,10 5,5 10,10");
    degenerate->Flatten(1);
    EXPECT_EQ(degenerate->Points(), (std::vector<TvxPathPoint>{{vxPathPointMoveTo, {0, 0}},
                                                               {vxPathPointLineTo, {0, 0}},
                                                               {vxPathPointLineTo, {10, 10}}}));
    // A tiny path: the step stays at 0.05 (|E - C1| = 0.707 -> 14 points).
    auto tiny = MakeOwned<TvxPathData>();
    tiny->SetData("M 0,0 C 0,0.5 0.5,0.5 0.5,0");
    tiny->Flatten(1);
    EXPECT_EQ(tiny->Points().size(), 15u);
    // An empty path stays empty and signals nothing.
    auto empty = MakeOwned<TvxPathData>();
    int changes = 0;
    empty->SetOnChanged([&](TObject*) { ++changes; });
    empty->Flatten(1);
    EXPECT_TRUE(empty->IsEmpty());
    EXPECT_EQ(changes, 0);
}

TEST(PathFlatten, PolygonMarksClosedFiguresOnly) {
    auto path = MakeOwned<TvxPathData>();
    path->SetData("M 0,0 L 10,0 L 10,20 Z M 30,5 L 40,5");
    TvxPolygon polygon{{1, 1}};
    TvxPoint size{9, 9};
    path->FlattenToPolygon(polygon, size, 1);
    EXPECT_EQ(polygon, (TvxPolygon{{0, 0}, {10, 0}, {10, 20}, {0, 0}, ClosePolygon, {30, 5}, {40, 5}}));
    EXPECT_EQ(size, (TvxPoint{40, 20}));
    EXPECT_EQ(path->Points().size(), 6u); // the path itself is not flattened

    // Curves add their flattened points, starting with the current point.
    auto curved = MakeOwned<TvxPathData>();
    curved->SetData("M 0,0 C 10,10 5,5 10,10 Z");
    curved->FlattenToPolygon(polygon, size, 1);
    EXPECT_EQ(polygon, (TvxPolygon{{0, 0}, {0, 0}, {10, 10}, {0, 0}, ClosePolygon}));

    auto empty = MakeOwned<TvxPathData>();
    empty->FlattenToPolygon(polygon, size, 1);
    EXPECT_TRUE(polygon.empty());
    EXPECT_EQ(size, (TvxPoint{0, 0}));
}

TEST(PathFlatten, IncompleteCurveFromAStreamIsNotReadPastTheEnd) {
    // A stream may end inside a curve; readers stop there instead of reading beyond the list.
    auto path = MakeOwned<TvxPathData>();
    path->SetData("M 0,0 C 1,1 2,2 3,3");
    std::vector<uint8_t> bytes(4 + 3 * 12);
    const int32_t count = 3;
    std::memcpy(bytes.data(), &count, 4);
    std::memcpy(bytes.data() + 4, path->Points().data(), 3 * 12);
    TMemoryStream stream;
    stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    stream.SetPosition(0);
    path->ReadPath(&stream);
    ASSERT_EQ(path->Points().size(), 3u);
    EXPECT_EQ(path->Data(), "M 0,0 ");
    TvxPolygon polygon;
    TvxPoint size;
    path->FlattenToPolygon(polygon, size, 1);
    EXPECT_EQ(polygon, (TvxPolygon{{0, 0}}));
    path->Flatten(1);
    EXPECT_EQ(path->Points().size(), 1u);
}

} // namespace
} // namespace zf

namespace zf {

// Paths from files may hold coordinates near 10^9 on a thin path, which at the smallest step would ask for
// billions of points: each curve and each flattening stays bounded, and the ends stay where they were.
TEST(PathFlatten, HugeCoordinatesMakeABoundedNumberOfPoints) {
    const struct {
        const char* Text;
        size_t MaxPoints;
    } cases[] = {
        {"M 0,0 C 0,0 1000000000,0.001 1000000000,0", 10001},
        {"M 0,0 C 0,1 -1e9,1e9 1e9,1", 10001},
        {"M 0,0 C 1e30,1e30 -1e30,1e30 1,1", 10001},
    };
    for (const auto& c : cases) {
        auto path = MakeOwned<TvxPathData>();
        path->SetData(c.Text);
        TvxPolygon polygon;
        TvxPoint size;
        path->FlattenToPolygon(polygon, size, 1);
        EXPECT_LE(polygon.size(), c.MaxPoints) << c.Text;
        EXPECT_GE(polygon.size(), 3u) << c.Text;
        path->Flatten(1);
        EXPECT_LE(path->Points().size(), c.MaxPoints) << c.Text;
    }
    // Many such curves share one budget of about a million points.
    std::string many = "M 0,0";
    for (int i = 0; i < 300; ++i) many += " C 0,0 1e9,0.001 1e9,0 C 1e9,0 0,0.001 0,0";
    auto path = MakeOwned<TvxPathData>();
    path->SetData(many);
    TvxPolygon polygon;
    TvxPoint size;
    path->FlattenToPolygon(polygon, size, 1);
    EXPECT_LE(polygon.size(), (size_t(1) << 20) + 2 * 600 + 1);
    EXPECT_EQ(polygon.back(), (TvxPoint{0, 0}));
}

} // namespace zf
