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
// The tag menus, the scene form, the animator, the path control base and the picture marks and counters.
void BindMenusAndMarks(TatLibrary& lib);
// The catalog item glyphs, the catalog item, its list and the catalog tree.
void BindCatalogViews(TatLibrary& lib);

// The track bars, selection, caption box, time line, expanding scroll box and the tone controls.
void BindTrackControls(TatLibrary& lib);
// TvxMacDateTimeText, the unit's last class.
void BindDateTimeText(TatLibrary& lib);
// The control set's bitmap settings, buttons, labels, string lists, popups, menus and small editors.
void BindMacButtonsAndMenus(TatLibrary& lib);
// The control set's list box, its rows, the list of rows and the scroll box.
void BindMacListBox(TatLibrary& lib);
// Progress rows, boxes and list, the text box, the popup of rows, the information button and the
// suggestion and clear text boxes.
void BindProgressAndSuggestions(TatLibrary& lib);
// The tool bar, search box and suggestions, page navigator, panels, call-outs, feedback layout, popup text
// box, badge and font box.
void BindToolBarsAndCallouts(TatLibrary& lib);
// The event types of the control set's menus, list box, editors, search boxes and call-outs.
void BindMacControlEvents(TatLibrary& lib);

// The class this library bound under that name (letter case ignored).
TatClass* SceneClass(TatLibrary& lib, const char* lowerName);
// A new class of this library over the runtime class, below the entry that binds its parent: one of this
// library or of the vector kit's.
TatClass* SceneBindClass(TatLibrary& lib, const char* name, TClass rtlClass);

} // namespace cv_dx_scene
} // namespace zf
