// Pictures made by the Debian tools decode as the tools themselves decode them.

#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "format_fixtures.h"
#include "imaging/formats/bmp_bitmap.h"
#include "imaging/formats/gif_bitmap.h"
#include "imaging/formats/hdr_bitmap.h"
#include "imaging/formats/jpeg_bitmap.h"
#include "imaging/formats/png_bitmap.h"
#include "imaging/formats/ppm_bitmap.h"
#include "imaging/formats/tiff_bitmap.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

using namespace testkit;

struct FixtureCase {
    const char* Name;
    // Shell commands run in the fixture folder; they make the file Name + Extension ("in" below).
    const char* Make;
    const char* Extension;
    // The reference the tool decodes: the fixture itself when empty, else a file that Make wrote.
    const char* Reference;
    std::function<Owned<TvxBitmap32>()> NewBitmap;
    int MaxDifference;
    double MeanDifference;
};

void PrintTo(const FixtureCase& c, std::ostream* os) {
    *os << c.Name;
}

template <class T>
std::function<Owned<TvxBitmap32>()> ReaderOf() {
    return [] { return Owned<TvxBitmap32>(MakeOwned<T>().release()); };
}

// The sources: a smooth 97 x 65 picture (odd sides, so partial tiles, blocks and strips occur), the same with
// an alpha ramp, and a hue band at full brightness (where the CMYK reader's simple conversion and
// ImageMagick's agree).
const char* const MakeSources =
    "C=/usr/bin/convert;"
    "$C -size 97x65 xc: -sparse-color Bilinear '0,0 red 96,0 lime 0,64 blue 96,64 white' -depth 8 src.png &&"
    "$C src.png \\( -size 97x65 gradient:white-black \\) -alpha off -compose CopyOpacity -composite "
    "  -depth 8 alpha.png &&"
    "$C -size 65x97 gradient: -rotate 90 \\( +clone -fill white -colorize 100 \\) \\( +clone \\) -combine"
    "  -set colorspace HSB -colorspace sRGB -depth 8 hue.png &&"
    "$C src.png -depth 8 ppm:src.ppm && $C hue.png -depth 8 ppm:hue.ppm &&"
    "$C src.png -depth 8 -compress none plain.tif";

