// Picking by ray through the tree, the mouse and focus operations the scene calls, drag ends, and the
// camera, light and dummy objects.
#include <gtest/gtest.h>

#include "platform/lcl/menus.h"
#include "recording_canvas.h"
#include "scene3d/core/camera.h"
#include "test_scene.h"

namespace zf {

// A box that takes hits on its faces, for picking.
class TdxTestCube : public TdxVisualObject {
    ZF_CLASS(TdxTestCube, TdxVisualObject)
public:
    using TdxVisualObject::TdxVisualObject;
    bool RayCastIntersect(const TdxVector& RayPos, const TdxVector& RayDir, TdxVector& Intersection) override {
        return dxDesignBoxIntersect(this, RayPos, RayDir, Intersection);
    }
};
ZF_IMPLEMENT_CLASS(TdxTestCube)

namespace {

class DxPicking : public ::testing::Test {
protected:
    void SetUp() override {
        Canvas.reset(As<TdxRecordingCanvas>(
            dxNewCanvasFromWindow(TdxRecordingCanvas::StaticClass(), nullptr, 800, 600, false, dxLowQuality)));
        Canvas->ResetScene();
        Scene.CanvasObject = Canvas.get();
        Root = Create<TdxVisualObject>();
        Root->SetHitTest(false);
        Root->SetLocked(true);
        Scene.AddRoot(Root);
        Camera = Create<TdxCamera>();
        // The view camera, as a scene makes it for its own use: locked, so the designer does not pick it.
        Camera->SetTag(dxDesignObjectTag);
        Camera->SetLocked(true);
        Camera->SetParent(Root);
        Canvas->SetCamera(Camera);
    }
    void TearDown() override {
        Canvas->SetCamera(nullptr);
        Root->Free();
    }

    TdxTestCube* Cube(float y, const std::string& name) {
        auto* cube = Create<TdxTestCube>();
        cube->SetName(name);
        cube->Position()->SetY(y);
        cube->SetParent(Root);
        return cube;
    }

    TdxVisualObject* PickCentre(uint8_t projection = dxProjectionCamera) {
        float distance = 65535;
        return Root->ObjectByPoint(projection, distance, 400, 300);
    }

