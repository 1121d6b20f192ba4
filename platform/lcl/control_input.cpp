// The GTK side of a windowed control's input: mouse, wheel, crossing, keys through the input method, focus,
// and painting of TCustomControl.
#include <cmath>
#include <string>

#include "platform/lcl/keys.h"
#include "platform/lcl/lcl_glue.h"

namespace zf {

// GTK signals enter through the static handlers here, which turn each event into a call on the
// control that was passed as signal data. ConnectInput attaches them to the control's widget and,
// for a focusable widget that does not edit itself, creates an input method context;
// DisconnectInput releases that context. A key goes to KeyDown first, then to the input method,
// whose committed text comes back through OnCommit and reaches UTF8KeyPress character by
// character. Handlers catch exceptions around the control's methods, because these must not unwind
// through GTK's C frames. Per-widget state, such as the wheel remainder and the pointer-inside
// flag, is stored on the widget itself.
ZF_PUBLISHED(TCustomControl) {}

namespace {

using lcl::TMouseButton;
using lcl::TShiftState;

// Keeps the widget alive during a handler and tells whether the control survived it: a control freed by
// its own handler destroys its widget, which forgets the control.
class TAliveGuard {
public:
    // The extra reference keeps the widget pointer valid, so that Alive can still look up its
    // control after the handler destroyed the widget.
    TAliveGuard(GtkWidget* widget, TWinControl* control) : FWidget(widget), FControl(control) {
        g_object_ref(FWidget);
    }
    ~TAliveGuard() { g_object_unref(FWidget); }
    bool Alive() const { return ControlOfWidget(FWidget) == FControl; }

private:
    GtkWidget* FWidget;
    // Only compared, never dereferenced, since it may point to a freed control.
    TWinControl* FControl;
};

// Buttons 4 to 7 are the X11 wheel directions and have no TMouseButton. On false, result is left
// unset and the callers pass the event on.
bool ButtonOf(guint button, TMouseButton& result) {
    switch (button) {
    case 1:
        result = lcl::mbLeft;
        return true;
    case 2:
        result = lcl::mbMiddle;
        return true;
    case 3:
        result = lcl::mbRight;
        return true;
    case 8:
        result = lcl::mbExtra1;
        return true;
    case 9:
        result = lcl::mbExtra2;
        return true;
    default:
        return false;
    }
}

lcl::TShiftStateItem ShiftOfButton(TMouseButton button) {
    switch (button) {
    case lcl::mbLeft:
        return lcl::ssLeft;
    case lcl::mbRight:
        return lcl::ssRight;
    case lcl::mbMiddle:
        return lcl::ssMiddle;
    case lcl::mbExtra1:
        return lcl::ssExtra1;
    default:
        return lcl::ssExtra2;
    }
}

// Rounds downwards, so a pointer just outside the left or top edge stays outside: -0.5 becomes -1,
// where a plain cast would give 0.
int Floor(double v) {
    return static_cast<int>(std::floor(v));
}

// Double clicks: the second press of the same button on the same control within the system's time and
// distance. GDK's own 2BUTTON_PRESS events come in addition to the press; they are ignored, so a double
// click reads down, up, down with ssDouble, up.
struct TClickMemory {
    TWinControl* Control = nullptr;
    guint Button = 0;
    guint32 Time = 0;
    double X = 0, Y = 0;
    // Keeps a third quick press from forming a second pair with the press before it.
    bool WasDouble = false;
} LastClick;

bool IsDoubleClick(TWinControl* control, GtkWidget* widget, const GdkEventButton* ev) {
    // Fallback values; the desktop's settings overwrite them.
    gint time = 400, distance = 5;
    g_object_get(gtk_widget_get_settings(widget), "gtk-double-click-time", &time, "gtk-double-click-distance",
                 &distance, nullptr);
    // Presses of one button at 1000, 1200, 1400 and 1600 ms, with a limit of 400, give single,
    // double, single, double. The time difference is unsigned, so it stays right when the 32-bit
    // event clock wraps. Positions are compared in root coordinates, which do not shift if the
    // control moves between the presses.
    bool isDouble = !LastClick.WasDouble && LastClick.Control == control && LastClick.Button == ev->button &&
                    ev->time - LastClick.Time <= static_cast<guint32>(time) &&
                    std::fabs(ev->x_root - LastClick.X) <= distance &&
                    std::fabs(ev->y_root - LastClick.Y) <= distance;
    LastClick = {control, ev->button, ev->time, ev->x_root, ev->y_root, isDouble};
    return isDouble;
}

gboolean OnButtonPress(GtkWidget* widget, GdkEventButton* ev, gpointer data) {
    auto* control = static_cast<TWinControl*>(data);
    // The extra double and triple press events stop here for ordinary controls, but must reach a
    // widget that edits itself, which selects words and lines with them.
    if (ev->type != GDK_BUTTON_PRESS) return !WidgetEditsItself(widget);
    TMouseButton button;
    if (!ButtonOf(ev->button, button)) return FALSE;
    TShiftState shift = ShiftStateFromModifiers(ev->state);
    // GDK reports the state from just before the event, so the button now going down is missing
    // from it and is added here.
    shift.Include(ShiftOfButton(button));
    if (IsDoubleClick(control, widget, ev)) shift.Include(lcl::ssDouble);
    TAliveGuard guard(widget, control);
    try {
        control->MouseDown(button, shift, Floor(ev->x), Floor(ev->y));
    } catch (...) {
        HandleLoopException(control);
    }
    // TRUE ends the handling of the event. A widget whose control is gone always gets TRUE, so GTK
    // does no further work on it; a self-editing widget gets FALSE and continues with its own
    // handling.
    return !guard.Alive() || !WidgetEditsItself(widget);
}

gboolean OnButtonRelease(GtkWidget* widget, GdkEventButton* ev, gpointer data) {
    auto* control = static_cast<TWinControl*>(data);
    TMouseButton button;
    if (!ButtonOf(ev->button, button)) return FALSE;
    TShiftState shift = ShiftStateFromModifiers(ev->state);
    // The state from before the event still shows the released button as held, so it is taken out.
    shift.Exclude(ShiftOfButton(button));
    TAliveGuard guard(widget, control);
    try {
        control->MouseUp(button, shift, Floor(ev->x), Floor(ev->y));
        // The drag ends after MouseUp, and only if the control outlived that handler.
        if (guard.Alive()) TWidgetGlue::DragButtonUp(control, Floor(ev->x), Floor(ev->y));
    } catch (...) {
        HandleLoopException(control);
    }
    // A text view places its caret and ends its selection itself.
    return !guard.Alive() || !WidgetEditsItself(widget);
}

gboolean OnMotion(GtkWidget* widget, GdkEventMotion* ev, gpointer data) {
    auto* control = static_cast<TWinControl*>(data);
    TAliveGuard guard(widget, control);
    try {
        // While a drag is in progress the motion drives the drag, and MouseMove is not called.
        if (control->Dragging()) {
            TWidgetGlue::DragMotion(control, Floor(ev->x), Floor(ev->y), reinterpret_cast<GdkEvent*>(ev));
            return TRUE;
        }
        control->MouseMove(ShiftStateFromModifiers(ev->state), Floor(ev->x), Floor(ev->y));
    } catch (...) {
        HandleLoopException(control);
    }
    return !guard.Alive() || !WidgetEditsItself(widget);
}

// Smooth scrolling adds up to whole notches.
const char* const WheelRestKey = "zf-wheel-rest";

gboolean OnScroll(GtkWidget* widget, GdkEventScroll* ev, gpointer data) {
    auto* control = static_cast<TWinControl*>(data);
    int delta = 0;
    switch (ev->direction) {
    case GDK_SCROLL_UP:
        delta = 120;
        break;
    case GDK_SCROLL_DOWN:
        delta = -120;
        break;
    case GDK_SCROLL_SMOOTH: {
        // A full notch is 120, and scrolling down is negative. Four steps with delta_y 0.25 add
        // -30 each: the first three give delta 0 and store -30000, -60000 and -90000, the fourth
        // reaches -120, sends one notch and leaves 0. A single delta_y of -1.5 gives 180, so 120
        // is sent and 60 is kept.
        double rest = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(widget), WheelRestKey)) / 1000.0;
        rest += -ev->delta_y * 120.0;
        delta = static_cast<int>(rest / 120.0) * 120;
        rest -= delta;
        g_object_set_data(G_OBJECT(widget), WheelRestKey, GINT_TO_POINTER(static_cast<int>(rest * 1000.0)));
        break;
    }
    default:
        return FALSE;
    }
    // Less than a notch so far. The event still counts as handled, so that a scrolling parent does
    // not act on it too.
    if (delta == 0) return TRUE;
    try {
        control->DoMouseWheel(ShiftStateFromModifiers(ev->state), delta, {Floor(ev->x), Floor(ev->y)});
    } catch (...) {
        HandleLoopException(control);
    }
    return TRUE;
}

