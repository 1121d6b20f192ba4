/*
 * Checks how TvxJPGBitmap loads, measures and saves JPEGs, taking cjpeg, djpeg and the JPEG
 * library itself as the reference. The fixture turns one gradient into a baseline and a
 * progressive file in a temporary folder; tests fetch those bytes, patch or cut them, and load
 * them through string streams. Tests of failing loads first fill the bitmap with a sentinel and
 * look for it afterwards, so a load that raises must not have touched the picture. Saved files are
 * decoded by djpeg or compared byte for byte with what the library writes.
 */
#include "imaging/formats/jpeg_bitmap.h"

#include <cstdio>
#include <cstdlib>
#include <regex>
#include <vector>

#include <jpeglib.h>

#include <gtest/gtest.h>

#include "format_fixtures.h"
#include "imaging/formats/ppm_bitmap.h"
#include "imaging/formats/jpeg_stream.h"
#include "rtl/file_stream.h"
#include "rtl/memory_stream.h"
#include "rtl/string_stream.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"
#include "vector/core/color.h"
#include "vector/core/pixel_block.h"

namespace zf {
namespace {

using namespace testkit;

class JPGBitmap : public ::testing::Test {
protected:
    // A 97 x 65 gradient as a P6 file, and cjpeg's baseline and progressive JPEGs of it.
    void SetUp() override {
        Owned<TvxPPMBitmap> source = MakeOwned<TvxPPMBitmap>();
        FillGradient(source.get(), 97, 65);
        source->SetBinary(true);
        source->SaveToFile(Dir.File("src.ppm"));
        MustRun("cjpeg -quality 90 '" + Dir.File("src.ppm") + "' > '" + Dir.File("base.jpg") + "'");
        MustRun("cjpeg -quality 90 -progressive '" + Dir.File("src.ppm") + "' > '" + Dir.File("prog.jpg") + "'");
    }
    // Returns a fresh copy each time, so a test may patch or cut the bytes while the file stays
    // whole for the next case.
    std::string Bytes(const std::string& name) { return ReadFileBytes(Dir.File(name)); }

