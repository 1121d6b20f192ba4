/*
 * Leaves the bitmap at 0 x 0 for a file or stream, reading neither.
 */
#include "model/non_image_bitmap.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TvxNONBitmap)

void TvxNONBitmap::LoadFromFile(const std::string& FileName) {
    (void)FileName;
    SetSize(0, 0);
}

void TvxNONBitmap::LoadFromStream(TStream* Stream) {
    (void)Stream;
    SetSize(0, 0);
}

} // namespace zf
