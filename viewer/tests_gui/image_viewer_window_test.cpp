// The image viewer in a real window under the X server, with a picture of colour bars made by ImageMagick:
// an xdotool click on the check mark checks the picture, and the loupe dragged by xdotool shows, at its lens
// centre, the colour of the bar under it, enlarged to the picture's real pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "controls/unit_services.h"
#include "framework/deferred_free.h"
#include "imaging/bitmap32.h"
#include "rtl/file_stream.h"
#include "testkit/run_tool.h"
#include "vector/controls/controls_start.h"
#include "vector/core/bitmap.h"
#include "vector/core/color.h"
#include "vector/core/geometry.h"
#include "vector/scene/background.h"
#include "vector/scene/scene_host.h"
#include "vector/scene/tests_gui/scene_host_gui_support.h"
#include "viewer/image_viewer.h"
#include "viewer/loupe.h"

namespace zf {
namespace {

using namespace testing_scene;

// A viewer for a single picture, which is therefore both the first and the last one.
class TWindowViewer : public TvxImage32Viewer {
public:
    using TvxImage32Viewer::TvxImage32Viewer;
    bool IsFirst() override { return true; }
    bool IsLast() override { return true; }
};

// Each test gets a fresh window with a viewer 800 wide showing a 4000 x 3000 picture, so the
// fitted scale is 0.2 at most and both the zoom and the loupe have something to enlarge.
class ImageViewerWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartSceneGui();
        VxControlsKitInit();
        ControlSetInit();
        // Eight bars of 500 x 3000: red, green, blue, yellow, cyan, magenta, white, dark grey.
        const std::string file = (std::filesystem::temp_directory_path() /
                                  ("zf_viewer_" + std::to_string(getpid()) + ".png")).string();
        // The bars are joined side by side, so bar n, counted from 0, covers x from n * 500 to n *
        // 500 + 499 and has its middle at n * 500 + 250.
        testkit::MustRunTool("convert -size 500x3000 xc:'#FF0000' xc:'#00FF00' xc:'#0000FF' xc:'#FFFF00' "
                             "xc:'#00FFFF' xc:'#FF00FF' xc:'#FFFFFF' xc:'#202020' +append png32:" + file);
        auto loaded = MakeOwned<TvxBitmap>();
        {
            // The inner scope closes the stream before the file is removed.
            TFileStream in(file, fmOpenRead);
            loaded->LoadBmpFromStream(&in);
        }
        std::filesystem::remove(file);
        picture.Assign(loaded.get());
        testkit::RunTool("xdotool mousemove 0 0");
        form = MakeForm(40, 40, 840, 640);
        scene = Create<TvxScene>(form);
        scene->SetBounds(0, 0, 840, 640);
        scene->SetParent(form);
        root = Create<TvxBackground>(scene);
        scene->AddObject(root);
        root->SetBounds(0, 0, 840, 640);
        viewer = Create<TWindowViewer>(root);
        root->AddObject(viewer);
        viewer->SetBounds(10, 10, 800, 600);
        viewer->Box()->ApplyResource();
        viewer->SetBitmap(&picture);
        viewer->FitImage();
        Pump(200);
    }
    void TearDown() override {
        form->Free();
        DonePublicGarbage();
        Pump(20);
    }
    std::string At(TvxVisualObject* o, float X, float Y) {
        const TvxPoint p = scene->LocalToScreen(o->LocalToAbsolute({X, Y}));
        return std::to_string(int(std::lround(p.X))) + " " + std::to_string(int(std::lround(p.Y)));
    }
    // Reads one pixel from the screen at a point local to o, after pumping so that the last move
    // is painted. A failed grab gives 0, which can equal none of the expected colours since they
    // are all opaque.
    TvxColor ScreenPixel(TvxVisualObject* o, float X, float Y) {
        Pump(300);
        const TvxPoint p = scene->LocalToScreen(o->LocalToAbsolute({X, Y}));
        Owned<TvxBitmap> shot(GrabScreen(int(std::lround(p.X)), int(std::lround(p.Y)), 1, 1));
        return shot ? shot->Pixels(0, 0) | 0xFF000000 : 0;
    }

    TForm* form = nullptr;
    TvxScene* scene = nullptr;
    TvxBackground* root = nullptr;
    TWindowViewer* viewer = nullptr;
    TvxBitmap32 picture;
};

