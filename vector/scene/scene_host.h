#pragma once
// TvxCustomScene: the window control that hosts one vector scene. It owns the root objects, an off-screen
// canvas of its client size and the list of pending update rectangles; it repaints only what was
// invalidated and copies that to its window. It is the IvxScene every object below it reaches. TvxScene is
// the same class with its properties published: the control placed on forms.
//
// The scene is the control; the platform window that shows it is a separate object behind the small
// interface IvxSceneWindow (the GTK drawing area of platform/lcl in the program, a stand-in in tests). So
// everything but the window itself works without a display: the update rectangles, painting into the
// canvas, the scene interface, input dispatch and the design overlay. Without a window (and without
// OnFlush) invalidation is ignored, as for a control whose handle does not exist.
//
// The window's private messages of the original are main-loop calls here: a deferred paint is one call on
// the rtl main-thread queue (ForceQueue), however many rectangles were added before it ran.
//
// One class, several files:
//   scene_host.cpp            creation, destruction, roots, properties, bounds, RealignRoot, Notification,
//                             the window handle and the window seam
//   scene_host_paint.cpp      AddUpdateRect, deferred paint, WMPaint, PaintScene, UpdateLayered
//   scene_interface_impl.cpp  the IvxScene operations
//   scene_design_overlay.cpp  the design overlay, guide snapping, selection, CMDesignHitTest, the design
//                             settings and the scene's answers to its design mode (design_host.h)
//   scene_host_window.cpp     the platform window (platform/lcl) that shows a scene
//   scene_input.cpp           mouse, wheel and key dispatch, tab navigation
//   scene_gesture.cpp         touch and gesture decoding
//   scene_dragdrop.cpp        drops from other programs, drags between scenes, window moves
// Every member below is tagged with the file that implements it where that is not scene_host.cpp.
//
// Everything runs on the main thread.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/lcl/controls.h"
#include "platform/lcl/lcl_types.h"
#include "rtl/component.h"
#include "rtl/object_link.h"
#include "vector/core/canvas.h"
#include "vector/core/scene_interface.h"
#include "vector/core/types.h"
#include "vector/scene/design_host.h"
#include "vector/scene/object.h"
#include "vector/scene/scene_gesture.h"

