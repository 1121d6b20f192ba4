// Popup menus and their parts: the dark string list (separators, hidden selection, clean check marks), the
// menu entry tree (unique adds, case-blind finds, mirroring into an open row, copies), the string popup
// (markup prefix, sizing, the screen cap), and the popup menu (one root open at a time, cascades and the
// three close behaviours, rows without an entry, disabled entries, reading platform menus, Delete).
#include <gtest/gtest.h>

#include <algorithm>

#include "controls/delayed_click.h"
#include "controls/mac_string_list_box.h"
#include "controls/popup_menu.h"
#include "controls/unit_services.h"
#include "platform/lcl/menus.h"
#include "vector/controls/check_boxes.h"
#include "vector/controls/tests/controls_fixture.h"
#include "vector/core/brush.h"
#include "vector/scene/markup_text.h"
#include "vector/scene/shapes.h"
#include "vector/scene/text_object.h"

namespace zf {
namespace {

// Keeps a record of the popups a test makes, so that they can be closed even if the test stops
// early at a failed assert. An open root menu left behind would otherwise still stand in the
// shared MacPopupMenus list.
class PopupMenuTest : public testing::ControlsTest {
protected:
    static void SetUpTestSuite() {
        testing::StartControlsKit();
        ControlSetInit();
    }
    // The target the menus open at unless a test names another.
    TvxLayout* anchor = nullptr;
    void SetUp() override {
        ControlsTest::SetUp();
        anchor = Add<TvxLayout>(10, 10, 80, 20);
    }
    // Everything is closed before anything is freed. The menus are freed here because they hang on
    // no parent; the string popups were added to the root and are only closed. Many tests have
    // closed their popup already, so ClosePopup has to accept a closed one.
    void TearDown() override {
        for (TvxMacPopupMenu* m : menus) m->ClosePopup();
        for (TvxMacStringPopup* p : popups) p->ClosePopup();
        for (TvxMacPopupMenu* m : menus) m->Free();
        ControlsTest::TearDown();
    }
    std::vector<TvxMacPopupMenu*> menus;
    std::vector<TvxMacStringPopup*> popups;
    // Creates a menu for the target, or for the anchor when none is given, and enters it in the
    // list that TearDown closes and frees. A test must therefore not free it itself.
    TvxMacPopupMenu* NewMenu(TvxVisualObject* target = nullptr) {
        auto* m = Create<TvxMacPopupMenu>(target ? target : anchor);
        m->SetPopupMode(1);
        menus.push_back(m);
        return m;
    }
    TvxMacStringPopup* NewStringPopup() {
        auto* p = Create<TvxMacStringPopup>(root);
        // Unlike a menu, the string popup becomes a child of the root.
        root->AddObject(p);
        p->SetPopupMode(1);
        popups.push_back(p);
        return p;
    }
    // The row of the menu that shows Caption.
    static TvxMacStringListBoxItem* Row(TvxMacStringPopup* m, const std::string& caption) {
        // Takes the base type, so it serves string popups and popup menus alike. The first match
        // wins and a missing caption gives null. A separator row is found by "-".
        for (int i = 0; i < m->Count(); ++i)
            if (m->Items(i)->Text() == caption) return m->Items(i);
        return nullptr;
    }
    // A menu "File" > ("Open", "Recent" > ("a.png", "b.png")), "-", "Quit", each click counted by caption.
    std::vector<std::string> clicked;
    void FillCascade(TvxMacPopupMenu* m) {
        TvxMacMenuItems* items = m->MenuItems();
        // The sender of a click is the entry, not the row, which is what makes this static cast
        // valid.
        auto count = [this](TObject* s) { clicked.push_back(static_cast<TvxMacMenuItem*>(s)->Caption()); };
        items->AddItem("Open", count);
        // "Recent" gets no click handler of its own, so the record holds only leaf entries. The
        // top level has four entries in all, the separator included.
        TvxMacMenuItem* recent = items->AddSubmenu("Recent");
        recent->SubItems()->AddItem("a.png", count);
        recent->SubItems()->AddItem("b.png", count);
        items->AddSeparator();
        items->AddItem("Quit", count);
    }
    // Opens the root's "Recent" sub popup by clicking its row.
    TvxMacPopupMenu* OpenRecent(TvxMacPopupMenu* m) {
        // The menu has to be open already, as its rows are what is clicked.
        Row(m, "Recent")->Click();
        EXPECT_EQ(m->SubPopups().size(), 1u);
        // Assert macros cannot be used in a function that returns a value. The empty case
        // therefore returns null, which the callers check, instead of indexing into an empty list.
        if (m->SubPopups().empty()) return nullptr;
        TvxMacPopupMenu* sub = m->SubPopups()[0];
        EXPECT_TRUE(sub->IsOpen());
        EXPECT_EQ(sub->ParentMenu(), m);
        return sub;
    }
};

// --- the list and its rows -----------------------------------------------------------------------------

TEST_F(PopupMenuTest, ASeparatorRowIsLaidOutTenHighWithoutTextOrCheck) {
    TvxMacStringPopup* p = NewStringPopup();
    p->Add("one");
    // The line is a row like the others and takes an index: "two" is item 2, not item 1.
    TvxMacStringListBoxItem* line = p->AddSeparator();
    p->Add("two");
    EXPECT_FALSE(line->HitTest());
    // Check boxes are switched on so that the line gets one too; otherwise its hiding could not be
    // seen.
    p->SetShowCheckboxes(true);
    p->Popup();
    EXPECT_FLOAT_EQ(line->Height(), 10);
    EXPECT_FLOAT_EQ(p->Items(0)->Height(), 21);
    ASSERT_NE(line->TextPart(), nullptr);
    // The separator still has its text part; it is hidden by an empty brush. The check box is
    // likewise kept and made fully transparent.
    EXPECT_EQ(line->TextPart()->Fill()->Style(), vxBrushNone);
    ASSERT_NE(line->CheckBox(), nullptr);
    EXPECT_FLOAT_EQ(line->CheckBox()->Opacity(), 0);
    // The row below starts right after the 10-high line.
    EXPECT_FLOAT_EQ(p->Items(2)->Position()->Y() - line->Position()->Y(), 10)
        << p->Items(0)->Position()->Y() << " " << line->Position()->Y() << " " << p->Items(2)->Position()->Y();
    p->ClosePopup();
}

TEST_F(PopupMenuTest, TheSelectionStaysHiddenUnlessAskedAndCheckMarksShowWithoutTheirBox) {
    TvxMacStringPopup* p = NewStringPopup();
    p->SetShowCheckboxes(true);
    TvxMacStringListBoxItem* row = p->Add("checked", true);
    p->Popup();
    // The selection is a part of the list's style and is looked up once the popup is open. It is
    // hidden through its fill, so the same shape can be shown again by HideSelection without
    // reopening.
    auto* selection = dynamic_cast<TvxShape*>(p->Menu()->FindResource("selection"));
    ASSERT_NE(selection, nullptr);
    EXPECT_EQ(selection->Fill()->Style(), vxBrushNone);
    p->SetHideSelection(false);
    EXPECT_EQ(selection->Fill()->Style(), vxBrushSolid);
    ASSERT_NE(row->CheckBackground(), nullptr);
    // With clean checks, the default here, the box behind the mark loses both fill and outline.
    // Switching them off has to bring back both on the open row.
    EXPECT_EQ(row->CheckBackground()->Fill()->Style(), vxBrushNone);
    EXPECT_EQ(row->CheckBackground()->Stroke()->Style(), vxBrushNone);
    row->SetCleanChecks(false);
    EXPECT_EQ(row->CheckBackground()->Fill()->Style(), vxBrushSolid);
    EXPECT_EQ(row->CheckBackground()->Stroke()->Style(), vxBrushSolid);
    EXPECT_EQ(p->Menu()->Fill()->Color(), "#FF000000");
    p->ClosePopup();
}

// --- entries -------------------------------------------------------------------------------------------

TEST_F(PopupMenuTest, UniqueListsReuseACaptionButNotASeparator) {
    Owned<TvxMacMenuItems> items(Create<TvxMacMenuItems>());
    items->SetUnique(true);
    int first = 0, second = 0;
    // The captions are compared without regard to case beyond ASCII as well: "Größe" and "größe"
    // are one caption. No letter is expanded, so "GRÖSSE" has one letter more and becomes an entry
    // of its own.
    TvxMacMenuItem* a = items->AddItem("Größe", [&](TObject*) { ++first; });
    TvxMacMenuItem* b = items->AddItem("GRÖSSE", [&](TObject*) { ++second; });
    EXPECT_NE(a, b) << "ß and SS are different letters";
    // A repeated caption gives back the existing entry but puts the new handler in place of the
    // old one. The click below therefore raises second and leaves first at 0.
    TvxMacMenuItem* c = items->AddItem("größe", [&](TObject*) { ++second; });
    EXPECT_EQ(a, c);
    a->OnClick()(a);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    items->AddSeparator();
    items->AddItem("-", nullptr);
    items->AddItem("-", nullptr);
    // Two captions and three separators make 5. The separators are kept apart whether they come
    // from AddSeparator or from AddItem with "-".
    EXPECT_EQ(items->Count(), 5);
    EXPECT_EQ(items->FindCaption("GRÖSSE"), b);
    EXPECT_EQ(items->FindCaption("Ärger"), nullptr);
    a->SetTagString("Size");
    a->SetTag(7);
    // The tag string is also found without regard to case, here "Size" by "size".
    EXPECT_EQ(items->FindTagString("size"), a);
    EXPECT_EQ(items->FindTag(7), a);
    // An unknown tag gives null, as an unknown caption does, so a caller has to check the result.
    EXPECT_EQ(items->FindTag(8), nullptr);
}

TEST_F(PopupMenuTest, AssignCopiesTheUnpublishedLinksAndTheSubEntries) {
    Owned<TvxMacMenuItems> items(Create<TvxMacMenuItems>());
    TvxMacMenuItem* from = items->AddSubmenu("Recent");
    from->SubItems()->AddItem("a.png", nullptr);
    Owned<TBasicAction> action(Create<TBasicAction>());
    Owned<TObject> tagged(Create<TObject>());
    from->SetAction(action.get());
    from->SetTag(3);
    from->SetTagObject(tagged.get());
    from->SetTagString("recent");
    from->SetHint("Files opened lately");
    from->SetChecked(true);
    from->SetCheckboxColor("#FF00FF00");
    // The target is a fresh entry in the same list, so whatever it shows afterwards comes from
    // Assign.
    TvxMacMenuItem* to = items->Add();
    to->Assign(from);
    EXPECT_EQ(to->Caption(), "Recent");
    EXPECT_TRUE(to->IsSubMenu());
    EXPECT_TRUE(to->Checked());
    EXPECT_EQ(to->CheckboxColor(), "#FF00FF00");
    // The action and the tag object are copied as pointers: both entries afterwards refer to the
    // same objects. The sub-entries are treated differently and are created anew.
    EXPECT_EQ(to->Action(), action.get());
    EXPECT_EQ(to->Tag(), 3);
    EXPECT_EQ(to->TagObject(), tagged.get());
    EXPECT_EQ(to->TagString(), "recent");
    EXPECT_EQ(to->Hint(), "Files opened lately");
    ASSERT_EQ(to->SubItems()->Count(), 1);
    EXPECT_EQ(to->SubItems()->Items(0)->Caption(), "a.png");
    EXPECT_NE(to->SubItems()->Items(0), from->SubItems()->Items(0)) << "copies, not shared";
}

TEST_F(PopupMenuTest, AnEntryChangesItsOpenRowAtOnceAndOnlyItselfWhenClosed) {
    TvxMacPopupMenu* m = NewMenu();
    TvxMacMenuItem* open = m->MenuItems()->AddItem("Open", nullptr);
    m->Popup();
    // An entry knows its row only while the menu is open. The setters below use this link to pass
    // caption, check and enabled state on at once.
    TvxMacStringListBoxItem* row = open->PopupItem();
    ASSERT_NE(row, nullptr);
    open->SetCaption("Öffnen…");
    EXPECT_EQ(row->Text(), "Öffnen…");
    open->SetChecked(true);
    EXPECT_TRUE(row->IsChecked());
    open->SetEnabled(false);
    EXPECT_FALSE(row->Enabled());
    m->ClosePopup();
    // Closing cuts the link but does not free the row, which can still be read here. It keeps its
    // last text, because the entry no longer writes to it.
    EXPECT_EQ(open->PopupItem(), nullptr);
    open->SetCaption("Open");
    EXPECT_EQ(row->Text(), "Öffnen…");
}

// --- string popup --------------------------------------------------------------------------------------

TEST_F(PopupMenuTest, OnlyALeadingMarkupPrefixInAnyCaseMakesAMarkupRow) {
    TvxMacStringPopup* p = NewStringPopup();
    // The prefix needs its colon and has to stand at the very start. "Html:x" loses five
    // characters and shows "x" as markup, while "html" and "a html:b" stay plain text and
    // unchanged.
    struct Case {
        const char* Given;
        const char* Shown;
        TvxTextPaintType Type;
    } cases[] = {
        {"HTML:<b>bold</b>", "<b>bold</b>", vxHTML},
        {"Html:x", "x", vxHTML},
        {"html", "html", vxNormal},
        {"a html:b", "a html:b", vxNormal},
    };
    for (const Case& c : cases) {
        TvxMacStringListBoxItem* row = p->Add(c.Given);
        EXPECT_EQ(row->Text(), c.Shown) << c.Given;
        EXPECT_EQ(row->PaintType(), c.Type) << c.Given;
    }
}

// Replaces the screen height with a number the test picks, so the size limit does not depend on
// the machine it runs on.
class CappedPopup : public TvxMacStringPopup {
public:
    using TvxMacStringPopup::TvxMacStringPopup;
    // At 0 no limit applies: the first height below comes out at its full 67.
    int Screen = 0;

protected:
    int ScreenHeight() override { return Screen; }
};

TEST_F(PopupMenuTest, AutoSizeFitsTheRowsAndStopsAtNinetyPercentOfTheScreen) {
    auto* p = Create<CappedPopup>(root);
    root->AddObject(p);
    for (const char* t : {"a", "b", "c"}) p->Add(t);
    p->RecalcSize();
    // Three rows of 21 make 63, and the popup adds 4. No opening is needed, as RecalcSize works on
    // a closed popup.
    EXPECT_FLOAT_EQ(p->Height(), 4 + 63);
    // The captions are short, so the minimum of 55 decides, plus 12 for the popup itself. Check
    // boxes add another 30, which gives 97.
    EXPECT_FLOAT_EQ(p->Width(), 55 + 12);
    p->SetShowCheckboxes(true);
    p->RecalcSize();
    EXPECT_FLOAT_EQ(p->Width(), 55 + 12 + 30);
    p->Screen = 50;
    p->RecalcSize();
    // Ninety percent of 50 is 45, less than the 67 the rows need, so the popup is cut.
    EXPECT_FLOAT_EQ(p->Height(), 45);
    EXPECT_FLOAT_EQ(p->ContentSize().Y, 67) << "the content keeps its full height for scrolling";
    // A long text widens the popup beyond the minimum, by its own width only.
    p->Screen = 0;
    // Without check boxes the extra 30 is gone again, which leaves just the content's width plus
    // 12 for the comparison below.
    p->SetShowCheckboxes(false);
    p->Add("a rather long caption that is wider than fifty");
    p->RecalcSize();
    EXPECT_GT(p->Width(), 55 + 12);
    EXPECT_FLOAT_EQ(p->Width(), p->ContentSize().X + 12);
    // This popup was not entered in the fixture's list, so it is freed by hand.
    p->Free();
}

// --- popup menus ---------------------------------------------------------------------------------------

TEST_F(PopupMenuTest, OpeningASecondRootMenuClosesTheFirst) {
    TvxMacPopupMenu* first = NewMenu();
    // The second menu has a target of its own, so the first is closed because another root opens,
    // not because both share a target.
    TvxMacPopupMenu* second = NewMenu(Add<TvxLayout>(200, 10, 80, 20));
    first->MenuItems()->AddItem("one", nullptr);
    second->MenuItems()->AddItem("two", nullptr);
    first->Popup();
    ASSERT_TRUE(first->IsOpen());
    second->Popup();
    EXPECT_FALSE(first->IsOpen());
    EXPECT_TRUE(second->IsOpen());
    // MacPopupMenus is shared by all menus and holds the open roots. Opening the second has to
    // take out the first before or while it enters itself, and closing takes out the last one.
    ASSERT_EQ(MacPopupMenus->size(), 1u);
    EXPECT_EQ((*MacPopupMenus)[0], second);
    second->ClosePopup();
    EXPECT_TRUE(MacPopupMenus->empty());
}

TEST_F(PopupMenuTest, AMenuWithoutEntriesAfterInitDoesNotOpen) {
    TvxMacPopupMenu* m = NewMenu();
    int inits = 0;
    // This handler counts but adds nothing. The menu is looked at again after the handler has run,
    // found still empty and left closed, and it must not stay in the shared list.
    m->SetOnInitPopup([&](TObject* s) {
        ++inits;
        EXPECT_EQ(s, m);
    });
    m->Popup();
    EXPECT_EQ(inits, 1);
    EXPECT_FALSE(m->IsOpen());
    EXPECT_TRUE(MacPopupMenus->empty());
    // An init handler that fills the menu opens it; without DynamicContent it runs only while empty.
    m->SetOnInitPopup([&](TObject*) {
        ++inits;
        m->MenuItems()->AddItem("filled", nullptr);
    });
    m->Popup();
    EXPECT_TRUE(m->IsOpen());
    m->ClosePopup();
    // The entry added by the previous opening is still there, so the handler is not asked again.
    // Had it run, there would be a third call and a second "filled" row.
    m->Popup();
    EXPECT_EQ(inits, 2);
    EXPECT_EQ(m->Count(), 1);
    m->ClosePopup();
}

TEST_F(PopupMenuTest, ChoosingAnEntryRunsItsHandlerOrItsActionAndClosesTheMenu) {
    TvxMacPopupMenu* m = NewMenu();
    FillCascade(m);
    std::vector<std::string> chosen;
    // The two arguments are the two sides of one line: the sender is the row that was clicked, the
    // second is its entry. The link between them must still hold while this handler runs.
    m->SetOnClickItem([&](TObject* s, TvxMacMenuItem* mi) {
        EXPECT_EQ(s, mi->PopupItem());
        chosen.push_back(mi->Caption());
    });
    m->Popup();
    ASSERT_EQ(m->Count(), 4);
    // One click tells both the menu's own handler and the entry's handler, and then closes the
    // menu.
    Click(Row(m, "Open"));
    EXPECT_EQ(chosen, std::vector<std::string>{"Open"});
    EXPECT_EQ(clicked, std::vector<std::string>{"Open"});
    EXPECT_FALSE(m->IsOpen());
    // An action with its own handler runs in place of OnClick.
    Owned<TBasicAction> action(Create<TBasicAction>());
    int executed = 0;
    // The action is executed with the entry as sender, not with the row or the menu.
    action->SetOnExecute([&](TObject* s) {
        ++executed;
        EXPECT_EQ(s, m->MenuItems()->FindCaption("Quit"));
    });
    m->MenuItems()->FindCaption("Quit")->SetAction(action.get());
    m->Popup();
    Row(m, "Quit")->Click();
    EXPECT_EQ(executed, 1);
    // Still 1 from "Open": the entry's own handler was passed over in favour of the action. The
    // menu's OnClickItem does hear this choice, which is why chosen holds 2 further down.
    EXPECT_EQ(clicked.size(), 1u);
    // Disabled entries and separators do nothing.
    m->MenuItems()->FindCaption("Open")->SetEnabled(false);
    m->Popup();
    Row(m, "Open")->Click();
    Row(m, "-")->Click();
    EXPECT_EQ(clicked.size(), 1u);
    EXPECT_EQ(chosen.size(), 2u);
    // A click that chooses nothing must not close the menu either.
    EXPECT_TRUE(m->IsOpen());
    m->ClosePopup();
}

TEST_F(PopupMenuTest, ARowAddedWithoutAnEntryIgnoresItsClick) {
    TvxMacPopupMenu* m = NewMenu();
    m->MenuItems()->AddItem("entry", nullptr);
    int chosen = 0;
    m->SetOnClickItem([&](TObject*, TvxMacMenuItem*) { ++chosen; });
    m->Popup();
    // Added to the popup directly instead of through MenuItems, so the row has no entry behind it.
    TvxMacStringListBoxItem* loose = m->Add("added by hand");
    loose->Click();
    EXPECT_EQ(chosen, 0);
    EXPECT_TRUE(m->IsOpen()) << "nothing was chosen, nothing closes";
    // A row whose entry was freed meanwhile is just as inert.
    TvxMacStringListBoxItem* row = Row(m, "entry");
    m->MenuItems()->Clear();
    row->Click();
    EXPECT_EQ(chosen, 0);
    EXPECT_TRUE(m->IsOpen());
    m->ClosePopup();
}

TEST_F(PopupMenuTest, ASubmenuRowOpensACascadeOfCopiedEntriesUnlessTheHandlerTakesIt) {
    TvxMacPopupMenu* m = NewMenu();
    FillCascade(m);
    // Each pair is the menu that opened the cascade and the sub popup that was opened.
    std::vector<std::pair<TObject*, TObject*>> opened;
    m->SetOnSubPopupOpened([&](TObject* a, TObject* b) { opened.emplace_back(a, b); });
    m->Popup();
    EXPECT_GE(m->ExtraWidth(), 10) << "room for the arrow";
    TvxMacPopupMenu* sub = OpenRecent(m);
    ASSERT_NE(sub, nullptr);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].first, m);
    EXPECT_EQ(opened[0].second, sub);
    // The sub popup remembers the entry it came from, and this is the parent's own entry, not a
    // copy.
    EXPECT_EQ(sub->ParentMenuItem(), m->MenuItems()->FindCaption("Recent"));
    EXPECT_EQ(sub->Placement(), vxPlacementRight);
    ASSERT_EQ(sub->Count(), 2);
    EXPECT_EQ(MacPopupMenus->size(), 1u) << "only root menus are listed";
    std::vector<TvxMacMenuItem*> all;
    // With true the entries of submenus are listed as well: four at the top and two below
    // "Recent". The list is filled through the first argument.
    m->EnumItems(all, true);
    EXPECT_EQ(all.size(), 4u + 2u);
    // A sub-item handler that takes the click keeps the cascade shut.
    m->SetOnClickSubItem([](TObject*, TvxMacMenuItem*, bool& handled) { handled = true; });
    // The sub popup from before has to go first; the menu is closed and opened again so that the
    // click below starts without a cascade.
    m->ClosePopup();
    m->Popup();
    Row(m, "Recent")->Click();
    EXPECT_TRUE(m->SubPopups().empty());
    m->ClosePopup();
}

