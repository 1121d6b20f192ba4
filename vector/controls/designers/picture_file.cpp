/*
 * Turns a picture file into a bitmap with the filter class registered as the default. The checks
 * run in order, codec and file, then dimensions, then decoding, and the first one that fails
 * throws.
 */
#include "vector/controls/designers/picture_file.h"

#include <filesystem>

#include "platform/gdiplus/picture_size_limit.h"
#include "rtl/exceptions.h"
#include "vector/core/bitmap.h"
#include "vector/core/canvas.h"
#include "vector/core/picture_filter.h"

namespace zf {

void ReadDesignerPicture(const std::string& FileName, TvxBitmap& Into) {
    std::error_code ec;
    Owned<TvxFilter> filter(DefaultFilterClass ? dynamic_cast<TvxFilter*>(CreateInstance(DefaultFilterClass, nullptr))
                                               : nullptr);
    if (!filter || !std::filesystem::is_regular_file(FileName, ec))
        throw Exception("Cannot open the picture \"" + FileName + "\".");
    const TvxPoint size = filter->GetImageSize(FileName);
    if (!PictureSizeAllowed(int64_t(size.X), int64_t(size.Y)))
        throw Exception("The picture \"" + FileName + "\" is too large.");
    // Decoding goes into a local bitmap, so a filter that fails halfway cannot leave Into partly
    // overwritten.
    TvxBitmap read;
    if (!filter->LoadFromFile(FileName, 0, read) || read.IsEmpty())
        throw Exception("\"" + FileName + "\" is not a picture that can be read.");
    Into.Assign(&read);
}

std::string PictureFileTypes() {
    if (!DefaultFilterClass) return {};
    // A registered class that is not a TvxFilter gives the empty string too.
    Owned<TvxFilter> filter(dynamic_cast<TvxFilter*>(CreateInstance(DefaultFilterClass, nullptr)));
    return filter ? filter->GetFileTypes() : std::string();
}

} // namespace zf
