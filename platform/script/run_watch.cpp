// Stopping runs from outside, the main thread's long runs, and the end of a run: the interpreter's side
// that is not on its hot path.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <unordered_set>
#include <vector>

#include "platform/script/interpreter.h"
#include "platform/script/script_errors.h"
#include "rtl/main_queue.h"

namespace zf::script {

namespace {

// The interpreters alive: a stop request from another thread reaches only one of them.
std::mutex gLiveLock;
std::unordered_set<TInterpreter*> gLive;
std::condition_variable gWatchWake;

// Set on the main thread; the main thread's runs read them as they are, other threads only under gLiveLock
// (a run on a worker may still end while the program takes the hooks away).
TRunHooks gHooks;

// The main thread's innermost run, and a serial number per outermost run there, so the watcher tells one
// long run from many short ones.
std::atomic<TInterpreter*> gMainRun = nullptr;
std::atomic<uint64_t> gMainRunSerial = 0;
std::atomic<bool> gWatchIdle = false;

// The work going on now whose runs stop when it is cancelled; under gLiveLock.
std::vector<TStopScope*> gScopes;

// Under gLiveLock.
void StopRunsOnLocked(std::thread::id t) {
    for (TInterpreter* in : gLive)
        if (in->RunsOn(t)) in->RequestStop();
}

// Times the main thread's runs: once one has gone on for kLongRunMs it marks a tick on it every
// kLongRunTickMs, and the run calls the program's hook from its next check. As often, it asks the work of
// each stop scope whether it was cancelled, and stops the runs on that work's thread if so.
class TRunWatch {
public:
    void Start() {
        std::lock_guard lock(gLiveLock);
        if (FThread.joinable()) return;
        FStopping = false;
        FThread = std::thread([this] { Watch(); });
    }
    void Stop() {
        {
            std::lock_guard lock(gLiveLock);
            FStopping = true;
        }
        gWatchWake.notify_all();
        if (FThread.joinable()) FThread.join();
    }
    ~TRunWatch() { Stop(); }

private:
    std::thread FThread;
    bool FStopping = false; // under gLiveLock

    void Watch() {
        using Clock = std::chrono::steady_clock;
        std::unique_lock lock(gLiveLock);
        uint64_t serial = 0;
        Clock::time_point since{};
        while (!FStopping) {
            if (!gMainRun.load() && gScopes.empty()) {
                gWatchIdle = true;
                gWatchWake.wait(lock, [this] { return FStopping || gMainRun.load() != nullptr || !gScopes.empty(); });
                gWatchIdle = false;
                continue;
            }
            const uint64_t now = gMainRunSerial.load();
            if (now != serial) {
                serial = now;
                since = Clock::now();
            }
            gWatchWake.wait_for(lock, std::chrono::milliseconds(kLongRunTickMs));
            if (FStopping) break;
            TInterpreter* run = gMainRun.load();
            if (run && gMainRunSerial.load() == serial && Clock::now() - since >= std::chrono::milliseconds(kLongRunMs) &&
                gLive.count(run))
                run->RequestTick();
            for (TStopScope* scope : gScopes)
                if (scope->Cancelled()) StopRunsOnLocked(scope->Thread());
        }
    }
};

TRunWatch& Watch() {
    static TRunWatch watch;
    return watch;
}

} // namespace

TStopScope::TStopScope(std::function<bool()> cancelled)
    : FCancelled(std::move(cancelled)), FThread(std::this_thread::get_id()) {
    {
        std::lock_guard lock(gLiveLock);
        gScopes.push_back(this);
    }
    Watch().Start();
    gWatchWake.notify_all();
}

TStopScope::~TStopScope() {
    std::lock_guard lock(gLiveLock);
    std::erase(gScopes, this);
}

void TInterpreter::Register(TInterpreter* in) {
    std::lock_guard lock(gLiveLock);
    gLive.insert(in);
}

void TInterpreter::Unregister(TInterpreter* in) {
    std::lock_guard lock(gLiveLock);
    gLive.erase(in);
    if (gMainRun.load() == in) gMainRun = in->FOuterMainRun;
}

void TInterpreter::StopRun(const TInterpreter* which) {
    std::lock_guard lock(gLiveLock);
    if (auto it = gLive.find(const_cast<TInterpreter*>(which)); it != gLive.end()) (*it)->RequestStop();
}

void TInterpreter::StopRunsOn(std::thread::id t) {
    std::lock_guard lock(gLiveLock);
    StopRunsOnLocked(t);
}

void TInterpreter::StopAllRuns() {
    std::lock_guard lock(gLiveLock);
    for (TInterpreter* in : gLive)
        if (in->FRunDepth.load(std::memory_order_relaxed) > 0) in->RequestStop();
}

int TInterpreter::RunsElsewhere() {
    const std::thread::id here = std::this_thread::get_id();
    std::lock_guard lock(gLiveLock);
    int n = 0;
    for (TInterpreter* in : gLive)
        if (in->FRunDepth.load(std::memory_order_relaxed) > 0 && in->FRunThread.load(std::memory_order_relaxed) != here) ++n;
    return n;
}

// The watcher stays once started: it also serves the stop scopes, and it sleeps while nothing needs it.
void TInterpreter::SetRunHooks(TRunHooks hooks) {
    const bool watch = hooks.LongRunTick != nullptr;
    {
        std::lock_guard lock(gLiveLock);
        gHooks = std::move(hooks);
    }
    if (watch) Watch().Start();
}

void TInterpreter::Attend() {
    if (StopRequested()) throw EScriptStopped(Name());
    if (FAttention.fetch_and(static_cast<uint8_t>(~kTickDue), std::memory_order_relaxed) & kTickDue) {
        if (IsMainThread() && gHooks.LongRunTick) {
            FTicked = true;
            gHooks.LongRunTick(*this);
        }
        if (StopRequested()) throw EScriptStopped(Name());
    }
}

void TInterpreter::RunStarted() {
    FRunThread.store(std::this_thread::get_id(), std::memory_order_relaxed);
    if (!IsMainThread() || !gHooks.LongRunTick) return;
    FTicked = false;
    FOuterMainRun = gMainRun.exchange(this);
    if (!FOuterMainRun) ++gMainRunSerial;
    if (gWatchIdle.load()) {
        std::lock_guard lock(gLiveLock);
        gWatchWake.notify_all();
    }
}

void TInterpreter::RunEnded() noexcept {
    if (!FLocks.Empty()) {
        std::function<void(TInterpreter&, const std::string&)> report;
        {
            std::lock_guard lock(gLiveLock);
            report = gHooks.LockLeft;
        }
        FLocks.LeaveAll([this, &report](const std::string& lock) {
            if (!report) return;
            try {
                report(*this, lock);
            } catch (...) {
                // The report failing leaves the lock left all the same.
            }
        });
    }
    if (gMainRun.load() == this) {
        gMainRun = FOuterMainRun;
        if (FTicked && gHooks.LongRunEnded) {
            try {
                gHooks.LongRunEnded(*this);
            } catch (...) {
            }
        }
        FTicked = false;
    }
    // A request that came for this run ends with it; the next run starts afresh.
    FAttention.store(0, std::memory_order_relaxed);
}

} // namespace zf::script
