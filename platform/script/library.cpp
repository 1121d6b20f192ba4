/*
 * Keeps the registry of script libraries and builds each one's table on demand. Registering stores
 * only a name and a callback; the first load runs that callback on a new table, then indexes the
 * table's runtime classes so that an object's class can be traced back to a script class. Names
 * are lower-cased when stored, so lookups through Find must pass lower case. Loaded tables are
 * never dropped, which keeps the pointers handed out valid.
 */
#include "platform/script/library.h"

#include <mutex>

#include "platform/script/lexer.h"
#include "platform/script/library_set.h"
#include "rtl/object.h"

namespace zf {

using script::TBinding;
using script::TBindingKind;

// Binding a name again destroys its earlier binding, so a reference kept from the first call must
// not be used afterwards. Other bindings stay where they are, each being its own heap object.
TBinding& TatLibrary::Bind(const std::string& name, TBindingKind kind) {
    auto binding = std::make_unique<TBinding>();
    binding->Kind = kind;
    binding->Name = name;
    TBinding& ref = *binding;
    FNames[script::LowerName(name)] = std::move(binding);
    return ref;
}

// FClasses owns the class and the binding only points to it, so rebinding the name leaves the
// class alive for descendants that use it as ancestor.
TatClass* TatLibrary::BindClass(const std::string& name, TatClass* ancestor, TClass rtlClass) {
    FClasses.push_back(std::make_unique<TatClass>(name, ancestor, rtlClass));
    TatClass* cls = FClasses.back().get();
    Bind(name, TBindingKind::Class).Class = cls;
    if (rtlClass) FByRtlClass.emplace(rtlClass, cls);
    return cls;
}

const TatClass* TatLibrary::FindClassOf(TClass rtlClass) const {
    auto it = FByRtlClass.find(rtlClass);
    return it == FByRtlClass.end() ? nullptr : it->second;
}

TScriptMethodInfo& TatLibrary::BindMethod(const std::string& name, int argCount, bool hasResult, TScriptMethod method) {
    TBinding& b = Bind(name, TBindingKind::Routine);
    b.Routine.Name = name;
    b.Routine.ArgCount = argCount;
    b.Routine.HasResult = hasResult;
    b.Routine.Method = std::move(method);
    return b.Routine;
}

void TatLibrary::BindConstant(const std::string& name, const Variant& value) {
    Bind(name, TBindingKind::Constant).Value = value;
}

void TatLibrary::AddVariable(const std::string& name, std::function<Variant()> getter,
                             std::function<void(const Variant&)> setter) {
    TBinding& b = Bind(name, TBindingKind::Variable);
    b.Getter = std::move(getter);
    b.Setter = std::move(setter);
}

TBinding* TatLibrary::Find(const std::string& lowerName) const {
    auto it = FNames.find(lowerName);
    return it == FNames.end() ? nullptr : it->second.get();
}

void TatLibrary::ForEachBinding(const std::function<void(const script::TBinding&)>& f) const {
    for (const auto& [name, b] : FNames) f(*b);
}

// A name bound to a routine, constant or variable counts as not found.
const TatClass* TatLibrary::FindClass(const std::string& lowerName) const {
    TBinding* b = Find(lowerName);
    return b && b->Kind == TBindingKind::Class ? b->Class : nullptr;
}

namespace {

struct TEntry {
    std::string Name;
    std::function<void(TatLibrary&)> Init;
    std::unique_ptr<TatLibrary> Table; // set once Init has run
};

struct TRegistry {
    std::recursive_mutex Lock; // Init may load the libraries it builds on
    std::unordered_map<std::string, std::unique_ptr<TEntry>> Entries;
    std::unordered_map<TClass, const TatClass*> ByRtlClass;
};

TRegistry& Registry() {
    static TRegistry* r = new TRegistry; // lives to the end of the process, as scripters may
    return *r;
}

} // namespace

namespace {
std::atomic<uint64_t> gRegistrations{0};
} // namespace

uint64_t BindingLibraryGeneration() { return gRegistrations.load(std::memory_order_acquire); }

void RegisterBindingLibrary(const std::string& name, std::function<void(TatLibrary&)> init) {
    TRegistry& r = Registry();
    std::lock_guard lock(r.Lock);
    // Raised even when the name is already loaded; a TLibrarySet then merely looks its names up
    // once more.
    gRegistrations.fetch_add(1, std::memory_order_acq_rel);
    std::unique_ptr<TEntry>& e = r.Entries[script::LowerName(name)];
    // A loaded table stays, since callers may hold pointers into it.
    if (e && e->Table) return;
    e = std::make_unique<TEntry>();
    e->Name = name;
    e->Init = std::move(init);
}

const TatLibrary* LoadScripterLibrary(const std::string& name) {
    RegisterRuntimeLibraries();
    TRegistry& r = Registry();
    std::lock_guard lock(r.Lock);
    auto it = r.Entries.find(script::LowerName(name));
    if (it == r.Entries.end()) return nullptr;
    TEntry& e = *it->second;
    if (!e.Table) {
        // Built in a local first: if Init throws, Table stays null and the next load starts again
        // with an empty table.
        auto table = std::make_unique<TatLibrary>(e.Name);
        e.Init(*table);
        // emplace keeps the first entry, so a runtime class bound by two libraries belongs to the
        // one loaded first.
        for (const auto& cls : table->Classes())
            if (cls->RtlClass()) r.ByRtlClass.emplace(cls->RtlClass(), cls.get());
        e.Table = std::move(table);
    }
    return e.Table.get();
}

const TatClass* FindScripterClass(TClass cls) {
    TRegistry& r = Registry();
    std::lock_guard lock(r.Lock);
    for (TClass c = cls; c; c = c->ClassParent) {
        auto it = r.ByRtlClass.find(c);
        if (it != r.ByRtlClass.end()) return it->second;
    }
    return nullptr;
}

} // namespace zf
