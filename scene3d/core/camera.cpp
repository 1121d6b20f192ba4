/*
 * Gives cameras, lights and dummies their design figures and pick tests, and feeds enabled lights
 * to the canvas. Render draws around the local origin and does nothing outside design mode;
 * RayCastIntersect likewise reports no hit there. Lights and dummies share one box test, while a
 * camera uses a sphere. A camera also holds pointers to two objects it does not own, its target
 * and the design camera it replaced, and relies on free notifications to drop them in time.
 */
#include "scene3d/core/camera.h"

#include <cmath>

#include "scene3d/core/canvas.h"
#include "scene3d/core/scene_interface.h"

namespace zf {

namespace {

// Whether the design figure is drawn: only in design mode, and never for the scene's own design objects.
bool DrawsFigure(TdxVisualObject* object) {
    return object->IsDesigning() && object->Tag() != dxDesignObjectTag && object->Canvas();
}

// The material can be a local because TdxCanvas::SetMaterial assigns it to the canvas's own
// material and keeps no pointer to it.
void SetFigureColour(TdxCanvas* canvas, uint32_t colour) {
    TdxMaterial m;
    m.SetLighting(false);
    m.SetDiffuseColor(colour);
    canvas->SetMaterial(&m);
}

} // namespace

// --- TdxCamera ----------------------------------------------------------------------------------------

ZF_PUBLISHED(TdxCamera) {
    c.Property("HitTest", &TdxCamera::HitTest, &TdxCamera::SetHitTest).Default(false);
    c.Property("Target", &TdxCamera::Target, &TdxCamera::SetTarget);
}

TdxCamera::TdxCamera(TComponent* AOwner) : TdxVisualObject(AOwner) {
    SetHitTest(false);
    SetScaleHandles(false);
    // Ten units back along -Y, so that a new camera, looking along +Y, faces its parent's origin.
    Position()->SetPoint({0, -10, 0});
}

// Moves the free notification from the old target to the new one, so that Notification can clear
// FTarget before it dangles.
void TdxCamera::SetTarget(TdxVisualObject* Value) {
    if (FTarget == Value) return;
    if (FTarget) FTarget->RemoveFreeNotification(this);
    FTarget = Value;
    if (FTarget) FTarget->FreeNotification(this);
}

void TdxCamera::Notification(TComponent* AComponent, TOperation Operation) {
    TdxVisualObject::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FTarget) {
        FTarget = nullptr;
        // Without a target the view direction falls back to the camera's own +Y, so the change is
        // announced like a move.
        MatrixChanged(this);
    }
    // With FSaveCamera cleared, the next DesignClick saves the current design camera instead of
    // restoring a freed one.
    if (Operation == opRemove && AComponent == FSaveCamera) FSaveCamera = nullptr;
}

// Works as a toggle with FSaveCamera as its memory. If the scene shows through camera A, the first
// click saves A and installs this camera; the second puts A back and forgets it.
void TdxCamera::DesignClick() {
    if (!FScene) return;
    if (FSaveCamera) {
        FScene->SetDesignCamera(FSaveCamera);
        FSaveCamera->RemoveFreeNotification(this);
        FSaveCamera = nullptr;
    } else {
        FSaveCamera = FScene->DesignCamera();
        if (FSaveCamera) FSaveCamera->FreeNotification(this);
        FScene->SetDesignCamera(this);
    }
    FScene->RequestRepaint();
}

void TdxCamera::Render() {
    if (!DrawsFigure(this)) return;
    TdxCanvas* canvas = Canvas();
    canvas->SetRenderState(rsLightOff);
    SetFigureColour(canvas, 0xFF60A799);
    canvas->FillCube({0, 0, 0, 1}, {0.8f, 0.8f, 0.8f, 1}, 1);
    SetFigureColour(canvas, 0xFF9C60A7);
    // The box spans -0.2 to 1.2 along Y while the body ends at 0.4, so 0.8 of it sticks out on the
    // side the camera looks to.
    canvas->FillCube({0, 0.5f, 0, 1}, {0.3f, 1.4f, 0.3f, 1}, 1);
    canvas->DrawLine({0, 0, 0, 1}, {0, 1000, 0, 1}, 1);
    // Setting rsLightOff cleared rsLightOn, so it is set again for whatever is drawn next.
    canvas->SetRenderState(rsLightOn);
}

// The ray is in local coordinates and is tested against a sphere of radius 1 at the origin. A hit
// reports the camera's absolute position, not the point on the sphere.
bool TdxCamera::RayCastIntersect(const TdxVector& RayPos, const TdxVector& RayDir, TdxVector& Intersection) {
    if (!IsDesigning()) return false;
    if (!dxRayCastSphereTest(RayPos, RayDir, {0, 0, 0, 1}, 1)) return false;
    Intersection = AbsolutePosition();
    Intersection.W = 1;
    return true;
}

// --- TdxLight -----------------------------------------------------------------------------------------

ZF_PUBLISHED(TdxLight) {
    c.Property("HitTest", &TdxLight::HitTest, &TdxLight::SetHitTest).Default(false);
    c.Property("Enabled", &TdxLight::Enabled, &TdxLight::SetEnabled).Default(true);
    c.Property("LightType", &TdxLight::LightType, &TdxLight::SetLightType);
}

TdxLight::TdxLight(TComponent* AOwner) : TdxVisualObject(AOwner) {
    SetHitTest(false);
    SetScaleHandles(false);
}

void TdxLight::CollectLights() {
    // The inherited collection runs even for a disabled light; FEnabled decides only whether this
    // light itself is added.
    TdxVisualObject::CollectLights();
    if (FEnabled)
        if (TdxCanvas* canvas = Canvas()) canvas->AddLight(this);
}

