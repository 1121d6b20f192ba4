#pragma once
// TvxFilter: the abstract picture file codec. The kit makes codecs from the class held in DefaultFilterClass,
// calls one operation and frees the codec; no operation keeps anything in the instance.

#include <string>

#include "rtl/persistent.h"
#include "rtl/streams.h"
#include "vector/core/types.h"

namespace zf {

class TvxBitmap;

class TvxFilter : public TPersistent {
    ZF_CLASS(TvxFilter, TPersistent)
public:
    // The file-dialog filter of the readable types ("*.png;*.jpg"); empty here.
    virtual std::string GetFileTypes();
    // The picture's (width, height); (0, 0) here and for a file that is no picture.
    virtual TvxPoint GetImageSize(const std::string& fileName);
    // rotate in degrees. False when no picture with a size was read; bitmap is then left alone.
    virtual bool LoadFromFile(const std::string& fileName, float rotate, TvxBitmap& bitmap) = 0;
    virtual bool LoadThumbnailFromFile(const std::string& fileName, float fitWidth, float fitHeight,
                                       bool useEmbedded, TvxBitmap& bitmap) = 0;
    virtual void SaveToFile(const std::string& fileName, TvxBitmap& bitmap, const std::string& params) = 0;
    virtual bool LoadFromStream(TStream* stream, TvxBitmap& bitmap) = 0;
    virtual void SaveToStream(TStream* stream, TvxBitmap& bitmap, const std::string& format,
                              const std::string& params) = 0;
};

} // namespace zf