const char* const InsideKey = "zf-mouse-inside";

gboolean OnCrossing(GtkWidget* widget, GdkEventCrossing* ev, gpointer data) {
    auto* control = static_cast<TWinControl*>(data);
    // The pointer only moved between the widget's window and a child window inside it, so it has
    // not left the control.
    if (ev->detail == GDK_NOTIFY_INFERIOR) return FALSE;
    // Our own grabs (capture, the press's implicit grab) move no pointer: their crossings are not real.
    if ((ev->mode == GDK_CROSSING_GRAB || ev->mode == GDK_CROSSING_UNGRAB) && GetCaptureControl() == control)
        return FALSE;
    bool entering = ev->type == GDK_ENTER_NOTIFY;
    bool inside = g_object_get_data(G_OBJECT(widget), InsideKey) != nullptr;
    // Drops a repeated enter, or a leave without an enter, so MouseEnter and MouseLeave strictly
    // alternate.
    if (entering == inside) return FALSE;
    // Stored before the handler is called, because the handler may free the control and its
    // widget, or cause another crossing.
    g_object_set_data(G_OBJECT(widget), InsideKey, entering ? GINT_TO_POINTER(1) : nullptr);
    try {
        if (entering)
            control->MouseEnter();
        else
            control->MouseLeave();
    } catch (...) {
        HandleLoopException(control);
    }
    return FALSE;
}

} // namespace

