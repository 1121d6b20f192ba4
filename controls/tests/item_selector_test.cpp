// The item selector: entries built from the data list, moving with Ctrl+Up and Ctrl+Down (never past the
// ends), deleting with a handler that may refuse, single and Ctrl multi-selection, the look of the selected
// entry and the data object that the selection follows across a rebuild.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/item_selector.h"
#include "controls/unit_services.h"
#include "platform/lcl/keys.h"
#include "vector/controls/tests/controls_fixture.h"
#include "vector/controls/text_control.h"
#include "vector/controls/wide_strings.h"
#include "vector/core/font.h"
#include "vector/scene/callout_rectangle.h"

namespace zf {
namespace {

// Drives a selector of four captioned objects and checks that the data list, the entries built
// from it and the selection stay in step. SetUp fills Items, rebuilds the entries with
// RefreshContent and only then hooks the changed and moved handlers, so each test starts with
// empty records. The tests act through KeyDown, ItemClick or setters, then compare Captions (the
// data side) with EntryTexts (the entry side). The subclass answers the modifier-key query from a
// settable field, because ItemClick is called without a shift state.
class TTestSelector : public TvxMacItemSelector {
public:
    using TvxMacItemSelector::TvxMacItemSelector;
    TShiftState Held;
    TShiftState CurrentShiftState() override { return Held; }
};

class ItemSelectorTest : public testing::ControlsTest {
protected:
    static void SetUpTestSuite() {
        testing::StartControlsKit();
        ControlSetInit();
    }
    TTestSelector* selector = nullptr;
    // Owns the objects whose raw pointers go into Items. Each is allocated on its own, so its
    // address stays the same when the vector grows.
    std::vector<std::unique_ptr<TObject>> data;
    int changes = 0;
    std::vector<std::string> moved;

