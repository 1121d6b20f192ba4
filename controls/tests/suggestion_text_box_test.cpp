// The suggestion text box: the vocabulary file's bytes and the encodings it reads, learning on focus loss
// (trimmed, no case duplicates, the oldest entry going once the list is full), the offered entries, Enter
// and the arrow keys in the drop-down, and when the delay timer runs.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "controls/mac_string_list_box.h"
#include "controls/popup_menu.h"
#include "controls/suggestion_text_box.h"
#include "controls/unit_services.h"
#include "framework/hashed_string_list.h"
#include "platform/lcl/keys.h"
#include "platform/lcl/menus.h"
#include "testkit/temp_dir.h"
#include "vector/controls/tests/controls_fixture.h"
#include "vector/scene/kit_timers.h"
#include "vector/scene/shapes.h"

namespace zf {
namespace {

using testkit::ReadFileBytes;
using testkit::TempDir;
using testkit::WriteFileBytes;

// Each test gets a fresh fixture with its own folder and one box. Entries() reads the stored
// vocabulary and Offered() the drop-down's rows, so a test can tell what was learned from what is
// shown.
class SuggestionBoxTest : public testing::ControlsTest {
protected:
    static void SetUpTestSuite() {
        testing::StartControlsKit();
        ControlSetInit();
    }
    TempDir dir;
    TvxMacSuggestionTextBox* box = nullptr;
    void SetUp() override {
        ControlsTest::SetUp();
        box = Add<TvxMacSuggestionTextBox>(20, 20, 160, 22);
    }
    void TearDown() override {
        // The drop-down is closed while the box and its scene still exist; the base class's
        // clean-up has to come after it.
        box->HideSuggestions();
        ControlsTest::TearDown();
    }
    std::vector<std::string> Entries() {
        std::vector<std::string> out;
        for (int i = 0; i < box->Suggestions()->Count(); ++i) out.push_back(box->Suggestions()->Strings(i));
        return out;
    }
    // Empty when no drop-down has been created yet. It does not look at whether the drop-down is
    // open, so tests that care check IsOpen() as well.
    std::vector<std::string> Offered() {
        std::vector<std::string> out;
        if (!box->DropDown()) return out;
        for (int i = 0; i < box->DropDown()->Count(); ++i) out.push_back(box->DropDown()->Items(i)->Text());
        return out;
    }
    // Losing the focus is what makes the box learn its text, so setting the text alone would add
    // nothing.
    void Leave(const std::string& text) {
        box->SetText(text);
        box->KillFocus();
    }
    // The box handles the arrow keys on key-up, while Enter is taken on key-down and is sent
    // directly by its test.
    void KeyUp(uint16_t key, TShiftState shift = {}) {
        char32_t ch = 0;
        box->KeyUp(key, ch, shift);
    }
};

// Writes each code unit low byte first, so U+00FC becomes FC 00. No byte order mark is added;
// callers put FF FE in front themselves.
std::string Utf16Le(const std::u16string& s) {
    std::string out;
    for (char16_t c : s) {
        out += char(c & 0xFF);
        out += char(c >> 8);
    }
    return out;
}

TEST_F(SuggestionBoxTest, VocabularyIsUtf16LeWithBomAndCrLfAndReadsBack) {
    const std::string file = dir.File("Vocabularies/City.txt"); // folder made on saving
    box->SetFileName(file);
    // The entries go in with bare line feeds and one comes from a padded text, yet the file must
    // hold CR LF after every entry, the last one included.
    box->SetSuggestionText("Bern\nberlin\n");
    Leave("  Zürich ");
    EXPECT_EQ(ReadFileBytes(file), "\xFF\xFE" + Utf16Le(u"Bern\r\nberlin\r\nZ\u00FCrich\r\n"));

    // A second box has no entries of its own, so what it returns can only come from the file.
    auto* other = Add<TvxMacSuggestionTextBox>(20, 60, 160, 22);
    other->SetFileName(file);
    EXPECT_EQ(other->SuggestionText(), "Bern\r\nberlin\r\nZürich\r\n");
}

TEST_F(SuggestionBoxTest, ReadsEveryByteOrderMarkAndLineEnd) {
    // The big-endian text contains zero bytes, so its length is passed explicitly: 2 for the mark
    // plus 14 code units of 2 bytes make 30. Between them the cases use CR, LF and CR LF, also
    // mixed within one file, and a line end after the last entry must not produce a fourth one.
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"utf16le", "\xFF\xFE" + Utf16Le(u"Genf\rK\u00F6ln\nLyon\r\n")},
        {"utf16be", std::string("\xFE\xFF\0G\0e\0n\0f\0\n\0K\0\xF6\0l\0n\0\r\0L\0y\0o\0n", 30)},
        {"utf8", "\xEF\xBB\xBFGenf\nKöln\r\nLyon"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* b = Add<TvxMacSuggestionTextBox>(0, 0, 100, 22);
        WriteFileBytes(dir.File(c.name), c.bytes);
        b->SetFileName(dir.File(c.name));
        ASSERT_EQ(b->Suggestions()->Count(), 3);
        EXPECT_EQ(b->Suggestions()->Strings(0), "Genf");
        EXPECT_EQ(b->Suggestions()->Strings(1), "Köln");
        EXPECT_EQ(b->Suggestions()->Strings(2), "Lyon");
    }
}

TEST_F(SuggestionBoxTest, SavingReplacesTheFileWholeAndKeepsItsMode) {
    const std::string file = dir.File("v.txt");
    const std::string old = "\xFF\xFE" + Utf16Le(u"Genf\r\n");
    WriteFileBytes(file, old);
    // 0640 differs from the 0644 a new file usually gets, so the check below shows that the mode
    // was carried over to the replacement.
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    // A second name of the old file: a save in place would change what it shows.
    const std::string link = dir.File("held.txt");
    ASSERT_EQ(::link(file.c_str(), link.c_str()), 0);
    box->SetFileName(file);
    Leave("Basel");
    EXPECT_EQ(ReadFileBytes(file), "\xFF\xFE" + Utf16Le(u"Genf\r\nBasel\r\n"));
    EXPECT_EQ(ReadFileBytes(link), old) << "the new vocabulary is a new file renamed over the old one";
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also carries.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    size_t files = 0;
    // The two expected names are v.txt and held.txt.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path())) ++files;
    EXPECT_EQ(files, 2u) << "no temporary file is left beside it";
}

TEST_F(SuggestionBoxTest, MissingFileKeepsEntriesAndAutoSaveOffLoadsNothing) {
    box->SetSuggestionText("Bern");
    box->SetFileName(dir.File("none.txt"));
    EXPECT_EQ(Entries(), std::vector<std::string>{"Bern"});

    WriteFileBytes(dir.File("v.txt"), "Genf\n");
    auto* b = Add<TvxMacSuggestionTextBox>(0, 0, 100, 22);
    // Has to come before SetFileName, because naming the file is what loads it.
    b->SetAutoSave(false);
    b->SetFileName(dir.File("v.txt"));
    EXPECT_EQ(b->Suggestions()->Count(), 0);
}

TEST_F(SuggestionBoxTest, LearnsTrimmedTextsOnceAndKeepsLearningWhenFull) {
    const std::string file = dir.File("v.txt");
    box->SetFileName(file);
    box->SetMaxSuggestions(3);
    Leave(" Bern ");
    // The spelling learned first stays: the list keeps "Bern" and does not take "BERN".
    Leave("BERN");       // same entry, other case
    Leave("   x  ");     // one letter after trimming
    Leave("Genf");
    Leave("Lyon");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"Bern", "Genf", "Lyon"}));
    // Full: the new text is kept and the oldest entry goes.
    Leave("Basel");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"Genf", "Lyon", "Basel"}));
    EXPECT_EQ(ReadFileBytes(file), "\xFF\xFE" + Utf16Le(u"Genf\r\nLyon\r\nBasel\r\n"));
}

