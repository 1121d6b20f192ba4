/*
 * Exercises captions and the list that holds them: starting values, the short description,
 * enabling and disabling, drawing onto a bitmap, and saving to a file. Captions are mostly created
 * through the list's Add, and list-wide calls then act on them together. Drawing reports back
 * through two callbacks, one for progress and one that may change the text. The file test writes
 * one caption, reads it into a second one, and finally opens the same file through the caption
 * model.
 */
#include <gtest/gtest.h>

#include <vector>

#include "helpers/ui/font.h"
#include "imaging/bitmap32.h"
#include "layout/collage/image_caption.h"
#include "rtl/string_list.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

TEST(ImageCaptionTest, NewCaptionDefaults) {
    TImageCaptions list;
    TImageCaption* caption = list.Add();
    EXPECT_EQ(caption->Opacity(), 220);
    EXPECT_EQ(caption->CaptionsPosition(), olUpperRight);
    EXPECT_EQ(caption->CaptionOffsetX(), 10);
    EXPECT_EQ(caption->CaptionOffsetY(), 10);
    EXPECT_TRUE(caption->WordWrap());
    EXPECT_EQ(caption->TextAlignment(), taCenter);
    EXPECT_EQ(caption->CaptionsColor(), 0x0080FF);
    EXPECT_EQ(caption->CaptionsBorder(), caption::bsRectangle);
    EXPECT_EQ(caption->CaptionsFont()->Name(), "Arial");
    EXPECT_EQ(caption->CaptionsFont()->Color(), 0xFFFFFF);
    EXPECT_EQ(caption->OpacityFont(), 220);
    EXPECT_GT(caption->RelativityHeight(), 0);
    // A bare positioned object starts at opacity 128, so the 220 above is a starting value
    // particular to captions.
    TPositionedObject plain;
    EXPECT_EQ(plain.Opacity(), 128);
}

TEST(ImageCaptionTest, DescriptionTrimsAndShortens) {
    TImageCaption caption;
    // A caption made on the stack instead of by a list needs this call from the test, matched by
    // BeforeDestruction at the end.
    caption.AfterConstruction();
    caption.CaptionsFont()->SetSize(12);
    caption.CaptionText()->SetText("  Hello\n");
    EXPECT_EQ(caption.Description(), "Hello(Arial 12pt)");
    // The text has 10 + 30 + 10 = 50 characters. The first 40 are kept and the ten c's give way to
    // three dots; the font name and size follow uncut.
    caption.CaptionText()->SetText(std::string(10, 'a') + std::string(30, 'b') + std::string(10, 'c'));
    EXPECT_EQ(caption.Description(), std::string(10, 'a') + std::string(30, 'b') + "...(Arial 12pt)");
    caption.BeforeDestruction();
}

// A caption is relevant only when it is enabled and its text holds more than white space. At first
// each caption misses one condition: the blank one is enabled without text, the other has text but
// is disabled.
TEST(ImageCaptionTest, EnableStatesAndRelevantCaptions) {
    TImageCaptions list;
    EXPECT_FALSE(list.HasRelevantCaptions());
    TImageCaption* blank = list.Add();
    blank->CaptionText()->SetText("   \n \n");
    TImageCaption* text = list.Add();
    text->CaptionText()->SetText("Holiday");
    text->SetEnabled(false);
    EXPECT_FALSE(list.HasRelevantCaptions());
    // Flips each caption by itself and does not set a common state, so the two exchange their
    // roles and the one with text now counts.
    list.ToggleEnableStateAll();
    EXPECT_FALSE(blank->Enabled());
    EXPECT_TRUE(text->Enabled());
    EXPECT_TRUE(list.HasRelevantCaptions());
    list.DisableAll();
    EXPECT_FALSE(list.HasRelevantCaptions());
    list.EnableAll();
    EXPECT_TRUE(blank->Enabled() && text->Enabled());
}

TEST(ImageCaptionTest, DrawAllReportsProgressAndDrawsEveryCaption) {
    TImageCaptions list;
    std::vector<std::string> parsed;
    for (int i = 0; i < 4; ++i) {
        TImageCaption* caption = list.Add();
        caption->CaptionText()->SetText("c" + std::to_string(i));
        // Index 2 is disabled to show that it still takes its share of the progress while its text
        // is not parsed.
        caption->SetEnabled(i != 2); // a disabled caption is skipped by its own drawing
    }
    TvxBitmap32 target;
    target.SetSize(120, 80);
    std::vector<float> progress;
    list.DrawAll(
        &target,
        [&](TObject* sender, float percent) {
            EXPECT_EQ(sender, &list);
            progress.push_back(percent);
        },
        [&](TObject*, std::string& text) { parsed.push_back(text); });
    // Four captions give steps of 100 / 4 = 25. The repeated 0 belongs to the sequence, and the 50
    // appears although the caption at index 2 is disabled.
    EXPECT_EQ(progress, (std::vector<float>{0, 0, 25, 50, 75, 100}));
    EXPECT_EQ(parsed.size(), 3u);
    // The third parsed text is c3, since c2 was skipped. Only two characters are compared, so a
    // line end after them does not matter.
    EXPECT_EQ(parsed[2].substr(0, 2), "c3");
}

