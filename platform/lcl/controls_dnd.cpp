// Drag and drop on GTK: every windowed control is a drop site for drags of controls of this program, and
// a drop target (SetDropTarget) also for files and text from elsewhere; controls start drags of themselves
// (BeginDrag) and of text or files (StartDragText / StartDragFiles).
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/lcl/dragdrop.h"
#include "platform/lcl/lcl_glue.h"

namespace zf {

namespace {

// The target of drags between controls of this program; its data is never fetched.
const char* const ControlTarget = "application/x-zf-control";

// The number registered with a target comes back as the info argument of drag-data-get and
// drag-data-received, so the handlers branch on it instead of comparing atoms.
enum TTargetInfo : guint { tiControl = 0, tiUriList = 1, tiText = 2 };

// The drag of a control (TControl::BeginDrag), from BeginDrag to its end.
struct TControlDrag {
    // Null while no drag waits or runs; BeginDrag refuses a second drag as long as it is set.
    TControl* Control = nullptr;
    // Null until StartControlDrag sets it; from then on EndControlDrag or ForgetDrag frees it.
    TDragObject* DragObject = nullptr;
    bool Started = false; // the GTK drag runs (else waiting for the threshold)
    int StartX = 0, StartY = 0, Threshold = 0;
    TControl* Target = nullptr; // where it was dropped
    int DropX = 0, DropY = 0;
} ControlDrag;

// Text or files offered to other programs by StartDragText / StartDragFiles.
struct TOutgoingDrag {
    std::string Text;
    std::string UriList;
    bool HasFiles = false;
    bool Failed = false; // GTK tells a cancelled or refused drag apart only through drag-failed
    TDragFinishedProc OnFinished;
};

// What a drop site knows about the drag over it.
struct TDropState {
    // Tells which drag the flags below belong to, null for none. No reference is held, so it
    // serves for comparison only.
    GdkDragContext* Context = nullptr;
    Owned<TExternalDragData> Data;
    bool HaveData = false;
    // Keeps further motions from asking for the data again while the first request is still
    // unanswered.
    bool Requested = false;
    bool Entered = false;
    // The latest answer of DragOver; a drop is refused without it.
    bool Accepted = false;
    // Set once the drop has come: data arriving after that completes the drop, and a leave still
    // waiting becomes void.
    bool Dropping = false;
    int X = 0, Y = 0;
    guint Time = 0;
    // Belongs to the source side: what this widget offers while a drag it started is running.
    std::unique_ptr<TOutgoingDrag> Outgoing;

