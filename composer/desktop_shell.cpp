/*
 * Connects the program's menu tree to GTK widgets, and offers file choosers and a query for the
 * usable screen size. Rebuild makes one GTK item for each visible top entry; selecting one refills
 * its menu through FillMenu, and activating a leaf calls Click on the TMenuItem behind it. The
 * widgets hold bare pointers to those menu items, so the items must outlive the widgets or be
 * followed by a Rebuild before any of them is used again. The chooser functions share the filter
 * parsing and the run step, and return an empty string when no file was chosen.
 */
#include "composer/desktop_shell.h"

#include <gtk/gtk.h>

#include "platform/lcl/application.h"
#include "platform/lcl/menus.h"

namespace zf {

// Turns '&' access-key marks into GTK's '_' marks. "&Open" becomes "_Open", "A && B" becomes "A &
// B", and a literal underscore is doubled, "a_b" to "a__b", so that GTK does not read it as a
// mark.
std::string MnemonicText(const std::string& Caption) {
    std::string out;
    for (size_t i = 0; i < Caption.size(); ++i) {
        const char c = Caption[i];
        if (c == '&') {
            if (i + 1 < Caption.size() && Caption[i + 1] == '&') {
                out += '&';
                ++i;
            } else {
                out += '_';
            }
        } else if (c == '_') {
            out += "__";
        } else {
            out += c;
        }
    }
    return out;
}

namespace {

// What the select handler needs for one top entry. Rebuild allocates it, and the signal connection
// owns it from then on.
struct TTopGlue {
    TMainMenuBar* Bar;
    TMenuItem* Top;
};

void OnItemActivate(GtkMenuItem* item, gpointer data) {
    // A check item toggles itself before this; the item's handler keeps the state.
    (void)item;
    auto* menuItem = static_cast<TMenuItem*>(data);
    // Checked again because the widget's sensitivity dates from the last fill, and the item may
    // have been disabled since.
    if (!menuItem->Enabled()) return;
    // Nothing may leave a GTK signal handler: a failed command becomes the program's message.
    try {
        menuItem->Click();
    } catch (...) {
        if (Application) Application->HandleException(menuItem);
    }
}

// Refills the submenu as its top entry is selected, so captions, checks and enabled states are
// current when it opens.
void OnTopSelect(GtkMenuItem* item, gpointer data) {
    auto* glue = static_cast<TTopGlue*>(data);
    GtkWidget* menu = gtk_menu_item_get_submenu(item);
    if (!menu) return;
    try {
        glue->Bar->FillMenu(glue->Top, menu);
    } catch (...) {
        if (Application) Application->HandleException(glue->Top);
    }
}

// GLib calls this when the connection goes away, which includes the destruction of the menu item
// in Rebuild.
void FreeGlue(gpointer data, GClosure*) {
    delete static_cast<TTopGlue*>(data);
}

} // namespace

TMainMenuBar::TMainMenuBar(TMenuItem* Root) : FRoot(Root) {
    FBar = gtk_menu_bar_new();
    // A new widget has a floating reference. Sinking it makes the reference this object's own, so
    // the bar outlives removal from a container until the destructor lets go.
    g_object_ref_sink(FBar);
    gtk_widget_show_all(FBar);
}

TMainMenuBar::~TMainMenuBar() {
    if (FBar) {
        gtk_widget_destroy(FBar);
        g_object_unref(FBar);
    }
}

void TMainMenuBar::Rebuild() {
    GList* children = gtk_container_get_children(GTK_CONTAINER(FBar));
    // The list is a separate copy, so destroying widgets does not disturb the walk; afterwards
    // only the list itself needs freeing.
    for (GList* l = children; l; l = l->next) gtk_widget_destroy(GTK_WIDGET(l->data));
    g_list_free(children);
    for (int i = 0; i < FRoot->Count(); ++i) {
        TMenuItem* top = FRoot->Items(i);
        if (!top->Visible()) continue;
        GtkWidget* item = gtk_menu_item_new_with_mnemonic(MnemonicText(top->Caption()).c_str());
        GtkWidget* menu = gtk_menu_new();
        gtk_menu_item_set_submenu(GTK_MENU_ITEM(item), menu);
        // Built once here so that the menu can be reached by keyboard, and again whenever it opens.
        FillMenu(top, menu);
        g_signal_connect_data(item, "select", G_CALLBACK(OnTopSelect), new TTopGlue{this, top}, FreeGlue,
                              GConnectFlags(0));
        gtk_menu_shell_append(GTK_MENU_SHELL(FBar), item);
        gtk_widget_show_all(item);
    }
}

// Records a key for display beside the item and does not bind it. It appears at the next fill of
// the menu. With two entries for one item, the later one is shown.
void TMainMenuBar::SetShortcutText(TMenuItem* Item, unsigned Key, unsigned Mods) {
    FAccels.push_back({Item, {Key, Mods}});
}

void TMainMenuBar::FillMenu(TMenuItem* Top, GtkWidget* Menu) {
    // Runs before the items are read, so the callback can still change them. It is called from
    // Rebuild as well as on opening.
    if (OnOpen) OnOpen(Top);
    GList* children = gtk_container_get_children(GTK_CONTAINER(Menu));
    for (GList* l = children; l; l = l->next) gtk_widget_destroy(GTK_WIDGET(l->data));
    g_list_free(children);
    AddItems(Top, Menu);
    gtk_widget_show_all(Menu);
}

// Appends the visible children of Parent, calling itself for nested menus, so one fill refreshes
// every level below a top entry.
void TMainMenuBar::AddItems(TMenuItem* Parent, GtkWidget* Menu) {
    for (int i = 0; i < Parent->Count(); ++i) {
        TMenuItem* mi = Parent->Items(i);
        if (!mi->Visible()) continue;
        GtkWidget* w;
        if (mi->IsLine()) {
            w = gtk_separator_menu_item_new();
        } else {
            const std::string text = MnemonicText(mi->Caption());
            if (mi->Checked()) {
                w = gtk_check_menu_item_new_with_mnemonic(text.c_str());
                // Setting the state emits "activate". The handler is connected further down, so
                // filling the menu does not run the command.
                gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(w), TRUE);
            } else {
                w = gtk_menu_item_new_with_mnemonic(text.c_str());
            }
            gtk_widget_set_sensitive(w, mi->Enabled());
            for (const auto& accel : FAccels)
                if (accel.first == mi) {
                    GtkWidget* label = gtk_bin_get_child(GTK_BIN(w));
                    if (GTK_IS_ACCEL_LABEL(label))
                        gtk_accel_label_set_accel(GTK_ACCEL_LABEL(label), accel.second.first,
                                                  GdkModifierType(accel.second.second));
                }
            // An entry with children only opens its submenu; the click handler is connected to
            // leaves alone.
            if (mi->Count() > 0) {
                GtkWidget* sub = gtk_menu_new();
                AddItems(mi, sub);
                gtk_menu_item_set_submenu(GTK_MENU_ITEM(w), sub);
            } else {
                g_signal_connect(w, "activate", G_CALLBACK(OnItemActivate), mi);
            }
        }
        gtk_menu_shell_append(GTK_MENU_SHELL(Menu), w);
    }
}

