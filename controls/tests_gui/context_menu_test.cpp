// A scene object's context menu that is one of the set's popup menus: it opens in a window of its own,
// filled from its entries, closes any other open root menu, runs the chosen entry and ends its modal run;
// a menu without entries returns at once instead of waiting for a window that never comes.
#include <gtest/gtest.h>

#include "controls/mac_string_list_box.h"
#include "controls/popup_menu.h"
#include "controls/unit_services.h"
#include "platform/lcl/monitors.h"
#include "testkit/run_tool.h"
#include "vector/controls/controls_start.h"
#include "vector/scene/background.h"
#include "vector/scene/kit_timers.h"
#include "vector/scene/scene_host.h"
#include "vector/scene/tests_gui/scene_host_gui_support.h"

namespace zf {
namespace {

using namespace testing_scene;

class ContextMenuTest : public ::testing::Test {
protected:
    TForm* form = nullptr;
    TvxScene* scene = nullptr;
    TvxLayout* rootLayout = nullptr;
    TvxLayout* target = nullptr;

    void SetUp() override {
        StartSceneGui();
        VxControlsKitInit();
        ControlSetInit();
        testkit::RunTool("xdotool mousemove 0 0");
        form = MakeForm(60, 60, 320, 200);
        scene = Create<TvxScene>(form);
        scene->SetBounds(0, 0, 320, 200);
        scene->SetParent(form);
        rootLayout = Create<TvxLayout>(scene);
        rootLayout->SetBounds(0, 0, 320, 200);
        scene->AddObject(rootLayout);
        target = Create<TvxLayout>(rootLayout);
        target->SetBounds(40, 40, 100, 60);
        target->SetHitTest(true);
        rootLayout->AddObject(target);
        form->Show();
        Pump(200);
    }
    void TearDown() override {
        form->Free();
        Pump(20);
    }
    TvxMacPopupMenu* NewMenu(TvxVisualObject* owner) {
        auto* m = Create<TvxMacPopupMenu>(owner);
        return m;
    }
    // Runs Work once the modal loop is under way (a timer of the loop itself).
    TvxTimer* Later(std::function<void()> Work) {
        auto* timer = Create<TvxTimer>(nullptr);
        timer->SetInterval(300);
        timer->SetOnTimer([timer, Work](TObject*) {
            timer->SetEnabled(false);
            Work();
        });
        timer->SetEnabled(true);
        return timer;
    }
};

TEST_F(ContextMenuTest, APopupMenuAsContextMenuOpensFilledAndRunsTheChoice) {
    TvxMacPopupMenu* other = NewMenu(rootLayout);
    other->MenuItems()->AddItem("elsewhere", nullptr);
    other->Popup();
    ASSERT_TRUE(other->IsOpen());

    TvxMacPopupMenu* menu = NewMenu(target);
    std::vector<std::string> run;
    auto count = [&](TObject* s) { run.push_back(static_cast<TvxMacMenuItem*>(s)->Caption()); };
    menu->MenuItems()->AddItem("Kopieren", count);
    menu->MenuItems()->AddSeparator();
    menu->MenuItems()->AddItem("Löschen", count);
    target->SetPopup(menu);

    bool seen = false;
    TvxTimer* timer = Later([&] {
        seen = true;
        EXPECT_TRUE(menu->IsOpen());
        EXPECT_NE(menu->PopupForm(), nullptr) << "a window of its own";
        EXPECT_FALSE(other->IsOpen()) << "one root menu at a time";
        ASSERT_EQ(MacPopupMenus->size(), 1u);
        EXPECT_EQ((*MacPopupMenus)[0], menu);
        ASSERT_EQ(menu->Count(), 3);
        menu->Items(2)->Click();
    });
    target->ContextMenu(target->LocalToScreen({10, 10}), false);
    EXPECT_TRUE(seen);
    EXPECT_EQ(run, std::vector<std::string>{"Löschen"});
    EXPECT_FALSE(menu->IsOpen());
    EXPECT_TRUE(MacPopupMenus->empty());
    timer->Free();
}

TEST_F(ContextMenuTest, AnEmptyPopupMenuAsContextMenuReturnsAtOnce) {
    TvxMacPopupMenu* menu = NewMenu(target);
    target->SetPopup(menu);
    bool rescued = false;
    // Should the run wait for the menu, this ends it so that the test reports instead of hanging.
    TvxTimer* timer = Later([&] {
        rescued = true;
        menu->SetModalResult(2);
    });
    target->ContextMenu(target->LocalToScreen({10, 10}), false);
    EXPECT_FALSE(rescued);
    EXPECT_FALSE(menu->IsOpen());
    timer->Free();
}

// At the right edge of the screen a sub popup has no room on the right: pushed back over its parent, it
// moves to the parent's left side instead, overlapping it by 5 pixels.
TEST_F(ContextMenuTest, ASubPopupWithoutRoomOnTheRightOpensOnTheLeft) {
    TMonitor monitor;
    ASSERT_TRUE(MonitorFromPoint({0, 0}, monitor));
    form->SetBounds(monitor.BoundsRect.Right - 320, 60, 320, 200);
    Pump(200);
    auto* corner = Create<TvxLayout>(rootLayout);
    corner->SetBounds(240, 10, 80, 20);
    rootLayout->AddObject(corner);
    TvxMacPopupMenu* menu = NewMenu(corner);
    menu->MenuItems()->AddItem("Open", nullptr);
    TvxMacMenuItem* recent = menu->MenuItems()->AddSubmenu("Recent");
    recent->SubItems()->AddItem("a rather long file name.png", nullptr);
    menu->Popup();
    ASSERT_NE(menu->PopupForm(), nullptr);
    Pump(100);
    menu->Items(1)->Click();
    ASSERT_EQ(menu->SubPopups().size(), 1u);
    TvxMacPopupMenu* sub = menu->SubPopups()[0];
    ASSERT_NE(sub->PopupForm(), nullptr);
    const int parentLeft = menu->PopupForm()->Left();
    EXPECT_EQ(sub->PopupForm()->Left(), parentLeft - sub->PopupForm()->Width() + 5);
    menu->ClosePopup();
    EXPECT_FALSE(sub->IsOpen());
}

} // namespace
} // namespace zf