    // Outgoing is left alone, because a widget can be the drop site of a drag it started itself
    // and the offered data must last until OnDragEnd. Data is let go, so a source obtained from
    // SourceOf must not be used afterwards.
    void Reset(GdkDragContext* context) {
        Context = context;
        Data.reset();
        HaveData = Requested = Entered = Accepted = Dropping = false;
    }
};

const char* const DropStateKey = "zf-drop-state";
// The control whose drops a widget takes: the widget's own control, or the form of a client area.
const char* const DropControlKey = "zf-drop-control";

// Gives null once DisconnectDrag has run, which is how a late idle call learns that the control no
// longer takes drops.
TWinControl* DropControlOf(GtkWidget* widget) {
    return static_cast<TWinControl*>(g_object_get_data(G_OBJECT(widget), DropControlKey));
}

// Creates the state on first use and hands it to the widget, which deletes it with its other
// object data. It is never replaced, so the reference holds as long as the widget lives.
TDropState& StateOf(GtkWidget* widget) {
    auto* state = static_cast<TDropState*>(g_object_get_data(G_OBJECT(widget), DropStateKey));
    if (!state) {
        state = new TDropState;
        g_object_set_data_full(G_OBJECT(widget), DropStateKey, state,
                               [](gpointer p) { delete static_cast<TDropState*>(p); });
    }
    return *state;
}

// The target alone is not enough: ControlDrag must still describe a started drag, since EndDrag or
// ForgetDrag can empty it while GTK's drag goes on.
bool IsControlDrag(GtkWidget* widget, GdkDragContext* context) {
    GdkAtom target = gtk_drag_dest_find_target(widget, context, nullptr);
    return target == gdk_atom_intern_static_string(ControlTarget) && ControlDrag.Started &&
           ControlDrag.Control;
}

// The first offered action wins in the order link, copy, move. A drag offering copy and move thus
// gives copy, and move is picked only when neither of the others is offered.
GdkDragAction ChosenAction(GdkDragContext* context) {
    GdkDragAction offered = gdk_drag_context_get_actions(context);
    if (offered & GDK_ACTION_LINK) return GDK_ACTION_LINK;
    if (offered & GDK_ACTION_COPY) return GDK_ACTION_COPY;
    if (offered & GDK_ACTION_MOVE) return GDK_ACTION_MOVE;
    return gdk_drag_context_get_suggested_action(context);
}

// For drags from elsewhere the result is null until ReadDragData has run, and it stays owned by
// the state.
TObject* SourceOf(TDropState& state, GtkWidget* widget, GdkDragContext* context) {
    if (IsControlDrag(widget, context)) return ControlDrag.Control;
    return state.Data.get();
}

// Asks the control, answers the drag's status.
void AskDragOver(TWinControl* control, TDropState& state, GtkWidget* widget, GdkDragContext* context) {
    // The first question of a drag is an enter and later ones are moves; SendPendingLeave relies
    // on Entered to send a leave only after an enter.
    TDragState phase = state.Entered ? dsDragMove : dsDragEnter;
    state.Entered = true;
    bool accept = false;
    try {
        control->DragOver(SourceOf(state, widget, context), state.X, state.Y, phase, accept);
    } catch (...) {
        // An exception counts as a refusal, even if the handler had already set accept. It must
        // not escape into GTK's C code, and the status below still has to be sent.
        accept = false;
        HandleLoopException(control);
    }
    state.Accepted = accept;
    // Action 0 tells the source that a drop here would be refused.
    gdk_drag_status(context, accept ? ChosenAction(context) : static_cast<GdkDragAction>(0), state.Time);
}

// The site's state for this drag (a new drag starts afresh) at the point the pointer is now.
TDropState& StateAt(GtkWidget* widget, GdkDragContext* context, gint x, gint y, guint time) {
    TDropState& state = StateOf(widget);
    // Without this, flags and data of an earlier drag would answer for the new one, and its first
    // DragOver would be a move instead of an enter.
    if (state.Context != context) state.Reset(context);
    state.X = x;
    state.Y = y;
    state.Time = time;
    return state;
}

// A control drag is answered at once. A drag from elsewhere needs its data first: the first motion
// requests it, motions until it arrives only update the point, and OnDataReceived then asks
// DragOver with the newest point. TRUE is returned even on refusal, since it tells GTK that this
// widget handles the drag and wants the leave and drop signals.
gboolean OnDragMotion(GtkWidget* widget, GdkDragContext* context, gint x, gint y, guint time, gpointer data) {
    auto* control = static_cast<TWinControl*>(data);
    TDropState& state = StateAt(widget, context, x, y, time);
    GdkAtom target = gtk_drag_dest_find_target(widget, context, nullptr);
    // Source and site share no target, so the control is not asked at all.
    if (target == GDK_NONE) {
        gdk_drag_status(context, static_cast<GdkDragAction>(0), time);
        return TRUE;
    }
    if (IsControlDrag(widget, context) || state.HaveData) {
        AskDragOver(control, state, widget, context);
    } else if (!state.Requested) {
        // The answer waits for the data (OnDataReceived).
        state.Requested = true;
        gtk_drag_get_data(widget, context, target, time);
    }
    return TRUE;
}

// HaveData is set even if nothing usable came, so the control is asked with empty data and the
// drag does not wait forever.
void ReadDragData(TDropState& state, GtkSelectionData* selection, guint info) {
    state.Data = MakeOwned<TExternalDragData>();
    if (info == tiUriList) {
        const guchar* bytes = gtk_selection_data_get_data(selection);
        gint length = gtk_selection_data_get_length(selection);
        // GTK reports a failed transfer with a negative length, which must not reach the cast to
        // size_t.
        if (bytes && length > 0)
            state.Data->Files = ParseUriList(
                std::string_view(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length)));
    } else if (info == tiText) {
        // GTK converts the text to UTF-8 and returns a new string, or null if the selection holds
        // no text; the string has to be freed here.
        if (guchar* text = gtk_selection_data_get_text(selection)) {
            state.Data->Text = reinterpret_cast<const char*>(text);
            g_free(text);
        }
    }
    state.HaveData = true;
}

// Completes a drop for both kinds of drag: OnDragDrop calls it directly for controls,
// OnDataReceived once the data is there. The source stays valid during DragDrop because the state
// is reset only at the end. The finish call passes FALSE for deletion, so the source is not asked
// to delete its data even after a move.
void FinishDrop(TWinControl* control, TDropState& state, GtkWidget* widget, GdkDragContext* context,
                guint time) {
    bool dropped = false;
    TObject* source = SourceOf(state, widget, context);
    if (state.Accepted) {
        if (IsControlDrag(widget, context)) {
            // Recorded before DragDrop runs, so that ForgetDrag can clear it if the control goes
            // away inside the handler; OnDragEnd later passes it on to DoEndDrag.
            ControlDrag.Target = control;
            ControlDrag.DropX = state.X;
            ControlDrag.DropY = state.Y;
        }
        try {
            control->DragDrop(source, state.X, state.Y);
            // Reached only if DragDrop did not throw; otherwise the source is told that the drop
            // failed.
            dropped = true;
        } catch (...) {
            HandleLoopException(control);
        }
    }
    // The control may be gone now; only the widget (kept by GTK during the signal) is touched.
    gtk_drag_finish(context, dropped, FALSE, time);
    StateOf(widget).Reset(nullptr);
}

// Serves two requests: the one from OnDragMotion leads to DragOver, the one from OnDragDrop leads
// to the drop itself. Dropping tells them apart.
void OnDataReceived(GtkWidget* widget, GdkDragContext* context, gint x, gint y, GtkSelectionData* selection,
                    guint info, guint time, gpointer data) {
    auto* control = static_cast<TWinControl*>(data);
    TDropState& state = StateOf(widget);
    // An answer can arrive after its drag has left or been replaced; it must not be taken for data
    // of the current one.
    if (state.Context != context) return;
    ReadDragData(state, selection, info);
    if (state.Dropping) {
        state.X = x;
        state.Y = y;
        FinishDrop(control, state, widget, context, time);
    } else {
        AskDragOver(control, state, widget, context);
    }
}

// GTK leaves a site before it drops on it; the leave is therefore told from an idle call, which a drop
// that follows makes void.
struct TPendingLeave {
    GtkWidget* Widget;
    GdkDragContext* Context;
};

gboolean SendPendingLeave(gpointer data) {
    // Takes over the allocation made in OnDragLeave, so it is deleted on return.
    std::unique_ptr<TPendingLeave> pending(static_cast<TPendingLeave*>(data));
    TWinControl* control = DropControlOf(pending->Widget);
    TDropState& state = StateOf(pending->Widget);
    // False if a drop has begun, if it has already finished (Context is null then), or if another
    // drag has entered meanwhile.
    bool stillThatDrag = state.Context == pending->Context && !state.Dropping;
    if (control && stillThatDrag && state.Entered) {
        bool accept = false;
        try {
            // The answer in accept is ignored, as nothing is left to accept.
            control->DragOver(SourceOf(state, pending->Widget, pending->Context), state.X, state.Y,
                              dsDragLeave, accept);
        } catch (...) {
            HandleLoopException(control);
        }
    }
    // If the same drag comes back over the site, the next motion therefore starts with an enter
    // again.
    if (stillThatDrag) state.Reset(nullptr);
    g_object_unref(pending->Widget);
    g_object_unref(pending->Context);
    return G_SOURCE_REMOVE;
}

// The references keep widget and context alive until the idle call, which gives them back. Holding
// the context also keeps its address from being reused by a new drag, which would defeat the
// comparison in SendPendingLeave.
void OnDragLeave(GtkWidget* widget, GdkDragContext* context, guint, gpointer) {
    g_object_ref(widget);
    g_object_ref(context);
    g_idle_add(SendPendingLeave, new TPendingLeave{widget, context});
}

// Each path ends in one gtk_drag_finish: here on refusal, in FinishDrop for a control, or in
// FinishDrop by way of OnDataReceived for other data. TRUE tells GTK that the drop is being
// handled.
gboolean OnDragDrop(GtkWidget* widget, GdkDragContext* context, gint x, gint y, guint time, gpointer data) {
    auto* control = static_cast<TWinControl*>(data);
    TDropState& state = StateAt(widget, context, x, y, time);
    // Set before anything else, so that the leave queued just before the drop does nothing even if
    // its idle call runs while the data is awaited.
    state.Dropping = true;
    GdkAtom target = gtk_drag_dest_find_target(widget, context, nullptr);
    // Accepted is also false when the drop comes before the first data has arrived, so such a drop
    // is refused without asking.
    if (target == GDK_NONE || !state.Accepted) {
        gtk_drag_finish(context, FALSE, FALSE, time);
        state.Reset(nullptr);
    } else if (IsControlDrag(widget, context)) {
        FinishDrop(control, state, widget, context, time);
    } else {
        // Read the data afresh: some sources give it only for the drop.
        gtk_drag_get_data(widget, context, target, time);
    }
    return TRUE;
}

// --- the source side ---

void EndControlDrag(TObject* target, int x, int y) {
    // The global is emptied before DoEndDrag runs, so a handler may begin a new drag, and EndDrag
    // called from it finds nothing to end twice. The copy keeps the drag object, which is freed
    // only after the handler.
    TControlDrag drag = ControlDrag;
    ControlDrag = TControlDrag{};
    try {
        if (drag.Control) drag.Control->DoEndDrag(target, x, y);
    } catch (...) {
        HandleLoopException(drag.Control);
    }
    if (drag.DragObject) drag.DragObject->Free();
}

// GTK emits drag-begin while the drag is being started, so StartControlDrag must have stored the
// drag object by then.
void OnDragBegin(GtkWidget*, GdkDragContext* context, gpointer data) {
    auto* control = static_cast<TWinControl*>(data);
    if (ControlDrag.Control != control || !ControlDrag.DragObject) return;
    const TDragObject& obj = *ControlDrag.DragObject;
    if (obj.DragImagePixels().empty()) return;
    // Premultiplied ARGB is Cairo's own ARGB32 layout.
    int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, obj.DragImageWidth());
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, obj.DragImageWidth(), obj.DragImageHeight());
    // Cairo requires a flush before its pixels are written directly and mark_dirty afterwards.
    cairo_surface_flush(surface);
    unsigned char* pixels = cairo_image_surface_get_data(surface);
    // Rows are copied one by one because a surface row may be longer than the picture's. At width
    // 10, row 2 is read from pixel 20, written at 2 * stride, and is 40 bytes long.
    for (int row = 0; row < obj.DragImageHeight(); ++row)
        std::memcpy(pixels + row * stride,
                    obj.DragImagePixels().data() + static_cast<size_t>(row) * obj.DragImageWidth(),
                    static_cast<size_t>(obj.DragImageWidth()) * 4);
    cairo_surface_mark_dirty(surface);
    // Moves the picture so that its hot spot lies under the pointer: a hot spot of 4, 6 gives the
    // offset -4, -6.
    cairo_surface_set_device_offset(surface, -obj.DragImageHotSpot().X, -obj.DragImageHotSpot().Y);
    gtk_drag_set_icon_surface(context, surface);
    // GTK holds its own reference to the surface, so ours is dropped.
    cairo_surface_destroy(surface);
}

