// The parameter tree model: look-ups with and without the command index, whole-tree operations, storage.

#include <gtest/gtest.h>

#include "framework/hashed_string_list.h"
#include "rtl/string_list.h"
#include "testkit/temp_dir.h"
#include "xmp/params/macro_param_model.h"

using namespace zf;

namespace {

TMacroParam* AddGroup(TMacroParamModel* m, const std::string& prefix) {
    return m->Params()->AddParam(prefix, prefix, "uri:" + prefix, ptGroup, prefix, MDT::dtString, etDefault);
}

TMacroParam* AddProp(TMacroParam* group, const std::string& command, const Variant& content) {
    return group->SubParams()->AddParam(command, command, content, ptVariable, group->Id(), MDT::dtString, etDefault);
}

Owned<TMacroParamModel> Sample() {
    auto m = MakeOwned<TMacroParamModel>();
    TMacroParam* dc = AddGroup(m.get(), "dc");
    AddProp(dc, "dc:title", "Sunset");
    AddProp(dc, "dc:creator", "Ann");
    TMacroParam* xap = AddGroup(m.get(), "xap");
    AddProp(xap, "xap:Rating", 3);
    AddProp(xap, "title", "plain");
    return m;
}

} // namespace

TEST(MacroParamModel, NewModelHasAVersionAndName) {
    auto m = MakeOwned<TMacroParamModel>();
    EXPECT_EQ(m->VersionGUID().size(), 32u);
    EXPECT_EQ(m->VersionGUID().find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(m->ModelName(), "My Workflow");
    EXPECT_EQ(m->Params()->GUID(), "");
}

TEST(MacroParamModel, FindCommandSearchesTheNamedNamespace) {
    auto m = Sample();
    EXPECT_EQ(VarToStr(m->FindCommand("dc:title")->Content()), "Sunset");
    EXPECT_EQ(m->FindCommand("dc:Rating"), nullptr);
    EXPECT_EQ(VarToStr(m->FindCommand("title")->Content()), "plain"); // no prefix: the whole top level
    EXPECT_EQ(m->FindIdCommand("dc", "dc")->ParamCommand(), "dc");
    EXPECT_EQ(m->FindIdCommand("dc", "DC"), nullptr); // the group itself matches exactly
}

TEST(MacroParamModel, IndexFindsByCommandWhateverTheId) {
    auto m = Sample();
    m->BuildIndex();
    ASSERT_NE(m->HashIndex(), nullptr);
    TMacroParam* viaIndex = m->FindIdCommand("xap", "DC:TITLE");
    ASSERT_NE(viaIndex, nullptr);
    EXPECT_EQ(VarToStr(viaIndex->Content()), "Sunset");
    m->KillIndex();
    EXPECT_EQ(m->FindIdCommand("xap", "dc:title"), nullptr);

    // A command indexed twice answers with the node indexed first.
    TMacroParam* again = AddProp(m->FindID("xap"), "dc:title", "later");
    m->BuildIndex();
    EXPECT_EQ(VarToStr(m->FindIdCommand("xap", "dc:title")->Content()), "Sunset");
    EXPECT_NE(m->FindIdCommand("xap", "dc:title"), again);

    TStringList entries;
    m->BuildSearchIndex(&entries);
    EXPECT_EQ(entries.Count(), 7);
    EXPECT_EQ(entries.Strings(1), "dc:title");
}

TEST(MacroParamModel, IsIdenticalIgnoresNodesOnlyTheOtherHas) {
    auto a = Sample();
    auto b = Sample();
    EXPECT_TRUE(a->IsIdentical(b.get()));
    AddGroup(b.get(), "extra");
    EXPECT_TRUE(a->IsIdentical(b.get()));
    b->FindCommand("dc:creator")->SetContent("Bob");
    EXPECT_FALSE(a->IsIdentical(b.get()));
    EXPECT_TRUE(MakeOwned<TMacroParamModel>()->IsIdentical(a.get()));
}

TEST(MacroParamModel, EditStatesTransferAndPruning) {
    auto m = Sample();
    auto states = Sample();
    states->FindCommand("dc:creator")->SetEditState(esAppend);
    m->TakeEditStates(states.get());
    EXPECT_EQ(m->FindCommand("dc:creator")->EditState(), esAppend);
    m->RemoveNonEdited();
    ASSERT_EQ(m->Params()->Count(), 1); // xap had nothing edited
    EXPECT_EQ(m->Params()->Items(0)->SubParams()->Count(), 1);
    EXPECT_EQ(m->Params()->Items(0)->SubParams()->Items(0)->ParamCommand(), "dc:creator");
}

TEST(MacroParamModel, SortNonCascadableAndTagged) {
    auto m = Sample();
    m->Sort();
    EXPECT_EQ(m->Params()->Items(0)->SubParams()->Items(0)->ParamCommand(), "dc:creator");
    m->FindCommand("xap:Rating")->SetAllowCascade(false);
    TStringList list;
    EXPECT_TRUE(m->EnumNonCascadableParams(&list));
    EXPECT_EQ(list.CommaText(), "xap:Rating");
    m->FindCommand("dc:title")->SetTag(5);
    auto target = MakeOwned<TMacroParams>();
    EXPECT_FALSE(m->EnumTaggedParams(target.get(), false));
    EXPECT_TRUE(m->EnumTaggedParams(target.get(), true));
}

TEST(MacroParamModel, ResetForStorageGivesShortGuids) {
    auto m = Sample();
    TMacroParam* creator = m->FindCommand("dc:creator");
    creator->AddValidValue("v", "", 1, ptConstant);
    m->_ResetForStorage("list");
    EXPECT_EQ(m->Params()->GUID(), "list");
    EXPECT_TRUE(m->Functions()->GUID().empty());
    EXPECT_TRUE(creator->ValidValues()->GUID().empty());
    for (TMacroParam* p : {m->Params()->Items(0), creator, creator->ValidValues()->Items(0)}) {
        EXPECT_LE(p->GUID().size(), 5u);
        EXPECT_EQ(p->GUID().find_first_not_of("0123456789"), std::string::npos);
    }
    EXPECT_EQ(creator->GUID().back(), '1'); // its position in its list
}

TEST(MacroParamModel, SavesAndLoadsWithFunctions) {
    testkit::TempDir dir;
    auto m = Sample();
    TMacroParamFunction* f = m->Functions()->AddFunction("Greet");
    f->Script()->Add("begin end.");
    f->SetParameters("a,b");
    m->Save(dir.File("model.cvxmpdef"), true);
    auto back = MakeOwned<TMacroParamModel>();
    back->Load(dir.File("model.cvxmpdef"), true);
    EXPECT_EQ(back->VersionGUID(), m->VersionGUID());
    EXPECT_TRUE(back->IsIdentical(m.get()));
    ASSERT_EQ(back->Functions()->Count(), 1);
    EXPECT_EQ(back->Functions()->Items(0)->Script()->Text(), "begin end.\n");
    EXPECT_EQ(back->Functions()->Items(0)->ParameterText(), "a,b");
}
