#pragma once
// Recipes in the catalog: a recipe applied to an item's XMP (and its catalog copy), and the catalog copy's
// recipe kept over the file's when a picture's XMP is read.

namespace zf {

class TCatalog;
class TCatalogItem;
class TImageItem;
class TRecipe;
class TXMP;

// append adds copies of the recipe's steps to the packet's recipe; otherwise the recipe replaces it (an empty
// one removes it). False for a nil item or recipe.
bool ApplyRecipeToItemXMP(TCatalog* catalog, TCatalogItem* item, TRecipe* recipe, bool append);
// The same for the picture's catalog record; false without one.
bool ApplyRecipeToImageItem(TCatalog* catalog, TImageItem* picture, TRecipe* recipe, bool append);
// When the item's catalog copy holds a recipe, it replaces the packet's; whether it did.
bool KeepCatalogRecipe(TCatalog* catalog, TCatalogItem* item, TXMP* xmp);

} // namespace zf
