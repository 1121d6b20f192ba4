#pragma once
// TvxHDRBitmap: Radiance HDR pictures (RGBE, flat, old-style and new-style run-length scanlines) read by a
// small decoder of our own and brought to 8 bits per channel by clamping each value to 0..1 (the file's
// values are taken as display values, as the usual writers store them). Saving writes the raw pixel stream
// of TvxBitmap32.

#include "imaging/bitmap32.h"
#include "imaging/bitmap_graphic.h"

namespace zf {

class TvxHDRBitmap : public TvxBitmap32 {
    ZF_CLASS(TvxHDRBitmap, TvxBitmap32)
public:
    TvxHDRBitmap() = default;
    // Opaque pixels. Raises "Not a valid HDR file" (or one naming the unsupported variant) for data it
    // cannot read; the bitmap is then as it was.
    void LoadFromStream(TStream* Stream) override;
};

class TvxHDRBitmapGr : public TvxBitmap32Gr {
    ZF_CLASS(TvxHDRBitmapGr, TvxBitmap32Gr)
public:
    TvxHDRBitmapGr() { SetBitmapClass(TvxHDRBitmap::StaticClass()); }
};

// Registers .hdr.
void RegisterHDRFormats();

} // namespace zf
