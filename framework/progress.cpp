/*
 * Carries progress from working code to a progress box and the user's clicks back, as named
 * commands with small element payloads. A setter of TxomProgress calls the controller, which
 * broadcasts; the box's receiver unpacks the payload and calls its virtual methods. In the other
 * direction an item's event makes the controller broadcast a request marked as not external, which
 * the TxomProgress with the same identifier takes as a cancel. Both sides share only the command
 * names, the property names and the identifier, so a name changed on one side must change on the
 * other.
 */
#include "framework/progress.h"

#include <cmath>
#include <mutex>
#include <utility>

#include "framework/element_tree.h"
#include "framework/lazy_global.h"
#include "framework/xom_thread.h"
#include "helpers/guids.h"
#include "rtl/exceptions.h"
#include "rtl/string_utils.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TxomProgressItem)
ZF_IMPLEMENT_CLASS(TxomProgressController)
ZF_IMPLEMENT_CLASS(TxomProgressBoxReceiver)

ZF_PUBLISHED(TxomProgress) {
    using T = TxomProgress;
    c.Property("Caption", &T::Caption, &T::SetCaption).Kind(tkWString);
    c.Property("ProgressText", &T::ProgressText, &T::SetProgressText).Kind(tkWString);
    c.Property("CanCancel", &T::CanCancel, &T::SetCanCancel);
    c.Property("Cancel", &T::Cancel, &T::SetCancel);
    c.Property("Max", &T::Max, &T::SetMax);
    // Bound to SetPos rather than to the field, so a write through the property also runs
    // UpdatePosition.
    c.Property("Pos", &T::Pos, &T::SetPos);
}

namespace {

Variant WideText(const std::string& text) {
    return Variant::FromText(text, varOleStr);
}

// A missing payload, an empty value and a null value all read as an empty string, so a caller
// cannot tell a missing property from an empty text.
std::string PropText(TcvElement* data, const char* name) {
    if (!data) return "";
    Variant value = data->GetProp(name);
    return VarIsEmpty(value) || VarIsNull(value) ? std::string() : value.AsString();
}

// The caller's fallback decides what a missing property means. For ExternalRequest the box passes
// false and TxomProgress passes true, so that neither acts on a message without the flag.
bool PropBool(TcvElement* data, const char* name, bool fallback) {
    if (!data) return fallback;
    Variant value = data->GetProp(name);
    return VarIsEmpty(value) || VarIsNull(value) ? fallback : value.AsBoolean();
}

// The caller owns the payload and it goes away when the sending method returns, so receivers must
// copy what they need from it.
Owned<TcvElement> NewPayload(const std::string& id) {
    Owned<TcvElement> payload(Create<TcvElement>());
    payload->AddProp("ID", WideText(id));
    return payload;
}

TLazyGlobal<TxomProgressController> gController;

} // namespace

void RunOnMainThread(const std::function<void()>& call) {
    // Each branch returns only after the call has run, so callers may capture locals by reference.
    // For the same reason a caller must not hold a lock that the main thread may want.
    if (IsMainThread()) {
        call();
    } else if (TxomThread* thread = CurrentxomThread()) {
        thread->Synchronize(call);
    } else {
        Synchronize(call);
    }
}

// --- TxomProgressItem ---------------------------------------------------------------------------

void TxomProgressItem::DoClose() {
    // Removes nothing by itself. With the handlers set by CreateProgressItem the event ends in a
    // "closeProgressItem" broadcast.
    if (FOnClose) FOnClose(this);
}

void TxomProgressItem::DoPause() {
    if (FOnPause) FOnPause(this);
}

void TxomProgressItem::DoStart() {
    if (FOnStart) FOnStart(this);
}

// --- TxomProgressController ---------------------------------------------------------------------

TxomProgressController::TxomProgressController(TComponent* owner) : TxomNotifier(owner) {}

// The common way for commands that carry one property besides the ID. UpdateProgress("a", 42.5)
// sends ID "a" and Percentage 42.5, which reaches the box as ProgressChanged("a", 42.5).
void TxomProgressController::SendCommand(const std::string& command, const std::string& id, const char* name,
                                          const Variant& value) {
    if (!FEnabled) return;
    Owned<TcvElement> payload = NewPayload(id);
    payload->AddProp(name, value);
    Broadcast(this, command, payload.get());
}

