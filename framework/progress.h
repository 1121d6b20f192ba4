#pragma once
// Progress items. Long work anywhere in the program is shown to the user as a progress item (a title, a line
// under it, a percentage, close and pause buttons) drawn by a progress box of the control set. The framework
// talks to that box only through messages on TxomProgressController, a notifier of its own; ProgressController()
// is the program's one instance. A producer either calls the controller by item identifier or holds a
// TxomProgress, which keeps its own identifier and state and learns when the user closes its item.
//
// Messages (Sender: the controller; payload: an element tree with these children):
//   request       "requestProgressItem"   ID, Text, ProgressText, ShowPercentage, CanPause, CanClose, AutoClose,
//                                         Animated; the answering box puts the new item into the payload's Data
//   request       "existsProgressItem"    ID; the answer in the child "result" (Boolean)
//   notification  "updateProgressItem"    ID, Percentage (0 to 100)
//                 "updateText"            ID, Text
//                 "updateProgressText"    ID, ProgressText
//                 "toggleProgressVisible" ID, Visible
//                 "closeProgressItem", "pauseProgressItem", "resumeProgressItem"   ID, ExternalRequest
//                 "canClose", "autoClose" ID, Setting
// ExternalRequest is true when a producer asks the box to close, pause or resume an item, false when the box
// reports that the user did it; producers act only on false, so their own calls never come back to them.
//
// Every call may come from any thread: the notifier runs the receivers on the main thread and the caller
// waits for them.

#include <atomic>
#include <functional>
#include <mutex>
#include <string>

#include "framework/notifier.h"
#include "framework/notifier_receiver.h"
#include "rtl/component.h"

namespace zf {

class TcvElement;

// One item shown by a progress box; the control set's item class derives from it. The controller writes the
// identifier and hooks the three user events once the box has answered "requestProgressItem". Used on the
// main thread only.
class TxomProgressItem : public TObject {
    ZF_CLASS(TxomProgressItem, TObject)
public:
    const std::string& ID() const { return FID; }
    void SetID(const std::string& value) { FID = value; }
    // Raised when the user presses the item's close, pause and start (resume) buttons.
    const TNotifyEvent& OnClose() const { return FOnClose; }
    void SetOnClose(TNotifyEvent value) { FOnClose = std::move(value); }
    const TNotifyEvent& OnPause() const { return FOnPause; }
    void SetOnPause(TNotifyEvent value) { FOnPause = std::move(value); }
    const TNotifyEvent& OnStart() const { return FOnStart; }
    void SetOnStart(TNotifyEvent value) { FOnStart = std::move(value); }
    // What the box calls when the user presses a button: raises the matching event when assigned.
    virtual void DoClose();
    virtual void DoPause();
    virtual void DoStart();

private:
    std::string FID;
    TNotifyEvent FOnClose;
    TNotifyEvent FOnPause;
    TNotifyEvent FOnStart;
};

class TxomProgressController : public TxomNotifier {
    ZF_CLASS(TxomProgressController, TxomNotifier)
public:
    explicit TxomProgressController(TComponent* owner = nullptr);

    // True after creation. While false every call below does nothing (ProgressItemExists answers false),
    // except RequestClose, RequestPause and RequestResume, through which the box reports the user.
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value) { FEnabled = value; }

