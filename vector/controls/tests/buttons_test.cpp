// Buttons: the press cycle, toggles, the repeat rhythm on the injected clock, keys, default and cancel
// buttons, double clicks, and the corner button's stored sides.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/lcl/menus.h"

#include "platform/lcl/actions.h"
#include "rtl/memory_stream.h"
#include "vector/controls/buttons.h"
#include "vector/controls/tests/controls_fixture.h"
#include "vector/controls/text_control.h"
#include "vector/scene/object_streaming.h"
#include "vector/scene/shapes.h"

namespace zf {
namespace {

using testing::ControlsTest;

// Buttons are driven here by simulated scene input or by direct calls, and the tests check what
// the click handler reports. AddButton places a button at 50,50 with a size of 80 by 22 and ties
// its OnClick to the shared clicks counter. A test that counts again from scratch sets that
// counter back to 0 first, and one that needs an order of events or its own count installs another
// handler, after which the shared counter stands still. Timed behaviour moves only through
// Advance, so no test waits for real time.
class ButtonTest : public ControlsTest {
protected:
    int clicks = 0;
    template <class B> B* AddButton() {
        auto* b = Add<B>(50, 50, 80, 22);
        b->SetOnClick([this](TObject*) { ++clicks; });
        return b;
    }
};

TEST_F(ButtonTest, PressDragOutAndReleaseOutsideDoesNotClick) {
    auto* b = AddButton<TvxButton>();
    // The button covers x 50 to 130 and y 50 to 72, so 60,60 and 61,61 lie inside it and 300,200
    // lies outside.
    scene.MouseMoveTo(60, 60);
    scene.MouseDownAt(mbLeft, 60, 60);
    EXPECT_TRUE(b->IsPressed());
    // ssLeft in the shift state tells the scene that the left button is still held. The button
    // must go on receiving moves outside its bounds, or it could not drop its pressed look here.
    scene.MouseMoveTo(300, 200, {ssLeft});
    EXPECT_FALSE(b->IsPressed()) << "the pressed look follows the pointer";
    scene.MouseMoveTo(61, 61, {ssLeft});
    EXPECT_TRUE(b->IsPressed());
    scene.MouseMoveTo(300, 200, {ssLeft});
    scene.MouseUpAt(mbLeft, 300, 200);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(b->IsPressed());
    // A whole click after the abandoned press shows that the drag left nothing behind that would
    // swallow or double the next click.
    Click(b);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(b->IsPressed()) << "cleared before the click";
}

TEST_F(ButtonTest, StaysPressedTogglesOnEachPress) {
    auto* b = AddButton<TvxButton>();
    b->SetIsPressed(true);
    EXPECT_FALSE(b->IsPressed()) << "writing IsPressed needs StaysPressed";
    b->SetStaysPressed(true);
    // With StaysPressed on, a full click both flips the state and fires OnClick: pressed with one
    // click, then released with two.
    Click(b);
    EXPECT_TRUE(b->IsPressed());
    EXPECT_EQ(clicks, 1);
    Click(b);
    EXPECT_FALSE(b->IsPressed());
    EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonTest, HeldSpeedButtonRepeatsAt600ThenEvery100Milliseconds) {
    auto* b = AddButton<TvxSpeedButton>();
    EXPECT_TRUE(b->RepeatClick());
    // The second round shows that a new press starts again with the long 600 ms delay and does not
    // carry on at the 100 ms pace of the first.
    for (int round = 0; round < 2; ++round) {
        clicks = 0;
        const TvxPoint p = Centre(b);
        scene.MouseMoveTo(p.X, p.Y);
        scene.MouseDownAt(mbLeft, p.X, p.Y);
        Advance(590);
        EXPECT_EQ(clicks, 0) << "nothing before 600 ms";
        Advance(10);
        EXPECT_EQ(clicks, 1) << "the first repeat at 600 ms";
        Advance(100);
        EXPECT_EQ(clicks, 2);
        // The clock now goes from 700 to 1000 ms in one step, so the ticks at 800, 900 and 1000
        // must all arrive and take the count from 2 to 5.
        Advance(300);
        EXPECT_EQ(clicks, 5);
        scene.MouseUpAt(mbLeft, p.X, p.Y);
        EXPECT_EQ(clicks, 6) << "the release inside adds the ordinary click";
        // A repeat still running would add about ten clicks in this second.
        Advance(1000);
        EXPECT_EQ(clicks, 6) << "the release stops the repeat";
    }
}

// 13 is Enter and 27 is Escape. Enter works only through Default and Escape only through Cancel,
// so the two crossed cases expect no click and an untouched key.
TEST_F(ButtonTest, KeysClickDefaultAndCancelButtons) {
    struct Case {
        uint16_t Key;
        bool Default, Cancel;
        int Clicks;
        bool Consumed;
    } cases[] = {{13, true, false, 1, true}, {27, false, true, 1, true}, {13, false, true, 0, false},
                 {27, true, false, 0, false}};
    for (const Case& c : cases) {
        auto* b = AddButton<TvxButton>();
        b->SetDefault(c.Default);
        b->SetCancel(c.Cancel);
        clicks = 0;
        // DialogKeyChildren takes the key by reference and sets it to 0 once it is used, so it
        // gets a copy and the case keeps its own key for the messages.
        uint16_t key = c.Key;
        b->DialogKeyChildren(key, {});
        EXPECT_EQ(clicks, c.Clicks) << c.Key;
        EXPECT_EQ(key == 0, c.Consumed) << c.Key;
        // Freed within the loop so that no default or cancel button of an earlier case stays in
        // the scene.
        b->Free();
    }
    auto* focused = AddButton<TvxButton>();
    clicks = 0;
    // 65 is the letter A and must not click, which leaves two clicks for the three keys.
    for (uint16_t key : {uint16_t(13), uint16_t(32), uint16_t(65)}) {
        char32_t ch = 0;
        uint16_t k = key;
        focused->KeyDown(k, ch, {});
    }
    EXPECT_EQ(clicks, 2) << "Enter and Space click a focused button";
}

TEST_F(ButtonTest, DoubleClickFiresDblClickThenOneMoreClick) {
    auto* b = AddButton<TvxButton>();
    std::vector<std::string> log;
    b->SetOnClick([&](TObject*) { log.push_back("click"); });
    b->SetOnDblClick([&](TObject*) { log.push_back("dbl"); });
    // DblClick is called directly with no mouse press before it, so the single click in the log
    // comes from DblClick itself and must follow the double-click handler.
    b->DblClick();
    EXPECT_EQ(log, (std::vector<std::string>{"dbl", "click"}));
}

TEST_F(ButtonTest, HoverRaisesOpacityAndLeaveRestoresIt) {
    auto* b = AddButton<TvxButton>();
    b->SetShowHover(true);
    // Starting at 0.5 and not at full opacity shows that leaving brings back the earlier value
    // instead of resetting to 1.
    b->SetOpacity(0.5f);
    b->MouseEnter();
    EXPECT_FLOAT_EQ(b->Opacity(), 0.7f);
    b->MouseLeave();
    EXPECT_FLOAT_EQ(b->Opacity(), 0.5f);
}

TEST_F(ButtonTest, CornerButtonShapesItsBackgroundAndKeepsEmptySidesThroughAStream) {
    auto* b = AddButton<TvxCornerButton>();
    b->SetSides({});
    b->SetCorners({vxCornerTopLeft});
    b->SetxRadius(7);
    // The setters must pass their values on to the rectangle named background in the applied
    // style, so the part itself is read here and not the button's own fields.
    auto* back = dynamic_cast<TvxRectangle*>(b->FindResource("background"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Sides(), TvxSides{});
    EXPECT_EQ(back->Corners(), TvxCorners{vxCornerTopLeft});
    EXPECT_EQ(back->xRadius(), 7);

    TMemoryStream stream;
    b->SaveToBinStream(&stream);
    // Writing leaves the position at the end of the stream, so reading needs it set back to the
    // start.
    stream.SetPosition(0);
    Owned<TvxObject> copy(CreateObjectFromBinStream(nullptr, &stream));
    auto* read = dynamic_cast<TvxCornerButton*>(copy.get());
    ASSERT_NE(read, nullptr);
    // An empty set is a value of its own. If the stream left it out, the copy would keep whatever
    // sides a new button starts with.
    EXPECT_EQ(read->Sides(), TvxSides{});
    EXPECT_EQ(read->Corners(), TvxCorners{vxCornerTopLeft});
    EXPECT_EQ(read->xRadius(), 7);
}

TEST_F(ButtonTest, StreamRestoresAPressedToggleOnlyWithStaysPressed) {
    for (bool stays : {true, false}) {
        auto* b = AddButton<TvxButton>();
        b->SetStaysPressed(true);
        b->SetIsPressed(true);
        // StaysPressed gets its final value after the press, so the same pressed button is
        // streamed once with toggling on and once with it off, and the copy's state has to equal
        // that flag.
        b->SetStaysPressed(stays);
        TMemoryStream stream;
        b->SaveToBinStream(&stream);
        stream.SetPosition(0);
        Owned<TvxObject> copy(CreateObjectFromBinStream(nullptr, &stream));
        EXPECT_EQ(dynamic_cast<TvxButton*>(copy.get())->IsPressed(), stays);
        b->Free();
    }
}

TEST_F(ButtonTest, PopupButtonFindsItsArrow) {
    auto* b = AddButton<TvxPopupButton>();
    EXPECT_NE(b->Arrow(), nullptr);
    b->SetHotDisplay(true);
    // With hot display on and both arguments false the arrow fades, but only down to 0.5.
    b->UpdateHotDisplay(false, false);
    EXPECT_FLOAT_EQ(b->Arrow()->Opacity(), 0.5f) << "never fainter than half";
}

TEST_F(ButtonTest, PopupButtonShowsItsMenuUnderItsBottomLeftCorner) {
    auto* b = AddButton<TvxPopupButton>();
    // The fractions make the rounding visible. Before any offset of the scene the bottom left
    // corner is at 20.4, 52.6, which rounds to 20, 53, while truncating would give 52.
    b->Position()->SetPoint({20.4f, 30.6f});
    Owned<TPopupMenu> menu(Create<TPopupMenu>(nullptr));
    std::vector<lcl::TPoint> shown;
    // The hook receives the menu's screen position in place of a real popup. It captures shown by
    // reference, so it is cleared further down, before that vector goes out of scope.
    PopupMenuAnswer() = [&](TPopupMenu&, int x, int y) { shown.push_back({x, y}); };
    // Hides the fixture's counter of the same name, and the new handler replaces the one from
    // AddButton, so only this variable counts here.
    int clicks = 0;
    b->SetOnClick([&](TObject*) { ++clicks; });
    Click(b);
    EXPECT_TRUE(shown.empty()) << "no menu yet";
    b->SetPopupMenu(menu.get());
    Click(b);
    ASSERT_EQ(shown.size(), 1u);
    const TvxPoint corner = scene.LocalToScreen(b->LocalToAbsolute({0, b->Height()}));
    EXPECT_EQ(shown[0], (lcl::TPoint{static_cast<int>(std::lround(corner.X)), static_cast<int>(std::lround(corner.Y))}));
    EXPECT_EQ(clicks, 2) << "the click fires before the menu";
    // The right button does not show the click menu.
    const TvxPoint mid = b->LocalToAbsolute({5, 5});
    scene.MouseDownAt(mbRight, mid.X, mid.Y);
    scene.MouseUpAt(mbRight, mid.X, mid.Y);
    EXPECT_EQ(shown.size(), 1u);
    // The menu dies before the button. The button must drop its pointer, as the click below would
    // otherwise use a freed menu.
    menu.reset();
    EXPECT_EQ(b->PopupMenu(), nullptr) << "a freed menu is forgotten";
    Click(b);
    PopupMenuAnswer() = nullptr;
    EXPECT_EQ(shown.size(), 1u);
}

// A button linked to an action shows the action's caption and state, runs it on a click and follows
// its later changes; freeing the action leaves the button unlinked with what it last showed.
TEST_F(ButtonTest, ButtonTakesItsActionsCaptionStateAndClick) {
    struct Case {
        const char* name;
        bool enabled, visible;
    };
    for (const Case& k : {Case{"enabled", true, true}, Case{"disabled", false, true}, Case{"hidden", true, false}}) {
        SCOPED_TRACE(k.name);
        auto* b = AddButton<TvxButton>();
        b->SetText("Button1");
        auto* action = Create<TAction>();
        int executed = 0;
        action->SetCaption("Open...");
        action->SetEnabled(k.enabled);
        action->SetVisible(k.visible);
        action->SetOnExecute([&](TObject*) { ++executed; });
        // The action is fully set up before it is linked, so the checks below show what linking
        // alone copies. Changes made after linking are tested separately further down.
        b->SetAction(action);
        EXPECT_EQ(b->GetAction(), action);
        EXPECT_EQ(b->Text(), "Open...");
        EXPECT_EQ(b->Enabled(), k.enabled);
        EXPECT_EQ(b->Visible(), k.visible);

        Click(b);
        // A disabled or hidden button must not run the action, so only the first case, with both
        // flags true, expects one execution.
        EXPECT_EQ(executed, k.enabled && k.visible ? 1 : 0) << "only a live button runs the action, once";
        EXPECT_EQ(clicks, 0) << "the action's handler replaces the button's own";

        action->SetCaption("Save");
        // Both flags are turned round while linked. The disabled but visible case, for example,
        // ends up enabled and hidden, so each flag must follow on its own.
        action->SetEnabled(!k.enabled);
        action->SetVisible(!k.visible);
        EXPECT_EQ(b->Text(), "Save");
        EXPECT_EQ(b->Enabled(), !k.enabled);
        EXPECT_EQ(b->Visible(), !k.visible);

        // The action goes first while the button lives on, so the button has to clear its link and
        // keep the last caption.
        action->Free();
        EXPECT_EQ(b->GetAction(), nullptr);
        EXPECT_EQ(b->Text(), "Save");
        root->RemoveObject(b);
        b->Free();
    }
    // A text control that keeps its text unpublished takes the state but leaves its text alone.
    auto* plain = Add<TvxTextControl>(10, 10, 80, 22);
    plain->SetText("Kept");
    auto* action = Create<TAction>();
    action->SetCaption("Open...");
    action->SetEnabled(false);
    // Linking must not raise an error just because the control has no published text to receive
    // the caption.
    EXPECT_NO_THROW(plain->SetAction(action));
    EXPECT_EQ(plain->Text(), "Kept");
    EXPECT_FALSE(plain->Enabled());
    action->Free();
}

} // namespace
} // namespace zf
