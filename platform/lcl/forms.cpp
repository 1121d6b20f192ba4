// TCustomForm on a GtkWindow holding a GtkLayout as its client area.
#include "platform/lcl/forms.h"

#include <algorithm>

#include "platform/lcl/application.h"
#include "platform/lcl/lcl_glue.h"
#include "rtl/main_queue.h"

#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

namespace zf {

ZF_PUBLISHED(TCustomForm) {
    c.Property("Caption", &TCustomForm::Caption, &TCustomForm::SetCaption);
    c.Property("Position", &TCustomForm::Position, &TCustomForm::SetPosition).Default(poDesigned);
    c.Property("BorderStyle", &TCustomForm::BorderStyle, &TCustomForm::SetBorderStyle).Default(bsSizeable);
    c.Property("WindowState", &TCustomForm::WindowState, &TCustomForm::SetWindowState).Default(wsNormal);
}
ZF_PUBLISHED(TForm) {}

struct TFormGlue {
    static gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer data) {
        auto* form = static_cast<TCustomForm*>(data);
        try {
            form->Close();
        } catch (...) {
            HandleLoopException(form);
        }
        return TRUE;
    }

    static gboolean OnConfigure(GtkWidget* widget, GdkEventConfigure*, gpointer data) {
        auto* form = static_cast<TCustomForm*>(data);
        int x = 0, y = 0, w = 0, h = 0;
        gtk_window_get_position(GTK_WINDOW(widget), &x, &y);
        gtk_window_get_size(GTK_WINDOW(widget), &w, &h);
        form->FInConfigure = true;
        try {
            form->SetBounds(x, y, w, h);
        } catch (...) {
            HandleLoopException(form);
        }
        form->FInConfigure = false;
        return FALSE;
    }

    static void OnClientAllocate(GtkWidget*, GdkRectangle* area, gpointer data) {
        auto* form = static_cast<TCustomForm*>(data);
        try {
            form->AlignControls();
            // Something packed beside the client area (a menu bar) shrinks it after the window's own resize
            // has been handled: the form hears of the new client size too.
            if (area->width != form->FClientSeenWidth || area->height != form->FClientSeenHeight) {
                form->FClientSeenWidth = area->width;
                form->FClientSeenHeight = area->height;
                form->Resize();
            }
        } catch (...) {
            HandleLoopException(form);
        }
    }

    static gboolean OnWindowState(GtkWidget*, GdkEventWindowState* ev, gpointer data) {
        auto* form = static_cast<TCustomForm*>(data);
        if (form->FEmulatedFullScreen) return FALSE;
        GdkWindowState s = ev->new_window_state;
        if (s & GDK_WINDOW_STATE_FULLSCREEN)
            form->FWindowState = wsFullScreen;
        else if (s & GDK_WINDOW_STATE_ICONIFIED)
            form->FWindowState = wsMinimized;
        else if (s & GDK_WINDOW_STATE_MAXIMIZED)
            form->FWindowState = wsMaximized;
        else
            form->FWindowState = wsNormal;
        return FALSE;
    }

    static gboolean OnFocus(GtkWidget*, GdkEventFocus* ev, gpointer data) {
        auto* form = static_cast<TCustomForm*>(data);
        try {
            const TNotifyEvent& handler = ev->in ? form->OnActivate : form->OnDeactivate;
            if (handler) handler(form);
        } catch (...) {
            HandleLoopException(form);
        }
        return FALSE;
    }

    // Without a window manager (a bare X server, a kiosk) nobody acts on the full-screen request.
    static bool WindowManagerDoesFullScreen(GtkWindow* window) {
#ifdef GDK_WINDOWING_X11
        GdkScreen* screen = gtk_window_get_screen(window);
        if (GDK_IS_X11_SCREEN(screen))
            return gdk_x11_screen_supports_net_wm_hint(
                screen, gdk_atom_intern_static_string("_NET_WM_STATE_FULLSCREEN"));
#endif
        (void)window;
        return true;
    }

