/*
 * Checks the frame styles, bitmap tiling and the loading of a picture file at pixel level. The
 * frame tests start from a bitmap filled with one known colour, so an untouched pixel can be told
 * from a painted one, and they also check the rectangle handed back, which is what remains inside
 * the frame. The tiling tests look past the rectangle's edges, and the loading test makes its own
 * PNG in a temporary directory.
 */
#include <gtest/gtest.h>

#include "imaging/bitmap_formats.h"
#include "layout/graphics/bitmap_tiling.h"
#include "layout/bitmap/raster.h"
#include "imaging/formats/format_init.h"
#include "layout/graphics/frame_drawing.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

constexpr TColor32 Paper = 0x12345678;

struct FrameFixture : ::testing::Test {
    TBitmap32 bmp;
    void SetUp() override {
        bmp.SetSize(10, 10);
        bmp.Clear(Paper);
    }
    // The 100 is the 10 by 10 area from SetUp; the two have to change together.
    int Changed() const {
        int n = 0;
        for (int i = 0; i < 100; ++i) n += bmp.Bits()[i] != Paper;
        return n;
    }
};

TEST(FrameShades, BlackBaseGivesBlackDarksAndTheGreyOfItsLightness) {
    EXPECT_EQ(ShadeColor(clBlack32, -50), clBlack32);
    EXPECT_EQ(ShadeColor(clBlack32, -100), clBlack32);
    // Black has no lightness of its own, so the amount alone becomes the grey level.
    EXPECT_EQ(ShadeColor(clBlack32, 100), Color32(100, 100, 100));
    EXPECT_EQ(ShadeColor(clWhite32, 40), clWhite32);
    // A coloured base keeps its hue: the lighter shade stays reddest.
    const TColor32 light = ShadeColor(Color32(200, 40, 40), 40);
    EXPECT_GT(RedComponent(light), GreenComponent(light));
    EXPECT_GT(GreenComponent(light), 40);
}

TEST_F(FrameFixture, NoSideOrNoWidthDrawsNothingAndKeepsTheRectangle) {
    const TRect r{0, 0, 9, 9};
    for (TFrameStyle s : {fsFlat, fsGroove, fsLowered, fsButtonUp, fsImage}) {
        TRect out;
        // Two ways to draw nothing: a step with no sides chosen, and below it a frame with all
        // sides but width 0. Both must still fill in the output rectangle, which starts out
        // different from r.
        DrawFrameStep(&bmp, r, clBlack32, s, TFrameSides{}, 255, out);
        EXPECT_EQ(out, r) << int(s);
        DrawFrame(&bmp, r, clBlack32, out, 255, 0, AllFrameSides, s);
        EXPECT_EQ(out, r) << int(s);
    }
    EXPECT_EQ(Changed(), 0);
}

TEST_F(FrameFixture, GrooveShowsADarkRingInsideALightOne) {
    const TColor32 base = Color32(128, 128, 128);
    TRect out;
    // The rectangle's right and bottom edges are painted too, so 0 to 9 covers the whole bitmap. A
    // groove of width 1 takes two pixels per side, one dark and one light, which leaves 2 to 7.
    DrawFrame(&bmp, {0, 0, 9, 9}, base, out, 255, 1, AllFrameSides, fsGroove);
    EXPECT_EQ(out, (TRect{2, 2, 7, 7}));
    const TColor32 dark = ShadeColor(base, -50), light = ShadeColor(base, 100);
    // The dark ring runs over columns and rows 0 and 8, the light one over 1 and 9.
    for (int i = 0; i <= 8; ++i) {
        EXPECT_EQ(bmp.Pixel(0, i), dark) << i;
        EXPECT_EQ(bmp.Pixel(i, 0), dark) << i;
        EXPECT_EQ(bmp.Pixel(8, i), dark) << i;
        EXPECT_EQ(bmp.Pixel(i, 8), dark) << i;
    }
    // Stops at 7 because the dark ring crosses the light one: (1, 8) belongs to the dark bottom
    // line.
    for (int i = 1; i <= 7; ++i) {
        EXPECT_EQ(bmp.Pixel(1, i), light) << i;
        EXPECT_EQ(bmp.Pixel(9, i + 1), light) << i;
        EXPECT_EQ(bmp.Pixel(i + 1, 9), light) << i;
    }
    EXPECT_EQ(bmp.Pixel(4, 4), Paper);
}

TEST_F(FrameFixture, RaisedOfWidthThreeDrawsSixNestedLinesPerSide) {
    TRect out;
    DrawFrame(&bmp, {0, 0, 9, 9}, Color32(100, 100, 100), out, 200, 3, AllFrameSides, fsRaised);
    // Six pixels go from each side: 0 + 6 = 6 and 9 - 6 = 3. The result is inverted, as the frame
    // is thicker than half the bitmap, and it is not clamped.
    EXPECT_EQ(out, (TRect{6, 6, 3, 3}));
    for (int x = 0; x < 6; ++x) EXPECT_EQ(AlphaComponent(bmp.Pixel(x, 5)), 200) << x;
    // Left and top are lit, right and bottom shaded.
    EXPECT_GT(RedComponent(bmp.Pixel(0, 5)), RedComponent(bmp.Pixel(9, 5)));
}

