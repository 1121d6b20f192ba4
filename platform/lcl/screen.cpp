/*
 * Answers questions about the display, pointer and keyboard by asking GDK afresh on each call; the
 * one value kept here is the screen cursor. The functions check for a missing display and then
 * fall back to a neutral answer such as 0, an empty rectangle or 96 pixels per inch. ScreenForms
 * finds the forms through GTK's top-level windows, and SetScreenCursor walks that list. DetectDrag
 * combines pointer polling with mouse capture and runs its own event loop until the gesture is
 * decided.
 */
#include "platform/lcl/screen.h"

#include <gtk/gtk.h>

#include "platform/lcl/controls.h"
#include "platform/lcl/cursors.h"
#include "platform/lcl/dragdrop.h"
#include "platform/lcl/forms.h"
#include "platform/lcl/lcl_glue.h"

namespace zf {

namespace {

TCursor ScreenCursorValue = lcl::crDefault;

GdkDevice* Pointer() {
    GdkDisplay* display = gdk_display_get_default();
    return display ? gdk_seat_get_pointer(gdk_display_get_default_seat(display)) : nullptr;
}

GdkModifierType PointerState() {
    GdkDevice* pointer = Pointer();
    if (!pointer) return static_cast<GdkModifierType>(0);
    GdkModifierType mask = static_cast<GdkModifierType>(0);
    gdk_window_get_device_position(gdk_get_default_root_window(), pointer, nullptr, nullptr, &mask);
    return mask;
}

// A widget has no GDK window until it is realized, so callers must handle nullptr.
GdkWindow* FormWindow(TCustomForm* form) {
    GtkWidget* widget = form->Handle();
    return widget && gtk_widget_get_realized(widget) ? gtk_widget_get_window(widget) : nullptr;
}

} // namespace

int ScreenPixelsPerInch() {
    GdkScreen* screen = gdk_screen_get_default();
    double dpi = screen ? gdk_screen_get_resolution(screen) : -1;
    // GDK reports -1 when no resolution is set, which takes the fallback. Adding 0.5 rounds to
    // nearest: 95.6 becomes 96.
    return dpi > 0 ? static_cast<int>(dpi + 0.5) : 96;
}

int DisplayMonitorCount() {
    GdkDisplay* display = gdk_display_get_default();
    return display ? gdk_display_get_n_monitors(display) : 0;
}

lcl::TRect DisplayMonitorBounds(int Index) {
    GdkDisplay* display = gdk_display_get_default();
    GdkMonitor* monitor = display ? gdk_display_get_monitor(display, Index) : nullptr;
    if (!monitor) return {};
    GdkRectangle r;
    gdk_monitor_get_geometry(monitor, &r);
    // Converts a size into exclusive edges: a 1920 x 1080 monitor at x = 1920 gives 1920, 0, 3840,
    // 1080. An index GDK doesn't know yields the empty rectangle above.
    return {r.x, r.y, r.x + r.width, r.y + r.height};
}

int DisplayMonitorOfForm(const TCustomForm* Form) {
    GdkDisplay* display = gdk_display_get_default();
    if (!display || !Form) return 0;
    GdkMonitor* monitor = nullptr;
    if (GdkWindow* window = FormWindow(const_cast<TCustomForm*>(Form)))
        monitor = gdk_display_get_monitor_at_window(display, window);
    else
        monitor = gdk_display_get_monitor_at_point(display, Form->Left() + Form->Width() / 2,
                                                   Form->Top() + Form->Height() / 2);
    // GDK hands out monitor objects, not numbers, so the index is found by comparing pointers. No
    // match counts as monitor 0.
    for (int i = 0; i < gdk_display_get_n_monitors(display); ++i)
        if (gdk_display_get_monitor(display, i) == monitor) return i;
    return 0;
}

std::vector<TCustomForm*> ScreenForms() {
    std::vector<TCustomForm*> forms;
    if (!gdk_display_get_default()) return forms;
    GList* windows = gtk_window_list_toplevels();
    for (GList* w = windows; w; w = w->next)
        if (auto* form = dynamic_cast<TCustomForm*>(ControlOfWidget(GTK_WIDGET(w->data)))) forms.push_back(form);
    // Frees only the list; the windows in it still belong to GTK.
    g_list_free(windows);
    return forms;
}

bool PointerButtonDown(lcl::TMouseButton Button) {
    GdkModifierType mask = PointerState();
    switch (Button) {
    case lcl::mbLeft: return mask & GDK_BUTTON1_MASK;
    // GDK numbers the middle button 2 and the right button 3.
    case lcl::mbRight: return mask & GDK_BUTTON3_MASK;
    case lcl::mbMiddle: return mask & GDK_BUTTON2_MASK;
    default: return false;
    }
}

lcl::TShiftState KeyboardShiftState() {
    lcl::TShiftState shift;
    GdkDisplay* display = gdk_display_get_default();
    if (!display) return shift;
    guint state = gdk_keymap_get_modifier_state(gdk_keymap_get_for_display(display));
    if (state & GDK_SHIFT_MASK) shift.Include(lcl::ssShift);
    if (state & GDK_CONTROL_MASK) shift.Include(lcl::ssCtrl);
    if (state & GDK_MOD1_MASK) shift.Include(lcl::ssAlt);
    if (state & (GDK_SUPER_MASK | GDK_MOD4_MASK)) shift.Include(lcl::ssSuper);
    return shift;
}

TCursor ScreenCursor() { return ScreenCursorValue; }

void SetScreenCursor(TCursor Value) {
    // Stored before the display check, so ScreenCursor returns it even without a display.
    ScreenCursorValue = Value;
    GdkDisplay* display = gdk_display_get_default();
    if (!display) return;
    const char* name = lcl::CursorName(Value);
    GdkCursor* cursor = name ? gdk_cursor_new_from_name(display, name) : nullptr;
    for (TCustomForm* form : ScreenForms())
        if (GdkWindow* window = FormWindow(form)) gdk_window_set_cursor(window, cursor);
    // Each window holds its own reference, so the one made here can be dropped. A null cursor, set
    // when there is no name, makes the windows inherit their parent's.
    if (cursor) g_object_unref(cursor);
}

void Beep() {
    if (GdkDisplay* display = gdk_display_get_default()) gdk_display_beep(display);
}

bool DetectDrag(TWinControl* Window, lcl::TPoint Point) {
    if (!Window) return true;
    lcl::TPoint start = Window->ClientToScreen(Point);
    int reach = DragThreshold();
    lcl::TRect area{start.X - reach, start.Y - reach, start.X + reach, start.Y + reach};
    gint64 started = g_get_monotonic_time();
    TControl* previous = GetCaptureControl();
    SetCaptureControl(Window);
    // Without the capture the moves and the release may go elsewhere, so the attempt ends as no
    // drag.
    if (GetCaptureControl() != Window) {
        SetCaptureControl(previous);
        return false;
    }
    bool dragged = false;
    lcl::TPoint last = GetCursorPos();
    try {
        while (!dragged && (PointerButtonDown(lcl::mbLeft) || PointerButtonDown(lcl::mbRight))) {
            // One event is handled per round, so the button and pointer are checked between
            // events. With none waiting, the 2 ms sleep keeps the loop from spinning.
            if (g_main_context_pending(nullptr))
                g_main_context_iteration(nullptr, FALSE);
            else
                g_usleep(2000);
            lcl::TPoint now = GetCursorPos();
            if (now == last) continue; // only a move of the pointer decides
            last = now;
            bool outside = now.X < area.Left || now.X > area.Right || now.Y < area.Top || now.Y > area.Bottom;
            // Time is in microseconds. With a reach of 8 and a press at x = 100, 108 is still
            // inside and 109 is outside. A pointer that left too early and then rests is judged
            // again only at its next move.
            dragged = outside && g_get_monotonic_time() - started >= 200 * 1000;
        }
    } catch (...) {
        // Handlers run inside the loop may throw; the earlier capture is restored before the
        // exception travels on.
        SetCaptureControl(previous);
        throw;
    }
    SetCaptureControl(previous);
    return dragged;
}

} // namespace zf
