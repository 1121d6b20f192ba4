#pragma once
// Controls on GTK 3. A control receives its input through virtual handlers that a subclass overrides (each
// base handler fires the matching On... event):
//   - mouse: MouseDown / MouseMove / MouseUp (client pixels; a double click is a second MouseDown with
//     ssDouble), DoMouseWheel (WheelDelta +-120 per notch), MouseEnter / MouseLeave;
//   - keys: KeyDown / KeyUp with virtual key codes (keys.h), while the control has the focus;
//   - characters: UTF8KeyPress with the text the input method committed (or a control character such as
//     #13 for Enter, #3 for Ctrl+C); a KeyDown that sets Key to 0 keeps the key from the input method, so no
//     character follows it;
//   - drags: DragOver / DragDrop, from controls of this program (Source: the dragged control) and, once
//     SetDropTarget(true), from other programs and windows (Source: a TExternalDragData, dragdrop.h).
// A TCustomControl paints in Paint (a Cairo context clipped to the invalid area, in client pixels, and the
// invalid rectangle); Invalidate / InvalidateRect ask for a Paint from the main loop.
// Mouse capture: a press keeps the mouse on the control until the release (the implicit grab);
// SetMouseCapture(true) keeps it beyond that until SetMouseCapture(false).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/lcl/lcl_types.h"
#include "rtl/component.h"

typedef struct _GtkWidget GtkWidget;

namespace zf {

class TCustomForm;
class TDragObject;
class TWinControl;

using TMouseEvent =
    std::function<void(TObject* Sender, lcl::TMouseButton Button, lcl::TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, lcl::TShiftState Shift, int X, int Y)>;
// MousePos in client pixels.
using TMouseWheelEvent = std::function<void(TObject* Sender, lcl::TShiftState Shift, int WheelDelta,
                                            lcl::TPoint MousePos, bool& Handled)>;
using TKeyEvent = std::function<void(TObject* Sender, uint16_t& Key, lcl::TShiftState Shift)>;
// Emptying UTF8Key tells the control that the character was used.
using TUTF8KeyPressEvent = std::function<void(TObject* Sender, std::string& UTF8Key)>;
using TDragOverEvent =
    std::function<void(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept)>;
using TDragDropEvent = std::function<void(TObject* Sender, TObject* Source, int X, int Y)>;
// Target: the control dropped on, nullptr when the drag was cancelled or dropped elsewhere.
using TEndDragEvent = std::function<void(TObject* Sender, TObject* Target, int X, int Y)>;

// =====================================================================================================
// TControl: position, size, visibility, cursor and the input handlers. Owns no window of its own.
// =====================================================================================================
class TControl : public TComponent {
    ZF_CLASS(TControl, TComponent)
public:
    explicit TControl(TComponent* AOwner = nullptr);
    ~TControl() override;
    void BeforeDestruction() override;

    TWinControl* Parent() const { return FParent; }
    virtual void SetParent(TWinControl* AParent);

    int Left() const { return FLeft; }
    int Top() const { return FTop; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    void SetLeft(int Value) { SetBounds(Value, FTop, FWidth, FHeight); }
    void SetTop(int Value) { SetBounds(FLeft, Value, FWidth, FHeight); }
    void SetWidth(int Value) { SetBounds(FLeft, FTop, Value, FHeight); }
    void SetHeight(int Value) { SetBounds(FLeft, FTop, FWidth, Value); }
    // Stores the bounds (in the parent's client pixels), places the window, calls Resize when the size
    // changed.
    virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
    lcl::TRect BoundsRect() const { return {FLeft, FTop, FLeft + FWidth, FTop + FHeight}; }
    virtual int ClientWidth() const { return FWidth; }
    virtual int ClientHeight() const { return FHeight; }
    lcl::TRect ClientRect() const { return {0, 0, ClientWidth(), ClientHeight()}; }

    // alClient fills the parent's client area and follows its size.
    TAlign Align() const { return FAlign; }
    void SetAlign(TAlign Value);
    bool Visible() const { return FVisible; }
    virtual void SetVisible(bool Value);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Visible, with every parent visible and the form shown.
    bool IsVisible() const;
    bool Enabled() const { return FEnabled; }
    virtual void SetEnabled(bool Value);

    TCursor Cursor() const { return FCursor; }
    virtual void SetCursor(TCursor Value);
    const std::string& Hint() const { return FHint; }
    virtual void SetHint(const std::string& Value);
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool Value);
    // Asked by the window system when the pointer rests at CursorPos (client pixels): the hint to show and the
    // rectangle (client pixels) within which it stays. False shows none. Here: Hint over the whole control
    // when ShowHint is on.
    virtual bool HintShow(lcl::TPoint CursorPos, std::string& HintStr, lcl::TRect& CursorRect);
    // Whether HintShow is asked at all: here when ShowHint is on and Hint is not empty.
    virtual bool WantsHints() const;
    // Called by the application when its loop is idle, for each visible control of each shown form, so that
    // controls bring their state up to date (actions). Nothing here.
    virtual void InitiateAction() {}

