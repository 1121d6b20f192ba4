// dx_vxcore: the kit's global routines, in the kit's order. Records cross as their wrappers and colours as
// signed Integers (dx_vxcore_records.h). Routines that open windows, touch scenes or their registries run
// on the main thread only; objects they need are refused as nil.
#include <cstdint>
#include <string>

#include "platform/script/typed_adapters.h"
#include "rtl/streams.h"
#include "scripting/libraries/dx_vxcore_parts.h"
#include "scripting/libraries/dx_vxcore_records.h"
#include "scripting/libraries/model_binding_kit.h"
#include "vector/controls/designers/brush_designer.h"
#include "vector/controls/designers/image_list_designer.h"
#include "vector/controls/designers/lang_designer.h"
#include "vector/controls/designers/style_designer.h"
#include "vector/controls/memo.h"
#include "vector/core/color.h"
#include "vector/core/color_text.h"
#include "vector/core/easing.h"
#include "vector/core/font.h"
#include "vector/core/geometry.h"
#include "vector/core/gradient.h"
#include "vector/core/interpolation.h"
#include "vector/core/matrix.h"
#include "vector/core/vx_numbers.h"
#include "vector/scene/image_list.h"
#include "vector/scene/kit_popups.h"
#include "vector/scene/kit_registry.h"
#include "vector/scene/lang.h"
#include "vector/scene/markup_text.h"
#include "vector/scene/object.h"
#include "vector/scene/object_streaming.h"
#include "vector/scene/style_resources.h"

