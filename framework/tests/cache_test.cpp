/*
 * Checks how a cache of keyed data streams stores, replaces, finds, expires and drops its entries.
 * Entries stand in a list to which new keys are appended; the count limit drops from the front,
 * while trimming by size drops from the end. The helpers turn the key order and an item's data
 * into strings that the tests can compare. Ages are set by moving an item's stamp back instead of
 * waiting, and a probe object shows whether owned data was freed. The last test lets four threads
 * work on one cache.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "framework/cache.h"
#include "framework/xom_thread.h"
#include "rtl/string_stream.h"
#include "rtl/tick.h"
#include "rtl/typinfo.h"

namespace zf {

namespace {

// The keys in index order, joined by commas, so one comparison covers both content and order.
std::string Keys(const TCache& cache) {
    std::string keys;
    for (int i = 0; i < cache.Count(); ++i) keys += (i ? "," : "") + cache.Strings(i);
    return keys;
}

// Rewinds the item's stream before reading, so the position left by earlier use does not matter.
// The item must not be null, and with several threads the caller has to hold the cache lock.
std::string Content(TCacheItem* item) {
    std::string s(static_cast<size_t>(item->Stream()->Size()), '\0');
    item->Stream()->SetPosition(0);
    item->Stream()->ReadBuffer(s.data(), static_cast<int64_t>(s.size()));
    return s;
}

// The source stream ends with this call, so the tests that read the data later also show that the
// cache took a copy. Passes on the null that Put returns when nothing is stored.
TCacheItem* PutText(TCache& cache, const std::string& key, const std::string& text) {
    TStringStream source(text);
    return cache.Put(key, &source);
}

// Makes the application look as if it were ending for the life of the scope.
class TTerminatingScope {
public:
    TTerminatingScope() { SetApplicationTerminatingQuery([] { return true; }); }
    // Runs also when a failed assertion leaves the test early, so later tests do not see an ending
    // application.
    ~TTerminatingScope() { SetApplicationTerminatingQuery(nullptr); }
};

// Adds nothing to its base; only its class tells it apart, which is all the item class test needs.
class TTaggedItem : public TCacheItem {
    ZF_CLASS(TTaggedItem, TCacheItem)
};

// Counts its instances, to tell whether an item freed the data it owns.
class TDataProbe : public TObject {
public:
    explicit TDataProbe(int& alive) : FAlive(alive) { ++FAlive; }
    ~TDataProbe() override { --FAlive; }

private:
    // The counter must outlive the probe, so tests declare it before the cache that may own
    // probes.
    int& FAlive;
};

} // namespace

ZF_IMPLEMENT_CLASS(TTaggedItem)

TEST(Cache, CreationSettings) {
    auto cache = MakeOwned<TCache>(nullptr, 1000);
    EXPECT_EQ(cache->ItemClass(), TCacheItem::StaticClass());
    EXPECT_EQ(cache->MaxCount(), 1000);
    EXPECT_TRUE(cache->Enabled());
    EXPECT_GT(cache->InstalledBytes(), 0u);
    EXPECT_EQ(cache->HashSize(), 1024);
    EXPECT_TRUE(cache->CaseSensitive());

    // Keys compare exactly.
    cache->Put("Key");
    cache->Put("key");
    EXPECT_EQ(Keys(*cache), "Key,key");
    EXPECT_EQ(cache->FindItem("KEY"), nullptr);
}

TEST(Cache, NewItemState) {
    auto cache = MakeOwned<TCache>();
    // Both clocks are read before the item is made, so its stamps can only be equal or later.
    const TDateTime before = Now();
    const uint64_t tick = GetTickCount64();
    TCacheItem* item = cache->Put("k");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Cache(), cache.get());
    EXPECT_EQ(item->ResourceName(), "k");
    EXPECT_EQ(item->Index(), 0);
    EXPECT_EQ(item->Stream()->Size(), 0);
    EXPECT_EQ(item->TTLms(), 0);
    EXPECT_FALSE(item->OwnsData());
    EXPECT_EQ(item->Data(), nullptr);
    EXPECT_TRUE(item->Name().empty());
    EXPECT_TRUE(item->Value().empty());
    EXPECT_NE(item->ItemLock(), nullptr);
    EXPECT_GE(item->CreatedAt(), before);
    EXPECT_GE(item->CreatedStamp(), tick);
    EXPECT_FALSE(item->IsExpired());
}

TEST(Cache, MaxCountDropsTheOldestEntries) {
    auto cache = MakeOwned<TCache>(nullptr, 2);
    // With a limit of 2, adding "c" pushes out "a", the entry at the front.
    for (const char* key : {"a", "b", "c"}) PutText(*cache, key, key);
    EXPECT_EQ(Keys(*cache), "b,c");
    EXPECT_EQ(cache->FindItem("a"), nullptr);
    EXPECT_EQ(Content(cache->FindItem("c")), "c");

    // A limit of -1 stands for no limit.
    auto unlimited = MakeOwned<TCache>(nullptr, -1);
    for (int i = 0; i < 50; ++i) unlimited->Put(std::to_string(i));
    EXPECT_EQ(unlimited->Count(), 50);
}

TEST(Cache, PutOfAKnownKeyReplacesTheDataAndMovesItToTheFront) {
    auto cache = MakeOwned<TCache>(nullptr, 3);
    TCacheItem* a = PutText(*cache, "a", "first");
    PutText(*cache, "b", "b");
    TCacheItem* c = PutText(*cache, "c", "c");

    TStringStream source("again");
    source.SetPosition(3); // the whole source is copied, wherever it stands
    EXPECT_EQ(cache->Put("c", &source), c);
    // The known key trades places with the front entry: "a,b,c" becomes "c,b,a", with "b" staying
    // at index 1. The others are not shifted along.
    EXPECT_EQ(Keys(*cache), "c,b,a");
    EXPECT_EQ(c->Index(), 0);
    EXPECT_EQ(Content(c), "again");
    EXPECT_EQ(cache->IndexOf("a"), 2);

    // Without a source the data is only emptied.
    EXPECT_EQ(cache->Put("a"), a);
    EXPECT_EQ(a->Stream()->Size(), 0);
    EXPECT_EQ(Keys(*cache), "a,b,c");

    // The front is now the oldest entry: the next addition drops it.
    cache->Put("d");
    EXPECT_EQ(Keys(*cache), "b,c,d");
}

TEST(Cache, TrimKeepsTheFrontWithinAShareOfTheMemory) {
    struct Case {
        int Percent;
        int Kept;
    };
    // 1000 bytes installed, ten items of 100 bytes: the limit is 10 * percent - 0.5, rounded.
    const Case cases[] = {{0, 0}, {-5, 1}, {10, 1}, {15, 1}, {50, 5}, {80, 8}, {95, 8}, {1000, 8}};
    for (const Case& c : cases) {
        auto cache = MakeOwned<TCache>();
        cache->SetInstalledBytes(1000);
        for (int i = 0; i < 10; ++i) PutText(*cache, std::to_string(i), std::string(100, 'x'));
        // For 15 percent the limit is 149.5, rounded to 150, which holds one item of 100 bytes but
        // not two. The table also expects 95 and 1000 to keep no more than 80 does, and -5 to keep
        // as much as 10.
        cache->Trim(c.Percent);
        EXPECT_EQ(cache->Count(), c.Kept) << "Trim(" << c.Percent << ")";
        EXPECT_EQ(cache->TotalSize(), 100 * c.Kept);
        // With nothing kept there is no last entry, and the index would be -1.
        if (c.Kept > 0) {
            // If the last of n kept keys is n - 1, the entries added first have survived and the
            // later ones were dropped.
            EXPECT_EQ(cache->Strings(c.Kept - 1), std::to_string(c.Kept - 1));
        }
    }

    auto cache = MakeOwned<TCache>();
    cache->SetInstalledBytes(1000);
    for (int i = 0; i < 10; ++i) PutText(*cache, std::to_string(i), std::string(10, 'x'));
    // The items take 100 of the 1000 installed bytes, which the default share must leave alone.
    cache->TrimDefault();
    EXPECT_EQ(cache->Count(), 10);
}

TEST(Cache, TrimDropsExpiredItemsFirst) {
    auto cache = MakeOwned<TCache>();
    cache->SetInstalledBytes(1000000);
    for (const char* key : {"a", "b", "c"}) PutText(*cache, key, "data");
    TCacheItem* b = cache->FindItem("b");
    b->SetTTLms(1000);
    b->SetCreatedStamp(GetTickCount64() - 2000);
    // Three items of 4 bytes are far below a tenth of 1000000 bytes, so "b" can only go because of
    // its age.
    cache->Trim(10);
    EXPECT_EQ(Keys(*cache), "a,c");
}

TEST(Cache, ExpiredItemsAreFoundButNotValid) {
    auto cache = MakeOwned<TCache>();
    TCacheItem* item = cache->Put("k");
    item->SetTTLms(1000);
    EXPECT_EQ(cache->FindValid("k"), item);

    item->SetCreatedStamp(GetTickCount64() - 2000); // two seconds old
    EXPECT_TRUE(item->IsExpired());
    // FindItem ignores age and leaves the entry in place, so it has to be checked before
    // FindValid, which removes an expired entry. After that call the item pointer must not be used
    // again.
    EXPECT_EQ(cache->FindItem("k"), item);
    EXPECT_EQ(cache->FindValid("k"), nullptr);
    EXPECT_EQ(cache->Count(), 0);
    EXPECT_EQ(cache->FindItem("k"), nullptr);

    // Touch restarts the time to live; no time to live never expires.
    TCacheItem* touched = cache->Put("t");
    touched->SetTTLms(1000);
    touched->SetCreatedStamp(GetTickCount64() - 2000);
    touched->Touch();
    EXPECT_EQ(cache->FindValid("t"), touched);
    touched->SetTTLms(0);
    // Zero is the oldest stamp possible, yet without a time to live the item remains valid.
    touched->SetCreatedStamp(0);
    EXPECT_EQ(cache->FindValid("t"), touched);
}

TEST(Cache, RemoveByPrefixIgnoresCaseAndLooksOnlyAtTheStart) {
    auto cache = MakeOwned<TCache>();
    for (const char* key : {"IMG:1", "x-img:3", "img:2", "Ìmg:4"}) cache->Put(key);
    EXPECT_TRUE(cache->RemoveByPrefix("img"));
    EXPECT_EQ(Keys(*cache), "x-img:3,Ìmg:4");
    EXPECT_FALSE(cache->RemoveByPrefix("img"));
    // The accented letter differs from a plain "I", so "img" did not match it above, but its lower
    // case form does: ignoring case reaches beyond ASCII.
    EXPECT_TRUE(cache->RemoveByPrefix("ìMG"));
    EXPECT_EQ(Keys(*cache), "x-img:3");
}

TEST(Cache, NothingIsStoredWhileDisabledOrTerminating) {
    auto cache = MakeOwned<TCache>();
    cache->SetEnabled(false);
    EXPECT_EQ(PutText(*cache, "k", "data"), nullptr);
    EXPECT_EQ(cache->Count(), 0);
    cache->SetEnabled(true);
    PutText(*cache, "k", "data");

    // Declared after the cache and therefore destroyed before it, so the cache is freed with the
    // normal state restored.
    TTerminatingScope terminating;
    EXPECT_EQ(cache->Put("other"), nullptr);
    EXPECT_EQ(cache->FindValid("k"), nullptr);
    EXPECT_NE(cache->FindItem("k"), nullptr);
    // While the application ends, "k" is still stored and FindItem sees it, but the total reads 0
    // and Trim(0), which otherwise drops every item with a size, removes nothing.
    EXPECT_EQ(cache->TotalSize(), 0);
    cache->Trim(0);
    EXPECT_EQ(cache->Count(), 1);
}

TEST(Cache, RenamingAnItemRenamesItsEntryInPlace) {
    auto cache = MakeOwned<TCache>();
    for (const char* key : {"a", "b", "c"}) cache->Put(key);
    TCacheItem* b = cache->FindItem("b");
    b->SetResourceName("z");
    // The entry keeps index 1, and the lookups below show that the old key is gone and the new one
    // leads to the same item.
    EXPECT_EQ(Keys(*cache), "a,z,c");
    EXPECT_EQ(cache->FindItem("b"), nullptr);
    EXPECT_EQ(cache->FindItem("z"), b);

    // Through the published property, as streaming and scripts reach it.
    SetStrProp(b, "ResourceName", "y");
    EXPECT_EQ(Keys(*cache), "a,y,c");
    EXPECT_EQ(cache->FindItem("y"), b);
}

TEST(Cache, PublishedProperties) {
    // Properties are looked up by text, so the compiler would not notice a renamed one; this loop
    // does.
    for (const char* name : {"Name", "CreatedAt", "ResourceName", "TTLms", "CreatedStamp", "Value"})
        EXPECT_NE(GetPropInfo(TCacheItem::StaticClass(), name), nullptr) << name;
    EXPECT_EQ(GetPropInfo(TCacheItem::StaticClass(), "ResourceName")->Kind, tkWString);
    EXPECT_EQ(GetPropInfo(TCacheItem::StaticClass(), "CreatedStamp")->Kind, tkQWord);
}

TEST(Cache, AnItemFreedByItsUserLeavesTheCacheConsistent) {
    int alive = 0;
    {
        auto cache = MakeOwned<TCache>();
        for (const char* key : {"a", "b", "c"}) PutText(*cache, key, key);
        TCacheItem* b = cache->FindItem("b");
        b->SetData(new TDataProbe(alive));
        b->SetOwnsData(true);
        // Freeing the item directly also frees its owned data and takes its entry out of the list.
        // "c" moves from index 2 to 1, and the two remaining items hold one byte each.
        b->Free();
        EXPECT_EQ(alive, 0);
        EXPECT_EQ(Keys(*cache), "a,c");
        EXPECT_EQ(cache->FindItem("c")->Index(), 1);
        EXPECT_EQ(cache->TotalSize(), 2);

        // DeleteItem frees the item but keeps its entry, which then holds none.
        cache->DeleteItem(0);
        EXPECT_EQ(Keys(*cache), "a,c");
        EXPECT_EQ(cache->FindItem("a"), nullptr);
        EXPECT_EQ(cache->TotalSize(), 1);

        // Data that the item does not own stays with its user.
        TDataProbe shared(alive);
        cache->FindItem("c")->SetData(&shared);
        // Frees "c" but not the probe, which lives on the stack, so the count stays at 1.
        cache->Trim(0);
        EXPECT_EQ(Keys(*cache), "a") << "an entry without item has no size to trim";
        EXPECT_EQ(alive, 1);
    }
}

TEST(Cache, ClearAndDestructionFreeEveryItem) {
    int alive = 0;
    auto cache = MakeOwned<TCache>();
    for (int i = 0; i < 5; ++i) {
        TCacheItem* item = cache->Put(std::to_string(i));
        item->SetData(new TDataProbe(alive));
        item->SetOwnsData(true);
    }
    cache->Clear();
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(cache->Count(), 0);
    // The key lookup must be emptied along with the list, or it would still give an old index.
    EXPECT_EQ(cache->IndexOf("1"), -1);

    // The cache stays usable after Clear; this item is freed by the destruction of the cache
    // instead.
    TCacheItem* item = cache->Put("last");
    item->SetData(new TDataProbe(alive));
    item->SetOwnsData(true);
    cache.reset();
    EXPECT_EQ(alive, 0);
}

TEST(Cache, ItemClass) {
    auto cache = MakeOwned<TCache>(TTaggedItem::StaticClass(), 10);
    EXPECT_EQ(cache->Put("k")->ClassType(), TTaggedItem::StaticClass());

    auto wrong = MakeOwned<TCache>(TMemoryStream::StaticClass(), 10);
    // An unsuitable class is accepted at construction and fails only when the first item is made.
    // The failed Put must leave no entry behind.
    EXPECT_THROW(wrong->Put("k"), EInvalidCast);
    EXPECT_EQ(wrong->Count(), 0);
}

// Four threads share one small cache; each works with an item only under the list lock, as a user
// sharing a cache must. ASan reports any item used after another thread dropped it.
TEST(Cache, ConcurrentPutAndFind) {
    // The threads use 100 different keys, so a limit of 40 keeps entries being dropped throughout.
    auto cache = MakeOwned<TCache>(nullptr, 40);
    cache->SetInstalledBytes(10000); // Trim(1) keeps about 100 bytes
    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 1500; ++i) {
                // As 7 and 100 share no factor, each thread passes through all 100 keys, starting
                // one apart. The text equals the key, so data that ended up under a wrong key
                // shows at once.
                const std::string key = "k" + std::to_string((i * 7 + t) % 100);
                PutText(*cache, key, key);
                {
                    // The lock spans the lookup and every use of the item; released in between,
                    // another thread could free the item while it is read.
                    TCacheLock lock(cache.get());
                    const std::string other = "k" + std::to_string((i + t * 13) % 100);
                    if (TCacheItem* item = cache->FindItem(other)) {
                        if (cache->Strings(item->Index()) != other || item->ResourceName() != other) ++mismatches;
                        if (Content(item) != other) ++mismatches;
                    }
                }
                if (i % 100 == 0) cache->Trim(1);
                // Matches "k1" and "k10" to "k19", which removes entries from the middle of the
                // list too.
                if (i % 250 == 0) cache->RemoveByPrefix("k1");
                cache->FindValid(key);
            }
        });
    }
    // After the joins no other thread touches the cache, so the checks below need no lock.
    for (std::thread& th : threads) th.join();
    EXPECT_EQ(mismatches, 0);
    EXPECT_LE(cache->Count(), 40);
    // List, key lookup and items must still agree on every entry after all the concurrent changes.
    for (int i = 0; i < cache->Count(); ++i) {
        TCacheItem* item = cache->Items(i);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->ResourceName(), cache->Strings(i));
        EXPECT_EQ(cache->IndexOf(cache->Strings(i)), i);
        EXPECT_EQ(Content(item), item->ResourceName());
    }
}

} // namespace zf