TEST_F(SuggestionBoxTest, OffersSortedEntriesThatBeginWithTheText) {
    box->SetSuggestionText("Bern\naberdeen\nberlin\nbe");
    box->SetText("ber");
    box->ShowSuggestions(false);
    // "aberdeen" contains "ber" but does not begin with it, and "be" is shorter than the typed
    // text. Matching and sorting both ignore case: "berlin" precedes "Bern" because l comes before
    // n, whereas a plain byte order would put the capital B first.
    EXPECT_EQ(Offered(), (std::vector<std::string>{"berlin", "Bern"}));
    ASSERT_TRUE(box->DropDown()->IsOpen());

    box->SetText("zz");
    box->ShowSuggestions(false);
    EXPECT_FALSE(box->DropDown()->IsOpen());

    // With true the typed text is not used as a filter: it is still "zz", which matches nothing,
    // and all four entries are offered.
    box->ShowSuggestions(true);
    EXPECT_EQ(Offered(), (std::vector<std::string>{"aberdeen", "be", "berlin", "Bern"}));
}

TEST_F(SuggestionBoxTest, EnterTakesTheFirstOfferedEntryAndArrowsWrap) {
    box->SetSuggestionText("Bern\nberlin\nbernina");
    int typed = 0, applied = 0;
    box->SetOnTyping([&](TObject*) { ++typed; });
    box->SetOnSuggestedTextChanged([&](TObject*, TvxListBoxItem*) { ++applied; });
    box->SetText("be");
    box->ShowSuggestions(false);
    // The rows are berlin, Bern and bernina, at indexes 0 to 2.
    auto* list = box->DropDown()->Menu();

    KeyUp(VK_UP); // from none to the last
    EXPECT_EQ(list->ItemIndex(), 2);
    KeyUp(VK_DOWN); // from the last to the first
    EXPECT_EQ(list->ItemIndex(), 0);
    KeyUp(VK_DOWN);
    EXPECT_EQ(list->ItemIndex(), 1);
    KeyUp(VK_UP);
    KeyUp(VK_UP); // from the first to the last
    EXPECT_EQ(list->ItemIndex(), 2);
    // Without Shift this key would wrap from 2 to 0, so an unchanged index shows that it was
    // ignored.
    KeyUp(VK_DOWN, TShiftState{ssShift}); // not handled with Shift
    EXPECT_EQ(list->ItemIndex(), 2);

    // With no row selected, Enter falls back to row 0, which is "berlin".
    list->SetItemIndex(-1);
    uint16_t key = VK_RETURN;
    char32_t ch = 0;
    box->KeyDown(key, ch, {});
    EXPECT_EQ(box->Text(), "berlin");
    EXPECT_EQ(box->SelStart(), box->CaretPosition());
    EXPECT_EQ(typed, 1);
    EXPECT_EQ(applied, 1);
    EXPECT_FALSE(box->DropDown()->IsOpen());
}

