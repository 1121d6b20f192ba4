#pragma once
// The project's clip-art as the reference renderer draws it, and how far a picture of ours lies from that.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"
#include "vector/core/bitmap.h"

namespace zf::testkit {

inline const char* const kClipArtNames[] = {"sun", "leaf", "balloon"};

inline std::string ClipArtFile(const std::string& name) {
    return std::string(ZF_TEST_DATA) + "/clipart/" + name + ".svg";
}

// The reference renderer's picture of the clip-art at the zoom (1: the document's own size).
inline void LoadClipArtReference(const std::string& name, float zoom, TempDir& dir, TvxBitmap& picture) {
    const std::string png = dir.File(name + ".png");
    MustRunTool("rsvg-convert -z " + std::to_string(zoom) + " '" + ClipArtFile(name) + "' -o '" + png + "' 2>&1");
    picture.LoadFromFile(png);
}

struct TPictureDistance {
    double MeanPerChannel = 0; // over all four channels of every pixel, 0..255
    int FarPixels = 0;         // pixels with some channel more than 48 away
};

// Edges and gradient steps differ a little between two renderers; shapes and colours may not.
inline TPictureDistance PictureDistance(const TvxBitmap& ours, const TvxBitmap& reference) {
    TPictureDistance d;
    int64_t total = 0;
    const int w = std::min(ours.Width(), reference.Width()), h = std::min(ours.Height(), reference.Height());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const TvxColor a = ours.Pixels(x, y), b = reference.Pixels(x, y);
            int worst = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                const int c = std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF));
                total += c;
                worst = std::max(worst, c);
            }
            d.FarPixels += worst > 48;
        }
    d.MeanPerChannel = double(total) / (std::max(1, w * h) * 4.0);
    return d;
}

} // namespace zf::testkit
