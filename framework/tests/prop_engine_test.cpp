#include <gtest/gtest.h>

#include "framework/prop_engine.h"
#include "framework/tests/xom_fixtures.h"
#include "rtl/string_list.h"

namespace zf {

using namespace xomtest;

namespace {

// Classes of their own, so that registering them here depends on no other test.
class TEngineParent : public TXOMObject {
    ZF_CLASS(TEngineParent, TXOMObject)
public:
    using TXOMObject::TXOMObject;
    ~TEngineParent() override { FLines->Free(); }
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& value) { FCaption = value; }
    TStringList* Lines() const { return FLines; }
    void SetLines(TStringList* value) { FLines->Assign(value); }

private:
    std::string FCaption;
    TStringList* FLines = Create<TStringList>();
};

class TEngineChild : public TEngineParent {
    ZF_CLASS(TEngineChild, TEngineParent)
public:
    using TEngineParent::TEngineParent;
    int Size() const { return FSize; }
    void SetSize(int value) { FSize = value; }

private:
    int FSize = 0;
};

class TNeverMade : public TObject {
    ZF_CLASS(TNeverMade, TObject)
};

} // namespace

ZF_PUBLISHED(TEngineParent) {
    c.Property("Caption", &TEngineParent::Caption, &TEngineParent::SetCaption);
    c.Property("Lines", &TEngineParent::Lines, &TEngineParent::SetLines);
}
ZF_PUBLISHED(TEngineChild) { c.Property("Size", &TEngineChild::Size, &TEngineChild::SetSize); }
ZF_IMPLEMENT_CLASS(TNeverMade)

TEST(PropEngine, RegistrationIsPerClassAndOnce) {
    auto parent = MakeOwned<TEngineParent>(nullptr);
    TOMProps* registry = PropertyRegistry();
    EXPECT_TRUE(registry->HasClass(TEngineParent::StaticClass())) << "creating an object registers its class";
    EXPECT_FALSE(registry->RegisterClass(parent.get(), false));
    EXPECT_NE(registry->FindProp(TEngineParent::StaticClass(), "caption"), nullptr);
    EXPECT_EQ(registry->FindProp(TEngineChild::StaticClass(), "Caption"), nullptr)
        << "a child class is not found before it registers itself";
    auto child = MakeOwned<TEngineChild>(nullptr);
    TOMProp* caption = registry->FindProp(TEngineChild::StaticClass(), "Caption");
    ASSERT_NE(caption, nullptr);
    EXPECT_NE(caption, registry->FindProp(TEngineParent::StaticClass(), "Caption"));
    EXPECT_EQ(caption->PropClass(), TEngineChild::StaticClass());
    EXPECT_EQ(registry->GetPropCount(TEngineChild::StaticClass()), 3 + 2 + 1);
    EXPECT_EQ(registry->GetProp(TEngineChild::StaticClass(), 6), nullptr);
    EXPECT_EQ(registry->FindProp(TEngineChild::StaticClass(), "Lines")->DataType(), dtStringList);

    const TOMPropList* list = nullptr;
    EXPECT_TRUE(registry->CheckClass(TEngineChild::StaticClass(), list));
    try {
        registry->CheckClass(TNeverMade::StaticClass(), list);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "OMPropEngine: Error requested class TNeverMade does not exist in the cache list. "
                               "Please report to your vendor.");
    }
}

TEST(PropEngine, ValuesThroughDefinitions) {
    auto child = MakeOwned<TEngineChild>(nullptr);
    TOMProp* size = child->Prop("Size");
    TOMProp* lines = child->Prop("Lines");
    EXPECT_EQ(size->GetValueText(child.get()), "0");
    size->SetValue(nullptr, child.get(), Variant("17"));
    EXPECT_EQ(child->Size(), 17);
    size->SetValue(nullptr, child.get(), Variant(""));
    EXPECT_EQ(child->Size(), 0) << "an empty value writes the kind's zero";
    EXPECT_EQ(size->GetValue(nullptr, false).AsInteger(), 0) << "no instance reads as Null, which becomes 0";
    lines->SetValue(nullptr, child.get(), Variant("one\r\ntwo"));
    EXPECT_EQ(child->Lines()->Count(), 2);
    EXPECT_EQ(lines->GetValueText(child.get()), child->Lines()->Text());
    EXPECT_NE(lines->GetValueText(child.get()).find("two"), std::string::npos);
}

TEST(PropEngine, DefinePropAndCopyProps) {
    auto child = MakeOwned<TEngineChild>(nullptr);
    TOMProp* flag = PropEngine()->DefineProp(child.get(), "Switch", true, dtBoolInt);
    EXPECT_EQ(PropEngine()->DefineProp(child.get(), "switch", true, dtUnknown), flag);
    EXPECT_EQ(VarToStr(flag->DefaultValue()), "0");
    EXPECT_FALSE(flag->Stored());
    EXPECT_FALSE(flag->DefinedFlag());

    auto target = MakeOwned<TOMProps>("target");
    target->Add()->SetPropName("already there");
    PropEngine()->CopyProps(child.get(), target.get(), {dtString, dtInteger}, false, true);
    // The class's own texts and integers, in registration order, before what the target held.
    std::vector<std::string> names;
    for (int i = 0; i < target->Count(); ++i) names.push_back(target->Items(i)->PropName());
    EXPECT_EQ(names, (std::vector<std::string>{"GUID", "Name", "Caption", "Size", "already there"}));
    PropEngine()->CopyProps(child.get(), target.get(), {dtAny}, false, true);
    EXPECT_EQ(target->Count(), 5) << "dtAny alone copies nothing when asked to skip it";
}

TEST(PropEngine, BaseDefinitionsAreCachedCopies) {
    auto child = MakeOwned<TEngineChild>(nullptr);
    TOMProp* name = child->Prop("Name");
    ASSERT_TRUE(name->IsBaseProperty());
    EXPECT_FALSE(child->Prop("Size")->IsBaseProperty());
    TOMProp* base = name->BaseDefinition();
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->PropClass(), TXOMObject::StaticClass());
    EXPECT_EQ(name->BaseDefinition(), base) << "made once, then taken from the cache";
    EXPECT_EQ(child->PropDefinition("Name", dtUnknown), name);
}

} // namespace zf