namespace zf {

class TvxBitmap;
class TvxBrush;
class TvxCanvas;
class TvxResources;
class TvxTimer;

// --- the window seam ------------------------------------------------------------------------------

// The platform window that shows a scene. Coordinates are client pixels of the scene's window unless
// named screen coordinates. The scene never owns its window object: the window is created and freed by
// scene_host_window.cpp (or a test) and tells the scene with SetWindow.
class IvxSceneWindow {
public:
    virtual ~IvxSceneWindow() = default;
    // Whether the window exists on the display (the control's handle).
    virtual bool WindowExists() = 0;
    // Queues a repaint of the pixel rectangle [Left, Right) x [Top, Bottom); the window's draw handler then
    // calls the scene's WMPaint with the collected rectangles.
    virtual void InvalidateArea(int Left, int Top, int Right, int Bottom) = 0;
    // Client point <-> screen point, whole pixels.
    virtual TvxPoint SceneToScreen(const TvxPoint& P) = 0;
    virtual TvxPoint ScreenToScene(const TvxPoint& P) = 0;
    // The mouse pointer on the screen.
    virtual TvxPoint PointerPos() = 0;
    virtual void CaptureMouse(bool Value) = 0;
    virtual void SetWindowCursor(TCursor Value) = 0;
    virtual void SetWindowHint(const std::string& Value) = 0;
    virtual void FocusWindow() = 0;
    // The window takes its place and size from the scene (Left, Top, Width, Height, Align).
    virtual void SceneBoundsChanged() = 0;
    // A transparent scene on a form: the form's window becomes per-pixel alpha, and PresentLayered shows
    // the whole canvas in it.
    virtual void SetLayered(bool Value) = 0;
    virtual void PresentLayered() = 0;
};

// --- what the layers above the scene host provide ----------------------------------------------------

// Set at start-up by the layers that define the classes involved (the frame, the style container, the
// designer, the path object); an empty hook does nothing.
struct TvxSceneHostHooks {
    // TvxFrame.SetSceneObject(nil) on the frame that shows a scene's root (scene destruction).
    std::function<void(TvxObject* Frame)> ReleaseContentFrame;
    // TvxResources.AddSceneToList / RemoveSceneFromList. The container tells its scenes (SetStyle (nil))
    // when it goes.
    std::function<void(TvxResources* Style, IvxScene* Scene)> StyleAddScene;
    std::function<void(TvxResources* Style, IvxScene* Scene)> StyleRemoveScene;
    // TvxDesigner.AddScene / RemoveScene on the global designer, when one exists.
    std::function<void(TComponent* Scene)> DesignerAddScene;
    std::function<void(TComponent* Scene)> DesignerRemoveScene;
    // Makes the hint balloon (a TvxPath owned by the scene, not stored, locked, without a parent, filled white,
    // 50 x 150, with the balloon path); nullptr leaves the scene without one.
    std::function<TvxVisualObject*(TComponent* Scene)> MakeHintCallout;
    // Called when idle for each visible visual object of the tree: a styled control with an action lets
    // the action update itself.
    std::function<void(TvxVisualObject* AObject)> InitiateAction;
    // Whether the object is a grip of its own (a selection point): the design overlay gives it no frame,
    // grips or guides. Without the hook no object is one.
    std::function<bool(TvxVisualObject* AObject)> IsSelectionPoint;
    // The design menu's "Tab Order...": the modal editor of the tab order of the selection's siblings.
    std::function<void(TvxVisualObject* ASelected)> EditTabOrder;
};
TvxSceneHostHooks& VxSceneHostHooks();
// Connects MakeHintCallout: every scene made afterwards has its hint balloon.
void InstallHintCalloutHook();

// Scene hosts and the 3D object layers alive; when it returns to 0 the animation clock is freed.
extern int LiveSceneCount;

// --- events and small types ---------------------------------------------------------------------------

// The window's mouse buttons and shift state (platform/lcl) reach the scene's own events and handlers; the
// scene objects receive their own kinds (object.h), the shift state converted through its bits.
using TvxSceneKeyEvent =
    std::function<void(TObject* Sender, uint16_t& Key, lcl::TShiftState Shift, bool& AHandled)>;
// X and Y in scene coordinates.
using TvxSceneMouseEvent =
    std::function<void(TObject* Sender, lcl::TMouseButton Button, lcl::TShiftState Shift, float X, float Y)>;

// A message of the window procedure: Result starts at 0 and is the answer (touch and gestures).
struct TvxSceneMessage {
    uint32_t Msg = 0;
    uintptr_t WParam = 0;
    intptr_t LParam = 0;
    intptr_t Result = 0;
};

// Rectangle lists above this length are painted as their union.
inline constexpr size_t vxMaxSeparateUpdateRects = 20;

// =====================================================================================================
// TvxCustomScene
// =====================================================================================================

class TvxCustomScene : public TComponent, public IvxScene, public TvxDesignHost {
    ZF_CLASS(TvxCustomScene, TComponent)
public:
    explicit TvxCustomScene(TComponent* AOwner = nullptr);
    ~TvxCustomScene() override;
    // Creation steps that reach overridden operations: the canvas, the fill, the hint balloon, the
    // registrations.
    void AfterConstruction() override;
    // Destruction steps, in the order the scene lets go of its references, objects and registrations.
    void BeforeDestruction() override;
    void Loaded() override;
    // Streaming: the stored roots are the scene's children.
    void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;

    // --- roots ---
    void AddObject(TvxObject* AObject) override;
    void RemoveObject(TvxObject* AObject) override;
    void DeleteChildren();
    int Count() const { return static_cast<int>(FChildren.size()); }
    // nullptr outside 0 .. Count - 1.
    TvxObject* Children(int Index) const;
    TvxObject* Root() const { return FChildren.empty() ? nullptr : FChildren.front(); }
    // Hit test over the roots, last to first; nil at the first root that is not a visual object.
    TvxVisualObject* ObjectByPoint(float X, float Y);
    // Sizes the first root to the window (a quarter-turned root covers it turned).
    void RealignRoot();
    void UpdateResource() override;

