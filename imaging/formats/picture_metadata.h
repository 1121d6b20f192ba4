#pragma once
// Saving a picture together with the metadata of its source: the JPEG save under a byte budget that leaves
// room for the metadata, and the picture write followed by the metadata write (with resolution and size
// tags on request). They take the container as their first argument because the metadata layer sits
// below the picture formats.

#include <cstdint>
#include <string>

namespace zf {

class TTif;
class TvxBitmap32Gr;

// Encodes the picture as JPEG into at most maxSize bytes less the room the metadata of tif (may be nullptr)
// takes, lowering the quality step by step down to 20; writes the last encoding even when it is still too
// large. A name whose extension is not .jpg or .jpeg is written with ".jpg" in the old extension's letter
// case. True once written.
bool JPGSaveMaxSize(TvxBitmap32Gr* graphic, std::string fileName, uint32_t maxSize, TTif* tif);

// Writes the picture (under the budget when maxSize > 1 and it is a JPEG), then tif's metadata into it;
// resolution > 0 sets the resolution tags in dots per inch, updateDimensions the size tags. True when the
// file exists afterwards.
bool WriteGraphicFile(TTif* tif, TvxBitmap32Gr* graphic, const std::string& fileName, uint32_t maxSize,
                      int resolution, bool updateDimensions);

} // namespace zf
