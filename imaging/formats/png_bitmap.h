#pragma once
// TvxPNGBitmap: PNG read and written through libpng on any stream. Every PNG loads as 8-bit ARGB (palette,
// grey, 16-bit and transparency-key pictures expanded); straight alpha is multiplied in once. Saving writes
// 8-bit RGB, or RGBA with straight colour when any pixel is not opaque, and the resolution (pHYs).

#include "imaging/bitmap32.h"
#include "imaging/bitmap_graphic.h"

namespace zf {

class TvxPNGBitmap : public TvxBitmap32 {
    ZF_CLASS(TvxPNGBitmap, TvxBitmap32)
public:
    TvxPNGBitmap() = default;
    // Raises "PNG error: ..." with libpng's message for data it cannot read; the bitmap is then as it was.
    void LoadFromStream(TStream* Stream) override;
    void SaveToStream(TStream* Stream) override;
};

class TvxPNGBitmapGr : public TvxBitmap32Gr {
    ZF_CLASS(TvxPNGBitmapGr, TvxBitmap32Gr)
public:
    TvxPNGBitmapGr() { SetBitmapClass(TvxPNGBitmap::StaticClass()); }
};

// Registers .png.
void RegisterPNGFormats();

} // namespace zf
