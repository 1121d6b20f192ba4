// Content texts of a parameter node and the merge of trees by edit states.

#include <gtest/gtest.h>

#include "rtl/date_time.h"
#include "rtl/string_list.h"
#include "xmp/params/macro_param_model.h"

using namespace zf;

namespace {

Owned<TMacroParam> NewTextParam(TMacroParamType type, const Variant& content = Null(),
                            TMacroParamDataType data = MDT::dtString) {
    auto p = MakeOwned<TMacroParam>();
    p->SetParamType(type);
    p->SetContent(content);
    p->SetDataType(data);
    return p;
}

Owned<TMacroParam> Bag(std::initializer_list<const char*> items, TMacroParamEditState state = esNone) {
    auto bag = NewTextParam(ptBag);
    for (const char* item : items) bag->AddArrayElement(item);
    bag->SetEditState(state);
    return bag;
}

std::vector<std::string> Elements(TMacroParam* p) {
    std::vector<std::string> out;
    for (int i = 0; i < p->ArrayContent()->Count(); ++i) out.push_back(VarToStr(p->ArrayContent()->Items(i)->Content()));
    return out;
}

} // namespace

TEST(MacroParamTexts, CaptionAndStrContent) {
    auto title = NewTextParam(ptVariable, "Sunset");
    title->SetParamName("Title");
    title->SetId("dc");
    EXPECT_EQ(title->CaptionText(), "Title: \"Sunset\" (dc)");
    auto bag = Bag({"a", "", "b"});
    bag->SetParamName("Keys");
    EXPECT_EQ(bag->StrContent(), "a,,b");
    EXPECT_EQ(bag->CaptionText(), "Keys [3]");

    auto place = NewTextParam(ptStructure);
    place->AddCustomParam("Country", "x:Country", "Norway", ptVariable, MDT::dtString, etDefault);
    place->AddCustomParam("Empty", "x:AEmpty", "", ptVariable, MDT::dtString, etDefault);
    place->AddCustomParam("City", "x:City", "Oslo", ptVariable, MDT::dtString, etDefault);
    EXPECT_EQ(place->StrContent(), "[Oslo,Norway]");
    EXPECT_EQ(NewTextParam(ptStructure)->StrContent(), "[]");
}

TEST(MacroParamTexts, StrContentByDataType) {
    struct Case {
        Variant content;
        TMacroParamDataType type;
        std::string expected;
    };
    TDateTime march = EncodeDate(2013, 3, 1);
    const Case cases[] = {
        {Null(), MDT::dtInteger, "0"},
        {42, MDT::dtInteger, "42"},
        {true, MDT::dtBoolean, "Yes"},
        {Null(), MDT::dtBoolean, "No"},
        {Null(), MDT::dtDate, ""},
        {VarFromDateTime(march), MDT::dtDate, "2013-03-01"},
        {"2013-03-01T10:20:30+02:00", MDT::dtDateTime, "2013-03-01T10:20:30+02:00"},
    };
    for (const Case& c : cases) {
        auto p = NewTextParam(ptVariable, c.content, c.type);
        if (c.type == MDT::dtDate) p->SetDateTimeZone(0);
        std::string text = p->StrContent();
        if (c.type == MDT::dtDate && !c.expected.empty()) EXPECT_EQ(text.substr(0, 10), c.expected);
        else EXPECT_EQ(text, c.expected) << c.expected;
    }
}

TEST(MacroParamTexts, AlternativePrefersTheDefaultLanguage) {
    auto alt = NewTextParam(ptVariable);
    alt->InitializeWithLanguageQualifier();
    alt->AddArrayElement("Hallo")->Qualifiers()->Items(0)->SetContent("de-de");
    alt->AddArrayElement("Hello");
    EXPECT_EQ(alt->StrContent(), "Hello");
    EXPECT_EQ(alt->DataStrContent(), "Hello");
    EXPECT_EQ(NewTextParam(ptAlternative)->StrContent(), "");
}

TEST(MacroParamTexts, ChoicesShowTheirCaption) {
    auto p = NewTextParam(ptVariable, 1, MDT::dtInteger);
    p->AddValidValue("Top", "", 1, ptConstant);
    EXPECT_EQ(p->DataStrContent(), "Top");
    EXPECT_EQ(p->StrContent(), "Top");
}

