#pragma once
// TxomThreadService: the engine behind queued background work. A service owns a pool of worker slots
// (service_worker.h) and named queues of elements (thread_data_object.h). A caller queues an element (its
// data and the class of the handler that will do it) under a queue name; an idle worker takes the next
// element, queue after queue in turn, and runs it through a handler. Workers report failures, positions and
// handler notifications through the service's own notifier, which hands them to the main thread and makes
// the worker wait; the service applies its error policy there, raises its events, and reports the end of a
// queue that had errors. Services can be paused (cooperatively: workers stop between elements), stalled,
// cleared, saved to a queue file and loaded again. With ShowProgress each queue is one progress item on the
// progress controller (its GUID is the item's identifier), whose close button cancels the queue and whose
// pause button pauses the service.
//
// Queue file: L0 (32-bit little-endian), the queue names as a UTF-16LE text with byte-order mark, each
// followed by CR LF; then for each name Li and the queue's stream (TXOMClass::SaveToStream). Only elements
// waiting in a queue are written.
//
// Freeing a service detaches its workers, marks their elements cancelled and waits until every worker
// thread has ended (pumping the main thread's calls meanwhile), so that no worker outlives its service.

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/named_lock.h"
#include "framework/service_worker.h"
#include "framework/thread_data_object.h"
#include "rtl/component.h"
#include "rtl/enum_info.h"
#include "rtl/lists.h"

namespace zf {

class TcvElement;
class TxomNotifier;
class TxomNotifyReceiver;

enum TxomServiceErrorHandling : uint8_t {
    sehSuppressAndCancel,
    sehSuppressAndContinue,
    sehRaiseAndCancel,
    sehRaiseAndContinue,
    sehLocalLoggingAndCancel,
    sehLocalLoggingAndContinue,
    sehPublicLoggingAndCancel,
    sehPublicLoggingAndContinue
};
ZF_ENUM_NAMES(TxomServiceErrorHandling, "sehSuppressAndCancel", "sehSuppressAndContinue", "sehRaiseAndCancel",
              "sehRaiseAndContinue", "sehLocalLoggingAndCancel", "sehLocalLoggingAndContinue",
              "sehPublicLoggingAndCancel", "sehPublicLoggingAndContinue")

using TtsNotifyDataEvent = std::function<void(TObject* Sender, TxomThreadDataObject* ADataObject)>;
using TtsNotifyTextEvent = std::function<void(TObject* Sender, const std::string& AText, bool& ACancel)>;
using TtsNotifyQueueEvent = std::function<void(TObject* Sender, TxomThreadDataObjects* AQueue)>;

// The information dialog with an OK button that services show (a text and an optional sub-text). The
// program installs its message routine here; without one nothing is shown.
using TServiceMessageRoutine = std::function<void(const std::string& text, const std::string& subText)>;
void SetServiceMessageRoutine(TServiceMessageRoutine routine);
void ShowServiceMessage(const std::string& text, const std::string& subText);

class TxomThreadService : public TComponent {
    ZF_CLASS(TxomThreadService, TComponent)
public:
    explicit TxomThreadService(TComponent* owner = nullptr);
    ~TxomThreadService() override;
    void AfterConstruction() override;
    void BeforeDestruction() override;

    // --- notifications from the workers (main thread) ---
    virtual void HandleNotification(TObject* sender, const std::string& command, TcvElement* element);
    // The user's close, pause and resume buttons on the progress items of this service's queues.
    virtual void HandleExternalRequest(TObject* sender, const std::string& command, TcvElement* data);
    virtual void DoNotification(TObject* /*sender*/, const std::string& /*command*/,
                                TcvElement* /*element*/) {}

    // --- the queue discipline, called by the workers ---
    virtual TxomThreadDataObject* GetNextElement();
    virtual void ElementFinished(TxomThreadDataObject* element);

    // --- hooks ---
    virtual void ServiceStarted();
    virtual void ServiceStopped();
    virtual void DoStarted();
    virtual void DoStopped();
    virtual void DoPauseChanged();
    virtual void DoQueueEmpty() {}
    virtual bool LoadData(TxomThreadDataObject* /*element*/) { return false; }
    virtual void DoElementAdded(TxomThreadDataObject* element);
    virtual void ElementDone(TxomThreadDataObject* element);
    virtual void DoElementCancelled(TxomThreadDataObject* element);
    virtual void DoQueueCleared(TxomThreadDataObjects* queue);
    virtual void DoQueueHandled(TxomThreadDataObjects* queue);
    // The error policy; true when the element's queue is to be cancelled.
    virtual bool DoError(TxomThreadDataObject* element, const std::string& message);
    virtual TObject* AcceptsObject(TObject* obj) { return obj; }
    virtual void SetThreadCount(int count);
    virtual void UpdateProgress(TxomThreadDataObjects* queue);
    virtual void UpdateQueueProgress(TxomThreadDataObjects* queue);

