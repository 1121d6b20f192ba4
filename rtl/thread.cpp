#include "rtl/thread.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <latch>
#include <memory>
#include <pthread.h>
#include <sys/resource.h>
#include <vector>

#include "rtl/cpu_relax.h"
#include "rtl/exceptions.h"
#include "rtl/tick.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TThread)

namespace {

thread_local TThread* gCurrentThread = nullptr;

// Nice values: lower is more urgent.
constexpr int kNiceOf[] = {19, 15, 5, 0, -5, -15, -20};

class TAnonymousThread : public TThread {
    ZF_CLASS(TAnonymousThread, TThread)
public:
    explicit TAnonymousThread(std::function<void()> proc) : TThread(true), FProc(std::move(proc)) {
        SetFreeOnTerminate(true);
    }

protected:
    void Execute() override { FProc(); }

private:
    std::function<void()> FProc;
};

ZF_IMPLEMENT_CLASS(TAnonymousThread)

EThread ThreadError(int err) {
    return EThread("Thread Error: " + std::string(std::strerror(err)) + " (" + std::to_string(err) + ")");
}

int CurrentNice() {
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(GetCurrentThreadID()));
    return errno == 0 ? nice : 0;
}

// --- the pool of parked system threads ----------------------------------------------------------

// One system thread of the pool: it runs the task it is given, then parks until the next one. Its nice
// value stays as the last run left it, since an unprivileged thread cannot raise it again.
struct TPoolWorker {
    std::mutex Lock;
    std::condition_variable Wake;
    std::function<void()> Task;
    std::atomic<bool> HasTask = false;
    std::atomic<TThreadID> ID = 0;
    int Nice = 0;
};

class TThreadPool {
public:
    // A parked worker whose nice value is nice, or can be lowered to it; a new one when none fits. Its ID
    // is known on return.
    std::shared_ptr<TPoolWorker> Acquire(int nice) {
        {
            std::lock_guard guard(FLock);
            auto fits = [&](const std::shared_ptr<TPoolWorker>& w) { return w->Nice == nice; };
            auto it = std::find_if(FIdle.rbegin(), FIdle.rend(), fits);
            if (it == FIdle.rend())
                it = std::find_if(FIdle.rbegin(), FIdle.rend(),
                                  [&](const std::shared_ptr<TPoolWorker>& w) { return w->Nice < nice; });
            if (it != FIdle.rend()) {
                std::shared_ptr<TPoolWorker> worker = *it;
                FIdle.erase(std::next(it).base());
                return worker;
            }
        }
        auto worker = std::make_shared<TPoolWorker>();
        auto ready = std::make_shared<std::latch>(1);
        std::thread([this, worker, ready] {
            worker->ID = GetCurrentThreadID();
            worker->Nice = CurrentNice();
            ready->count_down();
            Serve(worker);
        }).detach();
        ready->wait();
        return worker;
    }

    void Give(const std::shared_ptr<TPoolWorker>& worker, std::function<void()> task) {
        {
            std::lock_guard guard(worker->Lock);
            worker->Task = std::move(task);
            worker->HasTask.store(true, std::memory_order_release);
        }
        worker->Wake.notify_one();
    }

private:
    // Parked threads beyond this many end instead; a parked thread ends after this long without work.
    static constexpr size_t kMaxIdle = 64;
    static constexpr std::chrono::seconds kIdleTime{5};

    // Work often comes back within microseconds (a worker whose queue ran dry for a moment): looking for
    // it a little before sleeping saves putting the thread to sleep and waking it. One parked worker looks
    // at a time, the one handed out next; the others sleep at once, so that many short tasks ending
    // together do not each burn a core the running work needs.
    void AwaitBriefly(const TPoolWorker& worker) {
        if (FLooking.exchange(true, std::memory_order_acquire)) return;
        const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(50);
        for (int i = 0; !worker.HasTask.load(std::memory_order_acquire); ++i) {
            if (i % 64 == 63 && std::chrono::steady_clock::now() > until) break;
            CpuRelax();
        }
        FLooking.store(false, std::memory_order_release);
    }

