#pragma once
// A window of another "program" for the drag-and-drop tests: a plain GTK drag source offering files or text.

#include <gtk/gtk.h>

#include <string>

namespace zf::testing_lcl {

// A window of its own with a plain GTK drag source: what a file manager or an editor offers.
class TForeignSource {
public:
    // Offers uriList under text/uri-list when it is not empty, else text under the text targets.
    TForeignSource(int left, int top, std::string uriList, std::string text)
        : FUriList(std::move(uriList)), FText(std::move(text)) {
        FWindow = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        gtk_window_move(GTK_WINDOW(FWindow), left, top);
        gtk_window_set_default_size(GTK_WINDOW(FWindow), 120, 120);
        FBox = gtk_event_box_new();
        gtk_container_add(GTK_CONTAINER(FWindow), FBox);
        GtkTargetList* targets = gtk_target_list_new(nullptr, 0);
        if (!FUriList.empty())
            gtk_target_list_add_uri_targets(targets, 1);
        else
            gtk_target_list_add_text_targets(targets, 2);
        gtk_drag_source_set(FBox, GDK_BUTTON1_MASK, nullptr, 0,
                            static_cast<GdkDragAction>(GDK_ACTION_COPY | GDK_ACTION_LINK));
        gtk_drag_source_set_target_list(FBox, targets);
        gtk_target_list_unref(targets);
        g_signal_connect(FBox, "drag-data-get", G_CALLBACK(OnDataGet), this);
        g_signal_connect(FBox, "drag-end", G_CALLBACK(OnEnd), this);
        g_signal_connect(FBox, "drag-failed", G_CALLBACK(OnFailed), this);
        gtk_widget_show_all(FWindow);
    }
    ~TForeignSource() { gtk_widget_destroy(FWindow); }

    bool Ended = false;
    bool Succeeded = false;
    bool Failed = false;

private:
    static void OnDataGet(GtkWidget*, GdkDragContext*, GtkSelectionData* selection, guint info, guint,
                          gpointer data) {
        auto* self = static_cast<TForeignSource*>(data);
        if (info == 1)
            gtk_selection_data_set(selection, gtk_selection_data_get_target(selection), 8,
                                   reinterpret_cast<const guchar*>(self->FUriList.data()),
                                   static_cast<gint>(self->FUriList.size()));
        else
            gtk_selection_data_set_text(selection, self->FText.c_str(), -1);
    }
    static void OnEnd(GtkWidget*, GdkDragContext* context, gpointer data) {
        auto* self = static_cast<TForeignSource*>(data);
        self->Ended = true;
        self->Succeeded = !self->Failed && gdk_drag_drop_succeeded(context);
    }
    static gboolean OnFailed(GtkWidget*, GdkDragContext*, GtkDragResult, gpointer data) {
        static_cast<TForeignSource*>(data)->Failed = true;
        return TRUE; // no animation back to the source
    }

    GtkWidget* FWindow = nullptr;
    GtkWidget* FBox = nullptr;
    std::string FUriList;
    std::string FText;
};

} // namespace zf::testing_lcl
