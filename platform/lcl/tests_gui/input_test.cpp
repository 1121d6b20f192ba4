// Real mouse and keyboard input (xdotool through the X server) reaches a control's handlers in client pixels
// with virtual key codes, and typed characters come through the input method.
#include "lcl_gui_fixture.h"

#include <gmock/gmock.h>

#include "platform/lcl/cursors.h"
#include "testkit/run_tool.h"

namespace zf::testing_lcl {
namespace {

using ::testing::ElementsAre;

class InputTest : public LclGui {
protected:
    void SetUp() override {
        LclGui::SetUp();
        if (HasFatalFailure()) return;
        FForm = MakeForm(100, 80, 240, 160, &FProbe);
        MoveTo(FProbe, 120, 80);
        FProbe->Events.clear();
    }

    // The events after those of the pointer moving.
    std::vector<std::string> NonMoves() const {
        std::vector<std::string> found;
        for (const std::string& e : FProbe->Events)
            if (e.rfind("move", 0) != 0 && e != "enter" && e != "leave") found.push_back(e);
        return found;
    }

    void Focus() {
        FProbe->SetFocus();
        ASSERT_TRUE(PumpUntil([&] { return FProbe->Focused() && gtk_widget_has_focus(FProbe->Handle()); }));
        FProbe->Events.clear();
    }

    void Keys(const std::string& keys) {
        Xdo("key --delay 20 " + keys);
        Pump(50);
    }

