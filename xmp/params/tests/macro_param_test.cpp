// The parameter node: defaults, persisted form, building, copies, reset and emptiness.

#include <gtest/gtest.h>

#include "rtl/memory_stream.h"
#include "rtl/string_utils.h"
#include "testkit/temp_dir.h"
#include "xmp/params/macro_param_model.h"

using namespace zf;

namespace {

Owned<TMacroParam> NewParam(TMacroParamType type = ptVariable, const Variant& content = Null()) {
    auto p = MakeOwned<TMacroParam>();
    p->SetParamType(type);
    p->SetContent(content);
    return p;
}

Owned<TMacroParam> RoundTrip(TMacroParam* p) {
    TMemoryStream stream;
    p->SaveToStream(&stream);
    stream.SetPosition(0);
    auto copy = MakeOwned<TMacroParam>();
    copy->LoadFromStream(&stream);
    return copy;
}

std::string Hex(const std::string& bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// One entry of the old two-variant blob.
std::string OldEntry(uint16_t type, const std::string& text) {
    std::string out(6, '\0');
    out[0] = static_cast<char>(type & 0xFF);
    out[1] = static_cast<char>(type >> 8);
    uint32_t n = static_cast<uint32_t>(text.size());
    for (int i = 0; i < 4; ++i) out[2 + i] = static_cast<char>((n >> (8 * i)) & 0xFF);
    return out + text;
}

} // namespace

TEST(MacroParamNode, NewNodeHasTheDefaults) {
    auto p = NewParam();
    EXPECT_EQ(p->ParamType(), ptVariable);
    EXPECT_EQ(p->DataType(), MDT::dtString);
    EXPECT_EQ(p->EditType(), etDefault);
    EXPECT_EQ(p->EditState(), esNone);
    EXPECT_TRUE(VarIsNull(p->Content()));
    EXPECT_TRUE(VarIsNull(p->Value()));
    EXPECT_TRUE(p->AllowCascade());
    EXPECT_EQ(p->DateTimeZone(), -9999.0);
    EXPECT_FALSE(p->HasSubParams() || p->HasCustomParams() || p->HasArrayContent() || p->HasValidValues() ||
                 p->HasQualifiers());
}

TEST(MacroParamNode, DefaultEditTypeFollowsTheDataType) {
    const std::pair<TMacroParamDataType, TMacroParamEditType> cases[] = {
        {MDT::dtUnknown, etEdit}, {MDT::dtString, etEdit},      {MDT::dtInteger, etSpin},
        {MDT::dtFloat, etFloatSpin}, {MDT::dtDate, etDate},     {MDT::dtDateTime, etDateTime},
        {MDT::dtTime, etTime},    {MDT::dtBoolean, etCheckBox}, {static_cast<TMacroParamDataType>(8), etDefault}};
    for (auto [data, edit] : cases) EXPECT_EQ(DefaultEditType(data), edit) << static_cast<int>(data);
}

TEST(MacroParamStream, RoundTripKeepsValuesListsAndCondition) {
    auto p = NewParam(ptBag, "Sunset");
    p->SetValue(42);
    p->SetParamName("Keywords");
    p->SetParamCommand("dc:subject");
    p->SetId("dc");
    p->SetTag(25);
    p->SetDataType(MDT::dtDateTime);
    p->SetEditType(etKeywordEditor);
    p->SetEditState(esInlineReplace);
    p->SetAllowCascade(false);
    p->SetDateTimeZone(2.5);
    p->AddArrayElement("a");
    p->AddArrayElement(7.25);
    p->AddValidValue("Top", "", 1, ptConstant);
    p->SetIsCondition(true);
    p->ConditionParam()->SetContent("when");

    auto copy = RoundTrip(p.get());
    EXPECT_EQ(VarToStr(copy->Content()), "Sunset");
    EXPECT_EQ(copy->Value().AsInteger(), 42);
    EXPECT_EQ(copy->ParamType(), ptBag);
    EXPECT_EQ(copy->DataType(), MDT::dtDateTime);
    EXPECT_EQ(copy->EditType(), etKeywordEditor);
    EXPECT_EQ(copy->EditState(), esInlineReplace);
    EXPECT_FALSE(copy->AllowCascade());
    EXPECT_EQ(copy->DateTimeZone(), 2.5);
    EXPECT_EQ(copy->Tag(), 25);
    EXPECT_EQ(copy->ParamCommand(), "dc:subject");
    ASSERT_EQ(copy->ArrayContent()->Count(), 2);
    EXPECT_EQ(VarToStr(copy->ArrayContent()->Items(0)->Content()), "a");
    EXPECT_EQ(copy->ArrayContent()->Items(1)->Content().AsDouble(), 7.25);
    EXPECT_EQ(copy->ArrayContent()->Parent(), copy.get());
    ASSERT_EQ(copy->ValidValues()->Count(), 1);
    EXPECT_EQ(copy->ValidValues()->Items(0)->ParamName(), "Top");
    ASSERT_TRUE(copy->IsCondition());
    EXPECT_EQ(VarToStr(copy->ConditionParam()->Content()), "when");
}

TEST(MacroParamStream, EnumerationsAreStoredByNameAndValuesAsRawData) {
    auto p = NewParam(ptAlternative, "x");
    p->SetDataType(MDT::dtBoolean);
    p->SetEditType(etRational);
    p->SetEditState(esClear);
    std::string text = p->AsString();
    for (const char* name : {"ptAlternative", "dtBoolean", "etRational", "esClear", "ParamContent", "ParamValue"})
        EXPECT_NE(text.find(name), std::string::npos) << name;
    EXPECT_EQ(text.find("VarData"), std::string::npos);
    // The value slots travel only as raw data.
    EXPECT_EQ(text.find("XOMObject.Content"), std::string::npos);
}

TEST(MacroParamStream, OldVarDataBlobGivesContentAndValue) {
    struct Case {
        uint16_t type;
        std::string text;
        Variant expected;
    };
    const Case cases[] = {
        {varNull, "", Null()},          {varInteger, "17", 17},           {varSmallint, "-3", -3},
        {varDouble, "2.5", 2.5},        {varInt64, "9000000000", int64_t(9000000000)},
        {varOleStr, "Oslo", "Oslo"},    {varInteger, "not a number", Null()},
    };
    for (const Case& c : cases) {
        auto p = NewParam(ptVariable, "old");
        std::string blob = OldEntry(c.type, c.text) + OldEntry(varOleStr, "second");
        std::string text = p->AsString();
        size_t end = text.rfind("end");
        text.insert(end, "  XOMObject.VarData = {\n    " + Hex(Hex(blob)) + "\n  }\n");
        auto q = NewParam();
        q->FromString(text);
        if (VarIsNull(c.expected)) EXPECT_TRUE(VarIsNull(q->Content())) << c.text;
        else EXPECT_EQ(VarToStr(q->Content()), VarToStr(c.expected)) << c.text;
        EXPECT_EQ(VarToStr(q->Value()), "second") << c.text;
    }
}

TEST(MacroParamStream, EmptyVarDataLeavesTheRawValues) {
    auto p = NewParam(ptVariable, "kept");
    p->SetValue(3);
    std::string text = p->AsString();
    text.insert(text.rfind("end"), "  XOMObject.VarData = {\n  }\n");
    auto q = NewParam();
    q->FromString(text);
    EXPECT_EQ(VarToStr(q->Content()), "kept");
    EXPECT_EQ(q->Value().AsInteger(), 3);
}

TEST(MacroParamBuild, ArrayElementsTakeTheirShapeFromTheArray) {
    auto text = NewParam(ptVariable);
    EXPECT_EQ(text->AddArrayElement("x"), nullptr);
    EXPECT_FALSE(text->HasArrayContent());

    auto alt = NewParam(ptAlternative);
    alt->SetParamCommand("dc:title");
    TMacroParam* e = alt->AddArrayElement("Sunset");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->ParamType(), ptVariable);
    EXPECT_TRUE(e->IsArrayElement());
    EXPECT_EQ(e->ParamCommand(), "dc:title");
    EXPECT_EQ(e->ParentParam(), alt.get());

