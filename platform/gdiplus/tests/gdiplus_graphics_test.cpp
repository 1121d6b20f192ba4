// Graphics: pixels, settings, transforms, clipping, saved states and drawing into bitmaps and Cairo contexts.

#include <gtest/gtest.h>

#include "platform/gdiplus/tests/gdiplus_test_canvas.h"

#include <cairo.h>

#include <limits>

namespace zf {
namespace {

using gdiplus_test::ArgbText;
using gdiplus_test::MatchesReference;
using gdiplus_test::TestCanvas;

// Pixels are 32-bit values with alpha in the top byte, so the shift gives 0 to 255.
uint32_t Alpha(uint32_t p) { return p >> 24; }

// A solid brush that frees itself.
struct Solid {
    // The status is not checked here; a brush that failed to be created would show up in the
    // drawing calls that use it.
    explicit Solid(ARGB color) { GdipCreateSolidFill(color, &FBrush); }
    ~Solid() { GdipDeleteBrush(AsBrush(FBrush)); }
    // Lets a test write red() where a drawing call wants the general brush type. The object keeps
    // ownership, so the pointer is good only as long as the object lives.
    GpBrush* operator()() const { return AsBrush(FBrush); }
    GpSolidFill* FBrush = nullptr;
};

TEST(GdiplusGraphics, HalfTransparentFillIsStoredPremultiplied) {
    // Without further arguments the canvas is transparent, so nothing below the fill mixes into
    // the result.
    TestCanvas canvas(4, 4);
    Solid red(0x80ff0000);
    ASSERT_EQ(Ok, GdipFillRectangle(canvas.Graphics(), red(), 0, 0, 4, 4));
    // PARGB: A 128, R 255 * 128 / 255 = 128.
    EXPECT_EQ(0x80800000u, canvas.Pixel(1, 1)) << ArgbText(canvas.Pixel(1, 1));
}

TEST(GdiplusGraphics, StraightAlphaBitmapKeepsStraightPixels) {
    // The same fill in a bitmap with straight alpha: red has to stay at 255 beside an alpha of
    // 128. A premultiplied pixel stored by mistake would read 0x80800000.
    TestCanvas canvas(4, 4, 0, PixelFormat32bppARGB);
    Solid red(0x80ff0000);
    ASSERT_EQ(Ok, GdipFillRectangle(canvas.Graphics(), red(), 0, 0, 4, 4));
    EXPECT_EQ(0x80ff0000u, canvas.Pixel(2, 2)) << ArgbText(canvas.Pixel(2, 2));
}

TEST(GdiplusGraphics, SourceOverAndSourceCopy) {
    // An opaque blue ground under both halves: columns 0 and 1 are blended, columns 2 and 3
    // copied, with the same brush.
    TestCanvas canvas(4, 2, 0xff0000ff);
    Solid halfRed(0x80ff0000);
    GdipFillRectangle(canvas.Graphics(), halfRed(), 0, 0, 2, 2);
    // The mode applies to drawing from here on and leaves the pixels of the first fill as they
    // are.
    ASSERT_EQ(Ok, GdipSetCompositingMode(canvas.Graphics(), CompositingModeSourceCopy));
    GdipFillRectangle(canvas.Graphics(), halfRed(), 2, 0, 2, 2);
    // Over blue: red 128, blue 255 - 128 = 127; copied: the half-transparent red itself.
    EXPECT_EQ(0xff80007fu, canvas.Pixel(0, 0)) << ArgbText(canvas.Pixel(0, 0));
    EXPECT_EQ(0x80800000u, canvas.Pixel(3, 1)) << ArgbText(canvas.Pixel(3, 1));
}

TEST(GdiplusGraphics, ClearReplacesPixelsInsideTheClip) {
    TestCanvas canvas(8, 8, 0xff00ff00);
    // The clip spans columns 0 to 3, so the two pixels checked below are the last one inside it
    // and the first one outside.
    GdipSetClipRect(canvas.Graphics(), 0, 0, 4, 8, CombineModeReplace);
    // Clearing to transparent must replace the green. Blended over it, a colour with zero alpha
    // would have changed nothing.
    ASSERT_EQ(Ok, GdipGraphicsClear(canvas.Graphics(), 0x00000000));
    EXPECT_EQ(0u, canvas.Pixel(3, 3));
    EXPECT_EQ(0xff00ff00u, canvas.Pixel(4, 3));
}

// GDI+ puts pixel centres on whole coordinates unless the pixel offset mode is Half or HighQuality.
TEST(GdiplusGraphics, PixelOffsetModes) {
    struct Case {
        PixelOffsetMode FMode;
        uint32_t FLeftEdgeAlpha;  // pixel 2 of a fill from x = 2 to 6
        uint32_t FRightEdgeAlpha; // pixel 6
        uint32_t FLineRow4Alpha;  // a 1-wide line along y = 5: rows 4 and 5
        uint32_t FLineRow5Alpha;
    };
    // With centres on whole coordinates pixel 2 spans 1.5 to 2.5, so a fill from 2 covers half of
    // it, alpha 128, and the line from 4.5 to 5.5 fills row 5 exactly. With the half offset pixel
    // 2 spans 2 to 3 and is full, pixel 6 is empty, and the line is split between rows 4 and 5.
    const Case cases[] = {
        {PixelOffsetModeNone, 128, 128, 0, 255},    {PixelOffsetModeDefault, 128, 128, 0, 255},
        {PixelOffsetModeHighSpeed, 128, 128, 0, 255}, {PixelOffsetModeHalf, 255, 0, 128, 128},
        {PixelOffsetModeHighQuality, 255, 0, 128, 128},
    };
    Solid black(0xff000000);
    GpPen* pen = nullptr;
    ASSERT_EQ(Ok, GdipCreatePen1(0xff000000, 1, UnitWorld, &pen));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.FMode);
        // A new canvas for each mode, because pixels left by the previous one would add to the
        // partial alphas measured here.
        TestCanvas canvas(10, 10);
        // Partial coverage shows only with antialiasing; without it each pixel would be either 0
        // or 255.
        GdipSetSmoothingMode(canvas.Graphics(), SmoothingModeAntiAlias);
        ASSERT_EQ(Ok, GdipSetPixelOffsetMode(canvas.Graphics(), c.FMode));
        GdipFillRectangle(canvas.Graphics(), black(), 2, 0, 4, 3);
        GdipDrawLine(canvas.Graphics(), pen, 0, 5, 10, 5);
        // Row 1 lies well inside the height of the fill, so only the left and right edges decide
        // these values. The tolerance of 2 allows for rounding of half coverage.
        EXPECT_NEAR(c.FLeftEdgeAlpha, Alpha(canvas.Pixel(2, 1)), 2);
        // The interior is exact in all modes, which shows that the offset touches edges only.
        EXPECT_EQ(255u, Alpha(canvas.Pixel(4, 1)));
        EXPECT_NEAR(c.FRightEdgeAlpha, Alpha(canvas.Pixel(6, 1)), 2);
        EXPECT_NEAR(c.FLineRow4Alpha, Alpha(canvas.Pixel(5, 4)), 2);
        EXPECT_NEAR(c.FLineRow5Alpha, Alpha(canvas.Pixel(5, 5)), 2);
    }
    GdipDeletePen(pen);
}

