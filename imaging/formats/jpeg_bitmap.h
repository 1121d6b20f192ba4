#pragma once
// TvxJPGBitmap: JPEG files read and written through libjpeg (its 6.2 interface) with our own stream
// managers (jpeg_stream.h), so any stream can be decoded or written. Camera RAW and movie bitmaps derive
// from it and use its decoder and encoder.

#include "imaging/bitmap32.h"
#include "imaging/bitmap_graphic.h"

namespace zf {

class TvxJPGBitmap : public TvxBitmap32 {
    ZF_CLASS(TvxJPGBitmap, TvxBitmap32)
public:
    TvxJPGBitmap() = default;

    // 1: the fast integer DCT (the default).
    int FastDecode() const { return FFastDecode; }
    void SetFastDecode(int value) { FFastDecode = value; }
    // Saving: a progressive file (the library's simple progression script).
    bool Progressive() const { return FProgressive; }
    void SetProgressive(bool value) { FProgressive = value; }
    // Saving: optimised Huffman tables.
    bool OptimizeCoding() const { return FOptimizeCoding; }
    void SetOptimizeCoding(bool value) { FOptimizeCoding = value; }
    // Saving: the JPEG quality 1..100 (80).
    int Quality() const { return FQuality; }
    void SetQuality(int value) { FQuality = value; }
    // Loading delivers 1/2^Scale of the full size (0..3).
    uint8_t Scale() const { return FScale; }
    void SetScale(uint8_t value) { FScale = value; }
    // Loading: block smoothing.
    bool Smoothing() const { return FSmoothing; }
    void SetSmoothing(bool value) { FSmoothing = value; }

    // Library errors, among them data that is no JPEG ("JPEG error: Not a JPEG file: ..."), a size beyond the
    // picture limit and more scans than any real file has, raise and leave the bitmap as it was; a stream that
    // ends inside the picture data loads, the missing rows as the library fills them. Grey pictures load as
    // grey levels. The pixels come out opaque.
    void LoadFromStream(TStream* Stream) override;
    // Density unit dots per inch with the truncated resolution; the stored (premultiplied) colour, that is
    // the picture over black, since JPEG has no alpha.
    void SaveToStream(TStream* Stream) override;

    // The size from the baseline start-of-frame marker without decoding; -1 x -1 when there is none
    // (progressive and extended frames too). The stream position is restored.
    virtual void GetImageSize(TStream* Stream, int& Width, int& Height);
    void GetFileImageSize(const std::string& FileName, int& Width, int& Height);

    // Whether the next two bytes are FF D8; the position is restored.
    static bool IsJPEGStream(TStream* Stream);

private:
    int FFastDecode = 1;
    bool FProgressive = false;
    bool FOptimizeCoding = false;
    int FQuality = 80;
    uint8_t FScale = 0;
    bool FSmoothing = false;
};

class TvxJPGBitmapGr : public TvxBitmap32Gr {
    ZF_CLASS(TvxJPGBitmapGr, TvxBitmap32Gr)
public:
    TvxJPGBitmapGr() { SetBitmapClass(TvxJPGBitmap::StaticClass()); }
};

// Registers .jpg, .jpeg, .jpe and .thm.
void RegisterJPGFormats();

} // namespace zf
