/*
 * Exercises the property engine, which keeps one definition (TOMProp) per property and class and
 * uses it to read, write, convert, validate and display values on objects. Creating a data object
 * registers its class; from then on Prop, PropEngine() and PropertyRegistry() reach the same
 * definitions. Those definitions belong to the class and outlive the object that was used to
 * change them, so tests that alter defaults, substitutions or display marks use classes of their
 * own. Where tests share a class, as with TEngineChild and TEngineValues, checks on the freshly
 * registered state have to run before the tests that redefine properties.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "framework/element_tree.h"
#include "framework/file_system.h"
#include "framework/log.h"
#include "framework/prop_engine.h"
#include "framework/tests/xom_fixtures.h"
#include "framework/xom_model.h"
#include "rtl/date_format.h"
#include "rtl/date_time.h"
#include "rtl/string_list.h"

namespace zf {

using namespace xomtest;

namespace {

// Classes of their own, so that registering them here depends on no other test.
class TEngineParent : public TXOMObject {
    ZF_CLASS(TEngineParent, TXOMObject)
public:
    using TXOMObject::TXOMObject;
    // The object owns FLines from construction to destruction. Nothing replaces the pointer in
    // between, because the setter assigns the contents of the list it is given.
    ~TEngineParent() override { FLines->Free(); }
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& value) { FCaption = value; }
    TStringList* Lines() const { return FLines; }
    // Copies the lines into the existing list, so the caller keeps ownership of value and a
    // pointer taken earlier from Lines() stays usable.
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

// No test creates an object of this class, so it is never registered. That makes it the example of
// a class that has type information but no definitions; creating one anywhere would break the
// exception check in the first test.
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
    // The parent is made first and the child only after the check that the child is not found. A
    // TEngineChild created earlier in the process would already have registered its class and that
    // check would fail.
    auto parent = MakeOwned<TEngineParent>(nullptr);
    TOMProps* registry = PropertyRegistry();
    EXPECT_TRUE(registry->HasClass(TEngineParent::StaticClass())) << "creating an object registers its class";
    // Creating the object has already registered the class, so an explicit registration reports
    // false and changes nothing.
    EXPECT_FALSE(registry->RegisterClass(parent.get(), false));
    EXPECT_NE(registry->FindProp(TEngineParent::StaticClass(), "caption"), nullptr);
    EXPECT_EQ(registry->FindProp(TEngineChild::StaticClass(), "Caption"), nullptr)
        << "a child class is not found before it registers itself";
    auto child = MakeOwned<TEngineChild>(nullptr);
    // The inherited Caption gets a definition of its own for the child class: a different object
    // from the parent's, with PropClass naming the child. Changing a definition in one class
    // therefore leaves the other class's alone.
    TOMProp* caption = registry->FindProp(TEngineChild::StaticClass(), "Caption");
    ASSERT_NE(caption, nullptr);
    EXPECT_NE(caption, registry->FindProp(TEngineParent::StaticClass(), "Caption"));
    EXPECT_EQ(caption->PropClass(), TEngineChild::StaticClass());
    // Three properties come from TXOMObject, Caption and Lines from TEngineParent, and Size from
    // the child itself. Valid indexes are 0 to 5, so asking for 6 gives nullptr instead of
    // failing.
    EXPECT_EQ(registry->GetPropCount(TEngineChild::StaticClass()), 3 + 2 + 1);
    EXPECT_EQ(registry->GetProp(TEngineChild::StaticClass(), 6), nullptr);
    EXPECT_EQ(registry->FindProp(TEngineChild::StaticClass(), "Lines")->DataType(), dtStringList);

    const TOMPropList* list = nullptr;
    EXPECT_TRUE(registry->CheckClass(TEngineChild::StaticClass(), list));
    // FAIL() leaves the test when no exception comes. A plain try block is used so that the whole
    // message, including the class name put into it, can be compared.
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
    // The variant holds text and the property is an int, so this also proves the conversion on
    // writing.
    size->SetValue(nullptr, child.get(), Variant("17"));
    EXPECT_EQ(child->Size(), 17);
    size->SetValue(nullptr, child.get(), Variant(""));
    EXPECT_EQ(child->Size(), 0) << "an empty value writes the kind's zero";
    EXPECT_EQ(size->GetValue(nullptr, false).AsInteger(), 0) << "no instance reads as Null, which becomes 0";
    lines->SetValue(nullptr, child.get(), Variant("one\r\ntwo"));
    EXPECT_EQ(child->Lines()->Count(), 2);
    // Compared with the list's own Text(), not with a literal, because the list decides which line
    // ends it writes. The search for "two" then makes sure that the second line really arrived.
    EXPECT_EQ(lines->GetValueText(child.get()), child->Lines()->Text());
    EXPECT_NE(lines->GetValueText(child.get()).find("two"), std::string::npos);
}

TEST(PropEngine, DefinePropAndCopyProps) {
    auto child = MakeOwned<TEngineChild>(nullptr);
    // "Switch" is not published by the class; the definition is made here. Asking again with other
    // letter case and dtUnknown must return the same pointer, so a repeated call neither adds a
    // second definition nor needs to know the type.
    TOMProp* flag = PropEngine()->DefineProp(child.get(), "Switch", true, dtBoolInt);
    EXPECT_EQ(PropEngine()->DefineProp(child.get(), "switch", true, dtUnknown), flag);
    EXPECT_EQ(VarToStr(flag->DefaultValue()), "0");
    EXPECT_FALSE(flag->Stored());
    EXPECT_FALSE(flag->DefinedFlag());

    auto target = MakeOwned<TOMProps>("target");
    target->Add()->SetPropName("already there");
    // The type filter leaves out Lines, a dtStringList, and any dtBoolInt definition such as
    // Switch. Four definitions pass and are placed in front of the one the target already held.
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
    // The child's own Name definition has TEngineChild as its class, while the base definition is
    // a separate object whose class is TXOMObject, where Name is published. Because repeated calls
    // give the same pointer, it can be compared by address.
    TOMProp* base = name->BaseDefinition();
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->PropClass(), TXOMObject::StaticClass());
    EXPECT_EQ(name->BaseDefinition(), base) << "made once, then taken from the cache";
    EXPECT_EQ(child->PropDefinition("Name", dtUnknown), name);
}

// ------------------------------------------------------------------------------------------------
// Registration of every data class, values by name with conversion and substitution, validation,
// display text and durations.

namespace {

enum TEngineShade { esLight, esMedium, esDark };
// The names have to stand in the order of the enumerators, since they are matched to the ordinals
// 0, 1 and 2. esLight is ordinal 0, which is why an empty value written to Shade later reads back
// as "esLight".
ZF_ENUM_NAMES(TEngineShade, "esLight", "esMedium", "esDark")

// Every kind the engine converts, as public fields so that tests see what was written.
class TEngineValues : public TXOMObject {
    ZF_CLASS(TEngineValues, TXOMObject)
public:
    using TXOMObject::TXOMObject;
    ~TEngineValues() override { Notes->Free(); }
    int Count = 0;
    double Amount = 0;
    int64_t Big = 0;
    std::string Title;
    char Letter = 'a';
    TEngineShade Shade = esLight;
    Set<TEngineShade> Shades;
    bool Active = false;
    double Stamp = 0;
    double Span = 0;
    Variant Any;
    TStringList* Notes = Create<TStringList>();
    // A plain reference: the destructor frees Notes but leaves Partner alone, so whoever sets it
    // keeps the object alive and frees it.
    TXOMObject* Partner = nullptr;
    TStringList* GetNotes() const { return Notes; }
    void SetNotes(TStringList* value) { Notes->Assign(value); }
    std::string Fixed() const { return "fixed"; }
};

// Classes of their own for the tests that change definitions, so that no test sees another's changes.
class TEngineSubst : public TEngineValues {
    ZF_CLASS(TEngineSubst, TEngineValues)
public:
    using TEngineValues::TEngineValues;
};
class TEngineValid : public TEngineValues {
    ZF_CLASS(TEngineValid, TEngineValues)
public:
    using TEngineValues::TEngineValues;
};
class TEngineShown : public TEngineValues {
    ZF_CLASS(TEngineShown, TEngineValues)
public:
    using TEngineValues::TEngineValues;
};
class TEngineShownEmpty : public TEngineValues {
    ZF_CLASS(TEngineShownEmpty, TEngineValues)
public:
    using TEngineValues::TEngineValues;
};
class TEngineDefaults : public TEngineValues {
    ZF_CLASS(TEngineDefaults, TEngineValues)
public:
    using TEngineValues::TEngineValues;
};

} // namespace

// The order of these calls matters. Registration keeps it,
// EveryDataClassRegistersItsPublishedProperties compares by index, and DisplayText expects its
// parts in this sequence: Count, Title, Span, Any, Partner.
ZF_PUBLISHED(TEngineValues) {
    c.Property("Count", &TEngineValues::Count, &TEngineValues::Count);
    c.Property("Amount", &TEngineValues::Amount, &TEngineValues::Amount);
    c.Property("Big", &TEngineValues::Big, &TEngineValues::Big);
    c.Property("Title", &TEngineValues::Title, &TEngineValues::Title);
    c.Property("Letter", &TEngineValues::Letter, &TEngineValues::Letter);
    c.Property("Shade", &TEngineValues::Shade, &TEngineValues::Shade);
    c.Property("Shades", &TEngineValues::Shades, &TEngineValues::Shades);
    c.Property("Active", &TEngineValues::Active, &TEngineValues::Active);
    // Stamp and Span are both doubles in C++. Stamp carries a type name here, and tests narrow the
    // two further through DefineProp: Stamp to dtDate, Span to dtDuration.
    c.Property("Stamp", &TEngineValues::Stamp, &TEngineValues::Stamp).TypeName("TDateTime");
    c.Property("Span", &TEngineValues::Span, &TEngineValues::Span);
    c.Property("Any", &TEngineValues::Any, &TEngineValues::Any);
    c.Property("Notes", &TEngineValues::GetNotes, &TEngineValues::SetNotes);
    c.Property("Partner", &TEngineValues::Partner, &TEngineValues::Partner);
    // With a getter and no setter the property becomes read-only, which also locks it for editing.
    c.Property("Fixed", &TEngineValues::Fixed);
}
// These classes publish nothing themselves. Registration still gives them definitions for all the
// properties inherited from TEngineValues, separate from those of TEngineValues.
ZF_IMPLEMENT_CLASS(TEngineSubst)
ZF_IMPLEMENT_CLASS(TEngineValid)
ZF_IMPLEMENT_CLASS(TEngineShown)
ZF_IMPLEMENT_CLASS(TEngineShownEmpty)
ZF_IMPLEMENT_CLASS(TEngineDefaults)

namespace {

// Creating one object of the class; the object (or the model) is freed again at once.
struct DataClassCase {
    TClass cls;
    // Creation is put off until the loop runs it, so that registration happens right before the
    // definitions of that class are checked.
    std::function<void()> make;
};

// The arguments are captured by value, because the lambda runs after the table has been built. A
// nullptr is kept as std::nullptr_t and converts to whatever pointer type the constructor takes.
template <class T, class... A>
std::function<void()> Maker(A... args) {
    return [=] { Create<T>(args...)->Free(); };
}

} // namespace

TEST(PropEngine, EveryDataClassRegistersItsPublishedProperties) {
    const std::vector<DataClassCase> cases = {
        {TXOMObject::StaticClass(), Maker<TXOMObject>(nullptr)},
        {TcvElement::StaticClass(), Maker<TcvElement>(nullptr)},
        {TxomLogItem::StaticClass(), Maker<TxomLogItem>(nullptr)},
        {TModelClass::StaticClass(), Maker<TModelClass>(nullptr)},
        {TxomDiskSearchRec::StaticClass(), Maker<TxomDiskSearchRec>(nullptr)},
        {TXOMClass::StaticClass(), Maker<TXOMClass>(TXOMObject::StaticClass(), nullptr, std::string("list"))},
        {TcvElements::StaticClass(), Maker<TcvElements>(nullptr, std::string("elements"))},
        {TxomLogItems::StaticClass(), Maker<TxomLogItems>(nullptr, std::string("log"))},
        {TXOMModel::StaticClass(), Maker<TXOMModel>(nullptr)},
        {TcvElementModel::StaticClass(), Maker<TcvElementModel>(nullptr)},
        {TTestRecord::StaticClass(), Maker<TTestRecord>(nullptr)},
        {TTestItem::StaticClass(), Maker<TTestItem>(nullptr)},
        {TEngineValues::StaticClass(), Maker<TEngineValues>(nullptr)},
    };
    for (const DataClassCase& c : cases) {
        SCOPED_TRACE(c.cls->ClassName);
        // Has to come before PropList: creating the object is what registers the class, and the
        // definitions stay after the object is freed.
        c.make();
        const TOMPropList* list = PropEngine()->PropList(c.cls);
        ASSERT_NE(list, nullptr) << "creating an object registers its class";
        const TPropList& infos = GetPropList(c.cls);
        // Must be an ASSERT, since the loop below uses one index for both lists and would read
        // past the end of the shorter one if the sizes differed.
        ASSERT_EQ(list->size(), infos.size()) << "one definition per published property";
        for (size_t i = 0; i < infos.size(); ++i) {
            const TOMProp* p = (*list)[i];
            PPropInfo info = infos[i];
            SCOPED_TRACE(info->Name);
            EXPECT_EQ(p->PropName(), info->Name) << "in the order of the property information";
            EXPECT_EQ(p->PropClass(), c.cls);
            EXPECT_EQ(p->DisplayName(), info->Name);
            EXPECT_EQ(p->StorageName(), info->Name);
            EXPECT_EQ(p->TypeKind(), info->Kind);
            EXPECT_EQ(p->Info(), info) << "the rtl's information is the one source";
            EXPECT_EQ(p->ReadOnly(), !info->Writable());
            // Method properties are left out of this check; for the other kinds the edit lock
            // starts out equal to the read-only state.
            if (info->Kind != tkMethod) {
                EXPECT_EQ(p->EditLocked(), p->ReadOnly());
            }
            if (info->Kind == tkClass) {
                EXPECT_EQ(p->ObjectClass(), info->PropClass);
            }
            // Holds for enumerations too: registration does not fill in value names, which is why
            // a Null read from Shade has nothing to take in EnumerationNullTakesTheValueNames.
            EXPECT_TRUE(p->ValueNames()->Count() == 0);
            EXPECT_EQ(p->Group(), "Main");
            EXPECT_EQ(p->IntAttribute1(), -1);
        }
    }
}

TEST(PropEngine, DataTypesFromTheKinds) {
    auto obj = MakeOwned<TEngineValues>(nullptr);
    // Partner is expected as dtClass here, the type that follows from its kind.
    // ValuesReadAndWrittenByName later redefines it as dtXObject for the same class, so this test
    // belongs before that one.
    const std::vector<std::pair<std::string, TPropDataType>> cases = {
        {"Count", dtInteger}, {"Amount", dtFloat},  {"Big", dtInteger},   {"Title", dtString},
        {"Letter", dtChar},   {"Shade", dtEnum},    {"Shades", dtSet},    {"Active", dtBoolean},
        {"Any", dtVariant},   {"Notes", dtStringList}, {"Partner", dtClass},
    };
    for (const auto& [name, type] : cases) {
        SCOPED_TRACE(name);
        TOMProp* p = obj->Prop(name);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->DataType(), type);
    }
    EXPECT_EQ(obj->Prop("Active")->BaseDataType(), dtEnum) << "Boolean is an enumeration typed dtBoolean";
    EXPECT_TRUE(obj->Prop("Active")->IsBooleanEnum());
    EXPECT_TRUE(obj->Prop("Fixed")->ReadOnly());
    EXPECT_TRUE(obj->Prop("Fixed")->EditLocked());
    obj->Prop("Fixed")->SetEditLocked(false);
    EXPECT_TRUE(obj->Prop("Fixed")->EditLocked()) << "a read-only property stays locked";
    // The numbers are written out rather than computed from TTypeKind, so that reordering the
    // enumeration cannot change them unnoticed. tkObject is the one kind in the table that gives
    // 0.
    const std::vector<std::pair<TTypeKind, int>> classic = {
        {tkInteger, 1}, {tkChar, 2}, {tkEnumeration, 3}, {tkFloat, 4}, {tkSString, 5}, {tkSet, 6},
        {tkClass, 7},   {tkMethod, 8}, {tkWChar, 9},    {tkLString, 10}, {tkWString, 11}, {tkVariant, 12},
        {tkArray, 13},  {tkRecord, 14}, {tkInterface, 15}, {tkInt64, 16}, {tkDynArray, 17}, {tkObject, 0},
    };
    auto probe = MakeOwned<TOMProps>("probe");
    // A single definition without a class or property information behind it is enough, as the
    // number depends only on the kind that SetTypeKind puts in.
    TOMProp* p = probe->Add();
    for (const auto& [kind, number] : classic) {
        p->SetTypeKind(kind);
        EXPECT_EQ(p->ClassicTypeKind(), number) << GetEnumName(kind);
    }
}

TEST(PropEngine, ValuesReadAndWrittenByName) {
    auto obj = MakeOwned<TEngineValues>(nullptr);
    auto partner = MakeOwned<TXOMObject>(nullptr);
    // DefineProp on a published property gives its existing definition a more precise type. Both
    // changes apply to the class, not just to obj, and stay in force for later users of
    // TEngineValues.
    PropEngine()->DefineProp(obj.get(), "Stamp", true, dtDate);
    PropEngine()->DefineProp(obj.get(), "Partner", true, dtXObject);
    struct Case {
        std::string name;
        Variant written;
        std::string text; // GetValueText afterwards
    };
    // The rows run in order on one object, so each starts from what the row before left. An empty
    // value therefore follows a non-zero one: Count goes 42, then "" gives 0, and Shade goes from
    // esDark to esLight, which shows that the zero was really written. The value for Big,
    // 12345678901, does not fit in 32 bits and would be cut short by an int conversion on the way.
    const std::vector<Case> cases = {
        {"Count", Variant("42"), "42"},
        {"Count", Variant(""), "0"},          // empty writes the kind's zero
        {"Count", Null(), "0"},
        {"Amount", Variant(2.5), "2.5"},
        {"Amount", Unassigned(), "0"},
        {"Big", Variant("12345678901"), "12345678901"},
        {"Title", Variant("hello"), "hello"},
        {"Title", Null(), ""},
        {"Letter", Variant(113), "113"}, // chars travel as their ordinal, as in the runtime
        {"Shade", Variant("esDark"), "esDark"},
        {"Shade", Variant(""), "esLight"},    // an empty enumeration writes 0
        {"Shades", Variant("esLight,esDark"), "esLight,esDark"},
        {"Shades", Variant("[]"), "[]"},      // the empty set reads "[]"
        {"Active", Variant("True"), "True"},
        {"Active", Variant(""), "False"},
        {"Any", Variant("free"), "free"},
        {"Stamp", Variant(EncodeDate(2024, 2, 29)), DateToStr(EncodeDate(2024, 2, 29))},
        {"Stamp", Variant(0), ""},            // a zero date shows nothing
        {"Notes", Variant("one\ntwo"), "one\ntwo\n"},
        {"Partner", VarFromObject(partner.get()), VarToStr(VarFromObject(partner.get()))},
        {"Partner", Variant("not a number"), "0"}, // no integer text, no object
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + " <- " + VarToStr(c.written));
        TOMProp* p = obj->Prop(c.name);
        ASSERT_NE(p, nullptr);
        p->SetValue(nullptr, obj.get(), c.written);
        EXPECT_EQ(p->GetValueText(obj.get()), c.text);
    }
    // These are the effects of the last row for each property: Null for Count, "[]" for Shades,
    // two lines for Notes, and text that is no number for Partner. Adding or reordering rows can
    // change what is expected here.
    EXPECT_EQ(obj->Count, 0);
    EXPECT_EQ(obj->Shades, (Set<TEngineShade>{}));
    EXPECT_EQ(obj->Notes->Count(), 2);
    EXPECT_EQ(obj->Partner, nullptr);

    // Null in, by kind: numbers 0, the rest unchanged; a list-valued class reads "".
    TOMProp* count = obj->Prop("Count");
    EXPECT_EQ(count->ConvertReadValue(Null()).AsInteger(), 0);
    EXPECT_TRUE(VarIsNull(obj->Prop("Title")->ConvertReadValue(Null())));
    EXPECT_EQ(VarToStr(obj->Prop("Notes")->ConvertReadValue(Null())), "");
    // Reading and writing treat Null differently. Title keeps a Null when reading, as checked
    // above, but turns it into empty text when writing, while a variant property can store the
    // Null itself.
    EXPECT_TRUE(VarIsNull(obj->Prop("Any")->ConvertEmptyWriteValue(Null()))) << "a variant keeps its Null";
    EXPECT_EQ(VarToStr(obj->Prop("Title")->ConvertEmptyWriteValue(Null())), "");
    EXPECT_EQ(obj->Prop("Active")->ConvertEmptyWriteValue(Variant("")).AsBoolean(), false);

    // A definition outside any list gives no value text.
    TOMProp loose(nullptr);
    // Assign copies enough for the loose definition to read the object's field, so GetValue
    // returns 5. The text needs the owning list as well, so it stays empty.
    loose.Assign(count);
    obj->Count = 5;
    EXPECT_EQ(loose.GetValue(obj.get(), true).AsInteger(), 5);
    EXPECT_EQ(loose.GetValueText(obj.get()), "");
}

TEST(PropEngine, EnumerationNullTakesTheValueNames) {
    auto obj = MakeOwned<TEngineValues>(nullptr);
    TOMProp* shade = obj->Prop("Shade");
    EXPECT_TRUE(VarIsNull(shade->ConvertReadValue(Null()))) << "no value names, nothing to take";
    auto probe = MakeOwned<TOMProps>("probe");
    TOMProp* p = probe->Add();
    p->SetTypeKind(tkEnumeration);
    // With names present, a Null reads as the first of them, here "Low".
    p->ValueNames()->SetCommaText("Low,High");
    EXPECT_EQ(VarToStr(p->ConvertReadValue(Null())), "Low");
    // The same definition now counts as Boolean, and a Null reads as "False" although "True" comes
    // first. The Boolean rule therefore has to win over the rule of taking the first name.
    p->ValueNames()->SetCommaText("True,False");
    EXPECT_TRUE(p->IsBooleanEnum()) << "the names True, False make a Boolean";
    EXPECT_EQ(VarToStr(p->ConvertReadValue(Null())), "False");
    EXPECT_EQ(p->ConvertEmptyWriteValue(Null()).AsBoolean(), false);
}

TEST(PropEngine, Substitutions) {
    auto subs = MakeOwned<TSubstitutes>();
    // Entries keep the order in which they are added, so the checks below can refer to index 0 for
    // "1" to "A" and index 4 for "Case" to "upper".
    auto add = [&](const char* from, const char* to) {
        TSubstitute* s = subs->Add();
        s->SetFromValue(Variant(from));
        s->SetToValue(Variant(to));
    };
    add("1", "A");
    add("A", "B");
    add("x", "y");
    add("y", "x");
    add("Case", "upper");
    struct Case {
        const char* value;
        const char* substituted;
        const char* unsubstituted;
    };
    // Substitute follows FromValue to ToValue: "1" gives "A", then "B", which has no entry and
    // ends the chain. Unsubstitute walks back from "B" over "A" to "1". For "x" the five steps are
    // y, x, y, x, y, so both directions end at "y"; without the step limit the pair would loop
    // forever.
    const std::vector<Case> cases = {
        {"1", "B", "1"},     // chains are followed
        {"B", "B", "1"},
        {"x", "y", "y"},     // a cycle stops after five steps
        {"z", "z", "z"},     // no substitution: the default, the value itself
        {"case", "case", "case"}, // exact comparison
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // The second argument is what comes back when nothing matches. Passing the value itself
        // makes an unmatched value come back unchanged.
        EXPECT_EQ(VarToStr(subs->Substitute(Variant(c.value), Variant(c.value))), c.substituted);
        EXPECT_EQ(VarToStr(subs->Unsubstitute(Variant(c.value), Variant(c.value))), c.unsubstituted);
    }
    EXPECT_EQ(subs->FindFrom(Variant(1)), subs->Items(0)) << "values compare by their texts";
    EXPECT_EQ(subs->FindTo(Variant("upper")), subs->Items(4));
    EXPECT_EQ(subs->FindFrom(Variant("nothing")), nullptr);
    // Copies the contents of entry 1 into entry 0 and does not put the same object into the list
    // twice, so each entry keeps a single owner.
    subs->SetItems(0, subs->Items(1));
    EXPECT_EQ(VarToStr(subs->Items(0)->FromValue()), "A") << "the setter assigns";
}

TEST(PropEngine, DefinitionsSubstituteOnReadAndWrite) {
    auto obj = MakeOwned<TEngineSubst>(nullptr);
    TOMProp* count = obj->Prop("Count");
    TOMProp* shades = obj->Prop("Shades");
    TOMProp* title = obj->Prop("Title");
    EXPECT_EQ(count->Substitutes(), nullptr) << "made on the first substitution";
    count->AddSubstitute(Variant("0"), Variant("none"));
    count->AddSubstitute(Variant("0"), Variant("nothing"));
    EXPECT_EQ(count->Substitutes()->Count(), 1) << "the same FromValue is changed, not added";
    shades->AddSubstitute(Variant("esDark"), Variant("Dark"));
    title->AddSubstitute(Variant("-"), Variant("(untitled)"));

    EXPECT_EQ(count->GetValueText(obj.get()), "0") << "a number read is substituted only when it was Null";
    // Without an object the value read is Null. It becomes 0 for a number and then goes through
    // the substitutions, giving the second text, as that one replaced "none".
    EXPECT_EQ(count->GetValueText(nullptr), "nothing");
    // GetSubstitutedText substitutes the 0 that was really read, where GetValueText above left it
    // as "0". Use this one for text to be shown.
    EXPECT_EQ(count->GetSubstitutedText(obj.get()), "nothing");
    count->SetValue(nullptr, obj.get(), Variant("7"));
    EXPECT_EQ(count->GetSubstitutedText(obj.get()), "7");
    // Count holds 7 at this point, so the 0 below can come only from turning "nothing" back into
    // "0" before the conversion to a number.
    count->SetValue(nullptr, obj.get(), Variant("nothing"));
    EXPECT_EQ(obj->Count, 0) << "written values are unsubstituted";

    obj->Shades = {esLight, esDark};
    EXPECT_EQ(shades->GetValueText(obj.get()), "esLight,Dark") << "each set element is substituted";
    // The text is split into elements before unsubstituting: "Dark" becomes esDark, and esMedium
    // has no entry and passes unchanged. The order in the text does not matter for the resulting
    // set.
    shades->SetValue(nullptr, obj.get(), Variant("Dark,esMedium"));
    EXPECT_EQ(obj->Shades, (Set<TEngineShade>{esMedium, esDark}));

    obj->Title = "-";
    // Text is substituted on a plain read as well, unlike the number above.
    EXPECT_EQ(title->GetValueText(obj.get()), "(untitled)");
    EXPECT_EQ(title->GetSubstitutedText(obj.get()), "(untitled)");

    // A Boolean kept as an integer.
    TOMProp* flag = PropEngine()->DefineProp(obj.get(), "Big", true, dtBoolInt);
    // The published definition is changed in place; its type becomes dtBoolInt, and it gains the
    // default "0" and the options True and False. Writing "True" then stores 1 in the int64 field,
    // and a stored 0 is shown as "False".
    EXPECT_EQ(flag, obj->Prop("Big"));
    EXPECT_EQ(flag->DataType(), dtBoolInt);
    EXPECT_EQ(VarToStr(flag->DefaultValue()), "0");
    EXPECT_EQ(flag->Options()->CommaText(), "True,False");
    flag->SetValue(nullptr, obj.get(), Variant("True"));
    EXPECT_EQ(obj->Big, 1);
    EXPECT_EQ(flag->GetSubstitutedText(obj.get()), "True");
    obj->Big = 0;
    EXPECT_EQ(flag->GetSubstitutedText(obj.get()), "False");
}

TEST(PropEngine, OptionsAndAssign) {
    auto list = MakeOwned<TOptionList>();
    EXPECT_EQ(list->Add("True"), 0);
    // Add returns the index of the new entry, or -1 when the same text is already in the list,
    // which then stays as it was. That is why "true" gets index 1 next.
    EXPECT_EQ(list->Add("True"), -1);
    EXPECT_EQ(list->Add("true"), 1) << "exact comparison";
    EXPECT_TRUE(list->Flag());

    auto props = MakeOwned<TOMProps>("props");
    TOMProp* source = props->Add();
    source->SetTypeKind(tkInteger);
    source->SetPropName("Count");
    source->SetDisplayName("Number");
    source->AddSubstitute(Variant("0"), Variant("none"));
    source->AddOption("1");
    source->SetOptionsFlag(false);
    source->SetIntAttribute2(9);
    source->SetGroup("Extra");
    source->SetStep(Variant(5));
    source->SetRequired(true);
    source->ValueNames()->Add("name");
    TOMProp* copy = props->Add();
    // Given before the assignment, so that the check below can tell replaced options from merged
    // ones.
    copy->AddOption("old");
    copy->Assign(source);
    EXPECT_EQ(copy->PropName(), "Count");
    EXPECT_EQ(copy->DisplayName(), "Number");
    EXPECT_EQ(copy->DataType(), dtInteger);
    EXPECT_EQ(copy->IntAttribute2(), 9);
    EXPECT_EQ(copy->Group(), "Extra");
    EXPECT_EQ(copy->Step().AsInteger(), 5);
    EXPECT_TRUE(copy->Required());
    EXPECT_EQ(copy->Options()->CommaText(), "1") << "options are replaced";
    ASSERT_NE(copy->Substitutes(), nullptr);
    EXPECT_NE(copy->Substitutes(), source->Substitutes()) << "substitutions are copied, not shared";
    // Changed after the copy was made: the copy still answers "none", which proves that its
    // entries are independent and not just held in another list.
    source->AddSubstitute(Variant("0"), Variant("zero"));
    EXPECT_EQ(VarToStr(copy->Substitutes()->Substitute(Variant("0"), Variant("0"))), "none");
    EXPECT_EQ(copy->ValueNames()->Count(), 0) << "value names stay with the source";
    EXPECT_EQ(copy->BaseDataType(), dtUnknown) << "the base data type is not copied";
    EXPECT_TRUE(copy->GetOptionsFlag()) << "the options' flag is not copied";

    TOMProp* plain = props->Add();
    // The definition assigned from is new and has no substitutions, so plain must not end up with
    // an empty list of its own. nullptr keeps meaning that there are none.
    props->SetItems(plain->Index(), props->Add());
    EXPECT_EQ(plain->Substitutes(), nullptr);
    props->SetItems(plain->Index(), source);
    EXPECT_EQ(plain->DisplayName(), "Number") << "the list's setter assigns";
    copy->Assign(props->Add());
    EXPECT_EQ(copy->Substitutes(), nullptr) << "a source without substitutions clears them";
}

TEST(PropEngine, Validation) {
    auto obj = MakeOwned<TEngineValid>(nullptr);
    TOMProp* title = obj->Prop("Title");
    TOMProp* count = obj->Prop("Count");
    TOMProp* partner = obj->Prop("Partner");
    struct Case {
        TOMProp* prop;
        bool required;
        double minLength, maxLength;
        Variant minValue, maxValue;
        Variant value;
        std::string message; // "" for valid
    };
    // The columns follow the fields of Case. A maximum length of 0 sets no limit, and range limits
    // are inclusive, so 10 passes for 1 to 10. For an empty required text with a minimum length of
    // 3, the length message is reported, not the one for a required field. The five accented
    // letters pass a limit of 5 although they take ten bytes in UTF-8. Lengths are doubles: three
    // characters exceed 2.5.
    const std::vector<Case> cases = {
        {title, false, 0, 0, 0, -1, Variant(""), ""},
        {title, true, 0, 0, 0, -1, Variant(""), "Heading is a required field."},
        {title, true, 0, 0, 0, -1, Variant("x"), ""},
        {title, true, 3, 0, 0, -1, Variant(""), "Heading does not meet the minimum length of 3."},
        {title, false, 3, 0, 0, -1, Variant("abc"), ""},
        {title, false, 0, 5, 0, -1, Variant("abcdef"), "Heading exceeds the maximum length of 5."},
        {title, false, 0, 5, 0, -1, Variant("äöüéß"), ""}, // lengths count characters
        {title, false, 0, 2.5, 0, -1, Variant("abc"), "Heading exceeds the maximum length of 2.5."},
        {title, false, 0, 0, 1, 10, Variant("abc"), ""},  // no comparison, no range failure
        {count, false, 0, 0, 0, -1, Variant(-50), ""},    // the initial pair checks no range
        {count, false, 0, 0, 1, 10, Variant(0), "Number does not comply to the defined minimum value."},
        {count, false, 0, 0, 1, 10, Variant(11), "Number does not comply to the defined maximum value."},
        {count, false, 0, 0, 1, 10, Variant(10), ""},
        {count, true, 0, 0, 1, 10, Variant(0), "Number does not comply to the defined minimum value."},
        {count, true, 0, 0, 0, -1, Variant(0), ""}, // a zero is not empty
        {partner, true, 0, 0, 0, -1, Null(), "Partner is a required field."},
    };
    // Names that differ from the property names show that messages use the display name. Partner
    // keeps its default, which equals its property name.
    title->SetDisplayName("Heading");
    count->SetDisplayName("Number");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prop->PropName() + " = " + VarToStr(c.value));
        // All five rules are set for each row, because the definitions are shared between rows and
        // a limit from an earlier one would otherwise still apply.
        c.prop->SetRequired(c.required);
        c.prop->SetMinLength(c.minLength);
        c.prop->SetMaxLength(c.maxLength);
        c.prop->SetMinValue(c.minValue);
        c.prop->SetMaxValue(c.maxValue);
        c.prop->SetValue(nullptr, obj.get(), c.value);
        // Starts with text so that a valid row proves that IsValid empties the message, rather
        // than leaving it untouched. An empty expected message also stands for the result true.
        std::string message = "left over";
        EXPECT_EQ(c.prop->IsValid(obj.get(), message), c.message.empty());
        EXPECT_EQ(message, c.message);
    }
    auto other = MakeOwned<TXOMObject>(nullptr);
    // Partner is still required from the last row, which failed on Null. Setting an object is what
    // makes it pass now.
    partner->SetValue(nullptr, obj.get(), VarFromObject(other.get()));
    std::string message;
    EXPECT_TRUE(partner->Validate(obj.get(), message));
}

TEST(PropEngine, DefaultsAreAppliedToEmptySimpleValuesOnly) {
    auto obj = MakeOwned<TEngineDefaults>(nullptr);
    TOMProp* title = obj->Prop("Title");
    TOMProp* shade = obj->Prop("Shade");
    title->SetDefaultValue(Variant("untitled"));
    shade->SetDefaultValue(Variant("esMedium"));
    obj->Title = "kept";
    title->ApplyDefault(obj.get());
    EXPECT_EQ(obj->Title, "kept");
    obj->Title = "";
    title->ApplyDefault(obj.get());
    EXPECT_EQ(obj->Title, "untitled");
    // Set to a value that is neither the default nor ordinal 0. A text already filled in is kept,
    // as shown above, but this one is overwritten, so applying defaults to an enumeration replaces
    // a value chosen earlier.
    obj->Shade = esDark;
    shade->ApplyDefault(obj.get());
    EXPECT_EQ(obj->Shade, esMedium) << "an enumeration's default is always written";
    obj->Count = 0;
    obj->Prop("Count")->ApplyDefault(obj.get());
    EXPECT_EQ(obj->Count, 0) << "a Null default writes nothing";
}

TEST(PropEngine, ObjectValuesAreCopiedUnlessTheyAreReferences) {
    auto item = MakeOwned<TTestItem>(nullptr);
    auto part = MakeOwned<TTestPart>(nullptr);
    part->SetName("copied");
    // Remembered before the write, so that the comparison below shows that the item kept its own
    // part and received only the contents, such as the name.
    TTestPart* child = item->Child();
    item->Prop("Child")->SetValue(nullptr, item.get(), VarFromObject(part.get()));
    EXPECT_EQ(item->Child(), child) << "a persistent object takes a copy";
    EXPECT_EQ(child->Name(), "copied");
    // Ref holds no object yet, so it is written as a reference even without a reference type.
    item->Prop("Ref")->SetValue(nullptr, item.get(), VarFromObject(part.get()));
    EXPECT_EQ(item->Ref(), part.get());
    EXPECT_EQ(item->Prop("Ref")->GetValueText(item.get()), VarToStr(VarFromObject(part.get())));
}

TEST(PropEngine, EventHandlersByName) {
    auto item = MakeOwned<TTestItem>(nullptr);
    TOMProp* ping = item->Prop("OnPing");
    int calls = 0;
    // std::any remembers the exact type stored in it, so the lambda is turned into a TNotifyEvent
    // first; a bare lambda would be held under its own type. The handler refers to the local
    // counter and must not be called once this test has ended.
    ping->SetEventHandler(item.get(), std::any(TNotifyEvent([&](TObject*) { ++calls; })));
    ASSERT_TRUE(item->OnPing());
    item->OnPing()(nullptr);
    EXPECT_EQ(calls, 1);
    std::any handler = ping->GetEventHandler(item.get());
    EXPECT_TRUE(handler.has_value());
    // For a property of another kind the result is an empty std::any, not an exception, so callers
    // have to test has_value() before casting.
    EXPECT_FALSE(item->Prop("Caption")->GetEventHandler(item.get()).has_value()) << "only method properties";
}

namespace {

// A published class that is no data object: nothing registers it on creation.
class TEnginePlain : public TPersistent {
    ZF_CLASS(TEnginePlain, TPersistent)
public:
    int Width = 0;
};
class TEngineRace : public TEngineValues {
    ZF_CLASS(TEngineRace, TEngineValues)
public:
    using TEngineValues::TEngineValues;
};
class TEngineChurn : public TPersistent {
    ZF_CLASS(TEngineChurn, TPersistent)
public:
    int Width = 0;
};

} // namespace

ZF_PUBLISHED(TEnginePlain) { c.Property("Width", &TEnginePlain::Width, &TEnginePlain::Width); }
ZF_IMPLEMENT_CLASS(TEngineRace)
ZF_PUBLISHED(TEngineChurn) {
    c.Property("Width", &TEngineChurn::Width, &TEngineChurn::Width);
}

TEST(PropEngine, AClassDefinedOnDemandIsNeverRegisteredAgain) {
    auto plain = MakeOwned<TEnginePlain>();
    // The class is not registered yet, since creating a TPersistent does not do that. DefineProp
    // makes a list for it that holds Extra alone.
    TOMProp* extra = PropEngine()->DefineProp(plain.get(), "Extra", false, dtString);
    EXPECT_EQ(extra->DataType(), dtString);
    // The class now has a list, so it counts as registered and its published Width is not added.
    // To get the published properties, the class has to be removed first and then registered, as
    // done below.
    EXPECT_FALSE(PropertyRegistry()->RegisterClass(plain.get(), false));
    EXPECT_EQ(PropEngine()->PropCount(TEnginePlain::StaticClass()), 1);
    EXPECT_EQ(PropEngine()->FindObjectProp(plain.get(), "Width"), nullptr);
    EXPECT_TRUE(PropEngine()->RemoveClass(TEnginePlain::StaticClass()));
    EXPECT_FALSE(PropertyRegistry()->HasClass(TEnginePlain::StaticClass()));
    EXPECT_TRUE(PropertyRegistry()->RegisterClass(plain.get(), false));
    TOMProp* width = PropEngine()->FindObjectProp(plain.get(), "width");
    ASSERT_NE(width, nullptr);
    width->SetValue(nullptr, plain.get(), Variant(12));
    EXPECT_EQ(plain->Width, 12) << "any published class works, not only data objects";
}

TEST(PropEngine, ConcurrentRegistrationRegistersOnce) {
    std::vector<std::thread> threads;
    // Atomic because eight threads increment it without a lock. Each of them works on its own
    // object, so what they share is the class definitions and this counter.
    std::atomic<int> found{0};
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 20; ++i) {
                auto obj = MakeOwned<TEngineRace>(nullptr);
                if (PropEngine()->FindObjectProp(obj.get(), "Title")) ++found;
                obj->Prop("Count")->SetValue(nullptr, obj.get(), Variant(i));
                EXPECT_EQ(obj->Count, i);
            }
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(found, 8 * 20);
    // Equal to the number of published properties: a class registered twice by racing threads
    // would show as extra definitions.
    EXPECT_EQ(PropEngine()->PropCount(TEngineRace::StaticClass()),
              static_cast<int>(GetPropList(TEngineRace::StaticClass()).size()));
}

// A removed class leaves the class index to be rebuilt by the next look-up: one made on another thread
// while a class is registered must not rebuild it under the registration.
TEST(PropEngine, LookUpsOnOtherThreadsWhileAClassComesAndGoes) {
    auto churn = MakeOwned<TEngineChurn>();
    // Registers TEngineRace before the readers start, so their check cannot depend on an earlier
    // test having done it. That class is never removed here, hence nullptr is wrong at any moment.
    auto race = MakeOwned<TEngineRace>(nullptr);
    std::atomic<bool> done{false};
    std::vector<std::thread> readers;
    for (int t = 0; t < 3; ++t)
        readers.emplace_back([&] {
            while (!done)
                EXPECT_NE(PropEngine()->PropList(TEngineRace::StaticClass()), nullptr);
        });
    // No early return before the readers are stopped and joined.
    for (int i = 0; i < 3000 && !HasFailure(); ++i) {
        // On the first round the class may not be registered yet, so the result of the removal is
        // not checked. The registration that follows must succeed in every round, because the
        // class has just been removed.
        PropEngine()->RemoveClass(TEngineChurn::StaticClass());
        EXPECT_TRUE(PropertyRegistry()->RegisterClass(churn.get(), false));
    }
    // Must be reached on every path: the readers run until they see it, and destroying a
    // std::thread that has not been joined ends the program.
    done = true;
    for (auto& t : readers)
        t.join();
    // Each round ends with a registration, so the class is present again with Width alone, however
    // many rounds ran.
    EXPECT_EQ(PropEngine()->PropCount(TEngineChurn::StaticClass()), 1);
}

TEST(PropEngine, DurationText) {
    const int dhms = durDays | durHours | durMinutes | durSeconds;
    const int all = dhms | durYears | durMonths | durMilliseconds;
    const double oneSecond = 1.0 / 86400;
    struct Case {
        int parts;
        bool skipZero, shortNames;
        double duration;
        const char* text;
    };
    // The parts are flags, and a part not asked for is dropped, not carried over: 3.25 days in
    // hours alone gives 0.25 * 24 = 6, not 78. A day count of 70000 wraps to 70000 - 65536 = 4464.
    // When zeros are skipped and nothing is left, the long form gives "(none)" and the short form
    // "-"; otherwise the zeros are listed.
    const std::vector<Case> cases = {
        {durDays | durHours, true, false, 1.5, "1 day(s), 12 hour(s)"},
        {durDays | durHours, true, true, 1.5, "1 d, 12 h"},
        {dhms, true, false, 0, "(none)"},
        {dhms, true, true, 0, "-"},
        {dhms, false, false, 0, "0 day(s), 0 hour(s), 0 min(s), 0 sec(s)"},
        {all, false, true, 2 + 3 * oneSecond + 0.25 * oneSecond, "0 y, 0 m, 2 d, 0 h, 0 mi, 3 s, 250 ms"},
        {all, true, false, 90 * oneSecond, "1 min(s), 30 sec(s)"},
        {durHours, true, false, 3.25, "6 hour(s)"}, // only the parts asked for
        {durDays, false, false, 70000, "4464 day(s)"}, // days are a 16-bit count
        {0, true, false, 1, "(none)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DurationToText(c.parts, c.skipZero, c.shortNames, c.duration), c.text);
    }
}

TEST(PropEngine, DisplayText) {
    auto obj = MakeOwned<TEngineShown>(nullptr);
    // Of another class on purpose: display marks belong to the class, so a partner of class
    // TEngineShown would take on the marks set below and give more than "...".
    auto partner = MakeOwned<TEngineShownEmpty>(nullptr);
    partner->SetName("Ann");
    EXPECT_EQ(GetPropertiesText(TEngineShown::StaticClass(), obj.get(), "dflt"), "dflt") << "nothing marked";
    EXPECT_EQ(obj->EntryString(), "...");
    obj->Prop("Title")->SetInDisplayText(true);
    obj->Prop("Any")->SetInDisplayText(true);
    obj->Any = Variant("x");
    EXPECT_EQ(GetPropertiesText(TEngineShown::StaticClass(), obj.get(), "dflt"), "; x") << "empty parts keep "
                                                                                           "their separator";
    obj->Prop("Count")->SetInDisplayText(true);
    // Display text uses the substituted form, so a Count of 0 appears as "no items" even though it
    // was not Null.
    obj->Prop("Count")->AddSubstitute(Variant("0"), Variant("no items"));
    PropEngine()->DefineProp(obj.get(), "Span", true, dtDuration)->SetInDisplayText(true);
    obj->Prop("Partner")->SetInDisplayText(true);
    obj->Title = "T";
    obj->Span = 1.5;
    // In registration order, whatever the order of marking.
    EXPECT_EQ(obj->EntryString(), "no items; T; 1 day(s), 12 hour(s); x; (none)");
    // Before this, a partner of nullptr showed "(none)". Now its own display text is used, which
    // is "..." although it is named "Ann", because nothing is marked in its class.
    obj->Partner = partner.get();
    EXPECT_EQ(obj->EntryString(), "no items; T; 1 day(s), 12 hour(s); x; ...")
        << "a referenced data object gives its own display text";
    // An unregistered class without an object gives the default text here, where CheckClass throws
    // for the same class.
    EXPECT_EQ(GetPropertiesText(TNeverMade::StaticClass(), nullptr, "dflt"), "dflt");
}

} // namespace zf
