#include "rtl/object.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <strings.h>
#include <vector>

namespace zf {

namespace {

// A handle names a slot of one table in its low bits and how many times that slot has been given out above
// them, so a look-up goes straight to the slot and checks the whole number, taking no lock: a freed object's
// number stays stale forever though its slot serves others. A slot given out as often as its bits count is
// never used again, so no number is given twice. Slots free on a thread wait in its own small cache, so
// giving and dropping handles takes no lock either as long as a thread drops about as many as it takes.
constexpr int SlotBits = 26; // objects holding a handle at once
constexpr int64_t SlotMask = (int64_t{1} << SlotBits) - 1;
constexpr int64_t MaxUses = (int64_t{1} << (63 - SlotBits)) - 1;
constexpr int ChunkBits = 12;
constexpr size_t ChunkSlots = size_t{1} << ChunkBits;
constexpr size_t Chunks = size_t{1} << (SlotBits - ChunkBits);

struct HandleSlot {
    // Written in the order Object, then Handle, and cleared Handle first: a reader that sees the same
    // Handle before and after reading Object has the object of that handle.
    std::atomic<int64_t> Handle = 0;
    std::atomic<TObject*> Object = nullptr;
    int64_t Uses = 0; // touched only by the thread holding the slot
};

struct HandleTable {
    std::atomic<HandleSlot*> Chunk[Chunks] = {};
    std::mutex Lock; // the shared free list and the table's growth
    std::vector<uint32_t> Free;
    uint32_t Unused = 0; // slots below this have been handed out at least once

