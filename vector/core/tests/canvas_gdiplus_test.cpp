// The GDI+ canvas, its brushes and pens, the object layer and the binding: pictures drawn headless into kit
// bitmaps compared with reviewed reference PNGs (read back with Cairo), and the canvas state, clipping,
// buffer and binding rules checked pixel by pixel.

#include <cairo/cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "testkit/reference_png.h"
#include "vector/core/bitmap.h"
#include "vector/core/brush.h"
#include "vector/core/brush_bitmap.h"
#include "vector/core/brush_links.h"
#include "vector/core/canvas_gdiplus.h"
#include "vector/core/color.h"
#include "vector/core/filter_gdiplus.h"
#include "vector/core/gdip_binding.h"
#include "vector/core/gdip_classes.h"
#include "vector/core/gradient.h"
#include "vector/core/positions.h"

namespace zf {
namespace {

using testkit::ArgbText;

// Compares the bitmap with the reviewed tests/data/<name>.png within tolerance per channel.
::testing::AssertionResult MatchesReference(const TvxBitmap& bitmap, const std::string& name,
                                            int tolerance = 3) {
    // The row stride is passed as Width * 4, four bytes a pixel with no padding between rows, so a
    // 100 pixel wide bitmap gives 400 bytes a row.
    return testkit::MatchesReferencePng(bitmap.Bits(), bitmap.Width(), bitmap.Height(), bitmap.Width() * 4,
                                        std::string(ZF_TEST_DATA) + "/" + name + ".png", tolerance);
}

// Fills the caller's path and hands the same pointer back, so it can be built inside a call. The
// apex is at (5, 0) over a base at y = 10, which makes the bounds a 10 x 10 square that fits a
// target rectangle with easy numbers.
TvxPathData* Triangle(TvxPathData* path) {
    path->MoveTo({0, 10});
    path->LineTo({5, 0});
    path->LineTo({10, 10});
    path->ClosePath();
    return path;
}

// A 10 x 10 bitmap of four 5 x 5 squares: red, green / blue, opaque white.
Owned<TvxBitmap> Checker() {
    // All four colours are opaque, so their premultiplied and plain values are the same and tests
    // can compare pixels exactly.
    auto bitmap = MakeOwned<TvxBitmap>(10, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            bitmap->SetPixels(x, y,
                              y < 5 ? (x < 5 ? 0xFFFF0000 : 0xFF00FF00) : (x < 5 ? 0xFF0000FF : 0xFFFFFFFF));
    return bitmap;
}

// Gives each test a fresh 100 x 50 bitmap with a canvas drawing straight into it, so a test draws
// through FCanvas and reads the result from FBitmap with no flush between. The canvas works on a
// raw pointer to the bitmap, which must therefore outlive it.
class CanvasGdiPlusTest : public ::testing::Test {
protected:
    // Runs once before the suite's first SetUp, because the canvas can only get a GDI+ image over
    // its bitmap when the GDI+ entries are bound.
    static void SetUpTestSuite() { InitGdiPlus(); }

    void SetUp() override {
        FBitmap = MakeOwned<TvxBitmap>(100, 50);
        FCanvas.reset(Create<TvxCanvasGdiPlus>(FBitmap.get()));
        // The identity matrix makes one canvas unit one pixel, on which the pixel positions in the
        // tests rest.
        FCanvas->SetMatrix(IdentityMatrix);
        // Without an image over the bitmap the drawing calls would do nothing, and the tests that
        // expect 0 would pass for the wrong reason; stopping here prevents that.
        ASSERT_NE(TvxCanvasGdiPlus::GPBitmap(FBitmap.get()), nullptr) << "no GDI+ image over the bitmap";
    }
    void TearDown() override {
        // The canvas goes before the bitmap it draws into. The members are declared in the order
        // that gives the same sequence if they are destroyed without this call.
        FCanvas.reset();
        FBitmap.reset();
    }

    // Sets the style as well as the colour, since an earlier step of a test may have left the fill
    // as a gradient or a bitmap.
    void SolidFill(TvxColor color) {
        FCanvas->Fill()->SetStyle(vxBrushSolid);
        FCanvas->Fill()->SetSolidColor(color);
    }
    void SolidStroke(TvxColor color, float thickness) {
        FCanvas->Stroke()->SetStyle(vxBrushSolid);
        FCanvas->Stroke()->SetSolidColor(color);
        FCanvas->SetStrokeThickness(thickness);
    }
    // Both radii are 0, which yields square corners even though all corners are named, so the
    // filled pixels follow from the rectangle alone.
    void FillPlain(const TvxRect& r, float opacity = 1) {
        FCanvas->FillRect(r, 0, 0, AllCorners, opacity, vxCornerRound);
    }
    // Reads the premultiplied ARGB value from the bitmap itself. A result of 0 means that nothing
    // has been painted there.
    TvxColor Pixel(int x, int y) const { return FBitmap->Pixels(x, y); }

    Owned<TvxBitmap> FBitmap;
    Owned<TvxCanvasGdiPlus> FCanvas;
};

// --- pictures against reviewed references --------------------------------------------------------------

TEST_F(CanvasGdiPlusTest, RoundedRectTriangleAndLinearGradient) {
    SolidFill(0xFF2E6FD8);
    // The corner arc is centred on (14, 14) with radius 10. The middle of pixel (4, 4) lies about
    // 13.4 from there, outside the arc, which is why that pixel is expected to stay 0 below.
    FCanvas->FillRect({4, 4, 44, 46}, 10, 10, AllCorners, 1, vxCornerRound);

    SolidStroke(0xFF101010, 2);
    auto triangle = MakeOwned<TvxPathData>();
    // The path is fitted into the given rectangle, so the triangle's own 10 x 10 coordinates do
    // not matter for where it lands.
    FCanvas->DrawPath(Triangle(triangle.get()), {50, 4, 96, 28}, 1);

    // Red at 0.2 to yellow at 0.8 across the rectangle: flat ends from the added end stops.
    TvxBrush* fill = FCanvas->Fill();
    fill->SetStyle(vxBrushGradient);
    // Drops the points the gradient already has; otherwise they would mix with the two added here.
    fill->Gradient()->Points()->Clear();
    vxAddGradientPoint(fill->Gradient(), 0xFFE02020, 0.2f);
    vxAddGradientPoint(fill->Gradient(), 0xFFF0E000, 0.8f);
    FCanvas->FillRect({0, 32, 100, 48}, 0, 0, AllCorners, 1, vxCornerRound);

    EXPECT_TRUE(MatchesReference(*FBitmap, "canvas_gdiplus_basic"));
    // Inside the rounded rectangle; its cut-off corner stays empty.
    EXPECT_EQ(Pixel(24, 20), 0xFF2E6FD8u);
    EXPECT_EQ(Pixel(4, 4), 0u);
    // The gradient's flat ends come from the stops added at 0 and 1.
    EXPECT_EQ(Pixel(5, 40), 0xFFE02020u);
    // The stops lie at x = 0.2 * 100 = 20 and 0.8 * 100 = 80, so x = 5 and x = 15 are still in the
    // flat red part and x = 95 is in the flat yellow one.
    EXPECT_EQ(Pixel(15, 40), 0xFFE02020u);
    EXPECT_EQ(Pixel(95, 40), 0xFFF0E000u);
}

TEST_F(CanvasGdiPlusTest, RadialGradientIsAPathGradient) {
    TvxBrush* fill = FCanvas->Fill();
    fill->SetStyle(vxBrushGradient);
    fill->Gradient()->SetStyle(vxRadialGradient);
    fill->Gradient()->Points()->Clear();
    // Position 0 lies on the ellipse, 1 at its centre.
    vxAddGradientPoint(fill->Gradient(), 0xFF102080, 0);
    vxAddGradientPoint(fill->Gradient(), 0xFFFFFFFF, 1);
    FCanvas->FillEllipse({25, 0, 75, 50}, 1);

    EXPECT_TRUE(MatchesReference(*FBitmap, "canvas_gdiplus_path_gradient"));
    // The ellipse has a vertical radius of 25. The middle of pixel (50, 2) is 22.5 from the
    // centre, at position 1 - 22.5 / 25 = 0.1, where red is about 16 + 0.1 * 239 = 40. The limits
    // of 80 and 240 leave room for rasterising differences.
    const TvxColor centre = Pixel(50, 25), rim = Pixel(50, 2);
    EXPECT_GT(vxBlueComponent(centre), 240) << ArgbText(centre);
    EXPECT_GT(vxRedComponent(centre), 240) << ArgbText(centre);
    EXPECT_LT(vxRedComponent(rim), 80) << ArgbText(rim);
    EXPECT_EQ(Pixel(10, 25), 0u);
}

TEST_F(CanvasGdiPlusTest, DashedPenWithRoundCaps) {
    // The thickness also sets the scale of the dash array and of the caps, so changing 6 moves all
    // the positions checked below.
    SolidStroke(0xFF000000, 6);
    FCanvas->SetStrokeCap(vxCapRound);
    FCanvas->SetStrokeDash(vxDashCustom);
    FCanvas->SetStrokeDashArray({2, 3}); // in pen widths: dashes of 12, gaps of 18
    FCanvas->DrawLine({10, 25}, {90, 25}, 1);

    EXPECT_TRUE(MatchesReference(*FBitmap, "canvas_gdiplus_dash"));
    // The first dash runs over 10..22, the second over 40..52; round caps reach 3 beyond each end.
    EXPECT_EQ(vxAlphaComponent(Pixel(16, 25)), 255);
    // Round ends: the dash's corner is cut where its middle is full.
    EXPECT_LT(vxAlphaComponent(Pixel(10, 22)), vxAlphaComponent(Pixel(16, 22)));
    // With its caps the first dash covers 7..25 and the second 37..55. So x = 5 lies before the
    // first cap, and x = 31 is in the middle of the 12 pixels that remain of the 18 wide gap.
    EXPECT_EQ(Pixel(5, 25), 0u);
    EXPECT_EQ(Pixel(31, 25), 0u) << "gap between dashes";
    EXPECT_EQ(vxAlphaComponent(Pixel(46, 25)), 255);
    EXPECT_EQ(Pixel(16, 20), 0u) << "thickness 6 about y = 25";
}

TEST_F(CanvasGdiPlusTest, TextureBrushStretchesAndTiles) {
    Owned<TvxBitmap> checker = Checker();
    TvxBrush* fill = FCanvas->Fill();
    fill->SetStyle(vxBrushBitmap);
    fill->Bitmap()->SetBitmap(checker.get());
    // Textures start at the world origin: stretched, the bitmap covers the rectangle at the origin once.
    fill->Bitmap()->SetWrapMode(vxWrapTileStretch);
    // The 10 x 10 checker grows five times, so each square covers 25 x 25 pixels. The samples at
    // 10 and 40 keep clear of the seam at 25, where resampling blends the colours.
    FillPlain({0, 0, 50, 50});
    fill->Bitmap()->SetWrapMode(vxWrapTile); // tiles of 1.2 times the bitmap's size
    // Tiles of 12 pixels counted from x = 0 put this rectangle's left edge inside the tile at
    // 48..60. The first whole tile starts at 60, and that one is sampled below.
    FillPlain({50, 0, 100, 50});

    EXPECT_TRUE(MatchesReference(*FBitmap, "canvas_gdiplus_texture"));
    EXPECT_EQ(Pixel(10, 10), 0xFFFF0000u);
    EXPECT_EQ(Pixel(40, 10), 0xFF00FF00u);
    EXPECT_EQ(Pixel(10, 40), 0xFF0000FFu);
    EXPECT_EQ(Pixel(40, 40), 0xFFFFFFFFu);
    // The tile at 60..72: red over 60..66, green over 66..72, blue below the red.
    EXPECT_EQ(Pixel(63, 3), 0xFFFF0000u);
    EXPECT_EQ(Pixel(69, 3), 0xFF00FF00u);
    EXPECT_EQ(Pixel(63, 9), 0xFF0000FFu);
}

TEST_F(CanvasGdiPlusTest, TextureBrushFadesWithTheOpacity) {
    Owned<TvxBitmap> checker = Checker();
    TvxBrush* fill = FCanvas->Fill();
    fill->SetStyle(vxBrushBitmap);
    fill->Bitmap()->SetBitmap(checker.get());
    fill->Bitmap()->SetWrapMode(vxWrapTileStretch);
    // Half opacity gives an alpha of 0.5 * 255, about 128, and premultiplying brings a full colour
    // channel down to the same value. The tolerance of 2 allows for rounding in the blend.
    FillPlain({0, 0, 50, 50}, 0.5f);
    // Premultiplied half red and half white.
    const TvxColor red = Pixel(10, 10), white = Pixel(40, 40);
    EXPECT_NEAR(vxAlphaComponent(red), 128, 2) << ArgbText(red);
    EXPECT_NEAR(vxRedComponent(red), 128, 2) << ArgbText(red);
    EXPECT_EQ(vxGreenComponent(red), 0) << ArgbText(red);
    EXPECT_NEAR(vxAlphaComponent(white), 128, 2) << ArgbText(white);
    EXPECT_NEAR(vxBlueComponent(white), 128, 2) << ArgbText(white);
}

TEST_F(CanvasGdiPlusTest, TextureBrushMirrorsEveryOtherTile) {
    Owned<TvxBitmap> checker = Checker();
    TvxBrush* fill = FCanvas->Fill();
    fill->SetStyle(vxBrushBitmap);
    fill->Bitmap()->SetBitmap(checker.get());
    fill->Bitmap()->SetWrapMode(vxWrapTileOriginal);
    // Tiles keep the bitmap's 10 pixels here, so the rectangle holds five across and five down,
    // enough to see both the mirrored and the repeated ones.
    FillPlain({0, 0, 50, 50});
    EXPECT_EQ(Pixel(2, 2), 0xFFFF0000u);
    EXPECT_EQ(Pixel(7, 2), 0xFF00FF00u);
    // The next tile is mirrored across: green first.
    EXPECT_EQ(Pixel(12, 2), 0xFF00FF00u);
    EXPECT_EQ(Pixel(17, 2), 0xFFFF0000u);
    // Mirrored across only: the row below repeats the row above, and the third tile is the first again.
    EXPECT_EQ(Pixel(22, 12), 0xFFFF0000u);
    EXPECT_EQ(Pixel(22, 17), 0xFF0000FFu);
    // Pixel (12, 17) is at offset (2, 7) in a mirrored tile. Across, offset 2 reads from the right
    // half; down, offset 7 stays in the lower half, which gives the white square.
    EXPECT_EQ(Pixel(12, 17), 0xFFFFFFFFu);
}

TEST_F(CanvasGdiPlusTest, ClipRegionOfRectanglesAndExclusion) {
    // The two rectangles form a union: drawing shows inside either one, and the exclusion below
    // then cuts a hole out of that union.
    FCanvas->SetClipRects({{0, 0, 40, 20}, {60, 30, 100, 50}});
    FCanvas->ExcludeClipRect({10, 5, 20, 15});
    SolidFill(0xFF00A050);
    FCanvas->FillEllipse({0, 0, 100, 50}, 1);

    EXPECT_TRUE(MatchesReference(*FBitmap, "canvas_gdiplus_clip"));
    EXPECT_EQ(Pixel(30, 15), 0xFF00A050u);
    // This point lies inside both the ellipse and the first clip rectangle, so only the exclusion
    // can have kept it empty.
    EXPECT_EQ(Pixel(15, 10), 0u) << "excluded";
    EXPECT_EQ(Pixel(50, 25), 0u) << "between the clip rectangles";
    EXPECT_EQ(Pixel(80, 40), 0xFF00A050u);

    // The ellipse's centre was hidden between the two clip rectangles; drawing the same ellipse
    // again after the reset must reach it.
    FCanvas->ResetClipRect();
    FCanvas->FillEllipse({0, 0, 100, 50}, 1);
    EXPECT_EQ(Pixel(50, 25), 0xFF00A050u);
}

TEST_F(CanvasGdiPlusTest, LinearGradientPointsScaleWithRightAndBottom) {
    TvxBrush* fill = FCanvas->Fill();
    fill->SetStyle(vxBrushGradient);
    fill->Gradient()->Points()->Clear();
    vxAddGradientPoint(fill->Gradient(), 0xFF000000, 0);
    vxAddGradientPoint(fill->Gradient(), 0xFFFFFFFF, 1);
    // From x = 0 to x = 40 for a rectangle at the origin ...
    FillPlain({0, 0, 40, 10});
    // The middle of pixel 20 is at 20.5, so the value is 20.5 / 40 * 255, about 131.
    EXPECT_NEAR(vxRedComponent(Pixel(20, 5)), 131, 4) << ArgbText(Pixel(20, 5));
    // ... but from Left + Right * 0 = 50 to Left + Right * 1 = 150 for one at 50: half way at its right edge.
    FillPlain({50, 20, 100, 30});
    EXPECT_LT(vxRedComponent(Pixel(51, 25)), 10);
    // The gradient line runs from 50 to 150 here, so the middle of pixel 99 is at 49.5 / 100 of
    // the way and gives about 126. A gradient that ended at the rectangle's right edge would be
    // almost white at this point.
    EXPECT_NEAR(vxRedComponent(Pixel(99, 25)), 126, 4) << ArgbText(Pixel(99, 25));
}

TEST_F(CanvasGdiPlusTest, ResourceBrushTakesOverTheResourcesSettings) {
    auto resourceObject = MakeOwned<TComponent>(nullptr);
    auto resourceBrush = MakeOwned<TvxBrush>(vxBrushSolid, 0xFF00FF00);
    TvxBrushLinkHooks hooks;
    // The hook turns a resource object into its brush and answers null for any other object, so
    // the fill below can get its green only by way of this link.
    hooks.Brush = [&](TComponent* object) {
        return object == resourceObject.get() ? resourceBrush.get() : nullptr;
    };
    SetBrushLinkHooks(hooks);
    // The pointer is kept across the drawing call on purpose: the brush object stays the same one
    // and takes over the settings in place, which the checks after the fill read through it.
    TvxBrush* fill = FCanvas->Fill();
    fill->SetStyle(vxBrushResource);
    fill->Resource()->SetResource(resourceObject.get());
    FillPlain({0, 0, 10, 10});
    EXPECT_EQ(Pixel(5, 5), 0xFF00FF00u);
    // The canvas's own fill now is the resource's brush.
    EXPECT_EQ(fill->Style(), vxBrushSolid);
    EXPECT_EQ(fill->SolidColor(), 0xFF00FF00u);
    // The hook captures this test's locals by reference and is held outside the canvas, so it has
    // to be taken out before those locals go away.
    SetBrushLinkHooks({});
}

TEST_F(CanvasGdiPlusTest, VisualBrushPaintsTheObjectInsideTheArea) {
    auto visual = MakeOwned<TComponent>(nullptr);
    // The hook records each call, so that the test can check how often the canvas asks for
    // painting and with which area and opacity.
    std::vector<TvxRect> areas;
    std::vector<float> opacities;
    TvxCanvasGdiPlusHooks hooks;
    hooks.PaintVisual = [&](TComponent* object, TvxCanvas* canvas, const TvxRect& area, float opacity) {
        EXPECT_EQ(object, visual.get());
        EXPECT_EQ(canvas, FCanvas.get());
        areas.push_back(area);
        opacities.push_back(opacity);
        // An object paints with brushes of its own, everywhere it likes.
        canvas->Fill()->SetStyle(vxBrushSolid);
        // These settings differ from the canvas's own on purpose: a fill, stroke colour or
        // thickness that was not restored shows up in the checks after the call.
        canvas->Fill()->SetSolidColor(0xFFFF0000);
        canvas->Stroke()->SetSolidColor(0xFF0000FF);
        canvas->SetStrokeThickness(9);
        // Fills the whole bitmap, far past the area it was given, so that the clip set by the
        // canvas alone decides which pixels turn red.
        canvas->FillRect({0, 0, 100, 50}, 0, 0, AllCorners, 1, vxCornerRound);
    };
    SetCanvasGdiPlusHooks(hooks);
    SolidStroke(0xFF000000, 1);
    FCanvas->Fill()->SetStyle(vxBrushVisual);
    FCanvas->Fill()->Visual()->SetVisualObject(visual.get());

    FCanvas->FillRect({10, 10, 40, 40}, 0, 0, AllCorners, 0.75f, vxCornerRound);
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas[0], (TvxRect{10, 10, 40, 40}));
    EXPECT_EQ(opacities[0], 0.75f);
    // The pixel is fully opaque although the opacity was 0.75: the canvas passes the opacity to
    // the hook and does not apply it itself, and this hook paints with 1.
    EXPECT_EQ(Pixel(20, 20), 0xFFFF0000u);
    EXPECT_EQ(Pixel(5, 5), 0u) << "clipped to the area";
    EXPECT_EQ(Pixel(60, 20), 0u);
    // The canvas's brushes and stroke settings come back.
    EXPECT_EQ(FCanvas->Fill()->Style(), vxBrushVisual);
    EXPECT_EQ(FCanvas->Stroke()->SolidColor(), 0xFF000000u);
    EXPECT_EQ(FCanvas->StrokeThickness(), 1);

    // Through a path the clip is the path itself: the ellipse leaves its rectangle's corners alone.
    FCanvas->FillEllipse({50, 0, 100, 50}, 1);
    ASSERT_EQ(areas.size(), 2u);
    EXPECT_EQ(Pixel(75, 25), 0xFFFF0000u);
    EXPECT_EQ(Pixel(51, 1), 0u);
    EXPECT_EQ(Pixel(30, 45), 0u);
    SetCanvasGdiPlusHooks({});
}

TEST_F(CanvasGdiPlusTest, ThumbnailScalesTheTransform) {
    Owned<TvxBitmap> checker = Checker();
    // The width limit gives a scale of 20 / 10 = 2 and the height limit 999 / 10 = 99.9. The
    // smaller one counts, so the thumbnail covers 20 x 20 pixels and x = 25 stays empty.
    FCanvas->DrawThumbnail(checker.get(), 20, 999);
    EXPECT_EQ(Pixel(5, 5), 0xFFFF0000u);
    EXPECT_EQ(Pixel(15, 5), 0xFF00FF00u);
    EXPECT_EQ(Pixel(5, 15), 0xFF0000FFu);
    EXPECT_EQ(Pixel(25, 5), 0u);
    // The scale stays: a 4 x 4 rectangle now covers 8 x 8.
    SolidFill(0xFF000000);
    FillPlain({10, 10, 14, 14});
    // With the scale of 2 the rectangle 10..14 lands on 20..28, so (27, 27) is its last pixel. It
    // would stay empty if the scale had been undone after the thumbnail.
    EXPECT_EQ(Pixel(27, 27), 0xFF000000u);
}

// --- shapes -----------------------------------------------------------------------------------------------

TEST_F(CanvasGdiPlusTest, CornerRadiiAreLimitedAndZeroRadiiFillPlainRectangles) {
    SolidFill(0xFF000000);
    // Radii larger than half the size become half the width and half the height: an ellipse.
    FCanvas->FillRect({0, 0, 40, 20}, 100, 100, AllCorners, 1, vxCornerRound);
    EXPECT_EQ(Pixel(1, 1), 0u);
    EXPECT_EQ(Pixel(20, 1), 0xFF000000u);
    EXPECT_EQ(Pixel(1, 10), 0xFF000000u);
    // Radii of exactly 0 with corners set: a plain rectangle, corners included.
    FCanvas->FillRect({50, 0, 90, 20}, 0, 0, AllCorners, 1, vxCornerRound);
    EXPECT_EQ(Pixel(50, 0), 0xFF000000u);
    // Only the top-left corner bevelled.
    FCanvas->FillRect({0, 25, 40, 50}, 10, 10, TvxCorners{vxCornerTopLeft}, 1, vxCornerBevel);
    // The bevel cuts along the line from (0, 35) to (10, 25), and (1, 26) lies on the corner's
    // side of it. The other corners stay square although the radii are 10, because they are not in
    // the corner set.
    EXPECT_EQ(Pixel(1, 26), 0u);
    EXPECT_EQ(Pixel(39, 26), 0xFF000000u);
    EXPECT_EQ(Pixel(1, 49), 0xFF000000u);
}

TEST_F(CanvasGdiPlusTest, PathsWithoutAreaDrawNothing) {
    SolidStroke(0xFF000000, 4);
    SolidFill(0xFF000000);
    auto line = MakeOwned<TvxPathData>();
    line->MoveTo({0, 0});
    line->LineTo({10, 0});
    // The path's bounds are 10 wide and 0 high, so there is no area to scale into the rectangle.
    // Drawing, filling and hit testing all have to give up on it, even with a pen 4 thick that
    // could show a line.
    FCanvas->DrawPath(line.get(), {0, 0, 100, 50}, 1);
    FCanvas->FillPath(line.get(), {0, 0, 100, 50}, 1);
    EXPECT_FALSE(FCanvas->PtInPath({5, 0}, {0, 0, 100, 50}, line.get()));
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x)
            ASSERT_EQ(Pixel(x, y), 0u) << x << "," << y;
}

TEST_F(CanvasGdiPlusTest, PtInPathFitsThePathIntoTheRectangle) {
    auto triangle = MakeOwned<TvxPathData>();
    Triangle(triangle.get());
    // The 10 x 10 triangle is scaled by 4, with its apex at (40, 10) and its base from 20 to 60 at
    // y = 50. At y = 12 it spans just 39..41, so x = 22 misses it.
    const TvxRect r{20, 10, 60, 50};
    EXPECT_TRUE(FCanvas->PtInPath({40, 40}, r, triangle.get()));
    EXPECT_FALSE(FCanvas->PtInPath({22, 12}, r, triangle.get()))
        << "inside the rectangle, outside the triangle";
    EXPECT_FALSE(FCanvas->PtInPath({5, 40}, r, triangle.get())) << "outside the rectangle";
}

TEST_F(CanvasGdiPlusTest, BitmapOpacityZeroDrawsNothingUnlessOpacityIsIgnored) {
    Owned<TvxBitmap> checker = Checker();
    const TvxRect src{0, 0, 10, 10};
    // With a last argument of 1 the opacity of 0 counts and nothing is drawn. The next call passes
    // 0 there, and the same opacity is then ignored and the bitmap drawn in full.
    FCanvas->DrawBitmap(checker.get(), src, {0, 0, 10, 10}, 0, false, 1);
    EXPECT_EQ(Pixel(2, 2), 0u);
    FCanvas->DrawBitmap(checker.get(), src, {0, 0, 10, 10}, 0, false, 0);
    EXPECT_EQ(Pixel(2, 2), 0xFFFF0000u);
    FCanvas->DrawBitmap(checker.get(), src, {20, 0, 30, 10}, 0.5f, false, 1);
    EXPECT_NEAR(vxAlphaComponent(Pixel(22, 2)), 128, 2);
}

// Replacing a part with a bitmap leaves exactly what drawing it over a cleared part leaves, whatever was
// there: half-transparent pixels, soft resampled edges and a rectangle reaching past the bitmap included.
TEST_F(CanvasGdiPlusTest, ReplacingWithABitmapEqualsDrawingItOverClearedPixels) {
    auto translucent = MakeOwned<TvxBitmap>(40, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) {
            // Setting bit 0x20 keeps the alpha at 32 or more, and each colour channel is a
            // fraction of the alpha, as premultiplied pixels require. At x = 10, y = 0 the alpha
            // is 130 | 32 = 162, with red 162 * 10 / 40 = 40, green 0 and blue 81.
            const uint32_t a = ((x * 13 + y * 7) & 0xFF) | 0x20;
            translucent->SetPixels(x, y, a << 24 | (a * x / 40) << 16 | (a * y / 20) << 8 | a / 2);
        }
    struct Case {
        TvxRect dst;
        bool highSpeed;
    } cases[] = {{{0, 0, 100, 50}, false}, {{5, 3, 17, 9}, false}, {{-7, 10, 33, 60}, false},
                 {{5, 3, 17, 9}, true},    {{60, -4, 140, 36}, true}};
    // Taken together the rectangles enlarge and shrink the bitmap, reach past all four edges of
    // the canvas and run with both settings of highSpeed.
    for (const Case& c : cases) {
        // A new bitmap for each case starts empty, so drawing on it with ordinary blending gives
        // the pixels that the replacement has to match.
        auto reference = MakeOwned<TvxBitmap>(100, 50);
        Owned<TvxCanvasGdiPlus> referenceCanvas{Create<TvxCanvasGdiPlus>(reference.get())};
        referenceCanvas->SetMatrix(IdentityMatrix);
        referenceCanvas->DrawBitmap(translucent.get(), {0, 0, 40, 20}, c.dst, 1, c.highSpeed, 1);
        // The opaque colour serves both halves of the check: inside, any trace of it left by
        // blending makes a pixel differ; outside, it shows that the pixel was left alone.
        FCanvas->Clear(0xFF123456);
        FCanvas->ReplaceWithBitmap(translucent.get(), {0, 0, 40, 20}, c.dst, c.highSpeed);
        int differing = 0, kept = 0;
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 100; ++x) {
                // The rectangles have whole-number edges, so each pixel is either fully inside or
                // fully outside and no partly covered border needs leaving out.
                const bool inside = x >= c.dst.Left && x < c.dst.Right && y >= c.dst.Top && y < c.dst.Bottom;
                if (inside) differing += Pixel(x, y) != reference->Pixels(x, y);
                else kept += Pixel(x, y) == 0xFF123456u;
            }
        // Only the part of the rectangle on the bitmap counts. For {-7, 10, 33, 60} that is 33 - 0
        // = 33 by 50 - 10 = 40, so 5000 - 1320 = 3680 pixels must keep the old colour.
        const int w = int(std::min(c.dst.Right, 100.f) - std::max(c.dst.Left, 0.f));
        const int h = int(std::min(c.dst.Bottom, 50.f) - std::max(c.dst.Top, 0.f));
        EXPECT_EQ(differing, 0) << "inside " << c.dst.Left << ", " << c.dst.Top;
        EXPECT_EQ(kept, 100 * 50 - w * h) << "outside " << c.dst.Left << ", " << c.dst.Top;
    }
    // The canvas blends again afterwards.
    FCanvas->Clear(0xFF0000FF);
    FCanvas->DrawBitmap(translucent.get(), {0, 0, 40, 20}, {0, 0, 40, 20}, 1, true, 1);
    // The source alpha at (0, 0) is 32. Blending over opaque blue gives 255, while a canvas still
    // in replacing mode would leave 32.
    EXPECT_EQ(vxAlphaComponent(Pixel(0, 0)), 0xFF) << "drawn over the blue, not in place of it";
}

