// The scene helper routines that need no display: rectangles, texts, colours, shortcuts and lists.
#include <gmock/gmock.h>

#include <cmath>
#include <limits>

#include "helpers/ui/scene_helpers.h"
#include "rtl/string_list.h"
#include "vector/core/bitmap.h"

namespace zf {
namespace {

using namespace cvDXfunctions;

// Pins down the exact rounding, edge and fallback rules of the scene helpers by comparing literal
// inputs with literal results. The tests share no state and can run in any order. Odd inputs such
// as unknown modes, empty rectangles, a null bitmap and positions beyond the integer range have
// defined results here, which callers may rely on.
TEST(SceneHelpersTest, PointsOnTheRightAndBottomEdgeAreInside) {
    TvxRect r{0, 0, 10, 20};
    EXPECT_TRUE(ptInRect({10, 20}, r));
    EXPECT_TRUE(ptInRect({0, 0}, r));
    EXPECT_FALSE(ptInRect({10.01f, 5}, r));
    EXPECT_FALSE(ptInRect({5, -0.01f}, r));
}

TEST(SceneHelpersTest, MakeRectModes) {
    struct TCase {
        TvxRect In;
        int Mode;
        TvxRect Out;
    };
    // In mode 0 the left edge 0.5 goes to 0 and the width 9.9 to 10, giving a right edge of 10;
    // the top 1.5 goes to 2 and the height 4 puts the bottom at 6. Mode 1 rounds outwards, 0.2 to
    // 0 and 10.2 to 11. Mode 2 rounds inwards, 0.2 to 1 and 10.2 to 10. For 3.2 to 3.8 that would
    // give 4 and 3, so the right edge is held at 4.
    const TCase cases[] = {
        {{0.5f, 1.5f, 10.4f, 5.5f}, 0, {0, 2, 10, 6}},     // halves to even; the size rounded on its own
        {{0.2f, 0.7f, 10.2f, 5.1f}, 1, {0, 0, 11, 6}},     // outer
        {{0.2f, 0.7f, 10.2f, 5.1f}, 2, {1, 1, 10, 5}},     // inner
        {{3.2f, 1.2f, 3.8f, 1.9f}, 2, {4, 2, 4, 2}},       // narrower than a pixel: empty, never negative
        {{0.3f, 0.3f, 1.7f, 1.7f}, 7, {0.3f, 0.3f, 1.7f, 1.7f}}, // unknown mode: unchanged
    };
    for (const TCase& c : cases) {
        // Both functions must give the same result for each mode.
        EXPECT_EQ(vxMakeRect(c.In, c.Mode), c.Out) << c.Mode;
        EXPECT_EQ(vxRoundedRect(c.In, c.Mode), c.Out) << c.Mode;
    }
}

TEST(SceneHelpersTest, FittingAndCentring) {
    // Wide into square: full width, centred vertically.
    EXPECT_EQ(vxFitRectInRect({0, 0, 200, 100}, {0, 0, 100, 100}), (TvxRect{0, 25, 100, 75}));
    // The height already fits, so the scale is 1. The spare width of 50 is split in two, which
    // puts the left edge at 10 + 25 = 35.
    EXPECT_EQ(vxFitRectInRect({0, 0, 50, 100}, {10, 10, 110, 110}), (TvxRect{35, 10, 85, 110}));
    // An empty rectangle does not divide by zero and stays inside the bounds.
    TvxRect empty = vxFitRectInRect({5, 5, 5, 5}, {0, 0, 100, 50});
    EXPECT_TRUE(std::isfinite(empty.Left) && std::isfinite(empty.Bottom));
    EXPECT_GE(empty.Left, 0);
    EXPECT_LE(empty.Right, 100);
    EXPECT_GE(empty.Top, 0);
    EXPECT_LE(empty.Bottom, 50);

    // (10 - 3) / 2 = 3.5 is kept when the last argument is false and rounded to 4 when it is true.
    EXPECT_EQ(vxCenteredRect({0, 0, 3, 3}, {0, 0, 10, 10}, false), (TvxRect{3.5f, 3.5f, 6.5f, 6.5f}));
    EXPECT_EQ(vxCenteredRect({0, 0, 3, 3}, {0, 0, 10, 10}, true), (TvxRect{4, 4, 7, 7}));
    // The size of the bounds decides, and their origin of 50 is not added: (10 - 5) / 2 = 2.5,
    // which rounds to the even 2.
    EXPECT_EQ(vxCenteredRect({0, 0, 5, 5}, {50, 50, 60, 60}, true), (TvxRect{2, 2, 7, 7}));

    // Grows about the centre (15, 20), from 10 x 20 to 20 x 40. vxScaleRect below multiplies the
    // coordinates themselves, so the rectangle also moves.
    EXPECT_EQ(vxScaledRect({10, 10, 20, 30}, 2), (TvxRect{5, 0, 25, 40}));
    TvxRect scaled{1, 2, 3, 4};
    vxScaleRect(scaled, 2);
    EXPECT_EQ(scaled, (TvxRect{2, 4, 6, 8}));
    EXPECT_EQ(vxInflatedRect({10, 10, 20, 20}, 2, 3), (TvxRect{8, 7, 22, 23}));
    EXPECT_EQ(vxOffsetedRect({10, 10, 20, 20}, 2, 3), (TvxRect{12, 13, 22, 23}));

    TvxRect shifted{0, 0, 1, 1};
    // Mode 0 moves along X, mode 1 along Y, mode 2 along both, and an unknown mode does nothing: X
    // is 5 + 1 = 6 and Y is 2 + 1 = 3.
    vxShiftRect(shifted, 0, 5);
    vxShiftRect(shifted, 1, 2);
    vxShiftRect(shifted, 2, 1);
    vxShiftRect(shifted, 3, 100);
    EXPECT_EQ(shifted, (TvxRect{6, 3, 7, 4}));
}

TEST(SceneHelpersTest, TextsAndColours) {
    EXPECT_EQ(vxRectToStr({1, 2.5f, -3, 4.2f}, 1), "(1.0, 2.5, -3.0, 4.2)");
    EXPECT_EQ(SingleToStr(2.4f, 0), "2");
    EXPECT_EQ(vxColorStr(0x11, 0x22, 0x33, 0x80), "#80112233");
    // The VCL order has blue in the high byte, so 11 22 33 turns into 0x332211, and the alpha is
    // dropped.
    EXPECT_EQ(vxColorStrToVCL("#FF112233"), 0x332211u);

    struct TStrip {
        const char* In;
        const char* Out;
    };
    // Brackets nest, so "<<a>b>" is removed as one tag and "c" remains. A ">" with no open bracket
    // is ordinary text.
    for (TStrip s : {TStrip{"a<b>c</b>d", "acd"}, TStrip{"x > y", "x > y"}, TStrip{"<<a>b>c", "c"},
                     TStrip{"no tags", "no tags"}})
        EXPECT_EQ(vxStripTags(s.In), s.Out) << s.In;

    // The result is a single style, not a set: once bold or italic is given, the underline and
    // strikeout flags are lost.
    EXPECT_EQ(vxFontStyle(true, true, true, false), vxFontBoldItalic);
    EXPECT_EQ(vxFontStyle(false, true, true, true), vxFontItalic);
    EXPECT_EQ(vxFontStyle(false, false, false, true), vxFontStrikeout);
    EXPECT_EQ(vxFontStyle(false, false, false, false), vxFontRegular);
}

TEST(SceneHelpersTest, ShortCutTexts) {
    // The modifier bits are 4096 Win, 8192 Shift, 16384 Ctrl and 32768 Alt, with the key code
    // below them. Shift is written before Ctrl.
    EXPECT_EQ(vxShortCutToText(16384 | 187), "Ctrl++");
    EXPECT_EQ(vxShortCutToText(16384 | 8192 | 189), "Shift+Ctrl+-");
    EXPECT_EQ(vxShortCutToText(32768 | 188), "Alt+,");
    EXPECT_EQ(vxShortCutToText(16384 | 'S'), "Ctrl+S");
    EXPECT_EQ(vxShortCutToText(4096 | 'E'), "Win+E");
    EXPECT_EQ(vxShortCutToText(0x70), "F1");
}

TEST(SceneHelpersTest, FontListsCarryTheirNumbers) {
    TStringList sizes;
    sizes.Add("old");
    EnumFontSizes(&sizes);
    // "old" must be gone, so the routine clears the list before filling it.
    ASSERT_EQ(sizes.Count(), 16);
    EXPECT_EQ(sizes.Strings(0), "8");
    EXPECT_EQ(sizes.Strings(15), "72");
    // The object slot holds the number itself, cast to a pointer; it points at nothing and must
    // not be dereferenced or freed.
    EXPECT_EQ(reinterpret_cast<intptr_t>(sizes.Objects(13)), 36);

    TStringList charsets;
    EnumFontCharSets(&charsets);
    ASSERT_EQ(charsets.Count(), 31);
    EXPECT_EQ(charsets.Strings(0), "ANSI_CHARSET");
    EXPECT_EQ(reinterpret_cast<intptr_t>(charsets.Objects(15)), 204);
    EXPECT_EQ(reinterpret_cast<intptr_t>(charsets.Objects(19)), 4);
    EXPECT_EQ(reinterpret_cast<intptr_t>(charsets.Objects(30)), 15);

    // The families installed for the tests cover Latin and Cyrillic.
    TStringList fonts;
    EnumFontsForCharset(204, &fonts);
    EXPECT_NE(fonts.IndexOf("DejaVu Sans"), -1);
    TStringList cjk;
    EnumFontsForCharset(128, &cjk);
    EXPECT_EQ(cjk.IndexOf("DejaVu Sans"), -1); // it has no kana
}

TEST(SceneHelpersTest, PixelValues) {
    auto bitmap = MakeOwned<TvxBitmap>(4, 3);
    bitmap->Scanline(2)[3] = 0xFF102030;
    // (3.9, 2.2) truncates to column 3 of row 2, the last pixel of the 4 x 3 bitmap.
    EXPECT_EQ(GetPixelValue(bitmap.get(), {3.9f, 2.2f}), 0xFF102030u);
    EXPECT_EQ(GetPixelValue(bitmap.get(), {4, 0}), 0u);
    bitmap->Scanline(0)[0] = 0xFF000001;
    EXPECT_EQ(GetPixelValue(bitmap.get(), {-0.5f, 0.5f}), 0xFF000001u); // truncated toward zero: inside
    // Truncation leaves -1 as it is, so this lies outside, unlike -0.5 above.
    EXPECT_EQ(GetPixelValue(bitmap.get(), {-1, 0}), 0u);
    EXPECT_EQ(GetPixelValue(nullptr, {0, 0}), 0u);
    // Positions no integer holds are outside too.
    for (TvxPoint far : {TvxPoint{1e30f, 0}, TvxPoint{0, -1e30f}, TvxPoint{std::nanf(""), 0},
                         TvxPoint{0, std::numeric_limits<float>::infinity()}})
        EXPECT_EQ(GetPixelValue(bitmap.get(), far), 0u) << far.X << " " << far.Y;
}

} // namespace
} // namespace zf
