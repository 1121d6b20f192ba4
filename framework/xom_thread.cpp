#include "framework/xom_thread.h"

#include <chrono>

#include "framework/thread_vars.h"
#include "framework/trace.h"
#include "rtl/string_utils.h"
#include "rtl/sync_objects.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TxomThread)
ZF_IMPLEMENT_CLASS(TxomThreadList)
ZF_IMPLEMENT_CLASS(TxomRunningThreadList)

bool gUseCoInitialize = true;

namespace {

constexpr const char* ThreadChannel = "xomThread";

// Serialises every TxomThread::Synchronize.
TCriticalSection* gSyncLock = nullptr;
TxomRunningThreadList* gRunningThreads = nullptr;
std::once_flag gInitOnce;

std::mutex gTerminatingLock;
std::function<bool()> gApplicationTerminating;
// Whether a query is installed: workers ask several times an element, and without a query the answer needs
// no lock.
std::atomic<bool> gHasTerminatingQuery = false;

void Trace(const std::string& text) { DebugLog(ThreadChannel, text, 0); }

} // namespace

void InitXomThreadGlobals() {
    std::call_once(gInitOnce, [] {
        // Kept for the life of the process: threads may still end while statics are destroyed.
        gSyncLock = Create<TCriticalSection>();
        gRunningThreads = Create<TxomRunningThreadList>();
        ThreadVars();
    });
}

TxomRunningThreadList* RunningThreads() {
    InitXomThreadGlobals();
    return gRunningThreads;
}

void TerminateAllxomThreads() { RunningThreads()->TerminateAll(); }

TxomThread* FindxomThread(TThreadID id) { return RunningThreads()->FindByThreadID(id); }

TxomThread* CurrentxomThread() {
    // The thread FindxomThread(GetCurrentThreadID()) gives, without the list's lock: the trace asks this
    // inside its sink's lock, where taking the list's lock could meet a thread that traces holding it.
    return dynamic_cast<TxomThread*>(TThread::CurrentThread());
}

void SetApplicationTerminatingQuery(std::function<bool()> query) {
    std::lock_guard<std::mutex> guard(gTerminatingLock);
    gApplicationTerminating = std::move(query);
    gHasTerminatingQuery.store(static_cast<bool>(gApplicationTerminating), std::memory_order_release);
}

bool ApplicationTerminating() {
    if (!gHasTerminatingQuery.load(std::memory_order_acquire)) return false;
    std::lock_guard<std::mutex> guard(gTerminatingLock);
    return gApplicationTerminating && gApplicationTerminating();
}

// --- TxomThread ---------------------------------------------------------------------------------

TxomThread::TxomThread(bool createSuspended)
    : TThread(createSuspended), FUseCoInitialize(gUseCoInitialize), FRunCritical(Create<TxomCriticalSection>()) {
    InitXomThreadGlobals();
}

TxomThread::~TxomThread() { FRunCritical->Free(); }

void TxomThread::AfterConstruction() {
    // Set up before the thread starts, so that its body finds itself listed and its lock named.
    FRunCritical->SetName(ClassName() + ".RunCritical");
    RunningThreads()->Add(this);
    inherited::AfterConstruction();
    if (IsDebugging()) Trace("create " + ClassName() + " [" + std::to_string(ThreadID()) + "]");
}

void TxomThread::BeforeDestruction() {
    // Unlisted first: TerminateAll must not reach a thread that is being taken down.
    RunningThreads()->Remove(this);
    inherited::BeforeDestruction();
    ThreadVars()->RemoveThreadOf(this);
    if (IsDebugging()) Trace("destroy " + ClassName());
}

std::string TxomThread::Caption() const {
    std::lock_guard<std::mutex> guard(FCaptionLock);
    return FCaption;
}

void TxomThread::SetCaption(const std::string& value) {
    std::lock_guard<std::mutex> guard(FCaptionLock);
    FCaption = value;
}

void TxomThread::Execute() {
    if (IsDebugging()) Trace("Begin execute " + ClassName());
    // The kernel may give the id to a new thread once this one has ended: its entries go now.
    struct TVarsCleanup {
        TThreadID Id;
        ~TVarsCleanup() { ThreadVars()->RemoveThread(Id); }
    } cleanup{ThreadID()};
    DoExecute();
    if (IsDebugging()) Trace("End execute " + ClassName());
}

void TxomThread::InitCOM() {
    if (FUseCoInitialize && !FCOMInitialized) FCOMInitialized = true;
}

void TxomThread::DoneCOM() { FCOMInitialized = false; }

void TxomThread::Resume() {
    if (TThread::Suspended()) {
        Start();
        return;
    }
    std::lock_guard<std::mutex> guard(FWaitLock);
    FPaused = false;
    FWake.notify_all();
}

void TxomThread::Suspend() {
    if (Suspended()) return;
    std::lock_guard<std::mutex> guard(FWaitLock);
    FPaused = true;
}

