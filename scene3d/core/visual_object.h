#pragma once
// TdxVisualObject: every object that occupies space in a 3D scene. A box-shaped extent centred on the
// origin, position, scale and rotation making a local matrix, cached absolute matrices and opacities, the
// painting walk, the alignment of children in the parent's box; picking by ray, mouse, keys, focus, drag and
// drop, and the physics body hooks.
//
// One class, several files: visual_object.cpp (geometry, matrices, painting), visual_alignment.cpp
// (alignment of children), visual_input.cpp (picking, input, drag and drop, physics hooks).

#include <functional>
#include <string>
#include <vector>

#include "rtl/variant.h"
#include "scene3d/core/object.h"
#include "scene3d/core/physics.h"
#include "scene3d/core/scene_interface.h"
#include "scene3d/core/value_types.h"
#include "vector/scene/object.h"

namespace zf {

class TdxCanvas;
class TdxVisualObject;
class TPopupMenu;

enum TdxAlign {
    dxNone, dxScale, dxContents, dxTopLeft, dxTopRight, dxBottomLeft, dxBottomRight, dxTop, dxLeft, dxRight,
    dxBottom, dxMostLeft, dxMostRight, dxClient, dxCenter, dxVertCenter, dxHorzCenter, dxHorizontal, dxVertical
};
ZF_ENUM_NAMES(TdxAlign, "dxNone", "dxScale", "dxContents", "dxTopLeft", "dxTopRight", "dxBottomLeft",
              "dxBottomRight", "dxTop", "dxLeft", "dxRight", "dxBottom", "dxMostLeft", "dxMostRight", "dxClient",
              "dxCenter", "dxVertCenter", "dxHorzCenter", "dxHorizontal", "dxVertical")
enum TdxDragMode { dxDragManual, dxDragAutomatic };
ZF_ENUM_NAMES(TdxDragMode, "dxDragManual", "dxDragAutomatic")

// Where a flat layer goes in its parent's layout (screen projection only).
enum TdxLayerAlign : uint8_t {
    dxLayerNone, dxLayerTop, dxLayerLeft, dxLayerRight, dxLayerBottom, dxLayerMostTop, dxLayerMostBottom,
    dxLayerMostLeft, dxLayerMostRight, dxLayerClient, dxLayerCenter, dxLayerContents
};
ZF_ENUM_NAMES(TdxLayerAlign, "dxLayerNone", "dxLayerTop", "dxLayerLeft", "dxLayerRight", "dxLayerBottom",
              "dxLayerMostTop", "dxLayerMostBottom", "dxLayerMostLeft", "dxLayerMostRight", "dxLayerClient",
              "dxLayerCenter", "dxLayerContents")

// What a drag carries to 3D objects: the dragged object, or file names (whole, however long), or a value.
struct TdxDragObject {
    TObject* Source = nullptr;
    std::vector<std::string> Files;
    Variant Data;
};

// Projection values.
inline constexpr uint8_t dxProjectionCamera = 0;
inline constexpr uint8_t dxProjectionScreen = 1;
// The component Tag of objects a scene makes for its own design use.
inline constexpr int64_t dxDesignObjectTag = 65534;

using TdxPaintEvent = std::function<void(TObject* Sender, TdxCanvas* Canvas)>;
using TdxMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, float X, float Y,
                                         const TdxVector& rayPos, const TdxVector& rayDir)>;
using TdxMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, float X, float Y,
                                             const TdxVector& rayPos, const TdxVector& rayDir)>;
using TdxMouseWheelEvent =
    std::function<void(TObject* Sender, TShiftState Shift, int WheelDelta, const TdxPoint& MousePos, bool& Handled)>;
using TdxKeyEvent = std::function<void(uint16_t& Key, char32_t& KeyChar, TShiftState Shift)>;
using TdxDragEnterEvent = std::function<void(TObject* Sender, const TdxDragObject& Data, const TdxPoint& Point)>;
using TdxDragOverEvent =
    std::function<void(TObject* Sender, const TdxDragObject& Data, const TdxPoint& Point, bool& Accept)>;
using TdxDragDropEvent = TdxDragEnterEvent;
using TdxDragLeaveEvent = TNotifyEvent;
using TdxCollisionEvent = std::function<void(TObject* Sender, TdxVisualObject* CollisionObject,
                                             const TdxVector& Point, const TdxVector& Normal)>;

