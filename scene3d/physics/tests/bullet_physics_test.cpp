// The physics engine in a windowless scene: which way bodies fall and turn, that they come to rest on
// colliders, which contacts reach DoCollision, impulses and explosions, the parking of destroyed bodies, and
// the engine without its back end. Bullet's numbers are not checked, only directions, rest and contacts.
#include <gtest/gtest.h>

#include "scene3d/core/visual_object.h"
#include "scene3d/physics/bullet_physics.h"
#include "scene3d/shapes/shapes.h"
#include "test_scene.h"

namespace zf {
namespace {

// The test scene with an engine made from DefaultPhysicsClass, stepped as the scene control's real-time tick
// steps it: the roots tick (dynamic objects read their bodies, trackers ask for contacts), then each world.
class TPhysicsScene : public TdxTestScene {
public:
    ~TPhysicsScene() override {
        while (!Roots.empty()) Roots.back()->Free();
        FreeAndNil(Engine);
    }
    TdxPhysics* Physics() const override { return Engine; }
    void CreatePhysics() override {
        if (!Engine && DefaultPhysicsClass) Engine = As<TdxPhysics>(CreateInstance(DefaultPhysicsClass, this));
    }
    void Step(float ADelta = 1.0f / 60) {
        Time += ADelta;
        for (size_t i = 0; i < Roots.size(); ++i) Roots[i]->ProcessTick(Time, ADelta);
        if (!Engine) return;
        if (Engine->CameraWorld) Engine->Update(Engine->CameraWorld, ADelta);
        if (Engine->ScreenWorld) Engine->Update(Engine->ScreenWorld, ADelta);
    }
    void Steps(int ACount) {
        for (int i = 0; i < ACount; ++i) Step();
    }
    TdxBulletPhysics* Bullet() const { return dynamic_cast<TdxBulletPhysics*>(Engine); }

    TdxPhysics* Engine = nullptr;
    float Time = 0;
};

// The engine as it is when built without Bullet.
class TUnavailablePhysics : public TdxBulletPhysics {
    ZF_CLASS(TUnavailablePhysics, TdxBulletPhysics)
public:
    explicit TUnavailablePhysics(TObject* AScene = nullptr) : TdxBulletPhysics(AScene, false) {}
};
ZF_IMPLEMENT_CLASS(TUnavailablePhysics)

struct TContact {
    TdxVisualObject* Other;
    TdxVector Point, Normal;
};

class DxBulletPhysics : public ::testing::Test {
protected:
    void SetUp() override {
        FSaved = DefaultPhysicsClass;
        dxStartBulletPhysics();
    }
    void TearDown() override { DefaultPhysicsClass = FSaved; }

    template <class T = TdxVisualObject>
    T* Add(float X, float Y, float Z, float ASize = 1, uint8_t AProjection = dxProjectionCamera) {
        T* object = new T(&Scene);
        Scene.AddRoot(object);
        object->SetProjection(AProjection);
        object->SetWidth(ASize);
        object->SetHeight(ASize);
        object->SetDepth(ASize);
        object->Position()->SetPoint({X, Y, Z});
        return object;
    }
    // Records what the object is told of its contacts.
    std::vector<TContact>& Track(TdxVisualObject* AObject) {
        auto& contacts = FContacts.emplace_back(std::make_unique<std::vector<TContact>>());
        std::vector<TContact>* list = contacts.get();
        AObject->SetColliseTrack(true);
        AObject->OnCollision = [list](TObject*, TdxVisualObject* Other, const TdxVector& P, const TdxVector& N) {
            list->push_back({Other, P, N});
        };
        return *list;
    }