    auto bag = NewParam(ptBag, "template");
    bag->SetArrayElementParamType(ptStructure);
    bag->AddCustomParam("City", "x:City", "Oslo", ptVariable, MDT::dtString, etEdit);
    bag->AddCustomParam("Country", "x:Country", "Norway", ptVariable, MDT::dtString, etEdit);
    TMacroParam* s = bag->AddArrayElement("ignored");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->ParamType(), ptStructure);
    EXPECT_EQ(VarToStr(s->Content()), "template");
    ASSERT_EQ(s->CustomParams()->Count(), 2);
    EXPECT_EQ(s->CustomParams()->Items(1)->ParamCommand(), "x:Country");
    EXPECT_TRUE(VarIsNull(s->CustomParams()->Items(1)->Content())); // a structure copy, without the value
}

TEST(MacroParamBuild, RecursiveArraysRepeatTheEnclosingShape) {
    auto outer = NewParam(ptBag);
    outer->SetArrayElementParamType(ptSequence);
    outer->SetArrayRecursive(true);
    outer->AddQualifier("Q", "q:x", "1", ptVariable, MDT::dtString, etEdit);
    TMacroParam* inner = outer->AddArrayElement(Null());
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->ParamType(), ptSequence);
    TMacroParam* deeper = inner->AddArrayElement("v");
    ASSERT_NE(deeper, nullptr);
    EXPECT_EQ(deeper->ParamType(), ptSequence); // from the enclosing array's element kind
    EXPECT_EQ(deeper->Qualifiers()->Count(), 1);
}

