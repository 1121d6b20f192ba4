// The codecs, checked against pictures made by cjpeg, ImageMagick and tiffcp, and what we write checked by
// djpeg, pngcheck, tiffinfo and ImageMagick.

#include "platform/gdiplus/gdiplus_flat.h"
#include "platform/gdiplus/tests/gdiplus_image_support.h"
#include "platform/gdiplus/tests/gdiplus_test_canvas.h"

#include <gtest/gtest.h>

#include "testkit/allocation_limit.h"
#include "testkit/forged_pictures.h"

#include <cstring>
#include <memory>
#include <random>
#include <regex>

namespace zf::gdiplus_test {
namespace {

// Checks reading and writing of BMP, GIF, JPEG, PNG and TIFF against independent command-line
// tools. In one direction a tool writes a file into a scratch folder, and its pixels after
// decoding are compared with known colours or with the tool's own listing. In the other direction
// a bitmap built in memory is encoded, and a tool has to accept the result. Forged headers, cut
// files and random damage cover the failing paths. The convert program is run from this fixed
// path, while the other tools are found through the shell.
const std::string kConvert = "/usr/bin/convert";

// Bitmap handles go back through GdipDisposeImage, not delete. A BitmapPtr owns its handle, and
// the helpers that take get() only borrow it.
struct ImageDeleter {
    void operator()(GpBitmap* b) const {
        if (b) GdipDisposeImage(AsImage(b));
    }
};
using BitmapPtr = std::unique_ptr<GpBitmap, ImageDeleter>;

// The status is dropped; the zero start makes a call that fails without writing show up as a width
// of 0, which no test expects.
UINT WidthOf(GpBitmap* b) {
    UINT w = 0;
    GdipGetImageWidth(AsImage(b), &w);
    return w;
}
UINT HeightOf(GpBitmap* b) {
    UINT h = 0;
    GdipGetImageHeight(AsImage(b), &h);
    return h;
}
PixelFormat FormatOf(GpBitmap* b) {
    PixelFormat f = 0;
    GdipGetImagePixelFormat(AsImage(b), &f);
    return f;
}

// A small picture of four known colours (ARGB).
constexpr ARGB kRed = 0xffff0000, kGreen = 0xff00ff00, kBlue = 0xff0000ff, kWhite = 0xffffffff;
// Two rows of four pixels. The arrangement has no symmetry, so each of the eight turns and mirrors
// gives a different picture, and a mixed-up one cannot pass by chance.
const std::vector<ARGB> kFour = {kRed, kGreen, kBlue, kWhite, kBlue, kWhite, kRed, kGreen};

// Both colours are evaluated a second time for the message when the check fails, so pass
// expressions without side effects.
#define EXPECT_PIXEL(expected, actual, tolerance)                                                            \
    EXPECT_PRED3(Near, expected, actual, tolerance) << ArgbText(expected) << " vs " << ArgbText(actual)

// A header declaring 100000 x 100000 pixels (GIF and JPEG: their largest sides) is refused before anything
// picture-sized is allocated.
TEST(GdiplusCodec, ForgedSizesAreRefusedBeforeAllocating) {
    // Even the smallest of these, 65000 x 65000, is about 4.2 billion pixels, nearly 16 times the
    // limit of 2^28. The JPEG stays below 65500, the largest side that libjpeg itself accepts, so
    // that the refusal does not come from there.
    const std::pair<const char*, std::string> forged[] = {
        {"png", testkit::ForgedPNG(100000, 100000)},
        {"jpeg", testkit::ForgedJPEG(65000, 65000)},
        {"tiff", testkit::ForgedTIFF(100000, 100000, 8)},
        {"gif", testkit::ForgedGIF(65535, 65535)},
        {"bmp", testkit::ForgedBMP(100000, 100000, true)},
    };
    for (const auto& [name, data] : forged) {
        SCOPED_TRACE(name);
        // Succeeds only when the call reports an error and hands out no bitmap. A bitmap that does
        // appear is still released before the result is returned.
        auto decode = [&] {
            MemoryStream stream(std::vector<BYTE>(data.begin(), data.end()));
            GpBitmap* bitmap = nullptr;
            GpStatus status = GdipCreateBitmapFromStream(&stream, &bitmap);
            if (bitmap) GdipDisposeImage(AsImage(bitmap));
            return status != Ok && !bitmap;
        };
        // An empty text means that decode returned true within the limit. At 64 MiB, there is room
        // for a decoder's working memory but not for pixels of the declared sizes.
        EXPECT_EQ(testkit::RunWithAllocationLimit(decode, int64_t(64) << 20), "");
    }
}

TEST(GdiplusCodec, EncoderListDescribesTheBuiltInCodecs) {
    UINT count = 0, size = 0;
    ASSERT_EQ(Ok, GdipGetImageEncodersSize(&count, &size));
    ASSERT_EQ(5u, count);
    // The size is in bytes and covers the codec records together with the strings they point to,
    // so the buffer is larger than count records.
    std::vector<BYTE> buffer(size);
    auto* codecs = reinterpret_cast<ImageCodecInfo*>(buffer.data());
    // One byte too few has to fail instead of filling the buffer partly.
    EXPECT_EQ(GenericError, GdipGetImageEncoders(count, size - 1, codecs));
    ASSERT_EQ(Ok, GdipGetImageEncoders(count, size, codecs));
    const std::u16string mimes[] = {u"image/bmp", u"image/jpeg", u"image/gif", u"image/tiff", u"image/png"};
    const uint32_t clsidFirst[] = {0x557cf400, 0x557cf401, 0x557cf402, 0x557cf405, 0x557cf406};
    const uint32_t formatFirst[] = {0xb96b3cab, 0xb96b3cae, 0xb96b3cb0, 0xb96b3cb1, 0xb96b3caf};
    for (UINT i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        // The comparison with a std::u16string checks the characters, not the addresses. It also
        // fixes the order of the list: BMP, JPEG, GIF, TIFF, PNG.
        EXPECT_EQ(mimes[i], codecs[i].MimeType);
        EXPECT_EQ(clsidFirst[i], codecs[i].Clsid.Data1);
        EXPECT_EQ(formatFirst[i], codecs[i].FormatID.Data1);
        EXPECT_EQ(0x10007u, codecs[i].Flags);
        EXPECT_NE(nullptr, codecs[i].CodecName);
        EXPECT_NE(nullptr, codecs[i].FilenameExtension);
        // Pointers lead into the same buffer.
        EXPECT_GE(reinterpret_cast<const BYTE*>(codecs[i].MimeType), buffer.data());
        // As the strings live inside the buffer, the records are usable only as long as the buffer
        // is.
        EXPECT_LT(reinterpret_cast<const BYTE*>(codecs[i].MimeType), buffer.data() + size);
    }
    EXPECT_EQ(std::u16string(u"*.JPG;*.JPEG;*.JPE;*.JFIF"), codecs[1].FilenameExtension);
}

// A 400 x 300 JPEG whose quadrants are red, green (top), blue, white (bottom).
std::vector<BYTE> QuadrantJpeg(const ScratchFolder& folder) {
    std::vector<ARGB> pixels(400 * 300);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x)
            pixels[size_t(y) * 400 + x] = y < 150 ? (x < 200 ? kRed : kGreen) : (x < 200 ? kBlue : kWhite);
    // The PPM stays in the folder under this name; the JPEG quality test compresses it again with
    // cjpeg for its reference.
    WritePpm(folder.Path("q.ppm"), 400, 300, pixels);
    // This must be an EXPECT, because the fatal ASSERT macros cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(
        RunCommand("cjpeg -quality 95 -outfile " + folder.Path("q.jpg") + " " + folder.Path("q.ppm")).FOk);
    return ReadFileBytes(folder.Path("q.jpg"));
}

