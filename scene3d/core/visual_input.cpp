// Visual objects under the mouse: picking by ray through the tree, the mouse, wheel, key, focus, hint and
// drag operations the scene calls on the object it found, and the physics body hooks.
#include <cmath>

#include "platform/lcl/menus.h"
#include "rtl/numbers.h"

#include "scene3d/core/camera.h"
#include "scene3d/core/canvas.h"
#include "scene3d/core/scene_interface.h"
#include "scene3d/core/visual_object.h"

namespace zf {

// --- picking ------------------------------------------------------------------------------------------

bool TdxVisualObject::IsHitTestable() const {
    // FHitTest has no say in the designer, so an object that lets the mouse through at run time
    // can still be picked there.
    if (IsDesigning()) return !FLocked && !FDesignHide;
    return FHitTest;
}

// Tests no shape: any ray counts as a hit at the object's own position. The ray comes in local
// space, but Intersection has to be an absolute point, since PickTree measures it against the
// camera's absolute position.
bool TdxVisualObject::RayCastIntersect(const TdxVector& RayPos, const TdxVector& RayDir, TdxVector& Intersection) {
    (void)RayPos;
    (void)RayDir;
    Intersection = AbsolutePosition();
    Intersection.W = 1;
    return true;
}

// Distance goes in as the farthest hit to accept and comes out as the distance of the object
// found. The caller must set it to a large value first, as PickTree refuses anything not nearer.
TdxVisualObject* TdxVisualObject::ObjectByPoint(uint8_t AProjection, float& Distance, float X, float Y) {
    TdxVector hit;
    return ObjectByPointEx({X, Y}, AProjection, Distance, hit);
}

TdxVisualObject* TdxVisualObject::ObjectByPointEx(const TvxPoint& Point, uint8_t AProjection, float& Distance,
                                                  TdxVector& HitPoint) {
    // One set of rays serves the whole walk, so the canvas works out the ray of a projection at
    // most once per pick.
    TPickRays rays;
    rays.Point = Point;
    return PickTree(rays, AProjection, Distance, HitPoint);
}

// Searches the children first and tests the object itself only if nothing below it was hit, even
// when it is nearer. All children share Distance, and each hit lowers it, so the last one found is
// the nearest. Starting from 1000, hits at 40, 60 and 25 give 40, a refusal and then 25. At equal
// distances the child later in FChildren wins, since it is asked first.
TdxVisualObject* TdxVisualObject::PickTree(TPickRays& Rays, uint8_t AProjection, float& Distance,
                                           TdxVector& HitPoint) {
    const bool designing = IsDesigning();
    // Outside the designer a hidden object takes its whole subtree out of the search.
    if (!FVisible && !designing) return nullptr;
    TdxVisualObject* result = nullptr;
    for (size_t i = FChildren.size(); i-- > 0;) {
        auto* child = dxAsVisual(FChildren[i]);
        if (!child) continue;
        if (!child->FVisible && !designing) continue;
        // A locked child is left out together with all its children; IsHitTestable alone would
        // refuse only the child itself.
        if (designing && (child->FLocked || FDesignHide)) continue;
        if (TdxVisualObject* found = child->PickTree(Rays, AProjection, Distance, HitPoint)) result = found;
    }
    if (result) return result;

    TdxCanvas* canvas = Canvas();
    // These tests come after the children, so an object that cannot be hit, or has another
    // projection, still lets its children be found. FProjection is an index into the ray arrays
    // below, hence the limit of 1.
    if (!canvas || !IsHitTestable() || FProjection != AProjection || FProjection > 1) return nullptr;
    if (!Rays.Made[FProjection]) {
        canvas->Pick(Rays.Point.X, Rays.Point.Y, FProjection, Rays.Pos[FProjection], Rays.Dir[FProjection]);
        Rays.Made[FProjection] = true;
    }
    const TdxVector& rayPos = Rays.Pos[FProjection];
    const TdxVector& rayDir = Rays.Dir[FProjection];
    // Into the object's space (one inverse for both): the point with its W, the direction without a move.
    const TdxMatrix inverse = InvertAbsoluteMatrix();
    TdxVector localPos = dxVectorTransform(rayPos, inverse);
    localPos.W = rayPos.W;
    // W = 0 keeps the translation out of the direction. Scale still changes its length, so it is
    // normalized: an object scaled by 2 would otherwise get a direction of length 0.5.
    const TdxVector localDir = dxVectorNormalize(dxVectorTransform({rayDir.X, rayDir.Y, rayDir.Z, 0}, inverse));
    TdxVector hit;
    if (!RayCastIntersect(localPos, localDir, hit)) return nullptr;
    // Measured between absolute points, not along the local ray, so that objects of different
    // scale can be compared. Without a camera the start of the ray stands in for it.
    float distance;
    if (FProjection == dxProjectionScreen)
        distance = dxVectorLength(dxVectorSubtract(hit, rayPos));
    else if (TdxCamera* camera = canvas->Camera())
        distance = dxVectorLength(dxVectorSubtract(hit, camera->AbsolutePosition()));
    else
        distance = dxVectorLength(dxVectorSubtract(hit, rayPos));
    // Distance and HitPoint are written only for an accepted hit; a refused one leaves the values
    // of the best hit so far.
    if (distance >= Distance) return nullptr;
    Distance = distance;
    HitPoint = hit;
    return this;
}

// --- mouse and keys -----------------------------------------------------------------------------------

void TdxVisualObject::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y, const TdxVector& RayPos,
                                const TdxVector& RayDir) {
    // When the scene takes up the drag, the press ends here: no focus, no OnMouseDown, no capture
    // and no FPressed.
    if (FDragMode == dxDragAutomatic && FScene && FScene->BeginDragObject(this)) return;
    // Focus moves before OnMouseDown, so the handler already sees the new focus.
    if (!IsDesigning() && FCanFocused && !FIsFocused && FScene && FScene->FocusedObject() != this) SetFocus();
    if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y, RayPos, RayDir);
    // With FShowContextMenu set, a right press stops after the menu step, also when no menu is
    // assigned, and captures nothing.
    if (Button == mbRight && FShowContextMenu) {
        const TdxPoint p = LocalToAbsolute({X, Y, 0});
        const TvxPoint pixel{std::trunc(p.X), std::trunc(p.Y)};
        ContextMenu(FScene ? FScene->SceneToScreen(pixel) : pixel);
        return;
    }
    if (FAutoCapture) Capture();
    // DblClick comes with the second press, not with its release. FDoubleClicked then keeps
    // MouseUp from adding a Click for the same press.
    if (Shift.Contains(ssDouble)) {
        DblClick();
        FDoubleClicked = true;
    } else if (Button == mbLeft) {
        FPressed = true;
    }
}

