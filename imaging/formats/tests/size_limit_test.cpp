// Forged sizes: every reader refuses a header that declares more pixels than the common limit before it
// allocates anything for them, and hostile files end quickly with an error.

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
#include "imaging/formats/psd_bitmap.h"
#include "imaging/formats/tiff_bitmap.h"
#include "imaging/formats/tiff_stream.h"
#include "rtl/string_stream.h"
#include "testkit/allocation_limit.h"
#include "testkit/forged_pictures.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

using namespace testkit;

template <class T>
std::function<Owned<TvxBitmap32>()> Of() {
    return [] { return Owned<TvxBitmap32>(MakeOwned<T>().release()); };
}

// The message of the exception loading raised; empty when it loaded.
std::string LoadError(const std::function<Owned<TvxBitmap32>()>& newBitmap, const std::string& data) {
    TStringStream stream(data);
    Owned<TvxBitmap32> bitmap = newBitmap();
    try {
        bitmap->LoadFromStream(&stream);
    } catch (const Exception& e) {
        return e.Message();
    }
    return "";
}

struct ForgedCase {
    const char* Name;
    std::string Data;
    std::function<Owned<TvxBitmap32>()> NewBitmap;
    const char* Message; // what the refusal says
};

TEST(PictureSizeLimit, ForgedSizesAreRefusedBeforeAllocating) {
    InitTIFFStreams();
    const char* const TooLarge = "The picture is too large (100000 x 100000 pixels)";
    const ForgedCase cases[] = {
        {"png", ForgedPNG(100000, 100000), Of<TvxPNGBitmap>(), TooLarge},
        {"jpeg", ForgedJPEG(65000, 65000), Of<TvxJPGBitmap>(), "The picture is too large (65000 x 65000 pixels)"},
        {"tiff 8-bit", ForgedTIFF(100000, 100000, 8), Of<TvxTIFBitmap>(), TooLarge},
        {"tiff 4-bit", ForgedTIFF(100000, 100000, 4), Of<TvxTIFBitmap>(), TooLarge},
        {"gif", ForgedGIF(65535, 65535), Of<TvxGIFBitmap>(), "The picture is too large (65535 x 65535 pixels)"},
        {"bmp rle8", ForgedBMP(100000, 100000, true), Of<TvxBMPBitmap>(), TooLarge},
        // Plain rows must all be in the file, which is checked first.
        {"bmp plain", ForgedBMP(100000, 100000, false), Of<TvxBMPBitmap>(), "Not a valid BMP file"},
        {"bmp top-down rle8", ForgedBMP(100000, -100000, true), Of<TvxBMPBitmap>(), nullptr},
        {"hdr", ForgedHDR(100000, 100000), Of<TvxHDRBitmap>(), TooLarge},
        {"ppm", ForgedPPM(100000, 100000), Of<TvxPPMBitmap>(), nullptr},
        // No columns and more than a billion rows: once a loop over every row.
        {"ppm without columns", ForgedPPM(0, 1169471739), Of<TvxPPMBitmap>(),
         "The picture is too large (0 x 1169471739 pixels)"},
    };
    for (const ForgedCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Rows and read buffers are fine; a picture-sized block (40 GB here) is not.
        std::string failure = RunWithAllocationLimit([&] { return !LoadError(c.NewBitmap, c.Data).empty(); },
                                                     int64_t(64) << 20);
        EXPECT_EQ(failure, "");
        // Safe to repeat here once the child showed nothing large is allocated.
        if (failure.empty() && c.Message) {
            EXPECT_EQ(LoadError(c.NewBitmap, c.Data), c.Message);
        }
    }
}

// The watch itself: a block beyond the limit ends the check.
TEST(PictureSizeLimit, TheWatchSeesALargeAllocation) {
    auto large = [] {
        std::unique_ptr<char[]> block(new char[size_t(128) << 20]);
        block[0] = 1;
        return block[0] == 1;
    };
    EXPECT_NE(RunWithAllocationLimit(large, int64_t(64) << 20), "");
    EXPECT_EQ(RunWithAllocationLimit(large, int64_t(256) << 20), "");
}

TEST(PictureSizeLimit, SizesWithinTheLimitStillLoad) {
    // A picture of one column and a picture of one row, both at the side the limit allows with the other 1.
    EXPECT_EQ(LoadError(Of<TvxPPMBitmap>(), ForgedPPM(1, 16)), "");
    Owned<TvxPPMBitmap> wide = MakeOwned<TvxPPMBitmap>();
    TStringStream stream("P5\n20000 1\n255\n" + std::string(20000, '\x10'));
    wide->LoadFromStream(&stream);
    EXPECT_EQ(wide->Width(), 20000);
    EXPECT_EQ(wide->Pixels(19999, 0), 0xFF101010u);
}

