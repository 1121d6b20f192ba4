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
void BindDestroy(TatClass* cls);
// The class dx_vxcore bound under that name (letter case ignored), for ancestors bound by another group.
TatClass* VxClass(TatLibrary& lib, const char* name);

} // namespace zf
