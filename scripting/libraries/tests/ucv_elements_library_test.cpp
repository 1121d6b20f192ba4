// The ucvElements library: scripts build element trees, read them along paths and attributes, and write
// and read their XML (checked with xmllint) and JSON forms.
#include <gtest/gtest.h>

#include "framework/element_tree.h"
#include "script_lines.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

using libtest::RunScript;
using libtest::ScriptError;

TEST(UcvElementsLibrary, PropertiesPathsAndAttributes) {
    // Writing and reading Prop treat a dot differently: the write makes one child literally named
    // a.b, while the read takes the dot as a step down and finds nothing. FindHierarchyDotProp
    // with True makes the missing steps, but reading Elem or Prop on a missing path makes none, so
    // x still counts one child after x.z is asked for twice.
    auto lines = RunScript(R"(
uses SysUtils, Variants, XOM, ucvElements;
var E, C: TcvElement; S: string;
begin
  E := TcvElement.Create(nil);
  E.Prop['a.b'] := 5;
  WriteLn(IntToStr(E.Count) + ' ' + E.Elements.Items[0].Name + ' ' + VarToStr(E.Prop['a.b']) + '|');
  E.FindHierarchyDotProp('x.y', True).Value := 'deep';
  WriteLn(E.Prop['x.y'] + ' ' + BoolToStr(E.Elem['x.z'] = nil, True) + ' ' + IntToStr(E.Elem['x'].Count));
  WriteLn(VarToStr(E.Prop['x.z']) + '|' + IntToStr(E.Elem['x'].Count));
  C := E.AddProp('item', 'first');
  C.Attr['id'] := 2;
  C := E.AddProp('other', 'x');
  E.AllowDuplicates := True;
  C := E.AddProp('item', 'second');
  C.Attr['id'] := 2;
  C := E.AddProp('item', 'third');
  C.Attr['id'] := 3;
  WriteLn(E.PropAttrVal['item|id=2'].Value + ' ' + E.PropAttrVal['item|id=3'].Value + ' ' +
    BoolToStr(E.PropAttrVal['item'] = nil, True));
  E.PropAttr['other|kind'] := 'k';
  E.PropAttr['missing|kind'] := 'k';
  WriteLn(E.PropAttr['other|kind'] + ' ' + IntToStr(E.IndexOfProp('missing')) + ' ' + VarToStr(E.PropAttr['other|none']) + '|');
  WriteLn(BoolToStr(E.DelProp('other'), True) + ' ' + BoolToStr(E.DelProp('other'), True));
  E.Free;
end.)");
    // Two items carry id=2 and the lookup gives 'first', so the earlier match wins; a path with no
    // attribute part gives nil. Setting PropAttr on a missing child adds no child, hence the -1,
    // and the second DelProp finds nothing left to delete.
    std::vector<std::string> expected{"1 a.b |", "deep True 1", "|1", "first third True", "k -1 |", "True False"};
    EXPECT_EQ(lines, expected);
}

TEST(UcvElementsLibrary, XmlFileRoundTripReadsInXmllint) {
    testkit::TempDir dir;
    std::string file = dir.File("tree.xml");
    // The raw string is closed and reopened around the file path, which lands inside a Pascal
    // string literal, so the path must hold no single quote.
    auto lines = RunScript(R"(
uses SysUtils, Variants, XOM, ucvElements;
var E, F: TcvElement; X: string;
begin
  E := TcvElement.Create(nil);
  E.Name := 'root';
  E.Prop['title'] := 'Harbour & dunes';
  E.Prop['count'] := 3;
  E.AddProp('nested', '').Attr['id'] := 'n1';
  WriteLn(BoolToStr(E.SaveAsXMLFile(')" + file + R"('), True));
  X := E.SaveAsXML;
  F := TcvElement.Create(nil);
  F.LoadFromXMLFile(')" + file + R"(');
  // The reader gives texts as wide strings: from the second generation on the text stays the same.
  X := F.SaveAsXML;
  F.LoadFromXML(X);
  WriteLn(BoolToStr(F.SaveAsXML = X, True) + ' ' + F.Name + ' ' + F.Prop['title'] + ' ' + F.PropAttr['nested|id'] + ' ' + VarToStr(F.Prop['count'] + 1));
  F.LoadFromXML('');
  WriteLn(IntToStr(F.Count) + ' ' + F.Name + '|');
  E.Free;
  F.Free;
end.)");
    // The count read from XML still works in arithmetic: 3 + 1 prints 4, not 31. Loading an empty
    // text is no error; it leaves the element without children and without a name.
    std::vector<std::string> expected{"True", "True root Harbour & dunes n1 4", "0 |"};
    EXPECT_EQ(lines, expected);
    testkit::MustRunTool("xmllint --noout '" + file + "' 2>&1");
    // The ampersand has to be escaped in the file for this parser to accept it and give it back
    // plain. The newline at the end is added by xmllint.
    EXPECT_EQ(testkit::MustRunTool("xmllint --xpath 'string(/root/title)' '" + file + "'"), "Harbour & dunes\n");
}

