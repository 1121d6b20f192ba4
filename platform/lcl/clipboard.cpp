// The CLIPBOARD selection through GtkClipboard. What we offer is kept in memory until another owner takes
// the clipboard; reads wait in a nested loop, which also answers requests to ourselves.
#include "platform/lcl/clipboard.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <mutex>

#include "rtl/exceptions.h"
#include "rtl/streams.h"

namespace zf {

namespace {

// Each write ends in SetFormats, which copies the data into a heap-allocated TOffer and hands it
// to GTK together with two callbacks. GetOffer serves one item whenever some program asks for it,
// and ClearOffer frees the offer once GTK drops it. The index of an item in the offer doubles as
// GTK's info number, which ties a requested target to its bytes. Reads of text go through AsText,
// other formats through WaitForTarget. Apart from the clipboard, a mutex-guarded list turns format
// names into numbers and back.
struct TOffer {
    std::vector<std::pair<std::string, std::string>> Items;
};

// Throws instead of returning null, so callers use the result unchecked. GTK owns the returned
// object; it must not be freed.
GtkClipboard* SystemClipboard() {
    GdkDisplay* display = gdk_display_get_default();
    if (!display) throw EInvalidOperation("Cannot open display");
    return gtk_clipboard_get_for_display(display, GDK_SELECTION_CLIPBOARD);
}

// Only this exact name takes the text path; another text target name is handled as raw bytes.
bool IsTextFormat(const std::string& format) {
    return format == CF_TEXT_UTF8;
}

void GetOffer(GtkClipboard*, GtkSelectionData* selection, guint info, gpointer data) {
    auto* offer = static_cast<TOffer*>(data);
    if (info >= offer->Items.size()) return;
    const auto& [format, bytes] = offer->Items[info];
    if (IsTextFormat(format)) {
        // GTK converts the UTF-8 to whichever text target was requested; other formats go out
        // unchanged, as 8-bit units.
        gtk_selection_data_set_text(selection, bytes.data(), static_cast<gint>(bytes.size()));
    } else {
        gtk_selection_data_set(selection, gtk_selection_data_get_target(selection), 8,
                               reinterpret_cast<const guchar*>(bytes.data()),
                               static_cast<gint>(bytes.size()));
    }
}

void ClearOffer(GtkClipboard*, gpointer data) {
    delete static_cast<TOffer*>(data);
}

// The raw bytes of one target; false when the owner does not give it.
bool WaitForTarget(GtkClipboard* clipboard, const char* target, std::string& data) {
    // A null result and a negative length both mean that no data came; in both cases the caller's
    // string is left as it was.
    GtkSelectionData* selection = gtk_clipboard_wait_for_contents(clipboard, gdk_atom_intern(target, FALSE));
    if (!selection) return false;
    gint length = gtk_selection_data_get_length(selection);
    bool ok = length >= 0;
    if (ok)
        data.assign(reinterpret_cast<const char*>(gtk_selection_data_get_data(selection)),
                    static_cast<size_t>(length));
    gtk_selection_data_free(selection);
    return ok;
}

} // namespace

std::string TClipboard::AsText() {
    GtkClipboard* clipboard = SystemClipboard();
    // UTF-8 as it was offered, line breaks included; GTK's own text reading turns CR LF into LF.
    std::string data;
    if (WaitForTarget(clipboard, CF_TEXT_UTF8, data) &&
        g_utf8_validate(data.data(), static_cast<gssize>(data.size()), nullptr)) {
        // A terminating NUL that the owner counted in the length would otherwise become part of
        // the string.
        while (!data.empty() && data.back() == '\0')
            data.pop_back();
        return data;
    }
    // Reached when the UTF-8 target is missing or its bytes are not valid UTF-8. GTK then tries
    // the text targets it knows and converts.
    gchar* text = gtk_clipboard_wait_for_text(clipboard);
    if (!text) return {};
    std::string result(text);
    g_free(text);
    return result;
}

void TClipboard::SetAsText(const std::string& Value) {
    SetFormats({{CF_TEXT_UTF8, Value}});
}

bool TClipboard::HasFormat(const std::string& Format) {
    GtkClipboard* clipboard = SystemClipboard();
    if (IsTextFormat(Format)) return gtk_clipboard_wait_is_text_available(clipboard);
    return gtk_clipboard_wait_is_target_available(clipboard, gdk_atom_intern(Format.c_str(), FALSE));
}

std::vector<std::string> TClipboard::Formats() {
    std::vector<std::string> names;
    GdkAtom* targets = nullptr;
    gint count = 0;
    if (!gtk_clipboard_wait_for_targets(SystemClipboard(), &targets, &count)) return names;
    for (gint i = 0; i < count; ++i) {
        gchar* name = gdk_atom_name(targets[i]);
        names.emplace_back(name);
        g_free(name);
    }
    // Only the array belongs to us; the atoms in it are not freed.
    g_free(targets);
    return names;
}

bool TClipboard::GetFormat(const std::string& Format, std::string& Data) {
    Data.clear();
    if (IsTextFormat(Format)) {
        // AsText returns "" both for empty text and for no text, so availability has to be asked
        // first.
        if (!HasFormat(Format)) return false;
        Data = AsText();
        return true;
    }
    return WaitForTarget(SystemClipboard(), Format.c_str(), Data);
}

void TClipboard::SetFormat(const std::string& Format, const std::string& Data) {
    SetFormats({{Format, Data}});
}

bool TClipboard::GetFormat(const std::string& Format, TStream& Stream) {
    std::string data;
    if (!GetFormat(Format, data)) return false;
    Stream.WriteBuffer(data.data(), static_cast<int64_t>(data.size()));
    return true;
}

void TClipboard::SetFormat(const std::string& Format, TStream& Stream) {
    // With size 10 and position 4 this reads 6 bytes. A position of 12 gives -2, which is raised
    // to 0, and an empty value is offered without reading.
    int64_t rest = Stream.Size() - Stream.Position();
    std::string data(static_cast<size_t>(std::max<int64_t>(rest, 0)), '\0');
    if (!data.empty()) Stream.ReadBuffer(data.data(), static_cast<int64_t>(data.size()));
    SetFormat(Format, data);
}

void TClipboard::SetFormats(const std::vector<std::pair<std::string, std::string>>& FormatsAndData) {
    GtkClipboard* clipboard = SystemClipboard();
    // A copy, because requests can arrive long after the caller's vector is gone.
    auto* offer = new TOffer{FormatsAndData};
    GtkTargetList* list = gtk_target_list_new(nullptr, 0);
    // For PNG followed by text, image/png gets info 0 and all the text targets share info 1, so
    // GetOffer finds the one text item for each of them.
    for (guint i = 0; i < offer->Items.size(); ++i) {
        const std::string& format = offer->Items[i].first;
        if (IsTextFormat(format))
            gtk_target_list_add_text_targets(list, i);
        else
            gtk_target_list_add(list, gdk_atom_intern(format.c_str(), FALSE), 0, i);
    }
    gint count = 0;
    GtkTargetEntry* table = gtk_target_table_new_from_list(list, &count);
    // On failure GTK has not taken the offer, so ClearOffer will not run for it.
    if (!gtk_clipboard_set_with_data(clipboard, table, static_cast<guint>(count), GetOffer, ClearOffer,
                                     offer))
        delete offer;
    // GTK keeps its own copy of the targets, so the table and the list are released whether or not
    // the call succeeded.
    gtk_target_table_free(table, count);
    gtk_target_list_unref(list);
}

void TClipboard::Clear() {
    gtk_clipboard_clear(SystemClipboard());
}

TClipboard* Clipboard() {
    static TClipboard clipboard;
    return &clipboard;
}

namespace {

struct TFormatNames {
    std::mutex Lock;
    std::vector<std::string> Names; // index i is format $C000 + i
};

// A local static is built on first use, so even a static initialiser elsewhere can register a
// format.
TFormatNames& FormatNames() {
    static TFormatNames names;
    return names;
}

constexpr int FirstRegisteredFormat = 0xC000;

} // namespace

int RegisterClipboardFormat(const std::string& Name) {
    TFormatNames& formats = FormatNames();
    std::lock_guard<std::mutex> lock(formats.Lock);
    auto found = std::find(formats.Names.begin(), formats.Names.end(), Name);
    // Inserting may move the storage, so the position is taken from the returned iterator. Names
    // are only appended, which keeps numbers stable: the first is 49152, the third 49154.
    if (found == formats.Names.end()) found = formats.Names.insert(formats.Names.end(), Name);
    return FirstRegisteredFormat + int(found - formats.Names.begin());
}

std::string ClipboardFormatName(int Format) {
    TFormatNames& formats = FormatNames();
    std::lock_guard<std::mutex> lock(formats.Lock);
    const int index = Format - FirstRegisteredFormat;
    if (index < 0 || index >= int(formats.Names.size())) return {};
    return formats.Names[size_t(index)];
}

} // namespace zf
