#pragma once
// TdxPhysics: the abstract physics engine a scene owns at most one of, made from DefaultPhysicsClass. Visible
// objects ask it for rigid bodies, send it their matrices and read the simulated ones back. Bodies and worlds
// are the engine's opaque handles.

#include <vector>

#include "rtl/persistent.h"
#include "scene3d/core/maths.h"

namespace zf {

class IdxScene;
class TdxVisualObject;

using TdxPhysicsHandle = void*;

class TdxPhysics : public TPersistent {
    ZF_CLASS(TdxPhysics, TPersistent)
public:
    using TCreateArg = TObject*;
    // AScene: the owning scene as an object (it implements IdxScene).
    explicit TdxPhysics(TObject* AScene = nullptr);

    IdxScene* Scene() const { return FScene; }
    // The worlds of camera-projected and of screen-projected objects; nullptr until made.
    TdxPhysicsHandle CameraWorld = nullptr;
    TdxPhysicsHandle ScreenWorld = nullptr;

    virtual TdxPhysicsHandle CreateWorld() = 0;
    virtual void DestroyWorld(TdxPhysicsHandle AWorld) = 0;
    virtual void Update(TdxPhysicsHandle AWorld, float ATimeStep) = 0;
    virtual int CollideObject(TdxVisualObject* AObject, std::vector<TdxVisualObject*>& AList) = 0;
    virtual int CollectCollisions(TdxVisualObject* AObject, std::vector<TdxVisualObject*>& AList) = 0;
    virtual TdxVisualObject* GetObjectByBody(TdxPhysicsHandle ABody) = 0;
    virtual TdxPhysicsHandle CreateBoxBody(TdxVisualObject* AObject, const TdxVector& ASize) = 0;
    virtual TdxPhysicsHandle CreateSphereBody(TdxVisualObject* AObject, const TdxVector& ASize) = 0;
    virtual TdxPhysicsHandle CreateConeBody(TdxVisualObject* AObject, const TdxVector& ASize) = 0;
    virtual TdxPhysicsHandle CreateCylinderBody(TdxVisualObject* AObject, const TdxVector& ASize) = 0;
    virtual void DestroyBody(TdxPhysicsHandle& ABody) = 0;
    virtual void SetBodyMatrix(TdxPhysicsHandle ABody, const TdxMatrix& AMatrix) = 0;
    virtual void GetBodyMatrix(TdxPhysicsHandle ABody, TdxMatrix& AMatrix) = 0;
    virtual void AddImpulse(TdxVisualObject* AObject, const TdxVector& AVelocity) = 0;
    virtual void Explosion(TdxPhysicsHandle AWorld, const TdxVector& ACenter, float ARadius, float AStrength) = 0;
    virtual void NoOperation(float A, float B, float C) = 0;

private:
    IdxScene* FScene;
};

// The engine class scenes make; nullptr (no engine): bodies stay empty and nothing is simulated.
extern TClass DefaultPhysicsClass;

} // namespace zf
