// dx_vxcore: the bitmap histogram and the resampling kernels. A script makes a histogram with the Create
// every scene object has and counts a bitmap by assigning it; the kernels are reached on objects the program
// hands over, and show the bitmap they read from.

#include <cstdint>

#include "scripting/libraries/dx_vxcore_drawing_kit.h"
#include "scripting/libraries/dx_vxcore_parts.h"
#include "vector/core/bitmap.h"
#include "vector/core/resampling.h"
#include "vector/scene/histogram.h"

namespace zf::dx_vxcore_histogram {

using namespace dx_vxcore;
using H = TvxHistogram;

void BindHistogram(TatClass* c) {
    bindlib::BindSetUp(c);
    MainThreadOnly(Method<&H::Clear>(c, "Clear"));
    MainThreadOnly(Property<&H::Bitmap, &H::SetBitmap>(c, "Bitmap"));
    // The count is 64 bits wide; scripts get its low 32 bits.
    MainThreadOnly(c->BindProperty(
        "Pixs",
        [](TObject* o) {
            return Variant(static_cast<int32_t>(static_cast<uint32_t>(static_cast<H*>(o)->PixelCount())));
        },
        nullptr));
    BindVxEvent<&H::SetOnCalculated>(c, "OnCalculated");
}

} // namespace zf::dx_vxcore_histogram

namespace zf {

void RegisterVxHistogramAndInterpolations(TatLibrary& lib) {
    using namespace dx_vxcore;
    dx_vxcore_histogram::BindHistogram(KitClass(lib, TvxHistogram::StaticClass(), "tvxobject"));
    TatClass* custom = KitClass(lib, TvxCustomInterpolation::StaticClass(), "tobject");
    Property<&TvxCustomInterpolation::Image>(custom, "Image");
    KitClass(lib, TvxBaseInterpolation::StaticClass(), "tvxcustominterpolation");
    for (TClass kernel : {TvxLanczosInterpolation::StaticClass(), TvxBilineairInterpolation::StaticClass(),
                          TvxBoxInterpolation::StaticClass(), TvxHermiteInterpolation::StaticClass(),
                          TvxBlackmanInterpolation::StaticClass(), TvxMitchelInterpolation::StaticClass()})
        KitClass(lib, kernel, "tvxbaseinterpolation");
}

} // namespace zf
