// The expander (children into its content, folding to the header, the header check box, the streamed
// content height) and the tab control (strip height and widths, selection and OnChange, hiding tabs, page
// placement, the mouse).
#include <gtest/gtest.h>

#include "rtl/memory_stream.h"
#include "vector/controls/buttons.h"
#include "vector/controls/check_boxes.h"
#include "vector/controls/expander.h"
#include "vector/controls/tab_control.h"
#include "vector/controls/tests/controls_fixture.h"
#include "vector/core/bounds.h"
#include "vector/core/positions.h"
#include "vector/scene/background.h"

namespace zf {
namespace {

using testing::ControlsTest;

// Expander and tab control are driven through setters, part clicks and mouse releases, and the
// resulting heights, visibility, selection and event counts are checked. The expander tests follow
// one content height through folding, unfolding and a stream, and the checked state in both
// directions between the box and the expander. The tab tests share a fixture that pairs every tab
// with its own page, so that selecting a tab can be checked by which page is visible.
class ExpanderTest : public ControlsTest {};

TEST_F(ExpanderTest, ChildrenGoIntoTheContentAndFoldingLeavesTheHeader) {
    auto* e = Add<TvxExpander>(10, 10, 130, 130);
    auto* child = Create<TvxButton>(root);
    e->AddObject(child);
    EXPECT_EQ(child->Parent(), e->Content());
    ASSERT_NE(e->ButtonPart(), nullptr);
    int expanded = 0, collapsed = 0;
    e->SetOnExpand([&](TObject*) { ++expanded; });
    e->SetOnCollapse([&](TObject*) { ++collapsed; });
    e->SetIsExpanded(true);
    EXPECT_EQ(expanded + collapsed, 0) << "the same value fires nothing";
    const float content = e->Content()->Height();
    // The header takes 25 of the 130, which leaves 105 for the content. Folding and unfolding
    // below must bring back exactly this figure.
    EXPECT_FLOAT_EQ(content, 130 - 25);
    // The expander starts expanded, so the click on its button folds it.
    e->ButtonPart()->Click();
    EXPECT_FALSE(e->IsExpanded());
    EXPECT_FLOAT_EQ(e->Height(), 25);
    EXPECT_FALSE(e->Content()->Visible());
    EXPECT_EQ(collapsed, 1);
    e->SetIsExpanded(true);
    EXPECT_FLOAT_EQ(e->Height(), content + 25);
    EXPECT_TRUE(e->Content()->Visible());
    EXPECT_EQ(expanded, 1);
}

TEST_F(ExpanderTest, HeaderCheckBoxEnablesTheContent) {
    auto* e = Add<TvxExpander>(10, 10, 130, 130);
    auto* child = Create<TvxButton>(root);
    e->AddObject(child);
    ASSERT_NE(e->_CheckBox(), nullptr);
    EXPECT_FALSE(e->_CheckBox()->Visible()) << "ShowCheck is off";
    int changes = 0;
    e->SetOnCheckChange([&](TObject*) { ++changes; });
    e->SetShowCheck(true);
    EXPECT_TRUE(e->_CheckBox()->Visible());
    // Changed on the box itself: the expander must take over the value, disable its content and
    // fire once. The child is never disabled directly; AbsoluteEnabled turns false because of the
    // content above it.
    e->_CheckBox()->SetIsChecked(false);
    EXPECT_FALSE(e->IsChecked());
    EXPECT_FALSE(child->AbsoluteEnabled());
    EXPECT_EQ(changes, 1);
    e->SetIsChecked(true);
    EXPECT_TRUE(child->AbsoluteEnabled());
    EXPECT_TRUE(e->_CheckBox()->IsChecked());
    EXPECT_EQ(changes, 2) << "setting it in code goes through the box";
}

TEST_F(ExpanderTest, StyleWithoutButtonKeepsTheHeightAndChecksStillGovern) {
    auto* e = Create<TvxExpander>(root);
    root->AddObject(e);
    // The style name has to be set before ApplyResource, which is why this test does not use the
    // fixture's Add: that applies the style at once.
    e->SetResource("labelstyle");
    e->SetBounds(0, 0, 130, 130);
    e->ApplyResource();
    ASSERT_EQ(e->ButtonPart(), nullptr);
    e->SetIsExpanded(false);
    EXPECT_FALSE(e->Content()->Visible());
    // With no button part the content is hidden but the control keeps its full height instead of
    // shrinking to 25.
    EXPECT_FLOAT_EQ(e->Height(), 130);
    int changes = 0;
    e->SetOnCheckChange([&](TObject*) { ++changes; });
    e->SetIsChecked(false);
    EXPECT_FALSE(e->Content()->Enabled());
    EXPECT_EQ(changes, 0) << "without a check box part nothing fires";
}

TEST_F(ExpanderTest, ContentHeightTravelsInTheStream) {
    // A folded expander keeps its content height only in the stream: unfolding must give it back.
    auto* e = Add<TvxExpander>(10, 10, 130, 105.5f);
    // 105.5 less the 25 of the header. The half pixel would expose a height rounded on its way
    // through the stream.
    ASSERT_FLOAT_EQ(e->Content()->Height(), 80.5f);
    e->SetIsExpanded(false);
    auto stream = MakeOwned<TMemoryStream>();
    e->SaveToBinStream(stream.get());
    // Saving leaves the position at the end, so loading needs the stream rewound first.
    stream->SetPosition(0);
    auto* back = Create<TvxExpander>(root);
    back->LoadFromBinStream(stream.get());
    root->AddObject(back);
    EXPECT_FALSE(back->IsExpanded());
    // The folded control is only as high as its header, so 80.5 cannot be worked out from its own
    // height.
    EXPECT_FLOAT_EQ(back->Content()->Height(), 80.5f);
    back->SetIsExpanded(true);
    EXPECT_FLOAT_EQ(back->Height(), 105.5f);
}

// The tabs pointer stays null until MakeTabs or the test itself adds the control, so AddTab must
// not be called before that.
class TabControlTest : public ControlsTest {
protected:
    TvxTabControl* tabs = nullptr;
    int changes = 0;
    // Both the tab and its page become children of the tab control; SetLayout is what ties the two
    // together.
    TvxTabItem* AddTab(float H = 20) {
        auto* t = Create<TvxTabItem>(root);
        t->SetHeight(H);
        tabs->AddObject(t);
        auto* page = Create<TvxLayout>(root);
        tabs->AddObject(page);
        t->SetLayout(page);
        return t;
    }
    // OnChange is connected after the tabs are added, so the count starts at 0 whatever adding
    // them fires.
    void MakeTabs(int n) {
        tabs = Add<TvxTabControl>(10, 10, 200, 200);
        for (int i = 0; i < n; ++i) AddTab();
        tabs->SetOnChange([this](TObject*) { ++changes; });
    }
};

TEST_F(TabControlTest, StripHeightAndFullSizeWidths) {
    tabs = Add<TvxTabControl>(10, 10, 200, 200);
    ASSERT_NE(tabs->Background(), nullptr);
    TvxTabItem* t1 = AddTab(20);
    TvxTabItem* t2 = AddTab(24);
    // The tallest tab sets the strip height for all: the first was made 20 high and is stretched
    // to 24.
    EXPECT_FLOAT_EQ(t1->Height(), 24);
    EXPECT_FLOAT_EQ(t2->Height(), 24);
    EXPECT_FLOAT_EQ(tabs->StyleObject()->Visual()->Position()->Y(), 24) << "the style starts below the strip";
    AddTab();
    AddTab();
    tabs->SetFullSize(true);
    for (int i = 0; i < 4; ++i) {
        // Four tabs of 49 take up 196 of the 200 and stand without gaps at 0, 49, 98 and 147.
        EXPECT_FLOAT_EQ(tabs->TabByIndex(i)->Width(), 49) << i;
        EXPECT_FLOAT_EQ(tabs->TabByIndex(i)->Position()->X(), 49.0f * i) << i;
    }
}

TEST_F(TabControlTest, SelectingShowsOnePageAndFiresOnChange) {
    MakeTabs(3);
    tabs->SetItemIndex(1);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(tabs->TabByIndex(1)->IsSelected());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(tabs->TabByIndex(i)->Layout()->Visible(), i == 1) << i;
    TvxVisualObject* page = tabs->TabByIndex(1)->Layout();
    EXPECT_FLOAT_EQ(page->Position()->Y(), tabs->TabByIndex(1)->Height() + tabs->Margins()->Top());
    // The strip's height comes off the control's 200, so tabs 20 high leave a page of 180.
    EXPECT_FLOAT_EQ(page->Height(), 200 - tabs->TabByIndex(1)->Height());
    tabs->SetItemIndex(1);
    EXPECT_EQ(changes, 1) << "the same index does nothing";
    // An index past the end is kept as given, not limited to the last tab. It counts as a change
    // and leaves no page visible.
    tabs->SetItemIndex(5);
    EXPECT_EQ(tabs->ItemIndex(), 5);
    EXPECT_EQ(changes, 2);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(tabs->TabByIndex(i)->Layout()->Visible()) << i;
    // The index goes from 5 to 0 here, a real change, and EndUpdate does not fire the event late
    // either.
    tabs->BeginUpdate();
    tabs->SetItemIndex(0);
    tabs->EndUpdate();
    EXPECT_EQ(changes, 2) << "no OnChange while updating";
}

TEST_F(TabControlTest, HidingTabsKeepsOrMovesTheSelection) {
    MakeTabs(3);
    // The pointers are taken first because positions shift as tabs are hidden: afterwards an index
    // may mean another tab.
    TvxTabItem* t0 = tabs->TabByIndex(0);
    TvxTabItem* t2 = tabs->TabByIndex(2);
    tabs->SetItemIndex(1);
    changes = 0;
    tabs->TabByIndex(1)->SetVisible(false);
    EXPECT_EQ(tabs->ItemIndex(), 1);
    EXPECT_EQ(tabs->SelectedTab(), t2) << "the tab that moved into position 1";
    // The index is still 1, yet the event fires because a different tab is now selected.
    EXPECT_EQ(changes, 1);
    // Only the first tab is left visible, so position 1 no longer exists and the selection falls
    // back to position 0.
    t2->SetVisible(false);
    EXPECT_EQ(tabs->SelectedTab(), t0) << "the new last tab";
    changes = 0;
    t0->SetVisible(false);
    EXPECT_EQ(tabs->ItemIndex(), -1);
    EXPECT_EQ(changes, 0) << "hiding the only visible tab fires nothing";
    // Shown alone, the third tab is at position 0. Showing the first tab puts one in front of it,
    // so its index must grow to 1 for the selection to stay on it.
    t2->SetVisible(true);
    tabs->SetItemIndex(0);
    t0->SetVisible(true);
    EXPECT_EQ(tabs->SelectedTab(), t2) << "showing another tab keeps the same one selected";
    EXPECT_EQ(tabs->ItemIndex(), 1);
}

TEST_F(TabControlTest, LeftReleaseSelectsRightDoesNot) {
    MakeTabs(3);
    TvxTabItem* t2 = tabs->TabByIndex(2);
    // Nothing is selected after the tabs are made, so -1 here means the right button changed
    // nothing.
    t2->MouseUp(mbRight, {}, 5, 5);
    EXPECT_EQ(tabs->ItemIndex(), -1);
    t2->MouseUp(mbLeft, {}, 5, 5);
    EXPECT_EQ(tabs->ItemIndex(), 2);
    // The strip keeps the order of adding, whatever the children order.
    TvxTabItem* first = tabs->TabByIndex(0);
    // The call moves the tab among the control's children, but TabIndex reads back its place in
    // the strip, which is still 0.
    first->SetTabIndex(5);
    EXPECT_NE(first->Index(), 0) << "moved among the children";
    EXPECT_EQ(tabs->TabByIndex(0), first);
    EXPECT_EQ(first->TabIndex(), 0);
    EXPECT_FLOAT_EQ(first->Position()->X(), 0);
}

} // namespace
} // namespace zf
