// The raw pixel stream of the picture bitmap (the ".cvapixels" format) and its string form.
#include "fuzz/fuzz_support.h"
#include "imaging/bitmap32.h"

using namespace zf;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Refusable([&] {
        Owned<TMemoryStream> s = fuzz::StreamOf(data, size);
        auto bitmap = MakeOwned<TvxBitmap32>();
        bitmap->LoadFromStream(s.get());
    });
    fuzz::Refusable([&] {
        auto bitmap = MakeOwned<TvxBitmap32>();
        bitmap->LoadPixelsFromString(fuzz::Bytes(data, size));
    });
    return 0;
}
