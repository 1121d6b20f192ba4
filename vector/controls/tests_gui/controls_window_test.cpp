// Controls in a real window under the X server: a click by xdotool reaches a button once, the gallery on
// the screen is its off-screen render, and a popup in its own window runs modally.
#include <gtest/gtest.h>

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/lcl/monitors.h"
#include "rtl/file_stream.h"
#include "vector/controls/layouts.h"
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

// Tests controls under a real X server, where input comes from xdotool and positions are those of
// actual windows. The fixture puts the control gallery into a scene on a form, and the tests add
// popups or a hosted window control to it. Popups are placed against the gallery's button and
// leave their scene for a window of their own while open, so each test also checks that they
// return. X events arrive later than the command that caused them, so a test must pump messages
// before it looks at a result.
class ControlsWindowTest : public ::testing::Test {
protected:
    TForm* form = nullptr;
    TvxScene* scene = nullptr;
    testing::TGallery g;

    void SetUp() override {
        StartSceneGui();
        VxControlsKitInit();
        // Parks the pointer in the corner of the screen, so that no control is drawn as hovered or
        // receives stray moves.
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
        // Goes by way of the scene: from the object's own coordinates to the scene's, and from
        // there to the screen.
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
    // The first click ends the wait above at once; this extra time lets a second, unwanted one
    // arrive before the count is checked.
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
    // Cuts the scene's 320 x 200 pixels out of the whole screen. The repage drops the offset of
    // the cut, and png32 keeps an alpha channel in the file.
    testkit::MustRunTool("import -window root -crop 320x200+" + std::to_string(int(origin.X)) + "+" +
                         std::to_string(int(origin.Y)) + " +repage png32:" + file);
    auto shown = MakeOwned<TvxBitmap>();
    {
        // The inner block closes the stream before the file is removed.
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
    // 0 stands for closing without a result, for which PopupModal answers 2; 7 is set as the
    // result and must come back unchanged.
    for (int given : {0, 7}) {
        // PopupModal blocks until the popup closes, so a timer does the checking and closing from
        // inside its message loop.
        auto* timer = Create<TvxTimer>(nullptr);
        timer->SetInterval(200);
        timer->SetOnTimer([&, timer, given](TObject*) {
            // The timer would fire again after another 200 ms, so it is switched off before
            // anything else.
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
        // Freed only after the modal run has returned, not from within its own handler.
        timer->Free();
    }
}

// Window popups stay on the monitor on the right and at the bottom, not on the left; CenterOnWorkArea centres
// them on it; PlacementShift tells how far the window was pushed back.
TEST_F(ControlsWindowTest, PopupWindowsAreKeptOnTheirMonitor) {
    TMonitor monitor;
    ASSERT_TRUE(MonitorFromPoint({0, 0}, monitor));
    const lcl::TRect b = monitor.BoundsRect;
    auto* popup = Create<TvxPopup>(g.Root);
    g.Root->AddObject(popup);
    popup->SetWidth(80);
    popup->SetHeight(40);
    popup->SetPlacementTarget(g.Button);
    // Keeps the popup from closing by itself on a change of focus while its position is being
    // checked.
    popup->SetStaysOpen(true);
    const TvxPoint below = g.Button->LocalToScreen({0, g.Button->Height()});
    // Left and Top are where the window must end up. On a monitor of 1920 x 1080 at the origin,
    // the 80 x 40 popup is held at left 1840 or top 1040, and centred at 920, 520.
    struct Case {
        const char* Name;
        float HOffset, VOffset;
        bool Centre;
        int Left, Top;
    } cases[] = {
        {"inside", 0, 0, false, int(below.X), int(below.Y)},
        {"over the right edge", float(b.Right), 0, false, b.Right - 80, int(below.Y)},
        {"over the bottom edge", 0, float(b.Bottom), false, int(below.X), b.Bottom - 40},
        {"over the left edge", -5000, 0, false, int(below.X) - 5000, int(below.Y)},
        {"centred", 0, 0, true, b.Left + (b.Right - b.Left - 80) / 2, b.Top + (b.Bottom - b.Top - 40) / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        popup->SetHorizontalOffset(c.HOffset);
        popup->SetVerticalOffset(c.VOffset);
        popup->SetCenterOnWorkArea(c.Centre);
        popup->Popup();
        ASSERT_NE(popup->PopupForm(), nullptr);
        EXPECT_EQ(popup->PopupForm()->Left(), c.Left);
        EXPECT_EQ(popup->PopupForm()->Top(), c.Top);
        // The place asked for is the corner below the button plus the offsets, and the shift is
        // how far the window lies short of it. If 2020 was asked for and the window stands at
        // 1840, the shift is 180; over the left edge it is 0.
        const float wantedX = int(below.X) + c.HOffset, wantedY = int(below.Y) + c.VOffset;
        EXPECT_FLOAT_EQ(popup->PlacementShift().X, wantedX - c.Left);
        EXPECT_FLOAT_EQ(popup->PlacementShift().Y, wantedY - c.Top);
        popup->ClosePopup();
        Pump(20);
    }
}

// A window control kept in step with a layout of the scene lies over the scene's window.
TEST_F(ControlsWindowTest, NonVectorControlsComeToTheFrontOverTheScene) {
    auto* hosted = Create<TCustomControl>(form);
    hosted->SetParent(form);
    // Starting at the back makes sure that the last place in the form's list is the layout's
    // doing.
    hosted->SendToBack();
    ASSERT_EQ(form->Controls(0), hosted);
    auto* layout = Create<TvxNonVXLayout>(g.Root);
    g.Root->AddObject(layout);
    layout->SetBounds(30.4f, 20.6f, 100, 50);
    layout->SetNonVXControl(hosted);
    EXPECT_EQ(form->Controls(form->ControlCount() - 1), hosted);
    // The layout's fractions are rounded to whole pixels: 30.4 to 30 and 20.6 to 21, with the
    // right edge at 130 and the bottom at 71.
    EXPECT_EQ(hosted->BoundsRect(), (lcl::TRect{30, 21, 130, 71}));
    Pump(100);
    // A click there reaches the hosted control's window, not the scene.
    int clicks = 0;
    hosted->OnMouseDown = [&](TObject*, lcl::TMouseButton, lcl::TShiftState, int, int) { ++clicks; };
    const lcl::TPoint p = hosted->ClientToScreen({50, 25});
    testkit::MustRunTool("xdotool mousemove " + std::to_string(p.X) + " " + std::to_string(p.Y) + " click 1");
    EXPECT_TRUE(PumpUntil([&] { return clicks > 0; }));
    // The layout lets go of the control before TearDown frees the form that owns it.
    layout->SetNonVXControl(nullptr);
}

// A popup that does not stay open closes itself when its window loses the focus to a window that is no
// popup's, or when the pointer is pressed outside it; one that stays open does neither.
TEST_F(ControlsWindowTest, APopupThatDoesNotStayOpenClosesWhenItLosesTheFocusOrThePointer) {
    // xdotool takes a window by its X id, which is reached through the GDK window behind the
    // form's widget.
    auto windowId = [](TCustomForm* f) { return std::to_string(gdk_x11_window_get_xid(gtk_widget_get_window(f->Handle()))); };
    auto* popup = Create<TvxPopup>(g.Root);
    g.Root->AddObject(popup);
    popup->SetWidth(80);
    popup->SetHeight(40);
    popup->SetPlacementTarget(g.Button);
    struct Case {
        const char* Name;
        bool StaysOpen;
        bool ByFocus; // else a press on the owner's scene
    } cases[] = {{"focus to the owner", false, true}, {"press outside", false, false}, {"staying, focus", true, true},
                 {"staying, press", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        popup->SetStaysOpen(c.StaysOpen);
        // A closed popup does not count as closing itself, whatever StaysOpen says.
        EXPECT_FALSE(popup->IsAutoClosing()) << "closed";
        popup->Popup();
        ASSERT_NE(popup->PopupForm(), nullptr);
        EXPECT_EQ(popup->IsAutoClosing(), !c.StaysOpen);
        ASSERT_TRUE(PumpUntil([&] { return popup->PopupForm()->Showing(); }));
        // The popup must hold the focus first, otherwise it would have none to lose. The wait
        // after it lets the form learn of the change.
        testkit::MustRunTool("xdotool windowfocus --sync " + windowId(popup->PopupForm()));
        ASSERT_TRUE(PumpUntil([&] { return popup->PopupForm()->Active(); }));
        if (c.ByFocus) {
            testkit::MustRunTool("xdotool windowfocus --sync " + windowId(form));
        } else {
            // A point near the lower right corner of the 320 x 200 scene, away from the popup
            // under the button.
            const TvxPoint p = scene->LocalToScreen({300, 190});
            testkit::MustRunTool("xdotool mousemove " + std::to_string(int(p.X)) + " " + std::to_string(int(p.Y)) +
                                 " click 1");
        }
        if (c.StaysOpen) {
            // There is no event to wait for when nothing should happen, so a fixed time passes
            // before the popup is checked and closed by hand for the next round.
            Pump(400);
            EXPECT_TRUE(popup->IsOpen());
            popup->ClosePopup();
        } else {
            EXPECT_TRUE(PumpUntil([&] { return !popup->IsOpen(); }, 5000));
        }
        EXPECT_FALSE(popup->IsAutoClosing());
        EXPECT_EQ(popup->Parent(), g.Root) << "back in its scene";
        Pump(50);
    }
}

} // namespace
} // namespace zf