    TdxTestScene Scene;
    Owned<TdxRecordingCanvas> Canvas;
    TdxVisualObject* Root = nullptr;
    TdxCamera* Camera = nullptr;
};

TEST_F(DxPicking, TheNearerOfTwoOverlappingCubesWhateverTheOrder) {
    auto* nearCube = Cube(0, "Near");
    auto* farCube = Cube(3, "Far");
    EXPECT_EQ(PickCentre(), nearCube);
    nearCube->BringToFront(); // now later in the list
    EXPECT_EQ(PickCentre(), nearCube);
    farCube->SetVisible(false);
    nearCube->SetHitTest(false);
    EXPECT_EQ(PickCentre(), nullptr);
    // In design mode objects without hit testing are found unless locked.
    Scene.SetDesigning(true);
    EXPECT_EQ(PickCentre(), nearCube);
    nearCube->SetLocked(true);
    EXPECT_NE(PickCentre(), nearCube);
}

TEST_F(DxPicking, AChildBeatsItsParentAndProjectionsStaySeparate) {
    auto* parent = Cube(0, "Parent");
    parent->SetWidth(4);
    parent->SetHeight(4);
    parent->SetDepth(4);
    auto* child = Create<TdxTestCube>();
    child->Position()->SetY(2); // behind the parent's front face
    child->SetParent(parent);
    EXPECT_EQ(PickCentre(), child);
    EXPECT_EQ(PickCentre(dxProjectionScreen), nullptr);
    // Camera, light and dummy are never picked at run time; a camera is within 1 of the ray in design mode.
    child->SetHitTest(false);
    parent->SetHitTest(false);
    EXPECT_EQ(PickCentre(), nullptr);
    auto* other = Create<TdxCamera>();
    other->Position()->SetPoint({0.5f, 5, 0});
    other->SetParent(Root);
    EXPECT_EQ(PickCentre(), nullptr);
    Scene.SetDesigning(true);
    parent->SetLocked(true);
    EXPECT_EQ(PickCentre(), other);
}

TEST_F(DxPicking, DummiesTakeHitsAHairOutsideTheirBoxInDesign) {
    auto* dummy = Create<TdxDummy>();
    dummy->SetParent(Root);
    dummy->Position()->SetX(0.5f + 0.0004f * 1); // the ray passes 0.04 % outside the face
    EXPECT_EQ(PickCentre(), nullptr);
    Scene.SetDesigning(true);
    EXPECT_EQ(PickCentre(), dummy);
    dummy->Position()->SetX(0.51f);
    EXPECT_EQ(PickCentre(), nullptr);
}

TEST_F(DxPicking, PressAndReleaseGiveDownClickUp) {
    auto* cube = Cube(0, "Cube");
    std::vector<std::string> log;
    cube->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, float, float, const TdxVector&, const TdxVector&) {
        log.push_back("down");
    };
    cube->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, float x, float, const TdxVector&, const TdxVector&) {
        log.push_back(x == 65535 ? "up-end" : "up");
    };
    cube->OnClick = [&](TObject*) { log.push_back("click"); };
    cube->OnDblClick = [&](TObject*) { log.push_back("dblclick"); };
    cube->OnDragEnd = [&](TObject*) { log.push_back("dragend"); };
    const TdxVector pos{}, dir{};
    cube->MouseEnter();
    cube->MouseDown(mbLeft, {ssLeft}, 0, 0, pos, dir);
    cube->MouseUp(mbLeft, {}, 0, 0, pos, dir);
    EXPECT_EQ(log, (std::vector<std::string>{"down", "click", "up"}));
    log.clear();
    cube->MouseDown(mbLeft, {ssLeft, ssDouble}, 0, 0, pos, dir);
    cube->MouseUp(mbLeft, {}, 0, 0, pos, dir);
    cube->MouseDown(mbLeft, {ssLeft}, 0, 0, pos, dir);
    cube->MouseUp(mbLeft, {}, 0, 0, pos, dir);
    EXPECT_EQ(log, (std::vector<std::string>{"down", "dblclick", "up", "down", "click", "up"}));
    // Released away from the object: no click.
    log.clear();
    cube->MouseDown(mbLeft, {ssLeft}, 0, 0, pos, dir);
    cube->MouseLeave();
    cube->MouseUp(mbLeft, {}, 0, 0, pos, dir);
    EXPECT_EQ(log, (std::vector<std::string>{"down", "up"}));
    // A right press opens the context menu at the screen point and leaves nothing pressed.
    struct TMenu : TPopupMenu {
        int X = -1, Y = -1;
        void Popup(int AX, int AY) override {
            X = AX;
            Y = AY;
        }
    };
    auto menu = MakeOwned<TMenu>();
    cube->SetPopupMenu(menu.get());
    cube->MouseDown(mbRight, {ssRight}, 0.4f, 0.2f, pos, dir);
    EXPECT_EQ(menu->PopupComponent(), cube);
    EXPECT_EQ(menu->X, 1000);
    EXPECT_EQ(menu->Y, 2000);
    EXPECT_FALSE(cube->Pressed());
    menu.reset();
    EXPECT_EQ(cube->PopupMenu(), nullptr);
    // The end of an automatic drag releases the press at 65535 before OnDragEnd.
    log.clear();
    cube->SetDragMode(dxDragAutomatic);
    cube->MouseDown(mbLeft, {ssLeft}, 0, 0, pos, dir);
    EXPECT_EQ(Scene.Dragged, cube);
    cube->DragEnd();
    EXPECT_FALSE(cube->Pressed());
    EXPECT_EQ(log, (std::vector<std::string>{"down", "up-end", "dragend"}));
}

