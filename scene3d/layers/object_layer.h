#pragma once
// Vector-scene layers: buffer layers whose picture is a live 2D vector scene. The layer hosts a tree of 2D
// objects the way the 2D scene window does (it is their IvxScene), paints the invalidated rectangles into
// its own 2D canvas, copies that into its buffer and shows it as the texture of the plane. Mouse, wheel,
// keys and focus the 3D scene gives the layer go on into the 2D tree, in buffer pixels; a 2D title bar or
// size grip can move or resize the layer itself.
//
// A layer made in design state is a small designer of its 2D scene, the 2D scene window's design mode
// (TvxDesignHost) answered in buffer pixels (object_layer_design.cpp): selection, grips that move, size and
// turn the selection, snapping to a grid or to the siblings' edges, re-parenting with ALT, and a context menu
// that inserts, deletes, hides, orders, copies and pastes objects.
//
// TdxObjectLayer lies in the 3D scene (camera projection, 8 x 8 units); TdxGUIObjectLayer faces the viewer
// in screen pixels (256 x 256, no depth writes). TdxVXLayer and TdxScreenVXLayer are their second names in
// stored scenes.

#include <array>
#include <string>
#include <vector>

#include "scene3d/layers/layers.h"
#include "vector/core/scene_interface.h"
#include "vector/scene/design_host.h"
#include "vector/scene/object.h"

namespace zf {

class TPopupMenu;
class TvxBrush;
class TvxCanvas;
class TvxResources;
class TvxTimer;

class TdxCustomObjectLayer : public TdxCustomBufferLayer, public IvxScene, public TvxDesignHost {
    ZF_CLASS(TdxCustomObjectLayer, TdxCustomBufferLayer)
public:
    explicit TdxCustomObjectLayer(TComponent* AOwner = nullptr);
    ~TdxCustomObjectLayer() override;
    void AfterConstruction() override;
    void BeforeDestruction() override;
    void Loaded() override;
    void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;

    // --- the 2D roots ---
    TvxObject* Root() const { return FRoots.empty() ? nullptr : FRoots.front(); }
    int RootObjectCount() const { return static_cast<int>(FRoots.size()); }
    TvxObject* RootObject(int Index) const;
    void DeleteRootObjects();
    // The first root fills the buffer (a quarter-turned root gets the swapped size).
    void RealignRoot();
    // The 2D object under a buffer point, or nullptr.
    TvxVisualObject* ObjectAtPoint(float X, float Y);

    // --- painting ---
    // The rectangles waiting to be painted, in whole buffer pixels.
    const std::vector<TvxRect>& UpdateRects() const { return FUpdateRects; }
    TvxCanvas* SceneCanvas() const { return FSceneCanvas; }
    // Paints the waiting rectangles of the 2D scene into SceneCanvas.
    virtual void PaintScene();
    void BeforePaint() override;
    void Render() override;
    void SetVisible(bool Value) override;

    // --- properties ---
    TvxBrush* Fill() const { return FFill; }
    void SetFill(TvxBrush* Value);
    TvxResources* Style() const { return FStyle; }
    TvxObject* ActiveControl() const { return FActiveControl; }
    void SetActiveControl(TvxObject* Value);
    bool AllowDrag() const { return FAllowDrag; }
    void SetAllowDrag(bool Value) { FAllowDrag = Value; }
    bool AllowClosePopupsClick() const { return FAllowClosePopupsClick; }
    void SetAllowClosePopupsClick(bool Value) { FAllowClosePopupsClick = Value; }
    bool AnimatedCaret() const { return FAnimatedCaret; }
    void SetAnimatedCaret(bool Value) { FAnimatedCaret = Value; }
    bool DesignSnapToGrid() const { return FDesignSnapToGrid; }
    void SetDesignSnapToGrid(bool Value) { FDesignSnapToGrid = Value; }
    bool DesignSnapToLines() const { return FDesignSnapToLines; }
    void SetDesignSnapToLines(bool Value) { FDesignSnapToLines = Value; }
    bool DesignSnapGridShow() const { return FDesignSnapGridShow; }
    void SetDesignSnapGridShow(bool Value) { FDesignSnapGridShow = Value; }
    float DesignSnapGridSize() const { return FDesignSnapGridSize; }
    void SetDesignSnapGridSize(float Value) { FDesignSnapGridSize = Value; }
    TvxVisualObject* Hovered() const { return FHovered; }
    bool LayerDragging() const { return FLayerDragging; }
    bool LayerResizing() const { return FLayerResizing; }
    const TvxPoint& MousePos() const { return FMousePos; }
    const TvxPoint& SnappedMousePos() const { return FSnappedMousePos; }
    const TvxPoint& DownPos() const { return FDownPos; }

