#pragma once
// TxomSession: a batch job of items that pass through an ordered list of steps and then through an ordered
// list of finalize steps, each step on workers of its own. The session reports "start", "progress",
// "finish", "finalize" and "cancel" through a notifier of its own, delivered on the main thread, where they
// raise its events; it keeps a time-stamped log and may show a progress item. A session service creates
// sessions and frees each a few seconds after its "finalize".
//
// Every item is accounted for: one that passes its last step, or is dropped because the session was
// cancelled, is done; once every item is done (and no caller is still adding items) the session sends
// "finish" if it has not yet, then "finalize", once.

#include <atomic>
#include <string>

#include "framework/xom_class.h"
#include "framework/xom_object.h"
#include "import/session_steps.h"
#include "rtl/date_time.h"

namespace zf {

class TcvElement;
class TStringList;
class TxomCriticalSection;
class TxomNotifier;
class TxomNotifyReceiver;
class TxomProgress;
class TxomSessionData;
class TxomSessionService;

class TxomSession : public TXOMObject {
    ZF_CLASS(TxomSession, TXOMObject)
public:
    explicit TxomSession(TCollection* collection = nullptr);
    ~TxomSession() override;
    // The locks (named after the GUID), the notifier and its receiver; a session kind adds its steps in
    // its own AfterConstruction, after this one.
    void AfterConstruction() override;
    // Cancels the session and stops every step's workers, waiting for those that hold an item; then frees
    // the steps, the items, the locks, the progress item, the receiver, the notifier and the log, in this
    // order.
    void BeforeDestruction() override;

    // --- the pipeline ---
    virtual TxomSessionStepHandler* NextStep(TxomSessionStepItem* item);
    virtual void BeforeStep(TxomSessionStepItem* /*item*/) {}
    virtual void QueueStep(TxomSessionStepItem* item, TxomSessionStepHandler* step);
    virtual void StepDone(TxomSessionStepItem* item, bool queueNext);
    virtual void ItemSkipped(TxomSessionStepItem* item);
    // An item whose step came up after the session was cancelled: it leaves without its work, counted as
    // done with progress 100.
    virtual void ItemDropped(TxomSessionStepItem* item);
    // The mean of the items' progress, 0 without items, at most 100.
    virtual float GetProgress();
    virtual bool IsRunning();

    // --- the handlers of the notifications (main thread) ---
    virtual void DoStart();
    virtual void DoFinish();
    virtual void DoFinalize();
    virtual void DoProgress(const std::string& text);
    virtual void DoCancel();

    virtual TxomSessionStepHandler* AddStep(TClass handlerClass, const std::string& name, int threads);
    virtual TxomSessionStepHandler* AddFinalizeStep(TClass handlerClass, const std::string& name, int threads);
    // One item without data.
    virtual TxomSessionStepItem* Run();
    virtual TxomSessionStepItem* AddEmptyItem();
    // A new item whose data is copied from data (none: empty), queued to the first step; none when the
    // session has no main steps.
    virtual TxomSessionStepItem* AddItem(TcvElement* data);
    // While a caller adds items one after another, the session does not finalize between two of them,
    // however fast the items pass; the last EndAddItems finalizes when every item is already done.
    void BeginAddItems();
    void EndAddItems();

    void Lock();
    void Unlock();
    int LockCount() const { return FLockCount.load(); }
    void Notify(const std::string& command, const std::string& text);
    // A log line: the time, the session's name, the step (none: the item's current step) and text.
    void AddLog(TxomSessionData* data, const std::string& text, TxomSessionStepHandler* step = nullptr);
    // The progress item's cancel: the session is cancelled and its service's waiting work is dropped.
    void CancelRequested(TObject* sender);

