/*
 * Broadcasts short feedback messages, at once or queued, through a notifier of their own that is
 * made on first use and freed by DoneVisualFeedbackNotifier.
 */
#include "framework/visual_feedback.h"

#include "framework/element_tree.h"
#include "framework/lazy_global.h"
#include "framework/queued_broadcast.h"

namespace zf {

namespace {

TLazyGlobal<TxomNotifier> gNotifier;

} // namespace

TxomNotifier* VisualFeedbackNotifier() {
    return gNotifier.Get([] {
        auto* notifier = Create<TxomNotifier>();
        notifier->SetName("VisualFeedbackNotifier");
        return notifier;
    });
}

void DoneVisualFeedbackNotifier() {
    // Taking the notifier out of the holder first lets a later request make a new one; a repeated
    // call gets null and ends.
    TxomNotifier* notifier = gNotifier.Take();
    if (!notifier) return;
    // Queued messages must not reach a freed notifier.
    CancelAsyncBroadcastsFor(notifier);
    notifier->Free();
}

void ShowVisualFeedback(const std::string& text, double displayMs, bool async) {
    Owned<TcvElement> element(Create<TcvElement>());
    // The explicit type makes the payload the wide string that listeners expect.
    element->AddProp("Text", Variant::FromText(text, varOleStr));
    element->AddProp("DisplayMs", Variant(displayMs));
    TxomNotifier* notifier = VisualFeedbackNotifier();
    if (async)
        BroadcastAsyncForNotifier(notifier, nullptr, "VisualFeedback", element.get(), 0);
    else
        notifier->Broadcast(nullptr, "VisualFeedback", element.get());
}

} // namespace zf
