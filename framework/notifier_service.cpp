/*
 * Ties a notifier and a receiver together and routes the receiver's events into two overridable
 * hooks. The constructor makes just the lock; AfterConstruction does the rest, because the virtual
 * class operations reach a descendant's overrides only once its constructor has run. Broadcasts
 * take another path, through one procedure shared by all services and guarded by its own mutex.
 */
#include "framework/notifier_service.h"

#include <mutex>

namespace zf {

ZF_IMPLEMENT_CLASS(TxomNotifyService)

namespace {

std::mutex gQueueLock;
TAsyncBroadcastQueueProc gQueueProc;

} // namespace

void SetAsyncBroadcastQueueProc(TAsyncBroadcastQueueProc proc) {
    std::lock_guard<std::mutex> guard(gQueueLock);
    gQueueProc = std::move(proc);
}

TxomNotifyService::TxomNotifyService(TComponent* owner)
    : TComponent(owner), FLock(Create<TxomCriticalSection>()) {}

TxomNotifyService::~TxomNotifyService() {
    // The receiver was made from the notifier, so it goes first. Both are still null when
    // AfterConstruction did not get that far.
    if (FReceiver) FReceiver->Free();
    if (FNotifier) FNotifier->Free();
    FLock->Free();
}

void TxomNotifyService::AfterConstruction() {
    inherited::AfterConstruction();
    FLock->SetName(ClassName());
    TClass notifierClass = NotifierClass();
    if (!notifierClass->InheritsFrom(TxomNotifier::StaticClass())) throw EInvalidCast("Invalid type cast");
    FNotifier = static_cast<TxomNotifier*>(CreateInstance(notifierClass, nullptr));
    FReceiver = CreateReceiver();
    FReceiver->SetOnNotification([this](TObject* sender, const std::string& command, TcvElement* data) {
        DoNotification(sender, command, data);
    });
    FReceiver->SetOnRequest([this](TObject* sender, const std::string& command, TcvElement* data,
                                   bool& handled) { DoRequest(sender, command, data, handled); });
}

void TxomNotifyService::DoNotification(TObject*, const std::string&, TcvElement*) {}

void TxomNotifyService::DoRequest(TObject*, const std::string&, TcvElement*, bool&) {}

TxomNotifyReceiver* TxomNotifyService::CreateReceiver() {
    return FNotifier->CreateReceiver(ReceiverClass());
}

void TxomNotifyService::QueueBroadcast(TObject* sender, const std::string& command, TcvElement* data,
                                       int delayMs) {
    TAsyncBroadcastQueueProc proc;
    {
        // The procedure is copied under the lock and called outside it, so it may itself call
        // SetAsyncBroadcastQueueProc without deadlocking on this non-recursive mutex.
        std::lock_guard<std::mutex> guard(gQueueLock);
        proc = gQueueProc;
    }
    if (proc) proc(FNotifier, sender, command, data, delayMs, FUseSecondQueue);
}

} // namespace zf
