// The set's list and its rows: row kinds and their states, the row layout in columns, the highlight, the
// selection model (single and multiple, ranges, anchors, keys, type-ahead, mouse tracking) and swapping
// rows by drag and drop.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "controls/mac_list_box.h"
#include "rtl/exceptions.h"
#include "rtl/enum_info.h"
#include "rtl/memory_stream.h"
#include "rtl/string_utils.h"
#include "vector/controls/check_boxes.h"
#include "vector/controls/combo_box.h"
#include "vector/controls/tests/controls_fixture.h"
#include "vector/core/brush.h"
#include "vector/scene/shapes.h"
#include "vector/scene/text_object.h"

namespace zf {
namespace {

// Virtual key codes as KeyDown takes them in its key argument. A typed character travels in the
// separate character argument with the key at 0, as the type-ahead test does.
constexpr uint16_t kEnd = 35, kHome = 36, kLeft = 37, kUp = 38, kRight = 39, kDown = 40;

// Fixture shared by the tests below. A test builds its list with MakeList or MakeNumbered, drives
// it through the scene's mouse calls or directly through KeyDown, DragOver and DragDrop, and
// compares the outcome through Selection, VisibleHighlights and the two counters.
class MacListBoxTest : public testing::ControlsTest {
protected:
    // The list made last; null until MakeList runs. A test that builds a second list first removes
    // the old one from root and frees it, because MakeList merely overwrites this pointer.
    TvxMacListBox* list = nullptr;
    // Counts OnChange since the list was built, including changes made by a test's own set-up.
    // Tests therefore set it to 0 just before the step they measure.
    int changes = 0;
    int selectionChanges = 0;

