#pragma once
// The kit's timers. They run on the main thread and follow elapsed time read from a millisecond clock (the
// monotonic clock unless a test installs its own), never counts of ticks. The main loop calls TimerTick,
// which puts the OnTimer call of each due timer on the rtl main-thread queue, and then CheckSynchronize;
// NextTimerDue tells the loop how long it may sleep.

#include <cstdint>
#include <functional>
#include <string>

#include "rtl/component.h"
#include "rtl/object_link.h"

namespace zf {

// Milliseconds; only differences matter.
using TxomTimerClock = std::function<uint64_t()>;
// nullptr restores the monotonic clock.
void SetTimerClock(TxomTimerClock Clock);
uint64_t TimerClockNow();

// A timer fires while Enabled, with an Interval above 0 and an OnTimer handler: Interval milliseconds after
// it was enabled (or its interval or handler last changed) and then Interval after each firing.
class TxomTimer : public TComponent {
    ZF_CLASS(TxomTimer, TComponent)
public:
    explicit TxomTimer(TComponent* AOwner = nullptr);
    ~TxomTimer() override;

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    // Milliseconds; 1000 by default.
    uint32_t Interval() const { return FInterval; }
    void SetInterval(uint32_t Value);
    const TNotifyEvent& OnTimer() const { return FOnTimer; }
    void SetOnTimer(TNotifyEvent Value);
    // The handler may free the timer.
    void Fire();

    bool Running() const { return FEnabled && FInterval > 0 && FOnTimer; }
    // The clock time at which the timer is next due.
    uint64_t DueAt() const { return FStart + FInterval; }

private:
    friend int TimerTick();
    void Restart();

    bool FEnabled = true;
    uint32_t FInterval = 1000;
    TNotifyEvent FOnTimer;
    uint64_t FStart = 0;
    bool FQueued = false;
};

// Queues the OnTimer call of every running timer that is due; returns how many were queued.
int TimerTick();
// Milliseconds until the next running timer is due (0 when one is due); -1 when none runs.
int64_t NextTimerDue();
// TimerTick, then the main-thread queue: one pass of a plain loop.
void ProcessTimers();

// The kit's timer: four free values for its users, never read by the timer.
class TvxTimer : public TxomTimer {
    ZF_CLASS(TvxTimer, TxomTimer)
public:
    explicit TvxTimer(TComponent* AOwner = nullptr) : TxomTimer(AOwner) {}

    bool TagBool = false;
    float TagFloat = 0;
    std::string TagString;
    // Watched: nil once whoever gave it frees it.
    TObject* TagObject() const { return FTagObject.Get(); }
    void SetTagObject(TObject* value) { FTagObject = value; }

private:
    TObjectLink<TObject> FTagObject;
};

// Created disabled with an interval of 200 ms; its user sets OnTimer and enables it.
class TvxRereshIntervalTimer : public TvxTimer {
    ZF_CLASS(TvxRereshIntervalTimer, TvxTimer)
public:
    explicit TvxRereshIntervalTimer(TComponent* AOwner = nullptr);
};

} // namespace zf
