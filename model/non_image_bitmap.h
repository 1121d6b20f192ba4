#pragma once
// TvxNONBitmap: the bitmap class of the catalogued file types that are not pictures (movies, documents).
// It decodes nothing: such a file stays an empty picture, and its presence tells a picture item that the
// file is not an image.

#include "imaging/bitmap32.h"

namespace zf {

class TvxNONBitmap : public TvxBitmap32 {
    ZF_CLASS(TvxNONBitmap, TvxBitmap32)
public:
    // The largest side a preview of the file may have; -1 for no limit.
    int MaxSize() const { return FMaxSize; }
    void SetMaxSize(int value) { FMaxSize = value; }
    void LoadFromFile(const std::string& FileName) override;
    void LoadFromStream(TStream* Stream) override;

private:
    int FMaxSize = -1;
};

} // namespace zf