TEST_F(DxPicking, FocusAndCapture) {
    auto* a = Cube(0, "A");
    auto* b = Cube(1, "B");
    a->SetCanFocused(true);
    b->SetCanFocused(true);
    a->SetAutoCapture(true);
    a->MouseDown(mbLeft, {ssLeft}, 0, 0, {}, {});
    EXPECT_TRUE(a->IsFocused());
    EXPECT_EQ(Scene.CapturedObject, a);
    a->MouseUp(mbLeft, {}, 0, 0, {}, {});
    EXPECT_EQ(Scene.CapturedObject, nullptr);
    b->SetFocus();
    EXPECT_FALSE(a->IsFocused());
    EXPECT_TRUE(b->IsFocused());
    std::vector<TObject*> tabs;
    a->SetVisible(false);
    Root->AddVisibleToList(tabs);
    EXPECT_EQ(std::count(tabs.begin(), tabs.end(), static_cast<TObject*>(a)), 0);
    EXPECT_EQ(std::count(tabs.begin(), tabs.end(), static_cast<TObject*>(b)), 1);
}

TEST(DxCamera, DefaultsAndTargets) {
    auto camera = MakeOwned<TdxCamera>();
    EXPECT_EQ(camera->Position()->Point(), (TdxPoint{0, -10, 0}));
    EXPECT_FALSE(camera->HitTest());
    auto light = MakeOwned<TdxLight>();
    EXPECT_TRUE(light->Enabled());
    EXPECT_EQ(light->LightType(), dxLightDirectional);
    EXPECT_FALSE(MakeOwned<TdxDummy>()->HitTest());

    // A target with another owner (none here): freeing it clears the reference, and the camera still works.
    auto canvas = Owned<TdxRecordingCanvas>(
        As<TdxRecordingCanvas>(dxNewCanvasFromWindow(TdxRecordingCanvas::StaticClass(), nullptr, 10, 10, false, dxLowQuality)));
    auto* target = Create<TdxVisualObject>();
    target->Position()->SetPoint({10, -10, 0});
    camera->SetTarget(target);
    canvas->SetCamera(camera.get());
    EXPECT_NEAR(canvas->CameraInvMatrix()(2, 0), -1, 1e-5f); // looking along +X at the target
    target->Free();
    EXPECT_EQ(camera->Target(), nullptr);
    canvas->SetCamera(camera.get());
    EXPECT_NEAR(canvas->CameraInvMatrix()(2, 1), -1, 1e-5f); // along its own +Y again
}

TEST(DxCamera, LightsAndDesignFigures) {
    TdxTestScene scene;
    auto canvas = Owned<TdxRecordingCanvas>(
        As<TdxRecordingCanvas>(dxNewCanvasFromWindow(TdxRecordingCanvas::StaticClass(), nullptr, 10, 10, false, dxLowQuality)));
    canvas->ResetScene();
    scene.CanvasObject = canvas.get();
    auto* root = Create<TdxVisualObject>();
    scene.AddRoot(root);
    auto* on = Create<TdxLight>();
    on->SetParent(root);
    auto* off = Create<TdxLight>();
    off->SetEnabled(false);
    off->SetParent(root);
    root->CollectLights();
    EXPECT_EQ(canvas->Lights(), (std::vector<TdxLight*>{on}));

    root->RenderChildren();
    EXPECT_TRUE(canvas->Calls.empty()); // nothing at run time
    scene.SetDesigning(true);
    on->SetLightType(dxLightPoint);
    off->SetLightType(dxLightSpot);
    auto* camera = Create<TdxCamera>();
    camera->SetParent(root);
    auto* designOwn = Create<TdxCamera>();
    designOwn->SetTag(dxDesignObjectTag);
    designOwn->SetParent(root);
    root->RenderChildren();
    const auto names = canvas->Names();
    EXPECT_EQ(std::count(names.begin(), names.end(), "DrawLine"), 36 + 4 + 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "FillCube"), 1 + 1 + 2);

    // Double-clicking a camera twice in the designer puts the design view back.
    auto* designCamera = Create<TdxCamera>();
    designCamera->SetParent(root);
    scene.DesignCameraObject = designCamera;
    camera->DesignClick();
    EXPECT_EQ(scene.DesignCameraObject, camera);
    camera->DesignClick();
    EXPECT_EQ(scene.DesignCameraObject, designCamera);
    root->Free();
}

} // namespace
} // namespace zf