TEST(GdiplusGraphics, PixelOffsetPicture) {
    // Left half None, right half Half: the same circle and square, half a pixel apart.
    TestCanvas canvas(40, 20, 0xffffffff);
    Solid blue(0xff2040c0);
    GdipSetSmoothingMode(canvas.Graphics(), SmoothingModeAntiAlias);
    GdipSetPixelOffsetMode(canvas.Graphics(), PixelOffsetModeNone);
    GdipFillRectangle(canvas.Graphics(), blue(), 2, 2, 6, 6);
    GdipFillEllipse(canvas.Graphics(), blue(), 2, 10, 15, 8);
    // The mode changes between two sets of shapes whose coordinates differ by exactly 20, so any
    // difference between the halves of the picture comes from the mode.
    GdipSetPixelOffsetMode(canvas.Graphics(), PixelOffsetModeHalf);
    GdipFillRectangle(canvas.Graphics(), blue(), 22, 2, 6, 6);
    GdipFillEllipse(canvas.Graphics(), blue(), 22, 10, 15, 8);
    EXPECT_TRUE(MatchesReference(canvas.Pixels(), canvas.Width(), canvas.Height(), "pixel_offset"));
}

TEST(GdiplusGraphics, SmoothingNoneDrawsWholePixels) {
    TestCanvas canvas(10, 10);
    Solid black(0xff000000);
    GdipSetSmoothingMode(canvas.Graphics(), SmoothingModeNone);
    // The fractional position and size make the outline cut through many pixels, which would give
    // grey edges if any smoothing were left.
    GdipFillEllipse(canvas.Graphics(), black(), 0.3f, 0.3f, 9.1f, 9.1f);
    for (uint32_t p : canvas.Pixels()) EXPECT_TRUE(Alpha(p) == 0 || Alpha(p) == 255) << ArgbText(p);
}

