#pragma once
// The file-kind tests that complete those of the picture item (IsSupportedImageFile, IsSaveableImageFile,
// IsSupportedNonImageFile in model_unit.h), and the program-wide options read with safe defaults when no
// options object exists yet.

#include <cstdint>
#include <string>

namespace zf {

class TvxBitmap32Gr;

// By the upper-cased extension: one of SupportedMusicExtensions.
bool IsSupportedMusicFile(const std::string& fileName);
// A new graphic for the file's format when it is a supported picture file; nullptr otherwise. The caller
// owns it.
TvxBitmap32Gr* NewGraphic(const std::string& fileName);

// Bytes: the options' limit in megabytes times 1048576; 400 MB without options.
int64_t ImageProcessLimit();
// The options' values; false without options.
bool AutoRotate();
bool RawAutoRotate();
bool AllowRAWMetaWriting();

} // namespace zf
