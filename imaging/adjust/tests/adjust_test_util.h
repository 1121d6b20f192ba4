#pragma once
// Small pictures for the adjustment tests.

#include <functional>

#include "rtl/object.h"
#include "vector/core/bitmap.h"

namespace zf::testkit {

// A w x h bitmap whose pixel (x, y) is colour(x, y), stored as given (premultiplied).
inline Owned<TvxBitmap> MakePicture(int w, int h, const std::function<TvxColor(int, int)>& colour) {
    Owned<TvxBitmap> b = MakeOwned<TvxBitmap>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b->SetPixels(x, y, colour(x, y));
    return b;
}

inline Owned<TvxBitmap> Filled(int w, int h, TvxColor c) {
    return MakePicture(w, h, [c](int, int) { return c; });
}

// A deterministic busy picture: gradients and noise, some pixels half-transparent.
inline Owned<TvxBitmap> BusyPicture(int w, int h, bool withAlpha = true) {
    return MakePicture(w, h, [=](int x, int y) {
        uint32_t n = uint32_t(x * 73856093u ^ y * 19349663u);
        uint32_t r = (x * 255 / (w > 1 ? w - 1 : 1)) & 0xFF, g = (y * 255 / (h > 1 ? h - 1 : 1)) & 0xFF,
                 b = (n >> 8) & 0xFF;
        uint32_t a = withAlpha && (n & 7) == 0 ? 0x80 : 0xFF;
        // Premultiplied: no channel above its alpha.
        return a << 24 | (r * a / 255) << 16 | (g * a / 255) << 8 | (b * a / 255);
    });
}

inline bool SamePixels(TvxBitmap* a, TvxBitmap* b) {
    if (a->Width() != b->Width() || a->Height() != b->Height()) return false;
    for (int y = 0; y < a->Height(); ++y)
        for (int x = 0; x < a->Width(); ++x)
            if (a->Pixels(x, y) != b->Pixels(x, y)) return false;
    return true;
}

} // namespace zf::testkit