// --- canvas state -----------------------------------------------------------------------------------------

TEST_F(CanvasGdiPlusTest, RestoreBringsBackStrokeDashBrushesAndClip) {
    SolidStroke(0xFF000000, 2);
    const int state = FCanvas->SaveCanvas();
    ASSERT_EQ(state, 0);
    FCanvas->SetStrokeDash(vxDashDash);
    FCanvas->SetStrokeThickness(5);
    FCanvas->Stroke()->SetSolidColor(0xFFFF0000);
    // The line drawn after restoring is at y = 30, outside this 10 x 10 clip, so it would not
    // appear at all if the clip survived.
    FCanvas->IntersectClipRect({0, 0, 10, 10});
    FCanvas->RestoreCanvas(state);

    EXPECT_EQ(FCanvas->StrokeDash(), vxDashSolid);
    EXPECT_TRUE(FCanvas->StrokeDashArray().empty());
    EXPECT_EQ(FCanvas->StrokeThickness(), 2);
    EXPECT_EQ(FCanvas->Stroke()->SolidColor(), 0xFF000000u);
    // The next outline is solid and unclipped.
    FCanvas->DrawLine({0, 30}, {100, 30}, 1);
    // The ends are left out so that only the line's body counts. A leftover dash pattern would
    // show as gaps in the alpha along the row.
    for (int x = 2; x < 98; ++x)
        ASSERT_EQ(vxAlphaComponent(Pixel(x, 30)), 255) << x;
}

