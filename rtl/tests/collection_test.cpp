/*
 * Tests a collection of items for its order, indexes, IDs, ownership and change notifications. The
 * first test runs the same steps in Pascal and in C++ and compares the two printed logs, the C++
 * one gathered in gOut by the overridden Update and Notify. The long tests at the end mirror each
 * change in a plain vector, or scan the items afresh, and compare the collection with that. The
 * collections create TValueItem objects, which is what the static casts to that type rest on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <sstream>
#include <vector>

#include "rtl/collection.h"
#include "testkit/pascal_reference.h"

namespace zf {

namespace {

// Shared by the tests of this file, as each TLogCollection writes here; a test that reads it has
// to empty it first.
std::ostringstream gOut;

class TValueItem : public TCollectionItem {
    ZF_CLASS(TValueItem, TCollectionItem)
public:
    using TCollectionItem::TCollectionItem;
    int Value = 0;
    void Assign(TPersistent* source) override {
        if (auto* other = dynamic_cast<TValueItem*>(source))
            Value = other->Value;
        else
            TCollectionItem::Assign(source);
    }
};

class TLogCollection : public TCollection {
    ZF_CLASS(TLogCollection, TCollection)
public:
    TLogCollection() : TCollection(TValueItem::StaticClass()) {}
    TValueItem* Item(int i) const { return static_cast<TValueItem*>(Items(i)); }

protected:
    void Update(TCollectionItem* item) override {
        if (item)
            gOut << "update " << item->ID() << "\n";
        else
            gOut << "update nil\n";
    }
    void Notify(TCollectionItem* item, TCollectionNotification action) override {
        gOut << "notify " << item->ID() << " " << static_cast<int>(action) << "\n";
    }
};

// Stands as the persistent owner of a collection: it passes itself as owner on creation, frees the
// collection in its destructor and gives the root of the item paths.
class THolder : public TPersistent {
    ZF_CLASS(THolder, TPersistent)
public:
    THolder() : FItems(Create<TOwnedCollection>(this, TValueItem::StaticClass())) {}
    ~THolder() override { FItems->Free(); }
    TOwnedCollection* Items() const { return FItems; }
    std::string GetNamePath() const override { return "Holder"; }

private:
    TOwnedCollection* FItems;
};

} // namespace

ZF_PUBLISHED(TValueItem) { c.Property("Value", &TValueItem::Value, &TValueItem::Value); }
ZF_IMPLEMENT_CLASS(TLogCollection)
ZF_PUBLISHED(THolder) { c.Property("Items", &THolder::Items); }

TEST(Collection, ChangeNotificationsFollowTheRuntime) {
    // The first string is the program's body, the second its declarations. Labels, steps and their
    // order have to match the C++ calls below, so a step added to one side must go into the other
    // too.
    const std::string expected = testkit::RunPascal(testkit::PascalProgram(R"(
  c := TLog.Create(TItem);
  writeln('add'); TItem(c.Add).Value := 10;
  writeln('add'); TItem(c.Add).Value := 20;
  writeln('insert'); TItem(c.Insert(0)).Value := 5;
  writeln('order'); for i := 0 to c.Count-1 do writeln(TItem(c.Items[i]).Value, ' ', c.Items[i].ID, ' ', c.Items[i].Index);
  writeln('delete'); c.Delete(1);
  writeln('move'); c.Items[1].Index := 0;
  writeln('exchange'); c.Exchange(0, 1);
  writeln('block'); c.BeginUpdate; c.Add; c.Add; c.EndUpdate;
  writeln('find ', c.FindItemID(3) <> nil, ' ', c.FindItemID(1) <> nil);
  writeln('assign'); d := TLog.Create(TItem); d.Assign(c);
  for i := 0 to d.Count-1 do writeln(TItem(d.Items[i]).Value, ' ', d.Items[i].ID);
  writeln('clear'); c.Clear;
  writeln('free'); d.Free; c.Free;
)", R"(
type
  TItem = class(TCollectionItem)
  private FValue: Integer;
  public procedure Assign(Source: TPersistent); override;
  published property Value: Integer read FValue write FValue;
  end;
  TLog = class(TCollection)
  protected
    procedure Update(Item: TCollectionItem); override;
    procedure Notify(Item: TCollectionItem; Action: TCollectionNotification); override;
  end;
procedure TItem.Assign(Source: TPersistent);
begin if Source is TItem then FValue := TItem(Source).FValue else inherited; end;
procedure TLog.Update(Item: TCollectionItem);
begin if Item = nil then writeln('update nil') else writeln('update ', Item.ID); end;
procedure TLog.Notify(Item: TCollectionItem; Action: TCollectionNotification);
begin writeln('notify ', Item.ID, ' ', Ord(Action)); end;
var c, d: TLog; i: Integer;
)"));

    gOut.str("");
    auto* c = Create<TLogCollection>();
    gOut << "add\n";
    // Value is set on the returned item, after Add has logged, and as a plain field it logs
    // nothing itself; the Pascal property writes its field directly too.
    static_cast<TValueItem*>(c->Add())->Value = 10;
    gOut << "add\n";
    static_cast<TValueItem*>(c->Add())->Value = 20;
    gOut << "insert\n";
    static_cast<TValueItem*>(c->Insert(0))->Value = 5;
    gOut << "order\n";
    // With IDs handed out from 0, this prints 5 2 0, then 10 0 1, then 20 1 2: the inserted item
    // comes first but has the newest ID.
    for (int i = 0; i < c->Count(); ++i)
        gOut << c->Item(i)->Value << " " << c->Item(i)->ID() << " " << c->Item(i)->Index() << "\n";
    gOut << "delete\n";
    c->Delete(1);
    gOut << "move\n";
    c->Items(1)->SetIndex(0);
    gOut << "exchange\n";
    c->Exchange(0, 1);
    gOut << "block\n";
    c->BeginUpdate();
    c->Add();
    c->Add();
    c->EndUpdate();
    // Pascal's writeln prints Booleans as TRUE and FALSE. The items looked up are the first one
    // added in the block and the one holding 20.
    gOut << "find " << (c->FindItemID(3) ? "TRUE" : "FALSE") << " " << (c->FindItemID(1) ? "TRUE" : "FALSE") << "\n";
    gOut << "assign\n";
    auto* d = Create<TLogCollection>();
    d->Assign(c);
    for (int i = 0; i < d->Count(); ++i) gOut << d->Item(i)->Value << " " << d->Item(i)->ID() << "\n";
    gOut << "clear\n";
    c->Clear();
    gOut << "free\n";
    // Freed before the log is read, and in the Pascal order, so that whatever freeing d with its
    // items logs is compared too.
    d->Free();
    c->Free();
    EXPECT_EQ(gOut.str(), expected);
}

TEST(Collection, ItemsMoveBetweenCollectionsAndKnowTheirPath) {
    auto holder = MakeOwned<THolder>();
    auto* item = holder->Items()->Add();
    // A second item is added so that the path has to show a real position, 1, and not just 0.
    holder->Items()->Add();
    EXPECT_EQ(holder->Items()->PropName(), "Items");
    EXPECT_EQ(holder->Items()->Items(1)->GetNamePath(), "Holder.Items[1]");

    auto other = MakeOwned<TLogCollection>();
    item->SetCollection(other.get());
    EXPECT_EQ(holder->Items()->Count(), 1);
    EXPECT_EQ(other->Count(), 1);
    EXPECT_EQ(item->Collection(), other.get());
    EXPECT_EQ(item->Index(), 0);
}

TEST(Collection, ErrorsAndForeignItems) {
    EXPECT_THROW((void)TCollection(TPersistent::StaticClass()), EInvalidCast);
    auto c = MakeOwned<TLogCollection>();
    EXPECT_THROW(c->Items(0), EListError);
    EXPECT_THROW(c->Delete(-1), EListError);
    c->Add();
    EXPECT_THROW(c->Items(0)->SetIndex(3), EListError);
    // Assigning across unrelated classes is the runtime's assign error, and leaves the target as it was.
    auto plain = MakeOwned<TPersistent>();
    EXPECT_THROW(c->Assign(plain.get()), EConvertError);
    EXPECT_EQ(c->Count(), 1);
}

// A collection class that does not declare itself: its items' factory still takes it as their collection.
class TUndeclaredCollection : public TLogCollection {};

// The item class's factory is handed the collection as the creation argument: any collection, of a derived
// class too, is taken; anything else is refused, and no argument makes a free item.
TEST(Collection, ItemFactoryTakesOnlyCollections) {
    auto log = MakeOwned<TLogCollection>();
    auto undeclared = MakeOwned<TUndeclaredCollection>();
    auto holder = MakeOwned<THolder>();
    for (TCollection* c : std::initializer_list<TCollection*>{log.get(), undeclared.get(), holder->Items()}) {
        // Nothing frees made here: once created with c as argument it belongs to c, which counts
        // it and frees it with its other items.
        TObject* made = CreateInstance(TValueItem::StaticClass(), c);
        ASSERT_EQ(made->ClassType(), TValueItem::StaticClass());
        EXPECT_EQ(static_cast<TCollectionItem*>(made)->Collection(), c);
        EXPECT_EQ(c->Count(), 1);
    }
    auto plain = MakeOwned<TPersistent>();
    EXPECT_THROW(CreateInstance(TValueItem::StaticClass(), plain.get()), EInvalidCast);
    EXPECT_THROW(CreateInstance(TValueItem::StaticClass(), holder.get()), EInvalidCast);
    // Without a collection nobody else frees the item, so Owned takes it.
    Owned<TObject> free(CreateInstance(TValueItem::StaticClass(), nullptr));
    EXPECT_EQ(static_cast<TCollectionItem*>(free.get())->Collection(), nullptr);
}

// Used as a queue (the first item taken again and again, items added at the end), a collection keeps its
// order, indexes and lookups right through every kind of change that follows.
TEST(Collection, TakingFirstItemsKeepsOrderIndexesAndLookups) {
    auto c = MakeOwned<TLogCollection>();
    auto other = MakeOwned<TLogCollection>();
    std::vector<int> expected;
    int next = 0;
    auto add = [&] {
        static_cast<TValueItem*>(c->Add())->Value = next;
        expected.push_back(next++);
    };
    // Also tests, as it reads, that each item's own Index agrees with the place it was found at.
    auto values = [&] {
        std::vector<int> v;
        for (int i = 0; i < c->Count(); ++i) {
            v.push_back(c->Item(i)->Value);
            EXPECT_EQ(c->Items(i)->Index(), i);
        }
        return v;
    };
    for (int i = 0; i < 300; ++i) add();
    // Take 200 from the front, adding one after every second take: past the point where the free slots at
    // the front are dropped.
    for (int i = 0; i < 200; ++i) {
        // Moving to other takes the first item without freeing it. The 200 takes with 100 adds
        // among them leave 200 items, values 200 to 399, while other receives 0 to 199 in order.
        c->Items(0)->SetCollection(other.get());
        expected.erase(expected.begin());
        if (i % 2 == 0) add();
    }
    ASSERT_EQ(values(), expected);
    EXPECT_EQ(other->Count(), 200);
    EXPECT_EQ(other->Item(199)->Value, 199);

    // A few taken (the free slots stay), then every other change.
    for (int i = 0; i < 3; ++i) {
        c->Delete(0);
        expected.erase(expected.begin());
    }
    TCollectionItem* last = c->Items(c->Count() - 1);
    last->SetIndex(0);
    expected.insert(expected.begin(), expected.back());
    expected.pop_back();
    c->Exchange(1, 2);
    std::swap(expected[1], expected[2]);
    // After the three deletes the list begins 203, 204, 205; the move and the exchange make it
    // 399, 204, 203, 205, 206, 207, so the item freed here is 207.
    c->Items(5)->Free();
    expected.erase(expected.begin() + 5);
    c->Insert(1);
    expected.insert(expected.begin() + 1, 0);
    ASSERT_EQ(values(), expected);
    EXPECT_EQ(c->FindItemID(last->ID()), last);
    EXPECT_EQ(c->FindItemID(0), nullptr); // taken long ago

    // Sorts descending: a positive result puts a after b. The values are all different here, so
    // the order of equal items can't affect the comparison.
    c->Sort([](TCollectionItem* a, TCollectionItem* b) {
        return static_cast<TValueItem*>(b)->Value - static_cast<TValueItem*>(a)->Value;
    });
    std::stable_sort(expected.begin(), expected.end(), std::greater<int>());
    ASSERT_EQ(values(), expected);

    auto copy = MakeOwned<TLogCollection>();
    copy->Assign(c.get());
    ASSERT_EQ(copy->Count(), c->Count());
    for (int i = 0; i < c->Count(); ++i) EXPECT_EQ(copy->Item(i)->Value, expected[static_cast<size_t>(i)]);

    while (c->Count() > 0) c->Items(0)->Free();
    EXPECT_THROW(c->Items(0), EListError);
    add();
    EXPECT_EQ(c->Count(), 1);
    EXPECT_EQ(c->Items(0)->Index(), 0);
}

// FindItemID answers as a scan of the items would, through adds, inserts, deletes from the middle, frees,
// moves, exchanges, sorts, items passing to another collection (where they take new IDs) and clears, in
// collections large enough to grow and thin their index many times.
TEST(Collection, FindItemIDAgreesWithAScanThroughEveryChange) {
    auto a = MakeOwned<TLogCollection>();
    auto b = MakeOwned<TLogCollection>();
    a->BeginUpdate();
    b->BeginUpdate();
    std::mt19937 random(95);
    // The collection must not be empty, or the modulo divides by zero. For a this holds: 6 rounds
    // of 300 changes take away at most 1800 of its 2000 items.
    auto pick = [&](TCollection* c) { return static_cast<int>(random() % static_cast<unsigned>(c->Count())); };
    int highest = 0; // above every ID handed out so far
    // Rebuilds the ID table by scanning and compares each lookup with it, including IDs that were
    // never given out or are gone, which must give null. A failed ASSERT leaves just this lambda,
    // not the test.
    auto check = [&](const char* step) {
        for (TCollection* c : {a.get(), b.get()}) {
            // The offset of 3 leaves room for IDs -3 to highest + 3: with highest at 2000 there
            // are 2007 slots, and ID 2003 uses the last, 2006.
            std::vector<TCollectionItem*> scanned(static_cast<size_t>(highest + 7), nullptr); // by ID + 3
            for (int i = 0; i < c->Count(); ++i) {
                TCollectionItem*& slot = scanned[static_cast<size_t>(c->Items(i)->ID() + 3)];
                ASSERT_EQ(slot, nullptr) << step << ": two items share ID " << c->Items(i)->ID();
                slot = c->Items(i);
            }
            for (int id = -3; id <= highest + 3; ++id)
                ASSERT_EQ(c->FindItemID(id), scanned[static_cast<size_t>(id + 3)]) << step << " id " << id;
        }
    };
    // The maximum is taken because one bound serves both collections, which number their items
    // separately.
    auto add = [&](TCollection* c) { highest = std::max(highest, c->Add()->ID() + 1); };
    for (int i = 0; i < 2000; ++i) add(a.get());
    check("added");
    for (int round = 0; round < 6; ++round) {
        for (int k = 0; k < 300; ++k) {
            switch (random() % 7) {
            case 0: add(a.get()); break;
            case 1: highest = std::max(highest, a->Insert(pick(a.get()))->ID() + 1); break;
            case 2: a->Delete(a->Count() / 2); break;
            case 3: a->Items(pick(a.get()))->Free(); break;
            case 4: a->Items(pick(a.get()))->SetIndex(pick(a.get())); break;
            case 5: a->Exchange(pick(a.get()), pick(a.get())); break;
            case 6: {
                TCollectionItem* item = a->Items(pick(a.get()));
                // Kept aside because the move gives the item a new ID in b.
                const int before = item->ID();
                item->SetCollection(b.get());
                highest = std::max(highest, item->ID() + 1);
                ASSERT_EQ(a->FindItemID(before), nullptr);
                ASSERT_EQ(b->FindItemID(item->ID()), item);
                break;
            }
            }
        }
        check("changed");
        // Half of b goes back to a under new IDs.
        while (b->Count() > 0 && random() % 2) {
            // A fresh draw before each move decides whether to go on, so a round may move several
            // items or none.
            b->Items(pick(b.get()))->SetCollection(a.get());
            highest = std::max(highest, a->Items(a->Count() - 1)->ID() + 1);
        }
        check("moved back");
    }
    // Puts the highest ID first, so a lookup that counted on IDs rising with the index would fail.
    a->Sort([](TCollectionItem* x, TCollectionItem* y) { return y->ID() - x->ID(); });
    check("sorted");
    a->Clear();
    check("cleared");
    add(a.get());
    add(a.get());
    check("added after clearing");
    a->EndUpdate();
    b->EndUpdate();
}

// A collection of thousands: items taken from the middle, moved far and exchanged across the list keep every
// index right, and a sort whose compare fails leaves the items in their order.
TEST(Collection, ALargeCollectionKeepsIndexesThroughMiddleChanges) {
    auto c = MakeOwned<TLogCollection>();
    // Holds the item pointers themselves, so check proves identity, not just equal values.
    std::vector<TCollectionItem*> expected;
    c->BeginUpdate();
    for (int i = 0; i < 3000; ++i) {
        auto* item = static_cast<TValueItem*>(c->Add());
        item->Value = i;
        expected.push_back(item);
    }
    auto check = [&](const char* step) {
        ASSERT_EQ(c->Count(), static_cast<int>(expected.size())) << step;
        for (size_t i = 0; i < expected.size(); ++i) {
            ASSERT_EQ(c->Items(static_cast<int>(i)), expected[i]) << step << " at " << i;
            ASSERT_EQ(expected[i]->Index(), static_cast<int>(i)) << step << " at " << i;
        }
    };
    for (int k = 0; k < 1500; ++k) {
        // Stays close to the middle while the list shrinks from 3000 to 1500: index 1500 at k = 0,
        // and 751 at k = 1499 with 1501 items left.
        const size_t at = expected.size() / 2 + static_cast<size_t>(k % 7);
        if (k % 2)
            c->Delete(static_cast<int>(at));
        else
            expected[at]->Free();
        expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(at));
    }
    check("middle taken");
    for (int k = 0; k < 40; ++k) {
        // 1500 items are left. At k = 1 item 37 moves forward to 1488, at k = 39 item 1443 moves
        // back to 1070, so both directions are covered.
        const size_t from = static_cast<size_t>(k * 37) % expected.size();
        const size_t to = expected.size() - 1 - static_cast<size_t>(k * 11) % expected.size();
        TCollectionItem* item = expected[from];
        item->SetIndex(static_cast<int>(to));
        expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(from));
        expected.insert(expected.begin() + static_cast<std::ptrdiff_t>(to), item);
        c->Exchange(k, static_cast<int>(expected.size()) - 1 - k);
        std::swap(expected[static_cast<size_t>(k)], expected[expected.size() - 1 - static_cast<size_t>(k)]);
    }
    check("moved and exchanged");
    int compared = 0;
    EXPECT_THROW(c->Sort([&](TCollectionItem* a, TCollectionItem* b) -> int {
        // A comparison sort of 1500 items needs at least 1499 calls, so the 500th is reached. Had
        // the sort left items moved by then, check would find them out of order.
        if (++compared == 500) throw EListError("no order");
        return static_cast<TValueItem*>(b)->Value - static_cast<TValueItem*>(a)->Value;
    }),
                 EListError);
    c->EndUpdate();
    check("failed sort");
    // Taking the last items one by one, as freeing does, empties every block.
    while (!expected.empty()) {
        expected.back()->Free();
        expected.pop_back();
        // From 1500 items this runs at 1000, 500 and 0, the last time on an empty collection.
        if (expected.size() % 500 == 0) check("emptied from the end");
    }
}

} // namespace zf