    // --- design (TvxDesignHost; object_layer_design.cpp), in buffer pixels ---
    TvxVisualObject* Selected() const { return FSelected.Get(); }
    // The objects added to the selection with Ctrl.
    const std::vector<TvxObject*>& SelectionList() const { return FDesignMultiSelection; }
    // The object a dragged selection would move into with ALT.
    TvxVisualObject* DesignPlaceTarget() const { return FDesignPlaceTarget; }
    // The siblings the selection lines up with while it is dragged.
    const std::vector<TvxVisualObject*>& SnapLines() const { return FDesignSnapGuides; }
    bool MovingSelection() const { return FDesignMoving; }
    const std::array<bool, vxGripCount>& GripPressed() const { return FGripDragged; }
    const std::array<bool, vxGripCount>& GripHover() const { return FGripHot; }
    // Where the design menu was opened (buffer pixels); (-1, -1) when not from the menu.
    const TvxPoint& DesignPopupPoint() const { return FDesignPopupPoint; }
    void SetDesignPopupPoint(const TvxPoint& Value) { FDesignPopupPoint = Value; }
    TPopupMenu* DesignPopup() const { return FDesignPopupMenu; }
    TNotifyEvent OnSelectionChanged;
    using TvxDesignHost::InsertObject;

    // With snapping to lines: the siblings within 2 pixels of the selection join SnapLines; with Apply the
    // selection moves onto them (and SnappedMousePos with it).
    void UpdateSnapLines(bool Apply);
    // A point of the selection's coordinates pulled onto the snap lines' edges.
    TvxPoint SnapResizePoint(const TvxPoint& P);
    void InvalidateSnapLines();

    // --- input from the 3D scene, in buffer pixels ---
    void LayerMouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    void LayerMouseMove(TShiftState Shift, float X, float Y) override;
    void LayerMouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    void MouseWheel(TShiftState Shift, int WheelDelta, bool& Handled) override;
    void KeyDown(uint16_t& Key, char32_t& KeyChar, TShiftState Shift) override;
    void KeyUp(uint16_t& Key, char32_t& KeyChar, TShiftState Shift) override;
    void MouseLeave() override;
    void EnterFocus() override;
    void KillFocus() override;
    // The layer's 2D controls in their tab order take the layer's place in the 3D scene's tab order.
    void AddVisibleToList(std::vector<TObject*>& AList) override;
    // The hint of the 2D object under the pointer, when it shows one.
    bool ShowCustomHint(const TvxPoint& CursorPos, std::string& AHint, TvxRect& CursorRect) override;
    // Drags over the layer reach the 2D drop targets under the pointer.
    void DragOver(const TdxDragObject& Data, const TdxPoint& Point, bool& Accept) override;
    void DragDrop(const TdxDragObject& Data, const TdxPoint& Point) override;
    void DragLeave() override;
    void DragEnd() override;
    // At run time only the 2D content is hit: clicks on transparent parts reach what lies behind.
    bool RayCastIntersect(const TdxVector& RayPos, const TdxVector& RayDir, TdxVector& Intersection) override;

    // --- IvxScene ---
    void AddObject(TvxObject* AObject) override;
    void RemoveObject(TvxObject* AObject) override;
    using TdxCustomBufferLayer::AddObject;
    using TdxCustomBufferLayer::RemoveObject;
    void BeginDrag() override;
    void BeginResize() override;
    void AddUpdateRect(const TvxRect& R) override;
    void InsertObject(TvxObject* AObject) override { AddObject(AObject); }
    TvxObject* GetActiveControl() override { return FActiveControl; }
    bool GetDisableUpdate() override { return FDisableUpdate; }
    void SetDisableUpdate(bool Value) override { FDisableUpdate = Value; }
    bool GetDesignTime() override { return FDesignTime; }
    TvxCanvas* GetCanvas() override { return FSceneCanvas; }
    TvxObject* GetRoot() override { return Root(); }
    TComponent* GetOwnerComponent() override { return Owner(); }
    TComponent* GetComponent() override { return this; }
    TvxResources* GetStyle() override { return FStyle; }
    void SetStyle(TvxResources* Value) override;
    bool GetTransparency() override { return false; }
    void UpdateResource() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    TvxObject* GetSelected() override { return FSelected.Get(); }
    TvxObject* GetDesignPlaceTarget() override { return FDesignPlaceTarget; }
    int GetUpdateRectsCount() override { return static_cast<int>(FUpdateRects.size()); }
    TvxRect GetUpdateRect(int Index) override;
    void SetCaptured(TvxObject* Value) override;
    TvxObject* GetCaptured() override { return FCaptured; }
    void SetFocused(TvxObject* Value) override;
    TvxObject* GetFocused() override { return FFocused; }
    void SetDesignDblClicked(TvxObject* Value) override { FDesignDblClicked = Value; }
    TvxPoint GetMousePos() override { return FSnappedMousePos; }
    // Buffer pixels of a screen-projected layer to the screen and back (the way back is centred on the layer).
    TvxPoint LocalToScreen(const TvxPoint& P) override;
    TvxPoint ScreenToLocal(const TvxPoint& P) override;
    void BeginDragWithBitmap(TvxObject* AObject, TvxBitmap* ABitmap) override;
    void DesignSelect(TvxObject* AObject) override;
    using TdxCustomBufferLayer::DesignSelect;
    bool GetAnimatedCaret() override { return FAnimatedCaret; }
    bool GetAllowClosePopupsClick() override { return FAllowClosePopupsClick; }
    void TextControlEntered(TvxObject*) override {}
    void TextControlLeft(TvxObject*) override {}

protected:
    void DefineProperties(TFiler* Filer) override;

private:
    void FillChanged();
    // Where a ray in the layer's space meets the plane, in buffer pixels.
    bool BufferPoint(const TdxVector& RayPos, const TdxVector& RayDir, TvxPoint& P);
    // The buffer point under a client point of the 3D scene, through the canvas's pick ray.
    bool BufferPointAt(float X, float Y, TvxPoint& P);
    void Hover(TvxVisualObject* O);
    void RepaintTimerTick();
    // The design paths of the mouse (object_layer_design.cpp).
    void PaintDesignOverlay();