void TdxLight::Render() {
    if (!IsDesigning() || !Canvas()) return;
    TdxCanvas* canvas = Canvas();
    canvas->SetRenderState(rsLightOff);
    SetFigureColour(canvas, 0xFFFFFFFF);
    canvas->FillCube({0, 0, 0, 1}, {0.8f, 0.8f, 0.8f, 1}, 1);
    const TdxVector origin{0, 0, 0, 1};
    switch (FLightType) {
    case dxLightDirectional:
        canvas->DrawLine(origin, {0, 5, 0, 1}, 1);
        break;
    case dxLightPoint:
        // Eighteen steps of 20 degrees, each drawing one line of length 2 in the XY plane and one
        // in the XZ plane.
        for (int a = 20; a <= 360; a += 20) {
            const float r = dxDegToRad(float(a));
            canvas->DrawLine(origin, {std::cos(r) * 2, std::sin(r) * 2, 0, 1}, 1);
            canvas->DrawLine(origin, {std::cos(r) * 2, 0, std::sin(r) * 2, 1}, 1);
        }
        break;
    case dxLightSpot:
        for (const TdxVector d : {TdxVector{0.2f, 1, -0.2f, 0}, TdxVector{0.2f, 1, 0.2f, 0},
                                  TdxVector{-0.2f, 1, 0.2f, 0}, TdxVector{-0.2f, 1, -0.2f, 0}}) {
            // Normalizing first gives each of the four lines length 5: (0.2, 1, -0.2) has length
            // about 1.039, so its line ends near (0.96, 4.81, -0.96).
            const TdxVector n = dxVectorNormalize(d);
            canvas->DrawLine(origin, {n.X * 5, n.Y * 5, n.Z * 5, 1}, 1);
        }
        break;
    }
    canvas->SetRenderState(rsLightOn);
}

bool TdxLight::RayCastIntersect(const TdxVector& RayPos, const TdxVector& RayDir, TdxVector& Intersection) {
    return IsDesigning() && dxDesignBoxIntersect(this, RayPos, RayDir, Intersection);
}

// --- TdxDummy -----------------------------------------------------------------------------------------

ZF_PUBLISHED(TdxDummy) {
    dxPublishPlacement<TdxDummy>(c);
    c.Property("HitTest", &TdxDummy::HitTest, &TdxDummy::SetHitTest).Default(false);
}

TdxDummy::TdxDummy(TComponent* AOwner) : TdxVisualObject(AOwner) {
    SetHitTest(false);
}

void TdxDummy::Render() {
    if (!DrawsFigure(this) || Locked()) return;
    TdxCanvas* canvas = Canvas();
    SetFigureColour(canvas, 0x8060A799);
    canvas->DrawCube({0, 0, 0, 1}, {Width(), Height(), Depth(), 1}, GetAbsoluteOpacity());
}

bool TdxDummy::RayCastIntersect(const TdxVector& RayPos, const TdxVector& RayDir, TdxVector& Intersection) {
    return IsDesigning() && dxDesignBoxIntersect(this, RayPos, RayDir, Intersection);
}

// Passes the object's own size with tolerance 0.501: for a width of 10 the face planes lie at 5
// from the centre, and points up to 5.01 still count.
bool dxDesignBoxIntersect(TdxVisualObject* AObject, const TdxVector& RayPos, const TdxVector& RayDir,
                          TdxVector& Intersection) {
    return dxBoxIntersect(AObject, {AObject->Width(), AObject->Height(), AObject->Depth(), 0}, 0.501f, RayPos, RayDir,
                          Intersection);
}

// Tests the planes through which the ray could enter, in local coordinates. The normal n points
// into the box, so n = +X stands for the plane at minus half the width. With width 10, a ray from
// (-20, 0, 0) along +X gives t = -(-20 + 5) / 1 = 15 and p = (-5, 0, 0).
bool dxBoxIntersect(TdxVisualObject* AObject, const TdxVector& ASize, float ATolerance, const TdxVector& RayPos,
                    const TdxVector& RayDir, TdxVector& Intersection) {
    const float extents[3] = {ASize.X, ASize.Y, ASize.Z};
    const float half[3] = {extents[0] * ATolerance, extents[1] * ATolerance, extents[2] * ATolerance};
    for (int face = 0; face < 6; ++face) {
        const int axis = face % 3;
        TdxVector n{0, 0, 0, 0};
        n.V(axis) = face < 3 ? 1.0f : -1.0f;
        const float along = dxVectorDotProduct(n, RayDir);
        // Skips planes the ray leaves through or runs parallel to, which also keeps the division
        // below from meeting zero.
        if (along <= 0) continue;
        const float t = -(dxVectorDotProduct(RayPos, n) + extents[axis] / 2) / along;
        const TdxVector p = dxVectorCombine(RayPos, RayDir, t);
        // The check covers the face's own axis too, where p lies at half the extent, so ATolerance
        // must not be below 0.5; a little more absorbs rounding.
        if (std::fabs(p.X) > half[0] || std::fabs(p.Y) > half[1] || std::fabs(p.Z) > half[2]) continue;
        // Drops planes at or behind the ray's origin. A ray that starts inside the box therefore
        // gets no hit, as its entry planes are all behind it.
        if (dxVectorDotProduct(dxVectorSubtract(p, RayPos), RayDir) <= 0) continue;
        Intersection = dxVectorFromPoint(AObject->LocalToAbsolute(dxPointFromVector(p)), 1);
        return true;
    }
    return false;
}

} // namespace zf
