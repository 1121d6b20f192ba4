#pragma once
// IdxScene: what the objects of a 3D tree ask of the scene that hosts them (the scene control implements it;
// tests host trees in scenes of their own). Roots of a tree belong to the scene; every other object has a
// parent object.

#include <cstdint>

namespace zf {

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
    virtual bool InvisibleAtRuntime() const = 0;
    // A frame is wanted (a repaint of the whole view).
    virtual void RequestRepaint() = 0;
    // nullptr before the scene has made one.
    virtual TdxCanvas* Canvas() const = 0;

protected:
    ~IdxScene() = default;
};

} // namespace zf