// A PackBits Photoshop file of 16 rows of 16,187,416 RGB pixels whose row table gives each row 2 bytes: far
// too few to fill a row, which is seen in the table, before the billion-byte picture is allocated.
std::string ShortRowsPSD(uint32_t rows = 16, uint32_t columns = 16187416, bool packBits = true) {
    auto be16 = [](std::string& s, uint32_t v) { s += char(v >> 8), s += char(v); };
    auto be32 = [&](std::string& s, uint32_t v) { be16(s, v >> 16), be16(s, v & 0xFFFF); };
    std::string psd = "8BPS";
    be16(psd, 1);
    psd += std::string(6, '\0');
    be16(psd, 3);        // channels
    be32(psd, rows);
    be32(psd, columns);
    be16(psd, 8);        // depth
    be16(psd, 3);        // RGB
    be32(psd, 0), be32(psd, 0), be32(psd, 0);
    be16(psd, packBits ? 1 : 0);
    for (uint32_t i = 0; i < 3 * std::min<uint32_t>(rows, 16); ++i) be16(psd, 2);
    for (uint32_t i = 0; i < 3 * std::min<uint32_t>(rows, 16); ++i) psd += "\x81\x00";
    return psd;
}

TEST(PictureSizeLimit, LittleDataForALargeSizeIsRefusedOrReadAsNothing) {
    struct Case {
        const char* Name;
        std::string Data;
        std::function<Owned<TvxBitmap32>()> NewBitmap;
        const char* Message; // nullptr: loads
    } cases[] = {
        {"psd packed rows too short", ShortRowsPSD(), Of<TvxPSDBitmap>(),
         "Cannot load image. The PSD or PDD file is truncated or damaged."},
        // 268 million rows of one column, and no row table: the tables of row starts would take 4 GB.
        {"psd rows beyond the file", ShortRowsPSD(268435456, 1), Of<TvxPSDBitmap>(),
         "Cannot load image. The PSD or PDD file is truncated or damaged."},
        // No columns and rows within the limit: an empty picture, without a walk over every row.
        {"ppm without columns", ForgedPPM(0, 166011652), Of<TvxPPMBitmap>(), nullptr},
        {"psd without columns", ShortRowsPSD(166011652, 0, false), Of<TvxPSDBitmap>(), nullptr},
        {"psd without rows", ShortRowsPSD(0, 166011652, false), Of<TvxPSDBitmap>(), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::string failure = RunWithAllocationLimit([&] { return LoadError(c.NewBitmap, c.Data) != "?"; },
                                                     int64_t(64) << 20);
        EXPECT_EQ(failure, "");
        if (failure.empty()) {
            EXPECT_EQ(LoadError(c.NewBitmap, c.Data), c.Message ? c.Message : "");
        }
    }
    Owned<TvxPPMBitmap> empty = MakeOwned<TvxPPMBitmap>();
    TStringStream stream(ForgedPPM(0, 166011652));
    empty->LoadFromStream(&stream);
    EXPECT_EQ(empty->Width(), 0);
    EXPECT_EQ(empty->Height(), 0);
}

// A text chunk that declares 352 MB in a file of a few hundred bytes: the chunk is passed over, not buffered.
TEST(PictureSizeLimit, AHugeTextChunkIsNotBuffered) {
    std::string png = ForgedPNG(24, 6);
    std::string text = std::string("\x15\x00\x00\x25", 4) + "tEXtComment";
    std::string withText = png.substr(0, 33) + text + png.substr(33);
    std::string failure = RunWithAllocationLimit([&] { return !LoadError(Of<TvxPNGBitmap>(), withText).empty(); },
                                                 int64_t(64) << 20);
    EXPECT_EQ(failure, "");
}

// A progressive JPEG whose first scan is repeated over and over: the library only warns about it, and every
// scan would cost a pass over the picture.
TEST(PictureSizeLimit, AJpegOfEndlessScansIsRefused) {
    TempDir dir;
    MustRun("cd '" + dir.Path().string() +
            "' && /usr/bin/convert -size 64x48 gradient:red-blue ppm:- | cjpeg -progressive > in.jpg");
    std::string jpeg = ReadFileBytes(dir.File("in.jpg"));
    // The first scan runs from its SOS marker to the next marker that is no restart or stuffed byte.
    size_t sos = jpeg.find("\xFF\xDA");
    ASSERT_NE(sos, std::string::npos);
    size_t end = sos + 2;
    while (end + 1 < jpeg.size() &&
           !(uint8_t(jpeg[end]) == 0xFF && uint8_t(jpeg[end + 1]) != 0 && (uint8_t(jpeg[end + 1]) & 0xF8) != 0xD0))
        ++end;
    std::string scan = jpeg.substr(sos, end - sos);
    std::string head = jpeg.substr(0, sos);
    std::string many = head;
    for (int i = 0; i < 1200; ++i) many += scan;
    many += "\xFF\xD9";
    EXPECT_EQ(LoadError(Of<TvxJPGBitmap>(), many), "JPEG error: more than 1000 scans");
    // A few repeats are only warnings: the picture loads.
    std::string few = head;
    for (int i = 0; i < 5; ++i) few += scan;
    few += "\xFF\xD9";
    EXPECT_EQ(LoadError(Of<TvxJPGBitmap>(), few), "");
}

// Large sides within the limit over a few bytes of data: the strips that are not in the file end the
// reading at once.
TEST(PictureSizeLimit, ATiffOfLittleDataEndsAtTheEndOfItsData) {
    InitTIFFStreams();
    for (uint16_t bits : {uint16_t(8), uint16_t(4)}) {
        SCOPED_TRACE(bits);
        std::string message = LoadError(Of<TvxTIFBitmap>(), ForgedTIFF(3839, 25933, bits));
        EXPECT_NE(message, "");
    }
}

} // namespace
} // namespace zf