TEST(GdiplusCodec, JpegLoadsAndTurnsAQuarterClockwise) {
    ScratchFolder folder;
    MemoryStream stream(QuadrantJpeg(folder));
    GpImage* image = nullptr;
    ASSERT_EQ(Ok, GdipLoadImageFromStreamICM(&stream, &image));
    // The smart pointer owns the same handle as image, which stays in use because the turn works
    // in place. Only the pointer releases it.
    BitmapPtr bitmap(reinterpret_cast<GpBitmap*>(image));
    EXPECT_EQ(400u, WidthOf(bitmap.get()));
    EXPECT_EQ(PixelFormat24bppRGB, FormatOf(bitmap.get()));
    ASSERT_EQ(Ok, GdipImageRotateFlip(image, Rotate90FlipNone));
    ASSERT_EQ(300u, WidthOf(bitmap.get()));
    ASSERT_EQ(400u, HeightOf(bitmap.get()));
    const std::vector<ARGB> p = ArgbPixels(bitmap.get());
    // After the turn a row has 300 pixels, so this is the row length to index with, not the 400 of
    // the file.
    const auto at = [&](int x, int y) { return p[size_t(y) * 300 + x]; };
    // The top-left quadrant goes to the top right, the top-right one to the bottom right.
    EXPECT_PIXEL(kRed, at(250, 50), 8);
    // A clockwise turn moves (x, y) to (299 - y, x): red from (50, 49) arrives at (250, 50), and
    // blue from the bottom left, (50, 249), at (50, 50). The tolerance of 8 is for the JPEG
    // losses.
    EXPECT_PIXEL(kBlue, at(50, 50), 8);
    EXPECT_PIXEL(kGreen, at(250, 350), 8);
    EXPECT_PIXEL(kWhite, at(50, 350), 8);
}

