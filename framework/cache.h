#pragma once
// TCache keeps blocks of data (memory streams) under text keys so that pictures, rendered resources and
// downloaded data need not be produced twice. It is a locked, case-sensitive hashed string list whose
// entries are the keys and whose objects are TCacheItems. Its size is bounded twice: by MaxCount, checked
// whenever an item is added (the oldest entries, at the front, go first), and by a share of the installed
// memory, checked when its owner calls Trim (entries at the end go first). Items may carry a time to live.
//
// Every operation holds the list lock, so the cache may be shared between threads. An item returned by
// Put or FindItem may be dropped by another thread's Put or Trim at any time: a user that shares the cache
// between threads holds the list lock (TCacheLock) while it works with an item.

#include <cstdint>
#include <string>

#include "framework/hashed_string_list.h"
#include "framework/named_lock.h"
#include "rtl/date_time.h"
#include "rtl/memory_stream.h"

namespace zf {

class TCache;

class TCacheItem : public TObject {
    ZF_CLASS(TCacheItem, TObject)
public:
    TCacheItem();
    ~TCacheItem() override;
    // Deletes the item's entry from its cache, when it still has one.
    void BeforeDestruction() override;

    // The owning cache; none once the cache has let go of the item.
    TCache* Cache() const { return FCache; }
    // For users that read or write Stream from several threads.
    TxomCriticalSection* ItemLock() const { return FItemLock.get(); }
    const std::string& Name() const { return FName; }
    void SetName(const std::string& value) { FName = value; }
    // Data is freed with the item.
    bool OwnsData() const { return FOwnsData; }
    void SetOwnsData(bool value) { FOwnsData = value; }
    // The cached data, owned by the item.
    TMemoryStream* Stream() const { return FStream.get(); }
    // Local time at creation.
    TDateTime CreatedAt() const { return FCreatedAt; }
    void SetCreatedAt(TDateTime value) { FCreatedAt = value; }
    // The key under which the cache holds the item; setting it renames the entry in place.
    const std::string& ResourceName() const { return FResourceName; }
    virtual void SetResourceName(const std::string& value);
    // The position found by the last FindItem or given at adding: a hint only.
    int Index() const { return FIndex; }
    void SetIndex(int value) { FIndex = value; }
    TObject* Data() const { return FData; }
    void SetData(TObject* value) { FData = value; }
    // Time to live in milliseconds; 0 or less: no expiry.
    int TTLms() const { return FTTLms; }
    void SetTTLms(int value) { FTTLms = value; }
    // GetTickCount64 at creation or at the last Touch.
    uint64_t CreatedStamp() const { return FCreatedStamp; }
    void SetCreatedStamp(uint64_t value) { FCreatedStamp = value; }
    const std::string& Value() const { return FValue; }
    void SetValue(const std::string& value) { FValue = value; }

    // Restarts the time to live.
    virtual void Touch();
    // TTLms >= 1 and CreatedStamp + TTLms lies before the tick count now.
    virtual bool IsExpired() const;

private:
    friend class TCache;

    TCache* FCache = nullptr;
    Owned<TxomCriticalSection> FItemLock;
    std::string FName;
    bool FOwnsData = false;
    Owned<TMemoryStream> FStream;
    TDateTime FCreatedAt;
    std::string FResourceName;
    int FIndex = 0;
    TObject* FData = nullptr;
    int FTTLms = 0;
    uint64_t FCreatedStamp = 0;
    std::string FValue;
};

class TCache : public TMyHashedStringList {
    ZF_CLASS(TCache, TMyHashedStringList)
public:
    // itemClass: a class derived from TCacheItem (none: TCacheItem). maxCount 0 or less: no limit.
    // InstalledBytes is the installed physical memory.
    explicit TCache(TClass itemClass = nullptr, int maxCount = 0);
    // Clear.
    void BeforeDestruction() override;

    // The item at a position; none when the entry holds no item.
    virtual TCacheItem* Items(int index) const;
    // Replaces the object of an entry; the old item is neither freed nor told.
    virtual void SetItems(int index, TCacheItem* item);

    // Nothing (none) while the application is terminating or the cache is disabled. A known key gets its
    // stream emptied and its entry moved to position 0 by exchange; an unknown one a new item (AddItem).
    // The whole of source (from its start) is copied into the item's stream.
    TCacheItem* Put(const std::string& key, TStream* source = nullptr);
    // Appends a new item of ItemClass under key, then drops entries at position 0 (freeing their items)
    // while there are more than MaxCount.
    virtual TCacheItem* AddItem(const std::string& key);
    // The item of key with its Index set; none when the key is unknown.
    TCacheItem* FindItem(const std::string& key);
    // FindItem, but an expired item is freed with its entry and none is returned; none while the
    // application is terminating.
    virtual TCacheItem* FindValid(const std::string& key);
    // Frees the item of an entry without letting it remove the entry; the entry stays, holding none.
    void DeleteItem(int index);
    // The sum of the items' stream sizes; 0 while the application is terminating.
    int64_t TotalSize() const;
    // Drops expired items, then items from the end until TotalSize is within percent of the installed
    // memory (below 0: 10; above 80: 80).
    void Trim(int percent);
    void TrimDefault() { Trim(10); }
    // Frees every item whose ResourceName begins with prefix, ignoring case; true when any was removed.
    bool RemoveByPrefix(const std::string& prefix);
    // Frees every item, then empties the list.
    void Clear() override;

    TClass ItemClass() const { return FItemClass; }
    uint64_t InstalledBytes() const { return FInstalledBytes; }
    // For callers that budget the cache on less than the whole machine.
    void SetInstalledBytes(uint64_t value) { FInstalledBytes = value; }
    int MaxCount() const { return FMaxCount; }
    void SetMaxCount(int value) { FMaxCount = value; }
    // While false, Put stores nothing.
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value) { FEnabled = value; }

private:
    // Frees the item of an entry and deletes the entry.
    void RemoveEntry(int index);

    TClass FItemClass;
    uint64_t FInstalledBytes;
    int FMaxCount;
    bool FEnabled = true;
};

// Holds a cache's list lock for a scope.
class TCacheLock {
public:
    explicit TCacheLock(const TCache* cache) : FCache(cache) { FCache->Lock(); }
    ~TCacheLock() { FCache->Unlock(); }
    TCacheLock(const TCacheLock&) = delete;
    TCacheLock& operator=(const TCacheLock&) = delete;

private:
    const TCache* FCache;
};

} // namespace zf
