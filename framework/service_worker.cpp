/*
 * Takes elements from a service's queue and runs each through a handler of the class the element
 * names. A slot (TxomThreadItem) fetches an element and starts a thread for it; the thread obtains
 * a handler, executes it, and calls the slot's Finish or Error, which settles the element and puts
 * the next one in the thread's hands until none is left. A slot can also work on the caller's
 * thread, with ExecuteHere followed by FinishHere or ErrorHere. Slot, thread and service refer to
 * each other through pointers that Detach or a destructor may clear, so they are read afresh and
 * tested at each step.
 */
#include "framework/service_worker.h"

#include <mutex>

#include "framework/element_tree.h"
#include "framework/notifier.h"
#include "framework/thread_data_object.h"
#include "framework/thread_service.h"
#include "framework/trace.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TxomThreadItemHandler)
ZF_IMPLEMENT_CLASS(TxomThreadHandlerCache)
ZF_IMPLEMENT_CLASS(TxomThreadItemThread)
ZF_IMPLEMENT_CLASS(TxomThreadItem)
ZF_IMPLEMENT_CLASS(TxomThreadItems)

namespace {

constexpr const char* WorkerChannel = "xomThreadService";

// The text is made only when tracing is on: handlers are entered and left for every element.
template <class TText>
void TraceWorker(TText&& text) {
    if (IsDebugging()) DebugLog(WorkerChannel, text(), 0);
}

std::once_flag gCachesOnce;
TxomThreadHandlerCache* gGlobalHandlers = nullptr;
TxomThreadHandlerCache* gIdleHandlers = nullptr;

void MakeCaches() {
    // Kept for the life of the process: worker threads may still put handlers back while statics go.
    std::call_once(gCachesOnce, [] {
        gGlobalHandlers = Create<TxomThreadHandlerCache>();
        gIdleHandlers = Create<TxomThreadHandlerCache>();
    });
}

// Frees an element taken from a queue that no slot will finish: off the running list first, under the
// queue's lock, since the service walks that list while it goes, and its queues outlive every worker.
void DropElement(TxomThreadDataObject* element) {
    if (TxomThreadDataObjects* queue = element->Queue()) queue->RemoveRunning(element);
    element->Free();
}

} // namespace

// Both getters run MakeCaches first, so either may be the first one called, from any thread.
TxomThreadHandlerCache* GlobalHandlers() {
    MakeCaches();
    return gGlobalHandlers;
}

TxomThreadHandlerCache* IdleHandlers() {
    MakeCaches();
    return gIdleHandlers;
}

// --- TxomThreadItemHandler ----------------------------------------------------------------------

TxomThreadItemHandler::TxomThreadItemHandler() : FThreadID(GetCurrentThreadID()) {}

TxomThreadItemHandler::~TxomThreadItemHandler() {
    TraceWorker([&] { return "Destroy Service Handler: " + ClassName(); });
}

void TxomThreadItemHandler::AfterConstruction() {
    inherited::AfterConstruction();
    TraceWorker([&] { return "Created Service Handler: " + ClassName(); });
    RegisterClass(ClassType());
}

void TxomThreadItemHandler::Execute(TxomThreadDataObject*) {
    TraceWorker([&] { return "Execute Service Handler: " + ClassName(); });
}

void TxomThreadItemHandler::Finished(TxomThreadDataObject*) {
    TraceWorker([&] { return "Finished Service Handler: " + ClassName(); });
}

void TxomThreadItemHandler::CustomNotify(const std::string& command, TcvElement* element) {
    TraceWorker([&] { return "CustomNotify Service Handler: " + ClassName() + "; " + command; });
    if (FThread)
        if (TxomThreadItem* item = FThread->Item()) item->Notify(command, element);
}

// The wrapping element lives only until this call returns; a receiver that needs obj later must
// keep obj itself and not the element.
void TxomThreadItemHandler::CustomNotifyData(const std::string& command, TObject* obj) {
    Owned<TcvElement> element(Create<TcvElement>(nullptr));
    element->SetData(obj);
    CustomNotify(command, element.get());
}

void TxomThreadItemHandler::Synchronize(std::function<void()> method) {
    if (FThread) FThread->Synchronize(std::move(method));
}

