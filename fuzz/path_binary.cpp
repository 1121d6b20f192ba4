// The binary path records, then bounds, flattening and the text form.
#include "fuzz/fuzz_support.h"
#include "vector/core/path_data.h"

using namespace zf;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Refusable([&] {
        Owned<TMemoryStream> s = fuzz::StreamOf(data, size);
        auto path = MakeOwned<TvxPathData>();
        path->ReadPath(s.get());
        TvxPolygon polygon;
        TvxPoint polygonSize;
        path->FlattenToPolygon(polygon, polygonSize, 0.5f);
        (void)path->Data();
        path->Flatten(1.0f);
    });
    return 0;
}