void TxomProgressController::RequestResume(const std::string& id, bool external) {
    Owned<TcvElement> payload = NewPayload(id);
    payload->AddProp("ExternalRequest", external);
    Broadcast(this, "resumeProgressItem", payload.get());
}

void TxomProgressController::RequestPause(const std::string& id, bool external) {
    Owned<TcvElement> payload = NewPayload(id);
    payload->AddProp("ExternalRequest", external);
    Broadcast(this, "pauseProgressItem", payload.get());
}

void TxomProgressController::RequestClose(const std::string& id, bool external) {
    Owned<TcvElement> payload = NewPayload(id);
    payload->AddProp("ExternalRequest", external);
    Broadcast(this, "closeProgressItem", payload.get());
}

bool TxomProgressController::ProgressItemExists(const std::string& id) {
    if (!FEnabled) return false;
    Owned<TcvElement> payload = NewPayload(id);
    // No is the answer in two cases: no receiver handled the request, or one did and wrote false
    // into "result" of this same payload.
    if (!BroadcastRequest(this, "existsProgressItem", payload.get())) return false;
    return PropBool(payload.get(), "result", false);
}

TxomProgressItem* TxomProgressController::CreateProgressItem(const std::string& id, const std::string& text,
                                                             const std::string& progressText,
                                                             bool showPercentage, bool canPause, bool canClose,
                                                             bool autoClose, bool animated) {
    if (!FEnabled) return nullptr;
    Owned<TcvElement> payload = NewPayload(id);
    payload->AddProp("Text", WideText(text));
    payload->AddProp("ProgressText", WideText(progressText));
    payload->AddProp("ShowPercentage", showPercentage);
    payload->AddProp("CanPause", canPause);
    payload->AddProp("CanClose", canClose);
    payload->AddProp("AutoClose", autoClose);
    payload->AddProp("Animated", animated);
    if (!BroadcastRequest(this, "requestProgressItem", payload.get())) return nullptr;
    // The box stores the pointer as TObject*, so it is read back as that type first; the
    // dynamic_cast then turns an object of another class into none.
    auto* item = dynamic_cast<TxomProgressItem*>(static_cast<TObject*>(payload->Data()));
    if (!item) return nullptr;
    // The item lives on the main thread: it is wired there, never from the producer's thread. It reaches the
    // controller through its handle, so that an item outliving its controller reports to nobody.
    const int64_t handle = ObjectHandle(this);
    // Makes an event handler out of one of the Request methods. The handler copies the handle and
    // the method pointer, because it is called long after this function has returned, and it reads
    // the item's ID when the event fires.
    auto report = [handle](void (TxomProgressController::*request)(const std::string&, bool)) {
        return [handle, request](TObject* sender) {
            TxomProgressController* controller = nullptr;
            try {
                // An invalid cast during the lookup and a null result end the same way: the click
                // is dropped without an error.
                controller = dynamic_cast<TxomProgressController*>(ObjectFromHandle(handle));
            } catch (const EInvalidCast&) {
                return;
            }
            if (controller) (controller->*request)(static_cast<TxomProgressItem*>(sender)->ID(), false);
        };
    };
    RunOnMainThread([&] {
        // The ID is in place before the handlers, which send it with each report.
        item->SetID(id);
        item->SetOnClose(report(&TxomProgressController::RequestClose));
        item->SetOnPause(report(&TxomProgressController::RequestPause));
        item->SetOnStart(report(&TxomProgressController::RequestResume));
    });
    return item;
}

void TxomProgressController::UpdateProgress(const std::string& id, float percentage) {
    SendCommand("updateProgressItem", id, "Percentage", Variant(percentage));
}

void TxomProgressController::UpdateText(const std::string& id, const std::string& text) {
    SendCommand("updateText", id, "Text", WideText(text));
}

void TxomProgressController::UpdateProgressText(const std::string& id, const std::string& progressText) {
    SendCommand("updateProgressText", id, "ProgressText", WideText(progressText));
}

