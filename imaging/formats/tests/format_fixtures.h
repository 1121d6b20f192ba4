#pragma once
// What the format tests share: running the Debian tools that make fixtures and check our files, reading a
// picture through an independent decoder (ImageMagick), and comparing pixels.

#include <cstdint>
#include <string>
#include <vector>

#include "imaging/bitmap32.h"
#include "rtl/object.h"
#include "vector/core/types.h"

namespace zf::testkit {

// Runs a shell command that must succeed (MustRunTool), with standard error in its output; the tools are
// named by full path (ImageMagick as /usr/bin/convert). Returns the output.
std::string MustRun(const std::string& command);

inline const std::string Convert = "/usr/bin/convert";

// A picture as the tool decodes it: straight RGBA made premultiplied words like the bitmap's.
struct RefPicture {
    int Width = 0;
    int Height = 0;
    std::vector<TvxColor> Pixels;
};
RefPicture DecodeWithTool(const std::string& path);

struct PixelDifference {
    int Max = 0;        // the largest difference of one channel
    double Mean = 0;    // the mean difference over all channels
    bool SizeDiffers = false;
};
// Channel differences of the premultiplied words (alpha included).
PixelDifference Compare(TvxBitmap32* bitmap, const RefPicture& ref);

// A bitmap with a smooth picture of that size: red, green, blue and white corners, opaque.
void FillGradient(TvxBitmap32* bitmap, int width, int height);

// A bitmap of class T loaded from a file.
template <class T>
Owned<T> LoadBitmapFile(const std::string& path) {
    Owned<T> bitmap = MakeOwned<T>();
    bitmap->LoadFromFile(path);
    return bitmap;
}

// A 3 x 2 bitmap of known pixels, to show that a failed load leaves a bitmap as it was.
void FillSentinel(TvxBitmap32* bitmap);
bool HasSentinel(TvxBitmap32* bitmap);

} // namespace zf::testkit
