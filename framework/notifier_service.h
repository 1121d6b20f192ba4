#pragma once
// TxomNotifyService: a notifier and a receiver on it built together, behind a named lock. The receiver's
// events go to the service's two hooks; descendants choose the classes and fill the hooks.

#include <functional>

#include "framework/named_lock.h"
#include "framework/notifier_receiver.h"

namespace zf {

// Queues a broadcast on one of the two broadcast queues, whose worker sends it later (after delayMs when
// above 0). The queues belong to a higher layer, which installs this; without it nothing is queued, as when
// the queues do not exist.
using TAsyncBroadcastQueueProc =
    std::function<void(TxomNotifier* notifier, TObject* sender, const std::string& command, TcvElement* data,
                       int delayMs, bool useSecondQueue)>;
void SetAsyncBroadcastQueueProc(TAsyncBroadcastQueueProc proc);

class TxomNotifyService : public TComponent {
    ZF_CLASS(TxomNotifyService, TComponent)
public:
    explicit TxomNotifyService(TComponent* owner = nullptr);
    ~TxomNotifyService() override;
    // Names the lock after the class and makes the notifier and the receiver from the class operations.
    void AfterConstruction() override;

    void Lock() { FLock->Enter(); }
    void Unlock() { FLock->Leave(); }
    TxomCriticalSection* LockObject() const { return FLock; }
    TxomNotifier* Notifier() const { return FNotifier; }
    TxomNotifyReceiver* Receiver() const { return FReceiver; }
    // Which broadcast queue QueueBroadcast uses; false (the first) after creation.
    bool UseSecondQueue() const { return FUseSecondQueue; }
    void SetUseSecondQueue(bool value) { FUseSecondQueue = value; }

    // The receiver's OnNotification and OnRequest; empty here.
    virtual void DoNotification(TObject* sender, const std::string& command, TcvElement* data);
    virtual void DoRequest(TObject* sender, const std::string& command, TcvElement* data, bool& handled);
    virtual TClass ReceiverClass() const { return TxomNotifyReceiver::StaticClass(); }
    virtual TClass NotifierClass() const { return TxomNotifier::StaticClass(); }
    virtual void Install() {}
    virtual void Deinstall() {}
    virtual void Initialize() {}
    virtual void Finalize() {}
    // A new receiver on the service's notifier, owned by the caller.
    virtual TxomNotifyReceiver* CreateReceiver();
    // Queues a broadcast on the service's notifier (see TAsyncBroadcastQueueProc).
    virtual void QueueBroadcast(TObject* sender, const std::string& command, TcvElement* data, int delayMs);

private:
    TxomCriticalSection* FLock;
    TxomNotifier* FNotifier = nullptr;
    TxomNotifyReceiver* FReceiver = nullptr;
    bool FUseSecondQueue = false;
};

} // namespace zf
