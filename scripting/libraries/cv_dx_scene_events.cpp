// cvDXscene's event types on the layered image and its layers (cv_dx_scene_events.h).

#include "scripting/libraries/cv_dx_scene_events.h"

#include "catalog/views/catalog_tree.h"
#include "catalog/views/slide_show.h"
#include "catalog/views/timeline.h"
#include "colour/color_map.h"
#include "layers/layer_lists.h"
#include "layers/layered_image.h"
#include "layers/mask_brush.h"
#include "controls/callout_panel.h"
#include "controls/mac_list_box.h"
#include "controls/opacity_event.h"
#include "controls/popup_menu.h"
#include "controls/search_box.h"
#include "controls/suggestion_text_box.h"
#include "controls/token_editor.h"
#include "layers/undo_stack.h"
#include "scripting/libraries/cv_dx_scene_parts.h"
#include "vector/core/canvas.h"

namespace zf::cv_dx_scene {

namespace {

// The unit's event types in the library's order. The search list's event is published by no control, so
// the program has no type for it.
void BindSceneEventTypes(TatLibrary& lib) {
    using D = TatcvDXsceneDispatcher;
    // Each line ties one handler type to the name scripts know it by and to the dispatcher of this
    // unit, the same one SceneEvent uses when a routine is assigned. A new event type needs its
    // own line here.
    BindEventType<TvxOpacityEvent, D>(lib, "TvxOpacityEvent");
    BindEventType<TvxClipboardEvent, D>(lib, "TvxClipboardEvent");
    BindEventType<TvxMacMenuClickItemEvent, D>(lib, "TvxMacMenuClickItemEvent");
    BindEventType<TvxMacMenuClickSubItemEvent, D>(lib, "TvxMacMenuClickSubItemEvent");
    BindEventType<TOnCompareMacListBoxItemEvent, D>(lib, "TOnCompareMacListBoxItemEvent");
    BindEventType<TOnMacListBoxDragChange, D>(lib, "TOnMacListBoxDragChange");
    BindEventType<TvxMacSuggestionTextBoxTextEvent, D>(lib, "TvxMacSuggestionTextBoxTextEvent");
    BindEventType<TvxMacSearchEvent, D>(lib, "TvxMacSearchEvent");
    BindEventType<TvxMacSearchTextEvent, D>(lib, "TvxMacSearchTextEvent");
    BindEventType<TvxCanMoveEvent, D>(lib, "TvxCanMoveEvent");
    BindEventType<TvxMacTimelineEvent, D>(lib, "TvxMacTimelineEvent");
    BindEventType<TvxMacTimelineNumberEvent, D>(lib, "TvxMacTimelineNumberEvent");
    BindEventType<TvxMacTimelineDateEvent, D>(lib, "TvxMacTimelineDateEvent");
    BindEventType<TvxMacTimelineMarkerEvent, D>(lib, "TvxMacTimelineMarkerEvent");
    BindEventType<TvxMacTimelineTextEvent, D>(lib, "TvxMacTimelineTextEvent");
    BindEventType<TvxArrayCanEvent, D>(lib, "TvxArrayCanEvent");
    BindEventType<TvxSlideEvent, D>(lib, "TvxSlideEvent");
    BindEventType<TvxMacColorEvent, D>(lib, "TvxMacColorEvent");
    // The last five types serve the layers and the layered image, whose event properties are
    // attached in BindEventTypes.
    BindEventType<TvxLayerTrackEvent, D>(lib, "TvxLayerTrackEvent");
    BindEventType<TvxLayerPaintEvent, D>(lib, "TvxLayerPaintEvent");
    BindEventType<TvxLayerUndoRedoEvent, D>(lib, "TvxLayerUndoRedoEvent");
    BindEventType<TvxLayerQueryUndoEvent, D>(lib, "TvxLayerQueryUndoEvent");
    BindEventType<TvxLayeredImageToolEvent, D>(lib, "TvxLayeredImageToolEvent");
}

} // namespace

// Registers the types first and then attaches event properties to three classes: the single layer,
// the layer list and the image.
void BindEventTypes(TatLibrary& lib) {
    BindSceneEventTypes(lib);

    // The classes are looked up by lower-case name, not bound here, so they must already be in the
    // library when this runs.
    TatClass* layer = SceneClass(lib, "tvxlayer");
    // Tracking can be followed at three levels with similar names: OnTrack on one layer,
    // OnLayerTrack on the list and OnTrackLayer on the image. The text and both accessors have to
    // name the same event; accessors of another event with the same signature would still compile
    // and connect the wrong one.
    SceneEvent(layer, "OnTrack", &TvxLayer::OnTrack, &TvxLayer::SetOnTrack);
    SceneEvent(layer, "OnChange", &TvxLayer::OnChange, &TvxLayer::SetOnChange);
    SceneEvent(layer, "OnSelect", &TvxLayer::OnSelect, &TvxLayer::SetOnSelect);

    // The list has its own events for layers that come and go, so a script need not hook each
    // layer separately.
    TatClass* layers = SceneClass(lib, "tvxlayers");
    SceneEvent(layers, "OnLayerTrack", &TvxLayers::OnLayerTrack, &TvxLayers::SetOnLayerTrack);
    SceneEvent(layers, "OnAddLayer", &TvxLayers::OnAddLayer, &TvxLayers::SetOnAddLayer);
    SceneEvent(layers, "OnDeleteLayer", &TvxLayers::OnDeleteLayer, &TvxLayers::SetOnDeleteLayer);

    using I = TvxLayeredImage;
    TatClass* image = SceneClass(lib, "tvxlayeredimage");
    // Assigning a routine keeps what is there: SceneEvent passes the present handler to EventFor
    // with esAddEventOnBottom, so a handler the program set runs before the script's.
    SceneEvent(image, "OnPaintLayer", &I::OnPaintLayer, &I::SetOnPaintLayer);
    SceneEvent(image, "OnTrackLayer", &I::OnTrackLayer, &I::SetOnTrackLayer);
    SceneEvent(image, "OnUndoRedo", &I::OnUndoRedo, &I::SetOnUndoRedo);
    // An event that asks for an answer, such as CanUndo, relies on by-reference parameters: the
    // dispatcher carries the script's value back to the code that fired it.
    SceneEvent(image, "OnUndoQuery", &I::OnUndoQuery, &I::SetOnUndoQuery);
    SceneEvent(image, "OnToolExecute", &I::OnToolExecute, &I::SetOnToolExecute);
    SceneEvent(image, "OnChangeLayer", &I::OnChangeLayer, &I::SetOnChangeLayer);
    SceneEvent(image, "OnSelectLayer", &I::OnSelectLayer, &I::SetOnSelectLayer);
    SceneEvent(image, "OnSelectionChange", &I::OnSelectionChange, &I::SetOnSelectionChange);
}

} // namespace zf::cv_dx_scene
