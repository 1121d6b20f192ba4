#pragma once
// TThreadTimer: a timer whose ticks come from a thread of its own, so it keeps ticking while the main loop
// is busy; OnTimer still runs on the main thread, one call at a time. Stopping detaches the thread, which
// ends on its own at its next wake-up; a new start makes a new thread.
//
//   TThreadTimer* t = Create<TThreadTimer>(owner);
//   t->SetInterval(250);
//   t->SetOnTimer([](TObject*) { ... });
//   t->SetEnabled(true);
//
// The sender OnTimer receives is the object whose handle is the timer's Tag (none for Tag 0).

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

#include "rtl/component.h"
#include "rtl/thread.h"

namespace zf {

class TTimerThread;

// How timer threads wait between ticks. The default one waits real milliseconds; tests install one that
// hands out ticks on demand.
class TThreadTimerClock {
public:
    virtual ~TThreadTimerClock() = default;
    // Blocks for ms milliseconds, or less once stop() answers true (checked after each Wake).
    virtual void Wait(int ms, const std::function<bool()>& stop);
    // Makes every waiting thread check its stop condition.
    void Wake();

protected:
    std::mutex FLock;
    std::condition_variable FChanged;
};

// The clock new waits use; nullptr restores the real one. The clock must outlive the threads that use it.
void SetThreadTimerClock(TThreadTimerClock* clock);
TThreadTimerClock& ThreadTimerClock();

class TThreadTimer : public TComponent {
    ZF_CLASS(TThreadTimer, TComponent)
public:
    explicit TThreadTimer(TComponent* owner = nullptr);
    // Detaches the thread first.
    ~TThreadTimer() override;

    // Reads whether the timer runs; writing starts or stops it.
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value);
    // Milliseconds between ticks, read anew before every wait; below 10 counts as 10.
    int32_t Interval() const { return FInterval; }
    void SetInterval(int32_t value) { FInterval = value; }
    // Takes effect at the next start.
    TThreadPriority ThreadPriority() const { return FThreadPriority; }
    void SetThreadPriority(TThreadPriority value) { FThreadPriority = value; }
    const TNotifyEvent& OnTimer() const { return FOnTimer; }
    void SetOnTimer(TNotifyEvent value) { FOnTimer = std::move(value); }

    // Forgets the running thread, which ends by itself.
    virtual void DetachThread();
    virtual void Start();
    virtual void Stop();
    // Raises OnTimer; the handler may free the timer.
    virtual void DoTimer();

    bool Stopped() const { return FStopped; }
    bool Running() const { return FRunning; }

private:
    friend class TTimerThread;
    std::atomic<int32_t> FInterval = 0;
    TThreadPriority FThreadPriority = tpNormal;
    TNotifyEvent FOnTimer;
    bool FEnabled = false;
    std::atomic<bool> FStopped = false;
    bool FRunning = false;
    TTimerThread* FThread = nullptr; // not owned; guarded by the link lock of thread_timer.cpp
};

// The thread of one start of a timer; it frees itself when it ends.
class TTimerThread : public TThread {
    ZF_CLASS(TTimerThread, TThread)
public:
    explicit TTimerThread(TThreadTimer* timer);
    ~TTimerThread() override;

    bool Detached() const { return FDetached; }
    // The number of timer threads alive in the process.
    static int LiveCount();

protected:
    void Execute() override;

private:
    friend class TThreadTimer;
    bool Active() const;
    // On the main thread: the timer's DoTimer, unless the thread was detached meanwhile.
    void CallTimer();

    TThreadTimer* FTimer; // guarded by the link lock
    std::atomic<bool> FDetached = false;
};

} // namespace zf
