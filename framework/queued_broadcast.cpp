/*
 * Packs a broadcast into a self-contained element on the calling thread and replays it from a
 * worker thread. QueueBroadcast appends the item to FItems; the worker loops through Take, Execute
 * and Finished, so one item is in hand at a time. FLock guards the item list and the state of the
 * current item, and the one condition variable FChanged announces changes to the worker, to a
 * running delay and to threads waiting in CancelBroadcastsFor. Two global queues sit behind
 * gQueuesLock; they must be made by InitAsyncBroadcastQueues before anything can be queued through
 * the free functions.
 */
#include "framework/queued_broadcast.h"

#include <chrono>
#include <cstdint>
#include <utility>
#include <vector>

#include "framework/element_tree.h"
#include "framework/notifier.h"
#include "framework/notifier_public.h"
#include "framework/notifier_service.h"
#include "framework/trace.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TxomAsyncBroadcastHandler)
ZF_IMPLEMENT_CLASS(TxomAsyncBroadcastService)

// The queue's one worker thread.
class TxomAsyncBroadcastWorker : public TxomThread {
    ZF_CLASS(TxomAsyncBroadcastWorker, TxomThread)
public:
    explicit TxomAsyncBroadcastWorker(TxomAsyncBroadcastService* service = nullptr)
        : TxomThread(true), FService(service) {}
    void DoExecute() override;

protected:
    // The worker may be asleep on the service's FChanged, in Take or WaitDelay, where termination
    // alone would not be noticed. The base runs first, then Wake makes those waits test
    // IsTerminated again.
    void TerminatedSet() override {
        TxomThread::TerminatedSet();
        FService->Wake();
    }

private:
    // Not owned. The service outlives its worker, because BeforeDestruction waits for the thread
    // and frees it before the service goes.
    TxomAsyncBroadcastService* FService;
};

ZF_IMPLEMENT_CLASS(TxomAsyncBroadcastWorker)

namespace {

constexpr const char* BroadcastChannel = "uXOMNotifier";

// Stores an address as a 64-bit number; ReferenceOf turns it back. Nothing tracks the object
// behind it, so this is for plain values only, while objects go by handle.
Variant Reference(const void* pointer) {
    return Variant(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(pointer)));
}

void* ReferenceOf(const Variant& value) {
    if (VarIsEmpty(value) || VarIsNull(value)) return nullptr;
    return reinterpret_cast<void*>(static_cast<uintptr_t>(value.AsQWord()));
}

int64_t HandleOf(const Variant& value) {
    return VarIsEmpty(value) || VarIsNull(value) ? 0 : value.AsInt64();
}

const char* const SlotNames[] = {"Data1", "Data2", "Data3"};

// An object travels as its handle ("ObjectN" marks it), anything else as the number it is.
void CarrySlot(TcvElement* item, int slot, TcvElement* data) {
    // The slot index is zero-based but the names count from one: an object in slot 1 gives "Data2"
    // with its handle and "Object2" with True. For a plain value only "Data2" is written, and
    // RestoreSlot reads the absent "Object2" as "not an object". CarrySlot and RestoreSlot must
    // agree on these names.
    const std::string name = SlotNames[slot];
    void* value = !data ? nullptr : slot == 0 ? data->Data() : slot == 1 ? data->Data2() : data->Data3();
    if (data && data->DataIsObject(slot)) {
        item->AddProp(name, Variant(ObjectHandle(static_cast<TObject*>(value))));
        item->AddProp("Object" + std::to_string(slot + 1), Variant(true));
    } else {
        item->AddProp(name, Reference(value));
    }
}

// The slot's value on delivery: an object freed meanwhile arrives as nil.
void RestoreSlot(TcvElement* item, int slot, TcvElement* message) {
    const Variant value = item->GetProp(SlotNames[slot]);
    const Variant isObject = item->GetProp("Object" + std::to_string(slot + 1));
    if (!VarIsEmpty(isObject) && !VarIsNull(isObject) && isObject.AsBoolean()) {
        TObject* object = nullptr;
        try {
            object = ObjectFromHandle(HandleOf(value));
        } catch (const EInvalidCast&) {
            object = nullptr; // freed before the broadcast went out
        }
        slot == 0 ? message->SetData(object) : slot == 1 ? message->SetData2(object) : message->SetData3(object);
    } else {
        void* pointer = ReferenceOf(value);
        slot == 0 ? message->SetData(pointer) : slot == 1 ? message->SetData2(pointer) : message->SetData3(pointer);
    }
}

std::string TextOf(const Variant& value) {
    return VarIsEmpty(value) || VarIsNull(value) ? std::string() : value.AsString();
}

