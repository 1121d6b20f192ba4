// The runtime's readers of outside text: Format patterns, float texts and date-time texts. The first byte
// chooses the reader, the rest is the text.
#include "fuzz/fuzz_support.h"
#include "rtl/date_format.h"
#include "rtl/float_text.h"
#include "rtl/format.h"

using namespace zf;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string text = fuzz::Bytes(data + 1, size - 1);
    switch (data[0] % 3) {
    case 0:
        fuzz::Refusable([&] { (void)Format(text, {"text", 42, 3.25, int64_t(-7), 'c', true}); });
        break;
    case 1:
        fuzz::Refusable([&] { (void)StrToFloat(text); });
        break;
    default: {
        fuzz::Refusable([&] { (void)StrToDateTime(text); });
        TDateTime value;
        (void)TryStrToDateTime(text, value);
        break;
    }
    }
    return 0;
}
