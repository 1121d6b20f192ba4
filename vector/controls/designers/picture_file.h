#pragma once
// Reading a picture file the user chose in a design-time editor: the file is outside input, so its size is
// checked against the picture size limit before it is decoded, and a file that cannot be read raises an
// Exception whose message names it (the picture given stays as it was).

#include <string>

namespace zf {

class TvxBitmap;

void ReadDesignerPicture(const std::string& FileName, TvxBitmap& Into);

// The kit codec's file-dialog filter of the readable picture types ("*.png;*.jpg"); empty without a codec.
std::string PictureFileTypes();

} // namespace zf