// Splits "name|patterns" pairs, with ';' between patterns. "Pictures|*.png;*.jpg|All|*" gives two
// filters, the first with two patterns. A last name without patterns is dropped, as is a pair
// whose pattern list is empty.
std::vector<TFileFilter> ParseFileFilter(const std::string& Filter) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= Filter.size()) {
        const size_t bar = Filter.find('|', start);
        parts.push_back(Filter.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    std::vector<TFileFilter> out;
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        TFileFilter f{parts[i], {}};
        size_t s = 0;
        const std::string& pats = parts[i + 1];
        while (s <= pats.size()) {
            const size_t semi = pats.find(';', s);
            std::string p = pats.substr(s, semi == std::string::npos ? std::string::npos : semi - s);
            if (!p.empty()) f.Patterns.push_back(p);
            if (semi == std::string::npos) break;
            s = semi + 1;
        }
        if (!f.Patterns.empty()) out.push_back(std::move(f));
    }
    return out;
}

namespace {

// Patterns match in either letter case: "*.jpg" also finds "PIC.JPG".
std::string CaseFreePattern(const std::string& Pattern) {
    // "*.jpg" becomes "*.[jJ][pP][gG]"; characters other than ASCII letters pass through
    // unchanged.
    std::string out;
    for (char c : Pattern) {
        if (g_ascii_isalpha(c)) {
            out += '[';
            out += char(g_ascii_tolower(c));
            out += char(g_ascii_toupper(c));
            out += ']';
        } else {
            out += c;
        }
    }
    return out;
}

void AddFilters(GtkFileChooser* chooser, const std::string& Filter) {
    for (const TFileFilter& f : ParseFileFilter(Filter)) {
        GtkFileFilter* filter = gtk_file_filter_new();
        gtk_file_filter_set_name(filter, f.Name.c_str());
        for (const std::string& p : f.Patterns) gtk_file_filter_add_pattern(filter, CaseFreePattern(p).c_str());
        gtk_file_chooser_add_filter(chooser, filter);
    }
}

// Runs the dialog and releases it, so the caller must not use native afterwards. Cancelling, or a
// choice without a local file name, gives an empty string.
std::string RunChooser(GtkFileChooserNative* native) {
    std::string result;
    if (gtk_native_dialog_run(GTK_NATIVE_DIALOG(native)) == GTK_RESPONSE_ACCEPT) {
        char* name = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(native));
        if (name) {
            result = name;
            g_free(name);
        }
    }
    g_object_unref(native);
    return result;
}

