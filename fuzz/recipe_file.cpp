// Recipes from outside: a recipe file's model stream, and the "cles" node of an XMP packet.
#include "effects/recipes/recipe.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/xmp_model_support.h"
#include "rtl/string_list.h"
#include "xmp/packet/xmp.h"

using namespace zf;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::UseXMPModel();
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