    TForm* FForm = nullptr;
    TProbe* FProbe = nullptr;
};

TEST_F(InputTest, ClicksArriveInClientPixelsWithTheirButtons) {
    MoveTo(FProbe, 30, 40);
    FProbe->Events.clear();
    Xdo("click 1");
    MoveTo(FProbe, 200, 7);
    Xdo("click 3");
    Xdo("click 2");
    PumpUntil([&] { return NonMoves().size() >= 6; });
    EXPECT_THAT(NonMoves(),
                ElementsAre("down left 30,40 [Left]", "up left 30,40 []", "down right 200,7 [Right]",
                            "up right 200,7 []", "down middle 200,7 [Middle]", "up middle 200,7 []"));
    EXPECT_THAT(FProbe->EventsStartingWith("move"), ::testing::Contains("move 200,7 []"));
}

TEST_F(InputTest, ADoubleClickIsASecondPressWithDouble) {
    Xdo("click --repeat 2 --delay 40 1");
    PumpUntil([&] { return NonMoves().size() >= 4; });
    EXPECT_THAT(NonMoves(), ElementsAre("down left 120,80 [Left]", "up left 120,80 []",
                                        "down left 120,80 [Left,Double]", "up left 120,80 []"));
    // A third press in a row is a plain press again.
    FProbe->Events.clear();
    Xdo("click 1");
    PumpUntil([&] { return NonMoves().size() >= 2; });
    EXPECT_EQ(NonMoves().front(), "down left 120,80 [Left]");
}

TEST_F(InputTest, ShiftAndCtrlHeldWhileClickingAreInTheShiftState) {
    Xdo("keydown shift mousedown 1");
    Xdo("mouseup 1 keyup shift");
    MoveTo(FProbe, 60, 50); // not a double click
    Xdo("keydown ctrl click 1 keyup ctrl");
    PumpUntil([&] { return FProbe->EventsStartingWith("up").size() >= 2; });
    std::vector<std::string> clicks = FProbe->EventsStartingWith("down");
    for (const std::string& e : FProbe->EventsStartingWith("up"))
        clicks.push_back(e);
    EXPECT_THAT(clicks, ElementsAre("down left 120,80 [Shift,Left]", "down left 60,50 [Ctrl,Left]",
                                    "up left 120,80 [Shift]", "up left 60,50 [Ctrl]"));
}

TEST_F(InputTest, WheelNotchesAre120) {
    Xdo("click 4");
    Xdo("click 5 click 5");
    PumpUntil([&] { return NonMoves().size() >= 3; });
    EXPECT_THAT(NonMoves(),
                ElementsAre("wheel 120 120,80 []", "wheel -120 120,80 []", "wheel -120 120,80 []"));
}

TEST_F(InputTest, MovesWithAButtonHeldCarryItAndFollowOutsideTheControl) {
    Xdo("mousedown 1");
    MoveTo(FProbe, 130, 90);
    // Beyond the right edge: the press's grab keeps the mouse on the control.
    MoveTo(FProbe, 300, 90);
    Xdo("mouseup 1");
    PumpUntil([&] { return !FProbe->EventsStartingWith("up").empty(); });
    EXPECT_THAT(FProbe->Events, ::testing::Contains("move 130,90 [Left]"));
    EXPECT_THAT(FProbe->Events, ::testing::Contains("move 300,90 [Left]"));
    EXPECT_THAT(FProbe->EventsStartingWith("up"), ElementsAre("up left 300,90 []"));
}

TEST_F(InputTest, CaptureKeepsTheMouseAfterTheRelease) {
    FProbe->OnMouseDown = [this](TObject*, lcl::TMouseButton, lcl::TShiftState, int, int) {
        FProbe->SetMouseCapture(true);
    };
    Xdo("click 1");
    ASSERT_TRUE(FProbe->MouseCapture());
    EXPECT_EQ(GetCaptureControl(), FProbe);
    MoveTo(FProbe, -20, 200); // outside, below and left
    Xdo("click 1");
    PumpUntil([&] { return FProbe->EventsStartingWith("up").size() >= 2; });
    EXPECT_THAT(FProbe->Events, ::testing::Contains("move -20,200 []"));
    EXPECT_THAT(FProbe->EventsStartingWith("down"),
                ElementsAre("down left 120,80 [Left]", "down left -20,200 [Left]"));
    FProbe->SetMouseCapture(false);
    EXPECT_EQ(GetCaptureControl(), nullptr);
    // Without the capture, a click out there no longer reaches the control.
    FProbe->Events.clear();
    Xdo("click 1");
    Pump(100);
    EXPECT_TRUE(FProbe->EventsStartingWith("down").empty());
}

TEST_F(InputTest, EnterAndLeaveFollowThePointer) {
    MoveTo(FProbe, 400, 300);
    MoveTo(FProbe, 10, 10);
    MoveTo(FProbe, -10, 10);
    PumpUntil([&] { return FProbe->EventsStartingWith("leave").size() >= 2; });
    std::vector<std::string> crossings;
    for (const std::string& e : FProbe->Events)
        if (e == "enter" || e == "leave") crossings.push_back(e);
    EXPECT_THAT(crossings, ElementsAre("leave", "enter", "leave"));
}

TEST_F(InputTest, KeysArriveAsVirtualKeysWithTheirShiftState) {
    Focus();
    Keys("Left Right Up Down Tab Escape F1 F5 F12 Delete Home End Prior Next");
    PumpUntil([&] { return FProbe->EventsStartingWith("keyup").size() >= 14; });
    EXPECT_THAT(FProbe->EventsStartingWith("keydown"),
                ElementsAre("keydown 37 []", "keydown 39 []", "keydown 38 []", "keydown 40 []",
                            "keydown 9 []", "keydown 27 []", "keydown 112 []", "keydown 116 []",
                            "keydown 123 []", "keydown 46 []", "keydown 36 []", "keydown 35 []",
                            "keydown 33 []", "keydown 34 []"));
    EXPECT_EQ(FProbe->EventsStartingWith("keyup").front(), "keyup 37 []");
    // Tab and Escape also give their characters; the others none.
    EXPECT_THAT(FProbe->EventsStartingWith("char"), ElementsAre("char #9", "char #27"));
    // Tab stays with the control: GTK's focus chain does not take it.
    EXPECT_TRUE(FProbe->Focused());
}

TEST_F(InputTest, LettersAndDigitsGiveTheirKeysAndCharacters) {
    Focus();
    Keys("a shift+b 7 shift+7 Return ctrl+c");
    PumpUntil([&] { return FProbe->EventsStartingWith("keyup").size() >= 9; });
    std::vector<std::string> downsAndChars;
    for (const std::string& e : FProbe->Events)
        if (e.rfind("keydown", 0) == 0 || e.rfind("char", 0) == 0) downsAndChars.push_back(e);
    EXPECT_THAT(downsAndChars, ElementsAre("keydown 65 []", "char a",                            //
                                           "keydown 16 [Shift]", "keydown 66 [Shift]", "char B", //
                                           "keydown 55 []", "char 7",                            //
                                           "keydown 16 [Shift]", "keydown 55 [Shift]", "char &", //
                                           "keydown 13 []", "char #13",                          //
                                           "keydown 17 [Ctrl]", "keydown 67 [Ctrl]", "char #3"));
    // Releasing Shift: its key-up no longer counts it as held.
    EXPECT_THAT(FProbe->Events, ::testing::Contains("keyup 16 []"));
}

TEST_F(InputTest, AKeyDownSetToZeroGivesNoCharacter) {
    Focus();
    FProbe->KeyDownHook = [](uint16_t& key) {
        if (key == VK_RETURN || key == VK_A) key = 0;
    };
    Keys("Return a b");
    PumpUntil([&] { return FProbe->EventsStartingWith("keyup").size() >= 3; });
    EXPECT_THAT(FProbe->EventsStartingWith("char"), ElementsAre("char b"));
}

TEST_F(InputTest, TypedTextComesThroughTheInputMethod) {
    Focus();
    // xdotool types characters the keyboard map lacks through a spare keycode bound to their keysym; the
    // input method turns those into text. The binding stands for about the delay between the keys, and the
    // key must be read while it stands: two seconds leave room for a busy machine.
    Xdo("type --delay 2000 'жé✓'");
    PumpUntil([&] { return FProbe->EventsStartingWith("char").size() >= 3; });
    EXPECT_THAT(FProbe->EventsStartingWith("char"), ElementsAre("char ж", "char é", "char ✓"));
    // No virtual key for them: no key-down reaches the control.
    EXPECT_TRUE(FProbe->EventsStartingWith("keydown").empty());
}

TEST_F(InputTest, FocusMovesBetweenControlsAndTellsThem) {
    auto* other = Create<TProbe>(FForm);
    other->SetParent(FForm);
    other->SetBounds(0, 0, 40, 40);
    other->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return other->Focused(); }));
    std::vector<std::string> log;
    FProbe->OnEnter = [&](TObject*) { log.push_back("probe enter"); };
    FProbe->OnExit = [&](TObject*) { log.push_back("probe exit"); };
    other->OnEnter = [&](TObject*) { log.push_back("other enter"); };
    FProbe->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return FProbe->Focused(); }));
    other->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return other->Focused(); }));
    EXPECT_FALSE(FProbe->Focused());
    EXPECT_THAT(log, ElementsAre("probe enter", "probe exit", "other enter"));
    other->Events.clear();
    Keys("x");
    PumpUntil([&] { return !other->EventsStartingWith("char").empty(); });
    EXPECT_THAT(other->EventsStartingWith("char"), ElementsAre("char x"));
}