    TPhysicsScene Scene;

private:
    TClass FSaved = nullptr;
    std::vector<std::unique_ptr<std::vector<TContact>>> FContacts;
};

#if ZF_WITH_BULLET

TEST_F(DxBulletPhysics, ScreenBodiesFallDownTheScreenInTheirPlaneAndTurnOnlyAboutZ) {
    // A tilted ramp under a falling box: the contact pushes it every way, the box may only slide and spin in
    // the plane of the screen.
    auto* ramp = Add(100, 160, 0, 1, dxProjectionScreen);
    ramp->SetWidth(400), ramp->SetHeight(20), ramp->SetDepth(60);
    ramp->RotateAngle()->SetZ(25);
    ramp->RotateAngle()->SetX(35);
    ramp->SetCollider(true);
    auto* box = Add(60, 0, 0, 40, dxProjectionScreen);
    box->SetDynamic(true);
    ASSERT_NE(box->Body(), nullptr);
    ASSERT_NE(Scene.Engine->ScreenWorld, nullptr);
    EXPECT_EQ(Scene.Engine->CameraWorld, nullptr);

    // An object reads its body at its tick, before that tick's step: the first tick finds it unmoved.
    Scene.Step();
    float lastY = box->AbsolutePosition().Y;
    for (int i = 0; i < 20; ++i) {
        Scene.Step();
        const TdxVector p = box->AbsolutePosition();
        EXPECT_GT(p.Y, lastY) << "step " << i;
        EXPECT_NEAR(p.X, 60, 1e-3);
        EXPECT_NEAR(p.Z, 0, 1e-4);
        lastY = p.Y;
    }
    Scene.Steps(180);
    const TdxMatrix m = box->GetAbsoluteMatrix();
    EXPECT_NEAR(m.M[3].Z, 0, 1e-3);
    // The Z axis stays put and the X and Y axes stay in the screen's plane...
    EXPECT_NEAR(m.M[2].X, 0, 1e-3);
    EXPECT_NEAR(m.M[2].Y, 0, 1e-3);
    EXPECT_NEAR(m.M[2].Z, 1, 1e-3);
    EXPECT_NEAR(m.M[0].Z, 0, 1e-3);
    EXPECT_NEAR(m.M[1].Z, 0, 1e-3);
    // ...while the box did turn about Z on the ramp.
    EXPECT_GT(std::fabs(m.M[0].Y), 0.1f);
}

TEST_F(DxBulletPhysics, ScreenBodiesStartingOffThePlaneAreMovedIntoIt) {
    auto* box = Add(0, 0, 7, 10, dxProjectionScreen);
    box->SetDynamic(true);
    Scene.Steps(2);
    EXPECT_NEAR(box->AbsolutePosition().Z, 0, 1e-4);
}

TEST_F(DxBulletPhysics, CameraBodiesFallAlongMinusZAndComeToRestOnAFloor) {
    auto* floor = Add(0, 0, -5, 1);
    floor->SetWidth(20), floor->SetHeight(20);
    floor->SetCollider(true);
    // A scaled body keeps its scale through the simulation.
    auto* box = Add(1, 2, 0, 1);
    box->Scale()->SetPoint({2, 2, 2});
    box->SetDynamic(true);
    ASSERT_NE(box->Body(), nullptr);
    EXPECT_EQ(Scene.Engine->ScreenWorld, nullptr);
    auto& contacts = Track(box);

    Scene.Step();
    float lastZ = box->AbsolutePosition().Z;
    for (int i = 0; i < 20; ++i) {
        Scene.Step();
        const TdxVector p = box->AbsolutePosition();
        EXPECT_LT(p.Z, lastZ) << "step " << i;
        EXPECT_NEAR(p.X, 1, 1e-3);
        EXPECT_NEAR(p.Y, 2, 1e-3);
        lastZ = p.Z;
    }
    EXPECT_TRUE(contacts.empty());
    Scene.Steps(300);
    // At rest on the floor's top (Z -4.5): the box's half depth (scaled: 1) above it.
    const float rest = box->AbsolutePosition().Z;
    EXPECT_NEAR(rest, -3.5f, 0.1f);
    Scene.Steps(30);
    EXPECT_NEAR(box->AbsolutePosition().Z, rest, 1e-3);
    EXPECT_NEAR(dxVectorLength(box->AbsoluteRight()), 2, 1e-3);
    // Resting, it touches the floor at every tick, pushed up by it.
    contacts.clear();
    Scene.Steps(5);
    ASSERT_EQ(contacts.size(), 5u);
    for (const TContact& c : contacts) {
        EXPECT_EQ(c.Other, floor);
        EXPECT_GT(c.Normal.Z, 0.9f);
        EXPECT_NEAR(c.Point.Z, -4.5f, 0.1f);
        EXPECT_EQ(c.Point.W, 1);
        EXPECT_EQ(c.Normal.W, 1);
    }
}

TEST_F(DxBulletPhysics, ACollidersAloneNeverMovesAndNoStepRuns) {
    auto* wall = Add(3, 4, 5);
    wall->SetCollider(true);
    ASSERT_NE(wall->Body(), nullptr);
    auto* engine = Scene.Bullet();
    ASSERT_NE(engine, nullptr);
    const TdxMatrix before = wall->GetAbsoluteMatrix();
    TdxMatrix m;
    engine->GetBodyMatrix(wall->Body(), m);
    EXPECT_EQ(m.M[3], before.M[3]);

    // A body parked while no dynamic body exists waits: no step runs, so it is not removed.
    auto* gone = Add(0, 0, 0);
    gone->SetCollider(true);
    TdxPhysicsHandle parked = gone->Body();
    gone->Free();
    EXPECT_EQ(engine->RemovalQueue(), std::vector<TdxPhysicsHandle>{parked});
    Scene.Steps(10);
    EXPECT_FALSE(engine->HasDynamicBodies());
    EXPECT_EQ(engine->RemovalQueue().size(), 1u);
    EXPECT_EQ(engine->Bodies().size(), 2u);
    engine->GetBodyMatrix(wall->Body(), m);
    EXPECT_EQ(m, before);

    // The first dynamic body lets the steps run: the parked body goes, the wall still stands.
    auto* ball = Add(20, 20, 0);
    ball->SetDynamic(true);
    Scene.Steps(10);
    EXPECT_TRUE(engine->HasDynamicBodies());
    EXPECT_TRUE(engine->RemovalQueue().empty());
    EXPECT_EQ(engine->Bodies(), (std::vector<TdxPhysicsHandle>{wall->Body(), ball->Body()}));
    engine->GetBodyMatrix(wall->Body(), m);
    EXPECT_EQ(m, before);
    EXPECT_LT(ball->AbsolutePosition().Z, 0);
}

TEST_F(DxBulletPhysics, AColliderUnderAMovedParentTakesItsBodyAlongWhenItIsRead) {
    auto* group = Add(0, 0, 0);
    auto* wall = new TdxVisualObject(&Scene);
    wall->SetParent(group);
    wall->Position()->SetPoint({3, 4, 5});
    wall->SetCollider(true);
    ASSERT_NE(wall->Body(), nullptr);
    // The parent is read first, so that the collider alone is behind it.
    group->Position()->SetX(10);
    EXPECT_FLOAT_EQ(group->AbsolutePosition().X, 10);
    const TdxMatrix moved = wall->GetAbsoluteMatrix();
    EXPECT_FLOAT_EQ(moved(3, 0), 13);
    TdxMatrix m;
    Scene.Bullet()->GetBodyMatrix(wall->Body(), m);
    EXPECT_EQ(m.M[3], moved.M[3]);
}

TEST_F(DxBulletPhysics, ParkingTheSameBodyTwiceQueuesItOnce) {
    auto* box = Add(0, 0, 0);
    box->SetCollider(true);
    TdxPhysicsHandle first = box->Body(), second = box->Body();
    auto* engine = Scene.Bullet();
    engine->DestroyBody(first);
    engine->DestroyBody(second);
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(engine->RemovalQueue().size(), 1u);
    // A parked body names no object any more and stands far outside both worlds.
    EXPECT_EQ(engine->GetObjectByBody(engine->RemovalQueue()[0]), nullptr);
    TdxMatrix m;
    engine->GetBodyMatrix(engine->RemovalQueue()[0], m);
    EXPECT_GT(m.M[3].X, 1e6f);
}

TEST_F(DxBulletPhysics, TwoTouchingBoxesReportOneCollisionAStep) {
    auto* a = Add(0, 0, 0);
    auto* b = Add(0, 0.95f, 0);
    auto* far = Add(0, 50, 0);
    a->SetCollider(true);
    b->SetCollider(true);
    far->SetDynamic(true); // lets the worlds step
    auto& contacts = Track(a);
    Scene.Steps(4);
    ASSERT_EQ(contacts.size(), 4u);
    for (const TContact& c : contacts) {
        EXPECT_EQ(c.Other, b);
        // From b towards a, at the overlap.
        EXPECT_LT(c.Normal.Y, -0.9f);
        EXPECT_GE(c.Point.Y, 0.44f);
        EXPECT_LE(c.Point.Y, 0.51f);
    }
    // Once b is hidden it takes no part; a hidden or already listed object asks nothing.
    b->SetVisible(false);
    Scene.Steps(2);
    EXPECT_EQ(contacts.size(), 4u);
    b->SetVisible(true);
    std::vector<TdxVisualObject*> list{a};
    Scene.Engine->CollideObject(a, list);
    EXPECT_EQ(contacts.size(), 4u);
    a->SetVisible(false);
    list.clear();
    Scene.Engine->CollideObject(a, list);
    EXPECT_EQ(contacts.size(), 4u);
    a->SetVisible(true);
    Scene.Engine->CollideObject(a, list);
    EXPECT_EQ(contacts.size(), 5u);
    EXPECT_TRUE(list.empty());
}

TEST_F(DxBulletPhysics, OverlappingBoxesOfShapesThatDoNotTouchReportNothing) {
    // Two balls whose bounding boxes overlap at a corner, the balls themselves 0.13 apart.
    auto* a = Add<TdxSphere>(0, 0, 0);
    auto* b = Add<TdxSphere>(0.8f, 0.8f, 0);
    a->SetCollider(true);
    b->SetCollider(true);
    ASSERT_NE(a->Body(), nullptr);
    auto& contacts = Track(a);
    Scene.Steps(2);
    EXPECT_TRUE(contacts.empty());
    // Moved within reach, they touch.
    b->Position()->SetPoint({0.9f, 0, 0});
    b->GetAbsoluteMatrix(); // as a frame does: a collider sends its matrix when it is next asked for it
    Scene.Steps(1);
    ASSERT_EQ(contacts.size(), 1u);
    EXPECT_LT(contacts[0].Normal.X, -0.9f);
}

TEST_F(DxBulletPhysics, ConesCylindersAndBallsGetBodiesOfTheirOwn) {
    auto* cone = Add<TdxCone>(0, 0, 0);
    auto* cylinder = Add<TdxCylinder>(5, 0, 0);
    auto* ball = Add<TdxSphere>(10, 0, 0);
    for (TdxVisualObject* o : std::initializer_list<TdxVisualObject*>{cone, cylinder, ball}) {
        o->SetDynamic(true);
        ASSERT_NE(o->Body(), nullptr);
        EXPECT_EQ(Scene.Engine->GetObjectByBody(o->Body()), o);
    }
    // A second body for an object that has one is refused.
    EXPECT_EQ(Scene.Engine->CreateBoxBody(cone, {1, 1, 1, 1}), nullptr);
    Scene.Steps(10);
    for (TdxVisualObject* o : std::initializer_list<TdxVisualObject*>{cone, cylinder, ball})
        EXPECT_LT(o->AbsolutePosition().Z, 0);
}

TEST_F(DxBulletPhysics, FiveThousandBodiesInContactAreAllReported) {
    auto* probe = Add(0, 0, 0);
    probe->SetCollider(true);
    std::vector<TdxVisualObject*> others;
    for (int i = 0; i < 5000; ++i) {
        auto* o = Add(0.001f * float(i % 100), 0.3f, 0.001f * float(i / 100));
        o->SetCollider(true);
        others.push_back(o);
    }
    auto& contacts = Track(probe);
    std::vector<TdxVisualObject*> list;
    Scene.Engine->CollideObject(probe, list);
    ASSERT_EQ(contacts.size(), 5000u);
    std::vector<TdxVisualObject*> reported;
    for (const TContact& c : contacts) reported.push_back(c.Other);
    std::sort(reported.begin(), reported.end());
    std::sort(others.begin(), others.end());
    EXPECT_EQ(reported, others);
    // Collecting puts the object into the list and reports nothing.
    Scene.Engine->CollectCollisions(probe, list);
    EXPECT_EQ(list, std::vector<TdxVisualObject*>{probe});
    EXPECT_EQ(contacts.size(), 5000u);
}

TEST_F(DxBulletPhysics, ImpulsesAndExplosionsPushBodies) {
    auto* pushed = Add(0, 0, 0, 0.2f);
    pushed->SetDynamic(true);
    Scene.Engine->AddImpulse(pushed, {3, 0, 0, 0});
    Scene.Step(0.1f);
    Scene.Step(1e-4f); // reads the body moved by the step before
    EXPECT_GT(pushed->AbsolutePosition().X, 0.2f);
    EXPECT_NEAR(pushed->AbsolutePosition().Y, 0, 1e-4);

    // An explosion at (50, 0, 0) with radius 5: the body at the centre stays, a body near the centre and one
    // near a corner of the box get the same push away from it, one outside the box none.
    auto* centre = Add(50, 0, 0, 0.2f);
    auto* near = Add(51, 0, 0, 0.2f);
    auto* corner = Add(54, 4, 0, 0.2f);
    auto* outside = Add(56, 0, 0, 0.2f);
    for (TdxVisualObject* o : std::initializer_list<TdxVisualObject*>{centre, near, corner, outside}) o->SetDynamic(true);
    Scene.Engine->Explosion(Scene.Engine->CameraWorld, {50, 0, 0, 1}, 5, 10);
    Scene.Step(0.01f);
    Scene.Step(1e-4f);
    auto moved = [](TdxVisualObject* o, float x, float y) {
        const TdxVector p = o->AbsolutePosition();
        return TdxVector{p.X - x, p.Y - y, 0, 0};
    };
    const TdxVector c = moved(centre, 50, 0), n = moved(near, 51, 0), k = moved(corner, 54, 4), o = moved(outside, 56, 0);
    EXPECT_NEAR(c.X, 0, 1e-5);
    EXPECT_NEAR(c.Y, 0, 1e-5);
    EXPECT_NEAR(o.X, 0, 1e-5);
    EXPECT_GT(n.X, 0.05f);
    EXPECT_NEAR(n.Y, 0, 1e-5);
    EXPECT_NEAR(dxVectorLength(k), dxVectorLength(n), 1e-3);
    EXPECT_NEAR(k.X / k.Y, 1, 1e-3);
}

TEST_F(DxBulletPhysics, ADestroyedWorldLeavesItsObjectsStanding) {
    auto* box = Add(1, 2, 3);
    box->SetDynamic(true);
    auto* gone = Add(0, 0, 0);
    gone->SetCollider(true);
    gone->Free();
    Scene.Steps(2);
    TdxPhysicsHandle world = Scene.Engine->CameraWorld;
    Scene.Engine->DestroyWorld(world);
    EXPECT_EQ(Scene.Engine->CameraWorld, nullptr);
    // The next tick reads where the last step left the body; after that the body stands still.
    Scene.Step();
    const TdxVector before = box->AbsolutePosition();
    Scene.Steps(3);
    EXPECT_EQ(box->AbsolutePosition(), before);
    std::vector<TdxVisualObject*> list;
    Scene.Engine->CollideObject(box, list);
    box->Free();
}

#endif

TEST_F(DxBulletPhysics, WithoutTheBackEndObjectsGetNoBodiesAndNothingMoves) {
    DefaultPhysicsClass = TUnavailablePhysics::StaticClass();
    auto* box = Add(1, 2, 3);
    box->SetDynamic(true);
    auto* engine = Scene.Bullet();
    ASSERT_NE(engine, nullptr);
    EXPECT_FALSE(engine->Available());
    EXPECT_EQ(box->Body(), nullptr);
    EXPECT_EQ(engine->CreateWorld(), nullptr);
    EXPECT_EQ(engine->GetWorld(box), nullptr);
    EXPECT_EQ(engine->CameraWorld, nullptr);
    EXPECT_EQ(engine->CreateSphereBody(box, {1, 1, 1, 1}), nullptr);
    TdxMatrix m = box->GetAbsoluteMatrix();
    int token = 0;
    engine->GetBodyMatrix(&token, m);
    EXPECT_EQ(m, dxIdentityMatrix);
    EXPECT_EQ(engine->GetObjectByBody(&token), nullptr);
    engine->Update(&token, 0.1f);
    Scene.Steps(5);
    EXPECT_EQ(box->AbsolutePosition(), (TdxVector{1, 2, 3, 1}));
}

} // namespace
} // namespace zf
