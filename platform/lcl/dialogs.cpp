// The common dialogs on GTK: each Execute makes a GTK dialog, runs it modally and takes its values when the
// user confirmed.
#include "platform/lcl/dialogs.h"

#include <gtk/gtk.h>

#include <cmath>

#include "platform/lcl/application.h"
#include "rtl/exceptions.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TCommonDialog)
ZF_IMPLEMENT_CLASS(TColorDialog)
ZF_IMPLEMENT_CLASS(TOpenDialog)
ZF_IMPLEMENT_CLASS(TSaveDialog)
ZF_IMPLEMENT_CLASS(TFontDialog)

namespace {

// The window the dialog belongs to: the active top-level window of the program, if any.
GtkWindow* ActiveWindow() {
    // GTK hands over the list but not the windows in it, so g_list_free releases the nodes alone.
    // The search stops at the first active window; with none active the result is null and Execute
    // leaves the dialog without a parent.
    GList* windows = gtk_window_list_toplevels();
    GtkWindow* found = nullptr;
    for (GList* l = windows; l && !found; l = l->next)
        if (gtk_window_is_active(GTK_WINDOW(l->data))) found = GTK_WINDOW(l->data);
    g_list_free(windows);
    return found;
}

// Strips spaces only, not tabs. In " *.c " b is 1 and e is 3, so three characters are kept; text
// made of nothing but spaces has no b and gives an empty string.
std::string Trimmed(const std::string& s) {
    size_t b = s.find_first_not_of(' '), e = s.find_last_not_of(' ');
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

std::vector<std::string> SplitPatterns(const std::string& s) {
    std::vector<std::string> out;
    size_t start = 0;
    // "*.png; *.jpg;" gives two patterns and an empty piece after the last ";", which is dropped.
    // Without a further ";" end becomes the size and start moves one past it, which ends the loop.
    while (start <= s.size()) {
        size_t end = s.find(';', start);
        if (end == std::string::npos) end = s.size();
        std::string p = Trimmed(s.substr(start, end - start));
        if (!p.empty()) out.push_back(p);
        start = end + 1;
    }
    return out;
}

std::string FileNameOf(GFile* file) {
    char* path = g_file_get_path(file);
    // A GFile without a local path gives null, from which no std::string may be built. The empty
    // string stands for it, and TOpenDialog::TakeValues skips such names.
    std::string out = path ? path : "";
    g_free(path);
    return out;
}

} // namespace

// The function-local static is built at the first call, so an answer can be installed even during
// static initialisation. The caller assigns through the reference, and assigning nullptr brings
// the real dialogs back.
std::function<bool(TCommonDialog& Dialog)>& CommonDialogAnswer() {
    static std::function<bool(TCommonDialog&)> answer;
    return answer;
}

bool TCommonDialog::Execute() {
    if (auto& answer = CommonDialogAnswer()) {
        // This path needs no display and makes no widget. OnShow is therefore not fired, having no
        // GTK dialog to hand over, while OnClose still is.
        bool ok = answer(*this);
        if (OnClose) OnClose(this);
        return ok;
    }
    if (!gdk_display_get_default()) throw EInvalidOperation("Cannot open display");
    GtkWidget* dialog = CreateDialog();
    if (GtkWindow* parent = ActiveWindow()) gtk_window_set_transient_for(GTK_WINDOW(dialog), parent);
    gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
    bool ok = false;
    // The handlers and TakeValues may throw while the dialog is on the screen, and its modal
    // window would then stay behind. It is destroyed before the exception travels on, and OnClose
    // is not fired in that case.
    try {
        gtk_widget_show(dialog);
        if (OnShow) OnShow(this, dialog);
        gint response = gtk_dialog_run(GTK_DIALOG(dialog));
        // The colour and font choosers answer OK, the file choosers the ACCEPT given to their
        // button. Any other response, such as closing the window, counts as a cancel and leaves
        // the values as they were.
        ok = response == GTK_RESPONSE_OK || response == GTK_RESPONSE_ACCEPT;
        // The values live in the widgets, so they must be read before the dialog is destroyed.
        if (ok) TakeValues(dialog);
    } catch (...) {
        gtk_widget_destroy(dialog);
        throw;
    }
    gtk_widget_destroy(dialog);
    if (OnClose) OnClose(this);
    return ok;
}

// --- colour ---------------------------------------------------------------------------------------------

GtkWidget* TColorDialog::CreateDialog() {
    GtkWidget* dialog = gtk_color_chooser_dialog_new(DialogTitle().c_str(), nullptr);
    gtk_color_chooser_set_use_alpha(GTK_COLOR_CHOOSER(dialog), FALSE);
    // Red sits in the lowest byte: 0x0080FF gives red 255 / 255 = 1.0, green 128 / 255 = 0.502 and
    // blue 0.
    GdkRGBA rgba{(FColor & 0xFF) / 255.0, ((FColor >> 8) & 0xFF) / 255.0, ((FColor >> 16) & 0xFF) / 255.0, 1.0};
    gtk_color_chooser_set_rgba(GTK_COLOR_CHOOSER(dialog), &rgba);
    return dialog;
}

void TColorDialog::TakeValues(GtkWidget* Dialog) {
    GdkRGBA rgba;
    gtk_color_chooser_get_rgba(GTK_COLOR_CHOOSER(Dialog), &rgba);
    // Rounding instead of truncating keeps a channel from dropping by one through floating-point
    // error: 128 / 255 * 255 comes back as 128. The clamp keeps a value from spilling into the
    // neighbouring byte.
    auto byte = [](double v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    FColor = byte(rgba.red) | (byte(rgba.green) << 8) | (byte(rgba.blue) << 16);
}

// --- open -----------------------------------------------------------------------------------------------

std::vector<std::pair<std::string, std::vector<std::string>>> TOpenDialog::ParseFilter(const std::string& Filter) {
    std::vector<std::pair<std::string, std::vector<std::string>>> out;
    if (Filter.empty()) return out;
    if (Filter.find('|') == std::string::npos) {
        out.emplace_back(Filter, SplitPatterns(Filter));
        return out;
    }
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t end = Filter.find('|', start);
        parts.push_back(Filter.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    // "Images|*.png;*.jpg|All|*" splits into four parts and gives two pairs. With three parts the
    // loop stops at i = 2, since 2 + 1 is not below 3.
    for (size_t i = 0; i + 1 < parts.size(); i += 2) out.emplace_back(parts[i], SplitPatterns(parts[i + 1]));
    return out;
}

void TOpenDialog::SetFiles(const std::vector<std::string>& Value) {
    FFiles = Value;
    FFileName = FFiles.empty() ? std::string() : FFiles.front();
}

GtkWidget* TOpenDialog::CreateDialog() {
    GtkWidget* dialog = gtk_file_chooser_dialog_new(DialogTitle().c_str(), nullptr, GTK_FILE_CHOOSER_ACTION_OPEN,
                                                    "_Cancel", GTK_RESPONSE_CANCEL, "_Open", GTK_RESPONSE_ACCEPT,
                                                    nullptr);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    gtk_file_chooser_set_select_multiple(chooser, FOptions.Contains(ofAllowMultiSelect));
    gtk_file_chooser_set_local_only(chooser, TRUE);
    auto filters = ParseFilter(FFilter);
    for (size_t i = 0; i < filters.size(); ++i) {
        GtkFileFilter* filter = gtk_file_filter_new();
        gtk_file_filter_set_name(filter, filters[i].first.c_str());
        // Patterns match whatever the letter case of the name.
        for (const std::string& p : filters[i].second) {
            // Each letter becomes a set of both its cases, so "*.png" is added as
            // "*.[pP][nN][gG]"; wildcards, dots and digits pass through unchanged.
            std::string folded;
            for (char c : p) {
                if (std::isalpha(static_cast<unsigned char>(c))) {
                    folded += '[';
                    folded += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                    folded += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                    folded += ']';
                } else {
                    folded += c;
                }
            }
            gtk_file_filter_add_pattern(filter, folded.c_str());
        }
        gtk_file_chooser_add_filter(chooser, filter);
        // The chooser owns the filter once it is added. An FFilterIndex outside 1 to the number of
        // filters matches none here, and the choice is left to GTK.
        if (static_cast<int>(i) + 1 == FFilterIndex) gtk_file_chooser_set_filter(chooser, filter);
    }
    // An existing file given by its full path decides the starting folder and wins over
    // InitialDir. A relative or vanished name falls through to InitialDir.
    if (!FFileName.empty() && g_path_is_absolute(FFileName.c_str()) &&
        g_file_test(FFileName.c_str(), G_FILE_TEST_EXISTS)) {
        gtk_file_chooser_set_filename(chooser, FFileName.c_str());
    } else if (!FInitialDir.empty()) {
        gtk_file_chooser_set_current_folder(chooser, FInitialDir.c_str());
    }
    return dialog;
}

void TOpenDialog::TakeValues(GtkWidget* Dialog) {
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(Dialog);
    std::vector<std::string> files;
    GSList* list = gtk_file_chooser_get_files(chooser);
    for (GSList* l = list; l; l = l->next) {
        std::string name = FileNameOf(G_FILE(l->data));
        if (!name.empty()) files.push_back(name);
    }
    // The list and a reference to each GFile belong to the caller, so both are released.
    g_slist_free_full(list, g_object_unref);
    SetFiles(files);
    if (GtkFileFilter* chosen = gtk_file_chooser_get_filter(chooser)) {
        // The filters come back in the order they were added, so the position counted from 1
        // matches the pair order of ParseFilter. Only the list nodes are freed here, as the
        // filters remain the chooser's.
        GSList* all = gtk_file_chooser_list_filters(chooser);
        int index = 1;
        for (GSList* l = all; l; l = l->next, ++index)
            if (l->data == chosen) FFilterIndex = index;
        g_slist_free(all);
    }
}

// TFontDialog

GtkWidget* TFontDialog::CreateDialog() {
    GtkWidget* dialog = gtk_font_chooser_dialog_new(DialogTitle().c_str(), nullptr);
    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family(desc, FFontName.c_str());
    // Pango counts sizes in 1 / PANGO_SCALE of a point, so 10.5 points become 10752. A size of
    // zero or less is left unset.
    if (FFontSize > 0) pango_font_description_set_size(desc, static_cast<gint>(std::lround(FFontSize * PANGO_SCALE)));
    pango_font_description_set_weight(desc, (FFontStyle & 1) ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(desc, (FFontStyle & 2) ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    gtk_font_chooser_set_font_desc(GTK_FONT_CHOOSER(dialog), desc);
    pango_font_description_free(desc);
    return dialog;
}

void TFontDialog::TakeValues(GtkWidget* Dialog) {
    PangoFontDescription* desc = gtk_font_chooser_get_font_desc(GTK_FONT_CHOOSER(Dialog));
    if (!desc) return;
    // The family string belongs to desc and is copied into FFontName before desc is freed below. A
    // family or size that is missing keeps the previous value.
    if (const char* family = pango_font_description_get_family(desc)) FFontName = family;
    if (const gint size = pango_font_description_get_size(desc); size > 0) FFontSize = float(size) / PANGO_SCALE;
    // Clears bold and italic and keeps the other bits: style 5 (bold, underline) with an upright
    // bold choice stays 5, with a regular italic one it becomes 4 | 2 = 6.
    uint8_t style = FFontStyle & ~uint8_t(3);
    // Weights below bold, such as semi-bold, do not set the bit, and an oblique face counts as
    // italic just below.
    if (pango_font_description_get_weight(desc) >= PANGO_WEIGHT_BOLD) style |= 1;
    if (pango_font_description_get_style(desc) != PANGO_STYLE_NORMAL) style |= 2;
    FFontStyle = style;
    pango_font_description_free(desc);
}

// TSaveDialog

TSaveDialog::TSaveDialog(TComponent* AOwner) : TOpenDialog(AOwner) {
    // Replaces the inherited ofFileMustExist, since a name to save under need not exist yet.
    SetOptions({});
}

GtkWidget* TSaveDialog::CreateDialog() {
    // The name is hidden while the base class builds the dialog, so that it picks no existing file
    // and starts from InitialDir. It has to be a copy because FileName returns a reference to the
    // string being cleared, and it is put back so that a cancel keeps it.
    const std::string proposed = FileName();
    SetFileName("");
    GtkWidget* dialog = TOpenDialog::CreateDialog();
    SetFileName(proposed);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    gtk_file_chooser_set_action(chooser, GTK_FILE_CHOOSER_ACTION_SAVE);
    gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
    if (GtkWidget* accept = gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT))
        gtk_button_set_label(GTK_BUTTON(accept), "_Save");
    if (!proposed.empty()) {
        gchar* folder = g_path_get_dirname(proposed.c_str());
        // For "/tmp/a.png" the folder is "/tmp", replacing InitialDir, and the name field shows
        // "a.png". A relative name sets the name field alone.
        if (g_path_is_absolute(proposed.c_str())) gtk_file_chooser_set_current_folder(chooser, folder);
        g_free(folder);
        gchar* base = g_path_get_basename(proposed.c_str());
        gtk_file_chooser_set_current_name(chooser, base);
        g_free(base);
    }
    return dialog;
}

std::string TSaveDialog::WithDefaultExt(const std::string& Name) const {
    if (FDefaultExt.empty() || Name.empty()) return Name;
    const size_t slash = Name.find_last_of('/');
    const size_t dot = Name.find_last_of('.');
    // A dot counts only inside the last path component and not as its first character. In
    // "/tmp/a.b/pic" the dot at 6 lies before the slash at 8, and in "/tmp/.rc" the dot directly
    // follows the slash, so both get the extension.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash + 1)) return Name;
    return Name + (FDefaultExt[0] == '.' ? "" : ".") + FDefaultExt;
}

bool TSaveDialog::Execute() {
    // OnClose fires inside this call, so its handler sees the names before the extension is added.
    if (!TOpenDialog::Execute()) return false;
    if (!FileName().empty()) {
        std::vector<std::string> files;
        for (const std::string& f : Files()) files.push_back(WithDefaultExt(f));
        // An installed answer may have called SetFileName alone, leaving Files empty; the single
        // name then becomes the list.
        if (files.empty()) files.push_back(WithDefaultExt(FileName()));
        SetFiles(files);
    }
    return true;
}

} // namespace zf
