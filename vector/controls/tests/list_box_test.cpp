// The list box: keyboard moves in one and three columns, first-letter search, separators, the OnChange
// sequence of single and multiple selection, selection rectangles, the column and grid layout, scrolling
// the current item into view, check boxes, sorting, removal and drag-and-drop reordering.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vector/controls/check_boxes.h"
#include "vector/controls/list_box.h"
#include "vector/controls/tests/controls_fixture.h"
#include "vector/core/positions.h"

namespace zf {
namespace {

using testing::ControlsTest;

// Items are styled and laid out by the helpers, so most tests here read geometry without painting.
class ListBoxTest : public ControlsTest {
protected:
    // Points to the list made last. A second MakeList in the same test replaces it here, while the
    // earlier one stays in the scene.
    TvxListBox* list = nullptr;
    // The senders of OnChange in the order of the calls. A null entry is a report that no item is
    // current.
    std::vector<TObject*> senders;

    // A list at (10, 10) with items "item 0" .. of the given texts.
    TvxListBox* MakeList(const std::vector<std::string>& texts, float W = 150, float H = 200) {
        list = Add<TvxListBox>(10, 10, W, H);
        for (const std::string& t : texts) {
            auto* item = Create<TvxListBoxItem>(list);
            item->SetText(t);
            list->AddObject(item);
        }
        list->Realign();
        // Items take their style when first painted; these tests do not paint.
        for (int i = 0; i < list->Count(); ++i) list->ItemByIndex(i)->ApplyResource();
        // Attached after the items are in, so building the list leaves no entries in senders.
        list->SetOnChange([this](TObject* S) { senders.push_back(S); });
        return list;
    }
    TvxListBox* MakeNumbered(int n, float W = 150, float H = 200) {
        std::vector<std::string> texts;
        for (int i = 0; i < n; ++i) texts.push_back("item " + std::to_string(i));
        return MakeList(texts, W, H);
    }
    // Sends a key to the list; answers the key code left afterwards (0 when consumed).
    uint16_t Key(uint16_t K, char32_t Ch = 0, TShiftState Shift = {}) {
        list->KeyDown(K, Ch, Shift);
        return K;
    }
    // Sends the click through the scene at the item's centre, so it takes the path of a real one.
    // The item has to lie inside the visible part of the list.
    void ClickItem(int Index, TShiftState Shift = {}) {
        const TvxPoint p = Centre(list->ItemByIndex(Index));
        scene.MouseMoveTo(p.X, p.Y);
        scene.MouseDownAt(mbLeft, p.X, p.Y, Shift);
        scene.MouseUpAt(mbLeft, p.X, p.Y, Shift);
    }
    // Counts the visible clones and not the size of the list, since clones no longer needed may
    // stay there hidden.
    int VisibleClones() {
        int n = 0;
        for (TvxVisualObject* c : list->SelectionClones()) n += c->Visible();
        return n;
    }
};

TEST_F(ListBoxTest, NavigationKeysInThreeColumns) {
    MakeNumbered(10);
    list->SetColumns(3);
    struct Case {
        int From;
        uint16_t Key;
        int To;
    } cases[] = {
        {0, 35, 7},  // End: Count - Columns, not the last item
        {5, 36, 0},  // Home
        {1, 38, 0},  // Up by a row, clamped at 0
        {7, 38, 4},  // Up by a row
        {8, 40, 9},  // Down past the end stops at the last
        {2, 40, 5},  // Down by a row
        {4, 37, 3},  // Left
        {0, 37, 0},  // Left at the first does nothing
        {4, 39, 5},  // Right
        {9, 39, 9},  // Right at the last does nothing
    };
    // Each case sets its own starting item, so the cases do not depend on each other.
    for (const Case& c : cases) {
        list->SetItemIndex(c.From);
        EXPECT_EQ(Key(c.Key), 0) << "consumed even when nothing moved";
        EXPECT_EQ(list->ItemIndex(), c.To) << "from " << c.From << " key " << c.Key;
    }
    EXPECT_EQ(Key(65), 65) << "other keys pass on";

    // Fewer items than columns: End goes to the first item rather than clearing the selection.
    MakeNumbered(2);
    list->SetColumns(3);
    list->SetItemIndex(1);
    // Count - Columns is 2 - 3 = -1 here, which would mean no current item, so the list goes to 0
    // instead.
    Key(35);
    EXPECT_EQ(list->ItemIndex(), 0);
}

// Unlike a filled list, which takes arrow keys even when nothing moves, an empty one hands back
// both the key and the character unchanged.
TEST_F(ListBoxTest, EmptyListIgnoresKeysAndCharacters) {
    MakeList({});
    char32_t ch = U'a';
    uint16_t k = 40;
    list->KeyDown(k, ch, {});
    EXPECT_EQ(k, 40);
    EXPECT_EQ(ch, U'a');
    EXPECT_EQ(list->ItemIndex(), -1);
    EXPECT_TRUE(senders.empty());
}

TEST_F(ListBoxTest, FirstLetterSearchScansFromTheTopAndIgnoresCase) {
    // The empty text comes first, so the search has to step over an item without a first letter.
    // Two items begin with b, which shows that the upper one, at index 2, wins.
    MakeList({"", "apple", "Banana", "berry", "Ärger"});
    char32_t ch = U'b';
    // Key code 0 leaves the character as the only input, so no navigation key can cause the move.
    uint16_t k = 0;
    list->KeyDown(k, ch, {});
    EXPECT_EQ(ch, 0U);
    EXPECT_EQ(list->ItemIndex(), 2);
    ch = U'b';
    list->KeyDown(k, ch, {});
    EXPECT_EQ(list->ItemIndex(), 2) << "scans from the top every time";
    ch = U'ä';
    list->KeyDown(k, ch, {});
    EXPECT_EQ(list->ItemIndex(), 4) << "non-ASCII letters fold too";
    ch = U'z';
    list->KeyDown(k, ch, {});
    EXPECT_EQ(ch, 0U) << "consumed without a match";
    EXPECT_EQ(list->ItemIndex(), 4);
}

TEST_F(ListBoxTest, SeparatorIsLowCannotBeSelectedAndCannotStayCurrent) {
    // The text "-" is what makes an item a separator.
    MakeList({"a", "-", "c"});
    list->SetItemHeight(20);
    TvxListBoxItem* sep = list->ItemByIndex(1);
    ASSERT_TRUE(sep->IsSeparator());
    EXPECT_FLOAT_EQ(sep->Height(), 8);
    // The separator keeps its 8 whatever ItemHeight says, so the content is 20 + 8 + 20 = 48 high
    // and not 60.
    EXPECT_FLOAT_EQ(list->ContentHeight(), 20 + 8 + 20);
    EXPECT_FLOAT_EQ(list->ItemByIndex(2)->Position()->Y(), 28) << "the next row starts below 8";
    sep->SetIsSelected(true);
    EXPECT_FALSE(sep->IsSelected());
    list->SetShowCheckboxes(true);
    ASSERT_NE(sep->CheckBox(), nullptr);
    EXPECT_FALSE(sep->CheckBox()->Visible());
    EXPECT_TRUE(list->ItemByIndex(0)->CheckBox()->Visible());
    list->SetItemIndex(0);
    // Down goes from 0 to index 1, the separator. The list does not skip on to index 2 but ends up
    // without a current item.
    Key(40);
    EXPECT_EQ(list->ItemIndex(), -1) << "moving onto a separator leaves no current item";
}

TEST_F(ListBoxTest, SingleSelectClickPassesThroughMinusOne) {
    MakeNumbered(5);
    ClickItem(2);
    ASSERT_EQ(senders.size(), 1U);
    EXPECT_EQ(senders[0], list->ItemByIndex(2)) << "with no current item: once, with the item";
    EXPECT_TRUE(list->ItemByIndex(2)->IsSelected());
    senders.clear();
    // The change from item 2 to item 4 is reported in two steps, first with null and then with the
    // new item, so a handler has to cope with null.
    ClickItem(4);
    ASSERT_EQ(senders.size(), 2U);
    EXPECT_EQ(senders[0], nullptr);
    EXPECT_EQ(senders[1], list->ItemByIndex(4));
    EXPECT_FALSE(list->ItemByIndex(2)->IsSelected());
    EXPECT_EQ(list->ItemIndex(), 4);
}

// The sender tells the kind of change: the list itself for a changed selection, an item for a new
// current item.
TEST_F(ListBoxTest, MultiSelectCtrlShiftAndTurningItOff) {
    MakeNumbered(6);
    list->SetMultiSelect(true);
    ClickItem(1);
    ASSERT_EQ(senders.size(), 2U) << "SelectRange, then SetItemIndex";
    EXPECT_EQ(senders[0], list);
    EXPECT_EQ(senders[1], list->ItemByIndex(1));
    // Shift selects from the current item 1 to the clicked item 3, both included.
    ClickItem(3, {ssShift});
    for (int i = 0; i < 6; ++i) EXPECT_EQ(list->ItemByIndex(i)->IsSelected(), i >= 1 && i <= 3) << i;
    senders.clear();
    ClickItem(2, {ssCtrl});
    ASSERT_EQ(senders.size(), 1U);
    EXPECT_EQ(senders[0], list);
    EXPECT_FALSE(list->ItemByIndex(2)->IsSelected());
    EXPECT_EQ(list->ItemIndex(), 3) << "Ctrl toggles without moving the current item";
    senders.clear();
    // Turning multiple selection off clears the selected items and the current one, and the last
    // report carries null.
    list->SetMultiSelect(false);
    for (int i = 0; i < 6; ++i) EXPECT_FALSE(list->ItemByIndex(i)->IsSelected()) << i;
    EXPECT_EQ(list->ItemIndex(), -1);
    ASSERT_FALSE(senders.empty());
    EXPECT_EQ(senders.back(), nullptr);
}

TEST_F(ListBoxTest, SelectionRectanglesMergeRunsAndHideWithoutFocus) {
    MakeNumbered(6);
    ASSERT_NE(list->SelectionPart(), nullptr);
    list->SetMultiSelect(true);
    list->SetFocus();
    // Items 1 to 3 form one run, so one rectangle three items high covers them. Taking out item 2
    // below splits it into two runs of one.
    list->SelectRange(list->ItemByIndex(1), list->ItemByIndex(3));
    list->SetItemIndex(3);
    EXPECT_EQ(VisibleClones(), 1) << "three adjacent items give one rectangle";
    TvxVisualObject* clone = list->SelectionClones()[0];
    EXPECT_FLOAT_EQ(clone->Height(), 3 * list->ItemByIndex(1)->Height());
    list->ItemByIndex(2)->SetIsSelected(false);
    EXPECT_EQ(VisibleClones(), 2);
    // A second list takes the focus, since the rectangles depend on whether this one has it.
    auto* other = Add<TvxListBox>(200, 10, 50, 50);
    other->SetFocus();
    EXPECT_FALSE(list->IsFocused());
    list->UpdateSelection();
    EXPECT_EQ(VisibleClones(), 0) << "hidden while unfocused";
    // The selection was only hidden and not lost: both rectangles return with the focus, without a
    // call to UpdateSelection.
    list->SetFocus();
    EXPECT_EQ(VisibleClones(), 2);
}

TEST_F(ListBoxTest, ColumnsLayoutAndItemWidth) {
    MakeNumbered(7);
    // Values below 1 are raised to 1, which keeps the column count usable as a divisor.
    for (int v : {0, -3}) {
        list->SetColumns(v);
        EXPECT_EQ(list->Columns(), 1) << v;
    }
    // The width is read from the styled content, because the frame takes a part of the list's 150.
    const float vw = list->StyleContent()->Width();
    list->SetItemHeight(20);
    for (int i = 0; i < 7; ++i) {
        EXPECT_FLOAT_EQ(list->ItemByIndex(i)->Position()->Y(), 20.0f * i) << i;
        EXPECT_FLOAT_EQ(list->ItemByIndex(i)->Width(), vw) << i;
    }
    list->SetColumns(3);
    // With three columns item 5 falls into column 5 % 3 = 2 and row 5 / 3 = 1, so it sits at two
    // thirds of the width and 20 down. Seven items need three rows, 60 in all.
    TvxListBoxItem* item5 = list->ItemByIndex(5);
    EXPECT_FLOAT_EQ(item5->Position()->X(), 2 * vw / 3);
    EXPECT_FLOAT_EQ(item5->Position()->Y(), 20);
    EXPECT_FLOAT_EQ(list->Content()->Height(), 60) << "three rows";
    // ItemWidth 50 in a 175-wide viewport gives three columns.
    list->SetColumns(1);
    // The frame's share, Width - vw, is added back so that the viewport is exactly 175 wide. Then
    // 175 / 50 = 3.5 gives three columns, and item 4 in column 1 sits at 50: the items keep their
    // width and are not stretched to a third.
    list->SetWidth(175 + (list->Width() - vw));
    list->SetItemWidth(50);
    EXPECT_FLOAT_EQ(list->StyleContent()->Width(), 175);
    EXPECT_EQ(list->Columns(), 3);
    EXPECT_FLOAT_EQ(list->ItemByIndex(4)->Position()->X(), 50);
}

// The list scrolls just far enough. Going down, the item's lower edge meets the viewport's: 30 *
// 19 = 570 less the viewport. Going up, its upper edge does: 3 * 19 = 57.
TEST_F(ListBoxTest, CurrentItemIsScrolledIntoView) {
    MakeNumbered(30, 150, 100);
    // Without this the scroll bar could still be moving when its value is compared.
    list->SetAnimated(false);
    list->SetItemHeight(19);
    TvxScrollBar* v = list->VScrollBar();
    ASSERT_TRUE(v && v->Visible());
    list->SetItemIndex(29);
    const float viewport = list->StyleContent()->Height();
    EXPECT_FLOAT_EQ(v->Value(), 30 * 19 - viewport) << "the last item's bottom edge at the viewport's bottom";
    list->SetItemIndex(3);
    EXPECT_FLOAT_EQ(v->Value(), 3 * 19) << "the item's top edge at the viewport's top";
}

TEST_F(ListBoxTest, CheckBoxOfAnItemChecksSelectsAndReports) {
    MakeNumbered(3);
    list->SetShowCheckboxes(true);
    TvxObject* checked = nullptr;
    list->SetOnChangeCheck([&](TObject* S) { checked = dynamic_cast<TvxObject*>(S); });
    TvxListBoxItem* item = list->ItemByIndex(1);
    ASSERT_NE(item->CheckBox(), nullptr);
    EXPECT_FALSE(item->CheckBox()->HitTest()) << "the list, not the box, takes the mouse";
    // Checking the box reaches the item, raises OnChangeCheck with the item as sender and makes it
    // current. Further down the item is set and the box follows, so the two stay equal both ways.
    item->CheckBox()->SetIsChecked(true);
    EXPECT_TRUE(item->IsChecked());
    EXPECT_EQ(checked, item);
    EXPECT_EQ(list->ItemIndex(), 1);
    item->SetIsChecked(false);
    EXPECT_FALSE(item->CheckBox()->IsChecked());
}

TEST_F(ListBoxTest, SortedUsesTextOrOnCompare) {
    MakeList({"pear", "Apple", "fig"});
    list->SetSorted(true);
    auto texts = [this] {
        std::string r;
        for (int i = 0; i < list->Count(); ++i) r += list->ItemByIndex(i)->Text() + ",";
        return r;
    };
    EXPECT_EQ(texts(), "Apple,fig,pear,");
    // Orders by length, which gives 3, 4 and 5 for fig, pear and Apple. The sizes are cast first
    // because subtracting unsigned values would wrap around instead of going negative.
    list->SetOnCompare([](TvxListBoxItem* a, TvxListBoxItem* b) {
        return static_cast<int>(a->Text().size()) - static_cast<int>(b->Text().size());
    });
    // The new comparison is set on a list already sorted, and Realign puts the items in the new
    // order.
    list->Realign();
    EXPECT_EQ(texts(), "fig,pear,Apple,");
}

TEST_F(ListBoxTest, RemovingAnItemAboveTheCurrentOneKeepsTheCurrentItem) {
    MakeNumbered(5);
    list->SetItemIndex(3);
    senders.clear();
    TvxListBoxItem* current = list->Selected();
    // The items below move up by one, so the index goes from 3 to 2 while the current item stays
    // the same object.
    list->ItemByIndex(1)->Free();
    EXPECT_EQ(list->ItemIndex(), 2);
    EXPECT_EQ(list->Selected(), current);
    EXPECT_TRUE(senders.empty()) << "the removal hook fires nothing";
    // The list's data is the text of its current item. Setting it renames that item, and without a
    // current item it reads as empty.
    EXPECT_EQ(list->GetData().AsString(), "item 3");
    list->SetData(Variant(std::string("renamed")));
    EXPECT_EQ(current->Text(), "renamed");
    list->Clear();
    EXPECT_EQ(list->Count(), 0);
    EXPECT_EQ(list->ItemIndex(), -1);
    EXPECT_EQ(list->GetData().AsString(), "");
}

TEST_F(ListBoxTest, DroppingAnItemOnAnotherSwapsThem) {
    MakeNumbered(4);
    list->SetAllowDrag(true);
    list->SetItemIndex(0);
    // Item 0 was made current on the line before, because the drag starts from a press on the item
    // that is already current.
    ClickItem(0);
    ASSERT_EQ(scene.Dragged, list->ItemByIndex(0)) << "a press on the current item starts the drag";
    TvxListBoxItem* a = list->ItemByIndex(0);
    TvxListBoxItem* b = list->ItemByIndex(2);
    TvxDragObject data;
    data.Source = a;
    bool accept = false;
    list->DragOver(data, Centre(a), accept);
    EXPECT_FALSE(accept) << "not onto the current item";
    list->DragOver(data, Centre(b), accept);
    EXPECT_TRUE(accept);
    std::vector<TvxListBoxItem*> change;
    list->SetOnDragChange([&](TvxListBoxItem* s, TvxListBoxItem* d, bool) { change = {s, d}; });
    // The two items change places: 0 and 2 are swapped and item 1 stays, unlike a header drop,
    // which shifts the items between. The current index goes along to 2.
    list->DragDrop(data, Centre(b));
    EXPECT_EQ(change, (std::vector<TvxListBoxItem*>{a, b}));
    EXPECT_EQ(list->ItemByIndex(2), a);
    EXPECT_EQ(list->ItemByIndex(0), b);
    EXPECT_EQ(list->Selected(), a) << "ItemIndex follows the current item";
    // A source that is not an item of this list is left to the handlers.
    auto foreign = MakeOwned<TvxListBoxItem>();
    // The foreign item belongs to no list, so the drop raises no OnDragChange and the order stays
    // as it was.
    data.Source = foreign.get();
    change.clear();
    list->DragDrop(data, Centre(b));
    EXPECT_TRUE(change.empty());
    EXPECT_EQ(list->ItemByIndex(0), b);
}

TEST_F(ListBoxTest, AlternatingRowsStripeEveryOddRowAcrossTheViewport) {
    MakeNumbered(6);
    list->SetItemHeight(20);
    list->SetAlternatingRowBackground(true);
    // Drops the calls recorded before, so that only the coming paint is searched for stripes.
    scene.Recording()->Calls.clear();
    // Marks the area to paint, large enough to hold the whole list, and is emptied again
    // afterwards.
    scene.PendingRects = {{0, 0, 400, 300}};
    scene.PaintRoots();
    scene.PendingRects.clear();
    // A stripe is recognised by its size, a fill as wide as the viewport and 20 high, which
    // separates it from the other fills of the paint. Its top is the row number times 20.
    const float w = list->StyleContent()->Width();
    std::vector<float> stripes;
    for (const auto& call : scene.Recording()->Calls)
        if (call.Name == "FillRect" && call.Rect.Right - call.Rect.Left == w && call.Rect.Bottom - call.Rect.Top == 20)
            stripes.push_back(call.Rect.Top);
    EXPECT_EQ(stripes, (std::vector<float>{20, 60, 100})) << "rows 1, 3 and 5";
}

TEST_F(ListBoxTest, HorizontalStripPlacesItemsSideBySide) {
    // Built by hand, since MakeList makes the vertical kind. This list therefore has no OnChange
    // handler.
    list = Add<TvxHorzListBox>(10, 10, 200, 60);
    for (int i = 0; i < 4; ++i) {
        auto* item = Create<TvxListBoxItem>(list);
        list->AddObject(item);
        item->SetWidth(30 + 10 * i);
    }
    list->Realign();
    // Each item starts where the widths before it end: 30, 40, 50 and 60 give 0, 30, 70 and 120.
    // Across the strip the items fill the viewport's height.
    float x = 0;
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(list->ItemByIndex(i)->Position()->X(), x) << i;
        EXPECT_FLOAT_EQ(list->ItemByIndex(i)->Height(), list->StyleContent()->Height()) << i;
        x += 30 + 10 * i;
    }
}

} // namespace
} // namespace zf
