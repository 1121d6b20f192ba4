// Menu items and popup menus on GtkMenu.
#include "platform/lcl/menus.h"

#include <gtk/gtk.h>

#include <algorithm>

#include "platform/lcl/lcl_glue.h"
#include "rtl/exceptions.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TMenuItem)
ZF_IMPLEMENT_CLASS(TPopupMenu)

std::function<void(TPopupMenu& Menu, int X, int Y)>& PopupMenuAnswer() {
    // Being local to the function, the callback is built on the first call, so it can be set at
    // any point of start-up. The reference lets callers assign a function, or an empty one to get
    // real menus back.
    static std::function<void(TPopupMenu&, int, int)> answer;
    return answer;
}

// --- items ----------------------------------------------------------------------------------------------

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}

// The order matters: the action's free notification is withdrawn first, then the GTK item, which
// can still be on screen, loses its link to this object, so a later "activate" can't call a
// destroyed item. A parent that is itself clearing has already nulled FParent, so Remove runs only
// when this item is destroyed on its own.
TMenuItem::~TMenuItem() {
    SetAction(nullptr);
    if (FHandle) g_signal_handlers_disconnect_by_data(FHandle, this);
    Clear();
    if (FParent) FParent->Remove(this);
}

// OnClick runs also when there is an action but its Execute returns false; true means the click
// was dealt with.
void TMenuItem::Click() {
    if (!FEnabled) return;
    if (FAction && FAction->Execute()) return;
    if (OnClick) OnClick(this);
}

void TMenuItem::Add(TMenuItem* Item) {
    Insert(Count(), Item);
}

// AParent serves both as the constructor argument and as the menu parent, and is dereferenced, so
// it must not be null.
TMenuItem* NewMenuItem(TMenuItem* AParent, const std::string& ACaption, TNotifyEvent AOnClick) {
    auto* item = Create<TMenuItem>(AParent);
    item->SetCaption(ACaption);
    item->OnClick = std::move(AOnClick);
    AParent->Add(item);
    return item;
}

// Index may run from 0 to Count() inclusive: with 3 sub-items, 3 appends and 4 throws. A null Item
// is ignored.
void TMenuItem::Insert(int Index, TMenuItem* Item) {
    if (!Item) return;
    if (Item->FParent == this) throw EInvalidOperation("Menu inserted twice");
    if (Item->FParent) Item->FParent->Remove(Item); // an item lives under one parent
    if (Index < 0 || Index > Count()) throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
    FItems.insert(FItems.begin() + Index, Item);
    Item->FParent = this;
}

// An item that isn't among these sub-items is left alone, so its link to another parent survives.
void TMenuItem::Remove(TMenuItem* Item) {
    auto it = std::find(FItems.begin(), FItems.end(), Item);
    if (it == FItems.end()) return;
    FItems.erase(it);
    Item->FParent = nullptr;
}

// The free notification moves along with the pointer: Notification clears FAction when the linked
// action is destroyed, and an action no longer linked stops reporting here.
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

