/*
 * Wraps a GTK print settings object and a GTK page set-up object, which together describe the
 * printer and its paper. Setters write into these two in place, while the dialog and the text form
 * bring in whole new ones through Adopt. Orientation and paper are written to both objects so that
 * they agree; page sizes are read from the page set-up.
 */
#include "collection/commands/printer_setup.h"

#include <gtk/gtk.h>
#include <gtk/gtkunixprint.h>

#include "platform/lcl/application.h"
#include "platform/lcl/forms.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TPrinterSetup)

namespace {

// The header keeps both objects as void* so that it needs no GTK include; these two helpers
// restore the types, without a check.
GtkPrintSettings* S(void* p) {
    return static_cast<GtkPrintSettings*>(p);
}
GtkPageSetup* P(void* p) {
    return static_cast<GtkPageSetup*>(p);
}

} // namespace

// Both pointers are valid from here on, each holding one reference that the destructor drops;
// Adopt keeps this true by never storing null.
TPrinterSetup::TPrinterSetup() : FSettings(gtk_print_settings_new()), FPageSetup(gtk_page_setup_new()) {}

TPrinterSetup::~TPrinterSetup() {
    g_object_unref(S(FSettings));
    g_object_unref(P(FPageSetup));
}

bool TPrinterSetup::Execute() {
    GtkWindow* parent = nullptr;
    // Without a main window that already has a handle, the dialog opens with no parent.
    if (Application && Application->MainForm() && Application->MainForm()->HandleAllocated())
        parent = GTK_WINDOW(Application->MainForm()->Handle());
    GtkWidget* dialog = gtk_print_unix_dialog_new(FTitle.c_str(), parent);
    auto* unix = GTK_PRINT_UNIX_DIALOG(dialog);
    gtk_print_unix_dialog_set_settings(unix, S(FSettings));
    gtk_print_unix_dialog_set_page_setup(unix, P(FPageSetup));
    gtk_print_unix_dialog_set_embed_page_setup(unix, TRUE);
    // These are the features the dialog may offer even where the printer itself lacks them,
    // because the application declares that it handles them.
    gtk_print_unix_dialog_set_manual_capabilities(
        unix, GtkPrintCapabilities(GTK_PRINT_CAPABILITY_PAGE_SET | GTK_PRINT_CAPABILITY_COPIES |
                                   GTK_PRINT_CAPABILITY_GENERATE_PDF));
    const int answer = gtk_dialog_run(GTK_DIALOG(dialog));
    bool ok = answer == GTK_RESPONSE_OK || answer == GTK_RESPONSE_APPLY;
    if (ok) {
        GtkPrintSettings* settings = gtk_print_unix_dialog_get_settings(unix);
        // The chosen printer's name is written into the settings so that PrinterName gives it
        // afterwards.
        if (GtkPrinter* printer = gtk_print_unix_dialog_get_selected_printer(unix))
            gtk_print_settings_set_printer(settings, gtk_printer_get_name(printer));
        // Adopt has to run before the dialog is destroyed, because the page set-up belongs to the
        // dialog. The settings came with a reference of their own, which is released next.
        Adopt(settings, gtk_print_unix_dialog_get_page_setup(unix));
        g_object_unref(settings);
    }
    gtk_widget_destroy(dialog);
    return ok;
}

int TPrinterSetup::Orientation() const {
    const GtkPageOrientation o = gtk_page_setup_get_orientation(P(FPageSetup));
    return o == GTK_PAGE_ORIENTATION_LANDSCAPE || o == GTK_PAGE_ORIENTATION_REVERSE_LANDSCAPE ? 1 : 0;
}

// Any value other than 1 gives portrait.
void TPrinterSetup::SetOrientation(int value) {
    const GtkPageOrientation o = value == 1 ? GTK_PAGE_ORIENTATION_LANDSCAPE : GTK_PAGE_ORIENTATION_PORTRAIT;
    gtk_page_setup_set_orientation(P(FPageSetup), o);
    gtk_print_settings_set_orientation(S(FSettings), o);
}

