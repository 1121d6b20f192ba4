// The colour texts: names, "#" and "$" forms, the lenient reader.
#include "fuzz/fuzz_support.h"
#include "vector/core/color_text.h"

using namespace zf;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzz::Bytes(data, size);
    fuzz::Refusable([&] { (void)vxColorToStr(vxStrToColor(text)); });
    fuzz::Refusable([&] { (void)vxColorToHTML(vxColorFromStr(text)); });
    return 0;
}
