#include <gtest/gtest.h>

#include <map>

#include "layout/collage/caption_drawing.h"
#include "helpers/colors.h"
#include "helpers/ui/font.h"
#include "imaging/bitmap32.h"
#include "layout/collage/image_caption.h"
#include "rtl/string_list.h"
#include "vector/core/color.h"

namespace zf {
namespace {

std::vector<std::string> Lines(TStringList* list) {
    std::vector<std::string> lines;
    for (int i = 0; i < list->Count(); ++i)
        lines.push_back(list->Strings(i));
    return lines;
}

// Ten pixels a character, so that the widths are plain to read.
double TenPerChar(const std::string& text) {
    return 10.0 * text.size();
}

TEST(CaptionWrapTest, WordsQuotesAndWrapping) {
    EXPECT_EQ(SplitCaptionWords("  one \"two three\"  four "),
              (std::vector<std::string>{"one", "\"two three\"", "four"}));

    struct Case {
        std::string text;
        double width;
        std::vector<std::string> lines;
    } cases[] = {
        // The first two words fit, the third goes to a line of its own; the second pass leaves them.
        {"aa bb cc", 55, {"aa bb", "cc"}},
        // The first line reaches the average length at its first word: the second word moves on.
        {"aaaa b cc", 65, {"aaaa", "b cc"}},
        // A word wider than the line keeps a line of its own, and the rest of the caption stays.
        {"ab\nsupercalifragilistic\ncd", 50, {"ab", "supercalifragilistic", "cd"}},
        {"a supercalifragilistic b", 50, {"a", "supercalifragilistic", "b"}},
        // Lines that fit stay as they are.
        {"short", 100, {"short"}},
    };
    for (const Case& c : cases) {
        TStringList lines;
        lines.SetText(c.text);
        WrapCaptionLines(&lines, c.width, 10, TenPerChar);
        EXPECT_EQ(Lines(&lines), c.lines) << c.text;
    }
    // Narrower than one letter: nothing is wrapped.
    TStringList lines;
    lines.SetText("aa bb cc");
    WrapCaptionLines(&lines, 5, 10, TenPerChar);
    EXPECT_EQ(Lines(&lines), (std::vector<std::string>{"aa bb cc"}));
}

class CaptionDrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        caption = captions.Add();
        caption->CaptionsFont()->SetName("DejaVu Sans");
        caption->CaptionsFont()->SetSize(24);
        caption->CaptionsFont()->SetStyle(TFontStyles{fsBold});
        target.SetSize(400, 200);
    }
    void Fill(TvxColor color) { target.Clear(color); }
    // The box of pixels that differ from the background (by more than tolerance in green).
    TvxRect Changed(TvxColor background, int tolerance = -1) const {
        TvxRect box{1e9f, 1e9f, -1e9f, -1e9f};
        for (int y = 0; y < target.Height(); ++y)
            for (int x = 0; x < target.Width(); ++x)
                if (tolerance < 0 ? target.Pixels(x, y) != background
                                  : std::abs(vxGreenComponent(target.Pixels(x, y)) -
                                             vxGreenComponent(background)) > tolerance)
                    box = {std::min(box.Left, float(x)), std::min(box.Top, float(y)),
                           std::max(box.Right, float(x + 1)), std::max(box.Bottom, float(y + 1))};
        return box;
    }
    // The colour most pixels other than the background have.
    TvxColor CommonColour(TvxColor background) const {
        std::map<TvxColor, int> counts;
        for (int y = 0; y < target.Height(); ++y)
            for (int x = 0; x < target.Width(); ++x)
                if (target.Pixels(x, y) != background) ++counts[target.Pixels(x, y)];
        TvxColor best = 0;
        int most = 0;
        for (auto [colour, n] : counts)
            if (n > most) best = colour, most = n;
        return best;
    }

    TImageCaptions captions;
    TImageCaption* caption = nullptr;
    TvxBitmap32 target;
};

TEST_F(CaptionDrawingTest, NothingForBlankTextOrADisabledCaption) {
    Fill(0xFF204060);
    caption->CaptionText()->SetText("   \n  ");
    caption->Draw(&target, nullptr);
    EXPECT_EQ(Changed(0xFF204060).Right, -1e9f);
    caption->CaptionText()->SetText("Text");
    caption->Draw(&target, [](TObject*, std::string& text) { text = " "; });
    EXPECT_EQ(Changed(0xFF204060).Right, -1e9f);
    caption->SetEnabled(false);
    caption->Draw(&target, nullptr);
    EXPECT_EQ(Changed(0xFF204060).Right, -1e9f);
}

TEST_F(CaptionDrawingTest, ParsedTextIsDrawnInTheFontColourAtTheAnchor) {
    Fill(0xFF000000);
    caption->CaptionText()->SetText("%NAME%");
    caption->CaptionsFont()->SetColor(0x00FF00); // green
    caption->SetCaptionsPosition(olUpperLeft);
    TObject* sender = nullptr;
    caption->Draw(&target, [&](TObject* s, std::string& text) {
        sender = s;
        text = "Hello";
    });
    EXPECT_EQ(sender, caption);
    EXPECT_EQ(caption->XScale(), 1.0); // the font's own size, measured twice
    EXPECT_EQ(caption->YScale(), 1.0);
    const TvxRect box = Changed(0xFF000000);
    EXPECT_GE(box.Left, 10);
    EXPECT_GE(box.Top, 10);
    EXPECT_LT(box.Left, 20);
    EXPECT_GT(box.Right - box.Left, 50); // five bold letters at 32 pixels
    EXPECT_EQ(CommonColour(0xFF000000), 0xFF00FF00u);
}

