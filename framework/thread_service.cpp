/*
 * Runs queued work on a set of worker slots, with named queues that take turns. QueueElement makes
 * an element and keeps it pending, StartElement moves it into its queue and sets an idle slot
 * going, and a worker draws its next element from GetNextElement. The element ends in
 * ElementFinished, or in HandleNotification when it failed, and is freed there. The service lock
 * guards the slots, the queue table and the pending list, while each queue's list has a lock of
 * its own. Stall keeps workers from drawing new elements and waits until none is in hand, which
 * saving, loading and freeing queues depend on.
 */
#include "framework/thread_service.h"

#include <algorithm>
#include <chrono>
#include <iterator>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "framework/element_tree.h"
#include "framework/notifier.h"
#include "framework/notifier_receiver.h"
#include "framework/progress.h"
#include "framework/queue_file_lengths.h"
#include "framework/trace.h"
#include "framework/translation.h"
#include "framework/wide_file.h"
#include "framework/wide_file_stream.h"
#include "helpers/guids.h"
#include "rtl/file_stream.h"
#include "rtl/format.h"
#include "rtl/main_queue.h"
#include "rtl/memory_stream.h"
#include "rtl/string_utils.h"
#include "rtl/utf8.h"

namespace zf {

// GUID has no setter and is made new in AfterConstruction. ShowProgress is set through
// SetListenToRequests, so loading that property also makes or drops the request receiver.
ZF_PUBLISHED(TxomThreadService) {
    c.Property("GUID", &TxomThreadService::GUID);
    c.Property("Title", &TxomThreadService::Title, &TxomThreadService::SetTitle).Kind(tkWString);
    c.Property("ThreadCount", &TxomThreadService::ThreadCount, &TxomThreadService::SetMaxThreads);
    c.Property("ShowProgress", &TxomThreadService::ShowProgress, &TxomThreadService::SetListenToRequests);
    c.Property("ShowProgressCounter", &TxomThreadService::ShowProgressCounter,
               &TxomThreadService::SetShowProgressCounter);
    c.Property("CanCancel", &TxomThreadService::CanCancel, &TxomThreadService::SetCanCancel);
    c.Property("CanPause", &TxomThreadService::CanPause, &TxomThreadService::SetCanPause);
    c.Property("UseCoInitialize", &TxomThreadService::UseCoInitialize,
               &TxomThreadService::SetUseCoInitialize);
    c.Property("Synchronized", &TxomThreadService::Synchronized, &TxomThreadService::SetSynchronized);
    c.Property("ErrorHandling", &TxomThreadService::ErrorHandling, &TxomThreadService::SetErrorHandling);
    c.Property("ThreadPriority", &TxomThreadService::ThreadPriority, &TxomThreadService::SetThreadPriority);
}

ZF_IMPLEMENT_CLASS(TxomSynchronizedThreadService)

namespace {

constexpr const char* ServiceChannel = "xomThreadService";

void TraceService(const std::string& text) {
    if (IsDebugging()) DebugLog(ServiceChannel, text, 0);
}

// Guards gMessageRoutine, which one thread may replace while another is about to show a message.
std::mutex gMessageLock;
TServiceMessageRoutine gMessageRoutine;

// Scoped service lock.
class TServiceGuard {
public:
    // Guards nest on one thread, as when StartPending holds one and StartElement takes the next,
    // so the lock has to be re-entrant.
    explicit TServiceGuard(TxomThreadService* service) : FService(service) { FService->Lock(); }
    ~TServiceGuard() { FService->Unlock(); }
    // A copy would leave the lock a second time when it goes out of scope.
    TServiceGuard(const TServiceGuard&) = delete;
    TServiceGuard& operator=(const TServiceGuard&) = delete;

private:
    TxomThreadService* FService;
};

// Leaves the service lock that a TServiceGuard took, for the scope.
class TServiceUnguard {
public:
    // Undoes a single Lock. Other threads get in just when the guard it undoes is the outermost
    // one of this thread.
    explicit TServiceUnguard(TxomThreadService* service) : FService(service) { FService->Unlock(); }
    ~TServiceUnguard() { FService->Lock(); }
    TServiceUnguard(const TServiceUnguard&) = delete;
    TServiceUnguard& operator=(const TServiceUnguard&) = delete;

private:
    TxomThreadService* FService;
};

// Waits a moment: on the main thread by running the calls that workers wait for.
void PumpOrSleep(int ms) {
    // A worker may be blocked in a call that the main thread has to run. Plain sleeping there
    // would leave both waiting for each other, and the loops in Stall and BeforeDestruction would
    // not end.
    if (IsMainThread()) {
        CheckSynchronize(ms);
    } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
}

bool IsCancelPolicy(TxomServiceErrorHandling policy) {
    // An even value means cancel, so the order of the enumeration is part of the rule. One value
    // inserted in the middle would swap cancelling and continuing for those after it.
    return (policy % 2) == 0;
}

} // namespace

void SetServiceMessageRoutine(TServiceMessageRoutine routine) {
    std::lock_guard<std::mutex> guard(gMessageLock);
    gMessageRoutine = std::move(routine);
}

void ShowServiceMessage(const std::string& text, const std::string& subText) {
    // The routine is copied under the lock and called outside it, so it may take its time, or set
    // another routine, without blocking on gMessageLock. Without a routine the message is dropped.
    TServiceMessageRoutine routine;
    {
        std::lock_guard<std::mutex> guard(gMessageLock);
        routine = gMessageRoutine;
    }
    if (routine) routine(text, subText);
}

// --- set-up and tear-down -----------------------------------------------------------------------

TxomThreadService::TxomThreadService(TComponent* owner) : TComponent(owner) {}

TxomThreadService::~TxomThreadService() = default;

// The order matters: the locks come first because SetThreadCount enters the service lock, the
// receiver needs the notifier, and SetThreadCount needs the slot list. Joining the services list
// comes last, so others find a service that is set up.
void TxomThreadService::AfterConstruction() {
    inherited::AfterConstruction();
    TraceService("Created Service: " + ClassName());
    FGUID = NewGUID(true);
    FLock = Create<TxomCriticalSection>("xomThreadService.Lock");
    FEventCritical = Create<TxomCriticalSection>("xomThreadService.EventCritical");
    FNotifier = Create<TxomNotifier>(nullptr);
    FNotifyReceiver = Create<TxomNotifyReceiver>(nullptr, FNotifier);
    FNotifyReceiver->SetOnNotification([this](TObject* sender, const std::string& command, TcvElement* data) {
        HandleNotification(sender, command, data);
    });
    FThreadItems = Create<TxomThreadItems>(this);
    SetThreadCount(1);
    ServicesList()->Add(this);
}

// Takes down in stages: leave the services list, detach the slots, wait for the threads, then free
// what they used. The inherited step runs while the locks and queues still exist.
void TxomThreadService::BeforeDestruction() {
    ServicesList()->Remove(this);
    inherited::BeforeDestruction();
    {
        // The guard ends with this block, before the wait below. A worker that needs the service
        // lock to finish would otherwise hold up the wait for good.
        TServiceGuard guard(this);
        for (int i = 0; i < FThreadItems->Count(); ++i)
            FThreadItems->Items(i)->Detach();
        for (TxomThreadItem* item : FOutsideItems)
            item->Detach();
        FOutsideItems.clear();
        for (auto& [name, queue] : FQueues) {
            TXOMListLock queueGuard(queue);
            for (TxomThreadDataObject* element : queue->RunningElements())
                element->SetCancelled(true);
        }
    }
    // No worker may outlive the service: wait for every thread, running the calls they wait for.
    while (FLiveThreads->load() > 0)
        PumpOrSleep(10);
    // Goes before the queues, since HandleExternalRequest looks a queue up by its ID and acts on
    // it.
    FreeAndNil(FRequestReceiver);
    ClearPending();
    FreeQueues();
    FreeAndNil(FNotifyReceiver);
    FreeAndNil(FNotifier);
    FreeAndNil(FThreadItems);
    // These slots were taken out by SetThreadCount while they had a thread. With no live thread
    // left, nothing reads them any more.
    for (TxomThreadItem* item : FRetiredItems)
        item->Free();
    FRetiredItems.clear();
    // The locks go last because ClearPending and FreeQueues above still enter the service lock.
    FreeAndNil(FEventCritical);
    FreeAndNil(FLock);
    TraceService("Destroyed Service: " + ClassName());
}

// The caller makes sure that no worker holds an element, by a stall or by the end of all threads.
// A queue leaves the table before it is freed, so the table does not hold a dead pointer.
void TxomThreadService::FreeQueues() {
    TServiceGuard guard(this);
    while (!FQueues.empty()) {
        TxomThreadDataObjects* queue = FQueues.back().second;
        FQueues.pop_back();
        queue->Free();
    }
    // With -1 the next search in GetNextElement starts at queue 0.
    FLastQueueIndex = -1;
}

void TxomSynchronizedThreadService::AfterConstruction() {
    inherited::AfterConstruction();
    SetSynchronized(true);
}

// --- locking and lookups ------------------------------------------------------------------------

void TxomThreadService::Lock() {
    FLock->Enter();
}
void TxomThreadService::Unlock() {
    FLock->Leave();
}

int TxomThreadService::ThreadCount() const {
    TServiceGuard guard(const_cast<TxomThreadService*>(this));
    return FThreadItems ? FThreadItems->Count() : 0;
}

TxomThreadItem* TxomThreadService::ThreadItems(int index) {
    TServiceGuard guard(this);
    if (index < 0 || index >= FThreadItems->Count())
        throw std::out_of_range("TxomThreadService::ThreadItems");
    return FThreadItems->Items(index);
}

// A listed item is detached when the service is destroyed, so one that is freed sooner has to be
// taken out with ForgetOutsideItem first.
void TxomThreadService::AddOutsideItem(TxomThreadItem* item) {
    TServiceGuard guard(this);
    FOutsideItems.push_back(item);
}

void TxomThreadService::ForgetOutsideItem(TxomThreadItem* item) {
    TServiceGuard guard(this);
    std::erase(FOutsideItems, item);
}

int TxomThreadService::QueueCount() {
    TServiceGuard guard(this);
    return static_cast<int>(FQueues.size());
}

TxomThreadDataObjects* TxomThreadService::Queues(int index) {
    TServiceGuard guard(this);
    // A wrong index throws std::out_of_range. A negative one turns into a huge unsigned value and
    // ends the same way.
    return FQueues.at(static_cast<size_t>(index)).second;
}

int TxomThreadService::PendingCount() {
    TServiceGuard guard(this);
    return static_cast<int>(FPendingElements.size());
}

bool TxomThreadService::IsRunning() {
    return RunningCount() > 0;
}

int TxomThreadService::RunningCount() {
    TServiceGuard guard(this);
    int count = 0;
    for (int i = FThreadItems->Count() - 1; i >= 0; --i)
        if (FThreadItems->Items(i)->IsRunning()) ++count;
    return count;
}

// Tells whether work is in hand, not whether a thread exists: a worker waiting between elements
// does not count. Stall loops on this.
bool TxomThreadService::WorkerHasElement() {
    TServiceGuard guard(this);
    for (int i = 0; i < FThreadItems->Count(); ++i)
        if (TxomThreadItemThread* thread = FThreadItems->Items(i)->Thread())
            if (thread->Element()) return true;
    return false;
}

// Idle here means a slot without a thread, whereas StartElement goes by IsRunning.
TxomThreadItem* TxomThreadService::FindIdleItem() {
    TServiceGuard guard(this);
    for (int i = 0; i < FThreadItems->Count(); ++i)
        if (!FThreadItems->Items(i)->Thread()) return FThreadItems->Items(i);
    return nullptr;
}

TxomThreadDataObjects* TxomThreadService::GetQueue(const std::string& name, bool showProgress) {
    TServiceGuard guard(this);
    TxomThreadDataObjects* queue = nullptr;
    // Work is queued under the name it was queued under before, as a rule: the exact name first, which
    // is cheaper than comparing without case.
    for (auto& [queueName, candidate] : FQueues) {
        if (queueName == name) {
            queue = candidate;
            break;
        }
    }
    // Runs just when no exact name matched, so "Import" and "import" end up in one queue, which
    // keeps the spelling it was first made with.
    for (auto it = FQueues.begin(); !queue && it != FQueues.end(); ++it)
        if (AnsiSameText(it->first, name)) queue = it->second;
    if (!queue) {
        const std::string trimmed = Trim(name);
        // Names the queue and with it its log file. Title "Sales" and name "Import" give
        // "Sales_Import"; with both empty the result is "Service_Log".
        const std::string displayName = (FTitle.empty() ? std::string("Service") : FTitle) + "_" +
                                        (trimmed.empty() ? std::string("Log") : trimmed);
        queue = Create<TxomThreadDataObjects>(TxomThreadDataObject::StaticClass(), nullptr, displayName);
        FQueues.emplace_back(name, queue);
    }
    // Written only when it changes: the workers read the queue's fields for every element.
    if (queue->ShowProgress() != showProgress) queue->SetShowProgress(showProgress);
    return queue;
}

TxomThreadDataObjects* TxomThreadService::GetQueueOf(TxomThreadDataObject* element) {
    return element ? element->Queue() : nullptr;
}

TxomThreadDataObjects* TxomThreadService::FindQueueByID(const std::string& id) {
    TServiceGuard guard(this);
    for (auto& [name, queue] : FQueues)
        if (AnsiSameText(queue->GUID(), id)) return queue;
    return nullptr;
}

// Searches the lists of waiting elements. One that is still pending has not entered a list, and
// one taken by TakeFirst has left it, so neither is found.
TxomThreadDataObject* TxomThreadService::FindDataObject(const std::string& guid) {
    TServiceGuard guard(this);
    for (auto& [name, queue] : FQueues) {
        TXOMListLock queueGuard(queue);
        if (TOMObject* found = queue->FindItem(guid)) return static_cast<TxomThreadDataObject*>(found);
    }
    return nullptr;
}

TxomThreadDataObject* TxomThreadService::FindNamedDataObject(const std::string& name) {
    TServiceGuard guard(this);
    for (auto& [queueName, queue] : FQueues) {
        TXOMListLock queueGuard(queue);
        if (TOMObject* found = queue->FindByName(name)) return static_cast<TxomThreadDataObject*>(found);
    }
    return nullptr;
}

// Adds waiting and running elements of all queues. Pending elements are in no queue's count yet.
int TxomThreadService::QueueSize() {
    TServiceGuard guard(this);
    int size = 0;
    for (auto& [name, queue] : FQueues)
        size += queue->QueueSize();
    return size;
}

int TxomThreadService::QueueSizeOf(TxomThreadDataObject* element) {
    TxomThreadDataObjects* queue = GetQueueOf(element);
    return queue ? queue->QueueSize() : 0;
}

// --- queueing -----------------------------------------------------------------------------------

TxomThreadDataObject* TxomThreadService::QueueElement(TObject* data, TClass handlerClass,
                                                      const std::string& name, bool start, bool clearQueue,
                                                      bool showProgress) {
    // Work without a name shares the one queue called "-". The string is static, so it is not
    // built again for each element.
    static const std::string kNoName = "-";
    const std::string& queueName = name.empty() ? kNoName : name;
    auto* element = Create<TxomThreadDataObject>(nullptr);
    if (data) {
        // The element takes ownership of data. HasData also decides about LoadData: GetNextElement
        // calls it for elements queued without data, when a worker draws them.
        element->SetData(data);
        element->SetHasData(true);
    } else {
        element->SetEmptyData();
    }
    element->SetHandlerClass(handlerClass);
    element->SetCaption(queueName);
    element->SetService(this);
    // A pending element freed by someone else leaves the pending list.
    element->SetOnDestroyed([this](TxomThreadDataObject* freed) { ForgetPending(freed); });
    {
        // One hold of the lock for the queue and the pending list: the workers take it for every element.
        TServiceGuard guard(this);
        element->SetQueue(GetQueue(queueName, showProgress));
        // Cancelling comes before the new element joins the pending list. It reaches the queue's
        // waiting and running elements; those still pending for the same queue stay.
        if (clearQueue) CancelQueue(element->Queue());
        FPendingElements.push_back(element);
    }
    // The event has to come before the start, because a started element can be handled and freed
    // by a worker at once. For the same reason a caller that passes start as true must not count
    // on the returned element still being there.
    DoElementAdded(element);
    if (start) StartElement(element, -1);
    return element;
}

// The object travels as the Data of a wrapping tree, so a handler gets it from
// DataElement()->Data() and not from the element's own Data.
TxomThreadDataObject* TxomThreadService::QueueObject(TObject* obj, TClass handlerClass,
                                                     const std::string& name) {
    auto* element = Create<TcvElement>(nullptr);
    element->SetData(obj);
    return QueueElement(element, handlerClass, name, true, false, true);
}

// A handler finds the text in the "Text" property of the element's tree.
TxomThreadDataObject* TxomThreadService::QueueText(const std::string& text, TClass handlerClass,
                                                   const std::string& name) {
    auto* element = Create<TcvElement>(nullptr);
    element->SetProp("Text", Variant(text));
    return QueueElement(element, handlerClass, name, true, false, true);
}

// Called from the OnDestroyed hook, on whichever thread frees the element, so it takes the lock
// itself. DropPending expects the lock to be held already.
void TxomThreadService::ForgetPending(TxomThreadDataObject* element) {
    TServiceGuard guard(this);
    DropPending(element);
}

void TxomThreadService::DropPending(TxomThreadDataObject* element) {
    // As a rule the element was the last one queued.
    auto it = std::find(FPendingElements.rbegin(), FPendingElements.rend(), element);
    // Turns the reverse iterator into a forward one for the same element. In a list a, b, c with
    // the match at c, the next reverse step is b, and its base is c again. An element that is not
    // listed is ignored.
    if (it != FPendingElements.rend()) FPendingElements.erase(std::next(it).base());
}

// Returns true when an idle slot was set going. False is no failure: the element is queued and
// waits for a worker that is busy now.
bool TxomThreadService::StartElement(TxomThreadDataObject* element, int position) {
    TServiceGuard guard(this);
    TxomThreadDataObjects* queue = element->Queue();
    {
        TXOMListLock queueGuard(queue);
        // StartPending loops until the pending list is empty, so the element has to leave it here
        // or that loop would not end.
        DropPending(element);
        // Only pending elements need the hook; a queued one is freed by its queue or its worker.
        element->SetOnDestroyed(nullptr);
        if (queue) {
            // A pending element is in no list, and the queue's lock is held: the plain move is enough.
            if (element->Collection())
                element->SetCollection(queue);
            else
                element->TCollectionItem::SetCollection(queue);
            // The element is already appended when this is checked. With 4 waiting before it,
            // position 0 puts it first, while 5 or more leaves it at the end, as -1 does.
            if (position != -1 && position <= queue->Count() - 1) element->SetIndex(position);
        }
    }
    if (queue && FShowProgress && queue->ShowProgress()) {
        // The progress item is told without the service lock; the lock is held across otherwise.
        TServiceUnguard unguard(this);
        // With the lock open a worker may take the element, finish it and free it, so from here on
        // the code uses the queue and no longer the element.
        UpdateProgress(queue);
    }
    // Looks for a slot after the element is in its queue, so a worker set going here has something
    // to find.
    for (int i = FThreadItems->Count() - 1; i >= 0; --i) {
        if (TxomThreadItem* item = FThreadItems->Items(i); !item->IsRunning()) {
            item->Execute(FPaused);
            return true;
        }
    }
    return false;
}

void TxomThreadService::StartPending() {
    TServiceGuard guard(this);
    while (!FPendingElements.empty())
        StartElement(FPendingElements.front(), -1);
}

void TxomThreadService::ClearPending() {
    TServiceGuard guard(this);
    while (!FPendingElements.empty()) {
        TxomThreadDataObject* element = FPendingElements.back();
        FPendingElements.pop_back();
        // The element has already left the list, so the hook would just search for it in vain.
        element->SetOnDestroyed(nullptr);
        element->Free();
    }
}

void TxomThreadService::DeleteElementFromQueue(const std::string& name) {
    TServiceGuard guard(this);
    for (auto& [queueName, queue] : FQueues) {
        if (AnsiSameText(queueName, name)) {
            // Removes the newest waiting element of the first queue whose name matches. Running
            // ones are not touched, and an empty queue stays as it is.
            queue->DeleteLast();
            return;
        }
    }
}

// --- the queue discipline -----------------------------------------------------------------------

TxomThreadDataObject* TxomThreadService::TryQueue(int index) {
    // Indexes the queue table without a check, so the caller holds the service lock and passes an
    // index below the number of queues.
    return FQueues[static_cast<size_t>(index)].second->TakeFirst();
}

TxomThreadDataObject* TxomThreadService::GetNextElement() {
    TServiceGuard guard(this);
    // This is how a stall takes effect: workers get nothing more while the elements stay in their
    // queues.
    if (FStalling) return nullptr;
    TxomThreadDataObject* element = nullptr;
    // Looks twice, with DoQueueEmpty in between as the chance to supply more work. The number of
    // queues is read again for the second look because it may have grown.
    for (int look = 0; look < 2 && !element; ++look) {
        if (look == 1) DoQueueEmpty();
        const int count = static_cast<int>(FQueues.size());
        if (count == 0) continue;
        // Queues take turns, so that a long one does not hold up the others. With three queues and
        // the last element from queue 0, queue 1 is tried first; if it is empty, the loop below
        // goes through 0, 1 and 2.
        int start = FLastQueueIndex + 1;
        if (start >= count) start = 0;
        element = TryQueue(start);
        if (element) {
            FLastQueueIndex = start;
            break;
        }
        for (int i = 0; i < count && !element; ++i) {
            element = TryQueue(i);
            if (element) FLastQueueIndex = i;
        }
    }
    if (element) {
        if (!element->HasData()) element->SetHasData(LoadData(element));
        ServiceStarted();
    } else if (RunningCount() == 1) {
        // The worker that asks still counts as running, so a count of 1 means that it is the last
        // one and found nothing to do.
        ServiceStopped();
    }
    return element;
}

void TxomThreadService::RemoveRunning(TxomThreadDataObject* element) {
    // The queue's own lock is enough: a queue is freed only once no worker holds an element (Stall, or the
    // end of every worker), and the element is still in a worker's hands here.
    TxomThreadDataObjects* queue = element->Queue();
    if (!queue) return;
    {
        TXOMListLock queueGuard(queue);
        queue->RemoveRunning(element);
        // An empty queue starts its next batch from zero. Otherwise the finished elements would
        // stay in Total and the new batch would open with a high percentage.
        if (FShowProgress && queue->ShowProgress() && queue->QueueSize() == 0) queue->SetTotal(0);
    }
    if (FShowProgress && queue->ShowProgress()) UpdateQueueProgress(queue);
}

void TxomThreadService::ElementFinished(TxomThreadDataObject* element) {
    // Comes first so that the size read below no longer includes this element: a remaining size of
    // 0 then means the queue is done. The element itself lives until after the events, which still
    // get it.
    RemoveRunning(element);
    if (TxomThreadDataObjects* queue = element->Queue()) {
        ElementDone(element);
        const int remaining = queue->QueueSize();
        if (remaining == 0) DoQueueHandled(queue);
        if (FShowProgress && queue->ShowProgress()) {
            TxomProgressController* controller = ProgressController();
            if (remaining < 1) {
                controller->UpdateProgressText(queue->GUID(), "");
                controller->CloseProgress(queue->GUID());
            } else if (FShowProgressCounter) {
                // For the caption "Import" with 4 elements left the text becomes "Import 4".
                controller->UpdateProgressText(queue->GUID(),
                                               element->Caption() + " " + std::to_string(remaining));
            }
        }
    }
    element->SetOnDestroyed(nullptr);
    try {
        element->Free();
    } catch (...) {
        // A failing destructor of the data must not stop the worker.
    }
}

// --- hooks --------------------------------------------------------------------------------------

void TxomThreadService::ServiceStarted() {
    // Asked for every element: a plain read while running leaves the flag's cache line shared.
    if (FRunning.load(std::memory_order_relaxed) || FRunning.exchange(true)) return;
    // The exchange returns the old value, so when several workers arrive together, one of them
    // raises the event and the others return above.
    DoStarted();
}

void TxomThreadService::ServiceStopped() {
    // Cleared before the event, so that work begun from the handler raises the started event
    // again. GetNextElement gets here with the service lock held.
    FRunning = false;
    FStalling = false;
    DoStopped();
}

void TxomThreadService::DoStarted() {
    if (OnStarted) OnStarted(this);
}

void TxomThreadService::DoStopped() {
    if (OnStopped) OnStopped(this);
}

void TxomThreadService::DoPauseChanged() {
    if (OnPauseChanged) OnPauseChanged(this);
}

void TxomThreadService::DoElementAdded(TxomThreadDataObject* element) {
    if (OnElementAdded) OnElementAdded(this, element);
}

void TxomThreadService::ElementDone(TxomThreadDataObject* element) {
    if (OnElementHandled) OnElementHandled(this, element);
}

void TxomThreadService::DoElementCancelled(TxomThreadDataObject* element) {
    if (OnElementCancelled) OnElementCancelled(this, element);
}

void TxomThreadService::DoQueueCleared(TxomThreadDataObjects* queue) {
    if (OnQueueCleared) OnQueueCleared(this, queue);
}

// --- reporting ----------------------------------------------------------------------------------

void TxomThreadService::HandleNotification(TObject* sender, const std::string& command, TcvElement* element) {
    // Accepts messages sent by this service or by one of its slots and drops others, because the
    // payload's Data is cast without a check further down.
    bool fromHere = sender == this;
    if (!fromHere) {
        TServiceGuard guard(this);
        for (int i = 0; i < FThreadItems->Count(); ++i)
            fromHere = fromHere || sender == FThreadItems->Items(i);
    }
    if (!fromHere) return;
    if (AnsiSameText(command, "ItemError")) {
        auto* failed = element ? static_cast<TxomThreadDataObject*>(element->Data()) : nullptr;
        if (!failed) return;
        const std::string message = VarToStr(element->GetProp("Text"));
        // The failed element leaves the running list first, so cancelling the queue does not mark
        // it and the size checked afterwards does not include it.
        RemoveRunning(failed);
        // A true result gives up the whole queue, not just the element that failed.
        if (DoError(failed, message)) CancelElements(failed);
        if (TxomThreadDataObjects* queue = failed->Queue())
            if (queue->QueueSize() == 0) DoQueueHandled(queue);
        failed->SetOnDestroyed(nullptr);
        failed->Free();
        // The payload outlives the element just freed, so its pointer is cleared.
        element->SetData(nullptr);
    } else if (AnsiSameText(command, "QueueHandledWithErrors")) {
        auto* queue = element ? static_cast<TxomThreadDataObjects*>(element->Data()) : nullptr;
        if (!queue) return;
        if (!ApplicationTerminating()) {
            std::string text = Format(TranslateText("%s finished with errors."), {queue->Name()}) +
                               "\r\n\r\n" +
                               StringReplace(queue->ErrorLog()->AsText(), "\t", "  ", {rfReplaceAll});
            ShowServiceMessage(text, "");
        }
        // Also done when no message was shown because the program is ending, so the same errors
        // are not reported twice.
        queue->ErrorLog()->Clear();
    } else if (AnsiSameText(command, "UpdatePosition")) {
        auto* moving = element ? static_cast<TxomThreadDataObject*>(element->Data()) : nullptr;
        TxomThreadDataObjects* queue = moving ? moving->Queue() : nullptr;
        // Sends the position straight to the controller, without the filter for tenths that
        // SetProgress applies.
        if (FShowProgress && queue && queue->ShowProgress())
            ProgressController()->UpdateProgress(queue->GUID(),
                                                 static_cast<float>(element->GetProp("Position").AsDouble()));
    } else {
        DoNotification(sender, command, element);
    }
}

bool TxomThreadService::DoError(TxomThreadDataObject* element, const std::string& message) {
    bool cancel = true;
    // A handler replaces the policy altogether: nothing is shown or logged here, and the queue is
    // cancelled unless the handler sets cancel to false.
    if (OnElementError) {
        OnElementError(element, message, cancel);
        return cancel;
    }
    std::string title = "Error: " + FTitle;
    if (!element->Caption().empty()) title += " - " + element->Caption();
    cancel = IsCancelPolicy(FErrorHandling);
    switch (FErrorHandling) {
    case sehRaiseAndCancel:
    case sehRaiseAndContinue:
        if (!ApplicationTerminating()) ShowServiceMessage(title, message);
        break;
    case sehLocalLoggingAndCancel:
    case sehLocalLoggingAndContinue:
        if (TxomThreadDataObjects* queue = element->Queue()) {
            TxomLogItems* log = queue->ErrorLog();
            log->LogText(log->LogType() == ltFile ? TranslateText("Error") : title, message, 0);
        }
        break;
    case sehPublicLoggingAndCancel:
    case sehPublicLoggingAndContinue:
        if (TxomLogItems* log = PublicLog()) log->LogText(title, message, 0);
        break;
    default:
        break;
    }
    return cancel;
}

void TxomThreadService::DoQueueHandled(TxomThreadDataObjects* queue) {
    // A handler takes over the end of the queue, including what happens to its error log.
    if (OnQueueHandled) {
        OnQueueHandled(this, queue);
        return;
    }
    if (!queue->ErrorLog()->HasContent()) return;
    // Under these policies DoError deals with each failure as it happens, so no summary is sent at
    // the end.
    if (FErrorHandling == sehRaiseAndCancel || FErrorHandling == sehRaiseAndContinue) return;
    Owned<TcvElement> payload(Create<TcvElement>(nullptr));
    payload->SetData(queue);
    FNotifier->Broadcast(this, "QueueHandledWithErrors", payload.get());
    queue->ErrorLog()->Clear();
}

// Call it once for each element that enters the queue, since it adds one to Total. StartElement
// and LoadFromStream both do so.
void TxomThreadService::UpdateProgress(TxomThreadDataObjects* queue) {
    if (!FShowProgress || !queue->ShowProgress()) return;
    EnsureRequestReceiver();
    std::string text = TranslateText("unknown service progress item");
    {
        TServiceGuard guard(this);
        for (auto& [name, candidate] : FQueues)
            if (candidate == queue) text = name;
    }
    const int remaining = queue->QueueSize();
    if (FShowProgressCounter && remaining > 0) text += " " + Format("(%d)", {remaining});
    TxomProgressController* controller = ProgressController();
    // A new progress item starts its count at 0, and IncTotal makes it 1 for the element just
    // queued. If two more follow and one is finished, Total is 3 with 2 left, which reports 33.3
    // percent.
    if (!controller->ProgressItemExists(queue->GUID())) {
        controller->CreateProgressItem(queue->GUID(), FTitle, text, true, FCanPause, FCanCancel, true, true);
        queue->SetTotal(0);
    } else if (FShowProgressCounter) {
        controller->UpdateProgressText(queue->GUID(), text);
    }
    queue->IncTotal();
    UpdateQueueProgress(queue);
}

void TxomThreadService::UpdateQueueProgress(TxomThreadDataObjects* queue) {
    if (!FShowProgress) return;
    const float percentage = queue->GetProgress();
    // GetProgress returns -1.0 when there is nothing new to report, which keeps calls to the
    // controller down.
    if (percentage >= 0.0f) ProgressController()->UpdateProgress(queue->GUID(), percentage);
}

void TxomThreadService::SetListenToRequests(bool value) {
    if (value == FShowProgress) return;
    // The flag is set before the receiver is renewed because EnsureRequestReceiver reads it: with
    // false the old receiver goes and no new one is made.
    FShowProgress = value;
    FreeAndNil(FRequestReceiver);
    EnsureRequestReceiver();
}

void TxomThreadService::EnsureRequestReceiver() {
    if (FRequestReceiver || !FShowProgress) return;
    // Receivers are registered on the main thread, where the controller delivers.
    RunOnMainThread([this] {
        // Checked again because another thread may have had the receiver made, or progress
        // switched off, before this call got its turn on the main thread.
        if (FRequestReceiver || !FShowProgress) return;
        FRequestReceiver = ProgressController()->CreateReceiver();
        FRequestReceiver->SetOnNotification(
            [this](TObject* sender, const std::string& command, TcvElement* data) {
                HandleExternalRequest(sender, command, data);
            });
    });
}

void TxomThreadService::HandleExternalRequest(TObject* /*sender*/, const std::string& command,
                                              TcvElement* data) {
    // Handling a request can cause new notifications. The flag stops them from being handled
    // inside the first one.
    if (FHandlingRequest || !data) return;
    // The producers' own calls come back marked as external; only the user's buttons count.
    TcvElement* external = data->FindProp("ExternalRequest");
    if (external && external->Value().AsBoolean()) return;
    // Only the items of this service's queues: another producer's buttons are none of its business.
    TxomThreadDataObjects* queue = FindQueueByID(VarToStr(data->GetProp("ID")));
    if (!queue) return;
    // CancelQueue reads this flag too, and then does not close an item that the user is closing
    // already. It has to be reset after an exception as well, or later requests would be ignored.
    FHandlingRequest = true;
    try {
        if (AnsiSameText(command, "closeProgressItem")) {
            CancelQueue(queue);
        } else if (AnsiSameText(command, "pauseProgressItem") ||
                   AnsiSameText(command, "resumeProgressItem")) {
            // Both commands switch to the opposite state: what happens depends on FPaused and not
            // on which command came.
            SetPaused(!FPaused);
        }
    } catch (...) {
        FHandlingRequest = false;
        throw;
    }
    FHandlingRequest = false;
}

// --- control ------------------------------------------------------------------------------------

void TxomThreadService::CancelQueue(TxomThreadDataObjects* queue) {
    if (!queue) return;
    {
        // The list stays locked from the marking to the clearing, so no worker can take an element
        // that has already been reported as cancelled.
        TXOMListLock queueGuard(queue);
        // Running elements are just marked. Their handlers may test Cancelled to stop early, and
        // the workers still finish and free them.
        for (TxomThreadDataObject* element : queue->RunningElements())
            element->SetCancelled(true);
        for (int i = 0; i < queue->Count(); ++i)
            DoElementCancelled(queue->Items(i));
        // Also forgets the running elements, so when they end, RemoveRunning finds nothing and the
        // count does not drop twice.
        queue->Clear();
    }
    if (FShowProgress && queue->ShowProgress() && !FHandlingRequest)
        ProgressController()->CloseProgress(queue->GUID());
    DoQueueCleared(queue);
    UpdateQueueProgress(queue);
}

// With an element its whole queue is cancelled, with null all queues are. Pending elements are
// left alone in both cases.
void TxomThreadService::CancelElements(TxomThreadDataObject* element) {
    if (element) {
        CancelQueue(element->Queue());
        return;
    }
    TServiceGuard guard(this);
    for (auto& [name, queue] : FQueues)
        CancelQueue(queue);
}

void TxomThreadService::Clear() {
    CancelElements(nullptr);
}

void TxomThreadService::Pause() {
    if (FPaused || !FCanPause) return;
    {
        TServiceGuard guard(this);
        for (int i = 0; i < FThreadItems->Count(); ++i)
            if (TxomThreadItemThread* thread = FThreadItems->Items(i)->Thread())
                if (!thread->Suspended()) thread->Suspend();
        // Set under the same lock that StartElement holds when it passes FPaused to Execute, so a
        // slot started at this moment is either suspended by the loop or started as paused.
        FPaused = true;
    }
    SendPauseState(true);
    DoPauseChanged();
}

// Does not ask whether the service is paused: a repeated call goes through the threads again and
// sends the state once more.
void TxomThreadService::Resume() {
    if (!FCanPause) return;
    {
        TServiceGuard guard(this);
        for (int i = 0; i < FThreadItems->Count(); ++i)
            if (TxomThreadItemThread* thread = FThreadItems->Items(i)->Thread())
                if (thread->Suspended()) thread->Resume();
        FPaused = false;
    }
    SendPauseState(false);
    DoPauseChanged();
}

void TxomThreadService::SendPauseState(bool paused) {
    if (!FShowProgress) return;
    // The GUIDs are collected under the lock and used after it is left, so the controller is not
    // called with the lock held and a queue freed meanwhile does no harm.
    std::vector<std::string> ids;
    {
        TServiceGuard guard(this);
        for (auto& [name, queue] : FQueues)
            if (queue->ShowProgress()) ids.push_back(queue->GUID());
    }
    for (const std::string& id : ids)
        paused ? ProgressController()->PauseProgress(id) : ProgressController()->ResumeProgress(id);
}

void TxomThreadService::Stall() {
    // Also while the program ends: an owner stalls its workers before it frees what they use.
    if (FStalled) return;
    // The flag goes up before the wait, so no new element is drawn while those in hand finish. A
    // handler must not call this, because its own worker's element would keep the loop waiting.
    // The lock is taken anew in each round, which lets the workers get on.
    FStalling = true;
    // A paused worker waits between elements with none in hand: it does not keep the stall from ending.
    while (WorkerHasElement())
        PumpOrSleep(30);
    FStalled = true;
}

void TxomThreadService::Unstall() {
    // Both flags are cleared before slots are set going, since a worker that asks while FStalling
    // is set gets nothing.
    FStalled = false;
    FStalling = false;
    TServiceGuard guard(this);
    for (int i = 0; i < FThreadItems->Count(); ++i)
        if (TxomThreadItem* item = FThreadItems->Items(i); !item->IsRunning()) item->Execute(FPaused);
}

void TxomThreadService::SetStalled(bool value) {
    if (value == FStalled) return;
    value ? Stall() : Unstall();
}

void TxomThreadService::SetThreadCount(int count) {
    TServiceGuard guard(this);
    // Shrinks from the end. A slot without a thread can be freed at once; one with a thread is
    // kept until the service is destroyed.
    while (FThreadItems->Count() > count) {
        TxomThreadItem* item = FThreadItems->Items(FThreadItems->Count() - 1);
        if (item->Thread()) {
            // Its thread may still read the slot: the slot leaves the list and goes with the service.
            item->Detach();
            item->SetCollection(nullptr);
            FRetiredItems.push_back(item);
        } else {
            item->Free();
        }
    }
    // New slots take over the current settings. They are not set going here but by the next
    // StartElement or Unstall.
    while (FThreadItems->Count() < count) {
        TxomThreadItem* item = TxomThreadItem::CreateForService(FThreadItems, this);
        item->SetUseCoInitialize(FUseCoInitialize);
        item->SetPriority(FThreadPriority);
    }
}

void TxomThreadService::SetThreadPriority(TThreadPriority value) {
    TServiceGuard guard(this);
    // Kept for slots that are made later as well as passed to the present ones.
    FThreadPriority = value;
    for (int i = 0; i < FThreadItems->Count(); ++i)
        FThreadItems->Items(i)->SetPriority(value);
}

void TxomThreadService::SetUseCoInitialize(bool value) {
    TServiceGuard guard(this);
    FUseCoInitialize = value;
    for (int i = 0; i < FThreadItems->Count(); ++i)
        FThreadItems->Items(i)->SetUseCoInitialize(value);
}

// --- persistence --------------------------------------------------------------------------------

void TxomThreadService::SaveToStream(TStream* stream) {
    // The stall lets running elements finish first, so what is written is the waiting work;
    // pending elements are not included. A service that the caller had stalled stays stalled
    // afterwards.
    const bool wasStalled = FStalled;
    if (!wasStalled) Stall();
    try {
        TServiceGuard guard(this);
        // Names are ended by CR LF, so a name that contains one would be read back as two. For a
        // single queue "AB" the block has 1 + 2 + 2 = 5 units, which gives a length of 10 bytes.
        std::u16string names = u"\uFEFF";
        for (auto& [name, queue] : FQueues)
            names += Utf8ToUtf16(name) + u"\r\n";
        WriteQueueLength(stream, static_cast<int32_t>(names.size() * 2));
        for (char16_t unit : names) {
            // Writes the low byte first whatever the machine's own order is, to match how
            // ReadQueueNames joins the bytes.
            const uint8_t bytes[2] = {static_cast<uint8_t>(unit & 0xFF), static_cast<uint8_t>(unit >> 8)};
            stream->WriteBuffer(bytes, 2);
        }
        for (auto& [name, queue] : FQueues) {
            // The length stands before the data, so the queue is written to memory first to learn
            // its size.
            TMemoryStream queueStream;
            {
                TXOMListLock queueGuard(queue);
                queue->SaveToStream(&queueStream);
            }
            WriteQueueLength(stream, static_cast<int32_t>(queueStream.Size()));
            queueStream.SetPosition(0);
            if (queueStream.Size() > 0) stream->CopyFrom(&queueStream, queueStream.Size());
        }
    } catch (...) {
        if (!wasStalled) Unstall();
        throw;
    }
    if (!wasStalled) Unstall();
}

void TxomThreadService::ReadQueueNames(TStream* stream, std::vector<std::string>& names) {
    const int32_t length = ReadQueueLength(stream);
    if (length <= 0) return;
    std::string bytes(static_cast<size_t>(length), '\0');
    stream->ReadBuffer(bytes.data(), length);
    std::u16string text;
    size_t i = 0;
    // The byte order mark is skipped when present but not required.
    if (bytes.size() >= 2 && static_cast<uint8_t>(bytes[0]) == 0xFF && static_cast<uint8_t>(bytes[1]) == 0xFE)
        i = 2;
    // Joins two bytes into one unit, low byte first: 0x41 and 0x00 give "A". A single byte left
    // over at the end is ignored.
    for (; i + 1 < bytes.size(); i += 2)
        text +=
            static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8));
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(u"\r\n", start);
        // Accepts a last name without a line end. An empty line still gives an empty name, which
        // keeps the names in step with the queue blocks that follow.
        if (end == std::u16string::npos) end = text.size();
        names.push_back(Utf16ToUtf8(text.substr(start, end - start)));
        start = end + 2;
    }
}