    // The test framework builds a new fixture object for each test, so files written by one test
    // are not there for the next.
    TempDir Dir;
};

// cjpeg writes a JFIF APP0 first: units at offset 13, X and Y density (big-endian) at 14 and 16.
std::string WithDensity(std::string jpeg, int unit, int x, int y) {
    // The start marker, the APP0 marker and the segment length take two bytes each, which puts the
    // identifier at offset 6. Without it the offsets patched below would hit other data.
    EXPECT_EQ(jpeg.substr(6, 4), "JFIF");
    jpeg[13] = char(unit);
    // The high byte goes first: 300 is 0x012C, so 0x01 lands at 14 and 0x2C at 15.
    jpeg[14] = char(x >> 8), jpeg[15] = char(x);
    jpeg[16] = char(y >> 8), jpeg[17] = char(y);
    return jpeg;
}

TEST_F(JPGBitmap, ResolutionFollowsTheJFIFDensity) {
    // Unit 1 is dots per inch and is taken as it stands. Unit 2 is dots per centimetre, multiplied
    // by 2.54 and cut to a whole number: 72 gives 182.88 and so 182, 28 gives 71.12 and so 71.
    // Unit 0 states only an aspect ratio in JFIF, yet its two numbers are expected as the
    // resolution.
    struct Case {
        int Unit, X, Y;
        float Dpi_X, Dpi_Y;
    } cases[] = {
        {1, 300, 300, 300, 300},
        {2, 118, 118, 299, 299}, // 118 x 2.54 = 299.72, truncated
        {0, 1, 1, 1, 1},
        {2, 72, 28, 182, 71},
        {3, 500, 500, 42, 43}, // an unknown unit keeps the resolution the bitmap had
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Unit);
        TStringStream stream(WithDensity(Bytes("base.jpg"), c.Unit, c.X, c.Y));
        Owned<TvxJPGBitmap> bitmap = MakeOwned<TvxJPGBitmap>();
        // The two values differ from each other and from the other expected results, so swapped
        // axes or a resolution wrongly kept would show.
        bitmap->SetXDotsPerInch(42);
        bitmap->SetYDotsPerInch(43);
        bitmap->LoadFromStream(&stream);
        EXPECT_EQ(bitmap->XDotsPerInch(), c.Dpi_X);
        EXPECT_EQ(bitmap->YDotsPerInch(), c.Dpi_Y);
    }
}

TEST_F(JPGBitmap, ImageSizeComesFromTheBaselineFrameOnly) {
    Owned<TvxJPGBitmap> bitmap = MakeOwned<TvxJPGBitmap>();
    // A size of -1 x -1 is the one answer for a progressive frame, another format and data that
    // ends too early.
    struct Case {
        std::string Data;
        int Width, Height;
    } cases[] = {
        {Bytes("base.jpg"), 97, 65},
        {Bytes("prog.jpg"), -1, -1},
        {std::string("\x89PNG\r\n\x1a\n", 8) + std::string(40, '\0'), -1, -1},
        {Bytes("base.jpg").substr(0, 30), -1, -1}, // ends before the frame
    };
    for (const Case& c : cases) {
        // Three foreign bytes in front make the query start from the current position instead of
        // the beginning of the stream.
        TStringStream stream("xyz" + c.Data);
        stream.SetPosition(3);
        int width = 0, height = 0;
        bitmap->GetImageSize(&stream, width, height);
        EXPECT_EQ(width, c.Width);
        EXPECT_EQ(height, c.Height);
        // The position must be put back after a failed query as well, so that the caller can still
        // load from the same stream.
        EXPECT_EQ(stream.Position(), 3);
    }
    int width = 0, height = 0;
    bitmap->GetFileImageSize(Dir.File("base.jpg"), width, height);
    EXPECT_EQ(width, 97);
    EXPECT_EQ(height, 65);
}

TEST_F(JPGBitmap, ScaleDecodesAFractionOfTheSize) {
    Owned<TvxPPMBitmap> source = MakeOwned<TvxPPMBitmap>();
    // Neither side divides evenly by two, so the rounding at each scale becomes visible.
    FillGradient(source.get(), 101, 75);
    source->SaveToFile(Dir.File("odd.ppm"));
    MustRun("cjpeg '" + Dir.File("odd.ppm") + "' > '" + Dir.File("odd.jpg") + "'");
    MustRun("cjpeg -progressive '" + Dir.File("odd.ppm") + "' > '" + Dir.File("oddp.jpg") + "'");
    for (const char* name : {"odd.jpg", "oddp.jpg"}) {
        // Each step of the scale halves the size again and drops the remainder: at scale 3, 101 /
        // 8 = 12.625 gives 12 and 75 / 8 = 9.375 gives 9. The library's own scaled output rounds
        // up instead, to 13 x 10.
        for (auto [scale, width, height] : {std::tuple{0, 101, 75}, {1, 50, 37}, {2, 25, 18}, {3, 12, 9}}) {
            Owned<TvxJPGBitmap> bitmap = MakeOwned<TvxJPGBitmap>();
            bitmap->SetScale(uint8_t(scale));
            bitmap->LoadFromFile(Dir.File(name));
            EXPECT_EQ(bitmap->Width(), width) << name << " scale " << scale;
            EXPECT_EQ(bitmap->Height(), height) << name << " scale " << scale;
            // The bottom-right pixel is the white corner at every scale.
            EXPECT_GE(bitmap->Pixels(width - 1, height - 1) & 0xFF, 200u);
        }
    }
}

TEST_F(JPGBitmap, TheAccurateDecoderAndSmoothingAgreeWithDjpeg) {
    // A greyscale file has a single component, so it takes a path without any colour conversion
    // from YCbCr.
    MustRun("cjpeg -grayscale -progressive '" + Dir.File("src.ppm") + "' > '" + Dir.File("greyp.jpg") + "'");
    for (const char* name : {"base.jpg", "prog.jpg", "greyp.jpg"}) {
        SCOPED_TRACE(name);
        MustRun("djpeg -pnm '" + Dir.File(name) + "' > '" + Dir.File("ref.pnm") + "'");
        Owned<TvxJPGBitmap> bitmap = MakeOwned<TvxJPGBitmap>();
        // Without options djpeg uses the accurate integer transform, so the fast decoder has to be
        // off for the two results to be comparable.
        bitmap->SetFastDecode(0);
        bitmap->SetSmoothing(true);
        bitmap->LoadFromFile(Dir.File(name));
        PixelDifference d = Compare(bitmap.get(), DecodeWithTool(Dir.File("ref.pnm")));
        // The two limits catch different errors: the maximum finds single stray pixels, the mean a
        // drift of the whole picture. A shift of 4 levels everywhere would pass the first and fail
        // the second.
        EXPECT_LE(d.Max, 6);
        EXPECT_LE(d.Mean, 1.5);
    }
}

// Loading something else is a failure, never an empty picture; the message shows the bytes found.
TEST_F(JPGBitmap, DataThatIsNoJPEGRaisesAndLeavesTheBitmapAlone) {
    Owned<TvxJPGBitmap> bitmap = MakeOwned<TvxJPGBitmap>();
    FillSentinel(bitmap.get());
    TStringStream png(std::string("\x89PNG\r\n\x1a\n", 8));
    try {
        bitmap->LoadFromStream(&png);
        // Reached only when the load did not raise. The failure is recorded without leaving the
        // test, so the sentinel is still checked below.
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "JPEG error: Not a JPEG file: starts with 0x89 0x50 (53)");
    }
    EXPECT_TRUE(HasSentinel(bitmap.get()));
}