int TMenuItem::IndexOf(const TMenuItem* Item) const {
    auto it = std::find(FItems.begin(), FItems.end(), Item);
    return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

// Each item is taken off the list and loses its parent before it is freed. Its destructor then has
// no parent to call Remove on, so FItems isn't changed from inside the loop.
void TMenuItem::Clear() {
    while (!FItems.empty()) {
        TMenuItem* item = FItems.back();
        FItems.pop_back();
        item->FParent = nullptr;
        item->Free();
    }
}

// Searches the direct sub-items only, not their own sub-items.
TMenuItem* TMenuItem::FindByTag(int64_t ATag) const {
    for (TMenuItem* item : FItems)
        if (item->Tag() == ATag) return item;
    return nullptr;
}

// --- popup menu -----------------------------------------------------------------------------------------

namespace {

// GTK calls this from C code, which a C++ exception must not unwind through, so whatever Click
// throws is caught here and handed on.
void OnItemActivate(GtkMenuItem*, gpointer data) {
    auto* item = static_cast<TMenuItem*>(data);
    try {
        item->Click();
    } catch (...) {
        HandleLoopException(item);
    }
}

// Looks one level down and counts separators as visible. An item whose sub-items are all hidden
// therefore gets no submenu and stays clickable.
bool HasVisibleItems(const TMenuItem* item) {
    for (int i = 0; i < item->Count(); ++i)
        if (item->Items(i)->Visible()) return true;
    return false;
}

// The GtkMenu of an item's visible sub-items; each GTK item's handle is stored in its menu item.
GtkWidget* BuildMenu(TMenuItem* parent, std::vector<std::pair<TMenuItem*, GtkWidget*>>& made) {
    GtkWidget* menu = gtk_menu_new();
    for (int i = 0; i < parent->Count(); ++i) {
        TMenuItem* item = parent->Items(i);
        // A hidden item is skipped with its whole subtree, and the handles in that subtree stay
        // null.
        if (!item->Visible()) continue;
        GtkWidget* w;
        if (item->IsLine()) {
            w = gtk_separator_menu_item_new();
        } else {
            // An underscore in the caption marks the mnemonic letter. Only a checked item becomes
            // a check item; an unchecked one is a plain item.
            w = item->Checked() ? gtk_check_menu_item_new_with_mnemonic(item->Caption().c_str())
                                : gtk_menu_item_new_with_mnemonic(item->Caption().c_str());
            // Setting the mark emits "activate", so it must come before the handler is connected
            // below; the other way round, building the menu would run Click.
            if (item->Checked()) gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(w), TRUE);
            gtk_widget_set_sensitive(w, item->Enabled());
            // An item with a submenu gets no "activate" handler, so choosing it opens the submenu
            // and doesn't run its OnClick.
            if (HasVisibleItems(item))
                gtk_menu_item_set_submenu(GTK_MENU_ITEM(w), BuildMenu(item, made));
            else
                g_signal_connect(w, "activate", G_CALLBACK(OnItemActivate), item);
        }
        // Nested calls append to the same list, so Show gets the pairs of every level and can set
        // all handles in one loop.
        made.emplace_back(item, w);
        gtk_widget_show(w);
        gtk_menu_shell_append(GTK_MENU_SHELL(menu), w);
    }
    return menu;
}

// Runs once from the idle loop and gives back the reference that Show took on the menu.
gboolean DestroyLater(gpointer data) {
    gtk_widget_destroy(GTK_WIDGET(data));
    g_object_unref(data);
    return G_SOURCE_REMOVE;
}

} // namespace

struct TPopupMenuGlue {
    static void OnDeactivate(GtkMenuShell* shell, gpointer data) {
        auto* menu = static_cast<TPopupMenu*>(data);
        // A signal from a menu that is no longer the current one is ignored, so it can't clear the
        // handles of its successor.
        if (menu->FHandle != GTK_WIDGET(shell)) return;
        // The chosen item is activated after this: the widget goes away from the loop, not now.
        g_signal_handlers_disconnect_by_data(shell, data);
        // The handles are cleared before OnClose runs, so the handler finds no menu shown and may
        // open the next one. The widget's reference now belongs to the idle callback, and Close
        // has nothing left to destroy.
        menu->Forget();
        g_idle_add(DestroyLater, shell);
        try {
            if (menu->OnClose) menu->OnClose(menu);
        } catch (...) {
            HandleLoopException(menu);
        }
    }
};

// The root item has no GTK item of its own; BuildMenu starts from its sub-items.
TPopupMenu::TPopupMenu(TComponent* AOwner) : TComponent(AOwner) {
    FItems = Create<TMenuItem>(this);
}

// Closing here, while the item tree still exists, matters because Forget walks that tree.
TPopupMenu::~TPopupMenu() {
    Close();
}

// Same exchange of free notifications as in TMenuItem::SetAction: a component destroyed later is
// cleared from here by Notification.
void TPopupMenu::SetPopupComponent(TComponent* Value) {
    if (FPopupComponent == Value) return;
    if (FPopupComponent) FPopupComponent->RemoveFreeNotification(this);
    FPopupComponent = Value;
    if (Value) Value->FreeNotification(this);
}

