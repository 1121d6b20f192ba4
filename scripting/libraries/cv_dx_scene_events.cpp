// cvDXscene's event types on the layered image and its layers (cv_dx_scene_events.h).

#include "scripting/libraries/cv_dx_scene_events.h"

#include "composer/layers/layer_lists.h"
#include "composer/layers/layered_image.h"
#include "composer/layers/mask_brush.h"
#include "scripting/libraries/cv_dx_scene_parts.h"
#include "vector/core/canvas.h"

namespace zf::cv_dx_scene {

void BindEventTypes(TatLibrary& lib) {
    TatClass* layer = SceneClass(lib, "tvxlayer");
    SceneEvent(layer, "OnTrack", &TvxLayer::OnTrack, &TvxLayer::SetOnTrack);
    SceneEvent(layer, "OnChange", &TvxLayer::OnChange, &TvxLayer::SetOnChange);
    SceneEvent(layer, "OnSelect", &TvxLayer::OnSelect, &TvxLayer::SetOnSelect);

    TatClass* layers = SceneClass(lib, "tvxlayers");
    SceneEvent(layers, "OnLayerTrack", &TvxLayers::OnLayerTrack, &TvxLayers::SetOnLayerTrack);
    SceneEvent(layers, "OnAddLayer", &TvxLayers::OnAddLayer, &TvxLayers::SetOnAddLayer);
    SceneEvent(layers, "OnDeleteLayer", &TvxLayers::OnDeleteLayer, &TvxLayers::SetOnDeleteLayer);

    using I = TvxLayeredImage;
    TatClass* image = SceneClass(lib, "tvxlayeredimage");
    SceneEvent(image, "OnPaintLayer", &I::OnPaintLayer, &I::SetOnPaintLayer);
    SceneEvent(image, "OnTrackLayer", &I::OnTrackLayer, &I::SetOnTrackLayer);
    SceneEvent(image, "OnUndoRedo", &I::OnUndoRedo, &I::SetOnUndoRedo);
    SceneEvent(image, "OnUndoQuery", &I::OnUndoQuery, &I::SetOnUndoQuery);
    SceneEvent(image, "OnToolExecute", &I::OnToolExecute, &I::SetOnToolExecute);
    SceneEvent(image, "OnChangeLayer", &I::OnChangeLayer, &I::SetOnChangeLayer);
    SceneEvent(image, "OnSelectLayer", &I::OnSelectLayer, &I::SetOnSelectLayer);
    SceneEvent(image, "OnSelectionChange", &I::OnSelectionChange, &I::SetOnSelectionChange);
}

} // namespace zf::cv_dx_scene
