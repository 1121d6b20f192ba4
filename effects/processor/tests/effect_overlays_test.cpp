// What other objects paint onto a picture through the processor: frame designs, captions, titles,
// watermarks and graphics, each one undo step.
#include <gtest/gtest.h>

#include "effects/effect_object.h"
#include "effects/overlays/frame_design.h"
#include "effects/overlays/image_title.h"
#include "effects/overlays/step_overlays.h"
#include "effects/overlays/watermark.h"
#include "effects/processor/effect_apply.h"
#include "effects/save_settings.h"
#include "effects/processor/tests/processor_fixture.h"
#include "imaging/formats/icc_profiles.h"
#include "imaging/formats/icc_settings.h"
#include "layout/collage/image_caption.h"
#include "model/html_resources.h"
#include "rtl/memory_stream.h"
#include "rtl/string_list.h"
#include "vector/core/color.h"

namespace zf {
namespace {

// Each test builds small pictures of one flat colour, runs one processor command or one step
// through ApplyEffect, then reads pixels, undo state and the event count back. googletest makes a
// new fixture object per test, so the processor's undo history and Events start fresh each time.
class OverlayTest : public TProcessorTest {
protected:
    Owned<TEffectProcessor> Processor = MakeOwned<TEffectProcessor>(nullptr, true);
    int Events = 0;
    void SetUp() override {
        TProcessorTest::SetUp();
        // The handler writes through the captured fixture pointer, so it must not be called once
        // the fixture is gone; the processor is a member and ends with it.
        Processor->SetOnAfterEffect([this](TObject*) { ++Events; });
    }
    // Changed() and many direct pixel checks rely on this exact grey, so a new shade must be
    // changed in all of them.
    static Owned<TImageItem> Grey(int w, int h) {
        auto item = MakeOwned<TImageItem>();
        item->Graphic()->Bitmap()->SetSize(w, h);
        item->Graphic()->Bitmap()->Clear(vxColor(0x40, 0x40, 0x40));
        return item;
    }
    // Counts pixels by adding the comparison result, 0 or 1, over the picture's present size. On a
    // picture that has grown, border pixels of another colour count too.
    static int Changed(TImageItem* item) {
        int count = 0;
        TvxBitmap32* b = item->Graphic()->Bitmap();
        for (int y = 0; y < b->Height(); ++y)
            for (int x = 0; x < b->Width(); ++x) count += b->Pixels(x, y) != vxColor(0x40, 0x40, 0x40);
        return count;
    }
};

TEST_F(OverlayTest, FrameDesignOneStep) {
    auto item = Grey(400, 300);
    auto design = MakeOwned<TFrameDesign>();
    design->SetFramingStyle(frAdditive);
    design->AddFramer()->SetFrameSize(10);
    Processor->EffectFrame(item.get(), design.get(), nullptr);
    // The width goes from 400 to 460 and the height from 300 to 360, 60 pixels each, so the frame
    // size of 10 is not taken as ten pixels per side here.
    EXPECT_EQ(item->Graphic()->Width(), 460);
    EXPECT_EQ(item->Graphic()->Height(), 360);
    EXPECT_EQ(Processor->UndoHint(), EffectCaptions[efFrame]);
    EXPECT_EQ(Events, 1);
    Processor->EffectUndo(item.get());
    EXPECT_EQ(item->Graphic()->Width(), 400);
}

TEST_F(OverlayTest, EffectFillRunsTheLayersStep) {
    // The default effect of a layer is grey; on a red picture the grown border turns grey.
    auto item = MakeOwned<TImageItem>();
    // Red is needed as the start colour: on a grey picture, a border that merely repeated the
    // picture would pass as grey as well.
    item->Graphic()->Bitmap()->SetSize(100, 80);
    item->Graphic()->Bitmap()->Clear(vxColor(255, 0, 0));
    auto design = MakeOwned<TFrameDesign>();
    design->SetFramingStyle(frAdditive);
    TFramer* layer = design->AddFramer();
    layer->SetFrameSize(10);
    layer->SetFrameFillStyle(ffsEffect);
    Processor->EffectFrame(item.get(), design.get(), nullptr);
    // Pixel (2, 2) lies in the new border, while (50, 40) below still falls inside the red picture
    // after it has been shifted by the border.
    const TvxColor border = item->Graphic()->Bitmap()->Pixels(2, 2);
    // Red sits in bits 16 to 23, green in 8 to 15 and blue in 0 to 7. Near equal channels mean a
    // neutral colour; untouched red would give 255, 0, 0 and fail.
    const int r = (border >> 16) & 0xFF, g = (border >> 8) & 0xFF, b = border & 0xFF;
    EXPECT_NEAR(r, g, 2);
    EXPECT_NEAR(g, b, 2);
    EXPECT_EQ(item->Graphic()->Bitmap()->Pixels(50, 40), vxColor(255, 0, 0));
}

TEST_F(OverlayTest, TitleExpandsItsText) {
    auto item = Grey(300, 100);
    // The mask takes its text from the item's name, so the name must be set before the effect
    // runs. The test never writes a file under it.
    item->SetFileName(FDir.File("holiday.jpg"));
    auto title = MakeOwned<TImageTitle>();
    title->SetCaptionText("%FileName");
    auto plain = Grey(300, 100);
    Processor->EffectTitle(item.get(), title.get(), nullptr);
    EXPECT_GT(Changed(item.get()), 0);
    EXPECT_EQ(Processor->UndoHint(), EffectCaptions[efTitle]);
    // Expansion must not overwrite the stored mask, or the next picture given this title would
    // carry the name of the first.
    EXPECT_EQ(title->CaptionText(), "%FileName");
    // A mask that expands to nothing draws nothing, yet is one step.
    auto blank = Grey(300, 100);
    title->SetCaptionText("  ");
    Processor->EffectTitle(blank.get(), title.get(), nullptr);
    EXPECT_EQ(Changed(blank.get()), 0);
    // One event came from the drawn title and one from the blank text.
    EXPECT_EQ(Events, 2);
}

TEST_F(OverlayTest, CaptionsAndWatermarks) {
    auto item = Grey(200, 100);
    auto captions = MakeOwned<TImageCaptions>();
    TImageCaption* caption = captions->Add();
    caption->CaptionText()->SetText("Seen");
    captions->DisableAll();
    Processor->EffectCaptions(item.get(), captions.get(), nullptr, nullptr, nullptr);
    EXPECT_EQ(Changed(item.get()), 0);
    // The level is -1 while nothing is recorded, as DrawGraphic shows, so 0 means that even a list
    // of disabled captions left one step.
    EXPECT_EQ(Processor->UndoLevel(), 0);
    captions->EnableAll();
    Processor->EffectCaptions(item.get(), captions.get(), nullptr, nullptr, nullptr);
    EXPECT_GT(Changed(item.get()), 0);

    auto marked = Grey(200, 100);
    auto marks = MakeOwned<TImageWatermarks>();
    // With an empty list the command still sets the undo hint, though there is no mark to paint.
    Processor->EffectWatermarks(marked.get(), marks.get());
    EXPECT_EQ(Processor->UndoHint(), EffectCaptions[efWatermark]);
    TImageWatermark* mark = marks->Add();
    const std::string logo = FDir.File("logo.png");
    // The logo is plain green, 20 by 10, so every pixel it covers differs from the grey and can be
    // counted exactly.
    testkit::MustRunTool("convert -size 20x10 xc:'#00FF00' " + Quoted(logo));
    ASSERT_TRUE(mark->Resource()->Load(logo));
    mark->SetCaptionsPosition(olLowerRight);
    // With zero offsets the logo sits flush in the corner: on 200 by 100 it covers x 180 to 199
    // and y 90 to 99, which takes in (195, 95).
    mark->SetCaptionOffsetX(0), mark->SetCaptionOffsetY(0);
    Processor->EffectWatermarks(marked.get(), marks.get());
    EXPECT_EQ(marked->Graphic()->Bitmap()->Pixels(195, 95), vxColor(0, 255, 0));
    // 20 x 10 = 200, so the logo is painted once at its own size, and the earlier run with an
    // empty list changed nothing.
    EXPECT_EQ(Changed(marked.get()), 200);
}

// Whole bitmaps as compared by the pixel values.
bool SamePixels(TImageItem* a, TImageItem* b) {
    TvxBitmap32* x = a->Graphic()->Bitmap();
    TvxBitmap32* y = b->Graphic()->Bitmap();
    if (x->Width() != y->Width() || x->Height() != y->Height()) return false;
    for (int row = 0; row < x->Height(); ++row)
        for (int col = 0; col < x->Width(); ++col)
            if (x->Pixels(col, row) != y->Pixels(col, row)) return false;
    return true;
}

TEST_F(OverlayTest, StepsHoldingAFrameOrTitleRunThroughApplyEffect) {
    auto steps = MakeOwned<TEffectObjects>();
    // Frame: the step's design, exactly as the processor paints the same design handed to it.
    TEffectObject* frame = steps->AddEffect(efFrame);
    // The design belongs to the step, so what is set through this pointer is what ApplyEffect
    // later paints.
    TFrameDesign* design = EffectFrameDesignOf(frame);
    design->SetFramingStyle(frAdditive);
    design->AddFramer()->SetFrameSize(10);
    design->Framers()->Items(0)->SetFrameColor(0x00FF00);
    auto framed = Grey(400, 300);
    ApplyEffect(frame, framed.get(), Processor.get());
    EXPECT_EQ(framed->Graphic()->Width(), 460);
    EXPECT_EQ(framed->Graphic()->Height(), 360);
    // (230, 180) is the centre of the 460 by 360 result and must keep the picture's grey, while
    // (2, 2) must show the frame.
    EXPECT_EQ(framed->Graphic()->Bitmap()->Pixels(230, 180), vxColor(0x40, 0x40, 0x40));
    EXPECT_NE(framed->Graphic()->Bitmap()->Pixels(2, 2), vxColor(0x40, 0x40, 0x40));
    EXPECT_EQ(Processor->UndoHint(), EffectCaptions[efFrame]);
    auto direct = Grey(400, 300);
    // The same design object is painted a second time, so the comparison also fails if the first
    // run altered it.
    Processor->EffectFrame(direct.get(), design, nullptr);
    EXPECT_TRUE(SamePixels(framed.get(), direct.get()));

    // Title: drawn inside its box only, with the mask expanded for the picture.
    TEffectObject* title = steps->AddEffect(efTitle);
    EffectTitleOf(title)->SetCaptionText("%FileName");
    EffectTitleOf(title)->SetHeight(50);
    auto titled = Grey(300, 100);
    titled->SetFileName(FDir.File("holiday.jpg"));
    ApplyEffect(title, titled.get(), Processor.get());
    // The box is asked for with the picture's own size, 300 by 100, so that it matches where the
    // title was drawn.
    const TRect box = EffectTitleOf(title)->TitleBox(300, 100);
    int inside = 0, outside = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 300; ++x) {
            const bool changed = titled->Graphic()->Bitmap()->Pixels(x, y) != vxColor(0x40, 0x40, 0x40);
            // The box gets a pixel of slack at Left and Top, and Right and Bottom themselves count
            // as inside: for Left 10 and Right 20, x from 9 to 20 is in.
            const bool in = x >= box.Left - 1 && x <= box.Right && y >= box.Top - 1 && y <= box.Bottom;
            (in ? inside : outside) += changed;
        }
    EXPECT_GT(inside, 50);
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(EffectTitleOf(title)->CaptionText(), "%FileName");
    EXPECT_EQ(Processor->UndoHint(), EffectCaptions[efTitle]);
}

TEST_F(OverlayTest, StepsHoldingCaptionsOrWatermarksRunThroughApplyEffect) {
    auto steps = MakeOwned<TEffectObjects>();
    TEffectObject* captions = steps->AddEffect(efCaption);
    // A caption step keeps its captions in a frame design. The new caption is painted without a
    // call to EnableAll, so captions start out enabled.
    EffectFrameDesignOf(captions)->Captions()->Add()->CaptionText()->SetText("Seen");
    auto captioned = Grey(200, 100);
    ApplyEffect(captions, captioned.get(), Processor.get());
    EXPECT_GT(Changed(captioned.get()), 0);
    EXPECT_EQ(Processor->UndoHint(), EffectCaptions[efCaption]);

    // Watermarks: the logo in the lower right corner; a copy of the step paints the same.
    TEffectObject* marks = steps->AddEffect(efWatermark);
    TImageWatermark* mark = EffectFrameDesignOf(marks)->Watermarks()->Add();
    const std::string logo = FDir.File("logo.png");
    testkit::MustRunTool("convert -size 20x10 xc:'#00FF00' " + Quoted(logo));
    ASSERT_TRUE(mark->Resource()->Load(logo));
    mark->SetCaptionsPosition(olLowerRight);
    mark->SetCaptionOffsetX(0), mark->SetCaptionOffsetY(0);
    // The copy starts as efNone and must take both its kind and its logo from Assign; the
    // efWatermark hint at the end confirms the kind.
    TEffectObject* copy = steps->AddEffect(efNone);
    copy->Assign(marks);
    // Freeing the source before painting proves that the copy does not lean on it. From here on,
    // marks and mark point to freed objects and must not be used.
    marks->Free();
    auto marked = Grey(200, 100);
    ApplyEffect(copy, marked.get(), Processor.get());
    EXPECT_EQ(marked->Graphic()->Bitmap()->Pixels(195, 95), vxColor(0, 255, 0));
    // x = 175 is five pixels left of the logo's edge at 180.
    EXPECT_EQ(marked->Graphic()->Bitmap()->Pixels(175, 95), vxColor(0x40, 0x40, 0x40));
    EXPECT_EQ(Changed(marked.get()), 200);
    EXPECT_EQ(Processor->UndoHint(), EffectCaptions[efWatermark]);
}

TEST_F(OverlayTest, WhileItsClassesAreNotRegisteredAStepRaisesInsteadOfDroppingWhatItHolds) {
    auto full = MakeOwned<TEffectObjects>();
    TEffectObject* source = full->AddEffect(efTitle);
    EffectTitleOf(source)->SetCaptionText("Late");
    auto stream = MakeOwned<TMemoryStream>();
    // The stream has to be written while the classes are still registered, since it must contain a
    // real title.
    source->SaveToStream(stream.get());
    // Registration is shared by the whole process, so it has to be restored before the test ends.
    // The checks in between are EXPECT macros, which carry on after a failure and so still reach
    // RegisterOverlayStepClasses.
    UnRegisterClass(TImageTitle::StaticClass());
    UnRegisterClass(TFrameDesign::StaticClass());
    auto steps = MakeOwned<TEffectObjects>();
    // Adding the steps works without the classes; the error comes only when ApplyEffect needs the
    // title or the design.
    TEffectObject* title = steps->AddEffect(efTitle);
    TEffectObject* frame = steps->AddEffect(efFrame);
    auto item = Grey(40, 30);
    EXPECT_THROW(ApplyEffect(title, item.get(), Processor.get()), EClassNotFound);
    EXPECT_THROW(ApplyEffect(frame, item.get(), Processor.get()), EClassNotFound);
    EXPECT_EQ(Changed(item.get()), 0);
    // A stream that carries a title does not read into the step: the reader would otherwise pass it over.
    stream->SetPosition(0);
    EXPECT_THROW(title->LoadFromStream(stream.get()), EReadError);
    auto written = MakeOwned<TMemoryStream>();
    // A step that has not made its title yet has none to lose, so saving it must still succeed.
    EXPECT_NO_THROW(title->SaveToStream(written.get()));
    RegisterOverlayStepClasses();
    // Registered now: the step makes its title on first use and reads the stream.
    stream->SetPosition(0);
    title->LoadFromStream(stream.get());
    EXPECT_EQ(EffectTitleOf(title)->CaptionText(), "Late");
    // The frame step that raised earlier recovers too: its design is made on this first use, with
    // this fixed GUID.
    EXPECT_EQ(EffectFrameDesignOf(frame)->GUID(), "{BA41E34B-FCE8-4F9A-A8DA-D1A8149F2266}");
}

TEST_F(OverlayTest, DrawGraphic) {
    auto item = Grey(50, 40);
    auto empty = MakeOwned<TvxBitmap32Gr>();
    // An empty graphic is a full no-op, with neither undo step nor event, unlike a blank title or
    // disabled captions, which do count as a step.
    Processor->EffectDrawGraphic(item.get(), empty.get(), dsStretched, 255);
    EXPECT_EQ(Processor->UndoLevel(), -1);
    EXPECT_EQ(Events, 0);
    auto graphic = MakeOwned<TvxBitmap32Gr>();
    graphic->Bitmap()->SetSize(5, 5);
    graphic->Bitmap()->Clear(vxColor(0, 0, 255));
    Processor->EffectDrawGraphic(item.get(), graphic.get(), dsStretched, 255);
    // The 5 by 5 source must be stretched over the 50 by 40 picture; at its own size in the top
    // left corner it would end at x = 4. The exact blue shows that 255 paints at full strength.
    EXPECT_EQ(item->Graphic()->Bitmap()->Pixels(25, 20), vxColor(0, 0, 255));
    EXPECT_EQ(Events, 1);
}

// A red picture from sRGB into Adobe RGB, against lcms2's own tificc on the same pixels; back again with
// reverse, which reports the swapped profiles.
TEST_F(OverlayTest, ColourProfileConversion) {
    InitColorManagement();
    if (sRGBProfile.empty() || AdobeRGBProfile.empty()) GTEST_SKIP() << "standard profiles missing";
    const std::string source = FDir.File("red.tif"), converted = FDir.File("red-adobe.tif");
    testkit::MustRunTool("convert -size 4x4 xc:'#C83214' -depth 8 -type TrueColor " + Quoted(source));
    // tificc gets the same two profile files as the settings below, and -t0 selects the perceptual
    // intent.
    testkit::MustRunTool("tificc -t0 -i " + Quoted(sRGBProfile) + " -o " + Quoted(AdobeRGBProfile) + " " +
                         Quoted(source) + " " + Quoted(converted) + " >/dev/null");
    const std::string reference = Expected(converted, "");

    auto item = MakeOwned<TImageItem>();
    item->Graphic()->Bitmap()->SetSize(4, 4);
    item->Graphic()->Bitmap()->Clear(vxColor(0xC8, 0x32, 0x14));
    auto settings = MakeOwned<TICSSettings>();
    settings->SetSourceICSFile(sRGBProfile);
    settings->SetTargetICSFile(AdobeRGBProfile);
    settings->SetAutoInputProfile(false);
    std::string from, to, proof;
    // The three strings are filled in by the call, and the last argument selects the reverse
    // direction.
    Processor->EffectICSColors(item.get(), settings.get(), from, to, proof, false);
    EXPECT_EQ(from, sRGBProfile);
    EXPECT_EQ(to, AdobeRGBProfile);
    EXPECT_EQ(Processor->UndoHint(), EffectCaptions[efICSColors]);
    const std::string ours = Rgb(item.get());
    // The loop below indexes both strings by the length of ours, so a size mismatch has to stop
    // the test here.
    ASSERT_EQ(ours.size(), reference.size());
    // The picture engine's 8-bit transform lands up to 6 levels from tificc's in dark channels.
    for (size_t i = 0; i < ours.size(); ++i)
        EXPECT_NEAR(uint8_t(ours[i]), uint8_t(reference[i]), 7) << i;
    // The first byte is red. It must fall below 200 - 10 = 190, which shows apart from the
    // reference that the pixels were really converted.
    EXPECT_LT(uint8_t(ours[0]), 0xC8 - 10);

    // This runs on the pixels already converted, so it is a round trip; two passes of 8-bit
    // rounding are why the original colour is expected only within 2 levels.
    Processor->EffectICSColors(item.get(), settings.get(), from, to, proof, true);
    EXPECT_EQ(from, AdobeRGBProfile);
    EXPECT_EQ(to, sRGBProfile);
    const uint32_t back = item->Graphic()->Bitmap()->Pixels(1, 1);
    EXPECT_NEAR(int((back >> 16) & 0xFF), 0xC8, 2);
    EXPECT_NEAR(int((back >> 8) & 0xFF), 0x32, 2);
    EXPECT_NEAR(int(back & 0xFF), 0x14, 2);
    EXPECT_EQ(Events, 2);
    DoneColorManagement();
}

// A conversion to another format with colour management converts the loaded pixels as the colour step
// does, records no undo step, and names the picture for the new format.
TEST_F(OverlayTest, ConvertWithColourManagementConvertsThePixels) {
    InitColorManagement();
    if (sRGBProfile.empty() || AdobeRGBProfile.empty()) GTEST_SKIP() << "standard profiles missing";
    auto item = MakeOwned<TImageItem>();
    item->SetFileName(FDir.File("red.JPG"));
    // The pixels exist only in memory. The test writes no red.JPG, so the command has to work from
    // the loaded bitmap.
    item->Graphic()->Bitmap()->SetSize(4, 4);
    item->Graphic()->Bitmap()->Clear(vxColor(0xC8, 0x32, 0x14));
    auto settings = MakeOwned<TSaveSettings>(nullptr);
    settings->SetOutputFormat(".tif");
    settings->SetSourceFileName(item->FileName());
    settings->SetUseICM(true);
    auto ics = MakeOwned<TICSSettings>();
    ics->SetSourceICSFile(sRGBProfile);
    ics->SetTargetICSFile(AdobeRGBProfile);
    ics->SetAutoInputProfile(false);
    settings->SetICMSettings(ics.get());
    // Undo is switched on explicitly, so the level of -1 afterwards is due to the command and not
    // to undo being off. The flag must also still be on when the command returns.
    Processor->SetUseUndo(true);
    Processor->CommandConvert(item.get(), settings.get());
    // The format was given as .tif, but the new extension follows the upper case of the old one:
    // red.JPG becomes red.TIF.
    EXPECT_EQ(item->FileName(), FDir.File("red.TIF"));
    EXPECT_LT(int((item->Graphic()->Bitmap()->Pixels(1, 1) >> 16) & 0xFF), 0xC8 - 10);
    EXPECT_EQ(Processor->UndoLevel(), -1);
    EXPECT_TRUE(Processor->UseUndo());

    DoneColorManagement();
}

} // namespace
} // namespace zf
