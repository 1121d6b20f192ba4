// The combo text box: the drop-down's size, rebuilding its list once per update, choosing an entry (text,
// selection, one OnChange and no pending change), read-only first-letter jumps, and the list's commit.
#include <gtest/gtest.h>

#include <string>

#include "vector/controls/combo_box.h"
#include "vector/controls/combo_text_box.h"
#include "vector/controls/tests/controls_fixture.h"
#include "vector/controls/wide_strings.h"
#include "vector/scene/markup_text.h"

namespace zf {
namespace {

using testing::ControlsTest;

// Tests an editable box joined to a drop-down list built from its strings. Changed strings rebuild
// the rows, at once or after an update, and choosing a row writes its text into the box and fires
// the change event. The fixture counts those events, and row pointers show whether a rebuild took
// place.
class ComboTextBoxTest : public ControlsTest {
protected:
    TvxComboTextBox* box = nullptr;
    int changes = 0;
    void MakeBox(int n) {
        box = Add<TvxComboTextBox>(20, 20, 120, 22);
        for (int i = 0; i < n; ++i) box->Items()->Add("entry " + std::to_string(i));
        box->SetOnChange([this](TObject*) { ++changes; });
    }
};

TEST_F(ComboTextBoxTest, DropDownHeightComesFromTheItemsAndWidthFromTheWidestString) {
    MakeBox(30);
    box->SetDropDownCount(3);
    box->DropDown();
    ASSERT_TRUE(box->ComboPopup()->IsOpen());
    // All 30 rows of 19 plus 4 give 574, although the count is limited to 3.
    EXPECT_FLOAT_EQ(box->ComboPopup()->Height(), 30 * 19 + 4) << "DropDownCount has no say while ItemHeight is set";
    EXPECT_FLOAT_EQ(box->ComboPopup()->Width(), 120);
    box->DropDown();
    EXPECT_FALSE(box->ComboPopup()->IsOpen());
    const std::string wide = "a string far wider than the box it drops down from";
    box->Items()->Add(wide);
    // Clearing the row height brings the count into play: 3 rows of 22 - 4 = 18 give 54.
    box->ListBox()->SetItemHeight(0);
    box->DropDown();
    EXPECT_FLOAT_EQ(box->ComboPopup()->Width(), 10 + vxTextWidth(wide, box->Font(), vxNormal));
    EXPECT_FLOAT_EQ(box->ComboPopup()->Height(), 3 * (22 - 4));
    box->DropDown();
}

TEST_F(ComboTextBoxTest, UpdatesRebuildOnceAndAnIndexInsideOneMeansTheNewStrings) {
    MakeBox(2);
    ASSERT_EQ(box->Count(), 2);
    box->BeginUpdate();
    box->Items()->Add("new a");
    box->Items()->Add("new b");
    EXPECT_EQ(box->Count(), 2) << "not rebuilt while updating";
    // Index 3 does not exist among the two old rows, so the box has to rebuild in the middle of
    // the update before it can choose.
    box->SetItemIndex(3);
    EXPECT_EQ(box->Count(), 4) << "rebuilt first";
    EXPECT_EQ(box->Text(), "new b");
    TvxListBoxItem* kept = box->ListBox()->ItemByIndex(0);
    box->EndUpdate();
    // A rebuild would have replaced the row objects, so an unchanged pointer shows that EndUpdate
    // had nothing left to do.
    EXPECT_EQ(box->ListBox()->ItemByIndex(0), kept) << "not rebuilt again at the end";
}

TEST_F(ComboTextBoxTest, ChoosingAnEntryReplacesAndSelectsTheTextWithoutAPendingChange) {
    MakeBox(3);
    box->SetFocus();
    box->SetText("typed");
    box->SetItemIndex(1);
    EXPECT_EQ(box->Text(), "entry 1");
    EXPECT_EQ(box->SelText(), "entry 1");
    EXPECT_EQ(changes, 1);
    // A change still pending here would fire a second time when the box loses the focus.
    EXPECT_FALSE(box->NeedChange());
    box->KillFocus();
    EXPECT_EQ(changes, 1) << "focus loss commits nothing more";
    // The list's click commits through the box.
    box->DropDown();
    TvxComboListBox* list = box->ListBox();
    list->Realign();
    const TvxPoint p = list->AbsoluteToLocal(Centre(list->ItemByIndex(2)));
    list->MouseDown(mbLeft, {}, p.X, p.Y);
    list->MouseUp(mbLeft, {}, p.X, p.Y);
    EXPECT_EQ(box->Text(), "entry 2");
    EXPECT_EQ(changes, 2);
    EXPECT_FALSE(box->ComboPopup()->IsOpen());
}

TEST_F(ComboTextBoxTest, ReadOnlyJumpsByFirstLetterEditableTakesTheCharacter) {
    MakeBox(0);
    for (const char* s : {"apple", "Banana", "cherry"}) box->Items()->Add(s);
    box->SetFocus();
    box->SetReadOnly(true);
    char32_t ch = U'b';
    // Key code 0 marks a plain character, so the box must act on ch alone.
    uint16_t key = 0;
    box->KeyDown(key, ch, {});
    EXPECT_EQ(box->ItemIndex(), 1);
    EXPECT_EQ(box->Text(), "Banana");
    key = 40;
    box->KeyDown(key, ch, {});
    EXPECT_EQ(key, 0);
    EXPECT_EQ(box->ItemIndex(), 2);
    // Already on the last row: the key is used up without wrapping round to the first.
    key = 40;
    box->KeyDown(key, ch, {});
    EXPECT_EQ(key, 0) << "consumed at the end too";
    EXPECT_EQ(box->ItemIndex(), 2);
    box->SetReadOnly(false);
    box->SetText("");
    ch = U'c';
    key = 0;
    // Editable again, the box inserts the letter as text and does not complete it to "cherry".
    box->KeyDown(key, ch, {});
    EXPECT_EQ(box->Text(), "c");
    EXPECT_EQ(box->ItemIndex(), 2) << "typing does not choose";
}

} // namespace
} // namespace zf