TEST_F(JPGBitmap, ACutInThePictureDataStillLoads) {
    std::string jpeg = Bytes("base.jpg");
    // Baseline data runs from the top row down, so the first two thirds of the file still hold the
    // top of the picture, including the corner checked below.
    TStringStream stream(jpeg.substr(0, jpeg.size() * 2 / 3));
    Owned<TvxJPGBitmap> bitmap = MakeOwned<TvxJPGBitmap>();
    bitmap->LoadFromStream(&stream);
    EXPECT_EQ(bitmap->Width(), 97);
    EXPECT_EQ(bitmap->Height(), 65);
    EXPECT_GE(bitmap->Pixels(0, 0) >> 16 & 0xFF, 200u); // the red corner was decoded
}

TEST_F(JPGBitmap, ACutBeforeThePictureRaisesAndLeavesTheBitmapAlone) {
    std::string jpeg = Bytes("base.jpg");
    // Two bytes are the start marker alone; 25 end shortly after the start marker and the JFIF
    // segment, which together take 2 + 18 = 20 bytes; 180 still stop short of the picture data.
    for (size_t length : {size_t(2), size_t(25), size_t(180)}) {
        TStringStream stream(jpeg.substr(0, length));
        Owned<TvxJPGBitmap> bitmap = MakeOwned<TvxJPGBitmap>();
        FillSentinel(bitmap.get());
        try {
            bitmap->LoadFromStream(&stream);
            ADD_FAILURE() << "no error for " << length << " bytes";
        } catch (const Exception& e) {
            // Each cut may fail with another message, so only the shape is checked: the prefix,
            // some text and a number in brackets, with nothing before or after.
            EXPECT_TRUE(std::regex_match(e.Message(), std::regex("JPEG error: .+ \\([0-9]+\\)"))) << e.Message();
        }
        EXPECT_TRUE(HasSentinel(bitmap.get()));
    }
}

// The frame header (FF C0 or FF C2) with its height and width replaced.
std::string WithFrameSize(std::string jpeg, int width, int height) {
    // In coded picture data an FF is followed by 00 or a restart marker, so searching a baseline
    // file for the progressive marker first finds no false match there.
    size_t at = jpeg.find("\xFF\xC2");
    if (at == std::string::npos) at = jpeg.find("\xFF\xC0");
    EXPECT_NE(at, std::string::npos);
    // After the marker come two bytes of length and one of sample precision, so the height starts
    // at 5 and the width at 7. 16000 is 0x3E80, stored as 3E 80.
    jpeg[at + 5] = char(height >> 8), jpeg[at + 6] = char(height);
    jpeg[at + 7] = char(width >> 8), jpeg[at + 8] = char(width);
    return jpeg;
}

