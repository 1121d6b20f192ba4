/*
 * Gives the format tests an outside opinion: ImageMagick, run through the shell, decodes a file to
 * straight RGBA, which is multiplied by its alpha on the way in and compared with a bitmap channel
 * by channel. Both sides of a comparison are therefore premultiplied words. The other half makes
 * known pixels, an opaque gradient to save and a small sentinel for loads that must fail.
 */
#include "format_fixtures.h"

#include <cstdlib>
#include <sstream>

#include <gtest/gtest.h>

#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"
#include "vector/core/color.h"

namespace zf::testkit {

std::string MustRun(const std::string& command) {
    return MustRunTool(command + " 2>&1");
}

RefPicture DecodeWithTool(const std::string& path) {
    RefPicture ref;
    // [0] picks the first frame; a file with several would print several sizes and give more
    // pixels than one picture has.
    std::istringstream size(MustRun(Convert + " '" + path + "[0]' -format '%w %h' info:"));
    size >> ref.Width >> ref.Height;
    TempDir dir;
    std::string raw = dir.File("ref.rgba");
    MustRun(Convert + " '" + path + "[0]' -depth 8 rgba:'" + raw + "'");
    std::string bytes = ReadFileBytes(raw);
    EXPECT_EQ(bytes.size(), size_t(ref.Width) * size_t(ref.Height) * 4) << path;
    ref.Pixels.resize(bytes.size() / 4);
    for (size_t i = 0; i < ref.Pixels.size(); ++i) {
        auto b = [&](int k) { return uint8_t(bytes[i * 4 + size_t(k)]); };
        ref.Pixels[i] = vxPremultyAlpha(vxColor(b(0), b(1), b(2), b(3)));
    }
    return ref;
}

PixelDifference Compare(TvxBitmap32* bitmap, const RefPicture& ref) {
    PixelDifference d;
    // On this return Max and Mean are still 0, so a caller must look at SizeDiffers before relying
    // on them.
    if (bitmap->Width() != ref.Width || bitmap->Height() != ref.Height ||
        ref.Pixels.size() != size_t(ref.Width) * size_t(ref.Height)) {
        d.SizeDiffers = true;
        return d;
    }
    double sum = 0;
    for (int y = 0; y < ref.Height; ++y) {
        const TvxColor* row = bitmap->Scanline(y);
        for (int x = 0; x < ref.Width; ++x) {
            TvxColor a = row[x], b = ref.Pixels[size_t(y) * ref.Width + x];
            for (int shift = 0; shift < 32; shift += 8) {
                int diff = std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF));
                d.Max = std::max(d.Max, diff);
                sum += diff;
            }
        }
    }
    if (!ref.Pixels.empty()) d.Mean = sum / (double(ref.Pixels.size()) * 4);
    return d;
}

void FillGradient(TvxBitmap32* bitmap, int width, int height) {
    bitmap->SetSize(width, height);
    for (int y = 0; y < height; ++y) {
        TvxColor* row = bitmap->Scanline(y);
        for (int x = 0; x < width; ++x) {
            double u = width > 1 ? double(x) / (width - 1) : 0, v = height > 1 ? double(y) / (height - 1) : 0;
            // Corners red, green, blue, white.
            double r = (1 - u) * (1 - v) * 255 + u * v * 255;
            double g = u * (1 - v) * 255 + u * v * 255;
            double b = (1 - u) * v * 255 + u * v * 255;
            // The conversion truncates: in the middle of a 97 x 65 picture u and v are 0.5, each
            // colour channel is 127.5, and 127 is stored.
            row[x] = vxColor(uint8_t(r), uint8_t(g), uint8_t(b), 255);
        }
    }
}

void FillSentinel(TvxBitmap32* bitmap) {
    bitmap->SetSize(3, 2);
    // Each pixel has its own value, so moved pixels show as well as overwritten ones.
    for (int i = 0; i < 6; ++i) bitmap->Bits()[i] = 0xFF102030u + TvxColor(i);
}

bool HasSentinel(TvxBitmap32* bitmap) {
    if (bitmap->Width() != 3 || bitmap->Height() != 2) return false;
    for (int i = 0; i < 6; ++i)
        if (bitmap->Bits()[i] != 0xFF102030u + TvxColor(i)) return false;
    return true;
}

} // namespace zf::testkit
