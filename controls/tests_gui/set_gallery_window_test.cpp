// The set's gallery shown in a real window under the X server looks as its off-screen render.
#include <gtest/gtest.h>

#include "controls/tests/set_gallery.h"
#include "controls/unit_services.h"
#include "testkit/run_tool.h"
#include "vector/controls/controls_start.h"
#include "vector/scene/scene_host.h"
#include "vector/scene/tests/paint_test_shapes.h"
#include "vector/scene/tests_gui/scene_host_gui_support.h"

namespace zf {
namespace {

using namespace testing_scene;

TEST(SetGalleryWindow, TheScreenShowsTheOffScreenRender) {
    StartSceneGui();
    VxControlsKitInit();
    ControlSetInit();
    // The pointer is parked in the screen's corner, away from the form at 60, 60, so that it
    // hovers over no control while the window is grabbed.
    testkit::RunTool("xdotool mousemove 0 0");
    Owned<TvxBitmap> rendered = MakeOwned<TvxBitmap>(480, 320);
    testing::TSetGallery g;
    {
        // One gallery serves both pictures: it is painted into the bitmap here, then its root
        // moves to the window's scene. The off-screen scene ends with this block, so the root has
        // to leave it first.
        testing::TTestScene offscreen{rendered.get()};
        g = testing::MakeSetGallery(offscreen);
        testing::PaintScene(offscreen);
        offscreen.RemoveObject(g.Root);
    }
    TForm* form = MakeForm(60, 60, 480, 320);
    auto* scene = Create<TvxScene>(form);
    scene->SetBounds(0, 0, 480, 320);
    scene->SetParent(form);
    scene->AddObject(g.Root);
    Pump(500);
    const TvxPoint origin = scene->LocalToScreen({0, 0});
    Owned<TvxBitmap> shown(GrabScreen(int(origin.X), int(origin.Y), 480, 320));
    ASSERT_NE(shown.get(), nullptr);
    // The grab must have the full 480 by 320 size of the bitmap before the two are compared.
    ASSERT_EQ(shown->Width(), 480);
    ASSERT_EQ(shown->Height(), 320);
    const TDifference diff = CompareBitmaps(shown.get(), rendered.get());
    EXPECT_TRUE(SamePicture(diff)) << diff;
    form->Free();
    Pump(20);
}

} // namespace
} // namespace zf
