// cvDXfunctions: the helper routines over the vector kit (helpers/ui/scene_helpers.h) for scripts, with the
// constants their mode arguments take. Rectangles and points cross as copies in their wrappers
// (dx_vxcore_records.h): a routine never changes the script's wrapper, and a var rectangle comes back as a
// new one. Routines that touch scenes or fonts run on the main thread only.
#include <cstdint>
#include <string>

#include "framework/float_records.h"
#include "helpers/ui/scene_helpers.h"
#include "platform/script/typed_adapters.h"
#include "rtl/string_list.h"
#include "scripting/libraries/dx_vxcore_parts.h"
#include "scripting/libraries/dx_vxcore_records.h"
#include "scripting/libraries/program_libraries.h"
#include "vector/core/bitmap.h"
#include "vector/core/font.h"
#include "vector/core/geometry.h"
#include "vector/core/positions.h"
#include "vector/scene/object.h"

namespace zf {

// The single-precision rectangle of the framework as scripts hold it.
class TRectSingleWrapper : public TatRecordWrapper {
    // Adds nothing to the base class; being a class of its own lets this record be told apart at
    // run time from other wrapped records.
    ZF_CLASS(TRectSingleWrapper, TatRecordWrapper)
};
ZF_IMPLEMENT_CLASS(TRectSingleWrapper)

namespace cv_dx_functions_library {

using namespace script_bind;

namespace {

Variant RectSingleToScript(const TRectSingle& r) {
    // Fields are widened to double for the Variant, which keeps the single-precision rounding:
    // 0.1f reads as about 0.100000001 in the script, so comparing it with 0.1 fails.
    auto single = [](float x) { return Variant(static_cast<double>(x)); };
    return TatRecordWrapper::Make(Create<TRectSingleWrapper>(), {{"Left", single(r.Left)},
                                                                {"Top", single(r.Top)},
                                                                {"Right", single(r.Right)},
                                                                {"Bottom", single(r.Bottom)}});
}

// Registered for scripts written against the older kit: they take two arguments and do nothing.
void DoesNothing(TatLibrary& lib, const char* name) {
    lib.BindMethod(name, 2, false, [](VM&) {});
}

void BindSceneObjects(TatLibrary& lib) {
    MainThreadOnly(Routine<&vxActiveObject>(lib, "vxActiveObject"));
    DoesNothing(lib, "AnimateDXObject");
    MainThreadOnly(Routine(lib, "AnimateVXObject", [](TvxVisualObject* obj, int32_t direction, float duration) {
        // The direction is cut to its low 8 bits, not range-checked: 257 arrives as 1.
        AnimateVXObject(obj, static_cast<uint8_t>(direction), duration);
    }));
    DoesNothing(lib, "FlipDXObject");
    DoesNothing(lib, "FlipGuiLayer");
}

// A routine whose C++ signature suits scripts is bound by its address alone. A lambda stands in
// where the argument order, an out argument or the result type has to change. Only FitTextToSize
// carries the main-thread guard here, because it works with a font; a routine added to this group
// that touches a scene or a font needs the guard as well.
void BindRectsAndPoints(TatLibrary& lib) {
    Routine<&vxRect>(lib, "vxRect");
    Routine<&vxIsSameRect>(lib, "vxIsSameRect");
    Routine<&vxRectsAreEqual>(lib, "vxRectsAreEqual");
    Routine<&vxPointsAreEqual>(lib, "vxPointsAreEqual");
    Routine<&vxPositionsAreEqual>(lib, "vxPositionsAreEqual");
    Routine<&vxRectToStr>(lib, "vxRectToStr");
    // The helper returns its result as a TvxRect, so the four edges are packed again into the
    // framework's record. The script therefore gets a TRectSingleWrapper here, not the wrapper the
    // other rectangle routines give.
    Routine(lib, "vxRectToSingleRect", [](const TvxRect& r) {
        const TvxRect s = vxRectToSingleRect(r);
        return RectSingleToScript(RectSingle(s.Left, s.Top, s.Right, s.Bottom));
    });
    Routine<&SingleToStr>(lib, "SingleToStr");
    Routine<&SingleToStrW>(lib, "SingleToStrW");
    Routine(lib, "GetPixelValue", [](TvxBitmap* bitmap, const TvxPoint& p) {
        // Scripts hold the value as a signed 32-bit integer, so one with the top bit set turns
        // negative: 0xFF000000 becomes -16777216. A script should compare bits rather than sizes.
        return static_cast<int32_t>(GetPixelValue(bitmap, p));
    });
    // The script gives the distance before the direction.
    Routine(lib, "vxShiftRect", [](TvxRect& r, float distance, int32_t direction) { vxShiftRect(r, direction, distance); });
    Routine<&ptInRect>(lib, "ptInRect");
    // The script gives the width before the mode and gets the fitted text as the result, while the
    // C++ routine takes the mode first and writes the text into an out argument between the two.
    // Swapping width and mode would still compile, since the numbers convert silently.
    MainThreadOnly(Routine(lib, "FitTextToSize", [](TvxFont* font, const std::string& text, float width, int32_t mode) {
        std::string fitted;
        FitTextToSize(font, text, mode, fitted, width);
        return fitted;
    }));
    Routine<&cvDXfunctions::vxFitRectInRect>(lib, "vxFitRectInRect");
    Routine<&cvDXfunctions::vxCenteredRect>(lib, "vxCenteredRect");
    Routine<&vxMakeRect>(lib, "vxMakeRect");
    Routine<&vxRoundedRect>(lib, "vxRoundedRect");
    Routine<&cvDXfunctions::vxScaledRect>(lib, "vxScaledRect");
    Routine<&cvDXfunctions::vxScaleRect>(lib, "vxScaleRect");
    Routine<&cvDXfunctions::vxShiftedRect>(lib, "vxShiftedRect");
    Routine<&cvDXfunctions::vxShiftedPoint>(lib, "vxShiftedPoint");
    Routine<&cvDXfunctions::vxOffsetedRect>(lib, "vxOffsetedRect");
    Routine<&cvDXfunctions::vxOffsetedPoint>(lib, "vxOffsetedPoint");
}

void BindTextsAndFonts(TatLibrary& lib) {
    Routine<&vxStripTags>(lib, "vxStripTags");
    Routine<&vxFontStyle>(lib, "vxFontStyle");
    lib.BindMethod("vxClientToScreen", 2, true, [](VM& vm) { vm.SetResult(Variant()); });
    // A shortcut is 16 bits wide, so higher bits are dropped: 65601 (0x10041) gives the same text
    // as 65 (0x41).
    Routine(lib, "vxShortCutToText", [](int32_t shortCut) { return vxShortCutToText(static_cast<uint16_t>(shortCut)); });
    // Each component wraps to a byte instead of being clamped: 256 becomes 0 and -1 becomes 255. A
    // script that computes its components has to keep them within 0 to 255 itself.
    Routine(lib, "vxColorStr", [](int32_t r, int32_t g, int32_t b, int32_t a) {
        return vxColorStr(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b), static_cast<uint8_t>(a));
    });
    // The colour comes back as a signed integer, so a value with bit 31 set reads as negative in
    // the script.
    Routine(lib, "vxColorStrToVCL", [](const std::string& text) { return static_cast<int32_t>(vxColorStrToVCL(text)); });
    // A nil list gets no names.
    MainThreadOnly(Routine(lib, "EnumFontsForCharset", [](int32_t charset, TStringList* list) {
        if (list) EnumFontsForCharset(charset, list);
    }));
    // This routine and the next take any TStrings, such as the lines of a control, whereas
    // EnumFontsForCharset insists on a TStringList. Nil is passed over here too, so the call then
    // ends without an error.
    Routine(lib, "EnumFontSizes", [](TStrings* list) {
        if (list) EnumFontSizes(list);
    });
    Routine(lib, "EnumFontCharSets", [](TStrings* list) {
        if (list) EnumFontCharSets(list);
    });
}

// These change visual objects of a scene, so all four carry the main-thread guard; a routine added
// here needs it as well.
void BindChildren(TatLibrary& lib) {
    MainThreadOnly(Routine<&HideAllChildren>(lib, "HideAllChildren"));
    MainThreadOnly(Routine<&ShowAllChildren>(lib, "ShowAllChildren"));
    MainThreadOnly(Routine<&DisableAllChildren>(lib, "DisableAllChildren"));
    MainThreadOnly(Routine<&EnableAllChildren>(lib, "EnableAllChildren"));
}

void Init(TatLibrary& lib) {
    BindSceneObjects(lib);
    BindRectsAndPoints(lib);
    BindTextsAndFonts(lib);
    BindChildren(lib);
    // Only names are given, so a constant's value follows from its place in its list. Inserting or
    // reordering a name would change the numbers that scripts pass on to the C++ routines.
    EnumConstants(lib, {"aniFlipHorizontal", "aniFlipVertical", "aniShiftLeft", "aniShiftRight", "aniShiftLeftEnd",
                        "aniShiftRightEnd", "aniShiftUp", "aniShiftDown", "aniShiftUpEnd", "aniShiftDownEnd"});
    EnumConstants(lib, {"sdHorizontal", "sdVertical", "sdBoth"});
    EnumConstants(lib, {"rrClosest", "rrOutside", "rrInside"});
    EnumConstants(lib, {"fcLeft", "fcRight"});
}

} // namespace
} // namespace cv_dx_functions_library

void RegisterCvDXfunctionsLibrary() {
    // Init is handed over as a callback, not called here, so the entries are bound only once the
    // library system runs it.
    RegisterBindingLibrary("cvDXfunctions", cv_dx_functions_library::Init);
}

} // namespace zf