    // --- bounds (the control's, in its parent's client pixels) ---
    int Left() const { return FLeft; }
    int Top() const { return FTop; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    // The canvas buffer follows the size while the window exists; then RealignRoot.
    virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
    void SetWidth(int Value) { SetBounds(FLeft, FTop, Value, FHeight); }
    void SetHeight(int Value) { SetBounds(FLeft, FTop, FWidth, Value); }
    // The parent window control; a scene whose parent is a form may be layered (Transparency).
    TWinControl* Parent() const { return FParent; }
    // Makes (or frees, for nullptr) the platform window inside AParent (scene_host_window.cpp).
    void SetParent(TWinControl* AParent);
    // The platform window control SetParent made (it shows the scene and takes its input), or none.
    TWinControl* WindowControl() const;
    // Whether the parent is a form (scene_host_window.cpp); false without a parent.
    bool ParentIsForm() const;
    // alClient: the scene fills its parent's client area and follows its size.
    TAlign Align() const { return FAlign; }
    void SetAlign(TAlign Value);

    // --- the window ---
    IvxSceneWindow* Window() const { return FWindow; }
    // The window calls SetWindow (AWindow) once it exists on the display (CreateHandle) and
    // SetWindow (nullptr) before it goes (DestroyWnd).
    void SetWindow(IvxSceneWindow* AWindow);
    bool HandleAllocated() const { return FWindow && FWindow->WindowExists(); }
    // The whole client area to be repainted.
    void Invalidate();

    // --- painting (scene_host_paint.cpp) ---
    // Queues a scene rectangle, snapped outward to whole pixels.
    void AddUpdateRect(const TvxRect& R) override;
    // Sets the pending rectangles to the whole client area and paints.
    void UpdateBuffer();
    // Renders the pending rectangles into the canvas and shows them.
    virtual void PaintScene();
    // The window's draw handler: DC (a cairo_t*) with the window's invalid rectangles. Nothing while
    // drawing.
    void WMPaint(TvxHandle DC, const std::vector<TvxRect>& Rects);
    // The queued deferred paint (OnFlush and the layered path): paints everything collected so far.
    void WMDeferredPaint();
    // A transparent child scene: what its parent shows below it is painted into the canvas.
    void PaintParentBackground(TvxHandle DC); // scene_host_window.cpp
    // A transparent scene on a form: the whole canvas to the form's per-pixel-alpha window.
    void UpdateLayered();
    // Blank: every paint goes through PaintScene.
    virtual void Paint() {}
    const std::vector<TvxRect>& UpdateRects() const { return FUpdateRects; }
    bool IsDrawing() const { return FIsDrawing; }
    TvxCanvas* Canvas() const { return FCanvas; }
    // Replaces (and frees) the canvas; the scene owns AValue. For back ends and tests.
    void SetCanvas(TvxCanvas* AValue);
    TvxHandle PaintDC() const { return FPaintDC; }

    // --- properties ---
    TvxBrush* Fill() const { return FFill; }
    void SetFill(TvxBrush* Value);
    bool Transparency() const { return FTransparency; }
    void SetTransparency(bool Value);
    TvxResources* Style() const { return FStyle; }
    void SetStyle(TvxResources* Value) override;
    TvxObject* ActiveControl() const { return FActiveControl.Get(); }
    void SetActiveControl(TvxObject* Value);
    bool DisableUpdate() const { return FDisableUpdate; }
    bool AnimatedCaret() const { return FAnimatedCaret; }
    void SetAnimatedCaret(bool Value) { FAnimatedCaret = Value; }
    bool AllowClosePopupsClick() const { return FAllowClosePopupsClick; }
    void SetAllowClosePopupsClick(bool Value) { FAllowClosePopupsClick = Value; }
    bool AllowDrag() const { return FAllowDrag; }
    void SetAllowDrag(bool Value) { FAllowDrag = Value; }
    bool TabStop() const { return FTabStop; }
    void SetTabStop(bool Value); // scene_host_window.cpp
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool Value) { FShowHint = Value; }
    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor Value);
    TCursor DefaultCursor() const { return FDefaultCursor; }
    bool EnableGesturesInterface() const { return FEnableGesturesInterface; }
    void SetEnableGesturesInterface(bool Value);
    bool EnableTouchInterface() const { return FEnableTouchInterface; }
    void SetEnableTouchInterface(bool Value);
    bool TouchRegistered() const { return FTouchRegistered; }
    TvxObject* ContentFrame() const { return FContentFrame; }
    void SetContentFrame(TvxObject* Value) { FContentFrame = Value; }
    // A second instance of the scene's form that a frame made to show this scene twice; the frame frees it.
    TComponent* HostingFrameForm() const { return FHostingFrameForm; }
    void SetHostingFrameForm(TComponent* Value) { FHostingFrameForm = Value; }
    TvxVisualObject* HintCallout() const { return FHintCallout; }

