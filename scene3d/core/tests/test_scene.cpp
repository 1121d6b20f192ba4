/*
 * Moves focus between objects: the old one loses it first, and setting the same one does nothing.
 */
#include "test_scene.h"

#include "scene3d/core/visual_object.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TdxTestScene)

void TdxTestScene::SetFocusedObject(TdxVisualObject* AObject) {
    if (FocusedOne == AObject) return;
    if (FocusedOne) FocusedOne->KillFocus();
    FocusedOne = AObject;
    if (AObject) AObject->EnterFocus();
}

} // namespace zf
