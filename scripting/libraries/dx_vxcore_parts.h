#pragma once
// The dx_vxcore library binds the vector kit in groups, each in its own source, called by the library's
// Init (dx_vxcore_library.cpp) in the order scripts see them registered: the classes, then the event
// types, then the library scope. Also what every group shares.

#include "platform/script/bindings.h"
#include "platform/script/library.h"

namespace zf {

// --- groups, in registration order ---

// Storage items and storages, splines, margins, positions, the kit's transform, gradient stops, gradients.
void RegisterVxDrawingValues(TatLibrary& lib);
// Brush pattern links, brushes, fonts, the update-counting base, transformations and file filters.
void RegisterVxBrushesAndFonts(TatLibrary& lib);
// The kit's bitmap, path data and canvas.
void RegisterVxBitmap(TatLibrary& lib);
void RegisterVxPathData(TatLibrary& lib);
void RegisterVxCanvas(TatLibrary& lib);
// The scene object bases (TvxObject, TvxAnimation, TvxEffect), then the visual object.
void RegisterVxSceneObjectBases(TatLibrary& lib);
void RegisterVxVisualObject(TatLibrary& lib);
// The concrete animations and the key frames.
void RegisterVxAnimations(TatLibrary& lib);
// The bitmap effects, then the basic shapes.
void RegisterVxEffects(TatLibrary& lib);
void RegisterVxShapes(TatLibrary& lib);
// Path shapes, the text shape, the bitmap view, the paint box and the editing aids.
void RegisterVxPathsTextsAndAids(TatLibrary& lib);
// Style resource objects, the styled control base and the components around it (style container,
// translation, designer, frame, timer, drag window).
void RegisterVxControlBases(TatLibrary& lib);
// The scene host window and the popups.
void RegisterVxScenesAndPopups(TatLibrary& lib);
// Panels, the text control, labels and the button family.
void RegisterVxPanelsAndButtons(TatLibrary& lib);
// Check and radio boxes, window parts, splitter, progress, tracks, scroll bars, expander, popup box.
void RegisterVxChecksAndTracks(TatLibrary& lib);
// Windows, the image control, the HUD variants, layouts, hot spots and scroll boxes.
void RegisterVxWindowsAndLayouts(TatLibrary& lib);
// List boxes, combo boxes, the image list box with its loading thread, the tree view and their items.
void RegisterVxListsAndTrees(TatLibrary& lib);
// The text box family: number, spin and combo text boxes, the combo track bar, the box with a clear button.
void RegisterVxTextBoxes(TatLibrary& lib);
// The memo, its HUD look and its edit-action stack.
void RegisterVxMemo(TatLibrary& lib);
// The colour ramps, swatch, square, hue strip, gradient editor, colour panel and combo colour box.
void RegisterVxColorControls(TatLibrary& lib);
// Tab controls, the dock bar, drop target and plot grid, the image viewer, the time button, the calendars and
// the compound controls.
void RegisterVxTabsAndCompounds(TatLibrary& lib);
// The image list and the design-time editors.
void RegisterVxImageListsAndDesigners(TatLibrary& lib);
// The header, cells, columns and grids.
void RegisterVxGrids(TatLibrary& lib);
// The histogram and the resampling kernels, last among the classes.
void RegisterVxHistogramAndInterpolations(TatLibrary& lib);

// The library scope: the kit's routines, its variables, and its constants (enumerations, sizes, colours).
void RegisterVxRoutines(TatLibrary& lib);
void RegisterVxVariables(TatLibrary& lib);
void RegisterVxConstants(TatLibrary& lib);

// --- shared by the groups ---

// Scene objects, windows and the kit's registries are the main thread's: elsewhere a script error.
void MainThreadCheck();
TScriptMethodInfo& MainThreadOnly(TScriptMethodInfo& m);
// Destroy frees an object the script made (as Free does); an object the program or an owner holds is
// refused with a script error, so it is never freed twice.
TScriptMethodInfo& BindDestroy(TatClass* cls);
// The class dx_vxcore bound under that name (letter case ignored), for ancestors bound by another group.
TatClass* VxClass(TatLibrary& lib, const char* name);

} // namespace zf
