#include "import/session.h"

#include <algorithm>
#include <cmath>

#include "framework/element_tree.h"
#include "framework/named_lock.h"
#include "framework/notifier.h"
#include "framework/notifier_receiver.h"
#include "framework/progress.h"
#include "framework/queued_broadcast.h"
#include "framework/thread_service.h"
#include "helpers/system_info.h"
#include "import/session_data.h"
#include "import/session_service.h"
#include "rtl/date_format.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"

namespace zf {

ZF_PUBLISHED(TxomSession) {
    using T = TxomSession;
    c.Property("ASyncProgress", &T::ASyncProgress, &T::SetASyncProgress).Default(true);
    c.Property("SessionName", &T::SessionName, &T::SetSessionName).Kind(tkWString);
    c.Property("ShowProgress", &T::ShowProgress, &T::SetShowProgress).Default(true);
}
ZF_IMPLEMENT_CLASS(TxomSessions)

TxomSession::TxomSession(TCollection* collection)
    : TXOMObject(collection), FThreads(std::max(2, InstalledProcessors())) {}

TxomSession::~TxomSession() = default;

void TxomSession::AfterConstruction() {
    inherited::AfterConstruction();
    FLog = new TStringList();
    FStepHandlers = Create<TxomSessionStepHandlers>(nullptr, "StepHandlers");
    FFinalizeHandlers = Create<TxomSessionStepHandlers>(nullptr, "FinalizeHandlers");
    FStepItems = Create<TxomSessionStepItems>(nullptr, "StepItems");
    FSessionLock = Create<TxomCriticalSection>("session: " + GUID());
    FLogLock = Create<TxomCriticalSection>("session log: " + GUID());
    FNotifier = Create<TxomNotifier>(nullptr);
    FReceiver = FNotifier->CreateReceiver();
    FReceiver->SetOnNotification([this](TObject* sender, const std::string& command, TcvElement* data) {
        HandleNotification(sender, command, data);
    });
}

void TxomSession::BeforeDestruction() {
    // No worker may meet a half-freed session: cancelled, with every step's workers stopped and waited for,
    // before any list goes. Its notifications are no longer handled: the session is past them.
    FClosing = true;
    SetCancelled(true);
    if (FNotifier) CancelAsyncBroadcastsFor(FNotifier);
    for (TxomSessionStepHandlers* steps : {FStepHandlers, FFinalizeHandlers})
        if (steps)
            for (int i = 0; i < steps->Count(); ++i) steps->Items(i)->StopWorkers();
    FreeAndNil(FStepHandlers);
    FreeAndNil(FFinalizeHandlers);
    FreeAndNil(FStepItems);
    FreeAndNil(FSessionLock);
    FreeAndNil(FLogLock);
    FreeProgress();
    if (FNotifier) CancelAsyncBroadcastsFor(FNotifier);
    if (FReceiver) {
        FReceiver->Free();
        FReceiver = nullptr;
    }
    FreeAndNil(FNotifier);
    delete FLog;
    FLog = nullptr;
    inherited::BeforeDestruction();
}

void TxomSession::FreeProgress() { FreeAndNil(FProgress); }

void TxomSession::Lock() {
    FSessionLock->Acquire();
    ++FLockCount;
}

void TxomSession::Unlock() {
    --FLockCount;
    FSessionLock->Release();
}

bool TxomSession::IsMainStep(TxomSessionStepHandler* step) const {
    return step && step->Collection() == FStepHandlers;
}

// --- the pipeline -------------------------------------------------------------------------------

TxomSessionStepHandler* TxomSession::AddStep(TClass handlerClass, const std::string& name, int threads) {
    return FStepHandlers->Add(handlerClass, name, threads);
}

TxomSessionStepHandler* TxomSession::AddFinalizeStep(TClass handlerClass, const std::string& name, int threads) {
    return FFinalizeHandlers->Add(handlerClass, name, threads);
}

TxomSessionStepItem* TxomSession::Run() { return AddEmptyItem(); }

TxomSessionStepItem* TxomSession::AddEmptyItem() { return AddItem(nullptr); }

TxomSessionStepItem* TxomSession::AddItem(TcvElement* data) {
    TxomSessionLockScope lock(this);
    if (FStepHandlers->Count() == 0) return nullptr;
    auto* item = static_cast<TxomSessionStepItem*>(FStepItems->Add());
    if (data) item->Data()->Assign(data);
    item->Data()->SetSession(this);
    item->Data()->SetStepItem(item);
    if (FStepItems->Count() == 1) Notify("start", "");
    if (TxomSessionStepHandler* next = NextStep(item)) {
        item->SetProgress(0.0f);
        QueueStep(item, next);
    } else {
        item->SetDone(true);
        CheckDone();
    }
    return item;
}

void TxomSession::BeginAddItems() {
    TxomSessionLockScope lock(this);
    ++FAdding;
}

void TxomSession::EndAddItems() {
    TxomSessionLockScope lock(this);
    if (FAdding > 0) --FAdding;
    CheckDone();
}

TxomSessionStepHandler* TxomSession::NextStep(TxomSessionStepItem* item) {
    if (FStepHandlers->Count() == 0) return nullptr;
    TxomSessionStepHandler* handler = item->Handler();
    const bool inFinalize = handler && handler->Collection() == FFinalizeHandlers;
    TxomSessionStepHandlers* list = inFinalize ? FFinalizeHandlers : FStepHandlers;
    TxomSessionStepHandler* firstFinalize = FFinalizeHandlers->Count() > 0 ? FFinalizeHandlers->Items(0) : nullptr;
    if ((Cancelled() || item->Skipped()) && !inFinalize) return firstFinalize;
    if (!handler) return list->Items(0);
    const int index = handler->Index();
    if (index >= list->Count() - 1) return inFinalize ? nullptr : firstFinalize;
    return list->Items(index + 1);
}

void TxomSession::QueueStep(TxomSessionStepItem* item, TxomSessionStepHandler* step) {
    auto* element = Create<TcvElement>(nullptr);
    element->SetData(static_cast<TObject*>(item->Data()));
    item->SetHandler(step);
    step->Queue(element);
}

void TxomSession::ItemSkipped(TxomSessionStepItem* /*item*/) { TxomSessionLockScope lock(this); }

void TxomSession::StepDone(TxomSessionStepItem* item, bool queueNext) {
    TxomSessionLockScope lock(this);
    TxomSessionStepHandler* step = item->Handler();
    const bool inMain = IsMainStep(step);
    const int mainCount = FStepHandlers->Count();
    if (item->Skipped()) {
        ItemSkipped(item);
        item->SetProgress(100.0f);
    } else if (Cancelled() || !inMain) {
        // An item in the finalize steps has passed every main step.
        item->SetProgress(100.0f);
    } else {
        const int position = step ? step->Index() : 0;
        item->SetProgress(std::min(100.0f, static_cast<float>(position + 1) / static_cast<float>(mainCount) * 100.0f));
    }
    if (inMain) Notify("progress", "");
    TxomSessionStepHandler* next = NextStep(item);
    if (next) {
        if (inMain && !IsMainStep(next)) {
            item->SetProgress(100.0f);
            FFinishSent = true;
            Notify("finish", "");
        }
        if (queueNext) QueueStep(item, next);
    } else {
        item->SetDone(true);
        CheckDone();
    }
}

void TxomSession::ItemDropped(TxomSessionStepItem* item) {
    TxomSessionLockScope lock(this);
    if (!item || item->Done()) return;
    item->SetProgress(100.0f);
    item->SetDone(true);
    CheckDone();
}

void TxomSession::CheckDone() {
    if (FFinalizeSent || FAdding > 0) return;
    const int count = FStepItems->Count();
    if (count == 0 || FStepItems->DoneCount() < count) return;
    if (!FFinishSent) {
        FFinishSent = true;
        Notify("finish", "");
    }
    FFinalizeSent = true;
    Notify("finalize", "");
}

float TxomSession::GetProgress() {
    const int count = FStepItems->Count();
    if (count == 0) return 0.0f;
    return static_cast<float>(std::min(100.0, FStepItems->ProgressSum() / count));
}

bool TxomSession::IsRunning() {
    TXOMListLock lock(FStepItems);
    for (int i = 0; i < FStepItems->Count(); ++i)
        if (TxomSessionStepHandler* step = FStepItems->Items(i)->Handler())
            if (step->Service()->Running()) return true;
    return false;
}

// --- notifications ------------------------------------------------------------------------------

void TxomSession::Notify(const std::string& command, const std::string& text) {
    const bool queued = FASyncProgress && AsyncBroadcastQueue(false);
    const bool bareProgress = queued && text.empty() && command == "progress";
    if (bareProgress && FProgressQueued.exchange(true)) return;
    Owned<TcvElement> element(Create<TcvElement>(nullptr));
    element->SetProp("Text", Variant(text));
    if (queued)
        QueueAsyncBroadcast(FNotifier, this, command, element.get(), 0, false);
    else
        FNotifier->Broadcast(this, command, element.get());
}

void TxomSession::HandleNotification(TObject* /*sender*/, const std::string& command, TcvElement* data) {
    if (FClosing) return;
    if (command == "start")
        DoStart();
    else if (command == "progress") {
        const std::string text = data ? VarToStr(data->GetProp("Text")) : std::string();
        if (text.empty()) FProgressQueued = false;
        DoProgress(text);
    }
    else if (command == "finish")
        DoFinish();
    else if (command == "finalize")
        DoFinalize();
    else if (command == "cancel")
        DoCancel();
}

void TxomSession::DoStart() {
    FStartTime = Now();
    FFinishTime = 0.0;
    FLogLock->Acquire();
    FLog->Clear();
    FLogLock->Release();
    if (OnStart) OnStart(this);
}

void TxomSession::DoProgress(const std::string& text) {
    if (FFinishTime.load() != 0.0) return;
    if (FShowProgress) {
        if (!FProgress) {
            FProgress = FASyncProgress ? Create<TxomProgress>(nullptr) : TxomProgress::CreateHidden(nullptr);
            FProgress->SetCaption(FSessionName);
            FProgress->SetProgressText(text);
            FProgress->SetMax(1000);
            FProgress->SetCanCancel(FCanCancel);
            FProgress->SetOnCancel([this](TObject* sender) { CancelRequested(sender); });
        }
        FProgress->SetPos(static_cast<int>(std::trunc(GetProgress() * 10.0f)));
        FProgress->SetProgressText(text);
    }
    if (OnProgress) OnProgress(this);
}

void TxomSession::DoFinish() {
    FFinishTime = Now();
    if (OnFinish) OnFinish(this);
    FreeProgress();
}

void TxomSession::DoFinalize() {
    if (OnFinalize) OnFinalize(this);
}

void TxomSession::DoCancel() {
    if (OnCancel) OnCancel(this);
}

void TxomSession::CancelRequested(TObject* /*sender*/) {
    SetCancelled(true);
    if (FService) FService->Clear();
}

void TxomSession::AddLog(TxomSessionData* data, const std::string& text, TxomSessionStepHandler* step) {
    if (!step)
        if (TxomSessionStepItem* item = data ? data->StepItem() : nullptr) step = item->Handler();
    const std::string stepName = step ? step->Name() : std::string();
    const std::string line =
        FormatDateTime("yyyy-mm-dd hh:nn:ss", Now()) + " [" + FSessionName + "] {" + stepName + "} " + text;
    FLogLock->Acquire();
    FLog->Add(line);
    FLogLock->Release();
}

// --- TxomSessions -------------------------------------------------------------------------------

TxomSessions::TxomSessions(TPersistent* owner, const std::string& name)
    : TXOMClass(TxomSession::StaticClass(), owner, name) {}

TxomSession* TxomSessions::Items(int index) const { return static_cast<TxomSession*>(TXOMClass::Items(index)); }

void TxomSessions::CollectFinished(TList* list) {
    TXOMListLock lock(this);
    for (int i = Count() - 1; i >= 0; --i)
        if (Items(i)->FinishTime() != 0.0) list->Add(Items(i));
}

void TxomSessions::FreeFinished() {
    TList finished;
    CollectFinished(&finished);
    for (int i = 0; i < finished.Count(); ++i) static_cast<TxomSession*>(finished.Items(i))->Free();
}

} // namespace zf
