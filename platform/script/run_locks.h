#pragma once
// The locks one script run took by hand and has not left yet. A run leaves what it still holds when it
// ends, however it ends, so a script that fails between its Lock and its Unlock blocks nobody after it.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zf::script {

class TRunLocks {
public:
    // `key` names the lock (its object, or a static byte for a global one); `object` is the handle of the
    // object whose lock it is (0 for a global lock): one freed meanwhile is not left. `leave` leaves it once.
    void Take(const void* key, int64_t object, std::function<void()> leave, std::string what);
    // Counts one leave of a lock the run took; false when the run holds no such lock.
    bool Leave(const void* key);
    // Leaves every lock still held, the last taken first, as often as it was taken; `report` hears the
    // name of each. Errors of a leave are reported too and do not stop the others.
    void LeaveAll(const std::function<void(const std::string&)>& report);
    bool Empty() const { return FHolds.empty(); }

private:
    struct THold {
        const void* Key;
        int64_t Object;
        int Depth;
        std::function<void()> LeaveOnce;
        std::string What;
    };
    std::vector<THold> FHolds;
};

} // namespace zf::script