    // --- properties ---
    bool ASyncProgress() const { return FASyncProgress; }
    void SetASyncProgress(bool value) { FASyncProgress = value; }
    const std::string& SessionName() const { return FSessionName; }
    void SetSessionName(const std::string& value) { FSessionName = value; }
    bool ShowProgress() const { return FShowProgress; }
    void SetShowProgress(bool value) { FShowProgress = value; }
    TxomSessionStepHandlers* StepHandlers() const { return FStepHandlers; }
    TxomSessionStepHandlers* FinalizeHandlers() const { return FFinalizeHandlers; }
    bool CanCancel() const { return FCanCancel; }
    void SetCanCancel(bool value) { FCanCancel = value; }
    TxomSessionService* Service() const { return FService; }
    void SetService(TxomSessionService* value) { FService = value; }
    bool Cancelled() const { return FCancelled.load(); }
    void SetCancelled(bool value) { FCancelled.store(value); }
    TDateTime StartTime() const { return FStartTime; }
    TDateTime FinishTime() const { return FFinishTime.load(); }
    TStringList* Log() const { return FLog; }
    TxomSessionStepItems* StepItems() const { return FStepItems; }
    int Threads() const { return FThreads; }
    void SetThreads(int value) { FThreads = value; }
    TxomCriticalSection* SessionLock() const { return FSessionLock; }
    TxomCriticalSection* LogLock() const { return FLogLock; }
    TxomNotifier* Notifier() const { return FNotifier; }
    TxomNotifyReceiver* Receiver() const { return FReceiver; }
    TxomProgress* Progress() const { return FProgress; }
    void FreeProgress();

    TNotifyEvent OnStart, OnProgress, OnFinish, OnFinalize, OnCancel;

private:
    void HandleNotification(TObject* sender, const std::string& command, TcvElement* data);
    bool IsMainStep(TxomSessionStepHandler* step) const;
    // With the session lock: "finish" (unless sent) and "finalize" once every item is done.
    void CheckDone();

    bool FASyncProgress = true;
    std::string FSessionName;
    bool FShowProgress = true;
    bool FCanCancel = true;
    TxomSessionService* FService = nullptr;
    std::atomic<bool> FCancelled = false;
    // Being freed: notifications are no longer handled.
    std::atomic<bool> FClosing = false;
    TDateTime FStartTime = 0.0;
    std::atomic<TDateTime> FFinishTime = 0.0;
    int FThreads;
    std::atomic<int> FLockCount = 0;
    // Guarded by the session lock.
    bool FFinishSent = false;
    bool FFinalizeSent = false;
    int FAdding = 0;
    // A "progress" without text is on its way to the main thread: another one adds nothing, since the
    // delivered one reads the progress as it then stands.
    std::atomic<bool> FProgressQueued = false;
    TxomSessionStepHandlers* FStepHandlers = nullptr;
    TxomSessionStepHandlers* FFinalizeHandlers = nullptr;
    TxomSessionStepItems* FStepItems = nullptr;
    TStringList* FLog = nullptr;
    TxomCriticalSection* FSessionLock = nullptr;
    TxomCriticalSection* FLogLock = nullptr;
    TxomNotifier* FNotifier = nullptr;
    TxomNotifyReceiver* FReceiver = nullptr;
    TxomProgress* FProgress = nullptr;
};

// Holds a session's lock for a scope.
class TxomSessionLockScope {
public:
    explicit TxomSessionLockScope(TxomSession* session) : FSession(session) { FSession->Lock(); }
    ~TxomSessionLockScope() { FSession->Unlock(); }
    TxomSessionLockScope(const TxomSessionLockScope&) = delete;
    TxomSessionLockScope& operator=(const TxomSessionLockScope&) = delete;

private:
    TxomSession* FSession;
};

class TxomSessions : public TXOMClass {
    ZF_CLASS(TxomSessions, TXOMClass)
public:
    explicit TxomSessions(TPersistent* owner = nullptr, const std::string& name = "");
    TxomSession* Items(int index) const override;
    // Every session that has finished, last to first.
    virtual void CollectFinished(TList* list);
    virtual void FreeFinished();
};

} // namespace zf
