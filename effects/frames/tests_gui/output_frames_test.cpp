// The save, resize and canvas-size frames: settings into the controls, the user's choices back into the
// settings, and real clicks on the canvas anchors.
#include <gtest/gtest.h>

#include "frames_fixture.h"

#include <algorithm>

#include "effects/frames/canvas_size_frame.h"
#include "effects/frames/resize_frame.h"
#include "effects/frames/save_settings_frame.h"
#include "effects/resize_settings.h"
#include "effects/save_settings.h"
#include "helpers/ui/scene_helpers.h"
#include "testkit/run_tool.h"
#include "vector/controls/buttons.h"
#include "vector/controls/check_boxes.h"
#include "vector/controls/dials.h"
#include "vector/controls/number_box.h"
#include "vector/controls/popup_box.h"
#include "vector/controls/wide_strings.h"
#include "vector/scene/background.h"
#include "vector/scene/path_object.h"

namespace zf::frames_test {
namespace {

using OutputFrames = FramesFixture;

// Answers the position of ext in the frame's own extension list, or -1 when it is not there. The
// comparison is exact, so ".jpg" would not find ".JPG". The tests also use the result as an item
// index of cmbFormat, which holds as long as the box lists its items in the order of
// FormatExtensions.
int FormatIndex(TfraSaveSettings* frame, const std::string& ext) {
    const auto& exts = frame->FormatExtensions();
    auto it = std::find(exts.begin(), exts.end(), ext);
    return it == exts.end() ? -1 : static_cast<int>(it - exts.begin());
}

TEST_F(OutputFrames, SaveFormatCarriesTheExtensionInItsCase) {
    auto frame = MakeOwned<TfraSaveSettings>();
    // Only formats that can be written.
    ASSERT_GE(FormatIndex(frame.get(), ".JPG"), 0);
    // These two checks are ASSERTs because the test goes on to select by these indexes; with -1
    // the later expectations would say nothing about the file name.
    ASSERT_GE(FormatIndex(frame.get(), ".TIF"), 0);
    for (const std::string& ext : frame->FormatExtensions()) EXPECT_TRUE(IsSaveableImageFile("test" + ext)) << ext;
    // One item per extension is what lets FormatIndex serve as an item index below.
    EXPECT_EQ(frame->cmbFormat->Items()->Count(), static_cast<int>(frame->FormatExtensions().size()));

    // Expected is the file name after switching from JPG to TIF. The new extension follows the
    // case of the old one: ".JPG" gives ".TIF" and ".jpg" gives ".tif". The part before the dot
    // stays as it was.
    const struct {
        const char* FileName;
        const char* Expected;
    } cases[] = {{"%FileName.JPG", "%FileName.TIF"},
                 {"%FileName.Jpg", "%FileName.TIF"}, // mixed: as the item holds it
                 {"%FileName.jpg", "%FileName.tif"},
                 {"%FileName.123", "%FileName.tif"}, // no letters counts as lower case
                 {"%FileName", "%FileName"}};        // no extension, nothing to replace
    for (const auto& c : cases) {
        SCOPED_TRACE(c.FileName);
        // Each pass goes back to .JPG first, so that picking .TIF below is a real change of format
        // and the name starts from the row's own text.
        frame->Settings()->SetOutputFormat(".JPG");
        frame->Settings()->SetFileName(c.FileName);
        frame->SettingsToControls();
        EXPECT_EQ(frame->cmbFormat->ItemIndex(), FormatIndex(frame.get(), ".JPG"));
        EXPECT_TRUE(frame->loJPG->Visible());
        EXPECT_FALSE(frame->loTIF->Visible());
        // Setting the item index is enough to run the frame's change handling: format, file name
        // and visible panel are expected to follow at once, with no separate call that stores the
        // controls.
        frame->cmbFormat->SetItemIndex(FormatIndex(frame.get(), ".TIF"));
        EXPECT_EQ(frame->Settings()->OutputFormat(), ".TIF");
        EXPECT_EQ(frame->Settings()->FileName(), c.Expected);
        EXPECT_TRUE(frame->loTIF->Visible());
        EXPECT_FALSE(frame->loJPG->Visible());
    }
}

TEST_F(OutputFrames, SaveQualityCompressionAndMetadata) {
    auto frame = MakeOwned<TfraSaveSettings>();
    TSaveSettings* s = frame->Settings();
    // Shown is the item index in cmbJPGQuality. Several stored values may share an item: 95 and 90
    // both show item 1. The stored 10 also lands on item 1, so the box does not simply pick the
    // nearest lower quality.
    const struct {
        int Stored;
        int Shown;
    } qualities[] = {{100, 0}, {95, 1}, {90, 1}, {85, 2}, {75, 3}, {65, 4}, {10, 1}};
    for (const auto& q : qualities) {
        s->SetJPGSaveQuality(q.Stored);
        frame->SettingsToControls();
        EXPECT_EQ(frame->cmbJPGQuality->ItemIndex(), q.Shown) << q.Stored;
        EXPECT_EQ(s->JPGSaveQuality(), q.Stored); // showing changes nothing
    }
    // A stored 90 is displayed under the 95% item but must survive the display. Just an actual
    // choice writes a value: item 2 then stores 85.
    s->SetJPGSaveQuality(90);
    frame->SettingsToControls();
    EXPECT_EQ(frame->cmbJPGQuality->Text(), "Excellent (95%)");
    EXPECT_EQ(s->JPGSaveQuality(), 90);
    frame->cmbJPGQuality->SetItemIndex(2);
    EXPECT_EQ(s->JPGSaveQuality(), 85);

    // The array stands in the order of the items in cmbTIFCompress, so the loop counter is also
    // the expected index. Reordering the items means reordering this list.
    const TTiffCompression compressions[] = {tcNone, tcZLib, tcLZW};
    for (int i = 0; i < 3; ++i) {
        s->SetTifCompression(compressions[i]);
        frame->SettingsToControls();
        EXPECT_EQ(frame->cmbTIFCompress->ItemIndex(), i);
    }
    frame->cmbTIFCompress->SetItemIndex(1);
    EXPECT_EQ(s->TifCompression(), tcZLib);

    // Either box sets the other and both metadata switches.
    s->SetJPGKeepExif(true);
    s->SetJPGKeepIPTC(true);
    // Both switches start as true, so unticking the JPG box has to change all of them. The second
    // half goes back through the TIF box, which proves the link in the other direction.
    frame->SettingsToControls();
    frame->cbJPGKeepExif->SetIsChecked(false);
    EXPECT_FALSE(frame->cbTIFKeepExif->IsChecked());
    EXPECT_FALSE(s->JPGKeepExif());
    EXPECT_FALSE(s->JPGKeepIPTC());
    frame->cbTIFKeepExif->SetIsChecked(true);
    EXPECT_TRUE(frame->cbJPGKeepExif->IsChecked());
    EXPECT_TRUE(s->JPGKeepExif());
    EXPECT_TRUE(s->JPGKeepIPTC());
}

TEST_F(OutputFrames, ResizeMethodsInBothDirections) {
    auto frame = MakeOwned<TfraResize>();
    TResizeSettings* s = frame->Settings();
    // Each row gives four stored switches, the method item they lead to and the panel that item
    // shows. The first row has Keep and Proportional both set and expects item 4, so Keep wins.
    // Without Keep, Proportional picks item 3 for megapixels or item 0 for pixels. With neither,
    // Ratio decides between items 2 and 1. Item 4 shows none of the three panels.
    const struct {
        bool Keep, Proportional, Mega, Ratio;
        int Method;
        bool Longest, WidthHeight, MegaPixels;
    } shown[] = {{true, true, false, true, 4, false, false, false},
                 {false, true, true, true, 3, false, false, true},
                 {false, true, false, false, 0, true, false, false},
                 {false, false, false, true, 2, false, true, false},
                 {false, false, false, false, 1, false, true, false}};
    for (const auto& c : shown) {
        SCOPED_TRACE(c.Method);
        s->SetKeepOriginalSize(c.Keep);
        s->SetProportional(c.Proportional);
        s->SetPixelUnit(c.Mega ? puMegaPixel : puPixel);
        s->SetMaintainRatio(c.Ratio);
        frame->SettingsToControls();
        EXPECT_EQ(frame->cmbMethod->ItemIndex(), c.Method);
        EXPECT_EQ(frame->loLongestSide->Visible(), c.Longest);
        EXPECT_EQ(frame->loWidthHeight->Visible(), c.WidthHeight);
        EXPECT_EQ(frame->loMegaPixels->Visible(), c.MegaPixels);
    }

    // "Width x Height", then "Keep Original Size": the ratio switch stays off.
    frame->cmbMethod->SetItemIndex(1);
    EXPECT_FALSE(s->MaintainRatio());
    frame->cmbMethod->SetItemIndex(4);
    EXPECT_TRUE(s->KeepOriginalSize());
    EXPECT_FALSE(s->MaintainRatio());
    EXPECT_FALSE(s->Proportional());

    // "Longest Side" 1600 sets both sides; OK keeps them equal.
    s->SetWidth(800);
    s->SetHeight(600);
    // Picking item 0 with 800 by 600 stored puts 800 into the box. Typing 1600 then writes width
    // and height together.
    frame->cmbMethod->SetItemIndex(0);
    EXPECT_TRUE(s->Proportional());
    EXPECT_TRUE(s->MaintainRatio());
    EXPECT_FALSE(s->KeepOriginalSize());
    EXPECT_EQ(frame->seLongestSide->Value(), 800);
    frame->seLongestSide->SetText("1600");
    EXPECT_EQ(s->Width(), 1600);
    EXPECT_EQ(s->Height(), 1600);
    // The height is changed behind the frame's back to 900, so that Finalize has something to
    // level: 1600 by 900 becomes 1600 by 1600.
    s->SetHeight(900);
    frame->Finalize(mrOk);
    EXPECT_EQ(s->Height(), 1600);

    frame->cmbMethod->SetItemIndex(3);
    EXPECT_EQ(s->PixelUnit(), puMegaPixel);
    frame->seMegaPixels->SetText("4.5");
    EXPECT_FLOAT_EQ(s->Mega(), 4.5f);
    frame->seMegaPixels->SetText("500"); // kept within 0.1 to 100 once the box is left
    // Change is called here in place of leaving the box; the typed 500 then comes out as the upper
    // limit of 100.
    frame->seMegaPixels->Change();
    EXPECT_FLOAT_EQ(s->Mega(), 100.0f);
}

TEST_F(OutputFrames, ResizeCalculationMethod) {
    auto frame = MakeOwned<TfraResize>();
    TResizeSettings* s = frame->Settings();
    s->SetInterpolated(true);
    s->SetFilter(ifLanczos3);
    frame->SettingsToControls();
    EXPECT_EQ(frame->cmbInterpolation->ItemIndex(), 6);
    EXPECT_EQ(frame->cmbInterpolation->Text(), "Lanczos Interpolation");
    s->SetFilter(ifHighQuality);
    frame->SettingsToControls();
    EXPECT_EQ(frame->cmbInterpolation->ItemIndex(), 1);
    // The filter is still ifHighQuality here, yet item 0 is expected: with interpolation off the
    // stored filter plays no part in the display.
    s->SetInterpolated(false);
    frame->SettingsToControls();
    EXPECT_EQ(frame->cmbInterpolation->ItemIndex(), 0);

    // The order of the rows matters. Item 0 turns interpolation off and leaves the filter alone,
    // so its row expects the ifLinear that item 8 stored just before. Item 1 then has to turn
    // interpolation on again.
    const struct {
        int Index;
        bool Interpolated;
        TvxInterpolationFilter Filter;
    } chosen[] = {{8, true, ifLinear}, {0, false, ifLinear}, {1, true, ifHighQuality}, {3, true, ifBox},
                  {9, true, ifDraft}};
    for (const auto& c : chosen) {
        frame->cmbInterpolation->SetItemIndex(c.Index);
        EXPECT_EQ(s->Interpolated(), c.Interpolated) << c.Index;
        EXPECT_EQ(s->Filter(), c.Filter) << c.Index;
    }
    s->SetEnlargeSmallImages(false);
    frame->SettingsToControls();
    frame->cbEnlarge->SetIsChecked(true);
    EXPECT_TRUE(s->EnlargeSmallImages());
}

TEST_F(OutputFrames, CanvasColourSizeAndSwap) {
    auto frame = MakeOwned<TfraCanvasSize>();
    EXPECT_EQ(frame->BackgroundColor(), 0u);
    EXPECT_EQ(frame->Anchor(), wdCenter);
    EXPECT_TRUE(frame->bbCenter->IsPressed());
    // Red in the low byte shows as opaque red.
    frame->SetBackgroundColor(0x0000FF);
    frame->Settings()->SetWidth(1200);
    frame->Settings()->SetHeight(5);
    // This frame keeps its swap box in the Proportional switch of the resize settings, as the
    // checks of cbSwap here and at the end show.
    frame->Settings()->SetProportional(true);
    frame->SettingsToControls();
    EXPECT_EQ(frame->cmbBackgroundColor->Color(), "#FFFF0000");
    EXPECT_EQ(frame->seWidth->Value(), 1200);
    EXPECT_EQ(frame->seHeight->Value(), 10); // the box keeps 10 to 99999
    EXPECT_TRUE(frame->cbSwap->IsChecked());
    EXPECT_EQ(frame->BackgroundColor(), 0x0000FFu); // showing changes nothing

    // A half-transparent pure red: red only, the transparency dropped rather than mixed in.
    frame->cmbBackgroundColor->SetColor("#80FF0000");
    EXPECT_EQ(frame->BackgroundColor(), 255u);
    // The control's text runs alpha, red, green, blue, while the stored number has red in its low
    // byte. So red 10, green 20 and blue 30 turn round into 0x302010.
    frame->cmbBackgroundColor->SetColor("#FF102030");
    EXPECT_EQ(frame->BackgroundColor(), 0x302010u);

    frame->seWidth->SetText("640");
    frame->seHeight->SetText("480");
    frame->cbSwap->SetIsChecked(false);
    EXPECT_EQ(frame->Settings()->Width(), 640);
    EXPECT_EQ(frame->Settings()->Height(), 480);
    EXPECT_FALSE(frame->Settings()->Proportional());
}

TEST_F(OutputFrames, CanvasAnchorsByRealClicks) {
    auto frame = MakeOwned<TfraCanvasSize>();
    frame->PrepareModal({mbOK, mbCancel});
    // The centre comes last on purpose of the check: it is the anchor a new frame starts with, so
    // a first click there would seem to arrive even if nothing had been clicked.
    const struct {
        TvxButton* Button;
        TWindDirection Anchor;
    } clicks[] = {{frame->bbNE, wdNE}, {frame->bbSW, wdSW}, {frame->bbW, wdW}, {frame->bbCenter, wdCenter}};
    size_t next = 0;
    bool clicked = false;
    int waited = 0;
    // The callback runs repeatedly while the dialog is open and works as a small state machine
    // over next, clicked and waited. One call sends a click, later calls wait until the anchor has
    // changed, then the next row begins. Answering true ends the dialog. The variables are
    // captured by reference and outlive ShowModal below.
    OnNextModalUntil<TfraCanvasSize>([&](TfraCanvasSize* shown) {
        if (next == std::size(clicks)) return true;
        // Counts the calls spent on the current anchor. After 2000 without success the test fails
        // and closes the dialog, instead of hanging in ShowModal.
        if (++waited > 2000) {
            ADD_FAILURE() << "no click arrived at anchor " << next;
            return true;
        }
        const auto& c = clicks[next];
        if (!clicked) {
            // The point lies 14 units into the button from its corner. It is converted to screen
            // coordinates because xdotool moves the real pointer and knows nothing of the scene.
            const TvxPoint p = vxControlToScreen(c.Button, TvxPoint{14, 14});
            testkit::MustRunTool("xdotool mousemove " + std::to_string(int(p.X)) + " " + std::to_string(int(p.Y)) +
                                 " click 1");
            // The flag keeps the click from being sent again on the next call. Returning false
            // hands control back to the event loop, which has to deliver the click before the
            // anchor can change.
            clicked = true;
            return false;
        }
        if (shown->Anchor() != c.Anchor) return false;
        // Walks the directions 0 to 8 and expects exactly one pressed button, the one whose number
        // equals the chosen anchor; the previous one must have been released.
        for (int d = 0; d < 9; ++d)
            EXPECT_EQ(shown->AnchorButton(TWindDirection(d))->IsPressed(), d == c.Anchor) << d;
        // The check mark is a single object that moves to the chosen button by changing its
        // parent.
        EXPECT_EQ(shown->imgCheckmark->Parent(), c.Button);
        ++next;
        clicked = false;
        waited = 0;
        return false;
    });
    EXPECT_EQ(frame->ShowModal(), mrOk);
    // The time limit also ends the dialog by answering true, so the modal result alone would not
    // prove that all four clicks arrived.
    EXPECT_EQ(next, std::size(clicks));
    EXPECT_EQ(frame->Anchor(), wdCenter);
}

} // namespace
} // namespace zf::frames_test
