// Input of visual objects through the test scene host: synthetic mouse and key events reach the right
// objects in the right order (hover, capture, clicks, double clicks, context menus), focus moves with
// KillFocus before EnterFocus and follows the tab order, and drag and drop finds its target.
#include <gtest/gtest.h>

#include "platform/lcl/lcl_types.h"
#include "platform/lcl/menus.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "vector/scene/animation_clock.h"
#include "vector/scene/animations.h"
#include "vector/scene/hotspots.h"
#include "vector/scene/kit_popups.h"
#include "vector/scene/kit_registry.h"
#include "vector/scene/kit_timers.h"
#include "vector/scene/object.h"
#include "vector/scene/tests/test_scene.h"
#include "vector/scene/visual_object_input.h"

namespace zf {
namespace {

using testing::TTestScene;

// Every event of the named objects goes into one log, "A:Enter", "B:Down(10,10)" ...
class InputTest : public ::testing::Test {
protected:
    TTestScene scene;
    TvxVisualObject* root = nullptr;
    TvxVisualObject* a = nullptr;
    TvxVisualObject* b = nullptr;
    TvxVisualObject* c = nullptr;
    std::vector<std::string> log;

    void SetUp() override {
        VxSceneKitInit();
        root = Create<TvxVisualObject>();
        root->SetBounds(0, 0, 200, 200);
        root->SetHitTest(false);
        scene.AddObject(root);
        a = Add("A", 10, 10, 50, 50);
        b = Add("B", 100, 10, 50, 50);
        c = Add("C", 10, 100, 50, 50);
    }
    void TearDown() override {
        root->Free();
        VxInputHooks() = savedHooks;
    }
    const TvxInputHooks savedHooks = VxInputHooks();

    static std::string Num(float v) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
        return text;
    }

