// cvDXscene's catalog controls through scripts: the tree's keys (the character goes in, only the key code
// comes back), finding items, kind sets given as arrays or masks, the item list's text, and the marks'
// members compared with what the controls hold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalog/views/catalog_tree.h"
#include "catalog/views/mark_controls.h"
#include "controls/delayed_click.h"
#include "controls/unit_services.h"
#include "platform/script/library.h"
#include "platform/script/scripter.h"
#include "scripting/libraries/program_libraries.h"
#include "scripting/libraries/tests/script_lines.h"
#include "vector/controls/controls_start.h"
#include "vector/core/kit_start.h"

namespace zf {
namespace {

using libtest::RunScriptLines;
using libtest::ScriptLinesError;

class CvDXSceneCatalog : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        VxKitInit();
        VxControlsKitInit();
        ControlSetInit();
    }
};

// A tree with Apple, Banana and Cherry, made by the script; TheTree hands it to the test.
constexpr char kTree[] = R"(uses SysUtils, cvDXscene;
var T: TvxCatalogTree;
function Add(Parent: TvxCatalogItem; Kind: Integer; G, S: string): TvxCatalogItem;
begin
  Result := TvxCatalogItem.Create(T); Result.ItemType := Kind; Result.GUID := G; Result.Text := S;
  if Parent = nil then T.AddObject(Result) else Parent.AddObject(Result);
end;
function TheTree: TObject; begin Result := T; end;
var R, A, B, C: TvxCatalogItem; k: Integer; ch: string; L: TvxCatalogItems;
begin
  T := TvxCatalogTree.Create(nil);
  R := Add(nil, citCategory, '{R}', 'Fruit');
  A := Add(R, citProp, '{A}', 'Apple');
  B := Add(R, citRating, '{B}', 'Banana');
  C := Add(B, citFileType, '{C}', 'Cherry');
)";

TEST_F(CvDXSceneCatalog, KeyDownTakesTheFirstCharacterAndWritesBackOnlyTheKeyCode) {
    TatPascalScripter s;
    auto lines = RunScriptLines(s, std::string(kTree) + R"(
  k := 0; ch := 'ab';
  T.KeyDown(k, ch, 0);
  WriteLn(IntToStr(k) + ' ' + ch);
  T.Selected := A; k := 113; ch := '';
  T.KeyDown(k, ch, 0);
  WriteLn(IntToStr(k) + ' [' + ch + '] ' + T.Selected.Text);
  WriteLn(A.Editing);
  k := 65; ch := 'z'; T.KeyUp(k, ch, 4);
  WriteLn(IntToStr(k) + ' ' + ch);
end.)");
    EXPECT_EQ(lines, (std::vector<std::string>{"0 ab", "0 [] Apple", "TRUE", "65 z"}));
    auto* tree = dynamic_cast<TvxCatalogTree*>(VarToObject(s.ExecuteSubroutine("TheTree")));
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->SmartSearchText(), "a") << "only the first character reached the tree";
    // F2 started the edit: the same key from C++ (Enter) ends it and leaves the same key code.
    uint16_t key = 13;
    char32_t ch = 0;
    tree->KeyDown(key, ch, {});
    EXPECT_EQ(key, 0);
    EXPECT_FALSE(static_cast<TvxCatalogItem*>(tree->Selected())->Editing());
    tree->Free();

    // A constant in place of the key code: the tree runs, then the write-back fails.
    EXPECT_EQ(ScriptLinesError(std::string(kTree) + "  ch := 'x'; T.KeyDown(0, ch, 0);\nend."),
              "Method expects argument 0 as variable reference");
    EXPECT_EQ(ScriptLinesError(std::string(kTree) + "  k := 0; T.KeyDown(k, '', 0); T.Free;\nend."), "no error");
}

TEST_F(CvDXSceneCatalog, ItemsAreFoundByGuidAndNameAndCountedByKind) {
    auto lines = RunScriptLines(std::string(kTree) + R"(
  WriteLn(T.ItemByGUID('', A) = nil);
  WriteLn(T.ItemByGUID('{C}', nil).Text);
  WriteLn(T.FindItem('{A}').Text);
  WriteLn(T.ItemByName('Cherry', B).GUID);
  WriteLn(T.ItemByName('Apple', B) = nil);
  WriteLn(B.ItemCount); WriteLn(B.ItemByGUID('{C}').Text); WriteLn(C.CatalogTree = T);
  WriteLn(B.RatingItem <> nil); WriteLn(B.FileTypeItem = nil); WriteLn(C.FileTypeItem <> nil);
  L := TvxCatalogItems.Create(T);
  R.EnumChildItems(L, True);
  WriteLn(L.CountTypes([citRating, citFileType])); WriteLn(L.CountTypes(136)); WriteLn(L.CountTypes(1));
  WriteLn(L.CountTypes(0));
  WriteLn(L.DeleteTypes([citProp])); WriteLn(L.KeepTypes([citFileType]));
  WriteLn(L.Items[0].Text);
  L.Free;
  T.Free;
end.)");
    EXPECT_EQ(lines, (std::vector<std::string>{"TRUE", "Cherry", "Apple", "{C}", "TRUE", "1", "Cherry", "TRUE", "TRUE",
                                               "TRUE", "TRUE", "2", "2", "1", "0", "1", "1", "Cherry"}));
    EXPECT_EQ(ScriptLinesError(std::string(kTree) + "  L := TvxCatalogItems.Create(T); B.EnumChildItems(L, False);\n"
                                                     "  try WriteLn(L.Items[1].Text); finally L.Free; T.Free; end;\nend."),
              "EListError: List index (1) out of bounds");
}

