#include "platform/script/compiled_script.h"

#include <algorithm>
#include <functional>
#include <mutex>
#include <string_view>
#include <unordered_map>

namespace zf::script {

namespace {

// What the resolver reads of a bound name; the rest (the object, the routine's code, the variable's
// accessors) is the host's and is reached through the stand-in's slot when the script runs.
bool SameShape(const TBinding& a, const TBinding& b) {
    if (a.Kind != b.Kind || a.Name != b.Name) return false;
    switch (a.Kind) {
    case TBindingKind::Routine: {
        const TScriptMethodInfo& x = a.Routine;
        const TScriptMethodInfo& y = b.Routine;
        return x.ArgCount == y.ArgCount && x.MinArgCount == y.MinArgCount && x.HasResult == y.HasResult &&
               x.ByRef == y.ByRef && x.IsClassMethod == y.IsClassMethod && x.IsConstructor == y.IsConstructor &&
               x.Name == y.Name;
    }
    case TBindingKind::Object:
    case TBindingKind::Class: return a.Class == b.Class;
    case TBindingKind::Variable:
        return static_cast<bool>(a.Getter) == static_cast<bool>(b.Getter) &&
               static_cast<bool>(a.Setter) == static_cast<bool>(b.Setter);
    case TBindingKind::Constant:
        // Constants may be folded into the code.
        return a.Value.VType() == b.Value.VType() && VarSameValue(a.Value, b.Value);
    }
    return false;
}

TBinding StandIn(const TBinding& b) {
    TBinding made;
    TBinding* s = &made;
    s->Kind = b.Kind;
    s->Name = b.Name;
    s->Value = b.Value;
    s->Class = b.Class;
    s->Routine.Name = b.Routine.Name;
    s->Routine.ArgCount = b.Routine.ArgCount;
    s->Routine.MinArgCount = b.Routine.MinArgCount;
    s->Routine.HasResult = b.Routine.HasResult;
    s->Routine.ByRef = b.Routine.ByRef;
    s->Routine.IsClassMethod = b.Routine.IsClassMethod;
    s->Routine.IsConstructor = b.Routine.IsConstructor;
    // Only whether they exist matters while compiling; the host's own run.
    if (b.Getter) s->Getter = [] { return Variant(); };
    if (b.Setter) s->Setter = [](const Variant&) {};
    return made;
}

// The result depends on order, since the seed is shifted and the value is not. That suits the key:
// the same libraries in another order are another scope.
size_t Mix(size_t seed, size_t v) { return seed ^ (v + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2)); }

struct TKept {
    std::shared_ptr<const TCompiledScript> Script;
    // The clock's value at the last use; the smallest one is evicted first.
    uint64_t LastUse = 0;
};

struct TCache {
    std::mutex Lock;
    std::unordered_multimap<size_t, TKept> Scripts;
    // Table elements keep their address through a rehash, so this pointer goes stale only when its
    // entry is erased or the table is cleared. Both places must reset it.
    TKept* Last = nullptr; // of Scripts: the one found or kept last
    size_t SourceBytes = 0;
    uint64_t Clock = 0;
};

TCache& Cache() {
    static TCache* c = new TCache; // scripters may run while the process ends
    return *c;
}

} // namespace

// A binary search, so LowerNames must be sorted. The position found there is also the position in
// Names, as the two are filled in step.
TBinding* TCompiledScript::FindName(const std::string& lower) const {
    auto it = std::lower_bound(LowerNames.begin(), LowerNames.end(), lower);
    if (it == LowerNames.end() || *it != lower) return nullptr;
    return const_cast<TBinding*>(&Names[static_cast<size_t>(it - LowerNames.begin())]);
}

bool TCompiledScript::Fits(size_t key, const std::string& source, const std::vector<const TatLibrary*>& libraries,
                           const THostNames& names) const {
    return key == Key && Fits(source, libraries, names);
}

bool TCompiledScript::Fits(const std::string& source, const std::vector<const TatLibrary*>& libraries,
                           const THostNames& names) const {
    // The equal count checked here is what keeps the loop below within Names and LowerNames.
    if (Source.size() != source.size() || HostLibraries != libraries || names.size() != Names.size()) return false;
    for (size_t i = 0; i < names.size(); ++i)
        if (*names[i].first != LowerNames[i] || !SameShape(*names[i].second, Names[i])) return false;
    // The text is compared last, when all the rest already agrees.
    return Source == source;
}

