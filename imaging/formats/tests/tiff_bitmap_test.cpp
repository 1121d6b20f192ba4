/*
 * Checks the TIFF bitmap from both sides: files it saves are described by tiffinfo and decoded by
 * an outside tool, and files made by ImageMagick, tiffcp or byte patching are loaded back through
 * it. Most tests save or build a file in the fixture's temporary directory, confirm its tags in
 * the tiffinfo text, then compare pixels. Confirming the tags first matters for converted files,
 * because the loader picks its conversion from them. Pixel values expected from the bitmap are
 * premultiplied, while those printed from a file are straight. The last test patches bytes of a
 * good file and expects an exact message with the target bitmap untouched.
 */
#include "imaging/formats/tiff_bitmap.h"

#include <regex>

#include <gtest/gtest.h>

#include "format_fixtures.h"
#include "rtl/string_stream.h"
#include "testkit/temp_dir.h"
#include "vector/core/color.h"

namespace zf {
namespace {

using namespace testkit;

// GoogleTest builds a new fixture for each test, so every test gets its own directory and file
// names may repeat between tests.
class TIFBitmap : public ::testing::Test {
protected:
    // Returns the full path so that the result can go straight to the tools; saving under the same
    // name again reuses that path, as the layout loop does.
    std::string Save(TvxTIFBitmap* bitmap, const std::string& name) {
        bitmap->SaveToFile(Dir.File(name));
        return Dir.File(name);
    }
    std::string Info(const std::string& path) { return MustRun("tiffinfo '" + path + "'"); }

    TempDir Dir;
};

// A plain substring search, so a number at the end of the wanted text also matches longer numbers
// unless the line break is included.
bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST_F(TIFBitmap, TiffinfoSeesTheStripLayoutWeWrite) {
    struct Case {
        uint8_t Compression;
        const char* Scheme;
        // Whether tiffinfo must report the predictor; it is compared for equality, so a predictor
        // on a scheme that should have none fails too.
        bool Predictor;
        // Largest channel difference allowed between the bitmap and the decoded file: 0 for the
        // lossless schemes, 10 for JPEG, which is lossy.
        int MaxDifference;
    } cases[] = {
        {0, "Compression Scheme: None", false, 0},
        {1, "Compression Scheme: PackBits", false, 0},
        {5, "Compression Scheme: AdobeDeflate", true, 0},
        {6, "Compression Scheme: JPEG", false, 10},
        {7, "Compression Scheme: LZW", true, 0},
    };
    Owned<TvxTIFBitmap> bitmap = MakeOwned<TvxTIFBitmap>();
    FillGradient(bitmap.get(), 1000, 200); // 262144 / 3000 = 87 rows a strip
    // Different values for the two axes make a swap of X and Y visible.
    bitmap->SetXDotsPerInch(300);
    bitmap->SetYDotsPerInch(150);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Scheme);
        bitmap->SetCompression(c.Compression);
        std::string path = Save(bitmap.get(), "layout.tif");
        std::string info = Info(path);
        EXPECT_TRUE(Has(info, c.Scheme)) << info;
        EXPECT_TRUE(Has(info, "Photometric Interpretation: RGB color")) << info;
        EXPECT_EQ(Has(info, "Predictor: horizontal differencing 2 (0x2)"), c.Predictor) << info;
        // The line break is part of the match: without it, "Rows/Strip: 8" would also be found in
        // "Rows/Strip: 87". JPEG strips have 8 rows whatever the width.
        EXPECT_TRUE(Has(info, c.Compression == 6 ? "Rows/Strip: 8\n" : "Rows/Strip: 87\n")) << info;
        EXPECT_TRUE(Has(info, "Samples/Pixel: 3")) << info;
        EXPECT_TRUE(Has(info, "Bits/Sample: 8")) << info;
        EXPECT_TRUE(Has(info, "Planar Configuration: single image plane")) << info;
        EXPECT_TRUE(Has(info, "Resolution: 300, 150 pixels/inch")) << info;
        EXPECT_TRUE(Has(info, "FillOrder: msb-to-lsb")) << info;
        EXPECT_TRUE(Has(info, "Orientation: row 0 top, col 0 lhs")) << info;
        EXPECT_TRUE(Has(info, "Subfile Type: multi-page document")) << info;
        PixelDifference d = Compare(bitmap.get(), DecodeWithTool(path));
        EXPECT_LE(d.Max, c.MaxDifference);

