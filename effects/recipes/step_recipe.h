#pragma once
// The recipe an editing step holds, typed: the step's own folder lies below the recipe class and makes it
// by registered class name.

namespace zf {

class TEffectObject;
class TRecipe;

// Registers TRecipe, so that steps made from now on hold one.
void RegisterRecipeStepClass();
// The step's recipe. EClassNotFound when the step holds none (made before the class was registered).
TRecipe* EffectRecipeOf(const TEffectObject* step);

} // namespace zf
