/*
 * Checks the ARGB colour functions: channel packing, premultiplying and its two reversals,
 * opacity, blending, the byte and gamma lookup tables, and hue, saturation and lightness. Expected
 * values come from hand-computed constants, from integer formulas written out in the tests, or
 * from Free Pascal and Python run as outside references. The outside programs print one line per
 * alpha or colour, which the test reads back in the same order; when they cannot be run the test
 * is skipped, not failed. Tests on the VxColor fixture share one VxKitInit call, while the
 * straight-colour test is a plain TEST outside it.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "color_python.h"
#include "rtl/int_text.h"
#include "testkit/pascal_reference.h"
#include "vector/core/color.h"
#include "vector/core/color_tables.h"
#include "vector/core/kit_start.h"

namespace zf {

namespace {

class VxColor : public ::testing::Test {
protected:
    // GoogleTest calls this once before the first test of the suite, not before each test, so the
    // tests share whatever state it sets up and should leave it unchanged.
    static void SetUpTestSuite() { VxKitInit(); }
};

struct ColorCase {
    TvxColor In;
    TvxColor Out;
};

} // namespace

// The arguments run red, green, blue, alpha, but alpha lands in the top byte; left out, it is
// 0xFF. Swapping red and blue, and inverting, touch the low three bytes only: 0x80102030 inverts
// to 0x80EFDFCF with its alpha still 0x80.
TEST_F(VxColor, ChannelsAndPlainChanges) {
    TvxColor c = vxColor(0x12, 0x34, 0x56, 0x78);
    EXPECT_EQ(c, 0x78123456u);
    EXPECT_EQ(vxColor(1, 2, 3), 0xFF010203u);
    EXPECT_EQ(vxRedComponent(c), 0x12);
    EXPECT_EQ(vxGreenComponent(c), 0x34);
    EXPECT_EQ(vxBlueComponent(c), 0x56);
    EXPECT_EQ(vxAlphaComponent(c), 0x78);
    EXPECT_EQ(vxAlphaColor(c, 0xFF), 0xFF123456u);
    EXPECT_EQ(vxCorrectColor(c), c);
    EXPECT_EQ(vxRGBtoBGR(c), 0x78563412u);
    EXPECT_EQ(vxColorInvert(0x80102030u), 0x80EFDFCFu);
}

TEST_F(VxColor, WindowsColorValues) {
    // Premultiplied first, alpha dropped, red in the low byte.
    EXPECT_EQ(vxColorToVCL(0xFF123456u), 0x563412u);
    // Half-transparent red premultiplies to 0x80800000; without its alpha, and with red moved to
    // the low byte, that is 0x000080.
    EXPECT_EQ(vxColorToVCL(0x80FF0000u), 0x000080u);
    EXPECT_EQ(vxColorToVCL(0x00FFFFFFu), 0u);
    // The way back has no alpha to read, so the result is opaque.
    EXPECT_EQ(vxColorFromVCL(0x563412u), 0xFF123456u);
    // A system colour code is not resolved: only the low three bytes count.
    EXPECT_EQ(vxColorFromVCL(0x8000000Fu), 0xFF0F0000u);
}

TEST_F(VxColor, PremultiplyUsesSingleFactorAndTruncates) {
    // Each channel is multiplied by alpha / 255 and cut, not rounded: 3 * 128 / 255 = 1.506 gives
    // 1, and 254 / 255 = 0.996 gives 0. Alpha 0 clears the colour channels as well.
    const ColorCase premultiplied[] = {
        {0x00FFFFFF, 0x00000000}, {0x00123456, 0x00000000}, {0xFF123456, 0xFF123456},
        {0x80FF0000, 0x80800000}, {0x80030303, 0x80010101}, {0x80808080, 0x80404040},
        {0x01FFFFFF, 0x01010101}, {0x01FEFE00, 0x01000000}, {0xFE00FF80, 0xFE00FE7F},
    };
    for (const ColorCase& c : premultiplied)
        EXPECT_EQ(vxPremultyAlpha(c.In), c.Out) << IntToHex(c.In, 8);

    // The quotient is cut too: 1 / (128 / 255) = 1.99 stays 1. Dividing is therefore no exact
    // inverse of premultiplying.
    const ColorCase unpremultiplied[] = {
        {0x00FFFFFF, 0x00000000},
        {0xFF123456, 0xFF123456},
        {0x80000000, 0x80000000},
        // 3 / single(3/255) is 255 in single arithmetic (254 if the quotient were taken in double).
        {0x03030303, 0x03FFFFFF},
        {0x80010101, 0x80010101},
        {0x01010101, 0x01FEFEFE}, // 1 / single(1/255) is just below 255 in single arithmetic
    };
    for (const ColorCase& c : unpremultiplied)
        EXPECT_EQ(vxUnpremultyAlpha(c.In), c.Out) << IntToHex(c.In, 8);
}

// The straight colour is the exact inverse of premultiplying: every premultiplied value comes back.
TEST(VxColorStraight, PremultiplyingTheStraightColourGivesThePixelBack) {
    // Alpha starts at 1 because premultiplying with alpha 0 wipes the channels and leaves nothing
    // to recover. vxUnpremultyAlpha would fail this loop: it turns 0x01010101 into 0x01FEFEFE, and
    // premultiplying that cuts 254 / 255 down to 0 instead of 1.
    for (uint32_t a = 1; a <= 255; ++a)
        for (uint32_t s = 0; s <= 255; ++s) {
            // Red takes every value from 0 to 255, green runs the opposite way and blue at half
            // speed, so the three channels of a pixel usually differ and a mix-up between them
            // would show.
            const TvxColor p = vxPremultyAlpha(vxColor(uint8_t(s), uint8_t(255 - s), uint8_t(s / 2), uint8_t(a)));
            ASSERT_EQ(vxPremultyAlpha(vxStraightColor(p)), p) << IntToHex(p, 8);
        }
    EXPECT_EQ(vxStraightColor(0x80808080), 0x80FFFFFFu);
    EXPECT_EQ(vxStraightColor(0x00FFFFFF), 0u);
    EXPECT_EQ(vxStraightColor(0x80FF0000), 0x80FF0000u); // impossible channels clamp to 255
}

// Free Pascal computes the same formulas with a Single factor: every alpha and channel must agree.
TEST_F(VxColor, PremultiplyMatchesPascalSingleArithmetic) {
    // Prints one line per alpha: 256 products as two hex digits each, then the quotients for
    // channels 0 to alpha, since a premultiplied channel cannot exceed its alpha. Alphas 0 and 255
    // are left to the fixed cases of the previous fixture test.
    std::string statements = R"(
  for a := 1 to 254 do begin
    f := a / 255;
    s := '';
    for c := 0 to 255 do s := s + IntToHex(Trunc(c * f), 2);
    for c := 0 to a do s := s + IntToHex(Trunc(c / f) and 255, 2);
    WriteLn(s);
  end;)";
    std::string output;
    try {
        output = testkit::RunPascal(
            testkit::PascalProgram(statements, "var a, c: Integer; f: Single; s: string;"));
    } catch (const std::runtime_error& e) {
        // Any runtime_error from RunPascal ends up here, so a failing Pascal run also counts as a
        // skip.
        GTEST_SKIP() << "Free Pascal is not available: " << e.what();
    }
    std::istringstream lines(output);
    for (int a = 1; a <= 254; ++a) {
        // Must build the text in exactly the order the Pascal program writes it, products before
        // quotients, because whole lines are compared. Only red carries the value.
        std::string ours;
        for (int c = 0; c <= 255; ++c)
            ours += IntToHex(vxRedComponent(vxPremultyAlpha(vxColor(c, 0, 0, a))), 2);
        for (int c = 0; c <= a; ++c)
            ours += IntToHex(vxRedComponent(vxUnpremultyAlpha(vxColor(c, 0, 0, a))), 2);
        std::string line;
        ASSERT_TRUE(std::getline(lines, line));
        ASSERT_EQ(ours, line) << "alpha " << a;
    }
}

TEST_F(VxColor, OpacityGrayAppendSubtract) {
    EXPECT_EQ(vxOpacity(0x80FF0000u, 1), 0x80FF0000u);
    EXPECT_EQ(vxOpacity(0x80FF0000u, 1.5f), 0x80FF0000u);
    // 255 * 0.5 = 127.5 is cut to 0x7F. Only alpha is scaled, and factors outside 0 to 1 act like
    // the nearer limit.
    EXPECT_EQ(vxOpacity(0xFFFF0000u, 0.5f), 0x7FFF0000u);
    EXPECT_EQ(vxOpacity(0xFFFF0000u, 0), 0x00FF0000u);
    EXPECT_EQ(vxOpacity(0xFFFF0000u, -1), 0x00FF0000u);

    // Red weighs 299 of 1000: 299 * 255 div 1000 = 76 = 0x4C.
    EXPECT_EQ(vxGrayColor(0xFFFF0000u), 0xFF4C4C4Cu);
    EXPECT_EQ(vxGrayColor(0x8000FF00u), 0x80959595u); // 587 * 255 div 1000 = 149
    EXPECT_EQ(vxGrayColor(0xFFFFFFFFu), 0xFFFFFFFFu);

    // Both functions work on each byte by itself, alpha included, and stop at 0 or 255, so nothing
    // carries into the neighbouring channel: 0xF0 + 0x20 gives 0xFF.
    EXPECT_EQ(vxSubtractColor(0x10101010u, 0x20202020u), 0u);
    EXPECT_EQ(vxSubtractColor(0xFF804020u, 0x10101010u), 0xEF703010u);
    EXPECT_EQ(vxAppendColor(0xF0F0F0F0u, 0x20202020u), 0xFFFFFFFFu);
    EXPECT_EQ(vxAppendColor(0x01020304u, 0x10203040u), 0x11223344u);
}

TEST_F(VxColor, BlendAndMergeThroughTables) {
    // Blend keeps the background's alpha.
    EXPECT_EQ(vxBlendColors(0x00FF0000u, 0x400000FFu), 0x400000FFu);
    EXPECT_EQ(vxBlendColors(0xFFFF0000u, 0x400000FFu), 0xFFFF0000u);
    // The first colour lies over the second, weighted by its alpha: red is mul[128][255] = 128 and
    // blue mul[127][255] = 127 = 0x7F.
    EXPECT_EQ(vxBlendColors(0x80FF0000u, 0xFF0000FFu), 0xFF80007Fu);
    EXPECT_EQ(vxBlendColors(0x80FF0000u, 0x200000FFu), 0x2080007Fu);

    // Unlike the blend, merging computes a new alpha. An opaque upper colour wins outright, and
    // when either side has alpha 0 the other comes back unchanged.
    EXPECT_EQ(vxMergeColors(0xFFFF0000u, 0x800000FFu), 0xFFFF0000u);
    EXPECT_EQ(vxMergeColors(0x00FF0000u, 0x800000FFu), 0x800000FFu);
    EXPECT_EQ(vxMergeColors(0x80FF0000u, 0x000000FFu), 0x80FF0000u);
    // alpha 255 - mul[127][127] = 192; weight div[192][128] = 170.
    EXPECT_EQ(vxMergeColors(0x80FF0000u, 0x800000FFu), 0xC0AA0055u);
    // Over an opaque background the result is opaque and equals the blend.
    EXPECT_EQ(vxMergeColors(0x80FF0000u, 0xFF0000FFu), vxBlendColors(0x80FF0000u, 0xFF0000FFu));
}

TEST_F(VxColor, ByteTables) {
    const TvxByteTable& mul = vxMulTable();
    const TvxByteTable& div = vxDivTable();
    for (int a = 0; a < 256; ++a)
        for (int b = 0; b < 256; ++b) {
            // a*b/255 never ends in exactly one half, so plain integer rounding is exact.
            ASSERT_EQ(mul[a][b], (2 * a * b + 255) / 510) << a << " " << b;
            int expected = 0;
            if (a > 0) {
                // Recomputes 255 * b / a in integers, with halves going to the even neighbour. The
                // first index is the divisor; row 0 holds zeros. For a = 2, b = 3, 765 / 2 is 382
                // remainder 1, a tie with an even quotient, so 382 stays and its low byte is 126.
                int q = 255 * b / a, rem = 255 * b % a;
                if (2 * rem > a || (2 * rem == a && (q & 1))) ++q;
                expected = q & 0xFF;
            }
            ASSERT_EQ(div[a][b], expected) << a << " " << b;
        }
    EXPECT_EQ(div[2][1], 128); // 127.5 goes to the even neighbour
    EXPECT_EQ(div[10][1], 26); // 25.5 goes to 26
    EXPECT_EQ(div[1][2], 254); // 510 keeps its low byte
    EXPECT_EQ(vxMul(255, 77), 77);

    const TvxGammaTable& gamma = vxGammaTable();
    EXPECT_EQ(gamma[0], 0);
    EXPECT_EQ(gamma[255], 255);
    EXPECT_EQ(gamma[128], 157);
    EXPECT_EQ(gamma[1], 5); // (1/255)^0.7 * 255 = 5.28
    for (int i = 1; i < 256; ++i)
        EXPECT_GE(gamma[i], gamma[i - 1]);

    InitColorTables(); // a second start leaves the tables as they are
    EXPECT_EQ(vxMulTable()[200][100], 78);
}

// Python's colorsys is the independent reference for hue, lightness and saturation.
TEST_F(VxColor, RGBtoHSLMatchesColorsys) {
    const TvxColor colors[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00, 0xFF00FFFF, 0xFFFF00FF,
                               0xFF000000, 0xFFFFFFFF, 0xFF808080, 0xFF123456, 0xFFFE0102, 0xFF8A2BE2,
                               0xFFF0F8FF, 0xFF336699, 0xFFC71585, 0xFF010000, 0xFFFFFEFF, 0xFF7F7F80};
    // The script travels inside a shell's double quotes, so its own strings use single quotes.
    // colorsys returns lightness before saturation; the print puts them in the order h, s, l that
    // is read below.
    std::string script = "import colorsys\nfor c in [";
    for (TvxColor c : colors)
        script += "0x" + IntToHex(c & 0xFFFFFF, 6) + ",";
    script +=
        "]:\n  h, l, s = colorsys.rgb_to_hls((c >> 16) / 255, ((c >> 8) & 255) / 255, (c & 255) / 255)\n"
        "  print('%.9f %.9f %.9f' % (h, s, l))\n";
    std::string output;
    if (!RunPython(script, output)) GTEST_SKIP() << "/usr/bin/python3 is not available";
    std::istringstream lines(output);
    for (TvxColor c : colors) {
        double h, s, l;
        ASSERT_TRUE(lines >> h >> s >> l);
        float oh, os, ol;
        vxRGBtoHSL(c, oh, os, ol);
        EXPECT_NEAR(oh, h, 1e-6) << IntToHex(c, 8);
        EXPECT_NEAR(os, s, 1e-6) << IntToHex(c, 8);
        EXPECT_NEAR(ol, l, 1e-6) << IntToHex(c, 8);
    }
}

TEST_F(VxColor, HSLRoundTrips) {
    // Steps of 15 reach both 0 and 255, giving 18 values per channel. The hue must stay below 1,
    // as a full turn is the same as 0.
    for (int r = 0; r < 256; r += 15)
        for (int g = 0; g < 256; g += 15)
            for (int b = 0; b < 256; b += 15) {
                TvxColor c = vxColor(r, g, b);
                float h, s, l;
                vxRGBtoHSL(c, h, s, l);
                ASSERT_GE(h, 0);
                ASSERT_LT(h, 1);
                ASSERT_EQ(vxHSLtoRGB(h, s, l), c) << IntToHex(c, 8);
            }
    EXPECT_EQ(vxHSLtoRGB(0, 0, 0.5f), 0xFF808080u); // 127.5 rounds to the even 128
    EXPECT_EQ(vxHSLtoRGB(2.0f / 3, 1, 0.5f), 0xFF0000FFu);
}

TEST_F(VxColor, ChangeHSLLimitsAndKeepsAlpha) {
    // A wrapped hue would turn red (hue 0) into cyan; limited at 1 it stays red.
    EXPECT_EQ(vxChangeHSL(0xFFFF0000u, 1.5f, 0, 0), 0xFFFF0000u);
    // Cyan has hue 0.5; 0.5 - 0.9 is limited to 0, which is red. A hue that wrapped to 0.6 would
    // give a blue.
    EXPECT_EQ(vxChangeHSL(0xFF00FFFFu, -0.9f, 0, 0), 0xFFFF0000u);
    EXPECT_EQ(vxChangeHSL(0xFF00FF00u, 1.0f / 3, 0, 0), 0xFF0000FFu);
    // The last three arguments are added to hue, saturation and lightness, and each sum is
    // limited: lightness ends at 1, white, or at 0, black, with alpha 0x80 kept.
    EXPECT_EQ(vxChangeHSL(0x80123456u, 0, 0, 2), 0x80FFFFFFu);
    EXPECT_EQ(vxChangeHSL(0x80123456u, 0, 0, -2), 0x80000000u);
    // Saturation limited at 0 leaves only red's lightness of 0.5, the middle grey.
    EXPECT_EQ(vxChangeHSL(0xFFFF0000u, 0, -5, 0), 0xFF808080u);
    EXPECT_EQ(vxChangeHSL(0x40336699u, 0, 0, 0), 0x40336699u);
}

} // namespace zf
