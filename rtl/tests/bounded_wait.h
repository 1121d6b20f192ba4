#pragma once
// Waiting in the thread tests: every wait is bounded by a safety net; none measures speed.

#include <cstdint>

#include "rtl/tick.h"

namespace zf::threadtest {

// Generous: the whole test run shares a fully loaded machine, and a sanitized service test that takes 5 s
// alone has taken over 20 s there.
constexpr uint32_t kPatienceMs = 60000;

// Calls step() until done() holds; false if that did not happen within the patience (kPatienceMs, or more for a
// test that is long by nature).
template <class Pred, class Step> bool WaitUntil(Pred done, Step step, uint32_t patienceMs = kPatienceMs) {
    uint64_t deadline = GetTickCount64() + patienceMs;
    while (!done()) {
        if (GetTickCount64() > deadline) return false;
        step();
    }
    return true;
}

// Waits without serving the main thread's queue, so that queued calls stay queued.
template <class Pred> bool SleepUntil(Pred done) {
    return WaitUntil(done, [] { Sleep(1); });
}

} // namespace zf::threadtest
