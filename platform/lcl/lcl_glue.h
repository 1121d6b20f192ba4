#pragma once
// Internal to platform/lcl: what the .cpp files of the folder share about the GTK side of controls.
// Includes GTK; never included by a public header.

#include <gtk/gtk.h>

#include "platform/lcl/controls.h"

namespace zf {

// Hands the exception being handled to Application (or standard error when there is none); GTK callbacks
// must not let exceptions through C frames.
void HandleLoopException(TObject* Sender);

// The control a widget was made for, nullptr for other widgets.
TWinControl* ControlOfWidget(GtkWidget* widget);

struct TWidgetGlue {
    static void ConnectInput(TWinControl* control);
    static void DisconnectInput(TWinControl* control);
    static void* IMContext(TWinControl* control) { return control->FIMContext; }
    static void SetIMContext(TWinControl* control, void* im) { control->FIMContext = im; }
    // Drops and drags (controls_dnd.cpp).
    // The widget that takes a control's drops: its own, or a form's client area (a window itself takes none).
    static GtkWidget* DropSite(TWinControl* control);
    static void UpdateDropTarget(TWinControl* control);
    static void ConnectDrag(TWinControl* control);
    // A form's client area lets go of its form before the form's widgets go.
    static void DisconnectDrag(TWinControl* control);
    // Called by the input glue on every motion / release of a control that may be starting a drag.
    static void DragMotion(TControl* control, int x, int y, const GdkEvent* event);
    static void DragButtonUp(TControl* control, int x, int y);
    // A control going away leaves the drag without events.
    static void ForgetDrag(TControl* control);
};

// Marks a widget that edits on its own (a text view): its input reaches the control's handlers first and then
// the widget, which takes what they leave (a KeyDown that sets Key to 0 keeps the key from it); typed
// characters go to the widget, not to UTF8KeyPress. Asked of the widget, so that it holds while a handler
// frees the control.
void SetWidgetEditsItself(GtkWidget* widget);
bool WidgetEditsItself(GtkWidget* widget);

// Lets the window system ask the control for hints (HintShow) when it wants them (WantsHints).
void ApplyHint(TControl* control);

// Shows the control's Cursor over its widget.
void ApplyCursor(TWinControl* control);

// Places a windowed control's widget in its container (the nearest ancestor with one), at its bounds.
void PlaceWidget(TWinControl* control);

} // namespace zf
