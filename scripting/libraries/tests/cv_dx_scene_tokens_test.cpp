// cvDXscene's token editor and item selector as a script drives them, checked against the controls' own
// state: tokens keep the values they were given, states change as the editor says, and the controls the
// editor and the selector list stay theirs (a script reorders them, never slips in another).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/item_selector.h"
#include "controls/selection_token_editor.h"
#include "controls/token_editor.h"
#include "framework/xom_class.h"
#include "platform/script/script_errors.h"
#include "scripting/cv_scripter.h"
#include "scripting/libraries/tests/cv_dx_scene_controls_fixture.h"
#include "scripting/libraries/tests/script_lines.h"

namespace zf {
namespace {

using libtest::RunScriptLines;
using libtest::ScriptLinesError;

using CvDXSceneTokens = testing::SceneControlsTest;

// The script drives the editor first, then the C++ side reads the same tokens back, so a value
// altered on its way through the script would show. RefreshContent comes before the first read of
// Edits, since the controls follow the tokens only after it.
TEST_F(CvDXSceneTokens, TokensKeepTheirValuesAndTheEditorChangesTheirStates) {
    auto* editor = Add<TvxArrayEditor>(0, 0, 300, 80);
    // An object of another class serves as the second token's Data; the script compares it with D,
    // so the reference itself has to come back and not a copy.
    auto data = MakeOwned<TStringList>();
    TatPascalScripter s;
    See(s, "E", editor);
    See(s, "D", data.get());
    // EnumWithState answers the length of the list after adding to it, not the number found. With
    // one token on, L holds 1 and the answer is 1; with all on, three more join it and the answer
    // is 4, the line feed being left out. With a nil list the answer is 0, although three tokens
    // are off by then.
    auto lines = RunScriptLines(s, R"(uses Classes, Variants, cvDXscene;
var L: TList; T: TcvArrayObject; i: Integer;
begin
  T := E.Items.AddObject('one', 'text', nil, 'first');
  T.Tag := 7; T.TagString := 'seven'; T.IsNot := True;
  E.Items.AddObject('two', 42, D, '');
  E.Items.AddLineFeed;
  E.Items.AddObject('three', Unassigned, nil, '');
  E.RefreshContent;
  WriteLn(E.Edits.Count); WriteLn(E.CommaText);
  WriteLn(E.Items.Items[1].Data = D); WriteLn(E.Items.Items[2].ItemKind);
  E.Edits.Items[1].ItemState := 1;
  WriteLn(E.Items.Items[1].ItemState);
  L := TList.Create;
  WriteLn(E.EnumWithState(aisOn, L));
  E.ChangeAllItemStates(aisOn);
  WriteLn(E.EnumWithState(aisOn, L));
  E.ChangeAllItemStates(0);
  L.Clear; WriteLn(E.EnumWithState(aisOn, L)); WriteLn(E.EnumWithState(aisOff, nil));
  L.Free;
  WriteLn(E.FindItemForArrayObject(E.Items.Items[3]).Text);
  WriteLn(E.FindItemForArrayObject(nil) = nil);
  WriteLn(E.Edits.Items[0].Editor = E); WriteLn(E.Edits.Items[0].LabelObject.Text);
end.)");
    // Published enumerations read as their names; the list handed to EnumWithState keeps what it had.
    EXPECT_EQ(lines, (std::vector<std::string>{"4", editor->CommaText(), "TRUE", "aikLineFeed", "aisOn", "1", "4",
                                               "0", "0", "three", "TRUE", "TRUE", "one"}));
    // The values went in unchanged, and the states are the editor's own answer.
    TcvArrayClass* tokens = editor->Items();
    // An assertion rather than an expectation, because the lines below read places up to 3 and
    // must not run on a shorter list.
    ASSERT_EQ(tokens->Count(), 4);
    // The variant's type is checked as well as its content: a 42 that had turned into the text
    // '42' could still read as the right number.
    EXPECT_EQ(tokens->Items(0)->Value().VType(), varString);
    EXPECT_EQ(tokens->Items(0)->Value().AsString(), "text");
    EXPECT_EQ(tokens->Items(1)->Value().VType(), varInteger);
    EXPECT_EQ(tokens->Items(1)->Value().AsInteger(), 42);
    // Unassigned has to arrive as an empty variant, not as an empty string or a zero.
    EXPECT_TRUE(VarIsEmpty(tokens->Items(3)->Value()));
    EXPECT_EQ(tokens->Items(0)->HintText(), "first");
    EXPECT_EQ(tokens->Items(0)->Tag(), 7);
    EXPECT_EQ(tokens->Items(0)->TagString(), "seven");
    EXPECT_TRUE(tokens->Items(0)->IsNot());
    // rfind with position 0 can match only at the start, which makes this a prefix test. How the
    // line feed is spelled in the text is left open.
    EXPECT_EQ(editor->CommaText().rfind("one,two,", 0), 0u);
    TList off;
    // The list is new, so the answer is just the tokens that are off: the script's last state
    // change put all three that have a state there.
    EXPECT_EQ(editor->EnumWithState(aisOff, &off), 3) << "the line feed has no state";
}

// Two editors are needed: one is edited, and the other supplies controls that are valid in
// themselves but belong elsewhere.
TEST_F(CvDXSceneTokens, TheEditorsControlsStayItsOwn) {
    auto* editor = Add<TvxArrayEditor>(0, 0, 300, 80);
    auto* other = Add<TvxArrayEditor>(0, 100, 300, 80);
    for (const char* caption : {"a", "b", "c"}) editor->Items()->AddObject(caption, Variant(), nullptr, "");
    other->Items()->AddObject("x", Variant(), nullptr, "");
    // Both editors need their controls built before a script can index Edits.
    editor->RefreshContent();
    other->RefreshContent();
    TatPascalScripter s;
    See(s, "E", editor);
    See(s, "O", other);
    // Assigning to a place in Edits swaps the two controls: a, b, c becomes c, b, a, hence 'ca'.
    // Removing the middle control takes its token b along, so both counts fall to 2. CommaText is
    // still a,c because the swap moved controls and left the order of the tokens alone.
    auto lines = RunScriptLines(s, R"(uses cvDXscene;
begin
  E.Edits.Items[0] := E.Edits.Items[2];
  WriteLn(E.Edits.Items[0].Text + E.Edits.Items[2].Text);
  E.RemoveItem(E.Edits.Items[1]);
  WriteLn(E.Edits.Count); WriteLn(E.Items.Count); WriteLn(E.CommaText);
end.)");
    EXPECT_EQ(lines, (std::vector<std::string>{"ca", "2", "2", "a,c"}));
    EXPECT_EQ(editor->Edits()->Items(0)->Text(), "c");
    // Two controls are left by now, so Items[2] is one past the end. The other statements try a
    // foreign control, an object of the wrong class, a negative index and a method that scripts
    // may not call.
    for (const char* wrong : {"E.Edits.Items[0] := O.Edits.Items[0];", "E.RemoveItem(O.Edits.Items[0]);",
                              "WriteLn(E.Edits.Items[2].Text);", "E.Items.Items[-1] := E.Items.Items[0];",
                              "E.AfterConstruction;", "E.Edits.Add(TStringList.Create);",
                              "E.Edits.Insert(0, O.Edits.Items[0]);", "E.Edits.Add(O.Edits.Items[0]);"}) {
        // A new scripter for each statement keeps a run that ended in an error from affecting the
        // next.
        TatPascalScripter t;
        See(t, "E", editor);
        See(t, "O", other);
        // The helper answers 'no error' when a script runs to its end, so anything else counts as
        // a refusal; the wording is not tested here.
        EXPECT_NE(ScriptLinesError(t, std::string("uses Classes, cvDXscene; begin ") + wrong + " end."), "no error") << wrong;
    }
    // The counts show that a refused statement did nothing by halves: no control left its own
    // editor or joined the other.
    EXPECT_EQ(editor->Edits()->Count(), 2);
    EXPECT_EQ(other->Edits()->Count(), 1);
    EXPECT_EQ(other->Items()->Count(), 1);
    // A token written into the list is copied into the token at that place.
    TatPascalScripter u;
    See(u, "E", editor);
    // The token list behaves unlike Edits here. Before the line the tokens are a and c; after it
    // they are c and c, where a swap would have given c and a.
    RunScriptLines(u, "uses cvDXscene; begin E.Items.Items[0] := E.Items.Items[1]; end.");
    EXPECT_EQ(editor->Items()->Items(0)->Caption(), "c");
    // Equal captions alone would also fit one token standing at both places, so the pointers have
    // to differ.
    EXPECT_NE(editor->Items()->Items(0), editor->Items()->Items(1));
}

// A list the script makes holds the editor's controls the editor enumerated into it, or the script added;
// the editor frees them when it clears its content. Reading one then is a script error naming the list,
// wherever the list's edits moved it, and the list's other answers never take a freed item for a live one.
TEST_F(CvDXSceneTokens, AScriptsListKnowsTheControlsTheEditorFreed) {
    // Every case starts with the same steps: L receives the controls of a, b and c, ClearContent
    // frees them, and RefreshContent builds three new ones. L then holds three dead entries while
    // the editor holds three live controls with the same captions.
    auto* editor = Add<TvxArrayEditor>(0, 0, 300, 80);
    for (const char* caption : {"a", "b", "c"}) editor->Items()->AddObject(caption, Variant(), nullptr, "");
    editor->RefreshContent();
    struct Case {
        const char* body;
        std::vector<std::string> lines;
    };
    // The message gives the place the item has when it is read, not the place where it was first
    // added.
    const std::string freed0 = "error: The TList's item 0 was freed", freed1 = "error: The TList's item 1 was freed";
    // Exchange and Delete carry the freed mark along: two entries remain and place 1 still fails.
    // IndexOf answers -1 for a new control, which matters because new memory may reuse a freed
    // address; once added it is found at 3. In the fourth case the live c and the inserted nil
    // push the old place 1 to place 2. The last case frees its entry by RefreshContent alone.
    const Case cases[] = {
        {"WriteLn(L.Count); WriteLn(L.Items[0].Text);", {"3", freed0}},
        {"L.Exchange(0, 2); L.Delete(0); WriteLn(L.Count); WriteLn(L.Items[1].Text);", {"2", freed1}},
        {"WriteLn(L.IndexOf(E.Edits.Items[0])); L.Add(E.Edits.Items[0]); WriteLn(L.IndexOf(E.Edits.Items[0]));"
         "WriteLn(L.Items[3].Text); WriteLn(L.Remove(E.Edits.Items[0])); WriteLn(L.Count);",
         {"-1", "3", "a", "3", "3"}},
        {"L.Items[0] := E.Edits.Items[2]; WriteLn(L.Items[0].Text); L.Insert(0, nil); WriteLn(L.Items[0] = nil);"
         "WriteLn(L.Items[1].Text); WriteLn(L.Items[2].Text);",
         {"c", "TRUE", "c", "error: The TList's item 2 was freed"}},
        {"L.Clear; WriteLn(L.Count); WriteLn(E.EnumWithState(aisOff, L)); WriteLn(L.Items[2].Text);", {"0", "3", "c"}},
        {"L.Clear; L.Add(E.Edits.Items[1]); E.RefreshContent; WriteLn(L.Count); WriteLn(L.Items[0].Text);", {"1", freed0}},
    };
    for (const Case& c : cases) {
        // The scripter is set up by hand because a case may print lines and then fail, and both
        // have to end up in one list.
        Owned<TcvScripter> s = MakeOwned<TcvScripter>();
        std::vector<std::string> lines;
        s->OnWriteLn = [&](const std::string& line) { lines.push_back(line); };
        s->BindGlobalObject("E", editor);
        // The finally part frees L even when the body raises, so freeing a list with dead entries
        // is exercised too.
        s->SetSourceCode(std::string(R"(uses Classes, cvDXscene;
var L: TList;
begin
  L := TList.Create;
  try
    E.EnumWithState(aisOff, L);
    E.ClearContent;
    E.RefreshContent;
    )") + c.body + R"(
  finally
    L.Free;
  end;
end.)");
        // The error goes in as a last line with a prefix, so each case's expected lines also say
        // whether and when the script stopped.
        try {
            s->Execute();
        } catch (const EatScripterRuntime& e) {
            lines.push_back("error: " + e.ErrorText());
        }
        EXPECT_EQ(lines, c.lines) << c.body;
    }
    // L was freed once per case, sometimes while holding live controls; the editor's three are
    // still there, so freeing the list does not free what it refers to.
    EXPECT_EQ(editor->Edits()->Count(), 3) << "the editor keeps its controls";
}

// The handler refuses and also writes a line, so the order of the output tells when the editor
// asks: at AllowInsert := False, before InsertItem is read. DoCanAddItem then calls the same
// routine from C++ after the script has ended, which needs the scripter s to be alive still.
TEST_F(CvDXSceneTokens, AnAddHandlerAnswersAndTheSelectionEditorKeepsItsRules) {
    auto* editor = Add<TvxArraySelectionEditor>(0, 0, 300, 80);
    for (const char* caption : {"a", "b"}) editor->Items()->AddObject(caption, Variant(), nullptr, "");
    editor->RefreshContent();
    TatPascalScripter s;
    See(s, "E", editor);
    auto lines = RunScriptLines(s, R"(uses cvDXscene;
procedure CanAdd(Sender: TObject; var CanContinue: Boolean);
begin WriteLn('asked ' + Sender.ClassName); CanContinue := False; end;
begin
  E.OnCanAddItem := 'CanAdd';
  E.Selected := E.Edits.Items[1]; WriteLn(E.Selected.Text);
  E.AllowInsert := False; WriteLn(E.InsertItem = nil);
  E.Selected := nil; WriteLn(E.Selected = nil);
end.)");
    // The editor asks whether a token may be added as insertion is switched off.
    EXPECT_EQ(lines, (std::vector<std::string>{"b", "asked TvxArraySelectionEditor", "TRUE", "TRUE"}));
    // The routine's answer reaches the editor: no token is added.
    EXPECT_FALSE(editor->DoCanAddItem());
    // Only the two tokens added at the start are there.
    EXPECT_EQ(editor->Items()->Count(), 2);
    // The second editor is of the same class, so only the ownership of its control can be the
    // reason for the refusal.
    auto* stranger = Add<TvxArraySelectionEditor>(0, 100, 300, 80);
    stranger->Items()->AddObject("x", Variant(), nullptr, "");
    stranger->RefreshContent();
    TatPascalScripter t;
    See(t, "E", editor);
    See(t, "O", stranger);
    EXPECT_NE(ScriptLinesError(t, "uses cvDXscene; begin E.Selected := O.Edits.Items[0]; end."), "no error");
    // The first script left the selection nil, and the refused assignment must not have changed
    // it.
    EXPECT_EQ(editor->Selected(), nullptr);
}

// Lookup, selection and reordering are tested on one selector, because a swap must leave both the
// selection and the lookup with the item and not with its place.
TEST_F(CvDXSceneTokens, TheSelectorFindsItsItemsByTheExactGUID) {
    auto* selector = Add<TvxMacItemSelector>(0, 0, 150, 200);
    auto records = MakeOwned<TXOMClass>(TXOMObject::StaticClass());
    TXOMObject* first = records->Add();
    TXOMObject* second = records->Add();
    // The two GUIDs differ in their last digit only, so a comparison that stops early would find
    // the wrong item.
    first->SetGUID("{AB12CD34-0000-4000-8000-00000000000A}");
    second->SetGUID("{AB12CD34-0000-4000-8000-00000000000B}");
    TatPascalScripter s;
    See(s, "S", selector);
    See(s, "R1", first);
    See(s, "R2", second);
    // The lower-case form of the second GUID finds nothing, as the match is exact, and an empty
    // one does not find 'None', which was made without a record. EnumSelected accepts nil without
    // an error. The last assignment swaps places 0 and 2, giving None, Second, First.
    auto lines = RunScriptLines(s, R"(uses Classes, cvDXscene;
var L: TList;
begin
  S.CreateItem('First', R1); S.CreateItem('Second', R2); S.CreateItem('None', nil);
  WriteLn(S.SelectorItems.Count);
  WriteLn(S.SelectorItems.FindItem('{AB12CD34-0000-4000-8000-00000000000B}') = S.SelectorItems.Items[1]);
  WriteLn(S.SelectorItems.FindItem('{ab12cd34-0000-4000-8000-00000000000b}') = nil);
  WriteLn(S.SelectorItems.FindItem('') = nil);
  S.Selected := S.SelectorItems.Items[2];
  L := TList.Create; S.EnumSelected(L); WriteLn(L.Count); S.EnumSelected(nil);
  WriteLn(L.Items[0] = S.Selected); L.Free;
  S.SelectorItems.Items[0] := S.SelectorItems.Items[2];
  S.Realign;
end.)");
    EXPECT_EQ(lines, (std::vector<std::string>{"3", "TRUE", "TRUE", "TRUE", "1", "TRUE"}));
    ASSERT_EQ(selector->SelectorItems()->Count(), 3);
    EXPECT_EQ(selector->SelectorItems()->Items(0)->Text(), "None");
    // 'None' was selected at place 2 and is still selected at place 0.
    EXPECT_EQ(selector->Selected(), selector->SelectorItems()->Items(0));
    // The first record's item is found at its new place, so the lookup follows the swap.
    EXPECT_EQ(selector->SelectorItems()->FindItem(first->GUID()), selector->SelectorItems()->Items(2));
    TatPascalScripter t;
    auto* other = Add<TvxMacItemSelector>(0, 0, 150, 200);
    other->CreateItem("Elsewhere", nullptr);
    See(t, "S", selector);
    See(t, "O", other);
    // An item of another selector is refused, and the selection stays as it was.
    EXPECT_NE(ScriptLinesError(t, "uses cvDXscene; begin S.Selected := O.SelectorItems.Items[0]; end."), "no error");
    EXPECT_EQ(selector->Selected(), selector->SelectorItems()->Items(0));
}

} // namespace
} // namespace zf