    // --- input state ---
    TvxVisualObject* Focused() const { return FFocused; }
    void SetFocused(TvxObject* Value) override;
    TvxVisualObject* Hovered() const { return FHovered; }
    TvxVisualObject* Captured() const { return FCaptured; }
    void SetCaptured(TvxObject* Value) override;
    const TvxPoint& MousePos() const { return FMousePos; }
    const TvxPoint& RawMousePos() const { return FRawMousePos; }
    bool IsDragging() const { return FIsDragging; }
    bool IsResizing() const { return FIsResizing; }
    // Takes the keyboard focus for the window, then activates the top-level form.
    virtual void SetFocus();

    // --- design state (design overlay and snapping: scene_design_overlay.cpp; the design mode itself is
    // TvxDesignHost's) ---
    bool DesignTime() const { return FDesignTime; }
    void SetDesignTime(bool Value) { FDesignTime = Value; }
    TvxVisualObject* Selected() const { return FSelected.Get(); }
    // Repaints the old and new selection, fires OnSelectionChange, invalidates all and paints at once.
    void SetSelected(TvxVisualObject* Value);
    TvxVisualObject* DesignPlaceTarget() const { return FDesignPlaceTarget; }
    void SetDesignPlaceTarget(TvxVisualObject* Value) { FDesignPlaceTarget = Value; }
    TvxObject* DesignDblClicked() const { return FDesignDblClicked; }
    bool ShowUpdateRects() const { return FShowUpdateRects; }
    void SetShowUpdateRects(bool Value) { FShowUpdateRects = Value; }
    bool DesignSnapToGrid() const { return FDesignSnapToGrid; }
    void SetDesignSnapToGrid(bool Value) { FDesignSnapToGrid = Value; }
    bool DesignSnapToLines() const { return FDesignSnapToLines; }
    void SetDesignSnapToLines(bool Value) { FDesignSnapToLines = Value; }
    bool DesignSnapGridShow() const { return FDesignSnapGridShow; }
    // On a change the whole client area is painted again.
    void SetDesignSnapGridShow(bool Value);
    float DesignSnapGridSize() const { return FDesignSnapGridSize; }
    // At least 0.01; a shown grid is painted again.
    void SetDesignSnapGridSize(float Value);
    bool DesignPopupEnabled() const { return FDesignPopupEnabled; }
    void SetDesignPopupEnabled(bool Value) { FDesignPopupEnabled = Value; }
    // The design menu of the last opening (OpenDesignPopup), owned by the scene.
    TPopupMenu* DesignPopupMenu() const { return FDesignPopupMenu; }
    // Where the design menu was last opened, screen pixels; (-1, -1) once InsertObject has used it.
    const TvxPoint& DesignPopupPoint() const { return FDesignPopupPoint; }
    void SetDesignPopupPoint(const TvxPoint& Value) { FDesignPopupPoint = Value; }
    bool DesignMoving() const { return FDesignMoving; }
    void SetDesignMoving(bool Value) { FDesignMoving = Value; }
    std::array<bool, vxGripCount>& GripDragged() { return FGripDragged; }
    std::array<bool, vxGripCount>& GripHot() { return FGripHot; }
    std::vector<TvxVisualObject*>& DesignSnapGuides() { return FDesignSnapGuides; }
    std::vector<TvxObject*>& DesignMultiSelection() { return FDesignMultiSelection; }
    const TNotifyEvent& OnSelectionChange() const { return FOnSelectionChange; }
    void SetOnSelectionChange(TNotifyEvent Value) { FOnSelectionChange = std::move(Value); }
    using TvxDesignHost::InsertObject;

