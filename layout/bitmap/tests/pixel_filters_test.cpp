/*
 * Runs the pixel filters on bitmaps small enough to work out by hand and mostly compares exact
 * ARGB values. Each case fills a bitmap, calls a filter that changes it in place or writes to a
 * second one, then reads pixels back. Several cases carry on with the pixels left by an earlier
 * step, so the order of calls inside a case matters. The noise case checks bounds instead of exact
 * values.
 */
#include <gtest/gtest.h>

#include "layout/bitmap/pixel_filters.h"
#include "layout/bitmap/raster.h"

namespace zf {
namespace {

TEST(PixelFilters, TintAveragesEveryByte) {
    TBitmap32 b;
    b.SetSize(2, 2);
    b.Clear(0x00FF0080);
    int changes = 0;
    b.OnChange = [&](TObject*) { ++changes; };
    TintBitmap(&b, 0xFF00FF81);
    // The four bytes average separately, alpha included, rounding down: (0x00 + 0xFF) / 2 = 0x7F
    // and (0x80 + 0x81) / 2 = 0x80.
    EXPECT_EQ(b.Pixel(1, 1), 0x7F7F7F80u);
    EXPECT_EQ(changes, 1);
}

TEST(PixelFilters, AlphaFromChannelsAndKeys) {
    TBitmap32 b, d;
    b.SetSize(2, 1);
    b.Clear(clWhite32);
    AlphaFromBlue(&b, true);
    // With true the alpha is the inverse of blue, 255 - 255 = 0, and the colour bytes stay.
    EXPECT_EQ(b.Pixel(0, 0), 0x00FFFFFFu);
    b.SetPixel(1, 0, 0x00123456);
    AlphaFromKeyColor(&b, &d, 0xFF123456, 99);
    EXPECT_EQ(d.Width(), 2);
    // The key matches on colour alone, as its alpha is 0xFF and the pixel's is 0. The 99 arrives
    // as alpha 0x63 over black.
    EXPECT_EQ(d.Pixel(1, 0), 0x63000000u);
    EXPECT_EQ(d.Pixel(0, 0), 0u);
    CopyBlueToAlpha(&d, &b);
    EXPECT_EQ(AlphaComponent(d.Pixel(1, 0)), 0x56);
    EXPECT_THROW(CopyBlueToAlpha(&d, nullptr), Exception);
    EXPECT_THROW(AlphaFromKeyColor(&b, nullptr, 0, 0), Exception);
}

TEST(PixelFilters, RecolorAgainstWhite) {
    TBitmap32 b;
    b.SetSize(4, 1);
    b.SetPixel(0, 0, clWhite32);
    b.SetPixel(1, 0, 0x00123456); // transparent
    b.SetPixel(2, 0, 0x80102030);
    b.SetPixel(3, 0, 0x80FFFFFF); // white, half visible
    RecolorBitmap(&b, 0xFF0000FF, clWhite32, 0);
    EXPECT_EQ(b.Pixel(0, 0), clWhite32);
    EXPECT_EQ(b.Pixel(1, 0), clWhite32);
    EXPECT_EQ(b.Pixel(2, 0), 0x800000FFu);
    // White is recognised whatever its alpha, so this pixel turns opaque white instead of taking
    // the new colour.
    EXPECT_EQ(b.Pixel(3, 0), clWhite32);
}

TEST(PixelFilters, EdgeKernelBlanksAUniformInsideAndKeepsTheBorder) {
    TBitmap32 b;
    b.SetSize(5, 4);
    b.Clear(0xC0406080);
    ConvolveBitmap(EdgeKernel, &b, 255);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) {
            const bool inner = x >= 1 && x <= 3 && y >= 1 && y <= 2;
            // On a uniform area the weighted colours cancel to 0 while alpha stays 0xC0. The
            // one-pixel frame keeps its old value.
            EXPECT_EQ(b.Pixel(x, y), inner ? 0xC0000000u : 0xC0406080u) << x << "," << y;
        }
    // Half opacity moves each channel halfway (floored) to the result.
    b.Clear(0xFF406080);
    ConvolveBitmap(EdgeKernel, &b, 128);
    EXPECT_EQ(b.Pixel(2, 1), 0xFF203040u);
    TConvolutionKernel none = EdgeKernel;
    none.Divisor = 0;
    ConvolveBitmap(none, &b, 255); // refused, nothing happens
    EXPECT_EQ(b.Pixel(2, 1), 0xFF203040u);
}

TEST(PixelFilters, SoftenAndQuickBlur) {
    TBitmap32 b;
    b.SetSize(3, 3);
    b.Clear(0xFF808080);
    b.SetPixel(1, 1, 0xFFFFFFFF);
    TBitmap32 same;
    same.Assign(&b);
    SoftenBitmap(&same, 255, 0);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(same.Bits()[i], b.Bits()[i]);
    // The first pixel averages (0,0) and (1,0) twice each, (0,1) and the white centre (1,1): 895 / 6.
    SoftenBitmap(&b, 255, 1);
    EXPECT_EQ(b.Pixel(0, 0), 0xFF959595u);
    // A uniform picture stays as it is at any radius and opacity.
    b.Clear(0x80406080);
    SoftenBitmap(&b, 100, 2);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(b.Bits()[i], 0x80406080u);
    b.Clear(0xFF000000);
    b.SetPixel(2, 2, 0xFFFFFFFF);
    QuickBlurBitmap(&b, 1);
    // (1,1) reads the corners (0,0), (2,0), (0,2), (2,2): one of four is white.
    EXPECT_EQ(b.Pixel(1, 1), 0xFF3F3F3Fu);
}

TEST(PixelFilters, NoiseStaysWithinItsAmountAndKeepsAlpha) {
    TBitmap32 b;
    b.SetSize(64, 64);
    b.Clear(0x80808080);
    AddNoise(&b, 20, true);
    bool varied = false;
    for (int i = 0; i < 64 * 64; ++i) {
        const TColor32 p = b.Bits()[i];
        EXPECT_EQ(AlphaComponent(p), 0x80);
        EXPECT_EQ(RedComponent(p), GreenComponent(p)); // one step for all channels
        // An amount of 20 is the whole spread, so a channel moves at most 10 either way from 128.
        EXPECT_LE(std::abs(RedComponent(p) - 128), 10);
        varied |= RedComponent(p) != 128;
    }
    // Without this a filter that did nothing would pass the bounds above.
    EXPECT_TRUE(varied);
}

} // namespace
} // namespace zf