// Every RotateFlipType against ImageMagick's turn (clockwise) followed by a mirror (-flop).
TEST(GdiplusCodec, RotateFlipMatchesImageMagickForAllTypes) {
    ScratchFolder folder;
    WritePpm(folder.Path("s.ppm"), 4, 2, kFour);
    for (int type = 0; type < 8; ++type) {
        SCOPED_TRACE(type);
        const std::string out = folder.Path("t" + std::to_string(type) + ".png");
        // The low two bits count quarter turns and the bit of value 4 adds the mirror: type 5
        // becomes "-rotate 90 -flop". The turn has to come before the mirror, since the other
        // order gives a different picture for quarter turns.
        const std::string ops = "-rotate " + std::to_string((type & 3) * 90) + ((type & 4) ? " -flop" : "");
        ASSERT_TRUE(RunCommand(kConvert + " " + folder.Path("s.ppm") + " " + ops + " " + out).FOk);
        BitmapPtr expected(LoadBitmapFile(out));
        // A new bitmap for each type, because the turn changes the bitmap itself and would
        // otherwise add up from round to round.
        BitmapPtr bitmap(MakeArgbBitmap(4, 2, kFour));
        ASSERT_EQ(Ok, GdipImageRotateFlip(AsImage(bitmap.get()), RotateFlipType(type)));
        // The sizes are compared first, since 4 x 2 and 2 x 4 both have 8 pixels and the pixel
        // lists alone would not show a missing swap of the sides.
        ASSERT_EQ(WidthOf(expected.get()), WidthOf(bitmap.get()));
        EXPECT_EQ(ArgbPixels(expected.get()), ArgbPixels(bitmap.get()));
    }
}