TEST(GdiplusGraphics, WorldTransformOrders) {
    TestCanvas canvas(2, 2);
    GpMatrix* translate = nullptr;
    // The elements are given in the order m11, m12, m21, m22, dx, dy, so this one moves x by 10.
    GdipCreateMatrix2(1, 0, 0, 1, 10, 0, &translate);
    GdipSetWorldTransform(canvas.Graphics(), translate);
    // Prepend: scale first, then translate; append: translate, then scale.
    GdipScaleWorldTransform(canvas.Graphics(), 2, 3, MatrixOrderPrepend);
    GpMatrix* m = nullptr;
    GdipCreateMatrix(&m);
    GdipGetWorldTransform(canvas.Graphics(), m);
    REAL e[6];
    GdipGetMatrixElements(m, e);
    // x becomes 2x + 10: the shift was not scaled, so e[4] is still 10.
    EXPECT_FLOAT_EQ(2, e[0]);
    EXPECT_FLOAT_EQ(3, e[3]);
    EXPECT_FLOAT_EQ(10, e[4]);
    // Sets the plain translation again, because the scaling above changed the transform of the
    // graphics. The matrix object itself was not touched and can be used again.
    GdipSetWorldTransform(canvas.Graphics(), translate);
    GdipScaleWorldTransform(canvas.Graphics(), 2, 3, MatrixOrderAppend);
    GdipGetWorldTransform(canvas.Graphics(), m);
    GdipGetMatrixElements(m, e);
    // In append order x becomes (x + 10) * 2 = 2x + 20, so the shift is doubled.
    EXPECT_FLOAT_EQ(20, e[4]);
    // Multiply by a matrix, in prepend order: the argument acts first.
    GdipSetWorldTransform(canvas.Graphics(), translate);
    GpMatrix* shear = nullptr;
    // A shear that adds half of y to x.
    GdipCreateMatrix2(1, 0, 0.5f, 1, 0, 0, &shear);
    GdipMultiplyWorldTransform(canvas.Graphics(), shear, MatrixOrderPrepend);
    GdipGetWorldTransform(canvas.Graphics(), m);
    GdipGetMatrixElements(m, e);
    // Together with the translation x becomes x + 0.5y + 10: e[2] holds the share of y and e[4]
    // the shift.
    EXPECT_FLOAT_EQ(0.5f, e[2]);
    EXPECT_FLOAT_EQ(10, e[4]);
    GdipDeleteMatrix(shear);
    GdipDeleteMatrix(m);
    GdipDeleteMatrix(translate);
}

TEST(GdiplusGraphics, TransformMovesDrawing) {
    TestCanvas canvas(20, 20);
    Solid black(0xff000000);
    // Starting from the identity, the scale followed by the appended shift maps x to 2x + 5.
    // Prepended, the shift would have been doubled to 10.
    GdipScaleWorldTransform(canvas.Graphics(), 2, 2, MatrixOrderPrepend);
    GdipTranslateWorldTransform(canvas.Graphics(), 5, 0, MatrixOrderAppend);
    GdipFillRectangle(canvas.Graphics(), black(), 0, 0, 2, 2); // device (5, 0) to (9, 4)
    // The four pixels lie on either side of the expected edges: column 4 is just outside and 5
    // just inside, 8 is just inside and 9 just outside.
    EXPECT_EQ(0u, Alpha(canvas.Pixel(4, 1)));
    EXPECT_EQ(255u, Alpha(canvas.Pixel(5, 1)));
    EXPECT_EQ(255u, Alpha(canvas.Pixel(8, 3)));
    EXPECT_EQ(0u, Alpha(canvas.Pixel(9, 3)));
}

