#pragma once
// Applying a recipe to pixels: the recipe becomes a batch (its named items as steps) run on a picture object
// that borrows the bitmap. (A free function: the recipe lies below the batch that carries it out.)

namespace zf {

class TRecipe;
class TvxBitmap32;

// Changes bitmap in place; nothing for an empty bitmap or recipe. The caller keeps the bitmap, also when a
// step raises (the error then passes on).
void ApplyToBitmap(TRecipe* recipe, TvxBitmap32* bitmap);

} // namespace zf