TEST_F(FrameFixture, FlatSidesOnlyWhereChosenAndInsideTheClip) {
    bmp.SetClipRect({0, 0, 10, 5});
    TRect out;
    DrawFrameStep(&bmp, {0, 0, 9, 9}, clWhite32, fsFlat, TFrameSides{sdLeft, sdBottom}, 255, out);
    // The bottom edge moves from 9 to 8 although the clip hides its line: the returned rectangle
    // depends on the chosen sides, not on what became visible.
    EXPECT_EQ(out, (TRect{1, 0, 9, 8}));
    EXPECT_EQ(bmp.Pixel(0, 4), ShadeColor(clWhite32, -50));
    EXPECT_EQ(bmp.Pixel(0, 5), Paper); // clipped
    EXPECT_EQ(bmp.Pixel(5, 9), Paper);
    // Just the left line's rows 0 to 4 lie inside the clip.
    EXPECT_EQ(Changed(), 5);
}

TEST_F(FrameFixture, EtchedEndPixelsWhereASideIsMissing) {
    TRect out;
    const TColor32 base = Color32(90, 90, 90);
    DrawFrameStep(&bmp, {0, 0, 9, 9}, base, fsBump, TFrameSides{sdTop, sdRight}, 255, out);
    // Only the chosen sides shrink, by two pixels each: top from 0 to 2 and right from 9 to 7.
    EXPECT_EQ(out, (TRect{0, 2, 7, 9}));
    // Top without left: the inner (second) colour closes the line's left end.
    EXPECT_EQ(bmp.Pixel(0, 1), ShadeColor(base, -50));
    // Right without bottom.
    EXPECT_EQ(bmp.Pixel(7, 8), ShadeColor(base, 100));
}

TEST(TileBitmap, TilesReachPastTheRectangleAndStopAtTheClip) {
    TBitmap32 dst, tile;
    dst.SetSize(100, 30);
    tile.SetSize(20, 20);
    tile.Clear(0xFF0000FF);
    // Row 29, read below, lies under the rectangle's bottom edge of 25, so paint there shows that
    // the second row of tiles is not cut to the rectangle.
    TileBitmap(&dst, {5, 0, 55, 25}, &tile);
    // Three tiles per row: columns 5..64; two rows: 0..39, cut at the raster's bottom.
    for (int x = 0; x < 100; ++x)
        EXPECT_EQ(dst.Pixel(x, 29), (x >= 5 && x < 65) ? 0xFF0000FFu : 0u) << x;
    // A tile without pixels draws nothing (and returns).
    TBitmap32 empty;
    dst.Clear(0);
    // A tile of size zero gives no step to advance by, so a loop that did not check for it would
    // never end.
    TileBitmap(&dst, {0, 0, 100, 30}, &empty);
    EXPECT_EQ(dst.Pixel(0, 0), 0u);
}

TEST(TileBitmap, BlendedTileUsesItsDrawMode) {
    TBitmap32 dst, tile;
    dst.SetSize(4, 4);
    dst.Clear(0xFFFFFFFF);
    tile.SetSize(2, 2);
    // Black at alpha 128 over white leaves 255 * 127 / 255 = 127, while the opaque destination
    // stays opaque.
    tile.Clear(0x80000000);
    tile.SetDrawMode(dmBlend);
    TileBitmap(&dst, dst.BoundsRect(), &tile);
    EXPECT_EQ(RedComponent(dst.Pixel(3, 3)), 127);
    EXPECT_EQ(AlphaComponent(dst.Pixel(3, 3)), 255);
}

TEST(LoadGraphic, ReadsARegisteredFormatWithOrWithoutItsAlpha) {
    // The format registry is shared by the whole process, so it is created only if nothing has
    // done so yet.
    if (!vxBitmapFormats) InitBitmapFormats();
    InitImageFormats();
    testkit::TempDir dir;
    const std::string png = dir.File("half.png");
    // Needs the ImageMagick convert command on the machine that runs the tests.
    testkit::MustRunTool("convert -size 3x2 'xc:rgba(255,0,0,0.5)' " + png);
    TBitmap32 b;
    LoadGraphicToBitmap32(&b, png, true);
    ASSERT_EQ(b.Width(), 3);
    ASSERT_EQ(b.Height(), 2);
    EXPECT_NEAR(AlphaComponent(b.Pixel(2, 1)), 128, 1);
    // The kit's premultiplied 128 comes back cut, not rounded: 254.
    EXPECT_EQ(RedComponent(b.Pixel(2, 1)), 254);
    LoadGraphicToBitmap32(&b, png, false);
    // Dropping the alpha makes the pixel opaque but does not darken it: red stays at 254 instead
    // of falling to half.
    EXPECT_EQ(b.Pixel(0, 0), 0xFFFE0000u);
    EXPECT_ANY_THROW(LoadGraphicToBitmap32(&b, dir.File("missing.png"), true));
}

} // namespace
} // namespace zf