TEST(GdiplusGraphics, SingularTransformDrawsNothingAndRecovers) {
    TestCanvas canvas(8, 8);
    Solid black(0xff000000);
    GpMatrix* flat = nullptr;
    // All elements are zero, so the matrix has no inverse. Cairo refuses such a matrix and puts
    // its context into an error state that lasts, so it must not simply be passed through.
    GdipCreateMatrix2(0, 0, 0, 0, 0, 0, &flat);
    ASSERT_EQ(Ok, GdipSetWorldTransform(canvas.Graphics(), flat));
    // Drawing under it succeeds and leaves the canvas untouched; a shape squeezed to a point is no
    // error.
    EXPECT_EQ(Ok, GdipFillRectangle(canvas.Graphics(), black(), 0, 0, 8, 8));
    EXPECT_EQ(0u, canvas.Pixel(4, 4));
    GdipResetWorldTransform(canvas.Graphics());
    // The same call has to draw again after the reset, which shows that the singular matrix left
    // no lasting error in the graphics.
    GdipFillRectangle(canvas.Graphics(), black(), 0, 0, 8, 8);
    EXPECT_EQ(0xff000000u, canvas.Pixel(4, 4));
    GdipDeleteMatrix(flat);
}

TEST(GdiplusGraphics, ClipRectIntersectAndExclude) {
    TestCanvas canvas(10, 10);
    Solid black(0xff000000);
    GpGraphics* g = canvas.Graphics();
    // A new graphics has no clip, so the intersection gives the rectangle itself, 2 to 8 in both
    // directions. The next call takes the square from 4 to 6 out of it.
    ASSERT_EQ(Ok, GdipSetClipRect(g, 2, 2, 6, 6, CombineModeIntersect));
    ASSERT_EQ(Ok, GdipSetClipRect(g, 4, 4, 2, 2, CombineModeExclude));
    GdipFillRectangle(g, black(), 0, 0, 10, 10);
    // Along the diagonal: 1 is outside, 2 is the first pixel inside, 4 and 5 are the hole, 7 is
    // the last pixel inside and 8 is outside again.
    EXPECT_EQ(0u, canvas.Pixel(1, 1));
    EXPECT_EQ(0xff000000u, canvas.Pixel(2, 2));
    EXPECT_EQ(0u, canvas.Pixel(4, 4));
    EXPECT_EQ(0u, canvas.Pixel(5, 5));
    EXPECT_EQ(0xff000000u, canvas.Pixel(7, 7));
    EXPECT_EQ(0u, canvas.Pixel(8, 8));
    // The reset drops both the rectangle and the hole, so the next fill reaches the middle.
    GdipResetClip(g);
    GdipFillRectangle(g, black(), 0, 0, 10, 10);
    EXPECT_EQ(0xff000000u, canvas.Pixel(4, 4));
}

TEST(GdiplusGraphics, ClipFollowsTheWorldTransformWhenSet) {
    TestCanvas canvas(10, 10);
    Solid black(0xff000000);
    GpGraphics* g = canvas.Graphics();
    GdipTranslateWorldTransform(g, 5, 0, MatrixOrderPrepend);
    // The rectangle is converted to device coordinates at this call, with the transform in force
    // now.
    GdipSetClipRect(g, 0, 0, 2, 10, CombineModeReplace); // device x 5..7
    GdipResetWorldTransform(g);                          // the clip stays where it was set
    GdipFillRectangle(g, black(), 0, 0, 10, 10);
    // Had the clip moved back with the transform, columns 0 and 1 would be filled in place of 5
    // and 6.
    EXPECT_EQ(0u, canvas.Pixel(4, 0));
    EXPECT_EQ(0xff000000u, canvas.Pixel(5, 0));
    EXPECT_EQ(0xff000000u, canvas.Pixel(6, 0));
    EXPECT_EQ(0u, canvas.Pixel(7, 0));
}

TEST(GdiplusGraphics, EmptyClipRegionHidesEverything) {
    TestCanvas canvas(6, 6);
    Solid black(0xff000000);
    GpRegion* region = nullptr;
    GdipCreateRegion(&region);
    // A new region is infinite, so it has to be emptied explicitly. As a clip the empty region
    // hides all drawing, whereas an infinite one would hide none.
    GdipSetEmpty(region);
    ASSERT_EQ(Ok, GdipSetClipRegion(canvas.Graphics(), region, CombineModeReplace));
    GdipFillRectangle(canvas.Graphics(), black(), 0, 0, 6, 6);
    for (uint32_t p : canvas.Pixels()) EXPECT_EQ(0u, p);
    GdipDeleteRegion(region);
}