    // "closeProgressItem", "pauseProgressItem", "resumeProgressItem" with ID and ExternalRequest = external.
    virtual void RequestResume(const std::string& id, bool external);
    virtual void RequestPause(const std::string& id, bool external);
    virtual void RequestClose(const std::string& id, bool external);
    // True when a receiver answered "existsProgressItem" and set "result" true.
    virtual bool ProgressItemExists(const std::string& id);
    // Sends "requestProgressItem". When a box answers with its new item in the payload's Data (a
    // TxomProgressItem, as TObject*), the item gets id and its close, pause and start events call RequestClose,
    // RequestPause and RequestResume for that id with ExternalRequest false. Returns the item, or none when no
    // box answered. The item belongs to the box.
    virtual TxomProgressItem* CreateProgressItem(const std::string& id, const std::string& text,
                                                 const std::string& progressText, bool showPercentage,
                                                 bool canPause, bool canClose, bool autoClose, bool animated);
    virtual void UpdateProgress(const std::string& id, float percentage);
    virtual void UpdateText(const std::string& id, const std::string& text);
    virtual void UpdateProgressText(const std::string& id, const std::string& progressText);
    // "toggleProgressVisible" with Visible false / true.
    virtual void HideProgress(const std::string& id);
    virtual void RevealProgress(const std::string& id);
    // The producer's requests: RequestClose, RequestPause, RequestResume with ExternalRequest true.
    virtual void CloseProgress(const std::string& id);
    virtual void PauseProgress(const std::string& id);
    virtual void ResumeProgress(const std::string& id);
    // "canClose" / "autoClose" with Setting = value.
    virtual void SetCanClose(const std::string& id, bool value);
    virtual void SetAutoClose(const std::string& id, bool value);

private:
    // Builds a payload with ID, fills it, broadcasts it; unless enabled is false.
    void SendCommand(const std::string& command, const std::string& id, const char* name, const Variant& value);

    std::atomic<bool> FEnabled = true;
};

// The program's controller, made on first use; never none.
TxomProgressController* ProgressController();
// Frees the controller; its receivers then listen to nothing (a TxomProgress sends nothing any more). A later
// ProgressController() makes a new one.
void DoneProgressController();

// Runs call on the main thread and waits for it: at once on the main thread, through the framework thread's
// Synchronize on a framework thread, through the main-thread queue elsewhere.
void RunOnMainThread(const std::function<void()>& call);

// What a progress box listens with: a receiver on a controller that turns the controller's messages into the
// calls below, on the main thread. The control set's multi-progress box implements it; tests use a fake one.
class TxomProgressBoxReceiver : public TObject {
    ZF_CLASS(TxomProgressBoxReceiver, TObject)
public:
    // What "requestProgressItem" asks for.
    struct TRequest {
        std::string ID;
        std::string Text;
        std::string ProgressText;
        bool ShowPercentage = true;
        bool CanPause = false;
        bool CanClose = false;
        bool AutoClose = false;
        bool Animated = true;
    };

    // Listens to controller (ProgressController() for none). Create and free it on the main thread.
    explicit TxomProgressBoxReceiver(TxomProgressController* controller = nullptr);
    ~TxomProgressBoxReceiver() override;
    void AfterConstruction() override;

    TxomNotifyReceiver* Receiver() const { return FReceiver; }

protected:
    // The new item (owned by the box), or none to leave the request unanswered.
    virtual TxomProgressItem* AddProgress(const TRequest& request) = 0;
    virtual bool HasProgressItem(const std::string& id) = 0;
    virtual void ProgressChanged(const std::string& id, float percentage) = 0;
    virtual void TextChanged(const std::string& id, const std::string& text) = 0;
    virtual void ProgressTextChanged(const std::string& id, const std::string& progressText) = 0;
    virtual void VisibleChanged(const std::string& id, bool visible) = 0;
    virtual void CanCloseChanged(const std::string& id, bool value) = 0;
    virtual void AutoCloseChanged(const std::string& id, bool value) = 0;
    // Only for the producers' requests (ExternalRequest true): the box's own reports come back to it too.
    virtual void CloseRequested(const std::string& id) = 0;
    virtual void PauseRequested(const std::string& id) = 0;
    virtual void ResumeRequested(const std::string& id) = 0;

private:
    void HandleNotification(TObject* sender, const std::string& command, TcvElement* data);
    void HandleRequest(TObject* sender, const std::string& command, TcvElement* data, bool& handled);

    TxomProgressController* FController;
    TxomNotifyReceiver* FReceiver = nullptr;
};

