/*
 * Stands in for a real scene by answering the scene interface from plain public fields that tests
 * set and read directly. Requests such as repaints, physics or window drags are only counted or
 * recorded, and nothing is carried out. Roots enter through AddRoot and leave through RemoveRoot,
 * and those still listed are freed with the scene. The two mode switches go through setters, since
 * a change must be announced with ModeChanged.
 */
#pragma once
// A scene of the tests' own that hosts 3D trees without a window: a root list, design and real-time switches,
// a count of repaint requests and an optional canvas.

#include <algorithm>
#include <vector>

#include "rtl/component.h"
#include "scene3d/core/object.h"
#include "scene3d/core/scene_interface.h"

namespace zf {

class TdxTestScene : public TComponent, public IdxScene {
    ZF_CLASS(TdxTestScene, TComponent)
public:
    explicit TdxTestScene(TComponent* AOwner = nullptr) : TComponent(AOwner) { ModeChanged(); }
    // Freeing a root makes it leave the list through RemoveRoot, which is what ends this loop.
    // Taking the last one afresh each time avoids an iterator that the removal would invalidate.
    ~TdxTestScene() override {
        while (!Roots.empty()) Roots.back()->Free();
    }

    void AddRoot(TdxObject* AObject) override {
        Roots.push_back(AObject);
        // The scene is set first, so that UpdateScene already finds it.
        AObject->SetScene(this);
        AObject->UpdateScene();
    }
    void RemoveRoot(TdxObject* AObject) override {
        // An object that is not listed leaves the list as it was.
        Roots.erase(std::remove(Roots.begin(), Roots.end(), AObject), Roots.end());
    }
    bool IsDesigning() const override { return Designing; }
    bool RealTime() const override { return RealTimeMode; }
    void SetDesigning(bool Value) {
        Designing = Value;
        ModeChanged();
    }
    void SetRealTimeMode(bool Value) {
        RealTimeMode = Value;
        ModeChanged();
    }
    bool InvisibleAtRuntime() const override { return false; }
    void RequestRepaint() override { ++Repaints; }
    TdxCanvas* Canvas() const override { return CanvasObject; }
    TdxPhysics* Physics() const override { return nullptr; }
    // Only the request is counted; Physics() goes on answering nullptr.
    void CreatePhysics() override { ++PhysicsRequests; }
    TdxVisualObject* FocusedObject() const override { return FocusedOne; }
    void SetFocusedObject(TdxVisualObject* AObject) override;
    TdxVisualObject* Captured() const override { return CapturedObject; }
    void SetCaptured(TdxVisualObject* AObject) override { CapturedObject = AObject; }
    TdxVisualObject* ActiveControl() const override { return nullptr; }
    TvxPoint MousePoint() const override { return Mouse; }
    bool BeginDragObject(TdxVisualObject* AObject) override {
        // The object is recorded even when DragStarts is false, so a test can see a drag that was
        // refused.
        Dragged = AObject;
        return DragStarts;
    }
    TdxCamera* DesignCamera() const override { return DesignCameraObject; }
    void SetDesignCamera(TdxCamera* ACamera) override { DesignCameraObject = ACamera; }
    // The scene's window stands at (1000, 2000) on the screen.
    TvxPoint SceneToScreen(const TvxPoint& APoint) const override { return {APoint.X + 1000, APoint.Y + 2000}; }
    // The exact inverse of SceneToScreen: (1010, 2020) on the screen is (10, 20) in the scene.
    TvxPoint ScreenToScene(const TvxPoint& APoint) const override { return {APoint.X - 1000, APoint.Y - 2000}; }
    TvxPoint ViewSize() const override { return View; }
    bool AllowWindowDrag() const override { return AllowDrag; }
    bool BeginWindowDrag() override {
        ++WindowDrags;
        return true;
    }
    bool BeginWindowResize() override {
        ++WindowResizes;
        return true;
    }

    std::vector<TdxObject*> Roots;
    int Repaints = 0;
    // Not owned: the test that sets the canvas also frees it.
    TdxCanvas* CanvasObject = nullptr;
    int PhysicsRequests = 0;
    TdxVisualObject* FocusedOne = nullptr;
    TdxVisualObject* CapturedObject = nullptr;
    TvxPoint Mouse{};
    TdxVisualObject* Dragged = nullptr;
    bool DragStarts = false;
    TdxCamera* DesignCameraObject = nullptr;
    TvxPoint View{320, 240};
    bool AllowDrag = false;
    int WindowDrags = 0, WindowResizes = 0;

private:
    // Set through the setters: the scene keeps what they answer for objects that change.
    bool Designing = false;
    bool RealTimeMode = false;
};

} // namespace zf
