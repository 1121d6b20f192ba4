#pragma once
// The one size limit of every picture reader in the tree (the picture engine's formats, the vector kit's PNG
// stream and the GDI+ stand-in's decoders). Readers ask it with the size a header declares, before anything
// is allocated for the pixels, so that a forged header cannot ask for any memory it likes.

#include <cstdint>

namespace zf {

// 2^28 pixels: 1 GiB of 32-bit pixels, beyond any camera and any screen.
constexpr int64_t MaxPicturePixels = int64_t(1) << 28;

// Whether a picture of that size may be decoded. A side of 0 counts as 1, so that a picture without columns
// cannot ask for a billion rows; a negative side never fits.
constexpr bool PictureSizeAllowed(int64_t width, int64_t height) {
    if (width < 0 || height < 0 || width > MaxPicturePixels || height > MaxPicturePixels) return false;
    return (width > 0 ? width : 1) * (height > 0 ? height : 1) <= MaxPicturePixels;
}

} // namespace zf
