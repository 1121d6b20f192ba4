/*
 * Checks how portable pixmap pictures are read and written. Literal strings go through a string
 * stream into a bitmap, whose size, pixels and binary flag are then compared; saving runs the
 * other way and compares whole strings. Bad input must raise one fixed message and leave the old
 * picture in place. The last test hands saved files to the Netpbm tools, so that reader and writer
 * cannot merely agree with each other.
 */
#include "imaging/formats/ppm_bitmap.h"

#include <sstream>

#include <gtest/gtest.h>

#include "format_fixtures.h"
#include "rtl/string_stream.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

using namespace testkit;

const char* const NotValid = "Not a valid PPM file";

struct LoadCase {
    const char* Name;
    std::string Data;
    int Width, Height;
    std::vector<TvxColor> Pixels; // all of them, when given
    bool Binary;
};

TEST(PPMBitmap, LoadsTheFormsItKnows) {
    // Data with zero bytes needs an explicit length, since a plain literal would end at the first
    // zero. Sample 300 is 0x12C and keeps 0x2C; 256 keeps 0x00. In the P4 case 0xA0 begins with
    // the bits 1 0 1, black, white, black, and its other five bits are padding before the next
    // row's 0x40.
    const LoadCase cases[] = {
        {"p3", "P3\n2 1\n255\n255 0 0 0 0 255\n", 2, 1, {0xFFFF0000u, 0xFF0000FFu}, false},
        {"p3 without a last line end", "P3\n2 1\n255\n255 0 0 0 0 255", 2, 1, {0xFFFF0000u, 0xFF0000FFu}, false},
        {"p3 comments between header numbers", "P3\n# made by hand\n2 # width\n1\n#max\n255\n1 2 3 4 5 6\n", 2, 1,
         {0xFF010203u, 0xFF040506u}, false},
        {"p3 samples keep their low 8 bits, the maximum is not applied", "P3 1 1 15 256 300 7", 1, 1, {0xFF002C07u},
         false},
        {"p6", std::string("P6\n2 1\n255\n\xFF\x00\x00\x00\x80\x01", 17), 2, 1, {0xFFFF0000u, 0xFF008001u}, true},
        {"p6 lacking its last byte reads the line feed of the end", std::string("P6\n1 1\n255\n\x01\x02", 13), 1, 1,
         {0xFF01020Au}, true},
        {"p5 as grey", std::string("P5 2 1 255\n\x10\x20", 13), 2, 1, {0xFF101010u, 0xFF202020u}, true},
        {"p2 as grey", "P2 2 1 255 16 32", 2, 1, {0xFF101010u, 0xFF202020u}, false},
        {"p1 black on white", "P1 3 1 1 0 1", 3, 1, {0xFF000000u, 0xFFFFFFFFu, 0xFF000000u}, false},
        {"p4 bits from the top, rows start on a byte", std::string("P4 3 2\n\xA0\x40", 9), 3, 2,
         {0xFF000000u, 0xFFFFFFFFu, 0xFF000000u, 0xFFFFFFFFu, 0xFF000000u, 0xFFFFFFFFu}, true},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TStringStream stream(c.Data);
        Owned<TvxPPMBitmap> bitmap = MakeOwned<TvxPPMBitmap>();
        // The flag starts out wrong on purpose, so the check below passes only if loading sets it.
        bitmap->SetBinary(!c.Binary);
        bitmap->LoadFromStream(&stream);
        ASSERT_EQ(bitmap->Width(), c.Width);
        ASSERT_EQ(bitmap->Height(), c.Height);
        for (size_t i = 0; i < c.Pixels.size(); ++i) EXPECT_EQ(bitmap->Bits()[i], c.Pixels[i]) << i;
        EXPECT_EQ(bitmap->Binary(), c.Binary);
    }
}