// Argument counts and constant values are not part of the key. Two hosts that bind the same
// constant as 1 and as 2 get the same key but need two scripts, which is why the table allows
// duplicate keys and Fits has the last word.
size_t CompiledScriptKey(const std::string& source, const std::vector<const TatLibrary*>& libraries,
                         const THostNames& names) {
    size_t key = std::hash<std::string_view>()(source);
    for (const TatLibrary* l : libraries) key = Mix(key, std::hash<const void*>()(l));
    for (const auto& [lower, b] : names) {
        key = Mix(key, std::hash<std::string_view>()(*lower));
        key = Mix(key, static_cast<size_t>(b->Kind));
    }
    return key;
}

std::unique_ptr<TCompiledScript> PrepareCompiledScript(const std::string& source,
                                                      const std::vector<const TatLibrary*>& libraries,
                                                      const THostNames& names) {
    auto script = std::make_unique<TCompiledScript>();
    script->Source = source;
    script->Key = CompiledScriptKey(source, libraries, names);
    script->HostLibraries = libraries;
    script->LowerNames.reserve(names.size());
    script->Names.reserve(names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        script->LowerNames.push_back(*names[i].first);
        script->Names.push_back(StandIn(*names[i].second));
    }
    return script;
}

std::shared_ptr<const TCompiledScript> FindCompiledScript(size_t key, const std::string& source,
                                                          const std::vector<const TatLibrary*>& libraries,
                                                          const THostNames& names) {
    TCache& c = Cache();
    std::lock_guard lock(c.Lock);
    auto [from, to] = c.Scripts.equal_range(key);
    for (auto it = from; it != to; ++it)
        if (it->second.Script->Fits(key, source, libraries, names)) {
            it->second.LastUse = ++c.Clock;
            c.Last = &it->second;
            return it->second.Script;
        }
    return nullptr;
}

std::shared_ptr<const TCompiledScript> FindLastCompiledScript(const std::string& source,
                                                              const std::vector<const TatLibrary*>& libraries,
                                                              const THostNames& names) {
    TCache& c = Cache();
    std::lock_guard lock(c.Lock);
    // Last is null before the first script is kept, after a clear, and after its entry was
    // evicted.
    if (!c.Last || !c.Last->Script->Fits(source, libraries, names)) return nullptr;
    c.Last->LastUse = ++c.Clock;
    return c.Last->Script;
}

std::shared_ptr<const TCompiledScript> KeepCompiledScript(const std::shared_ptr<const TCompiledScript>& script) {
    // The limit works out at 2,097,152 bytes. A longer text is still returned for use, but it is
    // not kept, so it compiles again next time.
    if (script->Source.size() > kMaxCompiledSourceBytes / 4) return script; // one huge text would push out the rest
    THostNames names;
    for (size_t i = 0; i < script->Names.size(); ++i)
        names.emplace_back(&script->LowerNames[i], const_cast<TBinding*>(&script->Names[i]));
    TCache& c = Cache();
    std::lock_guard lock(c.Lock);
    auto [from, to] = c.Scripts.equal_range(script->Key);
    for (auto it = from; it != to; ++it)
        if (it->second.Script->Fits(script->Key, script->Source, script->HostLibraries, names)) {
            c.Last = &it->second;
            return it->second.Script;
        }
    // Makes room before adding: with 256 scripts kept, one goes so that the new one is again the
    // 256th. Several may go when the byte limit is what is exceeded.
    while (!c.Scripts.empty() &&
           (c.Scripts.size() >= kMaxCompiledScripts || c.SourceBytes + script->Source.size() > kMaxCompiledSourceBytes)) {
        auto oldest = std::min_element(c.Scripts.begin(), c.Scripts.end(),
                                       [](const auto& a, const auto& b) { return a.second.LastUse < b.second.LastUse; });
        // The size and the Last check both need the entry, so they come before the erase. A
        // scripter still holding the script keeps it alive through its shared pointer.
        c.SourceBytes -= oldest->second.Script->Source.size();
        if (c.Last == &oldest->second) c.Last = nullptr;
        c.Scripts.erase(oldest);
    }
    c.Last = &c.Scripts.emplace(script->Key, TKept{script, ++c.Clock})->second;
    c.SourceBytes += script->Source.size();
    return script;
}

size_t CompiledScriptCount() {
    TCache& c = Cache();
    std::lock_guard lock(c.Lock);
    return c.Scripts.size();
}

void ForgetCompiledScripts() {
    TCache& c = Cache();
    std::lock_guard lock(c.Lock);
    c.Scripts.clear();
    c.Last = nullptr;
    c.SourceBytes = 0;
}

} // namespace zf::script
