// cvDXscene: the editor's controls, the layered image with its layers, effects and tools, and the brush
// overlay of the image viewer, for scripts. Its groups are bound by their own sources
// (cv_dx_scene_parts.h); the classes come in the unit's order, then its event types, then its scope.

#include "platform/script/library.h"
#include "platform/script/script_errors.h"
#include "scripting/libraries/cv_dx_scene_parts.h"
#include "scripting/libraries/program_libraries.h"
#include "rtl/variant.h"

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

TvxRect RectArg(const Variant& value) {
    TatRecordWrapper& w = TatRecordWrapper::Of(value);
    return {static_cast<float>(w["Left"].AsDouble()), static_cast<float>(w["Top"].AsDouble()),
            static_cast<float>(w["Right"].AsDouble()), static_cast<float>(w["Bottom"].AsDouble())};
}

Variant RectValue(const TvxRect& r) {
    return TatRecordWrapper::Make({{"Left", double(r.Left)}, {"Top", double(r.Top)}, {"Right", double(r.Right)},
                                   {"Bottom", double(r.Bottom)}});
}

TvxPoint PointArg(const Variant& value) {
    TatRecordWrapper& w = TatRecordWrapper::Of(value);
    return {static_cast<float>(w["X"].AsDouble()), static_cast<float>(w["Y"].AsDouble())};
}

Variant PointValue(const TvxPoint& p) {
    return TatRecordWrapper::Make({{"X", double(p.X)}, {"Y", double(p.Y)}});
}

Variant MatrixValue(const TvxMatrix& m) {
    return TatRecordWrapper::Make({{"m11", double(m.m11)}, {"m12", double(m.m12)}, {"m13", double(m.m13)},
                                   {"m21", double(m.m21)}, {"m22", double(m.m22)}, {"m23", double(m.m23)},
                                   {"m31", double(m.m31)}, {"m32", double(m.m32)}, {"m33", double(m.m33)}});
}

namespace {

void InitCvDXScene(TatLibrary& lib) {
    // The kit's, the run time's and the data objects' classes are the ancestors of the unit's.
    RegisterRuntimeLibraries();
    for (const char* below : {"Classes", "XOM", "dx_vxcore"}) LoadScripterLibrary(below);
    BindObjectListAndSvg(lib);
    BindLayerBrush(lib);
    BindLayerBase(lib);
    BindLayerEffects(lib);
    BindLayerKinds(lib);
    BindLayerList(lib);
    BindLayeredImage(lib);
    BindBrushImage(lib);
    BindEventTypes(lib);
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
