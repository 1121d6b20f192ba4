/*
 * Keeps the process-wide registry of event adapters, found by C++ event type alone or by type and
 * dispatcher name. Registration stores an adapter once in an owning list and points the indexes at
 * it. One mutex guards all three containers, while callers use the returned pointers after it is
 * released.
 */
#include "platform/script/event_dispatch.h"

#include <map>
#include <mutex>
#include <unordered_map>

#include "platform/script/script_errors.h"

namespace zf::script {

namespace {

struct TEventAdapters {
    std::mutex Lock;
    // Adapters are never freed: a pointer handed out stays valid while a later binding replaces it.
    std::vector<std::unique_ptr<TEventAdapter>> All;
    std::unordered_map<std::type_index, const TEventAdapter*> ByType; // the latest binding of each type
    std::map<std::pair<std::type_index, std::string>, const TEventAdapter*> ByDispatcher;
};

TEventAdapters& Adapters() {
    static TEventAdapters adapters;
    return adapters;
}

} // namespace

const TEventAdapter* RegisterEventAdapter(std::type_index type, TEventAdapter adapter, bool takeOver) {
    TEventAdapters& all = Adapters();
    std::lock_guard lock(all.Lock);
    const TEventAdapter* made = all.All.emplace_back(std::make_unique<TEventAdapter>(std::move(adapter))).get();
    // The name is read from the stored adapter because the parameter has been moved from.
    all.ByDispatcher[{type, made->DispatcherName}] = made;
    // A type not seen yet gets a null slot here, so its first binding serves it even with takeOver
    // false; a later one without takeOver is reached only by dispatcher name.
    const TEventAdapter*& latest = all.ByType[type];
    if (takeOver || !latest) latest = made;
    return made;
}

const TEventAdapter* FindEventAdapter(std::type_index type) {
    TEventAdapters& all = Adapters();
    std::lock_guard lock(all.Lock);
    auto it = all.ByType.find(type);
    return it == all.ByType.end() ? nullptr : it->second;
}

const TEventAdapter* FindEventAdapter(std::type_index type, const std::string& dispatcher) {
    TEventAdapters& all = Adapters();
    std::lock_guard lock(all.Lock);
    auto it = all.ByDispatcher.find({type, dispatcher});
    return it == all.ByDispatcher.end() ? nullptr : it->second;
}

void RaiseNoEventAdapter(const std::string& property, const std::string& type) {
    RaiseScriptError("Event adapter not defined for '" + property + "' property (" + type + ")");
}

} // namespace zf::script
