#include "collection/commands/print_images.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "framework/wide_file.h"
#include "imaging/bitmap32.h"
#include "imaging/bitmap_formats.h"
#include "model/image_item.h"
#include "platform/lcl/application.h"
#include "platform/lcl/forms.h"
#include "rtl/lists.h"
#include "rtl/object.h"

namespace zf {

namespace {

struct TPrintJob {
    std::vector<std::string> Files;
    bool Failed = false;
};

void BeginPrint(GtkPrintOperation* operation, GtkPrintContext*, gpointer data) {
    auto* job = static_cast<TPrintJob*>(data);
    gtk_print_operation_set_n_pages(operation, static_cast<int>(job->Files.size()));
}

// One picture, kept in proportion and centred in the printable area.
void DrawPicture(GtkPrintContext* context, const std::string& fileName) {
    Owned<TvxBitmap32> bitmap(NewVxBitmap(fileName));
    bitmap->LoadFromFile(fileName);
    const int width = bitmap->Width(), height = bitmap->Height();
    if (width <= 0 || height <= 0) return;
    cairo_t* cr = gtk_print_context_get_cairo_context(context);
    const double pageWidth = gtk_print_context_get_width(context);
    const double pageHeight = gtk_print_context_get_height(context);
    const double scale = std::min(pageWidth / width, pageHeight / height);
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(bitmap->Bits()), CAIRO_FORMAT_ARGB32, width, height, width * 4);
    cairo_save(cr);
    cairo_translate(cr, (pageWidth - width * scale) / 2, (pageHeight - height * scale) / 2);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, surface, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_rectangle(cr, 0, 0, width, height);
    cairo_fill(cr);
    cairo_restore(cr);
    // The print surface may keep the picture until the page is done: it gets a copy of the pixels.
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
}

void DrawPage(GtkPrintOperation* operation, GtkPrintContext* context, int page, gpointer data) {
    auto* job = static_cast<TPrintJob*>(data);
    try {
        DrawPicture(context, job->Files.at(static_cast<size_t>(page)));
    } catch (...) {
        job->Failed = true;
        gtk_print_operation_cancel(operation);
        if (Application) Application->HandleException(nullptr);
    }
}

} // namespace

std::function<bool(TPrintAnswer& Answer)>& PrintDialogAnswer() {
    static std::function<bool(TPrintAnswer& Answer)> answer;
    return answer;
}

bool PrintImages(TList* items, const std::string& statusText, bool preview) {
    TPrintJob job;
    for (int i = 0; items && i < items->Count(); ++i) {
        auto* item = static_cast<TImageItem*>(items->Items(i));
        if (item && WideFileExists(item->FileName())) job.Files.push_back(item->FileName());
    }
    if (job.Files.empty()) return false;

    TPrintAnswer answer;
    if (PrintDialogAnswer() && !PrintDialogAnswer()(answer)) return false;

    GtkPrintOperation* operation = gtk_print_operation_new();
    gtk_print_operation_set_job_name(operation, statusText.empty() ? "Zuffalo" : statusText.c_str());
    g_signal_connect(operation, "begin-print", G_CALLBACK(BeginPrint), &job);
    g_signal_connect(operation, "draw-page", G_CALLBACK(DrawPage), &job);

    GtkPrintOperationAction action = preview ? GTK_PRINT_OPERATION_ACTION_PRINT_DIALOG : GTK_PRINT_OPERATION_ACTION_PRINT;
    // The PDF is written beside its target and put in place when whole.
    std::string partFile;
    if (!answer.ExportFile.empty()) {
        partFile = answer.ExportFile + ".part";
        gtk_print_operation_set_export_filename(operation, partFile.c_str());
        action = GTK_PRINT_OPERATION_ACTION_EXPORT;
    }
    GtkWindow* parent = nullptr;
    if (Application && Application->MainForm() && Application->MainForm()->HandleAllocated())
        parent = GTK_WINDOW(Application->MainForm()->Handle());
    GError* error = nullptr;
    const GtkPrintOperationResult result = gtk_print_operation_run(operation, action, parent, &error);
    g_object_unref(operation);
    std::string message;
    if (error) {
        message = error->message;
        g_error_free(error);
    }
    const bool printed = result == GTK_PRINT_OPERATION_RESULT_APPLY && !job.Failed;
    if (!partFile.empty()) {
        if (printed) {
            if (!WideRenameFile(partFile, answer.ExportFile)) std::remove(partFile.c_str());
        } else {
            std::remove(partFile.c_str());
        }
    }
    return printed && (partFile.empty() || WideFileExists(answer.ExportFile));
}

} // namespace zf