void TxomProgressController::HideProgress(const std::string& id) {
    // Changes only the visibility; asking the box to close the item is up to CloseProgress.
    SendCommand("toggleProgressVisible", id, "Visible", false);
}

void TxomProgressController::RevealProgress(const std::string& id) {
    SendCommand("toggleProgressVisible", id, "Visible", true);
}

void TxomProgressController::CloseProgress(const std::string& id) {
    // The enabled check sits here and not in RequestClose, which must still pass on the user's
    // clicks while the controller is disabled.
    if (FEnabled) RequestClose(id, true);
}

void TxomProgressController::PauseProgress(const std::string& id) {
    if (FEnabled) RequestPause(id, true);
}

void TxomProgressController::ResumeProgress(const std::string& id) {
    if (FEnabled) RequestResume(id, true);
}

void TxomProgressController::SetCanClose(const std::string& id, bool value) {
    SendCommand("canClose", id, "Setting", value);
}

void TxomProgressController::SetAutoClose(const std::string& id, bool value) {
    SendCommand("autoClose", id, "Setting", value);
}

TxomProgressController* ProgressController() {
    return gController.Get([] {
        auto* controller = Create<TxomProgressController>();
        controller->SetName("ProgressController");
        return controller;
    });
}

void DoneProgressController() {
    // Taken out of the global before it is freed, so the global never points to a dead controller.
    TxomProgressController* controller = gController.Take();
    if (controller) controller->Free();
}

// --- TxomProgressBoxReceiver --------------------------------------------------------------------

TxomProgressBoxReceiver::TxomProgressBoxReceiver(TxomProgressController* controller)
    : FController(controller ? controller : ProgressController()) {}

TxomProgressBoxReceiver::~TxomProgressBoxReceiver() {
    if (FReceiver) FReceiver->Free();
}

void TxomProgressBoxReceiver::AfterConstruction() {
    inherited::AfterConstruction();
    // The handlers end in pure virtual methods, which exist only once the derived class is
    // constructed; hooking them up here instead of in the constructor keeps a message from
    // arriving too early.
    FReceiver = FController->CreateReceiver();
    FReceiver->SetOnNotification([this](TObject* sender, const std::string& command, TcvElement* data) {
        HandleNotification(sender, command, data);
    });
    FReceiver->SetOnRequest([this](TObject* sender, const std::string& command, TcvElement* data,
                                   bool& handled) { HandleRequest(sender, command, data, handled); });
}

void TxomProgressBoxReceiver::HandleRequest(TObject*, const std::string& command, TcvElement* data,
                                            bool& handled) {
    if (!data) return;
    if (SameText(command, "requestProgressItem")) {
        TRequest request;
        request.ID = PropText(data, "ID");
        request.Text = PropText(data, "Text");
        request.ProgressText = PropText(data, "ProgressText");
        // The fallbacks match the defaults in TRequest, so a payload with only an ID asks for an
        // animated item with a percentage and no buttons.
        request.ShowPercentage = PropBool(data, "ShowPercentage", true);
        request.CanPause = PropBool(data, "CanPause", false);
        request.CanClose = PropBool(data, "CanClose", false);
        request.AutoClose = PropBool(data, "AutoClose", false);
        request.Animated = PropBool(data, "Animated", true);
        // Without a new item handled stays as it was, and CreateProgressItem returns none unless
        // another receiver answers.
        if (TxomProgressItem* item = AddProgress(request)) {
            data->SetData(static_cast<TObject*>(item));
            handled = true;
        }
    } else if (SameText(command, "existsProgressItem")) {
        data->AddProp("result", HasProgressItem(PropText(data, "ID")));
        // Set even when the item does not exist: handled says that there is an answer, "result"
        // says which.
        handled = true;
    }
}

