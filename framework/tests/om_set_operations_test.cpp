/*
 * Runs set operations on lists and relations and compares the outcome as text. The fixture turns
 * short layouts into lists it owns, an operation works on them, and Guids or Names flattens the
 * result into one string, so order and repeats are checked along with membership. Most tests are
 * tables of cases that build fresh lists per case, so what one case removes or adds can't reach
 * the next. Relation tests look objects up in one shared list of ends, and the identity walks also
 * need the links to have been read beforehand.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <vector>

#include "framework/om_service.h"
#include "framework/om_set_operations.h"
#include "framework/om_unit.h"

namespace zf {

namespace {

// Lists are written as their objects' GUIDs, one short word each ("a b c"); an object's Name is its GUID
// unless a list says "guid:name". Relations are written "s>t" or "s>t/t2" over one list of ends.
class OMSetOperations : public ::testing::Test {
protected:
    // Builds a list from words split at white space, so the empty default gives an empty list. The
    // fixture keeps ownership; callers use the returned pointer until the test ends and must not
    // free it.
    TOMClass* List(const std::string& layout = "") {
        FLists.push_back(MakeOwned<TOMClass>(TOMObject::StaticClass(), nullptr, ""));
        TOMClass* list = FLists.back().get();
        std::istringstream words(layout);
        for (std::string word; words >> word;) {
            TOMObject* obj = list->Add();
            // In "a:Ann" the colon is at 1, giving GUID "a" and name "Ann". Without a colon find
            // returns npos, and substr(0, npos) takes the whole word.
            size_t colon = word.find(':');
            obj->SetGUID(word.substr(0, colon));
            obj->SetName(colon == std::string::npos ? word : word.substr(colon + 1));
        }
        return list;
    }

    // The relations keep the GUIDs they get from Add, because the layout only describes their
    // ends. Tests therefore refer to a relation by its index.
    TOMClass* Relations(TOMClass* ends, const std::string& layout) {
        TOMClass* relations = List();
        // One list serves as source, target and second target, so the GUIDs at all three ends are
        // looked up in the same place.
        relations->DefineRelations(ends, ends, ends);
        std::istringstream words(layout);
        for (std::string word; words >> word;) {
            TOMObject* r = relations->Add();
            size_t arrow = word.find('>');
            size_t slash = word.find('/');
            r->SetSourceGUID(word.substr(0, arrow));
            // In "ann>bob/cid" the arrow is at 3 and the slash at 7, so the target is the 7 - 3 -
            // 1 = 3 characters "bob". Without a slash the count is npos and the rest of the word
            // is taken.
            r->SetTargetGUID(word.substr(arrow + 1, slash == std::string::npos ? std::string::npos : slash - arrow - 1));
            // A relation written without a slash has no second target set at all, which the tests
            // use as the missing link.
            if (slash != std::string::npos) r->SetTarget2GUID(word.substr(slash + 1));
        }
        return relations;
    }

    // Joins with single blanks and no trailing one, so an empty list gives "" and can be compared
    // with an empty expectation.
    static std::string Guids(TOMClass* list) {
        std::string text;
        for (int i = 0; i < list->Count(); ++i) text += (i ? " " : "") + list->Items(i)->GUID();
        return text;
    }
    // Empty names still get their separator: two nameless objects give " ", which the Hide test
    // relies on.
    static std::string Names(TOMClass* list) {
        std::string text;
        for (int i = 0; i < list->Count(); ++i) text += (i ? " " : "") + list->Items(i)->Name();
        return text;
    }
    // Reads every link of every relation so that the identity walks can see them.
    static void ResolveAll(TOMClass* relations) {
        for (int i = 0; i < relations->Count(); ++i) {
            // The results are dropped on purpose; the calls are made for what reading a link
            // leaves behind in the relation.
            relations->Items(i)->Source();
            relations->Items(i)->Target();
            relations->Items(i)->Target2();
        }
    }

private:
    // Growing the vector moves the owners, not the lists, so pointers handed out by earlier List
    // calls stay valid.
    std::vector<Owned<TOMClass>> FLists;
};

} // namespace

TEST_F(OMSetOperations, CombiningListsByGUID) {
    // Each case works on lists a and b and an empty list out, and gives back the list to look at.
    using Run = std::function<TOMClass*(TOMClass* a, TOMClass* b, TOMClass* out)>;
    // Adapts an operation that writes to its third list. A function pointer takes the free
    // functions directly and also lambdas without captures, which wrap the calls with other
    // parameters.
    auto intoOut = [](void (*op)(TOMClass*, TOMClass*, TOMClass*)) -> Run {
        return [op](TOMClass* a, TOMClass* b, TOMClass* out) {
            op(a, b, out);
            return out;
        };
    };
    struct Case {
        const char* what;
        Run run;
        const char* a;
        const char* b;
        const char* expected;
    };
    // Results follow the order of a, except for Reveal, which follows its hidden list: "d x b"
    // gives "d b", with x dropped because a has no such object. Intersection of "a b c d" with "d
    // e b" gives "b d". A start object that isn't in the copied list leads to a full copy, while
    // starting at Items(2) of "a b c d" gives "c d".
    const Case cases[] = {
        {"Minus", intoOut(Minus), "a b c d", "b d e", "a c"},
        {"Minus of empty B", intoOut(Minus), "a b", "", "a b"},
        {"Minus of empty A", intoOut(Minus), "", "a", ""},
        {"Outersection", intoOut([](TOMClass* a, TOMClass* b, TOMClass* out) { OMService->Outersection(a, b, out); }),
         "a b c d", "b d e", "a c"},
        {"Intersection", intoOut(Intersection), "a b c d", "d e b", "b d"},
        {"Intersection with empty B", intoOut(Intersection), "a b", "", ""},
        {"Intersection keeps A's duplicates", intoOut(Intersection), "a b a", "a", "a a"},
        {"Reveal in hidden order", intoOut(Reveal), "a b c d", "d x b", "d b"},
        {"OMCopy", intoOut([](TOMClass* a, TOMClass*, TOMClass* out) { OMCopy(a, out); }), "a b c", "", "a b c"},
        {"OMCopy from the third",
         intoOut([](TOMClass* a, TOMClass*, TOMClass* out) { OMService->Copy(a, out, a->Items(2)); }), "a b c d",
         "", "c d"},
        {"OMCopy from an object of another list",
         intoOut([](TOMClass* a, TOMClass* b, TOMClass* out) { OMCopy(a, out, b->Items(1)); }), "a b", "x y", "a b"},
        {"FindGUID", intoOut([](TOMClass* a, TOMClass*, TOMClass* out) { FindGUID(a, "b", out); }), "a b c b", "",
         "b b"},
        {"FindName is case-sensitive",
         intoOut([](TOMClass* a, TOMClass*, TOMClass* out) { OMService->FindName(a, "Ann", out); }),
         "a:Ann b:ann c:Ann", "", "a c"},
        {"RemoveDuplicates into a list",
         [](TOMClass* a, TOMClass* b, TOMClass*) {
             // What b already holds counts as seen: starting from "c", the walk over "a b a c b"
             // appends a and b once and skips c, giving "c a b".
             RemoveDuplicates(a, b);
             return b;
         },
         "a b a c b", "c", "c a b"},
        {"RemoveDuplicates into a list leaves the list",
         [](TOMClass* a, TOMClass* b, TOMClass*) {
             // Gives back a instead of b, to show that with a target list the source keeps its
             // duplicates.
             RemoveDuplicates(a, b);
             return a;
         },
         "a b a c b", "c", "a b a c b"},
        {"Move appends in order",
         [](TOMClass* a, TOMClass* b, TOMClass*) {
             // The x already in b has to stay in front, so the moved objects are appended and keep
             // their order.
             Move(a, b);
             return b;
         },
         "a b c", "x", "x a b c"},
    };
    for (const Case& c : cases) {
        TOMClass* a = List(c.a);
        TOMClass* b = List(c.b);
        TOMClass* out = List();
        // The label is printed on failure, since cases share this one line.
        EXPECT_EQ(Guids(c.run(a, b, out)), c.expected) << c.what;
    }
}

TEST_F(OMSetOperations, CopiesAreNewObjectsWithTheSameContent) {
    TOMClass* a = List("a:Ann b:Bob");
    TOMClass* out = List();
    OMCopy(a, out);
    ASSERT_EQ(out->Count(), 2);
    // A different address with the same name tells a real copy from a shared object.
    EXPECT_NE(out->Items(0), a->Items(0));
    EXPECT_EQ(Names(out), "Ann Bob");
    // Original leads from the copy back to the object it was made from.
    EXPECT_EQ(out->Items(0)->Original(), a->Items(0));
    // Copying a list into itself copies what it held when the copy began.
    OMCopy(a, a);
    // The list grows from two to four while being its own source; a copy that followed the growing
    // count would not come to an end.
    EXPECT_EQ(Guids(a), "a b a b");
}

// Passes null for one list at a time. The list a often stands in for the result as well, so a
// stray write or removal would show in the final comparison.
TEST_F(OMSetOperations, MissingListsDoNothing) {
    TOMClass* a = List("a b");
    Minus(a, nullptr, List());
    // Here a is both the second operand and the result, so even clearing the result before the
    // null check would be noticed.
    Minus(nullptr, a, a);
    Intersection(a, a, nullptr);
    Reveal(a, nullptr, a);
    OMCopy(nullptr, a);
    OMCopy(a, nullptr);
    Hide(a, nullptr);
    FindGUID(nullptr, "a", a);
    Move(nullptr, a);
    FilterOnName(nullptr, "a");
    TargetsOfSource(nullptr, a->Items(0), a, true);
    TargetsOfSource(a, a->Items(0), nullptr, true);
    FindDefined(a, nullptr, nullptr, nullptr);
    // A missing source is no wildcard here: the answer is null, not the first relation that fits
    // the target.
    EXPECT_EQ(FindFirstDefined(a, nullptr, a->Items(0)), nullptr);
    EXPECT_FALSE(TargetExist(nullptr, a->Items(0)));
    EXPECT_EQ(Guids(a), "a b");
}

// Checks what stays in the list and also that what left it was destroyed, not merely unlinked.
TEST_F(OMSetOperations, RemovingObjects) {
    struct Case {
        const char* what;
        std::function<void(TOMClass* list)> run;
        const char* list;
        const char* expected;
    };
    // Removing duplicates keeps the first of each: "a b a c b" becomes "a b c" and two objects are
    // freed. FilterOnName keeps exact matches, so with "x" the object named "X" goes too. Moving a
    // list into itself must free nothing.
    const Case cases[] = {
        {"RemoveDuplicates in place", [](TOMClass* l) { RemoveDuplicates(l, nullptr); }, "a b a c b", "a b c"},
        {"RemoveDuplicates in place, all the same", [](TOMClass* l) { RemoveDuplicates(l, nullptr); }, "a a a",
         "a"},
        {"Move to none", [](TOMClass* l) { Move(l, nullptr); }, "a b c", ""},
        {"Move to the trash bin", [](TOMClass* l) { OMService->Move(l, TrashBin); }, "a b c", ""},
        {"Move into itself", [](TOMClass* l) { Move(l, l); }, "a b c", "a b c"},
        {"FilterOnName", [](TOMClass* l) { FilterOnName(l, "x"); }, "a:x b:y c:x d:X", "a c"},
        {"FilterBeforeTime 0.0", [](TOMClass* l) { FilterBeforeTime(l, 0.0); }, "a b", ""},
        {"FilterBeforeTime -1.0", [](TOMClass* l) { FilterBeforeTime(l, -1.0); }, "a b", "a b"},
    };
    for (const Case& c : cases) {
        TOMClass* list = List(c.list);
        int freed = 0;
        // Counts destructions through a handler on each object, which refers to the local counter.
        for (int i = 0; i < list->Count(); ++i) list->Items(i)->SetOnDestroy([&](TObject*) { ++freed; });
        // Taken before the run because the list shrinks during it; the difference is the number of
        // objects that must have been freed.
        const int before = list->Count();
        c.run(list);
        EXPECT_EQ(Guids(list), c.expected) << c.what;
        EXPECT_EQ(freed, before - list->Count()) << c.what;
        // Moving to the bin frees the objects at once, so nothing may be left waiting in it.
        EXPECT_EQ(TrashBin->Count(), 0) << c.what;
        // The survivors live as long as the fixture, longer than this local counter, so a handler
        // left in place would write to a variable that is gone.
        for (int i = 0; i < list->Count(); ++i) list->Items(i)->SetOnDestroy(nullptr); // freed counts no more
    }
}

TEST_F(OMSetOperations, HideMakesEntriesThatRevealFindsAgain) {
    TOMClass* real = List("a:Ann b:Bob");
    TOMClass* hidden = List();
    Hide(real, hidden);
    ASSERT_EQ(Guids(hidden), "a b");
    // The single blank is the separator between two empty names: hidden entries keep the GUID but
    // not the name.
    EXPECT_EQ(Names(hidden), " ");
    // The hidden entry still points to its real object.
    EXPECT_EQ(hidden->Items(1)->Original(), real->Items(1));
    TOMClass* revealed = List();
    OMService->Reveal(real, hidden, revealed);
    // The names can only have come from the real list, since the hidden entries have none.
    EXPECT_EQ(Names(revealed), "Ann Bob");
}

TEST_F(OMSetOperations, FollowingLinks) {
    TOMClass* people = List("ann bob cid");
    // The second relation has no second target, and "zed" in the last one names nobody in people.
    // Both gaps matter only to the second-target operations.
    TOMClass* memberships = Relations(people, "ann>bob/cid bob>cid cid>ann/ann cid>bob/zed");
    struct Case {
        const char* what;
        void (*run)(TOMClass*, TOMClass*);
        const char* expected;
    };
    // The plain forms give one entry per relation that has the link, so cid, the source of two
    // relations, appears twice. The Unique forms keep the first occurrence: targets "bob cid ann
    // bob" become "bob cid ann".
    const Case cases[] = {
        {"Sources", Sources, "ann bob cid cid"},
        {"Targets", Targets, "bob cid ann bob"},
        {"Targets2 passes over missing and dangling links", Targets2, "cid ann"},
        {"UniqueTargets", UniqueTargets, "bob cid ann"},
        {"UniqueSources", UniqueSources, "ann bob cid"},
        {"UniqueTarget2s", UniqueTarget2s, "cid ann"},
    };
    for (const Case& c : cases) {
        TOMClass* out = List();
        c.run(memberships, out);
        EXPECT_EQ(Guids(out), c.expected) << c.what;
    }
    // The linked objects stay where they are; the result holds copies.
    EXPECT_EQ(people->Count(), 3);
    TOMClass* out = List();
    Sources(memberships, out);
    EXPECT_NE(out->Items(0), people->Items(0));
    // The copy can be traced back to the person it was made from.
    EXPECT_EQ(out->Items(0)->Original(), people->Items(0));
}

TEST_F(OMSetOperations, SwappedCopiesExchangeTwoLinks) {
    TOMClass* people = List("ann bob cid");
    TOMClass* memberships = Relations(people, "ann>bob/cid");
    TOMObject* r = memberships->Items(0);
    struct Case {
        const char* what;
        void (*run)(TOMClass*, TOMClass*);
        const char* source;
        const char* target;
        const char* target2;
    };
    // Starting from ann>bob/cid, SwapSourceTarget gives bob>ann/cid. In each case the link that
    // isn't named in the operation stays as it was.
    const Case cases[] = {
        {"SwapSourceTarget", SwapSourceTarget, "bob", "ann", "cid"},
        {"SwapSourceTarget2", SwapSourceTarget2, "cid", "bob", "ann"},
        {"SwapTargetTarget2", SwapTargetTarget2, "ann", "cid", "bob"},
    };
    for (const Case& c : cases) {
        TOMClass* out = List(); // no relation lists: the copies live on their cached objects
        c.run(memberships, out);
        ASSERT_EQ(out->Count(), 1) << c.what;
        TOMObject* copy = out->Items(0);
        // The swapped relation is a copy that keeps the GUID of the relation it came from.
        EXPECT_EQ(copy->GUID(), r->GUID()) << c.what;
        EXPECT_EQ(copy->SourceGUID(), c.source) << c.what;
        EXPECT_EQ(copy->TargetGUID(), c.target) << c.what;
        EXPECT_EQ(copy->Target2GUID(), c.target2) << c.what;
        // Checked first because two null pointers would compare equal in the lines below and hide
        // a lost link.
        ASSERT_NE(copy->Source(), nullptr) << c.what;
        EXPECT_EQ(copy->Source(), people->FindItem(c.source)) << c.what;
        EXPECT_EQ(copy->Target(), people->FindItem(c.target)) << c.what;
        EXPECT_EQ(copy->Target2(), people->FindItem(c.target2)) << c.what;
    }
    // The swap happens in the copy; the relation it was read from keeps its ends.
    EXPECT_EQ(r->SourceGUID(), "ann");
}

TEST_F(OMSetOperations, WalkingRelations) {
    using Walk = void (*)(TOMClass*, TOMObject*, TOMClass*, bool);
    struct Case {
        const char* what;
        Walk walk;
        const char* relations;
        const char* start;
        bool recursive;
        const char* expected;
    };
    // The recursive walk goes depth first in relation order. From a it lists b, then d and e below
    // it, then c and d again, giving "b d e c d": an object reached twice is listed twice, but its
    // own relations are not followed a second time, so e appears once. This also ends cycles,
    // where the start itself is listed when the walk comes back to it: a>b b>c c>a gives "b c a".
    // A dangling target is skipped and the walk goes on.
    const Case cases[] = {
        {"TargetsOfSource", TargetsOfSource, "a>b a>c b>d c>d d>e", "a", false, "b c"},
        {"TargetsOfSource, recursive", TargetsOfSource, "a>b a>c b>d c>d d>e", "a", true, "b d e c d"},
        {"SourcesOfTarget", SourcesOfTarget, "a>b a>c b>d c>d d>e", "d", false, "b c"},
        {"SourcesOfTarget, recursive", SourcesOfTarget, "a>b a>c b>d c>d d>e", "d", true, "b a c a"},
        {"TargetsOfSource, cycle", TargetsOfSource, "a>b b>c c>a", "a", true, "b c a"},
        {"SourcesOfTarget, cycle", SourcesOfTarget, "a>b b>c c>a", "a", true, "c b a"},
        {"TargetsOfSource, self loop", TargetsOfSource, "a>a", "a", true, "a"},
        {"Targets2OfTarget", Targets2OfTarget, "s>a/b s>b/c s>c/d", "a", false, "b"},
        {"Targets2OfTarget, recursive", Targets2OfTarget, "s>a/b s>b/c s>c/d", "a", true, "b c d"},
        {"Targets2OfTarget, cycle", Targets2OfTarget, "s>a/b s>b/a", "a", true, "b a"},
        {"TargetsOfTarget2, recursive", TargetsOfTarget2, "s>a/b s>b/c s>c/d", "d", true, "c b a"},
        {"TargetsOfSource, dangling target", TargetsOfSource, "a>zz a>b", "a", true, "b"},
    };
    for (const Case& c : cases) {
        // Holds all ends used in the table except zz, which is left out to make a dangling target.
        TOMClass* ends = List("a b c d e s");
        TOMClass* relations = Relations(ends, c.relations);
        TOMClass* result = List();
        c.walk(relations, ends->FindItem(c.start), result, c.recursive);
        EXPECT_EQ(Guids(result), c.expected) << c.what;
    }
}

TEST_F(OMSetOperations, IdentityWalksSeeOnlyResolvedLinks) {
    TOMClass* ends = List("a b c x");
    TOMClass* relations = Relations(ends, "a>x/b b>x/c c>x/a");
    TOMObject* a = ends->FindItem("a");
    TOMObject* c = ends->FindItem("c");

    TOMClass* given = List();
    // A result list that is passed in is also the return value, even when nothing was found.
    EXPECT_EQ(Targets2OfSource(relations, a, true, given), given);
    EXPECT_EQ(Guids(given), ""); // no Source was read yet

    // Same relations as before; from here on the links have been read and the walks can compare
    // objects.
    ResolveAll(relations);
    struct Case {
        const char* what;
        TOMClass* (*walk)(TOMClass*, TOMObject*, bool, TOMClass*);
        TOMObject* start;
        bool recursive;
        const char* expected;
    };
    // Along a>x/b b>x/c c>x/a the walk from a gives b, c and then a itself. Backwards from c it
    // gives b, a and c.
    const Case cases[] = {
        {"Targets2OfSource", Targets2OfSource, a, false, "b"},
        {"Targets2OfSource, cycle", Targets2OfSource, a, true, "b c a"},
        {"SourcesOfTarget2, cycle", SourcesOfTarget2, c, true, "b a c"},
    };
    for (const Case& k : cases) {
        // With no result list passed in, the walk makes one and the caller owns it, so it is put
        // in an Owned here.
        Owned<TOMClass> made(k.walk(relations, k.start, k.recursive, nullptr));
        ASSERT_NE(made, nullptr) << k.what;
        EXPECT_EQ(made->ItemClass(), TOMObject::StaticClass());
        EXPECT_EQ(made->Name(), "");
        EXPECT_EQ(Guids(made.get()), k.expected) << k.what;
    }
    // Without a SourceClass nothing happens.
    TOMClass* bare = List("r");
    // Define sets the ends directly, but the list was given no relation lists.
    bare->Items(0)->Define(a, nullptr, c);
    // The answer is null and not an empty list, so callers that pass no result must check for it.
    EXPECT_EQ(Targets2OfSource(bare, a, false, nullptr), nullptr);
}

TEST_F(OMSetOperations, FindingRelations) {
    TOMClass* ends = List("a b c d");
    TOMClass* relations = Relations(ends, "a>b a>b/c a>c/d b>b/c");
    TOMObject* a = ends->FindItem("a");
    TOMObject* b = ends->FindItem("b");
    TOMObject* c = ends->FindItem("c");
    TOMObject* d = ends->FindItem("d");

    EXPECT_EQ(FindFirstDefined(relations, a, b), relations->Items(0));
    EXPECT_EQ(FindFirstDefined(relations, a, b, c), relations->Items(1));
    // a>c exists but its second target is d, so asking for c as second target finds nothing.
    EXPECT_EQ(FindFirstDefined(relations, a, c, c), nullptr);
    // Direction counts: a>b doesn't answer a search from b to a.
    EXPECT_EQ(FindFirstDefined(relations, b, a), nullptr);
    EXPECT_TRUE(TargetExist(relations, b));
    // d occurs only as a second target, which doesn't count as a target.
    EXPECT_FALSE(TargetExist(relations, d));

    struct Case {
        const char* what;
        TOMObject* source;
        TOMObject* target;
        TOMObject* target2;
        const char* sourceGUID;
        const char* targetGUID;
        const char* target2GUID;
        std::vector<int> expected; // indexes into relations
    };
    // A null end, or an empty GUID in the second search, matches anything. Source a with target b
    // finds 0 and 1, although relation 1 also has a second target.
    const Case cases[] = {
        {"source", a, nullptr, nullptr, "a", "", "", {0, 1, 2}},
        {"source and target", a, b, nullptr, "a", "b", "", {0, 1}},
        {"target2", nullptr, nullptr, c, "", "", "c", {1, 3}},
        {"all ends", a, c, d, "a", "c", "d", {2}},
        {"anything", nullptr, nullptr, nullptr, "", "", "", {0, 1, 2, 3}},
        {"nothing", d, nullptr, nullptr, "d", "", "", {}},
    };
    for (const Case& k : cases) {
        std::string expected;
        // Relation GUIDs aren't known in advance, so the expected text is put together from the
        // indexes.
        for (int i : k.expected) expected += (expected.empty() ? "" : " ") + relations->Items(i)->GUID();
        TOMClass* found = List();
        FindDefined(relations, k.source, k.target, found, k.target2);
        EXPECT_EQ(Guids(found), expected) << k.what;
        // The result began without relation lists and takes them from the searched list, even when
        // no relation matched.
        EXPECT_EQ(found->SourceClass(), ends) << k.what;
        EXPECT_EQ(found->Target2Class(), ends) << k.what;
        TOMClass* found2 = List();
        // The same search by GUID text must give the same relations in the same order.
        OMService->FindDefined2(relations, k.sourceGUID, k.targetGUID, found2, k.target2GUID);
        EXPECT_EQ(Guids(found2), expected) << k.what;
    }
}

TEST_F(OMSetOperations, FilterOnSourceComparesTheObject) {
    TOMClass* ends = List("a b");
    TOMClass* relations = Relations(ends, "a>b b>a a>a");
    TOMObject* a = ends->FindItem("a");
    // Taken before filtering, because afterwards b>a is gone and the third relation has moved to
    // index 1.
    std::vector<std::string> keep = {relations->Items(0)->GUID(), relations->Items(2)->GUID()};
    FilterOnSource(relations, a);
    EXPECT_EQ(Guids(relations), keep[0] + " " + keep[1]);
}

TEST(OMService, GUIDsAndSettings) {
    const std::string guid = OMService->NewGUID();
    // 32 hex digits, 4 hyphens and 2 braces make 38. The assertion also guards the indexing below.
    ASSERT_EQ(guid.size(), 38u);
    EXPECT_EQ(guid.front(), '{');
    // Index 9 follows the opening brace and the first group of 8 digits.
    EXPECT_EQ(guid[9], '-');
    EXPECT_EQ(guid.find_first_of("ABCDEF"), std::string::npos);
    EXPECT_EQ(OMService->TrashBin(), TrashBin);
    EXPECT_EQ(OMService->GetSettings(), nullptr);
    auto settings = MakeOwned<TOMSettings>("s");
    OMService->SetSettings(settings.get());
    EXPECT_EQ(OMService->GetSettings(), settings.get());
    // Detaches the settings before they are destroyed at the end of the test, so the service
    // doesn't keep a dangling pointer.
    OMService->SetSettings(nullptr);
    OMService->Start("OM", "TOMClass", "Add", "begin"); // reports go nowhere
    OMService->Error("OM", "TOMClass", "Add", "failed");
}

} // namespace zf
