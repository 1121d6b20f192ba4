// cvDXscene's control set list box through scripts: rows found by index answer nil past the end, the
// selection lists check their indexes and rows, a compare routine given by the script orders the rows,
// and the wheel's handled flag comes back to the script's variable.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/mac_list_box.h"
#include "controls/unit_services.h"
#include "platform/script/scripter.h"
#include "scripting/libraries/tests/script_lines.h"
#include "vector/controls/tests/controls_fixture.h"

namespace zf {
namespace {

using libtest::RunScriptLines;
using libtest::ScriptLinesError;

class CvDXSceneMacList : public testing::ControlsTest {
protected:
    static void SetUpTestSuite() {
        testing::StartControlsKit();
        ControlSetInit();
    }
    // A styled list box in the test scene, reached by scripts as List.
    TvxMacListBox* list = nullptr;
    TatPascalScripter s;
    void SetUp() override {
        ControlsTest::SetUp();
        list = Add<TvxMacListBox>(10, 10, 150, 200);
        s.AddVariable("List", [this] { return VarFromObject(list); }, nullptr);
    }
    std::string Texts() {
        std::string t;
        for (int i = 0; i < list->Count(); ++i) t += (i ? "," : "") + list->RowByIndex(i)->GetText();
        return t;
    }
};

TEST_F(CvDXSceneMacList, RowsByIndexAndTheSelection) {
    auto lines = RunScriptLines(s, R"(uses cvDXscene;
var L: TvxMacListBox; I: TvxMacListBoxItem; Sel: TvxMacListBoxItems;
begin
  L := TvxMacListBox.Create(nil);
  L.AddItem('alone');
  if L.ItemByIndex(99) = nil then WriteLn('nil at 99');
  if L.Items[99] = nil then WriteLn('nil item 99');
  if L.ItemByIndex(-1) = nil then WriteLn('nil at -1');
  WriteLn(L.ItemByIndex(0).Text);
  WriteLn(L.ItemClass);
  L.Destroy;
  List.AddItem('one'); List.AddItem('two'); I := List.AddItem('three');
  WriteLn(List.Count);
  WriteLn(List.ItemByIndex(2) = I);
  WriteLn(I.ListBox = List);
  WriteLn(I.PrevSibling.Text);
  List.Selected := I; WriteLn(List.Selected.Text); WriteLn(List.HasSelected);
  List.MultiSelect := True;
  List.SelectRange(nil, I, True); WriteLn(List.CountSelected);
  List.SelectRange(List.ItemByIndex(0), List.ItemByIndex(1), True); WriteLn(List.CountSelected);
  Sel := TvxMacListBoxItems.Create;
  List.EnumSelectedItems(Sel); WriteLn(Sel.Count); WriteLn(Sel.Items[1].Text);
  List.SelectNone; Sel.Clear;
  List.EnumSelectedItems(Sel); WriteLn(Sel.Count);
  List.EnumItems(Sel); WriteLn(Sel.Count);
  Sel.Delete(0); List.SelectedItems := Sel; WriteLn(List.CountSelected);
  Sel.Free;
end.)");
    EXPECT_EQ(lines, (std::vector<std::string>{"nil at 99", "nil item 99", "nil at -1", "alone", "TvxMacListBoxItem", "3",
                                               "TRUE", "TRUE", "two", "three", "TRUE", "1", "2", "2", "two", "0", "3",
                                               "2"}));
    // The script's selection is the list's.
    EXPECT_FALSE(list->RowByIndex(0)->IsSelected());
    EXPECT_TRUE(list->RowByIndex(1)->IsSelected());
    EXPECT_TRUE(list->RowByIndex(2)->IsSelected());
}

TEST_F(CvDXSceneMacList, TheSelectionListRefusesBadIndexesAndRows) {
    list->AddItem("one");
    const std::string prefix = R"(uses cvDXscene;
var Sel: TvxMacListBoxItems; I: TvxMacListBoxItem;
begin
  Sel := TvxMacListBoxItems.Create;
  try
    Sel.Add(List.ItemByIndex(0));
    )";
    struct Case {
        const char* body;
        const char* error;
    } cases[] = {
        {"WriteLn(Sel.Items[5].Text);", "List index out of bounds (5)"},
        {"Sel.Items[-1] := List.ItemByIndex(0);", "List index out of bounds (-1)"},
        {"Sel.Delete(1);", "List index out of bounds (1)"},
        {"Sel.Add(nil);", "Object expected but nil found"},
        {"Sel.Items[0] := nil;", "Object expected but nil found"},
        {"List.EnumItems(nil);", "Object expected but nil found"},
        {"List.EnumSelectedItems(nil);", "Object expected but nil found"},
        {"I := TvxMacListBoxItem.Create(nil); Sel.Add(I); I.Destroy; WriteLn(Sel.Items[1].Text);",
         "The row at that place was freed"},
    };
    for (const Case& c : cases) {
        const std::string error = ScriptLinesError(s, prefix + c.body + "\n  finally Sel.Free; end;\nend.");
        EXPECT_NE(error.find(c.error), std::string::npos) << c.body << ": " << error;
    }
}

// The list box's selection list keeps its rows without owning them: a script's row left there goes with the
// run and leaves the list, so the list box that changes its selection afterwards meets no freed row.
TEST_F(CvDXSceneMacList, AScriptsRowLeftInTheSelectionListGoesWithTheRun) {
    list->AddItem("one");
    const struct {
        const char* Put;
        int Selected; // the list box's own rows selected afterwards
    } ways[] = {{"List.SelectedItems.Add(I);", 0},
                {"List.SelectedItems.Insert(0, I);", 0},
                // Adding selects the row; a write in its place changes no selection.
                {"List.SelectedItems.Add(List.ItemByIndex(0)); List.SelectedItems.Items[0] := I;", 1}};
    for (const auto& way : ways) {
        const char* put = way.Put;
        SCOPED_TRACE(put);
        {
            TatPascalScripter t;
            t.AddVariable("List", [this] { return VarFromObject(list); }, nullptr);
            RunScriptLines(t, std::string("uses cvDXscene; var I: TvxMacListBoxItem;\n"
                                          "begin I := TvxMacListBoxItem.Create(nil); ") +
                                  put + " end.");
        }
        list->SetSelectedItems(nullptr);
        EXPECT_EQ(list->CountSelected(), way.Selected);
        EXPECT_EQ(list->RowByIndex(0)->IsSelected(), way.Selected == 1);
        list->SelectNone();
    }
}

TEST_F(CvDXSceneMacList, ACompareRoutineOfTheScriptOrdersTheRows) {
    auto lines = RunScriptLines(s, R"(uses cvDXscene;
function LongerFirst(A, B: TvxMacListBoxItem): Integer;
begin Result := Length(B.Text) - Length(A.Text); end;
function Order: string;
var i: Integer;
begin
  Result := '';
  for i := 0 to List.Count - 1 do Result := Result + List.Items[i].Text + ' ';
end;
begin
  List.AddItem('bb'); List.AddItem('a'); List.AddItem('dddd'); List.AddItem('ccc');
  List.Sorted := True;
  WriteLn(Order);
  List.OnCompare := 'LongerFirst';
  List.Realign;
  WriteLn(Order);
end.)");
    EXPECT_EQ(lines, (std::vector<std::string>{"a bb ccc dddd ", "dddd ccc bb a "}));
    EXPECT_EQ(Texts(), "dddd,ccc,bb,a");
    // A row added later takes its place by the routine's answer too.
    list->AddItem("eeeee");
    list->Realign();
    EXPECT_EQ(Texts(), "eeeee,dddd,ccc,bb,a");
}

TEST_F(CvDXSceneMacList, TheWheelsHandledFlagComesBack) {
    for (int i = 0; i < 40; ++i) list->AddItem("row " + std::to_string(i));
    list->Realign();
    // What the list answers for a wheel turn, from the program's side.
    bool expected = false;
    list->MouseWheel({}, -120, expected);
    auto lines = RunScriptLines(s, R"(uses cvDXscene;
var H: Boolean;
begin
  H := False; List.MouseWheel(0, -120, H); WriteLn(H);
  H := False; List.MouseWheel([], -120, H); WriteLn(H);
end.)");
    const std::string answer = expected ? "TRUE" : "FALSE";
    EXPECT_EQ(lines, (std::vector<std::string>{answer, answer}));
    // A constant where the flag goes: the list scrolls, then the write-back fails at that argument.
    EXPECT_NE(ScriptLinesError(s, "uses cvDXscene; begin List.MouseWheel(0, -120, False); end.")
                  .find("Method expects argument 2 as variable reference"),
              std::string::npos);
}

TEST_F(CvDXSceneMacList, ClicksTakeTheShiftStateAsAMaskOrASet) {
    for (const char* text : {"a", "b", "c", "d"}) list->AddItem(text)->ApplyResource();
    list->SetMultiSelect(true);
    list->Realign();
    // Row i's centre in the list's own coordinates, as the list's mouse members take it.
    auto at = [&](int i) {
        const TvxPoint p = list->AbsoluteToLocal(Centre(list->RowByIndex(i)));
        return std::to_string(p.X) + ", " + std::to_string(p.Y);
    };
    auto click = [&](const std::string& shift, int i) {
        return "List.MouseDown(0, " + shift + ", " + at(i) + "); List.MouseUp(0, " + shift + ", " + at(i) + ");\n";
    };
    auto lines = RunScriptLines(s, "uses cvDXscene;\nbegin\n" + click("0", 0) + click("[0]", 2) +
                                       "WriteLn(List.CountSelected);\n" + click("0", 0) + click("1", 3) +
                                       "WriteLn(List.CountSelected);\n" + click("[2]", 1) +
                                       "WriteLn(List.CountSelected);\nend.");
    EXPECT_EQ(lines, (std::vector<std::string>{"3", "4", "3"}));
    EXPECT_FALSE(list->RowByIndex(1)->IsSelected());
    // The kit's list knows three buttons.
    const std::string error = ScriptLinesError(s, "uses cvDXscene; begin List.MouseDown(4, 0, " + at(0) + "); end.");
    EXPECT_NE(error.find("Mouse button 4 is out of range"), std::string::npos) << error;
}

TEST_F(CvDXSceneMacList, RowEditorsAndTheirFlags) {
    auto lines = RunScriptLines(s, R"(uses cvDXscene;
var I: TvxMacListBoxItem;
begin
  I := List.AddItem('row');
  if I.Editor = nil then WriteLn('no editor');
  I.ShowInput := True; WriteLn(I.ShowInput);
  I.InputText := 'typed'; WriteLn(I.InputText);
  I.ItemStyle := 2; WriteLn(I.Editor.ClassName);
  I.ShowInput := False; if I.Editor = nil then WriteLn('editor gone');
  I.HasSubItems := True; WriteLn(I.HasSubItems);
  I._IsSelected := True; WriteLn(I._IsSelected); WriteLn(List.CountSelected);
end.)");
    // Writing the bare flag leaves the list's own selection alone.
    EXPECT_EQ(lines, (std::vector<std::string>{"no editor", "TRUE", "typed", "TvxMacRoundTextClear", "editor gone", "TRUE", "TRUE",
                                               std::to_string(list->CountSelected())}));
    EXPECT_TRUE(list->RowByIndex(0)->IsSelected());
}

} // namespace
} // namespace zf