        Owned<TvxTIFBitmap> back = MakeOwned<TvxTIFBitmap>();
        back->LoadFromFile(path);
        EXPECT_EQ(back->Compression(), c.Compression);
        // Here both sides decode the same file, so JPEG loss cancels out and only small
        // differences between decoders, up to 2, are allowed.
        EXPECT_LE(Compare(back.get(), DecodeWithTool(path)).Max, c.Compression == 6 ? 2 : 0);
        EXPECT_EQ(back->XDotsPerInch(), 300);
        EXPECT_EQ(back->YDotsPerInch(), 150);
    }
}

TEST_F(TIFBitmap, ASmallPictureIsOneStripAndReversedFillOrderIsDeclared) {
    Owned<TvxTIFBitmap> bitmap = MakeOwned<TvxTIFBitmap>();
    // A row takes 97 x 3 = 291 bytes, so 262144 / 291 = 900 rows would fit; the strip is cut to
    // the picture's 65 rows.
    FillGradient(bitmap.get(), 97, 65);
    bitmap->SetReverseFillOrder(true);
    std::string path = Save(bitmap.get(), "small.tif");
    std::string info = Info(path);
    EXPECT_TRUE(Has(info, "Rows/Strip: 65\n")) << info;
    EXPECT_TRUE(Has(info, "FillOrder: lsb-to-msb")) << info;
    EXPECT_EQ(Compare(bitmap.get(), DecodeWithTool(path)).Max, 0);
}

TEST_F(TIFBitmap, AHalfTransparentPixelKeepsItsAlpha) {
    Owned<TvxTIFBitmap> bitmap = MakeOwned<TvxTIFBitmap>();
    bitmap->SetSize(2, 1);
    bitmap->SetPixels(0, 0, vxPremultyAlpha(0x80FF0000u)); // (128, 0, 0) at alpha 128
    // This pixel is opaque, but one translucent pixel is enough to give the whole file a fourth
    // sample, so it is written with alpha 255.
    bitmap->SetPixels(1, 0, 0xFF0000FFu);
    std::string path = Save(bitmap.get(), "alpha.tif");
    std::string info = Info(path);
    EXPECT_TRUE(Has(info, "Extra Samples: 1<unassoc-alpha>")) << info;
    EXPECT_TRUE(Has(info, "Samples/Pixel: 4")) << info;
    // Straight colour in the file, as ImageMagick reads it.
    std::string raw = MustRun(Convert + " '" + path + "' -depth 8 rgba:- | od -An -tu1 -v");
    // The byte dump's line breaks and padding are folded into single blanks, leaving two pixels of
    // four numbers each. The stored red of 128 at alpha 128 is 255 again in the file.
    EXPECT_EQ(std::regex_replace(raw, std::regex("\\s+"), " "), " 255 0 0 128 0 0 255 255 ");

    Owned<TvxTIFBitmap> back = MakeOwned<TvxTIFBitmap>();
    back->LoadFromFile(path);
    EXPECT_EQ(back->Pixels(0, 0), vxPremultyAlpha(0x80FF0000u));
    EXPECT_EQ(back->Pixels(1, 0), 0xFF0000FFu);
}

TEST_F(TIFBitmap, ResolutionsAboveTheLimitFallBackTo96) {
    Owned<TvxTIFBitmap> bitmap = MakeOwned<TvxTIFBitmap>();
    FillGradient(bitmap.get(), 8, 8);
    bitmap->SetXDotsPerInch(300);
    // Saving writes 7200 unchanged; the loader replaces values above 6400, and does so for each
    // axis alone, so X keeps its 300.
    bitmap->SetYDotsPerInch(7200);
    std::string path = Save(bitmap.get(), "dpi.tif");
    Owned<TvxTIFBitmap> back = MakeOwned<TvxTIFBitmap>();
    back->LoadFromFile(path);
    EXPECT_EQ(back->XDotsPerInch(), 300);
    EXPECT_EQ(back->YDotsPerInch(), 96);
}

TEST_F(TIFBitmap, OnlyTheWritableCompressionsAreAccepted) {
    Owned<TvxTIFBitmap> bitmap = MakeOwned<TvxTIFBitmap>();
    // Codes 2, 3 and 4 are the fax schemes, which loading can report but the setter refuses; 8 is
    // no code at all.
    for (uint8_t code : {2, 3, 4, 8}) {
        try {
            bitmap->SetCompression(code);
            ADD_FAILURE() << int(code);
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), "TIFF compression is supported");
        }
    }
    // The setter throws before it stores anything, so the initial LZW code survives all four
    // refusals.
    EXPECT_EQ(bitmap->Compression(), 7);
}

