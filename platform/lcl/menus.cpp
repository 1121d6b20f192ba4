#include "platform/lcl/menus.h"

#include <algorithm>

#include "platform/lcl/lcl_glue.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TMenuItem)
ZF_IMPLEMENT_CLASS(TPopupMenu)

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}
TMenuItem::~TMenuItem() = default;

void TMenuItem::BeforeDestruction() {
    Clear();
    if (FParent) FParent->Remove(this);
    SetAction(nullptr);
    TComponent::BeforeDestruction();
}

void TMenuItem::Add(TMenuItem* Item) {
    if (!Item || Item == this) return;
    if (Item->FParent) Item->FParent->Remove(Item);
    FItems.push_back(Item);
    Item->FParent = this;
}

void TMenuItem::Remove(TMenuItem* Item) {
    auto it = std::find(FItems.begin(), FItems.end(), Item);
    if (it == FItems.end()) return;
    FItems.erase(it);
    Item->FParent = nullptr;
}

void TMenuItem::Clear() {
    while (!FItems.empty()) {
        TMenuItem* item = FItems.back();
        Remove(item);
        // An item owned by a component (a form's menu) is that owner's to free.
        if (!item->Owner()) item->Free();
    }
}

void TMenuItem::Click() {
    if (!FEnabled) return;
    if (FAction && FAction->Execute()) return;
    if (OnClick) OnClick(this);
}

void TMenuItem::SetAction(TBasicAction* Value) {
    if (FAction == Value) return;
    if (FAction) FAction->RemoveFreeNotification(this);
    FAction = Value;
    if (FAction) FAction->FreeNotification(this);
}

void TMenuItem::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FAction) FAction = nullptr;
}

TPopupMenu::TPopupMenu(TComponent* AOwner) : TComponent(AOwner), FItems(Create<TMenuItem>()) {}
TPopupMenu::~TPopupMenu() = default;

void TPopupMenu::BeforeDestruction() {
    Close();
    FItems->Free();
    FItems = nullptr;
    TComponent::BeforeDestruction();
}

namespace {

struct TMenuGlue {
    static void Activate(GtkMenuItem*, gpointer data) {
        // The handle keeps a menu item freed while its GTK menu was open from being reached.
        TObject* item = LiveObjectOfHandle(reinterpret_cast<intptr_t>(data));
        try {
            if (auto* menuItem = dynamic_cast<TMenuItem*>(item)) menuItem->Click();
        } catch (...) {
            HandleLoopException(item);
        }
    }

    static GtkWidget* Build(TMenuItem* parent) {
        GtkWidget* menu = gtk_menu_new();
        for (int i = 0; i < parent->Count(); ++i) {
            TMenuItem* item = parent->Items(i);
            if (!item->Visible()) continue;
            GtkWidget* widget;
            if (item->IsLine()) {
                widget = gtk_separator_menu_item_new();
            } else if (item->Checked()) {
                widget = gtk_check_menu_item_new_with_label(item->Caption().c_str());
                gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(widget), TRUE);
            } else {
                widget = gtk_menu_item_new_with_label(item->Caption().c_str());
            }
            gtk_widget_set_sensitive(widget, item->Enabled());
            if (item->Count() > 0)
                gtk_menu_item_set_submenu(GTK_MENU_ITEM(widget), Build(item));
            else if (!item->IsLine())
                g_signal_connect(widget, "activate", G_CALLBACK(Activate),
                                 reinterpret_cast<gpointer>(static_cast<intptr_t>(ObjectHandle(item))));
            gtk_menu_shell_append(GTK_MENU_SHELL(menu), widget);
        }
        gtk_widget_show_all(menu);
        return menu;
    }
};

} // namespace

void TPopupMenu::Popup(int X, int Y) {
    Close();
    if (OnPopup) OnPopup(this);
    GtkWidget* menu = TMenuGlue::Build(FItems);
    g_object_ref_sink(menu);
    FMenu = menu;
    GdkWindow* root = gdk_get_default_root_window();
    GdkRectangle at{X, Y, 1, 1};
    gtk_menu_popup_at_rect(GTK_MENU(menu), root, &at, GDK_GRAVITY_NORTH_WEST, GDK_GRAVITY_NORTH_WEST, nullptr);
}

void TPopupMenu::Close() {
    if (!FMenu) return;
    auto* menu = static_cast<GtkWidget*>(FMenu);
    FMenu = nullptr;
    gtk_menu_popdown(GTK_MENU(menu));
    gtk_widget_destroy(menu);
    g_object_unref(menu);
}

} // namespace zf
