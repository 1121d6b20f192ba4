#pragma once
// A Capture One settings file (".cos", XML) turned into recipe steps: crop and the black-and-white
// conversion at every level; its gray mixer, exposure, contrast, brightness, saturation and levels only when
// the level is optimistic. Files of engines before 700 are not read.

#include <string>

#include "effects/recipes/recipe.h"

namespace zf {

class TcvElement;

// Appends the steps of a parsed settings file; sets the recipe's VersionNr to the engine version. An
// invalid number raises EConvertError; the steps appended before stay.
void ImportCOS(TRecipe* recipe, TcvElement* root, TPIESupportLevel level);
// Reads the file (at most MaxImportFileSize bytes, no DTD, no network) and imports it.
void ImportCOSFile(TRecipe* recipe, const std::string& fileName, TPIESupportLevel level);

} // namespace zf
