/*
 * Exercises the image title from its defaults and streaming through box calculation to painted
 * pixels. The drawing tests paint on a picture of one plain colour and then ask Changed how many
 * pixels differ from it and, where needed, which rectangle they cover. Painting goes through two
 * entry points: PaintTo, which also reports the box it used, and Draw, which does not.
 */
#include <gtest/gtest.h>

#include "effects/overlays/image_title.h"
#include "effects/overlays/tests/overlay_fixture.h"

namespace zf {
namespace {

using ImageTitle = TOverlayTest;

TEST_F(ImageTitle, DefaultsAndStreaming) {
    auto title = MakeOwned<TImageTitle>();
    EXPECT_EQ(title->BlendMode(), vxBlendNormal);
    EXPECT_EQ(title->BlendOpacity(), 180);
    EXPECT_EQ(title->Color(), 0xFFFFFF);
    EXPECT_EQ(title->FontName(), "Arial");
    EXPECT_FLOAT_EQ(title->Width(), 100);
    EXPECT_FLOAT_EQ(title->Height(), 25);
    title->SetCaptionText("Hello");
    // Bold and underline are set but italic is not, so the copy shows that the styles stream one
    // by one and not as all or nothing.
    title->SetFontStyle(TCaptionFontStyle{cfsBold, cfsUnderline});
    title->SetRotation(12.5f);
    auto copy = MakeOwned<TImageTitle>();
    copy->FromString(title->AsString());
    EXPECT_EQ(copy->CaptionText(), "Hello");
    EXPECT_TRUE(copy->FontStyle().Contains(cfsUnderline));
    EXPECT_FALSE(copy->FontStyle().Contains(cfsItalic));
    EXPECT_FLOAT_EQ(copy->Rotation(), 12.5f);
}

TEST_F(ImageTitle, BoxFromFractionsAndPercentages) {
    auto title = MakeOwned<TImageTitle>();
    // A size up to 1 is a fraction of the picture, a larger one a percentage, and the position
    // names the box's centre: 0.5 of 1000 is 500 wide around x 500, hence 250 to 750.
    const struct {
        float w, h, x, y;
        int pw, ph;
        TRect box;
    } cases[] = {
        {0.5f, 0.1f, 0.5f, 0.5f, 1000, 800, {250, 360, 750, 440}},
        // The defaults (100 and 25) are percentages: the whole width and a quarter of the height.
        {100, 25, 0.5f, 0.5f, 4000, 3000, {0, 1125, 4000, 1875}},
        {50, 1, 0.5f, 0.5f, 200, 100, {50, 0, 150, 100}},
        // Never larger than the picture.
        {500, 0.1f, 0.5f, 0.5f, 300, 100, {0, 45, 300, 55}},
    };
    for (const auto& c : cases) {
        // One title serves all the cases, so each of them sets all four values.
        title->SetWidth(c.w), title->SetHeight(c.h), title->SetPositionX(c.x), title->SetPositionY(c.y);
        EXPECT_EQ(title->TitleBox(c.pw, c.ph), c.box) << c.w << " " << c.h;
    }
}

TEST_F(ImageTitle, DrawsInsideItsBox) {
    auto picture = Plain(1000, 800, vxColor(0, 0, 0));
    auto title = MakeOwned<TImageTitle>();
    title->SetWidth(0.5f), title->SetHeight(0.1f);
    title->SetCaptionText("Title");
    TRect box;
    title->PaintTo(picture.get(), {}, box);
    EXPECT_EQ(box, (TRect{250, 360, 750, 440}));
    TRect inked;
    // On a plain black picture a pixel that differs was inked by the title; the rectangle from
    // Changed must then lie within the reported box.
    EXPECT_GT(Changed(picture.get(), vxColor(0, 0, 0), &inked), 1000);
    EXPECT_GE(inked.Left, 250);
    EXPECT_GE(inked.Top, 360);
    EXPECT_LE(inked.Right, 750);
    EXPECT_LE(inked.Bottom, 440);
    // The text is fitted into the box: it reaches near both ends.
    EXPECT_LT(inked.Left, 260);
    EXPECT_GT(inked.Right, 740);
}

TEST_F(ImageTitle, DefaultTitleOnALargePictureStaysWithin) {
    auto picture = Plain(4000, 3000, vxColor(20, 20, 20));
    auto title = MakeOwned<TImageTitle>();
    title->SetCaptionText("A default title");
    // Starting from -1 shows that PaintTo writes the sides itself, including the 0 on the left.
    TRect box{-1, -1, -1, -1};
    title->PaintTo(picture.get(), {}, box);
    EXPECT_EQ(box, (TRect{0, 1125, 4000, 1875}));
    TRect inked;
    EXPECT_GT(Changed(picture.get(), vxColor(20, 20, 20), &inked), 0);
    EXPECT_GE(inked.Top, 1125);
    EXPECT_LE(inked.Bottom, 1875);
}

TEST_F(ImageTitle, BlankTextAndTextEvent) {
    auto picture = Plain(200, 100, vxColor(0, 0, 0));
    auto title = MakeOwned<TImageTitle>();
    title->SetCaptionText("   ");
    // These odd values must survive: blank text leaves the caller's box unwritten.
    TRect box{1, 2, 3, 4};
    title->PaintTo(picture.get(), {}, box);
    EXPECT_EQ(box, (TRect{1, 2, 3, 4}));
    EXPECT_EQ(Changed(picture.get(), vxColor(0, 0, 0)), 0);
    // The event may supply the text; it may also blank it.
    title->PaintTo(picture.get(), [](TImageTitle*, std::string& text) { text = "Filled in"; }, box);
    EXPECT_GT(Changed(picture.get(), vxColor(0, 0, 0)), 0);
    auto other = Plain(200, 100, vxColor(0, 0, 0));
    title->SetCaptionText("Text");
    title->Draw(other.get(), [](TImageTitle*, std::string& text) { text.clear(); });
    EXPECT_EQ(Changed(other.get(), vxColor(0, 0, 0)), 0);
    // A null picture must be tolerated; the test passes here simply by returning.
    title->Draw(nullptr);
}

TEST_F(ImageTitle, SmartColourFollowsThePicture) {
    auto title = MakeOwned<TImageTitle>();
    title->SetColor(clSmartTitleColor);
    auto dark = Plain(64, 64, vxColor(10, 10, 30));
    auto light = Plain(64, 64, vxColor(240, 240, 220));
    // Both inks come from the same title, so only the pictures can make them differ. A plain
    // colour such as 0x0000FF comes back as it is.
    const TColor onDark = title->Ink(dark.get()), onLight = title->Ink(light.get());
    EXPECT_NE(onDark, onLight);
    EXPECT_NE(onDark, clSmartTitleColor);
    title->SetColor(0x0000FF);
    EXPECT_EQ(title->Ink(dark.get()), 0x0000FF);
}

TEST_F(ImageTitle, OutlinedTextInksFewerPixelsInItsColour) {
    auto filled = Plain(400, 100, vxColor(0, 0, 0));
    auto outlined = Plain(400, 100, vxColor(0, 0, 0));
    auto title = MakeOwned<TImageTitle>();
    title->SetWidth(1), title->SetHeight(1);
    title->SetCaptionText("HH");
    title->SetColor(0x00FF00);
    // A title colour holds red in its low byte, so this is pure red, while picture pixels hold red
    // in bits 16 to 23, which is where the loop below looks for it.
    title->SetOutlineColor(0x0000FF);
    title->Draw(filled.get());
    title->SetOutlined(true);
    title->SetOutlineSize(2);
    title->Draw(outlined.get());
    const int full = Changed(filled.get(), vxColor(0, 0, 0)), edge = Changed(outlined.get(), vxColor(0, 0, 0));
    EXPECT_GT(edge, 0);
    EXPECT_LT(edge, full / 2);
    // Only the title's colour: no red from the outline colour.
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 400; ++x)
            ASSERT_EQ(outlined->Pixels(x, y) & 0x00FF0000u, 0u) << x << "," << y;
}

TEST_F(ImageTitle, ShadowAndRotationStayBounded) {
    auto picture = Plain(300, 200, vxColor(255, 255, 255));
    auto title = MakeOwned<TImageTitle>();
    // On a 300 x 200 picture this is a 150 x 40 box. Turned by 30 degrees it spans 150 * 0.866 +
    // 40 * 0.5 = 149.9 across and 150 * 0.5 + 40 * 0.866 = 109.6 down.
    title->SetWidth(0.5f), title->SetHeight(0.2f);
    title->SetCaptionText("Shade");
    title->SetColor(0x000000);
    title->SetShadowed(true);
    title->SetShadowColor(0xFFFFFF);
    title->SetTranslucent(true);
    title->SetRotation(30);
    TRect box;
    title->PaintTo(picture.get(), {}, box);
    // The rotated box is the bounds of the turned 150 x 40 box about its centre: about 150 x 110.
    EXPECT_NEAR(box.Right - box.Left, 150, 2);
    EXPECT_NEAR(box.Bottom - box.Top, 110, 2);
    EXPECT_GT(Changed(picture.get(), vxColor(255, 255, 255)), 0);
}

} // namespace
} // namespace zf