    void FindSnapGuides(bool Apply);
    // P and the result in the selected object's local coordinates.
    TvxPoint SnapPointToGuides(const TvxPoint& P);
    void InvalidateSnapGuides();
    // Step 8 of PaintScene: frame, grips, guide lines, place-into label, update-rectangle outlines.
    void PaintDesignOverlay();
    // The form designer's hit test at a client point: 1 when the scene wants the mouse there.
    int CMDesignHitTest(int X, int Y);

    // --- events ---
    const TNotifyEvent& OnFlush() const { return FOnFlush; }
    void SetOnFlush(TNotifyEvent Value) { FOnFlush = std::move(Value); }
    const TvxSceneMouseEvent& OnExtraMouseButtonClick() const { return FOnExtraMouseButtonClick; }
    void SetOnExtraMouseButtonClick(TvxSceneMouseEvent Value) { FOnExtraMouseButtonClick = std::move(Value); }
    const TvxSceneKeyEvent& OnSceneKeyDown() const { return FOnSceneKeyDown; }
    void SetOnSceneKeyDown(TvxSceneKeyEvent Value) { FOnSceneKeyDown = std::move(Value); }
    const TvxSceneKeyEvent& OnSceneKeyUp() const { return FOnSceneKeyUp; }
    void SetOnSceneKeyUp(TvxSceneKeyEvent Value) { FOnSceneKeyUp = std::move(Value); }
    // The control's own events, fired first by the mouse and key handlers ("inherited").
    const TMouseEvent& OnMouseDown() const { return FOnMouseDown; }
    void SetOnMouseDown(TMouseEvent Value) { FOnMouseDown = std::move(Value); }
    const TMouseMoveEvent& OnMouseMove() const { return FOnMouseMove; }
    void SetOnMouseMove(TMouseMoveEvent Value) { FOnMouseMove = std::move(Value); }
    const TMouseEvent& OnMouseUp() const { return FOnMouseUp; }
    void SetOnMouseUp(TMouseEvent Value) { FOnMouseUp = std::move(Value); }
    const TMouseWheelEvent& OnMouseWheel() const { return FOnMouseWheel; }
    void SetOnMouseWheel(TMouseWheelEvent Value) { FOnMouseWheel = std::move(Value); }
    const TKeyEvent& OnKeyDown() const { return FOnKeyDown; }
    void SetOnKeyDown(TKeyEvent Value) { FOnKeyDown = std::move(Value); }
    const TKeyEvent& OnKeyUp() const { return FOnKeyUp; }
    void SetOnKeyUp(TKeyEvent Value) { FOnKeyUp = std::move(Value); }

    // --- window handle ---
    // The window exists: canvas parent and buffer, RealignRoot, full invalidation, layered set-up.
    virtual void CreateHandle();
    // Touch registration state reset, then UpdateTouchRegistration.
    virtual void CreateWnd();
    virtual void DestroyWnd();
    // Called when the control is shown or hidden: invalidates the client area.
    void CMShowingChanged();
    // The mouse left the window: the hovered object gets MouseLeave.
    void CMMouseLeave();
    // The hint for the object at a client point: its text ("" for none); the callout balloon is shown
    // instead for HintAsCallout. CursorRect gets the object's rectangle in whole pixels.
    std::string CMHintShow(const TvxPoint& CursorPos, TvxRect& CursorRect);
    // Called by the platform when idle: lets the controls' actions update themselves.
    virtual void InitiateAction();

