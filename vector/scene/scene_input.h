#pragma once
// What the scene's input dispatch (scene_input.cpp, the mouse, wheel and key handlers of TvxCustomScene)
// recognises in scene objects beyond TvxVisualObject itself.

namespace zf {

// The marker of a size grip: a press on an object that implements it sizes the form instead of reaching
// the object, and the pointer over it shows crSizeNWSE. No operations.
class IvxSizeGrip {
public:
    virtual ~IvxSizeGrip() = default;
};

} // namespace zf
