// cvDXscene: the editor's controls, the layered image with its layers, effects and tools, and the brush
// overlay of the image viewer, for scripts. Its groups are bound by their own sources
// (cv_dx_scene_parts.h); the classes come in the unit's order, then its event types, then its scope.

#include "platform/script/library.h"
#include "scripting/libraries/cv_dx_scene_parts.h"
#include "scripting/libraries/program_libraries.h"

namespace zf {

namespace cv_dx_scene {

TatClass* SceneClass(TatLibrary& lib, const char* lowerName) {
    return const_cast<TatClass*>(lib.FindClass(lowerName));
}

TatClass* SceneBindClass(TatLibrary& lib, const char* name, TClass rtlClass) {
    TatClass* ancestor = nullptr;
    // The parent bound here wins over one the vector kit binds, so that the members of the unit's own
    // ancestors (a balloon's path layer) reach their descendants.
    for (TClass parent = rtlClass->ClassParent; parent && !ancestor; parent = parent->ClassParent)
        for (const auto& cls : lib.Classes())
            if (cls->RtlClass() == parent) {
                ancestor = cls.get();
                break;
            }
    if (!ancestor) ancestor = const_cast<TatClass*>(FindScripterClass(rtlClass->ClassParent));
    return lib.BindClass(name, ancestor, rtlClass);
}

namespace {

void InitCvDXScene(TatLibrary& lib) {
    // The kit's, the run time's and the data objects' classes are the ancestors of the unit's.
    RegisterRuntimeLibraries();
    for (const char* below : {"Classes", "XOM", "dx_vxcore"}) LoadScripterLibrary(below);
    BindMenusAndMarks(lib);
    BindCatalogViews(lib);
    BindMacButtonsAndMenus(lib);
    BindMacListBox(lib);
    BindProgressAndSuggestions(lib);
    BindToolBarsAndCallouts(lib);
    BindTrackControls(lib);
    BindTokenEditorAndSelector(lib);
    BindSmallEditorsAndSlides(lib);
    BindColourControls(lib);
    BindObjectListAndSvg(lib);
    BindLayerBrush(lib);
    BindLayerBase(lib);
    BindLayerEffects(lib);
    BindLayerKinds(lib);
    BindLayerList(lib);
    BindLayeredImage(lib);
    BindBrushImage(lib);
    BindDateTimeText(lib);
    BindMacControlEvents(lib);
    BindEventTypes(lib);
    BindTokenEditorEvents(lib);
    BindSlideShowEvents(lib);
    BindColourControlEvents(lib);
    BindSceneRoutines(lib);
    BindSceneVariables(lib);
    BindSceneConstants(lib);
}

} // namespace
} // namespace cv_dx_scene

void RegisterCvDXSceneLibrary() {
    RegisterBindingLibrary("cvDXscene", &cv_dx_scene::InitCvDXScene);
}

} // namespace zf
