#pragma once
// A thread-timer clock for tests: waits end only when the test ticks, so counts do not depend on
// the machine's speed. Installed for its lifetime; it lets every waiting thread go when it ends.

#include <cstdint>

#include "framework/thread_timer.h"

namespace zf::timertest {

class TManualTimerClock : public TThreadTimerClock {
public:
    TManualTimerClock() { SetThreadTimerClock(this); }
    ~TManualTimerClock() override {
        {
            std::lock_guard<std::mutex> lock(FLock);
            FReleased = true;
        }
        FChanged.notify_all();
        SetThreadTimerClock(nullptr);
    }

    void Wait(int, const std::function<bool()>& stop) override {
        std::unique_lock<std::mutex> lock(FLock);
        ++FWaiting;
        FChanged.notify_all();
        const int64_t tick = FTick;
        FChanged.wait(lock, [&] { return FTick != tick || FReleased || stop(); });
        --FWaiting;
    }

    // Ends the waits going on now; a thread not waiting yet misses it.
    void Tick() {
        std::lock_guard<std::mutex> lock(FLock);
        ++FTick;
        FChanged.notify_all();
    }

    int Waiting() {
        std::lock_guard<std::mutex> lock(FLock);
        return FWaiting;
    }

private:
    int64_t FTick = 0;
    int FWaiting = 0;
    bool FReleased = false;
};

} // namespace zf::timertest
