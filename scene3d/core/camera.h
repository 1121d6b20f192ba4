#pragma once
// Objects without geometry of their own: TdxCamera (a point of view), TdxLight (a light source), TdxDummy
// (an invisible group node). They look along their local +Y with +Z up, take no hits at run time, and in the
// scene's design mode draw a small figure so that they can be seen and picked.

#include "scene3d/core/visual_object.h"

namespace zf {

enum TdxLightType { dxLightDirectional, dxLightPoint, dxLightSpot };
ZF_ENUM_NAMES(TdxLightType, "dxLightDirectional", "dxLightPoint", "dxLightSpot")

class TdxCamera : public TdxVisualObject {
    ZF_CLASS(TdxCamera, TdxVisualObject)
public:
    explicit TdxCamera(TComponent* AOwner = nullptr);

    // The object the camera looks at; nullptr: along its own +Y. The camera hears when the target is freed
    // (whoever owns it) and then looks along +Y again.
    TdxVisualObject* Target() const { return FTarget; }
    void SetTarget(TdxVisualObject* Value);

    void DesignClick() override;
    void Render() override;
    bool RayCastIntersect(const TdxVector& RayPos, const TdxVector& RayDir, TdxVector& Intersection) override;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TdxVisualObject* FTarget = nullptr;
    TdxCamera* FSaveCamera = nullptr;
};

class TdxLight : public TdxVisualObject {
    ZF_CLASS(TdxLight, TdxVisualObject)
public:
    explicit TdxLight(TComponent* AOwner = nullptr);

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value) { FEnabled = Value; }
    TdxLightType LightType() const { return FLightType; }
    void SetLightType(TdxLightType Value) { FLightType = Value; }

    // Adds an enabled light to the canvas's lights of the frame.
    void CollectLights() override;
    void Render() override;
    bool RayCastIntersect(const TdxVector& RayPos, const TdxVector& RayDir, TdxVector& Intersection) override;

private:
    bool FEnabled = true;
    TdxLightType FLightType = dxLightDirectional;
};

class TdxDummy : public TdxVisualObject {
    ZF_CLASS(TdxDummy, TdxVisualObject)
public:
    explicit TdxDummy(TComponent* AOwner = nullptr);

    void Render() override;
    bool RayCastIntersect(const TdxVector& RayPos, const TdxVector& RayDir, TdxVector& Intersection) override;
};

// The box test of lights and dummies in the designer: faces a hair (0.1 %) outside the extent.
bool dxDesignBoxIntersect(TdxVisualObject* AObject, const TdxVector& RayPos, const TdxVector& RayDir,
                          TdxVector& Intersection);
// The box test of shapes and layers: the first face of the box ASize (centred on the origin, faces in the
// order +X, +Y, +Z, -X, -Y, -Z) whose plane the ray meets ahead of its origin within ATolerance x ASize of
// the centre. Intersection in scene coordinates.
bool dxBoxIntersect(TdxVisualObject* AObject, const TdxVector& ASize, float ATolerance, const TdxVector& RayPos,
                    const TdxVector& RayDir, TdxVector& Intersection);

} // namespace zf
