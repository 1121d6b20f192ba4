#include "framework/hash_table.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace zf {

ZF_IMPLEMENT_CLASS(THashTable)

namespace {

constexpr uint64_t Mul1 = 0x9E3779B97F4A7C15ull;
constexpr uint64_t Mul2 = 0xC2B2AE3D27D4EB4Full;
constexpr uint64_t Mul3 = 0x165667B19E3779F9ull;

uint64_t RotateLeft(uint64_t x, int r) { return x << r | x >> (64 - r); }

uint64_t Word(const char* p) {
    uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

size_t Words(size_t bytes) { return (bytes + 7) / 8; }

size_t PowerOfTwoAtLeast(size_t n) {
    size_t p = 8;
    while (p < n) p *= 2;
    return p;
}

} // namespace

THashTable::THashTable(int size) : FFirstSize(static_cast<int>(PowerOfTwoAtLeast(static_cast<size_t>(std::max(size, 1))))) {}

uint64_t THashTable::Hash(std::string_view key) {
    const char* p = key.data();
    size_t n = key.size();
    uint64_t h = Mul3 ^ (n * Mul1);
    for (; n >= 8; p += 8, n -= 8) h = RotateLeft(h ^ Word(p) * Mul2, 29) * Mul1;
    if (n > 0) {
        uint64_t w = 0;
        std::memcpy(&w, p, n);
        h = RotateLeft(h ^ w * Mul2, 29) * Mul1;
    }
    // Final mixing, so that the low bits (the slot) depend on every byte.
    h ^= h >> 33;
    h *= Mul2;
    h ^= h >> 29;
    h *= Mul3;
    h ^= h >> 32;
    return h;
}

std::string_view THashTable::KeyOf(const TSlot& slot) const {
    return {reinterpret_cast<const char*>(FPool.data() + slot.KeyAt), slot.Length};
}

size_t THashTable::Probe(std::string_view key, uint64_t hash) const {
    const size_t mask = FSlots.size() - 1;
    const auto low = static_cast<uint32_t>(hash);
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const TSlot& slot = FSlots[i];
        if (!slot.Taken()) return i;
        if (slot.Hash == low && slot.Length == key.size() && KeyOf(slot) == key) return i;
    }
}

uint32_t THashTable::Store(std::string_view key) {
    const size_t at = FPool.size();
    if (at + Words(key.size()) >= Free) throw std::length_error("THashTable: the keys fill the table");
    FPool.resize(at + Words(key.size()), 0);
    if (!key.empty()) std::memcpy(FPool.data() + at, key.data(), key.size());
    return static_cast<uint32_t>(at);
}

void THashTable::Add(std::string_view key, int value) {
    if (FSlots.empty()) FSlots.resize(static_cast<size_t>(FFirstSize));
    const uint64_t hash = Hash(key);
    size_t i = Probe(key, hash);
    if (FSlots[i].Taken()) {
        FSlots[i].Value = value;
        return;
    }
    if (static_cast<size_t>(FCount + 1) * 4 > FSlots.size() * 3) {
        Resize(FSlots.size() * 2);
        i = Probe(key, hash);
    }
    if (key.size() > UINT32_MAX) throw std::length_error("THashTable: key too long");
    FSlots[i] = {static_cast<uint32_t>(hash), value, Store(key), static_cast<uint32_t>(key.size())};
    ++FCount;
}

void THashTable::Resize(size_t slots) {
    std::vector<TSlot> old(slots);
    old.swap(FSlots);
    const size_t mask = FSlots.size() - 1;
    for (const TSlot& slot : old) {
        if (!slot.Taken()) continue;
        size_t i = slot.Hash & mask;
        while (FSlots[i].Taken()) i = (i + 1) & mask;
        FSlots[i] = slot;
    }
}

bool THashTable::Lookup(std::string_view key, int& value) const {
    value = 0;
    if (FCount == 0) return false;
    const TSlot& slot = FSlots[Probe(key, Hash(key))];
    if (!slot.Taken()) return false;
    value = slot.Value;
    return true;
}

int THashTable::ValueOf(std::string_view key) const {
    int value;
    Lookup(key, value);
    return value;
}

// Later slots of the run move back into the gap, so that no look-up stops short of its key.
bool THashTable::Remove(std::string_view key) {
    if (FCount == 0) return false;
    const size_t mask = FSlots.size() - 1;
    size_t gap = Probe(key, Hash(key));
    if (!FSlots[gap].Taken()) return false;
    FDeadWords += Words(FSlots[gap].Length);
    for (size_t i = (gap + 1) & mask; FSlots[i].Taken(); i = (i + 1) & mask) {
        const size_t home = FSlots[i].Hash & mask;
        // The slot may fill the gap when its home is not in (gap, i], cyclically.
        const bool stays = gap <= i ? (home > gap && home <= i) : (home > gap || home <= i);
        if (stays) continue;
        FSlots[gap] = FSlots[i];
        gap = i;
    }
    FSlots[gap] = TSlot{};
    --FCount;
    if (FCount == 0) {
        FPool.clear();
        FDeadWords = 0;
    } else if (FDeadWords > 1024 && FDeadWords * 2 > FPool.size()) {
        Compact();
    }
    return true;
}

void THashTable::Compact() {
    std::vector<uint64_t> pool;
    pool.reserve(FPool.size() - FDeadWords);
    for (TSlot& slot : FSlots) {
        if (!slot.Taken()) continue;
        const size_t words = Words(slot.Length);
        const auto at = static_cast<uint32_t>(pool.size());
        pool.insert(pool.end(), FPool.begin() + slot.KeyAt, FPool.begin() + slot.KeyAt + static_cast<std::ptrdiff_t>(words));
        slot.KeyAt = at;
    }
    FPool.swap(pool);
    FDeadWords = 0;
}

void THashTable::Clear() {
    FSlots.clear();
    FSlots.shrink_to_fit();
    FPool.clear();
    FPool.shrink_to_fit();
    FDeadWords = 0;
    FCount = 0;
}

int THashTable::LongestProbe() const {
    if (FSlots.empty()) return 0;
    const size_t mask = FSlots.size() - 1;
    size_t longest = 0;
    for (size_t i = 0; i < FSlots.size(); ++i) {
        if (!FSlots[i].Taken()) continue;
        const size_t home = FSlots[i].Hash & mask;
        longest = std::max(longest, ((i - home) & mask) + 1);
    }
    return static_cast<int>(longest);
}

} // namespace zf