    // --- new virtual operations, in slot order ---
    virtual void UpdateTouchRegistration();
    // (PaintScene above.)
    virtual void ExtraMouseButtonClick(lcl::TMouseButton Button, lcl::TShiftState Shift, int X,
                                       int Y); // scene_input.cpp
    virtual void WMGestureNotify(TvxSceneMessage& Message);                                  // scene_gesture.cpp
    virtual void WMGesture(TvxSceneMessage& Message);                                        // scene_gesture.cpp
    virtual void WMTouch(TvxSceneMessage& Message);                                          // scene_gesture.cpp
    virtual void GestureBegin(TControl* AControl, int X, int Y);                           // scene_gesture.cpp
    virtual void GestureEnd(TControl* AControl);                                           // scene_gesture.cpp
    virtual void GesturePan(TControl* AControl, int X, int Y, int DX, int DY);             // scene_gesture.cpp
    virtual void GestureSwipeLeft(TControl* AControl, int X1, int Y1, int X2, int Y2);     // scene_gesture.cpp
    virtual void GestureSwipeRight(TControl* AControl, int X1, int Y1, int X2, int Y2);    // scene_gesture.cpp
    virtual void GestureSwipeUp(TControl* AControl, int X1, int Y1, int X2, int Y2);       // scene_gesture.cpp
    virtual void GestureSwipeDown(TControl* AControl, int X1, int Y1, int X2, int Y2);     // scene_gesture.cpp
    virtual void GestureZoom(TControl* AControl, int X, int Y, float Factor, float CenterX,
                             float CenterY);                                                 // scene_gesture.cpp
    virtual void GestureRotate(TControl* AControl, int X, int Y, float Angle, float PX,
                               float PY);                                                    // scene_gesture.cpp
    virtual void GestureTwoFingerTap(TControl* AControl, int X, int Y, int Distance);      // scene_gesture.cpp
    virtual void GesturePressAndTap(TControl* AControl, int X, int Y, int Distance);       // scene_gesture.cpp
    virtual void TouchDown(const lcl::TPoint& P);                                                 // scene_gesture.cpp
    virtual void TouchMove(const lcl::TPoint& P);                                                 // scene_gesture.cpp
    virtual void TouchUp(const lcl::TPoint& P);                                                   // scene_gesture.cpp

    // --- mouse and keys (scene_input.cpp); the window calls these with client pixels ---
    virtual void MouseDown(lcl::TMouseButton Button, lcl::TShiftState Shift, int X, int Y);
    virtual void MouseMove(lcl::TShiftState Shift, int X, int Y);
    virtual void MouseUp(lcl::TMouseButton Button, lcl::TShiftState Shift, int X, int Y);
    // Answers whether an object handled the turn. MousePos (client pixels) is not used for routing.
    virtual bool DoMouseWheel(lcl::TShiftState Shift, int WheelDelta, lcl::TPoint MousePos);
    virtual void KeyDown(uint16_t& Key, lcl::TShiftState Shift);
    virtual void KeyUp(uint16_t& Key, lcl::TShiftState Shift);
    // A typed character as UTF-8; emptied once dispatched.
    virtual void UTF8KeyPress(std::string& UTF8Key);
    void DispatchKeyDown(uint16_t& Key, char32_t& KeyChar, lcl::TShiftState Shift);
    void DispatchKeyUp(uint16_t& Key, char32_t& KeyChar, lcl::TShiftState Shift);
    bool DoSceneKeyDown(uint16_t& Key, lcl::TShiftState Shift);
    bool DoSceneKeyUp(uint16_t& Key, lcl::TShiftState Shift);
    TvxVisualObject* ObjectAtMousePos();
    // A host that shows the scene elsewhere forwards its mouse input (scene_input.cpp).
    void EmbeddedMouseDown(lcl::TMouseButton Button, lcl::TShiftState Shift, int X, int Y);
    void EmbeddedMouseMove(lcl::TShiftState Shift, int X, int Y);
    void EmbeddedMouseUp(lcl::TMouseButton Button, lcl::TShiftState Shift, int X, int Y);
    bool EmbeddedMouseWheel(lcl::TShiftState Shift, int WheelDelta, lcl::TPoint MousePos);
    // The window's mouse and key events (the LCL events of the control) fire first in these handlers.

