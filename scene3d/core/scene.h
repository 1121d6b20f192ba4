#pragma once
// TdxScene: the window control that hosts a 3D scene. It owns the root objects, the canvas that draws them
// (made from dxDefaultCanvasClass when the window is made; without a canvas class it paints nothing but stays
// usable), a hidden design camera rig, and decides when and in which order a frame is drawn. It routes the
// mouse, wheel, keys, Tab and dropped files to the objects (scene_input.cpp).
//
// A buffered canvas (Transparency) leaves its picture in an off-screen image, which Paint copies to the
// window with Cairo.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/lcl/controls.h"
#include "scene3d/core/canvas.h"
#include "scene3d/core/scene_interface.h"
#include "scene3d/core/visual_object.h"

namespace zf {

class TdxCamera;
class TdxDummy;

class TdxScene : public TCustomControl, public IdxScene {
    ZF_CLASS(TdxScene, TCustomControl)
public:
    explicit TdxScene(TComponent* AOwner = nullptr);
    ~TdxScene() override;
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
    void DoEndDrag(TObject* Target, int X, int Y) override;
    TdxCamera* DesignCamera() const override { return FDesignCamera; }
    void SetDesignCamera(TdxCamera* ACamera) override { FDesignCamera = ACamera; }
    TvxPoint SceneToScreen(const TvxPoint& APoint) const override;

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
    // The object that currently receives drag-over calls.
    TdxVisualObject* DragTarget() const { return FDragTarget; }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void CreateWnd() override;
    void DestroyWnd() override;

private:
    // The ray and local point of a client point for the object that receives it.
    void Locate(TdxVisualObject* O, float X, float Y, TdxPoint& Local, TdxVector& RayPos, TdxVector& RayDir);
    // The drop target under a client point and the drag object of a source.
    TdxVisualObject* FindDropTarget(float X, float Y);
    TdxDragObject MakeDragObject(TObject* Source) const;
    void Hover(TdxVisualObject* O);
    // The navigation help a design-mode frame shows in its top left corner.
    void DrawDesignHints();

    std::vector<TdxObject*> FRoots;
    TdxCanvas* FCanvas = nullptr;
    TdxPhysics* FPhysics = nullptr;
    TdxCamera* FCamera = nullptr;
    TdxCamera* FDesignCamera = nullptr;
    TdxDummy* FDesignPivot = nullptr;
    TdxVisualObject* FCaptured = nullptr;
    TdxVisualObject* FHovered = nullptr;
    TdxVisualObject* FFocused = nullptr;
    TdxVisualObject* FActiveControl = nullptr;
    TdxVisualObject* FDragTarget = nullptr;
    TdxVisualObject* FDragged = nullptr;
    TvxPoint FMousePoint{};
    TShiftState FLastKeyShift;
    uint32_t FFillColor = 0xFF303030, FAmbientColor = 0xFF202020;
    bool FLighting = true, FUsingDesignCamera = true, FTransparency = false, FRealTime = false;
    bool FInvisibleAtRuntime = false, FAllowDrag = false, FDesigning = false, FRendering = false;
    bool FDestroying = false;
    bool FWindowDrag = false;
    // The press point of a window drag (client pixels).
    TvxPoint FPressPoint{};
    TdxQuality FQuality = dxLowQuality;
    int FRealTimeSleep = 0;
    float FLastTick = 0;
    int FFrames = 0;
};

// Live scenes; the window of the last one going frees the animation timer.
extern int dxSceneCount;

} // namespace zf
