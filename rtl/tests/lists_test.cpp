/*
 * Runs TList, TObjectList and TThreadList through edits and compares what they hold afterwards.
 * The first test makes the same edits in a Pascal program and in C++ and compares the two printed
 * texts; the others compare with expectations written here. Small integers cast to pointers serve
 * as items where only position matters, and TCounted objects where ownership matters, since their
 * destructor adds to gFreed.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "rtl/lists.h"
#include "testkit/pascal_reference.h"

namespace zf {

namespace {

// Shared by the tests of this process, so a test sets it to 0 before it counts.
int gFreed = 0;

class TCounted : public TObject {
    ZF_CLASS(TCounted, TObject)
public:
    explicit TCounted(int v = 0) : Value(v) {}
    ~TCounted() override { ++gFreed; }
    int Value;
};

// The resulting pointers are only compared and cast back, never followed; P(0) would be nil.
void* P(intptr_t v) { return reinterpret_cast<void*>(v); }
intptr_t V(void* p) { return reinterpret_cast<intptr_t>(p); }

std::string Dump(const TList& list) {
    std::string s;
    for (void* p : list.List()) s += std::to_string(V(p)) + " ";
    return s;
}

} // namespace

ZF_IMPLEMENT_CLASS(TCounted)

TEST(List, EditingMatchesTheRuntime) {
    const std::string expected = testkit::RunPascal(testkit::PascalProgram(R"(
  l := TList.Create;
  for i := 1 to 5 do l.Add(Pointer(PtrInt(i)));
  l.Insert(0, Pointer(9)); l.Delete(2); l.Move(0, 3); l.Exchange(0, 1); Show;
  writeln(l.Remove(Pointer(4)), ' ', l.Remove(Pointer(77)), ' ', l.IndexOf(Pointer(5))); Show;
  l.Count := 6; Show; l.Pack; Show; l.Count := 2; Show;
  try l.Items[2] := nil; except on E: Exception do writeln(E.ClassName, ': ', E.Message); end;
  try l.Insert(3, nil); except on E: Exception do writeln(E.ClassName, ': ', E.Message); end;
  try l.Delete(-1); except on E: Exception do writeln(E.ClassName, ': ', E.Message); end;
  try l.Count := -1; except on E: Exception do writeln(E.ClassName, ': ', E.Message); end;
)", R"(
var l: TList; i: Integer;
procedure Show; var j: Integer; begin for j := 0 to l.Count-1 do write(PtrInt(l[j]), ' '); writeln; end;
)"));
    // The list goes 9 1 2 3 4 5 after Insert, 9 1 3 4 5 after Delete, 1 3 4 9 5 after Move and 3 1
    // 4 9 5 after Exchange, which is the first line shown.
    std::string ours;
    auto l = MakeOwned<TList>();
    auto show = [&] { ours += Dump(*l) + "\n"; };
    for (int i = 1; i <= 5; ++i) l->Add(P(i));
    l->Insert(0, P(9));
    l->Delete(2);
    l->Move(0, 3);
    l->Exchange(0, 1);
    show();
    // Both removals finish before the line is built, because C++ leaves the order of operands in
    // one expression open. IndexOf(5) must see the list without 4, where 5 stands at 3 and no
    // longer at 4.
    int removed = l->Remove(P(4));
    int missing = l->Remove(P(77));
    ours += std::to_string(removed) + " " + std::to_string(missing) + " " + std::to_string(l->IndexOf(P(5))) + "\n";
    show();
    l->SetCount(6);
    show();
    l->Pack();
    show();
    l->SetCount(2);
    show();
    // Writes the error as the Pascal except branch does, so class name and message are both
    // compared; a call that does not throw adds no line on either side.
    auto attempt = [&](auto f) {
        try {
            f();
        } catch (const Exception& e) {
            ours += std::string(e.ClassName()) + ": " + e.Message() + "\n";
        }
    };
    // Two items are left, so 2 is the first index past the end for SetItems, while Insert takes 2
    // as an append and refuses from 3 on.
    attempt([&] { l->SetItems(2, nullptr); });
    attempt([&] { l->Insert(3, nullptr); });
    attempt([&] { l->Delete(-1); });
    attempt([&] { l->SetCount(-1); });
    EXPECT_EQ(ours, expected);
}

TEST(List, SortIsStableAndOrdersByCompare) {
    auto l = MakeOwned<TList>();
    // The tens are 3, 1, 2, 1, 3, so 12 must stay ahead of 11 although it is the larger number.
    for (int v : {30, 12, 21, 11, 32}) l->Add(P(v));
    // Compare by tens only: equal keys keep their order.
    l->Sort([](void* a, void* b) { return static_cast<int>(V(a) / 10 - V(b) / 10); });
    EXPECT_EQ(Dump(*l), "12 11 21 30 32 ");
}

TEST(ObjectList, OwnsWhatItHoldsUnlessExtracted) {
    gFreed = 0;
    {
        auto list = MakeOwned<TObjectList>();
        auto* a = Create<TCounted>(1);
        auto* b = Create<TCounted>(2);
        list->Add(a);
        list->Add(b);
        list->Add(Create<TCounted>(3));
        EXPECT_EQ(list->Extract(a), a);
        EXPECT_EQ(gFreed, 0);
        list->Remove(b);
        EXPECT_EQ(gFreed, 1);
        list->SetItems(0, a); // replacing frees the old item
        EXPECT_EQ(gFreed, 2);
        EXPECT_EQ(list->FindInstanceOf(TCounted::StaticClass()), 0);
        // With false a descendant counts as a match, so the TCounted at 0 answers for TObject;
        // with true only the exact class does, and there is none.
        EXPECT_EQ(list->FindInstanceOf(TObject::StaticClass(), false), 0);
        EXPECT_EQ(list->FindInstanceOf(TObject::StaticClass(), true), -1);
    }
    EXPECT_EQ(gFreed, 3);

    gFreed = 0;
    auto* kept = Create<TCounted>();
    {
        // A list that does not own leaves its item alive at its end, so the test frees it itself.
        TObjectList notOwning(false);
        notOwning.Add(kept);
    }
    EXPECT_EQ(gFreed, 0);
    kept->Free();
}

// A watched list keeps each item's handle in step through every edit: the freed item reads as freed wherever
// it moved, IndexOf never answers its place, and it leaves without a notification (an owning list would free
// it twice).
TEST(ObjectList, AWatchedListKnowsItsFreedItemsWhereverTheyMove) {
    gFreed = 0;
    auto list = MakeOwned<TObjectList>(true);
    auto* kept = Create<TCounted>(1);
    list->Add(kept); // watched later: what it already held is watched too
    list->WatchItems();
    auto* gone = Create<TCounted>(2);
    list->Add(gone);
    list->Add(nullptr);
    auto* other = Create<TCounted>(3);
    list->Insert(0, other); // other kept gone nil
    // Kept for comparing only: the object behind it is gone after the next line.
    void* goneAddress = gone;
    gone->Free();
    ASSERT_EQ(gFreed, 1);
    auto freedAt = [&] {
        std::string s;
        for (int i = 0; i < list->Count(); ++i) s += list->ItemFreed(i) ? "x" : ".";
        return s;
    };
    EXPECT_EQ(freedAt(), "..x.");
    EXPECT_EQ(list->TList::IndexOf(goneAddress), -1);
    // The order becomes gone kept other nil, then kept other nil gone after Move, and nil kept
    // other gone after Sort.
    list->Exchange(0, 2);
    EXPECT_EQ(freedAt(), "x...");
    list->Move(0, 3);
    EXPECT_EQ(freedAt(), "...x");
    // The comparison tests for nil alone and never follows a pointer, as it is also handed the
    // freed item's address.
    list->Sort([](void* a, void* b) { return (a ? 1 : 0) - (b ? 1 : 0); }); // nil first, the rest in order
    EXPECT_EQ(freedAt(), "...x");
    EXPECT_EQ(list->Items(0), nullptr);
    list->Pack();
    EXPECT_EQ(freedAt(), "..x");
    EXPECT_EQ(list->Items(0), kept);
    TList copy;
    copy.Assign(list.get());
    EXPECT_EQ(copy.Count(), 2) << "a freed item is not copied";
    list->SetCount(5);
    EXPECT_EQ(freedAt(), "..x..");
    list->SetItems(2, Create<TCounted>(6)); // the freed place takes a live object: nothing frees the gone one again
    EXPECT_EQ(freedAt(), ".....");
    EXPECT_EQ(gFreed, 1);
    list->Add(Create<TCounted>(4));
    // An object outside the list raises the count to 2 without touching any place in it.
    Create<TCounted>(5)->Free();
    ASSERT_EQ(gFreed, 2);
    list->Extract(kept);
    EXPECT_EQ(list->IndexOf(kept), -1);
    EXPECT_EQ(list->IndexOf(other), 0);
    list->Clear(); // frees other, the sixth and the fourth, once each
    EXPECT_EQ(gFreed, 5);
    kept->Free();

    // Freed items of an owning list are not freed again, by Delete, Remove, Clear or the list's own end.
    gFreed = 0;
    {
        auto owning = MakeOwned<TObjectList>(true);
        owning->WatchItems();
        TCounted* items[4];
        for (auto*& item : items) owning->Add(item = Create<TCounted>());
        for (auto* item : items) item->Free();
        // Items 1, 2 and 3 remain after this. Remove finds no freed item and takes nothing out, so
        // Delete(1) drops items[2] and two are left.
        owning->Delete(0);
        EXPECT_EQ(owning->Remove(items[1]), -1);
        owning->Delete(1);
        EXPECT_EQ(owning->Count(), 2);
    }
    EXPECT_EQ(gFreed, 4);
}

TEST(ThreadList, ConcurrentAddsAllArriveAndDuplicatesFollowTheSetting) {
    auto list = MakeOwned<TThreadList>();
    list->SetDuplicates(dupAccept);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            // Each thread adds its own range, such as 1001 to 1500 for thread 1, so no value
            // repeats or is nil and 4 * 500 = 2000 must arrive.
            for (int i = 1; i <= 500; ++i) list->Add(P(t * 1000 + i));
        });
    for (auto& th : threads) th.join();
    // LockList hands out the inner list with the lock held, so each reading is closed by
    // UnlockList before the list is used again.
    EXPECT_EQ(list->LockList()->Count(), 2000);
    list->UnlockList();

    list->SetDuplicates(dupIgnore);
    // Thread 0 has already added 1, so this is a duplicate, dropped here and refused with an error
    // below.
    list->Add(P(1));
    EXPECT_EQ(list->LockList()->Count(), 2000);
    list->UnlockList();
    list->SetDuplicates(dupError);
    EXPECT_THROW(list->Add(P(1)), EListError);
    list->Clear();
    EXPECT_EQ(list->LockList()->Count(), 0);
    list->UnlockList();
}

} // namespace zf
