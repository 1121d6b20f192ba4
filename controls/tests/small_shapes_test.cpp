// The small shapes: the yin-yang's dots that follow its size, the badge that widens for longer texts and
// shrinks back, its glint without the picture-format class, the rectangle that fades in and out and hides
// itself at 0, and the slide image's timing number.
#include <gtest/gtest.h>

#include "controls/mac_path.h"
#include "controls/small_shapes.h"
#include "controls/unit_services.h"
#include "vector/controls/tests/controls_fixture.h"
#include "vector/controls/text_control.h"
#include "vector/core/brush.h"
#include "vector/core/font.h"
#include "vector/scene/markup_text.h"

namespace zf {
namespace {

// The tests change a shape's size, text or visibility and read the resulting properties back; none
// of them looks at rendered pixels.
class SmallShapesTest : public testing::ControlsTest {
protected:
    // Runs once before the suite's first test, so the kit and the control set are started before a
    // shape is created.
    static void SetUpTestSuite() {
        testing::StartControlsKit();
        ControlSetInit();
    }
};

TEST_F(SmallShapesTest, TheYinYangsDotsFollowItsSize) {
    auto* glyph = Add<TvxYinYang>(0, 0, 50, 50);
    EXPECT_FLOAT_EQ(glyph->LightDot()->Width(), 5);
    glyph->SetBounds(0, 0, 100, 60);
    // Each dot is a tenth of the shape in both directions and centred across it. At 100 x 60 that
    // is 10 x 6 around x = 50, with the light dot a quarter of the way down (60 / 4 = 15) and the
    // dark one three quarters down (45).
    struct Case {
        TvxCircle* Dot;
        float CentreY;
    } cases[] = {{glyph->LightDot(), 15}, {glyph->DarkDot(), 45}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(c.Dot->Width(), 10);
        EXPECT_FLOAT_EQ(c.Dot->Height(), 6);
        EXPECT_FLOAT_EQ(c.Dot->Position()->X() + c.Dot->Width() / 2, 50);
        EXPECT_FLOAT_EQ(c.Dot->Position()->Y() + c.Dot->Height() / 2, c.CentreY);
    }
    EXPECT_FLOAT_EQ(glyph->DarkHalf()->Spacing()->Right(), 20);
    EXPECT_FLOAT_EQ(glyph->LightHalf()->Spacing()->Left(), 20);
}

TEST_F(SmallShapesTest, TheBadgeWidensForLongTextsAndShrinksBack) {
    // Created without Add, which takes bounds, so the 20 x 20 checked next is the badge's own
    // default size.
    auto* badge = Create<TvxMacBadgeCounter>(root);
    root->AddObject(badge);
    EXPECT_FLOAT_EQ(badge->Width(), 20);
    EXPECT_FLOAT_EQ(badge->Height(), 20);
    EXPECT_EQ(badge->Text(), "0");
    EXPECT_EQ(badge->Fill()->SolidColor(), 0xFFBA0A21u);
    EXPECT_EQ(badge->Label()->Font()->Style(), vxFontBold);
    EXPECT_TRUE(badge->ShowReflection());
    badge->SetText("7");
    EXPECT_FLOAT_EQ(badge->Width(), 20);
    const std::string wide = "12345";
    // Measured with the label's own font, so the expected width holds for whatever font is
    // installed. The assertion after it makes sure the text really is too wide for the 20 of a
    // short one; a text measuring 34 would give a badge of 50.
    const float width = vxTextWidth(wide, badge->Label()->Font(), vxNormal);
    ASSERT_GT(width, 20);
    badge->SetText(wide);
    EXPECT_FLOAT_EQ(badge->Width(), width + 16);
    EXPECT_FLOAT_EQ(badge->Glint()->Width(), width + 16) << "the glint follows the width";
    EXPECT_FLOAT_EQ(badge->Glint()->Height(), 10);
    badge->SetText("3");
    EXPECT_FLOAT_EQ(badge->Width(), 20);
    badge->SetShowReflection(false);
    EXPECT_FALSE(badge->Glint()->Visible());
}

TEST_F(SmallShapesTest, WithoutThePictureFormatTheGlintIsAGradientPath) {
    // The glint's class depends on whether this class name is registered, so the test stops here
    // if it is.
    ASSERT_EQ(GetClass("TvxSvg"), nullptr) << "the control set alone";
    auto* badge = Add<TvxMacBadgeCounter>(0, 0, 20, 20);
    auto* glint = dynamic_cast<TvxMacPath*>(badge->Glint());
    ASSERT_NE(glint, nullptr);
    EXPECT_EQ(glint->Fill()->Style(), vxBrushGradient);
    EXPECT_FALSE(glint->HitTest());
    EXPECT_FALSE(glint->Data()->IsEmpty());
}

TEST_F(SmallShapesTest, TheRectangleFadesAndHidesItselfAtZero) {
    auto* rect = Add<TvxMacRectangle>(0, 0, 40, 40);
    rect->Hide();
    Advance(300);
    EXPECT_FLOAT_EQ(rect->Opacity(), 0);
    EXPECT_FALSE(rect->Visible());
    rect->Hide();
    EXPECT_FALSE(rect->Visible()) << "hiding a hidden one does nothing";
    // Visible must be true before time advances, otherwise the fade-in would run unseen.
    rect->Show();
    EXPECT_TRUE(rect->Visible());
    Advance(300);
    EXPECT_FLOAT_EQ(rect->Opacity(), 1);
    EXPECT_TRUE(rect->Visible());
    // Hidden directly at full opacity: Show brings it back at once.
    rect->SetVisible(false);
    rect->Show();
    EXPECT_TRUE(rect->Visible());
    EXPECT_FLOAT_EQ(rect->Opacity(), 1);

    auto* slide = Add<TvxSlideImage>(0, 0, 40, 40);
    EXPECT_FLOAT_EQ(slide->DummyFloat(), 1);
}

} // namespace
} // namespace zf
