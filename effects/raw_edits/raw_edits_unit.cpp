/*
 * Connects the picture model to the recipe importers through callbacks held by the model. When the
 * model asks for another converter's edits, ImportRawEdits picks the importer for the source and
 * fills a recipe, which is then applied straight to the bitmap. A second set of hooks lets the
 * model create, trim and run recipes it knows only as TObject. Both sets are in force from
 * InitRawEditsUnit until DoneRawEditsUnit.
 */
#include "effects/raw_edits/raw_edits_unit.h"

#include "effects/batch/recipe_apply.h"
#include "effects/processor/effect_processor.h"
#include "effects/recipes/import/cos_import.h"
#include "effects/recipes/import/crs_import.h"
#include "effects/recipes/import/dop_import.h"
#include "effects/recipes/recipe.h"
#include "framework/element_tree.h"
#include "model/image_item.h"
#include "rtl/file_stream.h"
#include "xmp/packet/xmp.h"
#include "xmp/params/macro_param_model.h"

namespace zf {

void ImportRawEdits(TRecipe* recipe, TImageItem* item, TRawEditSource source, const std::string& settingsFile,
                    TPIESupportLevel level) {
    switch (source) {
    case resCRS: {
        // The packet as stored (sidecar first), not completed from the picture's tags.
        auto xmp = MakeOwned<TXMP>();
        xmp->CleanRead = true;
        xmp->Load(item->XMPFileName(), item->ExifFileName(), false);
        // FindID may find no crs node; ImportCRS then leaves the recipe as it is.
        ImportCRS(recipe, xmp->XMPDesign()->FindID("crs", false), level);
        break;
    }
    case resDOP: {
        auto root = MakeOwned<TcvElement>();
        auto file = MakeOwned<TFileStream>(settingsFile, fmOpenRead | fmShareDenyWrite);
        root->LoadFromDOPStream(file.get());
        ImportDOP(recipe, root.get(), level, item->IsRaw());
        break;
    }
    case resCOS: ImportCOSFile(recipe, settingsFile, level); break;
    }
}

void InitRawEditsUnit() {
    SetRawEditImporter([](TImageItem* item, TvxBitmap32* bitmap, TRawEditSource source, const std::string& settingsFile,
                          TPIESupportLevel level) {
        auto recipe = MakeOwned<TRecipe>();
        ImportRawEdits(recipe.get(), item, source, settingsFile, level);
        // With no steps the bitmap stays untouched, and false tells the caller that nothing was
        // applied.
        if (recipe->IsEmpty()) return false;
        ApplyToBitmap(recipe.get(), bitmap);
        return true;
    });
    SetItemRecipeHooks({[]() -> TObject* { return Create<TRecipe>(); },
                        [](TObject* recipe, const std::string& exclude) {
                            // This cast is unchecked, so the object must be a TRecipe, such as the
                            // hook above creates.
                            static_cast<TRecipe*>(recipe)->RemoveSteps(exclude);
                        },
                        [](TImageItem* item, TObject* recipe, bool flag) {
                            // Here the class is checked: an object of another class raises instead
                            // of being run.
                            auto* steps = ClassCast<TRecipe>(recipe);
                            if (!steps) throw Exception("Not a recipe");
                            Owned<TEffectProcessor> processor(Create<TEffectProcessor>(nullptr, false));
                            processor->EffectRecipe(item, steps, flag);
                        }});
}

void DoneRawEditsUnit() {
    SetItemRecipeHooks({});
    SetRawEditImporter(nullptr);
}

} // namespace zf