TEST(GdiplusCodec, JpegQualityShowsInTablesAndSize) {
    ScratchFolder folder;
    BitmapPtr bitmap(LoadBitmap(QuadrantJpeg(folder)));
    // Some detail, so that the quality changes the size.
    std::vector<ARGB> noise(64 * 64);
    // A fixed seed keeps the noise, and so the file sizes compared below, the same in every run.
    std::mt19937 random(7);
    for (ARGB& c : noise)
        c = 0xff000000 | (random() & 0xffffff);
    // All the pixels are opaque, so their premultiplied and straight values are the same.
    BitmapPtr noisy(MakeArgbBitmap(64, 64, noise, PixelFormat32bppPARGB));
    // The parameters hold a pointer to quality, not its value. The by-value argument lives until
    // the lambda returns, which is long enough for the save.
    const auto save = [&](GpBitmap* b, int32_t quality) {
        EncoderParameters params{1, {{EncoderQuality, 1, EncoderParameterValueTypeLong, &quality}}};
        return SaveToBytes(AsImage(b), "image/jpeg", &params);
    };
    // The quality is checked through the quantisation tables, because an encoder derives them from
    // the quality number. Equal tables show that 85 means the same here as in cjpeg.
    WriteFileBytes(folder.Path("ours85.jpg"), save(bitmap.get(), 85));
    // djpeg reads it, and its quantisation tables are cjpeg's at quality 85.
    const CommandResult ours = RunCommand("djpeg -verbose -verbose -outfile " + folder.Path("o.ppm") + " " +
                                          folder.Path("ours85.jpg"));
    ASSERT_TRUE(ours.FOk) << ours.FOutput;
    ASSERT_TRUE(
        RunCommand("cjpeg -quality 85 -outfile " + folder.Path("ref85.jpg") + " " + folder.Path("q.ppm"))
            .FOk);
    const CommandResult reference =
        RunCommand("djpeg -verbose -verbose -outfile /dev/null " + folder.Path("ref85.jpg"));
    const auto tables = [](const std::string& text) {
        const size_t from = text.find("Define Quantization Table 0"), to = text.find("Define Huffman Table");
        return text.substr(from, to - from);
    };
    // Checked separately, so that a missing table in our file is reported as such and not only as
    // a difference of texts.
    EXPECT_NE(std::string::npos, ours.FOutput.find("Define Quantization Table 0"));
    EXPECT_EQ(tables(reference.FOutput), tables(ours.FOutput));
    // (50, 50) lies well inside the red quadrant. The pattern lets red be 250 to 255 and green and
    // blue 0 to 5, which leaves room for JPEG losses but not for swapped channels.
    const CommandResult pixel =
        RunCommand(kConvert + " " + folder.Path("o.ppm") + " -crop 1x1+50+50 -depth 8 txt:-");
    EXPECT_TRUE(std::regex_search(pixel.FOutput, std::regex(R"(\(25[0-5],[0-5],[0-5]\))"))) << pixel.FOutput;
    // The noise must at least double in size between quality 20 and 95. Flat quadrants would be
    // small at either quality and show little.
    EXPECT_LT(save(noisy.get(), 20).size() * 2, save(noisy.get(), 95).size());

    // JPEG quality runs from 0 to 100, so 101 is the first value beyond it and must be refused,
    // not clamped.
    int32_t bad = 101;
    EncoderParameters params{1, {{EncoderQuality, 1, EncoderParameterValueTypeLong, &bad}}};
    MemoryStream stream;
    const CLSID jpeg = EncoderFor("image/jpeg");
    EXPECT_EQ(InvalidParameter, GdipSaveImageToStream(AsImage(bitmap.get()), &stream, &jpeg, &params));
}

TEST(GdiplusCodec, PremultipliedPixelsAreSavedStraightOnce) {
    ScratchFolder folder;
    // (A 128, R 128, G 0, B 0) premultiplied is half-transparent pure red.
    std::vector<uint32_t> words = {0x80800000, 0xff00ff00};
    // The stride is 8 bytes for two 4-byte pixels. Under the GDI+ rules the bitmap may go on using
    // the caller's memory; words is declared earlier and so outlives it.
    GpBitmap* raw = nullptr;
    ASSERT_EQ(Ok, GdipCreateBitmapFromScan0(2, 1, 8, PixelFormat32bppPARGB,
                                            reinterpret_cast<BYTE*>(words.data()), &raw));
    BitmapPtr bitmap(raw);
    for (const char* mime : {"image/png", "image/tiff"}) {
        SCOPED_TRACE(mime);
        // Index 6 is the first letter after "image/": p for PNG, t for TIFF.
        const std::string path = folder.Path(std::string("p.") + (mime[6] == 'p' ? "png" : "tif"));
        WriteFileBytes(path, SaveToBytes(AsImage(bitmap.get()), mime));
        const CommandResult text = RunCommand(kConvert + " " + path + " -depth 8 txt:-");
        ASSERT_TRUE(text.FOk) << text.FOutput;
        // Straight red is 128 * 255 / 128 = 255. Premultiplied values written unchanged would show
        // as (128,0,0,128).
        EXPECT_NE(std::string::npos, text.FOutput.find("0,0: (255,0,0,128)")) << text.FOutput;
        EXPECT_NE(std::string::npos, text.FOutput.find("1,0: (0,255,0,255)")) << text.FOutput;
        BitmapPtr back(LoadBitmapFile(path));
        // The file holds straight colours, so it loads as ARGB and not as the PARGB of the source
        // bitmap.
        EXPECT_EQ(PixelFormat32bppARGB, FormatOf(back.get()));
        EXPECT_EQ(0x80ff0000u, ArgbPixels(back.get())[0]);
    }
}

