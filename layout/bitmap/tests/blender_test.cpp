/*
 * Checks how one foreground colour is mixed into a background in the blend modes, first on single
 * pixels and then on whole drawn rows. The single-pixel tests go through one helper that sets mode
 * and opacity on a fresh blender, so no state passes between them. The expected numbers are exact
 * integer results, cuts included. The later tests draw one layout bitmap onto another and tie the
 * two levels together: a drawn row must give what the blender gives pixel by pixel, except in
 * normal mode, where the raster's own alpha blend is the reference.
 */
#include <gtest/gtest.h>

#include "layout/bitmap/blender.h"
#include "layout/bitmap/layout_bitmap.h"

namespace zf {
namespace {

// The background comes in by value and Combine changes it in place, so the caller's colour stays
// as it was and the changed copy is the result.
TColor32 Combined(TcvBlendMode mode, TColor32 f, TColor32 b, uint8_t m = 255, uint8_t opacity = 255) {
    TcvBitmapBlender blender;
    blender.SetBlendMode(mode);
    blender.SetOpacity(opacity);
    blender.Combine(f, b, m);
    return b;
}

TColor32 Grey(int v, int a = 255) { return Color32(v, v, v, a); }

TEST(Blender, NormalCopiesAnOpaquePixelAndWeighsAHalfTransparentOne) {
    EXPECT_EQ(Combined(bmNormal, 0xFF123456, 0x80FFFFFF), 0xFF123456u);
    // c = 128 x 255 shr 8 = 127: (127 x 0 + 129 x 255) shr 8 = 128, B's alpha kept.
    EXPECT_EQ(Combined(bmNormal, Grey(0, 128), Grey(255, 200)), Grey(128, 200));
}

// Grey levels for one mode: f is the foreground, b the background, and expected the level left in
// the background.
struct ModeCase {
    TcvBlendMode mode;
    int f, b, expected;
};

TEST(Blender, WeightedModesApproachTheirTargetWithWeight254) {
    // Opaque on opaque weighs 255 x 255 shr 8 = 254, not 256, so 2 parts of the background remain.
    // Darken 50 over 200 gives (254 x 50 + 2 x 200) shr 8 = 51, and additive gives (254 x 200 + 2
    // x 100) shr 8 = 199.
    const ModeCase cases[] = {
        {bmMultiply, 255, 255, 254},  {bmSubtractive, 100, 100, 0}, {bmSubtractive, 200, 200, 144},
        {bmColorDodge, 255, 10, 253}, {bmColorBurn, 0, 200, 1},     {bmAverage, 0, 200, 100},
        {bmScreen, 0, 0, 0},          {bmDifference, 50, 200, 150}, {bmDarken, 50, 200, 51},
        {bmLighten, 50, 200, 200},    {bmAdditive, 100, 100, 199},  {bmGlow, 255, 0, 253},
    };
    for (const ModeCase& c : cases)
        EXPECT_EQ(RedComponent(Combined(c.mode, Grey(c.f), Grey(c.b, 77))), c.expected)
            << GetEnumName(c.mode) << " f " << c.f << " b " << c.b;
    // The background keeps its alpha.
    EXPECT_EQ(AlphaComponent(Combined(bmScreen, Grey(9), Grey(3, 77))), 77);
}

TEST(Blender, EveryWeightedModeLeavesBUntouchedBelowOneStep) {
    for (int m = 0; m < BlendModeCount; ++m) {
        const auto mode = TcvBlendMode(m);
        // These modes do not follow the weight rule: bmStamp, for one, turns a background of alpha
        // 10 opaque in a later test. A mode added to the enum is held to the rule unless it is
        // listed here.
        if (mode == bmMin || mode == bmMax || mode == bmModulate || mode == bmSoftLightPS ||
            mode == bmInverseColorDodge || mode == bmInverseColorBurn || mode == bmSoftDodge || mode == bmSoftBurn ||
            mode == bmInterpolation || mode == bmStamp || mode == bmXOR)
            continue;
        // 15 x 17 = 255 < 256, and 1 x 255.
        EXPECT_EQ(Combined(mode, Color32(200, 10, 90, 15), 0x40306090, 17), 0x40306090u) << GetEnumName(mode);
        EXPECT_EQ(Combined(mode, Color32(200, 10, 90, 1), 0x40306090, 255), 0x40306090u) << GetEnumName(mode);
    }
}

// The skip is visible because the arithmetic alone would lose a step: a channel of 32 under 0x7F
// would come out as 31.
TEST(Blender, OverlayWithTheMiddleGreyIsSkipped) {
    EXPECT_EQ(Combined(bmOverlay, 0xFF7F7F7F, 0xFF204060), 0xFF204060u);
    // One step off that exact grey is blended: (32 x 127) shr 7 = 31 and (32 x 126) shr 7 = 31.
    EXPECT_EQ(Combined(bmOverlay, 0xFF7F7F7E, 0xFF202020), 0xFF1F1F1Fu);
}

TEST(Blender, ChannelModesMakeTheBackgroundOpaqueAndFollowTheOpacity) {
    // Stamp: b + 2f - 256.
    EXPECT_EQ(Combined(bmStamp, Grey(200), Grey(100, 10)), Grey(244));
    // Half opacity: 100 + (244 - 100) x 128 / 255 = 172.
    EXPECT_EQ(Combined(bmStamp, Grey(200), Grey(100, 10), 255, 128), Grey(172));
    EXPECT_EQ(Combined(bmXOR, Grey(0x0F), Grey(0xFF)), Grey(0xF0));
    // The interpolation table's largest sum is 126 + 126.
    EXPECT_EQ(Combined(bmInterpolation, Grey(255), Grey(255)), Grey(252));
    // In this pair and the next two the mode leaves the grey level as it was, so what shows is the
    // alpha: 0 and 5 are both raised to 255.
    EXPECT_EQ(Combined(bmSoftLightPS, Grey(200), Grey(33, 0)), Grey(33));
    EXPECT_EQ(Combined(bmInverseColorDodge, Grey(10), Grey(255)), Grey(255));
    EXPECT_EQ(Combined(bmSoftBurn, Grey(0), Grey(255, 5)), Grey(255));
}

TEST(Blender, MinDarkensTheForegroundBelowFullOpacity) {
    EXPECT_EQ(Combined(bmMin, Grey(200), Grey(150)), Grey(150));
    // The opacity scales the foreground before the comparison: 200 x 128 / 255 = 100, which is now
    // below 150 and wins. Less opacity therefore gives a darker result, not a fainter effect.
    const TColor32 half = Combined(bmMin, Grey(200), Grey(150), 255, 128);
    const TColor32 quarter = Combined(bmMin, Grey(200), Grey(150), 255, 64);
    EXPECT_EQ(RedComponent(half), 100);
    EXPECT_LT(RedComponent(quarter), RedComponent(half));
    // A foreground below full alpha is first darkened by its weight and made opaque.
    EXPECT_EQ(Combined(bmMax, Color32(1, 2, 3, 4), Color32(4, 3, 2, 1)), Color32(4, 3, 2, 255));
    // 128 x 128 shr 8 = 64, and the alphas follow the same product: 255 x 255 shr 8 = 254.
    EXPECT_EQ(Combined(bmModulate, Grey(128), Grey(128)), Grey(64, 254));
}

TEST(Blender, ALayoutBitmapInAModeDrawsThroughItsBlender) {
    TcvBitmap32 top, bottom;
    top.SetSize(2, 1);
    bottom.SetSize(2, 1);
    top.Clear(0xFFFFFFFF);
    bottom.Clear(0xFFFFFFFF);
    EXPECT_EQ(top.DrawMode(), dmBlend);
    top.SetBlendMode(bmMultiply);
    EXPECT_EQ(top.DrawMode(), dmCustom);
    top.DrawTo(&bottom);
    // White multiplied by white falls one step to 254, which tells the blender's result from a
    // plain copy or an alpha blend.
    EXPECT_EQ(bottom.Pixel(1, 0), Grey(254));
    // Back to normal: the raster's own alpha blend, scaled by the opacity.
    top.SetBlendMode(bmNormal);
    top.SetBlendOpacity(0);
    EXPECT_EQ(top.MasterAlpha(), 0);
    // Black would show at once if opacity 0 let anything through; the bottom must keep the 254
    // from the draw before.
    top.Clear(0xFF000000);
    top.DrawTo(&bottom);
    EXPECT_EQ(bottom.Pixel(0, 0), Grey(254));
}

} // namespace
} // namespace zf

