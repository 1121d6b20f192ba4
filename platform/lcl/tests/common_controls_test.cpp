// The common controls' own rules, without a display: ranges clamp and step, list items and tree nodes keep
// the selection right as they come and go, page controls keep one active page among their sheets, and the
// bars place their buttons and panels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/lcl/bars.h"
#include "platform/lcl/keys.h"
#include "platform/lcl/list_view.h"
#include "platform/lcl/page_control.h"
#include "platform/lcl/range_controls.h"
#include "platform/lcl/tree_view.h"
#include "rtl/exceptions.h"

namespace zf {
namespace {

// ----- ranges ---------------------------------------------------------------------------------------------

TEST(RangeControls, PositionStaysWithinTheBoundsAsTheyMove) {
    // The assertion after SetPosition(150) shows that a new bar runs up to 100, since the value is
    // cut to the bound rather than refused.
    auto bar = MakeOwned<TProgressBar>();
    bar->SetPosition(150);
    EXPECT_EQ(bar->Position(), 100);
    bar->SetMax(40);
    EXPECT_EQ(bar->Position(), 40) << "a lower Max pulls Position down";
    // Max is 40 here, so Min 60 would turn the range upside down. Max is pushed up instead and the
    // range shrinks to 60..60, which leaves 60 as the one legal Position.
    bar->SetMin(60);
    EXPECT_EQ(bar->Max(), 60) << "Min above Max moves Max along";
    EXPECT_EQ(bar->Position(), 60);
    // The range has to be reopened before the stepping checks. From 95 a step of 10 would reach
    // 105, so the result 100 proves the clamp.
    bar->SetMin(0);
    bar->SetMax(100);
    bar->SetPosition(95);
    bar->StepIt();
    EXPECT_EQ(bar->Position(), 100) << "Step 10 stops at Max";
    // 100 - 250 is -150, which is cut to Min.
    bar->StepBy(-250);
    EXPECT_EQ(bar->Position(), 0);
    // INT32_MAX - 1 + INT32_MAX does not fit in 32 bits, and signed overflow is undefined in C++.
    // StepBy therefore has to widen the sum or compare with the room left before it clamps.
    bar->SetMax(INT32_MAX);
    bar->SetPosition(INT32_MAX - 1);
    bar->StepBy(INT32_MAX);
    EXPECT_EQ(bar->Position(), INT32_MAX) << "no overflow past the top";
}

TEST(RangeControls, UpDownStepsWrapsAndAsksFirst) {
    auto ud = MakeOwned<TUpDown>();
    ud->SetMax(3);
    std::vector<std::string> log;
    // The position is read when OnClick fires, after the step has been accepted or refused. A
    // refused step thus logs the old value.
    ud->OnClick = [&](TObject*) { log.push_back("click " + std::to_string(ud->Position())); };
    // The handler receives the value the control would move to and refuses just the value 2, so
    // the log holds both accepted and refused steps.
    ud->OnChangingEx = [&](TObject*, bool& allow, int next, TUpDownDirection d) {
        log.push_back("ex " + std::to_string(next) + (d == updUp ? " up" : " down"));
        allow = next != 2;
    };
    ud->StepUp();   // 0 -> 1
    ud->StepUp();   // 1 -> 2 refused
    ud->StepDown(); // 1 -> 0
    // The proposed value is already clamped when the handler sees it: at Min it is 0, not -1. The
    // question and the click still come, although nothing moves.
    ud->StepDown(); // stays at Min without Wrap
    ud->SetWrap(true);
    ud->StepDown(); // wraps to Max
    // Each step leaves a pair, first the question and then the click. "ex 2 up" followed by "click
    // 1" is the refused step, and "ex 3 down" is the wrap from 0 to Max.
    EXPECT_EQ(log, (std::vector<std::string>{"ex 1 up", "click 1", "ex 2 up", "click 1", "ex 0 down", "click 0",
                                             "ex 0 down", "click 0", "ex 3 down", "click 3"}));
    bool asked = false;
    // OnChangingEx is still installed and would allow this step: with Wrap on, going up from 3
    // proposes 0, which is not 2. The refusal can therefore come from OnChanging alone.
    ud->OnChanging = [&](TObject*, bool& allow) {
        asked = true;
        allow = false;
    };
    uint16_t key = VK_UP;
    ud->KeyDown(key, {});
    EXPECT_TRUE(asked);
    // KeyDown takes the key by reference and zeroes it to mark it as handled, here even though the
    // step was refused.
    EXPECT_EQ(key, 0);
    EXPECT_EQ(ud->Position(), 3) << "OnChanging refused the step";
}

TEST(RangeControls, TrackBarThumbAndPointAgreeInBothOrientations) {
    auto track = MakeOwned<TTrackBar>();
    for (TTrackBarOrientation o : {trHorizontal, trVertical}) {
        track->SetOrientation(o);
        // The long side follows the orientation, so the groove is 173 pixels wide or 211 high less
        // the margins, longer than the largest range tested.
        track->SetBounds(0, 0, o == trHorizontal ? 173 : 30, o == trHorizontal ? 30 : 211);
        for (int max : {1, 10, 37, 150}) { // ranges no longer than the groove: each position a pixel of its own
            track->SetMax(max);
            // The stride is max / 10 but at least 1: ranges of 1 and 10 go one by one, 37 by 3 and
            // 150 by 15. Without the lower bound a max of 1 would give a stride of 0 and an
            // endless loop.
            for (int p = 0; p <= max; p += std::max(max / 10, 1)) {
                track->SetPosition(p);
                lcl::TRect t = track->ThumbRect();
                // Right and Bottom lie one past the last pixel, hence the -1. A thumb from 10 to
                // 21 covers pixels 10..20, and its middle is (10 + 21 - 1) / 2 = 15.
                int cx = (t.Left + t.Right - 1) / 2, cy = (t.Top + t.Bottom - 1) / 2;
                EXPECT_EQ(track->PositionAt(cx, cy), p) << "orientation " << o << " max " << max;
            }
        }
        // Points far outside the control are clamped to an end instead of being rejected. Max is
        // still 150 from the last round of the loop.
        EXPECT_EQ(track->PositionAt(-50, -50), 0) << "before the groove: Min";
        EXPECT_EQ(track->PositionAt(5000, 5000), track->Max()) << "after it: Max";
    }
}

TEST(RangeControls, TrackBarKeysMoveByLineAndPageAndTellOnChange) {
    auto track = MakeOwned<TTrackBar>();
    int changes = 0;
    track->OnChange = [&](TObject*) { ++changes; };
    struct Case {
        uint16_t Key;
        int Expected;
    };
    // The cases build on each other, each key starting where the last one left the thumb. In the
    // range 0..10 a line is 1 and a page 2: 0, 1, 3, 10, 10, 8, 7, 0, 0. The second VK_DOWN-type
    // press at an end moves nothing.
    for (Case c : {Case{VK_RIGHT, 1}, {VK_NEXT, 3}, {VK_END, 10}, {VK_DOWN, 10}, {VK_PRIOR, 8}, {VK_LEFT, 7},
                   {VK_HOME, 0}, {VK_UP, 0}}) {
        uint16_t key = c.Key;
        track->KeyDown(key, {});
        EXPECT_EQ(track->Position(), c.Expected) << "key " << c.Key;
        // The key counts as handled even at an end of the range, where the position stays put.
        EXPECT_EQ(key, 0);
    }
    EXPECT_EQ(changes, 6) << "no change at the ends, no event";
}

// ----- list view ------------------------------------------------------------------------------------------

TEST(ListView, SelectionFollowsItsItemAndIsToldOnce) {
    auto view = MakeOwned<TListView>();
    std::vector<std::string> log;
    // The handler reads the caption, so a deselected item must still be alive when the event
    // reports it, also while it is being deleted.
    view->OnSelectItem = [&](TObject*, TListItem* item, bool selected) {
        log.push_back(item->Caption() + (selected ? " on" : " off"));
    };
    for (const char* c : {"a", "b", "c"})
        view->Items()->Add()->SetCaption(c);
    view->Items()->Item(1)->SetSelected(true);
    view->Items()->Insert(0)->SetCaption("z");
    EXPECT_EQ(view->Selected()->Caption(), "b") << "an insertion above moves the index, not the selection";
    EXPECT_EQ(view->ItemIndex(), 2);
    // The items are now z, a, b, c, so index 3 is c. Moving the selection reports the old item
    // first and then the new one.
    view->SetItemIndex(3);
    // Deleting the selected item clears the selection and reports "c off". No neighbour is
    // selected in its place.
    view->Items()->Item(3)->Delete();
    EXPECT_EQ(view->Selected(), nullptr);
    EXPECT_EQ(view->ItemIndex(), -1);
    EXPECT_EQ(log, (std::vector<std::string>{"b on", "b off", "c on", "c off"}));
    // z, a and b remain at indexes 0 to 2, so 3 is one past the end.
    EXPECT_THROW(view->Items()->Item(3), EListError);
    auto other = MakeOwned<TListView>();
    TListItem* foreign = other->Items()->Add();
    EXPECT_THROW(view->SetSelected(foreign), EInvalidOperation);
}

TEST(ListView, RowsLieBelowTheHeaderInTheReportStyleOnly) {
    auto view = MakeOwned<TListView>();
    // Rows are 20 pixels high, so the view holds six of them, or five once the report style's
    // header takes the first 20 pixels.
    view->SetBounds(0, 0, 200, 20 * 6);
    for (int i = 0; i < 10; ++i)
        view->Items()->Add()->SetCaption(std::to_string(i));
    view->SetViewStyle(vsList);
    EXPECT_EQ(view->GetItemAt(5, 5)->Caption(), "0");
    EXPECT_EQ(view->GetItemAt(5, 45)->Caption(), "2");
    view->SetViewStyle(vsReport);
    EXPECT_EQ(view->GetItemAt(5, 5), nullptr) << "the header row";
    // The header is subtracted before dividing: (45 - 20) / 20 gives row 1, where the list style
    // above gave 45 / 20 = 2.
    EXPECT_EQ(view->GetItemAt(5, 45)->Caption(), "1");
    view->SetItemIndex(9);
    EXPECT_EQ(view->TopIndex(), 5) << "the selected row scrolled into the 5 rows below the header";
    EXPECT_EQ(view->ItemRect(view->Selected()).Top, 20 + 4 * 20);
    // Eight rows are left for five places, so the top row can be at most 8 - 5 = 3 and the old
    // value 5 has to be pulled back.
    view->Items()->Delete(0);
    view->Items()->Delete(0);
    EXPECT_EQ(view->TopIndex(), 3) << "the last 5 rows still fill the view";
    view->DoMouseWheel({}, 120, {5, 50});
    EXPECT_EQ(view->TopIndex(), 0) << "a notch up: three rows, not past the first";
    // Two notches down ask for six rows from 0, but the top stops at 3.
    view->DoMouseWheel({}, -240, {5, 50});
    EXPECT_EQ(view->TopIndex(), 3) << "down: not past the last full view";
    // The view is scrolled to row 3 at this point, so Home has to move the selection and also
    // scroll it into sight.
    uint16_t key = VK_HOME;
    view->KeyDown(key, {});
    EXPECT_EQ(view->ItemIndex(), 0);
    EXPECT_EQ(view->TopIndex(), 0);
}

TEST(ListView, CheckboxesAndSubItemsBelongToTheirItem) {
    auto view = MakeOwned<TListView>();
    view->SetCheckboxes(true);
    TListItem* item = view->Items()->Add();
    // The text is stored with the item before a column exists, and adding a column later leaves it
    // as it was.
    item->SubItems()->Add("second column");
    std::vector<TListItem*> checked;
    view->OnItemChecked = [&](TObject*, TListItem* i) { checked.push_back(i); };
    view->SetItemIndex(0);
    uint16_t key = VK_SPACE;
    // Space acts on the selected item, which is why the selection is set first. The box goes from
    // unchecked to checked and the event names that item once.
    view->KeyDown(key, {});
    EXPECT_TRUE(item->Checked());
    EXPECT_EQ(checked, std::vector<TListItem*>{item});
    TListColumn* column = view->Columns()->Add();
    column->SetCaption("Name");
    EXPECT_EQ(view->Columns()->Items(0)->Caption(), "Name");
    EXPECT_EQ(item->SubItems()->Strings(0), "second column");
    view->Items()->Clear();
    EXPECT_EQ(view->Items()->Count(), 0);
}

// ----- tree view ------------------------------------------------------------------------------------------

// Root "a" with children "a1", "a2" (a2 with "a2x"), root "b".
struct Tree {
    Owned<TTreeView> View = MakeOwned<TTreeView>();
    // Plain pointers to nodes held by View, good only while the node exists. Deleting A takes its
    // whole subtree along, after which A, A1, A2 and A2x must not be used.
    TTreeNode *A, *A1, *A2, *A2x, *B;
    Tree() {
        TTreeNodes* n = View->Items();
        // The nodes are added out of tree order: b comes before a and a2 before a1, so the two
        // "First" calls have to put their node ahead of an existing sibling.
        B = n->Add(nullptr, "b");
        // B serves here as a sibling that tells which level is meant, not as the parent.
        A = n->AddFirst(B, "a");
        A2 = n->AddChild(A, "a2");
        A1 = n->AddChildFirst(A, "a1");
        A2x = n->AddChild(A2, "a2x");
    }
    std::string Order() const {
        std::string s;
        // Item(i) counts through the whole tree, with parents before their children. A space
        // follows each text, so the expected strings end in one.
        for (int i = 0; i < View->Items()->Count(); ++i)
            s += View->Items()->Item(i)->Text() + " ";
        return s;
    }
};

TEST(TreeView, NodesStandInTreeOrderWithTheirLevels) {
    Tree t;
    EXPECT_EQ(t.Order(), "a a1 a2 a2x b ");
    // The new node becomes a sibling just before a2. That moves a2 from Index 1 to 2 and a2x from
    // AbsoluteIndex 3 to 4.
    t.View->Items()->Insert(t.A2, "a15");
    EXPECT_EQ(t.Order(), "a a1 a15 a2 a2x b ");
    EXPECT_EQ(t.A2x->Level(), 2);
    EXPECT_EQ(t.A2x->AbsoluteIndex(), 4);
    EXPECT_EQ(t.A2->Index(), 2);
    EXPECT_EQ(t.A2->Parent(), t.A);
    EXPECT_EQ(t.A->GetNextSibling(), t.B);
    EXPECT_EQ(t.B->GetPrevSibling(), t.A);
    EXPECT_EQ(t.A->GetNextVisible(), t.B) << "a is collapsed";
    // The argument true opens the descendants too, so a2 is expanded and a2x becomes the row
    // directly above b.
    t.A->Expand(true);
    EXPECT_EQ(t.B->GetPrevVisible(), t.A2x);
    EXPECT_TRUE(t.A2x->IsVisible());
    auto other = MakeOwned<TTreeView>();
    EXPECT_THROW(other->Items()->AddChild(t.A, "x"), EInvalidOperation);
    EXPECT_THROW(t.View->Items()->Item(6), EListError);
}

TEST(TreeView, ExpandingAndCollapsingAreAskedThenTold) {
    Tree t;
    std::vector<std::string> log;
    t.View->OnExpanding = [&](TObject*, TTreeNode* n, bool& allow) {
        log.push_back("expanding " + n->Text());
        // Only a2 is refused, so one recursive call meets both answers.
        allow = n != t.A2;
    };
    t.View->OnExpanded = [&](TObject*, TTreeNode* n) { log.push_back("expanded " + n->Text()); };
    t.View->OnCollapsing = [&](TObject*, TTreeNode* n, bool&) { log.push_back("collapsing " + n->Text()); };
    t.View->OnCollapsed = [&](TObject*, TTreeNode* n) { log.push_back("collapsed " + n->Text()); };
    // The parent is asked and opened before its children are tried. a1 has no children and logs
    // nothing; a2 is asked, refused and gets no "expanded" entry.
    t.A->Expand(true);
    EXPECT_TRUE(t.A->Expanded());
    EXPECT_FALSE(t.A2->Expanded()) << "refused";
    t.A->Collapse(false);
    EXPECT_EQ(log, (std::vector<std::string>{"expanding a", "expanded a", "expanding a2", "collapsing a",
                                             "collapsed a"}));
}

TEST(TreeView, SelectionLeavesHiddenAndDeletedNodes) {
    Tree t;
    std::vector<std::string> changes;
    t.View->OnChange = [&](TObject*, TTreeNode* n) { changes.push_back(n ? n->Text() : "nil"); };
    // Both ancestors are collapsed at this point and are opened so that a2x can be seen.
    t.View->SetSelected(t.A2x);
    EXPECT_TRUE(t.A->Expanded() && t.A2->Expanded()) << "a node the program selects is shown";
    t.A->Collapse(false);
    EXPECT_EQ(t.View->Selected(), t.A) << "collapsing hid the selection: its parent takes it";
    t.View->SetSelected(t.A1);
    // The selected a1 goes with its parent. The selection becomes null with a single "nil" event
    // and does not pass to b.
    t.A->Delete();
    EXPECT_EQ(t.View->Selected(), nullptr);
    EXPECT_EQ(t.Order(), "b ");
    EXPECT_EQ(changes, (std::vector<std::string>{"a2x", "a", "a1", "nil"}));
    t.View->OnChanging = [](TObject*, TTreeNode*, bool& allow) { allow = false; };
    t.View->SetSelected(t.B);
    EXPECT_EQ(t.View->Selected(), nullptr) << "OnChanging refused";
}

TEST(TreeView, RowsScrollWithinTheShownNodes) {
    auto view = MakeOwned<TTreeView>();
    view->SetBounds(0, 0, 100, 18 * 4);
    TTreeNode* root = view->Items()->Add(nullptr, "root");
    for (int i = 0; i < 10; ++i)
        view->Items()->AddChild(root, std::to_string(i));
    root->Expand(false);
    // Three notches ask for nine rows, but with 11 rows and 4 shown the top stops at row 7. Row 0
    // is the root, so row 7 carries the text "6".
    view->DoMouseWheel({}, -360, {5, 5});
    EXPECT_EQ(view->TopItem()->Text(), "6") << "11 rows, 4 shown: the top row stops at the eighth";
    EXPECT_EQ(view->GetNodeAt(5, 18 * 3 + 2)->Text(), "9");
    root->Item(9)->Delete();
    root->Item(8)->Delete();
    // Nine rows are left, so the top is at most 9 - 4 = 5, the node "4".
    EXPECT_EQ(view->TopItem()->Text(), "4") << "after deletions the last rows still fill the view";
    root->Collapse(false);
    EXPECT_EQ(view->TopItem(), root);
}

TEST(TreeView, ArrowKeysWalkTheShownRows) {
    Tree t;
    t.View->SetSelected(t.A);
    struct Case {
        uint16_t Key;
        const char* Selected;
        bool AExpanded;
    };
    // Each key starts from the state the last one left. Right on a collapsed node opens it and a
    // second Right enters it; Left on the closed a2 goes to its parent, and Left on the open a
    // closes it.
    for (Case c : {Case{VK_DOWN, "b", false}, {VK_UP, "a", false}, {VK_RIGHT, "a", true}, {VK_RIGHT, "a1", true},
                   {VK_DOWN, "a2", true}, {VK_LEFT, "a", true}, {VK_LEFT, "a", false}}) {
        uint16_t key = c.Key;
        t.View->KeyDown(key, {});
        EXPECT_EQ(t.View->Selected()->Text(), c.Selected) << "key " << c.Key;
        EXPECT_EQ(t.A->Expanded(), c.AExpanded) << "key " << c.Key;
    }
}

// ----- page control ---------------------------------------------------------------------------------------

TEST(PageControl, OneActivePageAmongTheSheets) {
    auto pc = MakeOwned<TPageControl>();
    std::vector<TTabSheet*> sheets;
    for (const char* caption : {"One", "Two", "Three"}) {
        auto* s = Create<TTabSheet>(pc.get());
        s->SetCaption(caption);
        // This call, not the object passed to Create, makes the sheet a page.
        s->SetPageControl(pc.get());
        sheets.push_back(s);
    }
    ASSERT_EQ(pc->PageCount(), 3);
    EXPECT_EQ(pc->ActivePage(), sheets[0]) << "the first page becomes active";
    EXPECT_TRUE(sheets[0]->Visible());
    EXPECT_FALSE(sheets[1]->Visible());
    EXPECT_EQ(sheets[2]->PageIndex(), 2);
    lcl::TRect page = pc->PageRect();
    EXPECT_EQ(sheets[1]->BoundsRect(), page) << "every page lies below the tabs";
    pc->SetActivePageIndex(2);
    EXPECT_TRUE(sheets[2]->Visible());
    EXPECT_FALSE(sheets[0]->Visible());
    // TabIndex counts just the shown tabs: the third sheet moves from 2 to 1 and the hidden one
    // gets -1.
    sheets[1]->SetTabVisible(false);
    EXPECT_EQ(sheets[2]->TabIndex(), 1);
    EXPECT_EQ(sheets[1]->TabIndex(), -1);
    sheets[2]->Free();
    EXPECT_EQ(pc->PageCount(), 2);
    EXPECT_EQ(pc->ActivePage(), sheets[0]) << "the freed active page hands over to the first tab's";
    EXPECT_TRUE(sheets[0]->Visible());
    // Null is accepted and leaves the control without an active page, so the sheet shown until now
    // is hidden.
    pc->SetActivePage(nullptr);
    EXPECT_EQ(pc->ActivePage(), nullptr);
    EXPECT_FALSE(sheets[0]->Visible());
    auto other = MakeOwned<TPageControl>();
    auto* stray = Create<TTabSheet>(other.get());
    stray->SetPageControl(other.get());
    EXPECT_THROW(pc->SetActivePage(stray), EInvalidOperation);
    // Changing the page control takes the sheet out of the old one, whose count and active page
    // follow. Two pages were left here, so the count becomes 3.
    stray->SetPageControl(pc.get());
    EXPECT_EQ(pc->PageCount(), 3);
    EXPECT_EQ(other->PageCount(), 0);
    EXPECT_EQ(other->ActivePage(), nullptr);
}

TEST(PageControl, NextPageWrapsSkipsHiddenTabsAndAsks) {
    auto pc = MakeOwned<TPageControl>();
    std::vector<TTabSheet*> sheets;
    for (int i = 0; i < 4; ++i) {
        sheets.push_back(Create<TTabSheet>(pc.get()));
        sheets.back()->SetPageControl(pc.get());
    }
    sheets[2]->SetTabVisible(false);
    int changes = 0;
    // Set after the sheets were added, so the first sheet's activation is not counted.
    pc->OnChange = [&](TObject*) { ++changes; };
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        pc->SelectNextPage(true);
        seen.push_back(pc->ActivePageIndex());
    }
    // Starting at page 0 and passing over the hidden page 2, the walk is 1, 3, then round to 0 and
    // 1.
    EXPECT_EQ(seen, (std::vector<int>{1, 3, 0, 1}));
    pc->SelectNextPage(false);
    EXPECT_EQ(pc->ActivePageIndex(), 0);
    EXPECT_EQ(changes, 5);
    pc->OnChanging = [](TObject*, bool& allow) { allow = false; };
    uint16_t key = VK_TAB;
    // Ctrl+Tab would lead from page 0 to page 1, so staying at 0 shows that the keyboard route
    // asks OnChanging as well.
    pc->KeyDown(key, lcl::TShiftState{lcl::ssCtrl});
    EXPECT_EQ(pc->ActivePageIndex(), 0) << "refused";
    EXPECT_EQ(changes, 5);
}

// ----- bars -----------------------------------------------------------------------------------------------

TEST(Bars, ToolButtonsLineUpAndCheckButtonsToggle) {
    auto bar = MakeOwned<TToolBar>();
    bar->SetButtonWidth(30);
    std::vector<TToolButton*> buttons;
    for (TToolButtonStyle style : {tbsButton, tbsSeparator, tbsCheck, tbsButton}) {
        auto* b = Create<TToolButton>(bar.get());
        b->SetStyle(style);
        b->SetParent(bar.get());
        buttons.push_back(b);
    }
    std::vector<int> lefts;
    for (TToolButton* b : buttons)
        lefts.push_back(b->Left());
    // The row starts at 2. A 30 pixel button brings it to 32, the 10 pixel separator to 42 and the
    // check button to 72.
    EXPECT_EQ(lefts, (std::vector<int>{2, 32, 42, 72}));
    int clicks = 0;
    buttons[2]->OnClick = [&](TObject*) { ++clicks; };
    buttons[2]->Click();
    EXPECT_TRUE(buttons[2]->Down());
    buttons[2]->Click();
    EXPECT_FALSE(buttons[2]->Down());
    EXPECT_EQ(clicks, 2);
    buttons[1]->OnClick = [&](TObject*) { ++clicks; };
    buttons[1]->Click();
    EXPECT_EQ(clicks, 2) << "a separator takes no click";
    // The freed button takes itself out of the bar, which then renumbers and lays out the others.
    // buttons[0] must not be used from here on.
    buttons[0]->Free();
    EXPECT_EQ(bar->ButtonCount(), 3);
    EXPECT_EQ(bar->Buttons(0)->Left(), 2) << "the rest moved left";
    EXPECT_EQ(buttons[3]->Index(), 2);
}

TEST(Bars, StatusBarHugsTheBottomAndItsLastPanelTakesTheRest) {
    auto parent = MakeOwned<TWinControl>();
    parent->SetBounds(0, 0, 300, 200);
    auto* status = Create<TStatusBar>(parent.get());
    status->SetParent(parent.get());
    // No bounds were given: the bar takes the parent's full width and a height of 23, so its top
    // is 200 - 23 = 177.
    EXPECT_EQ(status->BoundsRect(), (lcl::TRect{0, 177, 300, 200}));
    status->Panels()->Add()->SetWidth(80);
    status->Panels()->Add()->SetWidth(40);
    EXPECT_EQ(status->PanelRect(0), (lcl::TRect{0, 0, 80, 23}));
    // The last panel ignores its own width of 40 and runs from 80 to the right edge at 300.
    EXPECT_EQ(status->PanelRect(1), (lcl::TRect{80, 0, 300, 23}));
    status->SetSimplePanel(true);
    EXPECT_TRUE(status->PanelRect(0).IsEmpty());
}

} // namespace
} // namespace zf