TEST_F(JPGBitmap, AFileFarTooShortForItsSizeIsRefusedBeforeDecoding) {
    // A few kilobytes claiming 256 megapixels would otherwise be decoded in full, nearly all of it made up.
    for (const char* name : {"base.jpg", "prog.jpg"}) {
        TStringStream stream(WithFrameSize(Bytes(name), 16000, 16000));
        Owned<TvxJPGBitmap> bitmap = MakeOwned<TvxJPGBitmap>();
        FillSentinel(bitmap.get());
        try {
            bitmap->LoadFromStream(&stream);
            ADD_FAILURE() << "no error for " << name;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), "JPEG error: the file is too short for a 16000 x 16000 picture");
        }
        EXPECT_TRUE(HasSentinel(bitmap.get()));
    }
    // A large picture of one colour is small on disk too, yet whole: it loads.
    MustRun("convert -size 2000x1500 xc:'#3060C0' ppm:- | cjpeg -progressive > '" + Dir.File("flat.jpg") + "'");
    TStringStream flat(Bytes("flat.jpg"));
    Owned<TvxJPGBitmap> bitmap = MakeOwned<TvxJPGBitmap>();
    bitmap->LoadFromStream(&flat);
    EXPECT_EQ(bitmap->Width(), 2000);
    // The last pixel shows that decoding went on to the end. Its blue is the C0 of the colour
    // asked for, give or take the loss of the colour conversion.
    EXPECT_NEAR(int(bitmap->Pixels(1999, 1499) & 0xFF), 0xC0, 3);
}

// A stream that fails in the middle of the picture data.
class FailingStream : public TStringStream {
public:
    explicit FailingStream(const std::string& s) : TStringStream(s) {}
    int64_t Read(void* buffer, int64_t count) override {
        // Reads hand out at most 100 bytes. When the loader asks for at least that much each time,
        // reads at 0, 100 and 200 succeed and the one at 300 raises, so the loader has already
        // begun its work when the error comes.
        if (Position() > 200) throw EReadError("disk gone");
        // The template argument is spelled out because the count and the literal 100 have
        // different types, which std::min cannot deduce from.
        return TStringStream::Read(buffer, std::min<int64_t>(count, 100));
    }
};

TEST_F(JPGBitmap, LibraryAndStreamErrorsReachTheCaller) {
    Owned<TvxJPGBitmap> bitmap = MakeOwned<TvxJPGBitmap>();
    // One sentinel serves both failures: it is checked once at the end, so neither load may have
    // changed the picture.
    FillSentinel(bitmap.get());
    TStringStream empty("");
    try {
        bitmap->LoadFromStream(&empty);
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "JPEG error: Empty input file (42)");
    }
    // The stream's own exception has to come through the C library with its type and text intact,
    // not turned into a JPEG error.
    FailingStream failing(Bytes("base.jpg"));
    try {
        bitmap->LoadFromStream(&failing);
        ADD_FAILURE();
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message(), "disk gone");
    }
    EXPECT_TRUE(HasSentinel(bitmap.get()));
}