namespace {
const char* const EditsItselfKey = "zf-edits-itself";
} // namespace

// Has to be set before ConnectInput runs, which decides from this mark whether to create an input
// method context.
void SetWidgetEditsItself(GtkWidget* widget) {
    g_object_set_data(G_OBJECT(widget), EditsItselfKey, GINT_TO_POINTER(1));
}

bool WidgetEditsItself(GtkWidget* widget) {
    return g_object_get_data(G_OBJECT(widget), EditsItselfKey) != nullptr;
}

uint16_t KeyOfEvent(const GdkEventKey* ev) {
    guint keyval = 0;
    GdkKeymap* keymap = gdk_keymap_get_for_display(gdk_window_get_display(ev->window));
    // Of the modifiers only Mod2, usually Num Lock, is kept. Keypad keys thus follow Num Lock,
    // while Shift does not change the key: on a US layout Shift+1 is looked up as 1, not as the
    // exclamation mark.
    auto state = static_cast<GdkModifierType>(ev->state & GDK_MOD2_MASK);
    if (gdk_keymap_translate_keyboard_state(keymap, ev->hardware_keycode, state, ev->group, &keyval, nullptr,
                                            nullptr, nullptr)) {
        if (uint16_t key = VirtualKeyFromKeyval(keyval)) return key;
    }
    // Used when the keymap gives no symbol for the key, or one without a virtual key. The result
    // can be 0, and then KeyDown and KeyUp are not called.
    return VirtualKeyFromKeyval(ev->keyval);
}

