#pragma once
// TvxGIFBitmap: GIF read and written through giflib on any stream. Loading takes the first picture of the
// file, placed on the logical screen, its transparent colour as transparent pixels. Saving writes one
// picture: the exact palette when the picture has at most 256 colours, otherwise a median-cut palette;
// pixels less than half opaque become the transparent colour.

#include "imaging/bitmap32.h"
#include "imaging/bitmap_graphic.h"

namespace zf {

class TvxGIFBitmap : public TvxBitmap32 {
    ZF_CLASS(TvxGIFBitmap, TvxBitmap32)
public:
    TvxGIFBitmap() = default;
    // Raises "GIF error: ..." with giflib's message; the bitmap is then as it was.
    void LoadFromStream(TStream* Stream) override;
    void SaveToStream(TStream* Stream) override;
};

class TvxGIFBitmapGr : public TvxBitmap32Gr {
    ZF_CLASS(TvxGIFBitmapGr, TvxBitmap32Gr)
public:
    TvxGIFBitmapGr() { SetBitmapClass(TvxGIFBitmap::StaticClass()); }
};

// Registers .gif.
void RegisterGIFFormats();

} // namespace zf
