#pragma once
// Short notices on the desktop: TNotifyBalloon shows queued messages one at a time as desktop notifications
// (the session bus's notification service) and shows the next when one is closed, expires or is clicked.
// NotifyBalloon is the program's one instance.

#include <cstdint>
#include <string>

#include "framework/message_handlers.h"
#include "framework/xom_class.h"
#include "rtl/component.h"

namespace zf {

enum TNotifyBalloonIcon { nbiInfo, nbiError, nbiWarning };
ZF_ENUM_NAMES(TNotifyBalloonIcon, "nbiInfo", "nbiError", "nbiWarning")

class TBalloonMessage : public TXOMObject {
    ZF_CLASS(TBalloonMessage, TXOMObject)
public:
    explicit TBalloonMessage(TCollection* collection = nullptr) : TXOMObject(collection) {}
    const std::string& Title() const { return FTitle; }
    void SetTitle(const std::string& value) { FTitle = value; }
    const std::string& Text() const { return FText; }
    void SetText(const std::string& value) override { FText = value; }
    TNotifyBalloonIcon Icon() const { return FIcon; }
    void SetIcon(TNotifyBalloonIcon value) { FIcon = value; }
    int32_t Timeout() const { return FTimeout; }
    void SetTimeout(int32_t value) { FTimeout = value; }
    TNotifyEvent OnClick;

private:
    std::string FTitle;
    std::string FText;
    TNotifyBalloonIcon FIcon = nbiInfo;
    int32_t FTimeout = 5000;
};

class TBalloonMessages : public TXOMClass {
    ZF_CLASS(TBalloonMessages, TXOMClass)
public:
    explicit TBalloonMessages(TPersistent* owner = nullptr, const std::string& name = "");
    TBalloonMessage* Items(int index) const override { return static_cast<TBalloonMessage*>(TXOMClass::Items(index)); }
    TBalloonMessage* Add() override { return static_cast<TBalloonMessage*>(TXOMClass::Add()); }
};

// The notification codes HandleTrayMessage takes in a message's LParam.
inline constexpr uint32_t WM_TRAY_BALLOON = 30296;
inline constexpr intptr_t NIN_BALLOONSHOW = 0x402;
inline constexpr intptr_t NIN_BALLOONHIDE = 0x403;
inline constexpr intptr_t NIN_BALLOONTIMEOUT = 0x404;
inline constexpr intptr_t NIN_BALLOONUSERCLICK = 0x405;

class TNotifyBalloon : public TComponent {
    ZF_CLASS(TNotifyBalloon, TComponent)
public:
    explicit TNotifyBalloon(TComponent* AOwner = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;

    // Queues a message. Mode 0: first, replacing the one shown now; 1: next after the one shown; other
    // values: last. Shown at once while nothing is shown.
    void AddBalloon(const std::string& Title, const std::string& Text, TNotifyEvent OnClick = nullptr,
                    int32_t Timeout = 5000, TNotifyBalloonIcon Icon = nbiInfo, uint8_t Mode = 2);
    // The message being shown (it stays first in the queue's order of showing); nullptr when none.
    TBalloonMessage* Current() const { return FCurrent; }
    TBalloonMessages* Queue() const { return FQueue; }
    bool IconShown() const { return FIconShown; }

    virtual void HandleTrayMessage(TMessage& Message);
    virtual void AddIcon();
    // Takes the notice away; unless the component is going, drops the message shown and shows the next.
    virtual void RemoveIcon();
    virtual void ShowBalloon(TBalloonMessage* Message);
    virtual void ShowNext();

private:
    void HideIcon();
    void Subscribe();
    static void OnBusSignal(void* connection, const char* sender, const char* path, const char* interface,
                            const char* signal, void* parameters, void* self);
    TxomMessageHandler* FHandler = nullptr;
    TBalloonMessages* FQueue = nullptr;
    TBalloonMessage* FCurrent = nullptr;
    TUtilWindow FWindow = 0;
    bool FIconShown = false;
    bool FDestroying = false;
    void* FBus = nullptr; // GDBusConnection*
    unsigned FSubscription = 0;
    uint32_t FNotification = 0;
};

TNotifyBalloon* NotifyBalloon();
void InitNotifyBalloon();
void DoneNotifyBalloon();

} // namespace zf