void OnDragDataGet(GtkWidget* widget, GdkDragContext*, GtkSelectionData* selection, guint info, guint,
                   gpointer) {
    TDropState& state = StateOf(widget);
    if (info == tiControl) {
        gtk_selection_data_set(selection, gtk_selection_data_get_target(selection), 8,
                               reinterpret_cast<const guchar*>(""), 0);
        return;
    }
    // With nothing on offer the selection stays unset, which the receiver sees as a failed
    // transfer.
    if (!state.Outgoing) return;
    if (info == tiUriList) {
        gtk_selection_data_set(selection, gtk_selection_data_get_target(selection), 8,
                               reinterpret_cast<const guchar*>(state.Outgoing->UriList.data()),
                               static_cast<gint>(state.Outgoing->UriList.size()));
    } else {
        // The text targets all share tiText; GTK converts the UTF-8 text to whichever of them was
        // asked for.
        gtk_selection_data_set_text(selection, state.Outgoing->Text.data(),
                                    static_cast<gint>(state.Outgoing->Text.size()));
    }
}

void OnDragEnd(GtkWidget* widget, GdkDragContext* context, gpointer data) {
    auto* control = static_cast<TWinControl*>(data);
    TDropState& state = StateOf(widget);
    // Moved out first, so OnFinished can start another drag from this widget without its data
    // being overwritten or dropped here.
    if (std::unique_ptr<TOutgoingDrag> outgoing = std::move(state.Outgoing)) {
        if (outgoing->OnFinished) {
            try {
                // GTK emits drag-failed before drag-end, so Failed is already settled.
                outgoing->OnFinished(!outgoing->Failed && gdk_drag_drop_succeeded(context));
            } catch (...) {
                HandleLoopException(control);
            }
        }
    }
    if (ControlDrag.Started && ControlDrag.Control && ControlDrag.Control == control) {
        // If no site took the drop, Target is still null, and DoEndDrag learns from it that the
        // drag came to nothing.
        EndControlDrag(ControlDrag.Target, ControlDrag.DropX, ControlDrag.DropY);
    }
}

