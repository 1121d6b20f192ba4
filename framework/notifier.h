#pragma once
// TxomNotifier: the in-process publish-and-subscribe channel. A sender broadcasts a named command with an
// element tree as payload and every receiver control registered on the notifier gets it, in registration
// order; a request stops at the first receiver that answers.
//
// Receivers run on the main thread whatever thread broadcasts: at once on the main thread, through the
// thread's Synchronize on a framework thread, through a short TxomSyncThread on any other thread. The
// broadcaster waits until every receiver has run. A notifier set to ncmAsync delivers on the calling thread.
// An exception raised by a receiver is swallowed and the next receiver still gets the message.
//
// The receiver list is not locked: registration, unregistration and delivery happen on the main thread.
// A delivery depth and a list of pending removals keep the list stable while receivers register,
// unregister or free receivers, also from nested broadcasts.

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "framework/xom_thread.h"
#include "rtl/component.h"
#include "rtl/enum_info.h"
#include "rtl/sync_objects.h"
#include "rtl/variant.h"

namespace zf {

class TcvElement;
class TxomNotifier;
class TxomNotifyReceiver;

enum TxomNotifierCallbackMethod { ncmSync, ncmAsync };
ZF_ENUM_NAMES(TxomNotifierCallbackMethod, "ncmSync", "ncmAsync")

// What a receiver is given. Data belongs to the broadcaster (receivers must not free it) and may be nil;
// a copy of the message shares the sender's tree.
struct TxomNotifyMessage {
    TObject* Sender = nullptr;
    std::string Command;
    TcvElement* Data = nullptr;
};

using TxomNotification = std::function<void(TObject* Sender, const std::string& Command, TcvElement* Data)>;
using TxomRequest =
    std::function<void(TObject* Sender, const std::string& Command, TcvElement* Data, bool& Handled)>;

// The delivery object registered on a notifier; the base delivers nothing and answers no request.
class TNotifyXOMReceiverControl : public TObject {
    ZF_CLASS(TNotifyXOMReceiverControl, TObject)
public:
    virtual void Notify(TxomNotifier* notifier, const TxomNotifyMessage& message);
    // True when the request was answered.
    virtual bool Request(TxomNotifier* notifier, const TxomNotifyMessage& message);
};

// The control of one TxomNotifyReceiver, which owns it.
class TxomReceiverControl : public TNotifyXOMReceiverControl {
    ZF_CLASS(TxomReceiverControl, TNotifyXOMReceiverControl)
public:
    explicit TxomReceiverControl(TxomNotifyReceiver* receiver = nullptr) : FReceiver(receiver) {}
    TxomNotifyReceiver* Receiver() const { return FReceiver; }
    // The receiver's notification.
    void Notify(TxomNotifier* notifier, const TxomNotifyMessage& message) override;
    // The receiver's OnRequest with Handled false at first; false without receiver or handler.
    bool Request(TxomNotifier* notifier, const TxomNotifyMessage& message) override;

private:
    TxomNotifyReceiver* FReceiver;
};

class TxomNotifier : public TComponent {
    ZF_CLASS(TxomNotifier, TComponent)
public:
    explicit TxomNotifier(TComponent* owner = nullptr);
    ~TxomNotifier() override;
    // Calls the two hooks around detaching every registered receiver, which then receives nothing until
    // it is given a notifier again.
    void BeforeDestruction() override;

    // While false, Broadcast and BroadcastRequest deliver nothing (requests answer false).
    bool Active() const { return FActive; }
    void SetActive(bool value) { FActive = value; }
    TxomNotifierCallbackMethod ThreadCallbackMethod() const { return FThreadCallbackMethod; }
    void SetThreadCallbackMethod(TxomNotifierCallbackMethod value) { FThreadCallbackMethod = value; }

    // The notifier's own lock; it guards nothing inside the notifier, only state callers share around it.
    virtual void Lock();
    virtual void Unlock();

    // A new receiver of receiverClass (nullptr: TxomNotifyReceiver), without owner, listening here.
    virtual TxomNotifyReceiver* CreateReceiver(TClass receiverClass = nullptr);
    virtual void FreeReceiver(TxomNotifyReceiver* receiver);

