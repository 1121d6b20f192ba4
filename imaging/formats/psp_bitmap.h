#pragma once
// Paint Shop Pro images: TvxInternalPSPBitmap reads the first raster layer (grey, indexed, or RGB; 1, 4 or 8
// bits per sample; raw, run-length or LZ77); TvxPSPBitmap, the registered class, reads through it and streams
// and saves as JPEG.

#include "imaging/formats/graphicex_base.h"
#include "imaging/formats/jpeg_bitmap.h"

namespace zf {

class TvxInternalPSPBitmap : public TvxGraphicExGraphic {
    ZF_CLASS(TvxInternalPSPBitmap, TvxGraphicExGraphic)
public:
    // Raises EInvalidGraphic "Cannot load image. Invalid or unexpected PSP image format." for another format
    // or version, "Invalid color format in PSP file." for an unsupported depth, and the truncation error for
    // a damaged file; JPEG-compressed layers cannot be read. The bitmap stays as it was on every error.
    void LoadFromStream(TStream* Stream) override;
    bool CanLoadStream(TStream* Stream) override;
    bool ReadImageProperties(TStream* Stream, int ImageIndex) override;
};

class TvxPSPBitmap : public TvxJPGBitmap {
    ZF_CLASS(TvxPSPBitmap, TvxJPGBitmap)
public:
    // Nothing for a missing file. A file the reader refuses shows what TvxNONBitmap gives for it (an
    // embedded thumbnail, the file's icon or the small picture naming the type) instead of an error.
    void LoadFromFile(const std::string& FileName) override;
};

class TvxPSPBitmapGr : public TvxBitmap32Gr {
    ZF_CLASS(TvxPSPBitmapGr, TvxBitmap32Gr)
public:
    TvxPSPBitmapGr() { SetBitmapClass(TvxPSPBitmap::StaticClass()); }
};

// The Paint Shop Pro run-length scheme: n > 128 repeats the next byte n - 128 times, else n bytes follow.
void DecodePSPRLE(TGraphicExBytes& Source, size_t PackedSize, uint8_t* Target, size_t Count);

// Registers .psp and .pspimage.
void RegisterPSPFormats();

} // namespace zf
