#pragma once
// The settings sidecar (".dop") of DxO's raw converter turned into recipe steps: crop, toning, exposure,
// contrast and tone curves at every level; white balance, saturation and vibrancy and the selective tones
// only when the level is optimistic. Sidecars before version 9 are not read.

#include <string>

#include "effects/recipes/recipe.h"
#include "rtl/variant.h"

namespace zf {

class TcvElement;

// The setting of one source item: its "Settings.Overrides" child of that name, else its "Settings.Base" one.
TcvElement* FindSetting(TcvElement* sourceItem, const std::string& name);
// The value of FindSetting, or fallback when neither table has it.
Variant GetSettingValue(TcvElement* sourceItem, const std::string& name, const Variant& fallback);

// Appends the steps of every source item of a parsed sidecar, in item order. isRaw chooses the raw white
// balance over the RGB one. An invalid number raises; the steps appended before stay.
void ImportDOP(TRecipe* recipe, TcvElement* root, TPIESupportLevel level, bool isRaw);
// Reads the sidecar (at most MaxDOPTextSize bytes) of the picture whose name it carries before ".dop".
void ImportDOPFile(TRecipe* recipe, const std::string& fileName, TPIESupportLevel level);

} // namespace zf
