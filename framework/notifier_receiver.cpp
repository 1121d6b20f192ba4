#include "framework/notifier_receiver.h"

#include <utility>

#include "framework/notifier_public.h"

namespace zf {

ZF_PUBLISHED(TxomNotifyReceiver) {
    c.Property("Notifier", &TxomNotifyReceiver::Notifier, &TxomNotifyReceiver::SetNotifier);
    c.Property("OnNotification", &TxomNotifyReceiver::OnNotification, &TxomNotifyReceiver::SetOnNotification)
        .TypeName("TxomNotification");
    c.Property("OnRequest", &TxomNotifyReceiver::OnRequest, &TxomNotifyReceiver::SetOnRequest)
        .TypeName("TxomRequest");
}

namespace {

// PublicNotifier, made when it does not exist (yet, or any more).
TxomNotifier* EnsurePublicNotifier() {
    if (!PublicNotifier()) InitXomNotifierGlobals();
    return PublicNotifier();
}

} // namespace

TxomNotifyReceiver::TxomNotifyReceiver(TComponent* owner) : TxomNotifyReceiver(owner, nullptr) {}

TxomNotifyReceiver::TxomNotifyReceiver(TComponent* owner, TxomNotifier* notifier)
    : TComponent(owner), FNotifier(notifier), FControl(Create<TxomReceiverControl>(this)) {}

TxomNotifyReceiver::~TxomNotifyReceiver() {
    FControl->Free();
}

void TxomNotifyReceiver::AfterConstruction() {
    inherited::AfterConstruction();
    TxomNotifier* target = FNotifier ? FNotifier : EnsurePublicNotifier();
    if (target == PublicNotifier()) FNotifier = nullptr;
    Attach(target);
}

void TxomNotifyReceiver::BeforeDestruction() {
    Detach();
    inherited::BeforeDestruction();
}

void TxomNotifyReceiver::SetNotifier(TxomNotifier* value) {
    TxomNotifier* target = value ? value : EnsurePublicNotifier();
    Detach();
    FNotifier = target == PublicNotifier() ? nullptr : target;
    Attach(target);
}

void TxomNotifyReceiver::DoNotification(TObject* sender, const std::string& command, TcvElement* data) {
    if (!FOnNotification) return;
    // A copy: the handler may free this receiver, and with it the stored event.
    TxomNotification handler = FOnNotification;
    handler(sender, command, data);
}

void TxomNotifyReceiver::NotifierDestroyed(TxomNotifier* notifier) {
    if (notifier != FListeningTo) return;
    RemoveFreeNotification(notifier);
    FListeningTo = nullptr;
    FNotifier = nullptr;
}

void TxomNotifyReceiver::Notification(TComponent* component, TOperation operation) {
    inherited::Notification(component, operation);
    if (operation == opRemove && component && component == FNotifier) SetNotifier(nullptr);
}

void TxomNotifyReceiver::Attach(TxomNotifier* notifier) {
    if (!notifier) return;
    notifier->RegisterControl(FControl);
    FListeningTo = notifier;
    FreeNotification(notifier);
}

void TxomNotifyReceiver::Detach() {
    TxomNotifier* notifier = std::exchange(FListeningTo, nullptr);
    if (!notifier) return;
    notifier->UnregisterControl(FControl);
    RemoveFreeNotification(notifier);
}

} // namespace zf