class TdxVisualObject : public TdxObject {
    ZF_CLASS(TdxVisualObject, TdxObject)
public:
    explicit TdxVisualObject(TComponent* AOwner = nullptr);
    ~TdxVisualObject() override;
    void BeforeDestruction() override;
    void Loaded() override;

    // --- tree ---
    void AddObject(TdxObject* AObject) override;
    void RemoveObject(TdxObject* AObject) override;

    // --- extent and placement ---
    float Width() const { return FWidth; }
    float Height() const { return FHeight; }
    float Depth() const { return FDepth; }
    virtual void SetWidth(float Value);
    virtual void SetHeight(float Value);
    virtual void SetDepth(float Value);
    TdxPosition* Position() const { return FPosition; }
    void SetPosition(TdxPosition* Value) { FPosition->Assign(Value); }
    TdxPosition* Scale() const { return FScale; }
    void SetScale(TdxPosition* Value) { FScale->Assign(Value); }
    TdxPosition* RotateAngle() const { return FRotateAngle; }
    void SetRotateAngle(TdxPosition* Value) { FRotateAngle->Assign(Value); }
    TdxPosition* Velocity() const { return FVelocity; }
    TdxBounds* Margins() const { return FMargins; }
    TdxBounds* Padding() const { return FPadding; }
    // The authoritative rotation; the angles accumulate into it in the order they are changed.
    const TdxQuaternion& Quaternion() const { return FQuaternion; }
    void SetQuaternion(const TdxQuaternion& Value);
    TdxAlign Align() const { return FAlign; }
    void SetAlign(TdxAlign Value);
    uint8_t Projection() const { return FProjection; }
    // Given to the whole subtree.
    void SetProjection(uint8_t Value);

    // --- matrices ---
    const TdxMatrix& LocalMatrix() const { return FLocalMatrix; }
    // Local x parent's absolute, cached until this object's or an ancestor's placement changes.
    virtual TdxMatrix GetAbsoluteMatrix() { return AbsoluteMatrixRef(); }
    // The inverse of the absolute matrix, cached with it.
    TdxMatrix InvertAbsoluteMatrix();
    // Own opacity x the parents', cached.
    virtual float GetAbsoluteOpacity();
    virtual void RecalcOpacity();
    // Marks the absolute matrices of the object and its subtree stale.
    virtual void RecalcAbsolute();
    virtual void MatrixChanged(TObject* Sender);
    TdxVector AbsoluteRight() { return GetAbsoluteMatrix().M[0]; }
    TdxVector AbsoluteDirection() { return GetAbsoluteMatrix().M[1]; }
    TdxVector AbsoluteUp() { return GetAbsoluteMatrix().M[2]; }
    TdxVector AbsolutePosition() { return GetAbsoluteMatrix().M[3]; }
    virtual TdxPoint AbsoluteToLocal(const TdxPoint& P);
    virtual TdxPoint LocalToAbsolute(const TdxPoint& P);
    // Keep W: a direction (W = 0) is not translated.
    virtual TdxVector AbsoluteToLocalVector(const TdxVector& V);
    virtual TdxVector LocalToAbsoluteVector(const TdxVector& V);