TEST(MacroParamTexts, DataStrContentSorts) {
    EXPECT_EQ(NewTextParam(ptVariable, 42, MDT::dtInteger)->DataStrContent(), "000000000042");
    EXPECT_EQ(NewTextParam(ptVariable, VarFromDateTime(EncodeDate(2013, 3, 1)), MDT::dtDate)->DataStrContent(),
              "20130301 00:00:00:000");
    EXPECT_EQ(NewTextParam(ptVariable, VarFromDateTime(EncodeDateTime(2013, 3, 1, 10, 20, 30, 45)), MDT::dtDateTime)
                  ->DataStrContent(),
              "20130301 10:20:30:045");
    EXPECT_EQ(NewTextParam(ptVariable, VarFromDateTime(EncodeTime(10, 20, 30, 45)), MDT::dtTime)->DataStrContent(),
              "00000000 10:20:30:045");
    auto structure = NewTextParam(ptStructure);
    structure->AddCustomParam("B", "b", 2, ptVariable, MDT::dtInteger, etDefault);
    structure->AddCustomParam("A", "a", "x", ptVariable, MDT::dtString, etDefault);
    EXPECT_EQ(structure->DataStrContent(), "[000000000002,x]"); // list order, not sorted
}

TEST(MacroParamTexts, XmlContentValue) {
    EXPECT_EQ(NewTextParam(ptVariable, Null(), MDT::dtFloat)->XMLContentValue(), "+0");
    EXPECT_EQ(NewTextParam(ptVariable, 2.5, MDT::dtFloat)->XMLContentValue(), "+2.5");
    EXPECT_EQ(NewTextParam(ptVariable, "1/3", MDT::dtFloat)->XMLContentValue(), "1/3");
    auto date = NewTextParam(ptVariable, VarFromDateTime(EncodeDateTime(2013, 3, 1, 10, 0, 0, 0)), MDT::dtDate);
    date->SetDateTimeZone(0);
    EXPECT_EQ(date->XMLContentValue(), "2013-03-01T10:00:00Z");
    auto seq = Bag({"a", "b"});
    EXPECT_EQ(seq->XMLContentValue(), "ab");
}

TEST(MacroParamMerge, AppendToABagAddsOnlyMissingItems) {
    auto target = Bag({"a", "b"});
    auto source = Bag({"c"}, esAppend);
    target->AssignContent(source.get(), true, false);
    EXPECT_EQ(Elements(target.get()), (std::vector<std::string>{"a", "b", "c"}));
    target->AssignContent(source.get(), true, false);
    EXPECT_EQ(Elements(target.get()), (std::vector<std::string>{"a", "b", "c"}));
}

TEST(MacroParamMerge, ReplaceAndClearOfArrays) {
    auto target = Bag({"a", "b", "c"});
    auto replace = Bag({"x"}, esReplace);
    target->AssignContent(replace.get(), true, false);
    EXPECT_EQ(Elements(target.get()), (std::vector<std::string>{"x"}));
    auto clear = Bag({}, esClear);
    target->AssignContent(clear.get(), true, false);
    EXPECT_TRUE(Elements(target.get()).empty());
    auto none = Bag({"q"}, esNone);
    target->AssignContent(none.get(), true, false);
    EXPECT_TRUE(Elements(target.get()).empty());
}

TEST(MacroParamMerge, SingleValuesByEditState) {
    struct Case {
        Variant target;
        Variant source;
        TMacroParamEditState state;
        bool useEditState;
        Variant expected;
    };
    const Case cases[] = {
        {"old", "new", esReplace, true, "new"},
        {"old", "new", esNone, true, "old"},
        {"old", "new", esNone, false, "new"},
        {"old", Null(), esClear, true, Null()},
        {"a", "b", esAppend, true, "ab"},
        {Null(), "b", esAppend, true, "b"},
        {"Sunset at sea", "Sunset~Sunrise", esInlineReplace, true, "Sunrise at sea"},
        {"sunset at sea", "Sunset~Sunrise", esInlineReplace, true, "sunset at sea"}, // case counts
        {"big cat", "big cat~small dog", esInlineReplace, true, "big cat"},           // unquoted blanks split
        {"big cat", "\"big cat\"~\"small dog\"", esInlineReplace, true, "small dog"},
    };
    for (const Case& c : cases) {
        auto target = NewTextParam(ptVariable, c.target);
        auto source = NewTextParam(ptVariable, c.source);
        source->SetEditState(c.state);
        target->AssignContent(source.get(), c.useEditState, false);
        EXPECT_EQ(VarIsNull(target->Content()), VarIsNull(c.expected)) << VarToStr(c.source);
        EXPECT_EQ(VarToStr(target->Content()), VarToStr(c.expected)) << VarToStr(c.source);
    }
}

TEST(MacroParamMerge, OnlyEmptyDoesNotOverwriteAndStatesAreCopiedWhenAsked) {
    auto target = NewTextParam(ptVariable, "kept");
    auto source = NewTextParam(ptVariable, "new");
    source->SetEditState(esReplace);
    source->SetEditStateOnlyEmpty(true);
    target->AssignContent(source.get(), true, true);
    EXPECT_EQ(VarToStr(target->Content()), "kept");
    EXPECT_EQ(target->EditState(), esReplace);
    EXPECT_TRUE(target->EditStateOnlyEmpty());

    auto empty = NewTextParam(ptVariable, "");
    empty->AssignContent(source.get(), true, false);
    EXPECT_EQ(VarToStr(empty->Content()), "new");
    EXPECT_EQ(empty->EditState(), esNone);
}

