#include "rtl/object.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <strings.h>
#include <vector>

namespace zf {

namespace {

// Objects of many threads take and drop handles at once: the table is split into shards. An object's shard
// is picked by its address and written into the handle's low bits, so giving out a handle takes one lock
// (two threads asking for the same object's handle meet at it) and a look-up finds the shard from the handle.
// The number above those bits comes from one counter, so no handle is given out twice.
constexpr int HandleShardBits = 4;
constexpr size_t HandleShards = size_t{1} << HandleShardBits;

// A shard's objects by handle: open addressing with linear probing, so adding and dropping a handle
// allocate nothing once the table has grown. Handle 0 marks a free slot.
class HandleShard {
public:
    std::mutex Lock;

    TObject* Find(int64_t handle) const {
        if (FCount == 0) return nullptr;
        for (size_t i = Home(handle);; i = (i + 1) & FMask) {
            if (FSlots[i].Handle == handle) return FSlots[i].Object;
            if (FSlots[i].Handle == 0) return nullptr;
        }
    }
    void Add(int64_t handle, TObject* obj) {
        if ((FCount + 1) * 2 > FSlots.size()) Grow();
        size_t i = Home(handle);
        while (FSlots[i].Handle != 0) i = (i + 1) & FMask;
        FSlots[i] = {handle, obj};
        ++FCount;
    }
    void Remove(int64_t handle) {
        if (FCount == 0) return;
        size_t i = Home(handle);
        while (FSlots[i].Handle != handle) {
            if (FSlots[i].Handle == 0) return;
            i = (i + 1) & FMask;
        }
        // Backward shift: move later entries of the run into the hole, so no search stops early.
        for (size_t j = (i + 1) & FMask; FSlots[j].Handle != 0; j = (j + 1) & FMask) {
            size_t home = Home(FSlots[j].Handle);
            if (((j - home) & FMask) >= ((j - i) & FMask)) {
                FSlots[i] = FSlots[j];
                i = j;
            }
        }
        FSlots[i] = {};
        --FCount;
    }

private:
    struct Slot {
        int64_t Handle = 0;
        TObject* Object = nullptr;
    };
    std::vector<Slot> FSlots;
    size_t FMask = 0;
    size_t FCount = 0;

    size_t Home(int64_t handle) const {
        // Handles come from one counter: objects made one after another sit side by side, which keeps
        // the table's memory warm while a script makes and drops many.
        return static_cast<size_t>(static_cast<uint64_t>(handle) >> HandleShardBits) & FMask;
    }
    void Grow() {
        std::vector<Slot> old = std::move(FSlots);
        FSlots.assign(std::max<size_t>(64, old.size() * 2), Slot{});
        FMask = FSlots.size() - 1;
        FCount = 0;
        for (const Slot& s : old)
            if (s.Handle != 0) Add(s.Handle, s.Object);
    }
};

struct HandleTable {
    HandleShard Shards[HandleShards];
    std::atomic<int64_t> Next = 0;

    HandleShard& ShardOf(int64_t handle) { return Shards[static_cast<uint64_t>(handle) & (HandleShards - 1)]; }
    static size_t ShardIndexOf(const TObject* obj) { return (reinterpret_cast<uintptr_t>(obj) >> 4) & (HandleShards - 1); }
};

HandleTable& Handles() {
    static HandleTable* table = new HandleTable; // outlives objects freed during static destruction
    return *table;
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
    if (FHandle != 0) {
        HandleShard& shard = Handles().ShardOf(FHandle);
        std::lock_guard lock(shard.Lock);
        shard.Remove(FHandle);
    }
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
    HandleTable& t = Handles();
    const size_t index = HandleTable::ShardIndexOf(obj);
    HandleShard& shard = t.Shards[index];
    std::lock_guard lock(shard.Lock);
    if (obj->FHandle == 0) {
        const int64_t handle = (++t.Next << HandleShardBits) | static_cast<int64_t>(index);
        shard.Add(handle, obj);
        obj->FHandle = handle;
    }
    return obj->FHandle;
}

TObject* ObjectFromHandle(int64_t handle) {
    if (handle == 0) return nullptr;
    HandleShard& shard = Handles().ShardOf(handle);
    TObject* obj;
    {
        std::lock_guard lock(shard.Lock);
        obj = shard.Find(handle);
    }
    if (!obj) throw EInvalidCast("Invalid object reference " + std::to_string(handle));
    return obj;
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
