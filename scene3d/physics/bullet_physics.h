#pragma once
// TdxBulletPhysics: the 3D kit's physics engine on the Bullet library, an optional part of the build. Scene
// objects that are colliders or dynamic get a rigid body of their shape in one of two worlds (camera or screen
// projection); dynamic bodies fall under a fixed force, each Update steps one world, and the objects read
// their bodies' matrices back on their ticks. Built without Bullet the engine is not available: worlds and
// bodies stay empty, matrices read as the identity, and Update does nothing.
//
// Screen-projection bodies move only in the plane Z = 0 and turn only about Z (the body's linear factor is
// (1, 1, 0), its angular factor (0, 0, 1)). Collision queries ask Bullet for the contacts of one pair.

#include <vector>

#include "scene3d/core/physics.h"

namespace zf {

class TdxBulletPhysics : public TdxPhysics {
    ZF_CLASS(TdxBulletPhysics, TdxPhysics)
public:
    explicit TdxBulletPhysics(TObject* AScene = nullptr);
    // Frees the worlds this engine made, with every body still in them.
    ~TdxBulletPhysics() override;

    // True when the engine was built with Bullet (and not made unavailable by a derived class).
    bool Available() const { return FAvailable; }
    // Set by the first dynamic body, never cleared; worlds are stepped only while it is set.
    bool HasDynamicBodies() const { return FHasDynamicBodies; }
    // Every live body in creation order, and the bodies parked for removal by the next step.
    const std::vector<TdxPhysicsHandle>& Bodies() const { return FBodies; }
    const std::vector<TdxPhysicsHandle>& RemovalQueue() const { return FRemovalQueue; }

    TdxPhysicsHandle CreateWorld() override;
    void DestroyWorld(TdxPhysicsHandle AWorld) override;
    void Update(TdxPhysicsHandle AWorld, float ATimeStep) override;
    int CollideObject(TdxVisualObject* AObject, std::vector<TdxVisualObject*>& AList) override;
    int CollectCollisions(TdxVisualObject* AObject, std::vector<TdxVisualObject*>& AList) override;
    TdxVisualObject* GetObjectByBody(TdxPhysicsHandle ABody) override;
    TdxPhysicsHandle CreateBoxBody(TdxVisualObject* AObject, const TdxVector& ASize) override;
    TdxPhysicsHandle CreateSphereBody(TdxVisualObject* AObject, const TdxVector& ASize) override;
    TdxPhysicsHandle CreateConeBody(TdxVisualObject* AObject, const TdxVector& ASize) override;
    TdxPhysicsHandle CreateCylinderBody(TdxVisualObject* AObject, const TdxVector& ASize) override;
    void DestroyBody(TdxPhysicsHandle& ABody) override;
    void SetBodyMatrix(TdxPhysicsHandle ABody, const TdxMatrix& AMatrix) override;
    void GetBodyMatrix(TdxPhysicsHandle ABody, TdxMatrix& AMatrix) override;
    void AddImpulse(TdxVisualObject* AObject, const TdxVector& AVelocity) override;
    void Explosion(TdxPhysicsHandle AWorld, const TdxVector& ACenter, float ARadius, float AStrength) override;
    void NoOperation(float A, float B, float C) override;

    // The world of an object's projection, made on first use; nullptr when not available or for a
    // projection other than camera and screen.
    TdxPhysicsHandle GetWorld(TdxVisualObject* AObject);

    enum class TShapeKind { Box, Sphere, Cone, Cylinder };

protected:
    // AAvailable false: behaves as when built without Bullet.
    TdxBulletPhysics(TObject* AScene, bool AAvailable);

private:
    TdxPhysicsHandle CreateBody(TdxVisualObject* AObject, const TdxVector& ASize, TShapeKind AKind);
    void RemoveBody(TdxPhysicsHandle ABody);
    bool Parked(TdxPhysicsHandle ABody) const;
    // The bodies of AObject's world whose boxes overlap its body's box, appended to AFound.
    void FindOverlapping(TdxVisualObject* AObject, std::vector<TdxPhysicsHandle>& AFound);
    // Walks AFound as the collision query does; reports each touching pair to AObject when AReport is set.
    void WalkContacts(TdxVisualObject* AObject, const std::vector<TdxPhysicsHandle>& AFound, bool AReport);

    bool FAvailable = false;
    bool FHasDynamicBodies = false;
    std::vector<TdxPhysicsHandle> FRemovalQueue;
    std::vector<TdxPhysicsHandle> FBodies;
};

// Makes TdxBulletPhysics the engine scenes create.
void dxStartBulletPhysics();

} // namespace zf
