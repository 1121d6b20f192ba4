// The dialog of an editing step's settings: which kinds confirm at once, which open their frame on a copy
// and take it back only on OK, the relative sizes, the files asked for, and the loading of the picture.
#include <gtest/gtest.h>

#include "frames_fixture.h"

#include <fstream>

#include "controls/date_time_text.h"
#include "effects/effect_object.h"
#include "effects/frames/canvas_size_frame.h"
#include "effects/frames/effect_props_dialog.h"
#include "effects/frames/redate_frame.h"
#include "effects/frames/resize_frame.h"
#include "effects/frames/save_settings_frame.h"
#include "effects/frames/time_correct_frame.h"
#include "effects/redate_settings.h"
#include "effects/recipes/recipe.h"
#include "effects/recipes/step_recipe.h"
#include "effects/rename_settings.h"
#include "effects/resize_settings.h"
#include "effects/save_settings.h"
#include "framework/element_tree.h"
#include "helpers/settings_access.h"
#include "helpers/ui/scene_helpers.h"
#include "imaging/bitmap_graphic.h"
#include "macros/picture_macro_parser.h"
#include "macros/ui/rename_frame.h"
#include "model/image_item.h"
#include "platform/lcl/dialogs.h"
#include "rtl/date_time.h"
#include "rtl/variant.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"
#include "rtl/date_format.h"
#include "vector/controls/buttons.h"
#include "vector/controls/check_boxes.h"
#include "vector/controls/dials.h"
#include "vector/controls/spin_box.h"
#include "vector/controls/wide_strings.h"
#include "vector/controls/number_box.h"
#include "vector/controls/popup_box.h"

namespace zf::frames_test {
namespace {

// Each test fills Step, queues what to do with the frame that will open, and then calls
// AskEffectProps, which returns once that frame is closed. The queued act runs from the glib timer
// inside the modal loop, so OnNextModal has to come before the call. File dialogs are answered
// through the hook that AnswerFiles sets. The checks afterwards compare the step with what was
// typed.
class StepDialog : public FramesFixture {
protected:
    void SetUp() override {
        FramesFixture::SetUp();
        Step = MakeOwned<TEffectObject>();
    }
    // The file answer captures this and the clock of the GPX test captures a local by reference,
    // so both hooks are emptied here before a later test can call them. TearDown also runs after a
    // failed ASSERT, which a reset at the end of a test would not.
    void TearDown() override {
        CommonDialogAnswer() = nullptr;
        TfraGEOTimeCorrect::SetClock(nullptr);
        Step.reset();
        FramesFixture::TearDown();
    }
    // Every file dialog answers with File (Cancel for an empty one) and records its title.
    void AnswerFiles(const std::string& File) {
        // File is captured by value, so the test may pass a temporary. A second AnswerFiles
        // replaces the first, while Titles and Filters go on growing.
        CommonDialogAnswer() = [this, File](TCommonDialog& dialog) {
            Titles.push_back(dialog.Title());
            auto* open = dynamic_cast<TOpenDialog*>(&dialog);
            if (open) Filters.push_back(open->Filter());
            // The title is recorded before this check, so a cancelled dialog counts in Titles too.
            // The save dialog must also be a TOpenDialog to receive File.
            if (File.empty() || !open) return false;
            open->SetFileName(File);
            return true;
        };
    }
    // A real picture of that size, written with Python's zlib (no code of ours) and checked by pngcheck.
    std::string WritePNG(int width, int height) {
        const std::string file = Dir.File("picture.png");
        const std::string script = Dir.File("png.py");
        // The temporary stream is destroyed at the end of this statement, which closes the script
        // before python3 reads it. The pixel rows are 8-bit RGB, led by a zero filter byte: at 400
        // by 200, 200 rows of 1 + 3 * 400 = 1201 bytes.
        std::ofstream(script) << "import sys, zlib, struct\n"
                                 "w, h = int(sys.argv[2]), int(sys.argv[3])\n"
                                 "def chunk(t, d):\n"
                                 "    return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d))\n"
                                 "raw = b''.join(b'\\x00' + b'\\xff\\x00\\x00' * w for _ in range(h))\n"
                                 "ihdr = struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0)\n"
                                 "open(sys.argv[1], 'wb').write(b'\\x89PNG\\r\\n\\x1a\\n' + chunk(b'IHDR', ihdr) +\n"
                                 "    chunk(b'IDAT', zlib.compress(raw)) + chunk(b'IEND', b''))\n";
        testkit::MustRunTool("python3 '" + script + "' '" + file + "' " + std::to_string(width) + " " +
                             std::to_string(height));
        testkit::MustRunTool("pngcheck -q '" + file + "'");
        return file;
    }

