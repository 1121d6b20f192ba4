#include "framework/global_components.h"

#include <mutex>
#include <utility>
#include <vector>

namespace zf {

namespace {

struct TFinders {
    std::mutex Lock;
    std::vector<std::pair<int, TFindGlobalComponent>> Procs;
    int NextId = 1;
};

TFinders& Finders() {
    static TFinders finders;
    return finders;
}

} // namespace

int RegisterFindGlobalComponentProc(TFindGlobalComponent proc) {
    TFinders& f = Finders();
    std::lock_guard lock(f.Lock);
    int id = f.NextId++;
    f.Procs.emplace_back(id, std::move(proc));
    return id;
}

void UnregisterFindGlobalComponentProc(int id) {
    TFinders& f = Finders();
    std::lock_guard lock(f.Lock);
    std::erase_if(f.Procs, [id](const auto& p) { return p.first == id; });
}

TComponent* FindGlobalComponent(const std::string& name) {
    std::vector<TFindGlobalComponent> procs;
    {
        TFinders& f = Finders();
        std::lock_guard lock(f.Lock);
        for (const auto& p : f.Procs)
            procs.push_back(p.second);
    }
    for (const auto& proc : procs)
        if (TComponent* c = proc(name)) return c;
    return nullptr;
}

} // namespace zf