// A handler has one of two carriers: ExecuteHere gives it a slot, DoExecute gives it a thread. The
// report goes through whichever is set.
void TxomThreadItemHandler::Error(const std::string& message) {
    if (FSlot) FSlot->ReportHere(message);
    if (!FThread) return;
    if (TxomThreadItem* item = FThread->Item()) {
        // The element returned is the thread's next one; the work loop takes it once Execute returns.
        item->Error(message);
    }
}

// --- TxomThreadHandlerCache ---------------------------------------------------------------------

TxomThreadItemHandler* TxomThreadHandlerCache::FindHandler(TxomThreadHandlerCache* cache, TClass handlerClass,
                                                           TThreadID threadId, bool remove) {
    // Finding and removing happen under one lock, so two workers cannot walk off with the same
    // idle handler.
    cache->Lock();
    TxomThreadItemHandler* found = nullptr;
    for (int i = 0; i < cache->Count(); ++i) {
        auto* handler = static_cast<TxomThreadItemHandler*>(cache->Items(i));
        // The class must match exactly, a derived class does not count. A threadId of 0 accepts a
        // handler made on any thread.
        if (handler->ClassType() == handlerClass && (threadId == 0 || handler->ThreadID() == threadId)) {
            found = handler;
            if (remove) cache->Delete(i);
            break;
        }
    }
    cache->Unlock();
    return found;
}

// True only when the handler was still in the cache; false tells the caller that another thread
// has taken it in the meantime.
bool TxomThreadHandlerCache::TakeHandler(TxomThreadHandlerCache* cache, TxomThreadItemHandler* handler) {
    cache->Lock();
    const int index = cache->IndexOf(handler);
    if (index >= 0) cache->Delete(index);
    cache->Unlock();
    return index >= 0;
}

void TxomThreadHandlerCache::FreeHandlers(TxomThreadHandlerCache* cache) {
    cache->Lock();
    for (int i = 0; i < cache->Count(); ++i)
        static_cast<TxomThreadItemHandler*>(cache->Items(i))->Free();
    cache->Clear();
    cache->Unlock();
}

// --- TxomThreadItemThread -----------------------------------------------------------------------

TxomThreadItemThread::TxomThreadItemThread(TxomThreadItem* item, TxomThreadDataObject* element,
                                           std::shared_ptr<std::atomic<int>> liveCount)
    : TxomThread(true), FElement(element), FItem(item), FLocalCache(Create<TxomThreadHandlerCache>()),
      FLiveCount(std::move(liveCount)) {
    // Workers start and end with the work: a parked system thread is cheaper than a new one each time.
    SetPooled(true);
    // Counted from construction, not from the start of the thread, so a worker made suspended
    // counts as live too.
    ++*FLiveCount;
}

TxomThreadItemThread::~TxomThreadItemThread() {
    // Only an uncached handler is freed directly. Local ones go with FLocalCache below, and global
    // ones stay for other workers.
    if (FHandler && FHandler->Cached() == tihcNone) FHandler->Free();
    TxomThreadHandlerCache::FreeHandlers(FLocalCache);
    FLocalCache->Free();
    // An element left over (the slot was detached meanwhile) goes with the thread.
    if (TxomThreadDataObject* element = FElement.exchange(nullptr)) DropElement(element);
    // Last: the service may be freed as soon as the count reaches 0.
    --*FLiveCount;
}

// Tries the handler of the previous element, then this thread's own cache, then the idle global
// handlers, and creates one last. The previous handler, if global, was put on the idle list by
// ReleaseHandler while FHandler kept pointing at it, so it may be used again only if it can be
// taken off that list; otherwise another worker has it.
TxomThreadItemHandler* TxomThreadItemThread::ObtainHandler(TClass handlerClass) {
    if (FHandler && FHandler->ClassType() == handlerClass &&
        (FHandler->Cached() != tihcGlobal || TxomThreadHandlerCache::TakeHandler(IdleHandlers(), FHandler)))
        return FHandler;
    TxomThreadItemHandler* handler =
        TxomThreadHandlerCache::FindHandler(FLocalCache, handlerClass, GetCurrentThreadID(), false);
    // Removed from the idle list while in use, which keeps a global handler with one worker at a
    // time.
    if (!handler) handler = TxomThreadHandlerCache::FindHandler(IdleHandlers(), handlerClass, 0, true);
    if (!handler && handlerClass) {
        handler = As<TxomThreadItemHandler>(CreateInstance(handlerClass));
        if (handler->Cached() == tihcLocal) FLocalCache->Add(handler);
        // GlobalHandlers lists the global handlers made here, IdleHandlers just those free for
        // use. A new one is busy at once, so it enters the idle list only through ReleaseHandler.
        if (handler->Cached() == tihcGlobal) GlobalHandlers()->Add(handler);
        if (TxomThreadItem* item = Item()) item->HandlerCreated(handler);
    }
    return handler;
}