void TxomProgressBoxReceiver::HandleNotification(TObject*, const std::string& command, TcvElement* data) {
    if (!data) return;
    // The identifier is passed on unchecked. A TxomProgress sends its caption and CanCancel
    // changes even before its item exists, so implementations must expect identifiers they do not
    // hold.
    const std::string id = PropText(data, "ID");
    if (SameText(command, "updateProgressItem")) {
        Variant value = data->GetProp("Percentage");
        // A missing percentage counts as 0.
        ProgressChanged(id, VarIsEmpty(value) || VarIsNull(value) ? 0.0f : static_cast<float>(value.AsDouble()));
    } else if (SameText(command, "updateText")) {
        TextChanged(id, PropText(data, "Text"));
    } else if (SameText(command, "updateProgressText")) {
        ProgressTextChanged(id, PropText(data, "ProgressText"));
    } else if (SameText(command, "toggleProgressVisible")) {
        VisibleChanged(id, PropBool(data, "Visible", true));
    } else if (SameText(command, "canClose")) {
        CanCloseChanged(id, PropBool(data, "Setting", false));
    } else if (SameText(command, "autoClose")) {
        AutoCloseChanged(id, PropBool(data, "Setting", false));
    } else if (PropBool(data, "ExternalRequest", false)) {
        if (SameText(command, "closeProgressItem"))
            CloseRequested(id);
        else if (SameText(command, "pauseProgressItem"))
            PauseRequested(id);
        else if (SameText(command, "resumeProgressItem"))
            ResumeRequested(id);
    }
}

// --- TxomProgress -------------------------------------------------------------------------------

TxomProgress::TxomProgress(TComponent* owner) : TComponent(owner), FItemID(NewGUID(true)) {}

// Only Animated differs from a plain object; the item is still requested and shown. The flag is
// read when EnsureItem requests the item, so it has to be set before the first progress.
TxomProgress* TxomProgress::CreateHidden(TComponent* owner) {
    TxomProgress* progress = Create<TxomProgress>(owner);
    progress->SetAnimated(false);
    return progress;
}

TxomProgress::~TxomProgress() = default;

void TxomProgress::AfterConstruction() {
    inherited::AfterConstruction();
    // Written straight to the field: there is no receiver yet, so SetCaption would find no
    // controller to tell.
    FCaption = Name();
    // The notifier's receiver list belongs to the main thread.
    RunOnMainThread([this] {
        FReceiver = ProgressController()->CreateReceiver();
        FReceiver->SetOnNotification([this](TObject* sender, const std::string& command, TcvElement* data) {
            HandleNotification(sender, command, data);
        });
    });
}

void TxomProgress::BeforeDestruction() {
    // Must come before the receiver is freed, since the controller is found through it. The
    // message is marked external, so HandleNotification ignores it and OnCancel is not raised
    // during destruction.
    if (TxomProgressController* controller = Controller()) controller->CloseProgress(FItemID);
    if (FReceiver) {
        RunOnMainThread([this] { FreeAndNil(FReceiver); });
    }
    inherited::BeforeDestruction();
}

// Looked up through the receiver on each call instead of being stored, so a freed controller turns
// into none. Before AfterConstruction there is no receiver and the answer is none as well.
TxomProgressController* TxomProgress::Controller() const {
    return FReceiver ? dynamic_cast<TxomProgressController*>(FReceiver->ListeningTo()) : nullptr;
}

void TxomProgress::SetCanCancel(bool value) {
    if (value == FCanCancel) return;
    // Stored as well as sent, because an item requested later takes its close button from this
    // field.
    FCanCancel = value;
    if (TxomProgressController* controller = Controller()) controller->SetCanClose(FItemID, value);
}

void TxomProgress::SetCancel(bool value) {
    // Comes before the comparison on purpose: writing even the same value lets the next progress
    // change request an item again.
    FRequested = false;
    if (value == FCancel) return;
    FCancel = value;
    if (value) {
        // This close comes back marked as external, so a cancel set by the program does not raise
        // OnCancel.
        if (TxomProgressController* controller = Controller()) controller->CloseProgress(FItemID);
    } else {
        FPos = 0;
    }
}

std::string TxomProgress::Caption() const {
    // The text is copied while the lock is held; a returned reference would be read after its
    // release.
    std::lock_guard<std::mutex> guard(FTextLock);
    return FCaption;
}

