// Round buttons: their colour schemes by state, toggle and radio groups, the drop-down arrow, a disabled
// button, and copying one button into another.
#include <gtest/gtest.h>

#include "controls/round_button.h"
#include "vector/controls/popups.h"
#include "vector/controls/tests/controls_fixture.h"
#include "vector/core/gradient.h"

namespace zf {
namespace {

// Drives buttons in a test scene with simulated mouse input and checks what they expose: gradient
// stops, down state, event counts and the state of the drop-down. A test places its buttons with
// Button, then sends Press and Release in coordinates local to the object, which are turned into
// scene coordinates. Press moves the pointer there first, while Release leaves it where it is, so
// a button is still hovered after a click. The last test needs no scene: it checks the clamping,
// change events and placement of the picture settings.
class RoundButtonTest : public testing::ControlsTest {
protected:
    TvxMacRoundButton* Button(float x, float y) {
        auto* b = Create<TvxMacRoundButton>(root);
        root->AddObject(b);
        b->Position()->SetPoint({x, y});
        return b;
    }
    // The first gradient stop is enough to tell the silver scheme's states apart: pressed, hovered
    // and normal each start with a different colour.
    static std::string FirstStop(TvxMacRoundButton* b) { return b->Fill()->Gradient()->Points()->Points(0)->Color(); }
    void Press(TvxVisualObject* o, float x, float y) {
        const TvxPoint p = o->LocalToAbsolute({x, y});
        scene.MouseMoveTo(p.X, p.Y);
        scene.MouseDownAt(mbLeft, p.X, p.Y);
    }
    void Release(TvxVisualObject* o, float x, float y) {
        const TvxPoint p = o->LocalToAbsolute({x, y});
        scene.MouseUpAt(mbLeft, p.X, p.Y);
    }
};

TEST_F(RoundButtonTest, ANewButtonIsABlackPillNamedAfterItself) {
    auto* b = Create<TvxMacRoundButton>(root);
    root->AddObject(b);
    EXPECT_FLOAT_EQ(b->Width(), 70);
    EXPECT_FLOAT_EQ(b->Height(), 30);
    EXPECT_EQ(b->ButtonStyle(), mbsBlack);
    EXPECT_EQ(FirstStop(b), "#FF2F2F2F");
    EXPECT_EQ(b->Fill()->Gradient()->Points()->Count(), 4);
    EXPECT_EQ(b->FontColor(), "#FF000000");
    Owned<TvxMacRoundButton> named(Create<TvxMacRoundButton>());
    EXPECT_EQ(named->Text(), "");
}

TEST_F(RoundButtonTest, SchemeColoursFollowPressedAndHover) {
    auto* b = Button(10, 10);
    // The down state is set from code, so the pressed colour shows without a mouse press, and the
    // style change that follows must keep it.
    b->SetIsDown(true);
    b->SetButtonStyle(mbsSilver);
    EXPECT_EQ(FirstStop(b), "#FFC5C7CA");
    EXPECT_EQ(b->Fill()->Gradient()->Points()->Count(), 6);
    EXPECT_EQ(b->Stroke()->Color(), "#FF2E3036");
    b->SetIsDown(false);
    scene.MouseMoveTo(30, 20);
    EXPECT_EQ(FirstStop(b), "#FFC3C5C8");
    scene.MouseMoveTo(300, 250);
    EXPECT_EQ(FirstStop(b), "#FFD9DADB");
    // A press shows the pressed colours, the release the normal ones again.
    Press(b, 10, 10);
    EXPECT_EQ(FirstStop(b), "#FFC5C7CA");
    Release(b, 10, 10);
    EXPECT_FALSE(b->IsDown());
    // The pointer still rests on the button, so this is the hover colour seen after the move to
    // (30, 20), not the #FFD9DADB of a button the pointer has left.
    EXPECT_EQ(FirstStop(b), "#FFC3C5C8");
}

TEST_F(RoundButtonTest, StayDownButtonsOfAGroupActAsRadioButtons) {
    auto* a = Button(10, 10);
    auto* b = Button(100, 10);
    for (auto* x : {a, b}) {
        x->SetStayDown(true);
        x->SetGroup(1);
    }
    int changes = 0;
    a->SetOnChange([&](TObject*) { ++changes; });
    Press(a, 10, 10);
    Release(a, 10, 10);
    EXPECT_TRUE(a->IsDown());
    Press(b, 10, 10);
    Release(b, 10, 10);
    EXPECT_TRUE(b->IsDown());
    EXPECT_FALSE(a->IsDown());
    // Only a is counted: once when its own press puts it down, once when the press on b lifts it.
    EXPECT_EQ(changes, 2);
    // Pressing the down button releases it: none of the group is down.
    Press(b, 10, 10);
    Release(b, 10, 10);
    EXPECT_FALSE(b->IsDown());
    EXPECT_FALSE(a->IsDown());
}

TEST_F(RoundButtonTest, TheArrowOpensTheDropDownAndTheCaptionClicks) {
    auto* b = Button(10, 10);
    b->SetWidth(120);
    auto* popup = Create<TvxPopup>(root);
    root->AddObject(popup);
    b->SetDropDown(popup);
    // Without a delay the popup opens within the press, so the test need not advance a clock.
    b->SetDropDownDelay(0);
    int clicks = 0, opened = 0;
    b->SetOnClick([&](TObject*) { ++clicks; });
    b->SetOnDropDown([&](TObject*) { ++opened; });
    Owned<TvxBitmap>(b->MakeScreenshot()); // a paint lays out the arrow's area
    // An ASSERT, because the presses below rely on this rectangle: x = 20 must hit the caption and
    // Left + 4 the arrow.
    ASSERT_GT(b->CaretRect().Left, 60);
    Press(b, 20, 15);
    Release(b, 20, 15);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(opened, 0);
    Press(b, b->CaretRect().Left + 4, 15);
    EXPECT_TRUE(b->ArrowHot());
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(popup->IsOpen());
    Release(b, b->CaretRect().Left + 4, 15);
    // Still the one click from the caption, as a press and release on the arrow adds none.
    EXPECT_EQ(clicks, 1);
    // A press while the popup is open only closes it.
    Press(b, 20, 15);
    EXPECT_FALSE(popup->IsOpen());
    Release(b, 20, 15);
    popup->Free();
    // Freeing the popup must also clear the button's reference, or the button would keep a
    // dangling pointer.
    EXPECT_EQ(b->DropDown(), nullptr);
}

TEST_F(RoundButtonTest, ADisabledButtonIgnoresTheMouse) {
    auto* b = Button(10, 10);
    b->SetEnabled(false);
    int clicks = 0;
    b->SetOnClick([&](TObject*) { ++clicks; });
    Press(b, 10, 10);
    Release(b, 10, 10);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(b->IsDown());
}

TEST_F(RoundButtonTest, AssignCopiesTheLookButNotTheGroup) {
    auto* a = Button(10, 10);
    auto* b = Button(100, 10);
    a->SetText("Open Image");
    a->SetButtonStyle(mbsBlue);
    a->SetGroup(3);
    a->Padding()->SetLeft(7);
    b->Assign(a);
    EXPECT_EQ(b->Text(), "Open Image");
    EXPECT_EQ(b->ButtonStyle(), mbsBlue);
    // Group 3 stays with a, so copying a look does not enrol the copy in the same group.
    EXPECT_EQ(b->Group(), 0);
    EXPECT_FLOAT_EQ(b->Padding()->Left(), 7);
    // The value 7 arrives in b's own padding object; a shared one would let a later change to one
    // button alter the other.
    EXPECT_NE(b->Padding(), a->Padding());
}

} // namespace
} // namespace zf

