#pragma once
// Pixel copies between a layout raster (straight colours) and a kit bitmap (premultiplied): the one place
// where colours change between the two forms.

#include "layout/bitmap/raster.h"

namespace zf {

class TvxBitmap;

// Dst takes Src's size; every colour channel times alpha / 255, cut to a whole number (alpha 0: all zero).
void CopyToVxBitmap(const TBitmap32* Src, TvxBitmap* Dst);
// Dst takes Src's size; every colour channel divided by alpha / 255, cut to a whole number and kept to its
// low eight bits (alpha 0: all four bytes zero); opaque with KeepAlpha false.
void CopyFromVxBitmap(TvxBitmap* Src, TBitmap32* Dst, bool KeepAlpha = true);

} // namespace zf
