// The bitmap editor in a real window: the crop frame, clipped to the picture when it passes the edge, the
// scale (fit, limits, the frame following it), clear, resize, loading and saving picture files.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "framework/safe_file.h"
#include "platform/lcl/application.h"
#include "rtl/file_stream.h"
#include "vector/controls/designers/bitmap_editor.h"
#include "vector/controls/layouts.h"
#include "vector/controls/number_box.h"
#include "vector/controls/scroll_box.h"
#include "vector/controls/tests_gui/designers_fixture.h"
#include "vector/controls/text_control.h"
#include "vector/controls/tracks.h"
#include "vector/core/color.h"
#include "vector/scene/background.h"
#include "vector/scene/path_object.h"
#include "vector/scene/selection.h"

namespace zf {
namespace {

using namespace designertest;
using testing_scene::Pump;

// Drives the bitmap editor by calling its event handlers directly, the way its buttons would, and
// reads the outcome from the work bitmap, the labels and the bitmap it hands back. A picture goes
// in through LoadPicture or AssignFromBitmap, is cropped, scaled, cleared or resized, and comes
// out through AssignToBitmap, which applies the crop frame if there is one. The frame is placed in
// displayed pixels, so the tests multiply picture coordinates by the scale of the track. The track
// counts 1 as full size, while BitmapScale and the label count in percent.
class BitmapEditorTest : public DesignersFixture {
protected:
    TvxBitmapEditor* editor = nullptr;
    void SetUp() override {
        editor = Create<TvxBitmapEditor>(Application);
        editor->Show();
        Pump(100);
    }
    // The editor belongs to Application, which outlives the test, so it is freed here, before the
    // base fixture takes down what it set up.
    void TearDown() override {
        if (editor) editor->Free();
        DesignersFixture::TearDown();
    }
    Owned<TvxBitmap> Read(const std::string& file) {
        auto b = MakeOwned<TvxBitmap>();
        b->LoadFromFile(file);
        return b;
    }
};

TEST_F(BitmapEditorTest, CropPastThePictureEdgeGivesTheIntersection) {
    editor->LoadPicture(Picture("p.png", 200, 100));
    editor->cropButtonClick(nullptr);
    TvxSelection* frame = editor->CropSelection();
    ASSERT_NE(frame, nullptr);
    // The frame's bounds are in displayed pixels, so every picture coordinate below is multiplied
    // by this scale.
    const float s = editor->trackScale()->Value();
    // Moved so that it passes the right and the bottom edge: 150..250 x 60..140 in picture pixels.
    frame->SetBounds(150 * s, 60 * s, 100 * s, 80 * s);
    auto out = MakeOwned<TvxBitmap>();
    editor->AssignToBitmap(out.get());
    const std::string file = Dir.File("crop.png");
    out->SaveToFile(file);
    // Only the part inside the 200 x 100 picture is left: 150..200 is 50 wide and 60..100 is 40
    // high.
    EXPECT_EQ(SizeOf(file), "50x40");
    // Its first pixel is the picture's pixel (150, 60): blue.
    EXPECT_EQ(out->Pixels(0, 0), editor->WorkBitmap()->Pixels(150, 60));

    // Past the left and top edges as well, and a frame wholly outside.
    frame->SetBounds(-30 * s, -20 * s, 80 * s, 50 * s);
    editor->AssignToBitmap(out.get());
    // The frame covers -30..50 x -20..30, so the part from 0 gives 50 x 30 and starts at the
    // picture's first pixel.
    EXPECT_EQ(out->Width(), 50);
    EXPECT_EQ(out->Height(), 30);
    EXPECT_EQ(out->Pixels(0, 0), editor->WorkBitmap()->Pixels(0, 0));
    // From x = 400 on nothing of the 200 pixel wide picture is covered, and the result is an empty
    // bitmap, not the whole picture.
    frame->SetBounds(400 * s, 10 * s, 30 * s, 30 * s);
    editor->AssignToBitmap(out.get());
    EXPECT_TRUE(out->IsEmpty());
}

TEST_F(BitmapEditorTest, CropWithoutMovingGivesTheMiddleAndFollowsTheScale) {
    editor->LoadPicture(Picture("p.png", 200, 100));
    editor->cropButtonClick(nullptr);
    EXPECT_EQ(editor->cropButton()->Text(), "Full");
    const float s = editor->trackScale()->Value();
    auto middle = MakeOwned<TvxBitmap>();
    editor->AssignToBitmap(middle.get());
    // A new frame leaves a tenth free on each side: 200 - 2 * 20 = 160 and 100 - 2 * 10 = 80. The
    // tolerance of one pixel covers the rounding between displayed and picture pixels.
    EXPECT_NEAR(middle->Width(), 160, 1);
    EXPECT_NEAR(middle->Height(), 80, 1);
    // Follows the two truncations of the crop: the frame's left edge falls on a whole displayed
    // pixel, and that is cut to a whole picture pixel on the way back. At a scale of 0.33, 6.6
    // becomes 6, and 6 / 0.33 gives 18 instead of 20.
    const int left = int(std::trunc(std::trunc(200 * 0.1f * s) / s));
    EXPECT_EQ(middle->Pixels(0, 5), editor->WorkBitmap()->Pixels(left, 15));

    // Another scale keeps the frame over the same part of the picture.
    editor->trackScale()->SetValue(2);
    EXPECT_EQ(editor->labelScale()->Text(), "Scale: 200%");
    auto again = MakeOwned<TvxBitmap>();
    editor->AssignToBitmap(again.get());
    // The frame has to grow with the scale. If it kept its displayed size, the crop at 200% would
    // cover a different number of picture pixels than before.
    EXPECT_NEAR(again->Width(), middle->Width(), 1);
    EXPECT_NEAR(again->Height(), middle->Height(), 1);
    EXPECT_EQ(again->Pixels(3, 3), middle->Pixels(3, 3));

    // "Full" drops the frame: the whole picture comes back.
    editor->cropButtonClick(nullptr);
    EXPECT_EQ(editor->CropSelection(), nullptr);
    EXPECT_EQ(editor->cropButton()->Text(), "Crop");
    editor->AssignToBitmap(again.get());
    EXPECT_EQ(again->Width(), 200);
}

TEST_F(BitmapEditorTest, AssigningNothingOrOnePixelLeavesEditingOff) {
    // Null is accepted in both directions. A work bitmap of 1 x 1 stands for having no picture,
    // which is why a real bitmap of one pixel leaves editing off as well.
    editor->AssignFromBitmap(nullptr);
    editor->AssignToBitmap(nullptr);
    EXPECT_EQ(editor->WorkBitmap()->Width(), 1);
    EXPECT_FALSE(editor->editControl()->Enabled());
    TvxBitmap one(1, 1);
    editor->AssignFromBitmap(&one);
    EXPECT_FALSE(editor->editControl()->Enabled());
    EXPECT_FALSE(editor->btnOk()->Enabled());
    TvxBitmap wide(30, 20);
    wide.Clear(0xFF00FF00);
    editor->AssignFromBitmap(&wide);
    EXPECT_TRUE(editor->editControl()->Enabled());
    EXPECT_TRUE(editor->btnOk()->Enabled());
    // The preview is as wide as the picture, so a newly assigned bitmap is shown at full size.
    EXPECT_FLOAT_EQ(editor->Preview()->Width(), 30);
}

TEST_F(BitmapEditorTest, FitIsLimitedByTheTrackAndDoubleClickGoesBackToOne) {
    TvxBitmap small(10, 10);
    editor->AssignFromBitmap(&small);
    editor->btnFitClick(nullptr);
    // Fitting stops at the track's upper end of 300%, so the 10 pixel picture is shown 30 pixels
    // wide however much room there is.
    EXPECT_FLOAT_EQ(editor->BitmapScale(), 300);
    EXPECT_EQ(editor->labelScale()->Text(), "Scale: 300%");
    EXPECT_FLOAT_EQ(editor->Preview()->Width(), 30);
    editor->trackScaleMouseDown(nullptr, mbLeft, {}, 0, 0);
    EXPECT_FLOAT_EQ(editor->BitmapScale(), 300) << "a single press changes nothing";
    // The press handler tells a double click by ssDouble in the shift state and only then returns
    // to 100%.
    editor->trackScaleMouseDown(nullptr, mbLeft, {ssDouble}, 0, 0);
    EXPECT_FLOAT_EQ(editor->BitmapScale(), 100);
    TvxBitmap big(4000, 3000);
    editor->AssignFromBitmap(&big);
    editor->btnFitClick(nullptr);
    // At 20% this picture would still take 800 x 600, so fitting has to go lower, but not below
    // 10%.
    EXPECT_LT(editor->BitmapScale(), 20);
    EXPECT_GE(editor->BitmapScale(), 10);
}

TEST_F(BitmapEditorTest, ClearThenOkHandsBackOnePixel) {
    editor->LoadPicture(Picture("p.png", 40, 30));
    editor->cropButtonClick(nullptr);
    // SetUp has already shown the editor as an ordinary window. It is hidden first so that
    // ShowModal can show it as a modal one.
    editor->Hide();
    bool acted = false;
    // ShowModal does not return until the form closes, so the clicks are queued beforehand and run
    // once the editor is modal and on the screen.
    WhenModal([this] { return editor->Modal() && editor->Showing(); },
              [this, &acted] {
                  acted = true;
                  editor->Button3Click(nullptr);
                  editor->btnOkClick(nullptr);
              });
    EXPECT_EQ(editor->ShowModal(), mrOk);
    EXPECT_TRUE(acted);
    EXPECT_EQ(editor->CropSelection(), nullptr);
    EXPECT_FALSE(editor->editControl()->Enabled());
    // Clearing turns editing off but leaves OK usable, unlike assigning a one pixel bitmap, so
    // that an emptied picture can be confirmed.
    EXPECT_TRUE(editor->btnOk()->Enabled());
    TvxBitmap out(5, 5);
    editor->AssignToBitmap(&out);
    // The target held 5 x 5 pixels before; it takes the size of the cleared picture.
    EXPECT_EQ(out.Width(), 1);
    EXPECT_EQ(out.Height(), 1);
}

TEST_F(BitmapEditorTest, ResizeKeepsTheProportions) {
    editor->LoadPicture(Picture("p.png", 200, 100));
    const std::string name = editor->FileName();
    editor->btnResizeClick(nullptr);
    EXPECT_TRUE(editor->resizeLayout()->Visible());
    EXPECT_FLOAT_EQ(editor->newWidth()->Value(), 200);
    // As the user's edits fire them.
    editor->newWidth()->SetValue(51);
    editor->newWidthChange(editor->newWidth());
    EXPECT_FLOAT_EQ(editor->newHeight()->Value(), 26); // 25.5 to the even neighbour
    editor->newHeight()->SetValue(40);
    editor->newHeightChange(editor->newHeight());
    // The height now leads: 40 * 200 / 100 = 80 replaces the 51 typed before.
    EXPECT_FLOAT_EQ(editor->newWidth()->Value(), 80);
    editor->Button4Click(nullptr);
    EXPECT_FALSE(editor->resizeLayout()->Visible());
    EXPECT_EQ(editor->WorkBitmap()->Width(), 80);
    EXPECT_EQ(editor->WorkBitmap()->Height(), 40);
    // Resizing alters the pixels only; the picture stays tied to the file it came from.
    EXPECT_EQ(editor->FileName(), name);
}

TEST_F(BitmapEditorTest, LoadAndSaveThroughTheDialogs) {
    const std::string picture = Picture("in.png", 64, 48);
    // Answers the file dialog in place of a user: it fills in the file name, and returning true
    // counts as accepting it.
    CommonDialogAnswer() = [&](TCommonDialog& d) {
        static_cast<TOpenDialog&>(d).SetFiles({picture});
        return true;
    };
    editor->Button1Click(nullptr);
    EXPECT_EQ(editor->WorkBitmap()->Width(), 64);
    EXPECT_EQ(editor->FileName(), picture);

    // Saved under a name without an extension: PNG, with the extension added.
    const std::string out = Dir.File("out");
    CommonDialogAnswer() = [&](TCommonDialog& d) {
        static_cast<TOpenDialog&>(d).SetFiles({out});
        return true;
    };
    editor->btnSaveClick(nullptr);
    EXPECT_EQ(SizeOf(out + ".png"), "64x48");
    EXPECT_EQ(testkit::MustRunTool("identify -format %m '" + out + ".png'"), "PNG");
    // Saving must leave no temporary file behind, so no name in the directory may contain the
    // extension used for safe saving.
    for (const auto& e : std::filesystem::directory_iterator(Dir.Path()))
        EXPECT_EQ(e.path().string().find(SafeSaveExt), std::string::npos) << e.path();
}

TEST_F(BitmapEditorTest, ABadFileKeepsThePictureAndSaysSo) {
    editor->LoadPicture(Picture("p.png", 20, 10));
    const std::string bad = Dir.File("bad.png");
    {
        // A valid PNG signature of 8 bytes followed by 10 bytes of text, 18 in all. The inner
        // block closes the file before it is loaded.
        TFileStream f(bad, fmCreate);
        f.WriteBuffer("\x89PNG\r\n\x1a\nnot really", 18);
    }
    EXPECT_THROW(editor->LoadPicture(bad), Exception);
    EXPECT_THROW(editor->LoadPicture(Dir.File("missing.png")), Exception);
    // Both failed loads must leave the work bitmap as it was, still 20 pixels wide.
    EXPECT_EQ(editor->WorkBitmap()->Width(), 20);

    std::string shown;
    // Application outlives this test and the new handler refers to a local string, so the previous
    // handler is kept and put back after the click.
    auto previous = Application->OnException;
    Application->OnException = [&](TObject*, const std::exception& e) { shown = e.what(); };
    CommonDialogAnswer() = [&](TCommonDialog& d) {
        static_cast<TOpenDialog&>(d).SetFiles({bad});
        return true;
    };
    // Unlike LoadPicture, the click must not throw: the error arrives at the application's
    // handler, with the file's name in its text.
    editor->Button1Click(nullptr);
    Application->OnException = previous;
    EXPECT_NE(shown.find("bad.png"), std::string::npos) << shown;
    EXPECT_EQ(editor->WorkBitmap()->Width(), 20);
}

} // namespace
} // namespace zf
