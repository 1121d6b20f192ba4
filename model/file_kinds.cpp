/*
 * Tells by file name whether something is music or a picture this program can open, and reads a
 * few program-wide options with fixed defaults.
 */
#include "model/file_kinds.h"

#include "framework/wide_file.h"
#include "imaging/bitmap_formats.h"
#include "model/model_unit.h"
#include "model/options.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"

namespace zf {

bool IsSupportedMusicFile(const std::string& fileName) {
    const std::string extension = AnsiUpperCase(WideExtractFileExt(fileName));
    // A name without an extension and a list that does not exist yet both give false.
    return !extension.empty() && SupportedMusicExtensions && SupportedMusicExtensions->IndexOf(extension) >= 0;
}

TvxBitmap32Gr* NewGraphic(const std::string& fileName) {
    return IsSupportedImageFile(fileName) ? NewVxBitmapGraphic(fileName) : nullptr;
}

int64_t ImageProcessLimit() {
    // The cast precedes the product, so a limit of 2048 gives 2147483648 instead of overflowing 32
    // bits.
    return static_cast<int64_t>(PublicOptions ? PublicOptions->ImageProcessLimit() : 400) * 1048576;
}

bool AutoRotate() { return PublicOptions && PublicOptions->AutoRotate(); }
bool RawAutoRotate() { return PublicOptions && PublicOptions->RAWAutoRotate(); }
bool AllowRAWMetaWriting() { return PublicOptions && PublicOptions->AllowRAWMetaWriting(); }

} // namespace zf