TEST_F(CanvasGdiPlusTest, SlotsAreReusedAndBadIndexesIgnored) {
    EXPECT_EQ(FCanvas->SaveCanvas(), 0);
    EXPECT_EQ(FCanvas->SaveCanvas(), 1);
    // Two slots exist at this point, 0 and 1, so -1 and 2 lie just outside the range on either
    // side. Both calls must leave the saved slots as they are.
    FCanvas->RestoreCanvas(-1);
    FCanvas->RestoreCanvas(2);
    FCanvas->RestoreCanvas(0);
    FCanvas->RestoreCanvas(0); // a free slot: nothing
    // Restoring slot 0 freed it, and the next save takes it again instead of adding a third. The
    // list stays at two because slot 1 is still held.
    EXPECT_EQ(FCanvas->SaveCanvas(), 0);
    EXPECT_EQ(FCanvas->SaveStates().size(), 2u);
    // Slots left saved are freed with the canvas (the sanitizer sees a leak otherwise).
}

TEST_F(CanvasGdiPlusTest, RestoreSetsTheLastMatrixWithoutMultipliedOnes) {
    TvxMatrix shift = IdentityMatrix;
    shift.m31 = 50;
    FCanvas->SetMatrix(shift);
    TvxMatrix down = IdentityMatrix;
    down.m32 = 20;
    FCanvas->MultyMatrix(down);
    // MultyMatrix changes where things are drawn but not the matrix the canvas reports, which
    // stays the one from SetMatrix. That reported matrix is what a restore puts back.
    EXPECT_EQ(FCanvas->Matrix(), shift);
    SolidFill(0xFF000000);
    FillPlain({0, 0, 4, 4});
    EXPECT_EQ(Pixel(51, 21), 0xFF000000u) << "both transforms apply before restoring";

    // The state is saved while the multiplied shift is in force, yet restoring it does not bring
    // that shift back. Code that multiplies and then saves and restores has to multiply again.
    const int state = FCanvas->SaveCanvas();
    FCanvas->RestoreCanvas(state);
    FillPlain({0, 0, 4, 4});
    // The first rectangle was painted at y = 20..24, so this pixel was still empty before the
    // second fill and can only come from it.
    EXPECT_EQ(Pixel(51, 1), 0xFF000000u) << "only the set matrix after restoring";
}

