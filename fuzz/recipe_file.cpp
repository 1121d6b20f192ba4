// Recipes from outside: a recipe file's model stream, and the "cles" node of an XMP packet.
#include "effects/recipes/recipe.h"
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
        Owned<TMemoryStream> s = fuzz::StreamOf(data, size);
        auto recipe = MakeOwned<TRecipe>();
        recipe->LoadFromStream(s.get());
    });
    fuzz::Refusable([&] {
        auto lines = MakeOwned<TStringList>();
        lines->SetText(fuzz::Bytes(data, size));
        auto x = MakeOwned<TXMP>();
        x->LoadFromStrings(lines.get());
        auto recipe = MakeOwned<TRecipe>();
        recipe->LoadFromXMP(x.get());
    });
    return 0;
}
