// One reader class of the older raster formats, fed directly (the registered class chooses its reader by
// file name, so a stream alone would reach none): ZF_FUZZ_READER names the class.
#include "fuzz/fuzz_support.h"
#include "imaging/formats/gex_bitmap.h"
#include "imaging/formats/psp_bitmap.h"

using namespace zf;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Refusable([&] {
        Owned<TMemoryStream> s = fuzz::StreamOf(data, size);
        Owned<ZF_FUZZ_READER> bitmap = MakeOwned<ZF_FUZZ_READER>();
        bitmap->LoadFromStream(s.get());
    });
    return 0;
}