namespace {

// The shift state of a key event, counting a modifier key as held while it is down.
TShiftState ShiftOfKeyEvent(const GdkEventKey* ev, uint16_t key) {
    // The event's state dates from just before the key moved: pressing Shift reports no Shift yet,
    // releasing it still reports Shift. The key's own flag is therefore set on a press and cleared
    // on a release.
    TShiftState shift = ShiftStateFromModifiers(ev->state);
    lcl::TShiftStateItem own;
    switch (key) {
    case VK_SHIFT:
        own = lcl::ssShift;
        break;
    case VK_CONTROL:
        own = lcl::ssCtrl;
        break;
    case VK_MENU:
        own = lcl::ssAlt;
        break;
    default:
        return shift;
    }
    if (ev->type == GDK_KEY_PRESS)
        shift.Include(own);
    else
        shift.Exclude(own);
    return shift;
}

void DeliverText(TWinControl* control, GtkWidget* widget, const std::string& text) {
    TAliveGuard guard(widget, control);
    // One character at a time, as typed.
    size_t pos = 0;
    // The control is checked before each character, since a handler may free it in the middle of a
    // longer commit.
    while (pos < text.size() && guard.Alive()) {
        size_t len = 1;
        // The lead byte gives the length of the UTF-8 sequence: 0xC3 starts two bytes, 0xE2 three,
        // 0xF0 four. A sequence cut off at the end is delivered as the bytes that are left,
        // because substr stops there.
        auto lead = static_cast<unsigned char>(text[pos]);
        if (lead >= 0xF0)
            len = 4;
        else if (lead >= 0xE0)
            len = 3;
        else if (lead >= 0xC0)
            len = 2;
        std::string ch = text.substr(pos, len);
        pos += len;
        control->UTF8KeyPress(ch);
    }
}

void OnCommit(GtkIMContext*, const gchar* text, gpointer data) {
    auto* control = static_cast<TWinControl*>(data);
    if (!control->Handle()) return;
    try {
        // The text is converted to a std::string here, so it stays valid even if a handler resets
        // the input method.
        DeliverText(control, control->Handle(), text);
    } catch (...) {
        HandleLoopException(control);
    }
}

gboolean OnKeyPress(GtkWidget* widget, GdkEventKey* ev, gpointer data) {
    auto* control = static_cast<TWinControl*>(data);
    TAliveGuard guard(widget, control);
    try {
        uint16_t vk = KeyOfEvent(ev);
        TShiftState shift = ShiftOfKeyEvent(ev, vk);
        if (vk != 0) {
            // KeyDown gets a copy that it may set to 0, while vk keeps the real key for the
            // control character below.
            uint16_t key = vk;
            control->KeyDown(key, shift);
            // A handled key (Key set to 0) gives no character.
            if (!guard.Alive() || key == 0) return TRUE;
        }
        // A self-editing widget runs its own input method, so GTK must receive the key untouched.
        if (WidgetEditsItself(widget)) return FALSE;
        auto* im = static_cast<GtkIMContext*>(TWidgetGlue::IMContext(control));
        // The context may call OnCommit before it returns, and that handler may free the control.
        // Nothing touches the control after a TRUE result.
        if (im && gtk_im_context_filter_keypress(im, ev)) return TRUE;
        // Keys the input method declined can still stand for a control character, which is sent as
        // a single byte.
        if (char32_t ch = ControlCharFromKey(vk, shift))
            DeliverText(control, widget, std::string(1, static_cast<char>(ch)));
    } catch (...) {
        HandleLoopException(control);
    }
    return TRUE;
}

gboolean OnKeyRelease(GtkWidget* widget, GdkEventKey* ev, gpointer data) {
    auto* control = static_cast<TWinControl*>(data);
    TAliveGuard guard(widget, control);
    try {
        uint16_t vk = KeyOfEvent(ev);
        if (vk != 0) {
            uint16_t key = vk;
            control->KeyUp(key, ShiftOfKeyEvent(ev, vk));
            if (!guard.Alive()) return TRUE;
        }
        if (WidgetEditsItself(widget)) return FALSE;
        // Input methods follow releases as well as presses, so the event is passed on although its
        // result is not needed.
        if (auto* im = static_cast<GtkIMContext*>(TWidgetGlue::IMContext(control)))
            gtk_im_context_filter_keypress(im, ev);
    } catch (...) {
        HandleLoopException(control);
    }
    return TRUE;
}

gboolean OnFocusIn(GtkWidget*, GdkEventFocus*, gpointer data) {
    auto* control = static_cast<TWinControl*>(data);
    // The input method is activated before DoEnter, so it is ready whatever that handler does, and
    // the control is not used again after the handler returns normally.
    if (auto* im = static_cast<GtkIMContext*>(TWidgetGlue::IMContext(control))) gtk_im_context_focus_in(im);
    try {
        control->DoEnter();
    } catch (...) {
        HandleLoopException(control);
    }
    return FALSE;
}

gboolean OnFocusOut(GtkWidget*, GdkEventFocus*, gpointer data) {
    auto* control = static_cast<TWinControl*>(data);
    // Done before DoExit, while the control is certain to exist.
    if (auto* im = static_cast<GtkIMContext*>(TWidgetGlue::IMContext(control))) gtk_im_context_focus_out(im);
    try {
        control->DoExit();
    } catch (...) {
        HandleLoopException(control);
    }
    return FALSE;
}

// The widget's GdkWindow exists only from this point on, and both the input method and the cursor
// need it.
void OnRealize(GtkWidget* widget, gpointer data) {
    auto* control = static_cast<TWinControl*>(data);
    if (auto* im = static_cast<GtkIMContext*>(TWidgetGlue::IMContext(control)))
        gtk_im_context_set_client_window(im, gtk_widget_get_window(widget));
    ApplyCursor(control);
}

// Runs before GTK destroys the window, so the input method is not left holding a dead one.
void OnUnrealize(GtkWidget*, gpointer data) {
    auto* control = static_cast<TWinControl*>(data);
    if (auto* im = static_cast<GtkIMContext*>(TWidgetGlue::IMContext(control)))
        gtk_im_context_set_client_window(im, nullptr);
}

gboolean OnDraw(GtkWidget*, cairo_t* cr, gpointer data) {
    auto* control = static_cast<TCustomControl*>(data);
    GdkRectangle clip{};
    // An empty clip means nothing is visible to paint, so Paint is skipped.
    if (!gdk_cairo_get_clip_rectangle(cr, &clip)) return TRUE;
    try {
        // Converts position and size to edges: a 30 by 40 clip at (10, 20) becomes {10, 20, 40,
        // 60}.
        control->Paint(cr, {clip.x, clip.y, clip.x + clip.width, clip.y + clip.height});
    } catch (...) {
        HandleLoopException(control);
    }
    return TRUE;
}

// A container's client size changed: its aligned children follow.
void OnContainerAllocate(GtkWidget*, GdkRectangle*, gpointer data) {
    auto* control = static_cast<TWinControl*>(data);
    try {
        control->AlignControls();
    } catch (...) {
        HandleLoopException(control);
    }
}

// The pointer rests over the widget: the control says what hint to show, and where it stays.
gboolean OnQueryTooltip(GtkWidget*, gint x, gint y, gboolean keyboard, GtkTooltip* tooltip, gpointer data) {
    auto* control = static_cast<TWinControl*>(data);
    // A hint requested by keyboard has no pointer position for HintShow to work with.
    if (keyboard) return FALSE;
    try {
        std::string text;
        lcl::TRect area{};
        if (!control->HintShow({x, y}, text, area) || text.empty()) return FALSE;
        gtk_tooltip_set_text(tooltip, text.c_str());
        // Back from edges to position and size. GTK keeps the hint while the pointer stays in this
        // area and asks again once it leaves.
        const GdkRectangle rect{area.Left, area.Top, area.Right - area.Left, area.Bottom - area.Top};
        gtk_tooltip_set_tip_area(tooltip, &rect);
        return TRUE;
    } catch (...) {
        HandleLoopException(control);
        return FALSE;
    }
}

} // namespace