namespace zf {
namespace {

TEST(BitmapSettings, DefaultsClampAndChangeNotice) {
    Owned<TvxBitmapSettings> s(Create<TvxBitmapSettings>());
    EXPECT_EQ(s->Layout(), vxGlyphLeft);
    EXPECT_FLOAT_EQ(s->Opacity(), 0.9f);
    EXPECT_FLOAT_EQ(s->Size(), 32);
    EXPECT_FLOAT_EQ(s->Padding(), 2);
    int changes = 0;
    s->SetOnChange([&](TObject*) { ++changes; });
    s->SetOpacity(1.5f);
    EXPECT_FLOAT_EQ(s->Opacity(), 1);
    s->SetOpacity(1);
    s->SetSize(24);
    // Three calls, two notices: 1.5 is clamped to 1 and replaces 0.9, the second 1 changes
    // nothing, and the size goes from 32 to 24.
    EXPECT_EQ(changes, 2);
    // Where a 24-pixel picture goes in a 100 x 40 button with padding 2.
    s->SetLayout(vxGlyphRight);
    // The right edge is 100 - 2 = 98 and the left 98 - 24 = 74; vertically the picture is centred,
    // from (40 - 24) / 2 = 8 to 32.
    EXPECT_EQ(s->TargetRect(100, 40), (TvxRect{74, 8, 98, 32}));
    s->SetLayout(vxGlyphCenter);
    EXPECT_EQ(s->TargetRect(100, 40), (TvxRect{38, 8, 62, 32}));
}

} // namespace
} // namespace zf