std::string TPrinterSetup::PrinterName() const {
    const char* name = gtk_print_settings_get_printer(S(FSettings));
    return name ? name : "";
}

// An empty name is ignored, so a stored printer cannot be cleared this way; the paper and bin
// setters follow the same rule.
void TPrinterSetup::SetPrinterName(const std::string& value) {
    if (value.empty()) return;
    gtk_print_settings_set_printer(S(FSettings), value.c_str());
}

std::string TPrinterSetup::PaperName() const {
    GtkPaperSize* paper = gtk_page_setup_get_paper_size(P(FPageSetup));
    return paper ? gtk_paper_size_get_name(paper) : "";
}

void TPrinterSetup::SetPaperName(const std::string& value) {
    if (value.empty()) return;
    GtkPaperSize* paper = gtk_paper_size_new(value.c_str());
    // The paper brings its default margins along, so the printable size that PageWidthInches and
    // PageHeightInches report changes too.
    gtk_page_setup_set_paper_size_and_default_margins(P(FPageSetup), paper);
    gtk_print_settings_set_paper_size(S(FSettings), paper);
    gtk_paper_size_free(paper);
}

std::string TPrinterSetup::PaperBin() const {
    const char* bin = gtk_print_settings_get_default_source(S(FSettings));
    return bin ? bin : "";
}

void TPrinterSetup::SetPaperBin(const std::string& value) {
    if (!value.empty()) gtk_print_settings_set_default_source(S(FSettings), value.c_str());
}

// Margins are left out and the orientation counts: Letter paper, 8.5 x 11 inches, with margins of
// 0.25 gives 8 in portrait and 10.5 in landscape.
double TPrinterSetup::PageWidthInches() const {
    return gtk_page_setup_get_page_width(P(FPageSetup), GTK_UNIT_INCH);
}

double TPrinterSetup::PageHeightInches() const {
    return gtk_page_setup_get_page_height(P(FPageSetup), GTK_UNIT_INCH);
}

// The two objects write to separate groups of one key file, so FromText can read each back on its
// own.
std::string TPrinterSetup::AsText() const {
    GKeyFile* file = g_key_file_new();
    gtk_print_settings_to_key_file(S(FSettings), file, nullptr);
    gtk_page_setup_to_key_file(P(FPageSetup), file, nullptr);
    gsize length = 0;
    gchar* data = g_key_file_to_data(file, &length, nullptr);
    std::string text(data ? data : "", length);
    g_free(data);
    g_key_file_free(file);
    return text;
}

// Empty text, or text that does not parse as a key file, changes nothing. A group that is missing
// yields null, which Adopt skips.
void TPrinterSetup::FromText(const std::string& text) {
    if (text.empty()) return;
    GKeyFile* file = g_key_file_new();
    if (g_key_file_load_from_data(file, text.data(), text.size(), G_KEY_FILE_NONE, nullptr)) {
        GtkPrintSettings* settings = gtk_print_settings_new_from_key_file(file, nullptr, nullptr);
        GtkPageSetup* setup = gtk_page_setup_new_from_key_file(file, nullptr, nullptr);
        // A text may hold the page set-up alone (a template's paper) or the settings alone.
        Adopt(settings, setup);
        // Adopt stored copies, so the objects read here are still this method's to release.
        if (settings) g_object_unref(settings);
        if (setup) g_object_unref(setup);
    }
    g_key_file_free(file);
}

// Each part is copied before the old one is released, so passing in the object already held works.
// Pointers taken earlier from Settings() or PageSetup() must be fetched again afterwards, as the
// held objects are replaced.
void TPrinterSetup::Adopt(void* settings, void* pageSetup) {
    if (settings) {
        GtkPrintSettings* copy = gtk_print_settings_copy(S(settings));
        g_object_unref(S(FSettings));
        FSettings = copy;
    }
    if (pageSetup) {
        GtkPageSetup* copy = gtk_page_setup_copy(P(pageSetup));
        g_object_unref(P(FPageSetup));
        FPageSetup = copy;
    }
}

} // namespace zf
