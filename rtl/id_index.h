#pragma once
// TIdIndex: integer ids to pointers in one array of slots with linear probing, for lists that find their
// items by a number they were given (a collection's item IDs). No allocation per entry and no slots at all
// before the first one.

#include <cstdint>
#include <vector>

namespace zf {

template <class T>
class TIdIndex {
public:
    int Count() const { return FCount; }

    // Enters item under id, replacing what was there.
    void Put(int id, T* item) {
        if (!item) return;
        if (static_cast<size_t>(FCount + 1) * 2 > FSlots.size()) Resize(FSlots.empty() ? 16 : FSlots.size() * 2);
        TSlot& slot = FSlots[Probe(id)];
        if (!slot.Item) ++FCount;
        slot = {id, item};
    }

    T* Find(int id) const {
        if (FCount == 0) return nullptr;
        return FSlots[Probe(id)].Item;
    }

    // Later slots of the run move back into the gap, so that no look-up stops short of its id.
    void Remove(int id) {
        if (FCount == 0) return;
        const size_t mask = FSlots.size() - 1;
        size_t gap = Probe(id);
        if (!FSlots[gap].Item) return;
        for (size_t i = (gap + 1) & mask; FSlots[i].Item; i = (i + 1) & mask) {
            const size_t home = Home(FSlots[i].Id);
            if (gap <= i ? (home > gap && home <= i) : (home > gap || home <= i)) continue;
            FSlots[gap] = FSlots[i];
            gap = i;
        }
        FSlots[gap] = TSlot{};
        --FCount;
    }

    void Clear() {
        FSlots = {};
        FCount = 0;
    }

private:
    struct TSlot {
        int Id = 0;
        T* Item = nullptr; // none in a free slot
    };

    // Ids come in runs (0, 1, 2, ...). Eight ids in a row keep eight slots in a row (two cache lines), so that
    // a list used as a queue, added to at one end and taken from at the other, stays in the lines it touched
    // instead of missing the cache on every add and removal; multiplying spreads the runs of eight over the
    // table's blocks of eight. Within a block the ids go downwards: the oldest id of a queue is removed first,
    // and the slot after it, its predecessor's, is empty by then, which ends the removal's shifting at once.
    // Tables have at least 16 slots.
    size_t Home(int id) const {
        const uint64_t value = static_cast<uint32_t>(id);
        const uint64_t block = ((value >> 3) * 0x9E3779B97F4A7C15ull) >> (FShift + 3);
        return static_cast<size_t>((block << 3) | (~value & 7));
    }

    size_t Probe(int id) const {
        const size_t mask = FSlots.size() - 1;
        size_t i = Home(id);
        while (FSlots[i].Item && FSlots[i].Id != id) i = (i + 1) & mask;
        return i;
    }

    void Resize(size_t slots) {
        std::vector<TSlot> old(slots);
        old.swap(FSlots);
        FShift = 64;
        for (size_t n = slots; n > 1; n /= 2) --FShift;
        const size_t mask = slots - 1;
        for (const TSlot& slot : old) {
            if (!slot.Item) continue;
            size_t i = Home(slot.Id);
            while (FSlots[i].Item) i = (i + 1) & mask;
            FSlots[i] = slot;
        }
    }

    std::vector<TSlot> FSlots;
    int FCount = 0;
    int FShift = 64;
};

} // namespace zf
