/*
 * Creates sessions in a list of its own, passes their events on to the service's listeners and
 * frees them some time after they finalize. AfterConstruction has to run before CreateSession,
 * since it makes the list and the notifier. SessionFinalize sends a delayed message with the
 * session's GUID; the receiver made from the same notifier gets it, looks up the GUID and frees
 * the session.
 */
#include "import/session_service.h"

#include "framework/element_tree.h"
#include "framework/notifier.h"
#include "framework/notifier_receiver.h"
#include "framework/queued_broadcast.h"
#include "import/session.h"
#include "rtl/exceptions.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TxomSessionService)

TxomSessionService::TxomSessionService(TComponent* owner) : TxomThreadService(owner) {}

TxomSessionService::~TxomSessionService() = default;

void TxomSessionService::AfterConstruction() {
    inherited::AfterConstruction();
    // Its workers feed sessions someone waits for (see the steps' services).
    SetThreadPriority(tpNormal);
    FSessions = Create<TxomSessions>(nullptr, "Sessions");
    FSessionNotifier = Create<TxomNotifier>(nullptr);
    FSessionReceiver = FSessionNotifier->CreateReceiver();
    FSessionReceiver->SetOnNotification([this](TObject* sender, const std::string& command, TcvElement* data) {
        HandleSessionNotification(sender, command, data);
    });
}

void TxomSessionService::BeforeDestruction() {
    // Pending "freeSession" messages are cancelled while the notifier they were queued for still
    // exists; it is freed last, after its receiver and the sessions.
    if (FSessionNotifier) CancelAsyncBroadcastsFor(FSessionNotifier);
    if (FSessionReceiver) {
        FSessionReceiver->Free();
        FSessionReceiver = nullptr;
    }
    // The workers that feed sessions end first.
    inherited::BeforeDestruction();
    FreeAndNil(FSessions);
    FreeAndNil(FSessionNotifier);
}

TxomSession* TxomSessionService::CreateSession(const std::string& name, TClass sessionClass) {
    // The check comes before the instance is made, because the static_cast below is valid only for
    // a TxomSession class; null is refused as well.
    if (!sessionClass || !sessionClass->InheritsFrom(TxomSession::StaticClass()))
        throw Exception("CreateSession: not a session class");
    auto* session = static_cast<TxomSession*>(CreateInstance(sessionClass, FSessions));
    session->SetService(this);
    session->SetSessionName(name);
    // The handlers capture the service itself, so a session must not raise events after the
    // service is gone; the list that holds it is freed in BeforeDestruction.
    session->OnStart = [this](TObject* sender) { SessionStart(static_cast<TxomSession*>(sender)); };
    session->OnProgress = [this](TObject* sender) { SessionProgress(static_cast<TxomSession*>(sender)); };
    session->OnFinish = [this](TObject* sender) { SessionFinish(static_cast<TxomSession*>(sender)); };
    session->OnFinalize = [this](TObject* sender) { SessionFinalize(static_cast<TxomSession*>(sender)); };
    session->OnCancel = [this](TObject* sender) { SessionCancel(static_cast<TxomSession*>(sender)); };
    return session;
}

void TxomSessionService::SessionStart(TxomSession* session) {
    // An empty std::function throws when called, so an event nobody has set is passed over.
    if (OnSessionStart) OnSessionStart(this, session);
}

void TxomSessionService::SessionProgress(TxomSession* session) {
    if (OnSessionProgress) OnSessionProgress(this, session);
}

void TxomSessionService::SessionFinish(TxomSession* session) {
    if (OnSessionFinish) OnSessionFinish(this, session);
}

void TxomSessionService::SessionCancel(TxomSession* session) {
    if (OnSessionCancel) OnSessionCancel(this, session);
}

void TxomSessionService::SessionFinalize(TxomSession* session) {
    Owned<TcvElement> element(Create<TcvElement>(nullptr));
    // The message names the session by GUID instead of by pointer, so that one freed during the
    // delay is simply not found.
    element->SetProp("SessionGUID", Variant(session->GUID()));
    BroadcastAsyncForNotifier(FSessionNotifier, this, "freeSession", element.get(), FreeDelay);
    session->FreeProgress();
}

void TxomSessionService::HandleSessionNotification(TObject* /*sender*/, const std::string& command,
                                                   TcvElement* data) {
    if (command != "freeSession" || !data) return;
    if (TOMObject* session = FSessions->FindItem(VarToStr(data->GetProp("SessionGUID")))) session->Free();
}

} // namespace zf