gboolean OnDragFailed(GtkWidget* widget, GdkDragContext*, GtkDragResult, gpointer) {
    TDropState& state = StateOf(widget);
    if (state.Outgoing) state.Outgoing->Failed = true;
    return FALSE; // GTK's own animation of the failure
}

// Used by sources and sites alike, so both agree on the target. GTK_TARGET_SAME_APP keeps it from
// matching drags of other programs. The caller owns the list and must unref it.
GtkTargetList* ControlTargets() {
    GtkTargetList* list = gtk_target_list_new(nullptr, 0);
    gtk_target_list_add(list, gdk_atom_intern_static_string(ControlTarget), GTK_TARGET_SAME_APP, tiControl);
    return list;
}

// GTK needs the button that holds the drag, since its release is the drop. A button event names it
// directly and that wins; a motion event has only the state mask, so a move with the right button
// held gives 3. With neither, button 1 is assumed. If no event is passed, a copy of the one GTK is
// handling is used and freed here.
void BeginGtkDrag(GtkWidget* widget, GtkTargetList* targets, GdkDragAction actions, const GdkEvent* event) {
    GdkEvent* current = event ? nullptr : gtk_get_current_event();
    const GdkEvent* trigger = event ? event : current;
    guint button = 1;
    if (trigger) {
        GdkModifierType state{};
        if (gdk_event_get_state(trigger, &state)) {
            if (state & GDK_BUTTON3_MASK) button = 3;
            if (state & GDK_BUTTON2_MASK) button = 2;
        }
        guint pressed = 0;
        if (gdk_event_get_button(trigger, &pressed)) button = pressed;
    }
    // The coordinates -1, -1 let GTK take the starting point from the event.
    gtk_drag_begin_with_coordinates(widget, targets, actions, static_cast<gint>(button),
                                    const_cast<GdkEvent*>(trigger), -1, -1);
    if (current) gdk_event_free(current);
}

