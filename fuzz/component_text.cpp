// The component stream in its text form, converted to binary and read back.
#include "framework/component_text.h"
#include "framework/filer.h"
#include "framework/tests/component_stream_fixtures.h"
#include "fuzz/fuzz_support.h"

using namespace zf;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Refusable([&] {
        Owned<TMemoryStream> text = fuzz::StreamOf(data, size);
        Owned<TMemoryStream> binary = MakeOwned<TMemoryStream>();
        ComponentTextToBinary(text.get(), binary.get());
        binary->SetPosition(0);
        auto root = MakeOwned<TStreamTestRoot>();
        ReadComponent(binary.get(), root.get());
    });
    return 0;
}
