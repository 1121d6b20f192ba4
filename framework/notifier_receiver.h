#pragma once
// TxomNotifyReceiver: the subscriber. It registers its control on a notifier (PublicNotifier unless told
// otherwise) from its set-up to its destruction and raises OnNotification and OnRequest for what arrives.

#include "framework/notifier.h"

namespace zf {

class TxomNotifyReceiver : public TComponent {
    ZF_CLASS(TxomNotifyReceiver, TComponent)
public:
    // Listens to PublicNotifier, making the notifier's globals first when they do not exist.
    explicit TxomNotifyReceiver(TComponent* owner = nullptr);
    // CreateForNotifier: listens to notifier (PublicNotifier for nullptr).
    TxomNotifyReceiver(TComponent* owner, TxomNotifier* notifier);
    ~TxomNotifyReceiver() override;
    // Registration happens here, once the object is complete.
    void AfterConstruction() override;
    void BeforeDestruction() override;

    // nullptr stands for PublicNotifier. Writing moves the control from the notifier listened to onto the
    // new one (PublicNotifier for nullptr; PublicNotifier itself is stored as nullptr).
    TxomNotifier* Notifier() const { return FNotifier; }
    void SetNotifier(TxomNotifier* value);
    // The notifier the control is registered on; none after that notifier was freed.
    TxomNotifier* ListeningTo() const { return FListeningTo; }
    TxomReceiverControl* Control() const { return FControl; }

    const TxomNotification& OnNotification() const { return FOnNotification; }
    void SetOnNotification(TxomNotification value) { FOnNotification = std::move(value); }
    const TxomRequest& OnRequest() const { return FOnRequest; }
    void SetOnRequest(TxomRequest value) { FOnRequest = std::move(value); }

    // Fires OnNotification when assigned.
    virtual void DoNotification(TObject* sender, const std::string& command, TcvElement* data);

    // Called by a notifier that is being freed while this receiver's control is registered on it.
    void NotifierDestroyed(TxomNotifier* notifier);

protected:
    // The notifier listened to is freed: fall back to PublicNotifier.
    void Notification(TComponent* component, TOperation operation) override;

private:
    void Attach(TxomNotifier* notifier);
    void Detach();

    TxomNotifier* FNotifier = nullptr;
    TxomNotifier* FListeningTo = nullptr;
    TxomReceiverControl* FControl;
    TxomNotification FOnNotification;
    TxomRequest FOnRequest;
};

} // namespace zf
