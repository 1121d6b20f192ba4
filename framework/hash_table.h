#pragma once
// THashTable: texts to integers in one array of slots with linear probing. A slot holds part of the key's
// hash, the value and where the key's bytes lie in a pool of their own, so that a look-up reads one or two
// neighbouring slots and then the key: two cache misses, and no allocation per key.

#include <cstdint>
#include <string_view>
#include <vector>

#include "rtl/object.h"

namespace zf {

class THashTable : public TObject {
    ZF_CLASS(THashTable, TObject)
public:
    // size: the slots to start with (rounded up to a power of two); none are made before the first Add.
    explicit THashTable(int size = 256);

    int Count() const { return FCount; }
    // The slots there are, or will be at the first Add; doubles when three quarters are taken.
    int Size() const { return FSlots.empty() ? FFirstSize : static_cast<int>(FSlots.size()); }
    // Replaces the value of a key that is present.
    void Add(std::string_view key, int value);
    bool Lookup(std::string_view key, int& value) const;
    int ValueOf(std::string_view key) const;
    bool Remove(std::string_view key);
    void Clear();
    // Calls fn on every stored value (by reference, so it may change it).
    template <class F>
    void ForEachValue(F fn) {
        for (TSlot& slot : FSlots)
            if (slot.Taken()) fn(slot.Value);
    }
    // The most slots a look-up of a present key reads: stays small when the keys spread well.
    int LongestProbe() const;

    // 64 bits of the key's bytes, mixed so that keys differing in a few bits (counts, checksums) spread.
    static uint64_t Hash(std::string_view key);

private:
    static constexpr uint32_t Free = UINT32_MAX;
    // The low bits of the hash name the slot a key belongs in, so that moving slots needs no key.
    struct TSlot {
        uint32_t Hash = 0; // the hash's low 32 bits
        int32_t Value = 0;
        uint32_t KeyAt = Free; // in words of the pool
        uint32_t Length = 0;
        bool Taken() const { return KeyAt != Free; }
    };
    std::string_view KeyOf(const TSlot& slot) const;
    // The slot holding key, or the empty slot where it would go.
    size_t Probe(std::string_view key, uint64_t hash) const;
    uint32_t Store(std::string_view key);
    void Resize(size_t slots);
    void Compact();

    std::vector<TSlot> FSlots;
    std::vector<uint64_t> FPool; // the keys, each starting on a word
    size_t FDeadWords = 0;       // words of removed keys still in the pool
    int FCount = 0;
    int FFirstSize;
};

} // namespace zf
