#pragma once
// TThread: a thread of the operating system behind an object. A descendant overrides Execute, which runs on
// the new thread once the object is fully constructed (Create<T>() starts it unless created suspended;
// Start() starts a suspended one). Execute checks Terminated() to stop when asked: threads are never paused
// or stopped from outside.
//
// Freeing a thread that still runs terminates it and waits for it; a FreeOnTerminate thread frees itself
// once its OnTerminate handler has run (on the main thread). An exception escaping Execute is kept as
// FatalException() and ends only the thread.
//
// A thread started often and briefly (a service worker) may run on a pooled system thread instead of one of
// its own (SetPooled before Start): the system thread is parked when the object's run ends and serves the
// next pooled start, so two such objects, one after the other, may report the same ThreadID.

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "rtl/main_queue.h"
#include "rtl/object.h"

namespace zf {


// Mapped to nice values of the thread (tpIdle 19 ... tpTimeCritical -20).
enum TThreadPriority { tpIdle, tpLowest, tpLower, tpNormal, tpHigher, tpHighest, tpTimeCritical };
ZF_ENUM_NAMES(TThreadPriority, "tpIdle", "tpLowest", "tpLower", "tpNormal", "tpHigher", "tpHighest", "tpTimeCritical")

class TThread : public TObject {
    ZF_CLASS(TThread, TObject)
public:
    explicit TThread(bool createSuspended);
    ~TThread() override;
    void AfterConstruction() override;
    void BeforeDestruction() override;

    // Starts a thread created suspended; does nothing for a thread already started.
    void Start();
    // Asks Execute to stop: sets Terminated and calls TerminatedSet.
    void Terminate();
    // Waits until the thread has ended and returns ReturnValue. On the main thread it runs the calls that
    // threads queue meanwhile, so that a thread waiting in Synchronize (OnTerminate, say) can finish.
    // Raises EThread for a thread never started or waited for from itself.
    int WaitFor();

    bool Terminated() const { return FTerminated; }
    // True once the thread has run Execute and OnTerminate.
    bool Finished() const { return FFinished; }
    bool Suspended() const { return !FStarted; }
    int ReturnValue() const { return FReturnValue; }
    // The exception that escaped Execute, or null.
    std::exception_ptr FatalException() const { return FFatalException; }
    // The operating system's id of the thread; 0 until started.
    TThreadID ThreadID() const { return FThreadID; }

    bool FreeOnTerminate() const { return FFreeOnTerminate; }
    void SetFreeOnTerminate(bool v) { FFreeOnTerminate = v; }
    const TNotifyEvent& OnTerminate() const { return FOnTerminate; }
    void SetOnTerminate(TNotifyEvent v) { FOnTerminate = std::move(v); }

    // Read back from the system while the thread runs. Raising the priority needs privileges the process
    // may lack: a refusal leaves the priority as it was, without error (lowering always works).
    TThreadPriority Priority() const;
    void SetPriority(TThreadPriority v);

    // Runs call on the main thread and waits for it (see zf::Synchronize).
    void Synchronize(std::function<void()> call);
    static void Synchronize(TThread* thread, std::function<void()> call);
    // Queues call for the main thread; the call is dropped if this thread object is freed before it ran.
    void Queue(std::function<void()> call);
    static void Queue(TThread* thread, std::function<void()> call);
    void ForceQueue(std::function<void()> call);
    static void ForceQueue(TThread* thread, std::function<void()> call);
    // Drops the calls queued on behalf of thread, or by its operating system thread.
    static void RemoveQueuedEvents(TThread* thread);

    // A thread running proc, created suspended and freeing itself when done: call Start on it.
    static TThread* CreateAnonymousThread(std::function<void()> proc);
    // The TThread running the calling thread; nullptr on the main thread and on threads made elsewhere.
    static TThread* CurrentThread();
    // Terminated() of the current thread; raises EThread off a TThread.
    static bool CheckTerminated();
    static uint32_t ProcessorCount();

protected:
    virtual void Execute() = 0;
    // Runs OnTerminate on the main thread; called on the thread after Execute.
    virtual void DoTerminate();
    // Called by Terminate, for threads that must wake from a wait of their own to notice it.
    virtual void TerminatedSet() {}
    void SetReturnValue(int v) { FReturnValue = v; }
    // Before Start: run on a parked system thread of the process's pool.
    void SetPooled(bool value) { FPooled = value; }

private:
    struct TRunDone;
    void Run();
    // Run, then the ending that a thread of its own does by detaching or being joined.
    void RunAndEnd();
    void ApplyPriority(TThreadPriority v);
    // Terminates and joins a thread that has not ended (the common work of freeing a thread).
    void ShutDown();

    std::thread FThread;
    std::mutex FJoinLock;
    // Set when a pooled run has left the object for good (the join of a pooled thread).
    std::shared_ptr<TRunDone> FRunDone;
    bool FCreateSuspended;
    bool FPooled = false;
    std::atomic<bool> FStarted = false;
    std::atomic<bool> FTerminated = false;
    std::atomic<bool> FFinished = false;
    std::atomic<bool> FFreeOnTerminate = false;
    std::atomic<bool> FShutDown = false;
    std::atomic<int> FReturnValue = 0;
    std::atomic<TThreadID> FThreadID = 0;
    std::atomic<TThreadPriority> FPriority = tpNormal;
    // The nice value the system thread has now, as far as this object set or found it (pooled runs).
    std::atomic<int> FNiceNow = 0;
    std::exception_ptr FFatalException;
    TNotifyEvent FOnTerminate;
};

// Runs task on a parked system thread of the process's pool (a new one when none is free) at normal
// priority, for brief work whose caller waits for it by its own means; no thread object is made.
void RunPooled(std::function<void()> task);

} // namespace zf
