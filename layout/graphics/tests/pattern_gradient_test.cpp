/*
 * Checks the gradient at two levels: the table of 256 colours worked out from colours, opacities,
 * shift, rotation and reversal, and the pattern bitmap drawn from that table in the chosen style.
 * Setters take effect at once, so most cases set a property and read Colors() or Pattern()
 * straight after; BeginUpdate and EndUpdate group several changes. Draw then brings the pattern to
 * a target, stretched or tiled, and does so only when the gradient is enabled.
 */
#include <gtest/gtest.h>

#include "helpers/colors.h"
#include "layout/bitmap/layout_bitmap.h"
#include "layout/graphics/pattern_gradient.h"

namespace zf {
namespace {

constexpr int32_t Black = 0x000000, White = 0xFFFFFF;

TEST(Gradient, DefaultsToARadialPatternThatDrawsOnlyWhenEnabled) {
    TGRGradient g;
    EXPECT_EQ(g.Style(), gsRadialC);
    ASSERT_EQ(g.Pattern()->Width(), 362);
    ASSERT_EQ(g.Pattern()->Height(), 362);
    EXPECT_EQ(g.Pattern()->Pixel(180, 181), 0xFFFFFFFFu);
    // The corner lies about 181 * 1.414 = 256 pixels from the centre, so it takes the last entry
    // of the table.
    EXPECT_EQ(g.Pattern()->Pixel(0, 0), g.Colors()[255]);
    EXPECT_EQ(g.Colors()[255], ColorWithAlpha(clBtnFace, 255));
    TBitmap32 dst;
    dst.SetSize(10, 10);
    g.Draw(&dst, dst.BoundsRect());
    EXPECT_EQ(dst.Pixel(5, 5), 0u);
    g.SetEnabled(true);
    g.Draw(&dst, dst.BoundsRect());
    EXPECT_EQ(AlphaComponent(dst.Pixel(5, 5)), 255);
}

TEST(Gradient, ShiftAndRotationShapeTheTable) {
    TGRGradient g;
    g.BeginUpdate();
    g.SetColorBegin(Black);
    g.SetColorEnd(White);
    g.SetShift(50);
    g.EndUpdate();
    // A shift of 50 starts the table halfway from black to white, 255 / 2 rounded to 128, and
    // still ends at white; -50 keeps the start and ends halfway, at 127.
    EXPECT_EQ(g.Colors()[0], Color32(128, 128, 128));
    EXPECT_EQ(g.Colors()[255], Color32(255, 255, 255));
    g.SetShift(-50);
    EXPECT_EQ(g.Colors()[0], Color32(0, 0, 0));
    EXPECT_EQ(g.Colors()[255], Color32(127, 127, 127));
    g.SetShift(0);
    // A full turn either way reverses the table, so both signs are held to the same values.
    for (int rotation : {100, -100}) {
        g.SetRotation(rotation);
        EXPECT_EQ(g.Colors()[0], Color32(255, 255, 255)) << rotation;
        EXPECT_EQ(g.Colors()[255], Color32(0, 0, 0)) << rotation;
        EXPECT_GT(RedComponent(g.Colors()[100]), RedComponent(g.Colors()[200])) << rotation;
    }
    // Half a turn runs to the end colour and back, with its peak in the middle at entry 127.
    g.SetRotation(50);
    EXPECT_EQ(g.Colors()[0], Color32(0, 0, 0));
    EXPECT_EQ(g.Colors()[127], Color32(255, 255, 255));
    EXPECT_EQ(g.Colors()[255], Color32(0, 0, 0));
}

TEST(Gradient, ReverseSwapsColoursAndOpacities) {
    TGRGradient g;
    g.SetColorBegin(0x0000FF);
    g.SetColorEnd(0xFF0000);
    g.SetAlphaBegin(200);
    g.SetAlphaEnd(10);
    // Opacity 200 is 0xC8 and 10 is 0x0A; colours are given with red in the low byte, so 0x0000FF
    // becomes red in the table.
    EXPECT_EQ(g.Colors()[0], 0xC8FF0000u);
    g.SetReverse(true);
    EXPECT_EQ(g.Colors()[0], 0x0A0000FFu);
    EXPECT_EQ(g.Colors()[255], 0xC8FF0000u);
}

TEST(Gradient, AnAlphaChannelFadesFromOpaqueToTransparent) {
    TGRGradient g;
    g.SetColorBegin(White);
    g.SetColorEnd(Black);
    g.SetAlphaChannel(true);
    // The ramp is grey, so one channel serves as the measure of the alpha.
    for (int i : {0, 77, 255}) EXPECT_EQ(AlphaComponent(g.Colors()[size_t(i)]), BlueComponent(g.Colors()[size_t(i)]));
    EXPECT_EQ(g.Colors()[0], 0xFFFFFFFFu);
    EXPECT_EQ(g.Colors()[255], 0u);
}

TEST(Gradient, LinearStretchesOverTheRectangleAndTilingOnlyNotifies) {
    TGRGradient g;
    g.SetEnabled(true);
    g.SetColorBegin(Black);
    g.SetColorEnd(White);
    g.SetStyle(gsLinearH);
    EXPECT_EQ(g.Pattern()->Width(), 256);
    TBitmap32 dst;
    dst.SetSize(40, 6);
    g.Draw(&dst, {0, 0, 40, 6});
    // 256 entries over 40 columns are 6.4 per column, so the outer columns stay within 8 levels of
    // black and white.
    EXPECT_LT(RedComponent(dst.Pixel(0, 3)), 8);
    EXPECT_GT(RedComponent(dst.Pixel(39, 0)), 247);
    EXPECT_EQ(dst.Pixel(20, 0), dst.Pixel(20, 5));
    EXPECT_LT(RedComponent(dst.Pixel(10, 0)), RedComponent(dst.Pixel(30, 0)));
    int changes = 0;
    g.OnChanged = [&](TObject*) { ++changes; };
    const TColor32* before = g.Pattern()->Bits();
    g.SetTiled(true);
    EXPECT_EQ(changes, 1);
    // The same pixel address is taken as the sign that the pattern was not built again.
    EXPECT_EQ(g.Pattern()->Bits(), before);
    g.SetPatternFile("/nowhere.png"); // not the pattern style: nothing
    EXPECT_EQ(changes, 1);
    dst.Clear(0);
    g.Draw(&dst, {0, 0, 40, 6});
    // Tiled, the pattern keeps its size, so column 39 shows entry 39 and not one near the end.
    EXPECT_EQ(dst.Pixel(39, 0), g.Colors()[39]);
}

TEST(Gradient, PatternShapes) {
    TGRGradient g;
    g.SetColorBegin(Black);
    g.SetColorEnd(White);
    g.SetStyle(gsDiamond);
    EXPECT_EQ(g.Pattern()->Pixel(127, 127), g.Colors()[1]);
    EXPECT_EQ(g.Pattern()->Pixel(128, 128), g.Colors()[1]);
    EXPECT_EQ(g.Pattern()->Pixel(0, 0), g.Colors()[255]);
    g.SetStyle(gsReflectedH);
    EXPECT_EQ(g.Pattern()->Height(), 512);
    // The halves mirror each other: rows 255 and 256 meet at the first entry and the outer row
    // holds the last.
    EXPECT_EQ(g.Pattern()->Pixel(0, 255), g.Colors()[0]);
    EXPECT_EQ(g.Pattern()->Pixel(0, 256), g.Colors()[0]);
    EXPECT_EQ(g.Pattern()->Pixel(0, 511), g.Colors()[255]);
    g.SetStyle(gsPattern); // no file, no handler: the 2 x 2 checker
    ASSERT_EQ(g.Pattern()->Width(), 2);
    EXPECT_EQ(g.Pattern()->Pixel(0, 0), g.Colors()[0]);
    EXPECT_EQ(g.Pattern()->Pixel(1, 0), g.Colors()[255]);
    g.OnCustom = [](TObject*, const TGradientColors& colors, TBitmap32* pattern) {
        pattern->SetSize(3, 1);
        pattern->Clear(colors[128]);
    };
    g.SetStyle(gsCustom);
    EXPECT_EQ(g.Pattern()->Width(), 3);
}

TEST(Gradient, AssignRebuildsOnceAndCopiesTheShape) {
    TGRGradient a, b;
    a.BeginUpdate();
    a.SetStyle(gsLinearV);
    a.SetColorBegin(0x00FF00);
    a.SetShift(20);
    a.EndUpdate();
    int changes = 0;
    b.OnChanged = [&](TObject*) { ++changes; };
    b.Assign(&a);
    // Several properties differ between the two, yet Assign gives a single notice.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(b.Pattern()->Height(), 256);
    EXPECT_EQ(b.Colors()[0], a.Colors()[0]);
}

} // namespace
} // namespace zf
