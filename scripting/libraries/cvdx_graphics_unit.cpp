// cvdxGraphics: the unit's progress event, routines, variables and constants. Bitmaps and graphics the
// routines make belong to the script; the format registry and the default resampler stay the program's.

#include <vector>

#include "imaging/adjust/colour.h"
#include "imaging/adjust/convolution.h"
#include "imaging/adjust/levels.h"
#include "imaging/auto_level_colors.h"
#include "imaging/bitmap_formats.h"
#include "imaging/bitmap_undo.h"
#include "imaging/geometry/geometry_transforms.h"
#include "imaging/geometry/resamplers.h"
#include "imaging/geometry/transformations.h"
#include "imaging/smart_assign.h"
#include "scripting/libraries/binding_args.h"
#include "scripting/libraries/cvdx_graphics_parts.h"
#include "scripting/libraries/model_binding_kit.h"
#include "scripting/libraries/signed_in_rights.h"

namespace zf::cvdx_graphics {

using namespace model_binding;

namespace {

// Scripts hold colours as signed integers, so each routine is wrapped in a lambda that casts on
// the way in and on the way out. The casts keep the bits: a script's -1 goes in as 0xFFFFFFFF, and
// a result of 0xFFFFFFFF comes back as -1.
void BindColorRoutines(TatLibrary& lib) {
    Routine(lib, "vxColorAdd", [](int32_t a, int32_t b) {
        return static_cast<int32_t>(vxColorAdd(static_cast<TvxColor>(a), static_cast<TvxColor>(b)));
    });
    Routine(lib, "vxGrayFilterColor", [](int32_t color, TvxColorGrayType type) {
        return static_cast<int32_t>(vxGrayFilterColor(static_cast<TvxColor>(color), type));
    });
    Routine(lib, "vxColorGray", [](int32_t color, TvxColorGrayType type) {
        return static_cast<int32_t>(vxColorGray(static_cast<TvxColor>(color), type));
    });
}

void BindRoutines(TatLibrary& lib) {
    BindColorRoutines(lib);
    // ScriptOwned marks the new graphic as the script's before it becomes the result. The
    // program's own objects, such as vxBitmapFormats below, are handed out with plain
    // VarFromObject instead.
    lib.BindMethod("NewVxBitmapGraphic", 1, true,
                   [](VM& vm) { vm.SetResult(bindlib::ScriptOwned(NewVxBitmapGraphic(TextArg(vm, 0)))); });
    lib.BindMethod("NewVxBitmap", 1, true,
                   [](VM& vm) { vm.SetResult(bindlib::ScriptOwned(NewVxBitmap(TextArg(vm, 0)))); });
    Routine<&vxRegisterGraphicFormats>(lib, "vxRegisterGraphicFormats");
    Routine<&BitmapFilterString>(lib, "BitmapFilterString");
    // The bitmap argument is a variable: the same reference goes back into it after the routine has run.
    lib.BindMethod("ApplyTransformationTo", 2, false, [](VM& vm) {
        auto* bitmap = ObjectArg<TvxBitmap>(vm, 0);
        ApplyTransformationTo(bitmap, ObjectArg<TvxTransformation>(vm, 1));
        vm.WriteBackArg(0, VarFromObject(bitmap));
    }).SetByRefArgs({0});
    Routine(lib, "SmartAssign", [](TObject* source, TObject* dest, int32_t kinds) {
        // With no kinds chosen there is nothing to copy, and the call ends before the nil checks:
        // nil objects with kinds 0 are accepted quietly, while the same objects with kinds 1 are
        // refused.
        if (kinds == 0) return;
        RefuseNil(source);
        RefuseNil(dest);
        // The script passes the set of type kinds as one integer with a bit for each kind: 5 has
        // bits 0 and 2 set and so picks two kinds.
        const TTypeKinds types = TTypeKinds::FromBits(static_cast<uint32_t>(kinds));
        // The copy is handed over as a function and writes to the object it is given, not to dest
        // directly, so WriteGuardingRights decides what is written to and when.
        WriteGuardingRights(dest, [source, types](TObject* o) { SmartAssign(source, o, types); });
    });
}

// The program keeps using these objects after the script: a script may hand back the same one, never
// another (it could free it) and never nil.
template <class T>
void KeepProgramObject(T* current, const Variant& v) {
    // Identity is compared, not content, so another object with equal settings is refused as well.
    // Nothing is stored even when the check passes; the assignment then simply has no effect.
    if (FromScript<T*>(v) != current) RaiseScriptError("The program's own object cannot be replaced by a script");
}

void BindVariables(TatLibrary& lib) {
    lib.AddVariable("vxBitmapFormats", [] { return VarFromObject(vxBitmapFormats); },
                    [](const Variant& v) { KeepProgramObject(vxBitmapFormats, v); });
    // The type is spelled out so that the script's value is read as a TvxCustomResampler, whatever
    // pointer type the function returns. The current object is fetched anew at each read and
    // write.
    lib.AddVariable("vxDefaultResampler", [] { return VarFromObject(vxDefaultResampler()); },
                    [](const Variant& v) { KeepProgramObject<TvxCustomResampler>(vxDefaultResampler(), v); });
}

// No numbers are passed with the enumeration names, only their order, so inserting or moving a
// name within a list can change what the names after it mean to scripts.
void BindConstants(TatLibrary& lib) {
    EnumConstants(lib, {"vxGridNone", "vxGridThirdsRule", "vxGridGoldenRule", "vxGridGrid"});
    EnumConstants(lib, {"ifBlackWhite", "ifGray16", "ifGray256", "ifColor16", "ifColor256", "ifTrueColor"});
    EnumConstants(lib, {"gfGray", "gfRed", "gfOrange", "gfYellow", "gfGreen", "gfBlue", "gfSmart", "gfLight"});
    EnumConstants(lib, {"gctMaximized", "gctAverage", "gctPartial", "gctNone"});
    EnumConstants(lib, {"vxCombineBlend", "vxCombineMerge"});
    EnumConstants(lib, {"vxDrawOpaque", "vxDrawBlend", "vxDrawCustom", "vxDrawTransparent"});
    EnumConstants(lib, {"vxBitmapUndoMemory", "vxBitmapUndoFileSystem"});
    EnumConstants(lib, {"afmAverageColor", "afmDominantColor"});
    EnumConstants(lib, {"alcRed", "alcGreen", "alcBlue"});
    EnumConstants(lib, {"dsCenter", "dsStretched", "dsTiled"});
    EnumConstants(lib, {"vxBlurGaussian", "vxBlurStar", "vxBlurDisk", "vxBlurCorona", "vxBlurMotion", "vxBlurRadial"});
    EnumConstants(lib, {"vxPixelUnsafe", "vxPixelSafe", "vxPixelWrap", "vxPixelTransparentEdge"});
    EnumConstants(lib, {"vxKernelDynamic", "vxKernelNearest", "vxKernelLinear"});
    lib.BindConstant("cCentimetersPerInch", Variant(2.54));
    // Taken from the C++ constant instead of being written out again, so scripts and the kernels'
    // code see the same limit.
    lib.BindConstant("cMaxKernelWidth", Variant(static_cast<int32_t>(cMaxKernelWidth)));
}

} // namespace

TvxProgressEvent ProgressEventFor(const TScriptRoutineRef& routine) {
    // Pairs the event type with the same dispatcher that BindUnit registers for TvxProgressEvent,
    // so a handler made here for another library converts its arguments just as one set up by this
    // unit.
    return EventFor<TvxProgressEvent, TatcvdxGraphicsDispatcher>(routine, nullptr, esReplaceEvent);
}

void BindUnit(TatLibrary& lib) {
    // The unit's event types in the library's order.
    using D = TatcvdxGraphicsDispatcher;
    // The dispatcher is named for each event type because it holds the colour rule: a colour
    // argument or result of a handler crosses as a signed integer, and other types take the
    // general conversion.
    BindEventType<TvxProgressEvent, D>(lib, "TvxProgressEvent");
    BindEventType<TvxAssignColor, D>(lib, "TvxAssignColor");
    BindEventType<TvxFilterMethod, D>(lib, "TvxFilterMethod");
    BindEventType<TvxPixelCombineEvent, D>(lib, "TvxPixelCombineEvent");
    BindEventType<TvxGetSampleInt, D>(lib, "TvxGetSampleInt");
    BindEventType<TvxGetSampleFloat, D>(lib, "TvxGetSampleFloat");
    BindEventType<TvxReverseTransformInt, D>(lib, "TvxReverseTransformInt");
    BindEventType<TvxReverseTransformFloat, D>(lib, "TvxReverseTransformFloat");
    BindRoutines(lib);
    BindVariables(lib);
    BindConstants(lib);
}

} // namespace zf::cvdx_graphics
