/*
 * Postpones menu item clicks in two hops. A click first becomes a timed broadcast of the notify
 * service; when that reaches the handler's receiver, a closure goes on the main queue, and that
 * closure runs the item's real click. The same receiver passes a second command on to progress
 * rows. The handler is reached through a global pointer that starts null, and while it is null
 * items click at once.
 */
#include "controls/delayed_click.h"

#include "controls/progress_item.h"
#include "controls/unit_services.h"
#include "framework/notifier_receiver.h"
#include "framework/notifier_service.h"
#include "rtl/main_queue.h"

namespace zf {

ZF_PUBLISHED(TTagMenuItem) {
    using C = TTagMenuItem;
    // The defaults repeat the initial values of FClickDelay and FDelayedClick in the header;
    // change both places together.
    c.Property("ClickDelay", &C::ClickDelay, &C::SetClickDelay).Default(75);
    c.Property("DelayedClick", &C::DelayedClick, &C::SetDelayedClick).Default(true);
}
ZF_IMPLEMENT_CLASS(TTagPopupMenu)
ZF_IMPLEMENT_CLASS(TTagMenuMsgHandler)
ZF_IMPLEMENT_CLASS(TDelayedClickHandler)

TDelayedClickHandler* DelayedClickHandler = nullptr;

namespace {

const char* const MenuClickCommand = "DelayedMenuClick";

} // namespace

// --- TTagMenuItem -------------------------------------------------------------------------------------

void TTagMenuItem::Click() {
    if (FDelayedClick && DelayedClickHandler)
        DelayedClickHandler->QueueClick(this, MenuClickCommand, FClickDelay);
    else
        HandleClick();
}

void TTagMenuItem::HandleClick() {
    // The qualified call bypasses the override above; a plain Click() would queue the item again
    // instead of running it.
    TMenuItem::Click();
}

// --- TTagMenuMsgHandler -------------------------------------------------------------------------------

void TTagMenuMsgHandler::BeforeDestruction() {
    // Drops the closures that PostHandleClick queued under this control before the control is torn
    // down.
    RemoveQueuedEvents(this);
    TWinControl::BeforeDestruction();
}

void TTagMenuMsgHandler::PostHandleClick(TObject* Item) {
    const int64_t self = ObjectHandle(this);
    const int64_t item = ObjectHandle(Item);
    ForceQueue(
        [self, item] {
            // Both handles are looked up only when the closure runs, and the casts turn a null or
            // an object of another type into no call.
            if (auto* handler = dynamic_cast<TTagMenuMsgHandler*>(LiveObjectOfHandle(self)))
                handler->WMHandleClick(item);
        },
        this);
}

void TTagMenuMsgHandler::WMHandleClick(int64_t LParam) {
    if (auto* item = dynamic_cast<TTagMenuItem*>(LiveObjectOfHandle(LParam))) item->HandleClick();
}

// --- TDelayedClickHandler -----------------------------------------------------------------------------

TDelayedClickHandler::TDelayedClickHandler() = default;

void TDelayedClickHandler::AfterConstruction() {
    TObject::AfterConstruction();
    FForm = Create<TForm>();
    FForm->SetVisible(false);
    FForm->SetWidth(0);
    FForm->SetHeight(0);
    FMessageControl = Create<TTagMenuMsgHandler>(FForm);
    FMessageControl->SetParent(FForm);
    // The service comes last because its notifications use FMessageControl.
    FNotifyService = Create<TxomNotifyService>();
    FNotifyService->Receiver()->SetOnNotification(
        [this](TObject* Sender, const std::string& Command, TcvElement* Data) {
            HandleNotification(Sender, Command, Data);
        });
}

void TDelayedClickHandler::BeforeDestruction() {
    // The service goes first: its receiver's callback holds this and uses FMessageControl, which
    // is freed next.
    FreeAndNil(FNotifyService);
    FreeAndNil(FMessageControl);
    FreeAndNil(FForm);
    TObject::BeforeDestruction();
}

void TDelayedClickHandler::QueueClick(TObject* Item, const std::string& Command, int DelayMs) {
    FNotifyService->QueueBroadcast(Item, Command, nullptr, DelayMs);
}

void TDelayedClickHandler::HandleNotification(TObject* Sender, const std::string& Command, TcvElement*) {
    // A sender freed before the broadcast was sent arrives as nil.
    if (!Sender) return;
    if (Command == MenuClickCommand && dynamic_cast<TTagMenuItem*>(Sender)) FMessageControl->PostHandleClick(Sender);
    else if (Command == "DelayedProgressCloseClick") {
        if (auto* row = dynamic_cast<TvxMacProgressItem*>(Sender)) row->DelayedClose();
    }
}

} // namespace zf
