#pragma once
// TvxPPMBitmap: the portable pixel map family "P1" to "P6" with a small parser of our own. The colour forms
// "P3" (text) and "P6" (binary) are the ones the program writes; the camera RAW decoder delivers "P6".

#include "imaging/bitmap32.h"
#include "imaging/bitmap_graphic.h"

namespace zf {

class TvxPPMBitmap : public TvxBitmap32 {
    ZF_CLASS(TvxPPMBitmap, TvxBitmap32)
public:
    TvxPPMBitmap() = default;
    void AfterConstruction() override;

    // Set by loading from the form digit (1..3 text, 4..6 binary); saving writes "P6" when true, "P3" when
    // false, so a picture saves in the form it came in.
    bool Binary() const { return FBinary; }
    void SetBinary(bool value) { FBinary = value; }

    // Reads one picture from the stream's position (in blocks of 4096 bytes, so the position may end beyond
    // the picture). Raises "Not a valid PPM file" for a bad header, data that ends early or a declared size
    // that the stream cannot hold; the bitmap is then as it was. Samples keep their low 8 bits; the maximum
    // value is not applied. Grey ("P2", "P5") and bilevel ("P1", "P4", 1 = black) pictures load as grey.
    void LoadFromStream(TStream* Stream) override;
    // "P6" or "P3" with maximum 255 and the stored colour (the picture over black; alpha 0 gives 0 0 0).
    void SaveToStream(TStream* Stream) override;

private:
    bool FBinary = false;
};

class TvxPPMBitmapGr : public TvxBitmap32Gr {
    ZF_CLASS(TvxPPMBitmapGr, TvxBitmap32Gr)
public:
    TvxPPMBitmapGr() { SetBitmapClass(TvxPPMBitmap::StaticClass()); }
};

// Registers .ppm.
void RegisterPPMFormats();

} // namespace zf