void StartControlDrag(TControl* control, const GdkEvent* event) {
    TWinControl* win = dynamic_cast<TWinControl*>(control);
    // A control without a window of its own cannot be a GTK drag source, so the nearest windowed
    // parent stands in for it.
    for (TControl* c = control; !win && c; c = c->Parent())
        win = dynamic_cast<TWinControl*>(c->Parent());
    // Without a widget no GTK signal would ever end the drag, so it is ended here; otherwise
    // ControlDrag.Control would stay set and block later BeginDrag calls.
    if (!win || !win->Handle()) {
        EndControlDrag(nullptr, 0, 0);
        return;
    }
    TDragObject* obj = nullptr;
    // The handler may supply its own drag object; a plain one is made if it leaves the pointer
    // null.
    control->DoStartDrag(obj);
    if (!obj) obj = Create<TDragObject>(control);
    ControlDrag.DragObject = obj;
    // Both fields must be set before BeginGtkDrag, because OnDragBegin and IsControlDrag read them
    // as soon as GTK's drag exists.
    ControlDrag.Started = true;
    GtkTargetList* targets = ControlTargets();
    BeginGtkDrag(win->Handle(), targets,
                 static_cast<GdkDragAction>(GDK_ACTION_COPY | GDK_ACTION_MOVE | GDK_ACTION_LINK), event);
    gtk_target_list_unref(targets);
}

