// Per-pixel blend formulas. The expected words were worked out from the formulas by hand and with a
// single-precision model of each step, not taken from this code's output.

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "vector/core/blend_modes.h"

namespace zf {
namespace {

// One input to the formulas. Both words are premultiplied, and Opacity weakens the source on top
// of its own alpha.
struct TPixelPair {
    TvxColor Dest;
    TvxColor Source;
    float Opacity;
};

// 1: opaque over opaque at half opacity. 2: half-transparent source (un-premultiplied with truncation:
// 64, 32, 16 at alpha 128 give 127, 63, 31) over a dest of alpha 192. 3: light source at 0.8.
// 4: opaque white over (0, 255, 128): the zero-divisor cases of the dodges and Divide.
constexpr std::array<TPixelPair, 4> Pairs{{{0xFF6496C8, 0xFFC83214, 0.5f},
                                           {0xC0503070, 0x80402010, 1.0f},
                                           {0xFFE6D20A, 0xFFF0F0F0, 0.8f},
                                           {0xFF00FF80, 0xFFFFFFFF, 1.0f}}};

// Expected results of one mode. Entry p belongs to Pairs[p], so a change to the order or values of
// the pairs needs new words in every row.
struct TModeCase {
    TvxBlendMode Mode;
    std::array<TvxColor, 4> Expected; // one per pair
};

// Pair 1 in red shows the steps: Normal gives 100 + (200 - 100) * 0.5 = 150 (0x96). Multiply first
// forms 100 * 200 / 255 = 78 and then goes half way from 100, to 89 (0x59). vxBlendColor is not in
// the table and has a test of its own.
const std::vector<TModeCase> ModeCases{
    {vxBlendNormal, {0xFF96646E, 0xC0673747, 0xFFEEEAC2, 0xFFFFFFFF}},
    {vxBlendAverage, {0xFF7D7D9B, 0xC05B335B, 0xFFEADE66, 0xFF7FFFBF}},
    {vxBlendMultiply, {0xFF59596B, 0xC03B1D3E, 0xFFDBC809, 0xFF00FF80}},
    {vxBlendScreen, {0xFFA0A0CA, 0xC07B4978, 0xFFF8F3C2, 0xFFFFFFFF}},
    {vxBlendOverlay, {0xFF7F75B0, 0xC04F2345, 0xFFF7F111, 0xFF00FFFF}},
    {vxBlendSoftLight, {0xFF7583B5, 0xC04F2557, 0xFFF6EB10, 0xFF00FEBF}},
    {vxBlendHardLight, {0xFF8F6772, 0xC04F2345, 0xFFF7F1B5, 0xFFFFFFFF}},
    {vxBlendColorDodge, {0xFFA4A6D0, 0xC06A3677, 0xFFFFFF28, 0xFF00FFFF}},
    {vxBlendInverseColorDodge, {0xFFA43C2E, 0xC05B261A, 0xFFFFFFC7, 0xFFFFFFFF}},
    {vxBlendLinearDodge, {0xFFC8AFD2, 0xC08F4F7F, 0xFFFFFFCA, 0xFFFFFFFF}},
    {vxBlendColorBurn, {0xFF514F99, 0xC0140000, 0xFFE5D000, 0xFF00FF80}},
    {vxBlendInverseColorBurn, {0xFFB85068, 0xC02F0000, 0xFFF2F100, 0xFF00FFFF}},
    {vxBlendLinearBurn, {0xFF482F52, 0xC00F0000, 0xFFDAC600, 0xFF00FF80}},
    {vxBlendDivide, {0xFF000000, 0xC0000000, 0xFF030300, 0xFF000000}},
    {vxBlendAddition, {0xFF645769, 0xC047273F, 0xFFD3C965, 0xFF7FFFBF}},
    {vxBlendSubtract, {0xFF007DBE, 0xC0111161, 0xFF261200, 0xFF000000}},
    {vxBlendDifference, {0xFF007DBE, 0xC0111161, 0xFF2612B6, 0xFFFF007F}},
    {vxBlendDarken, {0xFF649689, 0xC0503070, 0xFFE6D20A, 0xFF00FF80}},
    {vxBlendLighten, {0xFF6496C8, 0xC0503070, 0xFFE6D2C0, 0xFFFFFFFF}},
    {vxBlendExclusion, {0xFF7991C2, 0xC0674371, 0xFF4B55BA, 0xFFFF007F}},
    // Alpha: Round (255 - 255 * 0.5) = 128 (half to even), Round (192 - 128 * 128/255) = 128, ...
    {vxBlendClear, {0x80324B64, 0x80271737, 0x332D2901, 0x00000000}},
    {vxBlendDodgeHighlights, {0xFF649ED8, 0xC0503071, 0xFFFFF50A, 0xFF00FF8C}},
    {vxBlendDodgeMidTones, {0xFF94C7E8, 0xC07E4FA6, 0xFFF2E60E, 0xFF00FF9F}},
    {vxBlendDodgeShadows, {0xFF98B1CA, 0xC09787A7, 0xFFE6D254, 0xFF3FFF80}},
    {vxBlendBurnHighlights, {0xFF6496C8, 0xC0503070, 0xFFE3D20A, 0xFF00BF80}},
    {vxBlendBurnMidTones, {0xFF3364A7, 0xC0211039, 0xFFD9BD05, 0xFF00FF60}},
    {vxBlendBurnShadows, {0xFF6396C8, 0xC04E2D70, 0xFFE6D209, 0xFF00FF7F}},
};

TEST(BlendColors, EveryModeOnTablePairs) {
    // The pair number in a failure message counts from 1, like the notes above Pairs.
    for (const TModeCase& mc : ModeCases)
        for (size_t p = 0; p < Pairs.size(); ++p)
            EXPECT_EQ(BlendColors(mc.Mode, Pairs[p].Dest, Pairs[p].Source, Pairs[p].Opacity), mc.Expected[p])
                << GetEnumName(mc.Mode) << " pair " << p + 1;
}

TEST(BlendColors, ColorTakesHueAndSaturationOfSourceAndLightnessOfDest) {
    // Red (hue 0, saturation 1) with the lightness 128/255 of grey 128 is (255, 1, 1).
    EXPECT_EQ(BlendColors(vxBlendColor, 0xFF808080, 0xFFFF0000, 1.0f), 0xFFFF0101u);
    // Half way between grey 128 and (255, 1, 1), fractions dropped: 191.5 becomes 191 (0xBF) and
    // 64.5 becomes 64 (0x40).
    EXPECT_EQ(BlendColors(vxBlendColor, 0xFF808080, 0xFFFF0000, 0.5f), 0xFFBF4040u);
}

TEST(BlendColors, DocumentedCases) {
    EXPECT_EQ(BlendColors(vxBlendNormal, 0xFF000000, 0xFFFFFFFF, 1.0f), 0xFFFFFFFFu);
    // 127.5 is cut to 127 (0x7F), not rounded up.
    EXPECT_EQ(BlendColors(vxBlendNormal, 0xFF000000, 0xFFFFFFFF, 0.5f), 0xFF7F7F7Fu);
    // Sources that must change nothing: white for Multiply, black for Screen and ColorBurn. The
    // dest of alpha 128 has to come back bit for bit too, in spite of being un-premultiplied and
    // premultiplied again.
    for (TvxColor d : {0xFF123456u, 0x80402010u, 0xFF00FFFFu}) {
        EXPECT_EQ(BlendColors(vxBlendMultiply, d, 0xFFFFFFFF, 1.0f), d);
        for (float opacity : {0.0f, 0.3f, 1.0f}) EXPECT_EQ(BlendColors(vxBlendScreen, d, 0xFF000000, opacity), d);
        EXPECT_EQ(BlendColors(vxBlendColorBurn, d, 0xFF000000, 1.0f), d);
    }
    // Source alpha times opacity is taken off the dest's alpha: 255 - 255 * 1 = 0. The colour
    // bytes go with it, as premultiplied colours cannot exceed alpha.
    EXPECT_EQ(BlendColors(vxBlendClear, 0xFF336699, 0xFF102030, 1.0f), 0x00000000u);
}

TEST(BlendColors, TransparentPixelsAndNoModeLeaveDest) {
    for (int mode = vxBlendNone; mode <= vxBlendBurnShadows; ++mode) {
        const auto m = TvxBlendMode(mode);
        EXPECT_EQ(BlendColors(m, 0x00000000, 0xFFFFFFFF, 1.0f), 0x00000000u) << GetEnumName(m);
        // Colour bytes above an alpha of 0 are not valid premultiplied values, yet they must be
        // returned as they came and not zeroed.
        EXPECT_EQ(BlendColors(m, 0x00102030, 0xFFFFFFFF, 1.0f), 0x00102030u) << GetEnumName(m);
        EXPECT_EQ(BlendColors(m, 0xFF102030, 0x00FFFFFF, 1.0f), 0xFF102030u) << GetEnumName(m);
    }
    // Both pixels are opaque here, so it is the mode alone, none or the cast value 29, that leaves
    // dest unchanged.
    EXPECT_EQ(BlendColors(vxBlendNone, 0xFF102030, 0xFFFFFFFF, 1.0f), 0xFF102030u);
    EXPECT_EQ(BlendColors(TvxBlendMode(29), 0xFF102030, 0xFFFFFFFF, 1.0f), 0xFF102030u);
}

TEST(BlendLongwords, MatchesBlendColorsPixelByPixelAndKeepsOtherChannels) {
    // Long enough for the vector loop and its remainder; every alpha, including 0, on both sides.
    std::vector<TvxColor> dest(1031), source(1031);
    // 7 and 13 have no factor in common with 256, so both alphas run through all 256 values within
    // the 1031 pixels. Taking the remainder by alpha + 1 keeps each colour byte at or below its
    // alpha, as premultiplied words require.
    for (size_t k = 0; k < dest.size(); ++k) {
        const uint32_t da = (k * 7) % 256, sa = (k * 13 + 5) % 256;
        dest[k] = (da << 24) | ((k * 31 % (da + 1)) << 16) | ((k * 17 % (da + 1)) << 8) | (k * 3 % (da + 1));
        source[k] = (sa << 24) | ((k * 11 % (sa + 1)) << 16) | ((k * 29 % (sa + 1)) << 8) | (k * 5 % (sa + 1));
    }
    for (int mode = vxBlendNormal; mode <= vxBlendBurnShadows; ++mode) {
        const auto m = TvxBlendMode(mode);
        for (TvxColorChannels channels : {vxAllChannels, TvxColorChannels{vxChannelAlpha},
                                          TvxColorChannels{vxChannelRed, vxChannelBlue}}) {
            // BlendLongwords writes its result over the dest, so each run gets a fresh copy and
            // the original stays for the comparison.
            std::vector<TvxColor> blended = dest;
            BlendLongwords(m, blended.data(), source.data(), int(blended.size()), 0.7f, channels);
            // Collects the byte masks of the chosen channels; red and blue together give
            // 0x00FF00FF.
            uint32_t take = 0;
            if (channels.Contains(vxChannelRed)) take |= 0x00FF0000;
            if (channels.Contains(vxChannelGreen)) take |= 0x0000FF00;
            if (channels.Contains(vxChannelBlue)) take |= 0x000000FF;
            if (channels.Contains(vxChannelAlpha)) take |= 0xFF000000;
            for (size_t k = 0; k < dest.size(); ++k) {
                // Chosen bytes must equal the single-pixel result and the others the old dest.
                // This holds for alpha as well: with red and blue chosen, the dest keeps its alpha
                // even where the formula would change it.
                const TvxColor r = BlendColors(m, dest[k], source[k], 0.7f);
                ASSERT_EQ(blended[k], (dest[k] & ~take) | (r & take)) << GetEnumName(m) << " pixel " << k;
            }
        }
    }
}

} // namespace
} // namespace zf
