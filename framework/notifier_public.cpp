#include "framework/notifier_public.h"

#include <atomic>
#include <mutex>

#include "framework/element_tree.h"
#include "framework/notifier_receiver.h"
#include "framework/trace.h"

namespace zf {

namespace {

constexpr const char* FinalizationChannel = "xomNotifier";

std::recursive_mutex gGlobalsLock;
// Read by broadcasting threads while the main thread makes or frees it.
std::atomic<TxomNotifier*> gPublicNotifier = nullptr;
// Hands "Application.Terminate" to the framework threads.
TxomNotifyReceiver* gThreadReceiver = nullptr;

} // namespace

TxomNotifier* PublicNotifier() {
    return gPublicNotifier.load();
}

void InitXomNotifierGlobals() {
    std::lock_guard<std::recursive_mutex> guard(gGlobalsLock);
    if (gPublicNotifier.load()) return;
    // Found by name when a component stream holds them.
    RegisterClasses({TxomNotifier::StaticClass(), TxomNotifyReceiver::StaticClass()});
    auto* notifier = Create<TxomNotifier>();
    notifier->SetName("PublicNotifier");
    gPublicNotifier = notifier;
    gThreadReceiver = Create<TxomNotifyReceiver>(nullptr, notifier);
    gThreadReceiver->SetOnNotification(
        [](TObject*, const std::string& command, TcvElement*) { RunningThreads()->Notification(command); });
}

void DoneXomNotifierGlobals() {
    std::lock_guard<std::recursive_mutex> guard(gGlobalsLock);
    if (IsDebugging()) DebugLog(FinalizationChannel, "Start Finalization", 0);
    FreeAndNil(gThreadReceiver);
    if (TxomNotifier* notifier = gPublicNotifier.exchange(nullptr)) notifier->Free();
    if (IsDebugging()) DebugLog(FinalizationChannel, "End Finalization", 0);
}

void PublicBroadcast(TObject* sender, const std::string& command, TcvElement* data) {
    if (TxomNotifier* notifier = PublicNotifier()) notifier->Broadcast(sender, command, data);
}

void PublicBroadcastText(TObject* sender, const std::string& command, const std::string& text) {
    if (TxomNotifier* notifier = PublicNotifier()) notifier->BroadcastText(sender, command, text);
}

void PublicBroadcastQuick(TObject* sender, const std::string& command, void* data1, void* data2,
                          const std::string& pairs) {
    if (TxomNotifier* notifier = PublicNotifier())
        notifier->BroadcastQuick(sender, command, data1, data2, pairs);
}

void PublicBroadcastObject(TObject* sender, const std::string& command, void* data1, void* data2,
                           void* data3) {
    if (TxomNotifier* notifier = PublicNotifier())
        notifier->BroadcastObject(sender, command, data1, data2, data3);
}

void PublicBroadcastObjectText(TObject* sender, const std::string& command, void* data1, void* data2,
                               void* data3, const std::string& text) {
    if (TxomNotifier* notifier = PublicNotifier())
        notifier->BroadcastObjectText(sender, command, data1, data2, data3, text);
}

void PublicBroadcastObjectVariant(TObject* sender, const std::string& command, void* data1,
                                  const Variant& value) {
    if (TxomNotifier* notifier = PublicNotifier())
        notifier->BroadcastObjectVariant(sender, command, data1, value, nullptr, nullptr);
}

bool PublicBroadcastRequest(TObject* sender, const std::string& command, TcvElement* data) {
    TxomNotifier* notifier = PublicNotifier();
    return notifier && notifier->BroadcastRequest(sender, command, data);
}

bool PublicBroadcastRequestQuick(TObject* sender, const std::string& command, bool& answer) {
    answer = false;
    TxomNotifier* notifier = PublicNotifier();
    if (!notifier) return false;
    Owned<TcvElement> element(Create<TcvElement>());
    if (!notifier->BroadcastRequest(sender, command, element.get())) return false;
    if (TcvElement* result = element->FindProp("result")) answer = result->Value().AsBoolean();
    return true;
}

} // namespace zf