    // --- drag and drop, window moves (scene_dragdrop.cpp) ---
    void BeginDrag() override;
    void BeginResize() override;
    void BeginDragWithBitmap(TvxObject* AObject, TvxBitmap* ABitmap) override;
    // Files or text dragged from another program; points in screen pixels. Each answers whether a scene
    // object accepts (the original's DROPEFFECT_LINK) and never raises.
    bool ExternalDragEnter(const TvxDragObject& Data, const TvxPoint& ScreenPoint);
    bool ExternalDragOver(const TvxDragObject& Data, const TvxPoint& ScreenPoint);
    void ExternalDragLeave();
    void ExternalDrop(const TvxDragObject& Data, const TvxPoint& ScreenPoint);
    // Platform drags between controls (client pixels).
    void SceneDragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept);
    void SceneDragDrop(TObject* Source, int X, int Y);
    // The end of a drag started with BeginDragWithBitmap.
    void DragControlEndDrag(TObject* Sender, TObject* Target, int X, int Y);
    // Destruction: the drag window leaves this scene when the scene is its parent, and the current drop
    // target and dragged object are let go when they belong to it.
    void ReleaseDragControl();

    // --- IvxScene (scene_interface_impl.cpp) ---
    void InsertObject(TvxObject* AObject) override;
    TvxObject* GetActiveControl() override;
    bool GetDisableUpdate() override;
    void SetDisableUpdate(bool Value) override;
    bool GetDesignTime() override;
    TvxCanvas* GetCanvas() override;
    TvxObject* GetRoot() override;
    TComponent* GetOwnerComponent() override;
    TComponent* GetComponent() override;
    TvxResources* GetStyle() override;
    bool GetTransparency() override;
    TvxObject* GetSelected() override;
    TvxObject* GetDesignPlaceTarget() override;
    int GetUpdateRectsCount() override;
    TvxRect GetUpdateRect(int Index) override;
    TvxObject* GetCaptured() override;
    TvxObject* GetFocused() override;
    void SetDesignDblClicked(TvxObject* Value) override;
    TvxPoint GetMousePos() override;
    // Scene point <-> screen point, truncated to whole pixels first; the point itself without a window.
    TvxPoint LocalToScreen(const TvxPoint& P) override;
    TvxPoint ScreenToLocal(const TvxPoint& P) override;
    void DesignSelect(TvxObject* AObject) override; // scene_design_overlay.cpp
    bool GetAnimatedCaret() override;
    bool GetAllowClosePopupsClick() override;
    void TextControlEntered(TvxObject* AObject) override;
    void TextControlLeft(TvxObject* AObject) override;
    // A component going away is cleared from every reference the scene holds.
    void Notification(TComponent* AComponent, TOperation Operation) override;