void TxomThreadService::LoadFromStream(TStream* stream) {
    const bool wasStalled = FStalled;
    if (!wasStalled) Stall();
    try {
        // What was queued before is dropped, not merged. The stall above makes it possible to free
        // the queues, as no worker holds an element.
        Clear();
        FreeQueues();
        // With four bytes or fewer left there is nothing to read, and the service ends up without
        // queues.
        if (stream->Size() - stream->Position() > 4) {
            std::vector<std::string> names;
            ReadQueueNames(stream, names);
            for (const std::string& name : names) {
                TxomThreadDataObjects* queue = GetQueue(name, true);
                const int32_t length = ReadQueueLength(stream);
                TMemoryStream queueStream;
                // Each queue reads from a copy of its own block, so it cannot run on into the
                // block of the next queue.
                if (length > 0) queueStream.CopyFrom(stream, length);
                queueStream.SetPosition(0);
                TXOMListLock queueGuard(queue);
                if (length > 0) queue->LoadFromStream(&queueStream);
                for (int i = 0; i < queue->Count(); ++i) {
                    // Neither link is part of the stream. Without the queue link a worker's
                    // RemoveRunning would return at once, and the element would stay in the
                    // running list.
                    queue->Items(i)->SetService(this);
                    queue->Items(i)->SetQueue(queue);
                    if (FShowProgress && queue->ShowProgress()) UpdateProgress(queue);
                }
            }
        }
    } catch (...) {
        if (!wasStalled) Unstall();
        throw;
    }
    // Sets the slots going on the loaded work. If the caller had stalled the service, the work
    // waits for the caller's own Unstall.
    if (!wasStalled) Unstall();
}