    // --- flags ---
    bool Visible() const { return FVisible; }
    virtual void SetVisible(bool Value);
    bool Locked() const { return FLocked; }
    void SetLocked(bool Value) { FLocked = Value; }
    bool HitTest() const { return FHitTest; }
    void SetHitTest(bool Value) { FHitTest = Value; }
    bool ZWrite() const { return FZWrite; }
    void SetZWrite(bool Value);
    bool DesignHide() const { return FDesignHide; }
    void SetDesignHide(bool Value);
    bool TwoSide() const { return FTwoSide; }
    void SetTwoSide(bool Value) { FTwoSide = Value; }
    float Opacity() const { return FOpacity; }
    // Kept within 0..1.
    void SetOpacity(float Value);
    bool CanFocused() const { return FCanFocused; }
    void SetCanFocused(bool Value) { FCanFocused = Value; }
    bool AutoCapture() const { return FAutoCapture; }
    void SetAutoCapture(bool Value) { FAutoCapture = Value; }
    bool IsMouseOver() const { return FIsMouseOver; }
    bool IsFocused() const { return FIsFocused; }
    bool IsDragOver() const { return FIsDragOver; }
    bool HoverMark() const { return FHoverMark; }
    void SetHoverMark(bool Value) { FHoverMark = Value; }
    bool Pressed() const { return FPressed; }
    bool DoubleClicked() const { return FDoubleClicked; }
    TdxDragMode DragMode() const { return FDragMode; }
    void SetDragMode(TdxDragMode Value) { FDragMode = Value; }
    bool DragDisableHighlight() const { return FDragDisableHighlight; }
    void SetDragDisableHighlight(bool Value) { FDragDisableHighlight = Value; }
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool Value) { FShowHint = Value; }
    const std::string& Hint() const { return FHint; }
    void SetHint(const std::string& Value) { FHint = Value; }
    bool ShowContextMenu() const { return FShowContextMenu; }
    void SetShowContextMenu(bool Value) { FShowContextMenu = Value; }
    // The context menu a right press opens (not owned; the object hears of its end).
    TPopupMenu* PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(TPopupMenu* Value);
    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor Value) { FCursor = Value; }
    bool ScaleHandles() const { return FScaleHandles; }
    void SetScaleHandles(bool Value) { FScaleHandles = Value; }
    bool RotateHandles() const { return FRotateHandles; }
    bool DesignInteractive() const { return FDesignInteractive; }
    void SetDesignInteractive(bool Value) { FDesignInteractive = Value; }
    bool Dynamic() const { return FDynamic; }
    void SetDynamic(bool Value);
    bool Collider() const { return FCollider; }
    void SetCollider(bool Value);
    bool ColliseTrack() const { return FColliseTrack; }
    void SetColliseTrack(bool Value) { FColliseTrack = Value; }
    TdxPhysicsHandle Body() const { return FBody; }

    // The scene's canvas; nullptr without a scene.
    TdxCanvas* Canvas() const;
    // Asks the scene for a frame unless hidden, being freed, or the scene runs in real time outside design.
    void Repaint();
    bool IsDesigning() const;

    // --- painting ---
    virtual void WalkTree();
    virtual void CollectLights();
    virtual void BeforePaint();
    virtual void AfterPaint() {}
    // Draws the object in its local coordinates (the canvas matrix is its absolute matrix).
    virtual void Render() {}
    virtual void RenderChildren();
    // Paints the object (BeforePaint, Render, AfterPaint, then its children) as if it stood at AMatrix with
    // the given size, without its OnPaint; its own matrix and size are put back afterwards, untouched by
    // setters. A proxy draws its source so.
    void PaintStandIn(const TdxMatrix& AMatrix, float AWidth, float AHeight, float ADepth);

    // --- alignment (visual_alignment.cpp) ---
    virtual void Realign();
    // Layers place themselves in their parent's layout by this; other objects never do.
    virtual TdxLayerAlign LayerAlign() const { return dxLayerNone; }
    // A layer frames the layers aligned inside it by its own box; other parents by the scene's pixels.
    virtual bool IsLayer() const { return false; }

    // --- picking and input (visual_input.cpp) ---
    // The nearest hit object of the subtree with that projection; Distance is lowered to its distance.
    TdxVisualObject* ObjectByPoint(uint8_t AProjection, float& Distance, float X, float Y);
    TdxVisualObject* ObjectByPointEx(const TvxPoint& Point, uint8_t AProjection, float& Distance,
                                     TdxVector& HitPoint);
    bool IsHitTestable() const;
    // RayPos and RayDir in local space; Intersection in scene space (W = 1).
    virtual bool RayCastIntersect(const TdxVector& RayPos, const TdxVector& RayDir, TdxVector& Intersection);
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y, const TdxVector& RayPos,
                           const TdxVector& RayDir);
    virtual void MouseMove(TShiftState Shift, float X, float Y, float DX, float DY, const TdxVector& RayPos,
                           const TdxVector& RayDir);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y, const TdxVector& RayPos,
                         const TdxVector& RayDir);
    virtual void MouseWheel(TShiftState Shift, int WheelDelta, bool& Handled);
    virtual void KeyDown(uint16_t& Key, char32_t& KeyChar, TShiftState Shift);
    virtual void KeyUp(uint16_t& Key, char32_t& KeyChar, TShiftState Shift);
    virtual void MouseEnter();
    virtual void MouseLeave();
    virtual void EnterFocus();
    virtual void KillFocus();
    virtual void Click();
    virtual void DblClick();
    virtual void ContextMenu(const TvxPoint& ScreenPos);
    virtual void DragEnter(const TdxDragObject& Data, const TdxPoint& Point);
    virtual void DragOver(const TdxDragObject& Data, const TdxPoint& Point, bool& Accept);
    virtual void DragDrop(const TdxDragObject& Data, const TdxPoint& Point);
    virtual void DragLeave();
    virtual void DragEnd();
    // The hint under the pointer (client pixels): true when the object filled Hint and CursorRect itself;
    // false: the scene shows Hint around the pointer.
    virtual bool ShowCustomHint(const TvxPoint& CursorPos, std::string& AHint, TvxRect& CursorRect) {
        (void)CursorPos, (void)AHint, (void)CursorRect;
        return false;
    }
    virtual void DesignSelect() {}
    virtual void DesignClick() {}
    // Visible objects of the subtree in tree order (the scene's tab order): 3D objects, and the 2D objects
    // of layers that host 2D scenes.
    virtual void AddVisibleToList(std::vector<TObject*>& AList);
    void SetFocus();
    void Capture();
    void ReleaseCapture();

    // --- physics (visual_input.cpp) ---
    void ProcessTick(float Time, float DeltaTime) override;
    virtual void DoCollision(TdxVisualObject* CollisionObject, const TdxVector& Point, const TdxVector& Normal);
    virtual void CreateBody();
    virtual void DestroyBody();
    virtual void CreateBodies();
    void RecreateBody();

