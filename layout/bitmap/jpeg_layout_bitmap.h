#pragma once
// TcvJPGBitmap: the layout bitmap read from and written to JPEG, through the picture engine's JPEG bitmap
// (one decoder and encoder for the whole program); TcvJPGBitmapGr its graphic. Registered under .jpg, .jpeg,
// .jpe and .thm by InitLayoutBitmapFormats.

#include "layout/bitmap/layout_bitmap.h"
#include "layout/bitmap/layout_graphic.h"

namespace zf {

class TcvJPGBitmap : public TcvBitmap32 {
    ZF_CLASS(TcvJPGBitmap, TcvBitmap32)
public:
    // 1: the fast integer inverse DCT.
    int FastDecode() const { return FFastDecode; }
    void SetFastDecode(int Value) { FFastDecode = Value; }
    bool Progressive() const { return FProgressive; }
    void SetProgressive(bool Value) { FProgressive = Value; }
    bool OptimizeCoding() const { return FOptimizeCoding; }
    void SetOptimizeCoding(bool Value) { FOptimizeCoding = Value; }
    uint8_t Quality() const { return FQuality; }
    void SetQuality(uint8_t Value) { FQuality = Value; }
    // Reading decodes at 1 / 2^ScaleShift of the full size; the decoder goes down to an eighth.
    int ScaleShift() const { return FScaleShift; }
    void SetScaleShift(int Value) { FScaleShift = Value; }
    bool BlockSmoothing() const { return FBlockSmoothing; }
    void SetBlockSmoothing(bool Value) { FBlockSmoothing = Value; }

    // Grey, RGB, YCbCr, CMYK and YCCK pictures, baseline or progressive, made opaque; a grey sample gives
    // the same red, green and blue. Errors raise and leave the bitmap as it was.
    void LoadFromStream(TStream* Stream) override;
    // RGB at Quality, progressive or baseline; the picture composited over black.
    void SaveToStream(TStream* Stream) override;
    // The picture's full size from its header alone (0 x 0 first); library errors raise.
    virtual void GetJPEGSize(TStream* Stream, int& Width, int& Height);

private:
    int FFastDecode = 1;
    bool FProgressive = false;
    bool FOptimizeCoding = false;
    uint8_t FQuality = 80;
    int FScaleShift = 0;
    bool FBlockSmoothing = false;
};

class TcvJPGBitmapGr : public TcvBitmap32Gr {
    ZF_CLASS(TcvJPGBitmapGr, TcvBitmap32Gr)
public:
    TcvJPGBitmapGr() { SetBitmapClass(TcvJPGBitmap::StaticClass()); }
};

// The layout formats (the JPEG layout bitmap's four extensions), and their end.
void InitLayoutBitmapFormats();
void DoneLayoutBitmapFormats();

} // namespace zf