    TvxVisualObject* Add(const std::string& name, float x, float y, float w, float h,
                         TvxVisualObject* parent = nullptr) {
        auto* obj = Create<TvxVisualObject>();
        obj->SetBounds(x, y, w, h);
        obj->SetCanFocused(true);
        obj->SetParent(parent ? parent : root);
        Track(obj, name);
        return obj;
    }
    void Track(TvxVisualObject* obj, const std::string& n) {
        auto say = [this, n](const std::string& what) { log.push_back(n + ":" + what); };
        obj->SetOnMouseEnter([say](TObject*) { say("Enter"); });
        obj->SetOnMouseLeave([say](TObject*) { say("Leave"); });
        obj->SetOnMouseDown([say](TObject*, TMouseButton, TShiftState, float x, float y) {
            say("Down(" + Num(x) + "," + Num(y) + ")");
        });
        obj->SetOnMouseUp([say](TObject*, TMouseButton, TShiftState, float x, float y) {
            say("Up(" + Num(x) + "," + Num(y) + ")");
        });
        obj->SetOnMouseMove([say](TObject*, TShiftState, float x, float y, float dx, float dy) {
            say("Move(" + Num(x) + "," + Num(y) + " by " + Num(dx) + "," + Num(dy) + ")");
        });
        obj->SetOnClick([say](TObject*) { say("Click"); });
        obj->SetOnDblClick([say](TObject*) { say("DblClick"); });
        obj->SetOnEnterFocus([say](TObject*) { say("EnterFocus"); });
        obj->SetOnKillFocus([say](TObject*) { say("KillFocus"); });
        obj->SetOnKeyDown([say](TObject*, uint16_t& key, char32_t&, TShiftState) {
            say("Key(" + std::to_string(key) + ")");
        });
    }
    std::vector<std::string> Take() { return std::exchange(log, {}); }
};

using Log = std::vector<std::string>;

// One synthetic event and what it must cause.
struct InputStep {
    enum Kind { Move, Down, Up, DownDouble, Key, Tab, ShiftTab } kind;
    float x, y;
    Log expected;
};

TEST_F(InputTest, EventTableReachesTheRightObjectsInOrder) {
    b->SetAutoCapture(true);
    const InputStep steps[] = {
        {InputStep::Move, 20, 20, {"A:Enter", "A:Move(10,10 by 21,21)"}},
        {InputStep::Move, 30, 25, {"A:Move(20,15 by 10,5)"}},
        // The leave of the old object comes before the enter of the new one.
        {InputStep::Move, 110, 20, {"A:Leave", "B:Enter", "B:Move(10,10 by 80,-5)"}},
        // A left press focuses, then reports the press; the release inside clicks.
        {InputStep::Down, 110, 20, {"B:EnterFocus", "B:Down(10,10)"}},
        {InputStep::Up, 112, 22, {"B:Up(12,12)", "B:Click"}},
        // Captured: the moves over A go to B in B's coordinates, and A is not entered.
        {InputStep::Down, 110, 20, {"B:Down(10,10)"}},
        {InputStep::Move, 20, 20, {"B:Move(-80,10 by -90,0)"}},
        // Released outside: no click; the capture ends with the release.
        {InputStep::Up, 20, 20, {"B:Up(-80,10)"}},
        {InputStep::Move, 21, 20, {"B:Leave", "A:Enter", "A:Move(11,10 by 1,0)"}},
        // Focus moves: KillFocus on the old object before EnterFocus on the new.
        {InputStep::Down, 21, 20, {"B:KillFocus", "A:EnterFocus", "A:Down(11,10)"}},
        {InputStep::Up, 21, 20, {"A:Up(11,10)", "A:Click"}},
        // A double click: its press reports DblClick and its release clicks no second time.
        {InputStep::Down, 21, 20, {"A:Down(11,10)"}},
        {InputStep::Up, 21, 20, {"A:Up(11,10)", "A:Click"}},
        {InputStep::DownDouble, 21, 20, {"A:Down(11,10)", "A:DblClick"}},
        {InputStep::Up, 21, 20, {"A:Up(11,10)"}},
        // Keys go to the focused object; Tab moves the focus in tab order, wrapping, Shift+Tab back.
        {InputStep::Key, 0, 0, {"A:Key(65)"}},
        {InputStep::Tab, 0, 0, {"A:KillFocus", "B:EnterFocus"}},
        {InputStep::Tab, 0, 0, {"B:KillFocus", "C:EnterFocus"}},
        {InputStep::Tab, 0, 0, {"C:KillFocus", "A:EnterFocus"}},
        {InputStep::ShiftTab, 0, 0, {"A:KillFocus", "C:EnterFocus"}},
        {InputStep::Key, 0, 0, {"C:Key(65)"}},
        // Nothing under the mouse: only the leave.
        {InputStep::Move, 190, 190, {"A:Leave"}},
        {InputStep::Down, 190, 190, {}},
    };
    int row = 0;
    for (const InputStep& s : steps) {
        switch (s.kind) {
        case InputStep::Move:
            scene.MouseMoveTo(s.x, s.y);
            break;
        case InputStep::Down:
            scene.MouseDownAt(mbLeft, s.x, s.y);
            break;
        case InputStep::DownDouble:
            scene.MouseDownAt(mbLeft, s.x, s.y, {ssDouble});
            break;
        case InputStep::Up:
            scene.MouseUpAt(mbLeft, s.x, s.y);
            break;
        case InputStep::Key:
            scene.KeyDown('A', U'a');
            break;
        case InputStep::Tab:
            scene.KeyDown(TTestScene::VK_TAB);
            break;
        case InputStep::ShiftTab:
            scene.KeyDown(TTestScene::VK_TAB, 0, {ssShift});
            break;
        }
        EXPECT_EQ(Take(), s.expected) << "row " << row;
        ++row;
    }
}

TEST_F(InputTest, StateFlagsFollowTheEvents) {
    scene.MouseMoveTo(20, 20);
    EXPECT_TRUE(a->IsMouseOver());
    EXPECT_TRUE(a->Hovered());
    scene.MouseDownAt(mbLeft, 20, 20);
    EXPECT_TRUE(a->IsMouseDown());
    EXPECT_TRUE(a->IsFocused());
    EXPECT_EQ(scene.Focused, a);
    scene.MouseUpAt(mbLeft, 20, 20);
    EXPECT_FALSE(a->IsMouseDown());
    scene.MouseMoveTo(110, 20);
    EXPECT_FALSE(a->IsMouseOver()) << "recomputed from the mouse position";
    EXPECT_FALSE(a->Hovered());
    EXPECT_TRUE(a->IsMouseOverObject(60)) << "within 60 units of A";
    // A right press reports itself but sets no pressed state and takes no capture.
    b->SetAutoCapture(true);
    scene.MouseDownAt(mbRight, 110, 20);
    EXPECT_FALSE(b->IsMouseDown());
    EXPECT_EQ(scene.Captured, nullptr);
}

TEST_F(InputTest, FocusRulesAndDestruction) {
    // An object that cannot take the focus ignores SetFocus; OnCanFocused may refuse.
    c->SetCanFocused(false);
    c->SetFocus();
    EXPECT_EQ(scene.Focused, nullptr);
    b->SetOnCanFocused([](TObject*, bool& can) { can = false; });
    b->SetFocus();
    EXPECT_EQ(scene.Focused, nullptr);
    EXPECT_TRUE(Take().empty());

    // EnterChildren is asked from the parent upwards until one answers true.
    struct TList : TvxVisualObject {
        std::vector<TvxVisualObject*>* asked;
        bool answer;
        bool EnterChildren(TvxVisualObject*) override {
            asked->push_back(this);
            return answer;
        }
    };
    std::vector<TvxVisualObject*> asked;
    auto* outer = Create<TList>();
    outer->asked = &asked;
    outer->answer = false;
    outer->SetParent(root);
    auto* inner = Create<TList>();
    inner->asked = &asked;
    inner->answer = true;
    inner->SetParent(outer);
    auto* item = Create<TvxVisualObject>();
    item->SetCanFocused(true);
    item->SetParent(inner);
    item->SetFocus();
    EXPECT_EQ(asked, (std::vector<TvxVisualObject*>{inner}));
    EXPECT_TRUE(item->IsFocused());

    // Hiding the focused object gives up the focus.
    a->SetFocus();
    Take();
    a->SetVisible(false);
    EXPECT_EQ(scene.Focused, nullptr);
    EXPECT_EQ(Take(), (Log{"A:KillFocus"}));

    // Freeing the focused object fires nothing.
    b->SetOnCanFocused(nullptr);
    b->SetFocus();
    Take();
    b->Free();
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(scene.Focused, nullptr);
}

TEST_F(InputTest, FocusTriggerAnimationRunsUnlessFocusEffectsAreOff) {
    uint64_t now = 5000;
    SetTimerClock([&now] { return now; });
    // A style part of A, with an animation that runs while A has the focus.
    auto* part = Create<TvxVisualObject>();
    part->SetHitTest(false);
    part->SetLocked(true);
    part->SetParent(a);
    auto* ani = Create<TvxAnimation>();
    ani->SetDuration(1);
    ani->SetTrigger("IsFocused=true");
    ani->SetParent(part);

    a->SetFocus();
    EXPECT_TRUE(ani->Running());
    b->SetFocus(); // IsFocused=true no longer holds: the trigger animation is stopped
    EXPECT_FALSE(ani->Running());

    GlobalDisableFocusEffect = true;
    a->SetFocus();
    EXPECT_FALSE(ani->Running());
    GlobalDisableFocusEffect = false;

    b->SetFocus();
    a->SetDisableFocusEffect(true);
    a->SetFocus();
    EXPECT_FALSE(ani->Running());

    FreeAniThread();
    SetTimerClock(nullptr);
}

TEST_F(InputTest, TabOrderWritesClampAndStoredOrdersApplyAfterLoading) {
    std::vector<TvxVisualObject*> list;
    root->GetTabOrderList(list, false);
    EXPECT_EQ(list, (std::vector<TvxVisualObject*>{a, b, c}));
    a->SetTabOrder(100);
    EXPECT_EQ(a->TabOrder(), 2);
    EXPECT_EQ(b->TabOrder(), 0);
    a->SetTabOrder(-5);
    EXPECT_EQ(a->TabOrder(), 0);
    EXPECT_EQ(root->TabOrder(), -1) << "a root has no parent tab list";

    // Recursive: each entry is followed by its own tab list.
    auto* b1 = Add("B1", 0, 0, 10, 10, b);
    list.clear();
    root->GetTabOrderList(list, true);
    EXPECT_EQ(list, (std::vector<TvxVisualObject*>{a, b, b1, c}));

    // Stored orders: C wants slot 0, A slot 2; B (no valid order) is only shifted.
    for (auto* obj : {a, b, c})
        obj->SetLoading(true);
    c->SetTabOrder(0);
    a->SetTabOrder(2);
    b->SetTabOrder(7);
    for (auto* obj : {a, b, c})
        obj->Loaded();
    root->SetLoading(true);
    root->Loaded();
    list.clear();
    root->GetTabOrderList(list, false);
    EXPECT_EQ(list, (std::vector<TvxVisualObject*>{c, b, a}));
}

TEST_F(InputTest, DialogKeysGoToTheChildrenBeforeTheFocusedObject) {
    struct TDefaultButton : TvxVisualObject {
        void DialogKeyChildren(uint16_t& key, TShiftState) override {
            if (key == 13) key = 0;
        }
    };
    struct TListener : TvxVisualObject {
        std::vector<std::string>* log = nullptr;
        void DialogKeyChildren(uint16_t& key, TShiftState) override { log->push_back(std::to_string(key)); }
    };
    auto* button = Create<TDefaultButton>();
    button->SetParent(root);
    auto* after = Create<TListener>();
    after->log = &log;
    after->SetParent(root);
    a->SetFocus();
    Take();
    scene.KeyDown(13);
    EXPECT_TRUE(Take().empty()) << "the button took Enter; later children are not asked";
    scene.KeyDown(27);
    EXPECT_EQ(Take(), (Log{"27", "A:Key(27)"}));
    button->SetVisible(false);
    scene.KeyDown(13);
    EXPECT_EQ(Take(), (Log{"13", "A:Key(13)"})) << "a hidden child is not offered keys";
}

TEST_F(InputTest, ContextMenusOpenAtTheRightScreenPoint) {
    struct Shown {
        TComponent* menu;
        TvxVisualObject* sender;
        int x, y;
        bool flag;
    };
    std::vector<Shown> shown;
    std::vector<TvxVisualObject*> modal;
    VxInputHooks().PopupMenu = [&](TComponent* m, TvxVisualObject* s, int x, int y, bool f) {
        shown.push_back({m, s, x, y, f});
    };
    VxInputHooks().PopupModal = [&](TvxVisualObject* p) { modal.push_back(p); };
    Owned<TComponent> menu = MakeOwned<TComponent>(nullptr);
    a->SetPopupMenu(menu.get());

    // A right press: at the click point on the screen (the scene lies at 1000, 500).
    scene.MouseDownAt(mbRight, 25.4f, 30.6f);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].menu, menu.get());
    EXPECT_EQ(shown[0].sender, a);
    EXPECT_EQ(shown[0].x, 1025);
    EXPECT_EQ(shown[0].y, 531);
    EXPECT_TRUE(shown[0].flag);

    // The context-menu key: at the mouse over the hovered object, else at the object's centre.
    scene.MouseMoveTo(40, 20);
    a->SetFocus();
    scene.KeyDown(93);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].x, 1040);
    EXPECT_EQ(shown[1].y, 520);
    EXPECT_FALSE(shown[1].flag);
    scene.MouseMoveTo(190, 190);
    scene.KeyDown(93);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[2].x, 1035); // centre of A at (10, 10, 50, 50)
    EXPECT_EQ(shown[2].y, 535);
    Log taken = Take();
    EXPECT_EQ(std::ranges::count(taken, std::string("A:Key(93)")), 0) << "the key itself is not reported";

    // Without a menu but with a popup: the popup opens modally. Without HitTest: nothing.
    auto* popup = Create<TvxVisualObject>();
    b->SetPopup(popup);
    scene.MouseDownAt(mbRight, 110, 20);
    EXPECT_EQ(modal, (std::vector<TvxVisualObject*>{popup}));
    b->SetHitTest(false);
    b->ContextMenu({0, 0}, true);
    EXPECT_EQ(modal.size(), 1u);
    popup->Free();
}