TEST(MacroParamBuild, LanguageQualifierHasElevenLanguages) {
    auto p = NewParam();
    p->InitializeWithLanguageQualifier();
    EXPECT_EQ(p->ParamType(), ptAlternative);
    ASSERT_EQ(p->Qualifiers()->Count(), 1);
    TMacroParam* q = p->Qualifiers()->Items(0);
    EXPECT_EQ(q->ParamCommand(), "xml:lang");
    EXPECT_EQ(VarToStr(q->Content()), "x-default");
    EXPECT_EQ(q->EditType(), etComboBox);
    ASSERT_EQ(q->ValidValues()->Count(), 11);
    EXPECT_EQ(VarToStr(q->ValidValues()->Items(0)->Content()), "x-default");
    EXPECT_EQ(q->ValidValues()->Items(10)->ParamName(), "Russian");
}

TEST(MacroParamBuild, ConditionIsAValuelessCopyOwnedByTheNode) {
    auto p = NewParam(ptVariable, "v");
    p->SetParamCommand("c");
    p->SetIsCondition(true);
    ASSERT_TRUE(p->IsCondition());
    EXPECT_EQ(p->ConditionParam()->ParamCommand(), "c");
    EXPECT_TRUE(VarIsNull(p->ConditionParam()->Content()));
    p->SetIsCondition(false);
    EXPECT_FALSE(p->IsCondition());

    auto list = MakeOwned<TMacroParams>();
    TMacroParam* n = list->AddCondition("N", "n:c", "content", ptVariable, "cond", ctNegative, "n", MDT::dtInteger);
    EXPECT_TRUE(n->FixedCondition());
    EXPECT_EQ(n->ConditionType(), ctNegative);
    EXPECT_EQ(n->EditType(), etDefault);
    EXPECT_EQ(VarToStr(n->ConditionParam()->Content()), "cond");
    EXPECT_EQ(n->ConditionParam()->DataType(), MDT::dtInteger);
    // A copy has a condition of its own.
    auto copy = NewParam();
    copy->Assign(n);
    ASSERT_TRUE(copy->IsCondition());
    EXPECT_NE(copy->ConditionParam(), n->ConditionParam());
}

TEST(MacroParamCopy, CleanAssignCopiesValuesAndNoValueAssignDoesNot) {
    auto source = NewParam(ptBag, "c");
    source->SetValue("v");
    source->SetParamName("Name");
    source->SetEditState(esAppend);
    source->AddArrayElement("a");
    source->AddValidValue("One", "", 1, ptConstant);

    auto full = NewParam();
    full->CleanAssignParam(source.get());
    EXPECT_EQ(VarToStr(full->Content()), "c");
    EXPECT_EQ(VarToStr(full->Value()), "v");
    EXPECT_EQ(full->ArrayContent()->Count(), 1);
    EXPECT_EQ(full->EditState(), esNone); // edit states are not part of the structure
    EXPECT_EQ(full->GUID(), source->GUID());

    auto shape = NewParam();
    shape->AddArrayElement(1);
    shape->NoValueAssignParam(source.get());
    EXPECT_TRUE(VarIsNull(shape->Content()));
    EXPECT_EQ(shape->ParamName(), "Name");
    EXPECT_EQ(shape->ValidValues()->Count(), 1);
    // Applying the same structure twice matches choices by content instead of adding them again.
    shape->NoValueAssignParam(source.get());
    EXPECT_EQ(shape->ValidValues()->Count(), 1);
}

