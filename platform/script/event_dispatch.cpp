#include "platform/script/event_dispatch.h"

#include <mutex>
#include <unordered_map>

#include "platform/script/script_errors.h"

namespace zf::script {

namespace {

struct TEventAdapters {
    std::mutex Lock;
    // Adapters are never removed: a pointer handed out stays valid while a later binding replaces it.
    std::unordered_map<std::type_index, std::unique_ptr<TEventAdapter>> ByType;
    std::vector<std::unique_ptr<TEventAdapter>> Replaced;
};

TEventAdapters& Adapters() {
    static TEventAdapters adapters;
    return adapters;
}

} // namespace

void RegisterEventAdapter(std::type_index type, TEventAdapter adapter) {
    TEventAdapters& all = Adapters();
    std::lock_guard lock(all.Lock);
    std::unique_ptr<TEventAdapter>& slot = all.ByType[type];
    if (slot) all.Replaced.push_back(std::move(slot));
    slot = std::make_unique<TEventAdapter>(std::move(adapter));
}

const TEventAdapter* FindEventAdapter(std::type_index type) {
    TEventAdapters& all = Adapters();
    std::lock_guard lock(all.Lock);
    auto it = all.ByType.find(type);
    return it == all.ByType.end() ? nullptr : it->second.get();
}

void RaiseNoEventAdapter(const std::string& property, const std::string& type) {
    RaiseScriptError("Event adapter not defined for '" + property + "' property (" + type + ")");
}

} // namespace zf::script