// Without a source nothing starts, and OnFinished is not called.
void StartOutgoingDrag(TWinControl* source, std::unique_ptr<TOutgoingDrag> outgoing) {
    if (!source) return;
    // Creates the widget if the control has none yet.
    source->HandleNeeded();
    GtkWidget* widget = source->Handle();
    GtkTargetList* targets = gtk_target_list_new(nullptr, 0);
    if (outgoing->HasFiles)
        gtk_target_list_add(targets, gdk_atom_intern_static_string("text/uri-list"), 0, tiUriList);
    gtk_target_list_add_text_targets(targets, tiText);
    // Move is not offered, so a receiver cannot ask for the originals to be taken away.
    GdkDragAction actions =
        outgoing->HasFiles ? static_cast<GdkDragAction>(GDK_ACTION_COPY | GDK_ACTION_LINK) : GDK_ACTION_COPY;
    // Stored before the drag begins, since OnDragDataGet reads it from the widget's state.
    StateOf(widget).Outgoing = std::move(outgoing);
    BeginGtkDrag(widget, targets, actions, nullptr);
    gtk_target_list_unref(targets);
}

} // namespace

// For a form the site is the client area inside the window, for other controls the widget itself.
// Null without a handle, which the callers below check for.
GtkWidget* TWidgetGlue::DropSite(TWinControl* control) {
    GtkWidget* widget = control->Handle();
    return widget && GTK_IS_WINDOW(widget) ? control->ContainerWidget() : widget;
}

// Builds the whole list anew, so it also withdraws files and text when DropTarget is turned off.
// It has to follow ConnectDrag: GTK takes a target list only for a widget already made a drag
// destination.
void TWidgetGlue::UpdateDropTarget(TWinControl* control) {
    GtkWidget* widget = DropSite(control);
    if (!widget) return;
    GtkTargetList* targets = ControlTargets();
    if (control->DropTarget()) {
        gtk_target_list_add(targets, gdk_atom_intern_static_string("text/uri-list"), 0, tiUriList);
        gtk_target_list_add_text_targets(targets, tiText);
    }
    gtk_drag_dest_set_target_list(widget, targets);
    gtk_target_list_unref(targets);
}

void TWidgetGlue::ConnectDrag(TWinControl* control) {
    GtkWidget* w = DropSite(control);
    if (!w) return;
    g_object_set_data(G_OBJECT(w), DropControlKey, control);
    // With no default behaviour, GTK neither answers motions nor requests data nor finishes drops;
    // the handlers connected below must do all of it. The target list stays empty until
    // UpdateDropTarget.
    gtk_drag_dest_set(w, static_cast<GtkDestDefaults>(0), nullptr, 0,
                      static_cast<GdkDragAction>(GDK_ACTION_COPY | GDK_ACTION_MOVE | GDK_ACTION_LINK));
    g_signal_connect(w, "drag-motion", G_CALLBACK(OnDragMotion), control);
    g_signal_connect(w, "drag-leave", G_CALLBACK(OnDragLeave), control);
    g_signal_connect(w, "drag-drop", G_CALLBACK(OnDragDrop), control);
    g_signal_connect(w, "drag-data-received", G_CALLBACK(OnDataReceived), control);
    g_signal_connect(w, "drag-begin", G_CALLBACK(OnDragBegin), control);
    g_signal_connect(w, "drag-data-get", G_CALLBACK(OnDragDataGet), control);
    g_signal_connect(w, "drag-end", G_CALLBACK(OnDragEnd), control);
    g_signal_connect(w, "drag-failed", G_CALLBACK(OnDragFailed), control);
}

