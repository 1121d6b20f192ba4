// The path text, then the work a drawing does with it: bounds and flattening.
#include "fuzz/fuzz_support.h"
#include "vector/core/path_data.h"

using namespace zf;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Refusable([&] {
        auto path = MakeOwned<TvxPathData>();
        path->SetData(fuzz::Bytes(data, size));
        TvxPolygon polygon;
        TvxPoint polygonSize;
        path->FlattenToPolygon(polygon, polygonSize, 1.0f);
        path->Flatten(1.0f);
        (void)path->Data();
    });
    return 0;
}