    void Serve(const std::shared_ptr<TPoolWorker>& worker) {
        std::unique_lock lock(worker->Lock);
        for (;;) {
            if (!worker->Wake.wait_for(lock, kIdleTime, [&] { return static_cast<bool>(worker->Task); })) {
                lock.unlock();
                {
                    std::lock_guard guard(FLock);
                    auto it = std::find(FIdle.begin(), FIdle.end(), worker);
                    // Not listed: it was just handed out and its task is on the way.
                    if (it != FIdle.end()) {
                        FIdle.erase(it);
                        return;
                    }
                }
                lock.lock();
                continue;
            }
            std::function<void()> task = std::move(worker->Task);
            worker->Task = nullptr;
            worker->HasTask.store(false, std::memory_order_relaxed);
            lock.unlock();
            task();
            task = nullptr;
            {
                std::lock_guard guard(FLock);
                if (FIdle.size() >= kMaxIdle) return;
                FIdle.push_back(worker);
            }
            AwaitBriefly(*worker);
            lock.lock();
        }
    }

    std::mutex FLock;
    std::vector<std::shared_ptr<TPoolWorker>> FIdle;
    std::atomic<bool> FLooking = false;
};

// Never freed: parked threads wait on it to the end of the process. A forked child has none of the
// parent's threads, so it starts with a pool of its own.
TThreadPool* gPool = nullptr;
std::once_flag gPoolOnce;

TThreadPool& Pool() {
    std::call_once(gPoolOnce, [] {
        gPool = new TThreadPool;
        pthread_atfork(nullptr, nullptr, [] { gPool = new TThreadPool; });
    });
    return *gPool;
}

} // namespace

struct TThread::TRunDone {
    std::mutex Lock;
    std::condition_variable Ended;
    bool Done = false;
    // The nice value the run left its system thread with.
    int Nice = 0;
};

TThread::TThread(bool createSuspended) : FCreateSuspended(createSuspended) {}

TThread::~TThread() {
    ShutDown(); // only does work when the thread was deleted without Free
    // A pooled system thread may serve another object by now: only its own calls go then.
    const bool ownSystemThread = !FPooled || FThreadID == GetCurrentThreadID();
    zf::RemoveQueuedEvents(this, ownSystemThread ? FThreadID.load() : 0);
}

void TThread::AfterConstruction() {
    inherited::AfterConstruction();
    if (!FCreateSuspended) Start();
}

void TThread::BeforeDestruction() {
    ShutDown();
    inherited::BeforeDestruction();
}

void TThread::ShutDown() {
    if (FShutDown) return;
    if (FStarted && FThreadID == GetCurrentThreadID()) {
        // Freed on its own thread: only a FreeOnTerminate thread, after it finished, may do that.
        if (!FFinished) throw EThread("A thread cannot destroy itself except by setting FreeOnTerminate and leaving!");
        FShutDown = true;
        return;
    }
    FShutDown = true;
    FFreeOnTerminate = false; // whoever frees the thread owns it now
    Terminate();
    if (FStarted) {
        WaitFor();
    } else if (!FFinished) {
        // A thread never started still reports its end, as the runtime's does, but needs no thread for it.
        DoTerminate();
        FFinished = true;
    }
}

void TThread::Start() {
    if (FStarted.exchange(true)) return;
    if (FPooled) {
        auto done = std::make_shared<TRunDone>();
        FRunDone = done;
        std::shared_ptr<TPoolWorker> worker;
        try {
            worker = Pool().Acquire(kNiceOf[FPriority]);
        } catch (const std::system_error&) {
            FStarted = false;
            throw EThread("Failed to create new thread");
        }
        FThreadID = worker->ID.load();
        FNiceNow = worker->Nice;
        // From here on the run may free the object: no access to members.
        Pool().Give(worker, [this, done, worker = worker.get()] {
            Run();
            worker->Nice = done->Nice;
            {
                std::lock_guard guard(done->Lock);
                done->Done = true;
            }
            done->Ended.notify_all();
        });
        return;
    }
    // The new thread publishes its id before Start returns, and runs only once FThread is assigned (a
    // FreeOnTerminate thread detaches it before freeing itself).
    struct Handshake {
        std::latch Ready{1};
        std::latch Go{1};
    };
    auto handshake = std::make_shared<Handshake>();
    {
        std::lock_guard lock(FJoinLock);
        try {
            FThread = std::thread([this, handshake] {
                FThreadID = GetCurrentThreadID();
                handshake->Ready.count_down();
                handshake->Go.wait();
                Run();
            });
        } catch (const std::system_error&) {
            FStarted = false;
            throw EThread("Failed to create new thread");
        }
    }
    handshake->Ready.wait();
    handshake->Go.count_down(); // from here on the thread may free itself: no access to members
}

