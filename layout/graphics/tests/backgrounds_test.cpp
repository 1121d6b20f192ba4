/*
 * Checks how wallpaper, image border, frame and background paint, by drawing into small bitmaps
 * and reading single pixels back. The sources are marked or numbered pictures, so that a pixel's
 * colour tells which source pixel landed there. Pixels just outside the expected area are read as
 * well, to catch painting that goes too far. The background test is one long sequence in which
 * each step builds on the settings left by the one before.
 */
#include <gtest/gtest.h>

#include "layout/bitmap/layout_bitmap.h"
#include "layout/graphics/backgrounds.h"

namespace zf {
namespace {

constexpr TColor32 Red = 0xFFFF0000, Blue = 0xFF0000FF;

// Writes each pixel's own position into its colour, the row in the green byte and the column in
// the blue: (25, 25) becomes 0xFF001919. Sizes up to 256 keep the two bytes apart.
void Numbered(TBitmap32& b, int w, int h) {
    b.SetSize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.SetPixel(x, y, 0xFF000000u | uint32_t(y << 8 | x));
}

TEST(Wallpaper, APictureEnablesItAndIsCentredOnTheRectangle) {
    TGRWallpaper w;
    int changes = 0;
    w.OnChanged = [&](TObject*) { ++changes; };
    EXPECT_FALSE(w.Enabled());
    TBitmap32 picture;
    Numbered(picture, 100, 100);
    w.AssignPicture(&picture);
    EXPECT_TRUE(w.Enabled());
    EXPECT_EQ(changes, 1);
    // Full alpha lets the picture's pixels arrive unchanged, which the exact comparisons below
    // need.
    w.SetAlpha(255);
    TBitmap32 dst;
    dst.SetSize(80, 80);
    dst.SetClipRect({10, 10, 60, 60});
    // The rectangle's centre is 35 and half the picture is 50, hence the start at 35 - 50 = -15.
    w.Draw(&dst, {10, 10, 60, 60});
    // Placed at (-15, -15): the destination's (10, 10) shows the picture's (25, 25).
    EXPECT_EQ(dst.Pixel(10, 10), 0xFF000000u | (25 << 8 | 25));
    EXPECT_EQ(dst.Pixel(9, 9), 0u);
    TBitmap32 empty;
    w.AssignPicture(&empty);
    EXPECT_FALSE(w.Enabled());
    // A file that does not load changes nothing.
    w.SetFileName("/no/such/picture.png");
    EXPECT_EQ(w.FileName(), "");
}

TEST(Wallpaper, TilesAndStretches) {
    TGRWallpaper w;
    TBitmap32 picture;
    picture.SetSize(4, 4);
    picture.Clear(Red);
    w.AssignPicture(&picture);
    w.SetAlpha(255);
    w.SetStyle(wlpsTile);
    TBitmap32 dst;
    dst.SetSize(20, 20);
    // Tiles of 4 start at 0, 4 and 8, so the last one covers 8 to 11.
    w.Draw(&dst, {0, 0, 10, 10});
    EXPECT_EQ(dst.Pixel(11, 11), Red); // the last tile reaches past the rectangle
    EXPECT_EQ(dst.Pixel(12, 12), 0u);
    dst.Clear(0);
    w.SetStyle(wlpsStretch);
    w.Draw(&dst, {2, 2, 18, 18});
    EXPECT_EQ(dst.Pixel(17, 17), Red);
    EXPECT_EQ(dst.Pixel(18, 18), 0u);
}

TEST(ImageBorder, ATopPieceAloneIsTurnedForTheOtherSides) {
    TGRImageBorder border;
    border.SetEnabled(true);
    TBitmap32 top;
    top.SetSize(8, 20);
    top.Clear(Blue);
    // One marked corner is enough to tell a turned piece from a mirrored or unturned one.
    top.SetPixel(0, 0, Red);
    border.AssignPiece(bpTop, &top);
    // The piece is 20 high, and that height becomes the width of all four sides, since the other
    // three use the same piece turned.
    EXPECT_EQ(border.Width()->Top(), 20);
    EXPECT_EQ(border.Width()->Left(), 20);
    EXPECT_EQ(border.Width()->Right(), 20);
    EXPECT_EQ(border.Width()->Bottom(), 20);
    TBitmap32 dst;
    dst.SetSize(64, 64);
    // The tile is 8 long, so the marks checked below repeat every 8 pixels along a side: x = 24 is
    // 3 * 8 on the top, and x = 31 is 3 * 8 + 7 on the bottom, where the half turn moves the mark
    // to the tile's other end.
    border.Draw(&dst, dst.BoundsRect());
    // Top: as it is.
    EXPECT_EQ(dst.Pixel(24, 0), Red);
    EXPECT_EQ(dst.Pixel(25, 0), Blue);
    // Left: a quarter turn counter-clockwise, the marked corner at the tile's bottom left.
    EXPECT_EQ(dst.Pixel(0, 7), Red);
    EXPECT_EQ(dst.Pixel(0, 6), Blue);
    EXPECT_EQ(dst.Pixel(1, 7), Blue);
    // Bottom: half a turn.
    EXPECT_EQ(dst.Pixel(31, 63), Red);
    EXPECT_EQ(dst.Pixel(30, 63), Blue);
    // Right: a quarter turn clockwise.
    EXPECT_EQ(dst.Pixel(63, 8), Red);
    EXPECT_EQ(dst.Pixel(62, 8), Blue);
    EXPECT_EQ(dst.Pixel(32, 32), 0u);
}

TEST(Frame, BevelsAndAnEmptyImageFrame) {
    TGRFrame frame;
    TBitmap32 dst;
    dst.SetSize(10, 10);
    frame.SetColor(0x808080);
    frame.Draw(&dst, {0, 0, 9, 9});
    EXPECT_EQ(dst.Pixel(0, 0), 0u); // not enabled
    frame.SetEnabled(true);
    frame.Draw(&dst, {0, 0, 9, 9});
    EXPECT_EQ(AlphaComponent(dst.Pixel(0, 5)), 255);
    EXPECT_EQ(dst.Pixel(4, 4), 0u);
    dst.Clear(0);
    frame.SetFrameStyle(fsImage);
    frame.ImageFrame()->SetEnabled(true);
    frame.Draw(&dst, {0, 0, 9, 9});
    // The image frame is enabled but was given no pieces, so nothing may be painted.
    for (int i = 0; i < 100; ++i) ASSERT_EQ(dst.Bits()[i], 0u);
}

TEST(Background, ColourGradientMaskAndTheBuffer) {
    TGRBackground bg;
    EXPECT_TRUE(bg.Enabled());
    EXPECT_EQ(bg.Color(), clNone);
    TBitmap32 dst;
    dst.SetSize(8, 8);
    bg.Gradient()->SetStyle(gsNone);
    EXPECT_TRUE(bg.IsEmpty());
    bg.Draw(&dst, dst.BoundsRect());
    EXPECT_EQ(dst.Pixel(3, 3), 0u);
    bg.SetBuffered(true);
    bg.Draw(&dst, dst.BoundsRect());
    // The same empty background leaves the destination alone when unbuffered, but shows black once
    // it goes through the buffer.
    EXPECT_EQ(dst.Pixel(3, 3), clBlack32);
    EXPECT_FALSE(bg.Dirty());
    bg.SetColor(0x0000FF);
    EXPECT_TRUE(bg.Dirty());
    dst.Clear(0);
    bg.Draw(&dst, dst.BoundsRect());
    EXPECT_EQ(RedComponent(dst.Pixel(3, 3)), 255);
    EXPECT_FALSE(bg.Dirty());
    bg.Gradient()->SetStyle(gsLinearH);
    // A change made on the gradient object has to reach the background that owns it, or the buffer
    // would keep showing the old picture.
    EXPECT_TRUE(bg.Dirty());
    bg.Draw(&dst, dst.BoundsRect());
    EXPECT_FALSE(bg.Dirty());
    // Unbuffered: the colour at the wallpaper's opacity, written as it is.
    bg.SetBuffered(false);
    bg.Gradient()->SetStyle(gsNone);
    TBitmap32 plain;
    plain.SetSize(8, 8);
    bg.Draw(&plain, plain.BoundsRect());
    EXPECT_EQ(plain.Pixel(0, 0), 0xFAFF0000u);
    // Black in the mask cuts the destination away.
    bg.Mask()->SetSize(2, 1);
    bg.Mask()->SetPixel(0, 0, clBlack32);
    bg.Mask()->SetPixel(1, 0, clWhite32);
    bg.Draw(&plain, plain.BoundsRect());
    EXPECT_EQ(AlphaComponent(plain.Pixel(0, 4)), 0);
    EXPECT_EQ(AlphaComponent(plain.Pixel(7, 4)), 250);
}

} // namespace
} // namespace zf
