#pragma once
// Queued broadcasts: notifier broadcasts the caller does not wait for. The message is packed into an element,
// queued on one of two broadcast queues and sent later, after an optional delay, by that queue's worker thread;
// the receivers still run on the main thread, because a framework thread's broadcast is synchronised there.
// Each queue sends its items one at a time in queue order; the two queues are independent.
//
// The caller keeps its message element (the queue holds a text copy of it), except for the objects in its
// OwnedData1 and OwnedData2, which travel with the queued item and are freed after the receivers have run, or
// with the item when it is never sent. The sender, and the Data slots set with objects, travel as handles:
// a Data object freed before the item is sent arrives as nil (a freed sender drops the item). Other Data
// values travel as they are.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>

#include "framework/xom_thread.h"

namespace zf {

class TcvElement;
class TxomNotifier;
class TxomAsyncBroadcastWorker;

// Sends one queued item (on the queue's worker thread).
class TxomAsyncBroadcastHandler : public TObject {
    ZF_CLASS(TxomAsyncBroadcastHandler, TObject)
public:
    // Waits the item's "Delay" (through waitDelay, which answers false when the wait was cut short: the item is
    // then dropped), rebuilds the message element from "DataString" and broadcasts "Command" on the notifier in
    // the item's Data. Errors are traced ("Exception while async handling: ...", channel "uXOMNotifier") and
    // swallowed. The rebuilt element, and the owned objects it carries, are freed in every case.
    virtual void Execute(TcvElement* item, const std::function<bool(int)>& waitDelay);
};

// One broadcast queue with its worker thread.
class TxomAsyncBroadcastService : public TObject {
    ZF_CLASS(TxomAsyncBroadcastService, TObject)
public:
    explicit TxomAsyncBroadcastService(const std::string& title = "Async Broadcasts");
    ~TxomAsyncBroadcastService() override;
    // Starts the worker.
    void AfterConstruction() override;
    // Stops the worker (an item being sent finishes first; on the main thread the main-thread queue is served
    // meanwhile) and frees the items still queued, without sending them.
    void BeforeDestruction() override;

    const std::string& Title() const { return FTitle; }
    // Items waiting, the one being sent not counted.
    int QueueSize();

    // Packs and queues one broadcast; a nil notifier means PublicNotifier. delayMs <= 0: no delay.
    virtual void QueueBroadcast(TxomNotifier* notifier, TObject* sender, const std::string& command,
                                TcvElement* data, int delayMs);
    // On PublicNotifier without delay.
    virtual void QueueBroadcast(TObject* sender, const std::string& command, TcvElement* data);
    // Drops the items queued for notifier and, when one is being sent to it, cuts its delay short and waits
    // until it is done. For a notifier about to be freed.
    void CancelBroadcastsFor(TxomNotifier* notifier);

private:
    friend class TxomAsyncBroadcastWorker;
    // The worker's side: the next item (waits for one; none once terminated) and its end.
    TcvElement* Take(TxomAsyncBroadcastWorker* worker);
    void Finished(TcvElement* item);
    bool WaitDelay(int ms);
    void Wake();

    std::string FTitle;
    std::mutex FLock;
    std::condition_variable FChanged;
    std::deque<TcvElement*> FItems;
    TcvElement* FCurrent = nullptr;
    // The notifier of the item being sent, until that item has been freed.
    void* FCurrentTarget = nullptr;
    bool FCurrentCancelled = false;
    bool FStopping = false;
    TxomAsyncBroadcastWorker* FWorker = nullptr;
};

// Makes the two program-wide queues and plugs them into the notifier services' queued broadcasts; safe to call
// again. The program calls it after the notifier's globals.
void InitAsyncBroadcastQueues();
// Unplugs and frees both queues (see TxomAsyncBroadcastService::BeforeDestruction). Later calls queue nothing.
void DoneAsyncBroadcastQueues();
// The first (false) or second (true) queue; none outside Init/Done.
TxomAsyncBroadcastService* AsyncBroadcastQueue(bool second);
// CancelBroadcastsFor on both queues.
void CancelAsyncBroadcastsFor(TxomNotifier* notifier);

// QueueBroadcast on the second queue when useSecondQueue, else on the first; nothing when it does not exist.
void QueueAsyncBroadcast(TxomNotifier* notifier, TObject* sender, const std::string& command, TcvElement* data,
                         int delayMs, bool useSecondQueue);
// The second queue; nothing for a nil notifier.
void BroadcastAsyncForNotifier(TxomNotifier* notifier, TObject* sender, const std::string& command,
                               TcvElement* data, int delayMs);
// On PublicNotifier.
void PublicBroadcastAsync(TObject* sender, const std::string& command, TcvElement* data, int delayMs);
// A message element with the child "Text" (a wide string).
void PublicBroadcastAsyncText(TObject* sender, const std::string& command, const std::string& text,
                              int delayMs);

} // namespace zf
