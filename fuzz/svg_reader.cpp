// A clip-art document read into drawing objects, then flipped and measured as the vector layer does.
#include "fuzz/fuzz_support.h"
#include "layers/svg_reader.h"
#include "vector/controls/controls_start.h"
#include "vector/core/kit_start.h"
#include "vector/scene/kit_registry.h"

using namespace zf;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool started = [] {
        VxKitInit();
        VxSceneKitInit();
        VxControlsKitInit();
        return true;
    }();
    (void)started;
    Owned<TvxSvg> svg = MakeOwned<TvxSvg>();
    fuzz::Refusable([&] {
        svg->SVG()->SetText(fuzz::Bytes(data, size));
        svg->FlipHorizontal();
        svg->FlipVertical();
        (void)svg->UnionRect();
    });
    return 0;
}