TEST_F(InputTest, PlatformPopupMenusShowForTheirObject) {
    std::vector<std::pair<TComponent*, lcl::TPoint>> shown;
    PopupMenuAnswer() = [&](TPopupMenu& m, int x, int y) { shown.push_back({m.PopupComponent(), {x, y}}); };
    Owned<TPopupMenu> menu(Create<TPopupMenu>(nullptr));
    a->SetPopupMenu(menu.get());
    // A right press (the scene lies at 1000, 500), then the context-menu key at A's centre.
    scene.MouseDownAt(mbRight, 25.4f, 30.6f);
    a->SetFocus();
    scene.MouseMoveTo(190, 190);
    scene.KeyDown(93);
    PopupMenuAnswer() = nullptr;
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].first, a);
    EXPECT_EQ(shown[0].second, (lcl::TPoint{1025, 531}));
    EXPECT_EQ(shown[1].second, (lcl::TPoint{1035, 535}));
    EXPECT_EQ(menu->PopupComponent(), a);
    // Another kind of component is no menu to show.
    Owned<TComponent> other = MakeOwned<TComponent>(nullptr);
    a->SetPopupMenu(other.get());
    scene.MouseDownAt(mbRight, 25, 30);
    EXPECT_EQ(shown.size(), 2u);
    a->SetPopupMenu(nullptr);
}

