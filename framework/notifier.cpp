#include "framework/notifier.h"

#include <algorithm>
#include <mutex>

#include "framework/element_tree.h"
#include "framework/notifier_receiver.h"
#include "framework/trace.h"
#include "framework/xom_thread.h"
#include "rtl/string_list.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TNotifyXOMReceiverControl)
ZF_IMPLEMENT_CLASS(TxomReceiverControl)
ZF_IMPLEMENT_CLASS(TxomSyncThreadObject)
ZF_IMPLEMENT_CLASS(TxomSyncThread)

ZF_PUBLISHED(TxomNotifier) {
    c.Property("ThreadCallbackMethod", &TxomNotifier::ThreadCallbackMethod,
               &TxomNotifier::SetThreadCallbackMethod)
        .Default(ncmSync);
}

namespace {

constexpr const char* NotifierChannel = "xomNotifier";


// Frees an element the notifier built, also when the delivery fails.
using TOwnedElement = Owned<TcvElement>;

TOwnedElement NewElement(void* data1, void* data2, void* data3) {
    TOwnedElement element(Create<TcvElement>());
    element->SetData(data1);
    element->SetData2(data2);
    element->SetData3(data3);
    return element;
}

Variant WideText(const std::string& text) {
    return Variant::FromText(text, varOleStr);
}

} // namespace

// --- controls -----------------------------------------------------------------------------------

void TNotifyXOMReceiverControl::Notify(TxomNotifier*, const TxomNotifyMessage&) {}

bool TNotifyXOMReceiverControl::Request(TxomNotifier*, const TxomNotifyMessage&) {
    return false;
}

void TxomReceiverControl::Notify(TxomNotifier*, const TxomNotifyMessage& message) {
    if (FReceiver) FReceiver->DoNotification(message.Sender, message.Command, message.Data);
}

bool TxomReceiverControl::Request(TxomNotifier*, const TxomNotifyMessage& message) {
    if (!FReceiver || !FReceiver->OnRequest()) return false;
    bool handled = false;
    // A copy: the handler may free its receiver, and with it the stored event.
    TxomRequest handler = FReceiver->OnRequest();
    handler(message.Sender, message.Command, message.Data, handled);
    return handled;
}

// --- TxomNotifier -------------------------------------------------------------------------------

TxomNotifier::TxomNotifier(TComponent* owner) : TComponent(owner) {}

TxomNotifier::~TxomNotifier() {
    delete FPendingRemovals;
}

void TxomNotifier::BeforeDestruction() {
    BroadcastStarted();
    // A copy: each receiver leaves the list as it lets go.
    std::vector<TNotifyXOMReceiverControl*> controls = FControls;
    for (TNotifyXOMReceiverControl* control : controls) {
        if (!IsControlActive(control)) continue;
        if (auto* own = dynamic_cast<TxomReceiverControl*>(control); own && own->Receiver())
            own->Receiver()->NotifierDestroyed(this);
    }
    FControls.clear();
    BroadcastEnded();
    inherited::BeforeDestruction();
}

void TxomNotifier::Lock() {
    FLock.Enter();
}
void TxomNotifier::Unlock() {
    FLock.Leave();
}

TxomNotifyReceiver* TxomNotifier::CreateReceiver(TClass receiverClass) {
    if (!receiverClass) return Create<TxomNotifyReceiver>(nullptr, this);
    if (!receiverClass->InheritsFrom(TxomNotifyReceiver::StaticClass()))
        throw EInvalidCast("Invalid type cast");
    auto* receiver = static_cast<TxomNotifyReceiver*>(CreateInstance(receiverClass, nullptr));
    receiver->SetNotifier(this);
    return receiver;
}

void TxomNotifier::FreeReceiver(TxomNotifyReceiver* receiver) {
    if (receiver) receiver->Free();
}