namespace zf {
namespace {

TEST(Blender, DrawingARowGivesWhatEachPixelsCombineGives) {
    TcvBitmap32 top, bottom, target;
    top.SetSize(64, 4);
    bottom.SetSize(64, 4);
    for (int i = 0; i < 256; ++i) {
        // Unsigned products wrap, so the pixels are scattered over all four channels, alpha
        // included, yet are the same on each run.
        const uint32_t n = uint32_t(i) * 2654435761u;
        top.Bits()[i] = n ^ (n >> 13);
        bottom.Bits()[i] = (n * 40503u) ^ (n >> 7);
    }
    // Puts the exact grey that overlay skips into the row, so the row code has to skip it too.
    top.Bits()[3] = 0xFF7F7F7F;
    for (int m = 0; m < BlendModeCount; ++m) {
        top.SetBlendMode(TcvBlendMode(m));
        top.SetBlendOpacity(uint8_t(200 + m));
        // DrawTo changes its target, so each mode starts again from the untouched bottom.
        target.Assign(&bottom);
        top.DrawTo(&target);
        for (int i = 0; i < 256; ++i) {
            TColor32 expected = bottom.Bits()[i];
            // The master alpha goes in as the mask. For normal mode this result is replaced on the
            // next line, as that draw does not go through the blender.
            top.Blender()->Combine(top.Bits()[i], expected, top.MasterAlpha());
            if (m == bmNormal) expected = BlendColor32(top.Bits()[i], bottom.Bits()[i], top.MasterAlpha());
            ASSERT_EQ(target.Bits()[i], expected) << GetEnumName(TcvBlendMode(m)) << " " << i;
        }
    }
    // A hook a caller installs is used as it is.
    top.SetBlendMode(bmMultiply);
    top.OnPixelCombine = [](TColor32, TColor32& B, uint8_t) { B = 0x12345678; };
    target.Assign(&bottom);
    top.DrawTo(&target);
    EXPECT_EQ(target.Bits()[100], 0x12345678u);
}

} // namespace
} // namespace zf