    // Variants that build the payload element, deliver it and free it (also when the delivery fails).
    // Data1 to Data3 go to the element's Data, Data2 and Data3.
    // Pairs: comma text of Name=Value; one child per pair, each value a wide string.
    virtual void BroadcastQuick(TObject* sender, const std::string& command, void* data1, void* data2,
                                const std::string& pairs);
    // The child "Text".
    virtual void BroadcastText(TObject* sender, const std::string& command, const std::string& text);
    virtual void BroadcastObject(TObject* sender, const std::string& command, void* data1, void* data2,
                                 void* data3);
    virtual void BroadcastObjectText(TObject* sender, const std::string& command, void* data1, void* data2,
                                     void* data3, const std::string& text);
    // The child "Value".
    virtual void BroadcastObjectVariant(TObject* sender, const std::string& command, void* data1,
                                        const Variant& value, void* data2, void* data3);
    // Every active receiver control gets the message; returns once all have run.
    virtual void Broadcast(TObject* sender, const std::string& command, TcvElement* data);
    // Asks the controls in order until one answers; true when one did. Raises Exception
    // "BroadcastRequest: <command> is without data." for nil data (unless inactive or terminating).
    virtual bool BroadcastRequest(TObject* sender, const std::string& command, TcvElement* data);

    // Appends control unless registered; returns its index.
    virtual int RegisterControl(TNotifyXOMReceiverControl* control);
    // -1 when not registered. During a delivery the control stays listed but is skipped, and leaves the
    // list when the outermost delivery ends; otherwise it leaves at once.
    virtual int UnregisterControl(TNotifyXOMReceiverControl* control);

    int ControlCount() const { return static_cast<int>(FControls.size()); }
    // Raises EListError for an index out of range.
    TNotifyXOMReceiverControl* Controls(int index) const;
    // Deliveries in progress on this notifier, nested ones included.
    int DeliveryDepth() const { return FDeliveryDepth; }

    // Runs one delivery on the calling thread; the sync objects call it on the main thread.
    void DeliverNotify(const TxomNotifyMessage& message);
    bool DeliverRequest(const TxomNotifyMessage& message);

protected:
    // Empty hooks at the start and end of every broadcast and around destruction.
    virtual void BroadcastStarted() {}
    virtual void BroadcastEnded() {}
    virtual void BeginDelivery();
    // Not pending removal.
    virtual bool IsControlActive(TNotifyXOMReceiverControl* control) const;
    virtual void EndDelivery();

private:
    // Runs the delivery on the thread the notifier's rules choose; returns the request's answer.
    bool Dispatch(const TxomNotifyMessage& message, bool isRequest);

    // Read by broadcasting threads.
    std::atomic<bool> FActive = true;
    std::atomic<TxomNotifierCallbackMethod> FThreadCallbackMethod = ncmSync;
    std::vector<TNotifyXOMReceiverControl*> FControls;
    // Controls unregistered while a delivery runs; only compared, never dereferenced: their receivers
    // may have freed them meanwhile.
    std::vector<TNotifyXOMReceiverControl*>* FPendingRemovals = nullptr;
    int FDeliveryDepth = 0;
    TCriticalSection FLock;
};

// One hand-over of a message to the main thread: the message, the notifier, whether it is a request and
// the request's answer.
class TxomSyncThreadObject : public TObject {
    ZF_CLASS(TxomSyncThreadObject, TObject)
public:
    TxomNotifyMessage Message;
    TxomNotifier* Notifier = nullptr;
    bool IsRequest = false;
    bool Result = false;
    // The delivery itself, on the calling thread.
    void Deliver();
};

// A short framework thread that runs one delivery through its Synchronize for a thread that is no
// framework thread. Not freed on termination: its creator waits for it and frees it.
class TxomSyncThread : public TxomThread {
    ZF_CLASS(TxomSyncThread, TxomThread)
public:
    // Created suspended; owns syncObject.
    explicit TxomSyncThread(TxomSyncThreadObject* syncObject = nullptr);
    ~TxomSyncThread() override;
    TxomSyncThreadObject* SyncObject() const { return FSyncObject; }
    void DoExecute() override;

private:
    TxomSyncThreadObject* FSyncObject;
};


} // namespace zf