TEST(UcvElementsLibrary, JsonNamesItsRootAndBadTextIsAnError) {
    auto lines = RunScript(R"(
uses SysUtils, Variants, XOM, ucvElements;
var E: TcvElement;
begin
  E := TcvElement.Create(nil);
  E.LoadFromJSON('{"a": 1, "b": {"c": "x"}}');
  WriteLn(E.Name + ' ' + VarToStr(E.Prop['a']) + ' ' + E.Prop['b.c']);
  E.LoadFromJSON('');
  WriteLn(IntToStr(E.Count) + ' ' + E.Name + '|');
  E.Free;
end.)");
    // A JSON object carries no name for its root, so the loader supplies JSONcontainer. The nested
    // value is reached by the dotted path b.c, and an empty text clears both the children and that
    // name.
    std::vector<std::string> expected{"JSONcontainer 1 x", "0 |"};
    EXPECT_EQ(lines, expected);
    std::string error = ScriptError(
        "uses XOM, ucvElements; var E: TcvElement; begin E := TcvElement.Create(nil); try E.LoadFromJSON('[1,'); "
        "finally E.Free; end; end.");
    // Finding the class name at position 0 means the message starts with it; the wording after it
    // is left open.
    EXPECT_EQ(error.rfind("EJSONReadError", 0), 0u) << error;
}

TEST(UcvElementsLibrary, EnumCollectsIntoAStringListAndChildListsStayWithTheirElement) {
    auto lines = RunScript(R"(
uses SysUtils, Classes, XOM, ucvElements;
var E, K: TcvElement; L: TStringList;
begin
  E := TcvElement.Create(nil);
  E.AddProp('a', 1).AddProp('k', 'v');
  E.AddProp('b', 2).AddProp('k', 'w');
  L := TStringList.Create;
  WriteLn(BoolToStr(E.EnumElems('k', L, True), True) + ' ' + IntToStr(L.Count));
  K := L.Objects[1];
  WriteLn(K.Value);
  WriteLn(BoolToStr(E.EnumElems('k', nil, True), True));
  L.Free;
  E.Free;
end.)");
    // AddProp returns the new child, so the chained calls put one k under a and one under b, and
    // the deep search finds both in tree order: index 1 is 'w'. Without a list the call answers
    // False, although the same two elements match.
    std::vector<std::string> expected{"True 2", "w", "False"};
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(ScriptError("uses XOM, ucvElements; var E: TcvElement; begin E := TcvElement.Create(nil); "
                          "try E.Elements.Destroy; finally E.Free; end; end."),
              "Cannot free TcvElements: the program owns it");
}

// The element does not own what its Data slots hold: one the script freed since reads as an error.
TEST(UcvElementsLibrary, DataSlotsHoldObjectsTheElementDoesNotOwn) {
    auto lines = RunScript(R"(
uses SysUtils, XOM, ucvElements;
var E, X, Y: TcvElement;
begin
  E := TcvElement.Create(nil);
  X := TcvElement.Create(nil);
  X.Name := 'payload';
  E.Data2 := X;
  Y := E.Data2;
  WriteLn(Y.Name + ' ' + BoolToStr(E.Data = nil, True));
  X.Free;
  try
    WriteLn(BoolToStr(E.Data2 = nil, True));
  except
    on Ex: Exception do WriteLn(Ex.Message);
  end;
  E.Free;
end.)");
    // Data and Data2 are separate slots, so Data is still nil while Data2 holds X. After X.Free
    // the mere read of Data2 raises, before the comparison with nil; the script can catch that and
    // go on to free E.
    std::vector<std::string> expected{"payload True", "SCRIPT RUNTIME ERROR\r\nObject reference is not valid (the object was freed)"};
    EXPECT_EQ(lines, expected);
}

} // namespace
} // namespace zf
