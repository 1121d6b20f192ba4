// An XMP packet read from its bytes into the tree, then written back and read again.
#include "fuzz/fuzz_support.h"
#include "rtl/string_list.h"
#include "xmp/packet/xmp.h"
#include "xmp/schema/xmp_catalogue.h"

using namespace zf;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Owned<TMacroParamModel> catalogue = [] {
        auto m = MakeOwned<TMacroParamModel>();
        InitializeXMPModel(m.get(), false);
        return m;
    }();
    XMPModel = catalogue.get();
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