TEST_F(PopupMenuTest, TheThreeCloseBehavioursAfterAChoiceInASubPopup) {
    // Tells for each behaviour what is still open after a choice in the sub popup: both menus, the
    // root alone, or neither.
    struct Case {
        TMacPopupButtonCloseBehavior Behavior;
        bool RootOpen, SubOpen;
    } cases[] = {
        {cbNone, true, true},
        {cbClosePopup, true, false},
        {cbCloseAllPopups, false, false},
    };
    for (const Case& c : cases) {
        // Each round uses a new menu, since the last one has been through a different behaviour.
        // All of them stay allocated until TearDown, so sub can still be read after it is closed.
        TvxMacPopupMenu* m = NewMenu();
        FillCascade(m);
        m->SetCloseBehavior(c.Behavior);
        m->Popup();
        TvxMacPopupMenu* sub = OpenRecent(m);
        ASSERT_NE(sub, nullptr);
        EXPECT_EQ(sub->CloseBehavior(), c.Behavior) << "copied to the sub popup";
        // The record runs on over the rounds and would otherwise still hold the last round's
        // click.
        clicked.clear();
        Row(sub, "b.png")->Click();
        EXPECT_EQ(clicked, std::vector<std::string>{"b.png"}) << c.Behavior;
        EXPECT_EQ(m->IsOpen(), c.RootOpen) << c.Behavior;
        EXPECT_EQ(sub->IsOpen(), c.SubOpen) << c.Behavior;
        EXPECT_EQ(sub->CloseBehavior(), c.Behavior) << "restored after closing";
        m->ClosePopup();
        EXPECT_FALSE(sub->IsOpen()) << "closing the root closes its sub popups";
    }
}