TEST_F(CanvasGdiPlusTest, EmptyClipListHidesEverythingUntilRestored) {
    SolidFill(0xFF000000);
    const int state = FCanvas->SaveCanvas();
    // An empty list means that nothing is visible, not that there is no clip. The state saved just
    // before is the way back to drawing.
    FCanvas->SetClipRects({});
    FillPlain({0, 0, 100, 50});
    EXPECT_EQ(Pixel(50, 25), 0u);
    FCanvas->RestoreCanvas(state);
    FillPlain({0, 0, 100, 50});
    EXPECT_EQ(Pixel(50, 25), 0xFF000000u);
}

// --- bitmap images and the buffered canvas ----------------------------------------------------------------

TEST_F(CanvasGdiPlusTest, BitmapImageFollowsTheBitmapsPixels) {
    // The same address from both sides shows that the image works on the bitmap's own pixel block
    // and not on a copy.
    EXPECT_EQ(TvxCanvasGdiPlus::GetBitmapScanline(FBitmap.get(), 1), FBitmap->Scanline(1));
    EXPECT_EQ(TvxCanvasGdiPlus::GetBitmapScanline(FBitmap.get(), 50), nullptr);
    EXPECT_EQ(TvxCanvasGdiPlus::GetBitmapScanline(FBitmap.get(), -1), nullptr);

    // Resizing replaces the pixel block: the bitmap releases its image and the next one has the new size.
    FCanvas.reset();
    FBitmap->SetSize(30, 20);
    EXPECT_EQ(FBitmap->Handle(), 0);
    // Resizing leaves the handle at 0, so the image has to be made again before GPBitmap can
    // return one.
    TvxCanvasGdiPlus::CreateGPBitmap(FBitmap.get());
    TGPBitmap* image = TvxCanvasGdiPlus::GPBitmap(FBitmap.get());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetWidth(), 30u);
    EXPECT_FALSE(FBitmap->NeedUpdate());
    FBitmap.reset(); // releases the image through OnReleaseHandle
}