TEST_F(ImageViewerWindowTest, ClickOnTheCheckMarkChecksThePicture) {
    viewer->SetOptions({ivoShowCheck});
    Pump(300);
    // The rectangle is known only after painting, hence the pump between switching the mark on and
    // reading it.
    const TvxRect check = viewer->CheckRect();
    ASSERT_GT(vxRectWidth(check), 0) << "painted once";
    int changes = 0;
    viewer->SetOnCheckChanged([&](TObject*) { ++changes; });
    const float x = (check.Left + check.Right) / 2, y = (check.Top + check.Bottom) / 2;
    testkit::MustRunTool("xdotool mousemove " + At(viewer, x, y) + " sleep 0.1 click 1");
    ASSERT_TRUE(PumpUntil([&] { return viewer->IsChecked(); }, 5000));
    EXPECT_EQ(changes, 1);
    EXPECT_FLOAT_EQ(viewer->BitmapScale(), viewer->Box()->BitmapScale()) << "the press on the mark did not zoom";
    // A zoom to real pixels would have brought the scale to 1.
    EXPECT_LT(viewer->BitmapScale(), 1);
}

TEST_F(ImageViewerWindowTest, DraggedLoupeShowsTheBarUnderItsLensCentre) {
    viewer->SetShowLoupe(true);
    TvxLoupe* loupe = viewer->Loupe();
    ASSERT_NE(loupe, nullptr);
    // A loupe still fading in would blend with the picture below and spoil the colours read later.
    ASSERT_TRUE(PumpUntil([&] { return loupe->Opacity() >= 1; }, 5000));
    // The zoom is a percentage of the picture as displayed: at a fitted scale of 0.25 it would
    // have to be 400 to reach real pixels.
    EXPECT_EQ(loupe->ZoomScale(), int(100 / viewer->BitmapScale())) << "real pixels";
    const TvxRect lens = loupe->LensRect();
    // The centre is local to the loupe, so it stays valid wherever the loupe is dragged.
    const TvxPoint centre{(lens.Left + lens.Right) / 2, (lens.Top + lens.Bottom) / 2};
    TvxImage32* image = viewer->Image();
    // Drag the loupe by its handle so that the lens centre comes over the middle of bar n.
    auto dragLensTo = [&](int Bar) {
        // Image-local units are picture pixels times the scale: for bar 2 at a scale of 0.2 the
        // target is (2 * 500 + 250) * 0.2 = 250 across.
        const float s = viewer->BitmapScale();
        const TvxPoint target = viewer->AbsoluteToLocal(image->LocalToAbsolute({(Bar * 500 + 250) * s, 1500 * s}));
        const TvxPoint now = viewer->AbsoluteToLocal(loupe->LocalToAbsolute(centre));
        // The grip is below the lens, 40 units at screen factor 1, so the press lands on the
        // handle and not on the glass.
        const TvxPoint grip{vxRectWidth(lens) * 0.5f, lens.Bottom + 40 * loupe->ScreenFactor()};
        const TvxPoint from = viewer->AbsoluteToLocal(loupe->LocalToAbsolute(grip));
        // Lens and handle move as one, so the grip travels by the distance the lens centre still
        // has to go.
        const TvxPoint to{from.X + target.X - now.X, from.Y + target.Y - now.Y};
        // All positions are taken before the drag starts; the stop halfway gives the loupe more
        // than one move to follow.
        testkit::MustRunTool("xdotool mousemove " + At(viewer, from.X, from.Y) + " sleep 0.1 mousedown 1 sleep 0.1 " +
                             "mousemove " + At(viewer, (from.X + to.X) / 2, (from.Y + to.Y) / 2) + " sleep 0.1 " +
                             "mousemove " + At(viewer, to.X, to.Y) + " sleep 0.1 mouseup 1");
        Pump(300);
        // Checks the landing itself, so that a wrong colour later cannot be put down to a drag
        // that fell short.
        const TvxPoint landed = viewer->AbsoluteToLocal(loupe->LocalToAbsolute(centre));
        EXPECT_NEAR(landed.X, target.X, 2);
        EXPECT_NEAR(landed.Y, target.Y, 2);
    };
    struct Case {
        int Bar;
        TvxColor Colour;
    };
    // The order drags the loupe both ways: one bar to the right from bar 2 to bar 3, then three
    // bars back to bar 0.
    for (const Case& c : {Case{2, 0xFF0000FF}, Case{3, 0xFFFFFF00}, Case{0, 0xFFFF0000}}) {
        // At real pixels a bar reaches 250 pixels to each side of its middle. Two displayed pixels
        // of landing error at a scale of 0.2 are 10 picture pixels, so an offset of 20 stays
        // inside the bar.
        dragLensTo(c.Bar);
        // A few pixels off the cross-hair, still deep inside the enlarged bar.
        const TvxColor shown = ScreenPixel(loupe, centre.X + 20, centre.Y - 20);
        EXPECT_EQ(shown, c.Colour) << "bar " << c.Bar << std::hex << " shows " << shown;
    }
    EXPECT_EQ(loupe->ZoomScale(), int(100 / viewer->BitmapScale())) << "dragging never zooms";
}

} // namespace
} // namespace zf
