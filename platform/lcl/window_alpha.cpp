#include "platform/lcl/window_alpha.h"

#include <gtk/gtk.h>

#include "platform/lcl/forms.h"

namespace zf {

bool SetWindowPerPixelAlpha(TCustomForm* Form) {
    if (!Form) return false;
    Form->HandleNeeded();
    GtkWidget* toplevel = gtk_widget_get_toplevel(Form->Handle());
    GdkVisual* visual = gdk_screen_get_rgba_visual(gtk_widget_get_screen(toplevel));
    if (!visual) return false;
    gtk_widget_set_app_paintable(toplevel, TRUE);
    if (gtk_widget_get_visual(toplevel) == visual) return true;
    // A window's visual is chosen when it is made: a shown window is made again with the new one.
    const bool made = gtk_widget_get_realized(toplevel), shown = gtk_widget_get_visible(toplevel);
    if (made) {
        if (shown) gtk_widget_hide(toplevel);
        gtk_widget_unrealize(toplevel);
    }
    gtk_widget_set_visual(toplevel, visual);
    if (made && shown) gtk_widget_show(toplevel);
    return true;
}

} // namespace zf
