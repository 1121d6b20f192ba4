// Damaged files: every reader either loads something or raises a zf exception, and never reads or writes
// outside its buffers (the tests run under AddressSanitizer).

#include <functional>
#include <random>

#include <gtest/gtest.h>

#include "format_fixtures.h"
#include "imaging/formats/bmp_bitmap.h"
#include "imaging/formats/gif_bitmap.h"
#include "imaging/formats/hdr_bitmap.h"
#include "imaging/formats/jpeg_bitmap.h"
#include "imaging/formats/png_bitmap.h"
#include "imaging/formats/ppm_bitmap.h"
#include "imaging/formats/tiff_bitmap.h"
#include "imaging/formats/tiff_stream.h"
#include "rtl/string_stream.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

using namespace testkit;

struct CorruptCase {
    const char* Name;
    const char* Make; // writes in.* from src.png
    const char* File;
    std::function<Owned<TvxBitmap32>()> NewBitmap;
};

template <class T>
std::function<Owned<TvxBitmap32>()> Of() {
    return [] { return Owned<TvxBitmap32>(MakeOwned<T>().release()); };
}

TEST(CorruptInput, ReadersFailCleanly) {
    InitTIFFStreams(); // the library's complaints go to the (unset) hooks, not to the test output
    const CorruptCase cases[] = {
        {"jpeg", "$C src.png -quality 90 in.jpg", "in.jpg", Of<TvxJPGBitmap>()},
        {"jpeg progressive", "$C src.png -interlace JPEG in.jpg", "in.jpg", Of<TvxJPGBitmap>()},
        {"tiff lzw", "$C src.png -compress lzw in.tif", "in.tif", Of<TvxTIFBitmap>()},
        {"tiff 16-bit", "$C src.png -depth 16 -compress none in.tif", "in.tif", Of<TvxTIFBitmap>()},
        {"png", "$C src.png in.png", "in.png", Of<TvxPNGBitmap>()},
        {"bmp rle8", "$C src.png -colors 60 -compress RLE bmp3:in.bmp", "in.bmp", Of<TvxBMPBitmap>()},
        {"bmp 32", "$C src.png -alpha on bmp:in.bmp", "in.bmp", Of<TvxBMPBitmap>()},
        {"gif", "$C src.png in.gif", "in.gif", Of<TvxGIFBitmap>()},
        {"hdr", "$C src.png in.hdr", "in.hdr", Of<TvxHDRBitmap>()},
        {"ppm p6", "$C src.png ppm:in.ppm", "in.ppm", Of<TvxPPMBitmap>()},
        {"ppm p3", "$C src.png -compress none ppm:in.ppm", "in.ppm", Of<TvxPPMBitmap>()},
    };
    TempDir dir;
    std::string folder = dir.Path().string();
    MustRun("cd '" + folder + "' && /usr/bin/convert -size 23x17 xc: -sparse-color Bilinear "
            "'0,0 red 22,0 lime 0,16 blue 22,16 white' -depth 8 src.png");
    std::mt19937 random(20240601);
    for (const CorruptCase& c : cases) {
        SCOPED_TRACE(c.Name);
        MustRun("cd '" + folder + "' && C=/usr/bin/convert && " + c.Make);
        const std::string original = ReadFileBytes(dir.File(c.File));
        ASSERT_GT(original.size(), 16u);
        for (int round = 0; round < 150; ++round) {
            std::string data = original;
            int kind = round % 3;
            if (kind == 0) {
                // A few bytes anywhere get random values.
                for (int i = 0; i < 1 + int(random() % 4); ++i) data[random() % data.size()] = char(random());
            } else if (kind == 1) {
                data.resize(random() % data.size());
            } else {
                // Header damage: the first 64 bytes are where sizes and offsets live.
                size_t at = random() % std::min<size_t>(64, data.size());
                data[at] = char(data[at] ^ (1 << (random() % 8)));
            }
            TStringStream stream(data);
            Owned<TvxBitmap32> bitmap = c.NewBitmap();
            try {
                bitmap->LoadFromStream(&stream);
            } catch (const Exception&) {
                // A clear refusal is fine.
            }
        }

    }
}

} // namespace
} // namespace zf
