#include "framework/thread_timer.h"

#include <algorithm>
#include <chrono>

#include "framework/xom_thread.h"

namespace zf {

namespace {

// Guards the link between a timer and its thread (TThreadTimer::FThread, TTimerThread::FTimer): the thread
// reads its timer on its own thread while the main thread may stop or free the timer.
std::mutex& LinkLock() {
    static std::mutex lock;
    return lock;
}

TThreadTimerClock& RealClock() {
    static TThreadTimerClock clock;
    return clock;
}

std::atomic<TThreadTimerClock*> gClock = nullptr;
std::atomic<int> gLiveThreads = 0;

constexpr int kShortestWait = 10;

} // namespace

// --- clock --------------------------------------------------------------------------------------

void TThreadTimerClock::Wait(int ms, const std::function<bool()>& stop) {
    std::unique_lock<std::mutex> lock(FLock);
    FChanged.wait_for(lock, std::chrono::milliseconds(ms), stop);
}

void TThreadTimerClock::Wake() {
    std::lock_guard<std::mutex> lock(FLock);
    FChanged.notify_all();
}

void SetThreadTimerClock(TThreadTimerClock* clock) { gClock = clock; }

TThreadTimerClock& ThreadTimerClock() {
    TThreadTimerClock* clock = gClock;
    return clock ? *clock : RealClock();
}

// --- timer --------------------------------------------------------------------------------------

ZF_PUBLISHED(TThreadTimer) {
    c.Property("Enabled", &TThreadTimer::Enabled, &TThreadTimer::SetEnabled).Default(false);
    c.Property("Interval", &TThreadTimer::Interval, &TThreadTimer::SetInterval).Default(0);
    c.Property("ThreadPriority", &TThreadTimer::ThreadPriority, &TThreadTimer::SetThreadPriority).Default(tpNormal);
    c.Property("OnTimer", &TThreadTimer::OnTimer, &TThreadTimer::SetOnTimer);
}

TThreadTimer::TThreadTimer(TComponent* owner) : TComponent(owner) {}

TThreadTimer::~TThreadTimer() { DetachThread(); }

void TThreadTimer::SetEnabled(bool value) {
    if (value)
        Start();
    else
        Stop();
    FEnabled = FRunning;
}

void TThreadTimer::Start() {
    if (FRunning) return;
    FStopped = false;
    if (!ComponentState().Contains(csDesigning)) {
        auto* thread = Create<TTimerThread>(this);
        {
            std::lock_guard<std::mutex> guard(LinkLock());
            FThread = thread;
        }
        thread->SetPriority(FThreadPriority);
        thread->Start();
    }
    FRunning = true;
}

void TThreadTimer::Stop() {
    DetachThread();
    FStopped = true;
    FRunning = false;
    ThreadTimerClock().Wake();
}

void TThreadTimer::DetachThread() {
    try {
        std::lock_guard<std::mutex> guard(LinkLock());
        if (!FThread) return;
        FThread->FDetached = true;
        FThread->FTimer = nullptr;
        FThread = nullptr;
    } catch (...) {
        // A thread that cannot be told is left to end on its own.
    }
    ThreadTimerClock().Wake();
}

void TThreadTimer::DoTimer() {
    if (!FOnTimer) return;
    TNotifyEvent handler = FOnTimer; // the handler may free the timer
    handler(ObjectFromHandle(Tag()));
}

// --- thread -------------------------------------------------------------------------------------

ZF_IMPLEMENT_CLASS(TTimerThread)

TTimerThread::TTimerThread(TThreadTimer* timer) : TThread(true), FTimer(timer) {
    SetFreeOnTerminate(true);
    ++gLiveThreads;
}

TTimerThread::~TTimerThread() {
    {
        std::lock_guard<std::mutex> guard(LinkLock());
        if (FTimer && FTimer->FThread == this) FTimer->FThread = nullptr;
    }
    --gLiveThreads;
}

int TTimerThread::LiveCount() { return gLiveThreads; }

bool TTimerThread::Active() const {
    if (Terminated() || FDetached || ApplicationTerminating()) return false;
    std::lock_guard<std::mutex> guard(LinkLock());
    return FTimer && !FTimer->FStopped;
}

void TTimerThread::Execute() {
    while (Active()) {
        int interval;
        {
            std::lock_guard<std::mutex> guard(LinkLock());
            if (!FTimer) break;
            interval = FTimer->FInterval;
        }
        ThreadTimerClock().Wait(std::max(interval, kShortestWait), [this] { return FDetached || Terminated(); });
        if (!Active()) break;
        try {
            Synchronize([this] { CallTimer(); });
        } catch (...) {
            // A failing handler does not stop the ticks.
        }
    }
}

void TTimerThread::CallTimer() {
    TThreadTimer* timer;
    {
        std::lock_guard<std::mutex> guard(LinkLock());
        if (FDetached) return;
        timer = FTimer;
    }
    // Timers are freed on the main thread only, so the timer lives through this call.
    if (timer) timer->DoTimer();
}

} // namespace zf