TEST(CanvasGdiPlusBitmapTest, TheBitmapsOwnCanvasIsMadeAnewAfterResizing) {
    InitGdiPlus();
    // The default class is a global that decides which canvas a bitmap makes for itself. It is
    // kept here and put back at the end, so that other tests see the former value.
    const TvxCanvasClass saved = DefaultCanvasClass;
    DefaultCanvasClass = CanvasClassOf<TvxCanvasGdiPlus>();
    {
        auto bitmap = MakeOwned<TvxBitmap>(20, 10);
        TvxCanvas* canvas = bitmap->Canvas();
        canvas->Fill()->SetSolidColor(0xFF123456);
        canvas->FillRect({0, 0, 20, 10}, 0, 0, AllCorners, 1, vxCornerRound);
        EXPECT_EQ(bitmap->Pixels(3, 3), 0xFF123456u);
        // A new pixel block frees the image and the canvas over the old one.
        bitmap->SetSize(30, 30);
        // The canvas must be fetched again: the pointer from before SetSize refers to an object
        // that has been freed.
        canvas = bitmap->Canvas();
        canvas->Clear(0xFF00FF00);
        // Pixel (29, 29) exists only in the enlarged bitmap, so it proves that the new canvas
        // covers the new pixel block.
        EXPECT_EQ(bitmap->Pixels(29, 29), 0xFF00FF00u);
        // A bitmap canvas clears straight into the bitmap's pixels.
        canvas->ClearRect({0, 0, 2, 2}, 0x01020304);
        EXPECT_EQ(bitmap->Pixels(1, 1), 0x01020304u);
        EXPECT_EQ(bitmap->Pixels(2, 2), 0xFF00FF00u);
    }
    DefaultCanvasClass = saved;
}