TEST_F(JPGBitmap, WhatWeWriteDjpegReads) {
    Owned<TvxJPGBitmap> bitmap = MakeOwned<TvxJPGBitmap>();
    FillGradient(bitmap.get(), 97, 65);
    // JFIF stores whole numbers, and the fractions are cut, not rounded: 300.7 is expected as 300,
    // where rounding would give 301.
    bitmap->SetXDotsPerInch(300.7f);
    bitmap->SetYDotsPerInch(150.2f);
    bitmap->SetQuality(95);
    for (bool progressive : {false, true}) {
        SCOPED_TRACE(progressive);
        bitmap->SetProgressive(progressive);
        bitmap->SetOptimizeCoding(progressive);
        bitmap->SaveToFile(Dir.File("ours.jpg"));
        int status = 0;
        const std::string messages = RunTool(
            "djpeg -pnm '" + Dir.File("ours.jpg") + "' > '" + Dir.File("ours.ppm") + "' 2>&1", &status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(messages, ""); // not even a warning
        PixelDifference d = Compare(bitmap.get(), DecodeWithTool(Dir.File("ours.ppm")));
        EXPECT_LE(d.Max, 8);
        EXPECT_LE(d.Mean, 1.0);

        std::string bytes = Bytes("ours.jpg");
        EXPECT_EQ(bytes[13], 1); // dots per inch
        EXPECT_EQ(uint8_t(bytes[14]) << 8 | uint8_t(bytes[15]), 300);
        // The casts matter where char is signed: 150 is 0x96, which would otherwise widen to -106
        // and spoil the combined value.
        EXPECT_EQ(uint8_t(bytes[16]) << 8 | uint8_t(bytes[17]), 150);
        int width = 0, height = 0;
        // The temporary stream lives until the end of this statement, so the file is closed again
        // before the next round saves over it.
        bitmap->GetImageSize(Owned<TFileStream>(Create<TFileStream>(Dir.File("ours.jpg"), fmOpenRead)).get(), width,
                             height);
        EXPECT_EQ(width, progressive ? -1 : 97);
    }
}

// The library's own memory destination with the settings our writer uses: the bytes a picture is, whatever
// buffer they passed through on the way.
std::string LibraryJpeg(TvxBitmap32* bitmap, int quality, int dotsPerInch) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // The error manager must be in place before the compressor is created, because creating it
    // already reports problems through this pointer.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    // A null buffer makes the library allocate one itself and enlarge it as needed; ownership
    // passes to this function, which frees it after copying the bytes.
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = JDIMENSION(bitmap->Width());
    info.image_height = JDIMENSION(bitmap->Height());
    info.input_components = 4;
    // Each pixel is four bytes in the order blue, green, red and one that the library skips, so
    // alpha never reaches the file.
    info.in_color_space = JCS_EXT_BGRX;
    // The defaults depend on the input colour space, so that is set first; they also reset density
    // and quality, so those are set after this call.
    jpeg_set_defaults(&info);
    info.density_unit = 1;
    info.X_density = info.Y_density = UINT16(dotsPerInch);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    // The library advances next_scanline itself with each row it takes.
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = reinterpret_cast<JSAMPROW>(bitmap->Scanline(int(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    // Finishing flushes the last data and stores the final buffer address and size, so both are
    // read only after this call.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string bytes(reinterpret_cast<const char*>(out), size);
    std::free(out);
    return bytes;
}

// A thumbnail goes through a buffer of about its own size, a large picture through many fills of the
// largest: noise makes the files far larger than the buffer guesses, a flat picture far smaller.
TEST_F(JPGBitmap, TheBytesWrittenAreTheLibrarysWhateverTheBufferTheyPassThrough) {
    struct TCase {
        int Width, Height;
        bool Noise;
    };
    for (const TCase& c : {TCase{1, 1, false}, TCase{160, 107, true}, TCase{160, 107, false},
                           TCase{300, 200, true}, TCase{900, 700, true}}) {
        SCOPED_TRACE(std::to_string(c.Width) + "x" + std::to_string(c.Height) + (c.Noise ? " noise" : " flat"));
        Owned<TvxJPGBitmap> bitmap = MakeOwned<TvxJPGBitmap>();
        FillGradient(bitmap.get(), c.Width, c.Height);
        // A fixed seed gives the same noise in every run; the unsigned arithmetic below simply
        // wraps.
        uint32_t seed = 7;
        if (c.Noise)
            for (int i = 0; i < c.Width * c.Height; ++i) {
                seed = seed * 1664525u + 1013904223u;
                // The shift leaves 24 bits of noise for the three colours, and alpha is forced to
                // opaque.
                bitmap->Bits()[i] = 0xFF000000u | (seed >> 8);
            }
        bitmap->SetXDotsPerInch(96);
        bitmap->SetYDotsPerInch(96);
        bitmap->SetQuality(95);
        const std::string expected = LibraryJpeg(bitmap.get(), 95, 96);
        // Makes sure that these cases really need more than one filling of the buffer; otherwise
        // the comparison would not exercise the refill.
        if (c.Noise && c.Width >= 300)
            EXPECT_GT(expected.size(), JpegOutputBufferFor(c.Width, c.Height, 4));
        TMemoryStream memory;
        bitmap->SaveToStream(&memory);
        EXPECT_EQ(std::string(static_cast<const char*>(memory.Memory()), size_t(memory.Size())), expected);
        bitmap->SaveToFile(Dir.File("buffered.jpg"));
        EXPECT_EQ(Bytes("buffered.jpg"), expected);
    }
}

TEST_F(JPGBitmap, TransparencyIsWrittenOverBlack) {
    Owned<TvxJPGBitmap> bitmap = MakeOwned<TvxJPGBitmap>();
    bitmap->SetSize(16, 16);
    // Premultiplying scales red by alpha, 255 x 128 / 255 = 128. As the writer drops alpha, that
    // stored value is what the file shows, the same as laying the colour over black.
    for (int i = 0; i < 256; ++i) bitmap->Bits()[i] = vxPremultyAlpha(0x80FF0000u); // stored red 128
    bitmap->SetQuality(100);
    bitmap->SaveToFile(Dir.File("half.jpg"));
    RefPicture ref = DecodeWithTool(Dir.File("half.jpg"));
    // Stops the test here, since the lines below index the first pixel.
    ASSERT_EQ(ref.Pixels.size(), 256u);
    EXPECT_NEAR(int(ref.Pixels[0] >> 16 & 0xFF), 128, 1);
    EXPECT_LE(ref.Pixels[0] >> 8 & 0xFF, 2u);
    EXPECT_LE(ref.Pixels[0] & 0xFF, 2u);
}

// A large picture decodes into the block the last large one left (fresh pages cost more than the decode):
// whole or cut short, what it shows is what a decode into fresh memory shows, nothing of the picture before.
TEST_F(JPGBitmap, ALargePictureDecodedIntoTheLastOnesBlockIsAFreshDecodePixelForPixel) {
    Owned<TvxPPMBitmap> source = MakeOwned<TvxPPMBitmap>();
    FillGradient(source.get(), 2048, 2048);
    source->SaveToFile(Dir.File("large.ppm"));
    MustRun("cjpeg -quality 90 '" + Dir.File("large.ppm") + "' > '" + Dir.File("large.jpg") + "'");
    const std::string whole = Bytes("large.jpg");
    const std::string cut = whole.substr(0, whole.size() / 2);
    auto decode = [](const std::string& bytes) {
        TStringStream stream(bytes);
        Owned<TvxJPGBitmap> bitmap = MakeOwned<TvxJPGBitmap>();
        bitmap->LoadFromStream(&stream);
        return bitmap;
    };
    auto pixels = [](TvxBitmap* b) {
        return std::vector<TvxColor>(b->Bits(), b->Bits() + size_t(b->Width()) * b->Height());
    };
    // With no spare block left, the next decode has to use fresh memory and can serve as the
    // reference.
    vxDropSparePixelBlock();
    const std::vector<TvxColor> wholeFresh = pixels(decode(whole).get());
    // The bitmap decoded above was a temporary, and its block became the spare when it was
    // destroyed, so it must be dropped again.
    vxDropSparePixelBlock();
    const std::vector<TvxColor> cutFresh = pixels(decode(cut).get());
    ASSERT_EQ(wholeFresh.size(), size_t(2048) * 2048);
    // If the cut file decoded to the same pixels, remains of the whole picture could not be told
    // from a correct result.
    ASSERT_NE(wholeFresh, cutFresh);
    // Each after the other, into the block the one before left.
    for (const std::string* bytes : {&whole, &cut, &whole, &cut}) {
        ASSERT_GT(vxSparePixelBlockCapacity(), 0u);
        Owned<TvxJPGBitmap> bitmap = decode(*bytes);
        // No spare while the bitmap is alive means that it took the block. The block becomes the
        // spare again when the bitmap goes at the end of the round, ready for the next one.
        EXPECT_EQ(vxSparePixelBlockCapacity(), 0u) << "decoded into fresh memory";
        EXPECT_TRUE(pixels(bitmap.get()) == (bytes == &whole ? wholeFresh : cutFresh));
    }
    vxDropSparePixelBlock();
}

} // namespace
} // namespace zf
