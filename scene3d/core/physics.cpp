/*
 * Registers the physics class and keeps the owning scene through its IdxScene interface.
 */
#include "scene3d/core/physics.h"

#include "scene3d/core/scene_interface.h"

namespace zf {

TClass DefaultPhysicsClass = nullptr;

ZF_IMPLEMENT_CLASS(TdxPhysics)

TdxPhysics::TdxPhysics(TObject* AScene) : FScene(dynamic_cast<IdxScene*>(AScene)) {}

} // namespace zf