protected:
    void DefineProperties(TFiler* Filer) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    virtual void RotateXChanged(TObject* Sender);
    virtual void RotateYChanged(TObject* Sender);
    virtual void RotateZChanged(TObject* Sender);
    // Realigns a visual parent.
    void ParentRealign();
    // Shapes with bodies of their own kind keep what the engine made.
    void SetBody(TdxPhysicsHandle Value) { FBody = Value; }
    // Placement of one child by the alignment passes (visual_alignment.cpp).
    struct TFreeBox {
        float Left, Top, Near, Right, Bottom, Far;
    };
    void AlignChild(TdxVisualObject* Child, TdxAlign Kind, TFreeBox& Box);
    // Places the screen-projected child layers that have a LayerAlign, in bands of the frame.
    void AlignLayers();
    // The pick ray of one point, made once per projection for a whole walk of the tree.
    struct TPickRays {
        TvxPoint Point;
        bool Made[2] = {false, false};
        TdxVector Pos[2], Dir[2];
    };
    TdxVisualObject* PickTree(TPickRays& Rays, uint8_t AProjection, float& Distance, TdxVector& HitPoint);

private:
    // Read for every object in each pass over the tree, so first, right after the tree's own fields: what a
    // recompute and a pick ask, then the matrices, then (protected) the extent a pick tests against.
    // The cached absolute matrix is current when it is not older than the object's placement nor than the
    // parent's current matrix; FCheckedAt is the clock when that last held, so a tree nothing moved in is
    // read without looking up the parents again.
    uint64_t FAbsoluteStamp = 0;
    uint64_t FCheckedAt = 0;
    bool FInverseCurrent = false;
    // While a proxy draws the object: its matrix is the stand-in's and counts as current.
    bool FStandingIn = false;
    // What a recompute asks before it tells the physics and the scene.
    bool FVisible = true, FLocked = false, FHitTest = true, FZWrite = true, FDesignHide = false, FTwoSide = false;
    bool FDynamic = false, FCollider = false, FColliseTrack = false;
    uint8_t FProjection = dxProjectionCamera;
    // On 16 bytes, so that no row the product loads or stores straddles a cache line.
    alignas(16) TdxMatrix FLocalMatrix = dxIdentityMatrix;
    alignas(16) TdxMatrix FAbsoluteMatrix = dxIdentityMatrix;
    alignas(16) TdxMatrix FInverseMatrix = dxIdentityMatrix;

protected:
    float FWidth = 1, FHeight = 1, FDepth = 1;
    float FLastWidth = 1, FLastHeight = 1, FLastDepth = 1;

