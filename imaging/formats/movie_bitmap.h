#pragma once
// Movies in picture lists: one still picture per movie, the thumbnail its camera stored. AVI movies take
// the JPEG companion file beside them (".thm"); QuickTime and MP4 movies the thumbnail inside the file.
// Movies are never decoded; without a thumbnail a file gets the picture of files without a decoder
// (TvxNONBitmap); a bare stream without one leaves the picture as it was.

#include "imaging/bitmap32.h"
#include "imaging/bitmap_graphic.h"
#include "imaging/formats/jpeg_bitmap.h"

namespace zf {

class TvxAVIBitmap : public TvxBitmap32 {
    ZF_CLASS(TvxAVIBitmap, TvxBitmap32)
public:
    void LoadFromFile(const std::string& FileName) override;
};

class TvxAVIBitmapGr : public TvxBitmap32Gr {
    ZF_CLASS(TvxAVIBitmapGr, TvxBitmap32Gr)
public:
    TvxAVIBitmapGr() { SetBitmapClass(TvxAVIBitmap::StaticClass()); }
};

class TvxMOVBitmap : public TvxJPGBitmap {
    ZF_CLASS(TvxMOVBitmap, TvxJPGBitmap)
public:
    const std::string& FileName() const { return FFileName; }
    void LoadFromFile(const std::string& FileName) override;
    void LoadFromStream(TStream* Stream) override;
    // The thumbnail's size, not the movie's; 0 x 0 without one.
    void GetImageSize(TStream* Stream, int& Width, int& Height) override;

private:
    std::string FFileName;
};

class TvxMOVBitmapGr : public TvxBitmap32Gr {
    ZF_CLASS(TvxMOVBitmapGr, TvxBitmap32Gr)
public:
    TvxMOVBitmapGr() { SetBitmapClass(TvxMOVBitmap::StaticClass()); }
};

// Registers .avi, .mov and .mp4.
void RegisterMovieFormats();

} // namespace zf
