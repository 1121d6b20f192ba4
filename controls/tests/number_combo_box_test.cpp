// The number combo box: presets follow the value (also truncated), typed values do not move the list,
// picking presets (limited values, whole numbers only), the unit shown after the number, opening by a
// click beside the text, and the height of the list.
#include <gtest/gtest.h>

#include "controls/number_combo_box.h"
#include "controls/unit_services.h"
#include "vector/controls/combo_box.h"
#include "vector/controls/popups.h"
#include "vector/controls/tests/controls_fixture.h"
#include "vector/controls/wide_strings.h"

namespace zf {
namespace {

// Puts a number box with a preset list through its ways of changing: setting the value in code,
// key steps, typing, and picking from the list. The value, the text and the selected row are
// separate states, and the tests check which of them follow a change and which stay. Each test
// starts with limits 5 to 300 and sixteen whole-number presets, and the popup is closed before the
// fixture is torn down.
class NumberComboTest : public testing::ControlsTest {
protected:
    static void SetUpTestSuite() {
        testing::StartControlsKit();
        ControlSetInit();
    }
    TvxNumberComboBox* combo = nullptr;
    int changes = 0;
    void SetUp() override {
        ControlsTest::SetUp();
        combo = Add<TvxNumberComboBox>(20, 20, 80, 22);
        combo->SetMin(5);
        combo->SetMax(300);
        combo->DropDownPopup()->SetPopupMode(1);
        for (int size : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
            combo->Items()->Add(std::to_string(size));
        // Set last, so the limits and presets filled in above do not count as changes.
        combo->SetOnChange([this](TObject*) { ++changes; });
    }
    void TearDown() override {
        combo->DropDownPopup()->ClosePopup();
        ControlsTest::TearDown();
    }
    std::string Selected() {
        TvxListBoxItem* item = combo->ListBox()->Selected();
        return item ? item->Text() : "(none)";
    }
    // Control keys are passed by code alone; typed characters come with code 0 and the character.
    void Key(uint16_t k, char32_t c = 0) {
        combo->KeyDown(k, c, {});
    }
};

TEST_F(NumberComboTest, SteppingAndScriptsSelectTheMatchingPresetTypingDoesNot) {
    ASSERT_EQ(combo->Count(), 16);
    combo->SetValue(15);
    EXPECT_EQ(Selected(), "(none)");
    // 15 lies between the presets 14 and 16, so nothing was selected. This step up reaches 16 and
    // selects it; the next one gives 17, which is no preset, and clears the selection.
    Key(38);
    EXPECT_FLOAT_EQ(combo->Value(), 16);
    EXPECT_EQ(Selected(), "16");
    Key(38);
    EXPECT_EQ(Selected(), "(none)");
    combo->SetValue(16.7f);
    EXPECT_EQ(Selected(), "16") << "truncated to a whole number";
    // Typed and committed with Enter: the value changes, the list stays where it was.
    combo->SetMin(0); // the box limits every keystroke: "2" would become 5
    combo->SetFocus();
    // With the whole text selected, the first digit replaces the old 16.7 instead of being added
    // to it.
    combo->SelectAll();
    Key(0, U'2');
    Key(0, U'4');
    EXPECT_EQ(combo->Text(), "24");
    Key(13);
    EXPECT_FLOAT_EQ(combo->Value(), 24);
    EXPECT_EQ(Selected(), "16");
}

TEST_F(NumberComboTest, PickingAPresetSetsTheLimitedValueAndTells) {
    combo->SetMax(30);
    combo->DropDown();
    ASSERT_TRUE(combo->DropDownPopup()->IsOpen());
    // Reset after opening, so that the count below covers the pick alone.
    changes = 0;
    combo->ListBox()->SetItemIndex(13); // "36"
    EXPECT_FLOAT_EQ(combo->Value(), 30);
    EXPECT_EQ(combo->Text(), "30");
    EXPECT_GE(changes, 1);
    // ItemIndex from outside: the text follows a valid index, an index past the end moves only the list.
    combo->DropDownPopup()->ClosePopup();
    combo->SetItemIndex(2);
    EXPECT_EQ(combo->Text(), "10");
    // The last valid index is 15, so text and value stay at the 10 picked before.
    combo->SetItemIndex(40);
    EXPECT_EQ(combo->Text(), "10");
    EXPECT_FLOAT_EQ(combo->Value(), 10);
}

TEST_F(NumberComboTest, APresetThatIsNoWholeNumberIsRefused) {
    combo->Items()->Clear();
    for (const char* s : {"12", "1.5", "big"}) combo->Items()->Add(s);
    combo->SetValue(12);
    int invalid = 0;
    combo->SetOnInvalidValue([&](TObject* s) {
        EXPECT_EQ(s, combo);
        ++invalid;
    });
    combo->DropDown();
    // "1.5" is a number but not a whole one, so it is refused just like "big" and the value stays
    // 12.
    combo->ListBox()->SetItemIndex(1);
    EXPECT_EQ(invalid, 1);
    EXPECT_FLOAT_EQ(combo->Value(), 12);
    // Without a handler the set's information message says so.
    std::vector<std::string> shown;
    auto saved = vxShowInformation();
    vxShowInformation() = [&](const std::string& t) { shown.push_back(t); };
    combo->SetOnInvalidValue(nullptr);
    combo->ListBox()->SetItemIndex(2);
    // The hook is shared state and the lambda refers to a local vector, so the old function goes
    // back before this test ends.
    vxShowInformation() = saved;
    EXPECT_EQ(shown, std::vector<std::string>{"No valid value"});
    EXPECT_FLOAT_EQ(combo->Value(), 12);
}

TEST_F(NumberComboTest, TheUnitShowsAfterTheNumberAndComesBack) {
    combo->SetUnitOfMeasure(" pt");
    EXPECT_EQ(combo->SuffixText(), " pt");
    EXPECT_EQ(combo->ListBox()->ItemByIndex(0)->TextSuffix(), " pt");
    combo->SetShowUOMinCombo(false);
    EXPECT_EQ(combo->SuffixText(), "");
    // The unit is not set again here: switching the display off hides it in the box but does not
    // forget it.
    combo->SetShowUOMinCombo(true);
    EXPECT_EQ(combo->SuffixText(), " pt");
    EXPECT_EQ(combo->Text().find("pt"), std::string::npos) << "not part of the text";
}

TEST_F(NumberComboTest, AClickBesideTheTextOpensAndClosesTheList) {
    int before = 0;
    combo->SetOnBeforeDropDown([&](TObject*) { ++before; });
    const TvxRect content = combo->ContentRect();
    // Picks the last unit of the box's width if the content ends before it, for example x = 79 in
    // a box 80 wide; -1 means there is no such spot.
    const float x = content.Right < combo->Width() - 1 ? combo->Width() - 1 : -1;
    if (x < 0) GTEST_SKIP() << "the style's content part covers the whole box";
    combo->MouseDown(mbLeft, {ssLeft}, x, 10);
    combo->MouseUp(mbLeft, {}, x, 10);
    EXPECT_TRUE(combo->DropDownPopup()->IsOpen());
    EXPECT_EQ(before, 1);
    // Closing already happens on the press, without a release.
    combo->MouseDown(mbLeft, {ssLeft}, x, 10);
    EXPECT_FALSE(combo->DropDownPopup()->IsOpen());
}

TEST_F(NumberComboTest, TheListIsAsHighAsItsRowsAndEmptyItIsFourHigh) {
    combo->DropDown();
    // Sixteen rows of 19 plus 4 make 308; with no rows just the 4 remain, as checked at the end.
    EXPECT_FLOAT_EQ(combo->DropDownPopup()->Height(), 16 * 19 + 4);
    EXPECT_FLOAT_EQ(combo->DropDownPopup()->Width(), 80);
    combo->DropDown();
    EXPECT_FALSE(combo->DropDownPopup()->IsOpen());
    combo->Items()->Clear();
    combo->DropDown();
    EXPECT_TRUE(combo->DropDownPopup()->IsOpen());
    EXPECT_FLOAT_EQ(combo->DropDownPopup()->Height(), 4);
}

} // namespace
} // namespace zf
