#pragma once
// Start-up of the raw-converter edits: installs the picture model's importer, which turns another raw
// converter's settings into a recipe and applies it to the loaded picture through a batch.

#include <string>

#include "model/raw_edits.h"

namespace zf {

class TImageItem;
class TRecipe;
class TvxBitmap32;

// The recipe the settings of source make at level (settingsFile as for TRawEditImporter).
void ImportRawEdits(TRecipe* recipe, TImageItem* item, TRawEditSource source, const std::string& settingsFile,
                    TPIESupportLevel level);

void InitRawEditsUnit();
void DoneRawEditsUnit();

} // namespace zf