// Must run while the handle still exists, as DropSite looks the widget up through it.
void TWidgetGlue::DisconnectDrag(TWinControl* control) {
    GtkWidget* w = DropSite(control);
    if (!w) return;
    g_object_set_data(G_OBJECT(w), DropControlKey, nullptr);
    // Matching is by data alone, so it removes all handlers on this widget that were connected
    // with this control as their data, not just those of ConnectDrag.
    g_signal_handlers_disconnect_matched(w, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, control);
}

void TWidgetGlue::DragMotion(TControl* control, int x, int y, const GdkEvent* event) {
    if (ControlDrag.Control != control || ControlDrag.Started) return;
    // Either axis is enough, and the distance must exceed the threshold: with 8 and a start at x
    // 100, 108 still waits and 109 starts the drag.
    if (std::abs(x - ControlDrag.StartX) > ControlDrag.Threshold ||
        std::abs(y - ControlDrag.StartY) > ControlDrag.Threshold)
        StartControlDrag(control, event);
}

void TWidgetGlue::DragButtonUp(TControl* control, int x, int y) {
    // Released before the drag started: the drag ends without a target.
    if (ControlDrag.Control == control && !ControlDrag.Started) EndControlDrag(nullptr, x, y);
}

// =====================================================================================================
// TControl's drag of itself
// =====================================================================================================

void TControl::BeginDrag(bool Immediate, int Threshold) {
    if (ControlDrag.Control) return;
    ControlDrag = TControlDrag{};
    ControlDrag.Control = this;
    // Kept in the control's client coordinates, which is what the x and y given to DragMotion are
    // compared with.
    lcl::TPoint p = ScreenToClient(GetCursorPos());
    ControlDrag.StartX = p.X;
    ControlDrag.StartY = p.Y;
    // A negative value selects the desktop's setting; 0 starts the drag at the first pixel of
    // movement.
    ControlDrag.Threshold = Threshold < 0 ? DragThreshold() : Threshold;
    if (Immediate) StartControlDrag(this, nullptr);
}

// Already true while the drag waits for its threshold.
bool TControl::Dragging() const {
    return ControlDrag.Control == this;
}

void TControl::EndDrag(bool Drop) {
    (void)Drop; // a drop happens only where the pointer lets go
    // ControlDrag is empty afterwards, so a later drag-end from GTK does not call DoEndDrag again.
    if (ControlDrag.Control == this) EndControlDrag(nullptr, 0, 0);
}

// Drops the references to a control without calling DoEndDrag, unlike EndControlDrag. A forgotten
// target leaves the drag running; a forgotten source empties the record and frees the drag object.
void TWidgetGlue::ForgetDrag(TControl* control) {
    if (ControlDrag.Target == control) ControlDrag.Target = nullptr;
    if (ControlDrag.Control != control) return;
    TDragObject* obj = ControlDrag.DragObject;
    ControlDrag = TControlDrag{};
    if (obj) obj->Free();
}

// =====================================================================================================
// Free routines
// =====================================================================================================

void StartDragText(TWinControl* Source, const std::string& Text, TDragFinishedProc OnFinished) {
    auto outgoing = std::make_unique<TOutgoingDrag>();
    outgoing->Text = Text;
    outgoing->OnFinished = std::move(OnFinished);
    StartOutgoingDrag(Source, std::move(outgoing));
}

void StartDragFiles(TWinControl* Source, const std::vector<std::string>& Files,
                    TDragFinishedProc OnFinished) {
    auto outgoing = std::make_unique<TOutgoingDrag>();
    outgoing->HasFiles = true;
    outgoing->UriList = MakeUriList(Files);
    // The paths are offered as plain text too, one per line without a trailing break, for
    // receivers that do not take file lists.
    for (size_t i = 0; i < Files.size(); ++i)
        outgoing->Text += (i ? "\n" : "") + Files[i];
    outgoing->OnFinished = std::move(OnFinished);
    StartOutgoingDrag(Source, std::move(outgoing));
}

int DragThreshold() {
    // Stays in force when there are no GTK settings, for instance without a display.
    gint threshold = 8;
    if (GtkSettings* settings = gtk_settings_get_default())
        g_object_get(settings, "gtk-dnd-drag-threshold", &threshold, nullptr);
    return threshold;
}

} // namespace zf