    // --- queues ---
    virtual TxomThreadItem* FindIdleItem();
    // The queue of that name (ignoring case), made when missing; its ShowProgress becomes showProgress.
    virtual TxomThreadDataObjects* GetQueue(const std::string& name, bool showProgress);
    virtual TxomThreadDataObjects* GetQueueOf(TxomThreadDataObject* element);
    virtual TxomThreadDataObjects* FindQueueByID(const std::string& id);
    virtual void CancelQueue(TxomThreadDataObjects* queue);
    virtual void RemoveRunning(TxomThreadDataObject* element);
    virtual void ClearPending();
    // The element's queue, or every queue for none.
    virtual void CancelElements(TxomThreadDataObject* element);
    virtual int QueueSizeOf(TxomThreadDataObject* element);
    virtual void Lock();
    virtual void Unlock();
    // data: owned by the element from now on (none: an empty element tree, HasData false).
    virtual TxomThreadDataObject* QueueElement(TObject* data, TClass handlerClass, const std::string& name,
                                               bool start = true, bool clearQueue = false,
                                               bool showProgress = true);
    virtual TxomThreadDataObject* QueueObject(TObject* obj, TClass handlerClass, const std::string& name);
    virtual TxomThreadDataObject* QueueText(const std::string& text, TClass handlerClass,
                                            const std::string& name);
    virtual TxomThreadDataObject* FindDataObject(const std::string& guid);
    virtual TxomThreadDataObject* FindNamedDataObject(const std::string& name);
    virtual void DeleteElementFromQueue(const std::string& name);
    virtual void Clear();
    virtual void Pause();
    virtual void Resume();
    // Waits (on the main thread, running its queued calls) until no worker holds an element; no new element
    // is handed out until Unstall. Workers held by a pause hold none, so a paused service stalls too.
    virtual void Stall();
    virtual void Unstall();
    virtual void SaveToStream(TStream* stream);
    virtual void LoadFromStream(TStream* stream);
    virtual void SaveToFile(const std::string& fileName);
    virtual void LoadFromFile(const std::string& fileName);
    virtual void StartPending();
    // Moves element from the pending ones to the end of its queue (to position unless -1) and starts an
    // idle worker; true when one was started.
    virtual bool StartElement(TxomThreadDataObject* element, int position = -1);

    // --- properties ---
    const std::string& GUID() const { return FGUID; }
    const std::string& Title() const { return FTitle; }
    void SetTitle(const std::string& value) { FTitle = value; }
    int ThreadCount() const;
    void SetMaxThreads(int count) { SetThreadCount(count < 1 ? 1 : count); }
    bool ShowProgress() const { return FShowProgress; }
    // Report queues as progress items, and listen to the user's buttons on them.
    void SetListenToRequests(bool value);
    bool ShowProgressCounter() const { return FShowProgressCounter; }
    void SetShowProgressCounter(bool value) { FShowProgressCounter = value; }
    bool CanCancel() const { return FCanCancel; }
    void SetCanCancel(bool value) { FCanCancel = value; }
    bool CanPause() const { return FCanPause; }
    void SetCanPause(bool value) { FCanPause = value; }
    bool UseCoInitialize() const { return FUseCoInitialize; }
    void SetUseCoInitialize(bool value);
    TThreadPriority ThreadPriority() const { return FThreadPriority; }
    void SetThreadPriority(TThreadPriority value);
    bool Synchronized() const { return FSynchronized; }
    void SetSynchronized(bool value) { FSynchronized = value; }
    TxomServiceErrorHandling ErrorHandling() const { return FErrorHandling; }
    void SetErrorHandling(TxomServiceErrorHandling value) { FErrorHandling = value; }
    int QueueSize();
    bool Running() const { return FRunning; }
    bool Paused() const { return FPaused; }
    void SetPaused(bool value) { value ? Pause() : Resume(); }
    bool Stalled() const { return FStalled; }
    void SetStalled(bool value);

