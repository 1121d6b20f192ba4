#pragma once
// A process-wide object made on first use and given up on demand, reachable from any thread.

#include <mutex>
#include <utility>

namespace zf {

template <class T>
class TLazyGlobal {
public:
    // The object; make() creates it on first use.
    template <class Make>
    T* Get(Make make) {
        std::lock_guard<std::mutex> guard(FLock);
        if (!FInstance) FInstance = make();
        return FInstance;
    }
    // Gives up the object (nullptr when there is none) so the caller frees it outside the lock.
    T* Take() {
        std::lock_guard<std::mutex> guard(FLock);
        return std::exchange(FInstance, nullptr);
    }

private:
    std::mutex FLock;
    T* FInstance = nullptr;
};

} // namespace zf
