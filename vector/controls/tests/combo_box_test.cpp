// Combo boxes: the drop-down's height, opening and closing, committing a click or Enter, keys and wheel,
// IndexOf and AddItem, and the string combo box's rebuild.
#include <gtest/gtest.h>

#include "vector/controls/combo_box.h"
#include "vector/controls/tests/controls_fixture.h"
#include "vector/controls/wide_strings.h"

namespace zf {
namespace {

using testing::ControlsTest;

// Exercises combo boxes whose rows live in a list box inside a popup. Opening sizes the popup from
// the rows, and a click or Enter in the list commits the row to the combo, fires its change event
// and closes the popup. Keys and the wheel change the index without opening it. The paint tests
// use the recording canvas to see how the chosen row is drawn inside the closed combo. The fixture
// keeps the combo and a change counter, which its handler raises on each event.
class ComboBoxTest : public ControlsTest {
protected:
    TvxComboBox* combo = nullptr;
    int changes = 0;

    // The handler is attached after the rows are added, so filling the list cannot count as a
    // change.
    TvxComboBox* MakeCombo(int n) {
        combo = Add<TvxComboBox>(20, 20, 100, 22);
        for (int i = 0; i < n; ++i) combo->AddItem("item " + std::to_string(i));
        combo->SetOnChange([this](TObject* S) {
            EXPECT_EQ(S, combo);
            ++changes;
        });
        return combo;
    }
    // Sends a key to the combo and returns what the combo left in it. KeyDown takes the code by
    // reference and sets it to 0 once it has used the key, so 0 means consumed.
    uint16_t Key(uint16_t K, TShiftState Shift = {}) {
        char32_t ch = 0;
        combo->KeyDown(K, ch, Shift);
        return K;
    }
};

TEST_F(ComboBoxTest, DropDownHeightFollowsRowsAndOpeningAgainCloses) {
    MakeCombo(3);
    combo->SetItemHeight(20);
    combo->DropDown();
    TvxPopup* popup = combo->ComboPopup();
    ASSERT_TRUE(popup->IsOpen());
    EXPECT_FLOAT_EQ(popup->Height(), 64) << "3 rows of 20 + 4";
    EXPECT_FLOAT_EQ(popup->Width(), 100);
    EXPECT_FALSE(popup->StaysOpen()) << "only while opening";
    combo->DropDown();
    EXPECT_FALSE(popup->IsOpen()) << "a second DropDown only closes";
    // With no item height of its own, a row takes the combo's height less 4, here 18, and the
    // total is 3 x 18 without the extra 4 of the fixed-height case.
    combo->SetItemHeight(0);
    combo->DropDown();
    EXPECT_FLOAT_EQ(popup->Height(), 54) << "3 x (22 - 4)";
    combo->DropDown();
}

TEST_F(ComboBoxTest, ClickInTheDropDownCommitsTheItem) {
    MakeCombo(4);
    combo->SetItemHeight(20);
    combo->DropDown();
    TvxComboListBox* list = combo->ListBox();
    ASSERT_TRUE(combo->ComboPopup()->IsOpen());
    // The rows need their places before the centre of one can be used as a click point.
    list->Realign();
    TvxListBoxItem* item = list->ItemByIndex(2);
    const TvxPoint p = Centre(item);
    // Confirms that the point hits the row, so a failed commit below cannot be blamed on a missed
    // click. List mouse calls take coordinates local to the list, hence the conversion.
    ASSERT_EQ(list->ItemByPoint(list->AbsoluteToLocal(p).X, list->AbsoluteToLocal(p).Y), item);
    list->MouseDown(mbLeft, {}, list->AbsoluteToLocal(p).X, list->AbsoluteToLocal(p).Y);
    list->MouseUp(mbLeft, {}, list->AbsoluteToLocal(p).X, list->AbsoluteToLocal(p).Y);
    EXPECT_EQ(combo->ItemIndex(), 2);
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(combo->ComboPopup()->IsOpen());
    // Enter commits the list's current item, even the same one again.
    combo->DropDown();
    char32_t ch = 0;
    uint16_t k = 13;
    // The key goes to the list and not to the combo, since the list does the committing while the
    // popup is open.
    list->KeyDown(k, ch, {});
    EXPECT_EQ(combo->ItemIndex(), 2);
    EXPECT_EQ(changes, 2) << "a commit of the current item still fires";
    EXPECT_FALSE(combo->ComboPopup()->IsOpen());
}

TEST_F(ComboBoxTest, KeysAndWheel) {
    MakeCombo(3);
    // Nothing is chosen yet, so the first Down lands on item 0.
    EXPECT_EQ(Key(40), 0);
    EXPECT_EQ(combo->ItemIndex(), 0);
    EXPECT_FALSE(combo->ComboPopup()->IsOpen());
    Key(35);
    EXPECT_EQ(combo->ItemIndex(), 2) << "End goes to the last item";
    // A wheel that only passes over the box goes on to what holds it.
    bool handled = false;
    combo->MouseWheel({}, 120, handled);
    EXPECT_FALSE(handled);
    EXPECT_EQ(combo->ItemIndex(), 2) << "the wheel without the focus changes nothing";
    combo->SetFocus();
    ASSERT_TRUE(combo->IsFocused());
    // A negative delta moves towards the end. The index is already the last, yet the event still
    // counts as handled, so the surrounding control does not scroll instead.
    combo->MouseWheel({}, -120, handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(combo->ItemIndex(), 2) << "the wheel stays on the last item";
    combo->MouseWheel({}, 120, handled);
    EXPECT_EQ(combo->ItemIndex(), 1);
    Key(40, {ssAlt});
    EXPECT_TRUE(combo->ComboPopup()->IsOpen()) << "Alt+Down opens";
    EXPECT_EQ(combo->ItemIndex(), 1);
    combo->KillFocus();
    EXPECT_FALSE(combo->ComboPopup()->IsOpen()) << "losing the focus closes";
    char32_t ch = U'I';
    uint16_t k = 0;
    // Item 1 is current and all three texts start with "i", so landing on 0 shows that the search
    // starts from the top and not after the current row.
    combo->KeyDown(k, ch, {});
    EXPECT_EQ(ch, 0U);
    EXPECT_EQ(combo->ItemIndex(), 0) << "first letter, case ignored";
}

TEST_F(ComboBoxTest, IndexOfIsExactAndAddItemTakesTheComboHeight) {
    MakeCombo(0);
    TvxListBoxItem* item = combo->AddItem("ABC");
    ASSERT_NE(item, nullptr);
    EXPECT_FLOAT_EQ(item->Height(), 16) << "22 - 6";
    // The row is parented to the list's content, not to the combo, so the list lays it out and
    // scrolls it.
    EXPECT_EQ(item->Parent(), combo->ListBox()->Content());
    EXPECT_EQ(combo->IndexOf("abc"), -1);
    EXPECT_EQ(combo->IndexOf("ABC"), 0);
    combo->Clear();
    EXPECT_EQ(combo->Count(), 0);
}

TEST_F(ComboBoxTest, TheCurrentItemIsPaintedInsideTheComboAndLeftAsItWas) {
    MakeCombo(3);
    // Repaints the whole 400 x 300 scene and counts the text calls. The recording is cleared first
    // so that each count covers one paint, and the pending area is emptied afterwards.
    auto texts = [this] {
        scene.Recording()->Calls.clear();
        scene.PendingRects = {{0, 0, 400, 300}};
        scene.PaintRoots();
        scene.PendingRects.clear();
        int n = 0;
        for (const auto& call : scene.Recording()->Calls) n += call.Name == "FillText";
        return n;
    };
    // A baseline without a chosen item, so text drawn by other parts does not matter.
    const int without = texts();
    combo->SetItemIndex(1);
    TvxListBoxItem* item = combo->ListBox()->Selected();
    // The row itself is borrowed for painting inside the combo, so its size, scene and opacity are
    // noted here and must be unchanged afterwards, or the drop-down would show a misplaced row.
    const float w = item->Width(), h = item->Height();
    IvxScene* itemScene = item->Scene();
    EXPECT_EQ(texts(), without + 1) << "the item's text, drawn in the combo's content part";
    EXPECT_FLOAT_EQ(item->Width(), w);
    EXPECT_FLOAT_EQ(item->Height(), h);
    EXPECT_EQ(item->Scene(), itemScene);
    EXPECT_FLOAT_EQ(item->Opacity(), 1);
}

TEST_F(ComboBoxTest, AStringComboPaintsItsCurrentTextInsideItsFrame) {
    auto* sc = Add<TvxStringComboBox>(20, 30, 100, 22);
    for (const char* s : {"Normal", "Multiply"}) sc->Items()->Add(s);
    sc->ApplyResource();
    using Call = testing::TRecordingSceneCanvas::Call;
    auto texts = [this] {
        scene.Recording()->Calls.clear();
        scene.PendingRects = {{0, 0, 400, 300}};
        scene.PaintRoots();
        scene.PendingRects.clear();
        std::vector<Call> found;
        for (const Call& call : scene.Recording()->Calls)
            if (call.Name == "FillText") found.push_back(call);
        return found;
    };
    const size_t without = texts().size();
    sc->SetItemIndex(1);
    const float rowWidth = sc->ListBox()->Selected()->Width();
    const std::vector<Call> found = texts();
    // Checked before the last call is taken, since back() on an empty vector is undefined.
    ASSERT_EQ(found.size(), without + 1) << "the chosen item's text, drawn in the combo";
    // In the combo's content part (inset 2, and 23 on the right for the arrows), not at the scene's origin,
    // and as wide as that part allows, though the closed drop-down never laid out its rows.
    const Call& text = found.back();
    // The content part starts at 20 + 2 = 22 across and 30 + 2 = 32 down, and ends at 20 + 100 -
    // 23 = 97. Its width is 75, so text wider than 60 shows that the row was stretched to fit. The
    // rectangle is relative to the matrix, so its right edge is added to m31.
    EXPECT_GE(text.Matrix.m31, 22);
    EXPECT_LT(text.Matrix.m31, 30);
    EXPECT_FLOAT_EQ(text.Matrix.m32, 32);
    EXPECT_GT(text.Rect.Right - text.Rect.Left, 60);
    EXPECT_LE(text.Matrix.m31 + text.Rect.Right, 20 + 100 - 23);
    EXPECT_FLOAT_EQ(sc->ListBox()->Selected()->Width(), rowWidth) << "the row's own size is given back";
}

TEST_F(ComboBoxTest, StringComboRebuildsKeepingTheIndexQuietly) {
    auto* sc = Add<TvxStringComboBox>(20, 20, 100, 22);
    for (const char* s : {"one", "two", "three"}) sc->Items()->Add(s);
    ASSERT_EQ(sc->Count(), 3);
    EXPECT_FLOAT_EQ(sc->ListBox()->ItemByIndex(0)->Height(), 19);
    sc->SetItemIndex(2);
    int changes = 0;
    sc->SetOnChange([&](TObject*) { ++changes; });
    // Changing one string rebuilds all rows. The index has to survive that, and without an event,
    // because the user chose nothing.
    sc->Items()->SetStrings(2, "THREE");
    EXPECT_EQ(sc->ItemIndex(), 2);
    EXPECT_EQ(sc->ListBox()->ItemByIndex(2)->Text(), "THREE");
    EXPECT_EQ(sc->GetData().AsString(), "THREE");
    // Two strings remain, so index 2 no longer exists and drops to 1.
    sc->Items()->Delete(2);
    EXPECT_EQ(sc->ItemIndex(), 1) << "lowered to the last item";
    EXPECT_EQ(changes, 0);
    // Data written to the combo replaces the current string instead of searching for a match:
    // "two" at index 1 becomes "deux".
    sc->SetData(Variant(std::string("deux")));
    EXPECT_EQ(sc->Items()->Strings(1), "deux");
    // The 19 of the rows was set on the rows themselves and not on the list.
    EXPECT_EQ(sc->ListBox()->ItemHeight(), 0) << "the list's own height stays 0";
}

} // namespace
} // namespace zf
