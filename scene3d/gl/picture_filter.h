#pragma once
// TdxFilterGdiPlus: the picture reader and writer of the 3D kit's bitmaps. It decodes and encodes nothing
// itself: pixels cross unchanged (32-bit ARGB, rows from the top) to and from a 2D kit bitmap, and the 2D
// kit's picture codec (DefaultFilterClass) does the file and stream work.

#include <string>

#include "scene3d/core/bitmap.h"

namespace zf {

class TdxFilterGdiPlus : public TdxFilter {
    ZF_CLASS(TdxFilterGdiPlus, TdxFilter)
public:
    std::string GetFileTypes() override;
    TdxPoint GetImageSize(const std::string& AFileName) override;
    // The loaders answer false: the bitmap reports the change itself when its pixels are unlocked.
    bool LoadFromFile(const std::string& AFileName, float ARotate, TdxBitmap& ABitmap) override;
    bool LoadThumbnailFromFile(const std::string& AFileName, float AFitWidth, float AFitHeight, bool AUseEmbedded,
                               TdxBitmap& ABitmap) override;
    void SaveToFile(const std::string& AFileName, TdxBitmap& ABitmap, const std::string& AParams) override;
    bool LoadFromStream(TStream* AStream, TdxBitmap& ABitmap) override;
    void SaveToStream(TStream* AStream, TdxBitmap& ABitmap, const std::string& AFormat,
                      const std::string& AParams) override;
};

} // namespace zf