void TThread::Run() {
    gCurrentThread = this;
    // A pooled system thread may still have the nice value of its last run.
    if (FPriority != tpNormal || (FPooled && FNiceNow != kNiceOf[tpNormal])) {
        try {
            ApplyPriority(FPriority);
        } catch (...) {
            FFatalException = std::current_exception();
        }
    }
    if (!FTerminated && !FFatalException) {
        try {
            Execute();
        } catch (...) {
            FFatalException = std::current_exception();
        }
    }
    try {
        DoTerminate();
    } catch (...) {
        // OnTerminate's exception comes back through Synchronize; it must not end the process.
        if (!FFatalException) FFatalException = std::current_exception();
    }
    gCurrentThread = nullptr;
    if (FPooled) FRunDone->Nice = FNiceNow;
    FFinished = true;
    SignalMainThread();
    // Decided only now, and atomically: a thread freed by another thread meanwhile must not free itself too.
    if (FFreeOnTerminate.exchange(false)) {
        if (!FPooled) FThread.detach();
        Free();
    }
}

void TThread::Terminate() {
    FTerminated = true;
    TerminatedSet();
}

int TThread::WaitFor() {
    if (!FStarted) throw EThread("Cannot wait for a thread that was not started");
    if (FThreadID == GetCurrentThreadID()) throw ThreadError(EDEADLK);
    if (IsMainThread()) {
        // The thread may be waiting in Synchronize (OnTerminate at least): serve it while waiting.
        while (!FFinished) CheckSynchronize(100);
    }
    if (FPooled) {
        std::unique_lock lock(FRunDone->Lock);
        FRunDone->Ended.wait(lock, [this] { return FRunDone->Done; });
        return FReturnValue;
    }
    std::lock_guard lock(FJoinLock);
    if (FThread.joinable()) FThread.join();
    return FReturnValue;
}

void TThread::DoTerminate() {
    if (FOnTerminate) zf::Synchronize([this] { FOnTerminate(this); });
}

void RunPooled(std::function<void()> task) {
    const std::shared_ptr<TPoolWorker> worker = Pool().Acquire(kNiceOf[tpNormal]);
    Pool().Give(worker, std::move(task));
}

// --- priority -----------------------------------------------------------------------------------

TThreadPriority TThread::Priority() const {
    if (!FStarted || FFinished || FThreadID == 0) return FPriority;
    errno = 0;
    int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(FThreadID));
    if (errno != 0) return FPriority; // ended just now
    for (int p = tpIdle; p <= tpTimeCritical; ++p)
        if (kNiceOf[p] == nice) return static_cast<TThreadPriority>(p);
    return tpNormal;
}

void TThread::SetPriority(TThreadPriority v) {
    FPriority = v;
    if (FStarted && !FFinished && FThreadID != 0) ApplyPriority(v);
}

void TThread::ApplyPriority(TThreadPriority v) {
    auto tid = static_cast<id_t>(FThreadID);
    if (setpriority(PRIO_PROCESS, tid, kNiceOf[v]) == 0) {
        FNiceNow = kNiceOf[v];
        return;
    }
    int err = errno;
    if (err == ESRCH) return; // the thread ended meanwhile
    if (err == EACCES || err == EPERM) {
        errno = 0;
        int current = getpriority(PRIO_PROCESS, tid);
        if (errno == 0 && kNiceOf[v] < current) { // raising needs privileges; keep running as before
            FNiceNow = current;
            return;
        }
    }
    throw ThreadError(err);
}

// --- calls for the main thread ------------------------------------------------------------------

void TThread::Synchronize(std::function<void()> call) {
    zf::Synchronize(std::move(call));
}

void TThread::Synchronize(TThread*, std::function<void()> call) {
    zf::Synchronize(std::move(call));
}

void TThread::Queue(std::function<void()> call) {
    zf::Queue(std::move(call), this);
}

void TThread::Queue(TThread* thread, std::function<void()> call) {
    zf::Queue(std::move(call), thread);
}

void TThread::ForceQueue(std::function<void()> call) {
    zf::ForceQueue(std::move(call), this);
}

void TThread::ForceQueue(TThread* thread, std::function<void()> call) {
    zf::ForceQueue(std::move(call), thread);
}

void TThread::RemoveQueuedEvents(TThread* thread) {
    if (thread) zf::RemoveQueuedEvents(thread, thread->FThreadID);
}

// --- the current thread -------------------------------------------------------------------------

TThread* TThread::CreateAnonymousThread(std::function<void()> proc) {
    return Create<TAnonymousThread>(std::move(proc));
}

TThread* TThread::CurrentThread() {
    return gCurrentThread;
}

bool TThread::CheckTerminated() {
    if (!gCurrentThread) throw EThread("Thread was created from extern");
    return gCurrentThread->FTerminated;
}

uint32_t TThread::ProcessorCount() {
    return CPUCount();
}

} // namespace zf
