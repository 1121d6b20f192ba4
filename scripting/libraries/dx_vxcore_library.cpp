// dx_vxcore: the vector kit for scripts. Its classes, event types, routines, variables and constants are
// bound by group (dx_vxcore_parts.h); scripts load it with `uses dx_vxcore`, or the program adds it.
//
// The script name TvxTransform is bound here for the kit's own transform (TvxRadialTransform) and by the
// editor's library for the base of its image transforms. As with units, the library last in scope wins
// an unqualified name; `dx_vxcore.TvxTransform` and the second name `TvxRadialTransform` always reach
// the kit's.

#include <cctype>
#include <string>

#include "platform/script/gui/window_libraries.h"
#include "platform/script/script_errors.h"
#include "rtl/exceptions.h"
#include "rtl/main_queue.h"
#include "scripting/libraries/dx_vxcore_events.h"
#include "scripting/libraries/dx_vxcore_parts.h"
#include "scripting/libraries/program_libraries.h"

namespace zf {

void MainThreadCheck() {
    if (!IsMainThread()) RaiseScriptError(kMainThreadError);
}

TScriptMethodInfo& MainThreadOnly(TScriptMethodInfo& m) {
    m.Method = [inner = std::move(m.Method)](TatVirtualMachine& vm) {
        MainThreadCheck();
        inner(vm);
    };
    return m;
}

TScriptMethodInfo& BindDestroy(TatClass* cls) {
    return cls->BindMethod("Destroy", 0, false, [](TatVirtualMachine& vm) { FreeScriptMade(vm.MachineInstance()); });
}

TatClass* VxClass(TatLibrary& lib, const char* name) {
    std::string lower = name;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const TatClass* cls = lib.FindClass(lower);
    if (!cls) throw EInvalidOperation(std::string("dx_vxcore binds no class ") + name);
    return const_cast<TatClass*>(cls);
}

namespace dx_vxcore_library {

namespace {

void Init(TatLibrary& lib) {
    // The classes, in the kit's declaration order.
    RegisterVxDrawingValues(lib);
    RegisterVxBrushesAndFonts(lib);
    RegisterVxBitmap(lib);
    RegisterVxPathData(lib);
    RegisterVxCanvas(lib);
    RegisterVxSceneObjectBases(lib);
    RegisterVxVisualObject(lib);
    RegisterVxAnimations(lib);
    RegisterVxEffects(lib);
    RegisterVxShapes(lib);
    RegisterVxPathsTextsAndAids(lib);
    RegisterVxControlBases(lib);
    RegisterVxScenesAndPopups(lib);
    RegisterVxPanelsAndButtons(lib);
    RegisterVxChecksAndTracks(lib);
    RegisterVxWindowsAndLayouts(lib);
    RegisterVxListsAndTrees(lib);
    RegisterVxTextBoxes(lib);
    RegisterVxMemo(lib);
    RegisterVxColorControls(lib);
    RegisterVxTabsAndCompounds(lib);
    RegisterVxImageListsAndDesigners(lib);
    RegisterVxGrids(lib);
    RegisterVxHistogramAndInterpolations(lib);
    vx_events::RegisterVxEventTypes(lib);
    // The library scope.
    RegisterVxRoutines(lib);
    RegisterVxVariables(lib);
    RegisterVxConstants(lib);
}

} // namespace
} // namespace dx_vxcore_library

void RegisterDxVxcoreLibrary() {
    RegisterBindingLibrary("dx_vxcore", dx_vxcore_library::Init);
}

} // namespace zf
