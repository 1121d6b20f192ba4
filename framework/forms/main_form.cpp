#include "framework/forms/main_form.h"

#include <gtk/gtk.h>

#include "framework/forms/shortcuts.h"
#include "framework/sandbox_access.h"
#include "helpers/app_folders.h"
#include "helpers/app_identity.h"
#include "platform/lcl/application.h"
#include "platform/lcl/keys.h"
#include "platform/lcl/monitors.h"

namespace zf {

namespace {

// Runs before the window hands the key to its focused widget, as the application's shortcut event does.
gboolean OnWindowKeyPress(GtkWidget*, GdkEventKey* ev, gpointer data) {
    auto* form = static_cast<TxomSandboxMainForm*>(data);
    try {
        const uint16_t key = KeyOfEvent(ev);
        if (key == 0) return FALSE;
        bool handled = false;
        AppEventHandler()->AppShortCut(key, ShiftStateFromModifiers(ev->state), handled);
        return handled ? TRUE : FALSE;
    } catch (...) {
        if (Application) Application->HandleException(form);
        return TRUE;
    }
}

} // namespace

ZF_IMPLEMENT_CLASS(TxomSandboxMainForm)

TxomSandboxMainForm::TxomSandboxMainForm(TComponent* AOwner) : TForm(AOwner) {}

void TxomSandboxMainForm::AfterConstruction() {
    TSBAccessClass* access = SandboxAccess();
    if (access->FileName().empty()) {
        // The folder first: asking for it fills the program's identity defaults, the code among them.
        const std::string folder = DefaultAppDataDir();
        access->SetFileName(folder + GetApplicationCode() + "_Application._fileBookmarks");
        access->Load();
        access->StartAllAccess();
        access->SetAutoSave(true);
    }
    TForm::AfterConstruction();
    FFullScreen = false;
}

void TxomSandboxMainForm::CreateWnd() {
    TForm::CreateWnd();
    g_signal_connect(Handle(), "key-press-event", G_CALLBACK(OnWindowKeyPress), this);
}

bool TxomSandboxMainForm::CloseQuery() {
    const bool canClose = TForm::CloseQuery();
    if (canClose) SandboxAccess()->Save();
    return canClose;
}

void TxomSandboxMainForm::ToggleFullScreen() {
    if (!FFullScreen) {
        FSavedBorderStyle = BorderStyle();
        FSavedBounds = BoundsRect();
        TMonitor monitor;
        const bool found = MonitorFromWindow(this, monitor) ||
                           MonitorFromPoint({Left() + Width() / 2, Top() + Height() / 2}, monitor);
        SetBorderStyle(bsNone);
        if (found) {
            const lcl::TRect& r = monitor.BoundsRect;
            SetBounds(r.Left, r.Top, r.Width(), r.Height());
        }
        FFullScreen = true;
    } else {
        SetBorderStyle(FSavedBorderStyle);
        SetBounds(FSavedBounds.Left, FSavedBounds.Top, FSavedBounds.Width(), FSavedBounds.Height());
        FFullScreen = false;
    }
}

} // namespace zf
