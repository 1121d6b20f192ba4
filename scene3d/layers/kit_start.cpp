#include "scene3d/layers/kit_start.h"

#include "controls/drop_target.h"
#include "controls/unit_services.h"
#include "controls/visual_feedback_layout.h"
#include "scene3d/core/animation.h"
#include "scene3d/core/bitmap_list.h"
#include "scene3d/core/camera.h"
#include "scene3d/core/canvas.h"
#include "scene3d/core/material.h"
#include "scene3d/core/mesh_data.h"
#include "scene3d/core/physics.h"
#include "scene3d/core/scene.h"
#include "scene3d/core/scene_classes.h"
#include "scene3d/core/value_types.h"
#include "scene3d/layers/layers.h"
#include "scene3d/layers/object_layer.h"
#include "scene3d/layers/proxy.h"

namespace zf {

void dxKitStart() {
    RegisterClasses({TdxBitmap::StaticClass(), TdxPosition::StaticClass(), TdxMeshData::StaticClass(),
                     TdxMaterial::StaticClass(), TdxBitmapRect::StaticClass(), TdxBounds::StaticClass()});
    RegisterClasses({TdxScene::StaticClass(), TdxObject::StaticClass(), TdxCustomLayer::StaticClass(),
                     TdxCustomBufferLayer::StaticClass()});
    RegisterClasses({TdxBitmapStream::StaticClass(), TdxBitmapCollection::StaticClass(), TdxBitmapList::StaticClass()});
    RegisterSceneClasses("Scene", {TdxCamera::StaticClass(), TdxLight::StaticClass(), TdxDummy::StaticClass(),
                                   TdxProxyObject::StaticClass()});
    RegisterSceneClasses("Resources", {TdxBitmapObject::StaticClass()});
    RegisterSceneClasses("Shapes", {TdxBufferLayer::StaticClass()});
    RegisterSceneClasses("Animations", {TdxFloatAnimation::StaticClass(), TdxColorAnimation::StaticClass()});
    // A file drop target on a layer's two-dimensional scene binds to the 3D scene control showing the layer.
    MacDropTargetHostWindow() = [](TComponent* sceneComponent) -> TWinControl* {
        auto* object = dynamic_cast<TdxObject*>(sceneComponent);
        return object ? dynamic_cast<TWinControl*>(object->Scene()) : nullptr;
    };
    // The program's "focused object" questions reach into the object layer a 3D scene has focused.
    FocusedLayerObjectOf() = [](TComponent* control) -> TvxObject* {
        auto* scene = dynamic_cast<TdxScene*>(control);
        auto* layer = scene ? dynamic_cast<TdxCustomObjectLayer*>(scene->FocusedObject()) : nullptr;
        return layer ? layer->GetFocused() : nullptr;
    };
    // A feedback strip at the root of a layer's 2D content sits against the layer.
    FeedbackHostSize() = [](TComponent* sceneComponent, float& width, float& height) {
        auto* layer = dynamic_cast<TdxCustomObjectLayer*>(sceneComponent);
        if (!layer) return false;
        width = layer->Width();
        height = layer->Height();
        return true;
    };
}

void dxKitDone() {
    MacDropTargetHostWindow() = nullptr;
    FocusedLayerObjectOf() = nullptr;
    FeedbackHostSize() = nullptr;
    // What the back ends' starts chose (canvas, picture filter, physics, design grid) goes with the kit.
    dxDefaultCanvasClass = nullptr;
    dxDefaultFilterClass = nullptr;
    DefaultPhysicsClass = nullptr;
    dxDesignGridFactory = nullptr;
    dxFreeAniThread();
    dxFreeSceneClassRegistry();
    dxFreeBitmapRegistry();
}

} // namespace zf