    // A list at (10, 10) with rows of the given texts, made as AddItem makes them (clicks reach the list).
    TvxMacListBox* MakeList(const std::vector<std::string>& texts, float W = 150, float H = 200) {
        list = Add<TvxMacListBox>(10, 10, W, H);
        // Applying the resource at once gives the row its style parts, so a test can ask for
        // TextPart() or Checkbox() straight away.
        for (const std::string& text : texts) list->AddItem(text)->ApplyResource();
        list->Realign();
        // The handlers are attached after the rows are added and laid out, so nothing raised while
        // building the list reaches the counters.
        list->SetOnChange([this](TObject* S) {
            EXPECT_EQ(S, list);
            ++changes;
        });
        list->SetOnSelectionChanged([this](TObject*) { ++selectionChanges; });
        return list;
    }
    // The text records the index a row started with, so a test can still tell rows apart by text
    // after they have changed places. With n = 0 the list is empty.
    TvxMacListBox* MakeNumbered(int n, float W = 150, float H = 200) {
        std::vector<std::string> texts;
        for (int i = 0; i < n; ++i) texts.push_back("row " + std::to_string(i));
        return MakeList(texts, W, H);
    }
    // Looks the row up anew on each call. After a sort, swap or removal the same index can give
    // another row, so tests that follow one particular row keep its pointer instead.
    TvxMacListBoxItem* Row(int i) { return list->RowByIndex(i); }
    // The indices of the selected rows, "1,2,3"; "" for none.
    std::string Selection() {
        // Asks the rows themselves instead of the list's SelectedItems(), so the result reflects
        // the state each row holds.
        std::string s;
        for (int i = 0; i < list->Count(); ++i)
            if (Row(i)->IsSelected()) s += (s.empty() ? "" : ",") + std::to_string(i);
        return s;
    }
    // A full click through the scene, which decides whether the row or the list receives it. The
    // point is taken once at the start, so the release lands where the press did even if the press
    // moves rows.
    void Press(int i, TShiftState Shift = {}) {
        const TvxPoint p = Centre(Row(i));
        scene.MouseMoveTo(p.X, p.Y);
        scene.MouseDownAt(mbLeft, p.X, p.Y, Shift);
        scene.MouseUpAt(mbLeft, p.X, p.Y, Shift);
    }
    // Sends a key; answers what is left of it (0 when consumed).
    uint16_t Key(uint16_t K, TShiftState Shift = {}) {
        // KeyDown takes key and character by reference and zeroes what it consumes; K is this
        // function's own copy, so returning it tells what is left. A character of 0 keeps
        // type-ahead out of the key tests.
        char32_t ch = 0;
        list->KeyDown(K, ch, Shift);
        return K;
    }
    int VisibleHighlights() {
        int n = 0;
        // Adds 1 for each visible copy, so copies that exist but are hidden do not count.
        for (TvxVisualObject* copy : list->SelectionCopies()) n += copy->Visible();
        return n;
    }
    // DragOver and DragDrop expect a point in the list's own coordinates, while Centre gives one
    // in the scene's.
    TvxPoint InList(TvxVisualObject* o) { return list->AbsoluteToLocal(Centre(o)); }
};

// --- the row ------------------------------------------------------------------------------------------------

TEST_F(MacListBoxTest, ANewRowIsASelectableTextRowAndOtherKindsRefuseSelection) {
    MakeNumbered(3);
    TvxMacListBoxItem* row = Row(1);
    EXPECT_EQ(row->ItemStyle(), lisText);
    EXPECT_FLOAT_EQ(row->Height(), 19);
    EXPECT_EQ(row->TextAlign(), vxTextAlignNear);
    EXPECT_EQ(row->FontFill()->Color(), "#FFCCCCCC");
    row->SetIsSelected(true);
    EXPECT_TRUE(row->IsSelected());
    EXPECT_EQ(list->ItemIndex(), 1) << "selecting a row of a single-select list makes it current";

    // Through the setter even lisText refuses selection; writing HideSelection False afterwards undoes that.
    TvxMacListBoxItem* other = Row(2);
    other->SetItemStyle(lisRoundBox);
    other->SetItemStyle(lisText);
    EXPECT_TRUE(other->HideSelection());
    other->SetIsSelected(true);
    EXPECT_FALSE(other->IsSelected());
    other->SetHideSelection(false);
    other->SetIsSelected(true);
    EXPECT_TRUE(other->IsSelected());

    // Selectable is the expected answer to SetIsSelected(true) on a row that belongs to no list,
    // so the style alone decides the result.
    struct Case {
        TvxMacListBoxItemStyle Style;
        bool Selectable;
    };
    for (const Case& c : {Case{lisCheck, false}, Case{lisInput, false}, Case{lisSimpleInput, false},
                          Case{lisCombo, false}, Case{lisDivider, false}, Case{lisArrowLeft, true},
                          Case{lisRoundBox, true}, Case{lisSpin, true}}) {
        // The row is released from its owning pointer, so the Free at the end of the loop body is
        // what destroys it.
        auto* item = MakeOwned<TvxMacListBoxItem>().release();
        item->SetItemStyle(c.Style);
        item->SetIsSelected(true);
        EXPECT_EQ(item->IsSelected(), c.Selectable) << GetEnumName(c.Style);
        item->Free();
    }
}

TEST_F(MacListBoxTest, ADividerIsTwelveHighWithoutTextAndPaintsTwoLines) {
    MakeNumbered(2);
    TvxMacListBoxItem* divider = Row(1);
    divider->SetItemStyle(lisDivider);
    // The style change replaces the 19 units of a new text row, which is why a divider shortens
    // the layout below it.
    EXPECT_FLOAT_EQ(divider->Height(), 12);
    EXPECT_EQ(divider->GetText(), "");
    divider->SetText("ignored");
    EXPECT_EQ(divider->GetText(), "");
    EXPECT_EQ(divider->Text(), "");
    // Drops the calls recorded so far, so the fills counted below come from the one Paint that
    // follows.
    scene.Recording()->Calls.clear();
    divider->Paint();
    std::vector<TvxRect> fills;
    for (const auto& call : scene.Recording()->Calls)
        if (call.Name == "FillRect") fills.push_back(call.Rect);
    ASSERT_EQ(fills.size(), 2u);
    // The dark line starts at half the height, 12 / 2 = 6, and is 0.75 thick. It stops one unit
    // short of the row's left and right edges.
    EXPECT_FLOAT_EQ(fills[0].Top, 6);
    EXPECT_FLOAT_EQ(fills[0].Bottom, 6.75f);
    EXPECT_FLOAT_EQ(fills[1].Top, 7) << "the light line lies one below the dark one";
    EXPECT_FLOAT_EQ(fills[0].Left, 1);
    EXPECT_FLOAT_EQ(fills[0].Right, divider->Width() - 1);
}

TEST_F(MacListBoxTest, CheckingRaisesCheckChangedThenChangeOnceAndTheCheckPartFollows) {
    MakeNumbered(1);
    TvxMacListBoxItem* row = Row(0);
    std::vector<std::string> events;
    // Both handlers are in place before the style changes. The exact comparison below therefore
    // also shows that becoming a check row raises neither event.
    row->SetOnCheckChanged([&](TObject*) { events.push_back("check"); });
    row->SetOnChange([&](TObject*) { events.push_back("change"); });
    row->SetItemStyle(lisCheck);
    ASSERT_NE(row->Checkbox(), nullptr);
    EXPECT_TRUE(row->Checkbox()->Visible());
    EXPECT_EQ(row->GetEditor(), row->Checkbox());
    row->SetIsChecked(true);
    EXPECT_TRUE(row->Checkbox()->IsChecked());
    // Setting the value the row already has must raise nothing, so the expected list still holds
    // one pair of events.
    row->SetIsChecked(true);
    EXPECT_EQ(events, (std::vector<std::string>{"check", "change"}));
    // The list box can hide every row's check box.
    list->SetShowCheckboxes(false);
    EXPECT_FALSE(row->Checkbox()->Visible());
    list->SetShowCheckboxes(true);
    EXPECT_TRUE(row->Checkbox()->Visible());
    // A styled text row moved into the list shows no check box; a check row moved out keeps its box.
    TvxMacListBoxItem* text = list->AddItem("text");
    text->ApplyResource();
    ASSERT_NE(text->Checkbox(), nullptr);
    // Taking the row out and adding it to the list again runs the code for a row entering a list,
    // which is where its check box gets hidden.
    list->Content()->RemoveObject(text);
    list->AddObject(text);
    EXPECT_FALSE(text->Checkbox()->Visible());
    // With the boxes hidden by the list, a visible box after the removal shows that the row no
    // longer follows the list's setting.
    list->SetShowCheckboxes(false);
    list->Content()->RemoveObject(row);
    EXPECT_TRUE(row->Checkbox()->Visible());
    // The row lost its parent when it left the list; root becomes its new one.
    root->AddObject(row);
}

// A click on a check row's box in a single-select list: the row is toggled and reports it, and the list's
// current row is dropped because the check row cannot stay current.
TEST_F(MacListBoxTest, ClickingACheckBoxLeavesNoCurrentRowAndRaisesChangeThenChangeCheck) {
    MakeNumbered(3);
    TvxMacListBoxItem* row = Row(2);
    // Rows made by AddItem let clicks through to the list. Here the row has to take part in hit
    // testing for the click to reach its box.
    row->SetHitTest(true);
    row->SetItemStyle(lisCheck);
    // Gives the list a current row first; otherwise the -1 expected after the click would prove
    // nothing.
    list->SetItemIndex(0);
    changes = 0;
    std::vector<std::string> events;
    // Replaces the fixture's counting handler, so from here the list's changes appear in events,
    // in order with those of the row.
    list->SetOnChange([&](TObject*) { events.push_back("list change"); });
    list->SetOnChangeCheck([&](TObject* S) {
        EXPECT_EQ(S, row);
        events.push_back("list check");
    });
    row->SetOnChange([&](TObject*) { events.push_back("row change"); });
    row->SetOnClick([&](TObject*) { events.push_back("row click"); });
    Click(row->Checkbox());
    EXPECT_TRUE(row->IsChecked());
    EXPECT_EQ(list->ItemIndex(), -1);
    EXPECT_FALSE(Row(0)->IsSelected()) << "the former current row stays deselected";
    // The row reports before the list does, so a list handler already finds the new checked state.
    // Comparing the whole vector also rules out repeated events.
    EXPECT_EQ(events, (std::vector<std::string>{"row change", "row click", "list change", "list check"}));
}

TEST_F(MacListBoxTest, SiblingsHoverAndTheComboBoxCase) {
    MakeNumbered(3);
    EXPECT_EQ(Row(0)->PrevSibling(), nullptr);
    EXPECT_EQ(Row(0)->NextSibling(), Row(1));
    EXPECT_EQ(Row(1)->PrevSibling(), Row(0));
    EXPECT_EQ(Row(2)->NextSibling(), nullptr);
    EXPECT_EQ(Row(2)->ListBox(), list);

    TvxMacListBoxItem* row = Row(0);
    row->SetShowHover(true);
    // A half-transparent white makes the hover visible in the value: entering raises the alpha
    // from 80 to FF, and leaving has to bring back the exact former colour.
    row->FontFill()->SetColor("#80FFFFFF");
    row->MouseEnter();
    EXPECT_EQ(row->FontFill()->Color(), "#FFFFFFFF");
    EXPECT_TRUE(row->Hot());
    row->MouseLeave();
    EXPECT_EQ(row->FontFill()->Color(), "#80FFFFFF");

    // A row inside a kit combo box belongs to no list box; it streams with the combo box.
    auto* combo = Add<TvxComboBox>(200, 10, 100, 20);
    auto* inCombo = Create<TvxMacListBoxItem>(combo);
    list->AddObject(inCombo);
    // This call matters beyond its own check: it makes the row look up and remember its list,
    // without which the later nullptr would not show that the memory is cleared.
    EXPECT_EQ(inCombo->ListBox(), list);
    combo->AddObject(inCombo);
    EXPECT_EQ(inCombo->ListBox(), nullptr) << "re-parenting forgets the cached list box";
    EXPECT_EQ(inCombo->GetParentComponent(), combo);
}

TEST_F(MacListBoxTest, ASubItemRowOpensItsSubMenuOnlyWhileTheMouseIsOverTheList) {
    MakeNumbered(3);
    TvxMacListBoxItem* row = Row(1);
    row->SetHasSubItems(true);
    int opened = 0;
    row->SetOnSubMenuOpen([&](TObject*) { ++opened; });
    // The list covers (10, 10) to (160, 210), so (390, 290) is outside it. Selecting still works
    // there; it is the sub-menu event that stays away.
    scene.MouseMoveTo(390, 290);
    row->SetIsSelected(true);
    EXPECT_TRUE(row->IsSelected());
    EXPECT_EQ(list->ItemIndex(), 1);
    EXPECT_EQ(opened, 0);
    // Deselects first, so that the next SetIsSelected(true) is a real change; repeating the same
    // state could not show what the mouse position does.
    row->SetIsSelected(false);
    scene.MouseMoveTo(Centre(Row(0)).X, Centre(Row(0)).Y);
    row->SetIsSelected(true);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(list->ItemIndex(), 1);
}

// The caption part fills the row while TextWidth is negative (the default) and takes a fixed width
// otherwise; the other way round the default row would show no caption.
TEST_F(MacListBoxTest, TheCaptionFillsTheRowUnlessItHasAFixedWidth) {
    MakeNumbered(1);
    TvxMacListBoxItem* row = Row(0);
    ASSERT_NE(row->TextPart(), nullptr);
    EXPECT_EQ(row->TextPart()->Align(), vaClient);
    // The list is 150 wide, so more than 100 means the caption takes up the row and not just the
    // size of its text.
    EXPECT_GT(row->TextPart()->Width(), 100);
    row->SetTextWidth(40);
    EXPECT_EQ(row->TextPart()->Align(), vaNone);
    EXPECT_FLOAT_EQ(row->TextPart()->Width(), 40);
    // Any negative width means "fill", so going back from a fixed width must restore the client
    // alignment too.
    row->SetTextWidth(-1);
    EXPECT_EQ(row->TextPart()->Align(), vaClient);
    EXPECT_FLOAT_EQ(row->TextPart()->Padding()->Left(), 5) << "TextPadding reaches the caption part";
}

TEST_F(MacListBoxTest, AnArrowRowsClickAddsItToTheSelectionAndKeepsTheOthers) {
    MakeNumbered(4);
    list->SetMultiSelect(true);
    Row(0)->SetIsSelected(true);
    TvxMacListBoxItem* arrow = Row(2);
    arrow->SetItemStyle(lisArrowRight);
    // The click has to reach the row itself. Left to the list, a plain click would clear row 0
    // from the selection, as the multi-select steps further down show.
    arrow->SetHitTest(true);
    Click(arrow);
    EXPECT_EQ(Selection(), "0,2");
}

TEST_F(MacListBoxTest, AContextMenuAtTheMouseSelectsOnlyTheRowUnderIt) {
    MakeNumbered(4);
    list->SetMultiSelect(true);
    list->SelectRange(Row(0), Row(1), true);
    const TvxPoint p = Centre(Row(3));
    scene.MouseMoveTo(p.X, p.Y);
    // The second argument tells that the menu was asked for at the mouse. Rows 0 and 1 were
    // selected until now and have to give way to row 3.
    Row(3)->ContextMenu(p, true);
    EXPECT_EQ(Selection(), "3");
    EXPECT_EQ(list->ItemIndex(), 3);
    // Asked from the keyboard (not at the mouse) the selection stays.
    Row(1)->ContextMenu(p, false);
    EXPECT_EQ(Selection(), "3");
}

TEST_F(MacListBoxTest, AutoOpenSubItemsShowsTheRowsPopupAtItsRightEdgeAndHidesItAgain) {
    MakeNumbered(3);
    list->SetAutoOpenSubItems(true);
    auto* popup = Create<TvxVisualObject>(root);
    root->AddObject(popup);
    // Hidden beforehand, so that its visibility after the selection comes from the list.
    popup->SetVisible(false);
    TvxMacListBoxItem* row = Row(1);
    row->SetPopup(popup);
    std::vector<std::string> events;
    row->SetOnSubMenuOpen([&](TObject*) { events.push_back("open"); });
    row->SetOnSubMenuClose([&](TObject*) { events.push_back("close"); });
    // The pointer may rest on another row; being over the list is enough for the sub-menu of row 1
    // to open.
    const TvxPoint over = Centre(Row(0));
    scene.MouseMoveTo(over.X, over.Y);
    row->SetIsSelected(true);
    EXPECT_TRUE(popup->Visible());
    // The popup is a child of root and not of the row, so its position is compared with the row's
    // rectangle in absolute coordinates.
    const TvxRect r = row->LocalRectToAbsolute(row->LocalRect());
    EXPECT_FLOAT_EQ(popup->Position()->X(), r.Right);
    EXPECT_FLOAT_EQ(popup->Position()->Y(), r.Top);
    // Making row 2 current deselects row 1, and that deselection is what hides the popup and
    // raises the close event.
    list->SetItemIndex(2);
    EXPECT_FALSE(popup->Visible());
    EXPECT_EQ(events, (std::vector<std::string>{"open", "close"}));
}

// --- layout -------------------------------------------------------------------------------------------------

TEST_F(MacListBoxTest, AFixedRowHeightStacksAutoSizedRows) {
    MakeNumbered(0);
    int bounds = 0;
    list->SetOnContentBounds([&](TObject*) { ++bounds; });
    for (int i = 0; i < 3; ++i) list->AddItem("r" + std::to_string(i));
    Row(2)->Padding()->SetTop(3);
    Row(2)->Padding()->SetBottom(1);
    // Adding rows and changing paddings can lay the list out as well; the count starts again so
    // that it covers the height setter alone.
    bounds = 0;
    list->SetItemHeight(20);
    EXPECT_GE(bounds, 1);
    EXPECT_FLOAT_EQ(Row(0)->Position()->Y(), 0);
    EXPECT_FLOAT_EQ(Row(1)->Position()->Y(), 20);
    // Row 2 starts at 20 + 20 + 3 = 43. Its height of 20 and bottom padding of 1 bring the content
    // to 43 + 20 + 1 = 64, so padding adds to the fixed height instead of being taken from it.
    EXPECT_FLOAT_EQ(Row(2)->Position()->Y(), 43) << "40 plus the row's top padding";
    EXPECT_FLOAT_EQ(Row(2)->Height(), 20);
    EXPECT_FLOAT_EQ(list->Content()->Height(), 64);
    EXPECT_FLOAT_EQ(Row(0)->Width(), list->StyleContent()->Width());
    const int before = bounds;
    list->Realign();
    EXPECT_EQ(bounds, before + 1) << "once per layout";
}

TEST_F(MacListBoxTest, AFixedRowWidthMakesColumnsAndBands) {
    MakeNumbered(7, 400);
    // With 350 units to fill, rows of 100 fit three times. The bounds are then 3 * 100 = 300 wide,
    // and the remaining 50 stay unused.
    list->StyleContent()->SetWidth(350);
    list->SetItemWidth(100);
    const TvxRect r = list->GetContentBounds();
    EXPECT_EQ(list->Columns(), 3);
    EXPECT_FLOAT_EQ(r.Right - r.Left, 300);
    struct Where {
        int Index;
        float X, Y;
    };
    // Rows fill a band from left to right before the next one starts: index 5 is column 5 % 3 = 2
    // in band 5 / 3 = 1, at (200, 19). The band height is the default row height of 19.
    for (const Where& w : {Where{0, 0, 0}, Where{2, 200, 0}, Where{3, 0, 19}, Where{5, 200, 19}, Where{6, 0, 38}}) {
        EXPECT_FLOAT_EQ(Row(w.Index)->Position()->X(), w.X) << w.Index;
        EXPECT_FLOAT_EQ(Row(w.Index)->Position()->Y(), w.Y) << w.Index;
        EXPECT_FLOAT_EQ(Row(w.Index)->Width(), 100);
    }
    // Once the fixed width no longer sets the number of columns, a count of 0 is raised to 1,
    // which keeps index arithmetic by columns meaningful.
    list->SetItemWidth(0);
    list->SetColumns(0);
    EXPECT_EQ(list->Columns(), 1);
}

TEST_F(MacListBoxTest, SortedRowsFollowTheirTextsOrTheCompareHandler) {
    MakeList({"b", "A", "c"});
    list->SetSorted(true);
    EXPECT_EQ(Row(0)->GetText() + Row(1)->GetText() + Row(2)->GetText(), "Abc");
    // Index order alone is not enough; the rows must also have been laid out in the new order.
    EXPECT_LT(Row(0)->Position()->Y(), Row(1)->Position()->Y());
    // The handler takes over from the text order, here reversed by the minus sign. The test lays
    // the list out again before it looks at the rows.
    list->SetOnCompare([](TvxMacListBoxItem* a, TvxMacListBoxItem* b) { return -AnsiCompareText(a->Text(), b->Text()); });
    list->Realign();
    EXPECT_EQ(Row(0)->GetText() + Row(1)->GetText() + Row(2)->GetText(), "cbA");
}

// Sorting and removing rows move rows to other indices: the current row must stay the one the user chose,
// and a single-select list must never show two selected rows.
TEST_F(MacListBoxTest, TheCurrentRowStaysCurrentWhenRowsMoveAround) {
    MakeList({"delta", "bravo", "charlie", "alpha"});
    list->SetItemIndex(0);
    list->SetSorted(true);
    EXPECT_EQ(list->Selected()->GetText(), "delta");
    // Sorted, the rows are alpha, bravo, charlie, delta, so the index moves from 0 to 3 with its
    // row. The new aardvark sorts first and pushes it on to 4.
    EXPECT_EQ(list->ItemIndex(), 3);
    EXPECT_EQ(Selection(), "3");
    list->AddItem("aardvark");
    EXPECT_EQ(list->Selected()->GetText(), "delta");
    EXPECT_EQ(Selection(), "4");

    TvxMacListBoxItem* first = Row(0);
    // Rows are children of the list's content, so they are removed there and not from the list. A
    // removed row has no parent left to free it, hence the Free that follows.
    list->Content()->RemoveObject(first);
    first->Free();
    EXPECT_EQ(list->Selected()->GetText(), "delta");
    EXPECT_EQ(Selection(), "3");
    // Removing the current row itself deselects it; the row that takes its place becomes current.
    TvxMacListBoxItem* current = list->Selected();
    list->Content()->RemoveObject(current);
    EXPECT_FALSE(current->IsSelected());
    current->Free();
    // Removing delta left three rows with the index still at 3. The new row sorts behind charlie,
    // lands at index 3 and so becomes the current one.
    list->AddItem("echo");
    EXPECT_EQ(list->Selected()->GetText(), "echo");
    EXPECT_EQ(Selection(), "3");
}

TEST_F(MacListBoxTest, RemovingTheSelectedRowDeselectsItAndAHorizontalListClampsTheIndex) {
    MakeNumbered(4);
    // The style matters for the index check below: a horizontal list pulls the index back to the
    // last row, while the list in the test before kept 3 with three rows left.
    list->SetListStyle(vxListHorizontal);
    list->SetItemIndex(3);
    TvxMacListBoxItem* last = Row(3);
    list->SetAllowDrag(true);
    TvxDragObject data;
    data.Source = Row(0);
    bool accept = true;
    // Makes the last row the drop target, so that its removal has a pointer to clear. The row is
    // freed only at the end, because the checks still read its state.
    list->DragOver(data, InList(last), accept);
    ASSERT_EQ(list->DropTarget(), last);
    list->Content()->RemoveObject(last);
    EXPECT_FALSE(last->IsSelected());
    EXPECT_EQ(last->ListBox(), nullptr) << "a row that left forgets its list box";
    EXPECT_EQ(list->DropTarget(), nullptr) << "no pointer to a row that left";
    EXPECT_EQ(list->ItemIndex(), 2) << "clamped to Count - 1 by the layout";
    EXPECT_EQ(list->Count(), 3);
    last->Free();
}

TEST_F(MacListBoxTest, OneHighlightPerSelectedRowHiddenWhileUnfocused) {
    MakeNumbered(5);
    list->SetMultiSelect(true);
    list->SelectRange(Row(1), Row(3), true);
    EXPECT_EQ(VisibleHighlights(), 0) << "no focus, no highlight";
    list->SetFocus();
    // Stops the test on a wrong count, since the next line reads the first copy without checking
    // that it exists.
    ASSERT_EQ(VisibleHighlights(), 3);
    const TvxVisualObject* first = list->SelectionCopies()[0];
    EXPECT_FLOAT_EQ(first->Height(), Row(1)->Height());
    EXPECT_EQ(dynamic_cast<const TvxRectangle*>(first)->Fill()->Color(), "#FF936639");
    // Losing the focus hides the highlights but leaves the selection alone, so they come back at
    // the same count when the focus returns.
    scene.SetFocused(nullptr);
    EXPECT_EQ(VisibleHighlights(), 0);
    list->SetFocus();
    EXPECT_EQ(VisibleHighlights(), 3);
    list->SetShowSelection(false);
    EXPECT_EQ(VisibleHighlights(), 0);
}

TEST_F(MacListBoxTest, EmptySidesSurviveASaveAndDefaultsAreNotWritten) {
    MakeNumbered(0);
    // Saves an object into memory and returns the bytes as a string. The size is passed explicitly
    // because the stream's memory need not end in a zero.
    auto text = [](TvxObject* o) {
        auto stream = MakeOwned<TMemoryStream>();
        o->SaveToStream(stream.get());
        return std::string(static_cast<const char*>(stream->Memory()), static_cast<size_t>(stream->Size()));
    };
    const std::string plain = text(list);
    EXPECT_EQ(plain.find("Sides"), std::string::npos);
    EXPECT_EQ(plain.find("Corners"), std::string::npos);
    // An empty set differs from the default and has to be written out; left out, it would come
    // back as the default sides on loading.
    list->SetSides({});
    const std::string saved = text(list);
    EXPECT_NE(saved.find("Sides = []"), std::string::npos) << saved;
    auto copy = MakeOwned<TvxMacListBox>();
    auto stream = MakeOwned<TMemoryStream>();
    stream->Write(saved.data(), static_cast<int64_t>(saved.size()));
    // Writing leaves the position at the end of the data, so reading has to start over from 0.
    stream->SetPosition(0);
    copy->LoadFromStream(stream.get());
    EXPECT_TRUE(copy->Sides().Empty());
    EXPECT_EQ(copy->Corners(), AllCorners);
}

TEST_F(MacListBoxTest, DataTagsClearAndWhatTheListPassesToItsRows) {
    MakeNumbered(4);
    EXPECT_EQ(list->GetData().AsString(), "");
    // Without a current row there is nothing to write to: the value is dropped and no row is
    // created for it.
    list->SetData(Variant(std::string("ignored")));
    list->SetItemIndex(2);
    EXPECT_EQ(list->GetData().AsString(), "row 2");
    list->SetData(Variant(std::string("renamed")));
    EXPECT_EQ(Row(2)->GetText(), "renamed");
    auto tag = MakeOwned<TvxBrush>(vxBrushSolid, 0u);
    Row(1)->SetTagObject(tag.get());
    EXPECT_EQ(list->ItemByTagObject(tag.get()), Row(1));
    EXPECT_EQ(list->ItemByTagObject(nullptr), Row(0)) << "untagged rows carry nil";
    // With four rows, 4 is one past the end. An index out of range gives nullptr here instead of
    // an exception.
    EXPECT_EQ(list->ItemByIndex(4), nullptr);
    EXPECT_EQ(list->ItemByIndex(-1), nullptr);
    list->SetItemHeight(20);
    // Rounded up, so a row that fits only in part counts: a client height of 190 with rows of 20
    // gives 9.5, hence 10.
    EXPECT_EQ(list->Rows(), int(std::ceil(list->ClientHeight() / 20)));

    list->SetEnabled(false);
    EXPECT_FALSE(Row(3)->Enabled());
    list->SetTransparent(true);
    EXPECT_TRUE(Row(3)->Transparent());
    list->SetTransparent(false);
    EXPECT_FALSE(Row(0)->Transparent());

    list->Clear();
    EXPECT_EQ(list->Count(), 0);
    // An index of 2 in a list without rows means that ItemIndex alone does not prove a current row
    // exists; Selected() does, and gives nullptr here.
    EXPECT_EQ(list->ItemIndex(), 2) << "Clear keeps the index";
    EXPECT_EQ(list->Selected(), nullptr);
    EXPECT_EQ(list->Anchor(), nullptr);
    EXPECT_EQ(list->AddItem("new")->GetText(), "new");
    EXPECT_EQ(list->Anchor(), Row(0)) << "the first row added becomes the anchor";
}

TEST_F(MacListBoxTest, TheBackgroundTakesTheBoxLookAndHiddenBarsStayHidden) {
    MakeNumbered(3, 150, 100);
    // The cast gives nullptr both when the resource is absent and when it is no rectangle, so the
    // check after it covers both.
    auto* back = dynamic_cast<TvxRectangle*>(list->FindResource("background"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Fill()->Color(), "#FF505050");
    list->SetRadius(6);
    list->SetCorners({vxCornerTopLeft});
    list->Stroke()->SetColor("#FF112233");
    EXPECT_FLOAT_EQ(back->xRadius(), 6);
    EXPECT_FLOAT_EQ(back->yRadius(), 6);
    EXPECT_EQ(back->Corners(), TvxCorners{vxCornerTopLeft});
    EXPECT_EQ(back->Stroke()->Color(), "#FF112233");
    list->SetTransparent(true);
    list->ApplyStyle();
    EXPECT_EQ(back->Fill()->Style(), vxBrushNone);

    ASSERT_NE(list->VScrollBar(), nullptr);
    EXPECT_FALSE(list->VScrollBar()->Visible());
    // Three rows take 3 * 19 = 57 of the 100 units and need no bar; thirteen take 13 * 19 = 247.
    for (int i = 0; i < 10; ++i) list->AddItem("more");
    EXPECT_TRUE(list->VScrollBar()->Visible()) << "thirteen rows overflow 100 units";
    list->SetShowVScrollbar(false);
    EXPECT_FALSE(list->VScrollBar()->Visible());
    // Another row causes a layout that still overflows, which must not bring the bar back against
    // ShowVScrollbar.
    list->AddItem("one more");
    EXPECT_FALSE(list->VScrollBar()->Visible());
}

// --- selection model ----------------------------------------------------------------------------------------

TEST_F(MacListBoxTest, AClickOnAnotherRowOfASingleSelectList) {
    MakeNumbered(4);
    list->SetItemIndex(1);
    // Setting the index in code has raised OnChange. selectionChanges is not reset, so the 1
    // expected below also shows that SetItemIndex raises no OnSelectionChanged.
    changes = 0;
    TObject* clicked = nullptr;
    Row(3)->SetOnClick([&](TObject* S) { clicked = S; });
    EXPECT_FALSE(Row(3)->HitTest()) << "AddItem leaves the click to the list";
    Press(3);
    EXPECT_EQ(list->ItemIndex(), 3);
    EXPECT_EQ(Selection(), "3");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(selectionChanges, 1);
    EXPECT_EQ(clicked, Row(3));
    Press(3);
    EXPECT_EQ(changes, 1) << "the current row again changes nothing";
    EXPECT_EQ(selectionChanges, 1);
}

// Steps of mouse selection in a multi-select list of six rows; each starts from what the previous left.
TEST_F(MacListBoxTest, MultiSelectRangesAndToggles) {
    MakeNumbered(6);
    list->SetMultiSelect(true);
    // Selection and Index are the state expected after the click. They are separate because a
    // ctrl-click toggles a row without making it current: after rows 3 and 0 the index is still 5.
    struct Step {
        const char* What;
        int Row;
        TShiftState Shift;
        std::string Selection;
        int Index;
    };
    // A shift-click selects from the current row to the clicked one and may run either way: from 2
    // down to 5 in the second step, from 4 up to 1 in the last.
    const Step steps[] = {
        {"click", 2, {}, "2", 2},
        {"shift-click below", 5, {ssShift}, "2,3,4,5", 5},
        {"ctrl-click inside", 3, {ssCtrl}, "2,4,5", 5},
        {"ctrl-click outside", 0, {ssCtrl}, "0,2,4,5", 5},
        {"plain click clears the rest", 4, {}, "4", 4},
        {"shift-click above", 1, {ssShift}, "1,2,3,4", 1},
    };
    for (const Step& s : steps) {
        // Reset for each step, so a click must report once however many rows it changes, as with
        // the range of four rows.
        selectionChanges = 0;
        Press(s.Row, s.Shift);
        EXPECT_EQ(Selection(), s.Selection) << s.What;
        EXPECT_EQ(list->ItemIndex(), s.Index) << s.What;
        EXPECT_EQ(selectionChanges, 1) << s.What;
    }
    EXPECT_EQ(list->CountSelected(), 4);
    // The range ran from row 4 up to row 1, yet the selection list begins with the topmost row.
    EXPECT_EQ(list->SelectedItems()->Items(0), Row(1));
}

TEST_F(MacListBoxTest, PressingAndDraggingOverRowsSelectsFromTheAnchor) {
    MakeNumbered(6);
    list->SetMultiSelect(true);
    // Row 5 is current before the press, so a range starting at row 1 shows that the anchor comes
    // from the press and not from the former current row.
    list->SetItemIndex(5);
    const TvxPoint a = Centre(Row(1)), b = Centre(Row(4)), c = Centre(Row(2));
    scene.MouseMoveTo(a.X, a.Y);
    scene.MouseDownAt(mbLeft, a.X, a.Y);
    EXPECT_EQ(list->Anchor(), Row(1));
    // ssLeft reports the button as held. That alone is not enough to select: after the release has
    // cleared the anchor, the same move changes nothing.
    scene.MouseMoveTo(b.X, b.Y, {ssLeft});
    EXPECT_EQ(Selection(), "1,2,3,4");
    EXPECT_EQ(list->ItemIndex(), 4);
    scene.MouseMoveTo(c.X, c.Y, {ssLeft});
    EXPECT_EQ(Selection(), "1,2") << "moving back shrinks the range";
    scene.MouseUpAt(mbLeft, c.X, c.Y);
    EXPECT_EQ(list->Anchor(), nullptr);
    // Without the press the mouse selects nothing.
    scene.MouseMoveTo(b.X, b.Y, {ssLeft});
    EXPECT_EQ(Selection(), "1,2");
}

// Key moves: Columns, row count, start index, key, the index afterwards, the OnChange count and whether the
// key was consumed.
TEST_F(MacListBoxTest, NavigationKeys) {
    struct Case {
        int Columns, Count, From;
        uint16_t Key;
        int To, Changes;
        bool Consumed;
    };
    // Up and Down move by the number of columns, Left and Right by one. With two columns, Down
    // from 3 gives 5; the last row is 4, so the index is corrected and OnChange comes twice. End
    // with three columns and seven rows goes to 7 - 3 = 4. At row 0, Up leaves the key to others
    // while Left consumes it.
    const Case cases[] = {
        {2, 5, 3, kDown, 4, 2, true},  // 5, corrected to 4
        {2, 5, 1, kUp, 0, 2, true},    // -1, corrected to 0
        {2, 5, 3, kUp, 1, 1, true},
        {1, 5, 0, kUp, 0, 0, false},   // nothing to do: the key is left
        {1, 5, -1, kUp, -1, 0, false},
        {1, 5, 4, kDown, 4, 0, true},  // consumed at the end too
        {1, 5, 2, kHome, 0, 1, true},
        {1, 5, 2, kEnd, 4, 1, true},
        {3, 7, 1, kEnd, 4, 1, true},   // Count - Columns, not Count - 1
        {1, 5, 0, kLeft, 0, 0, true},
        {1, 5, 2, kLeft, 1, 1, true},
        {1, 5, 4, kRight, 4, 0, true},
        {1, 5, 2, kRight, 3, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.Columns << " columns, from " << c.From << ", key " << c.Key);
        MakeNumbered(c.Count);
        list->SetColumns(c.Columns);
        list->SetItemIndex(c.From);
        changes = 0;
        const uint16_t left = Key(c.Key);
        EXPECT_EQ(list->ItemIndex(), c.To);
        EXPECT_EQ(changes, c.Changes);
        EXPECT_EQ(left == 0, c.Consumed);
        // Each case needs a fresh list at the same place, so the old one leaves root and is freed
        // before the next turn overwrites the pointer.
        root->RemoveObject(list);
        list->Free();
    }
}

TEST_F(MacListBoxTest, KeysWithModifiersAndOnAnEmptyListAreLeftAlone) {
    MakeNumbered(0);
    EXPECT_EQ(Key(kDown), kDown);
    root->RemoveObject(list);
    list->Free();
    MakeNumbered(3);
    list->SetItemIndex(0);
    // With Shift held the arrow neither moves the index nor is consumed, so it remains available
    // to whoever handles the key next.
    EXPECT_EQ(Key(kDown, {ssShift}), kDown);
    EXPECT_EQ(list->ItemIndex(), 0);
}

TEST_F(MacListBoxTest, ADividerCannotStayCurrentSoTheNextDownStartsAgain) {
    MakeNumbered(4);
    Row(1)->SetItemStyle(lisDivider);
    list->SetItemIndex(0);
    changes = 0;
    // The move reaches row 1, which as a divider refuses to be selected, so the index falls to -1
    // and row 0 is not restored. The whole step still reports one change.
    Key(kDown);
    EXPECT_EQ(list->ItemIndex(), -1);
    EXPECT_EQ(Selection(), "");
    EXPECT_EQ(changes, 1);
    Key(kDown);
    EXPECT_EQ(list->ItemIndex(), 0) << "from -1, Down goes to row Columns - 1";
}

TEST_F(MacListBoxTest, TypeAheadPicksTheFirstRowByItsInitialLetter) {
    // The empty text comes first because it has no initial letter to compare and must be passed
    // over.
    MakeList({"", "alpha", "Mango", "melon", "Ärger"});
    struct Case {
        char32_t Typed;
        int Index;
    };
    // The order counts, since the index carries over. M after m stays on Mango instead of moving
    // on to melon, ä finds Ä, so case is ignored beyond ASCII as well, and z matches nothing and
    // leaves the 4 from the case before.
    for (const Case& c : {Case{U'm', 2}, Case{U'M', 2}, Case{U'a', 1}, Case{U'ä', 4}, Case{U'z', 4}}) {
        uint16_t key = 0;
        char32_t ch = c.Typed;
        list->KeyDown(key, ch, {});
        EXPECT_EQ(list->ItemIndex(), c.Index) << static_cast<uint32_t>(c.Typed);
        EXPECT_EQ(ch, 0u) << "consumed whether a row matched or not";
    }
}

TEST_F(MacListBoxTest, SelectAllTurnsMultiSelectOnAndTurningItOffClearsEverything) {
    MakeNumbered(4);
    // Highlights show only while the list has the focus; without this the count of 4 below would
    // be 0.
    list->SetFocus();
    list->SelectAll();
    EXPECT_TRUE(list->MultiSelect());
    EXPECT_EQ(Selection(), "0,1,2,3");
    EXPECT_EQ(list->Anchor(), Row(0));
    EXPECT_EQ(VisibleHighlights(), 4);
    // Going back to single selection keeps no row at all, not even one that a single-select list
    // could hold.
    list->SetMultiSelect(false);
    EXPECT_EQ(Selection(), "");
    EXPECT_EQ(VisibleHighlights(), 0);
    EXPECT_EQ(list->Anchor(), nullptr);

    list->SetMultiSelect(true);
    Row(1)->SetIsSelected(true);
    list->SelectInvert();
    EXPECT_EQ(Selection(), "0,2,3");
    EXPECT_EQ(list->Anchor(), Row(0));
}

TEST_F(MacListBoxTest, TheSelectionListSelectsWhatItHolds) {
    MakeNumbered(4);
    list->SetMultiSelect(true);
    TvxMacListBoxItems* items = list->SelectedItems();
    // The collection is tied to the list: adding a row to it selects that row, and removing it
    // deselects the row.
    items->Add(Row(1));
    items->Add(Row(3));
    EXPECT_EQ(Selection(), "1,3");
    items->Remove(Row(1));
    EXPECT_EQ(Selection(), "3");
    auto given = MakeOwned<TvxMacListBoxItems>();
    given->Append(Row(0));
    given->Append(Row(2));
    // The given rows replace the selection, so row 3, still selected from the step before, drops
    // out.
    list->SetSelectedItems(given.get());
    EXPECT_EQ(Selection(), "0,2");
    // A pointer that is no row is a cast error, not a crash.
    auto stranger = MakeOwned<TvxBrush>(vxBrushSolid, 0u);
    // The qualified call goes to the untyped base list, which accepts a pointer to something other
    // than a row. The type is checked when Items(2) reads it back.
    given->TList::Add(stranger.get());
    EXPECT_THROW(given->Items(2), EInvalidCast);
}

TEST_F(MacListBoxTest, MouseTrackingFollowsThePointerAndAPressSelectsNothing) {
    MakeNumbered(5);
    list->SetMouseTracking(true);
    const TvxPoint p = Centre(Row(2));
    // Moving the pointer is enough with mouse tracking: no button is pressed, and the list takes
    // the focus as well.
    scene.MouseMoveTo(p.X, p.Y);
    EXPECT_EQ(list->ItemIndex(), 2);
    EXPECT_EQ(scene.Focused, list);
    const TvxPoint q = Centre(Row(4));
    scene.MouseMoveTo(q.X, q.Y);
    scene.MouseDownAt(mbLeft, q.X, q.Y);
    EXPECT_EQ(selectionChanges, 0);
    // Moves the index away between press and release; otherwise row 4 would be current already and
    // the effect of the release could not be seen.
    list->SetItemIndex(0);
    scene.MouseUpAt(mbLeft, q.X, q.Y);
    EXPECT_EQ(list->ItemIndex(), 4) << "the release makes the row under the mouse current";
}

// --- drag and drop ------------------------------------------------------------------------------------------

TEST_F(MacListBoxTest, DraggingTheCurrentRowOntoAnotherSwapsThem) {
    MakeNumbered(4);
    list->SetAllowDrag(true);
    EXPECT_TRUE(list->DragDisableHighlight());
    // Row 0 becomes current here. A drag starts from a press on a row that is current already, so
    // it takes the second press.
    Press(0);
    EXPECT_EQ(scene.Dragged, nullptr) << "the first press only selects";
    Press(0);
    TvxMacListBoxItem* a = Row(0);
    TvxMacListBoxItem* b = Row(2);
    ASSERT_EQ(scene.Dragged, a) << "a press on the current row starts the drag";
    TvxDragObject data;
    data.Source = a;
    // DragOver answers through this reference, so it is set to true before each call; left at
    // false by a refusal, it could not show that the next target was accepted.
    bool accept = true;
    list->DragOver(data, InList(a), accept);
    EXPECT_FALSE(accept) << "not onto the current row";
    accept = true;
    list->DragOver(data, InList(b), accept);
    EXPECT_TRUE(accept);
    EXPECT_EQ(list->DropTarget(), b);
    std::vector<TvxMacListBoxItem*> change;
    list->SetOnDragChange([&](TvxMacListBoxItem* s, TvxMacListBoxItem* d, bool allow) {
        change = {s, d};
        EXPECT_TRUE(allow);
    });
    // The drop exchanges the two rows' places, so rows a and b swap indices 0 and 2 while row 1
    // stays where it was. The handler receives the dragged row first and the row dropped on
    // second.
    list->DragDrop(data, InList(b));
    EXPECT_EQ(change, (std::vector<TvxMacListBoxItem*>{a, b}));
    EXPECT_EQ(list->DropTarget(), nullptr);
    EXPECT_EQ(Row(2), a);
    EXPECT_EQ(Row(0), b);
    EXPECT_EQ(list->ItemIndex(), 2) << "ItemIndex follows the dragged row";
    EXPECT_LT(b->Position()->Y(), a->Position()->Y()) << "laid out again";
}

TEST_F(MacListBoxTest, ADropOfSomethingThatIsNoRowOfTheListSwapsNothing) {
    MakeNumbered(3);
    auto other = MakeOwned<TvxMacListBoxItem>();
    int dragChanges = 0;
    list->SetOnDragChange([&](TvxMacListBoxItem*, TvxMacListBoxItem*, bool) { ++dragChanges; });
    TvxDragObject files;
    files.Files = {"/tmp/picture.png"};
    TvxDragObject foreign;
    foreign.Source = other.get();
    // Two kinds of payload are dropped on a valid row: one that carries files and no source
    // object, and one whose source is a row belonging to no list. Neither may reorder the rows or
    // raise OnDragChange.
    for (const TvxDragObject* data : {&files, &foreign}) {
        list->DragDrop(*data, InList(Row(1)));
        EXPECT_EQ(Row(0)->GetText(), "row 0");
        EXPECT_EQ(Row(1)->GetText(), "row 1");
    }
    EXPECT_EQ(dragChanges, 0);
}

} // namespace
} // namespace zf
