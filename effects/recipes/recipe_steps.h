#pragma once
// Editing steps as recipe items: the element form one step takes inside a recipe (attributes "Name" and
// "FriendlyName", "Opacity", "BlendMode" and the kind's child properties), and finding the item of a recipe
// that holds a step's settings. A stored format: recipes in XMP, recipe files and batches carry it.
// (Free functions here, since the step class lives below the recipe.)

namespace zf {

class TEffectObject;
class TRecipe;
class TRecipeItem;

// Writes step into item through SetAttr and SetProp; other children of the item stay (a resize empties it
// first). Nothing without a step or an item.
void StoreToRecipeItem(TEffectObject* step, TRecipeItem* item);
// The first item named as the step's kind writes itself, when it holds the child the kind requires.
TRecipeItem* FindInRecipe(TEffectObject* step, TRecipe* recipe);
bool ExistsInRecipe(TEffectObject* step, TRecipe* recipe);

} // namespace zf
