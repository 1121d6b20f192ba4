#pragma once
// TBaseHashedStringList: a string list that keeps hash indexes of its whole texts and of the names of its name=value entries, so that IndexOf and
// IndexOfName need no linear search. Keys are the full UTF-8 texts, folded to upper case when the list is
// not case-sensitive, so different texts never share a key. The indexes hold entries rather than positions:
// the entries stand in a block list beside the strings and each knows its block, so an entry's position is
// its block's start (a Fenwick sum over the blocks) plus its place in the block, and adding, deleting and
// re-keying an entry anywhere in a list of millions moves one block.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/hash_table.h"
#include "framework/named_lock.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"

namespace zf {

enum : uint8_t { hfTextIndex = 1, hfNameIndex = 2 };

class TBaseHashedStringList : public TStringList {
    ZF_CLASS(TBaseHashedStringList, TStringList)
public:
    // hashSize below 32 becomes 32; flags: hfTextIndex | hfNameIndex; locked: every change holds the list lock.
    explicit TBaseHashedStringList(int hashSize = 256, uint8_t flags = hfTextIndex | hfNameIndex,
                                   bool locked = false);
    ~TBaseHashedStringList() override;

    int HashSize() const { return FHashSize; }
    bool Hashed() const { return FHashed; }
    void SetHashed(bool value);
    void Lock() const;
    void Unlock() const;

    int Add(const std::string& s) override;
    int AddObject(const std::string& s, TObject* obj) override;
    void Insert(int index, const std::string& s) override;
    void InsertObject(int index, const std::string& s, TObject* obj);
    void SetStrings(int index, const std::string& s) override;
    void Delete(int index) override;
    void Clear() override;
    void SetObjects(int index, TObject* obj) override;
    void Exchange(int index1, int index2) override;
    void Sort() override;
    void CustomSort(const TStringListSortCompare& compare) override;
    int IndexOf(const std::string& s) const override;
    int IndexOfName(const std::string& name) const override;
    // The object of the entry IndexOf(s) names, found without its position (an entry's position costs
    // O(log n) cache misses); false when no entry has that text.
    bool FindObject(const std::string& s, TObject*& obj) const;
    void SetValues(const std::string& name, const std::string& value);
    // The entries in double quotes joined by "," without escaping.
    std::string QuotedText() const;

private:
    // The entries that share a key form a ring, one for each index; the index names the one entered last.
    struct TKeyRing {
        int Next;
        int Prev;
    };
    struct TEntry;
    using TOrderBlock = TListBlock<TEntry*>;
    struct TEntry {
        TKeyRing Text;
        TKeyRing Name;
        TObject* Object;    // as the list holds it, for FindObject
        TOrderBlock* Block; // the block of FOrder holding the entry
        int Id;
    };
    // Tells an entry where FOrder moved it.
    struct TPlaceEntry {
        void operator()(TEntry* entry, TOrderBlock* block) const { entry->Block = block; }
    };
    // Entry id -> entry: chunks of 16, 32, 64, ... entries, so that entries never move (FOrder points at
    // them) and a short list stays small.
    TEntry& Entry(int id) const;
    void ClearEntries();
    using TRingOf = TKeyRing TEntry::*;

    // Calls f with the key of s: s itself in a case-sensitive list, so that a look-up copies nothing.
    template <class F>
    auto WithKey(std::string_view s, F f) const {
        if (CaseSensitive()) return f(s);
        const std::string key = AnsiUpperCase(s);
        return f(std::string_view(key));
    }
    // The name part of an entry, or false when it holds no "=".
    static bool NamePart(std::string_view s, std::string_view& name);
    // Hashed, and the indexes were made for the list as it stands and under its case rule.
    bool IndexCurrent() const;
    // Rebuilds the indexes when the list changed behind them (a smaller capacity, a new case rule), so that
    // the keys always follow the list's case rule.
    void Sync();
    // The entry's id in the position tree and indexes.
    int Entered(int index, const std::string& s, TObject* obj);
    void IndexEntry(int id, const std::string& s);
    void UnindexEntry(int id, const std::string& s);
    void IndexKey(THashTable* table, TRingOf ring, std::string_view key, int id);
    void UnindexKey(THashTable* table, TRingOf ring, std::string_view key, int id);
    int PositionOf(const THashTable* table, std::string_view key) const;
    int PositionOfEntry(int id) const;
    // The entry at a valid index: the one a look-up just found there, else found through FOrder.
    TEntry& EntryAt(int index) const;
    int NewId();
    void Rebuild();

    uint8_t FFlags;
    int FHashSize;
    THashTable* FTextIndex = nullptr; // key -> entry id + 1
    THashTable* FNameIndex = nullptr;
    TBlockList<TEntry*, TPlaceEntry> FOrder;      // the entries in list order
    std::vector<std::unique_ptr<TEntry[]>> FChunks; // by entry id
    int FIds = 0;                                   // ids made
    std::vector<int> FFreeIds;                      // of deleted entries, to reuse
    // The last entry a look-up found, as position << 32 | id, until an entry comes or goes: callers change
    // the entry they just looked up (re-key, delete) by its position. Atomic for readers on several threads.
    static constexpr uint64_t NoneFound = ~uint64_t{0};
    mutable std::atomic<uint64_t> FFound{NoneFound};
    bool FKeysCaseSensitive = false;
    mutable TxomCriticalSection FListLock{"TBaseHashedStringList"};
    bool FHashed = false;
    bool FLocked;
};

class TMyHashedStringList : public TBaseHashedStringList {
    ZF_CLASS(TMyHashedStringList, TBaseHashedStringList)
public:
    using TBaseHashedStringList::TBaseHashedStringList;
};

} // namespace zf
