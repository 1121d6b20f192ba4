// The macro menu in real windows: choosing an entry puts its macro into the linked text field at the caret
// (text box, combo box, memo), with the separator, in place of the content, or not at all when a handler
// cancels; the entries that ask first refuse bad names and tag numbers.
#include <glib.h>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "controls/frame_form.h"
#include "controls/unit_services.h"
#include "helpers/ui/input_query_frame.h"
#include "helpers/ui/task_dialog_frame.h"
#include "macros/ui/macro_popup.h"
#include "macros/ui/tests_gui/rule_editor_fixture.h"
#include "metadata/tag_tables.h"
#include "platform/lcl/controls.h"
#include "platform/lcl/menus.h"
#include "platform/lcl/screen.h"
#include "vector/controls/combo_text_box.h"
#include "vector/controls/controls_start.h"
#include "vector/controls/memo.h"
#include "vector/controls/text_box.h"
#include "vector/controls/text_control.h"
#include "vector/scene/background.h"
#include "vector/scene/tests_gui/scene_host_gui_support.h"
#include "xmp/editor/meta_schema.h"

namespace zf {
namespace {

using ruletest::ShowingModal;

// Plays the user of the dialogs the action opens: each answer waits for its dialog, acts on it, and
// records what the dialog said.
struct TDialogPlayer {
    // Only the front step is tried, and it leaves the queue once it returns true. Dialogs are
    // therefore answered strictly in the order queued, and a step whose dialog is not up yet is
    // tried again on the next tick.
    std::deque<std::function<bool()>> Steps; // true once the step found its dialog and acted
    // Filled by Acknowledge alone, in the order the message dialogs came up; answered input
    // queries leave nothing here.
    std::vector<std::string> Messages;

    // Queues the answer instead of giving it. The text and the result are captured by value
    // because the step runs later, when the arguments of this call are gone.
    void Answer(const std::string& typed, TModalResult result) {
        Steps.push_back([typed, result] {
            TfraInputQuery* q = ShowingModal<TfraInputQuery>();
            if (!q) return false;
            q->SetValue(typed);
            q->Finalize(result);
            return true;
        });
    }
    void Acknowledge() {
        // Captures the player itself, which is sound because the steps are members of it and are
        // only called while Run is active.
        Steps.push_back([this] {
            TfraTaskDialog* d = ShowingModal<TfraTaskDialog>();
            if (!d) return false;
            Messages.push_back(d->TextLabel()->Text());
            d->Finalize(mrOk);
            return true;
        });
    }
    // The action does not return before its modal dialog is closed, so the answers must come from
    // a timer that fires in the main loop the dialog keeps turning. Steps have to be queued before
    // this call.
    void Run(const std::function<void()>& action) {
        const guint source = g_timeout_add(
            5,
            [](gpointer data) -> gboolean {
                // GLib takes a plain function pointer, so the lambda captures nothing and gets the
                // player through the data argument.
                auto* self = static_cast<TDialogPlayer*>(data);
                // At most one step succeeds per tick. The step is popped after it has run, so its
                // captures stay alive during the call.
                if (!self->Steps.empty() && self->Steps.front()()) self->Steps.pop_front();
                // The timer goes on even when no step is left, because Run removes it by its id
                // afterwards, and that id must still be valid then.
                return G_SOURCE_CONTINUE;
            },
            this);
        action();
        // The tests keep their player as a local variable, so the timer holding its raw pointer
        // has to go before Run returns.
        g_source_remove(source);
    }
};

class MacroPopup : public ::testing::Test {
protected:
    // Runs once for the whole suite. The tag tables are filled before the first popup is
    // constructed, because its Exif and GPS lists are expected to hold their entries.
    static void SetUpTestSuite() {
        testing_scene::StartSceneGui();
        VxControlsKitInit();
        ControlSetInit();
        BuildTagTables();
    }
    void SetUp() override {
        // The clock stands still at 2 to the power of 40, so code that measures time through this
        // source sees none pass during a test.
        TvxFrameForm::SetTickSource([] { return uint64_t(1) << 40; });
        Form = MakeOwned<TvxSceneForm>();
        Popup = MakeOwned<TMacroValuesPopup>();
    }
    void TearDown() override {
        // The popup goes first, while the control it is linked to still exists in the form.
        Popup.reset();
        Form.reset();
        TvxFrameForm::SetTickSource(nullptr);
        testing_scene::Pump(20);
    }
    // Puts a control of the wanted kind into the form, gives it text and caret, and links the
    // popup to it. A second call moves the link to the new control.
    template <class T> T* Field(const std::string& text, int caret) {
        auto* box = Create<T>();
        box->SetStored(false);
        box->SetBounds(10, 10, 200, 22);
        Form->Root()->AddObject(box);
        box->SetText(text);
        // The caret is set after the text, since a position only has a meaning in the text it is
        // counted in.
        box->SetSelStart(caret);
        box->SetSelLength(0);
        Popup->SetComponent(box);
        return box;
    }
    // The entry reached through the captions, nullptr when one is missing.
    static TMenuItem* Entry(TMenuItem* from, std::initializer_list<std::string> path) {
        // Goes down one menu level per caption and compares with the direct children only; the
        // first match wins. An empty path gives back the starting item.
        TMenuItem* at = from;
        for (const std::string& caption : path) {
            TMenuItem* next = nullptr;
            // Once a caption was not found, the null item ends this loop at once for all remaining
            // captions, so the result stays null.
            for (int i = 0; at && i < at->Count() && !next; ++i)
                if (at->Items(i)->Caption() == caption) next = at->Items(i);
            at = next;
        }
        return at;
    }
    TMenuItem* Entry(std::initializer_list<std::string> path) { return Entry(Popup->Items(), path); }
    void Choose(std::initializer_list<std::string> path) {
        TMenuItem* item = Entry(path);
        // A failed ASSERT leaves only this helper, not the calling test. The message names the
        // last caption of the path, so the path must not be empty.
        ASSERT_NE(item, nullptr) << *(path.end() - 1);
        item->Click();
    }

