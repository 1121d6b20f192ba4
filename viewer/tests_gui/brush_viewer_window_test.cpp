// The brush viewer in a real window under the X server: a drag by xdotool paints one stroke, the screen
// shows the picture tinted with the brush colour along it (read back with ImageMagick's import), and undo
// takes the stroke back off the screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "rtl/file_stream.h"
#include "testkit/run_tool.h"
#include "vector/controls/controls_start.h"
#include "vector/core/bitmap.h"
#include "vector/core/color.h"
#include "vector/scene/background.h"
#include "vector/scene/scene_host.h"
#include "vector/scene/tests_gui/scene_host_gui_support.h"
#include "viewer/brush_image.h"
#include "viewer/brush_layer.h"

namespace zf {
namespace {

using namespace testing_scene;

class BrushViewerWindowTest : public ::testing::Test {
protected:
    TForm* form = nullptr;
    TvxScene* scene = nullptr;
    TvxBackground* root = nullptr;

    void SetUp() override {
        StartSceneGui();
        VxControlsKitInit();
        testkit::RunTool("xdotool mousemove 0 0");
        form = MakeForm(60, 60, 320, 240);
        scene = Create<TvxScene>(form);
        scene->SetBounds(0, 0, 320, 240);
        scene->SetParent(form);
        root = Create<TvxBackground>(scene);
        scene->AddObject(root);
        root->SetBounds(0, 0, 320, 240);
    }
    void TearDown() override {
        form->Free();
        Pump(20);
    }
    std::string At(TvxVisualObject* o, float X, float Y) {
        const TvxPoint p = scene->LocalToScreen(o->LocalToAbsolute({X, Y}));
        return std::to_string(int(p.X)) + " " + std::to_string(int(p.Y));
    }
    Owned<TvxBitmap> Shot() {
        Pump(150);
        const TvxPoint origin = scene->LocalToScreen({0, 0});
        const std::string file =
            (std::filesystem::temp_directory_path() / ("zf_brush_" + std::to_string(getpid()) + ".png")).string();
        testkit::MustRunTool("import -window root -crop 320x240+" + std::to_string(int(origin.X)) + "+" +
                             std::to_string(int(origin.Y)) + " +repage png32:" + file);
        auto shown = MakeOwned<TvxBitmap>();
        {
            TFileStream in(file, fmOpenRead);
            shown->LoadBmpFromStream(&in);
        }
        std::filesystem::remove(file);
        return shown;
    }
};

TEST_F(BrushViewerWindowTest, DragPaintsATintedStrokeThatUndoRemoves) {
    auto* viewer = Create<TvxMacBrushImageViewer>(root);
    root->AddObject(viewer);
    viewer->SetBounds(10, 10, 300, 220);
    viewer->SetAnimated(false);
    TvxBitmap picture(200, 150);
    picture.Clear(0xFF2040C0);
    viewer->SetBitmap(&picture);
    viewer->SetBitmapScale(1);
    viewer->Image()->SetShowBrush(true);
    TvxMacBrushLayer* brush = viewer->Brush();
    ASSERT_NE(brush, nullptr);
    brush->SetBrushColor("#FFFF0000");
    brush->SetSoftness(0);
    brush->SetRadius(10);
    Pump(200);

    const float y = brush->Height() / 2;
    testkit::MustRunTool("xdotool mousemove " + At(brush, 40, y) + " mousedown 1 mousemove " + At(brush, 80, y) +
                         " mousemove " + At(brush, 120, y) + " mouseup 1 2>&1");
    ASSERT_TRUE(PumpUntil([&] { return brush->Path()->Count() >= 2; }, 5000));
    EXPECT_TRUE(brush->CanUndo());
    // The pointer away from the stroke, so that the brush cursor does not cover it.
    testkit::MustRunTool("xdotool mousemove 0 0");
    Owned<TvxBitmap> painted = Shot();
    // Each pointer event paints one dab: the press at 40 always lands (moves may be merged on the way).
    const TvxPoint onStroke = brush->LocalToAbsolute({40, y});
    const TvxPoint offStroke = brush->LocalToAbsolute({80, y + 40});
    const TvxColor red = painted->Pixels(int(onStroke.X), int(onStroke.Y));
    EXPECT_GT(vxRedComponent(red), 200) << std::hex << red;
    EXPECT_LT(vxBlueComponent(red), 60) << std::hex << red;
    const TvxColor plain = painted->Pixels(int(offStroke.X), int(offStroke.Y));
    EXPECT_NEAR(vxBlueComponent(plain), 0xC0, 3) << std::hex << plain;
    EXPECT_NEAR(vxRedComponent(plain), 0x20, 3) << std::hex << plain;

    brush->Undo();
    Owned<TvxBitmap> undone = Shot();
    const TvxColor back = undone->Pixels(int(onStroke.X), int(onStroke.Y));
    EXPECT_NEAR(vxBlueComponent(back), 0xC0, 3) << std::hex << back;
    EXPECT_NEAR(vxRedComponent(back), 0x20, 3) << std::hex << back;
}

} // namespace
} // namespace zf