TEST(CanvasGdiPlusBufferTest, DrawsIntoItsBufferAndFlushesParts) {
    InitGdiPlus();
    // Made from a size instead of a bitmap, the canvas owns its pixel buffer, and its contents
    // reach a window only through the flush calls below.
    Owned<TvxCanvasGdiPlus> canvas(Create<TvxCanvasGdiPlus>(40, 20));
    ASSERT_NE(canvas->Graphics(), nullptr);
    ASSERT_NE(canvas->BufferBits(), nullptr);
    EXPECT_NE(canvas->Handle(), 0u);
    canvas->SetMatrix(IdentityMatrix);
    canvas->Fill()->SetSolidColor(0xFF0000FF);
    // The buffer is read as rows of 40 pixels with no padding, so pixel (x, y) is at index y * 40
    // + x and the last one at 19 * 40 + 39 = 799.
    const auto* bits = static_cast<const uint32_t*>(canvas->BufferBits());
    canvas->Clear(0xFFFFFFFF);
    EXPECT_EQ(bits[19 * 40 + 39], 0xFFFFFFFFu);
    canvas->FillRect({0, 0, 40, 20}, 0, 0, AllCorners, 1, vxCornerRound);
    EXPECT_EQ(bits[5 * 40 + 5], 0xFF0000FFu);
    // Written as it is, premultiplied or not, with no blending.
    canvas->ClearRect({2.7f, 1.2f, 4.5f, 2.5f}, 0x80FF0000);
    // Left and Top are cut down to whole pixels, 2.7 to 2 and 1.2 to 1. With Right at 4 and Bottom
    // at 2 the cleared part is just the pixels (2, 1) and (3, 1).
    EXPECT_EQ(bits[1 * 40 + 2], 0x80FF0000u);
    EXPECT_EQ(bits[1 * 40 + 3], 0x80FF0000u);
    EXPECT_EQ(bits[1 * 40 + 4], 0xFF0000FFu) << "Right rounds half to even: 4.5 -> 4";
    EXPECT_EQ(bits[2 * 40 + 2], 0xFF0000FFu) << "Bottom rounds half to even: 2.5 -> 2";

    // A Cairo image stands in for the window. Cairo creates it cleared to 0, so any value other
    // than 0 later on must have been copied there.
    cairo_surface_t* window = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 60, 30);
    cairo_t* dc = cairo_create(window);
    // The part is widened to whole pixels, 10..21 by 5..9, and moved by (5, 5). Buffer pixel (10,
    // 5) therefore arrives at (15, 10), the position checked below.
    canvas->FlushBufferRect(5, 5, reinterpret_cast<TvxHandle>(dc), {10.7f, 5.2f, 20.1f, 8.9f});
    // Cairo needs this flush before the surface's memory is read directly, because drawing may
    // still be pending.
    cairo_surface_flush(window);
    const auto* target = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(window));
    // Cairo gives the stride in bytes and may pad rows, so it is turned into pixels here instead
    // of assuming a width of 60.
    const int stride = cairo_image_surface_get_stride(window) / 4;
    int copied = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x)
            if (target[y * stride + x]) ++copied;
    EXPECT_EQ(copied, 11 * 4) << "11 x 4 pixels from (10, 5)";
    EXPECT_EQ(target[10 * stride + 15], 0xFF0000FFu);
    canvas->FlushBuffer(0, 0, reinterpret_cast<TvxHandle>(dc));
    cairo_surface_flush(window);
    // The whole buffer is 40 x 20, so (39, 19) is the last pixel it reaches and (40, 20) must stay
    // untouched.
    EXPECT_EQ(target[19 * stride + 39], 0xFF0000FFu);
    EXPECT_EQ(target[20 * stride + 40], 0u);
    cairo_destroy(dc);
    cairo_surface_destroy(window);
}