TEST_F(SuggestionBoxTest, ClickAppliesTheHandlersTextAndDeleteRemovesTheEntry) {
    const std::string file = dir.File("v.txt");
    box->SetFileName(file);
    box->SetSuggestionText("Bern\nberlin");
    // The handler receives the text by reference and may change it before it reaches the box, so
    // clicking "Bern" gives "Bern!".
    box->SetOnSuggestionClicked([](TObject*, TvxListBoxItem*, std::string& text) { text += "!"; });
    box->SetText("ber");
    box->ShowSuggestions(false);
    box->DropDown()->Items(1)->Click(); // Bern
    EXPECT_EQ(box->Text(), "Bern!");
    EXPECT_FALSE(box->DropDown()->IsOpen());

    box->SetSuggestionText("Bern\nberlin");
    box->ShowSuggestions(true);
    // The row's "Delete" entry, as the menu reports it after its click delay.
    TPopupMenu* menu = box->ContextMenu();
    ASSERT_EQ(menu->Items()->Count(), 1);
    EXPECT_EQ(menu->Items()->Items(0)->Caption(), "Delete");
    // The menu entry finds the row to delete through the popup component, so this must be set
    // before the handler is called.
    menu->SetPopupComponent(box->DropDown()->Items(0)); // berlin
    menu->Items()->Items(0)->OnClick(menu->Items()->Items(0));
    // Deleting takes effect in the vocabulary, the open list and the file together, without
    // waiting for the box to lose the focus.
    EXPECT_EQ(Entries(), std::vector<std::string>{"Bern"});
    EXPECT_EQ(box->DropDown()->Count(), 1);
    EXPECT_EQ(ReadFileBytes(file), "\xFF\xFE" + Utf16Le(u"Bern\r\n"));
}

TEST_F(SuggestionBoxTest, DelayTimerRunsOnlyWithAFileAndTwoCharacters) {
    box->SetSuggestionText("Bern");
    box->SetText("be");
    // The timer is created only when first needed, so a null pointer here means that it was never
    // started.
    EXPECT_EQ(box->DelayTimer(), nullptr); // no file: never offers

    box->SetFileName(dir.File("v.txt"));
    box->SetText("b");
    EXPECT_EQ(box->DelayTimer(), nullptr);
    box->SetText("be");
    ASSERT_NE(box->DelayTimer(), nullptr);
    EXPECT_TRUE(box->DelayTimer()->Enabled());
    EXPECT_EQ(box->DelayTimer()->Interval(), 350u);

    box->ShowSuggestions(false);
    ASSERT_TRUE(box->DropDown()->IsOpen());
    box->BeginUpdate();
    box->SetText("b"); // while updating: nothing happens
    box->EndUpdate();
    EXPECT_TRUE(box->DropDown()->IsOpen());
    // Goes to two characters and back to one, so that the last call is a real change made outside
    // an update. Falling below two characters then both stops the timer and closes the drop-down.
    box->SetText("bx");
    box->SetText("b");
    EXPECT_FALSE(box->DelayTimer()->Enabled());
    EXPECT_FALSE(box->DropDown()->IsOpen());
}

} // namespace
} // namespace zf

namespace zf {
namespace {

TEST_F(SuggestionBoxTest, RoundBoxHasHalfHeightCornersAndNarrowerText) {
    auto* round = Add<TvxMacSuggestionRoundTextBox>(20, 60, 160, 22);
    auto* back = dynamic_cast<TvxRectangle*>(round->BackgroundPart());
    ASSERT_NE(back, nullptr);
    // The radius is half of the box's height: 22 / 2 = 11.
    EXPECT_EQ(back->xRadius(), 11);
    EXPECT_EQ(back->yRadius(), 11);
    TvxRect plain{0, 0, 160, 22}, rounded{0, 0, 160, 22};
    // ApplyTextPadding shrinks the rectangle it is given. Both boxes start from the same one, so
    // the difference is just what the round look adds: 5.5 on each side, half the corner radius,
    // which leaves the text 11 narrower.
    box->ApplyTextPadding(plain);
    round->ApplyTextPadding(rounded);
    EXPECT_FLOAT_EQ(rounded.Left - plain.Left, 5.5f);
    EXPECT_FLOAT_EQ(plain.Right - rounded.Right, 5.5f);
}

} // namespace
} // namespace zf