TEST_F(CvDXSceneCatalog, ItemListTextRoundTrips) {
    auto lines = RunScriptLines(std::string(kTree) + R"(
  L := TvxCatalogItems.Create(T);
  C.MarkForCut := True; R.EnumChildItems(L, True); L.DeleteTypes([citRating]);
  ch := L.AsString;
  L.Free;
  L := TvxCatalogItems.Create(nil);
  L.FromString(ch);
  WriteLn(L.Items[0].GUID); WriteLn(L.Items[1].Text); WriteLn(L.Items[1].FileTypeItem <> nil);
  WriteLn(L.Items[1].MarkForCut); WriteLn(L.AsString = ch);
  WriteLn(L.GUIDList);
  L.Free;
  L := TvxCatalogItems.Create(T);
  T.Free;
  WriteLn(L.CountTypes(0));
  L.Free;
end.)");
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[6], "0") << "the list outlives the tree it was made for";
    EXPECT_EQ(lines[0], "{A}");
    EXPECT_EQ(lines[1], "Cherry");
    EXPECT_EQ(lines[2], "TRUE");
    EXPECT_EQ(lines[3], "TRUE");
    EXPECT_EQ(lines[4], "TRUE");
    EXPECT_EQ(lines[5], "{A}\r\n{C}\r\n");
}

TEST_F(CvDXSceneCatalog, MarksAnswerWhatTheControlsHold) {
    TatPascalScripter s;
    RegisterProgramLibraries();
    TvxCounterItems counters;
    counters.Add(nullptr); // a place the script fills
    s.AddObject("K", &counters, const_cast<TatClass*>(LoadScripterLibrary("cvDXscene")->FindClass("tvxcounteritems")));
    auto lines = RunScriptLines(s, R"(uses cvDXscene;
var N: TvxCounterItem; S: TvxSlideColorLabel; P: TvxColorLabelControl;
    Host: TvxSlideRect; F: TvxFilePathItem; G: TvxFilePathItem;
function ThePicker: TObject; begin Result := P; end;
begin
  N := TvxCounterItem.Create(nil); N.Count := 42; N.Operation := opXOR; N.Active := True;
  WriteLn(N.Count); WriteLn(N.Operation); WriteLn(N.Active);
  K.Items[0] := N; WriteLn(K.Items[0].Count); N.Free;
  S := TvxSlideColorLabel.Create(nil); S.Spacing := 3; WriteLn(S.Spacing = 3); WriteLn(S.Animating); S.Free;
  Host := TvxSlideRect.Create(nil);
  P := TvxColorLabelControl.Create(nil); P.ColorPickerParent := Host; WriteLn(P.ColorPickerParent = Host);
  F := TvxFilePathItem.Create(nil); F.GUID := '{F}'; F.PathName := 'Bilder'; F.IsRootItem := True; F.OnlineState := False;
  G := TvxFilePathItem.Create(nil); G.Assign(F);
  WriteLn(G.GUID + ' ' + G.PathName); WriteLn(G.IsRootItem); WriteLn(G.OnlineState);
  F.Free; G.Free;
end.)");
    EXPECT_EQ(counters.Count(), 1);
    EXPECT_EQ(lines, (std::vector<std::string>{"42", "2", "TRUE", "42", "TRUE", "FALSE", "TRUE", "{F} Bilder", "TRUE",
                                               "FALSE"}));
    auto* picker = dynamic_cast<TvxColorLabelControl*>(VarToObject(s.ExecuteSubroutine("ThePicker")));
    ASSERT_NE(picker, nullptr);
    auto* host = picker->ColorPickerParent();
    ASSERT_NE(host, nullptr);
    host->Free();
    EXPECT_EQ(picker->ColorPickerParent(), nullptr) << "the freed parent is forgotten";
    picker->Free();
    // Set-up runs only when an object is made; an assignment across kinds is the class's own error.
    EXPECT_EQ(ScriptLinesError("uses cvDXscene; var F: TvxFilePathItem; begin F := TvxFilePathItem.Create(nil);\n"
                               "try F.AfterConstruction; finally F.Free; end; end."),
              "AfterConstruction runs only when the object is made");
    EXPECT_EQ(ScriptLinesError("uses cvDXscene; var F: TvxFilePathItem; P: TvxPeriodItem; begin\n"
                               "F := TvxFilePathItem.Create(nil); P := TvxPeriodItem.Create(nil);\n"
                               "try F.Assign(P); finally F.Free; P.Free; end; end."),
              "EConvertError: Cannot assign a TvxPeriodItem to a TvxFilePathItem.");
}

} // namespace
} // namespace zf