    static void EmulateFullScreen(TCustomForm* form, bool on) {
        auto* window = GTK_WINDOW(form->Handle());
        if (on && !form->FEmulatedFullScreen) {
            form->FRestoreBounds = form->BoundsRect();
            form->FEmulatedFullScreen = true;
            GdkRectangle area{};
            GdkDisplay* display = gtk_widget_get_display(form->Handle());
            GdkWindow* gdkWindow = gtk_widget_get_window(form->Handle());
            GdkMonitor* monitor = gdkWindow ? gdk_display_get_monitor_at_window(display, gdkWindow)
                                            : gdk_display_get_primary_monitor(display);
            if (!monitor) monitor = gdk_display_get_monitor(display, 0);
            gdk_monitor_get_geometry(monitor, &area);
            gtk_window_set_decorated(window, FALSE);
            gtk_window_move(window, area.x, area.y);
            gtk_window_resize(window, area.width, area.height);
        } else if (!on && form->FEmulatedFullScreen) {
            form->FEmulatedFullScreen = false;
            const lcl::TRect& r = form->FRestoreBounds;
            gtk_window_set_decorated(window, form->FBorderStyle != bsNone);
            gtk_window_move(window, r.Left, r.Top);
            gtk_window_resize(window, std::max(r.Width(), 1), std::max(r.Height(), 1));
        }
    }

    static void ApplyWindowState(TCustomForm* form) {
        auto* window = GTK_WINDOW(form->Handle());
        bool emulate = !WindowManagerDoesFullScreen(window);
        if (emulate) EmulateFullScreen(form, form->FWindowState == wsFullScreen);
        switch (form->FWindowState) {
        case wsFullScreen:
            if (!emulate) gtk_window_fullscreen(window);
            break;
        case wsMaximized:
            gtk_window_unfullscreen(window);
            gtk_window_maximize(window);
            break;
        case wsMinimized:
            gtk_window_iconify(window);
            break;
        case wsNormal:
            gtk_window_unfullscreen(window);
            gtk_window_unmaximize(window);
            gtk_window_deiconify(window);
            break;
        }
    }
};

TCustomForm::TCustomForm(TComponent* AOwner) : TWinControl(AOwner) {
    // Forms start hidden, at a usable size.
    TControl::SetVisible(false);
    TControl::SetBounds(0, 0, 320, 240);
}

TCustomForm::~TCustomForm() = default;

void TCustomForm::BeforeDestruction() {
    RemoveQueuedEvents(this);
    if (Application) Application->FormDestroying(this);
    inherited::BeforeDestruction();
}

GtkWidget* TCustomForm::CreateWidget() {
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    FClient = gtk_layout_new(nullptr, nullptr);
    gtk_widget_show(FClient);
    gtk_container_add(GTK_CONTAINER(window), FClient);
    gtk_window_set_title(GTK_WINDOW(window), FCaption.c_str());
    gtk_window_set_default_size(GTK_WINDOW(window), std::max(Width(), 1), std::max(Height(), 1));
    gtk_window_set_decorated(GTK_WINDOW(window), FBorderStyle != bsNone);
    gtk_window_set_keep_above(GTK_WINDOW(window), FStayOnTop);
    return window;
}

void TCustomForm::CreateWnd() {
    inherited::CreateWnd();
    GtkWidget* window = Handle();
    gtk_widget_add_events(window, GDK_STRUCTURE_MASK | GDK_FOCUS_CHANGE_MASK);
    g_signal_connect(window, "delete-event", G_CALLBACK(TFormGlue::OnDelete), this);
    g_signal_connect(window, "configure-event", G_CALLBACK(TFormGlue::OnConfigure), this);
    g_signal_connect(window, "window-state-event", G_CALLBACK(TFormGlue::OnWindowState), this);
    g_signal_connect(window, "focus-in-event", G_CALLBACK(TFormGlue::OnFocus), this);
    g_signal_connect(window, "focus-out-event", G_CALLBACK(TFormGlue::OnFocus), this);
    g_signal_connect(FClient, "size-allocate", G_CALLBACK(TFormGlue::OnClientAllocate), this);
    // Drops land on the client area, in client coordinates.
    TWidgetGlue::ConnectDrag(this);
    TWidgetGlue::UpdateDropTarget(this);
}