// A window that stays in the open-popups list; it closes when asked.
class TFakePopup : public TvxVisualObject, public IvxPopupWindow {
    ZF_CLASS(TFakePopup, TvxVisualObject)
public:
    using TvxVisualObject::TvxVisualObject;
    bool Open = true;
    bool GetIsOpen() override { return Open; }
    bool GetStaysOpen() override { return false; }
    void SetClosingByRequest(bool) override {}
    void ClosePopup() override { Open = false; }
};
ZF_IMPLEMENT_CLASS(TFakePopup)

TEST_F(InputTest, PressInsideAnOpenPopupKeepsItOpenElsewhereClosesIt) {
    VxKitClasses().Popup = TFakePopup::StaticClass();
    auto* popup = Create<TFakePopup>();
    popup->SetBounds(100, 100, 80, 80);
    popup->SetParent(root);
    auto* inside = Add("In", 10, 10, 20, 20, popup);
    OpenPopups()->push_back(popup);

    scene.MouseDownAt(mbLeft, 115, 115);
    scene.MouseUpAt(mbLeft, 115, 115);
    EXPECT_TRUE(popup->Open);
    EXPECT_EQ(inside->ParentPopup(), popup);
    EXPECT_EQ(a->ParentPopup(), nullptr);

    scene.MouseDownAt(mbLeft, 20, 20);
    EXPECT_FALSE(popup->Open);

    OpenPopups()->clear();
    VxKitClasses().Popup = nullptr;
}

