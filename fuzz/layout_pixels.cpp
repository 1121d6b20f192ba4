// The layout bitmap's pixel stream, with plain and with compressed rows.
#include "fuzz/fuzz_support.h"
#include "layout/bitmap/layout_bitmap.h"

using namespace zf;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (bool compressed : {false, true})
        fuzz::Refusable([&] {
            Owned<TMemoryStream> s = fuzz::StreamOf(data, size);
            auto bitmap = MakeOwned<TcvBitmap32>();
            bitmap->LoadPixelsFromStream(s.get(), compressed);
        });
    return 0;
}
