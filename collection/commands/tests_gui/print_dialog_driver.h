#pragma once
// Drives the print preview and the desktop's print dialog (GTK's, with its "Print to File" printer) from the
// loop a print runs, for the print tests of the collection and of the main window.

#include <gtk/gtk.h>
#include <gtk/gtkunixprint.h>

#include <functional>
#include <string>
#include <vector>

#include "collection/commands/print_preview.h"
#include "platform/lcl/application.h"
#include "platform/lcl/forms.h"
#include "platform/lcl/screen.h"
#include "testkit/run_tool.h"

namespace zf::testing_print {

// Answers the preview with OK and the desktop's print dialog as a person would, once each shows: the
// dialog's file printer is clicked in its printer list (Pick), or must be there already (preselected), and
// its Print or Cancel button is clicked, with the pointer (xdotool).
struct TDialogDriver {
    // QuitWhilePrinting: Quit runs as Print is pressed, so the job starts with the program quitting.
    enum TMode { Pick, Preselected, Cancel, QuitWhilePrinting } Mode = Pick;
    bool DialogShown = false;
    std::function<void()> Quit = [] { Application->Terminate(); };
    std::string Selected;
    int Ticks = 0;

    static const char* FilePrinter() { return "Print to File"; }
    // The pointer clicks at (x, y) on the screen.
    static void Click(int x, int y) {
        testkit::MustRunTool("xdotool mousemove --sync " + std::to_string(x) + " " + std::to_string(y) +
                             " click 1");
    }
    static void Widgets(GtkWidget* widget, std::vector<GtkWidget*>& all) {
        all.push_back(widget);
        if (GTK_IS_CONTAINER(widget))
            gtk_container_forall(
                GTK_CONTAINER(widget),
                [](GtkWidget* child, gpointer data) {
                    Widgets(child, *static_cast<std::vector<GtkWidget*>*>(data));
                },
                &all);
    }
    // Clicks the file printer's row in the dialog's printer list.
    static bool PickFilePrinter(GtkWidget* dialog) {
        std::vector<GtkWidget*> all;
        Widgets(dialog, all);
        for (GtkWidget* w : all) {
            if (!GTK_IS_TREE_VIEW(w) || !gtk_widget_get_mapped(w)) continue;
            GtkTreeModel* model = gtk_tree_view_get_model(GTK_TREE_VIEW(w));
            if (!model) continue;
            for (int column = 0; column < gtk_tree_model_get_n_columns(model); ++column) {
                if (!g_type_is_a(gtk_tree_model_get_column_type(model, column), G_TYPE_OBJECT)) continue;
                GtkTreeIter iter;
                for (bool more = gtk_tree_model_get_iter_first(model, &iter); more;
                     more = gtk_tree_model_iter_next(model, &iter)) {
                    GObject* printer = nullptr;
                    gtk_tree_model_get(model, &iter, column, &printer, -1);
                    const bool found =
                        printer && GTK_IS_PRINTER(printer) &&
                        std::string(gtk_printer_get_name(GTK_PRINTER(printer))) == FilePrinter();
                    if (printer) g_object_unref(printer);
                    if (!found) continue;
                    auto* view = GTK_TREE_VIEW(w);
                    GtkTreePath* path = gtk_tree_model_get_path(model, &iter);
                    GdkRectangle cell;
                    gtk_tree_view_get_cell_area(view, path, nullptr, &cell);
                    gtk_tree_path_free(path);
                    int x = 0, y = 0;
                    gdk_window_get_origin(gtk_tree_view_get_bin_window(view), &x, &y);
                    Click(x + cell.x + 40, y + cell.y + cell.height / 2);
                    return true;
                }
            }
        }
        return false;
    }
    // A click of the pointer on the dialog's button for response.
    static void Press(GtkWidget* dialog, int response) {
        GtkWidget* button = gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), response);
        GtkAllocation area;
        gtk_widget_get_allocation(button, &area);
        int x = 0, y = 0;
        gdk_window_get_origin(gtk_widget_get_window(button), &x, &y);
        Click(x + area.x + area.width / 2, y + area.y + area.height / 2);
    }
    // One look at the screen; false once the dialog is answered.
    bool Tick() {
        for (TCustomForm* f : ScreenForms())
            if (auto* p = dynamic_cast<TfraPrintPreview*>(f); p && f->Modal() && f->Showing()) {
                p->SetModalResult(mrOk);
                return true;
            }
        GtkWidget* dialog = nullptr;
        GList* windows = gtk_window_list_toplevels();
        for (GList* w = windows; w; w = w->next)
            if (GTK_IS_PRINT_UNIX_DIALOG(w->data) && gtk_widget_get_visible(GTK_WIDGET(w->data)))
                dialog = GTK_WIDGET(w->data);
        g_list_free(windows);
        if (!dialog) return true;
        DialogShown = true;
        if (Mode == Cancel) {
            Press(dialog, GTK_RESPONSE_CANCEL);
            return false;
        }
        GtkPrinter* printer = gtk_print_unix_dialog_get_selected_printer(GTK_PRINT_UNIX_DIALOG(dialog));
        const bool ready =
            printer && gtk_printer_get_name(printer) == std::string(FilePrinter()) &&
            gtk_widget_is_sensitive(gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK));
        if (ready) {
            Selected = gtk_printer_get_name(printer);
            if (Mode == QuitWhilePrinting) Quit();
            Press(dialog, GTK_RESPONSE_OK);
            return false;
        }
        // The printers come in from their back ends a moment after the dialog shows.
        // A click now and then: two in a row would be a double click.
        if (Mode != Preselected && Ticks % 40 == 0) PickFilePrinter(dialog);
        // A printer that never comes: the dialog is cancelled and no file is written.
        if (++Ticks > 2000) {
            Press(dialog, GTK_RESPONSE_CANCEL);
            return false;
        }
        return true;
    }
    // Looks at the screen every few milliseconds from the loop, until the dialog is answered or Stop.
    void Start() {
        FTimer = g_timeout_add_full(
            G_PRIORITY_DEFAULT, 5,
            [](gpointer data) -> gboolean {
                auto* driver = static_cast<TDialogDriver*>(data);
                if (driver->Tick()) return G_SOURCE_CONTINUE;
                driver->FTimer = 0;
                return G_SOURCE_REMOVE;
            },
            this, nullptr);
    }
    void Stop() {
        if (FTimer) g_source_remove(FTimer);
        FTimer = 0;
    }
    ~TDialogDriver() { Stop(); }
    // Runs Print with the driver answering.
    void Run(const std::function<void()>& print) {
        Start();
        print();
        Stop();
    }

private:
    guint FTimer = 0;
};

} // namespace zf::testing_print