TEST(GdiplusCodec, SavedPngsPassPngcheck) {
    ScratchFolder folder;
    struct Case {
        const char* FName;
        PixelFormat FFormat;
    } cases[] = {
        {"argb", PixelFormat32bppARGB}, {"pargb", PixelFormat32bppPARGB}, {"rgb", PixelFormat24bppRGB}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.FName);
        // The colours are opaque, so all three formats must return exactly the same eight pixels.
        BitmapPtr bitmap(MakeArgbBitmap(4, 2, kFour, c.FFormat));
        GdipBitmapSetResolution(bitmap.get(), 300, 300);
        const std::string path = folder.Path(std::string(c.FName) + ".png");
        WriteFileBytes(path, SaveToBytes(AsImage(bitmap.get()), "image/png"));
        const CommandResult check = RunCommand("pngcheck -v " + path);
        EXPECT_TRUE(check.FOk) << check.FOutput;
        BitmapPtr back(LoadBitmapFile(path));
        EXPECT_EQ(kFour, ArgbPixels(back.get()));
        REAL dpi = 0;
        GdipGetImageHorizontalResolution(AsImage(back.get()), &dpi);
        // PNG stores whole pixels per metre. 300 dpi is 11811.02 per metre, is kept as 11811 and
        // comes back as about 299.9994, hence the tolerance.
        EXPECT_NEAR(300, dpi, 0.1);
    }
    // An indexed picture stays a palette PNG.
    GpBitmap* indexed = nullptr;
    // Without a pixel pointer the bitmap gets memory of its own, and the stride of 0 is not
    // needed. Eight pixels at 1 bit fill exactly one byte.
    ASSERT_EQ(Ok, GdipCreateBitmapFromScan0(8, 1, 0, PixelFormat1bppIndexed, nullptr, &indexed));
    BitmapPtr owner(indexed);
    const std::string path = folder.Path("mono.png");
    WriteFileBytes(path, SaveToBytes(AsImage(indexed), "image/png"));
    const CommandResult check = RunCommand("pngcheck -v " + path);
    EXPECT_TRUE(check.FOk) << check.FOutput;
    EXPECT_NE(std::string::npos, check.FOutput.find("palette")) << check.FOutput;
}

TEST(GdiplusCodec, SavedTiffBmpGifAreReadByOtherTools) {
    ScratchFolder folder;
    BitmapPtr bitmap(MakeArgbBitmap(4, 2, kFour, PixelFormat24bppRGB));
    const struct {
        const char* FMime;
        const char* FFile;
    } cases[] = {
        {"image/tiff", "a.tif"}, {"image/bmp", "a.bmp"}, {"image/gif", "a.gif"}, {"image/jpeg", "a.jpg"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.FMime);
        const std::string path = folder.Path(c.FFile);
        WriteFileBytes(path, SaveToBytes(AsImage(bitmap.get()), c.FMime));
        const CommandResult text = RunCommand(kConvert + " " + path + " -depth 8 txt:-");
        ASSERT_TRUE(text.FOk) << text.FOutput;
        // Index 2 is the first letter of the extension. For the JPEG only the successful reading
        // above counts, as its colours are not exact.
        if (c.FFile[2] == 'j') continue; // lossy
        // The closing bracket is left out on purpose: the text then matches both "(255,0,0)" and
        // "(255,0,0,255)", whether or not the tool lists an alpha value.
        EXPECT_NE(std::string::npos, text.FOutput.find("0,0: (255,0,0")) << text.FOutput;
        EXPECT_NE(std::string::npos, text.FOutput.find("3,1: (0,255,0")) << text.FOutput;
    }
    EXPECT_TRUE(RunCommand("tiffinfo " + folder.Path("a.tif")).FOk);
}

