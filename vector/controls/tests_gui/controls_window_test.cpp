// Controls in a real window under the X server: a click by xdotool reaches a button once, the gallery on
// the screen is its off-screen render, and a popup in its own window runs modally.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "rtl/file_stream.h"
#include "testkit/run_tool.h"
#include "vector/controls/controls_start.h"
#include "vector/controls/popups.h"
#include "vector/controls/tests/gallery.h"
#include "vector/scene/kit_timers.h"
#include "vector/scene/scene_host.h"
#include "vector/scene/tests_gui/scene_host_gui_support.h"

namespace zf {
namespace {

using namespace testing_scene;

class ControlsWindowTest : public ::testing::Test {
protected:
    TForm* form = nullptr;
    TvxScene* scene = nullptr;
    testing::TGallery g;

    void SetUp() override {
        StartSceneGui();
        VxControlsKitInit();
        testkit::RunTool("xdotool mousemove 0 0");
        form = MakeForm(60, 60, 320, 200);
        scene = Create<TvxScene>(form);
        scene->SetBounds(0, 0, 320, 200);
        scene->SetParent(form);
        g = testing::MakeGallery();
        scene->AddObject(g.Root);
        Pump(400);
    }
    void TearDown() override {
        form->Free();
        Pump(20);
    }
    TvxPoint ScreenCentre(TvxVisualObject* o) {
        return scene->LocalToScreen(o->LocalToAbsolute({o->Width() / 2, o->Height() / 2}));
    }
};

TEST_F(ControlsWindowTest, AClickByXdotoolFiresOnClickOnce) {
    int clicks = 0;
    g.Button->SetOnClick([&](TObject*) { ++clicks; });
    const TvxPoint p = ScreenCentre(g.Button);
    testkit::MustRunTool("xdotool mousemove " + std::to_string(int(p.X)) + " " + std::to_string(int(p.Y)) +
                         " click 1");
    EXPECT_TRUE(PumpUntil([&] { return clicks > 0; }));
    Pump(300);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ControlsWindowTest, TheGalleryOnTheScreenIsItsOffScreenRender) {
    // The progress stripe runs on its own clock: stopped, both pictures show the same moment.
    g.Progress->StopTriggerAnimation(g.Progress);
    g.Root->Repaint();
    Pump(300);
    const TvxPoint origin = scene->LocalToScreen({0, 0});
    const std::string file = (std::filesystem::temp_directory_path() / "zf_controls_gallery_import.png").string();
    testkit::MustRunTool("import -window root -crop 320x200+" + std::to_string(int(origin.X)) + "+" +
                         std::to_string(int(origin.Y)) + " +repage png32:" + file);
    auto shown = MakeOwned<TvxBitmap>();
    {
        TFileStream in(file, fmOpenRead);
        shown->LoadBmpFromStream(&in);
    }
    std::filesystem::remove(file);
    ASSERT_EQ(shown->Width(), 320);
    ASSERT_EQ(shown->Height(), 200);
    Owned<TvxBitmap> rendered(g.Root->MakeScreenshot());
    const TDifference diff = CompareBitmaps(shown.get(), rendered.get());
    EXPECT_TRUE(SamePicture(diff)) << diff;
}

TEST_F(ControlsWindowTest, PopupModalAnswersTwoWhenClosedWithoutAResult) {
    auto* popup = Create<TvxPopup>(g.Root);
    g.Root->AddObject(popup);
    popup->SetWidth(80);
    popup->SetHeight(40);
    popup->SetPlacementTarget(g.Button);
    for (int given : {0, 7}) {
        auto* timer = Create<TvxTimer>(nullptr);
        timer->SetInterval(200);
        timer->SetOnTimer([&, timer, given](TObject*) {
            timer->SetEnabled(false);
            ASSERT_NE(popup->PopupForm(), nullptr) << "open in a window of its own";
            const TvxPoint below = g.Button->LocalToScreen({0, g.Button->Height()});
            EXPECT_EQ(popup->PopupForm()->Left(), int(below.X));
            EXPECT_EQ(popup->PopupForm()->Top(), int(below.Y));
            if (given) popup->SetModalResult(given);
            else popup->ClosePopup();
        });
        timer->SetEnabled(true);
        EXPECT_EQ(popup->PopupModal(), given ? given : 2);
        EXPECT_FALSE(popup->IsOpen());
        EXPECT_EQ(popup->Parent(), g.Root) << "back in its scene";
        timer->Free();
    }
}

} // namespace
} // namespace zf
