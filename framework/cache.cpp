/*
 * Keeps streams under string keys in a hashed list, with a time to live per item and ceilings on
 * count and memory. Put goes through FindItem and, for a new key, AddItem; FindValid adds the
 * expiry check to FindItem. Expiry, trimming and prefix removal run through RemoveEntry, which
 * cuts an item's link to the cache before freeing it, while an item freed from outside uses that
 * link to take out its own entry. Methods call each other with the cache lock held, so it must be
 * re-entrant. Items handed out stay owned by the cache.
 */
#include "framework/cache.h"

#include "framework/xom_thread.h"
#include "helpers/system_info.h"
#include "rtl/numbers.h"
#include "rtl/string_utils.h"
#include "rtl/tick.h"

namespace zf {

ZF_PUBLISHED(TCacheItem) {
    c.Property("Name", &TCacheItem::Name, &TCacheItem::SetName).Kind(tkWString);
    c.Property("CreatedAt", &TCacheItem::CreatedAt, &TCacheItem::SetCreatedAt).TypeName("TDateTime");
    c.Property("ResourceName", &TCacheItem::ResourceName, &TCacheItem::SetResourceName).Kind(tkWString);
    c.Property("TTLms", &TCacheItem::TTLms, &TCacheItem::SetTTLms).Default(0);
    c.Property("CreatedStamp", &TCacheItem::CreatedStamp, &TCacheItem::SetCreatedStamp);
    c.Property("Value", &TCacheItem::Value, &TCacheItem::SetValue).Kind(tkWString);
}

ZF_IMPLEMENT_CLASS(TCache)

// --- TCacheItem -----------------------------------------------------------------------------------

TCacheItem::TCacheItem()
    : FItemLock(Create<TxomCriticalSection>("TCacheItem.ItemLock")), FStream(Create<TMemoryStream>()),
      FCreatedAt(Now()) {
    // The life of an item counts from here until Touch is called again.
    Touch();
}

TCacheItem::~TCacheItem() {
    if (FOwnsData) FreeAndNil(FData);
}

void TCacheItem::BeforeDestruction() {
    // The link is set only for an item freed directly. DeleteItem clears it beforehand, so this
    // block is skipped on that path.
    if (TCache* cache = FCache) {
        TCacheLock guard(cache);
        FCache = nullptr;
        // Only the entry that holds this item: another item may have taken its place (SetItems).
        const int index = cache->IndexOf(FResourceName);
        if (index >= 0 && cache->Objects(index) == this) cache->Delete(index);
    }
    inherited::BeforeDestruction();
}

void TCacheItem::SetResourceName(const std::string& value) {
    if (TCache* cache = FCache) {
        TCacheLock guard(cache);
        const int index = cache->IndexOf(FResourceName);
        if (index >= 0 && cache->Objects(index) == this) cache->SetStrings(index, value);
    }
    // Stored last, because the entry in the cache can be found only under the old name.
    FResourceName = value;
}

void TCacheItem::Touch() { FCreatedStamp = GetTickCount64(); }

bool TCacheItem::IsExpired() const {
    // A time to live below 1 means no expiry. With a stamp of 1000 and 500 ms the item is still
    // good at tick 1500 and expired at 1501. Ticks are used instead of CreatedAt, so changing the
    // system clock has no effect.
    return FTTLms >= 1 && FCreatedStamp + static_cast<uint64_t>(FTTLms) < GetTickCount64();
}

// --- TCache ---------------------------------------------------------------------------------------

TCache::TCache(TClass itemClass, int maxCount)
    : TMyHashedStringList(1024, hfTextIndex | hfNameIndex, true),
      FItemClass(itemClass ? itemClass : TCacheItem::StaticClass()),
      FInstalledBytes(static_cast<uint64_t>(InstalledMemory(false))), FMaxCount(maxCount) {
    SetCaseSensitive(true);
}

void TCache::BeforeDestruction() {
    // The items are released while the cache is still whole and its lock usable.
    Clear();
    inherited::BeforeDestruction();
}

TCacheItem* TCache::Items(int index) const { return dynamic_cast<TCacheItem*>(Objects(index)); }

void TCache::SetItems(int index, TCacheItem* item) { SetObjects(index, item); }

TCacheItem* TCache::Put(const std::string& key, TStream* source) {
    if (ApplicationTerminating() || !FEnabled) return nullptr;
    // Held over both the look-up and the addition, so two threads cannot each add an item for the
    // same key.
    TCacheLock guard(this);
    TCacheItem* item = FindItem(key);
    if (item) {
        item->Stream()->Clear();
        if (item->Index() != 0) Exchange(item->Index(), 0);
        item->SetIndex(0);
    } else {
        item = AddItem(key);
    }
    if (source) item->Stream()->CopyFrom(source, 0);
    return item;
}

TCacheItem* TCache::AddItem(const std::string& key) {
    TObject* obj = CreateInstance(FItemClass);
    auto* item = dynamic_cast<TCacheItem*>(obj);
    if (!item) {
        obj->Free();
        throw EInvalidCast("Invalid type cast");
    }
    item->SetCreatedAt(Now());
    item->SetResourceName(key); // before the item joins the cache: there is no entry to rename yet
    TCacheLock guard(this);
    item->FCache = this;
    item->SetIndex(AddObject(key, item));
    if (FMaxCount > 0) {
        try {
            while (Count() > FMaxCount) RemoveEntry(0);
        } catch (...) {
            // A cache that cannot drop its oldest entry stays over its limit until the next addition.
        }
        // Entries dropped from the front shift the new item down, so its index is taken again.
        item->SetIndex(Count() - 1);
    }
    return item;
}

TCacheItem* TCache::FindItem(const std::string& key) {
    TCacheLock guard(this);
    const int index = IndexOf(key);
    if (index < 0) return nullptr;
    TCacheItem* item = Items(index);
    // Removals move the entries behind them, so a stored index goes stale. It is renewed on each
    // look-up and can be relied on only while the lock is held, as FindValid does.
    if (item) item->SetIndex(index);
    return item;
}

TCacheItem* TCache::FindValid(const std::string& key) {
    if (ApplicationTerminating()) return nullptr;
    TCacheLock guard(this);
    TCacheItem* item = FindItem(key);
    if (item && item->IsExpired()) {
        RemoveEntry(item->Index());
        return nullptr;
    }
    return item;
}

void TCache::DeleteItem(int index) {
    TCacheLock guard(this);
    TCacheItem* item = Items(index);
    if (!item) return;
    // Without this, freeing the item would make it delete its own entry, and the Delete in
    // RemoveEntry would then hit the neighbour that moved into its place. The slot itself stays,
    // holding null.
    item->FCache = nullptr;
    SetObjects(index, nullptr);
    item->Free();
}

void TCache::RemoveEntry(int index) {
    DeleteItem(index);
    Delete(index);
}

int64_t TCache::TotalSize() const {
    if (ApplicationTerminating()) return 0;
    TCacheLock guard(this);
    int64_t total = 0;
    for (int i = 0; i < Count(); ++i)
        if (TCacheItem* item = Items(i)) total += item->Stream()->Size();
    return total;
}

void TCache::Trim(int percent) {
    if (ApplicationTerminating()) return;
    TCacheLock guard(this);
    // Counting down is safe for removal, since only entries already visited change their position.
    for (int i = Count() - 1; i >= 0; --i) {
        TCacheItem* item = Items(i);
        if (item && item->IsExpired()) RemoveEntry(i);
    }
    if (percent < 0)
        percent = 10;
    else if (percent > 80)
        percent = 80;
    // Taking off 0.5 before rounding cuts fractions down: 10 percent of 1009 bytes is 100.9, then
    // 100.4, and gives 100.
    const int64_t limit = Round(static_cast<double>(FInstalledBytes) / 100 * percent - 0.5);
    try {
        int64_t total = TotalSize();
        while (total > limit && Count() > 0) {
            const int last = Count() - 1;
            TCacheItem* item = Items(last);
            // Read before the entry goes, because the item is freed with it. Subtracting it saves
            // adding up the whole cache on each pass.
            const int64_t size = item ? item->Stream()->Size() : 0;
            RemoveEntry(last);
            total -= size;
        }
    } catch (...) {
        // Trimming is housekeeping: a failure leaves the cache larger, never broken.
    }
}

bool TCache::RemoveByPrefix(const std::string& prefix) {
    TCacheLock guard(this);
    bool removed = false;
    try {
        for (int i = Count() - 1; i >= 0; --i) {
            TCacheItem* item = Items(i);
            // The comparison uses the item's resource name, and slots without an item are passed
            // over.
            if (!item || !StartsText(prefix, item->ResourceName())) continue;
            RemoveEntry(i);
            removed = true;
        }
    } catch (...) {
        // The result still tells whether anything went before the failure.
    }
    return removed;
}

void TCache::Clear() {
    TCacheLock guard(this);
    for (int i = 0; i < Count(); ++i) {
        try {
            // Only the object goes here and the slot remains, so the count and the indexes hold
            // steady during the loop. The inherited Clear then drops the keys.
            DeleteItem(i);
        } catch (...) {
            // One item that fails to go must not keep the others.
        }
    }
    inherited::Clear();
}

} // namespace zf