// Callers run this without holding FLock: freeing an item can run the destructors of owned
// objects, and one that queued a broadcast would block on that non-recursive mutex.
void FreeItems(std::vector<TcvElement*>& items) {
    for (TcvElement* item : items) {
        try {
            item->Free();
        } catch (...) {
            // An owned object that fails to go must not keep the others.
        }
    }
    items.clear();
}

} // namespace

// --- TxomAsyncBroadcastHandler ------------------------------------------------------------------

void TxomAsyncBroadcastHandler::Execute(TcvElement* item, const std::function<bool(int)>& waitDelay) {
    Owned<TcvElement> message;
    try {
        const Variant delay = item->GetProp("Delay");
        const int delayMs = VarIsEmpty(delay) || VarIsNull(delay) ? 0 : delay.AsInteger();
        // Returning here leaves the owned objects in the item's slots, so Finished frees them
        // together with the item.
        if (delayMs > 0 && !waitDelay(delayMs)) return;
        const std::string text = TextOf(item->GetProp("DataString"));
        // Empty text means the broadcast was queued without a message element; the notifier then
        // gets a null message.
        if (!text.empty()) {
            message.reset(Create<TcvElement>());
            message->FromString(text);
            for (int slot = 0; slot < 3; ++slot) RestoreSlot(item, slot, message.get());
        }
        // The owned objects themselves travel in the item's own slots (see QueueBroadcast).
        if (message) {
            // Ownership moves to the rebuilt message, and clearing the item's slots keeps Finished
            // from freeing the same objects again. This happens before the sender is looked up, so
            // if that lookup throws, the message still frees them while unwinding.
            message->SetOwnedData1(item->OwnedData1());
            message->SetOwnedData2(item->OwnedData2());
            item->SetOwnedData1(nullptr);
            item->SetOwnedData2(nullptr);
        }
        TObject* sender = ObjectFromHandle(HandleOf(item->GetProp("Sender")));
        // The notifier travels as a bare pointer, unlike the sender, so it must stay alive until
        // its items are sent or dropped. CancelBroadcastsFor is what makes sure of that before a
        // notifier is freed.
        auto* notifier = static_cast<TxomNotifier*>(item->Data());
        if (notifier) notifier->Broadcast(sender, TextOf(item->GetProp("Command")), message.get());
    } catch (const std::exception& error) {
        if (IsDebugging())
            DebugLog(BroadcastChannel, std::string("Exception while async handling: ") + error.what(), 0);
    } catch (...) {
        if (IsDebugging()) DebugLog(BroadcastChannel, "Exception while async handling: ", 0);
    }
}

// --- TxomAsyncBroadcastService ------------------------------------------------------------------

TxomAsyncBroadcastService::TxomAsyncBroadcastService(const std::string& title) : FTitle(title) {}

TxomAsyncBroadcastService::~TxomAsyncBroadcastService() = default;

void TxomAsyncBroadcastService::AfterConstruction() {
    inherited::AfterConstruction();
    // FWorker is set before Start because WaitDelay reads it on the worker's own thread.
    FWorker = Create<TxomAsyncBroadcastWorker>(this);
    FWorker->SetCaption(FTitle);
    FWorker->Start();
}

void TxomAsyncBroadcastService::BeforeDestruction() {
    {
        std::lock_guard<std::mutex> guard(FLock);
        // Set under the lock, so a concurrent QueueBroadcast either has its item in FItems
        // already, to be freed below, or sees the flag and keeps it out.
        FStopping = true;
    }
    FChanged.notify_all();
    if (FWorker) {
        FWorker->Terminate();
        // On the main thread WaitFor serves the main-thread queue, so an item being sent can finish.
        FWorker->WaitFor();
        FreeAndNil(FWorker);
    }
    // Collected only after the worker has ended, when nothing can take items any more; emptied
    // under the lock but freed outside it.
    std::vector<TcvElement*> left;
    {
        std::lock_guard<std::mutex> guard(FLock);
        left.assign(FItems.begin(), FItems.end());
        FItems.clear();
    }
    FreeItems(left);
    inherited::BeforeDestruction();
}

int TxomAsyncBroadcastService::QueueSize() {
    std::lock_guard<std::mutex> guard(FLock);
    return static_cast<int>(FItems.size());
}