TEST(GdiplusCodec, SaveImageToFileTakesAWideName) {
    ScratchFolder folder;
    BitmapPtr bitmap(MakeArgbBitmap(4, 2, kFour));
    const std::string path = folder.Path("b\xc3\xa4r.png");
    // The last 8 bytes of path are the file name, in which the umlaut takes two bytes of UTF-8.
    // They are cut off and replaced by the UTF-16 name; the folder part is widened byte by byte,
    // which is right only for ASCII.
    const std::u16string wide = std::u16string(path.begin(), path.end() - 8) + u"b\u00e4r.png";
    const CLSID png = EncoderFor("image/png");
    ASSERT_EQ(Ok, GdipSaveImageToFile(AsImage(bitmap.get()), wide.c_str(), &png, nullptr));
    // The shell looks for the UTF-8 name, so this passes only if the wide name was converted to
    // the same bytes.
    EXPECT_TRUE(RunCommand("pngcheck '" + path + "'").FOk);
    // An encoder id that belongs to no codec must be told apart from a file that cannot be
    // created, which gives Win32Error below.
    const CLSID unknown{1, 2, 3, {4}};
    EXPECT_EQ(UnknownImageFormat,
              GdipSaveImageToFile(AsImage(bitmap.get()), wide.c_str(), &unknown, nullptr));
    const std::u16string missing = u"/nonexistent-folder/x.png";
    EXPECT_EQ(Win32Error, GdipSaveImageToFile(AsImage(bitmap.get()), missing.c_str(), &png, nullptr));
}

// --- decoding pictures made by ImageMagick and tiffcp --------------------------------------------------

struct DecodeCase {
    // Doubles as the file name in the scratch folder, and its extension tells ImageMagick the
    // output format wherever the command has no prefix such as BMP3:.
    const char* FName;
    std::string FMake; // shell command from s.png (with alpha) / s.ppm to the file named FName
    PixelFormat FFormat;
    bool FAlpha; // keeps the transparent pixels
};

// Gives each decoding test its own folder with two sources of the same picture: s.ppm, fully
// opaque, and s.png with one transparent pixel. Make derives the file of a case from them.
class GdiplusDecode : public ::testing::Test {
protected:
    void SetUp() override {
        // 4 x 2: kFour, with (1, 0) transparent in the PNG.
        FPixels = kFour;
        WritePpm(FFolder.Path("s.ppm"), 4, 2, FPixels);
        // The region limits the alpha change to the single pixel at (1, 0), and +region then
        // returns to the complete picture.
        ASSERT_TRUE(RunCommand(kConvert + " " + FFolder.Path("s.ppm") +
                               " -alpha set -region 1x1+1+0 -alpha transparent +region " +
                               FFolder.Path("s.png"))
                        .FOk);
    }
    // Fills the placeholders with paths in the scratch folder, runs the command and returns the
    // path of the result. Every occurrence is replaced, so TMP can be the output of one step and
    // the input of the next. A failing command is reported, but the path is still returned.
    std::string Make(const DecodeCase& c) {
        std::string command = std::regex_replace(c.FMake, std::regex("IN_PPM"), FFolder.Path("s.ppm"));
        command = std::regex_replace(command, std::regex("IN_PNG"), FFolder.Path("s.png"));
        command = std::regex_replace(command, std::regex("OUT"), FFolder.Path(c.FName));
        command = std::regex_replace(command, std::regex("TMP"), FFolder.Path(std::string("tmp_") + c.FName));
        const CommandResult made = RunCommand(command);
        EXPECT_TRUE(made.FOk) << command << "\n" << made.FOutput;
        return FFolder.Path(c.FName);
    }
    ScratchFolder FFolder;
    std::vector<ARGB> FPixels;
};

