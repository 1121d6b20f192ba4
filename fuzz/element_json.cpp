// The element tree read from JSON text (both string decodings), then written back.
#include "framework/element_tree.h"
#include "fuzz/fuzz_support.h"

using namespace zf;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (bool decodeUTF8 : {false, true}) {
        fuzz::Refusable([&] {
            auto element = MakeOwned<TcvElement>();
            element->DoLoadFromJSON(fuzz::Bytes(data, size), decodeUTF8);
            std::string back;
            element->SaveAsJSONString(back);
        });
    }
    return 0;
}
