/*
 * Wraps a GTK text view as a memo control. Text and caret live in one of two places: in the
 * widget's buffer while the widget exists, and in FText and FSelStart otherwise. Creating the
 * widget copies the stored values into the buffer, and destroying it copies them back, so both
 * survive a recreated widget.
 */
#include "platform/lcl/memo.h"

#include "platform/lcl/lcl_glue.h"

namespace zf {

ZF_PUBLISHED(TMemo) {
    c.Property("Text", &TMemo::Text, &TMemo::SetText);
    c.Property("ReadOnly", &TMemo::ReadOnly, &TMemo::SetReadOnly).Default(false);
}

namespace {

GtkTextBuffer* BufferOf(GtkWidget* widget) {
    return widget ? gtk_text_view_get_buffer(GTK_TEXT_VIEW(widget)) : nullptr;
}

} // namespace

struct TMemoGlue {
    // Runs for typing and for SetText on a live widget alike.
    static void OnChanged(GtkTextBuffer*, gpointer data) {
        auto* memo = static_cast<TMemo*>(data);
        try {
            if (memo->OnChange) memo->OnChange(memo);
        } catch (...) {
            HandleLoopException(memo);
        }
    }
};

TMemo::TMemo(TComponent* AOwner) : TWinControl(AOwner) {
    SetTabStop(true);
    TControl::SetBounds(0, 0, 185, 89);
}

GtkWidget* TMemo::CreateWidget() {
    GtkWidget* view = gtk_text_view_new();
    SetWidgetEditsItself(view);
    gtk_text_view_set_wrap_mode(GTK_TEXT_VIEW(view), GTK_WRAP_NONE);
    gtk_text_view_set_editable(GTK_TEXT_VIEW(view), !FReadOnly);
    GtkTextBuffer* buffer = BufferOf(view);
    gtk_text_buffer_set_text(buffer, FText.c_str(), static_cast<int>(FText.size()));
    GtkTextIter caret;
    gtk_text_buffer_get_iter_at_offset(buffer, &caret, FSelStart);
    gtk_text_buffer_place_cursor(buffer, &caret);
    return view;
}

void TMemo::CreateWnd() {
    inherited::CreateWnd();
    // Connected after CreateWidget has filled the buffer, so restoring the text doesn't count as a
    // change.
    g_signal_connect(BufferOf(Handle()), "changed", G_CALLBACK(TMemoGlue::OnChanged), this);
}

void TMemo::DestroyWnd() {
    if (GtkTextBuffer* buffer = BufferOf(Handle())) {
        // Both must be read while the buffer still exists; Text() and SelStart() fall back to the
        // old stored values once the handle is gone.
        FText = Text();
        FSelStart = SelStart();
        g_signal_handlers_disconnect_matched(buffer, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, this);
    }
    inherited::DestroyWnd();
}

std::string TMemo::Text() const {
    GtkTextBuffer* buffer = BufferOf(Handle());
    if (!buffer) return FText;
    GtkTextIter start, end;
    gtk_text_buffer_get_bounds(buffer, &start, &end);
    gchar* text = gtk_text_buffer_get_text(buffer, &start, &end, TRUE);
    std::string result = text ? text : "";
    g_free(text);
    return result;
}

void TMemo::SetText(const std::string& Value) {
    if (GtkTextBuffer* buffer = BufferOf(Handle())) {
        gtk_text_buffer_set_text(buffer, Value.c_str(), static_cast<int>(Value.size()));
        return;
    }
    FText = Value;
    FSelStart = 0;
    // Without a buffer there is no "changed" signal, so the event is fired here.
    if (OnChange) OnChange(this);
}

void TMemo::SetReadOnly(bool Value) {
    FReadOnly = Value;
    if (Handle()) gtk_text_view_set_editable(GTK_TEXT_VIEW(Handle()), !Value);
}

int TMemo::SelStart() const {
    GtkTextBuffer* buffer = BufferOf(Handle());
    if (!buffer) return FSelStart;
    GtkTextIter caret;
    gtk_text_buffer_get_iter_at_mark(buffer, &caret, gtk_text_buffer_get_insert(buffer));
    return gtk_text_iter_get_offset(&caret);
}

void TMemo::SetSelStart(int Value) {
    GtkTextBuffer* buffer = BufferOf(Handle());
    if (!buffer) {
        FSelStart = Value < 0 ? 0 : Value;
        return;
    }
    GtkTextIter caret;
    // Offsets count characters, not bytes. GTK reads -1 as the end of the buffer, so negative
    // values are raised to 0; an offset past the end lands at the end.
    gtk_text_buffer_get_iter_at_offset(buffer, &caret, Value < 0 ? 0 : Value);
    gtk_text_buffer_place_cursor(buffer, &caret);
}

} // namespace zf