TEST(MacroParamMerge, TextsBecomeTypedValues) {
    auto number = NewTextParam(ptVariable, Null(), MDT::dtFloat);
    number->AssignContent(NewTextParam(ptVariable, "2.5").get(), false, false);
    EXPECT_EQ(VarType(number->Content()), varDouble);
    EXPECT_EQ(number->Content().AsDouble(), 2.5);

    auto date = NewTextParam(ptVariable, Null(), MDT::dtDateTime);
    date->AssignContent(NewTextParam(ptVariable, "2013-03-01T10:00:00+02:00").get(), false, false);
    EXPECT_EQ(date->DateTimeZone(), 2.0);
    EXPECT_EQ(date->Content().AsDouble(), static_cast<double>(EncodeDateTime(2013, 3, 1, 10, 0, 0, 0)));

    // A typed source gives its type to a text target.
    auto text = NewTextParam(ptVariable, "x");
    text->AssignContent(NewTextParam(ptVariable, 7, MDT::dtInteger).get(), false, false);
    EXPECT_EQ(text->DataType(), MDT::dtInteger);
    EXPECT_EQ(text->Content().AsInteger(), 7);
}

TEST(MacroParamMerge, StructuresMergeFieldByField) {
    auto target = NewTextParam(ptStructure);
    target->AddCustomParam("City", "x:City", "Oslo", ptVariable, MDT::dtString, etDefault);
    auto source = NewTextParam(ptStructure);
    source->AddCustomParam("City", "x:City", "Bergen", ptVariable, MDT::dtString, etDefault)->SetEditState(esReplace);
    source->AddCustomParam("Zip", "x:Zip", "5003", ptVariable, MDT::dtString, etDefault)->SetEditState(esAppend);
    target->AssignContent(source.get(), true, true);
    ASSERT_EQ(target->CustomParams()->Count(), 2);
    EXPECT_EQ(VarToStr(target->CustomParams()->Items(0)->Content()), "Bergen");
    EXPECT_EQ(target->CustomParams()->Items(1)->EditState(), esAppend);
}

TEST(MacroParamEditStates, ToggleCycles) {
    auto p = NewTextParam(ptVariable);
    std::vector<TMacroParamEditState> seen;
    for (int i = 0; i < 5; ++i) seen.push_back(p->ToggleEditState());
    EXPECT_EQ(seen, (std::vector<TMacroParamEditState>{esReplace, esAppend, esClear, esNone, esReplace}));
    p->SetEditState(esInlineReplace);
    EXPECT_EQ(p->ToggleEditState(), esAppend);
}

TEST(MacroParamEditStates, ChangeTestAndClear) {
    auto group = NewTextParam(ptGroup);
    TMacroParam* filled = group->SubParams()->AddParam("a", "a", "x", ptVariable, "", MDT::dtString, etDefault);
    TMacroParam* empty = group->SubParams()->AddParam("b", "b", Null(), ptVariable, "", MDT::dtString, etDefault);
    group->ChangeEditState(TMacroParamEditStates{esNone}, esReplace, true);
    EXPECT_EQ(group->EditState(), esNone); // groups keep theirs
    EXPECT_EQ(filled->EditState(), esReplace);
    EXPECT_EQ(empty->EditState(), esNone);
    EXPECT_TRUE(group->IsStateEdited());

    auto structure = NewTextParam(ptStructure);
    TMacroParam* field = structure->AddCustomParam("f", "f", "v", ptVariable, MDT::dtString, etDefault);
    field->SetEditState(esAppend);
    int notified = 0;
    EXPECT_TRUE(structure->ClearEditStates([&](TMacroParam*) { ++notified; }));
    EXPECT_EQ(notified, 0); // only the start node is reported, and it had no state
    EXPECT_EQ(field->EditState(), esNone);
    structure->SetEditState(esClear);
    structure->SetPreEditedContent("before");
    EXPECT_TRUE(structure->ClearEditStates([&](TMacroParam*) { ++notified; }));
    EXPECT_EQ(notified, 1);
    EXPECT_TRUE(VarIsNull(structure->PreEditedContent()));
    EXPECT_FALSE(structure->ClearEditStates());
}

TEST(MacroParamEditStates, ValidValuesListWithMatch) {
    auto p = NewTextParam(ptVariable, 2, MDT::dtInteger);
    p->AddValidValue("One", "", 1, ptConstant);
    p->AddValidValue("Two", "", 2, ptConstant);
    TStringList strings;
    EXPECT_EQ(p->EnumValidValuesToStrings(&strings), 1);
    ASSERT_EQ(strings.Count(), 2);
    EXPECT_EQ(strings.Strings(0), "One");
    EXPECT_EQ(strings.Objects(1), p->ValidValues()->Items(1));
}
