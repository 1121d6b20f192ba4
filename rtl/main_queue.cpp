#include "rtl/main_queue.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <unistd.h>

#include "rtl/exceptions.h"

namespace zf {

namespace {

// Where a thread waits for its Synchronize'd call; shared, so that either side may leave first.
struct SyncState {
    std::mutex Lock;
    std::condition_variable Ran;
    bool Done = false;
    std::exception_ptr Error;
};

struct QueuedCall {
    std::function<void()> Call;
    const TObject* Owner = nullptr;
    TThreadID From = 0;
    std::shared_ptr<SyncState> Sync; // set for Synchronize'd calls
};

struct MainQueue {
    std::mutex Lock;
    std::condition_variable Arrived;
    std::deque<QueuedCall> Calls;
    bool Signaled = false;
    std::function<void()> Wake;
    std::atomic<TThreadID> MainThread{GetCurrentThreadID()};
};

MainQueue& TheQueue() {
    static MainQueue* queue = new MainQueue; // outlives threads still running at exit
    return *queue;
}

// Creating the queue during static initialisation records the program's main thread as the main thread.
[[maybe_unused]] const bool gMainThreadRecorded = (TheQueue(), true);

void Append(QueuedCall call) {
    MainQueue& q = TheQueue();
    std::function<void()> wake;
    {
        std::lock_guard lock(q.Lock);
        q.Calls.push_back(std::move(call));
        q.Signaled = true;
        wake = q.Wake;
    }
    q.Arrived.notify_all();
    if (wake) wake();
}

} // namespace

TThreadID GetCurrentThreadID() {
    thread_local const TThreadID id = static_cast<TThreadID>(gettid());
    return id;
}

void SetMainThreadId() {
    TheQueue().MainThread = GetCurrentThreadID();
}

TThreadID MainThreadID() {
    return TheQueue().MainThread;
}

bool IsMainThread() {
    return GetCurrentThreadID() == MainThreadID();
}

void Synchronize(std::function<void()> call) {
    if (IsMainThread()) {
        call();
        return;
    }
    auto sync = std::make_shared<SyncState>();
    Append({std::move(call), nullptr, GetCurrentThreadID(), sync});
    std::unique_lock lock(sync->Lock);
    sync->Ran.wait(lock, [&] { return sync->Done; });
    if (sync->Error) std::rethrow_exception(sync->Error);
}

void Queue(std::function<void()> call, const TObject* owner) {
    if (IsMainThread())
        call();
    else
        ForceQueue(std::move(call), owner);
}

void ForceQueue(std::function<void()> call, const TObject* owner) {
    Append({std::move(call), owner, GetCurrentThreadID(), nullptr});
}

bool CheckSynchronize(int timeoutMs) {
    if (!IsMainThread()) {
        char message[80];
        std::snprintf(message, sizeof message, "CheckSynchronize called from non-main thread \"$%llX\"",
                      static_cast<unsigned long long>(GetCurrentThreadID()));
        throw EThread(message);
    }
    MainQueue& q = TheQueue();
    std::unique_lock lock(q.Lock);
    if (timeoutMs > 0)
        q.Arrived.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return q.Signaled || !q.Calls.empty(); });
    q.Signaled = false;
    bool ran = false;
    while (!q.Calls.empty()) {
        QueuedCall entry = std::move(q.Calls.front());
        q.Calls.pop_front();
        lock.unlock();
        ran = true;
        if (entry.Sync) {
            std::exception_ptr error;
            try {
                entry.Call();
            } catch (...) {
                error = std::current_exception();
            }
            {
                std::lock_guard syncLock(entry.Sync->Lock);
                entry.Sync->Done = true;
                entry.Sync->Error = error;
            }
            entry.Sync->Ran.notify_one();
        } else {
            entry.Call(); // an exception leaves CheckSynchronize, as in the runtime
        }
        lock.lock();
    }
    return ran;
}

void RemoveQueuedEvents(const TObject* owner, TThreadID threadId) {
    if (!owner && threadId == 0) return;
    MainQueue& q = TheQueue();
    std::lock_guard lock(q.Lock);
    std::erase_if(q.Calls, [&](const QueuedCall& c) {
        return !c.Sync && ((owner && c.Owner == owner) || (threadId != 0 && c.From == threadId));
    });
}

void SetWakeMainThread(std::function<void()> wake) {
    MainQueue& q = TheQueue();
    std::lock_guard lock(q.Lock);
    q.Wake = std::move(wake);
}

void SignalMainThread() {
    MainQueue& q = TheQueue();
    {
        std::lock_guard lock(q.Lock);
        q.Signaled = true;
    }
    q.Arrived.notify_all();
}

} // namespace zf
