// TControl and TWinControl: bounds, parents and children, widgets and their placement, focus, capture.
#include "platform/lcl/controls.h"

#include <algorithm>
#include <map>

#include "platform/lcl/application.h"
#include "platform/lcl/cursors.h"
#include "platform/lcl/forms.h"
#include "platform/lcl/lcl_glue.h"

namespace zf {

// Publishes the controls' streamable properties, then keeps a tree of controls in step with a tree
// of GTK widgets. Setters store the new value first and then push it to the widget if there is
// one, so controls can be set up before any widget exists; CreateWnd applies the stored state
// later. A control without a widget draws, captures and measures through its nearest ancestor that
// has one. Widgets are made parent first and destroyed children first. One mouse capture is shared
// by the whole program, and it has to be given up before the widget or control behind it goes
// away.
ZF_PUBLISHED(TControl) {
    c.Property("Left", &TControl::Left, &TControl::SetLeft);
    c.Property("Top", &TControl::Top, &TControl::SetTop);
    c.Property("Width", &TControl::Width, &TControl::SetWidth);
    c.Property("Height", &TControl::Height, &TControl::SetHeight);
    c.Property("Align", &TControl::Align, &TControl::SetAlign).Default(alNone);
    c.Property("Visible", &TControl::Visible, &TControl::SetVisible).Default(true);
    c.Property("Enabled", &TControl::Enabled, &TControl::SetEnabled).Default(true);
    c.Property("Cursor", &TControl::Cursor, &TControl::SetCursor).Default(0);
    c.Property("Hint", &TControl::Hint, &TControl::SetHint);
    c.Property("ShowHint", &TControl::ShowHint, &TControl::SetShowHint).Default(false);
}
ZF_PUBLISHED(TWinControl) {
    c.Property("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(false);
}

namespace {

// The control holding the mouse, not owned. It is a bare pointer, so DestroyHandle and
// BeforeDestruction reset it through SetCaptureControl before the widget or the control
// disappears.
TControl* CaptureControl = nullptr;

// The key under which CreateWnd stores the control on its widget and ControlOfWidget finds it
// again. DestroyWnd clears the entry, so a dying widget no longer leads to its control.
const char* const ControlKey = "zf-control";

// A registered picture cursor, made again when its picture was replaced; nullptr for a picture GDK cannot read.
GdkCursor* ImageCursorFor(TCursor cursor, const lcl::TCursorImage& image) {
    // Generation is that of the picture the cursor was made from; a different one in the image
    // means the picture was replaced. Cursor is nullptr when the picture could not be read, and
    // that result is kept too, so a bad picture is decoded once per generation.
    struct TMade {
        unsigned Generation;
        GdkCursor* Cursor;
    };
    static std::map<TCursor, TMade> made;
    auto it = made.find(cursor);
    if (it != made.end() && it->second.Generation == image.Generation) return it->second.Cursor;
    GdkCursor* result = nullptr;
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("png", nullptr);
    if (loader) {
        bool ok = gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(image.Png.data()),
                                          image.Png.size(), nullptr);
        // Close is called first and combined with ok second: the loader must be closed before its
        // last reference goes, even after a failed write, and the earlier failure must still
        // count.
        ok = gdk_pixbuf_loader_close(loader, nullptr) && ok;
        // The loader owns this pixbuf and only lends it, so the cursor is made before the loader
        // is released below.
        GdkPixbuf* pixbuf = ok ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
        if (pixbuf)
            result = gdk_cursor_new_from_pixbuf(gdk_display_get_default(), pixbuf, image.HotX, image.HotY);
        g_object_unref(loader);
    }
    // Cursors in use by a window keep their own reference; the replaced one is released here.
    if (it != made.end() && it->second.Cursor) g_object_unref(it->second.Cursor);
    made[cursor] = TMade{image.Generation, result};
    return result;
}

// The themed cursors, made once per identifier; the program's own pictures first.
GdkCursor* CursorFor(TCursor cursor) {
    static std::map<TCursor, GdkCursor*> cursors;
    // The program's pictures are looked up on each call and not kept in the map here, because a
    // picture may be replaced; ImageCursorFor does the caching by generation.
    if (lcl::TCursorImage image; lcl::FindCursorImage(cursor, image)) {
        if (GdkCursor* own = ImageCursorFor(cursor, image)) return own;
        return CursorFor(lcl::crArrow);
    }
    const char* name = lcl::CursorName(cursor);
    if (!name) return nullptr;
    auto it = cursors.find(cursor);
    if (it != cursors.end()) return it->second;
    GdkCursor* made = gdk_cursor_new_from_name(gdk_display_get_default(), name);
    // A theme may lack the named cursor. The default one is then stored under the same identifier,
    // so the failed lookup is not repeated.
    if (!made) made = gdk_cursor_new_from_name(gdk_display_get_default(), "default");
    cursors[cursor] = made;
    return made;
}

// The windowed control whose widget shows control (itself when windowed).
TWinControl* WindowedControl(const TControl* control) {
    // Windowed controls whose widget is not made yet are passed over, so the result has a Handle.
    // It is nullptr when nothing up the chain has a widget.
    for (const TControl* c = control; c; c = c->Parent())
        if (auto* w = dynamic_cast<const TWinControl*>(c); w && w->HandleAllocated())
            return const_cast<TWinControl*>(w);
    return nullptr;
}

// The GdkWindow a windowed control's client pixels are measured in.
GdkWindow* ClientWindow(TWinControl* control) {
    GtkWidget* widget = control->ContainerWidget() ? control->ContainerWidget() : control->Handle();
    if (!widget || !gtk_widget_get_realized(widget)) return nullptr;
    // A GtkLayout keeps its children in an inner bin window, which moves when the layout scrolls;
    // measuring from the outer window would miss that offset.
    if (GTK_IS_LAYOUT(widget)) return gtk_layout_get_bin_window(GTK_LAYOUT(widget));
    return gtk_widget_get_window(widget);
}

} // namespace

// Turns GTK's tooltip query on or off from WantsHints, so an empty hint asks for nothing. A
// control without a widget is left alone here; CreateWnd calls this again once the widget exists.
void ApplyHint(TControl* control) {
    TWinControl* win = dynamic_cast<TWinControl*>(control);
    if (!win || !win->Handle()) return;
    gtk_widget_set_has_tooltip(win->Handle(), control->WantsHints());
}

void ApplyCursor(TWinControl* control) {
    GtkWidget* widget = control->Handle();
    // An unrealized widget has no GdkWindow to carry a cursor, and top-level windows are left out.
    // Where CursorFor gives nullptr, GDK shows the cursor of the parent window.
    if (!widget || !gtk_widget_get_realized(widget) || GTK_IS_WINDOW(widget)) return;
    gdk_window_set_cursor(gtk_widget_get_window(widget), CursorFor(control->Cursor()));
}

// Must be called from inside a catch block: without an Application the bare throw below raises the
// current exception again to find its type, and with no exception in flight that would end the
// program.
void HandleLoopException(TObject* Sender) {
    if (Application) {
        Application->HandleException(Sender);
        return;
    }
    try {
        throw;
    } catch (const std::exception& e) {
        g_printerr("%s\n", e.what());
    } catch (...) {
        g_printerr("Unknown exception\n");
    }
}

// Gives nullptr for widgets that no control made, such as the inner parts of a composite widget;
// FindFocusedControl relies on this to climb to the control around them.
TWinControl* ControlOfWidget(GtkWidget* widget) {
    return widget ? static_cast<TWinControl*>(g_object_get_data(G_OBJECT(widget), ControlKey)) : nullptr;
}

// =====================================================================================================
// TControl
// =====================================================================================================

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {}

TControl::~TControl() = default;

void TControl::BeforeDestruction() {
    // Capture is dropped while FParent is still set, because SetCaptureControl climbs the parents
    // to find the widget that holds the grab.
    if (CaptureControl == this) SetCaptureControl(nullptr);
    TWidgetGlue::ForgetDrag(this);
    if (FParent) FParent->RemoveControl(this);
    inherited::BeforeDestruction();
}

void TControl::SetParent(TWinControl* AParent) {
    if (FParent == AParent) return;
    if (AParent == this) throw EInvalidOperation("A control cannot have itself as its parent");
    // Leaving the old parent destroys the widget of a windowed control; InsertControl makes a new
    // one if the new parent or one of its ancestors has a widget. The stored properties survive
    // the move.
    if (FParent) FParent->RemoveControl(this);
    if (AParent) AParent->InsertControl(this);
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    // Negative sizes become 0 before the comparison, so asking for width -5 on a control of width
    // 0 at the same place counts as no change.
    AWidth = std::max(AWidth, 0);
    AHeight = std::max(AHeight, 0);
    bool resized = AWidth != FWidth || AHeight != FHeight;
    if (!resized && ALeft == FLeft && ATop == FTop) return;
    FLeft = ALeft;
    FTop = ATop;
    FWidth = AWidth;
    FHeight = AHeight;
    // The fields are already stored here because PlaceWidget reads them. Children are aligned
    // before Resize runs, so an OnResize handler sees them in their new places.
    BoundsChanged();
    if (resized) {
        if (auto* win = dynamic_cast<TWinControl*>(this)) win->AlignControls();
        Resize();
    }
}

void TControl::SetAlign(TAlign Value) {
    if (FAlign == Value) return;
    FAlign = Value;
    if (FParent) FParent->AlignControls();
}

void TControl::SetVisible(bool Value) {
    if (FVisible == Value) return;
    FVisible = Value;
    VisibleChanged();
    // AlignControls skips hidden controls, so the siblings take over the space of one that was
    // hidden, or give it back to one that is shown.
    if (FParent) FParent->AlignControls();
}

bool TControl::IsVisible() const {
    // The nearest form decides by Showing, and nothing above it is looked at. A control that is in
    // no form is not visible, whatever its own flag says.
    for (const TControl* c = this; c; c = c->Parent()) {
        if (!c->Visible()) return false;
        if (auto* form = dynamic_cast<const TCustomForm*>(c)) return form->Showing();
    }
    return false;
}

void TControl::SetEnabled(bool Value) {
    if (FEnabled == Value) return;
    FEnabled = Value;
    // GTK makes everything inside an insensitive widget insensitive as well, while the children's
    // own FEnabled stays as it was; CanFocus therefore checks the whole parent chain.
    if (auto* win = dynamic_cast<TWinControl*>(this); win && win->Handle())
        gtk_widget_set_sensitive(win->Handle(), Value);
}

void TControl::SetCursor(TCursor Value) {
    if (FCursor == Value) return;
    FCursor = Value;
    CursorChanged();
}

void TControl::SetHint(const std::string& Value) {
    if (FHint == Value) return;
    FHint = Value;
    ApplyHint(this);
}

void TControl::SetShowHint(bool Value) {
    if (FShowHint == Value) return;
    FShowHint = Value;
    ApplyHint(this);
}

bool TControl::HintShow(lcl::TPoint, std::string& HintStr, lcl::TRect& CursorRect) {
    if (!FShowHint || FHint.empty()) return false;
    HintStr = FHint;
    CursorRect = ClientRect();
    return true;
}

bool TControl::WantsHints() const {
    return FShowHint && !FHint.empty();
}

lcl::TPoint TControl::ClientOriginInWindow() const {
    lcl::TPoint origin;
    // Adds up places until the first control with a widget, whose own place is not counted. A
    // control at 10,20 in a parent without a widget at 5,5, itself inside a control with one,
    // gives 15,25; a control with its own widget gives 0,0.
    for (const TControl* c = this; c; c = c->Parent()) {
        auto* win = dynamic_cast<const TWinControl*>(c);
        if (win && win->HandleAllocated()) break;
        origin.X += c->Left();
        origin.Y += c->Top();
    }
    return origin;
}

lcl::TPoint TControl::ClientToScreen(lcl::TPoint P) const {
    lcl::TPoint origin = ClientOriginInWindow();
    lcl::TPoint result{P.X + origin.X, P.Y + origin.Y};
    TWinControl* win = WindowedControl(this);
    GdkWindow* gdkWindow = win ? ClientWindow(win) : nullptr;
    // With a realized widget, GDK supplies the screen origin of its client window. Otherwise the
    // loop below goes on from win, where ClientOriginInWindow stopped, so no ancestor is counted
    // twice; with no widget at all, that first walk has already covered the whole chain.
    if (gdkWindow) {
        int x = 0, y = 0;
        gdk_window_get_origin(gdkWindow, &x, &y);
        result.X += x;
        result.Y += y;
    } else {
        // Not on screen yet: the bounds of the ancestors are the best answer.
        for (const TControl* c = win; c; c = c->Parent()) {
            result.X += c->Left();
            result.Y += c->Top();
        }
    }
    return result;
}

lcl::TPoint TControl::ScreenToClient(lcl::TPoint P) const {
    // The mapping is a plain shift, so the screen place of 0,0 is enough to reverse it: with the
    // origin at 300,200, the screen point 310,205 becomes 10,5.
    lcl::TPoint zero = ClientToScreen({0, 0});
    return {P.X - zero.X, P.Y - zero.Y};
}

bool TControl::MouseCapture() const {
    return CaptureControl == this;
}

void TControl::SetMouseCapture(bool Value) {
    // Passing false releases only this control's own capture, so a control cannot take the mouse
    // from another one by letting go.
    if (Value)
        SetCaptureControl(this);
    else if (CaptureControl == this)
        SetCaptureControl(nullptr);
}

void TControl::Invalidate() {
    if (TWinControl* win = WindowedControl(this)) {
        lcl::TPoint o = ClientOriginInWindow();
        if (win->Handle()) gtk_widget_queue_draw_area(win->Handle(), o.X, o.Y, FWidth, FHeight);
    }
}

void TControl::MouseDown(lcl::TMouseButton Button, lcl::TShiftState Shift, int X, int Y) {
    if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseMove(lcl::TShiftState Shift, int X, int Y) {
    if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
}

void TControl::MouseUp(lcl::TMouseButton Button, lcl::TShiftState Shift, int X, int Y) {
    if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
}

bool TControl::DoMouseWheel(lcl::TShiftState Shift, int WheelDelta, lcl::TPoint MousePos) {
    bool handled = false;
    if (OnMouseWheel) OnMouseWheel(this, Shift, WheelDelta, MousePos, handled);
    return handled;
}

void TControl::MouseEnter() {
    if (OnMouseEnter) OnMouseEnter(this);
}

void TControl::MouseLeave() {
    if (OnMouseLeave) OnMouseLeave(this);
}

void TControl::DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) {
    Accept = static_cast<bool>(OnDragOver);
    if (OnDragOver) OnDragOver(this, Source, X, Y, State, Accept);
}

void TControl::DragDrop(TObject* Source, int X, int Y) {
    if (OnDragDrop) OnDragDrop(this, Source, X, Y);
}

void TControl::DoStartDrag(TDragObject*& DragObject) {
    (void)DragObject;
}

void TControl::DoEndDrag(TObject* Target, int X, int Y) {
    if (OnEndDrag) OnEndDrag(this, Target, X, Y);
}

void TControl::Resize() {
    if (OnResize) OnResize(this);
}

// =====================================================================================================
// TWinControl
// =====================================================================================================

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

TWinControl::~TWinControl() = default;

void TWinControl::BeforeDestruction() {
    // Children go first, like the design's window controls; they leave the owner's list as they go.
    while (!FControls.empty()) {
        // Taking the last child each time and removing it before Free means the child's own
        // BeforeDestruction finds no parent and does not touch this list again.
        TControl* child = FControls.back();
        RemoveControl(child);
        child->Free();
    }
    // DestroyHandle comes before the inherited part because it also releases a capture held
    // through this widget, which needs the widget to be there still.
    DestroyHandle();
    inherited::BeforeDestruction();
}

void TWinControl::InsertControl(TControl* AControl) {
    if (!AControl || std::find(FControls.begin(), FControls.end(), AControl) != FControls.end()) return;
    FControls.push_back(AControl);
    // FParent is set before HandleNeeded because creating and placing the widget both go through
    // the parent. The widget is made now only if this control or an ancestor already has one;
    // otherwise it waits for the parent's CreateWnd.
    AControl->FParent = this;
    if (auto* win = dynamic_cast<TWinControl*>(AControl)) {
        if (WindowedControl(this)) win->HandleNeeded();
    }
    AlignControls();
}

void TWinControl::RemoveControl(TControl* AControl) {
    auto it = std::find(FControls.begin(), FControls.end(), AControl);
    if (it == FControls.end()) return;
    FControls.erase(it);
    // The widget goes while FParent is still set, and the remaining siblings are aligned
    // afterwards to close the gap. A control that comes back later gets a new widget.
    if (auto* win = dynamic_cast<TWinControl*>(AControl)) win->DestroyHandle();
    AControl->FParent = nullptr;
    AlignControls();
}

void TWinControl::AlignControls() {
    // The rectangle r is the space still free; each placed control cuts its strip from it. In a
    // 200 by 100 client area, an alTop child 20 high gets the full width, an alLeft child 50 wide
    // gets 0,20 with height 80, and alClient gets 50,20 with size 150 by 80.
    lcl::TRect r{0, 0, ClientWidth(), ClientHeight()};
    auto place = [&](TAlign align) {
        for (TControl* c : FControls) {
            if (c->Align() != align || !c->Visible()) continue;
            switch (align) {
            case alTop:
                c->SetBounds(r.Left, r.Top, r.Width(), c->Height());
                r.Top += c->Height();
                break;
            case alBottom:
                c->SetBounds(r.Left, r.Bottom - c->Height(), r.Width(), c->Height());
                r.Bottom -= c->Height();
                break;
            case alLeft:
                c->SetBounds(r.Left, r.Top, c->Width(), r.Height());
                r.Left += c->Width();
                break;
            case alRight:
                c->SetBounds(r.Right - c->Width(), r.Top, c->Width(), r.Height());
                r.Right -= c->Width();
                break;
            case alClient:
                c->SetBounds(r.Left, r.Top, r.Width(), r.Height());
                break;
            default:
                break;
            }
        }
    };
    // The order decides who gets the corners: top and bottom span the full width, left and right
    // fit between them, and alClient takes the rest. Within one alignment, the child earlier in
    // FControls lies nearer the edge. Controls with alNone keep their bounds.
    for (TAlign a : {alTop, alBottom, alLeft, alRight, alClient})
        place(a);
}

void TWinControl::HandleNeeded() {
    if (FHandle) return;
    CreateHandle();
}

void TWinControl::CreateHandle() {
    // A window lives inside its parent's: that one comes first and makes this one with its children. Made
    // alone, the window would stay outside the parent's and never be shown or reached by the pointer.
    if (FParent && !FParent->HandleAllocated()) {
        FParent->HandleNeeded();
        // The parent's CreateWnd has normally made this widget already in its loop over the
        // children; going on to CreateWnd would make a second one and lose the first.
        if (FHandle) return;
    }
    CreateWnd();
}

GtkWidget* TWinControl::CreateWidget() {
    return gtk_layout_new(nullptr, nullptr);
}

GtkWidget* TWinControl::ContainerWidget() const {
    return FHandle && GTK_IS_LAYOUT(FHandle) ? FHandle : nullptr;
}

void TWinControl::CreateWnd() {
    GtkWidget* widget = CreateWidget();
    // Takes a reference of our own, so the widget outlives removal from its container; DestroyWnd
    // gives it back.
    g_object_ref_sink(widget);
    g_object_set_data(G_OBJECT(widget), ControlKey, this);
    // FHandle is set before the steps below, which reach the widget through Handle, and before the
    // children are created, whose CreateHandle would otherwise ask this control for its widget
    // again.
    FHandle = widget;
    gtk_widget_set_sensitive(widget, Enabled());
    if (!GTK_IS_WINDOW(widget)) {
        TWidgetGlue::ConnectInput(this);
        TWidgetGlue::ConnectDrag(this);
        TWidgetGlue::UpdateDropTarget(this);
        PlaceWidget(this);
        gtk_widget_set_visible(widget, Visible());
    }
    ApplyHint(this);
    for (TControl* child : FControls)
        if (auto* win = dynamic_cast<TWinControl*>(child)) win->HandleNeeded();
}

void TWinControl::DestroyWnd() {
    GtkWidget* widget = FHandle;
    if (!widget) return;
    TWidgetGlue::DisconnectInput(this);
    TWidgetGlue::DisconnectDrag(this);
    // Handlers carrying this control as their data are cut off before the widget is destroyed, so
    // no signal sent during destruction reaches it. FHandle is cleared early for the same reason:
    // code running meanwhile sees a control without a widget.
    g_signal_handlers_disconnect_matched(widget, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, this);
    g_object_set_data(G_OBJECT(widget), ControlKey, nullptr);
    FHandle = nullptr;
    gtk_widget_destroy(widget);
    g_object_unref(widget);
}

void TWinControl::DestroyHandle() {
    if (!FHandle) return;
    // Children give up their widgets first, since destroying a GTK container destroys what is
    // inside it and would leave their FHandle pointing at dead widgets.
    for (TControl* child : FControls)
        if (auto* win = dynamic_cast<TWinControl*>(child)) win->DestroyHandle();
    // Covers capture by this control and by children that have no widget of their own, as both
    // hold the grab through this widget.
    if (CaptureControl && WindowedControl(CaptureControl) == this) SetCaptureControl(nullptr);
    DestroyWnd();
}

void TWinControl::BoundsChanged() {
    if (FHandle) PlaceWidget(this);
}

void TWinControl::VisibleChanged() {
    if (FHandle) gtk_widget_set_visible(FHandle, Visible());
}

void TWinControl::CursorChanged() {
    ApplyCursor(this);
}

void TWinControl::SetFocus() {
    HandleNeeded();
    if (!FHandle) return;
    // Grabbing focus only chooses the focus widget within its window; keys arrive once that window
    // is active, so a visible but inactive one is presented first. The type check is needed
    // because the top of an unattached widget tree need not be a window.
    GtkWidget* top = gtk_widget_get_toplevel(FHandle);
    if (GTK_IS_WINDOW(top) && gtk_widget_get_visible(top) && !gtk_window_is_active(GTK_WINDOW(top)))
        gtk_window_present(GTK_WINDOW(top));
    gtk_widget_grab_focus(FHandle);
}

bool TWinControl::Focused() const {
    // True for the focus widget of its own window even while that window is inactive;
    // FindFocusedControl looks at active windows only.
    return FHandle && gtk_widget_is_focus(FHandle);
}

bool TWinControl::CanFocus() const {
    if (!FHandle || !gtk_widget_get_can_focus(FHandle)) return false;
    for (const TControl* c = this; c; c = c->Parent())
        if (!c->Visible() || !c->Enabled()) return false;
    return true;
}

void TWinControl::SetDropTarget(bool Value) {
    if (FDropTarget == Value) return;
    FDropTarget = Value;
    TWidgetGlue::UpdateDropTarget(this);
}

void TWinControl::KeyDown(uint16_t& Key, lcl::TShiftState Shift) {
    if (OnKeyDown) OnKeyDown(this, Key, Shift);
}

void TWinControl::KeyUp(uint16_t& Key, lcl::TShiftState Shift) {
    if (OnKeyUp) OnKeyUp(this, Key, Shift);
}

void TWinControl::UTF8KeyPress(std::string& UTF8Key) {
    if (OnUTF8KeyPress) OnUTF8KeyPress(this, UTF8Key);
}

void TWinControl::DoEnter() {
    if (OnEnter) OnEnter(this);
}

void TWinControl::DoExit() {
    if (OnExit) OnExit(this);
}

void TWinControl::Invalidate() {
    if (FHandle) gtk_widget_queue_draw(FHandle);
}

// =====================================================================================================
// Placement, capture, cursor position
// =====================================================================================================

void PlaceWidget(TWinControl* control) {
    GtkWidget* widget = control->Handle();
    if (!widget || GTK_IS_WINDOW(widget)) return;
    int x = control->Left(), y = control->Top();
    TWinControl* parent = control->Parent();
    // Climbs to the nearest ancestor with a container and adds the places of those passed over. A
    // control at 10,5 inside a container-less parent at 30,40 is put at 40,45 in the container
    // above.
    while (parent && !parent->ContainerWidget()) {
        x += parent->Left();
        y += parent->Top();
        parent = parent->Parent();
    }
    gtk_widget_set_size_request(widget, control->Width(), control->Height());
    // No container exists yet, so only the size is recorded and the widget stays unplaced.
    if (!parent) return;
    GtkWidget* container = parent->ContainerWidget();
    if (gtk_widget_get_parent(widget) == container) {
        gtk_layout_move(GTK_LAYOUT(container), widget, x, y);
    } else {
        if (gtk_widget_get_parent(widget))
            gtk_container_remove(GTK_CONTAINER(gtk_widget_get_parent(widget)), widget);
        gtk_layout_put(GTK_LAYOUT(container), widget, x, y);
    }
    // Children placed through this control (no container of its own) move with it.
    if (!control->ContainerWidget())
        for (int i = 0; i < control->ControlCount(); ++i)
            if (auto* win = dynamic_cast<TWinControl*>(control->Controls(i)); win && win->Handle())
                PlaceWidget(win);
}

void TControl::SetZOrder(bool TopMost) {
    if (!FParent) return;
    // The last entry is the top one. AlignControls walks the same list, so a new z-order also
    // changes which of several equally aligned siblings is placed first the next time it runs.
    auto& siblings = FParent->FControls;
    auto it = std::find(siblings.begin(), siblings.end(), this);
    if (it == siblings.end()) return;
    siblings.erase(it);
    siblings.insert(TopMost ? siblings.end() : siblings.begin(), this);
    auto* win = dynamic_cast<TWinControl*>(this);
    GtkWidget* widget = win ? win->Handle() : nullptr;
    if (widget && !GTK_IS_WINDOW(widget)) {
        if (gtk_widget_get_has_window(widget)) {
            // Widgets with a window of their own are stacked by those windows.
            if (GdkWindow* w = gtk_widget_get_window(widget)) TopMost ? gdk_window_raise(w) : gdk_window_lower(w);
        } else if (TopMost && gtk_widget_get_parent(widget)) {
            // The others paint in their container's order: the last put is on top.
            g_object_ref(widget);
            // GTK drops its reference on removal, hence the extra one held around it. PlaceWidget
            // then finds the widget without a parent and puts it back as the container's last
            // child.
            gtk_container_remove(GTK_CONTAINER(gtk_widget_get_parent(widget)), widget);
            PlaceWidget(win);
            g_object_unref(widget);
        }
    }
    FParent->Invalidate();
}

TCustomForm* GetParentForm(const TControl* AControl) {
    const TControl* top = AControl;
    while (top && top->Parent())
        top = top->Parent();
    return dynamic_cast<TCustomForm*>(const_cast<TControl*>(top));
}

TControl* GetCaptureControl() {
    return CaptureControl;
}

void SetCaptureControl(TControl* AControl) {
    if (CaptureControl == AControl) return;
    GdkSeat* seat =
        gdk_display_get_default() ? gdk_display_get_default_seat(gdk_display_get_default()) : nullptr;
    if (CaptureControl) {
        // The old widget is looked up before CaptureControl is cleared, as the search starts from
        // that control.
        TWinControl* old = WindowedControl(CaptureControl);
        CaptureControl = nullptr;
        if (seat) gdk_seat_ungrab(seat);
        if (old && old->Handle()) gtk_grab_remove(old->Handle());
    }
    if (!AControl) return;
    TWinControl* win = WindowedControl(AControl);
    // A grab needs a realized widget. If there is none, the previous capture has still ended and
    // no control holds the mouse.
    if (!win || !win->Handle() || !gtk_widget_get_realized(win->Handle())) return;
    CaptureControl = AControl;
    // The GTK grab sends this program's input to the widget; the seat grab below also brings in
    // pointer events from outside the program's windows, reported relative to this widget's
    // window.
    gtk_grab_add(win->Handle());
    if (seat)
        gdk_seat_grab(seat, gtk_widget_get_window(win->Handle()), GDK_SEAT_CAPABILITY_ALL_POINTING, FALSE,
                      nullptr, nullptr, nullptr, nullptr);
}

lcl::TPoint GetCursorPos() {
    GdkDisplay* display = gdk_display_get_default();
    if (!display) return {};
    GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(display));
    int x = 0, y = 0;
    gdk_device_get_position(pointer, nullptr, &x, &y);
    return {x, y};
}

TWinControl* FindFocusedControl() {
    if (!gdk_display_get_default()) return nullptr;
    GList* windows = gtk_window_list_toplevels();
    TWinControl* found = nullptr;
    for (GList* w = windows; w && !found; w = w->next) {
        GtkWindow* window = GTK_WINDOW(w->data);
        if (!gtk_window_is_active(window)) continue;
        // The focus widget may be an inner part of a control, so the search climbs until it meets
        // a widget that a control made.
        for (GtkWidget* widget = gtk_window_get_focus(window); widget && !found;
             widget = gtk_widget_get_parent(widget))
            found = ControlOfWidget(widget);
    }
    // Only the list belongs to the caller; the windows in it are not referenced and must not be
    // released.
    g_list_free(windows);
    return found;
}

} // namespace zf