TEST_F(GdiplusDecode, PicturesOfOtherToolsGiveTheirPixels) {
    const std::string im = kConvert + " ";
    const DecodeCase cases[] = {
        {"24.bmp", im + "IN_PPM BMP3:OUT", PixelFormat24bppRGB, false},
        {"8.bmp", "ppmtobmp -bpp 8 IN_PPM > OUT", PixelFormat8bppIndexed, false},
        {"rle8.bmp", im + "IN_PPM -type Palette -compress RLE BMP3:OUT", PixelFormat8bppIndexed, false},
        {"4.bmp", im + "IN_PPM -colors 4 -type Palette BMP3:OUT", PixelFormat4bppIndexed, false},
        {"1.bmp", im + "IN_PPM -threshold 50% -type Bilevel BMP3:OUT", PixelFormat1bppIndexed, false},
        {"32.bmp", im + "IN_PNG BMP:OUT", PixelFormat32bppARGB, true},
        {"16.bmp", im + "IN_PPM -define bmp:subtype=RGB565 BMP:OUT", PixelFormat16bppRGB565, false},
        {"t.gif", im + "IN_PNG OUT", PixelFormat8bppIndexed, true},
        {"i.gif", im + "IN_PNG -interlace GIF OUT", PixelFormat8bppIndexed, true},
        {"rgb.tif", im + "IN_PPM -compress lzw OUT", PixelFormat24bppRGB, false},
        {"rgba.tif", im + "IN_PNG -define tiff:alpha=unassociated OUT", PixelFormat32bppARGB, true},
        {"tiled.tif", im + "IN_PNG -define tiff:alpha=associated TMP && tiffcp -t -w 16 -l 16 -c zip TMP OUT",
         PixelFormat32bppPARGB, true},
        {"gray.tif", im + "IN_PPM -colorspace Gray TMP && tiffcp -c packbits TMP OUT", PixelFormat24bppRGB,
         false},
        {"p.png", im + "IN_PNG PNG32:OUT", PixelFormat32bppARGB, true},
        {"p8.png", im + "IN_PNG PNG8:OUT", PixelFormat8bppIndexed, true},
        {"g.png", im + "IN_PPM -colorspace Gray PNG:OUT", PixelFormat24bppRGB, false},
        {"il.png", im + "IN_PPM -interlace PNG PNG24:OUT", PixelFormat24bppRGB, false},
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.FName);
        // A file that cannot be loaded gives a null pointer, and the assertion below stops the
        // test before it is used.
        BitmapPtr bitmap(LoadBitmapFile(Make(c)));
        ASSERT_NE(nullptr, bitmap);
        EXPECT_EQ(c.FFormat, FormatOf(bitmap.get()));
        ASSERT_EQ(4u, WidthOf(bitmap.get()));
        ASSERT_EQ(2u, HeightOf(bitmap.get()));
        const std::vector<ARGB> p = ArgbPixels(bitmap.get());
        // The reference pixels as ImageMagick reads its own file.
        const CommandResult text = RunCommand(kConvert + " " + FFolder.Path(c.FName) + " -depth 8 txt:-");
        for (int i = 0; i < 8; ++i) {
            // The listing has one line per pixel that starts with its column and row. For example,
            // i = 5 gives "1,1: (".
            const std::string prefix = std::to_string(i % 4) + "," + std::to_string(i / 4) + ": (";
            const size_t at = text.FOutput.find(prefix);
            ASSERT_NE(std::string::npos, at) << text.FOutput;
            unsigned r = 0, g = 0, b = 0, a = 255;
            // The number of values read tells the kind of pixel: 1 is grey, 2 grey with alpha, 3
            // RGB and 4 RGBA. Alpha stays at 255 where none is listed.
            const int n =
                std::sscanf(text.FOutput.c_str() + at + prefix.size(), "%u,%u,%u,%u", &r, &g, &b, &a);
            if (n == 1) g = b = r; // grey
            if (n == 2) {
                // For grey with alpha the second value landed in g, so it has to be moved to a
                // before g is overwritten with the grey level.
                a = g;
                g = b = r;
            }
            ARGB expected = (a << 24) | (r << 16) | (g << 8) | b;
            if (a == 0) expected = 0; // colour of a transparent pixel is not kept
            ARGB actual = p[size_t(i)];
            if ((actual >> 24) == 0) actual = 0;
            // One level of difference is allowed, as premultiplied or grey pixels can round
            // differently in the two programs.
            EXPECT_PIXEL(expected, actual, 1) << " at " << i;
        }
        if (c.FAlpha) {
            // p[1] is the pixel at (1, 0). The comparison above would also pass if the tool had
            // lost the transparency when writing, so it is checked here directly.
            EXPECT_EQ(0u, p[1] >> 24);
        }
    }
}

TEST_F(GdiplusDecode, TopDownBmpReadsTopRowFirst) {
    // Only the name and the command matter to Make; the format and alpha fields are fillers.
    BitmapPtr reference(LoadBitmapFile(Make({"24.bmp", kConvert + " IN_PPM BMP3:OUT", 0, false})));
    std::vector<BYTE> bytes = ReadFileBytes(FFolder.Path("24.bmp"));
    // Negate the height and put the rows in reading order.
    const uint32_t offset = bytes[10] | (bytes[11] << 8);
    const int32_t height = -2;
    // Bytes 22 to 25 of a BMP hold the height. A negative value means that the rows are stored
    // from the top down.
    std::memcpy(&bytes[22], &height, 4);
    // Four pixels of 3 bytes make 12, already a multiple of 4, so the rows have no padding.
    const size_t stride = 12;
    // Both rows are copied out first, because swapping them directly in the file would overwrite
    // one before it was read.
    std::vector<BYTE> rows(bytes.begin() + offset, bytes.begin() + offset + 2 * stride);
    std::copy(rows.begin() + stride, rows.end(), bytes.begin() + offset);
    std::copy(rows.begin(), rows.begin() + stride, bytes.begin() + offset + stride);
    BitmapPtr bitmap(LoadBitmap(bytes));
    EXPECT_EQ(ArgbPixels(reference.get()), ArgbPixels(bitmap.get()));
    // Comparing with the known colours as well catches the case where both variants are read
    // upside down in the same way.
    EXPECT_EQ(kFour, ArgbPixels(bitmap.get()));
}