TEST(MacroParamCopy, ResetByKind) {
    auto alt = NewParam(ptAlternative);
    alt->AddArrayElement("a");
    alt->AddArrayElement("b");
    alt->AddArrayElement("c");
    alt->Reset();
    ASSERT_EQ(alt->ArrayContent()->Count(), 1);
    EXPECT_TRUE(VarIsNull(alt->ArrayContent()->Items(0)->Content()));

    auto seq = NewParam(ptSequence);
    seq->AddArrayElement("a");
    seq->Reset();
    EXPECT_EQ(seq->ArrayContent()->Count(), 0);

    auto structure = NewParam(ptStructure, "uri");
    structure->AddCustomParam("F", "f", "x", ptVariable, MDT::dtString, etEdit);
    structure->Reset();
    EXPECT_EQ(VarToStr(structure->Content()), "uri"); // a structure keeps its namespace
    EXPECT_TRUE(VarIsNull(structure->CustomParams()->Items(0)->Content()));
}

TEST(MacroParamState, IsEmptyByKindAndState) {
    auto label = NewParam(ptVariable, "");
    label->SetParamCommand("XAP:label");
    EXPECT_TRUE(label->IsEmpty());
    label->SetEditState(esReplace);
    EXPECT_FALSE(label->IsEmpty());

    auto cleared = NewParam(ptVariable, Null());
    cleared->SetEditState(esClear);
    EXPECT_FALSE(cleared->IsEmpty());

    auto seq = NewParam(ptSequence);
    EXPECT_FALSE(seq->IsEmpty()); // no element list yet
    seq->ArrayContent();
    EXPECT_TRUE(seq->IsEmpty());

    auto alt = NewParam(ptAlternative);
    EXPECT_FALSE(alt->IsEmpty());
    alt->AddArrayElement("");
    EXPECT_TRUE(alt->IsEmpty());
    alt->AddArrayElement("x");
    EXPECT_FALSE(alt->IsEmpty());

    auto group = NewParam(ptGroup);
    EXPECT_FALSE(group->IsEmpty());
    group->SubParams()->AddParam("a", "a", Null(), ptVariable, "", MDT::dtString, etDefault);
    EXPECT_TRUE(group->IsEmpty());
    EXPECT_FALSE(NewParam(ptVariable, 0)->IsEmpty());
}

TEST(MacroParamFile, SaveLoadAndImportOnlyOnce) {
    testkit::TempDir dir;
    auto p = NewParam(ptGroup);
    p->SetParamCommand("ns");
    p->SubParams()->AddParam("A", "ns:a", "one", ptVariable, "ns", MDT::dtString, etDefault);
    std::string file = dir.File("ns.cvxmpdef");
    p->SaveToFile(file);

    auto loaded = NewParam();
    loaded->LoadFromFile(file);
    EXPECT_EQ(loaded->ParamCommand(), "ns");
    ASSERT_EQ(loaded->SubParams()->Count(), 1);
    EXPECT_EQ(VarToStr(loaded->SubParams()->Items(0)->Content()), "one");

    auto target = NewParam(ptGroup);
    target->ImportFromFile(file);
    ASSERT_EQ(target->SubParams()->Count(), 1);
    std::string version = target->VersionGUID();
    EXPECT_FALSE(version.empty());
    target->SubParams()->Items(0)->SetContent("changed");
    target->ImportFromFile(file); // the same version again changes nothing
    EXPECT_EQ(VarToStr(target->SubParams()->Items(0)->Content()), "changed");
    EXPECT_EQ(target->VersionGUID(), version);
}
