#pragma once
// Edits another raw converter made to a picture (its camera-raw XMP settings, a DxO ".dop" sidecar, a
// Capture One ".cos" file) are applied when the picture loads. The picture object finds the settings; the
// layer that owns recipes turns them into steps and applies them, through the importer it installs here at
// start-up (the recipes lie above the picture model).

#include <functional>
#include <string>

#include "model/options.h"

namespace zf {

class TImageItem;
class TObject;
class TvxBitmap32;

enum TRawEditSource { resCRS, resDOP, resCOS };

// Imports the settings (settingsFile: the ".dop" or ".cos" file; for crs the picture's own XMP) at level and
// applies them to bitmap, the picture of item; true when settings were found and applied. Errors pass on.
using TRawEditImporter = std::function<bool(TImageItem* item, TvxBitmap32* bitmap, TRawEditSource source,
                                            const std::string& settingsFile, TPIESupportLevel level)>;
// Without an importer no settings are read.
void SetRawEditImporter(TRawEditImporter importer);
const TRawEditImporter& RawEditImporter();

// What the picture object does with recipes (TRecipe objects of the layer above): make an empty one, drop
// the steps named in a comma text, and apply one to an item's picture (flag as the effect processor's recipe
// step takes it). Installed with the importer; without them ApplyRecipe raises and ApplyRecipeFrom fails.
struct TItemRecipeHooks {
    std::function<TObject*()> NewRecipe;
    std::function<void(TObject* recipe, const std::string& exclude)> RemoveSteps;
    std::function<void(TImageItem* item, TObject* recipe, bool flag)> Apply;
};
void SetItemRecipeHooks(TItemRecipeHooks hooks);
const TItemRecipeHooks& ItemRecipeHooks();

} // namespace zf
