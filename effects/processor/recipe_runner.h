#pragma once
// Recipes run as one step through a batch of steps, and the batch and the recipe lie above the processor: the
// batch's start-up (InitEffectSteps) installs this runner, and the processor's recipe steps raise without one.

#include <string>

namespace zf {

class TEffectObject;
class TEffectProcessor;
class TImageItem;
class TRecipe;

class TRecipeRunner {
public:
    virtual ~TRecipeRunner() = default;
    // The recipe's name, for the undo step's hint.
    virtual std::string RecipeName(TRecipe* recipe) = 0;
    // Runs the recipe's steps on image. False when it is disabled or has no steps: then, with updateCatalog
    // and a catalog, the picture's stored recipe is removed there, and no pixel changes.
    virtual bool RunRecipe(TEffectProcessor* processor, TImageItem* image, TRecipe* recipe, bool updateCatalog) = 0;
    // The recipe a step holds (efRecipe) or names by file (efRecipeFile), run through processor->EffectRecipe.
    virtual void RunRecipeStep(TEffectProcessor* processor, TEffectObject* step, TImageItem* image) = 0;
};

// nullptr uninstalls. The runner is not owned.
void SetRecipeRunner(TRecipeRunner* runner);
// Raises ENotImplemented when none is installed.
TRecipeRunner* InstalledRecipeRunner();

} // namespace zf
