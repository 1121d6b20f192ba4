/*
 * Ties the step class to the recipe class above it: registration lets steps hold a TRecipe, and
 * the accessor checks for an unregistered holding before it casts.
 */
#include "effects/recipes/step_recipe.h"

#include "effects/effect_object.h"
#include "effects/recipes/recipe.h"
#include "rtl/class_cast.h"

namespace zf {

void RegisterRecipeStepClass() { RegisterClass(TRecipe::StaticClass()); }

TRecipe* EffectRecipeOf(const TEffectObject* step) {
    if (!step) return nullptr;
    if (IsUnregisteredHeld(step->EffectRecipe())) throw EClassNotFound(std::string("Class \"") + EffectRecipeClassName + "\" not found");
    return As<TRecipe>(step->EffectRecipe());
}

} // namespace zf