TEST_F(GdiplusDecode, BrokenStreamsFailWithoutHarm) {
    const std::string im = kConvert + " ";
    const DecodeCase made[] = {
        {"a.jpg", "cjpeg -outfile OUT IN_PPM", 0, false},
        {"a.png", im + "IN_PNG OUT", 0, false},
        {"a.gif", im + "IN_PNG OUT", 0, false},
        {"a.tif", im + "IN_PNG -compress lzw OUT", 0, false},
        {"a.bmp", im + "IN_PPM BMP3:OUT", 0, false},
        {"r.bmp", im + "IN_PPM -type Palette -compress RLE BMP3:OUT", 0, false},
    };
    // A fixed seed, so that a failure can be repeated with the same damaged bytes.
    std::mt19937 random(11);
    for (const DecodeCase& c : made) {
        SCOPED_TRACE(c.FName);
        const std::vector<BYTE> whole = ReadFileBytes(Make(c));
        // The fixed cuts at 2, 9 and 20 bytes are then real cuts, and there are bytes left to
        // damage after the first 8.
        ASSERT_GT(whole.size(), 40u);
        // Cut short at several places, and the head followed by noise.
        for (size_t keep : {size_t(2), size_t(9), size_t(20), whole.size() / 2, whole.size() * 3 / 4}) {
            SCOPED_TRACE(keep);
            MemoryStream cut(std::vector<BYTE>(whole.begin(), whole.begin() + keep));
            GpBitmap* bitmap = nullptr;
            // A cut file must fail as a whole: no partly filled bitmap may be handed out along
            // with the error.
            EXPECT_NE(Ok, GdipCreateBitmapFromStream(&cut, &bitmap));
            EXPECT_EQ(nullptr, bitmap);
            if (bitmap) GdipDisposeImage(AsImage(bitmap));
        }
        // Damaged in place: a few bytes changed anywhere after the signature.
        for (int round = 0; round < 200; ++round) {
            // Each round damages a new copy of the intact file, so no more than three bytes differ
            // from it at a time.
            std::vector<BYTE> damaged = whole;
            for (int i = 0; i < 3; ++i)
                damaged[8 + random() % (damaged.size() - 8)] = BYTE(random());
            MemoryStream stream(damaged);
            GpImage* image = nullptr;
            // Either result is accepted, as a changed colour byte still leaves a valid picture.
            // The point is that the call returns, and an image it did produce is released.
            if (GdipLoadImageFromStream(&stream, &image) == Ok) GdipDisposeImage(image);
        }
        for (int round = 0; round < 20; ++round) {
            // Keeping the first 8 bytes lets the format still be recognised, so the noise reaches
            // the decoder's header parsing and is not turned away at the signature.
            std::vector<BYTE> noisy(whole.begin(), whole.begin() + 8);
            for (int i = 0; i < 300; ++i)
                noisy.push_back(BYTE(random()));
            MemoryStream stream(noisy);
            GpImage* image = nullptr;
            if (GdipLoadImageFromStream(&stream, &image) == Ok) GdipDisposeImage(image);
        }
    }
    MemoryStream empty;
    GpImage* image = nullptr;
    // An empty stream and one without a known signature give the same status, and neither may set
    // the output pointer, which is checked once after both.
    EXPECT_EQ(InvalidParameter, GdipLoadImageFromStream(&empty, &image));
    MemoryStream text(std::vector<BYTE>{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'});
    EXPECT_EQ(InvalidParameter, GdipLoadImageFromStream(&text, &image));
    EXPECT_EQ(nullptr, image);
}

} // namespace
} // namespace zf::gdiplus_test
