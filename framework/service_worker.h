#pragma once
// The workers of a thread service. A worker slot (TxomThreadItem) belongs to one service and, while it
// works, has one worker thread (TxomThreadItemThread). The thread takes one element after another from the
// service and hands each to a handler, an object of the element's handler class (derived from
// TxomThreadItemHandler), whose Execute does the work. Handlers are reused per thread (tihcLocal, the
// default), across threads (tihcGlobal) or not at all (tihcNone).
//
// A worker never waits for work: it ends when the service has nothing for it, and the service makes a new
// thread when work arrives (run on a parked system thread of the process's pool, see rtl/thread.h).
// Pausing is cooperative: a paused worker stops between two elements.
//
// A slot made for a service outside the service's own list (a script's) has no worker thread: it works on
// the calling thread, one element at a time, which stays its current element until Finish or Error end it.

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/xom_class.h"
#include "framework/xom_object.h"
#include "framework/xom_thread.h"
#include "rtl/persistent.h"
#include "rtl/thread.h"

namespace zf {

class TcvElement;
class TxomNotifier;
class TxomThreadDataObject;
class TxomThreadItem;
class TxomThreadItemThread;
class TxomThreadService;

enum TxomThreadItemHandlerCache : uint8_t { tihcNone, tihcLocal, tihcGlobal };
ZF_ENUM_NAMES(TxomThreadItemHandlerCache, "tihcNone", "tihcLocal", "tihcGlobal")

class TxomThreadItemHandler : public TPersistent {
    ZF_CLASS(TxomThreadItemHandler, TPersistent)
public:
    TxomThreadItemHandler();
    ~TxomThreadItemHandler() override;
    // Traces the creation and registers the class, so that a queue file can name it. A handler class sets
    // Cached in its own AfterConstruction, after this one.
    void AfterConstruction() override;

    // The work; the base only traces. Called on the worker thread.
    virtual void Execute(TxomThreadDataObject* element);
    // After Execute, while the thread still has a slot.
    virtual void Finished(TxomThreadDataObject* element);
    // Hands command and element to the service (DoNotification) through the slot.
    virtual void CustomNotify(const std::string& command, TcvElement* element);
    // obj as the Data of a temporary element tree; obj is not freed.
    virtual void CustomNotifyData(const std::string& command, TObject* obj);
    // Runs method on the main thread through the worker thread.
    virtual void Synchronize(std::function<void()> method);
    // Reports a failure of the element being handled to the service's error policy. The worker goes on
    // with the next element once Execute returns.
    void Error(const std::string& message);

    TThreadID ThreadID() const { return FThreadID; }
    TxomThreadItemHandlerCache Cached() const { return FCached; }
    void SetCached(TxomThreadItemHandlerCache value) { FCached = value; }
    TxomThreadItemThread* Thread() const { return FThread; }
    void SetThread(TxomThreadItemThread* value) { FThread = value; }
    TxomThreadService* Service() const { return FService; }
    void SetService(TxomThreadService* value) { FService = value; }
    // The slot without a worker thread whose element this handler works on, on the calling thread.
    void SetSlot(TxomThreadItem* value) { FSlot = value; }

private:
    TThreadID FThreadID;
    TxomThreadItem* FSlot = nullptr;
    TxomThreadItemHandlerCache FCached = tihcLocal;
    TxomThreadItemThread* FThread = nullptr;
    TxomThreadService* FService = nullptr;
};

// A locked list of handlers.
class TxomThreadHandlerCache : public TxomThreadList {
    ZF_CLASS(TxomThreadHandlerCache, TxomThreadList)
public:
    // The first handler of exactly handlerClass (and of threadId unless 0); removed with remove.
    static TxomThreadItemHandler* FindHandler(TxomThreadHandlerCache* cache, TClass handlerClass,
                                              TThreadID threadId, bool remove);
    // Removes handler; false when it was not listed.
    static bool TakeHandler(TxomThreadHandlerCache* cache, TxomThreadItemHandler* handler);
    // Frees every handler and empties the list.
    static void FreeHandlers(TxomThreadHandlerCache* cache);
};

// Every tihcGlobal handler ever made (owned), and those of them not in use now.
TxomThreadHandlerCache* GlobalHandlers();
TxomThreadHandlerCache* IdleHandlers();

class TxomThreadItemThread : public TxomThread {
    ZF_CLASS(TxomThreadItemThread, TxomThread)
public:
    // Created suspended; Start or Resume runs it.
    TxomThreadItemThread(TxomThreadItem* item, TxomThreadDataObject* element,
                         std::shared_ptr<std::atomic<int>> liveCount);
    ~TxomThreadItemThread() override;
    void DoExecute() override;

    TxomThreadDataObject* Element() const { return FElement; }
    void SetElement(TxomThreadDataObject* value) { FElement = value; }
    // None once the slot was detached.
    TxomThreadItem* Item() const { return FItem.load(); }
    void SetItem(TxomThreadItem* value) { FItem.store(value); }
    TxomThreadItemHandler* Handler() const { return FHandler; }
    // Counts the elements reported through the slot's Error, so that the work loop can tell that its
    // element was reported (and freed) during Execute.
    void CountReport() { ++FReports; }

private:
    // The handler for handlerClass: the current one, one of this thread's, an idle global one or a new one.
    TxomThreadItemHandler* ObtainHandler(TClass handlerClass);
    void ReleaseHandler();

