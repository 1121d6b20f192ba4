#pragma once
// The cvdxGraphics library binds the picture bitmap, the image adjustments and the sampling layer in
// groups, each in its own source, called by the library's Init in the order scripts see them registered.
// Points and rectangles of the kit cross as the vector kit library's record wrappers (X, Y and Left, Top,
// Right, Bottom), a new one for every result; colours cross as signed 32-bit integers.

#include <cstdint>

#include "imaging/adjust/transform.h"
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

} // namespace zf::cvdx_graphics