const FixtureCase Cases[] = {
    // With the fast integer DCT, as the reader decodes by default, djpeg's pixels are ours exactly; grey
    // pictures keep every grey level.
    {"jpeg_baseline", "cjpeg -quality 90 src.ppm > in.jpg && djpeg -dct fast -pnm in.jpg > ref.ppm", ".jpg",
     "ref.ppm", ReaderOf<TvxJPGBitmap>(), 0, 0},
    {"jpeg_progressive",
     "cjpeg -quality 90 -progressive src.ppm > in.jpg && djpeg -dct fast -pnm in.jpg > ref.ppm", ".jpg", "ref.ppm",
     ReaderOf<TvxJPGBitmap>(), 0, 0},
    {"jpeg_grayscale", "cjpeg -grayscale src.ppm > in.jpg && djpeg -dct fast -pnm in.jpg > ref.pgm", ".jpg",
     "ref.pgm", ReaderOf<TvxJPGBitmap>(), 0, 0},
    {"jpeg_cmyk", "$C hue.png -colorspace CMYK in.jpg", ".jpg", "", ReaderOf<TvxJPGBitmap>(), 8, 1.5},
    {"tiff_none", "cp plain.tif in.tif", ".tif", "src.png", ReaderOf<TvxTIFBitmap>(), 0, 0},
    {"tiff_lzw", "tiffcp -c lzw plain.tif in.tif", ".tif", "src.png", ReaderOf<TvxTIFBitmap>(), 0, 0},
    {"tiff_zip", "tiffcp -c zip plain.tif in.tif", ".tif", "src.png", ReaderOf<TvxTIFBitmap>(), 0, 0},
    {"tiff_packbits", "tiffcp -c packbits plain.tif in.tif", ".tif", "src.png", ReaderOf<TvxTIFBitmap>(), 0, 0},
    {"tiff_jpeg", "tiffcp -c jpeg -r 16 plain.tif in.tif", ".tif", "", ReaderOf<TvxTIFBitmap>(), 6, 1.0},
    {"tiff_tiles", "tiffcp -t -w 32 -l 32 plain.tif in.tif", ".tif", "src.png", ReaderOf<TvxTIFBitmap>(), 0, 0},
    {"tiff_lzw_tiles", "tiffcp -c lzw -t -w 48 -l 16 plain.tif in.tif", ".tif", "src.png", ReaderOf<TvxTIFBitmap>(), 0, 0},
    {"tiff_alpha", "$C alpha.png -depth 8 in.tif", ".tif", "", ReaderOf<TvxTIFBitmap>(), 0, 0},
    {"tiff_16bit", "$C src.png -depth 16 -compress none in.tif", ".tif", "src.png", ReaderOf<TvxTIFBitmap>(), 0, 0},
    {"tiff_16bit_big_endian", "$C src.png -depth 16 -endian MSB -compress none in.tif", ".tif", "src.png",
     ReaderOf<TvxTIFBitmap>(), 0, 0},
    {"tiff_grey", "$C src.png -colorspace Gray -depth 8 in.tif", ".tif", "", ReaderOf<TvxTIFBitmap>(), 0, 0},
    {"tiff_cmyk", "$C src.png -colorspace CMYK -depth 8 in.tif", ".tif", "", ReaderOf<TvxTIFBitmap>(), 1, 0.5},
    // The library scales the 16-bit colour map by 256, ImageMagick by 257.
    // 8-bit L*a*b* is coarse at the saturated corners, and the 6504 K daylight white is near D65, not it.
    {"tiff_lab", "$C src.png -colorspace Lab -depth 8 in.tif", ".tif", "", ReaderOf<TvxTIFBitmap>(), 12, 1.0},
    {"tiff_palette", "$C src.png -colors 64 -type Palette in.tif", ".tif", "", ReaderOf<TvxTIFBitmap>(), 1, 0.5},
    {"ppm_p6", "pngtopnm src.png > in.ppm", ".ppm", "src.png", ReaderOf<TvxPPMBitmap>(), 0, 0},
    {"ppm_p3", "pngtopnm src.png | pnmtoplainpnm > in.ppm", ".ppm", "src.png", ReaderOf<TvxPPMBitmap>(), 0, 0},
    {"bmp_24", "$C src.png in.bmp", ".bmp", "", ReaderOf<TvxBMPBitmap>(), 0, 0},
    {"bmp_32_alpha", "$C alpha.png in.bmp", ".bmp", "", ReaderOf<TvxBMPBitmap>(), 0, 0},
    {"bmp_rle8", "$C src.png -colors 100 -compress RLE bmp3:in.bmp", ".bmp", "", ReaderOf<TvxBMPBitmap>(), 0, 0},
    {"bmp_4bit", "$C src.png -colors 16 -type Palette bmp3:in.bmp", ".bmp", "", ReaderOf<TvxBMPBitmap>(), 0, 0},
    {"gif", "$C src.png in.gif", ".gif", "", ReaderOf<TvxGIFBitmap>(), 0, 0},
    {"gif_transparent", "$C alpha.png in.gif", ".gif", "", ReaderOf<TvxGIFBitmap>(), 0, 0},
    // ImageMagick stores the picture's values as they are and, reading them back, takes them for linear
    // light; the source is the reference (RGBE keeps 8 bits of mantissa, so values near 1 move by up to 2).
    {"hdr", "$C src.png in.hdr", ".hdr", "src.png", ReaderOf<TvxHDRBitmap>(), 2, 0.5},
    {"png_palette_trns", "$C alpha.png -colors 50 png8:in.png", ".png", "", ReaderOf<TvxPNGBitmap>(), 0, 0},
    {"png_rgba16", "$C alpha.png -depth 16 png64:in.png", ".png", "", ReaderOf<TvxPNGBitmap>(), 0, 0},
    {"png_grey_alpha", "$C alpha.png -colorspace Gray in.png", ".png", "", ReaderOf<TvxPNGBitmap>(), 0, 0},
    {"png_interlaced", "$C src.png -interlace PNG in.png", ".png", "", ReaderOf<TvxPNGBitmap>(), 0, 0},
};

class FixtureDecode : public ::testing::TestWithParam<FixtureCase> {
protected:
    static void SetUpTestSuite() {
        Dir = std::make_unique<TempDir>();
        MustRun("cd '" + Dir->Path().string() + "' && " + MakeSources);
    }
    static void TearDownTestSuite() { Dir.reset(); }
    static std::unique_ptr<TempDir> Dir;
};
std::unique_ptr<TempDir> FixtureDecode::Dir;

TEST_P(FixtureDecode, MatchesTheToolsDecoding) {
    const FixtureCase& c = GetParam();
    std::string folder = Dir->File(c.Name);
    MustRun("mkdir -p '" + folder + "' && cd '" + folder + "' && cp ../*.png ../*.ppm ../*.tif . && C=/usr/bin/convert && " +
            c.Make);
    std::string input = folder + "/in" + c.Extension;
    Owned<TvxBitmap32> bitmap = c.NewBitmap();
    bitmap->LoadFromFile(input);
    RefPicture ref = DecodeWithTool(*c.Reference ? folder + "/" + c.Reference : input);
    PixelDifference d = Compare(bitmap.get(), ref);
    ASSERT_FALSE(d.SizeDiffers) << bitmap->Width() << " x " << bitmap->Height() << " against " << ref.Width << " x "
                                << ref.Height;
    EXPECT_LE(d.Max, c.MaxDifference);
    EXPECT_LE(d.Mean, c.MeanDifference);
}

INSTANTIATE_TEST_SUITE_P(Tools, FixtureDecode, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<FixtureCase>& info) { return info.param.Name; });

} // namespace
} // namespace zf
