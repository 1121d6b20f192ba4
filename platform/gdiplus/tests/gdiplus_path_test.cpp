// Paths, regions and matrices: point types, figure joining, hit tests, bounds and products.

#include <gtest/gtest.h>

#include "platform/gdiplus/tests/gdiplus_test_canvas.h"

#include <cairo.h>

#include <vector>

#include "platform/gdiplus/gdiplus_objects.h"

namespace zf {
namespace {

// Exercises the flat GDI+ calls for paths, regions and matrices by building small shapes whose
// results can be worked out by hand and comparing them with what the calls return. Path tests read
// the stored points and type bytes back through one helper, or ask whether a point is visible.
// Region tests probe bounds and single points, while the box test leaves the flat calls aside and
// compares two forms of the same region, a list of boxes and a cairo mask. Setup calls run in a
// fixed order, because later segments, combinations and products depend on the state left by
// earlier ones.
struct PathData {
    std::vector<GpPointF> FPoints;
    std::vector<BYTE> FTypes;
};

// Asks for the count first, sizes both arrays to it, then lets the library fill them. The checks
// are EXPECT because gtest's ASSERT macros can't be used in a function that returns a value.
PathData Read(GpPath* path) {
    INT count = 0;
    EXPECT_EQ(Ok, GdipGetPointCount(path, &count));
    PathData data;
    data.FPoints.resize(count);
    data.FTypes.resize(count);
    // Borrows the vectors' storage, so it has to be built after the resizes, which may move that
    // storage.
    GpPathData raw{count, data.FPoints.data(), data.FTypes.data()};
    EXPECT_EQ(Ok, GdipGetPathData(path, &raw));
    EXPECT_EQ(count, raw.Count);
    return data;
}

TEST(GdiplusPath, SegmentsJoinTheOpenFigure) {
    GpPath* path = nullptr;
    ASSERT_EQ(Ok, GdipCreatePath(FillModeAlternate, &path));
    GdipAddPathLine(path, 0, 0, 10, 0);
    GdipAddPathLine(path, 10, 0, 10, 10);                   // starts at the end: not repeated
    GdipAddPathBezier(path, 12, 10, 12, 14, 8, 14, 6, 10); // starts elsewhere: a line joins it
    GdipClosePathFigure(path);
    GdipAddPathLine(path, 20, 20, 30, 20);                 // after a close: a new figure
    // Without this call the next line, which starts at the current end (30, 20), would carry on
    // the open figure and its start would not be stored again.
    GdipStartPathFigure(path);
    GdipAddPathLine(path, 30, 20, 40, 20);                 // after StartFigure: a new figure too
    const PathData d = Read(path);
    // 0 starts a figure, 1 is a line point, 3 a Bezier point, and 0x80 is added to the last point
    // of a closed figure. The first figure stores (0,0), (10,0), (10,10), the joining (12,10) and
    // three Bezier points, the last one 3 + 0x80 = 0x83; two figures of two points follow.
    const std::vector<BYTE> expected = {0, 1, 1, 1, 3, 3, 0x83, 0, 1, 0, 1};
    EXPECT_EQ(expected, d.FTypes);
    EXPECT_FLOAT_EQ(12, d.FPoints[3].X);
    GdipDeletePath(path);
}

TEST(GdiplusPath, EllipseIsOneClosedFigureOfFourBeziers) {
    GpPath* path = nullptr;
    GdipCreatePath(FillModeWinding, &path);
    // Leaves an open figure behind, so the test also shows that the ellipse starts its own figure
    // instead of being joined to this line.
    GdipAddPathLine(path, 0, 0, 1, 1);
    ASSERT_EQ(Ok, GdipAddPathEllipse(path, 10, 20, 40, 20));
    const PathData d = Read(path);
    // Two points of the line plus 13 of the ellipse: one start and three for each of four Beziers.
    ASSERT_EQ(15u, d.FTypes.size());
    EXPECT_EQ(0, d.FTypes[2]);
    for (size_t i = 3; i < 14; ++i) EXPECT_EQ(3, d.FTypes[i]);
    EXPECT_EQ(0x83, d.FTypes[14]);
    // The box spans x 10 to 50 and y 20 to 40, so the centre is (30, 30). Index 2 is the start and
    // index 5 the end of the first quarter, which is at the bottom because y grows downwards.
    EXPECT_FLOAT_EQ(50, d.FPoints[2].X); // starts at the right end
    EXPECT_FLOAT_EQ(30, d.FPoints[2].Y);
    EXPECT_FLOAT_EQ(30, d.FPoints[5].X); // bottom
    EXPECT_FLOAT_EQ(40, d.FPoints[5].Y);
    GpRectF bounds{};
    GdipGetPathWorldBounds(path, &bounds, nullptr, nullptr);
    // The bounds cover both figures: the line gives the corner (0, 0) and the ellipse the far
    // corner (50, 40).
    EXPECT_NEAR(0, bounds.X, 1e-4);
    EXPECT_NEAR(50, bounds.Width, 1e-3);
    EXPECT_NEAR(40, bounds.Height, 1e-3);
    GdipDeletePath(path);
}

TEST(GdiplusPath, PathDataChecksItsBuffer) {
    GpPath* path = nullptr;
    GdipCreatePath(FillModeAlternate, &path);
    GpPathData empty{0, nullptr, nullptr};
    EXPECT_EQ(Ok, GdipGetPathData(path, &empty));
    EXPECT_EQ(0, empty.Count);
    GdipAddPathLine(path, 0, 0, 1, 1);
    GpPointF points[1];
    BYTE types[1];
    GpPathData small{1, points, types};
    // The path now holds two points and the buffer has room for one.
    EXPECT_EQ(InsufficientBuffer, GdipGetPathData(path, &small));
    EXPECT_EQ(InvalidParameter, GdipGetPathData(nullptr, &small));
    EXPECT_EQ(InvalidParameter, GdipAddPathLine2(path, points, -1));
    EXPECT_EQ(InvalidParameter, GdipGetPointCount(path, nullptr));
    // The variable still holds the live path, so the delete below relies on the failed call
    // leaving the pointer alone.
    EXPECT_EQ(InvalidParameter, GdipCreatePath(GpFillMode(2), &path));
    GdipDeletePath(path);
}

// A point tests the pixel it rounds to, whose centre must be inside: the right and bottom edges are out.
TEST(GdiplusPath, VisiblePointRoundsToThePixelAndLeavesTheFarEdgesOut) {
    GpPath* path = nullptr;
    GdipCreatePath(FillModeAlternate, &path);
    GdipAddPathRectangle(path, 10, 10, 20, 20);
    // For example 29.4 rounds to pixel 29, whose centre 29.5 is inside the edge at 30, while 29.6
    // rounds to 30 with its centre at 30.5, outside. 9.6 goes to 10 and is in, 9.4 to 9 and is
    // out. A half rounds up, so y = 29.5 is already out.
    const struct {
        REAL X, Y;
        bool Inside;
    } cases[] = {{10, 15, true},    {15, 10, true},   {30, 15, false},  {15, 30, false}, {30, 30, false},
                 {29.4f, 15, true}, {29.6f, 15, false}, {9.6f, 15, true}, {9.4f, 15, false}, {15, 29.49f, true},
                 {15, 29.5f, false}, {20, 20, true}};
    for (const auto& c : cases) {
        // Starts at 2, which reads as true, so a call that never wrote its result would fail the
        // cases expected to be outside.
        BOOL inside = 2;
        ASSERT_EQ(Ok, GdipIsVisiblePathPoint(path, c.X, c.Y, nullptr, &inside));
        EXPECT_EQ(inside != 0, c.Inside) << c.X << "," << c.Y;
    }
    GdipDeletePath(path);
}

TEST(GdiplusPath, VisiblePointFollowsTheFillMode) {
    // Two nested squares drawn the same way round: the inner one is a hole only under alternate.
    for (GpFillMode mode : {FillModeAlternate, FillModeWinding}) {
        GpPath* path = nullptr;
        GdipCreatePath(mode, &path);
        GdipAddPathRectangle(path, 0, 0, 30, 30);
        GdipAddPathRectangle(path, 10, 10, 10, 10);
        BOOL inHole = 2, inRing = 2, outside = 2;
        ASSERT_EQ(Ok, GdipIsVisiblePathPoint(path, 15, 15, nullptr, &inHole));
        GdipIsVisiblePathPoint(path, 5, 5, nullptr, &inRing);
        GdipIsVisiblePathPoint(path, 35, 5, nullptr, &outside);
        // (15, 15) lies in both squares. Alternate counts two crossings, an even number, so it is
        // out; winding adds two turns in the same direction, which is not zero, so it is in.
        EXPECT_EQ(mode == FillModeWinding, inHole != 0);
        EXPECT_TRUE(inRing);
        EXPECT_FALSE(outside);
        GdipDeletePath(path);
    }
}

TEST(GdiplusRegion, BoundsOfUnionsAndTheInfiniteRegion) {
    // The region calls need a graphics for its transform and units; one pixel is enough, since the
    // expected bounds reach far beyond the canvas.
    gdiplus_test::TestCanvas canvas(1, 1);
    GpRegion* region = nullptr;
    ASSERT_EQ(Ok, GdipCreateRegion(&region));
    GpRectF bounds{};
    GdipGetRegionBounds(region, canvas.Graphics(), &bounds);
    // The infinite region is reported as a finite square from -2^22 to 2^22, hence a width of
    // 2^23.
    EXPECT_FLOAT_EQ(-4194304, bounds.X);
    EXPECT_FLOAT_EQ(8388608, bounds.Width);
    BOOL flag = 0;
    GdipIsInfiniteRegion(region, canvas.Graphics(), &flag);
    EXPECT_TRUE(flag);
    // A new region is infinite and a union with it would stay infinite, so it has to be emptied
    // before the rectangles are added.
    GdipSetEmpty(region);
    GdipIsEmptyRegion(region, canvas.Graphics(), &flag);
    EXPECT_TRUE(flag);
    const GpRectF a{10, 10, 5, 5}, b{-5, 20, 2, 30};
    GdipCombineRegionRect(region, &a, CombineModeUnion);
    GdipCombineRegionRect(region, &b, CombineModeUnion);
    GdipGetRegionBounds(region, canvas.Graphics(), &bounds);
    // The rectangles span x 10 to 15 and -5 to -3, y 10 to 15 and 20 to 50. Together that is x -5
    // to 15 and y 10 to 50, a size of 20 by 40, although the space between them is not in the
    // region.
    EXPECT_FLOAT_EQ(-5, bounds.X);
    EXPECT_FLOAT_EQ(10, bounds.Y);
    EXPECT_FLOAT_EQ(20, bounds.Width);
    EXPECT_FLOAT_EQ(40, bounds.Height);
    GdipIsEmptyRegion(region, canvas.Graphics(), &flag);
    EXPECT_FALSE(flag);
    EXPECT_EQ(InvalidParameter, GdipGetRegionBounds(region, nullptr, &bounds));
    // The combine modes run from 0 to 5, so 6 is the first value past the end.
    EXPECT_EQ(InvalidParameter, GdipCombineRegionRect(region, &a, CombineMode(6)));
    EXPECT_EQ(InvalidParameter, GdipCombineRegionRect(nullptr, &a, CombineModeUnion));
    GdipDeleteRegion(region);
}

TEST(GdiplusRegion, CombinationsAndPaths) {
    struct Case {
        CombineMode FMode;
        // Whether a point survives the combination when it lies only in the square A, in both
        // shapes, only in the triangle B, or in neither.
        bool FInA, FInBoth, FInB, FOutside;
    };
    // Exclude keeps A without B and complement keeps B without A, so swapped operands show up in
    // these two rows.
    const Case cases[] = {
        {CombineModeReplace, false, true, true, false}, {CombineModeIntersect, false, true, false, false},
        {CombineModeUnion, true, true, true, false},    {CombineModeXor, true, false, true, false},
        {CombineModeExclude, true, false, false, false}, {CombineModeComplement, false, false, true, false},
    };
    GpPath* triangle = nullptr;
    GdipCreatePath(FillModeAlternate, &triangle);
    // The slanted side is y = x - 5 and the triangle lies above it on screen. So (9, 1) is in both
    // shapes, (18, 5) only in the triangle as x is past 10, and (2, 8) only in the square.
    const GpPointF pts[] = {{5, 0}, {20, 0}, {20, 15}};
    GdipAddPathLine2(triangle, pts, 3);
    GdipClosePathFigure(triangle);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.FMode);
        const GpRectF a{0, 0, 10, 10};
        GpRegion* region = nullptr;
        // Combining changes the region in place, so every mode needs a fresh square.
        GdipCreateRegionRect(&a, &region);
        ASSERT_EQ(Ok, GdipCombineRegionPath(region, triangle, c.FMode));
        const auto in = [&](REAL x, REAL y) {
            BOOL r = 0;
            GdipIsVisibleRegionPoint(region, x, y, nullptr, &r);
            return r != 0;
        };
        EXPECT_EQ(c.FInA, in(2, 8));
        EXPECT_EQ(c.FInBoth, in(9, 1));
        EXPECT_EQ(c.FInB, in(18, 5));
        EXPECT_EQ(c.FOutside, in(2, 14));
        GdipDeleteRegion(region);
    }
    GdipDeletePath(triangle);
}