TEST(GdiplusGraphics, ClipRegionPicture) {
    // The clip is two rectangles and an ellipse united, intersected with a rotated square path.
    TestCanvas canvas(48, 48, 0xffffffff);
    GpGraphics* g = canvas.Graphics();
    GpRegion* region = nullptr;
    GdipCreateRegion(&region);
    // Needed before the unions: added to the infinite region that creation gives, the shapes would
    // change nothing and the clip would let everything through.
    GdipSetEmpty(region);
    const GpRectF a{4, 4, 20, 10}, b{24, 30, 20, 14};
    GdipCombineRegionRect(region, &a, CombineModeUnion);
    GdipCombineRegionRect(region, &b, CombineModeUnion);
    GpPath* ellipse = nullptr;
    GdipCreatePath(FillModeAlternate, &ellipse);
    GdipAddPathEllipse(ellipse, 10, 16, 24, 16);
    GdipCombineRegionPath(region, ellipse, CombineModeUnion);
    ASSERT_EQ(Ok, GdipSetClipRegion(g, region, CombineModeReplace));
    GpPath* diamond = nullptr;
    GdipCreatePath(FillModeAlternate, &diamond);
    const GpPointF pts[] = {{24, 2}, {46, 24}, {24, 46}, {2, 24}};
    // Four points give three edges, and closing the figure adds the fourth, from (2, 24) back to
    // (24, 2).
    GdipAddPathLine2(diamond, pts, 4);
    GdipClosePathFigure(diamond);
    GpRegion* diamondRegion = nullptr;
    GdipCreateRegionPath(diamond, &diamondRegion);
    // The clip set before stays in force and is narrowed by the diamond. Replace would have lost
    // the rectangles and the ellipse.
    ASSERT_EQ(Ok, GdipSetClipRegion(g, diamondRegion, CombineModeIntersect));
    Solid green(0xff208040);
    // The fill covers the whole canvas, so the picture shows exactly the shape of the clip.
    GdipFillRectangle(g, green(), 0, 0, 48, 48);
    EXPECT_TRUE(MatchesReference(canvas.Pixels(), canvas.Width(), canvas.Height(), "clip_region"));
    GdipDeleteRegion(diamondRegion);
    GdipDeletePath(diamond);
    GdipDeletePath(ellipse);
    GdipDeleteRegion(region);
}

TEST(GdiplusGraphics, SaveAndRestoreBringBackTransformClipAndSettings) {
    TestCanvas canvas(10, 10);
    GpGraphics* g = canvas.Graphics();
    Solid black(0xff000000);
    GdipTranslateWorldTransform(g, 1, 0, MatrixOrderPrepend);
    GraphicsState outer = 0, inner = 0;
    // Saved after the first shift and before the other changes, so restoring it must keep the
    // shift by 1 and undo the rest.
    ASSERT_EQ(Ok, GdipSaveGraphics(g, &outer));
    GdipSetSmoothingMode(g, SmoothingModeAntiAlias);
    GdipTranslateWorldTransform(g, 3, 0, MatrixOrderPrepend);
    // A clip of one unit square, so small that the fill at the end would show clearly if it were
    // still in force.
    GdipSetClipRect(g, 0, 0, 1, 1, CombineModeReplace);
    ASSERT_EQ(Ok, GdipSaveGraphics(g, &inner));
    // Restoring the outer state also drops the inner one.
    ASSERT_EQ(Ok, GdipRestoreGraphics(g, outer));
    // The inner state no longer exists, yet restoring it reports success. The checks below show
    // that it changed nothing.
    EXPECT_EQ(Ok, GdipRestoreGraphics(g, inner));
    SmoothingMode mode{};
    GdipGetSmoothingMode(g, &mode);
    // None is the mode a new graphics starts with, which was in force when the outer state was
    // saved.
    EXPECT_EQ(SmoothingModeNone, mode);
    GdipFillRectangle(g, black(), 0, 0, 2, 10); // device x 1..3, no clip
    EXPECT_EQ(0u, canvas.Pixel(0, 5));
    EXPECT_EQ(0xff000000u, canvas.Pixel(1, 5));
    EXPECT_EQ(0xff000000u, canvas.Pixel(2, 9));
    EXPECT_EQ(0u, canvas.Pixel(3, 5));
}