protected:
    bool IsLoading() const { return ComponentState().Contains(csLoading); }
    bool IsDestroying() const { return ComponentState().Contains(csDestroying); }
    // Transparent, on a form and not in design mode: the canvas goes to the form's layered window.
    bool IsLayered() const;
    // The Fill brush's change handler.
    void FillChanged(TObject* Sender);
    // The one-shot timer of Loaded.
    void LoadedTimerTick(TObject* Sender);
    // Clears the background of the pending rectangles (step 5 of PaintScene).
    void PaintBackground();
    // Paints one root (step 7 of PaintScene).
    void PaintRoot(TvxVisualObject* ARoot);
    // The focus guard's stand-in for the focused object's destroy notification (scene_input.cpp).
    void FocusedDestroyed(TObject* Sender);
    // Tab navigation (scene_input.cpp).
    void MoveFocus(bool Forward);
    // The streamed design settings.
    void DefineProperties(TFiler* Filer) override;

    // --- TvxDesignHost (scene_design_overlay.cpp) ---
    IvxScene* DesignScene() override { return this; }
    TvxObject* DesignFirstRoot() override { return Root(); }
    bool DesignHasRoots() override { return !FChildren.empty(); }
    void DesignRealignRoot() override { RealignRoot(); }
    TvxVisualObject* DesignObjectAt(const TvxPoint& P) override { return ObjectByPoint(P.X, P.Y); }
    std::vector<TvxRect>& DesignUpdateRects() override { return FUpdateRects; }
    TvxRect DesignClientRect() override;
    void DesignSelectionChanged() override;
    TClass DesignRootClass() override;
    TvxPoint DesignRawPos() override { return FRawMousePos; }
    TvxPoint& DesignSnappedPos() override { return FMousePos; }
    TvxPoint& DesignDragStart() override { return FDragStartPos; }
    bool DesignMenuPoint(TvxPoint& P) override;
    void DesignMenuOpening(const TvxPoint& Cursor) override { FDesignPopupPoint = Cursor; }
    void DesignEditTabOrder(TvxVisualObject* ASelected) override;

    // --- painting ---
    TvxCanvas* FCanvas = nullptr;            // owned
    std::vector<TvxObject*> FChildren;       // owned roots
    std::vector<TvxRect> FUpdateRects;       // scene pixels, pending
    bool FDisableUpdate = false;
    bool FIsDrawing = false;
    bool FDeferredPaintQueued = false;
    TvxBrush* FFill = nullptr;               // owned
    bool FTransparency = false;
    TvxHandle FPaintDC = 0;
    TNotifyEvent FOnFlush;
    TvxTimer* FLoadedTimer = nullptr;        // owned by the scene until its tick frees it

    // --- the control ---
    int FLeft = 0;
    int FTop = 0;
    int FWidth = 0;
    int FHeight = 0;
    TWinControl* FParent = nullptr;
    TAlign FAlign = alNone;
    TComponent* FWindowControl = nullptr;    // owned: the platform window SetParent made
    IvxSceneWindow* FWindow = nullptr;       // the window that shows the scene now
    bool FTabStop = false;
    bool FShowHint = false;
    TCursor FCursor = 0;
    TCursor FDefaultCursor = 0;
    TMouseEvent FOnMouseDown;
    TMouseMoveEvent FOnMouseMove;
    TMouseEvent FOnMouseUp;
    TMouseWheelEvent FOnMouseWheel;
    TKeyEvent FOnKeyDown;
    TKeyEvent FOnKeyUp;

    // --- references (cleared by Notification and the free notifications) ---
    TvxResources* FStyle = nullptr;
    TObjectLink<TvxObject> FActiveControl; // watched: a script may set one it frees
    TvxVisualObject* FFocused = nullptr;
    TvxVisualObject* FHovered = nullptr;
    TvxVisualObject* FCaptured = nullptr;
    TvxObject* FContentFrame = nullptr;
    TComponent* FHostingFrameForm = nullptr;
    TvxVisualObject* FHintCallout = nullptr; // owned through the component ownership

    // --- switches read through IvxScene ---
    bool FAnimatedCaret = true;
    bool FAllowClosePopupsClick = true;
    bool FAllowDrag = false;
    bool FEnableGesturesInterface = true;
    bool FEnableTouchInterface = false;
    bool FTouchRegistered = false;

    // --- design (the rest is TvxDesignHost's) ---
    TvxObject* FDesignDblClicked = nullptr;
    bool FShowUpdateRects = false;
    TNotifyEvent FOnSelectionChange;

    // --- input (scene_input.cpp) ---
    TvxPoint FMousePos;
    TvxPoint FRawMousePos;
    uint16_t FLastKey = 0;
    uint8_t FLastKeyChar = 0;
    lcl::TShiftState FLastKeyShift;
    TNotifyEvent FSavedFocusDestroyHook;
    TvxSceneMouseEvent FOnExtraMouseButtonClick;
    TvxSceneKeyEvent FOnSceneKeyDown;
    TvxSceneKeyEvent FOnSceneKeyUp;

    // --- drags and window moves (scene_dragdrop.cpp) ---
    TvxDragObject FDragData;
    TvxPoint FLastDragPoint;
    bool FIsDragging = false;
    bool FIsResizing = false;
    TvxPoint FDragStartPos;
    int FDragStartWidth = 0;
    int FDragStartHeight = 0;

    // --- touch and gestures (scene_gesture.cpp); points are whole client pixels ---
    TvxGestureDecoder FGestureDecoder; // the state of the gesture in progress
    TvxVisualObject* FGestureObject = nullptr;
};

// The scene control placed on forms: TvxCustomScene with its properties published.
class TvxScene : public TvxCustomScene {
    ZF_CLASS(TvxScene, TvxCustomScene)
public:
    explicit TvxScene(TComponent* AOwner = nullptr) : TvxCustomScene(AOwner) {}
};

// Registers TvxCustomScene and TvxScene for streaming and as the kit's scene class (VxKitClasses().Scene).
// Once at start-up, after VxSceneKitInit.
void VxSceneHostInit();

} // namespace zf