void TxomThreadService::SaveToFile(const std::string& fileName) {
    const std::string folder = WideExtractFilePath(fileName);
    // A bare file name has no folder to make. While the program ends, a folder that cannot be made
    // is not reported here, and opening the file decides.
    if (!folder.empty() && !WideForceDirectories(folder) && !ApplicationTerminating())
        throw Exception(Format(TranslateText("can not create folder %s"), {folder}));
    Owned<TTntFileStream> file(
        Create<TTntFileStream>(fileName, static_cast<uint16_t>(fmCreate | fmShareDenyWrite)));
    SaveToStream(file.get());
}

void TxomThreadService::LoadFromFile(const std::string& fileName) {
    // Without a file the present queues stay as they are, while loading a file replaces them.
    if (!WideFileExists(fileName)) return;
    Owned<TTntFileStream> file(
        Create<TTntFileStream>(fileName, static_cast<uint16_t>(fmOpenRead | fmShareDenyNone)));
    LoadFromStream(file.get());
}

// --- the general services -----------------------------------------------------------------------

namespace {

std::mutex gGeneralLock;
TxomThreadService* gGeneralServices = nullptr;

} // namespace

ZF_IMPLEMENT_CLASS(TxomServicesList)

TxomServicesList* ServicesList() {
    // Never freed: services that outlive static destruction still find it.
    static TxomServicesList* list = Create<TxomServicesList>();
    return list;
}