    TxomNotifier* Notifier() const { return FNotifier; }
    TxomCriticalSection* EventCritical() const { return FEventCritical; }
    // The queue names in order and their queues.
    int QueueCount();
    TxomThreadDataObjects* Queues(int index);
    int PendingCount();
    // The worker slots: the list (owned) and the slot at index.
    TxomThreadItems* ThreadItems() const { return FThreadItems; }
    TxomThreadItem* ThreadItems(int index);
    // Slots made for this service outside its list (a script's): detached when the service goes.
    void AddOutsideItem(TxomThreadItem* item);
    void ForgetOutsideItem(TxomThreadItem* item);
    // Whether any slot runs; the number of running slots.
    bool IsRunning();
    int RunningCount();
    // Whether any worker holds an element (what Stall waits for).
    bool WorkerHasElement();
    // Worker threads not yet ended (also those of detached slots).
    int LiveThreadCount() const { return FLiveThreads->load(); }
    std::shared_ptr<std::atomic<int>> LiveThreads() const { return FLiveThreads; }

    // --- events ---
    TNotifyEvent OnStarted, OnStopped, OnPauseChanged;
    TtsNotifyDataEvent OnElementAdded, OnElementHandled, OnElementCancelled;
    TtsNotifyTextEvent OnElementError;
    TtsNotifyQueueEvent OnQueueCleared, OnQueueHandled;

private:
    // Takes the first element of queue index; none when it is empty.
    TxomThreadDataObject* TryQueue(int index);
    void ReadQueueNames(TStream* stream, std::vector<std::string>& names);
    void ForgetPending(TxomThreadDataObject* element);
    // ForgetPending with the service lock held.
    void DropPending(TxomThreadDataObject* element);
    void FreeQueues();
    // On the main thread: the receiver of the progress items' requests, when ShowProgress is on.
    void EnsureRequestReceiver();
    // PauseProgress or ResumeProgress for the item of every queue that shows progress.
    void SendPauseState(bool paused);

    TxomServiceErrorHandling FErrorHandling = sehLocalLoggingAndContinue;
    std::string FGUID;
    TxomThreadItems* FThreadItems = nullptr;
    // Slots removed while their thread still ran; freed with the service.
    std::vector<TxomThreadItem*> FRetiredItems;
    std::vector<TxomThreadItem*> FOutsideItems;
    TxomNotifier* FNotifier = nullptr;
    std::vector<std::pair<std::string, TxomThreadDataObjects*>> FQueues;
    std::atomic<bool> FRunning = false;
    std::atomic<bool> FPaused = false;
    std::atomic<bool> FStalled = false;
    TxomNotifyReceiver* FNotifyReceiver = nullptr;
    TxomNotifyReceiver* FRequestReceiver = nullptr;
    bool FHandlingRequest = false;
    bool FSynchronized = false;
    std::vector<TxomThreadDataObject*> FPendingElements;
    std::string FTitle;
    bool FShowProgress = false;
    TxomCriticalSection* FEventCritical = nullptr;
    bool FCanCancel = true;
    bool FCanPause = false;
    bool FUseCoInitialize = true;
    TThreadPriority FThreadPriority = tpIdle;
    bool FShowProgressCounter = false;
    int FLastQueueIndex = -1;
    std::atomic<bool> FStalling = false;
    TxomCriticalSection* FLock = nullptr;
    std::shared_ptr<std::atomic<int>> FLiveThreads = std::make_shared<std::atomic<int>>(0);
};

// A service whose finishing of elements and handler notifications run on the main thread.
class TxomSynchronizedThreadService : public TxomThreadService {
    ZF_CLASS(TxomSynchronizedThreadService, TxomThreadService)
public:
    using TxomThreadService::TxomThreadService;
    void AfterConstruction() override;
};

// Every live service: each adds itself at its set-up and removes itself at its tear-down.
class TxomServicesList : public TThreadList {
    ZF_CLASS(TxomServicesList, TThreadList)
public:
    using TThreadList::TThreadList;
};
// The one list, made on first use and kept to the end of the process.
TxomServicesList* ServicesList();

// The general-purpose service "General Services", made on first use with clamp(2 x processors - 2, 2, 32)
// workers; DoneGeneralServices frees it.
TxomThreadService* PublicThreadService();
void DoneGeneralServices();
int GeneralServicesThreadCount(int processors);

} // namespace zf