void TdxVisualObject::MouseMove(TShiftState Shift, float X, float Y, float DX, float DY, const TdxVector& RayPos,
                                const TdxVector& RayDir) {
    (void)DX;
    (void)DY;
    if (OnMouseMove) OnMouseMove(this, Shift, X, Y, RayPos, RayDir);
}

void TdxVisualObject::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y, const TdxVector& RayPos,
                              const TdxVector& RayDir) {
    // The capture is given up before Click, so a handler that captures the mouse for another
    // object does not lose it again here.
    if (FAutoCapture) ReleaseCapture();
    // A click needs a left press that began on this object and a release while the mouse is still
    // over it. Dragging off before letting go cancels it. Click comes before OnMouseUp.
    if (FPressed && !FDoubleClicked && FIsMouseOver) Click();
    FPressed = false;
    FDoubleClicked = false;
    if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y, RayPos, RayDir);
}

// The event gets the scene's mouse point, or zeros without a scene. Handled keeps the caller's
// value when there is no handler.
void TdxVisualObject::MouseWheel(TShiftState Shift, int WheelDelta, bool& Handled) {
    TdxPoint pos{};
    if (FScene) {
        const TvxPoint p = FScene->MousePoint();
        pos = {p.X, p.Y, 0};
    }
    if (OnMouseWheel) OnMouseWheel(this, Shift, WheelDelta, pos, Handled);
}

// Key and KeyChar are references, so what the handler changes reaches the caller.
void TdxVisualObject::KeyDown(uint16_t& Key, char32_t& KeyChar, TShiftState Shift) {
    if (OnKeyDown) OnKeyDown(Key, KeyChar, Shift);
}

void TdxVisualObject::KeyUp(uint16_t& Key, char32_t& KeyChar, TShiftState Shift) {
    if (OnKeyUp) OnKeyUp(Key, KeyChar, Shift);
}

