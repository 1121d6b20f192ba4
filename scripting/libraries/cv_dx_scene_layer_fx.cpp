// cvDXscene: a layer's effect settings. Each setting reports the kind of its latest change (Action), which
// the layer's undo history records.

#include "layers/effects_layer_fx.h"
#include "layers/effects_settings.h"
#include "layers/layer_base.h"
#include "scripting/libraries/cv_dx_scene_kit.h"
#include "vector/core/bitmap.h"

namespace zf::cv_dx_scene {

namespace {

// The five settings answer alike: set-up, Assign from another setting of their kind, and Action.
template <class T>
void BindSettings(TatLibrary& lib, const char* name) {
    TatClass* cls = SceneBindClass(lib, name, T::StaticClass());
    LifeCycle(cls, true, false);
    SceneMethod(cls, "Assign", [](T* self, T* source) {
        model_binding::RefuseNil(source);
        self->Assign(source);
    });
    SceneProperty<&T::Action>(cls, "Action");
}

} // namespace

void BindLayerEffects(TatLibrary& lib) {
    BindSettings<TvxBevelSettings>(lib, "TvxBevelSettings");
    BindSettings<TvxGlowSettings>(lib, "TvxGlowSettings");
    BindSettings<TvxShadowSettings>(lib, "TvxShadowSettings");
    BindSettings<TvxOverlaySettings>(lib, "TvxOverlaySettings");
    BindSettings<TvxStrokeSettings>(lib, "TvxStrokeSettings");

    TatClass* fx = SceneBindClass(lib, "TvxLayerFX", TvxLayerFX::StaticClass());
    OwnerConstructor<TvxLayerFX, TvxLayer>(fx);
    LifeCycle(fx, false);
    SceneMethod(fx, "Assign", [](TvxLayerFX* self, TvxLayerFX* source) {
        model_binding::RefuseNil(source);
        self->Assign(source);
    });
    SceneMethod<&TvxLayerFX::Refresh>(fx, "Refresh");
    SceneProperty<&TvxLayerFX::Bitmap>(fx, "Bitmap");
    SceneProp<TvxLayerFX>(fx, "BitmapRect", [](TvxLayerFX* f) { return vx_records::RectToScript(f->BitmapRect()); });
    SceneProperty<&TvxLayerFX::Action>(fx, "Action");
}

} // namespace zf::cv_dx_scene
