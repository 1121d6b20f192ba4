#include "platform/script/run_locks.h"

#include <algorithm>
#include <exception>

#include "rtl/object.h"

namespace zf::script {

void TRunLocks::Take(const void* key, int64_t object, std::function<void()> leave, std::string what) {
    for (THold& h : FHolds)
        if (h.Key == key) {
            ++h.Depth;
            return;
        }
    FHolds.push_back({key, object, 1, std::move(leave), std::move(what)});
}

bool TRunLocks::Leave(const void* key) {
    auto it = std::find_if(FHolds.begin(), FHolds.end(), [key](const THold& h) { return h.Key == key; });
    if (it == FHolds.end()) return false;
    if (--it->Depth == 0) FHolds.erase(it);
    return true;
}

void TRunLocks::LeaveAll(const std::function<void(const std::string&)>& report) {
    std::vector<THold> holds = std::move(FHolds);
    FHolds.clear();
    for (auto it = holds.rbegin(); it != holds.rend(); ++it) {
        if (it->Object) {
            TObject* obj = nullptr;
            try {
                obj = ObjectFromHandle(it->Object);
            } catch (const EInvalidCast&) {
            }
            if (!obj) {
                if (report) report(it->What + " (its object was freed while held)");
                continue;
            }
        }
        std::string failure;
        try {
            for (int i = 0; i < it->Depth; ++i) it->LeaveOnce();
        } catch (const std::exception& e) {
            failure = std::string(": ") + e.what();
        } catch (...) {
            failure = ": unknown error";
        }
        if (report) report(it->What + failure);
    }
}

} // namespace zf::script
