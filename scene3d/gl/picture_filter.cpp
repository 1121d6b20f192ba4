/*
 * Carries pictures between 3D bitmaps and the codec class registered in the 2D kit, with a
 * temporary 2D bitmap in between. Loading fills a one-pixel 2D bitmap, which takes the picture's
 * size, and then copies it over the target; saving copies the pixels out first and gives that copy
 * to the codec. Nothing is kept between calls, so a codec is created for each call that needs one,
 * and DefaultFilterClass has to be set by then.
 */
#include "scene3d/gl/picture_filter.h"

#include <cstring>

#include "rtl/class_cast.h"
#include "vector/core/bitmap.h"
#include "vector/core/canvas.h"
#include "vector/core/picture_filter.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TdxFilterGdiPlus)

namespace {

// The 2D kit's codec; nullptr before the 2D kit has chosen one.
Owned<TvxFilter> MakeFilter2D() {
    if (!DefaultFilterClass) return Owned<TvxFilter>();
    return Owned<TvxFilter>(As<TvxFilter>(CreateInstance(DefaultFilterClass, nullptr)));
}

// A failed lock leaves ABitmap at the new size without the picture's pixels.
void CopyIn(TvxBitmap& ASource, TdxBitmap& ABitmap) {
    ABitmap.SetSize(ASource.Width(), ASource.Height());
    uint32_t* bits = nullptr;
    if (!ABitmap.LockBitmapBits(bits, true)) return;
    // Widening to size_t before multiplying keeps the byte count of a large picture from
    // overflowing int; 5 x 3 pixels give 60 bytes.
    if (ASource.Bits()) std::memcpy(bits, ASource.Bits(), size_t(ABitmap.Width()) * size_t(ABitmap.Height()) * 4);
    ABitmap.UnlockBitmapBits();
}

// Never returns null: if the lock fails, the caller still gets a bitmap of the right size, only
// without the copied pixels.
Owned<TvxBitmap> CopyOut(TdxBitmap& ABitmap) {
    Owned<TvxBitmap> picture(new TvxBitmap(ABitmap.Width(), ABitmap.Height()));
    uint32_t* bits = nullptr;
    if (ABitmap.LockBitmapBits(bits, false)) {
        if (picture->Bits()) std::memcpy(picture->Bits(), bits, size_t(ABitmap.Width()) * size_t(ABitmap.Height()) * 4);
        ABitmap.UnlockBitmapBits();
    }
    return picture;
}

} // namespace

std::string TdxFilterGdiPlus::GetFileTypes() {
    return "*.bmp;*.jpg;*.jpeg;*.png;*.tif;*.tiff;*.gif";
}

TdxPoint TdxFilterGdiPlus::GetImageSize(const std::string& AFileName) {
    auto filter = MakeFilter2D();
    if (!filter) return {};
    const TvxPoint size = filter->GetImageSize(AFileName);
    return {size.X, size.Y, 0};
}

bool TdxFilterGdiPlus::LoadFromFile(const std::string& AFileName, float ARotate, TdxBitmap& ABitmap) {
    Owned<TvxBitmap> picture(new TvxBitmap(1, 1));
    picture->LoadFromFile(AFileName, ARotate);
    CopyIn(*picture, ABitmap);
    return false;
}

bool TdxFilterGdiPlus::LoadThumbnailFromFile(const std::string& AFileName, float AFitWidth, float AFitHeight,
                                             bool AUseEmbedded, TdxBitmap& ABitmap) {
    Owned<TvxBitmap> picture(new TvxBitmap(1, 1));
    picture->LoadThumbnailFromFile(AFileName, AFitWidth, AFitHeight, AUseEmbedded);
    CopyIn(*picture, ABitmap);
    return false;
}

bool TdxFilterGdiPlus::LoadFromStream(TStream* AStream, TdxBitmap& ABitmap) {
    Owned<TvxBitmap> picture(new TvxBitmap(1, 1));
    // Without a codec the one-pixel picture is copied all the same, so ABitmap ends up 1 x 1.
    if (auto filter = MakeFilter2D()) filter->LoadFromStream(AStream, *picture);
    CopyIn(*picture, ABitmap);
    return false;
}

void TdxFilterGdiPlus::SaveToFile(const std::string& AFileName, TdxBitmap& ABitmap, const std::string& AParams) {
    Owned<TvxBitmap> picture = CopyOut(ABitmap);
    // Without a codec no file is written, and the caller gets no sign of it.
    if (auto filter = MakeFilter2D()) filter->SaveToFile(AFileName, *picture, AParams);
}

void TdxFilterGdiPlus::SaveToStream(TStream* AStream, TdxBitmap& ABitmap, const std::string& AFormat,
                                    const std::string& AParams) {
    Owned<TvxBitmap> picture = CopyOut(ABitmap);
    if (auto filter = MakeFilter2D()) filter->SaveToStream(AStream, *picture, AFormat, AParams);
}

} // namespace zf