void TPopupMenu::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FPopupComponent) FPopupComponent = nullptr;
}

// The point is stored before OnPopup, so the handler can read it. The answer callback is looked up
// after OnPopup, so it meets the items as the handler left them, and no display is needed on that
// path.
void TPopupMenu::Popup(int X, int Y) {
    FPopupX = X;
    FPopupY = Y;
    if (OnPopup) OnPopup(this);
    if (auto& answer = PopupMenuAnswer()) {
        answer(*this, X, Y);
        return;
    }
    Show(X, Y);
}

// A menu still open is taken down first, even when the new one turns out to have nothing to show.
void TPopupMenu::Show(int X, int Y) {
    Close();
    if (!HasVisibleItems(FItems)) return;
    GdkDisplay* display = gdk_display_get_default();
    if (!display) throw EInvalidOperation("Cannot open display");
    std::vector<std::pair<TMenuItem*, GtkWidget*>> made;
    GtkWidget* menu = BuildMenu(FItems, made);
    // Holds a reference of our own, so FHandle stays valid until Close or DestroyLater releases
    // it.
    g_object_ref_sink(menu);
    FHandle = menu;
    for (auto& [item, w] : made) item->FHandle = w;
    g_signal_connect(menu, "deactivate", G_CALLBACK(TPopupMenuGlue::OnDeactivate), this);

    // A menu grabs the pointer for the event that opened it; opened from the program (a key, a timer)
    // there is none, so a press at the point stands in for it.
    GdkEvent* trigger = gtk_get_current_event();
    // gtk_get_current_event returns a copy that the caller must free. An event without a device is
    // no use for the grab, so it is freed and replaced too.
    if (!trigger || !gdk_event_get_device(trigger)) {
        if (trigger) gdk_event_free(trigger);
        trigger = gdk_event_new(GDK_BUTTON_PRESS);
        GdkWindow* root = gdk_screen_get_root_window(gdk_display_get_default_screen(display));
        // Freeing the event also drops a reference on its window, hence the extra one taken here.
        trigger->button.window = GDK_WINDOW(g_object_ref(root));
        trigger->button.send_event = TRUE;
        trigger->button.time = GDK_CURRENT_TIME;
        trigger->button.x_root = trigger->button.x = X;
        trigger->button.y_root = trigger->button.y = Y;
        trigger->button.button = 3;
        gdk_event_set_device(trigger, gdk_seat_get_pointer(gdk_display_get_default_seat(display)));
    }
    GdkWindow* root = gdk_screen_get_root_window(gdk_display_get_default_screen(display));
    // A rectangle of one pixel, matched corner to corner, puts the menu's top left at (X, Y) when
    // there is room.
    GdkRectangle at{X, Y, 1, 1};
    gtk_menu_popup_at_rect(GTK_MENU(menu), root, &at, GDK_GRAVITY_NORTH_WEST, GDK_GRAVITY_NORTH_WEST, trigger);
    gdk_event_free(trigger);
}

bool TPopupMenu::Showing() const {
    return FHandle && gtk_widget_get_visible(FHandle);
}

// Clears the handles of the whole tree, hidden items included, but doesn't touch the widgets; the
// caller must keep the GtkMenu pointer to destroy it.
void TPopupMenu::Forget() {
    std::function<void(TMenuItem*)> clear = [&](TMenuItem* item) {
        item->FHandle = nullptr;
        for (TMenuItem* sub : item->FItems) clear(sub);
    };
    clear(FItems);
    FHandle = nullptr;
}

// The handler is disconnected first, so nothing emitted while the menu goes down reaches
// OnDeactivate, which would queue a second destroy. For the same reason OnClose doesn't run when
// the program closes the menu.
void TPopupMenu::Close() {
    if (!FHandle) return;
    GtkWidget* menu = FHandle;
    g_signal_handlers_disconnect_by_data(menu, this);
    Forget();
    gtk_menu_popdown(GTK_MENU(menu));
    gtk_widget_destroy(menu);
    g_object_unref(menu);
}

} // namespace zf