TEST(GdiplusGraphics, SettingsRoundTripAndRejectInvalidValues) {
    TestCanvas canvas(1, 1);
    GpGraphics* g = canvas.Graphics();
    EXPECT_EQ(Ok, GdipSetInterpolationMode(g, InterpolationModeHighQuality));
    InterpolationMode interpolation{};
    GdipGetInterpolationMode(g, &interpolation);
    EXPECT_EQ(InterpolationModeHighQuality, interpolation);
    EXPECT_EQ(Ok, GdipSetTextRenderingHint(g, TextRenderingHintClearTypeGridFit));
    EXPECT_EQ(Ok, GdipSetTextContrast(g, 2));
    UINT contrast = 0;
    GdipGetTextContrast(g, &contrast);
    EXPECT_EQ(2u, contrast);
    // The contrast has an upper limit of 12 in GDI+, so 13 is the first value refused.
    EXPECT_EQ(InvalidParameter, GdipSetTextContrast(g, 13));
    EXPECT_EQ(InvalidParameter, GdipSetSmoothingMode(g, SmoothingModeInvalid));
    EXPECT_EQ(InvalidParameter, GdipSetPixelOffsetMode(g, PixelOffsetMode(9)));
    // The two compositing modes are 0 and 1, so 2 is the first value out of range.
    EXPECT_EQ(InvalidParameter, GdipSetCompositingMode(g, CompositingMode(2)));
    REAL dpi = 0;
    EXPECT_EQ(Ok, GdipGetDpiX(g, &dpi));
    EXPECT_FLOAT_EQ(96, dpi);
}

TEST(GdiplusGraphics, NullHandlesAreInvalidParameters) {
    TestCanvas canvas(2, 2);
    GpGraphics* g = canvas.Graphics();
    Solid black(0xff000000);
    GpPen* pen = nullptr;
    GdipCreatePen1(0xff000000, 1, UnitWorld, &pen);
    // Each drawing call below has a single null argument and is otherwise valid, so each refusal
    // can be traced to that argument.
    EXPECT_EQ(InvalidParameter, GdipFillRectangle(nullptr, black(), 0, 0, 1, 1));
    EXPECT_EQ(InvalidParameter, GdipFillRectangle(g, nullptr, 0, 0, 1, 1));
    EXPECT_EQ(InvalidParameter, GdipDrawLine(g, nullptr, 0, 0, 1, 1));
    EXPECT_EQ(InvalidParameter, GdipDrawLine(nullptr, pen, 0, 0, 1, 1));
    EXPECT_EQ(InvalidParameter, GdipFillPath(g, black(), nullptr));
    EXPECT_EQ(InvalidParameter, GdipDrawPath(g, pen, nullptr));
    EXPECT_EQ(InvalidParameter, GdipSetWorldTransform(g, nullptr));
    EXPECT_EQ(InvalidParameter, GdipSetClipRegion(g, nullptr, CombineModeReplace));
    // The region is valid as a rectangle here; it is the combine mode, a number beyond the last
    // one defined, that is refused.
    EXPECT_EQ(InvalidParameter, GdipSetClipRect(g, 0, 0, 1, 1, CombineMode(7)));
    EXPECT_EQ(InvalidParameter, GdipGraphicsClear(nullptr, 0));
    EXPECT_EQ(InvalidParameter, GdipSaveGraphics(g, nullptr));
    EXPECT_EQ(InvalidParameter, GdipDeleteGraphics(nullptr));
    EXPECT_EQ(InvalidParameter, GdipCreateFromHDC(nullptr, &g));
    EXPECT_EQ(InvalidParameter, GdipGetImageGraphicsContext(nullptr, &g));
    EXPECT_EQ(InvalidParameter, GdipScaleWorldTransform(g, 1, 1, GpMatrixOrder(2)));
    GdipDeletePen(pen);
}