bool TxomThread::Suspended() const {
    if (TThread::Suspended()) return true;
    std::lock_guard<std::mutex> guard(FWaitLock);
    return FPaused;
}

void TxomThread::TerminatedSet() {
    std::lock_guard<std::mutex> guard(FWaitLock);
    FWake.notify_all();
}

void TxomThread::Synchronize(std::function<void()> call) {
    if (IsDebugging()) Trace("Begin synchronize " + ClassName());
    if (IsMainThread()) {
        // Runs at once; taking the lock here would wait for a thread that waits for the main thread.
        TThread::Synchronize(std::move(call));
    } else {
        gSyncLock->Enter();
        try {
            TThread::Synchronize(std::move(call));
        } catch (...) {
            gSyncLock->Leave();
            throw;
        }
        gSyncLock->Leave();
    }
    if (IsDebugging()) Trace("End   synchronize " + ClassName());
}

bool TxomThread::Sleep(int ms) {
    // The pause point between two elements of every worker: with no pause asked for, no lock is needed.
    if (ms <= 0 && !FPaused.load(std::memory_order_acquire)) return IsTerminated();
    std::unique_lock<std::mutex> lock(FWaitLock);
    if (ThreadID() == GetCurrentThreadID())
        FWake.wait(lock, [this] { return !FPaused || Terminated(); });
    if (ms > 0) FWake.wait_for(lock, std::chrono::milliseconds(ms), [this] { return Terminated(); });
    lock.unlock();
    return IsTerminated();
}

void TxomThread::ForceTerminate() {
    if (!TThread::Suspended()) Terminate();
}

bool TxomThread::IsTerminated() const { return Terminated() || ApplicationTerminating(); }

int TxomThread::WaitForTimed(int timeoutMs) {
    const std::string id = " [" + std::to_string(ThreadID()) + "]";
    if (IsDebugging()) Trace("begin WaitForTimed " + ClassName() + id);
    int counted = 0;
    while (counted <= timeoutMs && !Finished()) {
        // Waiting for another thread: its termination must not cut the wait short.
        if (ThreadID() == GetCurrentThreadID()) {
            Sleep(50);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        counted += 50;
    }
    if (IsDebugging()) Trace("end WaitForTimed " + ClassName() + id);
    return counted;
}

void TxomThread::WaitForRunCritical() {
    if (Suspended() || ThreadID() == GetCurrentThreadID()) return;
    FRunCritical->Enter();
    FRunCritical->Leave();
}

// --- TxomThreadList -----------------------------------------------------------------------------

namespace {

class TListGuard {
public:
    explicit TListGuard(TxomThreadList* list) : FList(list) { FList->Lock(); }
    ~TListGuard() { FList->Unlock(); }
    TListGuard(const TListGuard&) = delete;
    TListGuard& operator=(const TListGuard&) = delete;

private:
    TxomThreadList* FList;
};

} // namespace

TxomThreadList::TxomThreadList() : FLock(Create<TxomCriticalSection>("ThreadList.Critical")) {}

TxomThreadList::~TxomThreadList() {
    Clear();
    FLock->Free();
}

void TxomThreadList::Lock() { FLock->Enter(); }
void TxomThreadList::Unlock() { FLock->Leave(); }

int TxomThreadList::Add(void* item) {
    TListGuard guard(this);
    return TList::Add(item);
}

int TxomThreadList::IndexOf(void* item) {
    TListGuard guard(this);
    return TList::IndexOf(item);
}

void TxomThreadList::Delete(int index) {
    TListGuard guard(this);
    TList::Delete(index);
}

void TxomThreadList::Clear() {
    TListGuard guard(this);
    TList::Clear();
}

// --- TxomRunningThreadList ----------------------------------------------------------------------

void TxomRunningThreadList::Notification(const std::string& command) {
    if (AnsiSameText(command, "Application.Terminate")) TerminateAll();
}

void TxomRunningThreadList::TerminateAll() {
    TList* list = LockList();
    try {
        for (int i = list->Count() - 1; i >= 0; --i) {
            auto* thread = static_cast<TxomThread*>(list->Items(i));
            thread->Terminate();
            if (thread->Suspended()) thread->Resume();
        }
    } catch (...) {
        UnlockList();
        throw;
    }
    UnlockList();
}

void TxomRunningThreadList::Add(TxomThread* thread) { TThreadList::Add(thread); }

void TxomRunningThreadList::Remove(TxomThread* thread) { TThreadList::Remove(thread); }

TxomThread* TxomRunningThreadList::FindByThreadID(TThreadID id) {
    if (id == 0) return nullptr; // the id of every thread not started yet
    TList* list = LockList();
    TxomThread* found = nullptr;
    for (int i = 0; i < list->Count() && !found; ++i) {
        auto* thread = static_cast<TxomThread*>(list->Items(i));
        if (thread->ThreadID() == id) found = thread;
    }
    UnlockList();
    return found;
}

} // namespace zf
