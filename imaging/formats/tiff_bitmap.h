#pragma once
// TvxTIFBitmap: TIFF read and written through libtiff on any stream (tiff_stream.h).
//
// Reading covers the first directory. Strips of 8, 16, 24 and 32 bits per sample with one, three, four or
// more samples per pixel, unsigned or floating point, grey, RGB, CMYK or L*a*b*, are converted here sample
// by sample; everything else (tiles, palettes, YCbCr, bilevel and fax pictures) goes through the library's
// RGBA reader. Pictures load opaque, except RGB pictures
// whose fourth sample the file declares as alpha (ExtraSamples 1 or 2).
// Writing: 8-bit RGB in strips of about 256 KiB (Photometric RGB, Predictor 2, resolution in inches); a
// picture with any transparency gets a fourth sample, declared as unassociated alpha, in straight colour.

#include <cstdint>

#include "imaging/bitmap32.h"
#include "imaging/bitmap_graphic.h"

struct tiff;

namespace zf {

class TvxTIFBitmap : public TvxBitmap32 {
    ZF_CLASS(TvxTIFBitmap, TvxBitmap32)
public:
    TvxTIFBitmap() = default;

    // 0 none, 1 PackBits, 2 CCITT modified Huffman, 3 CCITT Group 3 2-D, 4 CCITT Group 4, 5 Deflate, 6 JPEG,
    // 7 LZW (the default). Loading sets it from the file; the setter takes 0, 1, 5, 6 and 7 and raises
    // "TIFF compression is supported" for any other code.
    uint8_t Compression() const { return FCompression; }
    void SetCompression(uint8_t value);
    // The quality of JPEG-compressed strips (90).
    int JPEGQuality() const { return FJPEGQuality; }
    void SetJPEGQuality(int value) { FJPEGQuality = value; }
    // Writes FillOrder 2 instead of 1.
    bool ReverseFillOrder() const { return FReverseFillOrder; }
    void SetReverseFillOrder(bool value) { FReverseFillOrder = value; }
    // Every file through the library's RGBA reader.
    bool ForceRGBA() const { return FForceRGBA; }
    void SetForceRGBA(bool value) { FForceRGBA = value; }

    // Raises "Unable to open TIF stream. Not a valid TIFF file? Size=N", "Unsupported TIF Sample Format (N)",
    // "Invalid TIF strip found" or "Invalid TIF tile found"; the bitmap is then as it was.
    void LoadFromStream(TStream* Stream) override;
    // Raises "Unable to create TIFF.2 stream" or "Failed to write cvTIF-Bitmap stream".
    void SaveToStream(TStream* Stream) override;

    // The number of directories; 1 when the stream is no readable TIFF.
    int GetPageCount(TStream* Stream);

private:
    uint8_t FCompression = 7;
    int FJPEGQuality = 90;
    bool FReverseFillOrder = false;
    bool FForceRGBA = false;
};

class TvxTIFBitmapGr : public TvxBitmap32Gr {
    ZF_CLASS(TvxTIFBitmapGr, TvxBitmap32Gr)
public:
    TvxTIFBitmapGr() { SetBitmapClass(TvxTIFBitmap::StaticClass()); }
};

// Registers .tif, .tiff and .fax.
void RegisterTIFFormats();

} // namespace zf