void TWidgetGlue::ConnectInput(TWinControl* control) {
    GtkWidget* w = control->Handle();
    // A widget's window receives only the event kinds it asked for, so without this several of the
    // signals below would not fire.
    gtk_widget_add_events(w, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK |
                                 GDK_SCROLL_MASK | GDK_ENTER_NOTIFY_MASK | GDK_LEAVE_NOTIFY_MASK |
                                 GDK_KEY_PRESS_MASK | GDK_KEY_RELEASE_MASK | GDK_FOCUS_CHANGE_MASK);
    g_signal_connect(w, "button-press-event", G_CALLBACK(OnButtonPress), control);
    g_signal_connect(w, "button-release-event", G_CALLBACK(OnButtonRelease), control);
    g_signal_connect(w, "motion-notify-event", G_CALLBACK(OnMotion), control);
    g_signal_connect(w, "scroll-event", G_CALLBACK(OnScroll), control);
    g_signal_connect(w, "enter-notify-event", G_CALLBACK(OnCrossing), control);
    g_signal_connect(w, "leave-notify-event", G_CALLBACK(OnCrossing), control);
    g_signal_connect(w, "key-press-event", G_CALLBACK(OnKeyPress), control);
    g_signal_connect(w, "key-release-event", G_CALLBACK(OnKeyRelease), control);
    g_signal_connect(w, "focus-in-event", G_CALLBACK(OnFocusIn), control);
    g_signal_connect(w, "focus-out-event", G_CALLBACK(OnFocusOut), control);
    g_signal_connect(w, "realize", G_CALLBACK(OnRealize), control);
    g_signal_connect(w, "unrealize", G_CALLBACK(OnUnrealize), control);
    g_signal_connect(w, "query-tooltip", G_CALLBACK(OnQueryTooltip), control);
    ApplyHint(control);
    // The widget must already have its focus setting and its self-editing mark at this point. A
    // second input method on a self-editing widget would compete with the widget's own.
    if (gtk_widget_get_can_focus(w) && !WidgetEditsItself(w)) {
        GtkIMContext* im = gtk_im_multicontext_new();
        g_signal_connect(im, "commit", G_CALLBACK(OnCommit), control);
        SetIMContext(control, im);
    }
    // OnDraw casts its data straight to TCustomControl, so that exact pointer type is passed here
    // rather than the TWinControl pointer.
    if (auto* custom = dynamic_cast<TCustomControl*>(control))
        g_signal_connect(w, "draw", G_CALLBACK(OnDraw), custom);
    // Children are aligned from here only when the control's own widget is also their container.
    if (control->ContainerWidget() == w)
        g_signal_connect(w, "size-allocate", G_CALLBACK(OnContainerAllocate), control);
}