TEST_F(PopupMenuTest, WithoutClosingAChoiceStillClosesTheChoosersOwnSubPopups) {
    TvxMacPopupMenu* m = NewMenu();
    FillCascade(m);
    m->SetCloseBehavior(cbNone);
    m->Popup();
    TvxMacPopupMenu* sub = OpenRecent(m);
    ASSERT_NE(sub, nullptr);
    // The choice is made in the root while its cascade is open. cbNone keeps the chooser itself
    // open, but the sub popup below it goes.
    Row(m, "Open")->Click();
    EXPECT_TRUE(m->IsOpen());
    EXPECT_FALSE(sub->IsOpen());
    // Reset frees the sub popups and the rows; the entries stay.
    m->Reset();
    EXPECT_TRUE(m->SubPopups().empty());
    EXPECT_EQ(m->Count(), 0);
    EXPECT_EQ(m->MenuItems()->Count(), 4);
    m->ClosePopup();
}

TEST_F(PopupMenuTest, APlatformMenuIsReadWithItsTreeCaptionsAndHandlers) {
    Owned<TPopupMenu> source(Create<TPopupMenu>());
    auto* open = new TMenuItem();
    open->SetCaption("Öffnen");
    int opened = 0;
    // The platform item's handler is run with the menu entry as sender. A handler that expects its
    // own TMenuItem there has to go through the entry's TagObject instead.
    open->OnClick = [&](TObject* s) {
        ++opened;
        EXPECT_NE(dynamic_cast<TvxMacMenuItem*>(s), nullptr);
    };
    auto* recent = new TMenuItem();
    recent->SetCaption("Zuletzt");
    auto* file = new TMenuItem();
    file->SetCaption("Bild 1.png");
    file->SetChecked(true);
    // Having a child is enough to make "Zuletzt" a submenu when it is read; nothing else marks it
    // as one.
    recent->Add(file);
    auto* hidden = new TMenuItem();
    hidden->SetCaption("-");
    hidden->SetEnabled(false);
    source->Items()->Add(open);
    source->Items()->Add(recent);
    source->Items()->Add(hidden);
    TvxMacPopupMenu* m = NewMenu();
    m->ReadFromPopupMenu(source.get());
    ASSERT_EQ(m->MenuItems()->Count(), 3);
    TvxMacMenuItem* e0 = m->MenuItems()->Items(0);
    TvxMacMenuItem* e1 = m->MenuItems()->Items(1);
    EXPECT_EQ(e0->Caption(), "Öffnen");
    // Each entry keeps a link to the platform item it was read from.
    EXPECT_EQ(e0->TagObject(), open);
    EXPECT_FALSE(e0->IsSubMenu());
    EXPECT_TRUE(e1->IsSubMenu());
    ASSERT_EQ(e1->SubItems()->Count(), 1);
    EXPECT_EQ(e1->SubItems()->Items(0)->Caption(), "Bild 1.png");
    EXPECT_TRUE(e1->SubItems()->Items(0)->Checked());
    // The disabled state is carried over even for an entry whose caption is "-".
    EXPECT_FALSE(m->MenuItems()->Items(2)->Enabled());
    m->Popup();
    // The click travels from the row to the entry and on to the handler of the platform item.
    Row(m, "Öffnen")->Click();
    EXPECT_EQ(opened, 1);
}

