/*
 * Renders short texts with a bold font into a 200 by 80 bitmap and judges them by counting or
 * sampling pixels. Because glyph shapes depend on the installed font, most checks use lower bounds
 * or compare two renderings instead of exact shapes. The fixture sets font and bitmap up afresh
 * for each test.
 */
#include <gtest/gtest.h>

#include "layout/bitmap/raster.h"
#include "layout/graphics/font32.h"

namespace zf {
namespace {

struct Font32Fixture : ::testing::Test {
    TFont32 font;
    TBitmap32 dst;
    void SetUp() override {
        TFontSpec spec;
        spec.Name = "DejaVu Sans";
        spec.Height = -40;
        spec.Style = TFontStyles{fsBold};
        font.SetSpec(spec);
        font.SetColor(0x0000FF); // red in the low byte
        dst.SetSize(200, 80);
    }
    int Covered(uint8_t minAlpha = 1) const {
        int n = 0;
        for (int i = 0; i < dst.Width() * dst.Height(); ++i) n += AlphaComponent(dst.Bits()[i]) >= minAlpha;
        return n;
    }
};

TEST_F(Font32Fixture, DrawsTheTextInTheFontColourAtFullOpacity) {
    EXPECT_EQ(font.Opacity(), 255);
    EXPECT_FALSE(font.Shadow()->Enabled());
    int w = 0, h = 0;
    font.MeasureText("HI", w, h);
    EXPECT_GT(w, 40);
    font.RenderText(&dst, 10, 5, "HI");
    EXPECT_GT(Covered(255), 200);
    int reds = 0;
    // The font colour has red in its low byte, the bitmap has it above green, so 0x0000FF must
    // arrive as 0xFFFF0000.
    for (int i = 0; i < 200 * 80; ++i) reds += dst.Bits()[i] == 0xFFFF0000u;
    EXPECT_GT(reds, 200);
    // Nothing above or left of the text's place.
    for (int x = 0; x < 200; ++x) EXPECT_EQ(dst.Pixel(x, 4), 0u);
    for (int y = 0; y < 80; ++y) EXPECT_EQ(dst.Pixel(9, y), 0u);
}

TEST_F(Font32Fixture, HalfOpacityDrawsTheSameCoverageAtHalfAlpha) {
    font.RenderText(&dst, 0, 0, "Ag");
    // The full rendering is copied out because the same bitmap is cleared and reused for the half
    // one.
    std::vector<TColor32> full(dst.Bits(), dst.Bits() + 200 * 80);
    dst.Clear(0);
    font.SetOpacity(128);
    font.RenderText(&dst, 0, 0, "Ag");
    int covered = 0;
    for (int i = 0; i < 200 * 80; ++i) {
        const int a = AlphaComponent(full[size_t(i)]), b = AlphaComponent(dst.Bits()[i]);
        // An alpha of 255 should become 128 and one of 100 should become 50; the tolerance of 1
        // leaves room for rounding.
        ASSERT_NEAR(b, a * 128 / 255, 1) << i;
        covered += a > 0;
    }
    EXPECT_GT(covered, 100);
}

TEST_F(Font32Fixture, AnEmptyTextMeasuresASpaceAndShowsNothing) {
    int w = 0, h = 0;
    font.MeasureText("", w, h);
    EXPECT_GT(w, 0);
    EXPECT_GT(h, 30);
    font.RenderText(&dst, 0, 0, "");
    EXPECT_EQ(Covered(), 0);
}

TEST_F(Font32Fixture, OutlineKeepsTheEdgesAndTheShadowFallsBelowRight) {
    font.SetOutline(true);
    TFontSpec spec = font.Spec();
    spec.Height = -70;
    font.SetSpec(spec);
    font.RenderText(&dst, 0, 0, "I");
    // The thick stem of the I: bright edges, a transparent inside.
    int row = 40, first = -1, last = -1;
    for (int x = 0; x < 60; ++x)
        if (AlphaComponent(dst.Pixel(x, row)) > 128) {
            if (first < 0) first = x;
            last = x;
        }
    // The stem must be wide enough for its middle to lie clear of both outlined edges.
    ASSERT_GT(last - first, 6);
    EXPECT_LT(AlphaComponent(dst.Pixel((first + last) / 2, row)), 10);

    font.SetOutline(false);
    dst.Clear(0);
    int changes = 0;
    // Attached only now, so that the earlier setters are not counted and the 1 below comes from
    // the shadow alone, passed on by the font.
    font.OnChange = [&](TObject*) { ++changes; };
    font.Shadow()->SetEnabled(true);
    EXPECT_EQ(changes, 1);
    // Without blur the shadow keeps a hard edge and its exact colour.
    font.Shadow()->SetBlur(0);
    font.Shadow()->SetColor(0x00FF00);
    font.RenderText(&dst, 0, 0, "I");
    // Right of the stem by up to 8 pixels lies the green shadow.
    EXPECT_EQ(dst.Pixel(last + 4, row) & 0x00FFFFFF, 0x00FF00u);
    // The offset of 8 moves the stem's shadow to first + 8 up to last + 8. As the stem spans more
    // than 6 pixels, last + 4 falls inside that and outside the letter, while first - 3 lies left
    // of both.
    EXPECT_EQ(AlphaComponent(dst.Pixel(first - 3, row)), 0);
}

} // namespace
} // namespace zf