TEST_F(TIFBitmap, GreyWithAlphaKeepsBoth) {
    std::string path = Dir.File("greyalpha.tif");
    MustRun(Convert + " -size 3x2 xc:'graya(50%,0.5)' -type GrayscaleAlpha -depth 8 -compress none '" + path + "'");
    std::string info = Info(path);
    ASSERT_TRUE(Has(info, "Samples/Pixel: 2")) << info;
    Owned<TvxTIFBitmap> bitmap = MakeOwned<TvxTIFBitmap>();
    bitmap->LoadFromFile(path);
    ASSERT_EQ(bitmap->Width(), 3);
    // The grey level of the file, straight, at the file's alpha, as ImageMagick reads it.
    std::string raw = MustRun(Convert + " '" + path + "' -depth 8 rgba:- | od -An -tu1 -v -N4");
    std::smatch m;
    std::string flat = std::regex_replace(raw, std::regex("\\s+"), " ");
    // Captures the first number, red and therefore the grey level, and the fourth, alpha. The dump
    // holds only the first pixel, which will do because the picture has one colour.
    ASSERT_TRUE(std::regex_search(flat, m, std::regex("(\\d+) \\d+ \\d+ (\\d+)"))) << flat;
    TvxColor straight = vxColor(uint8_t(std::stoi(m[1])), uint8_t(std::stoi(m[1])), uint8_t(std::stoi(m[1])),
                                uint8_t(std::stoi(m[2])));
    EXPECT_EQ(bitmap->Pixels(2, 1), vxPremultyAlpha(straight));
    EXPECT_EQ(bitmap->Pixels(2, 1) >> 24, 128u);
}

TEST_F(TIFBitmap, SixteenBitCMYKWithoutInkIsWhite) {
    std::string path = Dir.File("cmyk16.tif");
    MustRun(Convert + " -size 4x3 xc:'cmyk(0,0,0,0)' -colorspace CMYK -depth 16 -compress none '" + path + "'");
    ASSERT_TRUE(Has(Info(path), "Photometric Interpretation: separated"));
    Owned<TvxTIFBitmap> bitmap = MakeOwned<TvxTIFBitmap>();
    bitmap->LoadFromFile(path);
    ASSERT_EQ(bitmap->Width(), 4);
    // Zero ink leaves k = 255 - 0 = 255, and each channel becomes 255 x 255 / 255 = 255.
    EXPECT_EQ(bitmap->Pixels(3, 2), 0xFFFFFFFFu);
}

// Floating-point grey and RGB samples are lifted by a square root: 0.25 gives Trunc(0.5 x 255) = 127.
TEST_F(TIFBitmap, FloatingPointSamplesAreLifted) {
    struct Case {
        const char* Colour;
        const char* Options;
        int Depth;
        // The colour case covers the ends as well: 1.0 stays 255 and 0.0 stays 0, while 0.25
        // becomes 0x7F.
        TvxColor Pixel;
    } cases[] = {
        {"gray(25%)", "-colorspace Gray", 32, 0xFF7F7F7Fu},
        {"gray(25%)", "-colorspace Gray", 16, 0xFF7F7F7Fu},
        {"rgb(25%,100%,0%)", "", 32, 0xFF7FFF00u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Colour);
        std::string path = Dir.File("float.tif");
        MustRun(Convert + " -size 3x2 xc:'" + c.Colour + "' " + c.Options + " -define quantum:format=floating-point -depth " +
                std::to_string(c.Depth) + " -compress zip '" + path + "'");
        // Without this check a file of unsigned samples could slip in; those are not lifted, and
        // 25% would load as 0x40.
        ASSERT_TRUE(Has(Info(path), "Sample Format: IEEE floating point"));
        Owned<TvxTIFBitmap> bitmap = MakeOwned<TvxTIFBitmap>();
        bitmap->LoadFromFile(path);
        ASSERT_EQ(bitmap->Width(), 3);
        EXPECT_EQ(bitmap->Pixels(2, 1), c.Pixel);
    }
}

TEST_F(TIFBitmap, PagesAreCounted) {
    Owned<TvxTIFBitmap> bitmap = MakeOwned<TvxTIFBitmap>();
    FillGradient(bitmap.get(), 8, 8);
    std::string one = Save(bitmap.get(), "one.tif");
    std::string three = Dir.File("three.tif");
    MustRun("tiffcp '" + one + "' '" + one + "' '" + one + "' '" + three + "'");
    TStringStream threeStream(ReadFileBytes(three));
    EXPECT_EQ(bitmap->GetPageCount(&threeStream), 3);
    // A PNG signature cannot be opened as a TIFF, and the count then falls back to 1 instead of
    // raising.
    TStringStream png(std::string("\x89PNG\r\n\x1a\n", 8) + std::string(64, '\0'));
    EXPECT_EQ(bitmap->GetPageCount(&png), 1);
}

