// The rounded text box with its clear button and the set's memo: the button's place, the content room it
// keeps, the clear click, Escape back to the text of the last focus gain, the hide-when-left looks at rest,
// hovered and focused, and the edit lock that freezes them.
#include <gtest/gtest.h>

#include <vector>

#include "controls/clear_text_box.h"
#include "controls/mac_path.h"
#include "controls/popup_menu.h"
#include "controls/tests/fading_look.h"
#include "platform/lcl/keys.h"
#include "vector/scene/shapes.h"

namespace zf {
namespace {

// Drives the rounded text box and the memo through mouse, focus and keys, and compares the
// opacities of their parts after each step. AddBox places a box at a fixed spot, so the tests can
// hover and press at fixed points, and ExpectLook reads background and button together. The
// inherited list named reported collects the opacities announced during a test, which shows
// repeated or missing reports that a look at the final state would not. The memo tests derive from
// the same fixture and use the same list.
class ClearTextBoxTest : public testing::FadingLookTest {
protected:
    // The box covers 20 to 220 across and 20 to 42 down, so the point (60, 31) used below lies
    // inside it, at mid height and away from the button.
    TvxMacRoundTextClear* AddBox(bool HideWhenExit) {
        return AddHiding<TvxMacRoundTextClear>(20, 20, 200, 22, HideWhenExit);
    }
    // Sends the key release straight to the box, so the scene's key routing plays no part. Key and
    // character are variables because KeyUp is handed them as values it may change.
    static void Escape(TvxMacRoundTextClear* box) {
        uint16_t key = VK_ESCAPE;
        char32_t ch = 0;
        box->KeyUp(key, ch, {});
    }
};

// The expected opacities of the two parts, from 0 for invisible to 1 for opaque.
struct Look {
    float Background, Button;
};

// A missing background ends just this helper, not the calling test. The trace text tells which
// step of a longer sequence failed.
void ExpectLook(TvxMacRoundTextClear* box, Look l, const char* when) {
    SCOPED_TRACE(when);
    ASSERT_NE(box->Background(), nullptr);
    EXPECT_FLOAT_EQ(box->Background()->Opacity(), l.Background);
    EXPECT_FLOAT_EQ(box->ClearButton()->Opacity(), l.Button);
}

TEST_F(ClearTextBoxTest, ButtonSitsInTheRightEndAndFollowsTheSize) {
    // Never added to the scene: the default size and the button are there right after creation. It
    // is therefore freed by hand at the end.
    auto* box = Create<TvxMacRoundTextClear>(root);
    EXPECT_FLOAT_EQ(box->Width(), 219);
    EXPECT_FLOAT_EQ(box->Height(), 22);
    TvxMacPath* button = box->ClearButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->Parent(), box);
    EXPECT_FALSE(button->Stored());
    // The button cannot take the focus itself, so a click on it can leave the focus with the box.
    EXPECT_FALSE(button->CanFocused());
    EXPECT_FLOAT_EQ(button->Opacity(), 0.15f);
    EXPECT_EQ(button->Fill()->Color(), "#FFB4B4B4");

