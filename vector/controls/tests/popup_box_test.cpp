// The popup box: arrow keys that never step onto or over a "-", selecting by index, text and Data, and the
// menu it opens (UTF-8 captions, separator lines, the check on the current entry, its place over the box);
// the popup cell's quiet SetData.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/lcl/menus.h"
#include "vector/controls/popup_box.h"
#include "vector/controls/tests/controls_fixture.h"
#include "vector/controls/wide_strings.h"

namespace zf {
namespace {

using testing::ControlsTest;

// The tests drive a popup box through its key handler, its setters and a click, and compare index,
// text and the number of change events. No real menu is shown: a callback in PopupMenuAnswer
// receives the menu, reads it and clicks an entry in place of the user. The fixture keeps the
// current box and the change counter, which every box made by MakeBox shares, so a test that makes
// several has to reset the counter itself.
class PopupBoxTest : public ControlsTest {
protected:
    TvxPopupBox* box = nullptr;
    int changes = 0;
    // The index is set before the handler, so the starting selection is not counted. The handler
    // compares the sender with the member box, so an event from an earlier box would fail the
    // test.
    void MakeBox(std::initializer_list<const char*> items, int index) {
        box = Add<TvxPopupBox>(20, 40, 80, 21);
        for (const char* s : items) box->Items()->Add(s);
        box->SetItemIndex(index);
        box->SetOnChange([this](TObject* S) {
            EXPECT_EQ(S, box);
            ++changes;
        });
    }
    // The key goes straight to the box, which therefore needs no focus. The character is 0, as
    // arrow keys produce none.
    void Press(uint16_t Key, TShiftState Shift = {}) {
        char32_t ch = 0;
        box->KeyDown(Key, ch, Shift);
    }
    // The callback outlives a single test and may hold references to that test's locals, so it is
    // cleared before the scene is torn down.
    void TearDown() override {
        PopupMenuAnswer() = nullptr;
        ControlsTest::TearDown();
    }
};

TEST_F(PopupBoxTest, ArrowKeysStepButNeverOntoOrOverASeparator) {
    struct Case {
        std::initializer_list<const char*> Items;
        int From;
        uint16_t Key;
        int To;
    } cases[] = {
        {{"a", "b", "c"}, 1, 40, 2}, {{"a", "b", "c"}, 2, 40, 2}, {{"a", "b", "c"}, 1, 38, 0},
        {{"a", "b", "c"}, 0, 38, 0}, {{"a", "-", "c"}, 0, 40, 0}, {{"a", "-", "c"}, 2, 38, 2},
    };
    for (const Case& c : cases) {
        MakeBox(c.Items, c.From);
        // The counter still holds the changes of the earlier cases.
        changes = 0;
        Press(c.Key);
        EXPECT_EQ(box->ItemIndex(), c.To) << c.From << " key " << c.Key;
        EXPECT_EQ(changes, c.To != c.From ? 1 : 0);
        EXPECT_EQ(box->Text(), box->Items()->Strings(c.To));
    }
    MakeBox({"a", "b"}, 0);
    Press(40, {ssShift});
    EXPECT_EQ(box->ItemIndex(), 0) << "not with a modifier";
}

TEST_F(PopupBoxTest, IndexTextAndDataFollowEachOther) {
    // The index reads back as the first entry with a matching text, which is why the list holds
    // "x" twice.
    MakeBox({"x", "y", "x"}, -1);
    box->SetItemIndex(2);
    EXPECT_EQ(box->ItemIndex(), 0) << "the first of two equal texts";
    EXPECT_EQ(changes, 1);
    box->SetItemIndex(0);
    EXPECT_EQ(changes, 1) << "the same index again fires nothing";
    box->SetAllowSelectingTheSame(true);
    box->SetItemIndex(0);
    EXPECT_EQ(changes, 2);
    box->SetText("Y");
    EXPECT_EQ(box->ItemIndex(), 1);
    EXPECT_EQ(box->Text(), "Y") << "a case-blind match keeps the caller's letters";
    box->SetText("zzz");
    EXPECT_EQ(box->ItemIndex(), -1);
    EXPECT_EQ(box->Text(), "");
    // A number is taken as an index and a string as a text to look up, while Null clears the
    // selection.
    box->SetData(Variant(1));
    EXPECT_EQ(box->Text(), "y");
    box->SetData(Variant(std::string("x")));
    EXPECT_EQ(box->ItemIndex(), 0);
    EXPECT_EQ(box->GetData().AsString(), "x");
    box->SetData(Null());
    EXPECT_EQ(box->ItemIndex(), -1);
    box->SetItemIndex(7);
    EXPECT_EQ(box->Text(), "") << "past the end: the empty text";
    EXPECT_EQ(box->ItemIndex(), -1);
}

TEST_F(PopupBoxTest, MenuShowsUtf8CaptionsSeparatorsAndTheCheckOverTheBox) {
    MakeBox({"Grüße", "-", "c_d", "✓", "e"}, 0);
    std::vector<std::string> captions;
    std::vector<bool> checked;
    int shownY = 0;
    // The captions are copied inside the callback, where the menu is at hand. Clicking entry 2
    // then makes the choice checked at the end.
    PopupMenuAnswer() = [&](TPopupMenu& menu, int, int Y) {
        shownY = Y;
        for (int i = 0; i < menu.Items()->Count(); ++i) {
            captions.push_back(menu.Items()->Items(i)->Caption());
            checked.push_back(menu.Items()->Items(i)->Checked());
        }
        menu.Items()->Items(2)->Click();
    };
    Click(box);
    // An entry gets a leading underscore, and an underscore of its own is doubled so that it stays
    // visible: "c_d" becomes "_c__d". The separator is passed on bare.
    EXPECT_EQ(captions, (std::vector<std::string>{"_Grüße", "-", "_c__d", "_✓", "_e"}));
    EXPECT_TRUE(captions.size() > 1 && captions[1] == "-") << "a separator line, not an entry \"&-\"";
    EXPECT_EQ(checked, (std::vector<bool>{true, false, false, false, false}));
    // 21 high with 5 entries: the menu's top at local y = trunc(10.5 - 50) = -39.
    EXPECT_EQ(shownY, static_cast<int>(box->LocalToAbsolute({0, -39}).Y + scene.ScreenOrigin.Y));
    EXPECT_EQ(box->ItemIndex(), 2);
    EXPECT_EQ(box->Text(), "c_d");
    EXPECT_EQ(changes, 1);
}

TEST_F(PopupBoxTest, CellValuesFromTheGridFireNothingButAChoiceDoes) {
    auto* cell = Add<TvxPopupCell>(20, 40, 80, 21);
    for (const char* s : {"a", "b"}) cell->Items()->Add(s);
    int changes = 0;
    cell->SetOnChange([&](TObject*) { ++changes; });
    // The handler is already in place here, so a count of 0 shows that SetData itself is quiet,
    // not that nobody was listening.
    cell->SetData(Variant(1));
    EXPECT_EQ(cell->ItemIndex(), 1);
    EXPECT_EQ(changes, 0);
    PopupMenuAnswer() = [](TPopupMenu& menu, int, int) { menu.Items()->Items(0)->Click(); };
    Click(cell);
    EXPECT_EQ(cell->ItemIndex(), 0);
    EXPECT_EQ(changes, 1);
}

} // namespace
} // namespace zf