// Depends on the caching kind: an uncached handler is freed, a global one becomes available to
// other workers, and a local one simply stays in FHandler and FLocalCache for the next element of
// its class.
void TxomThreadItemThread::ReleaseHandler() {
    if (!FHandler) return;
    if (FHandler->Cached() == tihcNone) {
        FHandler->Free();
        FHandler = nullptr;
    } else if (FHandler->Cached() == tihcGlobal) {
        IdleHandlers()->Add(FHandler);
    }
}

void TxomThreadItemThread::DoExecute() {
    TxomThreadItem* slot = Item();
    // Decided once and remembered, because the slot may be detached before the end, and DoneCOM
    // must still match InitCOM.
    const bool com = slot && slot->UseCoInitialize();
    if (com) {
        SetUseCoInitialize(true);
        InitCOM();
    }
    // Finish and Error refill FElement, so one thread works through many elements. It leaves the
    // loop when the queue gives none or the thread is terminated.
    while (!IsTerminated() && FElement.load()) {
        TxomThreadDataObject* element = FElement.load();
        // Tells whether FHandler belongs to this element. If ObtainHandler fails, FHandler is
        // still the previous handler, already released; releasing it again would put a global one
        // on the idle list twice.
        bool obtained = false;
        try {
            try {
                TxomThreadItemHandler* handler = ObtainHandler(element->HandlerClass());
                if (!handler) throw Exception("No handler for the element");
                if (handler != FHandler && FHandler && FHandler->Cached() == tihcNone) FHandler->Free();
                FHandler = handler;
                obtained = true;
                handler->SetThread(this);
                handler->SetService(element->Service());
                // Error raises this count when it reports an element. If it was 3 before Execute
                // and is 4 after, the element has been reported and freed, and neither Finished
                // nor Finish may run for it.
                const int reports = FReports.load();
                try {
                    handler->Execute(element);
                } catch (Exception& e) {
                    // A failing Execute is only traced, and the element then goes on to Finished
                    // like a successful one. A handler that wants the failure reported must call
                    // Error.
                    TraceWorker([&] {
                        return "Exception in Execute for " + handler->ClassName() + "  " + e.Message();
                    });
                }
                if (FReports.load() != reports) {
                    // The handler reported the element through Error: its next element is already set.
                } else if (TxomThreadItem* item = Item()) {
                    // Before Finish, which passes the element to the service; the handler must not
                    // touch it afterwards.
                    handler->Finished(element);
                    FElement.store(item->Finish());
                } else {
                    // Cleared before the drop, so the cleanup after the loop and the destructor do
                    // not find the element and free it again.
                    FElement.store(nullptr);
                    DropElement(element);
                }
            } catch (...) {
                if (obtained) ReleaseHandler();
                throw;
            }
            ReleaseHandler();
        } catch (Exception& e) {
            if (TxomThreadItem* item = Item()) {
                // Reached by failures outside Execute, such as a missing handler or a failing
                // Finished. With a help context of 0 the text reads: No handler for the element
                // (0).
                FElement.store(item->Error(e.Message() + " (" + std::to_string(e.HelpContext()) + ")"));
            } else {
                if (TxomThreadDataObject* left = FElement.exchange(nullptr)) DropElement(left);
            }
        }
    }
    // Ended by termination with an element in hand: it leaves its queue's running list and goes with the
    // thread; the slot becomes idle unless it already has another thread.
    if (TxomThreadDataObject* left = FElement.exchange(nullptr)) DropElement(left);
    if (TxomThreadItem* item = Item()) item->ThreadEnded(this);
    if (com) DoneCOM();
}