    void SetUp() override {
        ControlsTest::SetUp();
        selector = Add<TTestSelector>(10, 10, 150, 250);
        for (const char* caption : {"Alpha", "Beta", "Gamma", "Delta"}) {
            data.push_back(std::make_unique<TObject>());
            selector->Items()->AddObject(caption, data.back().get());
        }
        selector->RefreshContent();
        selector->SetOnChanged([this](TObject*) { ++changes; });
        selector->SetOnItemMoved(
            [this](TObject* Sender) { moved.push_back(static_cast<TvxMacItemSelectorItem*>(Sender)->Text()); });
    }
    // Looks the entry up by position on each call: after a move, Entry(1) is whichever entry
    // stands second now, not the one that stood there before.
    TvxMacItemSelectorItem* Entry(int i) { return selector->SelectorItems()->Items(i); }
    std::vector<std::string> Captions() {
        std::vector<std::string> out;
        for (int i = 0; i < selector->Items()->Count(); ++i) out.push_back(selector->Items()->Strings(i));
        return out;
    }
    std::vector<std::string> EntryTexts() {
        std::vector<std::string> out;
        for (int i = 0; i < selector->SelectorItems()->Count(); ++i) out.push_back(Entry(i)->Text());
        return out;
    }
    // The character is always 0, so only the key code and the shift state can drive the selector.
    void Key(uint16_t Key, TShiftState Shift) {
        char32_t none = 0;
        selector->KeyDown(Key, none, Shift);
    }
};

TEST_F(ItemSelectorTest, EntriesFollowTheDataAndStackWithSpacing) {
    ASSERT_EQ(EntryTexts(), (std::vector<std::string>{"Alpha", "Beta", "Gamma", "Delta"}));
    EXPECT_EQ(Entry(2)->TagObject(), data[2].get());
    EXPECT_FLOAT_EQ(Entry(0)->Position()->Y(), 1);
    // The first entry starts at 1 and is 35 high, so it ends at 36; one unit of spacing puts the
    // next at 37.
    EXPECT_FLOAT_EQ(Entry(1)->Position()->Y(), 37);
    EXPECT_FLOAT_EQ(Entry(0)->Position()->X(), 1);
    EXPECT_FLOAT_EQ(Entry(0)->Height(), 35);
    // The entries already built take the new height; no RefreshContent is needed.
    selector->SetItemHeight(20);
    EXPECT_FLOAT_EQ(Entry(3)->Height(), 20);
    selector->Clear();
    EXPECT_EQ(selector->SelectorItems()->Count(), 0);
    EXPECT_EQ(selector->Items()->Count(), 0);
}

TEST_F(ItemSelectorTest, CtrlUpAndDownMoveTheSelectedEntryButNeverPastTheEnds) {
    selector->SetAllowMove(true);
    selector->SetSelected(Entry(3));
    Key(VK_DOWN, {ssCtrl});
    EXPECT_EQ(Captions(), (std::vector<std::string>{"Alpha", "Beta", "Gamma", "Delta"})) << "Ctrl+Down on the last";
    selector->SetSelected(Entry(0));
    Key(VK_UP, {ssCtrl});
    EXPECT_EQ(Captions(), (std::vector<std::string>{"Alpha", "Beta", "Gamma", "Delta"})) << "Ctrl+Up on the first";
    // Both blocked moves must stay silent as well as change nothing; the exact comparison of moved
    // further down relies on it too.
    EXPECT_TRUE(moved.empty());

    selector->SetSelected(Entry(2));
    Key(VK_UP, {ssCtrl});
    EXPECT_EQ(Captions(), (std::vector<std::string>{"Alpha", "Gamma", "Beta", "Delta"}));
    EXPECT_EQ(EntryTexts(), Captions());
    // The event comes once, for the entry that was moved and not for the Beta it changed places
    // with.
    EXPECT_EQ(moved, (std::vector<std::string>{"Gamma"}));
    ASSERT_NE(selector->Selected(), nullptr);
    EXPECT_EQ(selector->Selected()->Text(), "Gamma") << "the selection follows its data object";
    EXPECT_TRUE(selector->Selected()->Selected());
    // The selected pointer must be an entry of the current list, at Gamma's new index 1.
    EXPECT_EQ(selector->Selected(), Entry(1));

    // Without AllowMove, Ctrl+Up only steps the selection.
    selector->SetAllowMove(false);
    // Gamma stands at index 1, so the step selects Alpha at index 0 and leaves the data order
    // alone.
    Key(VK_UP, {ssCtrl});
    EXPECT_EQ(Captions(), (std::vector<std::string>{"Alpha", "Gamma", "Beta", "Delta"}));
    EXPECT_EQ(selector->Selected(), Entry(0));
}

TEST_F(ItemSelectorTest, DeleteAsksTheHandlerFirst) {
    selector->SetAllowDelete(true);
    selector->SetSelected(Entry(1));
    std::vector<TObject*> asked;
    bool allow = false;
    // The handler reads allow by reference, so the test can switch from refusing to accepting
    // without hooking it again.
    selector->SetOnItemDelete([&](TObject* Sender, bool& CanClose) {
        asked.push_back(Sender);
        CanClose = allow;
    });
    // Kept to show that a refusal leaves the very same entry object selected, not a rebuilt one
    // with the same text.
    TvxMacItemSelectorItem* beta = Entry(1);
    Key(VK_DELETE, {});
    EXPECT_EQ(asked, (std::vector<TObject*>{beta}));
    EXPECT_EQ(Captions(), (std::vector<std::string>{"Alpha", "Beta", "Gamma", "Delta"}));
    EXPECT_EQ(selector->SelectorItems()->Count(), 4);
    EXPECT_EQ(selector->Selected(), beta) << "a refused delete keeps the selection";

    allow = true;
    Key(VK_DELETE, {});
    EXPECT_EQ(Captions(), (std::vector<std::string>{"Alpha", "Gamma", "Delta"}));
    EXPECT_EQ(EntryTexts(), Captions());
    // An accepted delete leaves nothing selected; the selection does not pass to a neighbour.
    EXPECT_EQ(selector->Selected(), nullptr);
    // Gamma was third, at 1 + 2 * 36 = 73, and moves up into Beta's place at 37.
    EXPECT_FLOAT_EQ(Entry(1)->Position()->Y(), 37) << "the rest close up";

    // An entry whose object is not in the data cannot be deleted.
    TObject stranger;
    TvxMacItemSelectorItem* extra = selector->CreateItem("Stray", &stranger);
    // Drops the two requests recorded for Beta, so that any new one would show.
    asked.clear();
    selector->DeleteItem(extra);
    EXPECT_TRUE(asked.empty());
    // Three entries were left after the delete and the stray one makes four, so the count shows
    // that it was not removed.
    EXPECT_EQ(selector->SelectorItems()->Count(), 4);
}

TEST_F(ItemSelectorTest, ClicksSelectOnceAndCtrlTogglesWithMultiSelect) {
    selector->ItemClick(Entry(1));
    EXPECT_EQ(changes, 1);
    selector->ItemClick(Entry(1));
    EXPECT_EQ(changes, 1) << "the same entry again raises nothing";
    selector->ItemClick(Entry(2));
    EXPECT_EQ(changes, 2);
    // Without multi-select, choosing Gamma takes the mark off Beta.
    EXPECT_FALSE(Entry(1)->Selected());

    selector->SetAllowMultiSelect(true);
    // From here on each ItemClick counts as a Ctrl+click, until Held is cleared.
    selector->Held = {ssCtrl};
    selector->ItemClick(Entry(3));
    EXPECT_TRUE(Entry(2)->Selected());
    EXPECT_TRUE(Entry(3)->Selected());
    EXPECT_EQ(changes, 2) << "growing the selection raises nothing";
    // Ctrl+click on a selected entry takes it out. Delta becomes the current one, which counts as
    // a change, unlike adding Delta before.
    selector->ItemClick(Entry(2));
    EXPECT_EQ(selector->Selected(), Entry(3)) << "the next selected entry takes over";
    EXPECT_EQ(changes, 3);
    selector->ItemClick(Entry(3));
    EXPECT_EQ(selector->Selected(), nullptr);
    EXPECT_EQ(changes, 3) << "the last one off raises nothing";

    // Shift+Down grows the selection from the last selected entry.
    selector->Held = {};
    // With Ctrl released, this is a plain click that starts a new selection at Alpha.
    selector->ItemClick(Entry(0));
    Key(VK_DOWN, {ssShift});
    TList picked;
    selector->EnumSelected(&picked);
    // Alpha and Beta: Shift+Down added the next entry and kept the first.
    EXPECT_EQ(picked.Count(), 2);
    // A plain Down steps on from Beta, the entry added last, and so reaches Gamma at index 2.
    Key(VK_DOWN, {});
    EXPECT_EQ(selector->Selected(), Entry(2));
}

TEST_F(ItemSelectorTest, TheSelectedEntryIsACalloutPointingAtTheContentSide) {
    selector->SetSelected(Entry(0));
    auto* callout = dynamic_cast<TvxCalloutRectangle*>(Entry(0)->Shape());
    ASSERT_NE(callout, nullptr);
    EXPECT_EQ(callout->CalloutPosition(), vxCalloutRight);
    EXPECT_FLOAT_EQ(Entry(0)->Label()->Font()->Size(), 15);
    EXPECT_EQ(Entry(0)->Label()->Font()->Style(), vxFontBold);
    // The cast gives null for an entry that is not selected, because its shape is of another
    // class.
    EXPECT_EQ(dynamic_cast<TvxCalloutRectangle*>(Entry(1)->Shape()), nullptr);
    EXPECT_FLOAT_EQ(Entry(1)->Label()->Font()->Size(), 13);

    selector->SetArrowPosition(sapLeft);
    // Fetched again, so the check does not depend on the old shape object outliving the change of
    // side.
    callout = dynamic_cast<TvxCalloutRectangle*>(Entry(0)->Shape());
    ASSERT_NE(callout, nullptr);
    EXPECT_EQ(callout->CalloutPosition(), vxCalloutLeft);
    EXPECT_EQ(Entry(0)->Label()->TextAlign(), vxTextAlignFar);
    EXPECT_EQ(Entry(0)->Label()->Parent(), callout);
}

} // namespace
} // namespace zf
