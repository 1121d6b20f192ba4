#pragma once
// The cvdxGraphics library binds the picture bitmap, the image adjustments and the sampling layer in
// groups, each in its own source, called by the library's Init in the order scripts see them registered.
// Points and rectangles of the kit cross as the vector kit library's record wrappers (X, Y and Left, Top,
// Right, Bottom), a new one for every result; colours cross as signed 32-bit integers.

#include <cstdint>
#include <type_traits>

#include "imaging/adjust/transform.h"
#include "platform/script/event_dispatch.h"
#include "platform/script/library.h"
#include "platform/script/typed_adapters.h"
#include "scripting/libraries/dx_vxcore_records.h"
#include "vector/core/types.h"

namespace zf::cvdx_graphics {

// A colour as scripts see it: the 32-bit word as a signed integer.
inline Variant ColorValue(TvxColor c) {
    return Variant(static_cast<int32_t>(c));
}

// The bitmaps, their graphic, the format registry and the undo list.
void BindBitmaps(TatLibrary& lib);
// TvxTransform, its descendants and their settings objects.
void BindTransforms(TatLibrary& lib);
// Kernels, maps, samplers, rasterizers and geometric transformations.
void BindSampling(TatLibrary& lib);
// The unit's event adapters, routines, variables and constants.
void BindUnit(TatLibrary& lib);

// The handler that runs a script routine (Sender, PercentProgress) for a progress event; empty for an
// unarmed routine. Other libraries bind their progress events through it.
TvxProgressEvent ProgressEventFor(const TScriptRoutineRef& routine);

// The unit's dispatcher: colours cross as signed 32-bit integers.
struct TatcvdxGraphicsDispatcher : TatEventDispatcher {
    static constexpr char kName[] = "TatcvdxGraphicsDispatcher";
    template <class T>
    static Variant ToRoutine(const T& a) {
        if constexpr (std::is_same_v<T, TvxColor>)
            return Variant(static_cast<int32_t>(a));
        else
            return script_bind::ToScript(a);
    }
    template <class T>
    static void FromRoutine(T& target, const Variant& v) {
        if constexpr (std::is_same_v<T, TvxColor>)
            target = static_cast<TvxColor>(ValueAsInteger(v));
        else
            target = script_bind::FromScript<T>(v);
    }
    template <class R>
    static R ResultFromRoutine(const Variant& v) {
        if constexpr (std::is_same_v<R, TvxColor>)
            return static_cast<TvxColor>(ValueAsInteger(v));
        else
            return static_cast<R>(script_bind::FromScript<R>(v));
    }
};

} // namespace zf::cvdx_graphics
