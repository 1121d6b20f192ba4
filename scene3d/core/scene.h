#pragma once
// TdxScene: the window control that hosts a 3D scene. It owns the root objects, the canvas that draws them
// (made from dxDefaultCanvasClass when the window is made; without a canvas class it paints nothing but stays
// usable), a hidden design camera rig, and decides when and in which order a frame is drawn. It routes the
// mouse, wheel, keys, Tab and dropped files to the objects (scene_input.cpp).
//
// A buffered canvas (Transparency) leaves its picture in an off-screen image, which Paint copies to the
// window with Cairo.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/lcl/controls.h"
#include "scene3d/core/canvas.h"
#include "scene3d/core/scene_interface.h"
#include "scene3d/core/visual_object.h"

namespace zf {

class TdxCamera;
class TdxDummy;
class TPopupMenu;
class TStream;

class TdxScene : public TCustomControl, public IdxScene {
    ZF_CLASS(TdxScene, TCustomControl)
public:
    explicit TdxScene(TComponent* AOwner = nullptr);
    ~TdxScene() override;
    // The owner hands on its design state only once the scene is made: design mode is taken then.
    void AfterConstruction() override;
    void BeforeDestruction() override;
    void Loaded() override;

    // --- roots ---
    // Takes Obj from its parent first; Obj becomes a root of this scene.
    void AddObject(TdxObject* Obj);
    void RemoveObject(TdxObject* Obj);
    void DeleteChildren();
    int Count() const { return static_cast<int>(FRoots.size()); }
    TdxObject* Children(int Index) const;
    // The last visual root that is not locked (the user's, not the design rig's), or nullptr.
    TdxVisualObject* Root() const;
    void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;

    // --- frames ---
    // Draws one frame now (nothing while drawing, locked, or without a canvas).
    virtual void Render();
    // Asks for a frame: the window repaints from the main loop (many requests, one frame).
    void RepaintScene();
    // One real-time step: ticks the roots with the time since the last step, steps physics, draws.
    void RealTimeTick();
    void Paint(cairo_t* cr, const lcl::TRect& Rect) override;
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    int Frames() const { return FFrames; }
    // While locked, no frame is drawn and repaint requests are dropped (for code that changes much at once).
    bool RenderLocked() const { return FRenderLock; }
    void SetRenderLocked(bool Value) { FRenderLock = Value; }
    // While set, the window's own painting shows the last picture without drawing a new frame.
    bool PaintBypass() const { return FPaintBypass; }
    void SetPaintBypass(bool Value) { FPaintBypass = Value; }
    // Called with the scene after every frame; while assigned it takes the picture in place of the
    // transparent output and a click no longer focuses the window.
    using TAfterFrameProc = std::function<void(TdxScene* Scene)>;
    const TAfterFrameProc& AfterFrame() const { return FAfterFrame; }
    void SetAfterFrame(TAfterFrameProc Value) { FAfterFrame = std::move(Value); }

    // --- properties ---
    TdxCamera* Camera() const { return FCamera; }
    void SetCamera(TdxCamera* Value);
    TdxCamera* DesignCameraObject() const { return FDesignCamera; }
    bool UsingDesignCamera() const { return FUsingDesignCamera; }
    void SetUsingDesignCamera(bool Value) { FUsingDesignCamera = Value; }
    std::string FillColor() const { return dxColorToStr(FFillColor); }
    void SetFillColor(const std::string& Value);
    std::string AmbientColor() const { return dxColorToStr(FAmbientColor); }
    void SetAmbientColor(const std::string& Value);
    bool Lighting() const { return FLighting; }
    void SetLighting(bool Value) { FLighting = Value; }
    TdxQuality Quality() const { return FQuality; }
    void SetQuality(TdxQuality Value);
    bool Transparency() const { return FTransparency; }
    void SetTransparency(bool Value) { FTransparency = Value; }
    bool GetRealTime() const { return FRealTime; }
    void SetRealTime(bool Value);
    int RealTimeSleep() const { return FRealTimeSleep; }
    void SetRealTimeSleep(int Value) { FRealTimeSleep = Value; }
    bool GetInvisibleAtRuntime() const { return FInvisibleAtRuntime; }
    void SetInvisibleAtRuntime(bool Value) { FInvisibleAtRuntime = Value; }
    bool AllowDrag() const { return FAllowDrag; }
    void SetAllowDrag(bool Value) { FAllowDrag = Value; }
    TdxVisualObject* GetActiveControl() const { return FActiveControl; }
    void SetActiveControl(TdxVisualObject* Value);
    TdxVisualObject* Hovered() const { return FHovered; }

