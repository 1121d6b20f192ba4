/*
 * Checks the shadow effect by rendering a small source with a red block onto a larger target and
 * reading single pixels, and checks SmoothBitmap, the blur, on its own. The fixture gives each of
 * its tests a fresh effect, both bitmaps and a counter fed by OnChanged. White targets show where
 * the shadow falls, a cleared one shows its alpha.
 */
#include <gtest/gtest.h>

#include "layout/bitmap/layout_bitmap.h"
#include "layout/graphics/shadow_effect.h"

namespace zf {
namespace {

struct ShadowFixture : ::testing::Test {
    TShadowEffect shadow;
    TBitmap32 src, dst;
    int changes = 0;
    void SetUp() override {
        shadow.OnChanged = [this](TObject*) { ++changes; };
        src.SetSize(6, 4);
        // The right and bottom bounds are exclusive: columns 1 to 4 and rows 1 to 2 are red, with
        // a transparent border around them.
        src.FillRectS(1, 1, 5, 3, 0xFFFF0000);
        dst.SetSize(20, 20);
        dst.Clear(0xFFFFFFFF);
    }
};

TEST_F(ShadowFixture, StartsOffAndDrawsNothing) {
    EXPECT_FALSE(shadow.Enabled());
    EXPECT_EQ(shadow.Blur(), 2);
    EXPECT_EQ(shadow.Color(), 0x404040);
    EXPECT_EQ(shadow.OffsetX(), 8);
    EXPECT_EQ(shadow.Opacity(), 128);
    shadow.Render(&src, &dst, {}, 0, 0);
    for (int i = 0; i < 400; ++i) ASSERT_EQ(dst.Bits()[i], 0xFFFFFFFFu);
}

TEST_F(ShadowFixture, WithoutBlurTheSilhouetteFallsAtTheOffset) {
    shadow.SetEnabled(true);
    shadow.SetBlur(0);
    shadow.SetColor(0x0000FF); // red in the low byte
    shadow.SetOffsetX(3);
    shadow.SetOffsetY(2);
    shadow.Render(&src, &dst, {}, 1, 1);
    // The source's (1, 1) lands at (1 + 1 + 3, 1 + 1 + 2).
    EXPECT_EQ(dst.Pixel(5, 4), 0xFFFF0000u);
    // The block's last pixel (4, 2) lands at (4 + 1 + 3, 2 + 1 + 2); one column further is the
    // transparent border, so the target stays white.
    EXPECT_EQ(dst.Pixel(8, 5), 0xFFFF0000u);
    EXPECT_EQ(dst.Pixel(4, 4), 0xFFFFFFFFu);
    EXPECT_EQ(dst.Pixel(9, 5), 0xFFFFFFFFu);
    shadow.SetColor(0x00FF00);
    dst.Clear(0xFFFFFFFF);
    shadow.Render(&src, &dst, {}, 1, 1);
    EXPECT_EQ(dst.Pixel(5, 4), 0xFF00FF00u);
}

TEST_F(ShadowFixture, NoColourKeepsTheSourceColoursAndBlurSoftens) {
    shadow.SetEnabled(true);
    shadow.SetColor(clNone);
    shadow.SetBlur(1);
    shadow.SetOffsetX(0);
    shadow.SetOffsetY(0);
    // A transparent target keeps the alpha of the softened edge readable.
    dst.Clear(0);
    shadow.Render(&src, &dst, {}, 0, 0);
    // Still red, softened towards the transparent black around it.
    EXPECT_GT(RedComponent(dst.Pixel(3, 2)), 100);
    EXPECT_LT(AlphaComponent(dst.Pixel(1, 1)), 255);
    EXPECT_GT(AlphaComponent(dst.Pixel(5, 2)), 0);
    EXPECT_EQ(GreenComponent(dst.Pixel(3, 2)), 0);
}

TEST(SmoothBitmap, EachPassFadesAUniformAreaByALevelAndSparesTheFirstColumn) {
    TBitmap32 b;
    b.SetSize(3, 3);
    b.Clear(0xFFFFFFFF);
    SmoothBitmap(&b, 1);
    EXPECT_EQ(b.Pixel(0, 0), 0xFFFFFFFFu);
    // Three weights of 21845 add up to 65535, not 65536, so 255 comes out as 254, or 0xFE. Pixel
    // (1, 1) is averaged both across and down and loses two levels.
    EXPECT_EQ(b.Pixel(1, 0), 0xFEFEFEFEu);
    EXPECT_EQ(b.Pixel(0, 1), 0xFEFEFEFEu);
    EXPECT_EQ(b.Pixel(1, 1), 0xFDFDFDFDu);
    TBitmap32 column;
    column.SetSize(1, 5);
    column.SetPixel(0, 2, 0xFF000000 | 0x00FFFFFF);
    SmoothBitmap(&column, 1);
    EXPECT_EQ(column.Width(), 1);
    EXPECT_EQ(column.Pixel(0, 1), 0x54545454u); // 255 x 21845 shr 16
    EXPECT_EQ(column.Pixel(0, 0), 0u);
}

TEST_F(ShadowFixture, OffsetsAndAssignNotifyOnce) {
    shadow.SetOffsetX(3);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(shadow.OffsetY(), 8);
    shadow.SetOffsetX(3);
    EXPECT_EQ(changes, 1);
    TShadowEffect other;
    other.SetEnabled(true);
    other.SetBlur(5);
    other.SetColor(0x123456);
    other.SetOffsetY(-4);
    other.SetOpacity(9);
    shadow.Assign(&other);
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(shadow.Enabled());
    EXPECT_EQ(shadow.Blur(), 5);
    EXPECT_EQ(shadow.Color(), 0x123456);
    // The other effect's untouched default replaces the 3 set above: Assign copies it too.
    EXPECT_EQ(shadow.OffsetX(), 8);
    EXPECT_EQ(shadow.OffsetY(), -4);
    EXPECT_EQ(shadow.Opacity(), 9);
}

} // namespace
} // namespace zf