namespace zf {

namespace dx_vxcore_routines {

using namespace script_bind;
using model_binding::NotNil;

namespace {

// The routines that take a kit record of the component library and give nothing back.
void NothingFromOne(TatLibrary& lib, const char* name) {
    // The argument is never read, so a value of any type gets through without a conversion error,
    // and the result is an empty Variant.
    lib.BindMethod(name, 1, true, [](VM& vm) { vm.SetResult(Variant()); });
}

// An object made without an owner belongs to the script.
Variant Owned(TComponent* owner, TvxObject* made) {
    // Adoption happens only when there is no owner: an owned object is freed by its owner, and
    // giving it to the script as well would leave two parties responsible for one object. A null
    // result is not adopted.
    if (made && !owner) AdoptScriptObject(made);
    return VarFromObject(made);
}

// Most routines here are bound directly, with NotNil around those whose objects must all be
// present. A lambda stands in where an argument needs converting, where only some of the objects
// are required, or where the result needs Owned.
void BindDesignAndStreaming(TatLibrary& lib) {
    Routine<&ComposeCaretPos>(lib, "ComposeCaretPos");
    MainThreadOnly(Routine<NotNil<&SelectInDesign>()>(lib, "SelectInDesign"));
    // The script passes the set of styles as one Integer whose bits are the members, and FromBits
    // rebuilds the set. The cast to uint32_t keeps the bit pattern even when the Integer is
    // negative. The brush is checked first, so a nil one is refused before the dialog is asked to
    // open.
    MainThreadOnly(Routine(lib, "ShowBrushDialog", [](TvxBrush* brush, int32_t styles, bool showBrushList) {
        model_binding::RefuseNil(brush);
        ShowBrushDialog(brush, TvxBrushStyles::FromBits(static_cast<uint32_t>(styles)), showBrushList);
    }));
    MainThreadOnly(Routine(lib, "ShowGradientDialog", [](TvxGradient* gradient) {
        model_binding::RefuseNil(gradient);
        ShowGradientDialog(gradient);
    }));
    MainThreadOnly(Routine<&ShowColorDialog>(lib, "ShowColorDialog"));
    MainThreadOnly(Routine<NotNil<&ShowDsgnImageList>()>(lib, "ShowDsgnImageList"));
    MainThreadOnly(Routine<NotNil<&ShowDsgnLang>()>(lib, "ShowDsgnLang"));
    MainThreadOnly(Routine<NotNil<&DesignResources>()>(lib, "DesignResources"));

    // NotNil does not fit here because a nil owner is a valid call: it means the script is to own
    // the object. Only the stream is refused as nil, and that check comes before anything is read
    // or created.
    MainThreadOnly(Routine(lib, "CreateObjectFromStream", [](TComponent* owner, TStream* stream) {
        model_binding::RefuseNil(stream);
        return Owned(owner, CreateObjectFromStream(owner, stream));
    }));
    // Follows the same ownership rule as CreateObjectFromStream: with a nil owner the new object
    // is adopted by the script, otherwise it is left to the owner.
    MainThreadOnly(Routine(lib, "CreateObjectFromBinStream", [](TComponent* owner, TStream* stream) {
        model_binding::RefuseNil(stream);
        return Owned(owner, CreateObjectFromBinStream(owner, stream));
    }));
    // Bound directly, so its result does not pass through Owned and no adoption takes place here,
    // in contrast to the two creating routines above.
    MainThreadOnly(Routine<NotNil<&LoadObjectFromStream>()>(lib, "LoadObjectFromStream"));
}

// The four Variant helpers work on the value they are given and carry no thread mark. The resource
// and language routines after them use registries common to the whole program, which is why those
// are held to the main thread.
void BindRegistries(TatLibrary& lib) {
    Routine<&VarIsObject>(lib, "VarIsObject");
    Routine<&ObjectToVariant>(lib, "ObjectToVariant");
    Routine<&VariantToObject>(lib, "VariantToObject");
    Routine<&VarIsEvent>(lib, "VarIsEvent");

    MainThreadOnly(Routine<NotNil<&AddResource>()>(lib, "AddResource"));
    MainThreadOnly(Routine<NotNil<&RemoveResource>()>(lib, "RemoveResource"));
    // The cast names the exact overload to bind, the one taking a string, since an overloaded name
    // cannot serve as a template argument by itself. The object found is returned without being
    // adopted, as it still belongs to whoever registered it.
    MainThreadOnly(
        Routine<static_cast<TvxObject* (*)(const std::string&)>(&FindResource)>(lib, "FindResource"));

    MainThreadOnly(Routine<&LoadLangFromFile>(lib, "LoadLangFromFile"));
    lib.BindMethod("LoadLangFromStrings", 1, false, [](VM&) {});
    MainThreadOnly(Routine<&ResetLang>(lib, "ResetLang"));
    MainThreadOnly(Routine<&UpdateLang>(lib, "UpdateLang"));
    MainThreadOnly(Routine<&CollectLangStart>(lib, "CollectLangStart"));
    MainThreadOnly(Routine<&CollectLangFinish>(lib, "CollectLangFinish"));
    lib.BindMethod("CollectLangStrings", 0, true, [](VM& vm) { vm.SetResult(Variant()); });
}

void BindTexts(TatLibrary& lib) {
    Routine<&vxTextWidth>(lib, "vxTextWidth");
    // The script gives the width before the paint type.
    Routine(lib, "vxTextHeight",
            [](const std::string& text, TvxFont* font, float width, TvxTextPaintType type) {
                return vxTextHeight(text, font, type, width);
            });
    // Takes the same reordering as vxTextHeight: a script call (text, font, 200, type) reaches the
    // kit as (text, font, type, 200). Adding a parameter to either lambda means keeping the
    // script's order in the signature and the kit's order in the call.
    Routine(lib, "vxTextSize",
            [](const std::string& text, TvxFont* font, float width, TvxTextPaintType type) {
                return vxTextSize(text, font, type, width);
            });
    Routine<&vxMeasureText>(lib, "vxMeasureText");

    Routine<&vxPointToString>(lib, "vxPointToString");
    // A record result such as this one is turned into a new wrapper by the TValue specialisation
    // for its type, so nothing about records has to be said at the binding.
    Routine<&vxStringToPoint>(lib, "vxStringToPoint");
    Routine<&vxStringToRect>(lib, "vxStringToRect");
    Routine<&vxRectSizeToString>(lib, "vxRectSizeToString");
}

// A colour's component as a plain Integer.
template <uint8_t (*Component)(TvxColor)>
int32_t ComponentOf(int32_t c) {
    // The cast restores the unsigned colour from the script's signed Integer, and the byte that
    // comes back widens to 0..255, never negative. For example -65536 becomes $FFFF0000, and a
    // component byte of $FF is returned as 255. As Component is a template argument, each use is a
    // distinct plain function whose address Routine can take.
    return Component(static_cast<TvxColor>(c));
}

// Routines with a TvxColor in their signature go through SignedColors, which replaces by-value
// colours with int32_t and leaves other types, such as strings and floats, alone. The number
// routines at the end have no colours and are bound as they are.
void BindColorsAndNumbers(TatLibrary& lib) {
    // Opaque white, $FFFFFFFF, is -1 in a script. The generated Call casts that -1 back to
    // TvxColor before the kit function sees it, so the bits arrive unchanged.
    Routine<SignedColors<&vxColorToStr>()>(lib, "vxColorToStr");
    Routine<SignedColors<&vxColorFromStr>()>(lib, "vxColorFromStr");
    Routine<SignedColors<&vxColorToHTML>()>(lib, "vxColorToHTML");
    Routine<SignedColors<&vxColorToName>()>(lib, "vxColorToName");
    Routine<SignedColors<&vxStrToColor>()>(lib, "vxStrToColor");
    Routine<SignedColors<&vxColorInvert>()>(lib, "vxColorInvert");
    Routine<SignedColors<&vxBlendColors>()>(lib, "vxBlendColors");
    Routine<SignedColors<&vxMergeColors>()>(lib, "vxMergeColors");
    // The four component routines use ComponentOf instead of SignedColors so that the script gets
    // an Integer: SignedColors would convert the colour argument but leave the uint8_t result as
    // it is.
    Routine<&ComponentOf<&vxRedComponent>>(lib, "vxRedComponent");
    Routine<&ComponentOf<&vxGreenComponent>>(lib, "vxGreenComponent");
    Routine<&ComponentOf<&vxBlueComponent>>(lib, "vxBlueComponent");
    Routine<&ComponentOf<&vxAlphaComponent>>(lib, "vxAlphaComponent");

    Routine<&vxFloatToStr>(lib, "vxFloatToStr");
    Routine<&vxStrToFloat>(lib, "vxStrToFloat");
    Routine<&vxRadToDeg>(lib, "vxRadToDeg");
    Routine<&vxDegToRad>(lib, "vxDegToRad");
    Routine<&vxNormalizeAngle>(lib, "vxNormalizeAngle");
}

// Three shapes occur here. Routines bound directly return their result as a new wrapper or write
// back a var argument; lambdas turn an output parameter into a result or change the order of
// arguments; and the NothingFromOne entries merely accept the call.
void BindPointsAndRects(TatLibrary& lib) {
    Routine<&vxPoint>(lib, "vxPoint");
    Routine<&vxPointSame>(lib, "vxPointSame");
    NothingFromOne(lib, "vxPointToPoint");
    NothingFromOne(lib, "vxPointFromPoint");
    Routine<&vxMinPoint>(lib, "vxMinPoint");
    Routine<&vxScalePoint>(lib, "vxScalePoint");
    NothingFromOne(lib, "vxRectToRect");
    NothingFromOne(lib, "vxRectFromRect");
    Routine<&vxRectSame>(lib, "vxRectSame");
    Routine<&vxRectSameSize>(lib, "vxRectSameSize");
    Routine<&vxRectIsEmpty>(lib, "vxRectIsEmpty");
    Routine<&vxRectOverlaps>(lib, "vxRectOverlaps");
    Routine<&vxRectOverlapsFull>(lib, "vxRectOverlapsFull");
    Routine<&vxRectConstrain>(lib, "vxRectConstrain");
    Routine<&vxRectTransform>(lib, "vxRectTransform");
    Routine<&vxRotatePoint>(lib, "vxRotatePoint");
    // The kit function fills its third parameter, bounds, while the script's version has no such
    // parameter and receives the rectangle as the result. The angle therefore moves from third
    // place in the script to fourth in the kit call.
    Routine(lib, "vxRotateRectOverPointSimple", [](const TvxRect& r, const TvxPoint& centre, float angle) {
        TvxRect bounds;
        vxRotateRectOverPointSimple(r, centre, bounds, angle);
        return bounds;
    });
    Routine<&vxNormalizeRect2>(lib, "vxNormalizeRect2");
    Routine<&vxRectWidth>(lib, "vxRectWidth");
    Routine<&vxRectHeight>(lib, "vxRectHeight");
    Routine<&vxRectCenter>(lib, "vxRectCenter");
    Routine<&vxRectCenterPoint>(lib, "vxRectCenterPoint");
    Routine<&vxRectRound>(lib, "vxRectRound");
    Routine<&vxScaleRect>(lib, "vxScaleRect");
    // The lambda fixes the script's signature to a rectangle and one factor, and the call inside
    // is resolved as an ordinary C++ call, which taking the function's address would not allow if
    // there were overloads or default arguments.
    Routine(lib, "vxScaledRect", [](const TvxRect& r, float f) { return vxScaledRect(r, f); });
    Routine<&vxTruncRect>(lib, "vxTruncRect");
    Routine<&vxFitRect>(lib, "vxFitRect");
    // Turns the kit's output parameter into the script's result. Only the fitted rectangle is
    // handed over, so a value returned by the kit call itself would not reach the script.
    Routine(lib, "vxFitRectInRect", [](const TvxRect& r, const TvxRect& bounds) {
        TvxRect fitted;
        vxFitRectInRect(r, bounds, fitted);
        return fitted;
    });
    Routine<&vxIsRectEmpty>(lib, "vxIsRectEmpty");
    // The rectangle is a var argument, and writing it back gives the script's variable a new
    // wrapper instead of changing the old one. After B := A, a call that changes A leaves B
    // holding the earlier wrapper with the earlier numbers.
    Routine<&vxOffsetRect>(lib, "vxOffsetRect");
    Routine<&vxOffsetedRect>(lib, "vxOffsetedRect");
    Routine<&vxOffsetedPoint>(lib, "vxOffsetedPoint");
    Routine<&vxOffsetRectRect>(lib, "vxOffsetRectRect");
    Routine<&vxShiftedRect>(lib, "vxShiftedRect");
    Routine<&vxShiftedPoint>(lib, "vxShiftedPoint");
    Routine<&vxCenteredRect>(lib, "vxCenteredRect");
    Routine<&vxAddPoint>(lib, "vxAddPoint");
    Routine<&vxShiftPoint>(lib, "vxShiftPoint");
    Routine<&vxShiftPointPoint>(lib, "vxShiftPointPoint");
    Routine<&vxShiftRectRect>(lib, "vxShiftRectRect");
    Routine<&vxMultiplyRect>(lib, "vxMultiplyRect");
    Routine<&vxInflateRect>(lib, "vxInflateRect");
    Routine<&vxInflatedRect>(lib, "vxInflatedRect");
    Routine<&vxPtInRect>(lib, "vxPtInRect");
    // The script gives the angle before the centre.
    Routine(lib, "vxPtInRotatedRect",
            [](const TvxPoint& p, const TvxRect& r, float angle, const TvxPoint& centre) {
                // Binding the kit function directly would read the script's angle as the centre
                // point, and PointFromScript would refuse it because a number is not a record
                // wrapper. With the swap, (p, r, 30, c) arrives as (p, r, c, 30).
                return vxPtInRotatedRect(p, r, centre, angle);
            });
    Routine<&vxPointInRect>(lib, "vxPointInRect");
    Routine<&vxAddRect>(lib, "vxAddRect");
    Routine<&vxUnionRect>(lib, "vxUnionRect");
    Routine<&vxPointFromVector>(lib, "vxPointFromVector");
}

// Each matrix argument is copied out of its wrapper with nine lookups by name, and each matrix
// result builds a fresh wrapper. Chaining calls loses no precision on the way, because the
// single-precision cells survive the trip through double unchanged.
void BindMatricesAndVectors(TatLibrary& lib) {
    Routine<&vxMatrixMultiply>(lib, "vxMatrixMultiply");
    Routine<&vxMatrixDeterminant>(lib, "vxMatrixDeterminant");
    Routine<&vxAdjointMatrix>(lib, "vxAdjointMatrix");
    Routine<&vxScaleMatrix>(lib, "vxScaleMatrix");
    Routine<&vxInvertMatrix>(lib, "vxInvertMatrix");
    Routine<&vxAbsoluteMatrix>(lib, "vxAbsoluteMatrix");
    Routine<&vxVectorTransform>(lib, "vxVectorTransform");
    Routine<&vxCreateRotationMatrix>(lib, "vxCreateRotationMatrix");
    // Vectors are a record of their own with a W field. A TvxPointWrapper is not accepted in place
    // of a vector even though it has X and Y, since WrapperOf checks the class and not the fields.
    Routine<&vxVectorAdd>(lib, "vxVectorAdd");
    Routine<&vxVectorSubtract>(lib, "vxVectorSubtract");
    Routine<&vxVectorNorm>(lib, "vxVectorNorm");
    Routine<&vxVectorNormalize>(lib, "vxVectorNormalize");
    Routine<&vxVectorScale>(lib, "vxVectorScale");
    Routine<&vxVectorLength>(lib, "vxVectorLength");
    Routine<&vxVectorDotProduct>(lib, "vxVectorDotProduct");
    Routine<&vxVectorAngleCosine>(lib, "vxVectorAngleCosine");
    Routine<&vxVectorCrossProductZ>(lib, "vxVectorCrossProductZ");
    Routine<&vxVectorCombine2>(lib, "vxVectorCombine2");
    Routine<&vxVectorReflect>(lib, "vxVectorReflect");
    Routine<&vxVectorAngle>(lib, "vxVectorAngle");
}

void BindMoreColors(TatLibrary& lib) {
    Routine<SignedColors<&vxAppendColor>()>(lib, "vxAppendColor");
    Routine<SignedColors<&vxSubtractColor>()>(lib, "vxSubtractColor");
    Routine<SignedColors<&vxRGBtoBGR>()>(lib, "vxRGBtoBGR");
    Routine<SignedColors<&vxColorToVCL>()>(lib, "vxColorToVCL");
    Routine<SignedColors<&vxColorFromVCL>()>(lib, "vxColorFromVCL");
    Routine<SignedColors<&vxColorStrFromVCL>()>(lib, "vxColorStrFromVCL");
    Routine<SignedColors<&vxCorrectColor>()>(lib, "vxCorrectColor");
    Routine<SignedColors<&vxPremultyAlpha>()>(lib, "vxPremultyAlpha");
    Routine<SignedColors<&vxUnpremultyAlpha>()>(lib, "vxUnpremultyAlpha");
    Routine<SignedColors<&vxOpacity>()>(lib, "vxOpacity");
    // Each component keeps only its low eight bits and is not clamped: 255 stays 255, but 256
    // becomes 0, 300 becomes 44 and -1 becomes 255. The lambda builds its result with
    // ColorToScript, as it does not pass through SignedColors.
    Routine(lib, "vxColor", [](int32_t r, int32_t g, int32_t b, int32_t a) {
        return vx_records::ColorToScript(vxColor(static_cast<uint8_t>(r), static_cast<uint8_t>(g),
                                     static_cast<uint8_t>(b), static_cast<uint8_t>(a)));
    });
    Routine<SignedColors<&vxAlphaColor>()>(lib, "vxAlphaColor");
    Routine<SignedColors<&vxGrayColor>()>(lib, "vxGrayColor");
    Routine<SignedColors<&vxHSLtoRGB>()>(lib, "vxHSLtoRGB");
    // Parameters that are written back keep their own type in SignedColors, and its cast to A
    // passes the reference on, so what the kit function stores still reaches the variable behind
    // it.
    Routine<SignedColors<&vxRGBtoHSL>()>(lib, "vxRGBtoHSL");
    Routine<SignedColors<&vxChangeHSL>()>(lib, "vxChangeHSL");

    // The order of nesting matters: SignedColors first yields a plain function taking Integers for
    // colours, and NotNil then wraps that function to refuse a nil object. Both are evaluated at
    // compile time, because each result is used as a template argument.
    Routine<NotNil<SignedColors<&vxAddGradientPoint>()>()>(lib, "vxAddGradientPoint");
    Routine<NotNil<&vxSetGradientAngle>()>(lib, "vxSetGradientAngle");
    Routine<NotNil<&vxGetGradientAngle>()>(lib, "vxGetGradientAngle");
}

// Of the interpolations only vxInterpolateColor deals in colours and needs SignedColors; the
// others are bound with their types as declared.
void BindInterpolations(TatLibrary& lib) {
    Routine<&vxInterpolateSingle>(lib, "vxInterpolateSingle");
    Routine<&vxInterpolateRotation>(lib, "vxInterpolateRotation");
    Routine<SignedColors<&vxInterpolateColor>()>(lib, "vxInterpolateColor");
    Routine<&vxInterpolateLinear>(lib, "vxInterpolateLinear");
    Routine<&vxInterpolateSine>(lib, "vxInterpolateSine");
    Routine<&vxInterpolateQuint>(lib, "vxInterpolateQuint");
    Routine<&vxInterpolateQuart>(lib, "vxInterpolateQuart");
    Routine<&vxInterpolateQuad>(lib, "vxInterpolateQuad");
    Routine<&vxInterpolateExpo>(lib, "vxInterpolateExpo");
    Routine<&vxInterpolateElastic>(lib, "vxInterpolateElastic");
    Routine<&vxInterpolateCubic>(lib, "vxInterpolateCubic");
    Routine<&vxInterpolateCirc>(lib, "vxInterpolateCirc");
    Routine<&vxInterpolateBounce>(lib, "vxInterpolateBounce");
    Routine<&vxInterpolateBack>(lib, "vxInterpolateBack");

    Routine<&vxGetToken>(lib, "vxGetToken");
    Routine<&vxWideGetToken>(lib, "vxWideGetToken");
    Routine<&vxMaxFloat>(lib, "vxMaxFloat");
    Routine<&vxMinFloat>(lib, "vxMinFloat");
    Routine<&vxMinMax>(lib, "vxMinMax");

    // Unlike the calculations above, these three act on popups and callouts that are open on
    // screen, so they carry the main thread mark.
    MainThreadOnly(Routine<&CloseOpenPopups>(lib, "CloseOpenPopups"));
    MainThreadOnly(Routine<&HasOpenPopups>(lib, "HasOpenPopups"));
    MainThreadOnly(Routine<&CloseOpenCallouts>(lib, "CloseOpenCallouts"));
}

} // namespace
} // namespace dx_vxcore_routines

// Calls the binders in the kit's own order, which is why colours are split between two of them
// with points, rectangles and matrices in between. This step only fills lib with names and
// adapters; no kit routine runs until a script calls it. A new routine belongs in the binder that
// matches its place in that order, and a new binder has no effect until it is called from here.
void RegisterVxRoutines(TatLibrary& lib) {
    dx_vxcore_routines::BindDesignAndStreaming(lib);
    dx_vxcore_routines::BindRegistries(lib);
    dx_vxcore_routines::BindTexts(lib);
    dx_vxcore_routines::BindColorsAndNumbers(lib);
    dx_vxcore_routines::BindPointsAndRects(lib);
    dx_vxcore_routines::BindMatricesAndVectors(lib);
    dx_vxcore_routines::BindMoreColors(lib);
    dx_vxcore_routines::BindInterpolations(lib);
}

} // namespace zf
