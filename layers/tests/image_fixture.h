#pragma once
// A layered image control without a window: 400 x 300, showing a plain grey picture.

#include "layers/layered_image.h"
#include "rtl/object.h"
#include "vector/core/bitmap.h"

namespace zf::testkit {

// Freed by the caller (Free).
inline TvxLayeredImage* GreyImage(int PictureWidth = 400, int PictureHeight = 300) {
    auto* image = Create<TvxLayeredImage>(nullptr);
    image->SetBounds(0, 0, 400, 300);
    auto picture = MakeOwned<TvxBitmap>(PictureWidth, PictureHeight);
    picture->Clear(0xFF808080);
    image->SetBitmap(picture.get());
    return image;
}

} // namespace zf::testkit