// The file with the inline value of a tag of its first directory replaced (a little-endian file whose tag
// has one value).
std::string WithTagValue(std::string tiff, uint16_t tag, uint32_t value) {
    // The casts to uint8_t keep bytes from 0x80 up from being sign-extended and spoiling the
    // higher bits.
    auto u16 = [&](size_t at) { return uint16_t(uint8_t(tiff[at]) | uint8_t(tiff[at + 1]) << 8); };
    auto u32 = [&](size_t at) { return uint32_t(u16(at) | uint32_t(u16(at + 2)) << 16); };
    EXPECT_EQ(tiff.substr(0, 2), "II");
    size_t ifd = u32(4);
    for (size_t i = 0, n = u16(ifd); i < n; ++i) {
        // A directory starts with a two-byte entry count, followed by 12-byte entries: tag, type,
        // value count at byte 4 and the value itself at byte 8.
        size_t entry = ifd + 2 + i * 12;
        if (u16(entry) != tag) continue;
        EXPECT_EQ(u32(entry + 4), 1u);
        // Lowest byte first: 99999999 is 0x05F5E0FF and is stored as FF E0 F5 05. All four bytes
        // are overwritten whatever the entry's type.
        for (int k = 0; k < 4; ++k) tiff[entry + 8 + k] = char(value >> (8 * k));
        return tiff;
    }
    ADD_FAILURE() << "no tag " << tag;
    return tiff;
}

// Bad files raise the design's messages and leave the bitmap as it was.
TEST_F(TIFBitmap, BadFilesRaiseAndLeaveTheBitmapAlone) {
    Owned<TvxTIFBitmap> source = MakeOwned<TvxTIFBitmap>();
    FillGradient(source.get(), 97, 65);
    std::string good = ReadFileBytes(Save(source.get(), "good.tif"));

    std::string bogusIFD = good;
    bogusIFD.replace(4, 4, std::string("\x00\xFF\xFF\x7F", 4)); // the first directory far beyond the end
    std::string intoPixels = good;
    intoPixels.replace(4, 4, std::string("\x09\x00\x00\x00", 4)); // the first directory inside the pixel data

    std::string signedSamples = Dir.File("signed.tif");
    MustRun(Convert + " -size 5x5 xc:gray -depth 8 -type TrueColor -define quantum:format=signed -compress none '" +
            signedSamples + "'");
    ASSERT_TRUE(Has(Info(signedSamples), "Sample Format: signed integer"));
    // Tag 273 holds the strip offsets. With its only strip outside the stream, the loader gives up
    // before it allocates the picture.
    std::string farStrip = WithTagValue(good, 273, 99999999); // the one strip's offset beyond the end

    struct Case {
        std::string Data;
        std::string Message;
    } cases[] = {
        {bogusIFD, "Unable to open TIF stream. Not a valid TIFF file? Size=" + std::to_string(good.size())},
        {intoPixels, "Unable to open TIF stream. Not a valid TIFF file? Size=" + std::to_string(good.size())},
        {std::string("\x89PNG\r\n\x1a\n", 8), "Unable to open TIF stream. Not a valid TIFF file? Size=8"},
        {ReadFileBytes(signedSamples), "Unsupported TIF Sample Format (2)"},
        {farStrip, "Invalid TIF strip found"},
        {good.substr(0, good.size() / 2), "Unable to open TIF stream. Not a valid TIFF file? Size=" +
                                              std::to_string(good.size() / 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Message);
        TStringStream stream(c.Data);
        Owned<TvxTIFBitmap> bitmap = MakeOwned<TvxTIFBitmap>();
        // Each case starts from a newly marked bitmap, so damage done by one load cannot be
        // confused with another's.
        FillSentinel(bitmap.get());
        try {
            bitmap->LoadFromStream(&stream);
            // Records the failure without throwing, so the sentinel is still checked below.
            ADD_FAILURE() << "no error";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), c.Message);
        }
        // Holds because the loader decodes into a separate picture and moves it into the bitmap
        // only after the last strip was read. The signed-sample file tests this best, as it is
        // refused after that picture was allocated.
        EXPECT_TRUE(HasSentinel(bitmap.get()));
    }
}

} // namespace
} // namespace zf