TEST(ImageCaptionTest, CaptionFileRoundTripsAndTheModelKeepsItsFonts) {
    testkit::TempDir dir;
    TImageCaptions list;
    TImageCaption* caption = list.Add();
    // The line break and the quotation marks test that the stored form brings special characters
    // back unchanged.
    caption->CaptionText()->SetText("First line\nSecond \"quoted words\"");
    caption->CaptionsFont()->SetName("DejaVu Serif");
    caption->CaptionsFont()->SetSize(31);
    caption->CaptionsFont()->SetStyle(TFontStyles{fsBold, fsItalic});
    caption->CaptionsFont()->SetColor(0x123456);
    caption->SetCaptionsPosition(olLowerCentered);
    caption->SetCaptionsBorder(caption::bsEllipse);
    caption->SetBorderRect({1, 2, 3, 4});
    caption->SetRotation(12.5);
    caption->SetBlendMode(vxBlendMultiply);
    caption->SetRelativeSizes(true);
    caption->SetRelativityWidth(1920);
    caption->SetRelativityHeight(1200);
    caption->SetFontShadow(true);
    caption->SetFontShadowBlur(7);
    // Differs from the starting opacity of 220, as the disabled state below differs from the
    // enabled start. A value that was not read back would therefore show up in the loaded caption.
    caption->SetOpacity(99);
    caption->SetEnabled(false);
    const std::string file = dir.File("one.caption");
    caption->SaveToFile(file);

    // A fresh caption in the same list receives the file, so what it holds afterwards comes from
    // the file or from its starting values.
    TImageCaption* loaded = list.Add();
    loaded->LoadFromFile(file);
    EXPECT_EQ(loaded->CaptionText()->Text(), caption->CaptionText()->Text());
    EXPECT_EQ(loaded->CaptionsFont()->Name(), "DejaVu Serif");
    EXPECT_EQ(loaded->CaptionsFont()->Size(), 31);
    EXPECT_EQ(loaded->CaptionsFont()->Style(), (TFontStyles{fsBold, fsItalic}));
    EXPECT_EQ(loaded->CaptionsFont()->Color(), 0x123456);
    EXPECT_EQ(loaded->CaptionsPosition(), olLowerCentered);
    EXPECT_EQ(loaded->CaptionsBorder(), caption::bsEllipse);
    EXPECT_EQ(loaded->BorderRect(), (lcl::TRect{1, 2, 3, 4}));
    EXPECT_EQ(loaded->Rotation(), 12.5);
    EXPECT_EQ(loaded->BlendMode(), vxBlendMultiply);
    EXPECT_TRUE(loaded->RelativeSizes());
    EXPECT_EQ(loaded->RelativityWidth(), 1920);
    EXPECT_EQ(loaded->RelativityHeight(), 1200);
    EXPECT_TRUE(loaded->FontShadow());
    EXPECT_EQ(loaded->FontShadowBlur(), 7);
    EXPECT_EQ(loaded->Opacity(), 99);
    EXPECT_FALSE(loaded->Enabled());

    // The file is the model's component stream: saved again, it is the same bytes.
    const std::string again = dir.File("again.caption");
    loaded->SaveToFile(again);
    EXPECT_EQ(testkit::ReadFileBytes(again), testkit::ReadFileBytes(file));

    // A file that is no caption file leaves the caption as it was and reports the error.
    const std::string bad = dir.File("bad.caption");
    std::string bytes = testkit::ReadFileBytes(file);
    // Half of a valid file begins correctly and breaks off later, so the error arises only after
    // reading has started.
    testkit::WriteFileBytes(bad, bytes.substr(0, bytes.size() / 2));
    EXPECT_ANY_THROW(loaded->LoadFromFile(bad));
    EXPECT_EQ(loaded->CaptionsFont()->Name(), "DejaVu Serif");

    TImageCaptionModel model;
    // These fonts are read before Load, so they are the model's own starting values and not data
    // from the file.
    EXPECT_EQ(model.Font1()->Name(), "Tahoma");
    EXPECT_EQ(model.Font1()->Size(), 28);
    EXPECT_EQ(model.Font1()->Style(), TFontStyles{fsBold});
    EXPECT_EQ(model.Font2()->Size(), 22);
    EXPECT_EQ(model.Font3()->Size(), 18);
    // The model reads the file that the caption wrote and finds exactly one caption in it.
    model.Load(file, false);
    EXPECT_EQ(model.Captions()->Count(), 1);
}

} // namespace
} // namespace zf
