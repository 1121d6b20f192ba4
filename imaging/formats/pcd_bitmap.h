#pragma once
// TvxPCDBitmap: the Photo CD reader. It reads the Base image (768 x 512, turned upright by the file's
// orientation) of the Photo YCC data: luma rows in pairs with their two chroma rows at half resolution.

#include "imaging/formats/graphicex_base.h"

namespace zf {

class TvxPCDBitmap : public TvxGraphicExGraphic {
    ZF_CLASS(TvxPCDBitmap, TvxGraphicExGraphic)
public:
    // A stream without the Photo CD signature leaves the bitmap as it is and raises nothing; image data cut
    // short raises the truncation error, also leaving it.
    void LoadFromStream(TStream* Stream) override;
    bool CanLoadStream(TStream* Stream) override;
    // ImageIndex 0..5 (Base/16 to 16 Base) gives the size of that resolution.
    bool ReadImageProperties(TStream* Stream, int ImageIndex) override;
    // Set by ReadImageProperties: 0..3, the quarter turns the picture is stored with.
    int Orientation() const { return FOrientation; }
    bool Overview() const { return FOverview; }
    int ImageCount() const { return FImageCount; }

private:
    int FOrientation = 0, FImageCount = 0;
    bool FOverview = false;
};

class TvxPCDBitmapGr : public TvxBitmap32Gr {
    ZF_CLASS(TvxPCDBitmapGr, TvxBitmap32Gr)
public:
    TvxPCDBitmapGr() { SetBitmapClass(TvxPCDBitmap::StaticClass()); }
};

// A w x h plane at the buffer's start, with the given row stride, spread in place to 2w x 2h (the buffer
// holds 2h rows of that stride, and the stride is at least 2w): source pixels at even places, the means of
// their neighbours between them (halves up), the last column and row repeating the ones before.
void UpsampleDouble(int w, int h, int stride, uint8_t* buffer);

// Registers .pcd.
void RegisterPCDFormat();

} // namespace zf
