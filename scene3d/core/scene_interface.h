#pragma once
// IdxScene: what the objects of a 3D tree ask of the scene that hosts them (the scene control implements it;
// tests host trees in scenes of their own). Roots of a tree belong to the scene; every other object has a
// parent object.

#include <cassert>
#include <cstdint>

#include "vector/core/types.h"

namespace zf {

class TObject;

class TdxCamera;
class TdxCanvas;
class TdxObject;
class TdxPhysics;
class TdxVisualObject;

class IdxScene {
public:
    // The root list.
    virtual void AddRoot(TdxObject* AObject) = 0;
    virtual void RemoveRoot(TdxObject* AObject) = 0;

    virtual bool IsDesigning() const = 0;
    virtual bool RealTime() const = 0;
    // Whether an object that changes asks for a frame: in design mode, or outside real time. Every matrix made
    // again asks it, so the scene keeps the answer (ModeChanged) instead of being asked twice through calls.
    bool RepaintsChanges() const {
        assert(FRepaintsChanges == (IsDesigning() || !RealTime()));
        return FRepaintsChanges;
    }
    virtual bool InvisibleAtRuntime() const = 0;
    // A frame is wanted (a repaint of the whole view).
    virtual void RequestRepaint() = 0;
    // nullptr before the scene has made one.
    virtual TdxCanvas* Canvas() const = 0;

    // The physics engine, made on first need from DefaultPhysicsClass; nullptr without one.
    virtual TdxPhysics* Physics() const = 0;
    virtual void CreatePhysics() = 0;

    // Keyboard focus, mouse capture and the control to focus after loading.
    virtual TdxVisualObject* FocusedObject() const = 0;
    // Tells the old object KillFocus and the new one EnterFocus.
    virtual void SetFocusedObject(TdxVisualObject* AObject) = 0;
    virtual TdxVisualObject* Captured() const = 0;
    virtual void SetCaptured(TdxVisualObject* AObject) = 0;
    virtual TdxVisualObject* ActiveControl() const = 0;
    // The current mouse point (snapped to the design grid).
    virtual TvxPoint MousePoint() const = 0;
    // Starts dragging AObject; true when a drag is now in progress.
    virtual bool BeginDragObject(TdxVisualObject* AObject) = 0;
    // The camera the designer looks through.
    virtual TdxCamera* DesignCamera() const = 0;
    virtual void SetDesignCamera(TdxCamera* ACamera) = 0;
    // A point of the scene control's pixels on the screen.
    virtual TvxPoint SceneToScreen(const TvxPoint& APoint) const = 0;
    // A point of the screen in the scene control's pixels.
    virtual TvxPoint ScreenToScene(const TvxPoint& APoint) const = 0;
    // The scene control's size in pixels.
    virtual TvxPoint ViewSize() const = 0;
    // Moving and resizing the host window with the mouse (layers ask for it from their title bars and size
    // grips); true when the scene holds the mouse for it.
    virtual bool AllowWindowDrag() const = 0;
    virtual bool BeginWindowDrag() = 0;
    virtual bool BeginWindowResize() = 0;

protected:
    ~IdxScene() = default;
    // Called by the scene whenever what IsDesigning or RealTime answer changes.
    void ModeChanged() { FRepaintsChanges = IsDesigning() || !RealTime(); }

private:
    // Neither designing nor in real time until the scene says otherwise.
    bool FRepaintsChanges = true;
};

} // namespace zf
