// The kit's timers on the main-thread queue, following elapsed time on an injectable clock.
#include "vector/scene/kit_timers.h"

#include <algorithm>
#include <vector>

#include "rtl/main_queue.h"
#include "rtl/tick.h"

namespace zf {

ZF_PUBLISHED(TxomTimer) {
    c.Property("Enabled", &TxomTimer::Enabled, &TxomTimer::SetEnabled).Default(true);
    c.Property("Interval", &TxomTimer::Interval, &TxomTimer::SetInterval).Default(1000);
    c.Property("OnTimer", &TxomTimer::OnTimer, &TxomTimer::SetOnTimer);
}
ZF_IMPLEMENT_CLASS(TvxTimer)
ZF_IMPLEMENT_CLASS(TvxRereshIntervalTimer)

namespace {

TxomTimerClock& Clock() {
    static TxomTimerClock clock;
    return clock;
}

// Every live timer; each adds itself when made and leaves when freed.
std::vector<TxomTimer*>& Timers() {
    static std::vector<TxomTimer*> timers;
    return timers;
}

} // namespace

void SetTimerClock(TxomTimerClock AClock) { Clock() = std::move(AClock); }

uint64_t TimerClockNow() { return Clock() ? Clock()() : GetTickCount64(); }

TxomTimer::TxomTimer(TComponent* AOwner) : TComponent(AOwner), FStart(TimerClockNow()) {
    Timers().push_back(this);
}

TxomTimer::~TxomTimer() {
    std::erase(Timers(), this);
    RemoveQueuedEvents(this);
}

void TxomTimer::Restart() {
    FStart = TimerClockNow();
    if (FQueued) {
        RemoveQueuedEvents(this);
        FQueued = false;
    }
}

void TxomTimer::SetEnabled(bool Value) {
    if (FEnabled == Value) return;
    FEnabled = Value;
    Restart();
}

void TxomTimer::SetInterval(uint32_t Value) {
    if (FInterval == Value) return;
    FInterval = Value;
    Restart();
}

void TxomTimer::SetOnTimer(TNotifyEvent Value) {
    FOnTimer = std::move(Value);
    Restart();
}

void TxomTimer::Fire() {
    FQueued = false;
    if (!Running()) return;
    FStart = TimerClockNow();
    // A copy: the handler may free the timer, and with it FOnTimer.
    TNotifyEvent handler = FOnTimer;
    handler(this);
}

int TimerTick() {
    uint64_t now = TimerClockNow();
    int queued = 0;
    // Only queues: handlers run later, so no timer is made or freed during this walk.
    for (TxomTimer* timer : Timers()) {
        if (!timer->Running() || timer->FQueued || now < timer->DueAt()) continue;
        timer->FQueued = true;
        ForceQueue([timer] { timer->Fire(); }, timer);
        ++queued;
    }
    return queued;
}

int64_t NextTimerDue() {
    uint64_t now = TimerClockNow();
    int64_t next = -1;
    for (TxomTimer* timer : Timers()) {
        if (!timer->Running()) continue;
        int64_t wait = timer->DueAt() > now ? static_cast<int64_t>(timer->DueAt() - now) : 0;
        if (next < 0 || wait < next) next = wait;
    }
    return next;
}

void ProcessTimers() {
    TimerTick();
    CheckSynchronize(0);
}

TvxRereshIntervalTimer::TvxRereshIntervalTimer(TComponent* AOwner) : TvxTimer(AOwner) {
    SetEnabled(false);
    SetInterval(200);
}

} // namespace zf
