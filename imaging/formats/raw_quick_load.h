#pragma once
// TQuickLoader finds the preview a camera stores inside its RAW file and returns it without decoding the
// RAW data, as pixels in a bitmap, as JPEG bytes in a stream, or both. Each RAW format has its route: the
// single strip of a directory, the largest JPEG among sub-directories, a maker-note thumbnail, a tag
// holding a JPEG, a companion ".thm" or ".jpg" file, the TIFF plug-in, or the decoder's thumbnail.

#include <string>

#include "rtl/object.h"

namespace zf {

class TStream;
class TvxJPGBitmap;

constexpr int QuickLoaderNoSize = 999999999;

class TQuickLoader : public TObject {
    ZF_CLASS(TQuickLoader, TObject)
public:
    TQuickLoader() = default;

    // The wanted preview size (longest side); QuickLoaderNoSize for none.
    int RequiredSize() const { return FRequiredSize; }
    void SetRequiredSize(int value) { FRequiredSize = value; }
    const std::string& FileName() const { return FFileName; }
    bool PreviewFound() const { return FPreviewFound; }

    // Runs the route of the file's extension. False also when a preview smaller than RequiredSize was
    // found: the bitmap then holds it and PreviewFound tells.
    bool LoadPreview(const std::string& FileName, TvxJPGBitmap* Bitmap, TStream* Stream);
    bool LoadTIFF(const std::string& FileName, TvxJPGBitmap* Bitmap, TStream* Stream);
    bool LoadCR2(const std::string& FileName, TvxJPGBitmap* Bitmap, TStream* Stream);
    bool LoadRAW(const std::string& FileName, TvxJPGBitmap* Bitmap, TStream* Stream);
    bool LoadNEF(const std::string& FileName, TvxJPGBitmap* Bitmap, TStream* Stream);
    bool LoadDNG(const std::string& FileName, TvxJPGBitmap* Bitmap, TStream* Stream);
    bool LoadMRW(const std::string& FileName, TvxJPGBitmap* Bitmap, TStream* Stream);
    bool LoadLargestJPEG(const std::string& FileName, TvxJPGBitmap* Bitmap, TStream* Stream);
    bool LoadORF(const std::string& FileName, TvxJPGBitmap* Bitmap, TStream* Stream);
    bool LoadRAF(const std::string& FileName, TvxJPGBitmap* Bitmap, TStream* Stream);
    bool LoadDCR(const std::string& FileName, TvxJPGBitmap* Bitmap, TStream* Stream);
    bool LoadRW2(const std::string& FileName, TvxJPGBitmap* Bitmap, TStream* Stream);
    bool LoadRWL(const std::string& FileName, TvxJPGBitmap* Bitmap, TStream* Stream) {
        return LoadRW2(FileName, Bitmap, Stream);
    }
    bool LoadX3F(const std::string& FileName, TvxJPGBitmap* Bitmap, TStream* Stream);
    bool Load3FR(const std::string& FileName, TvxJPGBitmap* Bitmap, TStream* Stream);
    bool LoadFFF(const std::string& FileName, TvxJPGBitmap* Bitmap, TStream* Stream) {
        return Load3FR(FileName, Bitmap, Stream);
    }

    // Decodes the stream into the bitmap through its own LoadFromStream; the stream's position is restored,
    // also when decoding raises.
    void DecodeJPEG(TvxJPGBitmap* Bitmap, TStream* Stream);
    // The decoder's thumbnail (or half-size picture) when it comes out as JPEG.
    bool ConvertThumbnail(const std::string& FileName, bool ThumbOnly, TStream* Stream, TvxJPGBitmap* Bitmap);

private:
    bool WantsThumbOnly() const { return FRequiredSize >= 1 && FRequiredSize < QuickLoaderNoSize; }

    int FRequiredSize = QuickLoaderNoSize;
    std::string FFileName;
    bool FPreviewFound = false;
};

} // namespace zf
