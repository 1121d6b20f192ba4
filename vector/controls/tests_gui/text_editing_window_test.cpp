// Text editing against the real system clipboard and keyboard: what the boxes copy is read by another
// program (xclip) byte for byte, a password never reaches the clipboard, and pasting into a box that
// filters its characters keeps only what typing could enter.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "platform/lcl/clipboard.h"
#include "platform/lcl/keys.h"
#include "platform/lcl/menus.h"
#include "testkit/run_tool.h"
#include "vector/controls/controls_start.h"
#include "vector/controls/memo.h"
#include "vector/controls/number_box.h"
#include "vector/controls/text_box.h"
#include "vector/scene/background.h"
#include "vector/scene/scene_host.h"
#include "vector/scene/tests_gui/scene_host_gui_support.h"

namespace zf {
namespace {

using namespace testing_scene;

class TextEditingWindowTest : public ::testing::Test {
protected:
    TForm* form = nullptr;
    TvxScene* scene = nullptr;
    TvxBackground* root = nullptr;

    void SetUp() override {
        StartSceneGui();
        VxControlsKitInit();
        form = MakeForm(60, 60, 360, 240);
        scene = Create<TvxScene>(form);
        scene->SetBounds(0, 0, 360, 240);
        scene->SetParent(form);
        root = Create<TvxBackground>(form);
        root->SetAlign(vaClient);
        scene->AddObject(root);
        Pump(300);
    }
    void TearDown() override {
        form->Free();
        Pump(20);
    }
    template <class C> C* Add(float X, float Y, float W, float H) {
        auto* c = Create<C>(form);
        root->AddObject(c);
        c->SetBounds(X, Y, W, H);
        c->ApplyResource();
        return c;
    }
    static void Press(TvxVisualObject* o, uint16_t key, TShiftState shift) {
        char32_t ch = 0;
        o->KeyDown(key, ch, shift);
    }
    // Runs a command while the loop answers the clipboard requests it makes to us.
    static std::string RunAnswering(const std::string& command) {
        gdk_display_flush(gdk_display_get_default());
        std::atomic<bool> done{false};
        std::string output;
        std::thread runner([&] {
            output = testkit::RunTool(command);
            done = true;
        });
        PumpUntil([&] { return done.load(); }, 60000);
        runner.join();
        return output;
    }
    static std::string OtherProgramsPaste() { return RunAnswering("xclip -o -selection clipboard"); }
    void ClickInto(TvxVisualObject* o) {
        const TvxPoint p = scene->LocalToScreen(o->LocalToAbsolute({o->Width() / 2, o->Height() / 2}));
        testkit::MustRunTool("xdotool mousemove " + std::to_string(int(p.X)) + " " + std::to_string(int(p.Y)) +
                             " click 1");
        PumpUntil([&] { return o->IsFocused(); });
        Pump(100);
    }
};

TEST_F(TextEditingWindowTest, TextTypedIntoAMemoByXdotoolIsItsTextAndCopiesAsUtf8) {
    auto* memo = Add<TvxMemo>(10, 10, 300, 150);
    ClickInto(memo);
    ASSERT_TRUE(memo->IsFocused());
    // The loop runs while xdotool types: it must read the keyboard map xdotool changes for each character,
    // while the change stands (about the delay between the keys: two seconds leave room for a busy machine).
    RunAnswering("xdotool type --delay 2000 'Grüße ✓'");
    EXPECT_TRUE(PumpUntil([&] { return memo->Text() == "Grüße ✓"; }, 20000)) << memo->Text();
    EXPECT_EQ(memo->LineCount(), 1);
    RunAnswering("xdotool key ctrl+a ctrl+c");
    EXPECT_TRUE(PumpUntil([&] { return memo->SelText() == "Grüße ✓"; }));
    Pump(200);
    EXPECT_EQ(OtherProgramsPaste(), "Grüße ✓");
    // Enter breaks the line once (the key-down handles it; no second break from its character).
    RunAnswering("xdotool key End Return");
    EXPECT_TRUE(PumpUntil([&] { return memo->LineCount() == 2; }));
    Pump(200);
    EXPECT_EQ(memo->Text(), "Grüße ✓\r\n");
}

TEST_F(TextEditingWindowTest, CtrlCInATextBoxHandsTheSelectionToOtherProgramsAsUtf8) {
    auto* box = Add<TvxTextBox>(10, 10, 200, 22);
    box->SetText("Grüße ✓ 😀");
    box->SetFocus();
    box->SelectAll();
    Press(box, 'C', {ssCtrl});
    EXPECT_EQ(OtherProgramsPaste(), "Grüße ✓ 😀");
}

TEST_F(TextEditingWindowTest, APasswordBoxRefusesCopyAndCut) {
    Clipboard()->SetAsText("kept");
    auto* box = Add<TvxTextBox>(10, 10, 200, 22);
    box->SetPassword(true);
    box->SetText("secret");
    box->SetFocus();
    box->SelectAll();
    Press(box, 'C', {ssCtrl});
    Press(box, 'X', {ssCtrl});
    Press(box, VK_DELETE, {ssShift});
    box->CopyToClipboard();
    box->CutToClipboard();
    EXPECT_EQ(box->Text(), "secret");
    EXPECT_EQ(OtherProgramsPaste(), "kept");
    EXPECT_FALSE(box->MenuItemEnabled(2));
    EXPECT_FALSE(box->MenuItemEnabled(3));
}

TEST_F(TextEditingWindowTest, CtrlVIntoANumberBoxTakesOnlyANumber) {
    auto* box = Add<TvxNumberBox>(10, 10, 80, 24);
    box->SetValue(3);
    box->SetFocus();
    Clipboard()->SetAsText("7");
    Press(box, 'V', {ssCtrl});
    EXPECT_FLOAT_EQ(box->Value(), 7);
    EXPECT_EQ(box->Text(), "7");
    Clipboard()->SetAsText("seven");
    Press(box, 'V', {ssCtrl});
    EXPECT_FLOAT_EQ(box->Value(), 7);
    EXPECT_EQ(box->Text(), "7");
}

// Opens an object's context menu with a stand-in user who reads the entries and clicks the one tagged Tag.
struct TMenuUser {
    std::vector<std::pair<std::string, bool>> Entries; // caption, enabled
    TPopupMenu* Shown = nullptr;
    explicit TMenuUser(int64_t Tag) {
        PopupMenuAnswer() = [this, Tag](TPopupMenu& Menu, int, int) {
            Shown = &Menu;
            Entries.clear();
            for (int i = 0; i < Menu.Items()->Count(); ++i)
                Entries.emplace_back(Menu.Items()->Items(i)->Caption(), Menu.Items()->Items(i)->Enabled());
            if (TMenuItem* item = Menu.Items()->FindByTag(Tag)) item->Click();
        };
    }
    ~TMenuUser() { PopupMenuAnswer() = nullptr; }
};

TEST_F(TextEditingWindowTest, TheSharedTextBoxMenuActsOnTheBoxItOpenedFor) {
    auto* box = Add<TvxTextBox>(10, 10, 200, 22);
    auto* other = Add<TvxTextBox>(10, 40, 200, 22);
    other->SetText("untouched");
    box->SetText("abc");
    box->SetFocus();
    box->SelectAll();
    Clipboard()->SetAsText("");
    {
        TMenuUser user(5); // Delete
        box->ContextMenu({100, 100}, true);
        ASSERT_EQ(user.Shown, TextBoxPopupMenu);
        EXPECT_EQ(user.Entries, (std::vector<std::pair<std::string, bool>>{
                                    {"Cut", true}, {"Copy", true}, {"Paste", false}, {"Delete", true}, {"Select All", false}}));
    }
    EXPECT_EQ(box->Text(), "");
    EXPECT_EQ(other->Text(), "untouched");
    // Paste through the menu obeys the box's filter like typing does.
    box->SetFilterChar("0123456789");
    Clipboard()->SetAsText("12ab");
    int tracking = 0;
    box->SetOnChangeTracking([&](TObject*) { ++tracking; });
    {
        TMenuUser user(4);
        box->ContextMenu({100, 100}, true);
    }
    EXPECT_EQ(box->Text(), "12");
    EXPECT_EQ(tracking, 2); // the text's change, then the menu's own report
    box->SetOnChangeTracking(nullptr);
}

TEST_F(TextEditingWindowTest, TheSharedMemoMenuUndoesTyping) {
    auto* memo = Add<TvxMemo>(10, 10, 300, 150);
    memo->SetAutoSelect(false);
    memo->SetFocus();
    for (char32_t ch : std::u32string(U"abc")) {
        uint16_t key = 0;
        char32_t keyChar = ch;
        memo->KeyDown(key, keyChar, {});
    }
    TMenuUser user(1); // Undo
    memo->ContextMenu({100, 100}, true);
    ASSERT_EQ(user.Shown, MemoPopupMenu);
    ASSERT_EQ(user.Entries.size(), 6u);
    EXPECT_EQ(user.Entries[0], (std::pair<std::string, bool>{"Undo", true}));
    EXPECT_EQ(memo->Text(), "");
    // A memo with a menu of its own does not show the shared one.
    memo->SetPopupMenu(Create<TPopupMenu>(form));
    user.Shown = nullptr;
    memo->ContextMenu({100, 100}, true);
    EXPECT_NE(user.Shown, MemoPopupMenu);
}

TEST_F(TextEditingWindowTest, PastingIntoAFilteredBoxKeepsOnlyCharactersTypingCouldEnter) {
    auto* box = Add<TvxTextBox>(10, 10, 200, 22);
    box->SetFilterChar("0123456789");
    box->SetFocus();
    int changes = 0;
    box->SetOnChange([&](TObject*) { ++changes; });
    Clipboard()->SetAsText("12ab\r\n3 4x\n5");
    Press(box, 'V', {ssCtrl});
    EXPECT_EQ(box->Text(), "12345");
    EXPECT_EQ(box->CaretPosition(), 5);
    EXPECT_EQ(changes, 1);
    // Without a filter only the line breaks go: the box holds one line.
    auto* plain = Add<TvxTextBox>(10, 40, 200, 22);
    plain->SetFocus();
    Press(plain, VK_INSERT, {ssShift});
    EXPECT_EQ(plain->Text(), "12ab3 4x5");
}

} // namespace
} // namespace zf