    // --- design settings (stored with the scene) ---
    TdxVisualObject* Selected() const { return FSelected; }
    void SetSelected(TdxVisualObject* Value);
    bool DesignSnapToGrid() const { return FDesignSnapToGrid; }
    void SetDesignSnapToGrid(bool Value) { FDesignSnapToGrid = Value; }
    bool DesignSnapToLines() const { return FDesignSnapToLines; }
    void SetDesignSnapToLines(bool Value) { FDesignSnapToLines = Value; }
    bool DesignSnapGridShow() const { return FDesignSnapGridShow; }
    // Shows or hides the design grid.
    void SetDesignSnapGridShow(bool Value);
    bool DesignShowHint() const { return FDesignShowHint; }
    void SetDesignShowHint(bool Value);
    float DesignGridStep() const { return FDesignGridStep; }
    void SetDesignGridStep(float Value) { FDesignGridStep = Value; }
    // V truncated toward zero to a multiple of the grid step while snapping to the grid, else V.
    float SnapToGrid(float V) const;
    // --- the design editor (scene_design.cpp) ---
    // A new object of a registered 3D class under the selection (or as the first root).
    void InsertObject(const std::string& ClassName);
    // The context menu at the pointer, built on first use.
    void OpenDesignPopup();
    TPopupMenu* DesignPopup() const { return FDesignPopup; }
    // The selection's component text to the clipboard, and back as a new child of the selection; false
    // with nothing selected or no object in the clipboard.
    bool CopyToClipboard();
    bool PasteFromClipboard();
    // A stored object (the clipboard's text) read under the selection, or the root; false when the file
    // holds no readable object.
    bool LoadObjectFromFile(const std::string& FileName);
    bool DesignMoving() const { return FMoveTracking; }
    int TrackedHandle() const { return FTrackedHandle; }
    const std::vector<TdxVisualObject*>& MultiSelection() const { return FMultiSelection; }
    TdxDummy* DesignPivot() const { return FDesignPivot; }
    TdxDummy* DesignTilt() const { return FDesignTilt; }
    TdxVisualObject* DesignGrid() const { return FDesignGrid; }

    // --- IdxScene ---
    void AddRoot(TdxObject* AObject) override { AddObject(AObject); }
    void RemoveRoot(TdxObject* AObject) override { RemoveObject(AObject); }
    bool IsDesigning() const override { return FDesigning; }
    bool RealTime() const override { return FRealTime; }
    bool InvisibleAtRuntime() const override { return FInvisibleAtRuntime; }
    void RequestRepaint() override { RepaintScene(); }
    TdxCanvas* Canvas() const override { return FCanvas; }
    TdxPhysics* Physics() const override { return FPhysics; }
    void CreatePhysics() override;
    TdxVisualObject* FocusedObject() const override { return FFocused; }
    void SetFocusedObject(TdxVisualObject* AObject) override;
    TdxVisualObject* Captured() const override { return FCaptured; }
    void SetCaptured(TdxVisualObject* AObject) override;
    TdxVisualObject* ActiveControl() const override { return FActiveControl; }
    TvxPoint MousePoint() const override { return FMousePoint; }
    // Once the pointer has left the drag threshold with the button held: a drag of AObject to the objects
    // under the pointer (their DragOver and DragDrop get it as Source); false when the button came up first.
    bool BeginDragObject(TdxVisualObject* AObject) override;
    TdxVisualObject* DraggedObject() const { return FDragged; }
    // The same for a 2D object inside a layer (its automatic drag): 3D objects under the pointer get it as
    // Source.
    bool BeginDragVectorObject(TvxVisualObject* AObject);
    TvxVisualObject* DraggedVectorObject() const { return FDraggedVector; }
    void DoEndDrag(TObject* Target, int X, int Y) override;
    TdxCamera* DesignCamera() const override { return FDesignCamera; }
    void SetDesignCamera(TdxCamera* ACamera) override { FDesignCamera = ACamera; }
    TvxPoint SceneToScreen(const TvxPoint& APoint) const override;
    TvxPoint ScreenToScene(const TvxPoint& APoint) const override;
    TvxPoint ViewSize() const override { return {float(Width()), float(Height())}; }
    bool AllowWindowDrag() const override { return FAllowDrag; }
    bool BeginWindowDrag() override { return BeginDrag(); }
    bool BeginWindowResize() override { return BeginResize(); }

