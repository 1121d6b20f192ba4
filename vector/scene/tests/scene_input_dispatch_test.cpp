// The scene host's input dispatch, fed with the window's own events (client pixels, platform key codes,
// characters as the input method commits them): a table of mouse and key events reaches the right scene
// objects in the right order, the capture keeps moves and releases, only the release of the last pressed
// key counts, characters pair with their key-down, Tab and Shift+Tab wrap as the tab list says, the wheel
// climbs the parents, size grips and empty spots move or size the form, and a focused object freed inside
// its own key handler leaves the scene clean.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/lcl/controls.h"
#include "platform/lcl/cursors.h"
#include "platform/lcl/keys.h"
#include "vector/scene/kit_registry.h"
#include "vector/scene/object.h"
#include "vector/scene/scene_host.h"
#include "vector/scene/scene_input.h"
#include "vector/scene/tests/scene_host_test_support.h"

namespace zf {
namespace {

using Log = std::vector<std::string>;

std::string Num(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    return text;
}

// A window that keeps the cursor and hint the scene sets.
class TCursorWindow : public testing::TFakeWindow {
public:
    TCursor Cursor = 0;
    std::string Hint;
    void SetWindowCursor(TCursor Value) override { Cursor = Value; }
    void SetWindowHint(const std::string& Value) override { Hint = Value; }
};

class TSizeGrip : public TvxVisualObject, public IvxSizeGrip {
public:
    using TvxVisualObject::TvxVisualObject;
};

// Takes every dialog key offered to the tree that it was told to take.
class TDialogTaker : public TvxVisualObject {
public:
    using TvxVisualObject::TvxVisualObject;
    uint16_t Takes = 0;
    void DialogKeyChildren(uint16_t& Key, TShiftState Shift) override {
        if (Key == Takes) Key = 0;
        TvxVisualObject::DialogKeyChildren(Key, Shift);
    }
};

// A 400 x 300 scene (owned by a plain control that stands for the form) with A (10, 10), B (100, 10) and
// C (10, 100), each 50 x 50, on a root that takes no hits. Every event of theirs goes into one log.
class DispatchTest : public ::testing::Test {
protected:
    TControl* form = nullptr;
    TvxCustomScene* scene = nullptr;
    TCursorWindow window;
    TDialogTaker* root = nullptr;
    TvxVisualObject *a = nullptr, *b = nullptr, *c = nullptr;
    Log log;

    void SetUp() override {
        VxSceneKitInit();
        form = Create<TControl>(nullptr);
        form->SetBounds(500, 400, 640, 480);
        scene = Create<TvxCustomScene>(form);
        scene->SetCanvas(Create<testing::TPaintRecorder>(400, 300));
        scene->SetBounds(0, 0, 400, 300);
        scene->SetWindow(&window);
        root = Create<TDialogTaker>();
        root->SetHitTest(false);
        scene->AddObject(root);
        a = Add("A", 10, 10);
        b = Add("B", 100, 10);
        c = Add("C", 10, 100);
        scene->SetOnSceneKeyDown([this](TObject*, uint16_t& key, lcl::TShiftState, bool&) {
            log.push_back("Scene:KeyDown(" + std::to_string(key) + ")");
        });
        scene->SetOnSceneKeyUp([this](TObject*, uint16_t& key, lcl::TShiftState, bool&) {
            log.push_back("Scene:KeyUp(" + std::to_string(key) + ")");
        });
    }
    void TearDown() override {
        scene->SetWindow(nullptr);
        form->Free(); // and the scene with it
    }

