#pragma once
// The one size limit of every picture reader in the tree (the picture engine's formats, the vector kit's PNG
// stream and the GDI+ stand-in's decoders). Readers ask it with the size a header declares, before anything
// is allocated for the pixels, so that a forged header cannot ask for any memory it likes.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "rtl/exceptions.h"

namespace zf {

// 2^28 pixels: 1 GiB of 32-bit pixels, beyond any camera and any screen.
constexpr int64_t MaxPicturePixels = int64_t(1) << 28;

// Whether a picture of that size may be decoded. A side of 0 counts as 1, so that a picture without columns
// cannot ask for a billion rows; a negative side never fits.
constexpr bool PictureSizeAllowed(int64_t width, int64_t height) {
    if (width < 0 || height < 0 || width > MaxPicturePixels || height > MaxPicturePixels) return false;
    return (width > 0 ? width : 1) * (height > 0 ? height : 1) <= MaxPicturePixels;
}

// A bitmap asked to be larger than the limit, by a stored size or factor (a crop, a canvas, a resize).
ZF_DECLARE_EXCEPTION(EPictureTooLarge, EOutOfMemory)

// Raises EPictureTooLarge for a bitmap of that size that holds pixels and would pass the limit.
inline void CheckBitmapSize(int64_t width, int64_t height) {
    if (width > 0 && height > 0 && !PictureSizeAllowed(width, height))
        throw EPictureTooLarge("The picture is too large: " + std::to_string(width) + " x " + std::to_string(height) +
                               " pixels");
}

// The same for sides worked out in floating point from stored fractions or factors, before they become
// whole numbers: a side that is no number or longer than the limit is refused even beside an empty one.
inline void CheckBitmapSides(double width, double height) {
    if (std::isnan(width) || std::isnan(height)) throw EPictureTooLarge("The picture size is no number");
    auto side = [](double v) { return int64_t(std::clamp(v, 0.0, 1e18)); };
    const int64_t w = side(width), h = side(height);
    if (w > MaxPicturePixels || h > MaxPicturePixels) CheckBitmapSize(std::max<int64_t>(w, 1), std::max<int64_t>(h, 1));
    CheckBitmapSize(w, h);
}

} // namespace zf
