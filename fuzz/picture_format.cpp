// One picture format through the format registry: the bitmap class registered for ZF_FUZZ_EXTENSION reads
// the bytes as a file of that format would be read.
#include "fuzz/fuzz_support.h"
#include "imaging/bitmap_formats.h"
#include "imaging/formats/format_init.h"

using namespace zf;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    InitBitmapFormats();
    InitImageFormats();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Refusable([&] {
        Owned<TMemoryStream> s = fuzz::StreamOf(data, size);
        Owned<TvxBitmap32> bitmap(NewVxBitmap("input" ZF_FUZZ_EXTENSION));
        bitmap->LoadFromStream(s.get());
    });
    return 0;
}
