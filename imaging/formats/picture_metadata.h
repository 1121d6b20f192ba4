#pragma once
// Saving a picture together with the metadata of its source: the JPEG save under a byte budget that leaves
// room for the metadata, and the picture write followed by the metadata write (with resolution and size
// tags on request). They take the container as their first argument because the metadata layer sits
// below the picture formats.

#include <cstdint>
#include <functional>
#include <string>

namespace zf {

class TTif;
class TvxBitmap32Gr;

// Replaces fileName with the file write makes under the name it is given (with fileName's extension, for
// writers that pick the format by it): written in a private folder, then put in place by SafeReplaceFile,
// so that a failed write, a kill or a read-only file leaves the old file. False when write made nothing
// (SafeReplaceFile's smallest content); the errors of write and of the replacement raise.
bool SavePictureFileSafely(const std::string& fileName, const std::function<void(const std::string& file)>& write);

// Encodes the picture as JPEG into at most maxSize bytes less the room the metadata of tif (may be nullptr)
// takes, lowering the quality step by step down to 20; writes the last encoding even when it is still too
// large. A name whose extension is not .jpg or .jpeg is written with ".jpg" in the old extension's letter
// case. True once written (through SavePictureFileSafely).
bool JPGSaveMaxSize(TvxBitmap32Gr* graphic, std::string fileName, uint32_t maxSize, TTif* tif);

// Writes the picture (under the budget when maxSize > 1 and it is a JPEG), then tif's metadata into it, as
// one safe replacement of fileName (through SafeReplaceFile); resolution > 0 sets the resolution tags in
// dots per inch, updateDimensions the size tags. True when written.
bool WriteGraphicFile(TTif* tif, TvxBitmap32Gr* graphic, const std::string& fileName, uint32_t maxSize,
                      int resolution, bool updateDimensions);

} // namespace zf