    TvxVisualObject* Add(const std::string& name, float x, float y, TvxVisualObject* parent = nullptr,
                         TvxVisualObject* obj = nullptr) {
        if (!obj) obj = Create<TvxVisualObject>();
        obj->SetBounds(x, y, 50, 50);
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
        obj->SetOnMouseMove([say](TObject*, TShiftState, float x, float y, float, float) {
            say("Move(" + Num(x) + "," + Num(y) + ")");
        });
        obj->SetOnClick([say](TObject*) { say("Click"); });
        obj->SetOnEnterFocus([say](TObject*) { say("EnterFocus"); });
        obj->SetOnKillFocus([say](TObject*) { say("KillFocus"); });
        auto keyText = [](uint16_t key, char32_t ch, TShiftState shift) {
            std::string text = std::to_string(key) + "," + std::to_string(static_cast<uint32_t>(ch));
            if (shift.Contains(ssCtrl)) text += ",ctrl";
            return text;
        };
        obj->SetOnKeyDown([say, keyText](TObject*, uint16_t& key, char32_t& ch, TShiftState shift) {
            say("KeyDown(" + keyText(key, ch, shift) + ")");
        });
        obj->SetOnKeyUp([say, keyText](TObject*, uint16_t& key, char32_t& ch, TShiftState shift) {
            say("KeyUp(" + keyText(key, ch, shift) + ")");
        });
    }
    Log Take() { return std::exchange(log, {}); }

public:
    void Move(int x, int y) { scene->MouseMove({}, x, y); }
    void Down(int x, int y, lcl::TMouseButton button = lcl::mbLeft) { scene->MouseDown(button, {}, x, y); }
    void Up(int x, int y, lcl::TMouseButton button = lcl::mbLeft) { scene->MouseUp(button, {}, x, y); }
    void KeyDown(uint16_t key, lcl::TShiftState shift = {}) { scene->KeyDown(key, shift); }
    void KeyUp(uint16_t key, lcl::TShiftState shift = {}) { scene->KeyUp(key, shift); }
    void Type(std::string text) { scene->UTF8KeyPress(text); }
};

// One synthetic window event and what it must cause.
struct Step {
    const char* what;
    std::function<void(DispatchTest&)> event;
    Log expected;
};

TEST_F(DispatchTest, EventTableReachesTheRightObjectsInOrder) {
    b->SetAutoCapture(true);
    const Step steps[] = {
        {"enter A", [](DispatchTest& t) { t.Move(20, 20); }, {"A:Enter", "A:Move(10,10)"}},
        {"A's leave before B's enter",
         [](DispatchTest& t) { t.Move(110, 20); },
         {"A:Leave", "B:Enter", "B:Move(10,10)"}},
        {"press B: focus, then the press",
         [](DispatchTest& t) { t.Down(110, 20); },
         {"B:EnterFocus", "B:Down(10,10)"}},
        {"captured: the move over A stays with B",
         [](DispatchTest& t) { t.Move(20, 20); },
         {"B:Move(-80,10)"}},
        {"captured: so does a move over nothing",
         [](DispatchTest& t) { t.Move(300, 250); },
         {"B:Move(200,240)"}},
        {"the release goes to B at the last move's place",
         [](DispatchTest& t) { t.Up(20, 20); },
         {"B:Up(200,240)"}},
        {"capture over: hover follows again",
         [](DispatchTest& t) { t.Move(21, 20); },
         {"B:Leave", "A:Enter", "A:Move(11,10)"}},
        {"a release is routed where the last press or move was",
         [](DispatchTest& t) {
             t.Down(21, 20);
             t.Up(300, 250);
         },
         {"B:KillFocus", "A:EnterFocus", "A:Down(11,10)", "A:Up(11,10)", "A:Click"}},
        {"to an empty spot: A leaves, nothing enters",
         [](DispatchTest& t) { t.Move(300, 250); },
         {"A:Leave"}},
        {"a press on nothing reaches nothing", [](DispatchTest& t) { t.Down(300, 250); }, {}},
        {"", [](DispatchTest& t) { t.Up(300, 250); }, {}},
        // Keys: the scene's event first, then the focused object (A).
        {"key-down A", [](DispatchTest& t) { t.KeyDown(VK_A); }, {"Scene:KeyDown(65)", "A:KeyDown(65,0)"}},
        {"its character: down and up with the character",
         [](DispatchTest& t) { t.Type("a"); },
         {"Scene:KeyDown(97)", "A:KeyDown(0,97)", "Scene:KeyUp(97)", "A:KeyUp(0,97)"}},
        {"the release of another key is dropped", [](DispatchTest& t) { t.KeyUp(uint16_t('B')); }, {}},
        {"the release of A", [](DispatchTest& t) { t.KeyUp(VK_A); }, {"Scene:KeyUp(65)", "A:KeyUp(65,0)"}},
        {"a second release of A is dropped too", [](DispatchTest& t) { t.KeyUp(VK_A); }, {}},
        {"Ctrl+C: the control character arrives as 'c' with Ctrl",
         [](DispatchTest& t) {
             t.KeyDown(VK_CONTROL, {lcl::ssCtrl});
             t.KeyDown('C', {lcl::ssCtrl});
             t.Type("\x03");
         },
         {"Scene:KeyDown(17)", "A:KeyDown(17,0,ctrl)", "Scene:KeyDown(67)", "A:KeyDown(67,0,ctrl)",
          "Scene:KeyDown(99)", "A:KeyDown(0,99,ctrl)", "Scene:KeyUp(99)", "A:KeyUp(0,99,ctrl)"}},
        {"", [](DispatchTest& t) { t.KeyUp('C', {lcl::ssCtrl}); }, {"Scene:KeyUp(67)", "A:KeyUp(67,0,ctrl)"}},
        {"an input method commit of two characters types both",
         [](DispatchTest& t) { t.Type("\xC3\xA9\xE4\xB8\xAD"); }, // é中
         {"Scene:KeyDown(233)", "A:KeyDown(0,233)", "Scene:KeyUp(233)", "A:KeyUp(0,233)",
          "Scene:KeyDown(20013)", "A:KeyDown(0,20013)", "Scene:KeyUp(20013)", "A:KeyUp(0,20013)"}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.event(*this);
        EXPECT_EQ(Take(), s.expected);
    }
    EXPECT_EQ(scene->Hovered(), nullptr);
    EXPECT_EQ(scene->Captured(), nullptr);
}

TEST_F(DispatchTest, WithNothingFocusedTheCharacterOfTheKeyDownIsDroppedOnce) {
    KeyDown(VK_RETURN);
    Type("\r"); // the same code as the key: dropped
    Type("\r"); // a second one is typed
    KeyUp(VK_RETURN);
    KeyDown(VK_A);
    Type("a"); // 97 differs from the key's 65
    EXPECT_EQ(Take(), (Log{"Scene:KeyDown(13)", "Scene:KeyDown(13)", "Scene:KeyUp(13)", "Scene:KeyUp(13)",
                           "Scene:KeyDown(65)", "Scene:KeyDown(97)", "Scene:KeyUp(97)"}));
}

TEST_F(DispatchTest, TheScenesKeyEventCanTakeTheKey) {
    a->SetFocus();
    Take();
    scene->SetOnSceneKeyDown([](TObject*, uint16_t&, lcl::TShiftState, bool& handled) { handled = true; });
    KeyDown(VK_A);
    Type("a");
    KeyUp(VK_A);
    EXPECT_EQ(Take(), (Log{"Scene:KeyUp(97)", "A:KeyUp(0,97)", "Scene:KeyUp(65)", "A:KeyUp(65,0)"}));
}

TEST_F(DispatchTest, DialogKeysGoToTheTreeFirst) {
    a->SetFocus();
    Take();
    root->Takes = VK_ESCAPE;
    KeyDown(VK_ESCAPE);
    KeyDown(VK_RETURN); // not taken: reaches the focused object
    EXPECT_EQ(Take(), (Log{"Scene:KeyDown(27)", "Scene:KeyDown(13)", "A:KeyDown(13,0)"}));
}

TEST_F(DispatchTest, TabAndShiftTabWrapAsTheTabListSays) {
    TvxVisualObject* d = Add("D", 300, 100);
    d->SetVisible(false); // in the tab list, but never focused
    auto focusedName = [this, d]() -> std::string {
        TvxVisualObject* f = scene->Focused();
        return f == a ? "A" : f == b ? "B" : f == c ? "C" : f == d ? "D" : f ? "?" : "-";
    };
    struct Case {
        const char* what;
        TvxVisualObject* from;
        bool shift;
        std::string to;
    } cases[] = {
        {"Tab from nothing: the first", nullptr, false, "A"},
        {"Tab from A", a, false, "B"},
        {"Tab from C skips the hidden D and wraps", c, false, "A"},
        {"Shift+Tab from nothing: the last focusable", nullptr, true, "C"},
        {"Shift+Tab from the first wraps to the last focusable", a, true, "C"},
        {"Shift+Tab from the third: the second", c, true, "B"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        scene->SetFocused(k.from);
        uint16_t key = VK_TAB;
        scene->KeyDown(key, k.shift ? lcl::TShiftState{lcl::ssShift} : lcl::TShiftState{});
        EXPECT_EQ(key, 0);
        EXPECT_EQ(focusedName(), k.to);
        scene->KeyUp(key, {});
    }
    // Ctrl+Tab is no navigation: the focused object gets it.
    scene->SetFocused(a);
    Take();
    KeyDown(VK_TAB, {lcl::ssCtrl});
    EXPECT_EQ(Take(), (Log{"Scene:KeyDown(9)", "A:KeyDown(9,0,ctrl)"}));
}

TEST_F(DispatchTest, TabInATwoEntryListDoesNotMoveForwardFromTheFirst) {
    c->Free();
    scene->SetFocused(a);
    KeyDown(VK_TAB);
    EXPECT_EQ(scene->Focused(), a);
    scene->SetFocused(b);
    KeyDown(VK_TAB);
    EXPECT_EQ(scene->Focused(), a); // from the second: the wrap-around finds the first
}

TEST_F(DispatchTest, TheWheelClimbsTheVisualParentsAndTheCaptureTakesItAlone) {
    TvxVisualObject* inner = Add("I", 5, 5, b);
    Log got;
    auto wheel = [&got](const char* n, bool takes) {
        return [&got, n, takes](TObject*, TShiftState, int delta, const TvxPoint&, bool& handled) {
            got.push_back(std::string(n) + ":" + std::to_string(delta));
            handled = takes;
        };
    };
    inner->SetOnMouseWheel(wheel("I", false));
    b->SetOnMouseWheel(wheel("B", true));
    root->SetOnMouseWheel(wheel("R", true));
    a->SetOnMouseWheel(wheel("A", false));
    Move(110, 20); // over the inner object
    EXPECT_TRUE(scene->DoMouseWheel({}, -120, {0, 0}));
    EXPECT_EQ(got, (Log{"I:-120", "B:-120"}));
    got.clear();
    scene->SetCaptured(a);
    EXPECT_FALSE(scene->DoMouseWheel({}, 120, {0, 0}));
    EXPECT_EQ(got, (Log{"A:120"}));
    scene->SetCaptured(nullptr);
}

TEST_F(DispatchTest, CursorAndHintFollowTheObjectUnderTheMouse) {
    a->SetCursor(lcl::crHandPoint);
    a->SetShowHint(true);
    a->SetHint("about A");
    Move(20, 20);
    EXPECT_EQ(window.Cursor, lcl::crHandPoint);
    EXPECT_EQ(window.Hint, "about A");
    Move(110, 20);
    EXPECT_EQ(window.Cursor, lcl::crDefault);
    EXPECT_EQ(window.Hint, "");
}

TEST_F(DispatchTest, AnEmptySpotMovesTheFormOnlyWithAllowDragAndASizeGripSizesIt) {
    Down(300, 250);
    EXPECT_TRUE(scene->IsDragging());
    Move(310, 270);
    EXPECT_EQ(form->Left(), 500); // AllowDrag is off: the move is routed instead
    Up(310, 270);
    EXPECT_FALSE(scene->IsDragging());

    scene->SetAllowDrag(true);
    window.Origin = {500, 400}; // the pointer stands at the form's client origin (the form is off screen)
    Down(0, 0);
    Move(15, -5);
    EXPECT_EQ(form->Left(), 515);
    EXPECT_EQ(form->Top(), 395);
    Up(15, -5);
    EXPECT_FALSE(scene->IsDragging());

    auto* grip = dynamic_cast<TvxVisualObject*>(Create<TSizeGrip>());
    Add("G", 350, 250, nullptr, grip);
    Take();
    Down(360, 260);
    EXPECT_TRUE(scene->IsResizing());
    Move(370, 275);
    EXPECT_EQ(form->Width(), 650);
    EXPECT_EQ(form->Height(), 495);
    EXPECT_EQ(window.Cursor, lcl::crSizeNWSE);
    Up(370, 275);
    EXPECT_FALSE(scene->IsResizing());
    EXPECT_EQ(Take(),
              Log{"G:Up(10,10)"}); // no press for the grip: only the release, routed at the press point
}

TEST_F(DispatchTest, ExtraButtonsReportTheObjectUnderTheRelease) {
    TObject* sender = nullptr;
    lcl::TMouseButton button = lcl::mbLeft;
    scene->SetOnExtraMouseButtonClick([&](TObject* s, lcl::TMouseButton bt, lcl::TShiftState, float, float) {
        sender = s;
        button = bt;
    });
    Up(110, 20, lcl::mbExtra2);
    EXPECT_EQ(sender, b);
    EXPECT_EQ(button, lcl::mbExtra2);
    Up(300, 250, lcl::mbExtra1);
    EXPECT_EQ(sender, scene);
}

TEST_F(DispatchTest, AnObjectFreedInItsOwnKeyHandlerLeavesNoFocusBehind) {
    int ownNotifications = 0;
    a->SetOnDestroyNotify([&](TObject*) { ++ownNotifications; });
    a->SetFocus();
    KeyDown(uint16_t('B'));
    KeyUp(uint16_t('B'));
    EXPECT_EQ(ownNotifications, 0);
    // Afterwards the object has its own destroy notification back, called when it goes.
    a->SetOnKeyDown(
        [](TObject* sender, uint16_t&, char32_t&, TShiftState) { static_cast<TObject*>(sender)->Free(); });
    Take();
    KeyDown(VK_A);
    EXPECT_EQ(ownNotifications, 1);
    EXPECT_EQ(scene->Focused(), nullptr);
    KeyUp(VK_A);
    Type("x");
    EXPECT_EQ(Take(),
              (Log{"Scene:KeyDown(65)", "Scene:KeyUp(65)", "Scene:KeyDown(120)", "Scene:KeyUp(120)"}));
}

// Counts the removal notices the scene receives.
class TWatchedScene : public TvxCustomScene {
public:
    using TvxCustomScene::TvxCustomScene;
    std::vector<TComponent*> Removed;
    void Notification(TComponent* AComponent, TOperation Operation) override {
        if (Operation == opRemove) Removed.push_back(AComponent);
        TvxCustomScene::Notification(AComponent, Operation);
    }
};

// A hovered and focused object that moves to another scene (as a popup moves to its own window and back)
// leaves nothing behind in the scene it left: freeing it later does not call on that scene, which by then
// may be gone.
TEST(SceneReferencesTest, AnObjectThatLeftTheSceneNoLongerReportsToIt) {
    VxSceneKitInit();
    testing::TFakeWindow window;
    Owned<TWatchedScene> first(Create<TWatchedScene>(nullptr));
    first->SetCanvas(Create<testing::TPaintRecorder>(100, 100));
    first->SetBounds(0, 0, 100, 100);
    first->SetWindow(&window);
    auto* obj = Create<TvxVisualObject>();
    obj->SetBounds(10, 10, 50, 50);
    obj->SetCanFocused(true);
    first->AddObject(obj);
    first->MouseMove({}, 20, 20);
    ASSERT_EQ(first->Hovered(), obj);
    obj->SetFocus();
    ASSERT_EQ(first->Focused(), obj);

    Owned<TvxCustomScene> second(testing::MakeRecordedScene());
    first->RemoveObject(obj);
    second->AddObject(obj);
    EXPECT_EQ(first->Hovered(), nullptr);
    EXPECT_EQ(first->Focused(), nullptr);
    first->Removed.clear();
    second->RemoveObject(obj);
    obj->Free();
    EXPECT_TRUE(first->Removed.empty());
    first->SetWindow(nullptr);
}

TEST_F(DispatchTest, ARootTurnedAQuarterCoversTheWindowTurned) {
    root->SetRotateAngle(90);
    scene->RealignRoot();
    EXPECT_EQ(root->Position()->X(), 50);
    EXPECT_EQ(root->Position()->Y(), -50);
    EXPECT_EQ(root->Width(), 300);
    EXPECT_EQ(root->Height(), 400);
}

} // namespace
} // namespace zf
