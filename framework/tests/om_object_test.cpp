/*
 * Checks objects, the lists that hold them and the links between them. An object has a GUID, a
 * name and up to three links, each kept as the GUID text of another object. Reading a link looks
 * that text up in the relation list which the object's own list names for it, and then keeps the
 * found object in a cache. Much of the code tests when that cache is kept, copied or dropped,
 * above all once a linked object is freed. The rest covers copying, hiding and moving objects,
 * destruction, and searching a list by GUID or name, with or without a starting hint.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <thread>
#include <vector>

#include "helpers/guids.h"
#include "framework/om_class.h"
#include "framework/om_model.h"
#include "framework/om_unit.h"
#include "rtl/string_list.h"

namespace zf {

namespace {

// Records what reaches the list's hooks.
class THookedList : public TOMClass {
    ZF_CLASS(THookedList, TOMClass)
public:
    using TOMClass::TOMClass;
    // Mutable because the hook that writes to it is const.
    mutable std::vector<std::string> Log;

protected:
    // Called once for each item the list reads, so the length of the log measures how much work a
    // search did.
    void ItemAccessed(TOMObject* item) const override { Log.push_back("accessed " + item->Name()); }
};

class TNamedOnce : public TOMObject {
    ZF_CLASS(TNamedOnce, TOMObject)
public:
    using TOMObject::TOMObject;
    int NameWrites = 0;
    // Counts the write and then lets the base store the name, so a test can check both that this
    // override was reached and that the value arrived.
    void SetName(const std::string& value) override {
        ++NameWrites;
        TOMObject::SetName(value);
    }
};

// People, groups, and memberships linking a person (Source) to a group (Target) and a sponsor (Target2).
class OMObjects : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so Memberships goes before the two lists its
    // relations point to.
    Owned<TOMClass> People = MakeOwned<TOMClass>(TOMObject::StaticClass(), nullptr, "People");
    Owned<TOMClass> Groups = MakeOwned<TOMClass>(TOMObject::StaticClass(), nullptr, "Groups");
    Owned<TOMClass> Memberships = MakeOwned<TOMClass>(TOMObject::StaticClass(), nullptr, "Memberships");

    // Sources and second targets are looked up in People, targets in Groups. Without this call the
    // links of a membership would resolve to nothing.
    void SetUp() override { Memberships->DefineRelations(People.get(), Groups.get(), People.get()); }

    TOMObject* Add(TOMClass* list, const std::string& name) {
        TOMObject* obj = list->Add();
        obj->SetName(name);
        return obj;
    }
    // A null argument becomes an empty GUID, which means no link. Only texts are set here; no
    // object is looked up or cached until a link is read.
    TOMObject* Link(TOMObject* source, TOMObject* target, TOMObject* target2 = nullptr) {
        TOMObject* m = Memberships->Add();
        m->SetSourceGUID(source ? source->GUID() : "");
        m->SetTargetGUID(target ? target->GUID() : "");
        m->SetTarget2GUID(target2 ? target2->GUID() : "");
        return m;
    }
};

} // namespace

ZF_IMPLEMENT_CLASS(THookedList)
ZF_IMPLEMENT_CLASS(TNamedOnce)

TEST(OMGuid, TextForms) {
    const std::regex compact("[0-9a-f]{32}");
    // The braced form has the same 32 digits in groups of 8, 4, 4, 4 and 12, with four hyphens and
    // two braces: 38 characters. Only lower-case digits match.
    const std::regex braced("\\{[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\}");
    EXPECT_TRUE(std::regex_match(NewGUID(true), compact));
    EXPECT_TRUE(std::regex_match(NewGUID(false), braced));
    EXPECT_TRUE(std::regex_match(CreateGUIDString(true), compact));
    EXPECT_TRUE(std::regex_match(CreateGUIDString(false), braced));
}

TEST_F(OMObjects, NewObjectsAndListsHaveUniqueCompactGUIDs) {
    const std::regex compact("[0-9a-f]{32}");
    std::set<std::string> seen;
    for (int i = 0; i < 500; ++i) {
        TOMObject* obj = People->Add();
        ASSERT_TRUE(std::regex_match(obj->GUID(), compact)) << obj->GUID();
        // The insertion reports false when the text is already in the set, so a repeated GUID
        // fails here.
        EXPECT_TRUE(seen.insert(obj->GUID()).second);
    }
    auto standalone = MakeOwned<TOMObject>();
    EXPECT_TRUE(std::regex_match(standalone->GUID(), compact));
    EXPECT_TRUE(seen.insert(standalone->GUID()).second);
    EXPECT_TRUE(std::regex_match(People->GUID(), compact));
    EXPECT_NE(People->GUID(), Groups->GUID());
}

TEST(OMObjectGUID, MadeOnceWhateverThreadAsksFirstAndASetTextStays) {
    // Threads reading a new object's GUID at the same moment all see one text.
    for (int round = 0; round < 20; ++round) {
        // Each round needs a new object, since only the first request for a GUID makes one.
        auto obj = MakeOwned<TOMObject>();
        // Sized before the threads start, so the references they hold stay valid, and each thread
        // writes to an element of its own.
        std::vector<std::string> seen(4);
        std::vector<std::thread> readers;
        for (std::string& text : seen) readers.emplace_back([&obj, &text] { text = obj->GUID(); });
        // All threads must have ended before their texts are compared or the object is destroyed.
        for (std::thread& reader : readers) reader.join();
        for (const std::string& text : seen) ASSERT_EQ(text, seen[0]);
        EXPECT_EQ(obj->GUID(), seen[0]);
    }
    auto empty = MakeOwned<TOMObject>();
    empty->SetGUID("");
    EXPECT_EQ(empty->GUID(), ""); // an empty text set on purpose is no request for a new one
    auto renamed = MakeOwned<TOMObject>();
    const std::string made = renamed->GUID();
    renamed->SetGUID("other");
    EXPECT_EQ(renamed->GUID(), "other");
    EXPECT_NE(made, "other");
}

TEST_F(OMObjects, FreshObjectState) {
    TOMObject* obj = People->Add();
    EXPECT_EQ(obj->Name(), "");
    EXPECT_EQ(obj->SourceGUID(), "");
    EXPECT_EQ(obj->Original(), obj);
    EXPECT_EQ(obj->TimeStamp(), 0.0);
    EXPECT_EQ(obj->UpdateTime(), 0.0);
    // This call leaves the time at 0.0, although the same call on an item of a model's list marks
    // that model as modified.
    obj->Update(nullptr, 0);
    EXPECT_EQ(obj->UpdateTime(), 0.0);
    EXPECT_EQ(obj->OMClass(), People.get());
    EXPECT_EQ(MakeOwned<TOMObject>()->OMClass(), nullptr);

    // GUID and Name are what an object streams, the name as a wide text.
    const TPropList& props = GetPropList(TOMObject::StaticClass());
    ASSERT_EQ(props.size(), 2u);
    EXPECT_EQ(props[0]->Name, "GUID");
    EXPECT_EQ(props[0]->Kind, tkAString);
    EXPECT_EQ(props[1]->Name, "Name");
    EXPECT_EQ(props[1]->Kind, tkWString);
}

// Setting the text has to pass through the virtual SetName exactly once. Writing the stored name
// directly would give 0 writes here.
TEST_F(OMObjects, TextGoesThroughTheVirtualName) {
    auto list = MakeOwned<TOMClass>(TNamedOnce::StaticClass(), nullptr, "");
    auto* obj = static_cast<TNamedOnce*>(list->Add());
    obj->SetText("Émile");
    EXPECT_EQ(obj->NameWrites, 1);
    EXPECT_EQ(obj->Name(), "Émile");
    EXPECT_EQ(obj->Text(), "Émile");
}

TEST_F(OMObjects, LinksResolveThroughTheRelationListsAndAreCached) {
    TOMObject* ann = Add(People.get(), "Ann");
    TOMObject* bob = Add(People.get(), "Bob");
    TOMObject* chess = Add(Groups.get(), "Chess");
    TOMObject* m = Link(ann, chess, bob);
    EXPECT_EQ(m->Source(), ann);
    EXPECT_EQ(m->Target(), chess);
    EXPECT_EQ(m->Target2(), bob);
    // CachedLink reports only what is already held and looks nothing up; the reads above have
    // filled it.
    EXPECT_EQ(m->CachedLink(olSource), ann);

    // The same text keeps the cache: a renamed GUID is not looked up again.
    const std::string annGUID = ann->GUID();
    // The membership still holds Ann's former GUID, which no object in People has any more. Only
    // the cache can lead to her now.
    ann->SetGUID("renamed");
    m->SetSourceGUID(annGUID);
    EXPECT_EQ(m->Source(), ann);
    // Another text forgets it, and the next access looks the object up.
    m->SetSourceGUID(bob->GUID());
    EXPECT_EQ(m->CachedLink(olSource), nullptr);
    EXPECT_EQ(m->Source(), bob);
    // The text differs from Bob's, so the cache is dropped and a real lookup follows. It finds
    // none, because Ann is now called "renamed".
    m->SetSourceGUID(annGUID);
    EXPECT_EQ(m->Source(), nullptr);
    m->SetSourceGUID("renamed");
    EXPECT_EQ(m->Source(), ann);
    m->SetSourceGUID("");
    EXPECT_EQ(m->Source(), nullptr);
}

TEST_F(OMObjects, LinksOutsideARelationGiveNone) {
    TOMObject* ann = Add(People.get(), "Ann");
    // No list at all.
    auto loose = MakeOwned<TOMObject>();
    // The GUID is that of a living object, but an object outside any list has no relation lists to
    // search.
    loose->SetSourceGUID(ann->GUID());
    EXPECT_EQ(loose->Source(), nullptr);
    // A list without relation lists.
    TOMObject* inGroups = Groups->Add();
    inGroups->SetSourceGUID(ann->GUID());
    EXPECT_EQ(inGroups->Source(), nullptr);
    // Define caches the object even where nothing could look it up.
    loose->Define(ann, nullptr, nullptr);
    EXPECT_EQ(loose->Source(), ann);
    EXPECT_EQ(loose->SourceGUID(), ann->GUID());
    // A null passed to Define leaves that link's text empty.
    EXPECT_EQ(loose->TargetGUID(), "");
}

TEST_F(OMObjects, DanglingLinkGivesNoneUntilTheObjectAppears) {
    TOMObject* m = Memberships->Add();
    m->SetSourceGUID("00000000000000000000000000000001");
    // Read several times to show that a miss is not remembered as an answer: the object added
    // below is found without setting the link again.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(m->Source(), nullptr);
    TOMObject* late = People->Add();
    late->SetGUID("00000000000000000000000000000001");
    EXPECT_EQ(m->Source(), late);
}

TEST_F(OMObjects, AFreedObjectIsNeverReachedThroughACache) {
    TOMObject* ann = Add(People.get(), "Ann");
    TOMObject* chess = Add(Groups.get(), "Chess");
    TOMObject* m = Link(ann, chess, ann);
    // These reads are needed: they fill the caches that freeing Ann must empty. Target is left
    // unread and is first looked up after Ann is gone.
    ASSERT_EQ(m->Source(), ann);
    ASSERT_EQ(m->Target2(), ann);
    auto copy = MakeOwned<TOMObject>();
    copy->Assign(m); // the copy holds the cached objects as well
    auto loose = MakeOwned<TOMObject>();
    // This object is in no list, so whatever its links give afterwards can come from the cache
    // alone.
    loose->Define(ann, chess, nullptr);
    const std::string annGUID = ann->GUID();

    ann->Free(); // under AddressSanitizer any use of a stale cache fails here
    EXPECT_EQ(m->Source(), nullptr);
    EXPECT_EQ(m->Target2(), nullptr);
    // The second read looks the text up again and must miss as the first did.
    EXPECT_EQ(m->Source(), nullptr);
    EXPECT_EQ(m->CachedLink(olSource), nullptr);
    EXPECT_EQ(copy->CachedLink(olSource), nullptr);
    EXPECT_EQ(loose->Source(), nullptr);
    // Only links to the freed object are dropped; the other object cached by the same holder
    // stays.
    EXPECT_EQ(loose->Target(), chess);
    EXPECT_EQ(m->Target(), chess);
    EXPECT_EQ(m->SourceGUID(), annGUID); // the link itself stays

    // An object that takes the GUID later is found again.
    TOMObject* again = People->Add();
    again->SetGUID(annGUID);
    EXPECT_EQ(m->Source(), again);

    // Clearing the relation list drops every cached object of it.
    People->Clear();
    EXPECT_EQ(m->Source(), nullptr);
    EXPECT_EQ(m->Target2(), nullptr);
    // Original reads as none once the object it stands for is gone.
    TOMObject* hidden = nullptr;
    {
        TOMObject* real = Add(People.get(), "Real");
        // The hidden object lives in Groups, so it outlasts the real one freed two lines below and
        // can be asked for its original afterwards.
        hidden = real->HideTo(Groups.get());
        EXPECT_EQ(hidden->Original(), real);
        real->Free();
    }
    EXPECT_EQ(hidden->Original(), nullptr);
}

TEST_F(OMObjects, AssignCopiesIdentityLinksAndCachesButNotStamps) {
    TOMObject* ann = Add(People.get(), "Ann");
    TOMObject* chess = Add(Groups.get(), "Chess");
    TOMObject* m = Link(ann, chess);
    m->SetName("member");
    // Fills the cache for the source only. The target stays unresolved on purpose, so the checks
    // below can tell a copied cache from a fresh lookup.
    m->Source();
    int destroyed = 0;
    // The handler belongs to m alone: the copy must come out without one, and the count must still
    // be 0 at the end.
    m->SetOnDestroy([&](TObject*) { ++destroyed; });

    auto copy = MakeOwned<TOMObject>();
    copy->Assign(m);
    EXPECT_EQ(copy->GUID(), m->GUID());
    EXPECT_EQ(copy->Name(), "member");
    EXPECT_EQ(copy->SourceGUID(), ann->GUID());
    EXPECT_EQ(copy->TargetGUID(), chess->GUID());
    EXPECT_EQ(copy->Original(), m);
    EXPECT_EQ(copy->Source(), ann);    // cached on m, copied
    EXPECT_EQ(copy->Target(), nullptr); // never resolved on m, and the copy has no list to look it up
    EXPECT_FALSE(copy->OnDestroy());

    const std::string before = copy->GUID();
    // Assigning null changes nothing, as the unchanged GUID shows. The cast gives the null the
    // type of an object pointer.
    copy->Assign(static_cast<TOMObject*>(nullptr));
    EXPECT_EQ(copy->GUID(), before);

    // A source that never linked takes the copy's links and cached objects away.
    auto unlinked = MakeOwned<TOMObject>();
    copy->Assign(unlinked.get());
    EXPECT_EQ(copy->SourceGUID(), "");
    EXPECT_EQ(copy->TargetGUID(), "");
    EXPECT_EQ(copy->CachedLink(olSource), nullptr);
    EXPECT_EQ(copy->Source(), nullptr);

    // CopyTo adds a new object to the given list with the same GUID, so a GUID is unique only
    // until an object is copied.
    TOMObject* inList = m->CopyTo(Groups.get());
    EXPECT_EQ(inList->Collection(), Groups.get());
    EXPECT_EQ(inList->GUID(), m->GUID());
    EXPECT_EQ(destroyed, 0);
    m->SetOnDestroy(nullptr); // m outlives `destroyed`
}

TEST_F(OMObjects, HideToKeepsIdentityAndLinksButNotTheName) {
    TOMObject* ann = Add(People.get(), "Ann");
    TOMObject* chess = Add(Groups.get(), "Chess");
    TOMObject* m = Link(ann, chess, ann);
    m->SetName("member");
    // Caches the source on m, so the empty cache checked at the end shows that HideTo, unlike
    // Assign, does not take cached objects along.
    m->Source();
    auto hiddenList = MakeOwned<TOMClass>(TOMObject::StaticClass(), nullptr, "Hidden");

    TOMObject* hidden = m->HideTo(hiddenList.get());
    EXPECT_EQ(hidden->Collection(), hiddenList.get());
    EXPECT_EQ(hidden->GUID(), m->GUID());
    EXPECT_EQ(hidden->SourceGUID(), m->SourceGUID());
    EXPECT_EQ(hidden->TargetGUID(), m->TargetGUID());
    EXPECT_EQ(hidden->Target2GUID(), m->Target2GUID());
    EXPECT_EQ(hidden->Original(), m);
    EXPECT_EQ(hidden->Name(), "");
    EXPECT_EQ(hidden->CachedLink(olSource), nullptr);
}

TEST_F(OMObjects, MoveToMovesOrFrees) {
    TOMObject* ann = Add(People.get(), "Ann");
    // Moving keeps the object itself: the same pointer is valid afterwards and only its list has
    // changed.
    ann->MoveTo(Groups.get());
    EXPECT_EQ(People->Count(), 0);
    ASSERT_EQ(Groups->Count(), 1);
    EXPECT_EQ(ann->Collection(), Groups.get());

    struct Case {
        const char* what;
        TOMClass* list;
    };
    // Both targets mean destruction. The trash bin does not collect what is moved to it, so its
    // count stays 0 and the pointer is dead after MoveTo.
    for (const Case& c : {Case{"none", nullptr}, Case{"trash bin", TrashBin}}) {
        TOMObject* obj = Add(People.get(), c.what);
        bool destroyed = false;
        obj->SetOnDestroy([&](TObject*) { destroyed = true; });
        obj->MoveTo(c.list);
        EXPECT_TRUE(destroyed) << c.what;
        EXPECT_EQ(People->Count(), 0) << c.what;
        EXPECT_EQ(TrashBin->Count(), 0) << c.what;
    }
}

TEST_F(OMObjects, DestructionRunsTheListHookThenOnDestroyInsideTheList) {
    TOMObject* ann = Add(People.get(), "Ann");
    // Starts at -1, a count no list can have, so a handler that never ran is told apart from one
    // that saw an empty list.
    int countDuringDestroy = -1;
    ann->SetOnDestroy([&](TObject* sender) {
        EXPECT_EQ(sender, ann);
        countDuringDestroy = People->Count();
    });
    ann->Free();
    // The object is still counted while its handler runs and leaves the list only afterwards, so a
    // handler that walks the list will meet the dying object.
    EXPECT_EQ(countDuringDestroy, 1);
    EXPECT_EQ(People->Count(), 0);
}

TEST_F(OMObjects, FindingItems) {
    TOMObject* first = Add(People.get(), "Ärger");
    TOMObject* second = Add(People.get(), "ärger");
    // The two GUIDs differ in case only, and each finds its own object: GUIDs are compared exactly
    // and as a whole, unlike the names further down.
    first->SetGUID("abc");
    second->SetGUID("ABC");
    EXPECT_EQ(People->FindItem("abc"), first);
    EXPECT_EQ(People->FindItem("ABC"), second);
    EXPECT_EQ(People->FindItem("ab"), nullptr);
    // From a hint: after it, round past the end, and from a hint out of range; a miss keeps the hint.
    TOMObject* third = Add(People.get(), "third");
    third->SetGUID("xyz");
    struct HintCase {
        const char* guid;
        int hint;
        TOMObject* found;
        int after;
    };
    // The list holds abc at 0, ABC at 1 and xyz at 2. From hint 2, abc is found by going round to
    // 0; the hints 7 and -3 lie outside the list and still lead to ABC at 1.
    for (const HintCase& c : {HintCase{"xyz", 1, third, 2}, HintCase{"abc", 2, first, 0},
                              HintCase{"ABC", 2, second, 1}, HintCase{"ABC", 7, second, 1},
                              HintCase{"ABC", -3, second, 1}, HintCase{"ab", 1, nullptr, 1}}) {
        SCOPED_TRACE(std::string(c.guid) + " from " + std::to_string(c.hint));
        int hint = c.hint;
        EXPECT_EQ(People->FindItemFrom(c.guid, hint), c.found);
        // The hint is passed by reference and comes back as the index of the found item, ready for
        // the next search. After the miss for "ab" it is still 1.
        EXPECT_EQ(hint, c.after);
    }
    third->Free();
    // Both remaining names match when case is ignored, and the one that stands first in the list
    // is returned.
    EXPECT_EQ(People->FindByName("äRGER"), first); // ignoring case, beyond ASCII too
    EXPECT_EQ(People->FindByName("Ärg"), nullptr);

    auto guids = MakeOwned<TStringList>();
    // Each entry pairs a GUID with its object at the same index, in list order.
    People->FillGUIDList(guids.get());
    ASSERT_EQ(guids->Count(), 2);
    EXPECT_EQ(guids->Strings(0), "abc");
    EXPECT_EQ(guids->Objects(1), second);
    // A null list is accepted and nothing is filled.
    People->FillGUIDList(nullptr);

    // Two items are left, so 0 and 1 are the valid indexes and the nearest value on either side
    // throws.
    EXPECT_THROW(People->Items(2), EListError);
    EXPECT_THROW(People->Items(-1), EListError);
}

TEST_F(OMObjects, ItemsShowsEachItemToTheAccessHook) {
    auto list = MakeOwned<THookedList>(TOMObject::StaticClass(), nullptr, "Hooked");
    list->Add()->SetName("a");
    list->Add()->SetName("b");
    // Drops whatever the setup may have logged, so only the calls below count.
    list->Log.clear();
    list->Items(1);
    // The argument is worked out first and logs one access to a. FindItem then reads a itself,
    // matches at once and never reaches b, which makes two entries.
    list->FindItem(list->Items(0)->GUID());
    EXPECT_EQ(list->Log, (std::vector<std::string>{"accessed b", "accessed a", "accessed a"}));
}

// Workers finishing a list's items nearly in order (one a place behind another) find each from the last
// one's place by reading the items around it, not the whole list; a far item costs each item one read.
TEST_F(OMObjects, FindingFromAHintReadsTheItemsNearItOnly) {
    auto list = MakeOwned<THookedList>(TOMObject::StaticClass(), nullptr, "Hooked");
    // Pointers are kept here because fetching an item through Items would log a read of its own
    // and spoil the count.
    std::vector<TOMObject*> items;
    for (int i = 0; i < 200; ++i) {
        items.push_back(list->Add());
        items.back()->SetName(std::to_string(i));
    }
    struct TLookUp {
        int Index;
        // An upper limit on the items read, not the exact number.
        size_t MostReads;
    };
    // Carried from one row to the next, so the order of the rows matters: the search for 199
    // starts from 5, where the row before it ended, and may read all 200 items.
    int hint = 0;
    const TLookUp lookUps[] = {{1, 2}, {0, 3}, {3, 4},     {2, 3},   {4, 4},
                               {6, 4}, {5, 3}, {199, 200}, {198, 2}, {0, 200}};
    for (const TLookUp& c : lookUps) {
        SCOPED_TRACE(c.Index);
        // Cleared for each row, so the limit applies to one search and not to the sum.
        list->Log.clear();
        EXPECT_EQ(list->FindItemFrom(items[c.Index]->GUID(), hint), items[c.Index]);
        EXPECT_EQ(hint, c.Index);
        EXPECT_LE(list->Log.size(), c.MostReads);
    }
}

TEST_F(OMObjects, ListAssignCopiesNameAndRelationsOnly) {
    TOMObject* kept = Add(Groups.get(), "kept");
    const std::string guid = Groups->GUID();
    Groups->Assign(Memberships.get());
    EXPECT_EQ(Groups->Name(), "Memberships");
    EXPECT_EQ(Groups->SourceClass(), People.get());
    // The relations are copied as they stand, so Groups ends up as its own target list.
    EXPECT_EQ(Groups->TargetClass(), Groups.get());
    EXPECT_EQ(Groups->Target2Class(), People.get());
    // Unlike an object, a list keeps its own GUID when it is assigned to, and its items stay as
    // well.
    EXPECT_EQ(Groups->GUID(), guid);
    ASSERT_EQ(Groups->Count(), 1);
    EXPECT_EQ(Groups->Items(0), kept);
}

} // namespace zf
