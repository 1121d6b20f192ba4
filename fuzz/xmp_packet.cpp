// An XMP packet read from its bytes into the tree, then written back and read again.
#include "fuzz/fuzz_support.h"
#include "fuzz/xmp_model_support.h"
#include "rtl/string_list.h"
#include "xmp/packet/xmp.h"

using namespace zf;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::UseXMPModel();
    fuzz::Refusable([&] {
        auto lines = MakeOwned<TStringList>();
        lines->SetText(fuzz::Bytes(data, size));
        auto x = MakeOwned<TXMP>();
        x->LoadFromStrings(lines.get());
        lines->SetText(x->DocumentText());
        auto again = MakeOwned<TXMP>();
        again->LoadFromStrings(lines.get());
    });
    return 0;
}
