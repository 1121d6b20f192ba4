// Popup buttons: the clamped ItemIndex, choosing an entry (text, OnChanged only on a change, OnItemClick),
// the entries of a platform popup menu ahead of the button's own strings, dynamic content, and opening and
// closing by clicks.
#include <gtest/gtest.h>

#include "controls/delayed_click.h"
#include "controls/mac_string_list_box.h"
#include "controls/popup_button.h"
#include "controls/unit_services.h"
#include "platform/lcl/menus.h"
#include "vector/controls/tests/controls_fixture.h"
#include "vector/controls/text_box.h"
#include "vector/controls/wide_strings.h"

namespace zf {
namespace {

class PopupButtonTest : public testing::ControlsTest {
protected:
    static void SetUpTestSuite() {
        testing::StartControlsKit();
        ControlSetInit();
    }
    TvxMacPopupButton* button = nullptr;
    // The senders of OnItemClick in the order of the clicks; they are menu entries, not the
    // button.
    std::vector<TObject*> chosen;
    int changed = 0;
    void SetUp() override {
        ControlsTest::SetUp();
        button = Add<TvxMacPopupButton>(20, 20, 120, 21);
        for (const char* s : {"Normal", "Multiply", "Screen"}) button->Items()->Add(s);
        // Both handlers are attached after the three strings are added, so the counters cover just
        // what a test does itself.
        button->SetOnItemClick([this](TObject* s) { chosen.push_back(s); });
        button->SetOnChanged([this](TObject* s) {
            EXPECT_EQ(s, button);
            ++changed;
        });
    }
    // An open menu is closed while the button and its scene still exist; the base tear-down comes
    // last.
    void TearDown() override {
        button->ClosePopup();
        ControlsTest::TearDown();
    }
    // Finds the first row with this caption, or null. The rows are those of the root menu, so the
    // tests call it after the menu has been opened.
    TvxMacStringListBoxItem* Row(const std::string& caption) {
        TvxMacPopupMenu* m = button->Root();
        for (int i = 0; i < m->Count(); ++i)
            if (m->Items(i)->Text() == caption) return m->Items(i);
        return nullptr;
    }
};

TEST_F(PopupButtonTest, ItemIndexClampsToTheListAndMinusOneKeepsTheText) {
    // Each case is an index written, then the text and index read back. The cases build on each
    // other: 10 is limited to the last index 2, and -5 and -1 then leave "Screen" and its index 2
    // in place.
    struct Case {
        int Given;
        const char* Text;
        int Read;
    } cases[] = {
        {1, "Multiply", 1}, {10, "Screen", 2}, {-5, "Screen", 2}, {-1, "Screen", 2}, {0, "Normal", 0},
    };
    for (const Case& c : cases) {
        button->SetItemIndex(c.Given);
        EXPECT_EQ(button->Text(), c.Text) << c.Given;
        EXPECT_EQ(button->ItemIndex(), c.Read) << c.Given;
    }
    // The writes of 1, 10 and 0 change the text; -5 and -1 do not, which gives 3.
    EXPECT_EQ(changed, 3) << "only the writes that changed the text";
    // The index read back follows the text: a text that is not among the strings reads as -1.
    button->SetText("Overlay");
    EXPECT_EQ(button->ItemIndex(), -1);
    button->Items()->Clear();
    button->SetItemIndex(0);
    EXPECT_EQ(button->Text(), "Overlay") << "an empty list clamps to -1";
}

TEST_F(PopupButtonTest, ChoosingAnEntrySetsTheTextAndTellsOnceItChanged) {
    button->Click();
    ASSERT_TRUE(button->IsOpen());
    ASSERT_EQ(button->Root()->Count(), 3);
    ASSERT_NE(Row("Multiply"), nullptr);
    Click(Row("Multiply"));
    EXPECT_FALSE(button->IsOpen());
    EXPECT_EQ(button->Text(), "Multiply");
    EXPECT_EQ(button->ItemIndex(), 1);
    EXPECT_EQ(changed, 1);
    ASSERT_EQ(chosen.size(), 1u);
    // The sender is the menu entry made for the string, and its Tag holds the string's position, 1
    // for "Multiply".
    auto* entry = dynamic_cast<TvxMacMenuItem*>(chosen[0]);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->Caption(), "Multiply");
    EXPECT_EQ(entry->Tag(), 1);
    // The same choice again: an item click, no change.
    button->Click();
    Row("Multiply")->Click();
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(chosen.size(), 2u);
}

TEST_F(PopupButtonTest, ASecondClickClosesTheOpenMenu) {
    button->Click();
    EXPECT_TRUE(button->IsOpen());
    // The flag is off while the menu is open and on again once it is closed, so it has to be
    // switched with each opening and closing.
    EXPECT_FALSE(button->ClosePopupsOnClick());
    button->Click();
    EXPECT_FALSE(button->IsOpen());
    EXPECT_TRUE(button->ClosePopupsOnClick());
    button->OpenPopup();
    button->OpenPopup();
    EXPECT_TRUE(button->IsOpen()) << "OpenPopup does not toggle";
}

TEST_F(PopupButtonTest, APlatformMenusEntriesComeFirstWithTheirTagsAndSubmenus) {
    Owned<TPopupMenu> menu(Create<TPopupMenu>());
    int popups = 0;
    menu->OnPopup = [&](TObject* s) {
        EXPECT_EQ(s, menu.get());
        ++popups;
    };
    // The new items are handed to the menu's item tree, and the test does not delete them itself.
    auto* tagged = new TTagMenuItem();
    tagged->SetCaption("Weiches Licht");
    tagged->SetTagString("softlight");
    tagged->SetTag(12);
    tagged->SetHint("Hellt auf oder dunkelt ab");
    auto* more = new TMenuItem();
    more->SetCaption("Mehr");
    auto* inner = new TMenuItem();
    inner->SetCaption("Differenz");
    more->Add(inner);
    menu->Items()->Add(tagged);
    menu->Items()->Add(more);
    button->SetPopupMenu(menu.get());
    button->Click();
    EXPECT_EQ(popups, 1);
    TvxMacMenuItems* items = button->MenuItems();
    // Two platform entries and the three strings of the fixture make 5, so the strings start at
    // index 2.
    ASSERT_EQ(items->Count(), 5);
    EXPECT_EQ(items->Items(0)->Caption(), "Weiches Licht");
    EXPECT_EQ(items->Items(0)->TagString(), "softlight");
    EXPECT_EQ(items->Items(0)->Tag(), 12);
    EXPECT_EQ(items->Items(0)->Hint(), "Hellt auf oder dunkelt ab");
    EXPECT_TRUE(items->Items(1)->IsSubMenu());
    EXPECT_EQ(items->Items(2)->Caption(), "Normal");
    // The submenu is read from its platform item when it opens.
    Row("Mehr")->Click();
    ASSERT_EQ(button->Root()->SubPopups().size(), 1u);
    // The sub popup is a menu of its own below the root, with its own rows; a choice in it still
    // has to reach the button's text.
    TvxMacPopupMenu* sub = button->Root()->SubPopups()[0];
    ASSERT_EQ(sub->Count(), 1);
    sub->Items(0)->Click();
    EXPECT_EQ(button->Text(), "Differenz");
    EXPECT_FALSE(button->IsOpen()) << "the whole cascade closes";
    // The button outlives this test body but the menu does not, so the link is taken away before
    // the menu is destroyed.
    button->SetPopupMenu(nullptr);
}

TEST_F(PopupButtonTest, DynamicContentRebuildsTheOpenMenuAndStaticContentIsReadOnce) {
    button->Click();
    button->ClosePopup();
    // Added while the menu is closed and the content static, so the next opening still shows the
    // three rows read before.
    button->Items()->Add("Overlay");
    button->Click();
    EXPECT_EQ(button->Root()->Count(), 3) << "read at the first opening only";
    button->ClosePopup();
    button->SetDynamicContent(true);
    button->Items()->Add("Darken");
    button->Click();
    // The three first strings, "Overlay" and "Darken" make 5: dynamic content also picks up what
    // was added before it was switched on.
    EXPECT_EQ(button->Root()->Count(), 5);
    button->Items()->Add("Lighten");
    EXPECT_TRUE(button->IsOpen());
    EXPECT_EQ(button->Root()->Count(), 6) << "rebuilt while open";
    // The row is looked up after the rebuild, because it did not exist in the menu that was
    // opened.
    ASSERT_NE(Row("Lighten"), nullptr);
    Row("Lighten")->Click();
    EXPECT_EQ(button->Text(), "Lighten");
}

TEST_F(PopupButtonTest, AnEditableButtonTakesTypedText) {
    int edited = 0;
    button->SetOnEdited([&](TObject*) { ++edited; });
    button->SetEditable(true);
    // The edit box exists as soon as the button is editable, but it stays invisible at first.
    // SetText on the button already writes through to it.
    ASSERT_NE(button->EditBox(), nullptr);
    EXPECT_FALSE(button->EditBox()->Visible());
    button->SetText("Normal");
    EXPECT_EQ(button->EditBox()->Text(), "Normal");
    button->EditBox()->SetText("Hue");
    // Calls the box's change handler directly. Together with the SetText before it this has to
    // count as one edit and carry the text to the button.
    button->EditBox()->OnChange()(button->EditBox());
    EXPECT_EQ(button->Text(), "Hue");
    EXPECT_EQ(edited, 1);
    // Switching back drops the edit box, so a pointer to it must not be kept across this call.
    button->SetEditable(false);
    EXPECT_EQ(button->EditBox(), nullptr);
}

} // namespace
} // namespace zf
