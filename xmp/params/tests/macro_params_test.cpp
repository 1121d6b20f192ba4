// Parameter lists: searches, adders and flat texts.

#include <gtest/gtest.h>

#include "rtl/string_list.h"
#include "xmp/params/macro_param_model.h"

using namespace zf;

namespace {

// Two namespace groups with a property each; the second property is a structure with a field.
Owned<TMacroParams> Namespaces() {
    // The tree has two top-level groups, dc and PS. Title lies in the SubParams of dc, S in the
    // SubParams of PS, and City one step deeper below S.
    auto list = MakeOwned<TMacroParams>();
    TMacroParam* dc = list->AddParam("Dublin", "dc", "uri-dc", ptGroup, "dc", MDT::dtString, etDefault);
    // Title is the one node that gets a tag, so a search for 5 or a listing of tagged nodes can
    // only hit this one.
    dc->SubParams()->AddParam("Title", "dc:title", "Sunset", ptVariable, "dc", MDT::dtString, etDefault)->SetTag(5);
    TMacroParam* ps = list->AddParam("PS", "photoshop", "uri-ps", ptGroup, "photoshop", MDT::dtString, etDefault);
    TMacroParam* s = ps->SubParams()->AddParam("S", "photoshop:S", Null(), ptStructure, "photoshop", MDT::dtUnknown,
                                               etDefault);
    // City is attached as a custom parameter and not through SubParams, so a recursive search has
    // to walk both kinds of children to reach it.
    s->AddCustomParam("City", "photoshop:City", "Oslo", ptVariable, MDT::dtString, etDefault);
    return list;
}

} // namespace

TEST(MacroParamsSearch, FindCommandDescendsOnlyWhenRecursive) {
    auto list = Namespaces();
    // Title lies one level below the list, so the flat search misses it; the recursive one finds
    // it although the case differs.
    EXPECT_EQ(list->FindCommand("DC:TITLE", false), nullptr);
    TMacroParam* title = list->FindCommand("DC:TITLE", true);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->ParamCommand(), "dc:title");
    EXPECT_NE(list->FindCommand("photoshop:City", true), nullptr); // custom parameters too
    // An empty command, an empty id and tag 0 match nothing, even though four of the five nodes
    // were never given a tag.
    EXPECT_EQ(list->FindCommand("", true), nullptr);
    EXPECT_EQ(list->FindID("", true), nullptr);
    EXPECT_EQ(list->FindTag(0, true), nullptr);
    EXPECT_EQ(list->FindTag(5, true), title);
    EXPECT_EQ(list->FindID("PHOTOSHOP", false)->ParamCommand(), "photoshop");
    EXPECT_EQ(list->FindContent("sunset", true), title);
    EXPECT_EQ(list->FindContent("sunset", false), nullptr);
}

TEST(MacroParamsSearch, NullContentFindsNullOrEmptyText) {
    auto list = MakeOwned<TMacroParams>();
    list->AddParam("a", "a", "x", ptVariable, "", MDT::dtString, etDefault);
    TMacroParam* empty = list->AddParam("b", "b", "", ptVariable, "", MDT::dtString, etDefault);
    list->AddParam("c", "c", Null(), ptVariable, "", MDT::dtString, etDefault);
    // Null and empty text count as equal here, so the first of the two in list order wins: b, not
    // c, whose content really is null.
    EXPECT_EQ(list->FindContent(Null(), false), empty);
}

TEST(MacroParamsSearch, QualifiedContentReturnsTheQualifiedItem) {
    auto alt = MakeOwned<TMacroParam>();
    alt->InitializeWithLanguageQualifier();
    TMacroParam* en = alt->AddArrayElement("Hello");
    en->Qualifiers()->Items(0)->SetContent("en-us");
    // This element keeps the qualifier it was created with, and the search below finds it under
    // x-default.
    TMacroParam* def = alt->AddArrayElement("Default");
    EXPECT_EQ(alt->ArrayContent()->FindQualifiedContent("EN-US", true), en);
    EXPECT_EQ(alt->ArrayContent()->FindQualifiedContent("x-default", true), def);
    // Unlike FindContent, a null search value does not stand for empty text here and finds
    // nothing.
    EXPECT_EQ(alt->ArrayContent()->FindQualifiedContent(Null(), true), nullptr);
}

