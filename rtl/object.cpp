#include "rtl/object.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <strings.h>
#include <unordered_map>

namespace zf {

namespace {

// Objects of many threads take and drop handles at once: the table is split into shards by handle, and a
// handle is given out under a lock picked by the object's address, so that two threads asking for the same
// object's handle get the same number.
constexpr size_t HandleShards = 16;

struct HandleShard {
    std::mutex Lock;
    std::unordered_map<int64_t, TObject*> Objects;
};

struct HandleTable {
    HandleShard Shards[HandleShards];
    std::mutex AssignLocks[HandleShards];
    std::atomic<int64_t> Next = 0;

    HandleShard& ShardOf(int64_t handle) { return Shards[static_cast<uint64_t>(handle) % HandleShards]; }
    std::mutex& AssignLockOf(const TObject* obj) {
        return AssignLocks[(reinterpret_cast<uintptr_t>(obj) >> 4) % HandleShards];
    }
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
        shard.Objects.erase(FHandle);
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
    std::lock_guard assign(t.AssignLockOf(obj));
    if (obj->FHandle == 0) {
        const int64_t handle = ++t.Next;
        HandleShard& shard = t.ShardOf(handle);
        {
            std::lock_guard lock(shard.Lock);
            shard.Objects.emplace(handle, obj);
        }
        obj->FHandle = handle;
    }
    return obj->FHandle;
}

TObject* ObjectFromHandle(int64_t handle) {
    if (handle == 0) return nullptr;
    HandleShard& shard = Handles().ShardOf(handle);
    std::lock_guard lock(shard.Lock);
    auto it = shard.Objects.find(handle);
    if (it == shard.Objects.end()) throw EInvalidCast("Invalid object reference " + std::to_string(handle));
    return it->second;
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
