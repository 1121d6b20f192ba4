/*
 * Holds the steps of a session and the items that pass through them. Each step owns a thread
 * service: Queue hands elements to it, and failures come back through ServiceError, which cancels
 * the session but lets the queue run on. Items own their data and report changes of progress and
 * done state to their list as differences, from which the list keeps running totals. These values
 * are atomic because workers of different steps change them.
 */
#include "import/session_steps.h"

#include <algorithm>

#include "framework/element_tree.h"
#include "framework/thread_data_object.h"
#include "framework/thread_service.h"
#include "import/session.h"
#include "import/session_data.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TxomSessionStepHandler)
ZF_IMPLEMENT_CLASS(TxomSessionStepHandlers)
ZF_IMPLEMENT_CLASS(TxomSessionStepItem)
ZF_IMPLEMENT_CLASS(TxomSessionStepItems)

// --- TxomSessionStepHandler ---------------------------------------------------------------------

TxomSessionStepHandler::TxomSessionStepHandler(TCollection* collection)
    : TXOMObject(collection), FService(Create<TxomThreadService>(nullptr)) {
    FService->SetSynchronized(false);
    // One worker until SetThreads says otherwise.
    FService->SetMaxThreads(1);
    // Someone waits for a session's items: at the services' idle priority a busy machine starves them.
    FService->SetThreadPriority(tpNormal);
    FService->OnElementError = [this](TObject* sender, const std::string& text, bool& cancel) {
        ServiceError(sender, text, cancel);
    };
}

TxomSessionStepHandler::~TxomSessionStepHandler() = default;

void TxomSessionStepHandler::BeforeDestruction() {
    // The service goes while the step is still whole, because its error callback uses this step.
    FreeAndNil(FService);
    inherited::BeforeDestruction();
}

void TxomSessionStepHandler::Queue(TcvElement* element) {
    // The handler class is read at the moment of queueing, so it has to be set before the first
    // element comes.
    FService->QueueElement(element, FHandlerClass, Name(), true, false, false);
}

void TxomSessionStepHandler::StopWorkers() { FService->Stall(); }

void TxomSessionStepHandler::SetThreads(int count) { FService->SetMaxThreads(std::max(1, count)); }

void TxomSessionStepHandler::ServiceError(TObject* sender, const std::string& text, bool& cancel) {
    // Cancelling the step's queue would free the items waiting in it unseen: they are let through and
    // dropped one by one instead, so that the session still finishes.
    cancel = false;
    auto* element = dynamic_cast<TxomThreadDataObject*>(sender);
    TxomSessionData* data = element ? TxomSessionData::Of(element->DataElement()) : nullptr;
    TxomSession* session = data ? data->Session() : nullptr;
    // A failure that leads to no session is neither logged nor cancels anything here.
    if (!session) return;
    session->SetCancelled(true);
    // Logged under this step: the item has already moved on.
    session->AddLog(data, text, this);
}

// --- TxomSessionStepHandlers --------------------------------------------------------------------

TxomSessionStepHandlers::TxomSessionStepHandlers(TPersistent* owner, const std::string& name)
    : TXOMClass(TxomSessionStepHandler::StaticClass(), owner, name) {}

TxomSessionStepHandler* TxomSessionStepHandlers::Items(int index) const {
    return static_cast<TxomSessionStepHandler*>(TXOMClass::Items(index));
}

TxomSessionStepHandler* TxomSessionStepHandlers::Add(TClass handlerClass, const std::string& name, int threads) {
    // The collection was constructed with the step class as its item class, which is what the cast
    // relies on.
    auto* step = static_cast<TxomSessionStepHandler*>(TXOMClass::Add());
    step->SetName(name);
    step->SetThreads(threads);
    step->SetHandlerClass(handlerClass);
    return step;
}

TxomSessionStepHandler* TxomSessionStepHandlers::FindByHandlerClass(TClass handlerClass) const {
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->HandlerClass() == handlerClass) return Items(i);
    return nullptr;
}

// --- TxomSessionStepItem ------------------------------------------------------------------------

TxomSessionStepItem::TxomSessionStepItem(TCollection* collection)
    : TXOMObject(collection), FData(Create<TxomSessionData>(nullptr)) {}

// The data was created without an owner, so the item frees it.
TxomSessionStepItem::~TxomSessionStepItem() { FreeAndNil(FData); }

void TxomSessionStepItem::BeforeDestruction() {
    if (auto* list = dynamic_cast<TxomSessionStepItems*>(Collection())) {
        // Takes the item's part out of the totals: an item at 40 percent lowers the sum by 40, and
        // a done one also lowers the count by 1.
        list->AddProgress(-FProgress.load());
        if (FDone.load()) list->AddDone(-1);
    }
    inherited::BeforeDestruction();
}

void TxomSessionStepItem::SetProgress(float value) {
    // The exchange returns the value it replaced, so each call adds just its own change even when
    // two overlap: from 20 to 35 adds 15.
    const float old = FProgress.exchange(value);
    if (auto* list = dynamic_cast<TxomSessionStepItems*>(Collection())) list->AddProgress(double(value) - old);
}

void TxomSessionStepItem::SetDone(bool value) {
    // Only the call that really flips the flag goes on, so an item set done twice is counted once.
    if (FDone.exchange(value) == value) return;
    if (auto* list = dynamic_cast<TxomSessionStepItems*>(Collection())) list->AddDone(value ? 1 : -1);
}

TxomSessionStepItems::TxomSessionStepItems(TPersistent* owner, const std::string& name)
    : TXOMClass(TxomSessionStepItem::StaticClass(), owner, name) {}

TxomSessionStepItem* TxomSessionStepItems::Items(int index) const {
    return static_cast<TxomSessionStepItem*>(TXOMClass::Items(index));
}

void TxomSessionStepItems::Clear() {
    TXOMClass::Clear();
    // Set to exact zero after the items are cleared, since adding and subtracting floating-point
    // differences can leave a small remainder.
    FProgressSum = 0.0;
    FDoneCount = 0;
}

} // namespace zf