// Clips made of rectangles, their intersections and rectangles taken out come out as boxes without a mask;
// they must cover exactly the pixels of the region's rasterised mask, each once.
TEST(GdiplusRegion, BoxesOfRectangleClipsMatchTheMask) {
    const GpRect area{0, 0, 64, 48};
    const auto rect = [](REAL x, REAL y, REAL w, REAL h) { return MakeRectRegion({x, y, w, h}); };
    const auto both = [](RegionNodePtr a, RegionNodePtr b, CombineMode mode = CombineModeIntersect) {
        return CombineRegions(a, b, mode);
    };
    struct Case {
        const char* FName;
        RegionNodePtr FRegion;
    };
    // The expected result is the mask and not a fixed list of boxes, so a case such as the
    // negative size only requires both forms to agree. Names marked as rasterised have edges on or
    // close to a half pixel, or a union, such as 2.499 + 20.004 = 22.503.
    const Case cases[] = {
        {"overlapping", both(rect(4, 6, 30, 20), rect(10, 2, 40, 14))},
        {"disjoint", both(rect(0, 0, 10, 10), rect(20, 20, 5, 5))},
        {"touching edges", both(rect(0, 0, 10, 10), rect(10, 0, 10, 10))},
        {"past the area", both(rect(-20, -20, 200, 200), rect(50, 40, 40, 40))},
        {"with the infinite region", both(MakeInfiniteRegion(), both(rect(3, 3, 50, 30), rect(8, 1, 7, 60)))},
        {"replaced", both(rect(0, 0, 64, 48), rect(5, 5, 6, 7), CombineModeReplace)},
        {"negative size", both(rect(30, 30, -10, -10), rect(0, 0, 64, 48))},
        {"half pixels (rasterised)", both(rect(2.5f, 3.5f, 20, 10), rect(0, 0, 30, 30))},
        {"fractions off the half", both(rect(2.3f, 3.7f, 20.0001f, 10.2f), rect(1.49f, 0.51f, 30.4f, 30.62f))},
        {"a scaled size's rounding", both(rect(0, 0, 64, 48), rect(10, 1, 1800 * 0.3f / 10, 12.0001f))},
        {"a hole", both(rect(2, 2, 60, 40), rect(10, 12, 20, 9), CombineModeExclude)},
        {"taken out at an edge", both(rect(2, 2, 60, 40), rect(-5, 30, 100, 30), CombineModeExclude)},
        {"two taken out, then clipped",
         both(both(both(rect(0, 0, 64, 48), rect(4.2f, 4, 20, 20), CombineModeExclude), rect(14, 14, 30, 30),
                   CombineModeExclude),
              rect(1, 1, 50, 40))},
        {"a hole in nothing", both(rect(10, 10, 0, 5), rect(0, 0, 20, 20), CombineModeExclude)},
        {"near a half (rasterised)", both(rect(2.499f, 3.502f, 20.004f, 9.997f), rect(0, 0, 30, 30))},
        {"union (rasterised)", both(rect(0, 0, 10, 10), rect(5, 5, 10, 10), CombineModeUnion)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.FName);
        // Counts how often each pixel is covered instead of just marking it, so that overlapping
        // boxes give 2 and are caught.
        std::vector<int> covered(size_t(area.Width) * area.Height, 0);
        // The counts are indexed without a range check, so the boxes have to stay within the area
        // passed in.
        for (const GpRect& box : RegionToBoxes(c.FRegion, area))
            for (int y = box.Y; y < box.Y + box.Height; ++y)
                for (int x = box.X; x < box.X + box.Width; ++x) ++covered[size_t(y) * area.Width + x];
        cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, area.Width, area.Height);
        RenderRegionMask(mask, c.FRegion);
        const unsigned char* data = cairo_image_surface_get_data(mask);
        // Cairo may pad the rows of an image, so mask rows are stepped by the stride while the
        // counts use the plain width.
        const int stride = cairo_image_surface_get_stride(mask);
        int wrong = 0;
        // A mask value of 128 or more asks for a count of exactly 1, a lower one for 0. Mismatches
        // are added up so that a bad case reports one number and not up to 64 * 48 = 3072
        // failures.
        for (int y = 0; y < area.Height; ++y)
            for (int x = 0; x < area.Width; ++x)
                wrong += covered[size_t(y) * area.Width + x] != (data[size_t(y) * stride + x] >= 128 ? 1 : 0);
        // Frees the pixels that data points to, so it has to come after the comparison.
        cairo_surface_destroy(mask);
        EXPECT_EQ(wrong, 0);
    }
}