    std::atomic<TxomThreadDataObject*> FElement;
    std::atomic<TxomThreadItem*> FItem;
    std::atomic<int> FReports = 0;
    TxomThreadItemHandler* FHandler = nullptr;
    TxomThreadHandlerCache* FLocalCache;
    // The service's count of its live worker threads; decremented when this thread is freed.
    std::shared_ptr<std::atomic<int>> FLiveCount;
};

class TxomThreadItem : public TXOMObject {
    ZF_CLASS(TxomThreadItem, TXOMObject)
public:
    explicit TxomThreadItem(TCollection* collection = nullptr);
    ~TxomThreadItem() override;
    // A slot in collection working for service; one outside the service's own list (ThreadItems) is known
    // to the service, which detaches it when it goes.
    static TxomThreadItem* CreateForService(TCollection* collection, TxomThreadService* service);

    // Not terminating, a service assigned, and a thread (or, on a slot without one, a current element).
    virtual bool IsRunning() const;
    // Takes the service's next element and starts a thread for it; false when the slot is detached or
    // running or there is no element.
    virtual bool Execute(bool startSuspended);
    virtual void StartThread(TxomThreadDataObject* element, bool suspended);
    // After an element: finishes it (on the main thread for a synchronised service) and returns the next
    // element; with none the slot becomes idle.
    virtual TxomThreadDataObject* Finish();
    virtual void FinishCurrent();
    // Reports the thread's element as failed ("ItemError") and returns the next element.
    virtual TxomThreadDataObject* Error(const std::string& message);
    virtual void UpdatePosition(float position);
    virtual void Notify(const std::string& command, TcvElement* element);
    virtual void HandlerCreated(TxomThreadItemHandler* handler);
    // Called by thread as it ends: the slot becomes idle unless it has another thread by now.
    void ThreadEnded(TxomThreadItemThread* thread);
    // The thread goes on without this slot and is told to end; the slot forgets its service. A current
    // element of a slot without a thread leaves its queue and is freed.
    virtual void Detach();

    // --- a slot without a worker thread, on the calling thread ---
    // Works on the current element, taking the service's next one when there is none; false when the slot
    // has no service, its current element was worked on already, or there is no element. The element
    // stays current until FinishHere or ErrorHere.
    bool ExecuteHere();
    // Finishes the current element (on the main thread for a synchronised service) and makes the next one
    // current, returning it (not yet worked on); none when the queue is empty.
    TxomThreadDataObject* FinishHere();
    // Reports the current element as failed to the service's error policy and makes the next one current.
    TxomThreadDataObject* ErrorHere(const std::string& message);
    // The same without taking the next: the slot is left idle (a handler's report while it works).
    void ReportHere(const std::string& message);
    TxomThreadDataObject* Current() const { return FCurrent.load(); }

    // Whether the slot is one of the list its service owns (and so has worker threads).
    bool ServiceSlot() const;
    TxomThreadItemThread* Thread() const { return FThread.load(); }
    TxomThreadService* Service() const { return FService.load(); }
    TxomNotifier* Notifier() const { return FNotifier.load(); }
    bool UseCoInitialize() const { return FUseCoInitialize; }
    void SetUseCoInitialize(bool value) { FUseCoInitialize = value; }
    TThreadPriority Priority() const { return FPriority; }
    void SetPriority(TThreadPriority value) { FPriority = value; }

private:
    // The service's next element; clears Thread under the service lock when there is none, so that a
    // StartElement in between either sees the slot running (and the element is taken here) or idle.
    TxomThreadDataObject* NextOrIdle();
    // The service's next element as the current one of a slot without a thread.
    TxomThreadDataObject* TakeCurrent();

    std::atomic<TxomThreadItemThread*> FThread = nullptr;
    std::atomic<TxomThreadService*> FService = nullptr;
    std::atomic<TxomNotifier*> FNotifier = nullptr;
    std::atomic<TxomThreadDataObject*> FCurrent = nullptr;
    bool FCurrentWorked = false;
    bool FUseCoInitialize = true;
    std::atomic<TThreadPriority> FPriority = tpIdle;
};

// The worker slots of one service (or a list of slots a script made), locked.
class TxomThreadItems : public TXOMClass {
    ZF_CLASS(TxomThreadItems, TXOMClass)
public:
    explicit TxomThreadItems(TxomThreadService* service = nullptr);
    TxomThreadItem* Items(int index) const override;
    // Whether any slot runs; the number of running slots (from the last slot to the first, under the lock).
    bool IsRunning() const;
    int RunningCount() const;
    // The service whose own slots these are; none for any other list.
    TxomThreadService* Service() const { return FService; }

private:
    TxomThreadService* FService;
};

} // namespace zf
