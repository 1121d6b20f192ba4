// Areas and captions on the image box in a real window under the X server, driven by xdotool: an area's
// label shows in its orange under the frame, a click on the label selects the area, a drag on its frame
// moves it by the pointer's travel in fractions of the picture, and a click in caption mode places a caption
// whose text shows on the screen at the pointer.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "controls/selection_frame.h"
#include "controls/text_edit_box.h"
#include "framework/notifier_public.h"
#include "imaging/bitmap32.h"
#include "model/model_unit.h"
#include "model/users.h"
#include "testkit/run_tool.h"
#include "vector/controls/controls_start.h"
#include "vector/core/bitmap.h"
#include "vector/core/color.h"
#include "vector/scene/background.h"
#include "vector/scene/scene_host.h"
#include "vector/scene/tests_gui/scene_host_gui_support.h"
#include "viewer/captioned_image.h"
#include "viewer/image_areas.h"
#include "viewer/image_box.h"

namespace zf {
namespace {

using namespace testing_scene;

// The scene fills the form's client size, so the whole picture box below is on screen and can be
// grabbed.
constexpr int AreaSceneW = 640, AreaSceneH = 480;
constexpr TvxColor AreaGrey = 0xFF505050;

// Each test gets a fresh window holding a scene, a background and an image box with a plain 600 x
// 400 grey picture. The box is 620 x 440, large enough to show the picture at scale 1, so
// image-local units equal picture pixels and the numbers in the tests can be read as either.
class ImageAreasWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartSceneGui();
        VxControlsKitInit();
        InitXomNotifierGlobals();
        SetCurrentUser(Create<TcvUser>());
        // The pointer is real and keeps its place between tests; parking it in the screen corner
        // keeps it off the form, which opens at (40, 40).
        testkit::RunTool("xdotool mousemove 0 0");
        form = MakeForm(40, 40, AreaSceneW, AreaSceneH);
        scene = Create<TvxScene>(form);
        scene->SetBounds(0, 0, AreaSceneW, AreaSceneH);
        scene->SetParent(form);
        root = Create<TvxBackground>(scene);
        scene->AddObject(root);
        root->SetBounds(0, 0, AreaSceneW, AreaSceneH);
        picture.SetSize(600, 400);
        picture.Clear(AreaGrey);
        box = Create<TvxImage32Box>(root);
        root->AddObject(box);
        box->SetBounds(10, 10, 620, 440);
        box->SetAnimated(false);
        box->ApplyResource();
        box->SetBitmap(&picture);
        box->FitImage();
        image = box->CaptionedImage();
        Pump(200);
    }
    void TearDown() override {
        form->Free();
        Pump(20);
        SetCurrentUser(nullptr);
    }
    // Gives a point local to o as the "X Y" screen text that xdotool takes. Rounding to whole
    // pixels can shift the point by up to half a pixel, one reason why the position checks carry a
    // tolerance.
    std::string At(TvxVisualObject* o, float X, float Y) {
        const TvxPoint p = scene->LocalToScreen(o->LocalToAbsolute({X, Y}));
        return std::to_string(int(std::lround(p.X))) + " " + std::to_string(int(std::lround(p.Y)));
    }
    // Grabs the rectangle R, local to o, from the screen itself and not from the scene's own
    // buffers. The messages are pumped first so that pending painting is included. The result can
    // be null, so callers assert it before use.
    Owned<TvxBitmap> Shot(TvxVisualObject* o, const TvxRect& R) {
        Pump(200);
        const TvxPoint origin = scene->LocalToScreen(o->LocalToAbsolute({R.Left, R.Top}));
        return Owned<TvxBitmap>(GrabScreen(int(std::lround(origin.X)), int(std::lround(origin.Y)),
                                           int(R.Right - R.Left), int(R.Bottom - R.Top)));
    }
    // R is in fractions of the picture: {0.25, 0.25, 0.5, 0.5} of 600 x 400 covers x 150 to 300
    // and y 100 to 200. LayoutAll runs after the rectangle and the caption are set, so the
    // callout's bounds can be read on return.
    TvxImage32Area* ShowArea(const TvxRect& R) {
        image->SetShowAreas(true);
        TvxImage32Area* area = image->Areas()->Add();
        area->SetRect(R);
        area->SetCaption("Anna");
        image->Areas()->LayoutAll();
        Pump(600); // the label fades in
        return area;
    }

    TForm* form = nullptr;
    TvxScene* scene = nullptr;
    TvxBackground* root = nullptr;
    TvxImage32Box* box = nullptr;
    TvxCaptionedImage32* image = nullptr;
    // The box is given this bitmap's address. TearDown frees the form, and the box with it, while
    // the member is still alive.
    TvxBitmap32 picture;
};