void TxomAsyncBroadcastService::QueueBroadcast(TxomNotifier* notifier, TObject* sender,
                                               const std::string& command, TcvElement* data, int delayMs) {
    if (!notifier) notifier = PublicNotifier();
    Owned<TcvElement> item(Create<TcvElement>());
    item->SetName("async");
    item->AddProp("Sender", Variant(ObjectHandle(sender)));
    item->AddProp("Command", Variant(command));
    item->AddProp("DataString", Variant(data ? data->AsString() : std::string()));
    for (int slot = 0; slot < 3; ++slot) CarrySlot(item.get(), slot, data);
    item->AddProp("OwnedData1", Variant(ObjectHandle(data ? data->OwnedData1() : nullptr)));
    item->AddProp("OwnedData2", Variant(ObjectHandle(data ? data->OwnedData2() : nullptr)));
    // The delay starts when the worker takes the item, not when it is queued, and it holds up
    // everything behind it. With A (1000 ms) queued before B (0 ms), B goes out only after A's
    // second has passed and A has been sent.
    item->AddProp("Delay", Variant(delayMs));
    // The item's own Data holds the target notifier, which is why the message's Data slots are
    // carried as named properties instead. CancelBroadcastsFor finds items by this pointer.
    item->SetData(notifier);
    if (data) {
        // The item owns them now: it frees them when it is dropped unsent.
        item->SetOwnedData1(data->OwnedData1());
        item->SetOwnedData2(data->OwnedData2());
        data->SetOwnedData1(nullptr);
        data->SetOwnedData2(nullptr);
    }
    {
        std::lock_guard<std::mutex> guard(FLock);
        if (!FStopping) {
            FItems.push_back(item.release());
        }
    }
    // Wakes everyone, since the worker, a delay and cancelling threads share FChanged. A running
    // delay is not shortened by a new item: its condition is still false and it goes on waiting.
    FChanged.notify_all();
    // A queue that is stopping frees the item (and what it owns) here.
}

void TxomAsyncBroadcastService::QueueBroadcast(TObject* sender, const std::string& command, TcvElement* data) {
    QueueBroadcast(PublicNotifier(), sender, command, data, 0);
}

void TxomAsyncBroadcastService::CancelBroadcastsFor(TxomNotifier* notifier) {
    if (!notifier) return;
    std::vector<TcvElement*> dropped;
    {
        std::lock_guard<std::mutex> guard(FLock);
        for (auto it = FItems.begin(); it != FItems.end();) {
            if ((*it)->Data() == notifier) {
                dropped.push_back(*it);
                it = FItems.erase(it);
            } else {
                ++it;
            }
        }
        // Cuts short only the delay. An item already past WaitDelay is broadcast to the end, and
        // the wait below lasts until then.
        if (FCurrentTarget == notifier) FCurrentCancelled = true;
    }
    FChanged.notify_all();
    FreeItems(dropped);
    auto sendingToIt = [&] { return FCurrentTarget == notifier; };
    if (IsMainThread()) {
        // The item being sent may be waiting for the main thread.
        for (;;) {
            {
                std::lock_guard<std::mutex> guard(FLock);
                if (!sendingToIt()) break;
            }
            // Runs calls queued for the main thread, in short rounds, with FLock released.
            // Blocking on FChanged here would deadlock with a worker whose broadcast is waiting
            // for this thread.
            CheckSynchronize(5);
        }
    } else {
        std::unique_lock<std::mutex> lock(FLock);
        FChanged.wait(lock, [&] { return !sendingToIt(); });
    }
}

TcvElement* TxomAsyncBroadcastService::Take(TxomAsyncBroadcastWorker* worker) {
    std::unique_lock<std::mutex> lock(FLock);
    FChanged.wait(lock, [&] { return !FItems.empty() || FStopping || worker->IsTerminated(); });
    if (FStopping || worker->IsTerminated() || FItems.empty()) return nullptr;
    FCurrent = FItems.front();
    // Recorded under the same lock that removes the item from FItems, so CancelBroadcastsFor finds
    // an item either in the list or as the current target, with no gap between.
    FCurrentTarget = FCurrent->Data();
    FItems.pop_front();
    FCurrentCancelled = false;
    return FCurrent;
}

void TxomAsyncBroadcastService::Finished(TcvElement* item) {
    // Freed before the item counts as done: CancelBroadcastsFor returns only once what it carries is gone.
    std::vector<TcvElement*> done{item};
    FreeItems(done);
    {
        std::lock_guard<std::mutex> guard(FLock);
        FCurrent = nullptr;
        FCurrentTarget = nullptr;
        FCurrentCancelled = false;
    }
    FChanged.notify_all();
}

bool TxomAsyncBroadcastService::WaitDelay(int ms) {
    std::unique_lock<std::mutex> lock(FLock);
    // The condition is tested before sleeping, so a cancel that arrived between Take and this call
    // is not lost. For a 500 ms delay cancelled after 200 ms the wait ends at once and the result
    // is false; true means the full time passed undisturbed.
    FChanged.wait_for(lock, std::chrono::milliseconds(ms),
                      [&] { return FStopping || FCurrentCancelled || FWorker->IsTerminated(); });
    return !(FStopping || FCurrentCancelled || FWorker->IsTerminated());
}