    Owned<TvxSceneForm> Form;
    Owned<TMacroValuesPopup> Popup;
};

TEST_F(MacroPopup, TheSequenceNumberGoesToTheCaretOfATextBox) {
    auto* box = Field<TvxTextBox>("IMG_", 4);
    Choose({"&Sequence Number"});
    EXPECT_EQ(box->Text(), "IMG_%ImageNumber");
    EXPECT_EQ(Popup->SelectedText(), "%ImageNumber");
    // The caret moves behind the inserted macro: 4 characters of "IMG_" plus 12 of "%ImageNumber"
    // make 16.
    EXPECT_EQ(box->CaretPosition(), 16);

    // In the middle of non-ASCII text the caret counts characters.
    box->SetText("Äb");
    // "Ä" takes two bytes in UTF-8, so a caret of 1 taken as a byte offset would cut the letter in
    // half. The macro has to land between "Ä" and "b".
    box->SetSelStart(1);
    box->SetSelLength(0);
    Choose({"&Date/Time", "&System Date/Time", "&Year Number; 4 positions"});
    EXPECT_EQ(box->Text(), "Ä#system:yyyyb");
}

TEST_F(MacroPopup, InAComboTheTextLandsAtTheCaretWhichStaysBehindIt) {
    auto* combo = Field<TvxComboTextBox>("abc", 1);
    int changes = 0;
    // Attached after Field has set the text, so the counter sees the insertion alone.
    combo->SetOnChange([&](TObject*) { ++changes; });
    Choose({"&Image", "&File Name (Original filename)"});
    EXPECT_EQ(combo->Text(), "a%FileNamebc");
    // The caret was at 1 and "%FileName" has 9 characters, so it ends at 10 with nothing selected.
    EXPECT_EQ(combo->SelStart(), 10);
    EXPECT_EQ(combo->SelLength(), 0);
    EXPECT_EQ(changes, 1);
}

TEST_F(MacroPopup, SeparatorClearingAndCancellingDecideWhatGoesIn) {
    auto* box = Field<TvxTextBox>("", 0);
    Popup->SetSeparator(" - ");
    Choose({"&Sequence Number"});
    EXPECT_EQ(box->Text(), "%ImageNumber") << "no separator in an empty box";
    Choose({"&Image", "&File Extension (Original file extension)"});
    EXPECT_EQ(box->Text(), "%ImageNumber - %FileExtension");

    // With this switch on, the old content is dropped before the macro goes in, and the separator
    // is left out as in an empty box.
    Popup->SetClearOnSelect(true);
    Choose({"&Image", "&File Path"});
    EXPECT_EQ(box->Text(), "%FilePath");

    bool selected = false;
    Popup->OnSelected = [&](TObject*) { selected = true; };
    // The handler sees the macro text before anything is inserted and refuses just this one, so
    // the same handlers can serve the refused and the accepted choice below.
    Popup->OnSelecting = [](TObject*, const std::string& text, bool& cancel) { cancel = text == "%FileDrive"; };
    Choose({"&Image", "&File Drive"});
    EXPECT_EQ(box->Text(), "%FilePath");
    // A cancelled choice leaves no trace: the selected text is still that of the choice before it,
    // and OnSelected did not fire.
    EXPECT_EQ(Popup->SelectedText(), "%FilePath");
    EXPECT_FALSE(selected);
    Choose({"&Image", "&File Size"});
    EXPECT_EQ(box->Text(), "%ImageFileSize");
    EXPECT_TRUE(selected);
}

TEST_F(MacroPopup, InAMemoOnlyTheCaretLineChanges) {
    auto* memo = Create<TvxMemo>();
    memo->SetStored(false);
    memo->SetBounds(10, 10, 300, 100);
    Form->Root()->AddObject(memo);
    memo->SetText("first\r\nsecond\r\nthird");
    // The offset counts the line break as two characters: "first" and CR LF make 7, and 3 more
    // lead behind "sec". TextPosToPos turns this offset into the position the memo works with.
    memo->SetCaretPosition(memo->TextPosToPos(7 + 3)); // "sec|ond"
    Popup->SetComponent(memo);
    Choose({"&Sequence Number"});
    EXPECT_EQ(memo->Text(), "first\r\nsec%ImageNumberond\r\nthird");

    // A freed control is let go, and choosing then only fires the events.
    memo->Free();
    // The popup must notice the freeing by itself, otherwise the next choice would write to a
    // control that no longer exists.
    EXPECT_EQ(Popup->Component(), nullptr);
    Choose({"&Sequence Number"});
    EXPECT_EQ(Popup->SelectedText(), "%ImageNumber");
}

TEST_F(MacroPopup, UserVariableNamesAreLettersAndStarsOnly) {
    // The entry is missing until the switch is set, and setting it changes the menu that already
    // exists.
    EXPECT_EQ(Entry({"&Advanced", "&User Input Variable"}), nullptr);
    Popup->SetAllowUserVariables(true);
    ASSERT_NE(Entry({"&Advanced", "&User Input Variable"}), nullptr);

    auto* box = Field<TvxTextBox>("x", 1);
    TDialogPlayer refused;
    // The name breaks the rule twice, by its blank and by its digit. The refusal opens a second
    // dialog, which needs a step of its own.
    refused.Answer("Name 1", mrOk);
    refused.Acknowledge();
    refused.Run([&] { Choose({"&Advanced", "&User Input Variable"}); });
    EXPECT_EQ(box->Text(), "x");
    ASSERT_EQ(refused.Messages.size(), 1u);
    EXPECT_EQ(refused.Messages[0], "Only characters from a to z and A to Z are allowed in the name.");

    TDialogPlayer accepted;
    // The blanks around the name are trimmed before the check, and the star inside is accepted.
    accepted.Answer(" my*Var ", mrOk);
    accepted.Run([&] { Choose({"&Advanced", "&User Input Variable"}); });
    EXPECT_EQ(box->Text(), "x%user:my*Var");

    TDialogPlayer cancelled;
    // The name itself would be valid, so the unchanged text is due to Cancel alone.
    cancelled.Answer("abc", mrCancel);
    cancelled.Run([&] { Choose({"&Advanced", "&User Input Variable"}); });
    EXPECT_EQ(box->Text(), "x%user:my*Var");
}

TEST_F(MacroPopup, TagNumbersAreFourHexDigitsAndMakerNotesAnyName) {
    auto* combo = Field<TvxComboTextBox>("ab", 1);
    // Each value breaks one rule: "10F" is hexadecimal but has three digits, "010G" has four
    // characters but G is no hexadecimal digit.
    for (const char* bad : {"10F", "010G"}) {
        // A new player for each value, so the messages compared below come from this round only.
        TDialogPlayer player;
        player.Answer(bad, mrOk);
        player.Acknowledge();
        player.Run([&] { Choose({"&Advanced", "&Exif (If available)", "&Custom Exif tag by number"}); });
        EXPECT_EQ(combo->Text(), "ab") << bad;
        EXPECT_EQ(player.Messages, std::vector<std::string>{"Invalid hexadecimal number entered."}) << bad;
    }
    TDialogPlayer good;
    good.Answer("010f", mrOk);
    good.Run([&] { Choose({"&Advanced", "&Exif (If available)", "&Custom Exif tag by number"}); });
    EXPECT_EQ(combo->Text(), "a%exiftag:010fb") << "the caret from before the dialog";

    TDialogPlayer note;
    // A maker note may stay unnamed: the bare prefix is inserted, behind the tag put in before it,
    // because the caret had moved along.
    note.Answer("", mrOk);
    note.Run([&] { Choose({"&Advanced", "&Exif (If available)", "&Custom Exif Maker Note"}); });
    EXPECT_EQ(combo->Text(), "a%exiftag:010f%exifmakernote:b");
}

TEST_F(MacroPopup, TagListsAreSortedOnceEachAndAskEntriesAreTrimmed) {
    TMenuItem* exif = Entry({"&Advanced", "&Exif (If available)", "&Exif Information"});
    ASSERT_NE(exif, nullptr);
    // Makes sure the comparison below really has a long list to go through.
    ASSERT_GT(exif->Count(), 50);
    // Demanding strictly less checks two things at once: the order, and that no caption occurs
    // twice, not even in another case.
    for (int i = 1; i < exif->Count(); ++i)
        EXPECT_LT(CompareText(exif->Items(i - 1)->Caption(), exif->Items(i)->Caption()), 0)
            << exif->Items(i - 1)->Caption() << " / " << exif->Items(i)->Caption();
    TMenuItem* model = Entry(exif, {"Model"});
    ASSERT_NE(model, nullptr);
    // The hint of an entry carries the macro that choosing it inserts.
    EXPECT_EQ(model->Hint(), "%exif:Model");
    TMenuItem* gps = Entry({"&Advanced", "&Gps (If available)", "&GPS Information", "GPSLatitude"});
    ASSERT_NE(gps, nullptr);
    EXPECT_EQ(gps->Hint(), "%gps:GPSLatitude");

    // Owners fill their own menus through the builders; the items insert through the popup.
    auto* box = Field<TvxTextBox>("", 0);
    // This menu does not belong to the popup, yet its entries insert into the control the popup is
    // linked to.
    TMenuItem own;
    Popup->BuildScriptMenu(&own);
    // The blank, tab and line break at the end of the macro must not reach the text box.
    Popup->AddMenuItem(&own, "asks", "%ask:Title \t\r\n");
    Entry(&own, {"asks"})->Click();
    EXPECT_EQ(box->Text(), "%ask:Title");
    Entry(&own, {"Sequence Number Per Date"})->Click();
    EXPECT_EQ(box->Text(), "%ask:Title%ImageNumber{Reset=DATE}");
}

// A control that is neither a text box nor a memo: records the characters typed into it.
class TTypedInto : public TWinControl {
public:
    using TWinControl::TWinControl;
    // Appends, so the result is the same whether the text arrives in one piece or character by
    // character.
    void UTF8KeyPress(std::string& key) override { Typed += key; }
    std::string Typed;
};

TEST_F(MacroPopup, TheMenuFindsItsControlAndTypesIntoOthers) {
    auto* box = Field<TvxTextBox>("a", 1);
    // Field has just linked the box; the link is undone so that only the detection can restore it.
    Popup->SetComponent(nullptr);
    Popup->SetAutoComponentDetection(true);
    // Stands in for showing the menu, so Popup returns at once and only its search for the control
    // takes effect.
    PopupMenuAnswer() = [](TPopupMenu&, int, int) {};
    Popup->SetPopupComponent(box);
    Popup->Popup(0, 0);
    EXPECT_EQ(Popup->Component(), box);
    // The popup is a component but no control. The detection then has to clear the old link rather
    // than keep it.
    Popup->SetPopupComponent(Popup.get());
    Popup->Popup(0, 0);
    EXPECT_EQ(Popup->Component(), nullptr) << "not a control";
    PopupMenuAnswer() = nullptr;

    auto* typed = new TTypedInto(Form.get());
    typed->SetParent(Form.get());
    typed->HandleNeeded();
    Popup->SetComponent(typed);
    Popup->SetSeparator("-");
    Choose({"&Image", "&File Name (Original filename)"});
    // The separator is typed too, although nothing was in the control yet; an empty text box gets
    // none.
    EXPECT_EQ(typed->Typed, "-%FileName");
}

TEST_F(MacroPopup, SchemaCaptionsShowTheirAmpersand) {
    auto model = MakeOwned<TMetaSchemaModel>();
    auto* group = static_cast<TMetaSchemaGroup*>(model->Groups()->Add());
    group->SetGroupName("Origin");
    auto* item = static_cast<TMetaSchemaItem*>(group->Items()->Add());
    item->SetMetaProperty("photoshop:DateCreated");
    item->SetCaption("Date & Time");
    // The menu takes the schema from this global while the popup is constructed. The old pointer
    // is put back right after that, so a failing check further down cannot leave the global
    // pointing to the local model.
    TMetaSchemaModel* saved = MetaSchemaModel;
    MetaSchemaModel = model.get();
    auto popup = MakeOwned<TMacroValuesPopup>();
    MetaSchemaModel = saved;
    // A single ampersand in a menu caption marks the shortcut letter, so one that is to be seen
    // has to be doubled.
    TMenuItem* entry = Entry(popup->Items(), {"Origin", "Date && Time"});
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->Hint(), "%xmp:photoshop:DateCreated");
}

} // namespace
} // namespace zf