TEST_F(ImageAreasWindowTest, TheLabelShowsInOrangeUnderTheFrame) {
    TvxImage32Area* area = ShowArea({0.25f, 0.25f, 0.5f, 0.5f});
    // The pixel positions that follow hold only at scale 1.
    ASSERT_FLOAT_EQ(box->BitmapScale(), 1);
    // The frame is 150 x 100 at (150, 100); the label hangs below its middle.
    TvxAreaCalloutRectangle* callout = area->Callout();
    // The frame starts at 150 and is 150 wide, so its middle is 150 + 75 = 225.
    EXPECT_NEAR(callout->Position()->X() + callout->Width() / 2, 225, 0.5);
    const float top = callout->Position()->Y() + 10 + 2; // below the pointer
    // A strip four pixels wide just inside the label's left edge, ending two pixels above its
    // bottom.
    Owned<TvxBitmap> shot = Shot(image, {callout->Position()->X() + 2, top, callout->Position()->X() + 6,
                                         callout->Position()->Y() + callout->Height() - 2});
    ASSERT_NE(shot.get(), nullptr);
    int orange = 0;
    for (int y = 0; y < shot->Height(); ++y)
        for (int x = 0; x < shot->Width(); ++x) {
            // Orange here means a strong red, clearly above green, with green above blue: (255,
            // 150, 50) counts, while the picture's grey (80, 80, 80) fails the first test.
            const TvxColor c = shot->Pixels(x, y);
            if (vxRedComponent(c) > 150 && vxRedComponent(c) > vxGreenComponent(c) + 40 &&
                vxGreenComponent(c) > vxBlueComponent(c) + 20)
                ++orange;
        }
    EXPECT_GT(orange, shot->Width() * shot->Height() * 3 / 4) << std::hex << shot->Pixels(0, 0);
    // Inside the frame the picture shows as it is.
    Owned<TvxBitmap> inside = Shot(image, {200, 130, 210, 140});
    ASSERT_NE(inside.get(), nullptr);
    // The grab's alpha is forced to opaque because only the colour is compared.
    EXPECT_EQ(inside->Pixels(5, 5) | 0xFF000000, AreaGrey);
}

TEST_F(ImageAreasWindowTest, ALabelClickSelectsAndAFrameDragMovesTheArea) {
    TvxImage32Area* area = ShowArea({0.25f, 0.25f, 0.5f, 0.5f});
    // Starting from no selection makes sure that the click below is what selects the area.
    image->Areas()->DeselectAll();
    ASSERT_FALSE(area->Selected());
    TvxAreaCalloutRectangle* callout = area->Callout();
    // Six pixels above the callout's bottom edge lies in the label and not in its pointer, which
    // is at the top.
    testkit::MustRunTool("xdotool mousemove " + At(callout, callout->Width() / 2, callout->Height() - 6) +
                         " sleep 0.1 click 1");
    ASSERT_TRUE(PumpUntil([&] { return area->Selected(); }, 5000));
    EXPECT_FALSE(area->Selection()->HideSelection());

    int changes = 0;
    // The handler is attached after the selecting click, so it counts the drag alone.
    area->SetOnChange([&](TObject*) { ++changes; });
    TvxMacSelection* frame = area->Selection();
    // The three positions are worked out before xdotool starts, so the frame moving along does not
    // shift them. The travel is 135 - 75 = 60 across and 70 - 30 = 40 down.
    testkit::MustRunTool("xdotool mousemove " + At(frame, 75, 30) + " sleep 0.1 mousedown 1 sleep 0.1 mousemove " +
                         At(frame, 105, 50) + " sleep 0.1 mousemove " + At(frame, 135, 70) +
                         " sleep 0.1 mouseup 1");
    ASSERT_TRUE(PumpUntil([&] { return changes > 0; }, 5000));
    // Time for a surplus second change to arrive before the count is checked.
    Pump(100);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(image->Areas()->Modified());
    // The left edge goes from 150 to 210 of 600, which is 0.35; the allowance is 1.5 pixels put as
    // a fraction.
    EXPECT_NEAR(area->Rect().Left, (150 + 60) / 600.0, 1.5 / 600);
    EXPECT_NEAR(area->Rect().Top, (100 + 40) / 400.0, 1.5 / 400);
    EXPECT_NEAR(area->Rect().Right - area->Rect().Left, 0.25, 1e-3);
}

TEST_F(ImageAreasWindowTest, ACaptionModeClickPlacesACaptionAtThePointer) {
    box->SetCaptionMode(true);
    testkit::MustRunTool("xdotool mousemove " + At(image, 100, 300) + " sleep 0.1 click 1");
    ASSERT_TRUE(PumpUntil([&] { return image->Captions()->Count() == 1; }, 5000));
    TvxMacTextEditBox* edit = image->Captions()->Items(0)->EditBox();
    // The edit box stands on the clicked point: its left edge is at x 100 and its bottom edge at y
    // 300.
    EXPECT_NEAR(edit->Position()->X(), 100, 1);
    EXPECT_NEAR(edit->Position()->Y() + edit->Height(), 300, 1);
    // Its text is drawn over the grey picture inside the box.
    Owned<TvxBitmap> shot = Shot(image, edit->ParentedRect());
    ASSERT_NE(shot.get(), nullptr);
    int ink = 0;
    // Each pixel that differs from the grey counts as ink.
    for (int y = 0; y < shot->Height(); ++y)
        for (int x = 0; x < shot->Width(); ++x) ink += (shot->Pixels(x, y) | 0xFF000000) != AreaGrey;
    EXPECT_GT(ink, 30);
    box->SetCaptionMode(false);
}

} // namespace
} // namespace zf
