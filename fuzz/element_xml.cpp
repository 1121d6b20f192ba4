// The element tree read from XML text, then written back.
#include "framework/element_tree.h"
#include "fuzz/fuzz_support.h"

using namespace zf;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Refusable([&] {
        auto element = MakeOwned<TcvElement>();
        element->LoadFromXML(fuzz::Bytes(data, size));
        std::string back;
        element->SaveAsXML(back);
    });
    return 0;
}
