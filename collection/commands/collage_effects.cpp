/*
 * Supplies the collage model with watermark lists and recipe drawing through one shared
 * TSlotEffects object. Recipes arrive as streams and are read afresh for each call, so the object
 * keeps no state between calls. InitSlotEffects must run before the collages that need these
 * effects are made.
 */
#include "collection/commands/collage_effects.h"

#include <mutex>

#include "effects/batch/recipe_apply.h"
#include "effects/overlays/watermark.h"
#include "effects/recipes/recipe.h"
#include "imaging/bitmap32.h"
#include "layout/collage/slot_effects.h"
#include "rtl/exceptions.h"
#include "rtl/memory_stream.h"

namespace zf {

namespace {

class TCollageEffects : public TSlotEffects {
public:
    TXOMClass* NewWatermarks() override { return Create<TImageWatermarks>(); }

    void ApplyWatermarks(TXOMClass* watermarks, TvxBitmap32* bitmap) override {
        if (auto* list = dynamic_cast<TImageWatermarks*>(watermarks)) list->ApplyToBitmap(bitmap);
    }

    bool PrepareRecipe(TMemoryStream* data) override {
        auto recipe = MakeOwned<TRecipe>();
        if (!Read(data, recipe.get())) return false;
        // Size and cut belong to the slot's geometry, never to its recipe.
        if (recipe->RemoveSteps("Resize,Crop")) {
            data->Clear();
            recipe->SaveToStream(data);
            // The stream is rewritten only when steps were removed, and it is left at its start
            // for the next reader.
            data->SetPosition(0);
        }
        return recipe->Enabled() && !recipe->IsEmpty();
    }

    void ApplyRecipe(TMemoryStream* data, TvxBitmap32* bitmap) override {
        auto recipe = MakeOwned<TRecipe>();
        if (Read(data, recipe.get()) && recipe->Enabled()) ApplyToBitmap(recipe.get(), bitmap);
    }

private:
    // A stored recipe that does not read is no recipe; its bytes stay as they are.
    static bool Read(TMemoryStream* data, TRecipe* recipe) {
        if (!data || data->Size() == 0) return false;
        try {
            // The position is set to the start before reading and again on both ways out, so
            // callers can read the same stream repeatedly.
            data->SetPosition(0);
            recipe->LoadFromStream(data);
        } catch (const Exception&) {
            data->SetPosition(0);
            return false;
        }
        data->SetPosition(0);
        return true;
    }
};

} // namespace

void InitSlotEffects() {
    static std::once_flag once;
    std::call_once(once, [] {
        // The static object outlives this call, as the model keeps using the pointer it is given.
        static TCollageEffects effects;
        SetSlotEffects(&effects);
    });
}

} // namespace zf
