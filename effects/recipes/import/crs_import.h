#pragma once
// Camera-raw ("crs") settings of another raw converter, from a picture's XMP packet, turned into recipe
// steps: crop, tone curves, contrast and saturation, and the black-and-white conversion at every level;
// vibrance, exposure, the gray mixer and the tone controls only when the level is optimistic.

#include <string>

#include "effects/recipes/recipe.h"

namespace zf {

class TMacroParam;

// Appends the translated steps of the packet's "crs" node. Nothing for a nil node, pslNone, or settings
// the other program says it already applied. An invalid number raises EConvertError; the steps appended
// before stay.
void ImportCRS(TRecipe* recipe, TMacroParam* crsNode, TPIESupportLevel level);
// The same from a picture (its XMP as stored, sidecar first) or an ".xmp" file; other files import nothing.
void ImportCRSFile(TRecipe* recipe, const std::string& fileName, TPIESupportLevel level);

} // namespace zf