// The flag is set before the trigger and the repaint, so whatever reads it from there sees the new
// state. The focus and drag pairs below do the same.
void TdxVisualObject::MouseEnter() {
    FIsMouseOver = true;
    StartTriggerAnimation(this, "IsMouseOver");
    Repaint();
}

void TdxVisualObject::MouseLeave() {
    FIsMouseOver = false;
    StartTriggerAnimation(this, "IsMouseOver");
    Repaint();
}

void TdxVisualObject::EnterFocus() {
    FIsFocused = true;
    Repaint();
    StartTriggerAnimation(this, "IsFocused");
}

void TdxVisualObject::KillFocus() {
    FIsFocused = false;
    Repaint();
    StartTriggerAnimation(this, "IsFocused");
}

void TdxVisualObject::Click() {
    if (OnClick) OnClick(this);
}

void TdxVisualObject::DblClick() {
    if (OnDblClick) OnDblClick(this);
}

void TdxVisualObject::ContextMenu(const TvxPoint& ScreenPos) {
    if (!FPopupMenu) return;
    // Set before the menu opens, so that its handlers can tell which object it was opened for.
    FPopupMenu->SetPopupComponent(this);
    FPopupMenu->Popup(int(Round(ScreenPos.X)), int(Round(ScreenPos.Y)));
}

// The menu is not owned. The free notification makes Notification clear the pointer when the menu
// is destroyed first; the old menu's is withdrawn, as this object no longer refers to it.
void TdxVisualObject::SetPopupMenu(TPopupMenu* Value) {
    if (FPopupMenu == Value) return;
    if (FPopupMenu) FPopupMenu->RemoveFreeNotification(this);
    FPopupMenu = Value;
    if (Value) Value->FreeNotification(this);
}

void TdxVisualObject::Notification(TComponent* AComponent, TOperation Operation) {
    TdxObject::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FPopupMenu) FPopupMenu = nullptr;
}

// Only asks the scene for the focus; FIsFocused itself changes in EnterFocus and KillFocus.
void TdxVisualObject::SetFocus() {
    if (!FCanFocused || FIsFocused || !FScene || FScene->FocusedObject() == this) return;
    FScene->SetFocusedObject(this);
}

void TdxVisualObject::Capture() {
    if (FScene) FScene->SetCaptured(this);
}

void TdxVisualObject::ReleaseCapture() {
    // Gives up only its own capture, never one that another object has taken since.
    if (FScene && FScene->Captured() == this) FScene->SetCaptured(nullptr);
}

// Puts a parent ahead of its children. A hidden object leaves out its whole subtree, even children
// that are visible themselves.
void TdxVisualObject::AddVisibleToList(std::vector<TObject*>& AList) {
    if (!FVisible) return;
    AList.push_back(this);
    for (TdxObject* child : FChildren)
        if (auto* visual = dxAsVisual(child)) visual->AddVisibleToList(AList);
}

// --- drag and drop ------------------------------------------------------------------------------------

void TdxVisualObject::DragEnter(const TdxDragObject& Data, const TdxPoint& Point) {
    FIsDragOver = true;
    Repaint();
    StartTriggerAnimation(this, "IsDragOver");
    if (OnDragEnter) OnDragEnter(this, Data, Point);
}

void TdxVisualObject::DragOver(const TdxDragObject& Data, const TdxPoint& Point, bool& Accept) {
    if (OnDragOver) OnDragOver(this, Data, Point, Accept);
}

void TdxVisualObject::DragDrop(const TdxDragObject& Data, const TdxPoint& Point) {
    // A drop clears the hover state itself and does not rely on a DragLeave after it.
    FIsDragOver = false;
    Repaint();
    StartTriggerAnimation(this, "IsDragOver");
    if (OnDragDrop) OnDragDrop(this, Data, Point);
}

void TdxVisualObject::DragLeave() {
    FIsDragOver = false;
    Repaint();
    StartTriggerAnimation(this, "IsDragOver");
    if (OnDragLeave) OnDragLeave(this);
}

