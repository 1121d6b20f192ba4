// The HDR, BMP, PNG and GIF formats: what we write the tools read, and bad data is refused cleanly.

#include <regex>

#include <gtest/gtest.h>

#include "format_fixtures.h"
#include "imaging/formats/bmp_bitmap.h"
#include "imaging/formats/gif_bitmap.h"
#include "imaging/formats/hdr_bitmap.h"
#include "imaging/formats/png_bitmap.h"
#include "rtl/string_stream.h"
#include "testkit/temp_dir.h"
#include "vector/core/color.h"

namespace zf {
namespace {

using namespace testkit;

// The gradient with a horizontal alpha ramp, straight colour multiplied in once.
void FillTranslucent(TvxBitmap32* bitmap, int width, int height) {
    FillGradient(bitmap, width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            TvxColor c = bitmap->Pixels(x, y);
            // At width 97 the divisor is 96: x = 0 gives alpha 0, x = 48 gives 127 and x = 96
            // gives 255. The max keeps a picture one pixel wide from dividing by zero.
            uint8_t alpha = uint8_t(x * 255 / std::max(1, width - 1));
            // FillGradient leaves the pixels opaque, so their colour bytes are still straight; the
            // ramp replaces the alpha byte before the one multiplication. The shift binds tighter
            // than the or.
            bitmap->SetPixels(x, y, vxPremultyAlpha((c & 0x00FFFFFFu) | TvxColor(alpha) << 24));
        }
}

std::string RawRGBA(const std::string& path) {
    std::string raw = MustRun(Convert + " '" + path + "' -depth 8 rgba:- | od -An -tu1 -v");
    // The newline at the end also turns into a space, so an expected string starts and ends with
    // one, as in " 255 0 0 128 ".
    return std::regex_replace(raw, std::regex("\\s+"), " ");
}

// Loads bad data over a sentinel bitmap, so both the message and the untouched pixels are checked.
// The pattern has to match the whole message, so it needs .+ or .* where the end varies. Only a zf
// Exception counts as a refusal.
template <class T>
void ExpectRefused(const std::string& data, const std::string& messagePattern) {
    SCOPED_TRACE(messagePattern);
    TStringStream stream(data);
    Owned<T> bitmap = MakeOwned<T>();
    FillSentinel(bitmap.get());
    try {
        bitmap->LoadFromStream(&stream);
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_TRUE(std::regex_match(e.Message(), std::regex(messagePattern))) << e.Message();
    }
    EXPECT_TRUE(HasSentinel(bitmap.get()));
}

class AdapterFormats : public ::testing::Test {
protected:
    TempDir Dir;
};

TEST_F(AdapterFormats, PNGWeWritePassesPngcheckAndKeepsStraightAlpha) {
    Owned<TvxPNGBitmap> bitmap = MakeOwned<TvxPNGBitmap>();
    for (bool translucent : {false, true}) {
        SCOPED_TRACE(translucent);
        if (translucent)
            FillTranslucent(bitmap.get(), 97, 65);
        else
            FillGradient(bitmap.get(), 97, 65);
        // PNG keeps resolution in whole pixels per metre: 300 dpi becomes 11811, which is 299.9994
        // dpi on the way back, so the reader has to round to meet the check for 300.
        bitmap->SetXDotsPerInch(300);
        bitmap->SetYDotsPerInch(300);
        std::string path = Dir.File("ours.png");
        bitmap->SaveToFile(path);
        std::string check = MustRun("pngcheck -v '" + path + "'");
        // The text for opaque pictures cannot match "RGB+alpha, non-interlaced", so this also
        // shows that an opaque picture is written without an alpha channel.
        EXPECT_NE(check.find(translucent ? "RGB+alpha" : "RGB, non-interlaced"), std::string::npos) << check;
        EXPECT_NE(check.find("No errors detected"), std::string::npos) << check;
        EXPECT_EQ(Compare(bitmap.get(), DecodeWithTool(path)).Max, 0);

        Owned<TvxPNGBitmap> back = MakeOwned<TvxPNGBitmap>();
        back->LoadFromFile(path);
        EXPECT_EQ(back->XDotsPerInch(), 300);
        EXPECT_LE(Compare(back.get(), DecodeWithTool(path)).Max, 0);
    }

    // The bitmap holds red as 255 * 128 / 255 = 128, but the file must hold 255. A writer that
    // skipped the division would give 128 0 0 128, and a reader that skipped the multiplication
    // would fail the last check.
    bitmap->SetSize(1, 1);
    bitmap->SetPixels(0, 0, vxPremultyAlpha(0x80FF0000u)); // (128, 0, 0) at alpha 128
    std::string path = Dir.File("red.png");
    bitmap->SaveToFile(path);
    EXPECT_EQ(RawRGBA(path), " 255 0 0 128 ");
    Owned<TvxPNGBitmap> back = MakeOwned<TvxPNGBitmap>();
    back->LoadFromFile(path);
    EXPECT_EQ(back->Pixels(0, 0), vxPremultyAlpha(0x80FF0000u));
}

TEST_F(AdapterFormats, BMPWeWriteImageMagickReads) {
    Owned<TvxBMPBitmap> bitmap = MakeOwned<TvxBMPBitmap>();
    for (bool translucent : {false, true}) {
        SCOPED_TRACE(translucent);
        if (translucent)
            FillTranslucent(bitmap.get(), 97, 65);
        else
            FillGradient(bitmap.get(), 97, 65);
        std::string path = Dir.File("ours.bmp");
        bitmap->SaveToFile(path);
        std::string type = MustRun(Convert + " '" + path + "' -format '%[channels] %w %h' info:");
        EXPECT_EQ(type, translucent ? "srgba 97 65" : "srgb 97 65");
        EXPECT_EQ(Compare(bitmap.get(), DecodeWithTool(path)).Max, 0);
        Owned<TvxBMPBitmap> back = MakeOwned<TvxBMPBitmap>();
        back->LoadFromFile(path);
        EXPECT_EQ(Compare(back.get(), DecodeWithTool(path)).Max, 0);
    }
}

TEST_F(AdapterFormats, AHeaderlessDIBReadsAsItsBMP) {
    Owned<TvxBMPBitmap> source = MakeOwned<TvxBMPBitmap>();
    FillGradient(source.get(), 13, 7);
    std::string bmp = Dir.File("file.bmp");
    MustRun(Convert + " -size 13x7 gradient:red-blue -colors 12 -type Palette bmp3:'" + bmp + "'");
    Owned<TvxBMPBitmap> withHeader = MakeOwned<TvxBMPBitmap>();
    withHeader->LoadFromFile(bmp);
    // The first 14 bytes are the BMP file header, with the BM signature and the offset of the
    // pixels. Without it the reader has to find the pixels behind the palette from the info header
    // alone.
    TStringStream dib(ReadFileBytes(bmp).substr(14));
    Owned<TvxBMPBitmap> headerless = MakeOwned<TvxBMPBitmap>();
    headerless->LoadFromStream(&dib);
    ASSERT_EQ(headerless->Width(), 13);
    EXPECT_EQ(Compare(headerless.get(), DecodeWithTool(bmp)).Max, 0);
}

TEST_F(AdapterFormats, GIFWeWriteImageMagickReads) {
    // Few colours and a transparent corner: exact.
    Owned<TvxGIFBitmap> bitmap = MakeOwned<TvxGIFBitmap>();
    bitmap->SetSize(20, 10);
    bitmap->Clear(0xFF00FF00u);
    for (int x = 0; x < 5; ++x) bitmap->SetPixels(x, 0, 0);
    bitmap->SetPixels(19, 9, 0xFF123456u);
    std::string path = Dir.File("few.gif");
    bitmap->SaveToFile(path);
    EXPECT_EQ(Compare(bitmap.get(), DecodeWithTool(path)).Max, 0);
    Owned<TvxGIFBitmap> back = MakeOwned<TvxGIFBitmap>();
    back->LoadFromFile(path);
    EXPECT_EQ(Compare(back.get(), DecodeWithTool(path)).Max, 0);

    // Thousands of colours go through the median cut.
    FillGradient(bitmap.get(), 97, 65);
    bitmap->SaveToFile(path);
    PixelDifference d = Compare(bitmap.get(), DecodeWithTool(path));
    EXPECT_FALSE(d.SizeDiffers);
    // A GIF frame's palette has at most 256 colours, so only the mean is bounded. Alpha counts in
    // it: where alpha matches, the three colour channels may differ by 32 / 3, about 10.7 levels,
    // on average.
    EXPECT_LE(d.Mean, 8.0);
}

TEST_F(AdapterFormats, HDRScanlinesOfEveryKind) {
    auto header = [](int w, int h, const char* orientation = "-Y") {
        return std::string("#?RADIANCE\nFORMAT=32-bit_rle_rgbe\nEXPOSURE=1.0\n\n") + orientation + " " +
               std::to_string(h) + " +X " + std::to_string(w) + "\n";
    };
    // 0.5 is mantissa 128 with exponent 128; 1 is 128 with 129.
    std::string half = std::string("\x80\x80\x80\x80", 4), one = std::string("\x80\x80\x80\x81", 4);
    std::string black(4, '\0');
    // Pixels runs from the top row down, so the bottom-up case has its first stored scanline,
    // half, in second place. Light maps to bytes linearly: 0.5 becomes 0x80. The old-style bytes 1
    // 1 1 3 repeat the previous pixel three times, giving four. New-style scanlines start with 2 2
    // and the width, need at least 8 pixels and store each channel on its own; a count above 128
    // is a run of count - 128, so 0x84 is 4.
    struct Case {
        const char* Name;
        std::string Data;
        int Width, Height;
        std::vector<TvxColor> Pixels;
    } cases[] = {
        {"flat", header(2, 1) + half + one, 2, 1, {0xFF808080u, 0xFFFFFFFFu}},
        {"old-style run", header(4, 1) + one + std::string("\x01\x01\x01\x03", 4), 4, 1,
         {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu}},
        {"bottom-up", header(1, 2, "+Y") + half + black, 1, 2, {0xFF000000u, 0xFF808080u}},
        {"new-style runs and spans",
         header(8, 1) + std::string("\x02\x02\x00\x08", 4) +
             // red: a run of 8 x 128; green: a span of 8; blue: run 4 of 0, run 4 of 128; exponent: run of 8 x 128
             std::string("\x88\x80", 2) + std::string("\x08\x80\x80\x80\x80\x00\x00\x00\x00", 9) +
             std::string("\x84\x00\x84\x80", 4) + std::string("\x88\x80", 2),
         8, 1, {0xFF808000u, 0xFF808000u, 0xFF808000u, 0xFF808000u, 0xFF800080u, 0xFF800080u, 0xFF800080u, 0xFF800080u}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TStringStream stream(c.Data);
        Owned<TvxHDRBitmap> bitmap = MakeOwned<TvxHDRBitmap>();
        bitmap->LoadFromStream(&stream);
        ASSERT_EQ(bitmap->Width(), c.Width);
        ASSERT_EQ(bitmap->Height(), c.Height);
        for (size_t i = 0; i < c.Pixels.size(); ++i) EXPECT_EQ(bitmap->Bits()[i], c.Pixels[i]) << i;
    }

    // In turn: one pixel of the four needed; a run of 127 in a scanline of 8; a repeat of 5 with
    // no pixel before it in a row of 3; another format's signature.
    ExpectRefused<TvxHDRBitmap>(header(2, 2) + half, "Not a valid HDR file");
    ExpectRefused<TvxHDRBitmap>(header(8, 1) + std::string("\x02\x02\x00\x08\xFF\x80", 6), "Not a valid HDR file");
    ExpectRefused<TvxHDRBitmap>(header(3, 1) + std::string("\x01\x01\x01\x05", 4), "Not a valid HDR file");
    ExpectRefused<TvxHDRBitmap>("P6 1 1 255\n", "Not a valid HDR file");
    // These two headers are well formed but ask for XYZ colour or for columns first, so the
    // message must say unsupported instead of invalid.
    ExpectRefused<TvxHDRBitmap>("#?RADIANCE\nFORMAT=32-bit_rle_xyze\n\n-Y 1 +X 1\n", "Unsupported HDR format .*");
    ExpectRefused<TvxHDRBitmap>("#?RADIANCE\n\n+X 1 -Y 1\n", "Unsupported HDR orientation .*");
}

TEST_F(AdapterFormats, HDRSavesTheRawPixelStream) {
    Owned<TvxHDRBitmap> bitmap = MakeOwned<TvxHDRBitmap>();
    FillGradient(bitmap.get(), 3, 2);
    TStringStream stream;
    bitmap->SaveToStream(&stream);
    EXPECT_EQ(stream.DataString().substr(0, 4), std::string("\x6B\x50\xB7\x03", 4));
}

TEST_F(AdapterFormats, BadDataIsRefusedCleanly) {
    std::string png = Dir.File("src.png"), bmp = Dir.File("src.bmp"), gif = Dir.File("src.gif");
    MustRun(Convert + " -size 40x30 gradient:red-blue '" + png + "' && " + Convert + " '" + png + "' '" + bmp +
            "' && " + Convert + " '" + png + "' '" + gif + "'");
    std::string pngBytes = ReadFileBytes(png), bmpBytes = ReadFileBytes(bmp), gifBytes = ReadFileBytes(gif);

    ExpectRefused<TvxPNGBitmap>(pngBytes.substr(0, pngBytes.size() / 2), "PNG error: .+");
    ExpectRefused<TvxPNGBitmap>("GIF89a and more", "PNG error: .+");
    ExpectRefused<TvxGIFBitmap>(gifBytes.substr(0, gifBytes.size() / 2), "GIF error: .+");
    ExpectRefused<TvxGIFBitmap>("BM not a gif", "GIF error: .+");
    ExpectRefused<TvxBMPBitmap>(bmpBytes.substr(0, bmpBytes.size() / 2), "Not a valid BMP file");
    ExpectRefused<TvxBMPBitmap>("", "Not a valid BMP file");
    // A header claiming 100000 x 100000 pixels over a few bytes of data.
    std::string huge = bmpBytes.substr(0, 200);
    // Width and height are little-endian 32-bit fields at offset 18, and A0 86 01 00 is 0x186A0.
    // Their product, 10,000,000,000, does not fit in 32 bits, and the refusal has to come as a
    // format error rather than as a failed allocation.
    huge.replace(18, 8, std::string("\xA0\x86\x01\x00\xA0\x86\x01\x00", 8));
    ExpectRefused<TvxBMPBitmap>(huge, "Not a valid BMP file");
    std::string rle = bmpBytes;
    // Offset 30 is the low byte of the compression field: 14 bytes of file header and 16 of the
    // info header come before it.
    rle[30] = 7; // an unknown compression
    ExpectRefused<TvxBMPBitmap>(rle, "Unsupported BMP compression \\(7\\)");
}

} // namespace
} // namespace zf
