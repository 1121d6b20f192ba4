/*
 * Finds a GTK widget, then its GdkWindow, then its X11 id; a step that finds nothing ends in 0.
 */
#include "collection/commands/mail_dialog_owner.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include "platform/lcl/application.h"
#include "platform/lcl/forms.h"

namespace zf {

uint32_t MailDialogOwner() {
    if (!gdk_display_get_default()) return 0;
    GtkWidget* owner = nullptr;
    GList* windows = gtk_window_list_toplevels();
    for (GList* w = windows; w && !owner; w = w->next)
        if (gtk_window_is_active(GTK_WINDOW(w->data))) owner = GTK_WIDGET(w->data);
    // Frees the list cells only; GTK keeps the windows.
    g_list_free(windows);
    if (!owner && Application && Application->MainForm()) owner = Application->MainForm()->Handle();
    GdkWindow* window = owner ? gtk_widget_get_window(owner) : nullptr;
    // Under Wayland the window has no X id to ask for.
    if (!window || !GDK_IS_X11_WINDOW(window)) return 0;
    return uint32_t(gdk_x11_window_get_xid(window));
}

} // namespace zf
