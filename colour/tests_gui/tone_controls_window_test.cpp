// The histogram panel and the levels bar in a real window under the X server: the screen (ImageMagick's
// import) shows a one-level picture's bar in the expected pixel column, and an xdotool drag of the levels
// bar's black handle moves the black point and the midtone as computed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "colour/histogram_panel.h"
#include "colour/levels_bar.h"
#include "rtl/file_stream.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"
#include "vector/core/bitmap.h"
#include "vector/core/color.h"
#include "vector/scene/background.h"
#include "vector/scene/scene_host.h"
#include "vector/scene/tests_gui/scene_host_gui_support.h"

namespace zf {
namespace {

using namespace testing_scene;

class ToneControlsWindowTest : public ::testing::Test {
protected:
    TForm* form = nullptr;
    TvxScene* scene = nullptr;
    TvxBackground* root = nullptr;
    testkit::TempDir dir;

    void SetUp() override {
        StartSceneGui();
        testkit::RunTool("xdotool mousemove 0 0");
        form = MakeForm(60, 60, 400, 320);
        scene = Create<TvxScene>(form);
        scene->SetBounds(0, 0, 400, 320);
        scene->SetParent(form);
        root = Create<TvxBackground>(form);
        root->SetAlign(vaClient);
        root->Fill()->SetStyle(vxBrushSolid);
        root->Fill()->SetSolidColor(0xFF3A3A3A);
        scene->AddObject(root);
    }
    void TearDown() override {
        form->Free();
        Pump(20);
    }
    std::string Screen(TvxVisualObject* o, float x, float y) {
        const TvxPoint p = scene->LocalToScreen(o->LocalToAbsolute({x, y}));
        return std::to_string(int(p.X)) + " " + std::to_string(int(p.Y));
    }
    // The screen's pixels under the object, read by ImageMagick.
    Owned<TvxBitmap> Grab(TvxVisualObject* o) {
        const TvxPoint p = scene->LocalToScreen(o->LocalToAbsolute({0, 0}));
        const std::string file = dir.File("shot.bmp");
        testkit::MustRunTool("import -window root -crop " + std::to_string(int(o->Width())) + "x" +
                             std::to_string(int(o->Height())) + "+" + std::to_string(int(p.X)) + "+" +
                             std::to_string(int(p.Y)) + " +repage bmp3:" + file + " 2>&1");
        auto shown = MakeOwned<TvxBitmap>();
        TFileStream in(file, fmOpenRead);
        shown->LoadBmpFromStream(&in);
        return shown;
    }
};

TEST_F(ToneControlsWindowTest, ScreenShowsTheBarOfAOneLevelPictureInItsColumn) {
    auto* panel = Create<TvxMacHistogram>(form);
    panel->Position()->SetPoint({20, 20});
    root->AddObject(panel);
    auto picture = MakeOwned<TvxBitmap>(40, 30);
    picture->Clear(vxColor(100, 100, 100));
    panel->SetBitmap(picture.get());
    // The mode caption goes after its second.
    ASSERT_TRUE(PumpUntil([&] { return panel->Caption().empty(); }, 5000));
    Pump(200);
    Owned<TvxBitmap> shown = Grab(panel);
    ASSERT_EQ(shown->Width(), 258);
    ASSERT_EQ(shown->Height(), 102);
    // Grey 128 at alpha 220 over the black panel: about 110 in each channel, rows 1 to 100 of column 101.
    for (int y : {1, 2, 50, 99, 100}) {
        const TvxColor c = shown->Pixels(101, y);
        EXPECT_NEAR(vxRedComponent(c), 110, 6) << "row " << y;
        EXPECT_EQ(vxRedComponent(c), vxGreenComponent(c)) << "row " << y;
        EXPECT_EQ(vxRedComponent(c), vxBlueComponent(c)) << "row " << y;
    }
    // Column 102 holds a grid line.
    for (int x : {99, 100, 103, 200})
        EXPECT_LT(vxRedComponent(shown->Pixels(x, 50)), 12) << "column " << x;
    panel->SetBitmap(nullptr);
}

TEST_F(ToneControlsWindowTest, DraggingTheBlackHandleMovesBlackAndMidtone) {
    auto* bar = Create<TvxHistogramTrackbar>(form);
    bar->Position()->SetPoint({40, 200});
    root->AddObject(bar);
    int changes = 0;
    bar->SetOnChange([&](TObject*) { ++changes; });
    Pump(200);
    const TvxRect black = bar->BlackRect();
    const float x = (black.Left + black.Right) / 2;
    testkit::MustRunTool("xdotool mousemove " + Screen(bar, x, 6) + " 2>&1");
    Pump(100);
    testkit::MustRunTool("xdotool mousedown 1 2>&1");
    ASSERT_TRUE(PumpUntil([&] { return bar->DraggingBlack(); }, 5000));
    for (int step = 1; step <= 3; ++step) {
        testkit::MustRunTool("xdotool mousemove " + Screen(bar, x + 17 * step, 6) + " 2>&1");
        Pump(60);
    }
    testkit::MustRunTool("xdotool mouseup 1 2>&1");
    ASSERT_TRUE(PumpUntil([&] { return !bar->DraggingBlack(); }, 5000));
    // 51 units on a 255-wide bar: black 51, midtone 127 + round(128 / 255 x 51).
    EXPECT_EQ(bar->PosBlack(), 51);
    EXPECT_EQ(bar->PosGray(), 153);
    EXPECT_EQ(bar->PosWhite(), 255);
    EXPECT_GE(changes, 2) << "the midtone's moves and the end of the drag";
}

} // namespace
} // namespace zf