TEST_F(InputTest, TheCursorIsTheThemedShapeOfItsIdentifier) {
    GdkWindow* window = gtk_widget_get_window(FProbe->Handle());
    EXPECT_EQ(gdk_window_get_cursor(window), nullptr) << "crDefault shows the parent's cursor";
    FProbe->SetCursor(lcl::crSizeNWSE);
    GdkCursor* cursor = gdk_window_get_cursor(window);
    ASSERT_NE(cursor, nullptr);
    GdkCursor* expected = gdk_cursor_new_from_name(gdk_display_get_default(), "nwse-resize");
    EXPECT_EQ(cursor, expected); // GDK hands out one cursor object per name
    g_clear_object(&expected);
    FProbe->SetCursor(lcl::crDefault);
    EXPECT_EQ(gdk_window_get_cursor(window), nullptr);
}

TEST_F(InputTest, ClientToScreenMatchesWhereThePointerIs) {
    MoveTo(FProbe, 17, 23);
    std::string location = testkit::MustRunTool("xdotool getmouselocation --shell");
    lcl::TPoint p = FProbe->ClientToScreen({17, 23});
    EXPECT_NE(location.find("X=" + std::to_string(p.X) + "\n"), std::string::npos) << location;
    EXPECT_NE(location.find("Y=" + std::to_string(p.Y) + "\n"), std::string::npos) << location;
    EXPECT_EQ(GetCursorPos(), p);
    EXPECT_EQ(FProbe->ScreenToClient(p), (lcl::TPoint{17, 23}));
    // The form was placed where asked (no window manager moves it under Xvfb).
    EXPECT_EQ(FProbe->ClientToScreen({0, 0}), (lcl::TPoint{100, 80}));
}

} // namespace
} // namespace zf::testing_lcl