TEST(CanvasGdiPlusBufferTest, ZeroSizeHasNoBufferUntilResized) {
    InitGdiPlus();
    Owned<TvxCanvasGdiPlus> canvas(Create<TvxCanvasGdiPlus>(0, 0));
    EXPECT_EQ(canvas->Graphics(), nullptr);
    EXPECT_EQ(canvas->BufferBits(), nullptr);
    // Without graphics there is no state to save, and -1 says so. RestoreCanvas ignores that
    // index, so a caller may pass it on unchecked.
    EXPECT_EQ(canvas->SaveCanvas(), -1);
    EXPECT_EQ(canvas->FontScale(), 1);
    // Neither a buffer nor a target exists here; the call has to return without touching either.
    canvas->FlushBuffer(0, 0, 0);
    // A height of 0 is raised to 1, so after a resize there is a buffer and graphics to draw with,
    // and saving hands out slot 0 again.
    canvas->ResizeBuffer(8, 0);
    EXPECT_EQ(canvas->Width(), 8);
    EXPECT_EQ(canvas->Height(), 1);
    EXPECT_TRUE(canvas->Resized());
    EXPECT_NE(canvas->Graphics(), nullptr);
    EXPECT_EQ(canvas->SaveCanvas(), 0);
}

TEST(CanvasGdiPlusKitStartTest, ChoosesTheGdiPlusClassesUnlessACanvasWasSet) {
    const TvxCanvasClass savedCanvas = DefaultCanvasClass;
    const TClass savedFilter = DefaultFilterClass;
    // The kit start chooses its canvas class when none is set, so the global is emptied first and
    // the choice can be seen.
    DefaultCanvasClass = nullptr;
    // Any value other than 1 would do: it shows that the kit start writes this setting and does
    // not merely leave it alone.
    CanvasHighSpeedQuality = 5;
    VxKitInitGdiPlus();
    EXPECT_EQ(DefaultCanvasClass, CanvasClassOf<TvxCanvasGdiPlus>());
    EXPECT_EQ(DefaultFilterClass, TvxFilterGdiPlus::StaticClass());
    EXPECT_EQ(CanvasHighSpeedQuality, 1);
    EXPECT_EQ(CanvasBestQuality, 2);
    EXPECT_EQ(GdiplusLibrary, GdiplusLinkedLibrary);
    EXPECT_EQ(gdip::D2D1CreateFactory, nullptr);
    EXPECT_EQ(gdip::DWriteCreateFactory, nullptr);
    DefaultCanvasClass = savedCanvas;
    DefaultFilterClass = savedFilter;
}

// --- the binding and the object layer ---------------------------------------------------------------------

class GdipBindingTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { InitGdiPlus(); }
    // Every case leaves GDI+ bound and started as the kit has it.
    void TearDown() override {
        // InitGdiPlus by itself would not repair entries that a test has changed, because it binds
        // nothing while GDI+ is already started. Unloading first makes it bind them all again.
        UnloadGdiPlus();
        InitGdiPlus();
    }
};

TEST_F(GdipBindingTest, BindsTheLinkedEntriesAndStartsOnce) {
    InitGdiPlus();
    EXPECT_EQ(GdiplusLibrary, GdiplusLinkedLibrary);
    EXPECT_EQ(reinterpret_cast<void*>(gdip::GdipCreatePath), GdipEntry("GdipCreatePath"));
    EXPECT_NE(gdip::GdiplusStartup, nullptr);
    // A second start binds nothing again.
    gdip::GdipCreatePath = nullptr;
    InitGdiPlus();
    EXPECT_EQ(gdip::GdipCreatePath, nullptr);
}

