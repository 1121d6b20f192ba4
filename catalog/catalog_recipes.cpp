/*
 * Puts an image recipe into the XMP of a catalogued picture, or carries the catalog's recipe over
 * into another packet. The picture variant first obtains a catalog record and then hands over to
 * the item variant, which loads the packet, changes it and writes it back.
 */
#include "catalog/catalog_recipes.h"

#include "catalog/catalog.h"
#include "catalog/catalog_items.h"
#include "catalog/catalog_pictures.h"
#include "catalog/catalog_xmp_copy.h"
#include "effects/recipes/recipe.h"
#include "model/image_item.h"
#include "model/model_unit.h"
#include "model/options.h"
#include "xmp/packet/xmp.h"

namespace zf {

bool ApplyRecipeToItemXMP(TCatalog* catalog, TCatalogItem* item, TRecipe* recipe, bool append) {
    if (!item || !recipe) return false;
    // Without options the cached XMP is used. The same choice goes to the load and to the write,
    // so that both work on the same copy.
    const bool cached = !PublicOptions || PublicOptions->CachedXMP();
    auto xmp = MakeOwned<TXMP>();
    LoadItemXMP(catalog, item, xmp.get(), cached, false, "");
    if (append) {
        // Appending starts from the recipe already in the packet and adds the new one behind it,
        // so existing steps stay.
        auto combined = MakeOwned<TRecipe>();
        combined->LoadFromXMP(xmp.get());
        combined->AppendRecipe(recipe);
        combined->SaveToXMP(xmp.get());
    } else if (recipe->IsEmpty()) {
        // Without append, an empty recipe means "take the recipe away".
        TRecipe::RemoveFromXMP(xmp.get());
    } else {
        recipe->SaveToXMP(xmp.get());
    }
    WriteItemXMP(catalog, item, xmp.get(), cached, false, true, true);
    return true;
}

bool ApplyRecipeToImageItem(TCatalog* catalog, TImageItem* picture, TRecipe* recipe, bool append) {
    if (!picture) return false;
    auto record = MakeOwned<TCatalogItem>(nullptr);
    // A picture already known to be catalogued supplies the record itself, which saves the search.
    // Only the fields copied here are filled; the rest of the record keeps its defaults.
    if (picture->Enumerated() && picture->CatalogMarker() == 1) {
        record->SetGUID(picture->GUID());
        record->SetFileName(picture->FileName());
        record->SetMediumType(picture->MediumType());
        record->SetMediumName(picture->MediumName());
        record->SetMediumSerial(picture->MediumSerial());
        record->SetRating(picture->__Rating());
        record->SetcvLabel(picture->__Label());
        record->SetBookmark(picture->_Bookmark());
    } else if (!FindCatalogItemForFile(catalog, picture, record.get(), false)) {
        return false;
    }
    return ApplyRecipeToItemXMP(catalog, record.get(), recipe, append);
}

// Changes only the packet in memory; writing it is up to the caller. False means that the catalog
// copy offered no recipe and the packet is untouched.
bool KeepCatalogRecipe(TCatalog* catalog, TCatalogItem* item, TXMP* xmp) {
    if (!item || !xmp || !HasCatalogXMP(catalog, item)) return false;
    auto copy = MakeOwned<TXMP>();
    bool marked = false;
    if (!LoadCatalogXMP(catalog, item, copy.get(), "", marked) || !copy->HasRecipe()) return false;
    auto recipe = MakeOwned<TRecipe>();
    recipe->LoadFromXMP(copy.get());
    // Runs only once the catalog's recipe is loaded. Removing the packet's own recipe first keeps
    // parts of it from mixing with the one saved next.
    TRecipe::RemoveFromXMP(xmp);
    recipe->SaveToXMP(xmp);
    return true;
}

} // namespace zf
