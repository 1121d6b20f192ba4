// Tokens: the data objects and their comma text, the flow of tokens into rows, the token's look by state,
// dragging past the threshold, deleting and removing, and the selection editor's mouse and keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/mac_path.h"
#include "controls/selection_token_editor.h"
#include "platform/lcl/dragdrop.h"
#include "platform/lcl/keys.h"
#include "vector/controls/tests/controls_fixture.h"
#include "controls/token_data.h"
#include "rtl/memory_stream.h"
#include "rtl/typinfo.h"
#include "vector/core/brush.h"
#include "vector/core/font.h"
#include "vector/core/positions.h"

namespace zf {
namespace {

// The editor keeps two lists in step: Items() holds the data objects and Edits() the token
// controls shown for them. Tests fill the data, let RefreshContent bring the controls up to date,
// then compare both sides by index. Clicks and keys mostly go straight to the editor, with
// SetClickShift setting the modifier keys before DoItemClick reads them. The comma text table
// stands apart and uses a plain editor without the fixture.
class TokenTest : public testing::ControlsTest {
protected:
    TvxArraySelectionEditor* editor = nullptr;
    void SetUp() override {
        ControlsTest::SetUp();
        editor = Add<TvxArraySelectionEditor>(0, 0, 300, 200);
    }
    // The caption "\n" stands for a line break entry. It is compared as a std::string because
    // comparing the char pointers would compare addresses. The refresh comes once, after all
    // entries are in.
    void Fill(std::initializer_list<const char*> Captions) {
        for (const char* c : Captions) {
            if (std::string(c) == "\n")
                editor->Items()->AddLineFeed();
            else
                editor->Items()->AddObject(c, Null(), nullptr, "");
        }
        editor->RefreshContent();
    }
    TvxArrayEditorItem* Token(int I) { return editor->Edits()->Items(I); }
    // Lists the tokens that are on by their present place, counted from 1, not by caption. After a
    // move or a delete "3" therefore means whichever token is third now.
    std::string OnTokens() {
        std::string s;
        for (int i = 0; i < editor->Edits()->Count(); ++i)
            if (Token(i)->ItemState() == aisOn) s += (s.empty() ? "" : ",") + std::to_string(i + 1);
        return s;
    }
    // A release alone is enough, since the selection editor acts on KeyUp.
    void Key(uint16_t K, TShiftState Shift = {}) {
        char32_t ch = 0;
        editor->KeyUp(K, ch, Shift);
    }
};

TEST(TokenCommaText, Table) {
    // A space, a comma or a quote in a caption calls for quotes around it, and inner quotes are
    // doubled. An empty caption standing alone is written as two quotes to tell it from an empty
    // list, while between others it stays bare, as in a,,b.
    struct Case {
        std::vector<std::string> Captions;
        std::string Text;
    } cases[] = {
        {{"red", "light blue"}, "red,\"light blue\""},
        {{"say \"hi\""}, "\"say \"\"hi\"\"\""},
        {{""}, "\"\""},
        {{}, ""},
        {{"a", "", "b"}, "a,,b"},
        {{"x,y"}, "\"x,y\""},
    };
    // This test has no fixture to start the kit, so it does so itself before creating a control.
    testing::StartControlsKit();
    for (const Case& c : cases) {
        Owned<TvxArrayEditor> editor(Create<TvxArrayEditor>(nullptr));
        for (const std::string& caption : c.Captions) editor->Items()->AddObject(caption, Null(), nullptr, "");
        EXPECT_EQ(editor->CommaText(), c.Text);
    }
}

TEST_F(TokenTest, TokensFlowIntoRowsAndTheFirstNeverWraps) {
    // The add button would take the first place and shift every position checked below.
    editor->SetShowAddButton(false);
    editor->SetItemWidth(100);
    Fill({"one", "two", "three"});
    EXPECT_FLOAT_EQ(Token(0)->Position()->X(), 2);
    // Left margin 2, width 100 and gap 2 make 104; the third token would start at 206.
    EXPECT_FLOAT_EQ(Token(1)->Position()->X(), 104);
    EXPECT_FLOAT_EQ(Token(1)->Position()->Y(), 2);
    EXPECT_FLOAT_EQ(Token(2)->Position()->X(), 2) << "206 + 102 passes 300: the third wraps";
    EXPECT_FLOAT_EQ(Token(2)->Position()->Y(), 2 + Token(0)->Height() + 2);
    EXPECT_FLOAT_EQ(Token(0)->Width(), 100);
}

TEST_F(TokenTest, TwoLineBreaksMakeOneNewRow) {
    editor->SetShowAddButton(false);
    // Line breaks are entries with tokens of their own, so "B" has index 3, not 1.
    Fill({"A", "\n", "\n", "B"});
    EXPECT_FALSE(Token(1)->Visible());
    EXPECT_FLOAT_EQ(Token(3)->Position()->X(), 2);
    // One row down. If both breaks counted, Y would be 2 + 2 * (height + 2).
    EXPECT_FLOAT_EQ(Token(3)->Position()->Y(), 2 + Token(0)->Height() + 2);
}

TEST_F(TokenTest, AddButtonGoesFirstAndBecomesAPlus) {
    Fill({"A"});
    const float H = Token(0)->Height();
    // The button is as wide as a token is high: margin 2, button H, gap 2, then the first token.
    EXPECT_FLOAT_EQ(Token(0)->Position()->X(), 2 + 2 + H);
    EXPECT_FLOAT_EQ(editor->AddButton()->RotateAngle(), 45);
}

TEST_F(TokenTest, StateBrushesAndHintsComeFromTheData) {
    Fill({"A"});
    TvxArrayEditorItem* t = Token(0);
    EXPECT_EQ(t->Fill()->SolidColor(), 0x30202020u);
    int changes = 0;
    editor->SetOnItemStateChanged([&](TObject*) { ++changes; });
    t->SetItemState(aisOn);
    EXPECT_EQ(t->Fill()->SolidColor(), 0xFF808080u);
    t->SetItemState(aisOn);
    EXPECT_EQ(changes, 1) << "the same state again fires nothing";
    // Without a hint text of its own the token shows its caption as the hint.
    EXPECT_EQ(t->GetHint(), "A");
    t->Data()->SetHintText("Letter A");
    // The hint was changed on the data object, and the control takes it over with this call.
    t->UpdateContent();
    EXPECT_EQ(t->GetHint(), "Letter A");
    // ItemWidth wins over the text's width; without AutoSize the width stays.
    editor->SetItemWidth(80);
    t->UpdateSize();
    EXPECT_FLOAT_EQ(t->Width(), 80);
}

TEST_F(TokenTest, StateBrushesAndFontsTravelByName) {
    // A token styled through its published properties, as a stored list or a script does it.
    auto list = MakeOwned<TcvArrayClass>();
    TcvArrayObject* token = list->AddObject("Sea", Null(), nullptr, "");
    auto red = MakeOwned<TvxBrush>(vxBrushSolid, 0xFF000000u);
    red->SetSolidColor(0xFFFF0000u);
    token->SetHoverBrushStateOn(red.get());
    // Two true flags pick the same brush that the HoverBrushStateOn property names; two false
    // flags pick the plain Off state.
    EXPECT_EQ(token->BrushState(true, true)->SolidColor(), 0xFFFF0000u);
    auto* font = static_cast<TvxFont*>(GetObjectProp(token, "FontStateOff"));
    // The property hands out the token's own font, not a copy, so the new size below changes the
    // token and must survive the saving.
    ASSERT_EQ(font, token->FontState(false, false));
    font->SetSize(20);
    token->SetStrokeStateOff(nullptr); // nothing to copy: kept as it was
    EXPECT_EQ(token->StrokeState(false, false)->Style(), vxBrushNone);

    auto stream = MakeOwned<TMemoryStream>();
    list->SaveToStream(stream.get());
    // Saving leaves the stream at its end; loading has to begin at the start.
    stream->SetPosition(0);
    auto back = MakeOwned<TcvArrayClass>();
    back->LoadFromStream(stream.get());
    ASSERT_EQ(back->Count(), 1);
    TcvArrayObject* read = back->Items(0);
    EXPECT_EQ(read->BrushState(true, true)->SolidColor(), 0xFFFF0000u);
    EXPECT_EQ(read->HoverBrushStateOn(), read->BrushState(true, true));
    EXPECT_FLOAT_EQ(read->FontStateOff()->Size(), 20);
    EXPECT_EQ(read->BrushStateOff()->SolidColor(), 0x30202020u) << "untouched states keep their defaults";
}

TEST_F(TokenTest, ADragStartsOnlyOnePixelBeyondTheThreshold) {
    Fill({"A"});
    TvxArrayEditorItem* t = Token(0);
    const int threshold = DragThreshold();
    // The same moves run with dragging refused and then allowed, so the last check depends on
    // AllowDrag alone.
    for (bool allow : {false, true}) {
        t->SetAllowDrag(allow);
        // The scene keeps the dragged object, and one left from an earlier round would spoil the
        // null check.
        scene.Dragged = nullptr;
        t->MouseDown(mbLeft, {ssLeft}, 10, 5);
        t->MouseMove({ssLeft}, 10 + threshold, 5, threshold, 0);
        EXPECT_EQ(scene.Dragged, nullptr) << "exactly the threshold";
        // With a threshold of 5, a press at x 10 starts no drag at 15 but does at 16.
        t->MouseMove({ssLeft}, 10 + threshold + 1, 5, 1, 0);
        EXPECT_EQ(scene.Dragged != nullptr, allow);
        t->MouseUp(mbLeft, {}, 10, 5);
    }
}

TEST_F(TokenTest, RemoveItemLeavesNoDanglingReferences) {
    Fill({"A", "B"});
    TvxArrayEditorItem* t = Token(0);
    editor->SetActiveItem(t);
    // RemoveItem takes the token out of the editor and cuts its link to the data, but does not
    // free it: the token is still read below and then freed by hand.
    editor->RemoveItem(t);
    EXPECT_EQ(editor->ActiveItem(), nullptr);
    EXPECT_EQ(t->Data(), nullptr);
    EXPECT_EQ(t->Text(), "");
    EXPECT_EQ(editor->Items()->Count(), 1);
    t->Free();
    // A refused delete keeps token and data.
    editor->SetOnItemDelete([](TObject*, bool& CanClose) { CanClose = false; });
    // "B" has moved up to index 0. The handler sets CanClose to false, so both lists keep their
    // one entry.
    editor->DoItemDelete(Token(0));
    EXPECT_EQ(editor->Edits()->Count(), 1);
    EXPECT_EQ(editor->Items()->Count(), 1);
}

// The delete button's click frees its token, and the button with it: the click ends there.
TEST_F(TokenTest, ClickingTheDeleteButtonDeletesTheToken) {
    Fill({"A", "B"});
    // The button shows while the pointer is over its token.
    scene.MouseMoveTo(Centre(Token(0)).X, Centre(Token(0)).Y);
    TvxMacPath* button = Token(0)->DeleteButton();
    ASSERT_TRUE(button->Visible());
    const TvxPoint p = Centre(button);
    // Makes sure the button lies on top at its centre; otherwise the click would reach the token
    // and merely select it.
    ASSERT_EQ(scene.ObjectAt(p), button);
    Click(button);
    // The old token and button are gone, so neither pointer is used any more and the remaining
    // token is fetched anew.
    ASSERT_EQ(editor->Edits()->Count(), 1);
    EXPECT_EQ(Token(0)->Text(), "B");
    EXPECT_EQ(editor->Items()->Count(), 1);
}

TEST_F(TokenTest, ClicksSelectAndCtrlClickTogglesOne) {
    Fill({"1", "2", "3"});
    editor->SetClickShift({ssLeft});
    editor->DoItemClick(Token(0));
    editor->SetClickShift({ssCtrl, ssLeft});
    editor->DoItemClick(Token(2));
    EXPECT_EQ(OnTokens(), "1,3");
    // Selected() still gives the first token, although the third was clicked last.
    EXPECT_EQ(editor->Selected(), Token(0));
    editor->DoItemClick(Token(0));
    EXPECT_EQ(OnTokens(), "3");
    editor->SetClickShift({});
    // A click without Ctrl turns off whatever else was on, here the third token.
    editor->DoItemClick(Token(1));
    EXPECT_EQ(OnTokens(), "2");
}

TEST_F(TokenTest, KeysSelectExtendMoveAndDelete) {
    Fill({"1", "2", "3", "4", "5"});
    int keyUps = 0;
    editor->SetOnKeyUp([&](TObject*, uint16_t&, char32_t&, TShiftState) { ++keyUps; });
    Key(VK_RIGHT);
    EXPECT_EQ(OnTokens(), "1") << "nothing selected: the first token";
    // The editor uses up the arrow key itself, so the owner's OnKeyUp does not hear of it.
    EXPECT_EQ(keyUps, 0);
    Key(VK_RIGHT);
    EXPECT_EQ(OnTokens(), "2");
    // Shift keeps the second token on and adds the next one; the following press goes on from the
    // end of the range.
    Key(VK_RIGHT, {ssShift});
    EXPECT_EQ(OnTokens(), "2,3");
    Key(VK_RIGHT, {ssShift});
    EXPECT_EQ(OnTokens(), "2,3,4");
    // Ctrl+Left moves the selected ones one place towards the start.
    Key(VK_LEFT, {ssCtrl});
    // The block 2, 3, 4 steps over the "1" before it as one piece and keeps its inner order.
    EXPECT_EQ(editor->CommaText(), "2,3,4,1,5");
    // Deleting the selected third of five turns on the token now third.
    editor->ChangeAllItemStates(aisOff);
    editor->SetClickShift({});
    // Place three now holds caption "4". Once it is deleted, "1" moves into that place and is
    // turned on.
    editor->DoItemClick(Token(2));
    Key(VK_DELETE);
    EXPECT_EQ(editor->CommaText(), "2,3,1,5");
    EXPECT_EQ(OnTokens(), "3");
}

TEST_F(TokenTest, InsertGoesBeforeTheSelectionAndAllowInsertHidesTheButton) {
    Fill({"a", "b"});
    editor->SetClickShift({});
    editor->DoItemClick(Token(1));
    Key(VK_INSERT);
    ASSERT_EQ(editor->Items()->Count(), 3);
    EXPECT_EQ(editor->Items()->Items(1)->Caption(), "new");
    // The new token takes place two and becomes the selected one, while "b" moves to place three
    // and goes off.
    EXPECT_EQ(OnTokens(), "2");
    editor->SetAllowInsert(false);
    EXPECT_FALSE(editor->ShowAddButton());
    editor->SetAllowInsert(true);
    // Allowing inserts again does not bring the button back; that needs SetShowAddButton.
    EXPECT_FALSE(editor->ShowAddButton());
}

} // namespace
} // namespace zf