GtkWindow* TopWindow(GtkWidget* w) {
    if (!w) return nullptr;
    GtkWidget* top = gtk_widget_get_toplevel(w);
    // For a widget that is not inside a window, GTK returns the topmost ancestor instead, hence
    // the type check.
    return GTK_IS_WINDOW(top) ? GTK_WINDOW(top) : nullptr;
}

} // namespace

std::string ChooseOpenFile(GtkWidget* Parent, const std::string& Title, const std::string& Filter,
                           const std::string& Folder) {
    GtkFileChooserNative* native = gtk_file_chooser_native_new(Title.c_str(), TopWindow(Parent),
                                                               GTK_FILE_CHOOSER_ACTION_OPEN, nullptr, nullptr);
    AddFilters(GTK_FILE_CHOOSER(native), Filter);
    if (!Folder.empty()) gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(native), Folder.c_str());
    return RunChooser(native);
}

std::string ChooseSaveFile(GtkWidget* Parent, const std::string& Title, const std::string& Filter,
                           const std::string& Folder, const std::string& Name) {
    GtkFileChooserNative* native = gtk_file_chooser_native_new(Title.c_str(), TopWindow(Parent),
                                                               GTK_FILE_CHOOSER_ACTION_SAVE, nullptr, nullptr);
    // GTK asks before an existing file is chosen, so callers get a name the user has already
    // confirmed.
    gtk_file_chooser_set_do_overwrite_confirmation(GTK_FILE_CHOOSER(native), TRUE);
    AddFilters(GTK_FILE_CHOOSER(native), Filter);
    if (!Folder.empty()) gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(native), Folder.c_str());
    if (!Name.empty()) gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(native), Name.c_str());
    return RunChooser(native);
}

// Tries the widget's monitor, then the primary one, then the first. Returns false without touching
// the sizes if there is no display or monitor.
bool WorkAreaSize(GtkWidget* Widget, int& Width, int& Height) {
    GdkDisplay* display = gdk_display_get_default();
    if (!display) return false;
    GdkMonitor* monitor = nullptr;
    // A widget has a GDK window only once it is realized; before that the fallbacks decide.
    if (Widget && gtk_widget_get_window(Widget))
        monitor = gdk_display_get_monitor_at_window(display, gtk_widget_get_window(Widget));
    if (!monitor) monitor = gdk_display_get_primary_monitor(display);
    if (!monitor && gdk_display_get_n_monitors(display) > 0) monitor = gdk_display_get_monitor(display, 0);
    if (!monitor) return false;
    GdkRectangle area;
    gdk_monitor_get_workarea(monitor, &area);
    Width = area.width;
    Height = area.height;
    return Width > 0 && Height > 0;
}

} // namespace zf