void TxomNotifier::BroadcastQuick(TObject* sender, const std::string& command, void* data1, void* data2,
                                  const std::string& pairs) {
    TOwnedElement element = NewElement(data1, data2, nullptr);
    TStringList list;
    list.SetCommaText(pairs);
    for (int i = 0; i < list.Count(); ++i)
        element->AddProp(list.Names(i), WideText(list.ValueFromIndex(i)));
    Broadcast(sender, command, element.get());
}

void TxomNotifier::BroadcastText(TObject* sender, const std::string& command, const std::string& text) {
    TOwnedElement element = NewElement(nullptr, nullptr, nullptr);
    element->AddProp("Text", WideText(text));
    Broadcast(sender, command, element.get());
}

void TxomNotifier::BroadcastObject(TObject* sender, const std::string& command, void* data1, void* data2,
                                   void* data3) {
    TOwnedElement element = NewElement(data1, data2, data3);
    Broadcast(sender, command, element.get());
}

void TxomNotifier::BroadcastObjectText(TObject* sender, const std::string& command, void* data1, void* data2,
                                       void* data3, const std::string& text) {
    TOwnedElement element = NewElement(data1, data2, data3);
    element->AddProp("Text", WideText(text));
    Broadcast(sender, command, element.get());
}

void TxomNotifier::BroadcastObjectVariant(TObject* sender, const std::string& command, void* data1,
                                          const Variant& value, void* data2, void* data3) {
    TOwnedElement element = NewElement(data1, data2, data3);
    element->AddProp("Value", value);
    Broadcast(sender, command, element.get());
}

void TxomNotifier::Broadcast(TObject* sender, const std::string& command, TcvElement* data) {
    if (IsDebugging()) DebugLog(NotifierChannel, "broadcast begin " + command, 0);
    BroadcastStarted();
    // Dropped before any hand-over while terminating: the main thread may no longer serve it.
    if (!FActive || ApplicationTerminating()) {
        BroadcastEnded();
        return;
    }
    Dispatch(TxomNotifyMessage{sender, command, data}, false);
    BroadcastEnded();
    if (IsDebugging()) DebugLog(NotifierChannel, "broadcast end   " + command, 0);
}

bool TxomNotifier::BroadcastRequest(TObject* sender, const std::string& command, TcvElement* data) {
    BroadcastStarted();
    if (!FActive || ApplicationTerminating()) {
        BroadcastEnded();
        return false;
    }
    if (!data) {
        BroadcastEnded();
        throw Exception("BroadcastRequest: " + command + " is without data.");
    }
    bool answer = Dispatch(TxomNotifyMessage{sender, command, data}, true);
    BroadcastEnded();
    return answer;
}

bool TxomNotifier::Dispatch(const TxomNotifyMessage& message, bool isRequest) {
    if (IsMainThread() || FThreadCallbackMethod == ncmAsync) {
        if (isRequest) return DeliverRequest(message);
        DeliverNotify(message);
        return false;
    }
    auto syncObject = MakeOwned<TxomSyncThreadObject>();
    syncObject->Message = message;
    syncObject->Notifier = this;
    syncObject->IsRequest = isRequest;
    if (TxomThread* thread = CurrentxomThread()) {
        thread->Synchronize([&syncObject] { syncObject->Deliver(); });
        return syncObject->Result;
    }
    // No framework thread to synchronise through: a short one does it while this thread waits.
    TxomSyncThreadObject* handedOver = syncObject.get();
    Owned<TxomSyncThread> syncThread(Create<TxomSyncThread>(syncObject.release()));
    BroadcastEnded();
    syncThread->Start();
    syncThread->WaitFor();
    BroadcastStarted();
    if (syncThread->FatalException()) std::rethrow_exception(syncThread->FatalException());
    return handedOver->Result;
}

void TxomNotifier::BeginDelivery() {
    if (!FPendingRemovals) FPendingRemovals = new std::vector<TNotifyXOMReceiverControl*>;
    ++FDeliveryDepth;
}

bool TxomNotifier::IsControlActive(TNotifyXOMReceiverControl* control) const {
    return !FPendingRemovals ||
           std::find(FPendingRemovals->begin(), FPendingRemovals->end(), control) == FPendingRemovals->end();
}

