/*
 * Builds small element trees and checks how they look up, add, merge, sort, copy, stream and free
 * their elements. Elements hold a variant value, child elements, attributes, optional binary data
 * and pointer slots, and the trees come from NewElement, from AddProp, which returns the child so
 * that calls can be chained downwards, or from a model's list. Teardown is observed from outside:
 * TFreeProbe objects count when owned slots are freed, OnDestroyed callbacks record the state at
 * that moment, and object handles tell afterwards whether an element is gone. Counters and markers
 * must therefore outlive the trees that point to them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/element_tree.h"
#include "framework/stream_classes.h"
#include "framework/tests/element_test_helpers.h"
#include "rtl/lists.h"
#include "rtl/memory_stream.h"
#include "rtl/string_utils.h"

namespace zf {
namespace {

using elementtest::Bytes;
using elementtest::ChildNames;
using elementtest::NewElement;
using elementtest::SetBytes;

// A small object that tells when it is freed.
class TFreeProbe : public TObject {
    ZF_CLASS(TFreeProbe, TObject)
public:
    // Without a counter the probe is freed silently; with one, each destructor run adds one, so a
    // double free or a missed free shows in the number.
    explicit TFreeProbe(int* counter = nullptr) : FCounter(counter) {}
    ~TFreeProbe() override {
        if (FCounter) ++*FCounter;
    }

private:
    // Borrowed, not owned: the int must outlive the probe, so tests declare it ahead of the tree
    // that takes the probe.
    int* FCounter;
};

// An element of a class of its own, which counts its tear-downs.
class TCountedElement : public TcvElement {
    ZF_CLASS(TCountedElement, TcvElement)
public:
    explicit TCountedElement(TCollection* collection = nullptr) : TcvElement(collection) {}
    // Counts before handing on to the base class, whose teardown must still run for the element to
    // be released properly.
    void BeforeDestruction() override {
        ++TornDown;
        TcvElement::BeforeDestruction();
    }
    // Shared by all instances and not reset by the class, so a test has to set it to 0 before it
    // counts.
    static inline int TornDown = 0;
};

// Gives the names in list order. The cast is unchecked, so the list may hold nothing but
// TcvElement pointers.
std::vector<std::string> ListedNames(TList* list) {
    std::vector<std::string> names;
    for (int i = 0; i < list->Count(); ++i) names.push_back(static_cast<TcvElement*>(list->Items(i))->Name());
    return names;
}

} // namespace

ZF_IMPLEMENT_CLASS(TFreeProbe)
ZF_IMPLEMENT_CLASS(TCountedElement)

TEST(ElementTree, NewElementState) {
    auto e = NewElement();
    EXPECT_TRUE(VarIsEmpty(e->Value()));
    EXPECT_TRUE(e->TypedXML());
    EXPECT_TRUE(e->SaveWithHeader());
    EXPECT_TRUE(e->UTF8Encoded());
    EXPECT_FALSE(e->AllowDuplicates());
    EXPECT_FALSE(e->IsBinary());
    EXPECT_EQ(e->Count(), 0);
    // -1 means that there is no attribute list yet, while 0 means an existing but empty one. The
    // child count has no such difference here: it reads 0 from the start.
    EXPECT_EQ(e->AttrCount(), -1);
    // Lookups that must not make the lists.
    EXPECT_EQ(e->FindProp("x"), nullptr);
    EXPECT_EQ(e->FindAttr("x"), nullptr);
    EXPECT_EQ(e->IndexOfProp("x"), -1);
    EXPECT_EQ(e->IndexOfAttr("x"), -1);
    EXPECT_FALSE(e->DelAttr("x"));
    EXPECT_EQ(e->AttrCount(), -1);
    // GetAttr makes the attribute list.
    EXPECT_TRUE(VarIsEmpty(e->GetAttr("x")));
    EXPECT_EQ(e->AttrCount(), 0);
    // An unknown name gives -1 and, as the count below shows, adds no element.
    EXPECT_EQ(e->Elements()->IndexFor("nothing"), -1);
    EXPECT_EQ(e->Count(), 0);
}

TEST(ElementTree, PublishedCountsAreTheChildCounts) {
    auto e = NewElement();
    e->AddProp("a", 1);
    e->AddProp("b", 2);
    TClass cls = e->ClassType();
    // Reads through the published property information instead of the C++ getters, so this checks
    // what streaming or other property-driven code would see. Count and PropCount must both read
    // 2, and AttrCount must pass on the -1 of a missing list.
    EXPECT_EQ(GetOrdProp(e.get(), GetPropInfo(cls, "Count")), 2);
    EXPECT_EQ(GetOrdProp(e.get(), GetPropInfo(cls, "PropCount")), 2);
    EXPECT_EQ(GetOrdProp(e.get(), GetPropInfo(cls, "AttrCount")), -1);
}

TEST(ElementTree, DottedPathsFindButNeverCreate) {
    auto top = NewElement("top");
    TcvElement* a = top->AddProp("a", Unassigned());
    a->AddProp("b", 5);
    // The dotted name is taken one level at a time, ignoring case: "a" in top, then "b" in a. A
    // missing last step gives an empty value or null and leaves a with its one child.
    EXPECT_EQ(top->GetProp("a.b"), Variant(5));
    EXPECT_EQ(top->GetProp("A.B"), Variant(5));
    EXPECT_TRUE(VarIsEmpty(top->GetProp("a.c")));
    EXPECT_EQ(top->Elem("a.c"), nullptr);
    EXPECT_EQ(a->Count(), 1);

    // SetProp does not follow the path. It adds a second child of top whose whole name is "a.b",
    // and the b inside a keeps its 5.
    top->SetProp("a.b", 1);
    EXPECT_EQ(ChildNames(top.get()), (std::vector<std::string>{"a", "a.b"}));
    EXPECT_EQ(top->GetProp("a.b"), Variant(5)); // the literal child cannot be reached by name
    EXPECT_EQ(a->GetProp("b"), Variant(5));

    // DelProp does follow the path, so it removes b from a. The second call returns false although
    // top still has the child literally named "a.b".
    EXPECT_TRUE(top->DelProp("a.b"));
    EXPECT_EQ(a->Count(), 0);
    EXPECT_FALSE(top->DelProp("a.b"));
}

TEST(ElementTree, AddPropReusesUnlessDuplicatesAllowedAndChildrenInheritTwoFlags) {
    auto e = NewElement();
    e->AddProp("x", 1);
    // Names match without case, so this finds the first element and changes its value from 1 to 2.
    // The stored name keeps its first spelling, "x".
    e->AddProp("X", 2);
    EXPECT_EQ(e->Count(), 1);
    EXPECT_EQ(e->GetProp("x"), Variant(2));
    EXPECT_EQ(e->Elements()->FindNamed("X")->Name(), "x");

    auto d = NewElement();
    // All four flags are moved off their defaults before any child is added. A child takes
    // AllowDuplicates and TypedXML from its parent, while SaveWithHeader and UTF8Encoded start at
    // true again.
    d->SetAllowDuplicates(true);
    d->SetTypedXML(false);
    d->SetSaveWithHeader(false);
    d->SetUTF8Encoded(false);
    d->AddProp("x", 1);
    TcvElement* second = d->AddProp("x", 2);
    EXPECT_EQ(d->Count(), 2);
    EXPECT_EQ(d->GetProp("x"), Variant(1)); // the first of the name
    EXPECT_TRUE(second->AllowDuplicates());
    EXPECT_FALSE(second->TypedXML());
    EXPECT_TRUE(second->SaveWithHeader());
    EXPECT_TRUE(second->UTF8Encoded());
    // Attributes never repeat.
    d->SetAttr("k", 1);
    // Even with duplicates allowed for children, "K" lands on the existing attribute "k" and turns
    // its 1 into 2.
    d->AddAttr("K", 2);
    EXPECT_EQ(d->AttrCount(), 1);
    EXPECT_EQ(d->GetAttr("k"), Variant(2));
}

TEST(ElementTree, AttributesThroughPaths) {
    auto top = NewElement("top");
    // The true argument makes the missing levels, so this creates both "list" and the "item" in it
    // and returns the item.
    TcvElement* item = top->FindHierarchyDotProp("list.item", true);
    ASSERT_NE(item, nullptr);
    // The text before the bar is the path of an element and the text after it is the attribute's
    // name.
    top->SetPropAttr("list.item|id", "7");
    EXPECT_EQ(top->PropAttr("list.item|ID"), Variant("7"));
    EXPECT_TRUE(VarIsEmpty(top->PropAttr("list.item")));     // no bar
    EXPECT_TRUE(VarIsEmpty(top->PropAttr("list.none|id")));  // no element
    top->SetPropAttr("list.none|id", 1);                      // nothing happens
    // Still one child: setting an attribute through the missing path "list.none" did not create
    // that element.
    EXPECT_EQ(top->Elem("list")->Count(), 1);

    TcvElement* list = top->Elem("list");
    // Duplicates are still off here, so this gives back the existing item. Only after the flag is
    // set on the list does the next AddProp make a second one.
    TcvElement* other = list->AddProp("item", Unassigned());
    (void)other;
    list->SetAllowDuplicates(true);
    TcvElement* third = list->AddProp("item", Unassigned());
    third->SetAttr("id", "Eight");
    // Element name, attribute name and value are all compared without case, so "ITEM" and "eight"
    // find the item whose id is "Eight". FindElemWithAttrValue below is stricter about the value.
    EXPECT_EQ(list->PropAttrVal("ITEM|id=eight"), third);
    EXPECT_EQ(list->PropAttrVal("item|id=7"), item);
    EXPECT_EQ(list->PropAttrVal("item|id=9"), nullptr);
    EXPECT_EQ(list->PropAttrVal("item"), nullptr);
    EXPECT_EQ(list->FindElemWithAttrValue("id", "Eight"), third);
    EXPECT_EQ(list->FindElemWithAttrValue("id", "eight"), nullptr); // variant equality is exact on texts

    // Deleting ignores case too. It empties the attribute list but keeps it, hence a count of 0
    // and not -1.
    EXPECT_TRUE(third->DelAttr("ID"));
    EXPECT_EQ(third->AttrCount(), 0);
}

TEST(ElementTree, HierarchyLookups) {
    auto top = NewElement("top");
    // With false a missing step gives null, and nothing is made on the way, not even the first
    // level.
    EXPECT_EQ(top->FindHierarchyProp({"a", "b"}, false), nullptr);
    EXPECT_EQ(top->Count(), 0);
    TcvElement* b = top->FindHierarchyProp({"a", "b"}, true);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(top->FindHierarchyCSVProp("a,b", false), b);
    EXPECT_EQ(top->FindHierarchyCSVProp("a b", false), b);        // a blank separates too
    EXPECT_EQ(top->FindHierarchyDotProp("A.B", false), b);
    // Quotes around a step are stripped before the name is compared.
    EXPECT_EQ(top->FindHierarchyDotProp("\"a\".b", false), b);
    // The quotes keep "x y" together as one level; without them the blank would split it in two.
    TcvElement* spaced = top->FindHierarchyCSVProp("\"x y\",z", true);
    EXPECT_EQ(top->Elem("x y")->FindProp("z"), spaced);
    // An empty path has no step to take, so the result is the starting element itself.
    EXPECT_EQ(top->FindHierarchyProp({}, false), top.get());
}

TEST(ElementTree, SearchesOfTheList) {
    // top: a(1){ c("x") }, b("X"){ a(2) }
    auto top = NewElement("top");
    TcvElement* a = top->AddProp("a", 1);
    TcvElement* c = a->AddProp("c", "x");
    TcvElement* b = top->AddProp("b", "X");
    TcvElement* innerA = b->AddProp("a", 2);
    TcvElements* list = top->Elements();

    EXPECT_EQ(list->FindNamed("A"), a);
    // c sits below a, so a search of this level alone misses it, and the same search with true
    // finds it.
    EXPECT_EQ(list->FindNamed2("c", false), nullptr);
    EXPECT_EQ(list->FindNamed2("c", true), c);
    EXPECT_EQ(list->FindNamed2("a", true), a); // the level comes before the children
    EXPECT_TRUE(list->NameExists("B"));
    EXPECT_EQ(list->IndexOf("b"), 1);

    // FindValue ignores case and searches a subtree right after its element.
    EXPECT_EQ(list->FindValue("x", false), b);
    // The search meets a (1) first and then goes down into it, so c with "x" is found before b
    // with "X", which stands on the upper level.
    EXPECT_EQ(list->FindValue("x", true), c);
    EXPECT_EQ(list->FindValue(2, true), innerA);
    EXPECT_EQ(list->FindValue(Null(), true), nullptr);

    auto found = MakeOwned<TList>();
    // Collects both elements named "a", the one in top and the one inside b. Without a list to
    // fill, the call below returns false.
    EXPECT_TRUE(top->EnumElems("a", found.get(), true));
    EXPECT_EQ(found->Count(), 2);
    EXPECT_FALSE(top->EnumElems("a", nullptr, true));
    found->Clear();
    EXPECT_TRUE(top->EnumValues("x", found.get(), true)); // exact: "X" is not "x"
    EXPECT_EQ(ListedNames(found.get()), (std::vector<std::string>{"c"}));
    found->Clear();
    // What is collected is the parent, not the child with the value: b is listed because its child
    // a holds 2. The text "2" matches the integer 2.
    EXPECT_TRUE(top->EnumPropsWithPropValue("2", found.get(), true));
    EXPECT_EQ(ListedNames(found.get()), (std::vector<std::string>{"b"}));
    found->Clear();
    EXPECT_FALSE(c->EnumPropsWithPropValue("x", found.get(), true)); // no child list
}

TEST(ElementTree, NamesCompareAsAnsiSameText) {
    // The bracket and accent pairs guard against sloppy case folding: '[' and '{', like '@' and
    // '`', differ by 0x20 just as 'A' and 'a' do, so a comparison that merely ignores that bit
    // would wrongly match them. The empty name is included as well.
    const std::string names[] = {"a", "A", "ab", "aB", "a[", "A{", "a@", "A`", "", "\xc3\xa9t\xc3\xa9",
                                 "\xc3\x89T\xc3\x89", "k", "\xe2\x84\xaa", "\xcf\x83", "\xce\xa3", "x y"};
    // Each name is stored once and sought by every other and by itself. AnsiSameText is the
    // yardstick, so a faster comparison inside FindProp has to agree with it for every pair.
    for (const std::string& stored : names) {
        auto e = NewElement();
        e->AddProp(stored, 1);
        for (const std::string& sought : names)
            EXPECT_EQ(e->FindProp(sought) != nullptr, AnsiSameText(stored, sought))
                << stored << " / " << sought;
    }
}

TEST(ElementTree, EnumPropsWithAttrValueAddsEachMatchOnce) {
    auto top = NewElement("top");
    TcvElement* parent = top->AddProp("parent", Unassigned()); // no attributes of its own
    TcvElement* one = parent->AddProp("one", Unassigned());
    // Both attributes hold the sought value, yet the element must be listed once. "three" stays
    // out because "V" differs from "v" in case.
    one->SetAttr("k1", "v");
    one->SetAttr("k2", "v");
    TcvElement* two = parent->AddProp("two", Unassigned());
    two->SetAttr("k", "v");
    parent->AddProp("three", Unassigned())->SetAttr("k", "V");
    auto found = MakeOwned<TList>();
    EXPECT_TRUE(top->EnumPropsWithAttrValue("v", found.get(), true));
    EXPECT_EQ(ListedNames(found.get()), (std::vector<std::string>{"one", "two"}));
    found->Clear();
    // Without the descent only parent is looked at, and it has no attributes.
    EXPECT_FALSE(top->EnumPropsWithAttrValue("v", found.get(), false));
}

TEST(ElementTree, MergeByName) {
    // {a=1 {b=2}} into {a=0 {c=3}} gives {a=1 {c=3, b=2}}
    auto source = NewElement("s");
    source->AddProp("a", 1)->AddProp("b", 2);
    source->SetAttr("v", "new");
    auto target = NewElement("t");
    // The chained call puts c inside a. The merge changes the value of a from 0 to 1, keeps c,
    // appends b after it and leaves "keep" alone.
    target->AddProp("a", 0)->AddProp("c", 3);
    target->AddProp("keep", "k");
    target->Merge(source.get());
    EXPECT_EQ(ChildNames(target.get()), (std::vector<std::string>{"a", "keep"}));
    EXPECT_EQ(target->GetProp("a"), Variant(1));
    EXPECT_EQ(ChildNames(target->Elem("a")), (std::vector<std::string>{"c", "b"}));
    EXPECT_EQ(target->GetProp("a.b"), Variant(2));
    EXPECT_EQ(target->GetAttr("v"), Variant("new"));
    // Merging brings over children, values and attributes but not the name of the top element.
    EXPECT_EQ(target->Name(), "t");

    // Into an empty element: the whole subtree is copied; the source stays as it was.
    auto empty = NewElement("e");
    source->MergeTo(empty.get());
    EXPECT_EQ(empty->GetProp("a.b"), Variant(2));
    // Different pointers show that the merge made elements of its own and did not move or share
    // those of the source.
    EXPECT_NE(empty->Elem("a"), source->Elem("a"));
    EXPECT_EQ(source->Elem("a")->Count(), 1);

    // Duplicates of one name in the source all land on the first element of that name.
    auto dups = NewElement("d");
    dups->SetAllowDuplicates(true);
    dups->AddProp("x", 1);
    dups->AddProp("x", 2);
    auto into = NewElement("i");
    // The first x is created in the target; the second one finds it there and overwrites its
    // value, so the last value, 2, wins.
    into->Merge(dups.get());
    EXPECT_EQ(into->Count(), 1);
    EXPECT_EQ(into->GetProp("x"), Variant(2));
    // Null must be accepted in both directions without an exception.
    into->Merge(nullptr);
    dups->MergeTo(nullptr);
}

TEST(ElementTree, SortTexts) {
    struct Case {
        Variant value;
        std::string text;
    };
    // Sort texts let values be ordered by comparing strings. Numbers start with 1, or with 0 when
    // negative, so that negatives come first, and are then padded to a fixed width: 12 becomes "1"
    // and "000000012", -5 becomes "0" and "0000000-5". Int64 uses 16 places after the sign digit
    // instead of 9. Texts are filled with blanks to 254 characters, and false ("F") sorts ahead of
    // true ("T").
    const Case cases[] = {
        {Unassigned(), ""},
        {Null(), ""},
        {-5, "00000000-5"},
        {int16_t(12), "1000000012"},
        {1.5f, "1000000002"}, // to an integer, ties to even
        {int64_t(-3), "0" + std::string(14, '0') + "-3"},
        {2.25, "10000000000000002.0000000025000000"},
        {true, "T"},
        {false, "F"},
        {"ab", "ab" + std::string(252, ' ')},
    };
    for (const Case& c : cases) EXPECT_EQ(TcvElements::SortText(c.value), c.text) << VarToStr(c.value);
    // A text longer than its width is kept whole.
    std::string longText(300, 'q');
    EXPECT_EQ(TcvElements::SortText(longText), longText);
}

TEST(ElementTree, SortByOneAndByTwoProperties) {
    auto top = NewElement("top");
    TcvElements* list = top->Elements();
    struct Row {
        const char* name;
        int size;
    };
    // The sizes are all different, so a list of sizes is enough to identify the order of the rows.
    // The names repeat, once with another case, to make the second sort key matter.
    for (Row r : {Row{"b", 10}, Row{"a", -3}, Row{"B", 2}, Row{"a", 7}}) {
        TcvElement* e = list->Add();
        e->SetName("row");
        // This is a child called "Name", which the sort reads; the element's own name is "row" for
        // all of them.
        e->AddProp("Name", r.name);
        e->AddProp("Size", r.size);
    }
    auto sizes = [&] {
        std::vector<int> out;
        for (int i = 0; i < list->Count(); ++i) out.push_back(list->Items(i)->GetProp("Size").AsInteger());
        return out;
    };
    list->SortByProp("Size", false);
    EXPECT_EQ(sizes(), (std::vector<int>{-3, 2, 7, 10}));
    // The second argument turns the order round: false sorts upwards, true downwards.
    list->SortByProperties("Size", true);
    EXPECT_EQ(sizes(), (std::vector<int>{10, 7, 2, -3}));
    list->SortByProperties("Name,Size", false);
    EXPECT_EQ(sizes(), (std::vector<int>{-3, 7, 2, 10})); // a, a, then b and B by size
    // A value that has no sort text fails; the list lock is released (another sort works).
    list->Items(0)->AddProp("Size", VarArrayOf({1, 2}));
    EXPECT_ANY_THROW(list->SortByProp("Size", false));
    // Sorts by Name only, so the array left in Size is not read.
    list->SortByProp("Name", false);
}

TEST(ElementTree, ResetKeepsBinaryFlagsAndSlots) {
    auto e = NewElement("e");
    int marker = 0;
    // Only the address matters: slots set through SetData hold a plain pointer that the element
    // does not own.
    e->SetData(&marker);
    e->SetTypedXML(false);
    e->SetAllowDuplicates(true);
    SetBytes(e.get(), "abc");
    e->SetValue(3);
    e->AddProp("c", 1);
    e->SetAttr("a", 1);
    e->Reset();
    EXPECT_EQ(e->Name(), "");
    EXPECT_TRUE(VarIsEmpty(e->Value()));
    EXPECT_EQ(e->Count(), 0);
    // The attribute list was made by SetAttr and survives the reset empty, so the count is 0 and
    // not -1.
    EXPECT_EQ(e->AttrCount(), 0);
    EXPECT_EQ(Bytes(e.get()), "abc");
    EXPECT_EQ(e->Data(), &marker);
    EXPECT_FALSE(e->TypedXML());
    EXPECT_TRUE(e->AllowDuplicates());
    // Turning the flag off drops the binary stream, which Reset had kept. It has to come after the
    // check of the bytes.
    e->SetIsBinary(false);
    EXPECT_EQ(e->BinaryValue(), nullptr);
}

TEST(ElementTree, AssignCopiesTheWholeTreeButNotTheOwnedObjects) {
    int freed = 0;
    auto source = NewElement("src");
    source->SetValue(4.5);
    source->SetTypedXML(false);
    source->SetSaveWithHeader(false);
    source->AddProp("child", "c")->AddProp("grand", 7)->SetAttr("g", "1");
    source->SetAttr("at", true);
    // The length is passed because the data starts with a zero byte; built from the literal alone,
    // the string would be empty.
    SetBytes(source.get(), std::string("\0\1\2", 3));
    int marker = 0;
    source->SetData(&marker);
    source->SetData3(&freed);
    // The source owns this probe. The copy must not receive it, since two owners would free it
    // twice.
    source->SetOwnedData1(Create<TFreeProbe>(&freed));

    auto copy = NewElement("old");
    // A leftover child to show that Assign replaces the content, where Merge would keep it.
    copy->AddProp("gone", 1);
    copy->Assign(source.get());
    EXPECT_EQ(copy->Name(), "src");
    EXPECT_EQ(copy->Value(), Variant(4.5));
    EXPECT_FALSE(copy->TypedXML());
    EXPECT_FALSE(copy->SaveWithHeader());
    EXPECT_EQ(ChildNames(copy.get()), (std::vector<std::string>{"child"}));
    EXPECT_EQ(copy->GetProp("child.grand"), Variant(7));
    EXPECT_EQ(copy->Elem("child.grand")->GetAttr("g"), Variant("1"));
    EXPECT_NE(copy->Elem("child"), source->Elem("child"));
    EXPECT_EQ(copy->GetAttr("at"), Variant(true));
    EXPECT_EQ(Bytes(copy.get()), std::string("\0\1\2", 3));
    EXPECT_NE(copy->BinaryValue(), source->BinaryValue());
    EXPECT_EQ(copy->Data(), &marker);
    EXPECT_EQ(copy->Data3(), &freed);
    EXPECT_EQ(copy->OwnedData1(), nullptr);

    // Not binary on the source makes the target not binary; its empty slots empty the target's.
    auto plain = NewElement("p");
    // Fills a slot that is empty in the plain source, so that the check below shows the assignment
    // clearing it.
    copy->SetData2(copy.get());
    copy->Assign(plain.get());
    EXPECT_FALSE(copy->IsBinary());
    EXPECT_EQ(copy->Data(), nullptr);
    EXPECT_EQ(copy->Data2(), nullptr);
    EXPECT_FALSE(copy->DataIsObject(1));

    // The count reaches 1 only now: neither the copying nor the second Assign freed the probe, and
    // nobody else holds it.
    source.reset();
    EXPECT_EQ(freed, 1); // the owned object went with its element
}

TEST(ElementTree, DestructionFreesOwnedObjectsThenTellsAndLeavesTheList) {
    int freed = 0;
    auto top = NewElement("top");
    TcvElement* child = top->AddProp("child", 1);
    child->SetOwnedData1(Create<TFreeProbe>(&freed));
    child->SetOwnedData2(Create<TFreeProbe>(&freed));
    child->AddProp("grand", 2);
    std::vector<std::string> seen;
    // The callback notes how far the teardown has got. By then both owned objects are freed and
    // the grandchild is gone, but the name can still be read and the element still counts in its
    // parent's list.
    child->SetOnDestroyed([&](TcvElement* e) {
        seen.push_back(e->Name() + " freed=" + std::to_string(freed) + " children=" +
                       std::to_string(e->Count()) +
                       " inList=" + std::to_string(top->Count()));
    });
    EXPECT_TRUE(top->DelProp("child"));
    EXPECT_EQ(seen, (std::vector<std::string>{"child freed=2 children=0 inList=1"}));
    EXPECT_EQ(top->Count(), 0);
}

// Lists make plain elements themselves; they still count against the list's maximum and take its mark.
TEST(ElementTree, NewElementsJoinTheListAsItsOwnItemsDo) {
    auto top = NewElement("top");
    TcvElements* list = top->Elements();
    list->SetMarked(true);
    TcvElement* first = list->Add();
    EXPECT_EQ(first->ClassType(), TcvElement::StaticClass());
    EXPECT_EQ(first->Collection(), list);
    EXPECT_EQ(first->XOMClass(), list);
    EXPECT_TRUE(first->Marked());
    EXPECT_TRUE(first->TypedXML());
    EXPECT_EQ(first->AttrCount(), -1);
    // An element takes the list's mark when it joins, so clearing the mark here leaves the second
    // element unmarked.
    list->SetMarked(false);
    // First and second fill the list, so the next Add must fail with an exception and leave the
    // count at 2.
    list->SetMaxCount(2);
    EXPECT_FALSE(top->AddProp("second", 2)->Marked());
    try {
        list->Add();
        ADD_FAILURE() << "a full list took another element";
    } catch (const EXOMError& e) {
        EXPECT_EQ(e.ErrorNumber(), 100);
    }
    EXPECT_EQ(list->Count(), 2);
}

// Clearing frees plain elements without the list's per-item bookkeeping; whoever watches an element,
// anywhere in the tree, still hears of it as when each element is freed alone.
TEST(ElementTree, ClearingATreeStillTellsEveryWatcher) {
    int freed = 0;
    auto top = NewElement("top");
    TcvElement* a = top->AddProp("a", 1);
    a->SetOwnedData1(Create<TFreeProbe>(&freed));
    a->AddProp("a1", 2)->SetOwnedData2(Create<TFreeProbe>(&freed));
    TcvElement* b = top->AddProp("b", 3);
    b->AddProp("b1", 4);
    TcvElement* c = top->AddProp("c", 5);
    TcvElement* deep = c->AddProp("c1", 6)->AddProp("c2", 7);
    c->SetAttr("at", 8);
    std::vector<std::string> seen;
    b->SetOnDestroyed([&](TcvElement* e) {
        seen.push_back(e->Name() + " children=" + std::to_string(e->Count()) +
                       " inList=" + std::to_string(top->Count()) + " freed=" + std::to_string(freed));
    });
    deep->SetOnDestroyed([&](TcvElement* e) {
        seen.push_back(e->Name() + " value=" + VarToStr(e->Value()) + " inList=" + std::to_string(top->Count()));
    });
    // Handles are taken while the elements live. Unlike raw pointers they can be tried after the
    // clearing, and a handle of a freed object throws.
    const int64_t handleOfA = ObjectHandle(a);
    const int64_t handleOfDeep = ObjectHandle(deep);

    // Clearing runs backwards. c2 is told while c is still listed, so it sees 3. Then c leaves,
    // and b sees 2, with its own child b1 already gone. a and its child a1 own the two probes and
    // go last, so b still reads freed=0.
    top->Reset();
    // From the end of the list: c (and its watched grandchild) first, b while a is still there.
    EXPECT_EQ(seen, (std::vector<std::string>{"c2 value=7 inList=3", "b children=0 inList=2 freed=0"}));
    EXPECT_EQ(freed, 2);
    EXPECT_EQ(top->Count(), 0);
    EXPECT_EQ(top->AttrCount(), -1);
    EXPECT_THROW(ObjectFromHandle(handleOfA), EInvalidCast);
    EXPECT_THROW(ObjectFromHandle(handleOfDeep), EInvalidCast);

    // The emptied lists take new elements as before.
    top->AddProp("again", 9)->AddProp("inner", 10);
    EXPECT_EQ(top->GetProp("again.inner"), Variant(10));
    // Destroying the emptied top must not call the watchers again, so the two entries stay two.
    top.reset();
    EXPECT_EQ(seen.size(), 2u);
}

// A watcher deep in the last item may change the list being cleared (here it frees one sibling of that
// item and adds another at the end): the item still leaves, and clearing goes on to the end.
TEST(ElementTree, ClearingCopesWithAWatcherThatChangesTheList) {
    auto top = NewElement("top");
    top->SetAllowDuplicates(true);
    for (int i = 0; i < 5; ++i)
        top->AddProp("item", i);
    TcvElement* last = top->AddProp("last", 5);
    // The third of the five items, so freeing it shifts the position of everything behind it,
    // including the item being torn down.
    TcvElement* sibling = top->Elements()->Items(2);
    const int64_t handleOfLast = ObjectHandle(last);
    int64_t handleOfLate = 0;
    std::vector<int> countsSeen;
    // Runs while last is still in the list, hence the count of 6. Freeing the sibling gives 5 and
    // adding "late" gives 6 again, but now "late" stands behind last. Clearing therefore cannot
    // rely on an index or count taken before the teardown.
    last->AddProp("inner", 6)->SetOnDestroyed([&](TcvElement*) {
        countsSeen.push_back(top->Count());
        sibling->Free();
        TcvElement* late = top->AddProp("late", 7);
        late->AddProp("below", 8);
        handleOfLate = ObjectHandle(late);
    });
    top->Reset();
    EXPECT_EQ(countsSeen, std::vector<int>{6});
    EXPECT_EQ(top->Count(), 0);
    EXPECT_THROW(ObjectFromHandle(handleOfLast), EInvalidCast);
    // The element added in the middle of the clearing must be freed by the same Reset, along with
    // its child.
    EXPECT_THROW(ObjectFromHandle(handleOfLate), EInvalidCast);
    top->AddProp("again", 1);
    EXPECT_EQ(top->Count(), 1);
}

// With nothing watching, a whole tree goes in one pass: every element below, at any depth, in children and
// attributes, binary or holding a caller's object, is gone; an owned object below still goes with its element.
TEST(ElementTree, ClearingAnUnwatchedTreeFreesEveryElement) {
    for (bool owning : {false, true}) {
        SCOPED_TRACE(owning);
        int freed = 0;
        auto kept = NewElement("kept"); // a caller's object in a slot is not the tree's to free
        auto top = NewElement("top");
        // Needed for the 300 items of one name; otherwise AddProp would reuse the first.
        top->SetAllowDuplicates(true);
        std::vector<int64_t> handles;
        for (int i = 0; i < 300; ++i) {
            TcvElement* item = top->AddProp("item", i);
            item->SetAllowDuplicates(true);
            item->SetAttr("id", i);
            TcvElement* deep = item->AddProp("a", 1)->AddProp("b", 2);
            deep->SetData(kept.get());
            SetBytes(item->AddProp("bin", Unassigned()), "bytes");
            // Three handles per item cover the item itself, an element two levels below it and an
            // attribute, so leftovers at each of these places show up.
            handles.push_back(ObjectHandle(item));
            handles.push_back(ObjectHandle(deep));
            handles.push_back(ObjectHandle(item->AttrElem("id")));
        }
        // One owned object, deep inside the middle of the list, has to be noticed among 300 items:
        // its probe brings freed to 1, while the run without it stays at 0.
        if (owning) top->Elements()->Items(150)->Elem("a.b")->SetOwnedData1(Create<TFreeProbe>(&freed));
        top->Reset();
        EXPECT_EQ(top->Count(), 0);
        EXPECT_EQ(freed, owning ? 1 : 0);
        for (int64_t handle : handles) EXPECT_THROW(ObjectFromHandle(handle), EInvalidCast);
        EXPECT_EQ(kept->Name(), "kept");
        top->AddProp("again", 1)->AddProp("inner", 2);
        EXPECT_EQ(top->GetProp("again.inner"), Variant(2));
    }
}

// Where a list or an element has more to do when an item goes, clearing leaves that to it.
TEST(ElementTree, ClearingKeepsWhatListsAndElementsDoOnFreeing) {
    // An element class of its own tears down through its own code, its plain siblings around it too.
    TCountedElement::TornDown = 0;
    auto top = NewElement("top");
    top->AddProp("first", 1);
    // Created straight into the list, past AddProp, so it has no name and shows as "" between its
    // siblings. Its child is a plain element, so exactly one teardown is counted.
    auto* counted = Create<TCountedElement>(top->Elements());
    counted->AddProp("inner", 2);
    top->AddProp("last", 3)->AddProp("x", 4);
    EXPECT_EQ(ChildNames(top.get()), (std::vector<std::string>{"first", "", "last"}));
    top->Clear();
    EXPECT_EQ(TCountedElement::TornDown, 1);
    EXPECT_EQ(top->Count(), 0);

    // A model's list marks the model changed.
    auto model = MakeOwned<TcvElementModel>();
    model->Elements()->Add()->AddProp("v", 1);
    // Takes back the mark after the setup, so that a set mark afterwards can only come from Clear.
    model->SetModified(false);
    model->Elements()->Clear();
    EXPECT_TRUE(model->Modified());
    EXPECT_EQ(model->Elements()->Count(), 0);

    // A list indexed by UID forgets its items with them.
    auto holder = NewElement("holder");
    TcvElement* item = holder->AddProp("item", 1);
    // A copy, because the element that supplies it is freed before the last lookup.
    const std::string uid = item->UID();
    holder->Elements()->BeginUIDIndex();
    // Confirms that the lookup works while the index is on; otherwise the null after Clear would
    // prove nothing. The index is ended only after that second lookup, so it must have dropped the
    // item itself.
    ASSERT_EQ(holder->Elements()->FindUID(uid), item);
    holder->Elements()->Clear();
    EXPECT_EQ(holder->Elements()->FindUID(uid), nullptr);
    holder->Elements()->EndUIDIndex();
}

TEST(ElementTree, ComponentStreamKeepsValuesTypesBinaryAndSubtrees) {
    auto source = NewElement("root");
    // Text of an explicit type, so that the test can tell whether the type survives as well as the
    // characters.
    source->SetValue(Variant::FromText("wide", varOleStr));
    source->SetAllowDuplicates(true);
    source->AddProp("int", 640);
    // Too large for 32 bits, so it has to come back as an int64.
    source->AddProp("big", int64_t(1) << 40);
    source->AddProp("real", 2.5);
    source->AddProp("flag", false);
    source->AddProp("when", VarFromDateTime(45000.25));
    TcvElement* bin = source->AddProp("bin", Unassigned());
    std::string bytes;
    // Every byte value once, zero included, so that any text treatment of the binary data would
    // show.
    for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
    SetBytes(bin, bytes);
    // The second child named "int". It must stay a separate element, keep its place at the end and
    // bring its attribute along.
    source->AddProp("int", 2)->SetAttr("kind", "second");

    // Through a model's list, where the element's properties are stored under their own names.
    auto model = MakeOwned<TcvElementModel>();
    model->Elements()->Add()->Assign(source.get());
    auto stream = MakeOwned<TMemoryStream>();
    model->ToStream(stream.get(), false);
    // Writing leaves the position at the end, so the stream has to be rewound before it is read.
    stream->SetPosition(0);
    auto again = MakeOwned<TcvElementModel>();
    again->FromStream(stream.get(), false);
    ASSERT_EQ(again->Elements()->Count(), 1);
    TcvElement* loaded = again->Elements()->Items(0);

    EXPECT_EQ(loaded->Name(), "root");
    EXPECT_EQ(VarType(loaded->Value()), varOleStr);
    EXPECT_TRUE(loaded->AllowDuplicates());
    ASSERT_EQ(ChildNames(loaded),
              (std::vector<std::string>{"int", "big", "real", "flag", "when", "bin", "int"}));
    TcvElements* list = loaded->Elements();
    EXPECT_EQ(VarType(list->Items(0)->Value()), varInteger);
    EXPECT_EQ(list->Items(0)->Value(), Variant(640));
    EXPECT_EQ(VarType(list->Items(1)->Value()), varInt64);
    EXPECT_EQ(list->Items(2)->Value(), Variant(2.5));
    EXPECT_EQ(VarType(list->Items(3)->Value()), varBoolean);
    EXPECT_EQ(VarType(list->Items(4)->Value()), varDate);
    EXPECT_EQ(Bytes(list->Items(5)), bytes);
    EXPECT_FALSE(list->Items(0)->IsBinary()); // an empty "BinaryStream" leaves an element plain
    EXPECT_EQ(list->Items(6)->GetAttr("kind"), Variant("second"));
    // Saving the loaded model again must give a stream of the same size, a quick sign that the
    // round trip neither dropped nor added anything.
    auto restream = MakeOwned<TMemoryStream>();
    again->ToStream(restream.get(), false);
    EXPECT_EQ(restream->Size(), stream->Size());
}

TEST(ElementTree, ModelHoldsOneListThatStreams) {
    auto model = MakeOwned<TcvElementModel>();
    ASSERT_NE(model->Elements(), nullptr);
    // The model's list can also be reached by its registered name, and that must be the very same
    // object, not a second list.
    EXPECT_EQ(model->FindRegisteredClass("Elements"), model->Elements());
    TcvElement* e = model->Elements()->Add();
    e->SetName("setting");
    e->AddProp("v", 3);
    auto stream = MakeOwned<TMemoryStream>();
    model->ToStream(stream.get(), true);
    auto again = MakeOwned<TcvElementModel>();
    again->FromStream(stream.get(), true);
    ASSERT_EQ(again->Elements()->Count(), 1);
    EXPECT_EQ(again->Elements()->Items(0)->GetProp("v"), Variant(3));
}

} // namespace zf
