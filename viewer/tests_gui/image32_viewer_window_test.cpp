// The image viewer in a real window under the X server, with a picture of colour bars made by ImageMagick:
// an xdotool click on the check mark checks the picture, and the loupe dragged by xdotool shows, at its lens
// centre, the colour of the bar under it, enlarged to the picture's real pixels; the bar's Areas button
// clicked with Ctrl held adds an area whose caption is typed at once, and a click in caption mode reaches the
// viewer as the selected caption.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "controls/popup_menu.h"
#include "controls/tool_bar.h"
#include "controls/unit_services.h"
#include "framework/notifier_public.h"
#include "model/model_unit.h"
#include "model/users.h"
#include "vector/controls/text_box.h"
#include "viewer/captioned_image.h"
#include "viewer/image32_viewer.h"
#include "viewer/image_areas.h"
#include "viewer/viewer_controls.h"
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
#include "viewer/loupe.h"

namespace zf {
namespace {

using namespace testing_scene;

// Reports itself as both first and last, as a lone picture with no neighbours would, and records
// each area the viewer announces instead of passing it on to the base class.
class TWindowViewer : public TvxImage32Viewer {
public:
    using TvxImage32Viewer::TvxImage32Viewer;
    bool IsFirst() override { return true; }
    bool IsLast() override { return true; }
    // Plain pointers for comparison only; nothing here owns the areas.
    std::vector<TvxImage32Area*> Added;
    void AreaAdded(TvxImage32Area* Area) override { Added.push_back(Area); }
};

class ImageViewerWindowTest : public ::testing::Test {
protected:
    // Builds the picture, the user and then the window with the viewer, and ends by pumping events
    // so that the window is shown and painted before a test sends input.
    void SetUp() override {
        StartSceneGui();
        VxControlsKitInit();
        ControlSetInit();
        // Eight bars of 500 x 3000: red, green, blue, yellow, cyan, magenta, white, dark grey.
        const std::string file = (std::filesystem::temp_directory_path() /
                                  ("zf_viewer_" + std::to_string(getpid()) + ".png")).string();
        // +append joins the bars side by side into a 4000 x 3000 picture, so bar n starts at x = n
        // * 500. The process id in the file name keeps parallel runs from overwriting each other's
        // picture.
        testkit::MustRunTool("convert -size 500x3000 xc:'#FF0000' xc:'#00FF00' xc:'#0000FF' xc:'#FFFF00' "
                             "xc:'#00FFFF' xc:'#FF00FF' xc:'#FFFFFF' xc:'#202020' +append png32:" + file);
        auto loaded = MakeOwned<TvxBitmap>();
        {
            // The block closes the stream before the file is removed.
            TFileStream in(file, fmOpenRead);
            loaded->LoadBmpFromStream(&in);
        }
        std::filesystem::remove(file);
        picture.Assign(loaded.get());
        // Parks the pointer in the screen corner, outside the form at 40, 40, so that no hover
        // effect from an earlier test carries over.
        testkit::RunTool("xdotool mousemove 0 0");
        // A catalog user who may write, before the bar is made: its marks and areas follow the user's right.
        SetCurrentUser(Create<TcvUser>());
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
        // 4000 x 3000 in a box of at most 800 x 600 needs a scale of 0.2 or less, so the picture
        // starts out well reduced.
        viewer->FitImage();
        Pump(200);
    }
    // The form goes before the user, since its controls follow the user's rights. The null check
    // is for the test that frees the form itself.
    void TearDown() override {
        if (form) form->Free();
        DonePublicGarbage();
        Pump(20);
        SetCurrentUser(nullptr);
    }
    // Converts from the control to the scene and on to the screen, rounds to whole pixels and
    // returns the "x y" pair that xdotool mousemove expects.
    std::string At(TvxVisualObject* o, float X, float Y) {
        const TvxPoint p = scene->LocalToScreen(o->LocalToAbsolute({X, Y}));
        return std::to_string(int(std::lround(p.X))) + " " + std::to_string(int(std::lround(p.Y)));
    }
    // Waits for pending painting and then grabs a single pixel from the real screen. The alpha is
    // forced to full so that results compare with opaque colours; a failed grab gives 0, which
    // equals none of them.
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
    // A fixture member, so it outlives the viewer that TearDown frees together with the form.
    TvxBitmap32 picture;
};

TEST_F(ImageViewerWindowTest, ClickOnTheCheckMarkChecksThePicture) {
    viewer->SetOptions({ivoShowCheck});
    Pump(300);
    // The rectangle is known only after a paint, hence the pumping before it is read.
    const TvxRect check = viewer->CheckRect();
    ASSERT_GT(vxRectWidth(check), 0) << "painted once";
    int changes = 0;
    viewer->SetOnCheckChanged([&](TObject*) { ++changes; });
    const float x = (check.Left + check.Right) / 2, y = (check.Top + check.Bottom) / 2;
    testkit::MustRunTool("xdotool mousemove " + At(viewer, x, y) + " sleep 0.1 click 1");
    // xdotool's input arrives through the X server some time after the tool has returned, so the
    // test pumps events until the effect shows or 5 seconds have passed.
    ASSERT_TRUE(PumpUntil([&] { return viewer->IsChecked(); }, 5000));
    EXPECT_EQ(changes, 1);
    EXPECT_FLOAT_EQ(viewer->BitmapScale(), viewer->Box()->BitmapScale()) << "the press on the mark did not zoom";
    EXPECT_LT(viewer->BitmapScale(), 1);
}

TEST_F(ImageViewerWindowTest, DraggedLoupeShowsTheBarUnderItsLensCentre) {
    viewer->SetShowLoupe(true);
    TvxLoupe* loupe = viewer->Loupe();
    ASSERT_NE(loupe, nullptr);
    // The loupe fades in; while it is still translucent a grabbed pixel would be a mix of lens and
    // background.
    ASSERT_TRUE(PumpUntil([&] { return loupe->Opacity() >= 1; }, 5000));
    // The zoom is a percentage of the reduced picture: at a scale of 0.2 it takes about 500 to get
    // back to real pixels.
    EXPECT_EQ(loupe->ZoomScale(), int(100 / viewer->BitmapScale())) << "real pixels";
    const TvxRect lens = loupe->LensRect();
    // Held in the loupe's own coordinates, so it stays valid wherever the loupe is dragged.
    const TvxPoint centre{(lens.Left + lens.Right) / 2, (lens.Top + lens.Bottom) / 2};
    TvxImage32* image = viewer->Image();
    // Drag the loupe by its handle so that the lens centre comes over the middle of bar n.
    auto dragLensTo = [&](int Bar) {
        const float s = viewer->BitmapScale();
        // Picture pixels times the scale give image coordinates. For bar 2 the middle is 2 * 500 +
        // 250 = 1250 across and 1500 down, which at 0.2 is 250, 300.
        const TvxPoint target = viewer->AbsoluteToLocal(image->LocalToAbsolute({(Bar * 500 + 250) * s, 1500 * s}));
        const TvxPoint now = viewer->AbsoluteToLocal(loupe->LocalToAbsolute(centre));
        // The grip lies below the lens, so the pointer cannot simply be sent to the target. It
        // moves by the distance the lens centre still has to go.
        const TvxPoint grip{vxRectWidth(lens) * 0.5f, lens.Bottom + 40 * loupe->ScreenFactor()};
        const TvxPoint from = viewer->AbsoluteToLocal(loupe->LocalToAbsolute(grip));
        const TvxPoint to{from.X + target.X - now.X, from.Y + target.Y - now.Y};
        testkit::MustRunTool("xdotool mousemove " + At(viewer, from.X, from.Y) + " sleep 0.1 mousedown 1 sleep 0.1 " +
                             "mousemove " + At(viewer, (from.X + to.X) / 2, (from.Y + to.Y) / 2) + " sleep 0.1 " +
                             "mousemove " + At(viewer, to.X, to.Y) + " sleep 0.1 mouseup 1");
        Pump(300);
        const TvxPoint landed = viewer->AbsoluteToLocal(loupe->LocalToAbsolute(centre));
        // Pointer positions are rounded to whole pixels at both ends of the drag, so an exact
        // landing cannot be expected.
        EXPECT_NEAR(landed.X, target.X, 2);
        EXPECT_NEAR(landed.Y, target.Y, 2);
    };
    struct Case {
        int Bar;
        TvxColor Colour;
    };
    for (const Case& c : {Case{2, 0xFF0000FF}, Case{3, 0xFFFFFF00}, Case{0, 0xFFFF0000}}) {
        dragLensTo(c.Bar);
        // A few pixels off the cross-hair, still deep inside the enlarged bar.
        const TvxColor shown = ScreenPixel(loupe, centre.X + 20, centre.Y - 20);
        EXPECT_EQ(shown, c.Colour) << "bar " << c.Bar << std::hex << " shows " << shown;
    }
    EXPECT_EQ(loupe->ZoomScale(), int(100 / viewer->BitmapScale())) << "dragging never zooms";
}

TEST_F(ImageViewerWindowTest, CtrlClickOnTheAreasButtonAddsAnAreaWhoseCaptionIsTyped) {
    InitXomNotifierGlobals();
    SetCurrentUser(Create<TcvUser>());
    // The area can be added only by a user with enough rights in the catalog, so the level is
    // raised before the controls are switched on.
    CurrentUser()->Authorization()->Catalog()->SetLevel(1000);
    viewer->SetOptions({ivoShowControls, ivoShowBackGround});
    TvxImage32Controls* bar = viewer->ImageControls();
    // The button has to stay on screen while the pointer travels to it.
    bar->SetAutoHide(false);
    TvxCaptionedImage32* image = viewer->CaptionedImage();
    ASSERT_NE(image->Areas(), nullptr) << "the bar's areas item is on by default";
    Pump(300);
    TvxMacToolButton* button = bar->Button(TvxImage32Controls::btAreas);
    // Ctrl goes down before the click and up after it, with pauses, so that the button sees the
    // key held at both press and release.
    testkit::MustRunTool("xdotool mousemove " + At(button, button->Width() / 2, button->Height() / 2) +
                         " sleep 0.1 keydown ctrl sleep 0.1 click 1 sleep 0.1 keyup ctrl");
    ASSERT_TRUE(PumpUntil([&] { return image->Areas()->Count() == 1; }, 5000));
    TvxImage32Area* area = image->Areas()->Items(0);
    EXPECT_EQ(viewer->Added, (std::vector<TvxImage32Area*>{area}));
    EXPECT_TRUE(bar->MenuPopup() == nullptr || !bar->MenuPopup()->Visible()) << "no menu with Ctrl held";
    // Typing may start only once the editor is open, or the first letters would be lost.
    ASSERT_TRUE(PumpUntil([&] { return area->EditorVisible(); }, 5000));
    testkit::MustRunTool("xdotool sleep 0.1 type --delay 50 Anna");
    testkit::MustRunTool("xdotool sleep 0.1 key Return");
    ASSERT_TRUE(PumpUntil([&] { return area->Caption() == "Anna"; }, 5000)) << area->Caption();
    EXPECT_FALSE(area->EditorVisible());
    // The label shows in its orange under the frame, in the middle of the picture.
    Pump(600);
    TvxAreaCalloutRectangle* callout = area->Callout();
    const TvxColor c = ScreenPixel(callout, 3, callout->Height() - 5);
    // Checks the order red over green over blue with clear gaps instead of one exact colour.
    EXPECT_TRUE(vxRedComponent(c) > 150 && vxRedComponent(c) > vxGreenComponent(c) + 40 &&
                vxGreenComponent(c) > vxBlueComponent(c) + 20)
        << std::hex << c;
    form->Free(); // before the user goes
    // Keeps TearDown from freeing the form a second time.
    form = nullptr;
    DonePublicGarbage();
    SetCurrentUser(nullptr);
}

TEST_F(ImageViewerWindowTest, ACaptionModeClickReachesTheViewerAsTheSelectedCaption) {
    std::vector<TObject*> selected;
    viewer->SetOnCaptionSelect([&](TObject* Sender) { selected.push_back(Sender); });
    // Taken before the click, as the value that a click outside caption mode could change by
    // zooming.
    const float scale = viewer->BitmapScale();
    viewer->Box()->SetCaptionMode(true);
    TvxImage32* image = viewer->Image();
    testkit::MustRunTool("xdotool mousemove " + At(image, 120, 300) + " sleep 0.1 click 1");
    ASSERT_TRUE(PumpUntil([&] { return !selected.empty(); }, 5000));
    TvxCaptionedImage32* captioned = viewer->CaptionedImage();
    ASSERT_EQ(captioned->Captions()->Count(), 1);
    // Comparing whole lists proves two things at once: the sender is the new caption itself, and
    // it was reported exactly once.
    EXPECT_EQ(selected, (std::vector<TObject*>{captioned->Captions()->Items(0)}));
    EXPECT_FLOAT_EQ(viewer->BitmapScale(), scale) << "no dynamic zoom in caption mode";
    viewer->FreeOverlays();
}

} // namespace
} // namespace zf
