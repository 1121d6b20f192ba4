#include "scene3d/physics/bullet_physics.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "scene3d/core/visual_object.h"

#if ZF_WITH_BULLET
#include <btBulletDynamicsCommon.h>
#endif

namespace zf {

namespace {

// Far outside both worlds: where a body waits between DestroyBody and its removal.
constexpr float kParkedAt = 16777215;
// Forces of the dynamic bodies (mass 1, so also their accelerations): screen bodies fall down the screen,
// camera bodies along -Z.
constexpr TdxVector kScreenForce{0, 49, 0, 0};
constexpr TdxVector kCameraForce{0, 0, -8.9f, 0};

using TBodyVisitor = std::function<void(TdxPhysicsHandle)>;

#if ZF_WITH_BULLET

constexpr bool kBuiltIn = true;

struct TWorld {
    explicit TWorld(bool AScreen) : Screen(AScreen) {
        // The fixed forces above stand in for gravity.
        World.setGravity(btVector3(0, 0, 0));
        World.getSolverInfo().m_numIterations = 8;
    }
    bool Screen;
    btDefaultCollisionConfiguration Config;
    btCollisionDispatcher Dispatcher{&Config};
    btDbvtBroadphase Broadphase;
    btSequentialImpulseConstraintSolver Solver;
    btDiscreteDynamicsWorld World{&Dispatcher, &Broadphase, &Solver, &Config};
};

struct TBody {
    // nullptr once the world was destroyed (the body then only keeps its matrix).
    TWorld* World = nullptr;
    // nullptr once parked: the object may be gone.
    TdxVisualObject* Object = nullptr;
    std::unique_ptr<btCollisionShape> Shape;
    std::unique_ptr<btRigidBody> Rigid;
    // Bullet takes rigid transforms: the lengths of the object's axes are kept here, scale the shape and are
    // put back on reading.
    float Scale[3] = {1, 1, 1};
    btVector3 ShapeScaling{1, 1, 1};
};

TBody* BodyOf(TdxPhysicsHandle AHandle) {
    return static_cast<TBody*>(AHandle);
}

btVector3 ToBt(const TdxVector& V) {
    return btVector3(V.X, V.Y, V.Z);
}

TdxVector FromBt(const btVector3& V, float W) {
    return {float(V.x()), float(V.y()), float(V.z()), W};
}

// The matrices have the axes in rows 0 to 2 and the translation in row 3, which is OpenGL's column order.
void WriteMatrix(TBody* ABody, const TdxMatrix& AMatrix) {
    TdxMatrix m = AMatrix;
    for (int i = 0; i < 3; ++i) {
        const float length = std::sqrt(m.M[i].X * m.M[i].X + m.M[i].Y * m.M[i].Y + m.M[i].Z * m.M[i].Z);
        ABody->Scale[i] = length > 1e-12f ? length : 1;
        m.M[i].X /= ABody->Scale[i], m.M[i].Y /= ABody->Scale[i], m.M[i].Z /= ABody->Scale[i];
        m.M[i].W = 0;
    }
    m.M[3].W = 1;
    const btVector3 scaling = ABody->ShapeScaling * btVector3(ABody->Scale[0], ABody->Scale[1], ABody->Scale[2]);
    if (scaling != ABody->Shape->getLocalScaling()) ABody->Shape->setLocalScaling(scaling);
    btTransform t;
    t.setFromOpenGLMatrix(&m.M[0].X);
    ABody->Rigid->setWorldTransform(t);
    ABody->Rigid->activate(true);
    if (ABody->World) ABody->World->World.updateSingleAabb(ABody->Rigid.get());
}

TdxMatrix ReadMatrix(TBody* ABody) {
    TdxMatrix m = dxIdentityMatrix;
    ABody->Rigid->getWorldTransform().getOpenGLMatrix(&m.M[0].X);
    for (int i = 0; i < 3; ++i) m.M[i].X *= ABody->Scale[i], m.M[i].Y *= ABody->Scale[i], m.M[i].Z *= ABody->Scale[i];
    return m;
}

// The force callback, before each internal step of a world: dynamic bodies get their fixed force, and screen
// bodies are held in the plane Z = 0.
void ApplyForces(btDynamicsWorld* AWorld, btScalar) {
    auto* world = static_cast<TWorld*>(AWorld->getWorldUserInfo());
    btAlignedObjectArray<btRigidBody*>& bodies = world->World.getNonStaticRigidBodies();
    for (int i = 0; i < bodies.size(); ++i) {
        btRigidBody* rigid = bodies[i];
        auto* body = static_cast<TBody*>(rigid->getUserPointer());
        if (!body || !body->Object || rigid->getInvMass() == 0) continue;
        rigid->clearForces();
        if (world->Screen) {
            btTransform t = rigid->getWorldTransform();
            t.getOrigin().setZ(0);
            rigid->setWorldTransform(t);
            rigid->applyCentralForce(ToBt(kScreenForce));
        } else {
            rigid->applyCentralForce(ToBt(kCameraForce));
        }
    }
}

void* NewWorld(bool AScreen) {
    auto* world = new TWorld(AScreen);
    world->World.setInternalTickCallback(ApplyForces, world, true);
    return world;
}

void FreeWorld(void* AWorld) {
    delete static_cast<TWorld*>(AWorld);
}

void StepWorld(void* AWorld, float ATimeStep) {
    // One step of exactly the given time (no fixed sub-steps).
    static_cast<TWorld*>(AWorld)->World.stepSimulation(ATimeStep, 0);
}

TdxPhysicsHandle NewBody(void* AWorld, TdxVisualObject* AObject, TdxBulletPhysics::TShapeKind AKind,
                         const TdxVector& ASize, float AMass) {
    auto body = std::make_unique<TBody>();
    body->World = static_cast<TWorld*>(AWorld);
    body->Object = AObject;
    switch (AKind) {
    case TdxBulletPhysics::TShapeKind::Box:
        body->Shape = std::make_unique<btBoxShape>(btVector3(ASize.X / 2, ASize.Y / 2, ASize.Z / 2));
        break;
    case TdxBulletPhysics::TShapeKind::Sphere: {
        // An ellipsoid: a unit sphere scaled by the three radii.
        const btVector3 centre(0, 0, 0);
        const btScalar radius = 1;
        body->Shape = std::make_unique<btMultiSphereShape>(&centre, &radius, 1);
        body->ShapeScaling = btVector3(ASize.X / 2, ASize.Y / 2, ASize.Z / 2);
        body->Shape->setLocalScaling(body->ShapeScaling);
        break;
    }
    case TdxBulletPhysics::TShapeKind::Cone:
        body->Shape = std::make_unique<btConeShapeZ>(ASize.X / 2, ASize.Z);
        break;
    case TdxBulletPhysics::TShapeKind::Cylinder:
        body->Shape = std::make_unique<btCylinderShapeZ>(btVector3(ASize.X / 2, ASize.X / 2, ASize.Z / 2));
        break;
    }
    // The mass matrix: the inertia about X, Y and Z is mass x depth, mass x height and mass x 10.
    const btVector3 inertia(AMass * ASize.Z, AMass * ASize.Y, AMass * 10);
    btRigidBody::btRigidBodyConstructionInfo info(AMass, nullptr, body->Shape.get(), inertia);
    body->Rigid = std::make_unique<btRigidBody>(info);
    body->Rigid->setUserPointer(body.get());
    body->World->World.addRigidBody(body->Rigid.get());
    return body.release();
}

void MakeDynamic(TdxPhysicsHandle ABody, bool AScreen) {
    btRigidBody* rigid = BodyOf(ABody)->Rigid.get();
    // Bullet compares speeds where the thresholds were given as squared speeds.
    if (AScreen) {
        rigid->setSleepingThresholds(1.0f, 1.0f);
        // In place of an up-vector joint with the pin (0, 0, 1): no motion along Z, turns only about Z.
        rigid->setLinearFactor(btVector3(1, 1, 0));
        rigid->setAngularFactor(btVector3(0, 0, 1));
    } else {
        rigid->setSleepingThresholds(std::sqrt(0.05f), std::sqrt(0.05f));
    }
}

void FreeBody(TdxPhysicsHandle ABody) {
    TBody* body = BodyOf(ABody);
    if (body->World) body->World->World.removeRigidBody(body->Rigid.get());
    delete body;
}

// Takes the body out of its world (which is about to go); the body keeps its matrix.
void DetachBody(TdxPhysicsHandle ABody) {
    TBody* body = BodyOf(ABody);
    if (body->World) body->World->World.removeRigidBody(body->Rigid.get());
    body->World = nullptr;
}

void* WorldOf(TdxPhysicsHandle ABody) {
    return BodyOf(ABody)->World;
}

TdxVisualObject* ObjectOf(TdxPhysicsHandle ABody) {
    return BodyOf(ABody)->Object;
}

void ParkBody(TdxPhysicsHandle ABody) {
    TBody* body = BodyOf(ABody);
    TdxMatrix m = dxIdentityMatrix;
    m.M[3] = {kParkedAt, kParkedAt, kParkedAt, 1};
    WriteMatrix(body, m);
    body->Object = nullptr;
}

void ForEachInBox(void* AWorld, const TdxVector& AMin, const TdxVector& AMax, const TBodyVisitor& AVisit) {
    // The broadphase keeps its boxes grown ahead of the motion: each candidate's own box is tested again.
    struct TCallback : btBroadphaseAabbCallback {
        const TBodyVisitor* Visit;
        btVector3 Min, Max;
        bool process(const btBroadphaseProxy* AProxy) override {
            auto* object = static_cast<btCollisionObject*>(AProxy->m_clientObject);
            auto* body = static_cast<TBody*>(object->getUserPointer());
            if (!body) return true;
            btVector3 min, max;
            body->Rigid->getAabb(min, max);
            if (TestAabbAgainstAabb2(min, max, Min, Max)) (*Visit)(body);
            return true;
        }
    } callback;
    callback.Visit = &AVisit;
    callback.Min = ToBt(AMin);
    callback.Max = ToBt(AMax);
    static_cast<TWorld*>(AWorld)->Broadphase.aabbTest(callback.Min, callback.Max, callback);
}

void BodyBox(TdxPhysicsHandle ABody, TdxVector& AMin, TdxVector& AMax) {
    btVector3 min, max;
    BodyOf(ABody)->Rigid->getAabb(min, max);
    AMin = FromBt(min, 1);
    AMax = FromBt(max, 1);
}

// The first contact of two bodies that touch or overlap: a point on B's surface and the normal pointing from
// B towards A.
bool FirstContact(TdxPhysicsHandle A, TdxPhysicsHandle B, TdxVector& APoint, TdxVector& ANormal) {
    TBody* a = BodyOf(A);
    TBody* b = BodyOf(B);
    if (!a->World || b->World != a->World) return false;
    struct TCallback : btCollisionWorld::ContactResultCallback {
        const btCollisionObject* Self = nullptr;
        bool Found = false;
        btVector3 Point, Normal;
        btScalar addSingleResult(btManifoldPoint& ACp, const btCollisionObjectWrapper* AWrap0, int, int,
                                 const btCollisionObjectWrapper*, int, int) override {
            if (Found) return 0;
            Found = true;
            // The normal points from the second object of the point towards the first.
            if (AWrap0->getCollisionObject() == Self) {
                Point = ACp.getPositionWorldOnB();
                Normal = ACp.m_normalWorldOnB;
            } else {
                Point = ACp.getPositionWorldOnA();
                Normal = -ACp.m_normalWorldOnB;
            }
            return 0;
        }
    } callback;
    callback.Self = a->Rigid.get();
    a->World->World.contactPairTest(a->Rigid.get(), b->Rigid.get(), callback);
    if (!callback.Found) return false;
    APoint = FromBt(callback.Point, 1);
    ANormal = FromBt(callback.Normal, 1);
    return true;
}

// A velocity change of the point APoint of the body.
void Impulse(TdxPhysicsHandle ABody, const TdxVector& AVelocity, const TdxVector& APoint) {
    btRigidBody* rigid = BodyOf(ABody)->Rigid.get();
    if (rigid->getInvMass() == 0) return;
    rigid->activate(true);
    rigid->applyImpulse(ToBt(AVelocity) / rigid->getInvMass(), ToBt(APoint) - rigid->getCenterOfMassPosition());
}

void SetMatrix(TdxPhysicsHandle ABody, const TdxMatrix& AMatrix) {
    WriteMatrix(BodyOf(ABody), AMatrix);
}

TdxMatrix GetMatrix(TdxPhysicsHandle ABody) {
    return ReadMatrix(BodyOf(ABody));
}

#else // Built without Bullet: the engine is never available and nothing below is reached.

constexpr bool kBuiltIn = false;

void* NewWorld(bool) {
    return nullptr;
}
void FreeWorld(void*) {}
void StepWorld(void*, float) {}
TdxPhysicsHandle NewBody(void*, TdxVisualObject*, TdxBulletPhysics::TShapeKind, const TdxVector&, float) {
    return nullptr;
}
void MakeDynamic(TdxPhysicsHandle, bool) {}
void FreeBody(TdxPhysicsHandle) {}
void DetachBody(TdxPhysicsHandle) {}
void* WorldOf(TdxPhysicsHandle) {
    return nullptr;
}
TdxVisualObject* ObjectOf(TdxPhysicsHandle) {
    return nullptr;
}
void ParkBody(TdxPhysicsHandle) {}
void ForEachInBox(void*, const TdxVector&, const TdxVector&, const TBodyVisitor&) {}
void BodyBox(TdxPhysicsHandle, TdxVector&, TdxVector&) {}
bool FirstContact(TdxPhysicsHandle, TdxPhysicsHandle, TdxVector&, TdxVector&) {
    return false;
}
void Impulse(TdxPhysicsHandle, const TdxVector&, const TdxVector&) {}
void SetMatrix(TdxPhysicsHandle, const TdxMatrix&) {}
TdxMatrix GetMatrix(TdxPhysicsHandle) {
    return dxIdentityMatrix;
}

#endif

// The bodies the collision queries find. Reused by every query, so a query allocates only when it finds more
// bodies than any before it; a query started from a collision handler of another gets a table of its own.
std::vector<TdxPhysicsHandle> FoundBodies;
std::vector<TdxPhysicsHandle> FoundCandidates;
int QueryDepth = 0;

bool Contains(const std::vector<TdxPhysicsHandle>& AList, TdxPhysicsHandle AHandle) {
    return std::find(AList.begin(), AList.end(), AHandle) != AList.end();
}

} // namespace

ZF_IMPLEMENT_CLASS(TdxBulletPhysics)

TdxBulletPhysics::TdxBulletPhysics(TObject* AScene) : TdxBulletPhysics(AScene, true) {}

TdxBulletPhysics::TdxBulletPhysics(TObject* AScene, bool AAvailable)
    : TdxPhysics(AScene), FAvailable(AAvailable && kBuiltIn) {}

TdxBulletPhysics::~TdxBulletPhysics() {
    for (TdxPhysicsHandle body : FBodies) FreeBody(body);
    FBodies.clear();
    FRemovalQueue.clear();
    if (CameraWorld) FreeWorld(CameraWorld);
    if (ScreenWorld) FreeWorld(ScreenWorld);
    CameraWorld = ScreenWorld = nullptr;
}

TdxPhysicsHandle TdxBulletPhysics::CreateWorld() {
    return FAvailable ? NewWorld(false) : nullptr;
}

void TdxBulletPhysics::DestroyWorld(TdxPhysicsHandle AWorld) {
    if (!FAvailable || !AWorld) return;
    // Parked bodies of the world go with it; bodies objects still hold stay, out of any world.
    for (size_t i = FRemovalQueue.size(); i-- > 0;)
        if (WorldOf(FRemovalQueue[i]) == AWorld) {
            const TdxPhysicsHandle body = FRemovalQueue[i];
            FRemovalQueue.erase(FRemovalQueue.begin() + ptrdiff_t(i));
            FBodies.erase(std::find(FBodies.begin(), FBodies.end(), body));
            FreeBody(body);
        }
    for (TdxPhysicsHandle body : FBodies)
        if (WorldOf(body) == AWorld) DetachBody(body);
    // The world's field would otherwise be stepped after the world is gone.
    if (CameraWorld == AWorld) CameraWorld = nullptr;
    if (ScreenWorld == AWorld) ScreenWorld = nullptr;
    FreeWorld(AWorld);
}

TdxPhysicsHandle TdxBulletPhysics::GetWorld(TdxVisualObject* AObject) {
    if (!FAvailable || !AObject) return nullptr;
    if (AObject->Projection() == dxProjectionScreen) {
        if (!ScreenWorld) ScreenWorld = NewWorld(true);
        return ScreenWorld;
    }
    if (AObject->Projection() == dxProjectionCamera) {
        if (!CameraWorld) CameraWorld = NewWorld(false);
        return CameraWorld;
    }
    return nullptr;
}

void TdxBulletPhysics::Update(TdxPhysicsHandle AWorld, float ATimeStep) {
    if (!FAvailable || !FHasDynamicBodies || !AWorld) return;
    StepWorld(AWorld, ATimeStep);
    for (size_t i = FRemovalQueue.size(); i-- > 0;) RemoveBody(FRemovalQueue[i]);
    FRemovalQueue.clear();
}

void TdxBulletPhysics::RemoveBody(TdxPhysicsHandle ABody) {
    const auto found = std::find(FBodies.begin(), FBodies.end(), ABody);
    if (found != FBodies.end()) FBodies.erase(found);
    FreeBody(ABody);
}

bool TdxBulletPhysics::Parked(TdxPhysicsHandle ABody) const {
    return !FRemovalQueue.empty() && Contains(FRemovalQueue, ABody);
}

TdxPhysicsHandle TdxBulletPhysics::CreateBody(TdxVisualObject* AObject, const TdxVector& ASize, TShapeKind AKind) {
    if (!FAvailable || !AObject) return nullptr;
    void* world = GetWorld(AObject);
    if (!world || AObject->Body()) return nullptr;
    const float mass = AObject->Dynamic() ? 1 : 0;
    TdxPhysicsHandle body = NewBody(world, AObject, AKind, ASize, mass);
    SetBodyMatrix(body, AObject->GetAbsoluteMatrix());
    if (AObject->Dynamic()) {
        FHasDynamicBodies = true;
        MakeDynamic(body, world == ScreenWorld);
    }
    FBodies.push_back(body);
    return body;
}

TdxPhysicsHandle TdxBulletPhysics::CreateBoxBody(TdxVisualObject* AObject, const TdxVector& ASize) {
    return CreateBody(AObject, ASize, TShapeKind::Box);
}

TdxPhysicsHandle TdxBulletPhysics::CreateSphereBody(TdxVisualObject* AObject, const TdxVector& ASize) {
    return CreateBody(AObject, ASize, TShapeKind::Sphere);
}

TdxPhysicsHandle TdxBulletPhysics::CreateConeBody(TdxVisualObject* AObject, const TdxVector& ASize) {
    return CreateBody(AObject, ASize, TShapeKind::Cone);
}

TdxPhysicsHandle TdxBulletPhysics::CreateCylinderBody(TdxVisualObject* AObject, const TdxVector& ASize) {
    return CreateBody(AObject, ASize, TShapeKind::Cylinder);
}

void TdxBulletPhysics::DestroyBody(TdxPhysicsHandle& ABody) {
    if (!ABody) return;
    if (!Contains(FRemovalQueue, ABody)) {
        // The object may be freed right after: the parked body no longer names it.
        if (FAvailable) ParkBody(ABody);
        FRemovalQueue.push_back(ABody);
    }
    ABody = nullptr;
}

void TdxBulletPhysics::SetBodyMatrix(TdxPhysicsHandle ABody, const TdxMatrix& AMatrix) {
    if (FAvailable && ABody) SetMatrix(ABody, AMatrix);
}

void TdxBulletPhysics::GetBodyMatrix(TdxPhysicsHandle ABody, TdxMatrix& AMatrix) {
    AMatrix = dxIdentityMatrix;
    if (FAvailable && ABody) AMatrix = GetMatrix(ABody);
}

TdxVisualObject* TdxBulletPhysics::GetObjectByBody(TdxPhysicsHandle ABody) {
    return FAvailable && ABody ? ObjectOf(ABody) : nullptr;
}

void TdxBulletPhysics::FindOverlapping(TdxVisualObject* AObject, std::vector<TdxPhysicsHandle>& AFound) {
    void* world = WorldOf(AObject->Body());
    if (!world) return;
    TdxVector min, max;
    BodyBox(AObject->Body(), min, max);
    ForEachInBox(world, min, max, [&AFound](TdxPhysicsHandle ABody) { AFound.push_back(ABody); });
}

void TdxBulletPhysics::WalkContacts(TdxVisualObject* AObject, const std::vector<TdxPhysicsHandle>& AFound,
                                    bool AReport) {
    for (size_t i = 0; i < AFound.size(); ++i) {
        const TdxPhysicsHandle other = AFound[i];
        if (other == AObject->Body() || Parked(other)) continue;
        TdxVisualObject* otherObject = GetObjectByBody(other);
        if (!otherObject || !otherObject->Visible()) continue;
        TdxVector point, normal;
        if (!FirstContact(AObject->Body(), other, point, normal)) continue;
        if (AReport) AObject->DoCollision(otherObject, point, normal);
        // A handler may have parked the object's own body.
        if (!AObject->Body()) return;
    }
}

int TdxBulletPhysics::CollideObject(TdxVisualObject* AObject, std::vector<TdxVisualObject*>& AList) {
    if (!FAvailable || !AObject || !AObject->Body() || !AObject->Visible()) return 0;
    if (std::find(AList.begin(), AList.end(), AObject) != AList.end() || Parked(AObject->Body())) return 0;
    std::vector<TdxPhysicsHandle> own;
    std::vector<TdxPhysicsHandle>& found = QueryDepth == 0 ? FoundBodies : own;
    found.clear();
    FindOverlapping(AObject, found);
    ++QueryDepth;
    WalkContacts(AObject, found, true);
    --QueryDepth;
    return 0;
}

int TdxBulletPhysics::CollectCollisions(TdxVisualObject* AObject, std::vector<TdxVisualObject*>& AList) {
    if (!FAvailable || !AObject || !AObject->Body() || !AObject->Visible()) return 0;
    if (std::find(AList.begin(), AList.end(), AObject) != AList.end()) return 0;
    FoundCandidates.clear();
    AList.push_back(AObject);
    if (Parked(AObject->Body())) return 0;
    FindOverlapping(AObject, FoundCandidates);
    WalkContacts(AObject, FoundCandidates, false);
    return 0;
}

void TdxBulletPhysics::AddImpulse(TdxVisualObject* AObject, const TdxVector& AVelocity) {
    if (!FAvailable || !AObject || !AObject->Body() || !AObject->Visible()) return;
    Impulse(AObject->Body(), AVelocity, AObject->AbsolutePosition());
}

void TdxBulletPhysics::Explosion(TdxPhysicsHandle AWorld, const TdxVector& ACenter, float ARadius, float AStrength) {
    if (!FAvailable || !AWorld) return;
    const TdxVector min{ACenter.X - ARadius, ACenter.Y - ARadius, ACenter.Z - ARadius, 1};
    const TdxVector max{ACenter.X + ARadius, ACenter.Y + ARadius, ACenter.Z + ARadius, 1};
    std::vector<TdxPhysicsHandle> hit;
    ForEachInBox(AWorld, min, max, [&hit](TdxPhysicsHandle ABody) { hit.push_back(ABody); });
    // The box selects the bodies; every one not at the centre is pushed away from it equally hard.
    for (TdxPhysicsHandle body : hit) {
        const TdxVector p = GetMatrix(body).M[3];
        const TdxVector d{p.X - ACenter.X, p.Y - ACenter.Y, p.Z - ACenter.Z, 0};
        if (std::fabs(d.X) <= 1e-10f && std::fabs(d.Y) <= 1e-10f && std::fabs(d.Z) <= 1e-10f) continue;
        Impulse(body, dxVectorScale(dxVectorNormalize(d), AStrength), p);
    }
}

void TdxBulletPhysics::NoOperation(float, float, float) {}

void dxStartBulletPhysics() {
    DefaultPhysicsClass = TdxBulletPhysics::StaticClass();
}

} // namespace zf
