#pragma once
// The cvDXscene library binds the editor's controls, the layered image with its layers and tools and the
// brush overlay in groups, each in its own source, called by the library's Init in the order scripts see
// the classes registered: the classes, then the event types, then the library scope.

#include "rtl/object.h"

namespace zf {

class TatClass;
class TatLibrary;

namespace cv_dx_scene {

// TvxObjectList and the SVG picture classes.
void BindObjectListAndSvg(TatLibrary& lib);
// The mask brush: settings, popup, points, trace and strokes.
void BindLayerBrush(TatLibrary& lib);
// TvxLayer, TvxLayerTransform and TvxBaseLayers.
void BindLayerBase(TatLibrary& lib);
// The five effect settings and TvxLayerFX.
void BindLayerEffects(TatLibrary& lib);
// The layer kinds and the balloon presets.
void BindLayerKinds(TatLibrary& lib);
// TvxLayers, registered after the layer kinds its members return.
void BindLayerList(TatLibrary& lib);
// TvxLayeredImageStack, TvxLayeredImageTools and TvxLayeredImage.
void BindLayeredImage(TatLibrary& lib);
// The brush path, the brush layers, the brush image and its viewer.
void BindBrushImage(TatLibrary& lib);
// The event types of the unit's classes (cv_dx_scene_events.h).
void BindEventTypes(TatLibrary& lib);
// The token editor with its tokens, its selection variant and the item selector.
void BindTokenEditorAndSelector(TatLibrary& lib);
// The up-down, spinner, time, date, path check and combo boxes, the slide show and the small images.
void BindSmallEditorsAndSlides(TatLibrary& lib);
// The palette, the colour wheel, map, markers and dial, the gradient presets and the gradient box.
void BindColourControls(TatLibrary& lib);
// The event types of the token editor, the slide show and the colour controls.
void BindTokenEditorEvents(TatLibrary& lib);
void BindSlideShowEvents(TatLibrary& lib);
void BindColourControlEvents(TatLibrary& lib);
// The library scope.
void BindSceneRoutines(TatLibrary& lib);
void BindSceneVariables(TatLibrary& lib);
void BindSceneConstants(TatLibrary& lib);

// The class this library bound under that name (letter case ignored).
TatClass* SceneClass(TatLibrary& lib, const char* lowerName);
// A new class of this library over the runtime class, below the entry that binds its parent: one of this
// library or of the vector kit's.
TatClass* SceneBindClass(TatLibrary& lib, const char* name, TClass rtlClass);

} // namespace cv_dx_scene
} // namespace zf
