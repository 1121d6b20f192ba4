#pragma once
// TvxPSDBitmap: the Photoshop document reader (the flattened picture after the layer section): bitmap,
// grey, duotone, indexed, RGB, multichannel, CMYK and L*a*b* pictures of 1, 8 or 16 bits per sample, raw or
// PackBits. Read only: saving writes the raw pixel stream of TvxBitmap32.

#include "imaging/formats/graphicex_base.h"

namespace zf {

class TvxPSDBitmap : public TvxGraphicExGraphic {
    ZF_CLASS(TvxPSDBitmap, TvxGraphicExGraphic)
public:
    // Set by picture lists for thumbnails; loading does not depend on it.
    bool Thumbnail = false;

    // Nothing for a missing file. Large documents (".psb") are not parsed: they show what TvxNONBitmap gives
    // for the file (a thumbnail, the file's icon or the small picture naming the type).
    void LoadFromFile(const std::string& FileName) override;
    // Raises EInvalidGraphic "Cannot load image. Invalid or unexpected PSD or PDD image format." for another
    // format, and the truncation error for a damaged one; the bitmap then stays as it was. The resolution
    // comes from the document's resolution resource; without one the bitmap keeps its 96 dpi.
    void LoadFromStream(TStream* Stream) override;
    bool CanLoadStream(TStream* Stream) override;
    bool ReadImageProperties(TStream* Stream, int ImageIndex) override;
};

class TvxPSDBitmapGr : public TvxBitmap32Gr {
    ZF_CLASS(TvxPSDBitmapGr, TvxBitmap32Gr)
public:
    TvxPSDBitmapGr() { SetBitmapClass(TvxPSDBitmap::StaticClass()); }
};

// Registers .psd, .pdd and .psb.
void RegisterPSDFormats();

} // namespace zf