TEST_F(PopupMenuTest, TheDeleteCommandRunsTheEntrysDeleteHandler) {
    TvxMacPopupMenu* m = NewMenu();
    TvxMacMenuItem* keep = m->MenuItems()->AddItem("keep", nullptr);
    TvxMacMenuItem* drop = m->MenuItems()->AddItem("drop", nullptr);
    std::vector<TObject*> deleted;
    // Having this handler is what gives the row its Delete menu; "keep" has none and gets no
    // context menu.
    drop->SetOnDelete([&](TObject* s) { deleted.push_back(s); });
    m->Popup();
    EXPECT_EQ(keep->PopupItem()->PopupMenu(), nullptr);
    // The row does not get a menu of its own but the one that belongs to the popup menu.
    ASSERT_EQ(drop->PopupItem()->PopupMenu(), m->DeleteMenu());
    TPopupMenu* menu = m->DeleteMenu();
    ASSERT_EQ(menu->Items()->Count(), 1);
    EXPECT_EQ(menu->Items()->Items(0)->Caption(), "Delete");
    // Names the row the command is meant for. No right click opens the menu in this test, so the
    // link is set by hand; the command uses it to find the entry.
    menu->SetPopupComponent(drop->PopupItem());
    auto* command = static_cast<TTagMenuItem*>(menu->Items()->Items(0));
    command->HandleClick();
    // The handler is called once and receives the entry, not the row.
    EXPECT_EQ(deleted, std::vector<TObject*>{drop});
    m->ClosePopup();
}

} // namespace
} // namespace zf