TEST_F(CaptionDrawingTest, AutomaticColourStandsOutFromThePicture) {
    struct Case {
        TColor background;
        double value;
    } cases[] = {{RGBToColor(128, 128, 128), 80}, {RGBToColor(230, 230, 230), 60}};
    for (const Case& c : cases) {
        const TvxColor background = vxColorFromVCL(uint32_t(c.background));
        Fill(background);
        caption->CaptionText()->SetText("MMMM");
        caption->CaptionsFont()->SetColor(clAutomaticCaption);
        caption->CaptionsFont()->SetSize(40);
        caption->Draw(&target, nullptr);
        const TColor text = TColor(vxColorToVCL(CommonColour(background)));
        EXPECT_NEAR(RGBToHSV(text).V, c.value, 1) << c.value;
    }
}

TEST_F(CaptionDrawingTest, BoxOfARightAnchoredCaptionEndsAtTheOffset) {
    Fill(0xFF000000);
    caption->CaptionText()->SetText("Right");
    caption->SetWithBackground(true);
    caption->SetCaptionsBorderWidth(0);
    caption->SetCaptionsColor(RGBToColor(0, 0, 255));
    caption->SetCaptionsPosition(olUpperRight);
    caption->Draw(&target, nullptr);
    const TvxRect box = Changed(0xFF000000);
    // Offset 10 x XScale (1 here) from the right edge, within the pixel the block starts in.
    EXPECT_NEAR(box.Right, 400 - 10 * caption->XScale(), 1);
    EXPECT_EQ(box.Top, 10);
    // Spacing 0 and border 0: square corners, so the corner pixel is the box's colour.
    EXPECT_EQ(target.Pixels(int(box.Right) - 2, 10), 0xFF0000FFu);

    // Rounded with border and spacing 0 has no radius either.
    Fill(0xFF000000);
    caption->SetCaptionsBorder(caption::bsRounded);
    caption->Draw(&target, nullptr);
    EXPECT_EQ(target.Pixels(int(box.Right) - 2, 10), 0xFF0000FFu);
}

TEST_F(CaptionDrawingTest, WatermarkedBoxIsBlendedAndTheTextIsNot) {
    Fill(0xFF000000);
    caption->CaptionText()->SetText("W");
    caption->CaptionsFont()->SetSize(60);
    caption->CaptionsFont()->SetColor(0x00FF00);
    caption->SetWithBackground(true);
    caption->SetCaptionsColor(RGBToColor(255, 0, 0));
    caption->SetCaptionSpacing(10);
    caption->SetWatermarked(true);
    caption->SetOpacity(128);
    caption->Draw(&target, nullptr);
    std::map<TvxColor, int> counts;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 400; ++x)
            ++counts[target.Pixels(x, y)];
    EXPECT_GT(counts[0xFF00FF00u], 100); // the letter at full strength
    int halfRed = 0;
    for (auto [colour, n] : counts)
        if (vxGreenComponent(colour) == 0 && vxBlueComponent(colour) == 0 && vxRedComponent(colour) >= 126 &&
            vxRedComponent(colour) <= 130)
            halfRed += n;
    EXPECT_GT(halfRed, 500);
    EXPECT_EQ(counts[0xFFFF0000u], 0);
}

TEST_F(CaptionDrawingTest, TurnedCaptionKeepsItsUpperLeftCorner) {
    Fill(0xFF000000);
    caption->CaptionText()->SetText("Turned text");
    caption->SetWithBackground(true);
    caption->SetCaptionsBorderWidth(0);
    caption->SetCaptionsColor(RGBToColor(0, 0, 255));
    caption->SetCaptionsPosition(olUpperLeft);
    caption->SetRotation(90);
    caption->Draw(&target, nullptr);
    const TvxRect box = Changed(0xFF000000);
    EXPECT_NEAR(box.Left, 10, 1);
    EXPECT_NEAR(box.Top, 10, 1);
    EXPECT_GT(box.Bottom - box.Top, box.Right - box.Left); // standing upright
}

TEST_F(CaptionDrawingTest, ShadowFallsBelowAndRightOfTheText) {
    Fill(0xFFFFFFFF);
    caption->CaptionText()->SetText("Shadow");
    caption->CaptionsFont()->SetColor(RGBToColor(255, 255, 255));
    caption->SetCaptionsPosition(olUpperLeft);
    caption->SetFontShadow(true);
    caption->SetFontShadowX(6);
    caption->SetFontShadowY(6);
    caption->SetFontShadowBlur(0);
    caption->SetFontShadowColor(RGBToColor(0, 0, 0));
    caption->Draw(&target, nullptr);
    // White text on white: only the shadow shows dark, starting at the text's place plus the offsets.
    const TvxRect box = Changed(0xFFFFFFFF, 64);
    EXPECT_GE(box.Left, 16);
    EXPECT_GE(box.Top, 16);
    EXPECT_GT(box.Right - box.Left, 50);
}

} // namespace
} // namespace zf