    HandleSlot* SlotAt(int64_t handle) const {
        const uint64_t slot = static_cast<uint64_t>(handle & SlotMask);
        HandleSlot* chunk = Chunk[slot >> ChunkBits].load(std::memory_order_acquire);
        return chunk ? &chunk[slot & (ChunkSlots - 1)] : nullptr;
    }
    // The slot of a number this table handed out: its chunk exists from then on.
    HandleSlot& GivenSlot(int64_t handle) const {
        const uint64_t slot = static_cast<uint64_t>(handle & SlotMask);
        return Chunk[slot >> ChunkBits].load(std::memory_order_acquire)[slot & (ChunkSlots - 1)];
    }
    // Moves up to `count` free slots into `out` (under Lock), making new ones when none are free.
    size_t Take(uint32_t* out, size_t count) {
        std::lock_guard lock(Lock);
        size_t n = 0;
        while (n < count && !Free.empty()) {
            out[n++] = Free.back();
            Free.pop_back();
        }
        while (n < count && Unused <= SlotMask) {
            const size_t c = Unused >> ChunkBits;
            if (!Chunk[c].load(std::memory_order_relaxed))
                Chunk[c].store(new HandleSlot[ChunkSlots], std::memory_order_release); // kept for good
            out[n++] = Unused++;
        }
        return n;
    }
    void Give(const uint32_t* slots, size_t count) {
        std::lock_guard lock(Lock);
        Free.insert(Free.end(), slots, slots + count);
    }
};

HandleTable& Handles() {
    static HandleTable* table = new HandleTable; // outlives objects freed during static destruction
    return *table;
}

// A thread's free slots; given back to the table when the thread ends.
struct SlotCache {
    static constexpr size_t Size = 256;
    uint32_t Slots[Size];
    size_t Count = 0;
    ~SlotCache();
};
thread_local SlotCache tSlots;
thread_local bool tSlotsGone = false; // objects freed late in a thread's end go straight to the table

SlotCache::~SlotCache() {
    if (Count) Handles().Give(Slots, Count);
    Count = 0;
    tSlotsGone = true;
}

uint32_t TakeSlot() {
    if (tSlotsGone) {
        uint32_t slot;
        if (Handles().Take(&slot, 1) == 1) return slot;
    } else {
        SlotCache& cache = tSlots;
        if (cache.Count == 0) cache.Count = Handles().Take(cache.Slots, SlotCache::Size / 2);
        if (cache.Count) return cache.Slots[--cache.Count];
    }
    throw EOutOfMemory("Too many objects hold a handle");
}

void DropSlot(uint32_t slot) {
    if (tSlotsGone) {
        Handles().Give(&slot, 1);
        return;
    }
    SlotCache& cache = tSlots;
    if (cache.Count == SlotCache::Size) {
        cache.Count -= SlotCache::Size / 2;
        Handles().Give(cache.Slots + cache.Count, SlotCache::Size / 2);
    }
    cache.Slots[cache.Count++] = slot;
}

void DropHandle(int64_t handle) {
    HandleSlot& s = Handles().GivenSlot(handle);
    s.Handle.store(0, std::memory_order_release);
    s.Object.store(nullptr, std::memory_order_release);
    if (s.Uses < MaxUses) DropSlot(static_cast<uint32_t>(handle & SlotMask));
}

struct ClassRegistry {
    std::mutex Lock;
    std::vector<TClass> Classes;
};

ClassRegistry& Registry() {
    static ClassRegistry* registry = new ClassRegistry;
    return *registry;
}

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

} // namespace

bool TClassInfo::InheritsFrom(TClass other) const {
    for (TClass c = this; c; c = c->ClassParent)
        if (c == other) return true;
    return false;
}

TObject::~TObject() {
    if (FHandle != 0) DropHandle(FHandle);
}

TClass TObject::StaticClass() {
    static const TClassInfo* info = BuildClassInfo<TObject>("TObject", &TObject::Publish);
    return info;
}

void TObject::Free() {
    BeforeDestruction();
    delete this;
}

TObject* CreateInstance(TClass cls, TObject* arg) {
    if (!cls->Factory) throw EInvalidOperation("Cannot create an instance of the abstract class " + cls->ClassName);
    TObject* obj = cls->Factory(arg);
    if (!obj) throw EInvalidOperation("Cannot create an instance of the abstract class " + cls->ClassName);
    try {
        obj->AfterConstruction();
    } catch (...) {
        obj->Free();
        throw;
    }
    return obj;
}

namespace {
// Counts unregistrations, so that a thread's memory of what it registered last can tell it is out of date.
std::atomic<uint64_t> gUnregistrations{0};
} // namespace

void RegisterClass(TClass cls) {
    // Queued work registers its handler class for every element; a thread registering the class it registered
    // last skips the process-wide lock, unless a class was unregistered since.
    thread_local TClass lastClass = nullptr;
    thread_local uint64_t lastUnregistrations = 0;
    const uint64_t unregistrations = gUnregistrations.load(std::memory_order_acquire);
    if (cls == lastClass && unregistrations == lastUnregistrations) return;
    ClassRegistry& r = Registry();
    {
        std::lock_guard lock(r.Lock);
        if (std::find(r.Classes.begin(), r.Classes.end(), cls) == r.Classes.end()) r.Classes.push_back(cls);
    }
    lastClass = cls;
    lastUnregistrations = unregistrations;
}

void RegisterClasses(std::initializer_list<TClass> classes) {
    for (TClass c : classes) RegisterClass(c);
}

void UnRegisterClass(TClass cls) {
    ClassRegistry& r = Registry();
    std::lock_guard lock(r.Lock);
    std::erase(r.Classes, cls);
    gUnregistrations.fetch_add(1, std::memory_order_release);
}

TClass GetClass(std::string_view name) {
    ClassRegistry& r = Registry();
    std::lock_guard lock(r.Lock);
    for (TClass c : r.Classes)
        if (SameName(c->ClassName, name)) return c;
    return nullptr;
}

TClass FindClass(std::string_view name) {
    if (TClass c = GetClass(name)) return c;
    throw EClassNotFound("Class \"" + std::string(name) + "\" not found");
}

int64_t ObjectHandle(TObject* obj) {
    if (!obj) return 0;
    std::atomic_ref<int64_t> given(obj->FHandle);
    int64_t handle = given.load(std::memory_order_acquire);
    if (handle != 0) return handle;
    const uint32_t slot = TakeSlot();
    HandleSlot& s = Handles().GivenSlot(slot);
    const int64_t made = (++s.Uses << SlotBits) | slot;
    s.Object.store(obj, std::memory_order_release);
    s.Handle.store(made, std::memory_order_release);
    if (given.compare_exchange_strong(handle, made, std::memory_order_acq_rel)) return made;
    DropHandle(made); // another thread gave the object its number first; this one was never seen
    return handle;
}

TObject* ObjectFromHandle(int64_t handle) {
    if (handle == 0) return nullptr;
    if (handle > 0)
        if (HandleSlot* s = Handles().SlotAt(handle); s && s->Handle.load(std::memory_order_acquire) == handle) {
            TObject* obj = s->Object.load(std::memory_order_acquire);
            if (obj && s->Handle.load(std::memory_order_relaxed) == handle) return obj;
        }
    throw EInvalidCast("Invalid object reference " + std::to_string(handle));
}

namespace detail {

void FinishClassInfo(TClassInfo& info) {
    TClass self = &info;
    if (info.ClassParent) info.Properties = info.ClassParent->Properties;
    for (TPropInfo& p : info.OwnProperties) {
        p.DeclaringClass = self;
        // A descendant that publishes a property again (new default, new stored rule) replaces it in place.
        bool replaced = false;
        for (PPropInfo& inheritedProp : info.Properties)
            if (SameName(inheritedProp->Name, p.Name)) {
                inheritedProp = &p;
                replaced = true;
                break;
            }
        if (!replaced) info.Properties.push_back(&p);
    }
}

} // namespace detail

} // namespace zf
