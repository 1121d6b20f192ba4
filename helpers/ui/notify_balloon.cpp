#include "helpers/ui/notify_balloon.h"

#include <gio/gio.h>

#include "platform/lcl/application.h"
#include "rtl/utf8.h"

namespace zf {

ZF_PUBLISHED(TBalloonMessage) {
    c.Property("Title", &TBalloonMessage::Title, &TBalloonMessage::SetTitle).Kind(tkWString);
    c.Property("Text", &TBalloonMessage::Text, &TBalloonMessage::SetText).Kind(tkWString);
    c.Property("Icon", &TBalloonMessage::Icon, &TBalloonMessage::SetIcon);
    c.Property("Timeout", &TBalloonMessage::Timeout, &TBalloonMessage::SetTimeout);
}
ZF_IMPLEMENT_CLASS(TBalloonMessages)
ZF_IMPLEMENT_CLASS(TNotifyBalloon)

namespace {

constexpr const char* NotificationsName = "org.freedesktop.Notifications";
constexpr const char* NotificationsPath = "/org/freedesktop/Notifications";

const char* IconName(TNotifyBalloonIcon icon) {
    switch (icon) {
    case nbiError: return "dialog-error";
    case nbiWarning: return "dialog-warning";
    default: return "dialog-information";
    }
}

// Notification servers read the body as markup: the text is shown as written.
std::string Escaped(const std::string& text) {
    gchar* escaped = g_markup_escape_text(text.c_str(), static_cast<gssize>(text.size()));
    std::string result = escaped;
    g_free(escaped);
    return result;
}

} // namespace

TBalloonMessages::TBalloonMessages(TPersistent* owner, const std::string& name)
    : TXOMClass(TBalloonMessage::StaticClass(), owner, name) {}

TNotifyBalloon::TNotifyBalloon(TComponent* AOwner) : TComponent(AOwner) {}

void TNotifyBalloon::AfterConstruction() {
    TComponent::AfterConstruction();
    FQueue = Create<TBalloonMessages>();
    FHandler = Create<TxomMessageHandler>();
    FHandler->RegisterHandler(WM_TRAY_BALLOON, [this](TMessage& m) { HandleTrayMessage(m); });
}

void TNotifyBalloon::BeforeDestruction() {
    FDestroying = true;
    RemoveIcon();
    if (FBus) {
        if (FSubscription) g_dbus_connection_signal_unsubscribe(static_cast<GDBusConnection*>(FBus), FSubscription);
        g_object_unref(static_cast<GDBusConnection*>(FBus));
        FBus = nullptr;
    }
    FreeAndNil(FHandler);
    FCurrent = nullptr;
    FreeAndNil(FQueue);
    TComponent::BeforeDestruction();
}

void TNotifyBalloon::OnBusSignal(void*, const char*, const char*, const char*, const char* signal,
                                 void* parameters, void* self) {
    auto* balloon = static_cast<TNotifyBalloon*>(self);
    auto* values = static_cast<GVariant*>(parameters);
    guint32 id = 0;
    intptr_t code = 0;
    if (g_strcmp0(signal, "NotificationClosed") == 0 && g_variant_is_of_type(values, G_VARIANT_TYPE("(uu)"))) {
        guint32 reason = 0;
        g_variant_get(values, "(uu)", &id, &reason);
        code = reason == 1 ? NIN_BALLOONTIMEOUT : NIN_BALLOONHIDE;
    } else if (g_strcmp0(signal, "ActionInvoked") == 0 && g_variant_is_of_type(values, G_VARIANT_TYPE("(us)"))) {
        g_variant_get(values, "(u&s)", &id, nullptr);
        code = NIN_BALLOONUSERCLICK;
    }
    // Only the notice shown now speaks for the icon; closing an older one (replaced) says nothing.
    if (!code || id == 0 || id != balloon->FNotification || !balloon->FWindow) return;
    // Closed by the desktop: nothing left to close.
    if (code != NIN_BALLOONUSERCLICK) balloon->FNotification = 0;
    SendUtilMessage(balloon->FWindow, WM_TRAY_BALLOON, 0, code);
}

void TNotifyBalloon::Subscribe() {
    if (FBus) return;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (!bus) return;
    FBus = bus;
    FSubscription = g_dbus_connection_signal_subscribe(
        bus, nullptr, NotificationsName, nullptr, NotificationsPath, nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
        reinterpret_cast<GDBusSignalCallback>(&TNotifyBalloon::OnBusSignal), this, nullptr);
}

void TNotifyBalloon::AddBalloon(const std::string& Title, const std::string& Text, TNotifyEvent OnClick,
                                int32_t Timeout, TNotifyBalloonIcon Icon, uint8_t Mode) {
    TBalloonMessage* message = FQueue->Add();
    message->SetTitle(Title);
    message->SetText(Text);
    message->SetTimeout(Timeout);
    message->SetIcon(Icon);
    message->OnClick = std::move(OnClick);
    if (Mode == 0)
        message->SetIndex(0);
    else if (Mode == 1)
        message->SetIndex(FCurrent ? FCurrent->Index() + 1 : 0);
    if (!FIconShown)
        ShowNext();
    else if (Mode == 0)
        RemoveIcon();
}

void TNotifyBalloon::AddIcon() {
    if (FIconShown) return;
    Subscribe();
    if (!FBus) return;
    FWindow = AllocateUtilWindow([this](TMessage& m) { FHandler->Dispatch(m); });
    FIconShown = true;
}

void TNotifyBalloon::HideIcon() {
    if (!FIconShown) return;
    DeallocateUtilWindow(FWindow);
    FWindow = 0;
    if (FNotification && FBus) {
        GVariant* reply = g_dbus_connection_call_sync(
            static_cast<GDBusConnection*>(FBus), NotificationsName, NotificationsPath, NotificationsName,
            "CloseNotification", g_variant_new("(u)", FNotification), nullptr, G_DBUS_CALL_FLAGS_NONE, 2000,
            nullptr, nullptr);
        if (reply) g_variant_unref(reply);
    }
    FNotification = 0;
    FIconShown = false;
}

void TNotifyBalloon::RemoveIcon() {
    if (!FIconShown) return;
    HideIcon();
    if (FDestroying) return;
    if (FCurrent) {
        TBalloonMessage* shown = FCurrent;
        FCurrent = nullptr;
        shown->Free();
    }
    ShowNext();
}

void TNotifyBalloon::ShowNext() {
    if (FQueue->Count() > 0) ShowBalloon(FQueue->Items(0));
}

void TNotifyBalloon::ShowBalloon(TBalloonMessage* Message) {
    FCurrent = Message;
    HideIcon();
    AddIcon();
    if (!FIconShown) return;
    std::string appName = Application && !Application->Title().empty() ? Application->Title() : "";
    if (appName.empty() && g_get_prgname()) appName = g_get_prgname();
    GVariantBuilder actions;
    g_variant_builder_init(&actions, G_VARIANT_TYPE("as"));
    g_variant_builder_add(&actions, "s", "default");
    g_variant_builder_add(&actions, "s", "");
    GVariantBuilder hints;
    g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&hints, "{sv}", "urgency", g_variant_new_byte(Message->Icon() == nbiError ? 2 : 1));
    std::string title = Utf8Copy(Message->Title(), 1, 127);
    std::string body = Escaped(Utf8Copy(Message->Text(), 1, 511));
    GVariant* reply = g_dbus_connection_call_sync(
        static_cast<GDBusConnection*>(FBus), NotificationsName, NotificationsPath, NotificationsName, "Notify",
        g_variant_new("(susssasa{sv}i)", appName.c_str(), 0u, IconName(Message->Icon()), title.c_str(), body.c_str(),
                      &actions, &hints, Message->Timeout()),
        G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
    if (!reply) {
        // No notification service now: the message stays first in the queue for the next try.
        HideIcon();
        return;
    }
    g_variant_get(reply, "(u)", &FNotification);
    g_variant_unref(reply);
}

void TNotifyBalloon::HandleTrayMessage(TMessage& Message) {
    switch (Message.LParam) {
    case NIN_BALLOONHIDE:
    case NIN_BALLOONTIMEOUT: RemoveIcon(); break;
    case NIN_BALLOONUSERCLICK:
        if (FCurrent && FCurrent->OnClick) FCurrent->OnClick(this);
        RemoveIcon();
        break;
    default: break; // mouse messages and the shown notice
    }
}

namespace {
TNotifyBalloon* SharedBalloon = nullptr;
}

TNotifyBalloon* NotifyBalloon() { return SharedBalloon; }

void InitNotifyBalloon() {
    if (!SharedBalloon) SharedBalloon = Create<TNotifyBalloon>();
}

void DoneNotifyBalloon() { FreeAndNil(SharedBalloon); }

} // namespace zf
