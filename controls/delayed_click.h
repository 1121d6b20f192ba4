#pragma once
// Delayed clicks: a menu item built in code (TTagMenuItem) runs its click only after its menu has closed and
// ClickDelay milliseconds have passed, from the main loop. The click travels through the one delayed click
// handler as the item's handle, so an item freed meanwhile is never reached.

#include <string>

#include "platform/lcl/forms.h"
#include "platform/lcl/menus.h"

namespace zf {

class TcvElement;
class TxomNotifyService;

class TTagMenuItem : public TMenuItem {
    ZF_CLASS(TTagMenuItem, TMenuItem)
public:
    explicit TTagMenuItem(TComponent* AOwner = nullptr) : TMenuItem(AOwner) {}
    // Hands the click to the delayed click handler when DelayedClick is set and the handler exists; else
    // HandleClick at once.
    void Click() override;
    // The menu item's own click (OnClick or the action).
    virtual void HandleClick();

    int ClickDelay() const { return FClickDelay; }
    void SetClickDelay(int Value) { FClickDelay = Value; }
    bool DelayedClick() const { return FDelayedClick; }
    void SetDelayedClick(bool Value) { FDelayedClick = Value; }
    double TagFloat() const { return FTagFloat; }
    void SetTagFloat(double Value) { FTagFloat = Value; }
    const std::string& TagString() const { return FTagString; }
    void SetTagString(const std::string& Value) { FTagString = Value; }
    const std::string& TagString2() const { return FTagString2; }
    void SetTagString2(const std::string& Value) { FTagString2 = Value; }

private:
    int FClickDelay = 75;
    bool FDelayedClick = true;
    double FTagFloat = 0;
    std::string FTagString;
    std::string FTagString2;
};

class TTagPopupMenu : public TPopupMenu {
    ZF_CLASS(TTagPopupMenu, TPopupMenu)
public:
    explicit TTagPopupMenu(TComponent* AOwner = nullptr) : TPopupMenu(AOwner) {}
    const std::string& TagString() const { return FTagString; }
    void SetTagString(const std::string& Value) { FTagString = Value; }

private:
    std::string FTagString;
};

// The control on the hidden form whose only behaviour is the WM_HANDLECLICK message.
class TTagMenuMsgHandler : public TWinControl {
    ZF_CLASS(TTagMenuMsgHandler, TWinControl)
public:
    explicit TTagMenuMsgHandler(TComponent* AOwner = nullptr) : TWinControl(AOwner) {}
    void BeforeDestruction() override;
    // Queues the message for the main loop; the item travels as its handle.
    void PostHandleClick(TObject* Item);
    // Runs HandleClick of the item whose handle LParam is, when it still exists.
    void WMHandleClick(int64_t LParam);
};

class TDelayedClickHandler : public TObject {
    ZF_CLASS(TDelayedClickHandler, TObject)
public:
    TDelayedClickHandler();
    void AfterConstruction() override;
    void BeforeDestruction() override;

    TForm* Form() const { return FForm; }
    TTagMenuMsgHandler* MessageControl() const { return FMessageControl; }
    TxomNotifyService* NotifyService() const { return FNotifyService; }
    // Queues a delayed broadcast of Command with Item as sender.
    void QueueClick(TObject* Item, const std::string& Command, int DelayMs);
    // The notification routine of the service's receiver.
    void HandleNotification(TObject* Sender, const std::string& Command, TcvElement* Data);

private:
    TForm* FForm = nullptr;
    TTagMenuMsgHandler* FMessageControl = nullptr;
    TxomNotifyService* FNotifyService = nullptr;
};

extern TDelayedClickHandler* DelayedClickHandler;

} // namespace zf