    Owned<TEffectObject> Step;
    testkit::TempDir Dir;
    std::vector<std::string> Titles;
    std::vector<std::string> Filters;
};

// Rotations confirm at once and write their angle into the value; the other kinds leave it at 7,
// whether they answer true or false. No act is queued, so a kind that opened a frame here would
// find nothing to close it.
TEST_F(StepDialog, KindsWithoutSettings) {
    const struct {
        TEffect Kind;
        bool Result;
        double Value;
    } cases[] = {{efRotateLeft, true, -90}, {efQuickRotateLeft, true, -90}, {efRotateRight, true, 90},
                 {efQuickRotateRight, true, 90}, {efEnhContrast, true, 7}, {efNegative, true, 7},
                 {efGEORemove, true, 7},       {efBrightness, false, 7}, {efSharpen, false, 7}};
    for (const auto& c : cases) {
        Step->SetEffect(c.Kind);
        Step->SetEffectValue(7);
        EXPECT_EQ(AskEffectProps(Step.get(), nullptr, false, nullptr), c.Result) << Step->_EffectName();
        EXPECT_EQ(Step->EffectValue(), c.Value) << Step->_EffectName();
    }
    EXPECT_FALSE(AskEffectProps(nullptr, nullptr, false, nullptr));
}

// The same edit, 800 to 1024, is made twice: after mrCancel the step must still hold 800, after
// the default mrOk it must hold 1024.
TEST_F(StepDialog, ResizeTakesTheCopyBackOnlyOnOk) {
    Step->SetEffect(efResize);
    Step->ResizeSettings()->SetWidth(800);
    OnNextModal<TfraResize>([](TfraResize* frame) {
        EXPECT_EQ(frame->seWidth->Value(), 800);
        frame->seWidth->SetText("1024");
    }, mrCancel);
    EXPECT_FALSE(AskEffectProps(Step.get(), nullptr, false, nullptr));
    EXPECT_EQ(Step->ResizeSettings()->Width(), 800);
    OnNextModal<TfraResize>([](TfraResize* frame) { frame->seWidth->SetText("1024"); });
    EXPECT_TRUE(AskEffectProps(Step.get(), nullptr, false, nullptr));
    EXPECT_EQ(Step->ResizeSettings()->Width(), 1024);
}

// The step's width and height are the base and the two values are factors. The frame shows base
// times factor, 2000 * 0.5 = 1000 and 1000 * 0.5 = 500, and OK turns the sizes back into factors:
// 1500 / 2000 = 0.75. The base must come out unchanged, or the next opening would scale from a
// wrong size.
TEST_F(StepDialog, RelativeResizeKeepsItsBase) {
    Step->SetEffect(efResizeRelative);
    Step->ResizeSettings()->SetProportional(false);
    Step->ResizeSettings()->SetWidth(2000);
    Step->ResizeSettings()->SetHeight(1000);
    Step->SetEffectValue(0.5);
    Step->SetEffectValue2(0.5);
    OnNextModal<TfraResize>([](TfraResize* frame) {
        EXPECT_EQ(frame->seWidth->Value(), 1000);
        EXPECT_EQ(frame->seHeight->Value(), 500);
        frame->seWidth->SetText("1500");
    });
    EXPECT_TRUE(AskEffectProps(Step.get(), nullptr, false, nullptr));
    EXPECT_DOUBLE_EQ(Step->EffectValue(), 0.75);
    EXPECT_DOUBLE_EQ(Step->EffectValue2(), 0.5);
    EXPECT_EQ(Step->ResizeSettings()->Width(), 2000);
    EXPECT_EQ(Step->ResizeSettings()->Height(), 1000);

    // Halves go to the even neighbour; a base side of 0 keeps its factor.
    Step->ResizeSettings()->SetWidth(5);
    Step->ResizeSettings()->SetHeight(0);
    Step->SetEffectValue(0.5);
    Step->SetEffectValue2(3);
    // Here 5 * 0.5 = 2.5 is shown as 2, and OK without any typing stores 2 / 5 = 0.4, so
    // confirming alone can move a factor. The height has no base to divide by.
    OnNextModal<TfraResize>([](TfraResize* frame) { EXPECT_EQ(frame->Settings()->Width(), 2); });
    EXPECT_TRUE(AskEffectProps(Step.get(), nullptr, false, nullptr));
    EXPECT_DOUBLE_EQ(Step->EffectValue(), 0.4);
    EXPECT_DOUBLE_EQ(Step->EffectValue2(), 3);
}

TEST_F(StepDialog, CanvasSizesAbsoluteAndRelative) {
    Step->SetEffect(efCanvasSize);
    Step->SetColor(0x00FF00);
    Step->SetWindDirection(wdS);
    OnNextModal<TfraCanvasSize>([](TfraCanvasSize* frame) {
        // The step keeps red in the lowest byte, the box text is #AARRGGBB. Green reads the same
        // both ways; the blue #FF0000FF set below comes back as 0xFF0000, which shows the swap.
        EXPECT_EQ(frame->cmbBackgroundColor->Color(), "#FF00FF00");
        EXPECT_EQ(frame->Anchor(), wdS);
        frame->bbNW->Click();
        frame->cmbBackgroundColor->SetColor("#FF0000FF");
        frame->seWidth->SetText("3000");
    });
    EXPECT_TRUE(AskEffectProps(Step.get(), nullptr, false, nullptr));
    EXPECT_EQ(Step->WindDirection(), wdNW);
    EXPECT_EQ(Step->Color(), 0xFF0000u);
    EXPECT_EQ(Step->ResizeSettings()->Width(), 3000);

    // Relative to the picture, which the dialog loads for it and unloads again.
    auto item = MakeOwned<TImageItem>();
    // With 400 by 200 the factors 1.5 and 1.25 open as 600 and 250. Typing 800 gives 800 / 400 =
    // 2.0, and the untouched height returns to 250 / 200 = 1.25.
    item->SetFileName(WritePNG(400, 200));
    Step->SetEffect(efCanvasSizeRelative);
    Step->SetEffectValue(1.5);
    Step->SetEffectValue2(1.25);
    // Starts false so that the check after OK proves something: for this kind, ticking cbSwap
    // turns the Proportional flag on.
    Step->ResizeSettings()->SetProportional(false);
    OnNextModal<TfraCanvasSize>([&](TfraCanvasSize* frame) {
        EXPECT_TRUE(item->Graphic() && !item->Graphic()->IsEmpty());
        EXPECT_EQ(frame->seWidth->Value(), 600);
        EXPECT_EQ(frame->seHeight->Value(), 250);
        frame->seWidth->SetText("800");
        frame->cbSwap->SetIsChecked(true);
    });
    EXPECT_TRUE(AskEffectProps(Step.get(), item.get(), false, nullptr));
    EXPECT_DOUBLE_EQ(Step->EffectValue(), 2.0);
    EXPECT_DOUBLE_EQ(Step->EffectValue2(), 1.25);
    EXPECT_TRUE(Step->ResizeSettings()->Proportional());
    EXPECT_TRUE(!item->Graphic() || item->Graphic()->IsEmpty());

    // A picture already loaded stays loaded.
    item->Load(false, true, true);
    ASSERT_TRUE(item->Graphic() && !item->Graphic()->IsEmpty());
    OnNextModal<TfraCanvasSize>([](TfraCanvasSize*) {}, mrCancel);
    EXPECT_FALSE(AskEffectProps(Step.get(), item.get(), false, nullptr));
    EXPECT_TRUE(item->Graphic() && !item->Graphic()->IsEmpty());
    EXPECT_DOUBLE_EQ(Step->EffectValue(), 2.0);

    // Without a picture there is no factor to edit.
    EXPECT_FALSE(AskEffectProps(Step.get(), nullptr, false, nullptr));
    EXPECT_TRUE(AllActed());
}

// The converting kind ends with the frame and keeps a name made of the mask and the chosen format.
// The saving kind goes on from the frame to a file dialog, and true needs both to be confirmed.
TEST_F(StepDialog, SaveSettingsThenTheFileName) {
    Step->SetEffect(efConvertFile);
    Step->SaveSettings()->SetOutputFormat(".JPG");
    OnNextModal<TfraSaveSettings>([](TfraSaveSettings* frame) {
        EXPECT_EQ(frame->Settings()->FileName(), "%FileName.JPG");
        EXPECT_EQ(frame->cmbFormat->Text(), frame->cmbFormat->Items()->Strings(frame->cmbFormat->ItemIndex()));
        // FormatExtensions runs parallel to the rows of cmbFormat, so the row is found by its
        // extension and not by a fixed index.
        for (size_t i = 0; i < frame->FormatExtensions().size(); ++i)
            if (frame->FormatExtensions()[i] == ".TIF") frame->cmbFormat->SetItemIndex(int(i));
    });
    EXPECT_TRUE(AskEffectProps(Step.get(), nullptr, false, nullptr));
    EXPECT_EQ(Step->SaveSettings()->FileName(), "%FileName.TIF");
    EXPECT_EQ(Step->SaveSettings()->OutputFormat(), ".TIF");

    // Save: OK in the frame, Cancel in the file dialog: false, with the frame's changes kept.
    Step->SetEffect(efSave);
    AnswerFiles("");
    OnNextModal<TfraSaveSettings>([](TfraSaveSettings* frame) { frame->cmbJPGQuality->SetItemIndex(4); });
    EXPECT_FALSE(AskEffectProps(Step.get(), nullptr, false, nullptr));
    EXPECT_EQ(Step->SaveSettings()->JPGSaveQuality(), 65);
    ASSERT_EQ(Titles.size(), 1u);
    EXPECT_EQ(Titles[0], "Save File As...");

    const std::string target = Dir.File("out/final.png");
    // The name chosen in the file dialog decides the format: final.png turns into .PNG, in
    // capitals.
    AnswerFiles(target);
    OnNextModal<TfraSaveSettings>([](TfraSaveSettings*) {});
    EXPECT_TRUE(AskEffectProps(Step.get(), nullptr, false, nullptr));
    EXPECT_EQ(Step->SaveSettings()->FileName(), target);
    EXPECT_EQ(Step->SaveSettings()->OutputFormat(), ".PNG");

    // Cancel in the frame asks for no file.
    Titles.clear();
    OnNextModal<TfraSaveSettings>([](TfraSaveSettings*) {}, mrCancel);
    EXPECT_FALSE(AskEffectProps(Step.get(), nullptr, false, nullptr));
    EXPECT_TRUE(Titles.empty());
}

// With a tag of 1 the caption carries the stored date in brackets, with 5 it does not. The frame
// opens on the remembered change style; OK writes the new style to the step and to the registry,
// Cancel to neither.
TEST_F(StepDialog, RedateWithTheStoredStyle) {
    Step->SetEffect(efRedate);
    const TDateTime date = EncodeDateTime(2024, 5, 6, 7, 8, 9, 0);
    Step->RedateSettings()->SetExifDateTime(date);
    // Written before the frame opens, since the frame takes its first row from here: csFileDate is
    // row 1. Row 2, chosen below, is csShifted.
    WriteToRegistry("Redate", "Style", Variant(int32_t(csFileDate)));
    Step->SetTag(1);
    OnNextModal<TfraRedate>([&](TfraRedate* frame) {
        EXPECT_NE(frame->Caption().find(" (" + DateTimeToStr(date) + ")"), std::string::npos) << frame->Caption();
        EXPECT_EQ(frame->cmbType->ItemIndex(), 1);
        frame->cmbType->SetItemIndex(2);
        frame->Settings()->SetExifShiftHours(3); // as the hours box would
    }, mrCancel);
    EXPECT_FALSE(AskEffectProps(Step.get(), nullptr, false, nullptr));
    EXPECT_EQ(Step->RedateSettings()->ExifShiftHours(), 0);
    EXPECT_EQ(ReadFromRegistry("Redate", "Style", Variant(int32_t(0))).AsInteger(), int(csFileDate));

    Step->SetTag(5);
    OnNextModal<TfraRedate>([&](TfraRedate* frame) {
        EXPECT_EQ(frame->Caption().find(" ("), std::string::npos);
        frame->cmbType->SetItemIndex(2);
        frame->seShiftHours->SetText("3");
    });
    EXPECT_TRUE(AskEffectProps(Step.get(), nullptr, false, nullptr));
    EXPECT_EQ(Step->RedateSettings()->ExifShiftHours(), 3);
    EXPECT_EQ(Step->RedateSettings()->ExifChangeStyle(), csShifted);
    EXPECT_EQ(ReadFromRegistry("Redate", "Style", Variant(int32_t(0))).AsInteger(), int(csShifted));
}

// Here the file comes first and the clock frame second. Cancel in the file dialog ends the call
// and the old name is lost; Cancel in the frame keeps the new name but not the new delta.
TEST_F(StepDialog, GPXTrackFileAndClockCorrection) {
    Step->SetEffect(efGEOGPXTag);
    Owned<TcvElement> settings(Create<TcvElement>());
    settings->SetProp("DeltaHour", Variant(int16_t(2)));
    settings->SetProp("DeltaMinute", Variant(int16_t(-5)));
    Step->SetEffectSettings(settings.get());
    Step->SetEffectWideStrValue("old.gpx");

    // No file: false, and the old file name is gone.
    AnswerFiles("");
    EXPECT_FALSE(AskEffectProps(Step.get(), nullptr, false, nullptr));
    EXPECT_EQ(Step->EffectWideStrValue(), "");
    ASSERT_EQ(Filters.size(), 1u);
    EXPECT_EQ(Filters[0], "GPX Files|*.gpx|All Files|*.*");

    // A file, then Cancel in the clock frame: the caller's delta stays.
    const std::string track = Dir.File("tracks/walk.gpx");
    AnswerFiles(track);
    OnNextModal<TfraGEOTimeCorrect>([](TfraGEOTimeCorrect* frame) {
        EXPECT_EQ(frame->GetDelta().Hour, 2);
        EXPECT_EQ(frame->GetDelta().Minute, -5);
        frame->seHour->SetText("9");
    }, mrCancel);
    EXPECT_FALSE(AskEffectProps(Step.get(), nullptr, false, nullptr));
    EXPECT_EQ(Step->EffectWideStrValue(), track);
    EXPECT_EQ(Step->EffectSettings()->GetProp("DeltaHour").AsInteger(), 2);
    EXPECT_EQ(ReadFromRegistry("", "GEOGPXFolder", Variant("")).AsString(), Dir.File("tracks/"));

    // Validate by a real click: camera 10:00:00 against 11:00:01 gives one hour.
    const TDateTime now = EncodeDateTime(2026, 3, 5, 11, 0, 1, 0);
    // A fixed clock makes the difference to the camera time exact.
    TfraGEOTimeCorrect::SetClock([&] { return now; });
    bool clicked = false;
    int waited = 0;
    // A real click travels through the display server, so its effect cannot be seen in the same
    // act. The first tick sets the camera time and clicks; the later ones look for the result
    // until the act answers true.
    OnNextModalUntil<TfraGEOTimeCorrect>([&](TfraGEOTimeCorrect* frame) {
        if (!clicked) {
            frame->dtCameraTime->SetDateTime(EncodeDateTime(2026, 3, 5, 10, 0, 0, 0));
            const TvxPoint p = vxControlToScreen(frame->pbValidate, TvxPoint{50, 12});
            testkit::MustRunTool("xdotool mousemove " + std::to_string(int(p.X)) + " " + std::to_string(int(p.Y)) +
                                 " click 1");
            clicked = true;
            return false;
        }
        // 2000 ticks of 10 ms are about 20 seconds. Answering true then closes the frame, so a
        // lost click fails the test and does not leave it hanging in the modal loop.
        if (++waited > 2000) {
            ADD_FAILURE() << "the click on Validate never arrived";
            return true;
        }
        // The step still has a delta of 2 hours from above, so 1 has to come from Validate.
        return frame->GetDelta().Hour == 1;
    });
    EXPECT_TRUE(AskEffectProps(Step.get(), nullptr, false, nullptr));
    TcvElement* stored = Step->EffectSettings();
    const struct {
        const char* Name;
        int Value;
    } expected[] = {{"DeltaYear", 0},   {"DeltaMonth", 0},  {"DeltaDay", 0},        {"DeltaHour", 1},
                    {"DeltaMinute", 0}, {"DeltaSecond", 0}, {"DeltaMilliSecond", 0}};
    // The odd second of the difference 1:00:01 is dropped and the old -5 minutes become 0, so the
    // whole delta is rewritten and not just the hour.
    for (const auto& e : expected) EXPECT_EQ(stored->GetProp(e.Name).AsInteger(), e.Value) << e.Name;
}

// For the XMP export, %FileName is completed with the path and .xmp, and the completed mask is on
// the step even after Cancel. The rename mask goes back just as typed.
TEST_F(StepDialog, RenameAndXMPExportMasks) {
    InitMacroUnit();
    InitEffectCaptions();
    Step->SetEffect(efExportXMP);
    ASSERT_FALSE(Step->_EffectName().empty());
    Step->RenameSettings()->SetMask("%FileName");
    OnNextModal<TfraRename>([&](TfraRename* frame) {
        EXPECT_EQ(frame->Caption(), Step->_EffectName());
        EXPECT_EQ(frame->GetMacroText(), "%FilePath\\%FileName.xmp");
    }, mrCancel);
    EXPECT_FALSE(AskEffectProps(Step.get(), nullptr, true, nullptr));
    EXPECT_EQ(Step->RenameSettings()->Mask(), "%FilePath\\%FileName.xmp");

    Step->SetEffect(efRename);
    Step->RenameSettings()->SetMask("%FileName_x");
    OnNextModal<TfraRename>([](TfraRename* frame) { frame->SetMacroText("%FileName_y"); });
    EXPECT_TRUE(AskEffectProps(Step.get(), nullptr, false, nullptr));
    EXPECT_EQ(Step->RenameSettings()->Mask(), "%FileName_y");
    DoneEffectCaptions();
    DoneMacroUnit();
}

// The step keeps the file's name and not its content, so warm.cvrcp is not written in this test.
// The stored recipe below asks under the same title but reads the file.
TEST_F(StepDialog, RecipeFile) {
    Step->SetEffect(efRecipeFile);
    AnswerFiles("");
    EXPECT_FALSE(AskEffectProps(Step.get(), nullptr, false, nullptr));
    AnswerFiles(Dir.File("warm.cvrcp"));
    EXPECT_TRUE(AskEffectProps(Step.get(), nullptr, false, nullptr));
    EXPECT_EQ(Step->EffectWideStrValue(), Dir.File("warm.cvrcp"));
    EXPECT_EQ(Titles.back(), "Open Recipe");
    EXPECT_EQ(Filters.back(), "All Recipe Files|*.cvrcp|All Files|*.*");
}

TEST_F(StepDialog, StoredRecipeFromAFile) {
    RegisterRecipeStepClass();
    // The step from SetUp was made before the recipe class was registered, so one made afterwards
    // takes its place.
    Step = MakeOwned<TEffectObject>();
    Step->SetEffect(efRecipe);
    // Points into the step and is read again after the dialogs, so loading has to refill this
    // recipe in place and not put another object there.
    TRecipe* held = EffectRecipeOf(Step.get());
    held->Add()->SetAttr("Name", Variant(std::string("Old")));
    AnswerFiles("");
    EXPECT_FALSE(AskEffectProps(Step.get(), nullptr, false, nullptr));
    ASSERT_EQ(held->Count(), 1);

    auto written = MakeOwned<TRecipe>();
    written->SetRecipeName("Warm");
    written->Add()->SetAttr("Name", Variant(std::string("Filter")));
    written->Add()->SetAttr("Name", Variant(std::string("Sharpness")));
    written->SaveToFile(Dir.File("warm.cvrcp"));
    AnswerFiles(Dir.File("warm.cvrcp"));
    EXPECT_TRUE(AskEffectProps(Step.get(), nullptr, false, nullptr));
    // Two and not three: the loaded steps replace Old and are not added behind it.
    ASSERT_EQ(held->Count(), 2);
    EXPECT_EQ(VarToStr(held->Items(0)->GetAttr("Name")), "Filter");
    EXPECT_EQ(held->RecipeName(), "Warm");
    EXPECT_EQ(Titles.back(), "Open Recipe");

    // A file that is no recipe raises and the step keeps what it had.
    std::ofstream(Dir.File("broken.cvrcp")) << "not a recipe";
    AnswerFiles(Dir.File("broken.cvrcp"));
    // The exception passes through AskEffectProps to the caller. The count of 2 afterwards shows
    // that a failed load does not empty the held recipe.
    EXPECT_ANY_THROW(AskEffectProps(Step.get(), nullptr, false, nullptr));
    EXPECT_EQ(held->Count(), 2);
}

} // namespace
} // namespace zf::frames_test
