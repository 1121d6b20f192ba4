#include "framework/visual_feedback.h"

#include <mutex>
#include <utility>

#include "framework/element_tree.h"
#include "framework/queued_broadcast.h"

namespace zf {

namespace {

std::mutex gLock;
TxomNotifier* gNotifier = nullptr;

} // namespace

TxomNotifier* VisualFeedbackNotifier() {
    std::lock_guard<std::mutex> guard(gLock);
    if (!gNotifier) {
        gNotifier = Create<TxomNotifier>();
        gNotifier->SetName("VisualFeedbackNotifier");
    }
    return gNotifier;
}

void DoneVisualFeedbackNotifier() {
    TxomNotifier* notifier;
    {
        std::lock_guard<std::mutex> guard(gLock);
        notifier = std::exchange(gNotifier, nullptr);
    }
    if (!notifier) return;
    // Queued messages must not reach a freed notifier.
    CancelAsyncBroadcastsFor(notifier);
    notifier->Free();
}

void ShowVisualFeedback(const std::string& text, double displayMs, bool async) {
    Owned<TcvElement> element(Create<TcvElement>());
    element->AddProp("Text", Variant::FromText(text, varOleStr));
    element->AddProp("DisplayMs", Variant(displayMs));
    TxomNotifier* notifier = VisualFeedbackNotifier();
    if (async)
        BroadcastAsyncForNotifier(notifier, nullptr, "VisualFeedback", element.get(), 0);
    else
        notifier->Broadcast(nullptr, "VisualFeedback", element.get());
}

} // namespace zf
