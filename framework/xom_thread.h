#pragma once
// TxomThread: the base of every worker thread of the program. Its creation, destruction, execution and
// synchronisation with the main thread are traced; every TxomThread is listed in RunningThreads while it
// lives, so that all of them can be told to stop together when the application ends
// (TerminateAllxomThreads). TxomThreadList is a small pointer list behind a named lock.
//
// There is no thread suspension on POSIX: Suspend asks the thread to pause, and the thread pauses at its
// next Sleep (its pause point) until Resume or Terminate.

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>

#include "framework/named_lock.h"
#include "rtl/lists.h"
#include "rtl/thread.h"

namespace zf {

// Copied into every new thread's UseCoInitialize.
extern bool gUseCoInitialize;

class TxomThread : public TThread {
    ZF_CLASS(TxomThread, TThread)
public:
    explicit TxomThread(bool createSuspended = false);
    ~TxomThread() override;
    // Lists the thread in RunningThreads, then starts it unless created suspended.
    void AfterConstruction() override;
    // Leaves RunningThreads, stops the thread, frees its ThreadVars entries.
    void BeforeDestruction() override;

    // Shown in the label of every trace line this thread writes; the service worker puts its title here.
    std::string Caption() const;
    void SetCaption(const std::string& value);
    bool UseCoInitialize() const { return FUseCoInitialize; }
    void SetUseCoInitialize(bool value) { FUseCoInitialize = value; }
    bool COMInitialized() const { return FCOMInitialized; }
    // Named "<ClassName>.RunCritical"; derived threads hold it around their work (see WaitForRunCritical).
    TxomCriticalSection* RunCritical() const { return FRunCritical; }

    // The thread's work; empty here.
    virtual void DoExecute() {}
    // There is no COM here: these only keep the flag that pairs them, for threads that call them.
    virtual void InitCOM();
    virtual void DoneCOM();
    // Starts a thread created suspended; lets a paused thread go on.
    virtual void Resume();
    // Asks the thread to pause at its next Sleep.
    virtual void Suspend();
    // Not started yet, or asked to pause.
    bool Suspended() const;
    // Runs call on the main thread and waits for it. Serialised across all threads by one global lock,
    // held while the main thread runs call: call must not wait for another thread that synchronises.
    virtual void Synchronize(std::function<void()> call);
    // Waits up to ms milliseconds, ending early when termination is asked. On the thread itself it is also
    // the pause point: while paused it waits for Resume or Terminate first. Returns IsTerminated().
    virtual bool Sleep(int ms);
    // Terminate, once the thread was started.
    virtual void ForceTerminate();
    // Terminated, or the application is terminating.
    virtual bool IsTerminated() const;
    // Sleeps 50 ms at a time until more than timeoutMs have passed or the thread has finished; returns the
    // milliseconds counted.
    int WaitForTimed(int timeoutMs);
    // Returns once nobody holds RunCritical; at once when the thread is suspended or the caller is the thread.
    void WaitForRunCritical();

protected:
    // Traces around DoExecute.
    void Execute() override;
    void TerminatedSet() override;

private:
    mutable std::mutex FCaptionLock;
    std::string FCaption;
    bool FUseCoInitialize;
    bool FCOMInitialized = false;
    TxomCriticalSection* FRunCritical;
    // Pause and wake-up of Sleep.
    mutable std::mutex FWaitLock;
    std::condition_variable FWake;
    // Written under FWaitLock; read without it by a Sleep(0) that finds no pause.
    std::atomic<bool> FPaused = false;
};

// A pointer list behind a named lock ("ThreadList.Critical"); owns nothing. Every operation takes the lock.
class TxomThreadList : public TList {
    ZF_CLASS(TxomThreadList, TList)
public:
    TxomThreadList();
    ~TxomThreadList() override;
    void Lock();
    void Unlock();
    int Add(void* item);
    int IndexOf(void* item);
    void Delete(int index);
    void Clear();

private:
    TxomCriticalSection* FLock;
};

// Every live TxomThread.
class TxomRunningThreadList : public TThreadList {
    ZF_CLASS(TxomRunningThreadList, TThreadList)
public:
    // The public notifier's commands: "Application.Terminate" (any letter case) terminates every listed
    // thread; other commands are ignored.
    void Notification(const std::string& command);
    // From the last thread to the first: Terminate, and Resume those suspended so that they can end.
    void TerminateAll();
    void Add(TxomThread* thread);
    void Remove(TxomThread* thread);
    TxomThread* FindByThreadID(TThreadID id);
};

// Makes the globals below once; safe to call again.
void InitXomThreadGlobals();
TxomRunningThreadList* RunningThreads();
// The notifier's hook for "Application.Terminate": every live framework thread is told to end.
void TerminateAllxomThreads();
// The live TxomThread with that thread id, or none.
TxomThread* FindxomThread(TThreadID id);
// The TxomThread running the caller; none on the main thread and on other threads.
TxomThread* CurrentxomThread();

// Whether the application is terminating: framework threads' IsTerminated and the notifier ask it. The
// application object installs the query; none means "not terminating".
void SetApplicationTerminatingQuery(std::function<bool()> query);
bool ApplicationTerminating();

} // namespace zf
