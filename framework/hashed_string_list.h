#pragma once
// THashTable, a chained hash table from texts to integers, and TBaseHashedStringList, a string list that
// keeps hash indexes of its whole texts and of the names of its name=value entries, so that IndexOf and
// IndexOfName need no linear search. Keys are the full UTF-8 texts, folded to upper case when the list is
// not case-sensitive, so different texts never share a key. The indexes hold entries rather than positions:
// an entry's position comes from a position tree, so adding, deleting and re-keying an entry anywhere in a
// list of millions costs O(log n) besides moving the list's tail.

#include <string>
#include <vector>

#include "framework/named_lock.h"
#include "framework/position_tree.h"
#include "rtl/string_list.h"

namespace zf {

class THashTable : public TObject {
    ZF_CLASS(THashTable, TObject)
public:
    explicit THashTable(int size = 256);
    ~THashTable() override;

    int Count() const { return FCount; }
    // Starts at the size asked for and doubles when the keys outnumber the buckets twice.
    int Size() const { return static_cast<int>(FBuckets.size()); }
    // Replaces the value of a key that is present.
    void Add(const std::string& key, int value);
    bool Lookup(const std::string& key, int& value) const;
    int ValueOf(const std::string& key) const;
    bool Remove(const std::string& key);
    void Clear();
    // Calls fn on every stored value (by reference, so it may change it).
    template <class F>
    void ForEachValue(F fn) {
        for (Node* head : FBuckets)
            for (Node* n = head; n; n = n->Next) fn(n->Value);
    }

    // h := h * 65599 + byte over the key's bytes, 32-bit wrap-around.
    static uint32_t Hash(const std::string& key);

private:
    struct Node {
        std::string Key;
        int Value;
        uint32_t HashCode;
        Node* Next;
    };
    Node* Find(const std::string& key, uint32_t hash) const;
    void Grow();
    std::vector<Node*> FBuckets;
    int FCount = 0;
};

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
    void Exchange(int index1, int index2) override;
    void Sort() override;
    void CustomSort(const TStringListSortCompare& compare) override;
    int IndexOf(const std::string& s) const override;
    int IndexOfName(const std::string& name) const override;
    void SetValues(const std::string& name, const std::string& value);
    // The entries in double quotes joined by "," without escaping.
    std::string QuotedText() const;

private:
    // The entries that share a key form a ring, one for each index; the index names the one entered last.
    struct TKeyRing {
        int Next;
        int Prev;
    };
    struct TEntryRings {
        TKeyRing Text;
        TKeyRing Name;
    };
    using TRingOf = TKeyRing TEntryRings::*;

    std::string Key(const std::string& s) const;
    // The name part of an entry, or false when it holds no "=".
    static bool NamePart(const std::string& s, std::string& name);
    // Hashed, and the indexes were made for the list as it stands and under its case rule.
    bool IndexCurrent() const;
    // Rebuilds the indexes when the list changed behind them (a smaller capacity, a new case rule), so that
    // the keys always follow the list's case rule.
    void Sync();
    // The entry's id in the position tree and indexes.
    int Entered(int index, const std::string& s);
    void IndexEntry(int id, const std::string& s);
    void UnindexEntry(int id, const std::string& s);
    void IndexKey(THashTable* table, TRingOf ring, const std::string& key, int id);
    void UnindexKey(THashTable* table, TRingOf ring, const std::string& key, int id);
    int PositionOf(const THashTable* table, const std::string& key) const;
    void Rebuild();

    uint8_t FFlags;
    int FHashSize;
    THashTable* FTextIndex = nullptr; // key -> entry id + 1
    THashTable* FNameIndex = nullptr;
    TPositionTree FOrder;             // entry ids in list order
    std::vector<TEntryRings> FRings;  // by entry id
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