// --- TxomThreadItem -----------------------------------------------------------------------------

TxomThreadItem::TxomThreadItem(TCollection* collection) : TXOMObject(collection) {}

TxomThreadItem::~TxomThreadItem() {
    // The thread may outlive its slot. Once its item is cleared it stops calling back and drops
    // the element it holds by itself.
    if (TxomThreadItemThread* thread = FThread.load()) thread->SetItem(nullptr);
    if (TxomThreadService* service = FService.load()) service->ForgetOutsideItem(this);
    if (TxomThreadDataObject* element = FCurrent.exchange(nullptr)) DropElement(element);
}

TxomThreadItem* TxomThreadItem::CreateForService(TCollection* collection, TxomThreadService* service) {
    auto* item = Create<TxomThreadItem>(collection);
    item->FService = service;
    item->FNotifier = service->Notifier();
    // Asked after FService is set, since ServiceSlot compares the collection with that service's
    // own list. A slot outside that list is made known to the service separately, and the
    // destructor takes it off again.
    if (!item->ServiceSlot()) service->AddOutsideItem(item);
    return item;
}

bool TxomThreadItem::ServiceSlot() const {
    TxomThreadService* service = FService.load();
    auto* list = dynamic_cast<TxomThreadItems*>(Collection());
    return service && list && list == service->ThreadItems();
}

// Busy means having a thread, even one not yet started, or holding an element for work without a
// thread. While the application terminates the answer is false whatever the slot holds.
bool TxomThreadItem::IsRunning() const {
    return !ApplicationTerminating() && FService.load() && (FThread.load() || FCurrent.load());
}

bool TxomThreadItem::Execute(bool startSuspended) {
    TxomThreadService* service = FService.load();
    if (!service || !FNotifier.load() || IsRunning()) return false;
    // Fetched before a thread is made, so an empty queue costs no thread and answers false.
    TxomThreadDataObject* element = service->GetNextElement();
    if (!element) return false;
    StartThread(element, startSuspended);
    return true;
}

void TxomThreadItem::StartThread(TxomThreadDataObject* element, bool suspended) {
    TxomThreadService* service = FService.load();
    auto* thread = Create<TxomThreadItemThread>(this, element, service->LiveThreads());
    thread->SetCaption(service->Title());
    // The thread frees itself at its end, so FThread is a borrowed pointer that must be cleared
    // before then; NextOrIdle and ThreadEnded do that.
    thread->SetFreeOnTerminate(true);
    thread->SetPriority(FPriority);
    // Stored before Start, because the worker calls back into the slot, and Finish and Error look
    // the thread up here.
    FThread.store(thread);
    if (!suspended) thread->Start();
}

// Common end of Finish and Error: returns the worker's next element, or marks the slot idle by
// clearing FThread and returns null, which ends the work loop.
TxomThreadDataObject* TxomThreadItem::NextOrIdle() {
    TxomThreadItemThread* thread = FThread.load();
    // The pause point: a paused service holds its workers here, between two elements, with none in hand.
    if (thread && thread->ThreadID() == GetCurrentThreadID() && thread->Sleep(0)) {
        ThreadEnded(thread);
        return nullptr;
    }
    TxomThreadService* service = FService.load();
    if (!service) {
        FThread.store(nullptr);
        return nullptr;
    }
    service->Lock();
    TxomThreadDataObject* next = nullptr;
    try {
        next = service->GetNextElement();
    } catch (...) {
        // A failing fetch also leaves the slot idle, or it would count as running with a thread
        // that gets no more work.
        FThread.store(nullptr);
        service->Unlock();
        throw;
    }
    // Handed over under the lock, so that a Stall sees the element in the worker's hands.
    if (thread) thread->SetElement(next);
    // Cleared under the same lock that found the queue empty, so whoever holds the lock next sees
    // an idle slot and can start it again.
    if (!next) FThread.store(nullptr);
    service->Unlock();
    return next;
}

TxomThreadDataObject* TxomThreadItem::Finish() {
    TxomThreadService* service = FService.load();
    TxomThreadItemThread* thread = FThread.load();
    if (service && service->Synchronized() && thread) {
        // The worker waits here until the main thread has finished the element, and only then
        // fetches the next one.
        thread->Synchronize([this] { FinishCurrent(); });
    } else {
        FinishCurrent();
    }
    return NextOrIdle();
}