    // --- TvxDesignHost ---
    IvxScene* DesignScene() override { return this; }
    TvxObject* DesignFirstRoot() override { return Root(); }
    bool DesignHasRoots() override { return !FRoots.empty(); }
    void DesignRealignRoot() override { RealignRoot(); }
    TvxVisualObject* DesignObjectAt(const TvxPoint& P) override { return ObjectAtPoint(P.X, P.Y); }
    std::vector<TvxRect>& DesignUpdateRects() override { return FUpdateRects; }
    TvxRect DesignClientRect() override;
    void DesignSelectionChanged() override;
    TClass DesignRootClass() override;
    TvxPoint DesignRawPos() override { return FMousePos; }
    TvxPoint& DesignSnappedPos() override { return FSnappedMousePos; }
    TvxPoint& DesignDragStart() override { return FDownPos; }
    bool DesignMenuPoint(TvxPoint& P) override;
    void DesignMenuOpening(const TvxPoint&) override {}
    void DesignEditTabOrder(TvxVisualObject* ASelected) override;

    std::vector<TvxObject*> FRoots;
    TvxCanvas* FSceneCanvas = nullptr;
    TvxBrush* FFill = nullptr;
    TvxResources* FStyle = nullptr;
    TvxTimer* FRepaintTimer = nullptr;
    TvxObject* FActiveControl = nullptr;
    TvxObject* FDesignDblClicked = nullptr;
    TvxVisualObject* FCaptured = nullptr;
    TvxVisualObject* FHovered = nullptr;
    TvxVisualObject* FFocused = nullptr;
    std::vector<TvxRect> FUpdateRects, FDeferredRects;
    TvxPoint FMousePos{}, FSnappedMousePos{}, FDownPos{};
    TvxPoint FResizeSize{}, FResizeOrigin{};
    TCursor FSavedCursor = 0;
    bool FAllowClosePopupsClick = true, FFlushingDeferred = false, FDisableUpdate = false, FPainting = false;
    bool FLayerDragging = false, FLayerResizing = false, FAllowDrag = false;
    bool FAnimatedCaret = true;
};

class TdxObjectLayer : public TdxCustomObjectLayer {
    ZF_CLASS(TdxObjectLayer, TdxCustomObjectLayer)
public:
    using TdxCustomObjectLayer::TdxCustomObjectLayer;
};

class TdxGUIObjectLayer : public TdxCustomObjectLayer {
    ZF_CLASS(TdxGUIObjectLayer, TdxCustomObjectLayer)
public:
    explicit TdxGUIObjectLayer(TComponent* AOwner = nullptr);
};

class TdxVXLayer : public TdxCustomObjectLayer {
    ZF_CLASS(TdxVXLayer, TdxCustomObjectLayer)
public:
    using TdxCustomObjectLayer::TdxCustomObjectLayer;
};

class TdxScreenVXLayer : public TdxGUIObjectLayer {
    ZF_CLASS(TdxScreenVXLayer, TdxGUIObjectLayer)
public:
    using TdxGUIObjectLayer::TdxGUIObjectLayer;
};

// Registers the layers for streaming and offers TdxObjectLayer ("Shapes") and TdxGUIObjectLayer ("GUI")
// to the designer.
void dxObjectLayersStart();

} // namespace zf