TEST(GdiplusGraphics, DrawsIntoACairoContextThroughAnHdc) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
    cairo_t* cr = cairo_create(surface);
    // The HDC stands for the Cairo context, so a graphics created from it draws straight into the
    // surface of that context.
    HDC hdc = GdipCreateHdcForCairo(cr);
    ASSERT_NE(nullptr, hdc);
    GpGraphics* g = nullptr;
    ASSERT_EQ(Ok, GdipCreateFromHDC(hdc, &g));
    Solid red(0x80ff0000);
    GdipFillRectangle(g, red(), 2, 2, 4, 4);
    // Taken down in the reverse order of creation: the graphics draws through the HDC, and the HDC
    // through the Cairo context, so each has to go before the one it uses.
    GdipDeleteGraphics(g);
    GdipReleaseHdcForCairo(hdc);
    cairo_destroy(cr);
    // Cairo wants a flush before the pixels of a surface are read directly, so that pending
    // drawing has reached memory.
    cairo_surface_flush(surface);
    const auto* data = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface));
    // The stride is given in bytes, and a pixel takes 4, so the division gives the step from row
    // to row in pixels. It may be more than the width, so 8 must not be assumed.
    const int stride = cairo_image_surface_get_stride(surface) / 4;
    EXPECT_EQ(0u, data[1 * stride + 1]);
    // Cairo's ARGB32 is premultiplied, so the half-transparent red is stored as 128 in both alpha
    // and red.
    EXPECT_EQ(0x80800000u, data[3 * stride + 3]) << ArgbText(data[3 * stride + 3]);
    cairo_surface_destroy(surface);
    EXPECT_EQ(nullptr, GdipCreateHdcForCairo(nullptr));
}

// Coordinates that are not numbers or far out of range draw nothing sensible but never fault.
TEST(GdiplusGraphics, WildCoordinatesDoNotFault) {
    const REAL nan = std::numeric_limits<REAL>::quiet_NaN();
    const REAL inf = std::numeric_limits<REAL>::infinity();
    // The last two are finite but close to the largest float, about 3.4e38, so adding or doubling
    // them overflows to infinity inside the calculations, past any check made on the arguments
    // alone.
    const REAL values[] = {nan, inf, -inf, 3e38f, -3e38f};
    TestCanvas canvas(16, 16);
    GpGraphics* g = canvas.Graphics();
    GpSolidFill* brush = nullptr;
    GdipCreateSolidFill(0xff000000, &brush);
    GpPen* pen = nullptr;
    GdipCreatePen1(0xff000000, 2, UnitWorld, &pen);
    for (REAL v : values) {
        // Status values are ignored in this loop, because a call may either refuse such a value or
        // accept it. What counts is that it returns.
        GdipSetClipRect(g, v, 0, 8, v, CombineModeIntersect);
        GdipFillRectangle(g, AsBrush(brush), v, 1, 4, 4);
        // Takes the clip away again; it could otherwise hide the drawing that follows, which would
        // then be tested less.
        GdipResetClip(g);
        GdipDrawLine(g, pen, 0, v, v, 4);
        // The wild value goes into the pen width as well, and the width returns to 2 after the
        // ellipse so that the next round starts with a normal pen.
        GdipSetPenWidth(pen, v);
        GdipDrawEllipse(g, pen, 1, 1, v, 5);
        GdipSetPenWidth(pen, 2);
        GpPath* path = nullptr;
        GdipCreatePath(FillModeWinding, &path);
        GdipAddPathEllipse(path, 0, 0, v, 10);
        GpPathGradient* gradient = nullptr;
        // The gradient is used and deleted only if it was created, since a path with such points
        // may be refused.
        if (GdipCreatePathGradientFromPath(path, &gradient) == Ok) {
            GdipFillPath(g, AsBrush(gradient), path);
            GdipDeleteBrush(AsBrush(gradient));
        }
        GpRegion* region = nullptr;
        GdipCreateRegionPath(path, &region);
        GdipSetClipRegion(g, region, CombineModeReplace);
        GdipFillRectangle(g, AsBrush(brush), 0, 0, 16, 16);
        GdipResetClip(g);
        GdipDeleteRegion(region);
        GdipDeletePath(path);
        GdipScaleWorldTransform(g, v, 1, MatrixOrderPrepend);
        GdipFillRectangle(g, AsBrush(brush), 0, 0, 4, 4);
        // A wild scale would stay in the transform and affect all later rounds, and also the final
        // check.
        GdipResetWorldTransform(g);
    }
    // Still drawing afterwards.
    GdipGraphicsClear(g, 0);
    // A plain fill after all the wild values has to give solid black, which shows that no error
    // state, clip or transform was left behind.
    GdipFillRectangle(g, AsBrush(brush), 0, 0, 16, 16);
    EXPECT_EQ(0xff000000u, canvas.Pixel(8, 8));
    GdipDeletePen(pen);
    GdipDeleteBrush(AsBrush(brush));
}

} // namespace
} // namespace zf
