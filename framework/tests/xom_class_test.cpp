/*
 * Drives TXOMClass, a list that creates and owns its items, through adding, marking, hashing,
 * copying, streaming, sorting and locking. The single-threaded cases mostly share a fixture with a
 * fresh, ownerless list of TTestRecord items and compare its captions in order, so one comparison
 * shows content, count and order together. GUIDs tie the cases together: overlap, merging copies
 * and the UID hash all depend on them, while object addresses tell a copy from the original. The
 * life-cycle and thread cases build their own lists, because they need a recording list, an owning
 * model or a certain order of destruction. The threaded cases start workers with std::async, wait
 * for them under one time limit, and read the lists without a lock only after that.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <future>
#include <set>
#include <thread>

#include "framework/hashed_string_list.h"
#include "framework/om_model.h"
#include "framework/om_unit.h"
#include "framework/tests/xom_fixtures.h"
#include "framework/trace.h"
#include "helpers/hashes.h"
#include "rtl/lists.h"
#include "rtl/memory_stream.h"
#include "rtl/utf8.h"
#include "testkit/temp_dir.h"

namespace zf {

using namespace xomtest;

namespace {

class XOMList : public ::testing::Test {
protected:
    // Made anew for every test, with no owner, so nothing but this handle frees it.
    Owned<TXOMClass> List = MakeOwned<TXOMClass>(TTestRecord::StaticClass(), nullptr, "Records");

    // The list makes the item and keeps it; the returned pointer is only borrowed and dangles once
    // the item or the list is freed. The cast holds because the lists passed in are made with
    // TTestRecord as their item class.
    TTestRecord* Add(TXOMClass* list, const std::string& caption, int count = 0) {
        auto* rec = static_cast<TTestRecord*>(list->Add());
        rec->SetCaption(caption);
        rec->SetCount(count);
        return rec;
    }
    // Reads the captions in list order, so a comparison with the result also checks count and
    // position.
    std::vector<std::string> Captions(TXOMClass* list) const {
        std::vector<std::string> captions;
        for (int i = 0; i < list->Count(); ++i) captions.push_back(static_cast<TTestRecord*>(list->Items(i))->Caption());
        return captions;
    }
};

// A limit wherever a test waits on other threads: a deadlock fails the run instead of hanging it.
void WaitOrAbort(std::vector<std::future<void>>& workers, const char* what) {
    // One deadline for all workers together: two minutes in total, not two minutes for each of
    // them.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    for (auto& w : workers) {
        if (w.wait_until(deadline) != std::future_status::ready) {
            std::fprintf(stderr, "%s did not finish: deadlock\n", what);
            // Returning or throwing would not end the wait, because the destructor of a std::async
            // future blocks until its thread is done. Only ending the process gets out of a
            // deadlock.
            std::abort();
        }
        // Rethrows what the worker threw, so an exception in a thread fails the test instead of
        // being lost.
        w.get();
    }
}

} // namespace

// The limit of 2 is reached with the second item, and the third Add raises before it leaves
// anything behind: Count is still 2.
TEST_F(XOMList, MaxCountStopsAddButNotCopies) {
    List->SetMaxCount(2);
    Add(List.get(), "1");
    EXPECT_FALSE(List->MaxReached());
    Add(List.get(), "2");
    EXPECT_TRUE(List->MaxReached());
    try {
        List->Add();
        FAIL() << "a third Add must raise";
    } catch (const EXOMError& e) {
        EXPECT_EQ(e.ErrorNumber(), 100);
        EXPECT_EQ(e.Message(), "Records: Maximum number of objects reached.");
    }
    EXPECT_EQ(List->Count(), 2);

    auto three = MakeOwned<TXOMClass>(TTestRecord::StaticClass(), nullptr, "Three");
    for (const char* c : {"a", "b", "c"}) Add(three.get(), c);
    // Assign brings three items into a list limited to two. It also takes over the source's name,
    // and the items are new objects that keep the GUIDs of their originals.
    List->Assign(three.get());
    EXPECT_EQ(Captions(List.get()), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(List->Name(), "Three");
    EXPECT_NE(List->Items(0), three->Items(0));
    EXPECT_EQ(List->Items(0)->GUID(), three->Items(0)->GUID());
}

// The list has a mark of its own next to those of its items. Mark and UnMark on the list set both,
// and a new item starts with the list's own mark; MarkAll and UnMarkAll work on the items.
TEST_F(XOMList, NewItemsTakeTheListsMark) {
    TTestRecord* before = Add(List.get(), "before");
    EXPECT_FALSE(before->Marked());
    EXPECT_TRUE(List->Mark());
    EXPECT_TRUE(before->Marked());
    EXPECT_TRUE(Add(List.get(), "after")->Marked());
    EXPECT_FALSE(List->UnMark());
    EXPECT_EQ(List->CountMarked(), 0);
    EXPECT_FALSE(Add(List.get(), "unmarked")->Marked());

    List->MarkAll();
    // The three are "before", "after" and "unmarked". "later" comes in unmarked afterwards, which
    // makes it the single one counted by CountUnMarked.
    EXPECT_EQ(List->CountMarked(), 3);
    EXPECT_FALSE(List->Marked());
    EXPECT_FALSE(Add(List.get(), "later")->Marked()) << "MarkAll leaves the list's own mark";
    EXPECT_EQ(List->CountUnMarked(), 1);
    List->UnMarkAll();
    EXPECT_EQ(List->FirstMarked(), nullptr);
    List->Items(2)->Mark();
    EXPECT_EQ(List->FirstMarked(), List->Items(2));
}

TEST_F(XOMList, ExchangeAndQuotedGuidList) {
    for (const char* c : {"0", "1", "2", "3"}) Add(List.get(), c);
    List->Exchange(0, 3);
    EXPECT_EQ(Captions(List.get()), (std::vector<std::string>{"3", "1", "2", "0"}));
    List->Exchange(2, 1);
    EXPECT_EQ(Captions(List.get()), (std::vector<std::string>{"3", "2", "1", "0"}));
    // With four items the valid indexes are 0 to 3, so -1 and 4 are out of range, and 2 with 2 is
    // a swap with itself. All three calls must leave the order alone without raising.
    for (auto [i, j] : std::vector<std::pair<int, int>>{{-1, 0}, {0, 4}, {2, 2}}) List->Exchange(i, j);
    EXPECT_EQ(Captions(List.get()), (std::vector<std::string>{"3", "2", "1", "0"}));

    auto two = MakeOwned<TXOMClass>(TTestRecord::StaticClass(), nullptr, "Two");
    // An empty list gives an empty text, not a pair of quotes.
    EXPECT_EQ(two->QuotedGuidList(), "");
    Add(two.get(), "a")->SetGUID("a");
    Add(two.get(), "b")->SetGUID("b");
    EXPECT_EQ(two->QuotedGuidList(), "'a','b'");
}

// Overlap means a shared GUID, not a shared object: the lists hold different items throughout, and
// giving "y" the GUID of b is what turns the answer to true, seen from either side.
TEST_F(XOMList, DeleteItemOverlapsAndAddToList) {
    TTestRecord* a = Add(List.get(), "a");
    TTestRecord* b = Add(List.get(), "b");
    auto other = MakeOwned<TXOMClass>(TTestRecord::StaticClass(), nullptr, "Other");
    EXPECT_FALSE(List->Overlaps(other.get()));
    Add(other.get(), "x");
    EXPECT_FALSE(List->Overlaps(other.get()));
    Add(other.get(), "y")->SetGUID(b->GUID());
    EXPECT_TRUE(List->Overlaps(other.get()));
    EXPECT_TRUE(other->Overlaps(List.get()));

    auto plain = MakeOwned<TList>();
    List->AddToList(plain.get());
    ASSERT_EQ(plain->Count(), 2);
    // The plain list receives the very same pointers, not copies, so its entries are valid only
    // while the items live.
    EXPECT_EQ(plain->Items(0), a);

    // An unknown GUID is passed over in silence and removes nothing.
    List->DeleteItem("no such GUID");
    EXPECT_EQ(List->Count(), 2);
    List->DeleteGUID(a->GUID());
    EXPECT_EQ(Captions(List.get()), std::vector<std::string>{"b"});
}

TEST_F(XOMList, UIDIsAHashOfTheGUIDsAndIsCached) {
    TTestRecord* a = Add(List.get(), "a");
    TTestRecord* b = Add(List.get(), "b");
    a->SetGUID("abc");
    b->SetGUID("de");
    std::string uid = List->UID();
    // Counted in characters because the byte length varies: here five characters take one byte and
    // 27 take two, 59 bytes in all.
    EXPECT_EQ(Utf8Length(uid), 32u);
    // Sum k adds the bytes at offsets k-1, k-1+32, ... of "abcde"; empty sums become character 255.
    std::string expected;
    for (int k = 0; k < 32; ++k) {
        // "abcde" is the GUIDs "abc" and "de" joined. Its five bytes fill sums 0 to 4, one letter
        // each, and the other 27 sums stay empty.
        unsigned value = k < 5 ? static_cast<unsigned char>("abcde"[k]) : 255;
        // Values from 0x80 up need two UTF-8 bytes. For 255 these are 0xC0 | 3 = 0xC3 and 0x80 |
        // 0x3F = 0xBF.
        expected += value < 0x80 ? std::string(1, static_cast<char>(value))
                                 : std::string{static_cast<char>(0xC0 | (value >> 6)), static_cast<char>(0x80 | (value & 0x3F))};
    }
    EXPECT_EQ(uid, expected);

    // Adding through the plain collection tells no ItemChanged: the cached text stays.
    static_cast<TCollection*>(List.get())->Add();
    EXPECT_EQ(List->UID(), uid);
    List->Items(2)->Free(); // ItemChanged forgets it
    // Freeing the third item leaves "abc" and "de", which would hash to the old text again. Only
    // the new GUID makes the hashed text "abcxy" and so shows that the UID was computed afresh.
    b->SetGUID("xy");
    EXPECT_NE(List->UID(), uid);
    List->Clear();
    std::string emptyHash;
    for (int k = 0; k < 32; ++k) emptyHash += "\xC3\xBF"; // 32 empty sums, each the character 255
    EXPECT_EQ(List->UID(), emptyHash);
}

// The copies keep the GUIDs of a and c and their order, so the UID of the list of copies is the
// value MarkedUID must give for the originals.
TEST_F(XOMList, MarkedUIDCoversTheMarkedItemsOnly) {
    TTestRecord* a = Add(List.get(), "a");
    Add(List.get(), "b");
    TTestRecord* c = Add(List.get(), "c");
    a->Mark();
    c->Mark();
    auto marked = MakeOwned<TXOMClass>(TTestRecord::StaticClass(), nullptr, "Marked");
    a->CopyTo(marked.get(), true);
    c->CopyTo(marked.get(), true);
    EXPECT_EQ(List->MarkedUID(), marked->UID());
    EXPECT_NE(List->MarkedUID(), List->UID());
    c->UnMark();
    EXPECT_NE(List->MarkedUID(), marked->UID()) << "MarkedUID is computed on every read";
}

// FindUID gives the same answers with and without the index. While the index exists, it has to
// follow every item that leaves the list, or a search would return a freed object.
TEST_F(XOMList, UIDIndexFindsItemsAndForgetsFreedOnes) {
    std::vector<TTestRecord*> items;
    for (int i = 0; i < 50; ++i) items.push_back(Add(List.get(), std::to_string(i)));
    EXPECT_EQ(List->FindUID(items[7]->UID()), items[7]) << "a linear search without the index";
    List->BeginUIDIndex();
    ASSERT_NE(List->UIDIndex(), nullptr);
    EXPECT_EQ(List->UIDIndex()->Count(), 50);
    // Strictly ascending: the index is sorted and holds no UID twice.
    for (int i = 1; i < List->UIDIndex()->Count(); ++i)
        EXPECT_LT(List->UIDIndex()->Strings(i - 1), List->UIDIndex()->Strings(i));
    for (TTestRecord* item : items) EXPECT_EQ(List->FindUID(item->UID()), item);
    // Read before the item is freed, since the item cannot be asked afterwards.
    std::string gone = items[10]->UID();
    items[10]->Free();
    EXPECT_EQ(List->FindUID(gone), nullptr);
    EXPECT_EQ(List->FindUID(items[11]->UID()), items[11]);
    items[12]->MoveTo(TrashBin, true);
    // 50 items less the freed one and the one moved to TrashBin.
    EXPECT_EQ(List->UIDIndex()->Count(), 48);
    List->EndUIDIndex();
    EXPECT_EQ(List->UIDIndex(), nullptr);
}

TEST_F(XOMList, MoveAndCopyAllItems) {
    for (const char* c : {"a", "b"}) Add(List.get(), c);
    auto other = MakeOwned<TXOMClass>(TTestRecord::StaticClass(), nullptr, "Other");
    TTestRecord* twin = Add(other.get(), "old");
    // The same GUID makes "old" the counterpart of "a", which is what the copy below looks for.
    twin->SetGUID(List->Items(0)->GUID());

    List->CopyTo(other.get(), false);
    EXPECT_EQ(Captions(other.get()), (std::vector<std::string>{"a", "b"})) << "the twin is updated, b is added";
    EXPECT_EQ(List->Count(), 2);
    // With true the copies are added even though items with the same GUID are there: 2 + 2 = 4.
    // The added copies must not be copied in turn, or the loop would never end.
    List->CopyTo(List.get(), true);
    EXPECT_EQ(List->Count(), 4) << "copying into itself copies each item once";

    List->MoveTo(List.get());
    EXPECT_EQ(List->Count(), 4);
    List->MoveTo(other.get());
    EXPECT_EQ(List->Count(), 0);
    // 2 + 4 = 6: this move adds items and does not merge them, although the twin has the GUID of a
    // moved item.
    EXPECT_EQ(other->Count(), 6);

    int freed = 0;
    // Counts destructions, which shows that moving to TrashBin frees the items and does not just
    // detach them.
    for (int i = 0; i < other->Count(); ++i) other->Items(i)->SetOnDestroy([&](TObject*) { ++freed; });
    other->MoveTo(TrashBin);
    EXPECT_EQ(other->Count(), 0);
    EXPECT_EQ(freed, 6);
}

TEST_F(XOMList, TextStreamAndFileForms) {
    Add(List.get(), "one", 1);
    Add(List.get(), "two", 2);
    auto copy = MakeOwned<TXOMClass>(TTestRecord::StaticClass(), nullptr, "Copy");
    // A leftover item, so that the comparison fails if FromString adds to the list instead of
    // replacing its content.
    Add(copy.get(), "dropped");
    copy->FromString(List->AsString());
    EXPECT_EQ(Captions(copy.get()), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(copy->Items(1)->GUID(), List->Items(1)->GUID());

    auto stream = MakeOwned<TMemoryStream>();
    List->SaveToStream(stream.get());
    // Saving leaves the position behind the written bytes; without going back to the start there
    // would be nothing to read.
    stream->SetPosition(0);
    Add(copy.get(), "dropped");
    copy->LoadFromStream(stream.get());
    EXPECT_EQ(Captions(copy.get()), (std::vector<std::string>{"one", "two"}));

    testkit::TempDir dir;
    List->SaveToFile(dir.File("list.bin"));
    // Loading from a file does not clear the list, so it is emptied here to make sure the captions
    // come from the file.
    copy->Clear();
    copy->LoadFromFile(dir.File("list.bin"));
    EXPECT_EQ(Captions(copy.get()), (std::vector<std::string>{"one", "two"}));
    auto empty = MakeOwned<TXOMClass>(TTestRecord::StaticClass(), nullptr, "Empty");
    empty->SaveToFile(dir.File("empty.bin"));
    copy->LoadFromFile(dir.File("empty.bin"));
    EXPECT_EQ(Captions(copy.get()), (std::vector<std::string>{"one", "two"})) << "LoadFromFile does not clear";
    // Even without a stream to read, the old items go.
    copy->LoadFromStream(nullptr);
    EXPECT_EQ(copy->Count(), 0) << "LoadFromStream clears first";
}

// --- sorting ------------------------------------------------------------------------------------

// Equal keys keep no defined order, so items with equal keys are compared as a set.
TEST_F(XOMList, SortByPropertyValues) {
    using Names = std::vector<std::string>;
    using NameSet = std::set<std::string>;
    // Three items share the count 20 and two captions differ only in case, so both sort keys have
    // ties.
    Add(List.get(), "b", 20);
    Add(List.get(), "A", 20);
    Add(List.get(), "a", 20);
    Add(List.get(), "three", 3);
    Add(List.get(), "minus five", -5)->SetFlag(true);
    Add(List.get(), "twelve", 12)->SetFlag(true);
    // Captions in the half-open range from..to: part(0, 3) gives positions 0, 1 and 2.
    auto part = [this](int from, int to) {
        Names got = Captions(List.get());
        return Names(got.begin() + from, got.begin() + to);
    };
    auto partSet = [&](int from, int to) {
        Names names = part(from, to);
        return NameSet(names.begin(), names.end());
    };

    List->Sort({"Count"}, stAscending, {});
    // Compared as text, "12" would come before "3"; as numbers the order is -5, 3, 12.
    EXPECT_EQ(part(0, 3), (Names{"minus five", "three", "twelve"})) << "numbers sort as numbers";
    EXPECT_EQ(partSet(3, 6), (NameSet{"A", "a", "b"}));

    List->Sort({"Count"}, stDescending, {});
    EXPECT_EQ(partSet(0, 3), (NameSet{"A", "a", "b"}));
    EXPECT_EQ(part(3, 6), (Names{"twelve", "three", "minus five"}));

    List->Sort({"Flag", "Count"}, stAscending, {});
    // The two flagged items come first with -5 and 12; "three" follows although its count is lower
    // than 12.
    EXPECT_EQ(part(0, 3), (Names{"minus five", "twelve", "three"})) << "True before False, then by Count";

    for (TXOMSortOptions options : {TXOMSortOptions{}, TXOMSortOptions{soCaseSensitive}}) {
        List->Sort({"Caption"}, stAscending, options);
        EXPECT_EQ(partSet(0, 2), (NameSet{"A", "a"})) << "A and a sort together before b";
        EXPECT_EQ(part(2, 6), (Names{"b", "minus five", "three", "twelve"}));
    }

    List->Sort({"NoSuchProperty"}, stAscending, {});
    EXPECT_EQ(List->Count(), 6) << "without definitions the keys are empty and nothing is lost";
    auto empty = MakeOwned<TXOMClass>(TTestRecord::StaticClass(), nullptr, "Empty");
    EXPECT_NO_THROW(empty->Sort({"Count"}));
}

TEST_F(XOMList, SortWithAComparisonAndItsHooks) {
    for (int v : {5, -3, 9, 0, 9, 2, 7}) Add(List.get(), std::to_string(v), v);
    // The sign of the difference gives the order. The subtraction cannot overflow with the small
    // counts used here.
    auto byCount = [](TXOMObject* a, TXOMObject* b) {
        return static_cast<TTestRecord*>(a)->Count() - static_cast<TTestRecord*>(b)->Count();
    };
    std::vector<std::string> calls;
    // The hook that runs after sorting is passed first and the one that runs before it second, so
    // the order of the arguments is not the order of the calls.
    List->SortWith(byCount, stDescending, [&](TXOMClass*) { calls.push_back("after"); },
                   [&](TXOMClass*) { calls.push_back("before"); });
    EXPECT_EQ(Captions(List.get()), (std::vector<std::string>{"9", "9", "7", "5", "2", "0", "-3"}));
    EXPECT_EQ(calls, (std::vector<std::string>{"before", "after"}));
    List->SortWith(byCount);
    EXPECT_EQ(Captions(List.get()), (std::vector<std::string>{"-3", "0", "2", "5", "7", "9", "9"}));

    calls.clear();
    auto failing = [](TXOMObject*, TXOMObject*) -> int { throw EListError("compare failed"); };
    EXPECT_THROW(List->SortWith(failing, stAscending, [&](TXOMClass*) { calls.push_back("after"); }), EListError);
    // The closing hook runs even when the comparison throws, so what a caller undoes there is
    // undone on failure too.
    EXPECT_EQ(calls, std::vector<std::string>{"after"});
}

// --- change hooks and life cycle ----------------------------------------------------------------

TEST_F(XOMList, FreeingAnItemTakesItOutOfItsListAndForgetsTheUID) {
    TTestRecord* a = Add(List.get(), "a");
    Add(List.get(), "b");
    // Reading the UID puts it in the cache; without this read the test could not tell a forgotten
    // value from one never computed.
    std::string uid = List->UID();
    a->Free();
    EXPECT_EQ(Captions(List.get()), std::vector<std::string>{"b"});
    EXPECT_NE(List->UID(), uid);
}

TEST(XOMListLife, DestroyingTellsTheListenersAndClearKeepsDestroyingOnlyMeanwhile) {
    // Lives outside the list because entries are still added while the list is being destroyed.
    std::vector<int> kinds;
    auto* list = Create<TRecordingList>(TTestRecord::StaticClass(), nullptr, "L");
    list->EventLog = &kinds;
    list->Add()->SetOnDestroy([&](TObject*) {
        // Clearing frees the items while the list says it is destroying, so they do not detach one by one.
        kinds.push_back(list->Destroying() ? -1 : -2);
    });
    list->Clear();
    EXPECT_FALSE(list->Destroying());
    // The single entry shows that the item was freed once, with Destroying true, and that neither
    // Add nor Clear sent a property event. Destroying must be false again afterwards, as the list
    // stays in use.
    EXPECT_EQ(kinds, std::vector<int>{-1});
    // This item has no destroy handler, so the last entry after Free comes from the list itself.
    list->Add();
    list->Free();
    EXPECT_EQ(kinds.back(), 11) << "the list tells of its destruction";
}

TEST(XOMListLife, ChangesMarkTheOwningModelModified) {
    auto model = MakeOwned<TOMModel>(nullptr);
    // Declared after the model and therefore destroyed first, while the model it reports to still
    // exists.
    auto list = MakeOwned<TXOMClass>(TTestRecord::StaticClass(), model.get(), "InModel");
    TXOMObject* item = list->Add();
    EXPECT_TRUE(model->Modified());
    // Reset before each step, so that each check sees only the change made just before it.
    model->SetModified(false);
    item->Update(nullptr, 0);
    EXPECT_TRUE(model->Modified());
    model->SetModified(false);
    item->Free();
    EXPECT_TRUE(model->Modified());
    EXPECT_EQ(list->Count(), 0);
}

TEST_F(XOMList, ItemsReadFromAStreamIgnoreMaxCount) {
    for (const char* c : {"a", "b", "c"}) Add(List.get(), c);
    std::string text = List->AsString();
    auto small = MakeOwned<TXOMClass>(TTestRecord::StaticClass(), nullptr, "Small");
    // Three items are read into a list limited to one; the limit applies to Add alone, so saved
    // data is not cut off.
    small->SetMaxCount(1);
    small->FromString(text);
    EXPECT_EQ(Captions(small.get()), (std::vector<std::string>{"a", "b", "c"}));
}

TEST(XOMListTrace, LockingIsTracedAndUseLockingFalseOnlyTraces) {
    // Installed before the list is made, or the lines about its creation would be missed.
    TTraceCapture capture;
    auto list = MakeOwned<TXOMClass>(TTestRecord::StaticClass(), nullptr, "Traced");
    list->SetUseLocking(false);
    list->LockList();
    list->UnLockList();
    std::vector<std::string> lines;
    for (const std::string& line : capture.Lines())
        if (line.starts_with("XOM - ")) lines.push_back(line);
    // Looks only at the end of a line, so whatever the trace puts before the message does not
    // matter.
    auto hasLine = [&](const std::string& end) {
        for (const std::string& line : lines)
            if (line.ends_with(end)) return true;
        return false;
    };
    EXPECT_TRUE(hasLine(" Create Class Start \"Traced (TXOMClass)\""));
    EXPECT_TRUE(hasLine(" Create Class End \"Traced (TXOMClass)\""));
    EXPECT_TRUE(hasLine(" LockList Start \"Traced (TXOMClass)\""));
    EXPECT_TRUE(hasLine(" LockList End \"Traced\" (TXOMClass)"));
    EXPECT_TRUE(hasLine(" UnLockList Start \"Traced (TXOMClass)\""));
    EXPECT_TRUE(hasLine(" UnLockList End \"Traced (TXOMClass)\""));
    // Destroyed by hand while the capture is still active; the lines are then gathered again from
    // the beginning.
    list.reset();
    lines.clear();
    for (const std::string& line : capture.Lines())
        if (line.starts_with("XOM - ")) lines.push_back(line);
    EXPECT_TRUE(hasLine(" Destroy Class Start \"Traced (TXOMClass)\""));
    EXPECT_TRUE(hasLine(" Destroy Class End \"Traced (TXOMClass)\""));
    for (const std::string& line : capture.Lines())
        EXPECT_EQ(line.find("acquire TXOMClass.Lock"), std::string::npos) << "without locking no lock is taken";
}

// --- threads ------------------------------------------------------------------------------------

// The lock exists with the list: a second thread may be the first to lock it.
TEST(XOMListThreads, ALockMadeWithTheListServesAnotherThreadFirst) {
    auto list = MakeOwned<TXOMClass>(TTestRecord::StaticClass(), nullptr, "Fresh");
    // One promise tells that the worker holds the lock, the other keeps it there until the main
    // thread has tried. This fixes the order without sleeping.
    std::promise<void> locked;
    std::promise<void> release;
    std::vector<std::future<void>> workers;
    workers.push_back(std::async(std::launch::async, [&] {
        list->LockList();
        locked.set_value();
        release.get_future().wait();
        list->UnLockList();
    }));
    locked.get_future().wait();
    // Has to return false at once; a call that waited would hang, since the worker lets go only
    // after the next line.
    EXPECT_FALSE(list->TryLockList());
    release.set_value();
    WaitOrAbort(workers, "lock holder");
    EXPECT_TRUE(list->TryLockList());
    list->UnLockList();
}

TEST(XOMListThreads, ConcurrentAddsLoseNothing) {
    auto list = MakeOwned<TXOMClass>(TTestRecord::StaticClass(), nullptr, "Shared");
    constexpr int Threads = 8;
    constexpr int PerThread = 300;
    std::vector<std::future<void>> workers;
    for (int t = 0; t < Threads; ++t)
        workers.push_back(std::async(std::launch::async, [&list, t] {
            for (int i = 0; i < PerThread; ++i) {
                TXOMListLock lock(list.get()); // the caller's lock around add and set-up
                // Gives every item its own number, from 0 to 7 * 300 + 299 = 2399, so a lost or
                // doubled item shows up in the set.
                static_cast<TTestRecord*>(list->Add())->SetCount(t * PerThread + i);
            }
        }));
    WaitOrAbort(workers, "adding threads");
    ASSERT_EQ(list->Count(), Threads * PerThread);
    // Sets drop duplicates, so a size of 2400 proves that all counts, and likewise all GUIDs,
    // differ.
    std::set<int> counts;
    std::set<std::string> guids;
    for (int i = 0; i < list->Count(); ++i) {
        counts.insert(static_cast<TTestRecord*>(list->Items(i))->Count());
        guids.insert(list->Items(i)->GUID());
    }
    EXPECT_EQ(counts.size(), static_cast<size_t>(Threads * PerThread));
    EXPECT_EQ(guids.size(), static_cast<size_t>(Threads * PerThread));
}

// Each move locks its destination before its source; two threads moving in opposite directions must still
// both finish.
TEST(XOMListThreads, OppositeMovesBetweenTwoListsNeverDeadlock) {
    auto a = MakeOwned<TXOMClass>(TTestRecord::StaticClass(), nullptr, "A");
    auto b = MakeOwned<TXOMClass>(TTestRecord::StaticClass(), nullptr, "B");
    constexpr int PerList = 50;
    constexpr int Moves = 2000;
    for (int i = 0; i < PerList; ++i) {
        a->Add();
        b->Add();
    }
    auto mover = [](TXOMClass* from, TXOMClass* to) {
        for (int i = 0; i < Moves; ++i) {
            TXOMObject* item = nullptr;
            {
                // Held only while picking the item. If it were still held during MoveTo, this
                // thread would own its source while asking for the destination, and two opposite
                // movers could block each other.
                TXOMListLock lock(from);
                // The list can be empty for a while when this thread is faster than the other;
                // that round then moves nothing.
                if (from->Count() > 0) item = from->Items(from->Count() - 1);
            }
            // Only this thread takes items out of `from`, so the item is still there.
            if (item) item->MoveTo(to, true);
        }
    };
    std::vector<std::future<void>> workers;
    workers.push_back(std::async(std::launch::async, mover, a.get(), b.get()));
    workers.push_back(std::async(std::launch::async, mover, b.get(), a.get()));
    WaitOrAbort(workers, "opposite moves");
    // No item is lost or doubled: 100 in total, each naming the list that holds it as its
    // collection, and 100 different addresses.
    EXPECT_EQ(a->Count() + b->Count(), 2 * PerList);
    std::set<TCollectionItem*> seen;
    for (TXOMClass* list : {a.get(), b.get()})
        for (int i = 0; i < list->Count(); ++i) {
            EXPECT_EQ(list->Items(i)->Collection(), list);
            seen.insert(list->Items(i));
        }
    EXPECT_EQ(seen.size(), static_cast<size_t>(2 * PerList));
}

} // namespace zf
