// The number and spin boxes: how a value shows, typing with limits, commits that restore or limit the
// text, the arrow keys and buttons at the limits, and mouse dragging over a number box.
#include <gtest/gtest.h>

#include <string>

#include "platform/lcl/keys.h"
#include "vector/controls/buttons.h"
#include "vector/controls/number_box.h"
#include "vector/controls/spin_box.h"
#include "vector/controls/tests/controls_fixture.h"

namespace zf {
namespace {

using namespace testing;

// Checks the value, the shown text and the number of events side by side, because these boxes let
// them differ for a while. Typing changes the text at once, and Enter, loss of focus or a call to
// Change commits it, bringing value and text back within the limits. Count links a box's two
// events to the fixture's counters, so a test calls it after the setup whose events should not
// count. Type and Key take the common text box base and so serve number boxes and spin boxes
// alike.
class NumberBoxesTest : public ControlsTest {
protected:
    int changes = 0, tracking = 0;

    template <class B> void Count(B* b) {
        b->SetOnChange([this](TObject*) { ++changes; });
        b->SetOnChangeTracking([this](TObject*) { ++tracking; });
    }
    static void Type(TvxCustomTextBox* b, const std::u32string& s) {
        for (char32_t ch : s) {
            uint16_t key = 0;
            char32_t keyChar = ch;
            b->KeyDown(key, keyChar, {});
        }
    }
    static void Key(TvxCustomTextBox* b, uint16_t key, TShiftState shift = {}) {
        char32_t ch = 0;
        b->KeyDown(key, ch, shift);
    }
};

TEST_F(NumberBoxesTest, ANumberBoxShowsIntegersPaddedAndFractionsWithFixedDecimals) {
    struct Case {
        TvxValueType type;
        int padding;
        float value;
        const char* shown;
    } cases[] = {
        {vxValueInteger, -1, 7, "7"},    {vxValueInteger, 3, 7, "007"}, {vxValueFloat, -1, 2.5f, "2.50"},
        {vxValueFloat, -1, 3, "3"},      {vxValueInteger, -1, 7.9f, "7"}, {vxValueInteger, 3, -7, "-007"},
    };
    // A padding of -1 adds no zeros. With 3, the digits are filled up and the sign is not counted,
    // so -7 becomes "-007". An integer box cuts 7.9 to 7 and does not round it, and a whole number
    // in a float box drops its decimals.
    for (const Case& c : cases) {
        auto* box = Add<TvxNumberBox>(10, 10, 80, 24);
        box->SetValueType(c.type);
        box->SetValuePaddingLength(c.padding);
        // Set before the value, because the -7 case needs a lower limit beneath it.
        box->SetMin(-10);
        box->SetValue(c.value);
        EXPECT_EQ(box->Text(), c.shown) << c.value;
    }
}

TEST_F(NumberBoxesTest, AStoredValueSkipsTheLimitsTheTextAndTheEvents) {
    auto* box = Add<TvxNumberBox>(10, 10, 80, 24);
    box->SetValue(4);
    Count(box);
    box->StoreValue(250.5f);
    EXPECT_EQ(box->Value(), 250.5f);
    EXPECT_EQ(box->Text(), "4");
    // Both counters only ever go up, so a sum of zero means that neither event was raised.
    EXPECT_EQ(changes + tracking, 0);
}

// Typed digits stay as typed: a number on its way outside the limits takes no value yet, and Enter limits it.
TEST_F(NumberBoxesTest, TypingOneThenTwoIntoZeroToTenKeepsTheTextUntilEnter) {
    auto* box = Add<TvxNumberBox>(10, 10, 80, 24);
    Count(box);
    box->SetFocus();
    box->SelectAll();
    Type(box, U"1");
    EXPECT_EQ(box->Text(), "1");
    EXPECT_EQ(changes, 1);
    // The text now reads 12, which is above 10, so the value stays at the 1 taken from the first
    // digit and no change is raised.
    Type(box, U"2");
    EXPECT_EQ(box->Text(), "12");
    EXPECT_FLOAT_EQ(box->Value(), 1);
    EXPECT_EQ(changes, 1);
    // The commit limits 12 to 10. The value goes from 1 to 10, which is the second change.
    Key(box, VK_RETURN);
    EXPECT_EQ(box->Text(), "10");
    EXPECT_FLOAT_EQ(box->Value(), 10);
    EXPECT_EQ(changes, 2);
    // Letters never get in.
    Type(box, U"x");
    EXPECT_EQ(box->Text(), "10");
}

// A size typed over the selected one, whose first digit alone lies below Min: "36" is 36, never 6.
TEST_F(NumberBoxesTest, ANumberWhoseFirstDigitLiesBelowMinIsTypedWhole) {
    const struct {
        const char* typed;
        float value;
        const char* shown;
    } cases[] = {{"36", 36, "36"}, {"12", 12, "12"}, {"3", 5, "5"}, {"400", 300, "300"}};
    // For "36" the 3 lies below Min and must not be replaced by 5 while typing goes on. A lone "3"
    // becomes 5 and "400" becomes 300, but only at the commit.
    for (const auto& c : cases) {
        auto* box = Add<TvxNumberBox>(10, 10, 80, 24);
        box->SetMin(5);
        box->SetMax(300);
        box->SetValue(16);
        box->SetFocus();
        box->SelectAll();
        const std::string typed = c.typed;
        // Digits are plain ASCII, so each char can be widened to one char32_t directly.
        Type(box, std::u32string(typed.begin(), typed.end()));
        EXPECT_EQ(box->Text(), typed);
        // Losing the focus commits just as Enter does.
        box->KillFocus();
        EXPECT_FLOAT_EQ(box->Value(), c.value) << typed;
        EXPECT_EQ(box->Text(), c.shown) << typed;
    }
}

TEST_F(NumberBoxesTest, CommittingTextThatIsNoNumberBringsTheOldValueBack) {
    auto* box = Add<TvxNumberBox>(10, 10, 80, 24);
    box->SetValue(4);
    box->SetFocus();
    box->SelectAll();
    // A lone minus is let in because it may begin a number, but it cannot be read as one at the
    // commit, so the 4 returns.
    Type(box, U"-");
    EXPECT_EQ(box->Text(), "-");
    Key(box, VK_RETURN);
    EXPECT_EQ(box->Text(), "4");
    EXPECT_FLOAT_EQ(box->Value(), 4);
}

TEST_F(NumberBoxesTest, UpAtMaxKeepsMaxAndStillReportsTheChange) {
    auto* box = Add<TvxNumberBox>(10, 10, 80, 24);
    box->SetValue(10);
    Count(box);
    box->SetFocus();
    Key(box, VK_UP);
    EXPECT_FLOAT_EQ(box->Value(), 10);
    // The value was already at Max, yet the press raises both events once.
    EXPECT_EQ(tracking, 1);
    EXPECT_EQ(changes, 1);
    Key(box, VK_DOWN);
    EXPECT_FLOAT_EQ(box->Value(), 9);
    // After a step the new text is selected, so the next typed digit would replace it.
    EXPECT_EQ(box->SelText(), "9");
    EXPECT_EQ(changes, 2);
}

TEST_F(NumberBoxesTest, EqualLimitsLetSetValueThroughButNotACommit) {
    auto* box = Add<TvxNumberBox>(10, 10, 80, 24);
    // Min and Max are now both 0. SetValue does not apply such limits, while the commit below does
    // and turns 5 into 0.
    box->SetMax(0);
    box->SetValue(5);
    EXPECT_FLOAT_EQ(box->Value(), 5);
    box->SetText("5");
    box->Change();
    EXPECT_FLOAT_EQ(box->Value(), 0);
    EXPECT_EQ(box->Text(), "0");
}

TEST_F(NumberBoxesTest, DraggingStepsTheValueFromTheSecondPressOn) {
    auto* box = Add<TvxNumberBox>(10, 10, 80, 24);
    box->SetMax(100);
    box->SetValue(50);
    Count(box);
    const TvxPoint c = Centre(box);
    scene.MouseDownAt(mbLeft, c.X, c.Y);
    // This drag belongs to the first press, so a move of 10 to the right leaves the value at 50.
    scene.MouseMoveTo(c.X + 10, c.Y, {ssLeft});
    scene.MouseUpAt(mbLeft, c.X + 10, c.Y);
    EXPECT_FLOAT_EQ(box->Value(), 50);
    EXPECT_EQ(changes, 0);

    scene.MouseDownAt(mbLeft, c.X, c.Y);
    // Each move is measured from the previous point, and the larger of the two distances picks the
    // direction: 4 across against 1 down counts as right.
    scene.MouseMoveTo(c.X + 4, c.Y + 1, {ssLeft}); // right: + HorzIncrement
    EXPECT_TRUE(box->Dragging());
    scene.MouseMoveTo(c.X + 5, c.Y - 6, {ssLeft}); // up: + VertIncrement
    scene.MouseMoveTo(c.X + 2, c.Y - 5, {ssLeft}); // left: - HorzIncrement
    // The moves add 1, add 5 and take off 1, so 50 becomes 55. The distance does not matter: 4
    // pixels and 3 pixels both count as a single horizontal step.
    EXPECT_FLOAT_EQ(box->Value(), 55);
    EXPECT_EQ(changes, 3);
    scene.MouseUpAt(mbLeft, c.X + 2, c.Y - 5);
    EXPECT_FALSE(box->Dragging());
    // The release raises one more change on top of the three moves.
    EXPECT_EQ(changes, 4);
    EXPECT_EQ(box->Text(), "55");
}

TEST_F(NumberBoxesTest, TheSpinBoxStyleGivesItsButtonsAndTheyStepWithinTheLimits) {
    auto* spin = Add<TvxSpinBox>(10, 10, 107, 22);
    ASSERT_NE(spin->MinusButton(), nullptr);
    ASSERT_NE(spin->PlusButton(), nullptr);
    EXPECT_EQ(spin->TextAlign(), vxTextAlignCenter);
    spin->SetValue(9);
    Count(spin);
    spin->PlusButton()->Click();
    // The first click goes from 9 to 10 and this one has to stay at the limit.
    spin->PlusButton()->Click();
    EXPECT_FLOAT_EQ(spin->Value(), 10);
    EXPECT_EQ(spin->Text(), "10");
    EXPECT_EQ(changes, 2);
    // The click gives the focus to the box itself and not to its button.
    EXPECT_EQ(scene.Focused, spin);
    spin->MinusButton()->Click();
    EXPECT_EQ(spin->Text(), "9");
    // Up and Down report every press, also at a limit.
    changes = 0;
    spin->SetValue(0);
    Key(spin, VK_DOWN);
    Key(spin, VK_DOWN);
    EXPECT_FLOAT_EQ(spin->Value(), 0);
    // The counter was reset before SetValue(0), so a count of exactly 2 leaves no room for an
    // event from that call.
    EXPECT_EQ(changes, 2);
}

TEST_F(NumberBoxesTest, ASpinBoxStepsWithFixedDecimalsButCommitsInTheGeneralForm) {
    auto* spin = Add<TvxSpinBox>(10, 10, 107, 22);
    spin->SetValueType(vxValueFloat);
    spin->SetIncrement(0.25f);
    spin->SetValue(1);
    spin->PlusButton()->Click();
    // A step writes two decimals, while the commit below shows 1.5 without the trailing zero.
    EXPECT_EQ(spin->Text(), "1.25");
    spin->SetText("1.5");
    spin->Change();
    EXPECT_EQ(spin->Text(), "1.5");
    spin->SetValueType(vxValueInteger);
    // Switching to whole numbers replaces the quarter step with 1.
    EXPECT_FLOAT_EQ(spin->Increment(), 1);
}

TEST_F(NumberBoxesTest, ASpinBoxTakesATypedValueBeyondMaxUntilTheCommit) {
    auto* spin = Add<TvxSpinBox>(10, 10, 107, 22);
    spin->SetFocus();
    spin->SelectAll();
    Type(spin, U"25");
    EXPECT_EQ(spin->Text(), "25");
    // A number box would keep its last value within the limits here; the spin box takes 25 at once
    // and cuts it to 10 only on Enter.
    EXPECT_FLOAT_EQ(spin->Value(), 25);
    Key(spin, VK_RETURN);
    EXPECT_EQ(spin->Text(), "10");
    EXPECT_FLOAT_EQ(spin->Value(), 10);
}

} // namespace
} // namespace zf