TEST(PPMBitmap, BadDataRaisesAndLeavesTheBitmapAlone) {
    // Two sizes aim at integer overflow: 65536 x 65536 is 2^32, which is 0 in 32 bits, and
    // 4294967296 is 2^32 in one dimension already. The long row of nines does not even fit 64
    // bits.
    const std::string cases[] = {
        "# a comment first\nP3 1 1 255 1 2 3",
        "P7\n1 1\n255\n",
        "Q3 1 1 255 1 2 3",
        "",
        std::string("P6\n2 1\n255\n\x01\x02\x03\x04", 15), // two bytes short
        "P3 2 1 255 1 2 3 4",                             // a sample short
        // Sizes far beyond what the data holds are refused before any allocation.
        "P6\n100000 100000\n255\n\x01\x02\x03",
        "P3\n65536 65536\n255\n1 2 3",
        "P6\n99999999999999999999 1\n255\n",
        "P5 4294967296 4294967296 255 ",
    };
    for (const std::string& data : cases) {
        SCOPED_TRACE(data);
        TStringStream stream(data);
        Owned<TvxPPMBitmap> bitmap = MakeOwned<TvxPPMBitmap>();
        // A known picture is put in first, so a loader that resized or cleared the bitmap before
        // finding the error would be noticed.
        FillSentinel(bitmap.get());
        try {
            bitmap->LoadFromStream(&stream);
            ADD_FAILURE() << "no error";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), NotValid);
        }
        EXPECT_TRUE(HasSentinel(bitmap.get()));
    }
}

std::string Saved(TvxPPMBitmap* bitmap) {
    TStringStream stream;
    bitmap->SaveToStream(&stream);
    return stream.DataString();
}

TEST(PPMBitmap, SavesTheFormItWasLoadedFrom) {
    Owned<TvxPPMBitmap> bitmap = MakeOwned<TvxPPMBitmap>();
    bitmap->SetSize(2, 1);
    bitmap->SetPixels(0, 0, 0xFFFF0000u);
    bitmap->SetPixels(1, 0, 0x00000000u); // transparent: 0 0 0
    EXPECT_EQ(Saved(bitmap.get()), "P3\n# Created By Corvanta\n2 1\n255\n255 0 0 0 0 0\n");

    TStringStream p6(std::string("P6 1 1 255\n\x05\x06\x07", 14));
    bitmap->LoadFromStream(&p6);
    bitmap->SetPixels(0, 0, 0x80402010u); // stored multiplied by alpha once: written as it is
    EXPECT_EQ(Saved(bitmap.get()), std::string("P6\n# Created By Corvanta\n1 1\n255\n") + "\x40\x20\x10");

    // With no pixels the text form still writes one line end after the header, while the binary
    // form ends with the header.
    Owned<TvxPPMBitmap> empty = MakeOwned<TvxPPMBitmap>();
    EXPECT_EQ(Saved(empty.get()), "P3\n# Created By Corvanta\n0 0\n255\n\n");
    empty->SetBinary(true);
    EXPECT_EQ(Saved(empty.get()), "P6\n# Created By Corvanta\n0 0\n255\n");
}

TEST(PPMBitmap, TextLinesStayShort) {
    Owned<TvxPPMBitmap> bitmap = MakeOwned<TvxPPMBitmap>();
    // 40 x 3 pixels are 360 samples. One line per row would give 4 header lines and 3 rows, 7 in
    // all, so a count above 10 shows that rows are broken up.
    FillGradient(bitmap.get(), 40, 3);
    std::string text = Saved(bitmap.get());
    std::istringstream lines(text);
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
        ++count;
        EXPECT_LT(line.size(), 70u);
        if (!line.empty()) {
            EXPECT_NE(line.back(), ' ');
        }
    }
    EXPECT_GT(count, 10);
    // getline drops the line ends, so the final one is checked on the whole text.
    EXPECT_EQ(text.back(), '\n');
}

TEST(PPMBitmap, NetpbmReadsWhatWeWrite) {
    TempDir dir;
    Owned<TvxPPMBitmap> bitmap = MakeOwned<TvxPPMBitmap>();
    FillGradient(bitmap.get(), 97, 65);
    for (bool binary : {false, true}) {
        SCOPED_TRACE(binary);
        bitmap->SetBinary(binary);
        std::string path = dir.File(binary ? "p6.ppm" : "p3.ppm");
        bitmap->SaveToFile(path);
        std::string info = MustRun("pnmfile '" + path + "'");
        EXPECT_NE(info.find(binary ? "PPM raw, 97 by 65  maxval 255" : "PPM plain, 97 by 65  maxval 255"),
                  std::string::npos)
            << info;
        MustRun("pnmtopng '" + path + "' > '" + path + ".png'");
        // The PNG in between is lossless, so a largest difference of 0 means that the pixels
        // survived the file exactly.
        EXPECT_EQ(Compare(bitmap.get(), DecodeWithTool(path + ".png")).Max, 0);
    }
}

} // namespace
} // namespace zf
