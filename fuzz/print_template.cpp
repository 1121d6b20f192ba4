// Print templates (.cvprintcol): the designer's model stream, as written and compressed.
#include "fuzz/fuzz_support.h"
#include "layout/collage/collage_designer.h"

using namespace zf;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (bool compressed : {false, true})
        fuzz::Refusable([&] {
            Owned<TMemoryStream> s = fuzz::StreamOf(data, size);
            auto designer = MakeOwned<TCollageDesigner>();
            designer->FromStream(s.get(), compressed);
        });
    return 0;
}
