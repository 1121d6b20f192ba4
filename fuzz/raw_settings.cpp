// Other raw converters' settings from outside: a DxO sidecar text, a Capture One settings file and the
// "crs" node of an XMP packet, each turned into recipe steps at the fullest level.
#include "effects/recipes/import/cos_import.h"
#include "effects/recipes/import/crs_import.h"
#include "effects/recipes/import/dop_import.h"
#include "framework/element_tree.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/xmp_model_support.h"
#include "rtl/string_list.h"
#include "xmp/packet/xmp.h"

using namespace zf;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::UseXMPModel();
    fuzz::Refusable([&] {
        auto root = MakeOwned<TcvElement>();
        root->LoadFromDOP(fuzz::Bytes(data, size));
        auto recipe = MakeOwned<TRecipe>();
        ImportDOP(recipe.get(), root.get(), pslOptimistic, true);
    });
    fuzz::Refusable([&] {
        auto root = MakeOwned<TcvElement>();
        root->LoadFromXML(fuzz::Bytes(data, size));
        auto recipe = MakeOwned<TRecipe>();
        ImportCOS(recipe.get(), root.get(), pslOptimistic);
    });
    fuzz::Refusable([&] {
        auto lines = MakeOwned<TStringList>();
        lines->SetText(fuzz::Bytes(data, size));
        auto x = MakeOwned<TXMP>();
        x->CleanRead = true;
        x->LoadFromStrings(lines.get());
        auto recipe = MakeOwned<TRecipe>();
        ImportCRS(recipe.get(), x->XMPDesign()->FindID("crs", false), pslOptimistic);
    });
    return 0;
}