void TdxVisualObject::DragEnd() {
    // The press that began an automatic drag ended early in MouseDown, so the release is made up
    // here: the capture is dropped, the press flags are cleared and OnMouseUp runs before
    // OnDragEnd.
    if (FDragMode == dxDragAutomatic)
        MouseUp(mbLeft, TShiftState{ssLeft}, 65535, 65535, {65535, 65535, 0, 1}, {1, 0, 0, 1});
    if (OnDragEnd) OnDragEnd(this);
}

// --- physics ------------------------------------------------------------------------------------------

void TdxVisualObject::SetDynamic(bool Value) {
    if (FDynamic == Value) return;
    FDynamic = Value;
    RecreateBody();
}

void TdxVisualObject::SetCollider(bool Value) {
    if (FCollider == Value) return;
    FCollider = Value;
    RecreateBody();
}

// Both flags are read only when a body is made, so a change means a new body. The designer has
// none.
void TdxVisualObject::RecreateBody() {
    if (!FScene || FScene->IsDesigning() || FScene->InvisibleAtRuntime()) return;
    DestroyBody();
    CreateBody();
}

// Overwrites FBody, so an old body has to be destroyed first, as RecreateBody does. The physics
// world is made on first need and read again afterwards, since there may still be none. The box
// gets the size the object has at this moment.
void TdxVisualObject::CreateBody() {
    if (!FScene || FScene->InvisibleAtRuntime()) return;
    if (!FScene->Physics()) FScene->CreatePhysics();
    TdxPhysics* physics = FScene->Physics();
    if ((FCollider || FDynamic) && physics) FBody = physics->CreateBoxBody(this, {FWidth, FHeight, FDepth, 1});
}

void TdxVisualObject::DestroyBody() {
    if (FBody && FScene && FScene->Physics() && !FScene->InvisibleAtRuntime()) FScene->Physics()->DestroyBody(FBody);
    // Cleared in every case, so the handle is not used again when the scene or its physics is
    // gone.
    FBody = nullptr;
}

void TdxVisualObject::CreateBodies() {
    CreateBody();
    for (TdxObject* child : FChildren)
        if (auto* visual = dxAsVisual(child)) visual->CreateBodies();
}

void TdxVisualObject::DoCollision(TdxVisualObject* CollisionObject, const TdxVector& Point, const TdxVector& Normal) {
    if (OnCollision) OnCollision(this, CollisionObject, Point, Normal);
}

// The order matters: the body's pose is taken over first, then the velocity moves the object, and
// collisions are looked for last, at the place reached in this tick.
void TdxVisualObject::ProcessTick(float Time, float DeltaTime) {
    TdxObject::ProcessTick(Time, DeltaTime);
    if (!FScene || FScene->InvisibleAtRuntime()) return;
    TdxPhysics* physics = FScene->Physics();
    if (FDynamic && FBody && physics) {
        TdxMatrix m = dxIdentityMatrix;
        physics->GetBodyMatrix(FBody, m);
        FLocalMatrix = m;
        TdxMatrix rotation = dxIdentityMatrix;
        // The first three rows are the axes and the fourth is the position. W = 0 makes each axis
        // turn without being moved.
        for (int i = 0; i < 3; ++i) {
            TdxVector row = m.M[i];
            row.W = 0;
            rotation.M[i] = AbsoluteToLocalVector(row);
        }
        FQuaternion = dxQuaternionFromMatrix(rotation);
        TdxVector position = m.M[3];
        position.W = 0;
        // Written without a change event, so the absolute matrix has to be recalculated by hand
        // below.
        FPosition->SetPointNoChange(dxPointFromVector(AbsoluteToLocalVector(position)));
        RecalcAbsolute();
    }
    if (!FVelocity->Empty()) {
        // The velocity runs along the object's own axes and is per unit of time. Without rotation
        // or scale, 10 along X and a DeltaTime of 0.05 move it by 0.5. SetPoint reports the
        // change, unlike the physics step above.
        const TdxVector step = dxVectorScale(LocalToAbsoluteVector(dxVectorFromPoint(FVelocity->Point(), 0)), DeltaTime);
        const TdxPoint p = FPosition->Point();
        FPosition->SetPoint({p.X + step.X, p.Y + step.Y, p.Z + step.Z});
    }
    if (FColliseTrack && FBody && physics) {
        GetAbsoluteMatrix();
        std::vector<TdxVisualObject*> touching;
        physics->CollideObject(this, touching);
    }
}

} // namespace zf