    struct Case {
        float W, H;
    };
    // The button is a square 6 less than the height, 3 from the top and right. For 219 by 22 that
    // is a side of 16 at X 219 - 16 - 3 = 200, and for 300 by 30 a side of 24 at X 273.
    for (Case c : {Case{219, 22}, Case{300, 30}, Case{80, 16}}) {
        SCOPED_TRACE(c.W);
        box->SetBounds(5, 5, c.W, c.H);
        EXPECT_FLOAT_EQ(button->Width(), c.H - 6);
        EXPECT_FLOAT_EQ(button->Height(), c.H - 6);
        EXPECT_FLOAT_EQ(button->Position()->X(), c.W - (c.H - 6) - 3);
        EXPECT_FLOAT_EQ(button->Position()->Y(), 3);
    }
    box->SetWidth(150);
    // The height is still 16 from the last case, so the side is 10 and X becomes 137.
    EXPECT_FLOAT_EQ(button->Position()->X(), 150 - 10 - 3);
    box->Free();
}

TEST_F(ClearTextBoxTest, ContentEndsTenBeforeTheRoundBoxsWhetherOrNotTheButtonShows) {
    // Same size as the box under test, so a difference in content room comes from the clear
    // button's box alone.
    auto* plain = Add<TvxMacSuggestionRoundTextBox>(20, 60, 200, 22);
    auto* box = AddBox(false);
    const TvxRect base = plain->ContentRect();
    for (bool shown : {true, false}) {
        box->SetShowClearButton(shown);
        EXPECT_EQ(box->ClearButton()->Visible(), shown);
        const TvxRect r = box->ContentRect();
        EXPECT_FLOAT_EQ(r.Left, base.Left);
        // The room is kept even with the button hidden, so the text area does not change width
        // when the button comes or goes.
        EXPECT_FLOAT_EQ(r.Right, base.Right - 10);
    }
}

TEST_F(ClearTextBoxTest, ReadOnlyBoxShowsNeitherBackgroundNorButton) {
    auto* box = AddBox(false);
    box->SetReadOnly(true);
    // The style is applied again after each change of ReadOnly, before the parts are looked at.
    box->ApplyStyle();
    EXPECT_FALSE(box->Background()->Visible());
    EXPECT_FALSE(box->ClearButton()->Visible());
    box->SetReadOnly(false);
    box->ApplyStyle();
    EXPECT_TRUE(box->Background()->Visible());
    EXPECT_TRUE(box->ClearButton()->Visible());
}

TEST_F(ClearTextBoxTest, ClearButtonEmptiesFocusesAndClosesTheDropDown) {
    auto* box = AddBox(false);
    int cleared = 0;
    box->SetOnClear([&](TObject* Sender) {
        EXPECT_EQ(Sender, box);
        // The text is already empty when the event is raised, so a handler reads the new state.
        EXPECT_EQ(box->Text(), "");
        ++cleared;
    });
    box->SetSuggestionText("Bern\nberlin");
    box->SetText("ber");
    box->ShowSuggestions(false);
    // Without an open drop-down the check for its closing would prove nothing, so the test stops
    // here.
    ASSERT_TRUE(box->DropDown()->IsOpen());

    Click(box->ClearButton());
    EXPECT_EQ(box->Text(), "");
    EXPECT_TRUE(box->IsFocused());
    EXPECT_EQ(cleared, 1);
    EXPECT_FALSE(box->DropDown()->IsOpen());
}

TEST_F(ClearTextBoxTest, EscapeRestoresTheTextOfTheLastFocusGainUnlessItClosedTheDropDown) {
    auto* box = AddBox(false);
    box->SetText("Basel");
    // The focus gain stores "Basel" as the text to go back to. The later SetText calls do not
    // replace it.
    box->SetFocus();
    box->SetText("Bas");
    Escape(box);
    EXPECT_EQ(box->Text(), "Basel");

    box->SetSuggestionText("Bern\nberlin");
    box->SetText("ber");
    box->ShowSuggestions(false);
    ASSERT_TRUE(box->DropDown()->IsOpen());
    Escape(box);
    EXPECT_FALSE(box->DropDown()->IsOpen());
    // This Escape was used up by closing the drop-down, so "ber" stays and "Basel" does not come
    // back.
    EXPECT_EQ(box->Text(), "ber");
}

TEST_F(ClearTextBoxTest, HiddenLookFadesInOnHoverAndFocusAndOutWhenLeft) {
    auto* box = AddBox(true);
    // Gives the focus somewhere to go later. It is added without AddHiding, and the list at the
    // end holds the first box's values alone.
    auto* other = Add<TvxMacRoundTextClear>(20, 100, 200, 22);
    ExpectLook(box, {0, 0}, "at rest");
    HoverAt(60, 31);
    ExpectLook(box, {0.3f, 0.1f}, "hovered");
    scene.MouseDownAt(mbLeft, 60, 31);
    scene.MouseUpAt(mbLeft, 60, 31);
    // The press must really have focused the box, or the looks that follow would be compared with
    // the wrong state.
    ASSERT_TRUE(box->IsFocused());
    ExpectLook(box, {1, 0.15f}, "focused");
    HoverAway();
    ExpectLook(box, {1, 0.15f}, "focused, mouse gone");
    HoverAt(60, 31);
    ExpectLook(box, {1, 0.15f}, "focused and hovered again");
    HoverAway();
    other->SetFocus();
    ExpectLook(box, {0, 0}, "focus gone");
    // Rest, hover, focus, each leave while focused, focus gone; the hover while focused reports nothing.
    EXPECT_EQ(reported, (std::vector<float>{0, 0.1f, 0.15f, 0.15f, 0.15f, 0}));
}

// The box as a whole does not react to the mouse here. The button goes from 0.15 to 0.4 when the
// mouse is over the button itself, and back when it leaves.
TEST_F(ClearTextBoxTest, WithoutHiddenLookOnlyTheButtonBrightensUnderTheMouse) {
    auto* box = AddBox(false);
    ExpectLook(box, {1, 0.15f}, "at rest");
    HoverAt(60, 31);
    ExpectLook(box, {1, 0.15f}, "box hovered");
    const TvxPoint c = Centre(box->ClearButton());
    HoverAt(c.X, c.Y);
    EXPECT_FLOAT_EQ(box->ClearButton()->Opacity(), 0.4f);
    HoverAway();
    EXPECT_FLOAT_EQ(box->ClearButton()->Opacity(), 0.15f);
    EXPECT_FLOAT_EQ(box->Background()->Opacity(), 1);
}

TEST_F(ClearTextBoxTest, LockedBoxTakesNoFocusAndKeepsItsLook) {
    auto* box = AddBox(true);
    // The lock comes after the hidden look was set up, so one report of 0 has already been made.
    // Press, Tab and hover must add nothing to it.
    box->SetCanEdit(false);
    EXPECT_TRUE(box->Locked());
    PressAt(60, 31);
    EXPECT_FALSE(box->IsFocused());
    scene.KeyDown(VK_TAB);
    EXPECT_FALSE(box->IsFocused());
    const TvxPoint c = Centre(box->ClearButton());
    HoverAt(c.X, c.Y);
    ExpectLook(box, {0, 0}, "locked");
    EXPECT_EQ(reported, (std::vector<float>{0}));
}

// --- memo -------------------------------------------------------------------------------------------------

class MacMemoTest : public ClearTextBoxTest {};

// The memo has no clear button, so the reported values are those of its background. Unlike the
// text box, it reports nothing when the mouse leaves while it has the focus: four values for the
// whole sequence.
TEST_F(MacMemoTest, HiddenBackgroundFollowsHoverAndFocus) {
    auto* memo = AddHiding<TvxMacMemo>(20, 20, 200, 80, true);
    ASSERT_NE(memo->Background(), nullptr);
    EXPECT_FLOAT_EQ(memo->Background()->Opacity(), 0);
    HoverAt(60, 50);
    EXPECT_FLOAT_EQ(memo->Background()->Opacity(), 0.3f);
    memo->SetFocus();
    EXPECT_FLOAT_EQ(memo->Background()->Opacity(), 1);
    HoverAway();
    EXPECT_FLOAT_EQ(memo->Background()->Opacity(), 1);
    // Takes the focus away without giving it to another control.
    scene.SetFocused(nullptr);
    EXPECT_FLOAT_EQ(memo->Background()->Opacity(), 0);
    EXPECT_EQ(reported, (std::vector<float>{0, 0.3f, 1, 0}));
}

TEST_F(MacMemoTest, WithoutHiddenLookTheBackgroundNeverChanges) {
    auto* memo = Add<TvxMacMemo>(20, 20, 200, 80);
    ASSERT_NE(memo->Background(), nullptr);
    // The starting opacity is read rather than assumed, then compared after hover, focus, leaving
    // and loss of focus.
    const float before = memo->Background()->Opacity();
    HoverAt(60, 50);
    memo->SetFocus();
    HoverAway();
    scene.SetFocused(nullptr);
    EXPECT_FLOAT_EQ(memo->Background()->Opacity(), before);
}

} // namespace
} // namespace zf