TEST_F(GdipBindingTest, AMissingNameLeavesOnlyItsEntryNil) {
    UnloadGdiPlus();
    // The loader asks this function for each entry by name. Answering null for one name imitates a
    // library that lacks it, while the others come from the linked entries.
    LoadGdiPlus([](const char* name) -> void* {
        return std::strcmp(name, "GdipCreatePen1") == 0 ? nullptr : GdipEntry(name);
    });
    EXPECT_EQ(gdip::GdipCreatePen1, nullptr);
    EXPECT_NE(gdip::GdipCreatePen2, nullptr);
    EXPECT_NE(gdip::GdipSetPenWidth, nullptr);
    // This constructor depends on the missing entry, so the pen reports its failure through
    // LastResult and has no native object. The path below uses other entries and works as usual.
    TGPPen pen(0xFF000000, 1);
    EXPECT_EQ(pen.LastResult(), GdiplusNotInitialized);
    EXPECT_EQ(pen.Native(), nullptr);
    TGPGraphicsPath path;
    EXPECT_EQ(path.LastResult(), Ok);
    EXPECT_NE(path.Native(), nullptr);
}

TEST_F(GdipBindingTest, UnboundEntriesAnswerNotInitializedAndCanvasesDrawNothing) {
    FreeGdiPlus();
    EXPECT_EQ(GdiplusLibrary, 0u);
    EXPECT_EQ(gdip::GdipCreatePath, nullptr);
    EXPECT_EQ(gdip::GdiplusShutdown, nullptr);

    TGPGraphicsPath path;
    EXPECT_EQ(path.LastResult(), GdiplusNotInitialized);
    EXPECT_EQ(path.AddLine(0, 0, 1, 1), GdiplusNotInitialized);
    TGPSolidBrush brush(0xFF000000);
    EXPECT_EQ(brush.LastResult(), GdiplusNotInitialized);
    // Cloning a brush that has no native object still returns an object to own, itself without a
    // native one, so callers get no null pointer from Clone.
    Owned<TGPBrush> clone(brush.Clone());
    EXPECT_EQ(clone->Native(), nullptr);
    // The sizes start at 7 so that the check can tell a count set to 0 from one that was never
    // written.
    UINT count = 7, size = 7;
    EXPECT_EQ(GetImageEncodersSize(count, size), GdiplusNotInitialized);
    EXPECT_EQ(count, 0u);

    auto bitmap = MakeOwned<TvxBitmap>(10, 10);
    // The canvas can still be made and called without GDI+; each drawing call returns with the
    // pixels unchanged.
    Owned<TvxCanvasGdiPlus> onBitmap(Create<TvxCanvasGdiPlus>(bitmap.get()));
    onBitmap->SetMatrix(IdentityMatrix);
    onBitmap->FillRect({0, 0, 10, 10}, 2, 2, AllCorners, 1, vxCornerRound);
    onBitmap->DrawLine({0, 0}, {10, 10}, 1);
    EXPECT_EQ(bitmap->Pixels(5, 5), 0u);
    EXPECT_EQ(bitmap->Handle(), 0) << "no GDI+ image without GDI+";

    // A buffered canvas keeps its pixels but has no device context and no graphics.
    Owned<TvxCanvasGdiPlus> buffered(Create<TvxCanvasGdiPlus>(10, 10));
    EXPECT_NE(buffered->BufferBits(), nullptr);
    EXPECT_EQ(buffered->Graphics(), nullptr);
    EXPECT_EQ(buffered->SaveCanvas(), -1);
    buffered->FillRect({0, 0, 10, 10}, 0, 0, AllCorners, 1, vxCornerRound);
    // Index 55 is pixel (5, 5) in rows of 10, the middle of the rectangle that was just asked for.
    EXPECT_EQ(static_cast<const uint32_t*>(buffered->BufferBits())[55], 0u);
}

TEST_F(GdipBindingTest, LastResultKeepsTheMostRecentFailure) {
    TGPLinearGradientBrush brush({0, 0}, {10, 0}, 0xFF000000, 0xFFFFFFFF);
    EXPECT_EQ(brush.LastResult(), Ok);
    // A preset blend without stops only sets the status.
    EXPECT_EQ(brush.SetInterpolationColors(nullptr, nullptr, 0), InvalidParameter);
    EXPECT_EQ(brush.LastResult(), InvalidParameter);
    // The call itself answers Ok, but LastResult still holds the earlier failure. A caller can run
    // several calls and look once at the end, and must use the return value to judge a single one.
    EXPECT_EQ(brush.SetWrapMode(WrapModeTileFlipX), Ok);
    EXPECT_EQ(brush.LastResult(), InvalidParameter);
}

TEST_F(GdipBindingTest, GenericSansSerifIsMadeOnceAndFreedWithGdiPlus) {
    TGPFontFamily* family = TGPFontFamily::GenericSansSerif();
    ASSERT_NE(family, nullptr);
    // The family is shared and belongs to the class, so callers must not free it; a clone, as
    // below, is the caller's own.
    EXPECT_EQ(TGPFontFamily::GenericSansSerif(), family);
    EXPECT_TRUE(family->IsAvailable()) << "status " << family->LastResult();
    Owned<TGPFontFamily> clone(family->Clone());
    EXPECT_TRUE(clone->IsAvailable());
    // The clone has to go while GDI+ is still bound, since FreeGdiPlus takes away the entries
    // needed to release its native object.
    clone.reset();
    FreeGdiPlus(); // frees the kept family (the sanitizer reports a leak otherwise)
}

TEST_F(GdipBindingTest, PathDataReadsPointsAndTypes) {
    TGPGraphicsPath path;
    path.AddLine(0, 0, 10, 0);
    path.AddLine(10, 0, 10, 10);
    path.CloseFigure();
    INT count = 0;
    EXPECT_EQ(path.GetPointCount(count), Ok);
    auto data = MakeOwned<TPathData>();
    data->Points.resize(50); // replaced by the path's own
    EXPECT_EQ(path.GetPathData(data.get()), Ok);
    // Stops the test before the indexes from count - 1 are used. Only a lower bound is set, so the
    // test does not depend on whether the point (10, 0) shared by both lines is stored once or
    // twice.
    ASSERT_GE(count, 3);
    ASSERT_EQ(data->Count, count);
    ASSERT_EQ(data->Points.size(), size_t(count));
    EXPECT_EQ(data->Points[count - 1].X, 10);
    EXPECT_EQ(data->Points[count - 1].Y, 10);
    EXPECT_EQ(data->Types[0], PathPointTypeStart);
    // Closing the figure adds no point of its own; it sets the close flag on the type of the last
    // one, next to its line type.
    EXPECT_EQ(data->Types[count - 1], PathPointTypeLine | PathPointTypeCloseSubpath);
}

} // namespace
} // namespace zf
