// The combo track bar (text and drop-down track bar following each other) and the text box whose style
// carries a clear button.
#include <gtest/gtest.h>

#include "platform/lcl/keys.h"
#include "rtl/format_settings.h"
#include "vector/controls/buttons.h"
#include "vector/controls/combo_track.h"
#include "vector/controls/tests/controls_fixture.h"
#include "vector/controls/tracks.h"

namespace zf {
namespace {

using namespace testing;

class ComboTrackTest : public ControlsTest {
protected:
    // Outlives the test body: the boxes commit once more when they lose the focus at the end.
    int changes = 0;

    static void Type(TvxCustomTextBox* b, const std::u32string& s) {
        for (char32_t ch : s) {
            uint16_t key = 0;
            char32_t keyChar = ch;
            b->KeyDown(key, keyChar, {});
        }
    }
    static void Enter(TvxCustomTextBox* b) {
        uint16_t key = VK_RETURN;
        char32_t ch = 0;
        b->KeyDown(key, ch, {});
    }
};

TEST_F(ComboTrackTest, CommittedTextSetsTheValueAndComesBackInTheTrackBarsForm) {
    auto* combo = Add<TvxComboTrackBar>(10, 10, 100, 22);
    combo->SetFrequency(0);
    combo->SetOnChange([this](TObject*) { ++changes; });
    combo->SetFocus();
    combo->SelectAll();
    Type(combo, U"12x.5");
    EXPECT_EQ(combo->Text(), "12.5");
    Enter(combo);
    EXPECT_FLOAT_EQ(combo->Value(), 12.5f);
    EXPECT_FLOAT_EQ(combo->TrackBar()->Value(), 12.5f);
    EXPECT_EQ(combo->Text(), "12.500");
    EXPECT_GE(changes, 1);
    // Beyond Max the track bar limits the value and the text shows the limit.
    combo->SelectAll();
    Type(combo, U"250");
    Enter(combo);
    EXPECT_FLOAT_EQ(combo->Value(), 100);
    EXPECT_EQ(combo->Text(), "100");
    // Text that is no number goes back to the value.
    combo->SelectAll();
    Type(combo, U"-");
    Enter(combo);
    EXPECT_EQ(combo->Text(), "100");
}

TEST_F(ComboTrackTest, MovingTheTrackBarWritesTheTextSelected) {
    auto* combo = Add<TvxComboTrackBar>(10, 10, 100, 22);
    combo->SetFrequency(0.25f);
    combo->SetFocus();
    combo->TrackBar()->SetValue(33.3f);
    EXPECT_EQ(combo->Text(), "33.250");
    EXPECT_EQ(combo->SelText(), "33.250");
}

TEST_F(ComboTrackTest, ANarrowComboDropsDownAPopupAHundredWide) {
    auto* combo = Add<TvxComboTrackBar>(10, 10, 60, 22);
    combo->DropDown();
    EXPECT_TRUE(combo->Popup()->IsOpen());
    EXPECT_FLOAT_EQ(combo->Popup()->Width(), 100);
    EXPECT_FLOAT_EQ(combo->Popup()->Height(), 30);
    EXPECT_FALSE(combo->Popup()->StaysOpen());
    combo->DropDown();
    EXPECT_FALSE(combo->Popup()->IsOpen());
    // Freed while dropped down: the popup goes with it.
    combo->DropDown();
    ASSERT_TRUE(combo->Popup()->IsOpen());
    combo->Free();
}

TEST_F(ComboTrackTest, TheClearButtonEmptiesTheBoxAndReportsOnlyAChange) {
    auto* box = Add<TvxTextBoxClearBtn>(10, 10, 120, 22);
    ASSERT_NE(box->ClearButton(), nullptr);
    // The content leaves room for the button on the right.
    EXPECT_FLOAT_EQ(box->ContentRect().Right, 120 - 23);
    box->SetOnChange([this](TObject*) { ++changes; });
    box->ClearButton()->Click();
    EXPECT_EQ(changes, 0);
    box->SetText("find me");
    box->ClearButton()->Click();
    EXPECT_EQ(box->Text(), "");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(scene.Focused, box);
}

} // namespace
} // namespace zf