void TxomThreadItem::FinishCurrent() {
    TxomThreadService* service = FService.load();
    // Read again instead of passed in: under Synchronize this runs later and on another thread
    // than Finish.
    TxomThreadItemThread* thread = FThread.load();
    if (!service || !thread || !thread->Element()) return;
    // The element stays in the thread's hands until it is finished: a Stall waits for that.
    service->ElementFinished(thread->Element());
    thread->SetElement(nullptr);
}

TxomThreadDataObject* TxomThreadItem::Error(const std::string& message) {
    TxomThreadService* service = FService.load();
    TxomNotifier* notifier = FNotifier.load();
    TxomThreadItemThread* thread = FThread.load();
    if (service && notifier && thread) {
        // With no element in hand nothing is counted or broadcast, and the call only moves on to
        // the next element.
        if (TxomThreadDataObject* element = thread->Element()) {
            Owned<TcvElement> payload(Create<TcvElement>(nullptr));
            payload->SetProp("Text", Variant(message));
            payload->SetData(element);
            // The main thread handles the failure and frees the element; the worker waits for it.
            thread->CountReport();
            notifier->Broadcast(service, "ItemError", payload.get());
            // The element is gone after the broadcast, so the pointer must not stay where the
            // thread's cleanup would drop it again.
            thread->SetElement(nullptr);
        }
    }
    return NextOrIdle();
}

void TxomThreadItem::UpdatePosition(float position) {
    TxomNotifier* notifier = FNotifier.load();
    TxomThreadItemThread* thread = FThread.load();
    if (!notifier) return;
    Owned<TcvElement> payload(Create<TcvElement>(nullptr));
    payload->SetProp("Position", Variant(static_cast<double>(position)));
    // Serves both ways of working: the thread's element if there is a thread, else the one held by
    // ExecuteHere.
    payload->SetData(thread ? thread->Element() : FCurrent.load());
    notifier->Broadcast(FService.load(), "UpdatePosition", payload.get());
}

void TxomThreadItem::Notify(const std::string& command, TcvElement* element) {
    TxomThreadService* service = FService.load();
    if (!service) return;
    // A synchronized service is reached by a broadcast through the notifier, any other by a direct
    // call on the calling thread. The sender is the slot in both cases.
    if (service->Synchronized()) {
        if (TxomNotifier* notifier = FNotifier.load()) notifier->Broadcast(this, command, element);
    } else {
        service->DoNotification(this, command, element);
    }
}

void TxomThreadItem::HandlerCreated(TxomThreadItemHandler* handler) {
    if (TxomThreadService* service = FService.load()) service->AcceptsObject(handler);
}

void TxomThreadItem::ThreadEnded(TxomThreadItemThread* thread) {
    TxomThreadService* service = FService.load();
    if (service) service->Lock();
    TxomThreadItemThread* expected = thread;
    // Clears the slot only if it still belongs to this thread. If the slot has meanwhile started a
    // second thread, the late end of the first leaves that one in place.
    FThread.compare_exchange_strong(expected, nullptr);
    if (service) service->Unlock();
}

void TxomThreadItem::Detach() {
    if (TxomThreadDataObject* element = FCurrent.exchange(nullptr)) DropElement(element);
    // The exchange takes the thread out of the slot in one step. It loses its item before it is
    // told to terminate, so it no longer reports to a slot that is being cut off.
    if (TxomThreadItemThread* thread = FThread.exchange(nullptr)) {
        thread->SetItem(nullptr);
        thread->Terminate();
        // A thread made while the service was paused has not started: it starts only to end.
        if (thread->TThread::Suspended()) thread->Start();
    }
    // With notifier and service gone, Execute and ExecuteHere answer false, so a detached slot
    // takes no new work.
    FNotifier.store(nullptr);
    FService.store(nullptr);
}

// --- a slot without a worker thread ------------------------------------------------------------

TxomThreadDataObject* TxomThreadItem::TakeCurrent() {
    TxomThreadService* service = FService.load();
    TxomThreadDataObject* next = nullptr;
    if (service && FNotifier.load()) {
        service->Lock();
        try {
            next = service->GetNextElement();
        } catch (...) {
            service->Unlock();
            throw;
        }
        service->Unlock();
    }
    FCurrent.store(next);
    // Marks the new element as not yet worked, which lets ExecuteHere run it once.
    FCurrentWorked = false;
    return next;
}

