// cvDXscene's control set through scripts: key members pass the first character of the text and give
// back only the key code, records come as new wrappers each time, menu items are found and copied into
// their list, string popups answer nil past their rows, progress rows take the script's share, and the
// search suggestions group, align and hover as the program's own calls make them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/callout_panel.h"
#include "controls/clear_text_box.h"
#include "controls/mac_list_box.h"
#include "controls/mac_string_list_box.h"
#include "controls/menu_items.h"
#include "controls/font_box.h"
#include "controls/popup_button.h"
#include "controls/popup_menu.h"
#include "controls/progress_item.h"
#include "controls/progress_list.h"
#include "controls/round_button.h"
#include "controls/search_box.h"
#include "controls/search_suggestions.h"
#include "controls/suggestion_text_box.h"
#include "controls/unit_services.h"
#include "scripting/libraries/program_libraries.h"
#include "vector/controls/list_box.h"
#include "platform/script/library.h"
#include "platform/script/scripter.h"
#include "rtl/string_utils.h"
#include "scripting/libraries/tests/script_lines.h"
#include "vector/controls/tests/controls_fixture.h"

namespace zf {
namespace {

using libtest::RunScriptLines;
using libtest::ScriptLinesError;

// GoogleTest builds a new fixture for every test, so the scripter and the names shared with it
// start empty each time, while the kit and the control set are started once for the whole suite.
// Within one test, a second run on the same scripter sees the same controls in the state the first
// run left them.
class CvDXSceneMacControls : public testing::ControlsTest {
protected:
    static void SetUpTestSuite() {
        testing::StartControlsKit();
        ControlSetInit();
    }
    TatPascalScripter s;
    // The getter holds the bare pointer and wraps it anew at each read; nothing here takes
    // ownership, so the object must live as long as scripts may read the name. No setter is given,
    // because tests change the object itself and never what the name stands for.
    void Share(const char* name, TObject* object) {
        s.AddVariable(name, [object] { return VarFromObject(object); }, nullptr);
    }
    // A styled control in the scene that scripts reach by that name.
    template <class C> C* AddShared(const char* name, float X, float Y, float W, float H) {
        // The control is returned as well as shared, so that a test can compare what the script
        // printed with what the control answers from C++.
        C* c = Add<C>(X, Y, W, H);
        Share(name, c);
        return c;
    }
};

// Most expected values are read from twins driven by the same keys, so the test holds the script
// to the program's behaviour without fixing the key codes a control leaves behind. Only the texts
// are spelled out: 'ab' must type just "a", while the script's C still prints as "ab".
TEST_F(CvDXSceneMacControls, KeyMembersPassTheFirstCharacterAndGiveBackOnlyTheKeyCode) {
    // Each box twice: the script's, and the program's twin that gets the same keys from C++.
    auto* box = AddShared<TvxMacSuggestionTextBox>("Box", 10, 10, 150, 22);
    // The twin is not shared under a name, so nothing but the C++ calls below can change it.
    auto* twin = Add<TvxMacSuggestionTextBox>(10, 40, 150, 22);
    AddShared<TvxMacSuggestionRoundTextBox>("Round", 10, 70, 150, 22);
    // The font box has no twin; its index and list are read from the same control after the script
    // has moved it.
    auto* font = AddShared<TvxFontBox>("Font", 200, 10, 150, 22);
    AddShared<TvxMacSearchText>("Search", 10, 100, 150, 22);
    auto* searchTwin = Add<TvxMacSearchText>(10, 130, 150, 22);
    auto lines = RunScriptLines(s, R"(uses cvDXscene;
var K: Integer; C: string;
procedure Searched(Sender: TObject; Group, Text: string);
begin WriteLn('search [' + Group + '] [' + Text + ']'); end;
begin
  K := 0; C := 'ab'; Box.KeyDown(K, C, 0); WriteLn(K); WriteLn(C); WriteLn(Box.Text);
  K := 8; C := ''; Box.KeyDown(K, C, 0); WriteLn(K); WriteLn(Box.Text);
  K := 0; C := 'z'; Round.KeyDown(K, C, 0); Round.KeyUp(K, C, 0); Round.HideSuggestions; WriteLn(Round.Text);
  Search.OnSearch := 'Searched';
  Search.Text := 'moon';
  K := 13; C := 'x'; Search.KeyUp(K, C, 0); WriteLn(K); WriteLn(C);
  K := 27; Search.KeyUp(K, 'y', 0); WriteLn(K);
  K := 40; Font.KeyDown(K, C, 0); WriteLn(Font.ItemIndex); WriteLn(Font.LastUsed);
end.)");
    // These repeat the script's steps: key 0 with 'a' stands for C := 'ab' cut to its first
    // character, and the later character 0 stands for the empty string. Both variables go by
    // reference and are set again before each call, since the control may have changed them.
    uint16_t key = 0;
    char32_t ch = U'a';
    twin->KeyDown(key, ch, {});
    const std::string typedKey = std::to_string(key), typedText = twin->Text();
    key = 8;
    ch = 0;
    twin->KeyDown(key, ch, {});
    const std::string backKey = std::to_string(key), backText = twin->Text();
    searchTwin->SetText("moon");
    key = 13;
    ch = U'x';
    searchTwin->KeyUp(key, ch, {});
    // The code is kept as text here because the variable is reused for key 27; the code left by
    // that last call is read straight from it in the expectation.
    const std::string returnKey = std::to_string(key);
    key = 27;
    ch = U'y';
    searchTwin->KeyUp(key, ch, {});
    EXPECT_EQ(typedText, "a");
    // The font box moves down its list; its list of fonts last used comes as the number of its handle.
    const std::string fontIndex = std::to_string(font->ItemIndex());
    // WriteLn of an object prints the number of its handle, so the expected text is built from the
    // handle too.
    const std::string fontList = std::to_string(ObjectHandle(font->LastUsed()));
    EXPECT_EQ(lines, (std::vector<std::string>{typedKey, "ab", typedText, backKey, backText, "z", "search [] [moon]",
                                               returnKey, "x", std::to_string(key), fontIndex, fontList}));

    // A constant key code: the member runs, then the write-back fails at argument 0.
    const std::string error = ScriptLinesError(s, "uses cvDXscene; var C: string; begin C := 'q'; Box.KeyDown(0, C, 0); end.");
    EXPECT_NE(error.find("Method expects argument 0 as variable reference"), std::string::npos) << error;
    // The box still carries its state from the first run. A text of just "q" shows that the
    // earlier backspace removed the "a" and that the key was typed before the error was raised.
    EXPECT_EQ(box->Text(), "q");
}

// A <> B compares the wrappers and R(A) = R(B) their contents. Adding 5 to A.Left must change that
// wrapper alone: a CaretRect read afterwards still matches the untouched B, so a script cannot
// move a control's rectangle by writing to the record it was given.
TEST_F(CvDXSceneMacControls, RecordsComeAsNewWrappersEveryTime) {
    AddShared<TvxMacRoundButton>("Button", 10, 10, 40, 40);
    auto* clear = AddShared<TvxMacRoundTextClear>("Clear", 10, 60, 150, 22);
    auto* callout = AddShared<TvxMacCallOut>("Callout", 10, 100, 200, 120);
    auto lines = RunScriptLines(s, R"(uses SysUtils, cvDXscene;
function R(w: TObject): string;
begin Result := FloatToStr(w.Left) + ' ' + FloatToStr(w.Top) + ' ' + FloatToStr(w.Right) + ' ' + FloatToStr(w.Bottom); end;
var A, B: TObject;
begin
  A := Button.CaretRect; B := Button.CaretRect; WriteLn(A <> B); WriteLn(R(A) = R(B));
  A.Left := A.Left + 5; WriteLn(R(Button.CaretRect) = R(B));
  A := Clear.ContentRect; B := Clear.ContentRect; WriteLn(A <> B); WriteLn(R(A));
  A := Callout.ClientRect; B := Callout.ClientRect; WriteLn(A <> B); WriteLn(R(A));
end.)");
    // Builds the same text as the script's function R, sides in the same order with single spaces,
    // so the rectangles can be compared as strings.
    auto text = [](const TvxRect& r) {
        return FloatToStr(r.Left) + " " + FloatToStr(r.Top) + " " + FloatToStr(r.Right) + " " + FloatToStr(r.Bottom);
    };
    EXPECT_EQ(lines, (std::vector<std::string>{"TRUE", "TRUE", "TRUE", "TRUE", text(clear->ContentRect()), "TRUE",
                                               text(callout->ClientRect())}));
}

// Assigning to M.Items[1] copies the 'Open' entry over the separator in that place. The caption
// and tag string then read "Open open-tag", yet Items[1] = A is FALSE because the row remains an
// object of its own.
TEST_F(CvDXSceneMacControls, MenuItemsAreFoundCopiedAndListed) {
    auto* button = AddShared<TvxMacPopupButton>("Button", 10, 10, 120, 22);
    // A row of the plain kit list, needed only for the last error case, where a menu entry refuses
    // it as its PopupItem.
    AddShared<TvxListBoxItem>("PlainRow", 10, 40, 120, 22);
    auto lines = RunScriptLines(s, R"(uses Classes, cvDXscene;
var M: TvxMacMenuItems; A, C: TvxMacMenuItem; L: TList;
begin
  M := Button.MenuItems;
  A := M.AddSubmenu('Open'); A.Tag := 7; A.TagString := 'open-tag'; A.Hint := 'opens';
  C := M.AddSeparator; WriteLn(C.Caption); WriteLn(A.IsSubMenu);
  WriteLn(M.FindTag(7).Caption); WriteLn(M.FindTagString('open-tag').Hint);
  if M.FindCaption('Save') = nil then WriteLn('no Save');
  M.Items[1] := A;
  WriteLn(M.Items[1].Caption + ' ' + M.Items[1].TagString); WriteLn(M.Items[1] = A);
  L := TList.Create; Button.Root.EnumItems(L, True); WriteLn(L.Count); L.Free;
  WriteLn(Button.IsOpen); WriteLn(Button.Root.ParentMenuItem = nil);
end.)");
    EXPECT_EQ(lines, (std::vector<std::string>{"-", "TRUE", "Open", "opens", "no Save", "Open open-tag", "FALSE", "2",
                                               "FALSE", "TRUE"}));
    // Still two entries: the write to Items[1] neither added nor removed one. Row 1 has tag 7,
    // which only the copied entry was given.
    ASSERT_EQ(button->MenuItems()->Count(), 2);
    EXPECT_EQ(button->MenuItems()->Items(1)->Tag(), 7);

    const std::string prefix = "uses cvDXscene; var M: TvxMacMenuItems; begin M := Button.MenuItems; ";
    // The menu keeps its two entries between runs, so 2 is the first index past the end. Each
    // element names std::pair so that both literals decay to const char* and all the elements
    // share one type, which the braced list needs for its deduction.
    for (auto [body, expected] : {std::pair{"M.Items[2] := M.Items[0];", "List index out of bounds (2)"},
                                  std::pair{"WriteLn(M.Items[-1].Caption);", "List index out of bounds (-1)"},
                                  std::pair{"M.Items[0] := nil;", "Object expected but nil found"},
                                  std::pair{"M.Items[0].Assign(nil);", "Object expected but nil found"},
                                  std::pair{"M.Items[0].PopupItem := PlainRow;",
                                            "A menu item is shown by a row of a string list"}}) {
        const std::string error = ScriptLinesError(s, prefix + body + " end.");
        EXPECT_NE(error.find(expected), std::string::npos) << body << ": " << error;
    }
}

// Three rows are added, so index 3 is the first one past them; it answers nil, where the menu item
// list raises an error. Items of the popup and of its Menu must give the very object that Add
// returned.
TEST_F(CvDXSceneMacControls, StringPopupsAnswerTheirRows) {
    auto* popup = Create<TvxMacStringPopup>(root);
    Share("Popup", popup);
    auto lines = RunScriptLines(s, R"(uses cvDXscene;
var I: TvxMacStringListBoxItem;
begin
  I := Popup.Add('First', True, 'the first');
  Popup.AddSeparator; Popup.Add('html:<b>Bold</b>', False, '');
  WriteLn(Popup.Items[0] = I); WriteLn(Popup.Menu.Items[0] = I);
  if Popup.Items[3] = nil then WriteLn('nil past the rows');
  I.CleanChecks := False; WriteLn(I.CleanChecks);
  Popup.Clear; if Popup.Items[0] = nil then WriteLn('cleared');
end.)");
    EXPECT_EQ(lines, (std::vector<std::string>{"TRUE", "TRUE", "nil past the rows", "FALSE", "cleared"}));
}

// The share is the third argument and the flag the fourth: 40 must arrive as the percentage and
// False as the flag. The list box's AddProgress is called without a flag.
TEST_F(CvDXSceneMacControls, ProgressRowsTakeTheShareBeforeTheFlag) {
    auto* box = AddShared<TvxMacProgressBox>("Box", 10, 10, 200, 100);
    auto* list = AddShared<TvxMacProgressListBox>("List", 10, 120, 200, 150);
    auto lines = RunScriptLines(s, R"(uses cvDXscene;
var P: TvxMacProgressItem; Rows: TvxMacProgressItems;
begin
  P := Box.AddProgress('Copy', '1 of 3', 40, False);
  WriteLn(Box.Items[0] = P); if Box.Items[1] = nil then WriteLn('nil past the rows');
  P.Pause; WriteLn(P.Status); P.Start; WriteLn(P.Status);
  P := List.AddProgress('Export', 'half', 55); WriteLn(List.ItemCount); WriteLn(List.Items[0] = P);
  WriteLn(List.IsMinimized);
  Rows := TvxMacProgressItems.Create; Rows.Add(P); WriteLn(Rows.Count); WriteLn(Rows.Items[0] = P);
  Rows.Remove(P); WriteLn(Rows.Count); Rows.Free;
end.)");
    // No line of the script minimizes the list, so its state is taken from the control instead of
    // being assumed.
    EXPECT_EQ(lines, (std::vector<std::string>{"TRUE", "nil past the rows", "psPause", "psRunning", "1", "TRUE",
                                               list->IsMinimized() ? "TRUE" : "FALSE", "1", "TRUE", "0"}));
    TvxMacProgressItem* row = box->ProgressItems(0);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetText(), "Copy");
    EXPECT_EQ(row->ProgressText(), "1 of 3");
    EXPECT_FLOAT_EQ(row->Percentage(), 40);
    // The script also put this row in a list of its own, removed it there and freed that list; the
    // row must still be in the list box with its share of 55.
    ASSERT_NE(list->Items(0), nullptr);
    EXPECT_FLOAT_EQ(list->Items(0)->Percentage(), 55);
}

TEST_F(CvDXSceneMacControls, SearchSuggestionsGroupAlignAndHover) {
    auto* search = AddShared<TvxMacSearchText>("Search", 10, 10, 200, 22);
    auto lines = RunScriptLines(s, R"(uses cvDXscene;
var L: TvxMacSearchSuggestions; G: TvxMacSearchGroup;
begin
  L := Search.Suggestions;
  L.AddGroupItem('Files', 'a.txt'); L.AddGroupItem('Tags', 'red'); L.AddGroupItem('Files', 'b.txt');
  if L.AddGroupItem('Files', '') = nil then WriteLn('no empty suggestion');
  L.AddGroupItem('', 'untitled');
  if L.FindGroup('') = nil then WriteLn('no group by an empty title');
  G := L.FindGroup('Files'); WriteLn(G.Suggestions[1].Text); WriteLn(G.Suggestions[1].Group);
  WriteLn(L.Items[1].Title); WriteLn(L.Suggestions[2]);
  L.GroupAlignment := gtaRight; WriteLn(L.Items[0].TitleAlignment); WriteLn(L.Items[2].TitleAlignment);
  L.Next; L.Next; WriteLn(L.Items[1].Suggestions[0].IsHovered);
  L.Prev; WriteLn(G.Suggestions[0].IsHovered); WriteLn(G.Suggestions[1].IsHovered);
end.)");
    TvxMacSearchSuggestions* list = search->Suggestions();
    // Five calls were made, but the one with an empty text answers nil and adds nothing. An empty
    // group title is accepted, although FindGroup does not find a group by it.
    ASSERT_EQ(list->SuggestionCount(), 4);
    EXPECT_EQ(lines, (std::vector<std::string>{"no empty suggestion", "no group by an empty title", "b.txt", "Files",
                                               "Tags", list->Suggestions(2), "2", "2", "TRUE", "TRUE", "FALSE"}));
}

// The event types of the control set: each routine gets the event's arguments, and what it leaves in a var
// parameter is the answer the control sees.
TEST_F(CvDXSceneMacControls, EventRoutinesGetTheArgumentsAndAnswerThroughVarParameters) {
    auto* menu = Create<TvxMacPopupMenu>(root);
    auto* memo = AddShared<TvxMacMemo>("Memo", 10, 10, 150, 60);
    auto* box = AddShared<TvxMacSuggestionTextBox>("Box", 10, 80, 150, 22);
    auto* callout = AddShared<TvxMacCallOut>("Callout", 10, 110, 200, 120);
    auto* list = AddShared<TvxMacListBox>("List", 220, 10, 150, 200);
    Share("Menu", menu);
    TvxMacMenuItem* entry = menu->MenuItems()->AddSubmenu("Recent");
    TvxMacListBoxItem* first = list->AddItem("first");
    TvxMacListBoxItem* second = list->AddItem("second");
    // This run only ties routines to events by name. The routines are called later from C++, so
    // the scripter that holds them must still be alive then; here it is the fixture's.
    auto lines = RunScriptLines(s, R"(uses SysUtils, cvDXscene;
procedure ItemClicked(Sender: TObject; Item: TvxMacMenuItem); begin WriteLn('item ' + Item.Caption); end;
procedure SubItemClicked(Sender: TObject; Item: TvxMacMenuItem; var Handled: Boolean);
begin WriteLn('sub ' + Item.Caption); Handled := True; end;
procedure Faded(Sender: TObject; Opacity: Double); begin WriteLn('opacity ' + Sender.ClassName); end;
procedure Chosen(Sender: TObject; Item: TObject; var Text: string); begin WriteLn('chosen ' + Text); Text := Text + '!'; end;
procedure Moving(Sender: TObject; var X, Y: Double); begin X := 5; Y := Y + 1; end;
procedure Dragged(Source, Dest: TvxMacListBoxItem; Allow: Boolean);
begin WriteLn('drag ' + Source.Text + ' ' + Dest.Text + ' ' + BoolToStr(Allow, True)); end;
begin
  Menu.OnClickItem := 'ItemClicked'; Menu.OnClickSubItem := 'SubItemClicked';
  Memo.OnOpacityChange := 'Faded'; Box.OnSuggestionClicked := 'Chosen';
  Callout.OnMoving := 'Moving'; List.OnDragChange := 'Dragged';
end.)");
    // Assigning a handler must not call it.
    EXPECT_TRUE(lines.empty());
    std::vector<std::string> fired;
    // The routines now write after the run has ended, so their lines are collected through the
    // scripter's own output hook.
    s.OnWriteLn = [&](const std::string& line) { fired.push_back(line); };
    menu->DoClickItem(menu, entry);
    // The result is what the routine left in Handled, so True shows that the var parameter made
    // its way back.
    EXPECT_TRUE(menu->DoClickSubItem(menu, entry));
    memo->DoOpacityChange();
    std::string text = "apple";
    // The item may be nil here because Chosen never reads it. The routine prints "apple" first and
    // then appends "!", so the printed line and the returned text differ.
    box->OnSuggestionClicked()(box, nullptr, text);
    // The event carries floats while the script declares Double, so both values are converted on
    // the way in and on the way back: X is replaced by 5, and Y goes from 2 to 3.
    float x = 1, y = 2;
    callout->OnMoving()(callout, x, y);
    // Allow is passed by value and only printed. BoolToStr with True as its second argument gives
    // the word "True", unlike the "TRUE" that WriteLn prints for a Boolean.
    list->OnDragChange()(first, second, true);
    EXPECT_EQ(fired, (std::vector<std::string>{"item Recent", "sub Recent", "opacity TvxMacMemo", "chosen apple",
                                               "drag first second True"}));
    EXPECT_EQ(text, "apple!");
    EXPECT_FLOAT_EQ(x, 5);
    EXPECT_FLOAT_EQ(y, 3);
}

// Create must make the class it was called on, even where the constructor is registered for an
// ancestor; ClassName would show the ancestor otherwise. The objects are made without an owner, so
// the script frees each one itself.
TEST_F(CvDXSceneMacControls, ConstructorsReachedThroughADescendantMakeTheDescendant) {
    auto lines = RunScriptLines(s, R"(uses cvDXscene;
var O: TObject; B: TvxMacButton;
begin
  O := TvxMacSearchSuggestions.Create(nil); WriteLn(O.ClassName); O.Destroy;
  O := TvxMacProgressBox.Create(nil); WriteLn(O.ClassName); O.Destroy;
  O := TvxMacProgressItem.Create(nil); WriteLn(O.ClassName); O.Destroy;
  O := TvxMessageCallout.Create(nil); WriteLn(O.ClassName); O.Destroy;
  // The button's Data is still its path's.
  B := TvxMacButton.Create(nil); WriteLn(B.ClassName + ' ' + B.Data.ClassName); B.Free;
end.)");
    EXPECT_EQ(lines, (std::vector<std::string>{"TvxMacSearchSuggestions", "TvxMacProgressBox", "TvxMacProgressItem",
                                               "TvxMessageCallout", "TvxMacButton TvxPathData"}));
}

// Drawing and layout members a script calls on a control that is in no scene: they draw nothing and leave
// the control whole.
TEST_F(CvDXSceneMacControls, PaintAndRealignOffTheSceneLeaveTheControlsWhole) {
    // Each name serves twice: to look up the class, and as the one line its script must print.
    const char* names[] = {"TvxMacLabel", "TvxMacScrollLabel", "TvxMacStringListBoxItem", "TvxMacStringListBox",
                           "TvxMacComboTextBox", "TvxMacListBoxItem", "TvxMacScrollBox", "TvxMacListBox",
                           "TvxMacProgressItem", "TvxMacProgressListBox", "TvxMacRoundTextClear", "TvxMacToolBar",
                           "TvxMacToolDivider", "TvxMacToolButton", "TvxMacSearchText", "TvxMacPageNavigator",
                           "TvxMacPanel", "TvxCalloutPopup", "TvxMessageCallout", "TvxMacCalloutFrame",
                           "TvxVisualFeedbackLayout", "TvxPopupTextBox"};
    RegisterProgramLibraries();
    const TatLibrary* lib = LoadScripterLibrary("cvDXscene");
    ASSERT_NE(lib, nullptr);
    for (const char* name : names) {
        // Lookup is by the lower-case name, hence the conversion here and for the members below.
        const TatClass* cls = lib->FindClass(LowerCase(name));
        ASSERT_NE(cls, nullptr) << name;
        // Declared before the scripter so that it is destroyed after it: the scripter's variable
        // refers to this control. Both are made anew for each class.
        Owned<TObject> control(CreateInstance(cls->RtlClass(), nullptr));
        TatPascalScripter one;
        one.AddVariable("C", [&] { return VarFromObject(control.get()); }, nullptr);
        std::string calls;
        // Only members the class answers to are called, so a class with Paint but no Realign gets
        // "C.Paint; " alone.
        for (const char* member : {"Paint", "Realign"})
            if (cls->FindMethod(LowerCase(member))) calls += std::string("C.") + member + "; ";
        // The name is printed after the calls, so the line appears only if none of them raised an
        // error and the control can still be read.
        EXPECT_EQ(RunScriptLines(one, "uses cvDXscene; begin " + calls + "WriteLn(C.ClassName); end."),
                  std::vector<std::string>{name});
    }
}

} // namespace
} // namespace zf