    // Client pixels to screen pixels and back.
    lcl::TPoint ClientToScreen(lcl::TPoint P) const;
    lcl::TPoint ScreenToClient(lcl::TPoint P) const;
    // The offset of the client origin in the nearest windowed ancestor (itself included).
    lcl::TPoint ClientOriginInWindow() const;

    // Keeps the mouse on this control (through its windowed ancestor) beyond the button release.
    bool MouseCapture() const;
    void SetMouseCapture(bool Value);

    // Moves the control to the top (BringToFront) or the bottom (SendToBack) of its parent's z-order: it then
    // paints over (under) its overlapping siblings and takes (leaves) the clicks where they overlap.
    void BringToFront() { SetZOrder(true); }
    void SendToBack() { SetZOrder(false); }
    virtual void SetZOrder(bool TopMost);

    // Asks for a repaint of the whole control.
    virtual void Invalidate();
    virtual void Repaint() { Invalidate(); }

    // Starts a drag of this control to other controls of the program (Source of their DragOver/DragDrop).
    // Immediate: at once; else once the mouse has moved Threshold pixels (-1: the system's drag threshold)
    // with the button held. DoStartDrag may supply the drag object (with an image); OnEndDrag ends it.
    void BeginDrag(bool Immediate, int Threshold = -1);
    bool Dragging() const;
    void EndDrag(bool Drop);

    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;
    TMouseWheelEvent OnMouseWheel;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;
    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TNotifyEvent OnResize;
    TDragOverEvent OnDragOver;
    TDragDropEvent OnDragDrop;
    TEndDragEvent OnEndDrag;

    // The input handlers, public so that the windowing glue and hosts that forward input can call them.
    // Subclasses override them; each base version fires its event.
    virtual void MouseDown(lcl::TMouseButton Button, lcl::TShiftState Shift, int X, int Y);
    virtual void MouseMove(lcl::TShiftState Shift, int X, int Y);
    virtual void MouseUp(lcl::TMouseButton Button, lcl::TShiftState Shift, int X, int Y);
    // Answers whether the turn was handled (OnMouseWheel's Handled).
    virtual bool DoMouseWheel(lcl::TShiftState Shift, int WheelDelta, lcl::TPoint MousePos);
    virtual void MouseEnter();
    virtual void MouseLeave();
    // Accept starts true when OnDragOver is assigned (which may change it), false otherwise.
    virtual void DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept);
    virtual void DragDrop(TObject* Source, int X, int Y);
    // A drag of this control starts: DragObject may be set to a TDragObject made here (freed at the end).
    virtual void DoStartDrag(TDragObject*& DragObject);
    virtual void DoEndDrag(TObject* Target, int X, int Y);

protected:
    // Runs after the size changed; fires OnResize.
    virtual void Resize();
    // Hooks for windowed subclasses.
    virtual void BoundsChanged() {}
    virtual void VisibleChanged() {}
    virtual void CursorChanged() {}
    friend class TWinControl;

private:
    TWinControl* FParent = nullptr;
    int FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
    TAlign FAlign = alNone;
    bool FVisible = true;
    bool FEnabled = true;
    TCursor FCursor = 0;
    std::string FHint;
    bool FShowHint = false;
};

// =====================================================================================================
// TWinControl: a control with a GTK widget: keyboard focus, keys, typed characters, child controls.
// =====================================================================================================
class TWinControl : public TControl {
    ZF_CLASS(TWinControl, TControl)
public:
    explicit TWinControl(TComponent* AOwner = nullptr);
    ~TWinControl() override;
    void BeforeDestruction() override;

