#include "effects/batch/recipe_apply.h"

#include "effects/batch/batch_processor.h"
#include "effects/effect_object.h"
#include "effects/recipes/recipe.h"
#include "framework/log.h"
#include "imaging/bitmap32.h"
#include "imaging/bitmap_graphic.h"
#include "model/image_item.h"
#include "rtl/exceptions.h"

namespace zf {

void ApplyToBitmap(TRecipe* recipe, TvxBitmap32* bitmap) {
    if (!recipe || !bitmap || bitmap->IsEmpty() || recipe->IsEmpty()) return;
    auto batch = MakeOwned<TBatchEffectProcessor>();
    auto item = MakeOwned<TImageItem>();
    item->NewGraphic("*.jpg");
    item->Graphic()->SetBitmap(bitmap);
    auto giveBack = [&] {
        // The graphic lets go of the caller's bitmap before the picture object goes.
        item->Graphic()->ReleaseBitmap();
    };
    try {
        batch->LoadFromRecipe(recipe);
        if (batch->Effects()->Count() > 0) batch->ApplyToImage(item.get(), nullptr, false);
        // The batch logs a failed picture and goes on; for one bitmap that failure is the caller's.
        if (batch->Log()->Count() > 0) throw Exception(batch->Log()->Items(0)->LogText());
    } catch (...) {
        giveBack();
        throw;
    }
    giveBack();
}

} // namespace zf
