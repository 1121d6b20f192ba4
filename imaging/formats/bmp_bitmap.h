#pragma once
// TvxBMPBitmap: Windows bitmaps with a small codec of our own. Reads files with the "BM" header and
// headerless device-independent bitmaps (".dib": the info header first): OS/2 and Windows info headers up
// to version 5; 1, 4, 8, 16, 24 and 32 bits per pixel; uncompressed, RLE8, RLE4 and bit-field pictures;
// bottom-up and top-down rows. A 32-bit picture's fourth byte is alpha when a bit-field mask says so, or,
// without one, when any pixel has a non-zero fourth byte (as writers of 32-bit bitmaps leave it).
// Saving: 24-bit uncompressed for an opaque picture; otherwise 32-bit with a version 4 header and an alpha
// mask, in straight colour.

#include "imaging/bitmap32.h"
#include "imaging/bitmap_graphic.h"

namespace zf {

class TvxBMPBitmap : public TvxBitmap32 {
    ZF_CLASS(TvxBMPBitmap, TvxBitmap32)
public:
    TvxBMPBitmap() = default;
    // Raises "Not a valid BMP file" (or one naming the unsupported variant); the bitmap is then as it was.
    void LoadFromStream(TStream* Stream) override;
    void SaveToStream(TStream* Stream) override;
};

class TvxBMPBitmapGr : public TvxBitmap32Gr {
    ZF_CLASS(TvxBMPBitmapGr, TvxBitmap32Gr)
public:
    TvxBMPBitmapGr() { SetBitmapClass(TvxBMPBitmap::StaticClass()); }
};

// Registers .bmp, .rle and .dib.
void RegisterBMPFormats();

} // namespace zf
