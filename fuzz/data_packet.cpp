// The binary data packet of a buffered dataset, read with the data layer's registered reader.
#include "data/sqlite/dbxom_buf_dataset.h"
#include "fuzz/fuzz_support.h"

using namespace zf;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    InitDBXOMDataLayer();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Refusable([&] {
        Owned<TMemoryStream> s = fuzz::StreamOf(data, size);
        TDBXOMBufDataSet rows(nullptr);
        rows.LoadFromStream(s.get());
    });
    return 0;
}