void TxomNotifier::EndDelivery() {
    if (--FDeliveryDepth > 0) return;
    std::vector<TNotifyXOMReceiverControl*>* pending = FPendingRemovals;
    FPendingRemovals = nullptr;
    // Last first; the first listing of a control is the one that was unregistered.
    for (auto it = pending->rbegin(); it != pending->rend(); ++it) {
        auto found = std::find(FControls.begin(), FControls.end(), *it);
        if (found != FControls.end()) FControls.erase(found);
    }
    delete pending;
}

void TxomNotifier::DeliverNotify(const TxomNotifyMessage& message) {
    BeginDelivery();
    // Controls registered meanwhile are not called: the count is taken now.
    const size_t count = FControls.size();
    for (size_t i = 0; i < count && i < FControls.size(); ++i) {
        if (ApplicationTerminating()) break;
        TNotifyXOMReceiverControl* control = FControls[i];
        if (!IsControlActive(control)) continue;
        try {
            control->Notify(this, message);
        } catch (...) {
            // A receiver's failure is its own: the others still get the message.
        }
    }
    EndDelivery();
}

bool TxomNotifier::DeliverRequest(const TxomNotifyMessage& message) {
    BeginDelivery();
    bool answered = false;
    const size_t count = FControls.size();
    for (size_t i = 0; i < count && i < FControls.size() && !answered; ++i) {
        if (ApplicationTerminating()) break;
        TNotifyXOMReceiverControl* control = FControls[i];
        if (!IsControlActive(control)) continue;
        try {
            answered = control->Request(this, message);
        } catch (...) {
        }
    }
    EndDelivery();
    return answered;
}

TNotifyXOMReceiverControl* TxomNotifier::Controls(int index) const {
    if (index < 0 || index >= ControlCount())
        throw EListError("List index (" + std::to_string(index) + ") out of bounds");
    return FControls[static_cast<size_t>(index)];
}

int TxomNotifier::RegisterControl(TNotifyXOMReceiverControl* control) {
    auto found = std::find(FControls.begin(), FControls.end(), control);
    if (found != FControls.end()) {
        // Registered again before a pending removal took effect: it stays.
        if (FPendingRemovals) std::erase(*FPendingRemovals, control);
        return static_cast<int>(found - FControls.begin());
    }
    FControls.push_back(control);
    return static_cast<int>(FControls.size()) - 1;
}

int TxomNotifier::UnregisterControl(TNotifyXOMReceiverControl* control) {
    auto found = std::find(FControls.begin(), FControls.end(), control);
    if (found == FControls.end()) return -1;
    const int index = static_cast<int>(found - FControls.begin());
    if (FDeliveryDepth > 0) {
        if (IsControlActive(control)) FPendingRemovals->push_back(control);
    } else {
        FControls.erase(found);
    }
    return index;
}

// --- hand-over to the main thread ---------------------------------------------------------------

void TxomSyncThreadObject::Deliver() {
    if (!Notifier) return;
    if (IsRequest)
        Result = Notifier->DeliverRequest(Message);
    else
        Notifier->DeliverNotify(Message);
}

TxomSyncThread::TxomSyncThread(TxomSyncThreadObject* syncObject)
    : TxomThread(true), FSyncObject(syncObject) {}

TxomSyncThread::~TxomSyncThread() {
    if (FSyncObject) FSyncObject->Free();
}

void TxomSyncThread::DoExecute() {
    if (!FSyncObject) return;
    const bool traced = !FSyncObject->IsRequest && IsDebugging();
    const std::string command = FSyncObject->Message.Command;
    if (traced) DebugLog(NotifierChannel, "broadcast thread begin DoSyncNotify " + command, 0);
    Synchronize([this] { FSyncObject->Deliver(); });
    if (traced) DebugLog(NotifierChannel, "broadcast thread end  DoSyncNotify " + command, 0);
}

} // namespace zf