TEST(GdiplusMatrix, ShearMultiplyAndInvert) {
    GpMatrix* m = nullptr;
    ASSERT_EQ(Ok, GdipCreateMatrix2(1, 0, 0, 1, 10, 20, &m));
    ASSERT_EQ(Ok, GdipShearMatrix(m, 2, 0, MatrixOrderPrepend)); // x' = x + 2y, then translated
    GpPointF p{1, 1};
    GdipTransformMatrixPoints(m, &p, 1);
    // The shear takes (1, 1) to (3, 1) and the translation then gives (13, 21). Appending the
    // shear would translate first, to (11, 21), and end at x = 11 + 42 = 53.
    EXPECT_FLOAT_EQ(13, p.X);
    EXPECT_FLOAT_EQ(21, p.Y);
    GpMatrix* scale = nullptr;
    GdipCreateMatrix2(2, 0, 0, 2, 0, 0, &scale);
    // Appended, the scale also doubles the translation: (13, 21) becomes (26, 42). Prepended, it
    // would give (16, 22).
    GdipMultiplyMatrix(m, scale, MatrixOrderAppend); // then doubled
    p = {1, 1};
    GdipTransformMatrixPoints(m, &p, 1);
    EXPECT_FLOAT_EQ(26, p.X);
    EXPECT_FLOAT_EQ(42, p.Y);
    ASSERT_EQ(Ok, GdipInvertMatrix(m));
    // The point still holds (26, 42), so the inverse has to bring it back to the (1, 1) it started
    // from.
    GdipTransformMatrixPoints(m, &p, 1);
    EXPECT_NEAR(1, p.X, 1e-5);
    EXPECT_NEAR(1, p.Y, 1e-5);
    GpMatrix* singular = nullptr;
    // The determinant is 1 * 4 - 2 * 2 = 0, so no inverse exists.
    GdipCreateMatrix2(1, 2, 2, 4, 0, 0, &singular);
    EXPECT_EQ(InvalidParameter, GdipInvertMatrix(singular));
    EXPECT_EQ(InvalidParameter, GdipShearMatrix(nullptr, 1, 1, MatrixOrderPrepend));
    EXPECT_EQ(InvalidParameter, GdipTransformMatrixPoints(m, &p, 0));
    GdipDeleteMatrix(singular);
    GdipDeleteMatrix(scale);
    GdipDeleteMatrix(m);
}

} // namespace
} // namespace zf
