// Text of the OpenGL canvas: glyph atlases made through Pango (one per family, size and style, rebuilt for
// characters they lack), measured lines and text drawn inside the measured box.
#include <gtest/gtest.h>

#include "scene3d/gl/gl_canvas.h"
#include "scene3d/gl/gl_device.h"

namespace zf {
namespace {

class GLText : public ::testing::Test {
protected:
    void SetUp() override {
        if (!dxGLMakeCurrent()) GTEST_SKIP() << "no OpenGL 3.3 context (EGL on Mesa)";
        FCanvas.reset(As<TdxGLCanvas>(dxNewCanvasFromBitmap(TdxGLCanvas::StaticClass(), &FBitmap)));
        FCanvas->Font()->SetFamily("Tahoma");
        FCanvas->Font()->SetSize(20);
    }
    uint32_t At(int x, int y) const { return FBitmap.Bits()[y * FBitmap.Width() + x]; }
    // A screen frame cleared to black that draws text in white.
    bool BeginWhiteOnBlack() {
        FCanvas->ResetScene();
        if (!FCanvas->BeginScene()) return false;
        for (TdxRenderState s : {rsScreenMatrix, rsZTestOff, rsCullNone, rsTexLinear}) FCanvas->SetRenderState(s);
        FCanvas->Clear(0xFF000000);
        FMaterial.SetDiffuseColor(0xFFFFFFFF);
        FMaterial.SetLighting(false);
        FCanvas->SetMaterial(&FMaterial);
        return true;
    }

    TdxBitmap FBitmap{96, 64};
    TdxMaterial FMaterial;
    Owned<TdxGLCanvas> FCanvas;
};

TEST_F(GLText, DrawsInsideTheMeasuredBox) {
    const TdxPoint size = FCanvas->MeasureText("A");
    EXPECT_GT(size.X, 5);
    EXPECT_GE(size.Y, 20);
    EXPECT_LT(size.Y, 40);
    ASSERT_TRUE(BeginWhiteOnBlack());
    FCanvas->FillText("A", 10, 10, 1);
    FCanvas->EndScene();
    int lit = 0, outside = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 96; ++x) {
            if ((At(x, y) & 0xFF) < 128) continue;
            const bool inside = x >= 8 && x <= 12 + int(size.X) && y >= 9 && y <= 11 + int(size.Y);
            (inside ? lit : outside)++;
        }
    EXPECT_GT(lit, 20);
    EXPECT_EQ(outside, 0);
}

TEST_F(GLText, AtlasesPerStyleAndGrowingForNewCharacters) {
    const int plain = FCanvas->GetFontIndex("Hello", FCanvas->Font());
    ASSERT_EQ(plain, 0);
    EXPECT_EQ(FCanvas->GetFontIndex("World", FCanvas->Font()), 0);
    FCanvas->Font()->SetStyle(dxFontBold);
    EXPECT_EQ(FCanvas->GetFontIndex("Hello", FCanvas->Font()), 1);
    EXPECT_EQ(FCanvas->Fonts().size(), 2u);

    // A character beyond the first 96 adds its own cell to the same font, which keeps its index; a code far
    // beyond adds one cell, not one for every code below it.
    FCanvas->Font()->SetStyle(dxFontRegular);
    EXPECT_EQ(FCanvas->Fonts()[0].Chars.size(), 96u);
    EXPECT_EQ(FCanvas->GetFontIndex("\xc3\x88", FCanvas->Font()), 0); // U+00C8
    const auto& chars = FCanvas->Fonts()[0].Chars;
    ASSERT_EQ(chars.size(), 97u);
    EXPECT_TRUE(chars.at(0xC8).InAtlas);
    EXPECT_GT(chars.at(0xC8).U2, chars.at(0xC8).U1);
    EXPECT_TRUE(chars.at('A').InAtlas);
    EXPECT_EQ(FCanvas->GetFontIndex("\xf4\x8f\xbf\xbd", FCanvas->Font()), 0); // U+10FFFD
    EXPECT_EQ(chars.size(), 98u);

    // Spaces draw nothing but move on by their cell; a text of codes below 32 measures nothing.
    const TdxPoint one = FCanvas->MeasureText(" "), three = FCanvas->MeasureText("   ");
    EXPECT_GT(one.X, 0);
    EXPECT_FLOAT_EQ(three.X, 3 * one.X);
    EXPECT_EQ(FCanvas->MeasureText("\n\t").X, 0);
    EXPECT_EQ(FCanvas->MeasureText("").Y, 0);
}

// Drawn text keeps its spaces: the gap between two words is the width MeasureText gives a space.
TEST_F(GLText, SpacesMoveTheNextWordOn) {
    ASSERT_TRUE(BeginWhiteOnBlack());
    FCanvas->FillText("I   I", 4, 10, 1);
    FCanvas->EndScene();
    std::vector<int> litColumns;
    for (int x = 0; x < 96; ++x)
        for (int y = 0; y < 64; ++y)
            if ((At(x, y) & 0xFF) >= 128) {
                litColumns.push_back(x);
                break;
            }
    ASSERT_FALSE(litColumns.empty());
    int widestGap = 0;
    for (size_t i = 1; i < litColumns.size(); ++i) widestGap = std::max(widestGap, litColumns[i] - litColumns[i - 1] - 1);
    const float spaces = FCanvas->MeasureText("   ").X;
    EXPECT_GE(widestGap, int(spaces) - 2) << "three spaces measure " << spaces;
}

} // namespace
} // namespace zf
