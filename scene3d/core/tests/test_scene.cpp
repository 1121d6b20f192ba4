#include "test_scene.h"

#include "scene3d/core/visual_object.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TdxTestScene)

void TdxTestScene::SetFocused(TdxVisualObject* AObject) {
    if (FocusedObject == AObject) return;
    if (FocusedObject) FocusedObject->KillFocus();
    FocusedObject = AObject;
    if (AObject) AObject->EnterFocus();
}

} // namespace zf