    // --- input (scene_input.cpp) ---
    // The object under a client point, or nullptr; a miss at run time lands on Root.
    TdxVisualObject* ObjectByPoint(float X, float Y);
    void MouseDown(lcl::TMouseButton Button, lcl::TShiftState Shift, int X, int Y) override;
    void MouseMove(lcl::TShiftState Shift, int X, int Y) override;
    void MouseUp(lcl::TMouseButton Button, lcl::TShiftState Shift, int X, int Y) override;
    bool DoMouseWheel(lcl::TShiftState Shift, int WheelDelta, lcl::TPoint MousePos) override;
    void MouseLeave() override;
    void KeyDown(uint16_t& Key, lcl::TShiftState Shift) override;
    void KeyUp(uint16_t& Key, lcl::TShiftState Shift) override;
    void UTF8KeyPress(std::string& UTF8Key) override;
    // The hint of the object under the pointer (with ShowHint), kept within 10 pixels of where it was asked.
    bool HintShow(lcl::TPoint CursorPos, std::string& HintStr, lcl::TRect& CursorRect) override;
    bool WantsHints() const override { return true; }
    void DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) override;
    void DragDrop(TObject* Source, int X, int Y) override;
    void ProcessKeyDown(uint16_t& Key, char32_t& KeyChar, TShiftState Shift);
    void ProcessKeyUp(uint16_t& Key, char32_t& KeyChar, TShiftState Shift);
    // Tab (forward) and Shift+Tab through the visible objects that can take the focus.
    void TabNavigate(bool Backward);
    // Starts moving the host form with the mouse (a press on empty space with AllowDrag); true when the scene
    // holds the mouse for it.
    bool BeginDrag();
    bool WindowDragging() const { return FWindowDrag; }
    // Starts resizing the host form with the mouse (a size grip): moves of the pointer grow or shrink it
    // until the release; true when the scene holds the mouse for it.
    bool BeginResize();
    bool WindowResizing() const { return FWindowResize; }
    // The picture of an object as drawn in the last frame: the client rectangle its box covers, clipped
    // to the canvas, and its pixels (premultiplied ARGB, top row first); false without a picture.
    bool ObjectPicture(TdxVisualObject* AObject, lcl::TRect& Rect, std::vector<uint32_t>& Pixels);
    // The object that currently receives drag-over calls.
    TdxVisualObject* DragTarget() const { return FDragTarget; }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void DefineProperties(TFiler* Filer) override;
    void CreateWnd() override;
    void DestroyWnd() override;
    // A drag of an object shows the object's picture under the pointer.
    void DoStartDrag(TDragObject*& DragObject) override;

private:
    // The platform's shift state and buttons as the objects know them.
    static TShiftState ObjectShiftOf(lcl::TShiftState Shift);
    static TMouseButton ObjectButtonOf(lcl::TMouseButton Button);
    // The ray and local point of a client point for the object that receives it.
    void Locate(TdxVisualObject* O, float X, float Y, TdxPoint& Local, TdxVector& RayPos, TdxVector& RayDir);
    // The drop target under a client point and the drag object of a source.
    TdxVisualObject* FindDropTarget(float X, float Y);
    TdxDragObject MakeDragObject(TObject* Source) const;
    void Hover(TdxVisualObject* O);
    // The navigation help a design-mode frame shows in its top left corner.
    void DrawDesignHints();
    // The box, scale and rotation handles around the selected object.
    void DrawSelection();
    // The design editor's press, move, release and wheel.
    void DesignMouseDown(lcl::TMouseButton Button, lcl::TShiftState Shift, int X, int Y);
    void DesignMouseMove(lcl::TShiftState Shift, int X, int Y);
    void DesignMouseUp(lcl::TMouseButton Button, lcl::TShiftState Shift, int X, int Y);
    // Makes Value the selection: the old and the new one repaint, the new one hears of it.
    void Select(TdxVisualObject* Value);
    // The ray through a client point for an object's projection, in absolute space.
    void AbsoluteRay(float X, float Y, uint8_t AProjection, TdxVector& RayPos, TdxVector& RayDir);
    // An object read from its component text gets its place under the selection (or the root).
    void PlaceNewObject(TdxObject* AObject, bool AllowRoot);
    // Where a point of the world falls on the canvas, in client pixels.
    TvxPoint ProjectToClient(const TdxVector& World, uint8_t AProjection);

