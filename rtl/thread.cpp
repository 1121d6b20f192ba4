#include "rtl/thread.h"

#include <cerrno>
#include <cstring>
#include <latch>
#include <memory>
#include <sys/resource.h>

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

} // namespace

TThread::TThread(bool createSuspended) : FCreateSuspended(createSuspended) {}

TThread::~TThread() {
    ShutDown(); // only does work when the thread was deleted without Free
    zf::RemoveQueuedEvents(this, FThreadID);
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
    if (FPriority != tpNormal) {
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
    FFinished = true;
    SignalMainThread();
    // Decided only now, and atomically: a thread freed by another thread meanwhile must not free itself too.
    if (FFreeOnTerminate.exchange(false)) {
        FThread.detach();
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
    std::lock_guard lock(FJoinLock);
    if (FThread.joinable()) FThread.join();
    return FReturnValue;
}

void TThread::DoTerminate() {
    if (FOnTerminate) zf::Synchronize([this] { FOnTerminate(this); });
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
    if (setpriority(PRIO_PROCESS, tid, kNiceOf[v]) == 0) return;
    int err = errno;
    if (err == ESRCH) return; // the thread ended meanwhile
    if (err == EACCES || err == EPERM) {
        errno = 0;
        int current = getpriority(PRIO_PROCESS, tid);
        if (errno == 0 && kNiceOf[v] < current) return; // raising needs privileges; keep running as before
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