TEST_F(InputTest, MouseWheelReportsTheScenePosition) {
    TvxPoint at;
    int delta = 0;
    a->SetOnMouseWheel([&](TObject*, TShiftState, int d, const TvxPoint& p, bool& handled) {
        at = p;
        delta = d;
        handled = true;
    });
    scene.MouseMoveTo(30, 40);
    bool handled = false;
    a->MouseWheel({}, -120, handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(delta, -120);
    EXPECT_FLOAT_EQ(at.X, 30);
    EXPECT_FLOAT_EQ(at.Y, 40);
}

TEST_F(InputTest, DropTargetIsTheTopmostAcceptingObject) {
    auto* inner = Add("Inner", 10, 10, 20, 20, b); // at 110..130, 20..40 in the scene
    TvxDragObject data;
    auto accept = [](bool yes) {
        return [yes](TObject*, const TvxDragObject&, const TvxPoint&, bool& ok) { ok = yes; };
    };
    b->SetOnDragOver(accept(true));
    EXPECT_EQ(root->FindDropTarget({115, 25}, data), b) << "the inner object does not accept";
    TvxPoint seen{-1, -1};
    inner->SetOnDragOver([&](TObject*, const TvxDragObject&, const TvxPoint& p, bool& ok) {
        seen = p;
        ok = true;
    });
    EXPECT_EQ(root->FindDropTarget({115, 25}, data), inner);
    EXPECT_FLOAT_EQ(seen.X, 5) << "asked in its own coordinates";
    EXPECT_FLOAT_EQ(seen.Y, 5);
    EXPECT_EQ(root->FindDropTarget({140, 50}, data), b);
    EXPECT_EQ(root->FindDropTarget({190, 190}, data), nullptr);
    b->SetVisible(false);
    EXPECT_EQ(root->FindDropTarget({115, 25}, data), nullptr);
}

TEST_F(InputTest, DragEnterLeaveDropAndEnd) {
    TvxDragObject data;
    a->DragEnter(data, {1, 1});
    EXPECT_TRUE(a->IsDragOver());
    EXPECT_EQ(CurrentDropTarget(), a);
    a->DragLeave();
    EXPECT_FALSE(a->IsDragOver());
    EXPECT_EQ(CurrentDropTarget(), nullptr);

    std::vector<std::string> dropped;
    a->SetOnDragDrop([&](TObject*, const TvxDragObject&, const TvxPoint& p) {
        dropped.push_back(Num(p.X) + "," + Num(p.Y));
    });
    a->DragEnter(data, {1, 1});
    a->DragDrop(data, {3, 4});
    EXPECT_FALSE(a->IsDragOver());
    EXPECT_EQ(dropped, (std::vector<std::string>{"3,4"}));

    // A new press clears the drag-over state.
    a->DragEnter(data, {1, 1});
    scene.MouseDownAt(mbLeft, 20, 20);
    EXPECT_FALSE(a->IsDragOver());

    // An automatic drag starts right after the press and ends releasing the press.
    b->SetDragMode(vxDragAutomatic);
    b->SetAutoCapture(true);
    scene.MouseDownAt(mbLeft, 110, 20);
    EXPECT_EQ(scene.Dragged, b);
    EXPECT_EQ(scene.Captured, b);
    b->DragEnd();
    EXPECT_EQ(scene.Captured, nullptr);
    EXPECT_FALSE(b->IsMouseDown());
    SetCurrentDropTarget(nullptr);
}

TEST_F(InputTest, CaretIsAHiddenChildThatFollowsItsSetters) {
    EXPECT_EQ(a->ChildrenCount(), 0);
    a->SetCaretPos({3.5f, 2.5f}); // whole units, ties to even
    TvxVisualObject* caret = a->Caret();
    ASSERT_NE(caret, nullptr);
    EXPECT_EQ(caret->Parent(), a);
    EXPECT_FLOAT_EQ(caret->Position()->X(), 4);
    EXPECT_FLOAT_EQ(caret->Position()->Y(), 2);
    EXPECT_FLOAT_EQ(caret->Width(), 3);
    EXPECT_FLOAT_EQ(caret->Height(), 20);
    EXPECT_FALSE(caret->Visible());
    EXPECT_FALSE(caret->HitTest());
    EXPECT_TRUE(caret->Locked());
    EXPECT_FALSE(caret->Stored());
    a->ShowCaretProc();
    EXPECT_TRUE(caret->Visible());
    a->SetCaretSize({2, 14});
    EXPECT_FLOAT_EQ(caret->Width(), 2);
    EXPECT_FLOAT_EQ(caret->Height(), 14);
    a->HideCaret();
    EXPECT_FALSE(caret->Visible());
    EXPECT_EQ(a->Caret(), caret) << "made once";
    EXPECT_EQ(a->ChildrenCount(), 1);
    // The caret is not hit: the press goes to A.
    scene.MouseDownAt(mbLeft, 14, 12);
    EXPECT_EQ(Take(), (Log{"A:EnterFocus", "A:Down(4,2)"}));
}

TEST_F(InputTest, ResetHotspotsFreesByIdentifier) {
    auto make = [&](const std::string& id) {
        auto* h = Create<TvxHotspot>();
        h->SetID(id);
        h->SetParent(a);
        return h;
    };
    make("one");
    TvxHotspot* two = make("two");
    make("one");
    a->ResetHotspots("one");
    ASSERT_EQ(a->ChildrenCount(), 1);
    EXPECT_EQ(a->Children(0), two);
    a->ResetHotspots("");
    EXPECT_EQ(a->ChildrenCount(), 0);
}

} // namespace
} // namespace zf