    // The child controls, in z-order (first is bottom).
    int ControlCount() const { return static_cast<int>(FControls.size()); }
    TControl* Controls(int Index) const { return FControls.at(static_cast<size_t>(Index)); }

    // The GTK widget; made on first use (HandleNeeded), nullptr before.
    GtkWidget* Handle() const { return FHandle; }
    bool HandleAllocated() const { return FHandle != nullptr; }
    void HandleNeeded();

    // Keyboard focus: SetFocus gives it to the widget (and raises the form's window).
    virtual void SetFocus();
    bool Focused() const;
    bool CanFocus() const;
    bool TabStop() const { return FTabStop; }
    void SetTabStop(bool Value) { FTabStop = Value; }

    // Takes drops of files and text from other programs and windows; they reach DragOver / DragDrop with a
    // TExternalDragData as Source.
    bool DropTarget() const { return FDropTarget; }
    void SetDropTarget(bool Value);

    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TUTF8KeyPressEvent OnUTF8KeyPress;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;

    // Key handlers (public for the glue and for forwarding hosts); each base version fires its event.
    virtual void KeyDown(uint16_t& Key, lcl::TShiftState Shift);
    virtual void KeyUp(uint16_t& Key, lcl::TShiftState Shift);
    virtual void UTF8KeyPress(std::string& UTF8Key);
    // The widget took / lost the keyboard focus; fire OnEnter / OnExit.
    virtual void DoEnter();
    virtual void DoExit();

    void Invalidate() override;

    // For the glue: the GTK container children are placed in (a GtkLayout: the widget of a plain TWinControl,
    // the client area of a form); nullptr when the control does not take children itself (a TCustomControl),
    // whose children then go to the nearest ancestor's container, offset by this control's place.
    virtual GtkWidget* ContainerWidget() const;
    void InsertControl(TControl* AControl);
    void RemoveControl(TControl* AControl);
    // Places the alClient children in the current client size.
    void AlignControls();

protected:
    // Makes the widget (CreateWnd) and connects it; DestroyWnd undoes it. Overrides call the inherited ones.
    virtual void CreateHandle();
    virtual void CreateWnd();
    virtual void DestroyWnd();
    void DestroyHandle();
    // Makes the GTK widget of this control; TWinControl's is a plain GtkLayout.
    virtual GtkWidget* CreateWidget();

    void BoundsChanged() override;
    void VisibleChanged() override;
    void CursorChanged() override;

private:
    friend class TControl;
    friend struct TWidgetGlue;
    std::vector<TControl*> FControls;
    GtkWidget* FHandle = nullptr;
    void* FIMContext = nullptr; // GtkIMContext*
    bool FTabStop = false;
    bool FDropTarget = false;
};

// =====================================================================================================
// TCustomControl: a windowed control that paints itself (a GtkDrawingArea).
// =====================================================================================================
class TCustomControl : public TWinControl {
    ZF_CLASS(TCustomControl, TWinControl)
public:
    explicit TCustomControl(TComponent* AOwner = nullptr);
    ~TCustomControl() override;

    // Asks for a Paint of this rectangle (client pixels) from the main loop.
    void InvalidateRect(const lcl::TRect& R);
    // Paints the invalid area now instead of from the loop.
    void Update();

    // cr is clipped to the invalid area, its origin the client's top left; Rect is the clip's bounds.
    // The base paints nothing (the window shows black where Paint leaves it untouched).
    virtual void Paint(cairo_t* cr, const lcl::TRect& Rect);
    // Fired by the base Paint.
    std::function<void(TObject* Sender, cairo_t* cr, const lcl::TRect& Rect)> OnPaint;

protected:
    GtkWidget* CreateWidget() override;
};

// The form that contains a control (its top-level ancestor when that is a form), or nullptr.
TCustomForm* GetParentForm(const TControl* AControl);
// The control that holds the mouse capture, nullptr when none.
TControl* GetCaptureControl();
void SetCaptureControl(TControl* AControl);
// The control whose widget has the keyboard focus in the application's active window (the screen's active
// control), or nullptr.
TWinControl* FindFocusedControl();
// The pointer position in screen pixels.
lcl::TPoint GetCursorPos();

} // namespace zf