void TCustomForm::DestroyWnd() {
    TWidgetGlue::DisconnectDrag(this);
    if (FClient)
        g_signal_handlers_disconnect_matched(FClient, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, this);
    FClient = nullptr;
    FPlaced = false;
    inherited::DestroyWnd();
}

void TCustomForm::Notification(TComponent* AComponent, TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FActiveControl) FActiveControl = nullptr;
}

void TCustomForm::SetCaption(const std::string& Value) {
    FCaption = Value;
    if (Handle()) gtk_window_set_title(GTK_WINDOW(Handle()), Value.c_str());
}

// What the window holds beside its client area (a menu bar a form packs above it), known once GTK has
// allocated both; until then the client area is the whole form.
static int Beside(GtkWidget* Window, GtkWidget* Client, bool Vertical) {
    if (!Window || !Client) return 0;
    const int outer = Vertical ? gtk_widget_get_allocated_height(Window) : gtk_widget_get_allocated_width(Window);
    const int inner = Vertical ? gtk_widget_get_allocated_height(Client) : gtk_widget_get_allocated_width(Client);
    return inner > 1 ? std::max(outer - inner, 0) : 0;
}

int TCustomForm::ClientWidth() const {
    return std::max(Width() - Beside(Handle(), FClient, false), 0);
}
int TCustomForm::ClientHeight() const {
    return std::max(Height() - Beside(Handle(), FClient, true), 0);
}
void TCustomForm::SetClientWidth(int Value) {
    SetWidth(Value + Beside(Handle(), FClient, false));
}
void TCustomForm::SetClientHeight(int Value) {
    SetHeight(Value + Beside(Handle(), FClient, true));
}

void TCustomForm::SetPosition(TPosition Value) {
    FPosition = Value;
}

void TCustomForm::SetBorderStyle(TFormBorderStyle Value) {
    FBorderStyle = Value;
    if (Handle()) gtk_window_set_decorated(GTK_WINDOW(Handle()), Value != bsNone);
}

void TCustomForm::SetWindowState(TWindowState Value) {
    FWindowState = Value;
    if (Handle()) TFormGlue::ApplyWindowState(this);
}

void TCustomForm::SetStayOnTop(bool Value) {
    FStayOnTop = Value;
    if (Handle()) gtk_window_set_keep_above(GTK_WINDOW(Handle()), Value);
}

void TCustomForm::SetActiveControl(TWinControl* Value) {
    if (FActiveControl == Value) return;
    if (FActiveControl) RemoveFreeNotification(FActiveControl);
    FActiveControl = Value;
    if (Value) {
        FreeNotification(Value);
        if (Showing()) Value->SetFocus();
    }
}

void TCustomForm::BoundsChanged() {
    if (!Handle() || FInConfigure) return;
    auto* window = GTK_WINDOW(Handle());
    gtk_window_resize(window, std::max(Width(), 1), std::max(Height(), 1));
    if (FPlaced || FPosition == poDesigned) gtk_window_move(window, Left(), Top());
}

