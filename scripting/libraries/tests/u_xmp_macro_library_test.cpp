// uXMP and uMacroParser: a script writes keywords into a sidecar that exiv2 and exiftool read, a packet
// without a position answers false and still fills the script's variables, owned models are copied, and a
// script routine given as a macro's handler is what the macro expands to.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/script/lexer.h"
#include "platform/script/library.h"
#include "platform/script/scripter.h"
#include "scripting/cv_scripter.h"
#include "scripting/libraries/tests/model_script_run.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"
#include "xmp/packet/tests/xmp_packet_fixture.h"
#include "xmp/packet/xmp.h"
#include "xmp/packet/xmp_namespaces.h"
#include "xmp/params/macro_values.h"

namespace zf {
namespace {

using testing_scripts::BoundClass;
using testing_scripts::RunScript;
using testing_scripts::ScriptError;

class UXMPLibrary : public ::testing::Test {
protected:
    // Members are built in order and destroyed in reverse, so this scope begins before the
    // temporary folder exists and ends after it is gone.
    xmptest::TagUnitScope FUnit;
    testkit::TempDir FDir;
};

TEST_F(UXMPLibrary, AScriptWritesKeywordsOtherToolsRead) {
    const std::string sidecar = FDir.File("photo.xmp");
    // QuickSetProperty splits the text at the comma and stores a bag, which is why the script asks
    // for ptBag before it prints the content.
    auto lines = RunScript(R"(uses uXMP, uMacroParser;
var X, Y: TXMP; P: TMacroParam;
begin
  X := TXMP.Create(False);
  Y := TXMP.Create(True);
  WriteLn(X <> Y);
  P := X.QuickSetProperty('http://purl.org/dc/elements/1.1/', 'dc:subject', 'harbour,sunset');
  WriteLn(P.ParamType = ptBag);
  WriteLn(P.StrContent);
  WriteLn(X.SaveToFile(')" + sidecar + R"(', ''));
  Y.Free;
  X.Free;
end.)");
    // The entries are read by index below, so a wrong count ends the test here.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "TRUE");
    EXPECT_EQ(lines[1], "TRUE");
    EXPECT_EQ(lines[3], "TRUE");
    // The C++ packet gives the same value for the same property.
    TXMP packet;
    // The packet lives on the stack, so the test itself calls the two steps around its use.
    // Nothing may be set or read before this one or after BeforeDestruction.
    packet.AfterConstruction();
    EXPECT_EQ(lines[2], packet.QuickSetProperty(xmpns::Dc, "dc:subject", "harbour,sunset")->StrContent());
    packet.BeforeDestruction();
    // The text went in without a blank after the comma. Both tools print one because they join two
    // separate entries, so the keywords were not stored as a single string.
    EXPECT_EQ(testkit::MustRunTool("exiftool -s -s -s -XMP-dc:Subject '" + sidecar + "'"), "harbour, sunset\n");
    EXPECT_EQ(testkit::MustRunTool("exiv2 -q -K Xmp.dc.subject -Pv '" + sidecar + "'"), "harbour, sunset\n");
}

TEST_F(UXMPLibrary, TheDocumentIsAnElementTreeTheScriptOwns) {
    const std::string sidecar = FDir.File("tagged.xmp");
    // Naming the same list tag twice makes exiftool write two entries, so the tree has a bag with
    // two items in it. The sidecar comes from another program and not from the code under test.
    testkit::MustRunTool("exiftool -q -o '" + sidecar + "' -XMP-dc:Subject=harbour -XMP-dc:Subject=sunset -XMP-xmp:Rating=3");
    // xmllint's reading of the same file: the names on the way to the keywords.
    ASSERT_EQ(testkit::MustRunTool("xmllint --xpath \"name(/*)\" '" + sidecar + "'"), "x:xmpmeta\n");
    Owned<TcvScripter> s = MakeOwned<TcvScripter>();
    std::vector<std::string> lines;
    s->OnWriteLn = [&](const std::string& line) { lines.push_back(line); };
    // Dump visits the tree depth first, printing an element before its children, and names only
    // four kinds of element. Each read of XMLDocument builds a new tree that the script must free:
    // D is renamed and emptied, yet Again still has the old name and its one child. A new packet
    // has no document and answers nil.
    s->SetSourceCode(R"(uses uXMP;
var X: TXMP; D, Again: TcvElement;
procedure Dump(E: TcvElement; Indent: string);
var i: Integer;
begin
  if (E.Name = 'rdf:li') or (E.Name = 'xmp:Rating') or (E.Name = 'rdf:Bag') or (E.Name = 'x:xmpmeta') then
    WriteLn(Indent + E.Name + ' ' + VarToStr(E.Value));
  for i := 0 to E.Count - 1 do Dump(E.Elements.Items[i], Indent);
end;
begin
  X := TXMP.Create(False);
  if X.XMLDocument = nil then WriteLn('empty');
  WriteLn(X.LoadFromFile(')" + sidecar + R"('));
  D := X.XMLDocument;
  Dump(D, '');
  D.Name := 'changed';
  D.Elements.Clear;
  Again := X.XMLDocument;
  if Again <> D then WriteLn(Again.Name + ' ' + IntToStr(Again.Count));
  D.Free;
  Again.Free;
  X.Free;
end.)");
    s->Execute();
    // In document order; the copy's changes stay in the copy.
    const std::vector<std::string> expected = {"empty", "TRUE", "x:xmpmeta ", "rdf:Bag ", "rdf:li harbour",
                                               "rdf:li sunset", "xmp:Rating 3", "x:xmpmeta 1"};
    // Elements that only hold others have no text, so their lines end in the blank that Dump puts
    // after the name.
    EXPECT_EQ(lines, expected);
    // The path matches on local-name() because xmllint has not been told the rdf prefix. It
    // confirms that sunset is the second entry, the order Dump printed.
    EXPECT_EQ(testkit::MustRunTool("xmllint --xpath \"string((//*[local-name()='li'])[2])\" '" + sidecar + "'"), "sunset\n");
}

// The library's table, class by class: every member bound (published properties count).
TEST(UXMPLibraryListing, EveryListedNameIsRegistered) {
    // Each entry pairs a class with the names a script may use on it. Methods and properties are
    // mixed, because the check below accepts either. A member added to or taken from the library
    // belongs here too.
    const std::vector<std::pair<const char*, std::vector<const char*>>> classes = {
        {"TMetaSchemaItemOccurence",
         {"AfterConstruction", "BeforeDestruction", "FillFromDataSet", "PrepareSpecialTreatment", "PhotoCount", "Caption",
          "XMP_Property", "XMP_Value", "SubOccurrences", "NumberValue"}},
        {"TMetaSchemaItemOccurences", {"SortAndGroupByCaption", "Items"}},
        {"TMetaSchemaItem",
         {"AfterConstruction", "BeforeDestruction", "MappedParam", "_MappedParam", "Param", "OverrideParam", "PhotoCount",
          "Occurrences", "ItemType", "Caption", "Description", "MetaProperty", "IsReadOnly", "IsEnabled",
          "InCatalogTree", "ControlledVocabulary", "Visible", "Top", "Left", "Width", "Height", "MacroName",
          "MacroDefinition", "RangeFrom", "RangeTo"}},
        {"TMetaSchemaItems", {"FindParamCommand", "FindMetaProperty", "Items"}},
        {"TMetaSchemaGroup",
         {"AfterConstruction", "BeforeDestruction", "HasXMPContent", "GroupName", "Items", "Visible", "DefaultExpanded"}},
        {"TMetaSchemaGroups", {"FindParamCommand", "FindMetaProperty", "Items"}},
        {"TMetaSchemaModel",
         {"AfterConstruction", "BeforeDestruction", "Initialize", "ResetAll", "ResetEditStates", "ResetMappedParams",
          "FindParamCommand", "MapEditsToDesign", "MacroItems", "ExecuteBroadcastAfterLoad", "Groups", "FileName",
          "ShowXMPAdvanced", "XMPAdvancedExpanded", "LabelsWidth"}},
        {"TXMP",
         {"Create", "AfterConstruction", "BeforeDestruction", "Reset", "IsValidXMP", "Load", "Save", "LoadFromImage",
          "SaveToImage", "LoadFromFile", "SaveToFile", "LoadFromStrings", "SaveToStrings", "LoadFromResourceStream",
          "SaveToResourceStream", "ImportFromFile", "ImportFromStrings", "ImportFromXMP", "ImportMeta", "ImportParams",
          "InitializeFromTif", "InitializeFromTifFile", "PushToTif", "PostLoad", "XMLValueFromContent",
          "ContentFromXMLValue", "AddPropertyToDesign", "AddParamToDesign", "QuickSetProperty", "QuickGetProperty",
          "QuickRemoveProperty", "FindProperty", "FindModelProperty", "FindDesignProperty", "RemoveParamCommands",
          "RemoveParam", "ChangeEditStateForFilled", "AddKeywords", "EnumKeywords", "RemoveTechnical",
          "RemoveNonCascadable", "HasTechnical", "RemoveRecipe", "DeleteRecipe", "AddGPSStamp", "GetGPSStamp",
          "SetGPSGMTStamp", "GetGPSGMTStamp", "RemoveGPS", "GEOReverseLookup", "PhotoDate", "PhotoDateOriginal",
          "PhotoDateDigitized", "FileName", "XMPDesign", "XMLDocument", "HasXMP", "HasGPS", "HasRecipe", "Changed",
          "AutoCheckIPTC", "AdditiveArrayMode", "HashKey", "StoredHashKey", "CleanRead",
          "_MapFromIPTCOnlyWhenNoTechnical", "Text", "ReadUnknownSchemas", "Mapped", "KeepHistory",
          "StorePreservedFileName"}},
    };
    // The libraries have to be registered before one can be loaded by name.
    RegisterProgramLibraries();
    const TatLibrary* lib = LoadScripterLibrary("uXMP");
    ASSERT_NE(lib, nullptr);
    for (const auto& [className, members] : classes) {
        // The library keeps its names in lower case, so each listed name is lowered before the
        // lookup.
        const TatClass* cls = lib->FindClass(script::LowerName(className));
        // The class is used in the inner loop, so a missing one ends the test instead of being
        // dereferenced.
        ASSERT_NE(cls, nullptr) << className;
        for (const char* member : members) {
            const std::string lower = script::LowerName(member);
            // A missing member is reported with its class and the loop goes on, so one run shows
            // every gap.
            EXPECT_TRUE(cls->FindMethod(lower) || cls->FindProperty(lower)) << className << "." << member;
        }
    }
    // These names belong to the unit itself and not to a class: routines, variables and constants
    // share one lookup.
    for (const char* name : {"InitializeXMPModel", "FormatRationalToDecimal", "FormatRationalNormalized",
                             "FormatNumberString", "DoInitialize", "MetaSchemaModelFile", "MetaSchemaEditFile",
                             "EditorSchemaFolder", "LocalEditorSchemaFolder", "XMPModel", "MetaSchemaModel", "txusAll",
                             "txusAddNew", "mitXMP", "mitMacro", "ParserVersion"})
        EXPECT_NE(lib->Find(script::LowerName(name)), nullptr) << name;
    // The set-up ran when the model was made: a script's call is refused, not run twice.
    EXPECT_EQ(ScriptError("uses uXMP; var M: TMetaSchemaModel; begin M := TMetaSchemaModel.Create(nil);\n"
                          "try M.AfterConstruction; finally M.Free; end; end."),
              "AfterConstruction runs when the object is made");
}

// The schema's macro items are a list a script reads (and cannot replace); they follow the schema.
TEST_F(UXMPLibrary, ScriptsSeeTheSchemasMacroItems) {
    // The script marks an item of the second group first and one of the first group afterwards, so
    // the order in the list shows whether it follows the schema or the order of the changes.
    // UpdateMacroItems is called after the types are changed and before the list is read.
    auto lines = RunScript(R"(uses Classes, uXMP, uMacroParser;
var M: TMetaSchemaModel; I: TMetaSchemaItem;
begin
  M := TMetaSchemaModel.Create(nil);
  M.ResetAll;
  WriteLn(M.MacroItems.Count);
  I := M.Groups[1].Items[2];
  I.ItemType := mitMacro;
  I.MacroDefinition := '%FileName';
  M.Groups[0].Items[0].ItemType := mitMacro;
  M.UpdateMacroItems;
  WriteLn(M.MacroItems.Count);
  WriteLn(M.MacroItems[1] = I);
  I := M.MacroItems[1];
  WriteLn(I.MacroDefinition);
  WriteLn(M.MacroItems[0] = M.Groups[0].Items[0]);
  M.Free;
end.)");
    // No item is a macro after ResetAll. Later the first group's item stands at 0 and the second
    // group's at 1, although they were marked the other way round. Both compare equal to the
    // schema's own items, so the list refers to them and holds no copies.
    EXPECT_EQ(lines, (std::vector<std::string>{"0", "2", "TRUE", "%FileName", "TRUE"}));
    EXPECT_NE(ScriptError("uses Classes, uXMP; var M: TMetaSchemaModel; begin M := TMetaSchemaModel.Create(nil); "
                          "M.MacroItems := TList.Create; end."),
              "");
}

TEST_F(UXMPLibrary, StampsDatesAndOwnedModels) {
    // The variables begin as 1, 2, 3 and 4, so it is visible that a failed GetGPSStamp overwrites
    // them too. M is freed while X lives on, to show that X does not depend on it.
    auto lines = RunScript(R"(uses SysUtils, uXMP, uMacroParser;
var X: TXMP; Lat, Lon, Alt: Double; T: TDateTime; M: TMacroParamModel;
begin
  X := TXMP.Create(False);
  Lat := 1; Lon := 2; Alt := 3; T := 4;
  WriteLn(X.GetGPSStamp(Lat, Lon, Alt, T));
  WriteLn(FloatToStr(Lat) + ' ' + FloatToStr(Lon) + ' ' + FloatToStr(Alt));
  X.AddGPSStamp(48.5, 9.25, 310, EncodeDate(2021, 6, 5));
  WriteLn(X.GetGPSStamp(Lat, Lon, Alt, T));
  WriteLn(FloatToStr(Lat) + ' ' + FloatToStr(Lon) + ' ' + FloatToStr(Alt));
  WriteLn(X.HasGPS);
  M := TMacroParamModel.Create(nil);
  M.ModelName := 'mine';
  X.XMPDesign := M;
  WriteLn(X.XMPDesign <> M);
  WriteLn(X.XMPDesign.ModelName);
  M.Free;
  WriteLn(X.XMPDesign.ModelName);
  X.Free;
  WriteLn(ParserVersion); WriteLn(txusAddNew); WriteLn(mitMacro);
end.)");
    // Without a position the answer is FALSE and the variables become 90, 90 and 0, so a caller
    // must test the result before using them. After the assignment XMPDesign is a different object
    // from M with the same name, and it keeps that name once M is gone.
    EXPECT_EQ(lines, (std::vector<std::string>{"FALSE", "90 90 0", "TRUE", "48.5 9.25 310", "TRUE", "TRUE", "mine",
                                               "mine", "3.0.0.8", "1", "1"}));
    // Arguments are counted from 0 in this message: L, O and A are 0 to 2, and the literal in the
    // fourth place is number 3.
    EXPECT_EQ(ScriptError("uses uXMP; var L, O, A: Double; X: TXMP; begin X := TXMP.Create(False); "
                          "X.GetGPSStamp(L, O, A, 0); end."),
              "Method expects argument 3 as variable reference");
    // Only the part of the message that states the refusal is compared.
    EXPECT_NE(ScriptError("uses uXMP, uMacroParser; begin XMPModel := TMacroParamModel.Create(nil); end.")
                  .find("cannot be replaced"),
              std::string::npos);
}

// A schema item edits a parameter it is handed without owning it; nil and its own parameter change nothing.
TEST_F(UXMPLibrary, SchemaItemsUseParametersTheyAreHanded) {
    // P belongs to the list in M, and Own is the parameter the item made for itself. The item is
    // freed first and P is read afterwards, which works only if the item left P alone. M is freed
    // last and takes P with it.
    auto lines = RunScript(R"(uses uXMP, uMacroParser;
var I: TMetaSchemaItem; P, Own: TMacroParam; M: TMacroParamModel;
begin
  I := TMetaSchemaItem.Create(nil);
  M := TMacroParamModel.Create(nil);
  P := M.Params.AddParam('Title', 'dc:title', 'x', ptVariable, '', dtString, etEdit);
  Own := I.Param;
  I.OverrideParam := nil; WriteLn(I.Param = Own);
  I.OverrideParam := Own; WriteLn(I.Param = Own);
  I.OverrideParam := P; WriteLn(I.Param = P);
  I._MappedParam := P; WriteLn(I.MappedParam = P);
  WriteLn(I.ItemType = mitXMP);
  I.Free;
  WriteLn(P.ParamCommand);
  M.Free;
end.)");
    // The first two values are the assignments that change nothing, nil and the item's own
    // parameter. The last is the command of P, still readable after the item is gone.
    EXPECT_EQ(lines, (std::vector<std::string>{"TRUE", "TRUE", "TRUE", "TRUE", "TRUE", "dc:title"}));
}

TEST(UMacroParserLibrary, AScriptHandlerIsWhatTheMacroExpandsTo) {
    RegisterProgramLibraries();
    auto values = MakeOwned<TMacroValues>();
    // Declared after values, so it is destroyed first. The macro's handler calls a routine of this
    // scripter, which is why the test takes the handler out before the scripter goes.
    TatPascalScripter s;
    s.AddObject("Macros", values.get(), BoundClass("uMacroParser", "tmacrovalues"));
    s.SetSourceCode(R"(uses uMacroParser;
var M: TMacroValue;
function Expand(AMacro: TMacroValue; AValue: Variant; ACommand, AParameters: string): string;
begin
  Result := '<' + AMacro.MacroName + ':' + ACommand + '>';
end;
begin
  M := Macros.Add;
  M.MacroName := '%x';
  M.MacroHandler := Expand;
end.)");
    // This only adds the macro and attaches Expand. The routine runs when the text is parsed
    // below.
    s.Execute();
    std::string result;
    // The macro is found although the letter b follows it directly. Only %x is replaced, by the
    // text Expand returns, and the letters on both sides stay. The command handed to the routine
    // is the macro as it stands in the text, %x again.
    values->ParseText(1, "a%xb", "", nullptr, nullptr, result);
    EXPECT_EQ(result, "a<%x:%x>b");
    // A handler the program had keeps running first; the script's answer is the text.
    values->Items(0)->SetMacroHandler(nullptr);
}

TEST(UMacroParserLibrary, UnitRoutinesAndEditStates) {
    // A, B and C are given different edit states before the same ChangeEditState call, to show
    // which of them it reaches. Values and Param look a parameter up by its command, the
    // lower-case second argument of AddParam, and not by its caption.
    auto lines = RunScript(R"(uses Classes, SysUtils, uMacroParser;
var M: TMacroParamModel; L: TMacroParams; A, B, C: TMacroParam;
begin
  WriteLn(DefaultEditType(dtInteger)); WriteLn(DefaultEditType(dtDate)); WriteLn(DefaultEditType(dtTime));
  WriteLn(DefaultEditType(dtDateTime)); WriteLn(DefaultEditType(dtBoolean)); WriteLn(DefaultEditType(dtString));
  WriteLn(MustParseString('50%')); WriteLn(MustParseString('x#SYSTEM:y')); WriteLn(MustParseString('plain'));
  WriteLn(WidthFromDim('640x480') + '/' + HeightFromDim('640x480') + '/' + WidthFromDim('640'));
  WriteLn(InlineReplaceDelimiter + IntToStr(etUndefined) + IntToStr(esInlineReplace));
  M := TMacroParamModel.Create(nil);
  L := M.Params;
  A := L.AddParam('A', 'a', 'x', ptVariable, '', dtString, etEdit);
  B := L.AddParam('B', 'b', 'y', ptVariable, '', dtString, etEdit);
  C := L.AddParam('C', 'c', 'z', ptVariable, '', dtString, etEdit);
  B.EditState := esReplace; C.EditState := esAppend;
  A.ChangeEditState(3, esClear, False);
  B.ChangeEditState(3, esClear, False);
  C.ChangeEditState(3, esClear, False);
  WriteLn(IntToStr(A.EditState) + IntToStr(B.EditState) + IntToStr(C.EditState));
  WriteLn(L.Values['b']);
  L.Values['b'] := 'new'; WriteLn(B.Content);
  L.Values['none'] := 'lost'; WriteLn(L.Count);
  WriteLn(L.Param['c'] = C);
  WriteLn(A.AddArrayElement('e') = nil);
  M.Free;
end.)");
    // In ~204 the delimiter is followed by 20 for etUndefined and 4 for esInlineReplace. The 332
    // means that A and B end in the same state while C, set to esAppend, does not join them. A
    // dimension without an x has no width, so nothing follows the last slash. Writing to the
    // unknown name none adds no parameter, so the count stays 3. A plain variable takes no array
    // element and answers nil.
    EXPECT_EQ(lines, (std::vector<std::string>{"11", "13", "14", "15", "18", "1", "TRUE", "TRUE", "FALSE", "640/480/",
                                               "~204", "332", "y", "new", "3", "TRUE", "TRUE"}));
}

} // namespace
} // namespace zf