void TWidgetGlue::DisconnectInput(TWinControl* control) {
    if (auto* im = static_cast<GtkIMContext*>(IMContext(control))) {
        // The context can outlive our reference if something else holds one, so its commit signal
        // is cut off first and cannot reach a freed control.
        g_signal_handlers_disconnect_matched(im, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, control);
        gtk_im_context_set_client_window(im, nullptr);
        g_object_unref(im);
        // Handlers test the context for null, so later events skip it, and a repeated call does
        // nothing.
        SetIMContext(control, nullptr);
    }
}

// =====================================================================================================
// TCustomControl
// =====================================================================================================

TCustomControl::TCustomControl(TComponent* AOwner) : TWinControl(AOwner) {}

TCustomControl::~TCustomControl() = default;

GtkWidget* TCustomControl::CreateWidget() {
    GtkWidget* area = gtk_drawing_area_new();
    // A drawing area takes no focus by default. Without this it would get no keys, and
    // ConnectInput would create no input method context for it.
    gtk_widget_set_can_focus(area, TRUE);
    return area;
}

void TCustomControl::Paint(cairo_t* cr, const lcl::TRect& Rect) {
    if (OnPaint) OnPaint(this, cr, Rect);
}

void TCustomControl::InvalidateRect(const lcl::TRect& R) {
    // Only queues the area; painting follows when GTK next draws, or at once through Update.
    // Without a widget or with an empty rectangle nothing is queued.
    if (Handle() && !R.IsEmpty()) gtk_widget_queue_draw_area(Handle(), R.Left, R.Top, R.Width(), R.Height());
}

void TCustomControl::Update() {
    GtkWidget* w = Handle();
    // Before the widget is realized there is no window whose pending repaints could be carried
    // out.
    if (!w || !gtk_widget_get_realized(w)) return;
    // GTK marks the next call as deprecated; the macros silence the warning for that call alone.
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gdk_window_process_updates(gtk_widget_get_window(w), FALSE);
    G_GNUC_END_IGNORE_DEPRECATIONS
}

} // namespace zf