void TCustomForm::SetVisible(bool Value) {
    if (Value) {
        HandleNeeded();
        auto* window = GTK_WINDOW(Handle());
        if (!FPlaced) {
            switch (FPosition) {
            case poScreenCenter:
            case poDesktopCenter:
                gtk_window_set_position(window, GTK_WIN_POS_CENTER);
                break;
            case poMainFormCenter:
            case poOwnerFormCenter: {
                TCustomForm* main = Application ? Application->MainForm() : nullptr;
                if (auto* owner = dynamic_cast<TCustomForm*>(Owner())) main = owner;
                if (main && main != this && main->Handle())
                    gtk_window_set_transient_for(window, GTK_WINDOW(main->Handle()));
                gtk_window_set_position(window, GTK_WIN_POS_CENTER_ON_PARENT);
                break;
            }
            case poDesigned:
                gtk_window_move(window, Left(), Top());
                break;
            default:
                break;
            }
            gtk_window_resize(window, std::max(Width(), 1), std::max(Height(), 1));
            FPlaced = true;
        }
        if (FWindowState != wsNormal) TFormGlue::ApplyWindowState(this);
    }
    bool wasShowing = Showing();
    inherited::SetVisible(Value);
    if (Value) {
        gtk_widget_show(Handle());
        gtk_window_present(GTK_WINDOW(Handle()));
        if (!wasShowing) DoShow();
        if (FActiveControl && FActiveControl->CanFocus()) FActiveControl->SetFocus();
    } else if (Handle() && wasShowing) {
        gtk_widget_hide(Handle());
        DoHide();
    }
}

bool TCustomForm::Showing() const {
    return Handle() && gtk_widget_get_visible(Handle());
}

bool TCustomForm::Active() const {
    return Handle() && gtk_window_is_active(GTK_WINDOW(Handle()));
}

void TCustomForm::BringToFront() {
    if (Handle()) gtk_window_present(GTK_WINDOW(Handle()));
}

TModalResult TCustomForm::ShowModal() {
    if (Showing() || FModal) throw EInvalidOperation("Cannot make a visible window modal");
    FModalResult = mrNone;
    FModal = true;
    FFreeAfterModal = false;
    HandleNeeded();
    auto* window = GTK_WINDOW(Handle());
    TCustomForm* main = Application ? Application->MainForm() : nullptr;
    if (main && main != this && main->Handle())
        gtk_window_set_transient_for(window, GTK_WINDOW(main->Handle()));
    gtk_window_set_modal(window, TRUE);
    try {
        Show();
        while (FModalResult == mrNone && !(Application && Application->Terminated())) {
            g_main_context_iteration(nullptr, TRUE);
            if (FModalResult == mrNone && !Showing()) FModalResult = mrCancel;
        }
    } catch (...) {
        FModal = false;
        gtk_window_set_modal(window, FALSE);
        throw;
    }
    TModalResult result = FModalResult;
    FModal = false;
    gtk_window_set_modal(window, FALSE);
    Hide();
    if (FFreeAfterModal) Release();
    return result;
}

void TCustomForm::SetModalResult(TModalResult Value) {
    FModalResult = Value;
    if (FModal) g_main_context_wakeup(nullptr);
}

bool TCustomForm::CloseQuery() {
    bool canClose = true;
    if (OnCloseQuery) OnCloseQuery(this, canClose);
    return canClose;
}

void TCustomForm::DoClose(TCloseAction& Action) {
    if (OnClose) OnClose(this, Action);
}

void TCustomForm::DoShow() {
    if (OnShow) OnShow(this);
}

void TCustomForm::DoHide() {
    if (OnHide) OnHide(this);
}

void TCustomForm::Close() {
    if (!CloseQuery()) return;
    TCloseAction action = caHide;
    DoClose(action);
    if (action == caNone) return;
    if (FModal) {
        if (FModalResult == mrNone) SetModalResult(mrCancel);
        FFreeAfterModal = action == caFree;
        return;
    }
    if (Application && Application->MainForm() == this) {
        Hide();
        Application->Terminate();
        return;
    }
    switch (action) {
    case caMinimize:
        if (Handle()) gtk_window_iconify(GTK_WINDOW(Handle()));
        break;
    case caFree:
        Hide();
        Release();
        break;
    default:
        Hide();
        break;
    }
}

void TCustomForm::Release() {
    ForceQueue([this] { Free(); }, this);
}

} // namespace zf
