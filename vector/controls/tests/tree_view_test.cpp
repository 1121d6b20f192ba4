// The tree view: numbering of the reachable items, indentation, keys with items that cannot be selected,
// the expander, multiple selection, dropping (never onto an item's own subtree), moving to another tree,
// selecting inside a collapsed branch, sorting, and items freed while selected.
#include <gtest/gtest.h>

#include <cstdint>

#include <string>
#include <vector>

#include "vector/controls/buttons.h"
#include "vector/controls/tree_view.h"
#include "vector/controls/tests/controls_fixture.h"
#include "vector/core/positions.h"

namespace zf {
namespace {

using testing::ControlsTest;

// A small tree of known shape is built without animation, and the tests then expand, select, drag,
// sort and free its items and compare the order, places and selection that result. Much of the
// checking goes through the global index, which numbers only the items reachable through expanded
// parents, so Names shows both the order and what is open. MakeTree must run before the helpers
// that use the tree pointer. It also styles its items by hand, since the expander button comes
// with the style. The change handler counts into a member of the fixture.
class TreeViewTest : public ControlsTest {
protected:
    TvxTreeView* tree = nullptr;
    int changes = 0;

    // The parent may be the tree or another item. Returning the new item lets calls be nested, as
    // for a3 and a3x.
    TvxTreeViewItem* AddItem(TvxObject* Parent, const std::string& Text) {
        auto* item = Create<TvxTreeViewItem>(root);
        item->SetText(Text);
        Parent->AddObject(item);
        return item;
    }
    // a (a1, a2, a3 (a3x)), b, c
    void MakeTree(float W = 200, float H = 200) {
        // The default height leaves room for all seven rows of 19, 133 in total, when everything
        // is open. A test that needs a scroll bar passes a smaller one.
        tree = Add<TvxTreeView>(10, 10, W, H);
        tree->SetAnimated(false);
        tree->SetOnChange([this](TObject* S) {
            EXPECT_EQ(S, tree);
            ++changes;
        });
        TvxTreeViewItem* a = AddItem(tree, "a");
        AddItem(a, "a1");
        AddItem(a, "a2");
        AddItem(AddItem(a, "a3"), "a3x");
        AddItem(tree, "b");
        AddItem(tree, "c");
        tree->Realign();
        // Top-level items are added to the tree but live under its Content, so the walk starts
        // there.
        StyleItems(tree->Content());
    }
    // Items take their style when first painted; these tests do not paint.
    static void StyleItems(TvxObject* Parent) {
        // A child that is not an item is skipped together with everything below it.
        for (int i = 0; i < Parent->ChildrenCount(); ++i)
            if (auto* item = dynamic_cast<TvxTreeViewItem*>(Parent->Children(i))) {
                item->ApplyResource();
                StyleItems(item);
            }
    }
    TvxTreeViewItem* Top(int i) { return tree->ItemByIndex(i); }
    void Press(uint16_t Key) {
        char32_t ch = 0;
        tree->KeyDown(Key, ch, {});
    }
    // A space follows each name, the last one too, so the expected strings end in a space.
    std::string Names() {
        std::string r;
        for (int i = 0; i < tree->GlobalCount(); ++i) r += tree->ItemByGlobalIndex(i)->Text() + " ";
        return r;
    }
};

TEST_F(TreeViewTest, ExpandingRenumbersTheReachableItems) {
    MakeTree();
    EXPECT_EQ(tree->GlobalCount(), 3) << "all collapsed: only the top level";
    EXPECT_FALSE(Top(0)->ItemByIndex(0)->Visible()) << "a collapsed subtree is hidden";
    Top(0)->SetIsExpanded(true);
    EXPECT_EQ(tree->GlobalCount(), 6);
    EXPECT_EQ(Names(), "a a1 a2 a3 b c ");
    // Indices start at 0 and run through the open branch: a, a1, a2 and a3 take 0 to 3, which
    // moves b from 1 to 4.
    EXPECT_EQ(Top(1)->GlobalIndex(), 4);
    EXPECT_TRUE(Top(0)->ItemByIndex(0)->Visible());
    Top(0)->ItemByIndex(2)->SetIsExpanded(true);
    EXPECT_EQ(Names(), "a a1 a2 a3 a3x b c ");
    EXPECT_EQ(Top(0)->ItemByIndex(2)->ItemByIndex(0)->Level(), 2);
    tree->CollapseAll();
    EXPECT_EQ(tree->GlobalCount(), 3);
    tree->ExpandAll();
    EXPECT_EQ(Names(), "a a1 a2 a3 a3x b c ") << "ExpandAll opens the top level; a3 kept its state";
}

TEST_F(TreeViewTest, AGlobalIndexFarOutsideTheTreeStillFindsItsNeighbours) {
    MakeTree();
    TvxTreeViewItem* c = Top(2);
    // Stored by hand (a script may), far beyond the items: the neighbours are the tree's ends, found at once.
    c->SetGlobalIndex(INT32_MAX);
    // With this index all items lie before c, so the nearest one is the last in the tree, c
    // itself. Nothing lies after it, and NextItem then returns the item it was given.
    EXPECT_EQ(tree->PreviousItem(c), c);
    EXPECT_EQ(tree->NextItem(c), c);
    // At the other end the first item is the next one, and PreviousItem returns its argument. Both
    // extremes are used because index + 1 or index - 1 would overflow there.
    c->SetGlobalIndex(INT32_MIN);
    EXPECT_EQ(tree->NextItem(c), Top(0));
    EXPECT_EQ(tree->PreviousItem(c), c);
}

TEST_F(TreeViewTest, ItemsAreIndentedBy19PerLevelAndStackDown) {
    MakeTree();
    // The tree's frame takes some of its width. Measuring that share and adding it back makes the
    // content exactly 200 wide, whatever the style's margins are.
    const float extra = tree->Width() - tree->StyleContent()->Width();
    tree->SetWidth(200 + extra);
    tree->ExpandAll();
    Top(0)->ItemByIndex(2)->SetIsExpanded(true);
    ASSERT_FLOAT_EQ(tree->StyleContent()->Width(), 200);
    TvxTreeViewItem* deep = Top(0)->ItemByIndex(2)->ItemByIndex(0);
    // Levels count from 0, so a3x is on level 2 and loses 2 * 19 = 38 on the left, while its right
    // edge stays in line with the others.
    EXPECT_FLOAT_EQ(deep->Width(), 200 - 38);
    EXPECT_FLOAT_EQ(Top(0)->Width(), 200);
    const TvxRect r = tree->ItemContentRect(deep);
    EXPECT_FLOAT_EQ(r.Left, 38);
    EXPECT_FLOAT_EQ(r.Top, 4 * 19) << "a, a1, a2, a3 above it";
    EXPECT_FLOAT_EQ(tree->ItemContentRect(Top(1)).Top, 5 * 19);
}

TEST_F(TreeViewTest, KeysStopAtTheEndsAndSkipItemsThatCannotBeSelected) {
    MakeTree();
    Top(0)->SetIsExpanded(true);
    TvxTreeViewItem* a2 = Top(0)->ItemByIndex(1);
    a2->SetOnCanSelect([](TObject*, bool& can) { can = false; });
    tree->SetSelected(Top(0)->ItemByIndex(0));
    // Down from a1 would reach a2, whose handler refuses, so the search goes on to a3. Up takes
    // the same way back.
    Press(40);
    EXPECT_EQ(tree->Selected()->Text(), "a3") << "a2 is skipped";
    Press(38);
    EXPECT_EQ(tree->Selected()->Text(), "a1");
    Press(35);
    EXPECT_EQ(tree->Selected()->Text(), "c");
    Press(40);
    EXPECT_EQ(tree->Selected()->Text(), "c") << "Down on the last keeps it";
    Press(36);
    EXPECT_EQ(tree->Selected()->Text(), "a");
    Press(38);
    EXPECT_EQ(tree->Selected()->Text(), "a") << "Up on the first keeps it";
    EXPECT_EQ(tree->CountSelected(), 1);
    // Centre returns a point in absolute coordinates, but MouseDown and MouseUp take the tree's
    // own.
    const TvxPoint p = tree->AbsoluteToLocal(Centre(a2));
    tree->MouseDown(mbLeft, {}, p.X, p.Y);
    tree->MouseUp(mbLeft, {}, p.X, p.Y);
    EXPECT_EQ(tree->Selected()->Text(), "a") << "a click on it selects nothing";
    // Numeric plus on a leaf expands it without showing an expander.
    tree->SetSelected(Top(2));
    // The key acts on the selected item, so c was selected first. Item a, which has children, is
    // the contrast: its expander shows.
    Press(107);
    EXPECT_TRUE(Top(2)->IsExpanded());
    ASSERT_NE(Top(2)->Button(), nullptr);
    EXPECT_FALSE(Top(2)->Button()->Visible());
    EXPECT_TRUE(Top(0)->Button()->Visible());
}

TEST_F(TreeViewTest, ExpanderButtonTogglesAndCanBeRefused) {
    MakeTree();
    TvxTreeViewItem* a = Top(0);
    ASSERT_NE(a->Button(), nullptr);
    int expandedChanges = 0;
    a->SetOnExpandedChanged([&](TObject*) { ++expandedChanges; });
    a->Button()->Click();
    EXPECT_TRUE(a->IsExpanded());
    a->SetOnCanCollapse([](TObject*, bool& can) { can = false; });
    a->Button()->Click();
    EXPECT_TRUE(a->IsExpanded()) << "OnCanCollapse said no";
    // Only the successful expansion raised the event; the refused collapse must not add to the
    // count.
    EXPECT_EQ(expandedChanges, 1);
}

TEST_F(TreeViewTest, SelectingInsideACollapsedBranchExpandsAndScrollsToIt) {
    MakeTree(200, 60);
    for (int i = 0; i < 10; ++i) AddItem(tree, "z" + std::to_string(i));
    TvxTreeViewItem* a3x = Top(0)->ItemByIndex(2)->ItemByIndex(0);
    // The items a, b, c and z0 to z9 make 13 rows of 19, far more than the height of 60. Index 12
    // is z9, and selecting it scrolls to the end, so the next selection has to scroll back.
    tree->SetSelected(Top(12));
    ASSERT_TRUE(tree->VScrollBar()->Visible());
    EXPECT_GT(tree->VScrollBar()->Value(), 0);
    tree->SetSelected(a3x);
    EXPECT_TRUE(Top(0)->IsExpanded());
    EXPECT_TRUE(Top(0)->ItemByIndex(2)->IsExpanded());
    EXPECT_TRUE(a3x->IsSelected());
    EXPECT_EQ(tree->CountSelected(), 1);
    // With both parents open a3x covers 76 to 95 of the content, which is out of sight at scroll
    // position 0. Measuring against StyleContent shows whether it really lies in the visible area.
    const TvxPoint p = tree->StyleContent()->AbsoluteToLocal(a3x->LocalToAbsolute({0, 0}));
    EXPECT_GE(p.Y, 0);
    EXPECT_LE(p.Y + a3x->Height(), tree->StyleContent()->Height());
    // One change for each SetSelected; expanding the parents and scrolling add none.
    EXPECT_EQ(changes, 2);
}

TEST_F(TreeViewTest, MultiSelectCtrlTogglesAndShiftRangesKeepTheClickedItem) {
    MakeTree();
    tree->SetMultiSelect(true);
    tree->ExpandAll();
    auto click = [this](TvxTreeViewItem* item, TShiftState shift) {
        const TvxPoint p = tree->AbsoluteToLocal(Centre(item));
        tree->MouseDown(mbLeft, shift, p.X, p.Y);
        tree->MouseUp(mbLeft, shift, p.X, p.Y);
    };
    click(Top(0)->ItemByIndex(0), {});
    // The plain click on a1 is the start of the range. It runs by global index, 1 to 4, across
    // levels, and leaves out a3x because a3 is closed.
    click(Top(1), {ssShift});
    std::string selected;
    for (int i = 0; i < tree->GlobalCount(); ++i)
        if (tree->ItemByGlobalIndex(i)->IsSelected()) selected += tree->ItemByGlobalIndex(i)->Text() + " ";
    EXPECT_EQ(selected, "a1 a2 a3 b ") << "the range ends on the clicked item, which stays selected";
    EXPECT_EQ(tree->CountSelected(), 4);
    click(Top(0)->ItemByIndex(1), {ssCtrl});
    EXPECT_FALSE(Top(0)->ItemByIndex(1)->IsSelected());
    EXPECT_EQ(tree->CountSelected(), 3) << "the list holds only selected items";
    tree->SelectNone();
    EXPECT_EQ(tree->CountSelected(), 0);
    EXPECT_EQ(tree->Selected(), nullptr);
}

TEST_F(TreeViewTest, DropOnItsOwnSubtreeIsRefused) {
    MakeTree();
    tree->ExpandAll();
    TvxTreeViewItem* a = Top(0);
    TvxTreeViewItem* a3 = a->ItemByIndex(2);
    TvxDragObject data;
    data.Source = a;
    for (TvxTreeViewItem* target : {a, a3}) {
        // Starts as true so that DragOver has to clear it. DragDrop is then called all the same,
        // which shows that it refuses the move by itself.
        bool accept = true;
        tree->DragOver(data, Centre(target), accept);
        EXPECT_FALSE(accept) << target->Text();
        tree->DragDrop(data, Centre(target));
        EXPECT_EQ(a->Parent(), tree->Content()) << "not moved onto " << target->Text();
    }
    EXPECT_EQ(a3->Parent(), a);
    // Onto another item: it becomes that item's last child, and the target opens.
    std::vector<TvxTreeViewItem*> change;
    tree->SetOnDragChange([&](TvxTreeViewItem* s, TvxTreeViewItem* d, bool) { change = {s, d}; });
    data.Source = Top(1);
    TvxTreeViewItem* b = Top(1);
    bool accept = false;
    tree->DragOver(data, Centre(Top(2)), accept);
    EXPECT_TRUE(accept);
    // Kept in a variable because the move shifts the top level: with b gone from it, c is no
    // longer at index 2.
    TvxTreeViewItem* c = Top(2);
    tree->DragDrop(data, Centre(c));
    EXPECT_EQ(b->Parent(), c);
    EXPECT_TRUE(c->IsExpanded());
    EXPECT_EQ(change, (std::vector<TvxTreeViewItem*>{b, c}));
    EXPECT_EQ(Names(), "a a1 a2 a3 c b ");
}

TEST_F(TreeViewTest, DropOnTheEmptyAreaOfAnotherTreeMovesTheItemThere) {
    MakeTree(200, 100);
    auto* other = Add<TvxTreeView>(220, 10, 150, 150);
    TvxTreeViewItem* b = Top(1);
    tree->SetSelected(b);
    TvxDragObject data;
    data.Source = b;
    // The other tree has no items, so the point hits none and b goes to the top level.
    other->DragDrop(data, other->LocalToAbsolute({50, 120}));
    EXPECT_EQ(b->Parent(), other->Content());
    EXPECT_EQ(b->TreeView(), other);
    EXPECT_EQ(other->GlobalCount(), 1);
    EXPECT_EQ(tree->GlobalCount(), 2);
    EXPECT_EQ(tree->Selected(), nullptr) << "an item that left is no longer selected here";
}

TEST_F(TreeViewTest, FreeingSelectedItemsLeavesNoReference) {
    MakeTree();
    tree->SetMultiSelect(true);
    tree->ExpandAll();
    TvxTreeViewItem* a = Top(0);
    tree->SetSelected(a->ItemByIndex(0));
    tree->SelectRange(a->ItemByIndex(0), a->ItemByIndex(2));
    ASSERT_EQ(tree->CountSelected(), 3);
    // Item a is not selected itself, but the three selected items are its children and go with it,
    // so the tree has to forget them as well.
    a->Free();
    EXPECT_EQ(tree->CountSelected(), 0);
    EXPECT_EQ(tree->Selected(), nullptr);
    EXPECT_EQ(Names(), "b c ");
    // A Shift range after the free starts from no previous item (it was part of the freed subtree).
    tree->SetSelected(Top(1));
    EXPECT_EQ(tree->Selected(), Top(1));
    tree->Clear();
    EXPECT_EQ(tree->Count(), 0);
    EXPECT_EQ(tree->GlobalCount(), 0);
}

TEST_F(TreeViewTest, SortedTopLevelUsesTextOrOnCompare) {
    tree = Add<TvxTreeView>(10, 10, 200, 200);
    for (const char* s : {"pear", "Apple", "fig"}) AddItem(tree, s);
    tree->SetSorted(true);
    EXPECT_EQ(Names(), "Apple fig pear ");
    tree->SetOnCompare([](TvxTreeViewItem* x, TvxTreeViewItem* y) {
        // A negative result puts x first, so longer texts lead: Apple 5, pear 4, fig 3. The sizes
        // are cast before subtracting because unsigned values would wrap below zero.
        return static_cast<int>(y->Text().size()) - static_cast<int>(x->Text().size());
    });
    tree->Realign();
    EXPECT_EQ(Names(), "Apple pear fig ");
}

} // namespace
} // namespace zf