private:
    // Axis: the component of Scale that a negative size flips in design mode (0 X, 1 Y, 2 Z).
    void SetSize(float& Field, float Value, int Axis);
    // One rotation angle changed: accumulate the difference into Quaternion.
    void RotateChanged(int AxisIndex, float Sign);
    void ReadQuaternion(const std::string& Text);
    std::string QuaternionText() const;
    // Brings FAbsoluteMatrix up to date with the clock at Now, ancestors first, where it was not checked at
    // Now yet (visual_object.cpp). Every path: stand-ins, stale ancestors, roots, physics bodies.
    void UpdateAbsolute(uint64_t Now);
    const TdxMatrix& AbsoluteMatrixRef() {
        const uint64_t now = dxPlacementClock();
        if (FCheckedAt != now) UpdateFromCurrentParent(now);
        return FAbsoluteMatrix;
    }
    // What a walk over a tree meets for nearly every object: the parent already current at Now, no stand-in
    // and no body to tell; made here in line, anything else goes to UpdateAbsolute.
    void UpdateFromCurrentParent(uint64_t Now) {
        const TdxVisualObject* parent = dxAsVisual(FParent);
        if (!parent || parent->FCheckedAt != Now || FStandingIn || FCollider) return UpdateAbsolute(Now);
        FCheckedAt = Now;
        if (FAbsoluteStamp >= FPlacementStamp && parent->FAbsoluteStamp <= FAbsoluteStamp) return;
        dxMatrixMultiplyTo(FLocalMatrix, parent->FAbsoluteMatrix, FAbsoluteMatrix);
        FAbsoluteStamp = Now;
        FInverseCurrent = false;
        if (FVisible && FScene && FScene->RepaintsChanges()) Repaint();
    }

    TdxPhysicsHandle FBody = nullptr;
    TdxPosition* FPosition;
    TdxPosition* FScale;
    TdxPosition* FRotateAngle;
    TdxPosition* FVelocity;
    TdxBounds* FMargins;
    TdxBounds* FPadding;
    TdxQuaternion FQuaternion = dxIdentityQuaternion;
    float FOpacity = 1;
    float FAbsoluteOpacity = 1;
    bool FOpacityDirty = true;
    TdxAlign FAlign = dxNone;
    bool FCanFocused = false, FAutoCapture = false, FIsMouseOver = false, FIsFocused = false, FIsDragOver = false;
    bool FHoverMark = false, FPressed = false, FDoubleClicked = false;
    TdxDragMode FDragMode = dxDragManual;
    bool FDragDisableHighlight = false, FShowHint = false, FShowContextMenu = true;
    TPopupMenu* FPopupMenu = nullptr;
    std::string FHint;
    TCursor FCursor = 0;
    bool FScaleHandles = true, FRotateHandles = true, FDesignInteractive = false;
    bool FRealigning = false;

public:
    // --- events ---
    TdxPaintEvent OnPaint, OnBeforePaint;
    TdxMouseEvent OnMouseDown, OnMouseUp;
    TdxMouseMoveEvent OnMouseMove;
    TdxMouseWheelEvent OnMouseWheel;
    TNotifyEvent OnClick, OnDblClick;
    TdxKeyEvent OnKeyDown, OnKeyUp;
    TdxDragEnterEvent OnDragEnter;
    TdxDragOverEvent OnDragOver;
    TdxDragDropEvent OnDragDrop;
    TdxDragLeaveEvent OnDragLeave;
    TNotifyEvent OnDragEnd;
    TdxCollisionEvent OnCollision;
};

// The placement and physics properties that shapes, grids, dummies and proxies publish (T's published block
// calls it; needs rtl/class_builder.h).
template <class T, class C>
void dxPublishPlacement(C& c) {
    c.Property("Align", &T::Align, &T::SetAlign);
    c.Property("Collider", &T::Collider, &T::SetCollider);
    c.Property("ColliseTrack", &T::ColliseTrack, &T::SetColliseTrack);
    c.Property("Dynamic", &T::Dynamic, &T::SetDynamic);
    c.Property("Velocity", &T::Velocity, [](T& o, TdxPosition* v) { o.Velocity()->Assign(v); });
    c.Property("Margins", &T::Margins, [](T& o, TdxBounds* v) { o.Margins()->Assign(v); });
    c.Property("Padding", &T::Padding, [](T& o, TdxBounds* v) { o.Padding()->Assign(v); });
}

} // namespace zf