int GeneralServicesThreadCount(int processors) {
    // Twice the processors less two, kept between 2 and 32: one processor gives 0 and so 2, eight
    // give 14, twenty give 38 and so 32.
    const int count = processors * 2 - 2;
    return count < 2 ? 2 : (count > 32 ? 32 : count);
}

TxomThreadService* PublicThreadService() {
    // Held through the whole set-up, so two first callers do not make two services and neither
    // gets one that is half configured.
    std::lock_guard<std::mutex> guard(gGeneralLock);
    if (!gGeneralServices) {
        gGeneralServices = Create<TxomThreadService>(nullptr);
        gGeneralServices->SetUseCoInitialize(true);
        gGeneralServices->SetCanCancel(true);
        gGeneralServices->SetSynchronized(false);
        gGeneralServices->SetListenToRequests(true);
        gGeneralServices->SetMaxThreads(
            GeneralServicesThreadCount(static_cast<int>(TThread::ProcessorCount())));
        gGeneralServices->SetTitle("General Services");
    }
    return gGeneralServices;
}

void DoneGeneralServices() {
    TxomThreadService* service = nullptr;
    {
        std::lock_guard<std::mutex> guard(gGeneralLock);
        // The pointer is taken under the lock, but the service is freed outside it. Freeing waits
        // for the workers, and one that calls PublicThreadService would otherwise block on the
        // lock for good. Such a call after the swap makes a new service.
        std::swap(service, gGeneralServices);
    }
    if (service) service->Free();
}

} // namespace zf