TEST(MacroParamsBuild, SetCommandContentAddsOnlyQualifiedCommands) {
    auto list = MakeOwned<TMacroParams>();
    // A command without a prefix and colon is refused even though the last argument allows adding.
    EXPECT_EQ(list->SetCommandContent("H", "Headline", "x", true), nullptr);
    TMacroParam* h = list->SetCommandContent("H", "photoshop:Headline", "x", true);
    ASSERT_NE(h, nullptr);
    // The id comes from the part before the colon: photoshop:Headline gives photoshop.
    EXPECT_EQ(h->Id(), "photoshop");
    EXPECT_EQ(h->ParamType(), ptVariable);
    EXPECT_EQ(h->DataType(), MDT::dtString);
    // With adding switched off an existing node is still updated, and it is matched without regard
    // to case, so the list keeps its single item.
    EXPECT_EQ(list->SetCommandContent("H", "PHOTOSHOP:headline", "y", false), h);
    EXPECT_EQ(VarToStr(h->Content()), "y");
    EXPECT_EQ(list->Count(), 1);
    EXPECT_EQ(VarToStr(list->Values("photoshop:Headline")), "y");
    EXPECT_TRUE(VarIsNull(list->Values("none")));
}

TEST(MacroParamsBuild, TaggedParamsAreCopiedFromSubLists) {
    auto list = Namespaces();
    auto target = MakeOwned<TMacroParams>();
    // The result is false although one item is copied, so the target's Count, not the result,
    // tells whether something was found.
    EXPECT_FALSE(list->ENumTaggedParams(target.get())); // the only tagged node lies in a sub-list
    ASSERT_EQ(target->Count(), 1);
    EXPECT_EQ(target->Items(0)->ParamCommand(), "dc:title");
    EXPECT_EQ(target->Items(0)->Original(), list->FindCommand("dc:title", true));
}

TEST(MacroParamsText, SeparatedListParamStringAndCommaText) {
    auto bag = MakeOwned<TMacroParam>();
    bag->SetParamType(ptBag);
    bag->AddArrayElement("");
    bag->AddArrayElement("a");
    bag->AddArrayElement("");
    bag->AddArrayElement("b c");
    // The leading empty element leaves no separator, while the one between "a" and "b c" keeps its
    // own, which gives two line breaks in a row; "\n" is written as "\r\n".
    EXPECT_EQ(bag->ArrayContent()->SeparatedList("\n"), "a\r\n\r\nb c");
    EXPECT_EQ(bag->ArrayContent()->ParamString(), "ab c");
    // Here the leading empty element does count, as the first comma shows, and the element with a
    // space is quoted.
    EXPECT_EQ(bag->ArrayContent()->CommaText(), ",a,,\"b c\"");

    TStringList strings;
    strings.Add("stale");
    TMacroParams::SeparatedListToStrings("x;y", ";", &strings);
    ASSERT_EQ(strings.Count(), 2);
    EXPECT_EQ(strings.Strings(1), "y");
}

TEST(MacroParamsText, ParentHookClearsWhenTheNodeGoes) {
    auto list = MakeOwned<TMacroParams>();
    // The node is created without an owner because the test frees it by hand below; the list only
    // refers to it and must drop that pointer when the node goes.
    auto* node = Create<TMacroParam>();
    list->SetParent(node);
    EXPECT_EQ(list->Parent(), node);
    node->Free();
    EXPECT_EQ(list->Parent(), nullptr);
}
