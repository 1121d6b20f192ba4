#include "effects/batch/effect_steps_unit.h"

#include "effects/batch/batch_processor.h"
#include "effects/effect_object.h"
#include "effects/overlays/step_overlays.h"
#include "effects/processor/effect_catalog.h"
#include "effects/processor/effect_processor.h"
#include "effects/processor/processor_unit.h"
#include "effects/processor/recipe_runner.h"
#include "effects/recipes/recipe.h"
#include "effects/recipes/step_recipe.h"
#include "framework/log.h"
#include "framework/wide_file.h"
#include "model/image_item.h"
#include "model/item_export_steps.h"
#include "model/portfolio.h"
#include "rtl/exceptions.h"
#include "xmp/packet/xmp.h"

namespace zf {

namespace {

// A recipe may hold recipes and name recipe files, which may name the file that holds them: nesting deeper
// than this is refused instead of running until the stack gives out.
constexpr int MaxRecipeNesting = 16;
thread_local int gRecipeNesting = 0;

struct TNestingScope {
    TNestingScope() {
        if (gRecipeNesting >= MaxRecipeNesting) throw EInvalidOperation("Recipes are nested too deeply");
        ++gRecipeNesting;
    }
    ~TNestingScope() { --gRecipeNesting; }
    TNestingScope(const TNestingScope&) = delete;
    TNestingScope& operator=(const TNestingScope&) = delete;
};

class TBatchRecipeRunner : public TRecipeRunner {
public:
    std::string RecipeName(TRecipe* recipe) override { return recipe ? recipe->RecipeName() : std::string(); }

    bool RunRecipe(TEffectProcessor* processor, TImageItem* image, TRecipe* recipe, bool updateCatalog) override {
        if (recipe->IsEmpty() || !recipe->Enabled()) {
            if (updateCatalog) RemoveStoredRecipe(processor, image);
            return false;
        }
        TNestingScope nesting;
        auto batch = MakeOwned<TBatchEffectProcessor>();
        batch->LoadFromRecipe(recipe);
        if (batch->Effects()->Count() > 0) batch->ApplyToImage(image, nullptr, false);
        // The batch logs a failed picture and goes on; for one step that failure is the caller's.
        if (batch->Log()->Count() > 0) throw Exception(batch->Log()->Items(0)->LogText());
        return true;
    }

    void RunRecipeStep(TEffectProcessor* processor, TEffectObject* step, TImageItem* image) override {
        if (step->Effect() == efRecipeFile) {
            const std::string& fileName = step->EffectWideStrValue();
            if (!WideFileExists(fileName)) return;
            auto recipe = MakeOwned<TRecipe>();
            recipe->LoadFromFile(fileName);
            processor->EffectRecipe(image, recipe.get(), true);
        } else {
            processor->EffectRecipe(image, EffectRecipeOf(step), true);
        }
    }

private:
    // An empty recipe list in the picture's packet in the catalog: its "cles" node goes.
    static void RemoveStoredRecipe(TEffectProcessor* processor, TImageItem* image) {
        TEffectCatalog* catalog = processor->CatalogSteps();
        if (!catalog) return;
        auto packet = MakeOwned<TXMP>();
        catalog->LoadPicturePacket(image, packet.get(), false);
        if (TRecipe::RemoveFromXMP(packet.get())) catalog->StorePicturePacket(image, packet.get(), false);
    }
};

TBatchRecipeRunner gRunner;

// The editing steps of an exported copy: a batch of its own runs a copy of the caller's steps over the
// copy's picture and writes no result of its own; a picture the batch could not finish is the caller's
// failure.
void RunExportEffects(TImageItem* image, TObject* effects, TObject* context, const std::string& folder) {
    auto* steps = dynamic_cast<TEffectObjects*>(effects);
    if (!image || !steps || steps->Count() == 0) return;
    auto batch = MakeOwned<TBatchEffectProcessor>();
    batch->Effects()->Assign(steps);
    batch->SetOutputFolder(folder);
    if (auto* model = dynamic_cast<TImageModel*>(context)) batch->SetModel(model);
    batch->ApplyToImage(image, nullptr, false);
    if (batch->Log()->Count() > 0) throw Exception(batch->Log()->Items(0)->LogText());
}

} // namespace

void InitEffectSteps() {
    InitEffectProcessorUnit();
    RegisterOverlayStepClasses();
    RegisterRecipeStepClass();
    SetRecipeRunner(&gRunner);
    SetItemExportEffects(RunExportEffects);
}

void DoneEffectSteps() {
    SetItemExportEffects(nullptr);
    SetRecipeRunner(nullptr);
    DoneEffectProcessorUnit();
}

} // namespace zf