// Taking and releasing the lock looks idle but prevents a lost wake-up: a waiter that has just
// found its condition false is certain to be asleep, and so reachable, before the notification is
// sent.
void TxomAsyncBroadcastService::Wake() {
    { std::lock_guard<std::mutex> guard(FLock); }
    FChanged.notify_all();
}

void TxomAsyncBroadcastWorker::DoExecute() {
    TxomAsyncBroadcastHandler handler;
    while (!IsTerminated()) {
        TcvElement* item = FService->Take(this);
        // Null means stopping or terminated, so the loop goes back to test IsTerminated.
        if (!item) continue;
        handler.Execute(item, [this](int ms) { return FService->WaitDelay(ms); });
        // Reached also after a failed broadcast, because Execute catches its exceptions. Without
        // this call FCurrentTarget would stay set and CancelBroadcastsFor would wait for ever.
        FService->Finished(item);
    }
}

// --- the program's two queues -------------------------------------------------------------------

namespace {

std::recursive_mutex gQueuesLock;
TxomAsyncBroadcastService* gQueues[2] = {nullptr, nullptr};

} // namespace

void InitAsyncBroadcastQueues() {
    {
        std::lock_guard<std::recursive_mutex> guard(gQueuesLock);
        if (gQueues[0]) return;
        gQueues[0] = Create<TxomAsyncBroadcastService>("Async Broadcasts");
        gQueues[1] = Create<TxomAsyncBroadcastService>("Async Broadcasts 2");
    }
    // Plugged in only once both queues exist.
    SetAsyncBroadcastQueueProc(QueueAsyncBroadcast);
}

void DoneAsyncBroadcastQueues() {
    SetAsyncBroadcastQueueProc(nullptr);
    TxomAsyncBroadcastService* queues[2];
    {
        std::lock_guard<std::recursive_mutex> guard(gQueuesLock);
        // The pointers are taken out under the lock but the queues are freed outside it. Freeing
        // waits for the workers, and a receiver that queues another broadcast meanwhile needs this
        // lock; it then finds no queue and does nothing.
        queues[0] = std::exchange(gQueues[0], nullptr);
        queues[1] = std::exchange(gQueues[1], nullptr);
    }
    for (TxomAsyncBroadcastService* queue : queues)
        if (queue) queue->Free();
}

TxomAsyncBroadcastService* AsyncBroadcastQueue(bool second) {
    std::lock_guard<std::recursive_mutex> guard(gQueuesLock);
    return gQueues[second ? 1 : 0];
}

void CancelAsyncBroadcastsFor(TxomNotifier* notifier) {
    // Not under the lock: the wait may serve the main-thread queue, whose calls may queue broadcasts.
    for (bool second : {false, true})
        if (TxomAsyncBroadcastService* queue = AsyncBroadcastQueue(second)) queue->CancelBroadcastsFor(notifier);
}

void QueueAsyncBroadcast(TxomNotifier* notifier, TObject* sender, const std::string& command, TcvElement* data,
                         int delayMs, bool useSecondQueue) {
    // Held while queueing, so that Done cannot free the queue meanwhile; queueing never waits.
    std::lock_guard<std::recursive_mutex> guard(gQueuesLock);
    if (TxomAsyncBroadcastService* queue = gQueues[useSecondQueue ? 1 : 0])
        queue->QueueBroadcast(notifier, sender, command, data, delayMs);
}

void BroadcastAsyncForNotifier(TxomNotifier* notifier, TObject* sender, const std::string& command,
                               TcvElement* data, int delayMs) {
    // A null notifier is stopped here because QueueBroadcast would otherwise replace it with
    // PublicNotifier.
    if (notifier) QueueAsyncBroadcast(notifier, sender, command, data, delayMs, true);
}

void PublicBroadcastAsync(TObject* sender, const std::string& command, TcvElement* data, int delayMs) {
    BroadcastAsyncForNotifier(PublicNotifier(), sender, command, data, delayMs);
}

void PublicBroadcastAsyncText(TObject* sender, const std::string& command, const std::string& text,
                              int delayMs) {
    // Freed on return; the queued item keeps its own text copy of the element.
    Owned<TcvElement> element(Create<TcvElement>());
    element->AddProp("Text", Variant::FromText(text, varOleStr));
    PublicBroadcastAsync(sender, command, element.get(), delayMs);
}

} // namespace zf