// A producer's handle of one progress item. It asks for its item when its percentage first changes (and again
// after Cancel was written), keeps it up to date, and raises OnCancel when the user closes the item. Setters
// may be called from any thread; OnCancel runs on the main thread.
class TxomProgress : public TComponent {
    ZF_CLASS(TxomProgress, TComponent)
public:
    // Animated true.
    explicit TxomProgress(TComponent* owner = nullptr);
    // Created with Animated false.
    static TxomProgress* CreateHidden(TComponent* owner = nullptr);
    ~TxomProgress() override;
    // Makes the receiver on ProgressController() (on the main thread).
    void AfterConstruction() override;
    // Sends CloseProgress and frees the receiver (on the main thread).
    void BeforeDestruction() override;

    bool Animated() const { return FAnimated; }
    void SetAnimated(bool value) { FAnimated = value; }
    bool AutoClose() const { return FAutoClose; }
    void SetAutoClose(bool value) { FAutoClose = value; }
    bool CanCancel() const { return FCanCancel; }
    // When different: stores it and sends SetCanClose.
    void SetCanCancel(bool value);
    // Set when the user closed the item.
    bool Cancel() const { return FCancel; }
    // Clears Requested; when different stores it: true sends CloseProgress, false sets Pos to 0 without an
    // update.
    void SetCancel(bool value);
    // The component's name after set-up; when different: stores it and sends UpdateText.
    std::string Caption() const;
    void SetCaption(const std::string& value);
    // A new compact GUID per object.
    const std::string& ItemID() const { return FItemID; }
    int Max() const { return FMax; }
    // When different: stores it and UpdatePosition.
    void SetMax(int value);
    int Pos() const { return FPos; }
    // Stores it and UpdatePosition, always.
    void SetPos(int value);
    std::string ProgressText() const;
    // When different: stores it and sends UpdateProgressText.
    void SetProgressText(const std::string& value);
    // Ten times the last percentage sent, truncated; -1 before the first.
    float LastProgress() const { return FLastProgress; }
    bool Requested() const { return FRequested; }
    TxomNotifyReceiver* Receiver() const { return FReceiver; }

    const TNotifyEvent& OnCancel() const { return FOnCancel; }
    void SetOnCancel(TNotifyEvent value) { FOnCancel = std::move(value); }
    const TNotifyEvent& OnNotify() const { return FOnNotify; }
    void SetOnNotify(TNotifyEvent value) { FOnNotify = std::move(value); }

    // Raises OnNotify when assigned; nothing in the framework calls it.
    virtual void DoNotify();
    // Raises OnCancel when assigned.
    virtual void DoCancel();
    // Percentage P = Pos / Max * 100 (0 for Max 0); when trunc(P * 10) differs from LastProgress, makes sure
    // the item exists, sends UpdateProgress and remembers the value.
    virtual void UpdatePosition();
    // CloseProgress.
    void Hide();
    // RevealProgress / HideProgress.
    virtual void ShowItem();
    virtual void HideItem();

private:
    // The controller the receiver listens to; none once it was freed.
    TxomProgressController* Controller() const;
    void EnsureItem(TxomProgressController* controller);
    void HandleNotification(TObject* sender, const std::string& command, TcvElement* data);

    bool FAnimated = true;
    bool FAutoClose = false;
    bool FCanCancel = false;
    TNotifyEvent FOnCancel;
    TNotifyEvent FOnNotify;
    TxomNotifyReceiver* FReceiver = nullptr;
    std::atomic<bool> FCancel = false;
    mutable std::mutex FTextLock; // Caption and ProgressText: read by Caption() from any thread
    std::string FCaption;
    std::string FItemID;
    int FMax = 100;
    int FPos = 0;
    std::string FProgressText;
    float FLastProgress = -1.0f;
    std::atomic<bool> FRequested = false;
};

} // namespace zf