// Works one element on the calling thread; false means there is none or the current one was
// already worked. With two queued, the first call works element 1, a repeated call answers false,
// FinishHere finishes 1 and takes 2, and the next call works 2.
bool TxomThreadItem::ExecuteHere() {
    if (!FService.load() || !FNotifier.load()) return false;
    TxomThreadDataObject* element = FCurrent.load();
    if (element && FCurrentWorked) return false;
    if (!element) element = TakeCurrent();
    if (!element) return false;
    FCurrentWorked = true;
    TClass handlerClass = element->HandlerClass();
    if (!handlerClass) {
        ReportHere("No handler for the element");
        // True although no handler ran: the element was used up, and false would look like an
        // empty queue.
        return true;
    }
    // Made for this one element and freed on return, whatever its caching kind; the handler caches
    // are used by worker threads only.
    Owned<TxomThreadItemHandler> handler(As<TxomThreadItemHandler>(CreateInstance(handlerClass)));
    handler->SetService(element->Service());
    handler->SetSlot(this);
    // As on a worker: a failing Execute is traced, and the element is finished all the same, unless the
    // handler reported it (and so freed it) meanwhile.
    try {
        handler->Execute(element);
    } catch (Exception& e) {
        TraceWorker([&] { return "Exception in Execute for " + handler->ClassName() + "  " + e.Message(); });
    }
    // Compares addresses without touching the element, which is already freed if the handler
    // reported it.
    if (FCurrent.load() == element) handler->Finished(element);
    return true;
}

TxomThreadDataObject* TxomThreadItem::FinishHere() {
    TxomThreadService* service = FService.load();
    TxomThreadDataObject* element = FCurrent.load();
    if (service && element) {
        auto finish = [&] {
            // Cleared first, so that a Detach made while the service finishes the element does not
            // drop it a second time.
            FCurrent.store(nullptr);
            service->ElementFinished(element);
        };
        if (service->Synchronized() && !IsMainThread())
            TThread::Synchronize(nullptr, finish);
        else
            finish();
    }
    return TakeCurrent();
}

// Leaves the slot empty without fetching; ErrorHere adds the fetch. A handler's Error uses this
// form, so the next element waits for the next ExecuteHere.
void TxomThreadItem::ReportHere(const std::string& message) {
    TxomThreadService* service = FService.load();
    TxomNotifier* notifier = FNotifier.load();
    if (TxomThreadDataObject* element = FCurrent.load(); service && notifier && element) {
        Owned<TcvElement> payload(Create<TcvElement>(nullptr));
        payload->SetProp("Text", Variant(message));
        payload->SetData(element);
        // The service handles the failure and frees the element before the broadcast returns.
        FCurrent.store(nullptr);
        notifier->Broadcast(service, "ItemError", payload.get());
    }
}

TxomThreadDataObject* TxomThreadItem::ErrorHere(const std::string& message) {
    ReportHere(message);
    return TakeCurrent();
}

// --- TxomThreadItems ----------------------------------------------------------------------------

TxomThreadItems::TxomThreadItems(TxomThreadService* service)
    : TXOMClass(TxomThreadItem::StaticClass()), FService(service) {
    SetUseLocking(true);
}

TxomThreadItem* TxomThreadItems::Items(int index) const {
    return static_cast<TxomThreadItem*>(TXOMClass::Items(index));
}

int TxomThreadItems::RunningCount() const {
    // Taking the lock changes the list, hence the cast in a const method. The count is a snapshot:
    // workers may go idle as soon as the lock is released.
    TXOMListLock guard(const_cast<TxomThreadItems*>(this));
    int count = 0;
    for (int i = Count() - 1; i >= 0; --i)
        if (Items(i)->IsRunning()) ++count;
    return count;
}

bool TxomThreadItems::IsRunning() const {
    TXOMListLock guard(const_cast<TxomThreadItems*>(this));
    for (int i = Count() - 1; i >= 0; --i)
        if (Items(i)->IsRunning()) return true;
    return false;
}

} // namespace zf
