#pragma once
// A routine that a higher layer installs at start (a dialog, a question), read from any thread.

#include <functional>
#include <mutex>
#include <utility>

namespace zf {

template <class Signature> class TInstalledRoutine {
public:
    void Set(std::function<Signature> routine) {
        std::lock_guard<std::mutex> guard(FLock);
        FRoutine = std::move(routine);
    }
    // A copy, so that a call runs outside the lock; empty when nothing is installed.
    std::function<Signature> Get() {
        std::lock_guard<std::mutex> guard(FLock);
        return FRoutine;
    }

private:
    std::mutex FLock;
    std::function<Signature> FRoutine;
};

} // namespace zf
