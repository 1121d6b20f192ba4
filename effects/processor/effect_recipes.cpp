// Recipes as one step of the processor: the work is the installed runner's (the batch lies above).

#include <atomic>

#include "effects/effect_kinds.h"
#include "effects/processor/effect_processor.h"
#include "effects/processor/recipe_runner.h"
#include "imaging/bitmap_graphic.h"
#include "model/image_item.h"
#include "rtl/exceptions.h"

namespace zf {

namespace {
// Atomic, so the pointer can be swapped on one thread while another reads it; this does not keep
// the runner alive.
std::atomic<TRecipeRunner*> gRecipeRunner{nullptr};
} // namespace

void SetRecipeRunner(TRecipeRunner* runner) { gRecipeRunner.store(runner); }

TRecipeRunner* InstalledRecipeRunner() {
    // Loaded once, so the null check and the returned pointer agree even if SetRecipeRunner runs
    // in between.
    TRecipeRunner* runner = gRecipeRunner.load();
    if (!runner) throw ENotImplemented("Recipes cannot be applied: no recipe runner is installed");
    return runner;
}

void TEffectProcessor::EffectRecipe(TImageItem* image, TRecipe* recipe, bool updateCatalog) {
    if (!recipe || !image || image->Graphic()->IsEmpty()) return;
    // Fetched before the undo step is recorded: without a runner this raises and no step is left
    // behind.
    TRecipeRunner* runner = InstalledRecipeRunner();
    AddUndoGraphic(image->Graphic(), zf::EffectCaptions[efRecipe] + " " + runner->RecipeName(recipe));
    if (runner->RunRecipe(this, image, recipe, updateCatalog)) AfterEffect(image);
}

void TEffectProcessor::EffectFlattenRecipe(TImageItem* image) {
    if (!image) return;
    // No pixel changes here; the step keeps the current picture before AfterEffect runs.
    AddUndoGraphic(image->Graphic(), zf::EffectCaptions[efFlattenRecipe]);
    AfterEffect(image);
}

} // namespace zf
