// A scene in design mode in a real window, driven through the X server (xdotool): a click selects and the
// screen shows the selection frame with its grips, a drag moves the object where hit tests then find it, and
// the right button's design menu inserts an object where the menu was opened.

#include <gtest/gtest.h>

#include <gtk/gtk.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/lcl/forms.h"
#include "platform/lcl/menus.h"
#include "testkit/run_tool.h"
#include "vector/core/brush.h"
#include "vector/scene/background.h"
#include "vector/scene/scene_host.h"
#include "vector/scene/shapes.h"
#include "vector/scene/tests_gui/scene_host_gui_support.h"

namespace zf {
namespace {

using namespace testing_scene;

// A 320 x 240 design-mode scene on a form, with a grey box A at (40, 40) of 100 x 60 on a white background.
class SceneDesignWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { StartSceneGui(); }

    void SetUp() override {
        form = MakeForm(60, 60, 320, 240);
        scene = Create<TvxScene>(form);
        scene->SetBounds(0, 0, 320, 240);
        scene->SetDesignTime(true);
        scene->SetParent(form);
        root = Create<TvxBackground>(form);
        root->Fill()->SetStyle(vxBrushSolid);
        root->Fill()->SetSolidColor(0xFFFFFFFF);
        scene->AddObject(root);
        scene->RealignRoot();
        a = Create<TvxRectangle>(form);
        a->SetBounds(40, 40, 100, 60);
        a->Fill()->SetSolidColor(0xFF808080);
        a->Stroke()->SetStyle(vxBrushNone);
        root->AddObject(a);
        ASSERT_TRUE(PumpUntil([&] { return scene->HandleAllocated() && form->Showing(); }));
        ASSERT_TRUE(PumpUntilStill(scene));
    }
    void TearDown() override {
        PopupMenuAnswer() = nullptr;
        form->Free();
        Pump(20);
        Xdo("mouseup 1");
    }
    static void Xdo(const std::string& args) {
        gdk_display_flush(gdk_display_get_default());
        testkit::MustRunTool("xdotool " + args + " 2>&1");
        Pump(30);
    }
    // Moves the pointer to a scene point (while a button is held the window has the pointer grabbed, and
    // xdotool's wait for the move would not end).
    void PointAt(float x, float y, bool wait = true) {
        const TvxPoint p = scene->LocalToScreen({x, y});
        Xdo(std::string("mousemove ") + (wait ? "--sync " : "") + std::to_string(int(p.X)) + " " +
            std::to_string(int(p.Y)));
    }
    // Whether the screen shows the frame's blue within 3 pixels of a scene point.
    bool FrameBlueNear(float x, float y) {
        const TvxPoint p = scene->LocalToScreen({x, y});
        std::unique_ptr<TvxBitmap, void (*)(TvxBitmap*)> shot(GrabScreen(int(p.X) - 3, int(p.Y) - 3, 7, 7),
                                                              [](TvxBitmap* b) { b->Free(); });
        if (!shot) return false;
        for (int j = 0; j < 7; ++j)
            for (int i = 0; i < 7; ++i) {
                const TvxColor c = shot->Pixels(i, j);
                const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
                if (std::abs(r - 0x10) < 40 && std::abs(g - 0x72) < 40 && std::abs(b - 0xC5) < 40)
                    return true;
            }
        return false;
    }

    TForm* form = nullptr;
    TvxScene* scene = nullptr;
    TvxBackground* root = nullptr;
    TvxRectangle* a = nullptr;
};

TEST_F(SceneDesignWindowTest, AClickSelectsAndADragMovesTheObject) {
    EXPECT_FALSE(FrameBlueNear(140, 100));
    PointAt(60, 60);
    Xdo("click 1");
    ASSERT_TRUE(PumpUntil([&] { return scene->Selected() == a; }));
    // The bottom-right grip shows on the screen.
    ASSERT_TRUE(PumpUntil([&] { return FrameBlueNear(140, 100); }));

    // The pointer still stands on A.
    Xdo("mousedown 1");
    PointAt(80, 70, false);
    ASSERT_TRUE(PumpUntil([&] { return a->Position()->Point() == TvxPoint{60, 50}; }));
    PointAt(100, 90, false);
    ASSERT_TRUE(PumpUntil([&] { return a->Position()->Point() == TvxPoint{80, 70}; }));
    Xdo("mouseup 1");
    ASSERT_TRUE(PumpUntil([&] { return !scene->DesignMoving(); }));
    EXPECT_EQ(a->AbsoluteRect(), (TvxRect{80, 70, 180, 130}));
    EXPECT_EQ(scene->ObjectByPoint(170, 120), a);
    EXPECT_EQ(scene->ObjectByPoint(50, 50), root);
    ASSERT_TRUE(PumpUntil([&] { return FrameBlueNear(180, 130); }));
}

TEST_F(SceneDesignWindowTest, TheRightButtonsMenuInsertsWhereItWasOpened) {
    PointAt(60, 60);
    Xdo("click 1");
    ASSERT_TRUE(PumpUntil([&] { return scene->Selected() == a; }));
    bool shown = false;
    PopupMenuAnswer() = [&](TPopupMenu& menu, int, int) {
        shown = true;
        for (int i = 0; i < menu.Items()->Count(); ++i) {
            TMenuItem* add = menu.Items()->Items(i);
            if (add->Caption() != "Add object") continue;
            for (int k = 0; k < add->Count(); ++k)
                if (add->Items(k)->Caption() == "Shapes")
                    for (int n = 0; n < add->Items(k)->Count(); ++n)
                        if (add->Items(k)->Items(n)->Caption() == "Ellipse") add->Items(k)->Items(n)->Click();
        }
    };
    PointAt(90, 70);
    Xdo("click 3");
    ASSERT_TRUE(PumpUntil([&] { return shown; }));
    ASSERT_EQ(a->ChildrenCount(), 1);
    auto* made = dynamic_cast<TvxEllipse*>(a->Children(0));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(scene->Selected(), made);
    EXPECT_EQ(made->LocalToAbsolute({0, 0}), (TvxPoint{90, 70}));
    const TvxPoint centre = made->LocalToAbsolute({made->Width() / 2, made->Height() / 2});
    EXPECT_EQ(scene->ObjectByPoint(centre.X, centre.Y), made);
}

} // namespace
} // namespace zf