    std::vector<TdxObject*> FRoots;
    TdxCanvas* FCanvas = nullptr;
    TdxPhysics* FPhysics = nullptr;
    TdxCamera* FCamera = nullptr;
    TdxCamera* FDesignCamera = nullptr;
    TdxDummy* FDesignPivot = nullptr;
    TdxDummy* FDesignTilt = nullptr;
    TdxVisualObject* FDesignGrid = nullptr;
    TdxVisualObject* FSelected = nullptr;
    TdxVisualObject* FCaptured = nullptr;
    TdxVisualObject* FHovered = nullptr;
    TdxVisualObject* FFocused = nullptr;
    TdxVisualObject* FActiveControl = nullptr;
    TdxVisualObject* FDragTarget = nullptr;
    TdxVisualObject* FDragged = nullptr;
    TvxVisualObject* FDraggedVector = nullptr;
    // The drag of an object starts once the pointer has left the threshold; false when the button came up.
    bool StartObjectDrag();
    TvxPoint FMousePoint{};
    TShiftState FLastKeyShift;
    uint32_t FFillColor = 0xFF303030, FAmbientColor = 0xFF202020;
    bool FLighting = true, FUsingDesignCamera = true, FTransparency = false, FRealTime = false;
    bool FInvisibleAtRuntime = false, FAllowDrag = false, FDesigning = false, FRendering = false;
    bool FDestroying = false;
    bool FWindowDrag = false, FWindowResize = false;
    bool FRenderLock = false, FPaintBypass = false;
    bool FFrameWaiting = false; // a real-time frame drawn off screen, to be shown by the next paint
    bool FDesignSnapToGrid = false, FDesignSnapToLines = true, FDesignSnapGridShow = true, FDesignShowHint = true;
    float FDesignGridStep = 0.25f;
    // The tracked handle while one is dragged in design mode (none: -1).
    int FTrackedHandle = -1;
    // The host form's size when a resize started.
    int FResizeWidth = 0, FResizeHeight = 0;
    TAfterFrameProc FAfterFrame;
    // The press point of a window drag (client pixels).
    TvxPoint FPressPoint{};
    // The point as received, and the previous snapped point (FMousePoint is the current snapped one).
    TvxPoint FRawPoint{}, FPrevPoint{};
    bool FMoveTracking = false;
    std::vector<TdxVisualObject*> FMultiSelection;
    TPopupMenu* FDesignPopup = nullptr;
    // Where the design menu opened (client pixels); (-1, -1) after use.
    TvxPoint FPopupPoint{-1, -1};
    TdxQuality FQuality = dxLowQuality;
    int FRealTimeSleep = 0;
    double FLastTick = 0; // seconds; a float would step coarsely days after the clock's start
    int FFrames = 0;
};

// Live scenes; the window of the last one going frees the animation timer.
extern int dxSceneCount;

// The object stored as component text in a stream (a registered 3D class), owned by AOwner; nullptr when
// the text holds none or cannot be read.
TdxObject* dxCreateObjectFromStream(TComponent* AOwner, TStream* AStream);

// Makes the grid a scene shows in design mode (the shapes' start sets it); nullptr: scenes have no grid.
using TdxDesignGridFactory = TdxVisualObject* (*)(TComponent* AOwner);
extern TdxDesignGridFactory dxDesignGridFactory;

// The handle metrics of the last frame that drew handles: the handle size and the rotation handles' offset.
extern float dxDesignHandleSize, dxDesignHandleOffset;

// The tracked-handle numbers (which handle is drawn in the tracking colour).
enum TdxDesignHandle { dxHandleScaleA, dxHandleScaleB, dxHandleRotateX, dxHandleRotateY, dxHandleRotateZ };

} // namespace zf