void TxomProgress::SetCaption(const std::string& value) {
    {
        // The lock covers only the comparison and the store. The send below waits for the main
        // thread, and a handler there that reads Caption() would block forever on a lock still
        // held here.
        std::lock_guard<std::mutex> guard(FTextLock);
        if (value == FCaption) return;
        FCaption = value;
    }
    if (TxomProgressController* controller = Controller()) controller->UpdateText(FItemID, value);
}

std::string TxomProgress::ProgressText() const {
    std::lock_guard<std::mutex> guard(FTextLock);
    return FProgressText;
}

void TxomProgress::SetProgressText(const std::string& value) {
    {
        // Released before the send for the same reason as in SetCaption.
        std::lock_guard<std::mutex> guard(FTextLock);
        if (value == FProgressText) return;
        FProgressText = value;
    }
    if (TxomProgressController* controller = Controller()) controller->UpdateProgressText(FItemID, value);
}

void TxomProgress::SetMax(int value) {
    if (value == FMax) return;
    FMax = value;
    // The same Pos means another percentage under a new Max: 50 of 100 is 50, 50 of 200 is 25.
    UpdatePosition();
}

void TxomProgress::SetPos(int value) {
    FPos = value;
    UpdatePosition();
}

void TxomProgress::UpdatePosition() {
    // The division is done in double, as an integer division would give 0 for any Pos below Max.
    const float percentage =
        FMax == 0 ? 0.0f : static_cast<float>(static_cast<double>(FPos) / FMax * 100.0);
    // Rounding the product to float before the cut matters: 7 of 1000 is 0.7, stored as about
    // 0.69999999, and ten times that would be cut to 6; as a float it rounds to 7 first.
    const float tenths = std::trunc(static_cast<float>(static_cast<double>(percentage) * 10.0));
    // Limits the messages to steps of a tenth of a percent: with a Max of 100000, positions 100 to
    // 199 all give 1 and only the first of them is sent. The initial -1 lets even 0 percent
    // through.
    if (tenths == FLastProgress) return;
    TxomProgressController* controller = Controller();
    if (!controller) return;
    EnsureItem(controller);
    controller->UpdateProgress(FItemID, percentage);
    // Remembered only after sending, so a call that found no controller does not count as sent.
    FLastProgress = tenths;
}

void TxomProgress::EnsureItem(TxomProgressController* controller) {
    // The flag is tested first and spares a broadcast on later updates. It stays set when the user
    // closes the item, so further progress does not bring the item back until Cancel is written.
    if (FRequested || controller->ProgressItemExists(FItemID)) return;
    std::string caption, progressText;
    {
        std::lock_guard<std::mutex> guard(FTextLock);
        caption = FCaption;
        progressText = FProgressText;
    }
    // Percentage on and pause off are fixed for these items. The result is not needed, as later
    // updates go by identifier.
    controller->CreateProgressItem(FItemID, caption, progressText, true, false, FCanCancel, FAutoClose,
                                   FAnimated);
    FRequested = true;
}

// Closes the item, unlike HideItem, which only changes its visibility.
void TxomProgress::Hide() {
    if (TxomProgressController* controller = Controller()) controller->CloseProgress(FItemID);
}

void TxomProgress::ShowItem() {
    if (TxomProgressController* controller = Controller()) controller->RevealProgress(FItemID);
}

void TxomProgress::HideItem() {
    if (TxomProgressController* controller = Controller()) controller->HideProgress(FItemID);
}

void TxomProgress::DoNotify() {
    if (FOnNotify) FOnNotify(this);
}

void TxomProgress::DoCancel() {
    if (FOnCancel) FOnCancel(this);
}

void TxomProgress::HandleNotification(TObject*, const std::string& command, TcvElement* data) {
    if (!data || !SameText(command, "closeProgressItem")) return;
    // Each TxomProgress hears the close of every item, hence the comparison of identifiers. Only a
    // report of the user's click passes the second test.
    if (PropText(data, "ID") != FItemID || PropBool(data, "ExternalRequest", true)) return;
    // Written directly, because SetCancel would send another close and clear FRequested. It is set
    // before the event, so an OnCancel handler and working code that polls Cancel() both see true.
    FCancel = true;
    DoCancel();
}

} // namespace zf
