#pragma once
// Pixel copies between a layout raster (straight colours) and a kit bitmap (premultiplied): the one place
// where colours change between the two forms.

#include "collection/layoutbitmap/raster.h"

namespace zf {

class TvxBitmap;

// Dst takes Src's size; every pixel premultiplied.
void CopyToVxBitmap(const TBitmap32* Src, TvxBitmap* Dst);
// Dst takes Src's size; every pixel made straight again (the exact inverse of premultiplying), or opaque
// with KeepAlpha false.
void CopyFromVxBitmap(TvxBitmap* Src, TBitmap32* Dst, bool KeepAlpha = true);

} // namespace zf
