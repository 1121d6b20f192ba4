#include "rtl/tick.h"

#include <chrono>
#include <thread>
#include <unistd.h>

namespace zf {

void Sleep(uint32_t ms) {
    if (ms == 0)
        std::this_thread::yield();
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

uint64_t GetTickCount64() {
    auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart).count());
}

uint32_t GetTickCount() {
    return static_cast<uint32_t>(GetTickCount64());
}

uint32_t CPUCount() {
    long n = sysconf(_SC_NPROCESSORS_ONLN);
    return n > 0 ? static_cast<uint32_t>(n) : 1;
}

} // namespace zf
