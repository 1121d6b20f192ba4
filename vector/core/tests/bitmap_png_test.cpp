// The bitmap's PNG form, checked against pngcheck, the PNG-to-PPM converter on PATH and PNG files built
// byte by byte here with zlib.

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "rtl/memory_stream.h"
#include "testkit/allocation_limit.h"
#include "testkit/forged_pictures.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"
#include "vector/core/bitmap.h"
#include "vector/core/canvas_gdiplus.h"
#include "vector/core/kit_start.h"
#include "vector/core/tests/value_stream_fixture.h"

namespace zf {
namespace {

using testkit::TempDir;

// The bitmap reads and writes through the kit's codec, chosen by the kit's start.
class BitmapPng : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite, since the codec has to be in place before any
    // bitmap is loaded or saved.
    static void SetUpTestSuite() {
        VxKitInit();
        VxKitInitGdiPlus();
    }
};

// The bytes are copied with an explicit length because a PNG contains zero bytes, and they are
// copied before the stream that owns the memory is freed.
std::string SaveToBytes(TvxBitmap* bitmap) {
    auto stream = MakeOwned<TMemoryStream>();
    bitmap->SaveBmpToStream(stream.get());
    return std::string(static_cast<const char*>(stream->Memory()), size_t(stream->Size()));
}

// --- a PNG written by hand ---

void PutBig32(std::string& out, uint32_t v) {
    // PNG stores its numbers with the high byte first: 258 becomes 0, 0, 1, 2.
    for (int shift = 24; shift >= 0; shift -= 8) out += char((v >> shift) & 0xFF);
}

// A chunk is length, type, data and CRC. The length counts the data alone, while the CRC covers
// the type and the data, so the two are joined in body first. An empty chunk such as IEND still
// takes 12 bytes.
void PutChunk(std::string& out, const char* type, const std::string& data) {
    PutBig32(out, uint32_t(data.size()));
    std::string body = std::string(type, 4) + data;
    out += body;
    PutBig32(out, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
}

// An 8-bit PNG of colour type 6 (RGBA) or 2 (RGB); rows of 4 (or 3) bytes per pixel, filter 0.
std::string HandMadePng(int width, int height, int colorType, const std::vector<uint8_t>& samples) {
    const int channels = colorType == 6 ? 4 : 3;
    std::string raw;
    for (int y = 0; y < height; ++y) {
        // Each row starts with its filter type, here 0 for samples stored as they are. A 2 x 2
        // RGBA picture thus gives 2 * (1 + 8) = 18 raw bytes.
        raw += '\0';
        raw.append(reinterpret_cast<const char*>(samples.data()) + size_t(y) * width * channels,
                   size_t(width) * channels);
    }
    // compressBound gives the worst case, which the buffer must hold. compress then puts the real
    // size into packedSize, and the resize below cuts off the unused tail.
    uLongf packedSize = compressBound(uLong(raw.size()));
    std::string packed(packedSize, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
             uLong(raw.size()));
    packed.resize(packedSize);
    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    PutBig32(header, uint32_t(width));
    PutBig32(header, uint32_t(height));
    // Bit depth and colour type, then three zeros for compression method, filter method and no
    // interlacing. With the two sizes this makes the 13 bytes an IHDR must have.
    header += char(8);
    header += char(colorType);
    header += std::string(3, '\0');
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", packed);
    PutChunk(png, "IEND", "");
    return png;
}

uint32_t GetBig32(const std::string& s, size_t at) {
    // The casts to uint8_t matter where char is signed: a byte of 0x80 or more would otherwise be
    // sign-extended and set all the higher bits.
    return uint32_t(uint8_t(s[at])) << 24 | uint32_t(uint8_t(s[at + 1])) << 16 | uint32_t(uint8_t(s[at + 2])) << 8 |
           uint8_t(s[at + 3]);
}

// The samples of an 8-bit RGBA PNG without interlacing, unfiltered: a reader independent of libpng.
std::vector<uint8_t> DecodeRgba(const std::string& png) {
    uint32_t width = 0, height = 0;
    std::string idat;
    // Starts behind the 8-byte signature. Each step passes 4 bytes of length, 4 of type, the data
    // and 4 of CRC, hence 12 + length; the CRC itself is not checked here.
    for (size_t at = 8; at + 8 <= png.size();) {
        const uint32_t length = GetBig32(png, at);
        const std::string type = png.substr(at + 4, 4);
        if (type == "IHDR") {
            width = GetBig32(png, at + 8);
            height = GetBig32(png, at + 12);
            EXPECT_EQ(png[at + 16], 8);       // bit depth
            EXPECT_EQ(png[at + 17], 6);       // RGBA
            EXPECT_EQ(png[at + 20], 0);       // not interlaced
        }
        // A writer may split the picture over several IDAT chunks. They form a single zlib stream,
        // so they are joined before being unpacked.
        if (type == "IDAT") idat += png.substr(at + 8, length);
        at += 12 + length;
    }
    const size_t stride = size_t(width) * 4;
    // One byte more per row than its samples, for the filter type.
    std::vector<uint8_t> raw((stride + 1) * height);
    uLongf rawSize = uLongf(raw.size());
    EXPECT_EQ(uncompress(raw.data(), &rawSize, reinterpret_cast<const Bytef*>(idat.data()), uLong(idat.size())), Z_OK);
    std::vector<uint8_t> out(stride * height);
    for (size_t y = 0; y < height; ++y) {
        const uint8_t filter = raw[y * (stride + 1)];
        const uint8_t* in = &raw[y * (stride + 1) + 1];
        uint8_t* row = &out[y * stride];
        const uint8_t* up = y > 0 ? &out[(y - 1) * stride] : nullptr;
        for (size_t x = 0; x < stride; ++x) {
            // The neighbours a filter predicts from: a is the same channel one pixel (4 bytes) to
            // the left, b the byte above, c the one above and to the left. They come from rows
            // already decoded, and count as 0 outside the picture.
            const int a = x >= 4 ? row[x - 4] : 0, b = up ? up[x] : 0, c = x >= 4 && up ? up[x - 4] : 0;
            int predictor = 0;
            switch (filter) {
            case 1: predictor = a; break;
            case 2: predictor = b; break;
            case 3: predictor = (a + b) / 2; break;
            case 4: {
                // The Paeth filter takes the neighbour closest to a + b - c, and on a tie prefers
                // a, then b. With a = 100, b = 50, c = 60, p is 90 and the distances are 10, 40
                // and 30, so a is taken.
                const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
                predictor = pa <= pb && pa <= pc ? a : (pb <= pc ? b : c);
                break;
            }
            }
            // The sum wraps at 256 as the format asks: 250 + 10 gives 4.
            row[x] = uint8_t(in[x] + predictor);
        }
    }
    return out;
}

Owned<TvxBitmap> LoadFromBytes(const std::string& bytes, int64_t skip = 0) {
    auto stream = MakeOwned<TMemoryStream>();
    stream->WriteBuffer(bytes.data(), int64_t(bytes.size()));
    // Writing leaves the position at the end, so it has to be set back before loading. A skip
    // above 0 starts the load in the middle of the data.
    stream->SetPosition(skip);
    auto bitmap = MakeOwned<TvxBitmap>();
    bitmap->LoadBmpFromStream(stream.get());
    return bitmap;
}

TEST_F(BitmapPng, WrittenFilePassesPngcheckAndHoldsStraightColours) {
    auto b = MakeOwned<TvxBitmap>(3, 1);
    // 128 at alpha 128 is full red once the alpha is divided out: 128 * 255 / 128 = 255.
    b->SetPixels(0, 0, 0x80800000); // half-transparent red, premultiplied
    b->SetPixels(1, 0, 0xFF00FF00); // opaque green
    b->SetPixels(2, 0, 0x00000000);
    TempDir dir;
    const std::string file = dir.File("out.png");
    testkit::WriteFileBytes(file, SaveToBytes(b.get()));

    const std::string report = testkit::MustRunTool("pngcheck -v '" + file + "' 2>&1");
    EXPECT_NE(report.find("RGB+alpha"), std::string::npos) << report;

    // The samples as stored: straight colour, red not darkened to 254 by the un-premultiplying.
    EXPECT_EQ(DecodeRgba(testkit::ReadFileBytes(file)),
              (std::vector<uint8_t>{255, 0, 0, 128, 0, 255, 0, 255, 0, 0, 0, 0}));

    // The converter flattens onto white: the opaque green stays green (channel order) and the red keeps
    // its full red.
    int status = 0;
    const std::string ppm = testkit::RunTool("convert '" + file + "' ppm:- 2>/dev/null", &status);
    ASSERT_EQ(status, 0);
    ASSERT_GE(ppm.size(), 9u);
    // The length of the PPM header varies, so the pixels are taken from the end: 3 pixels of 3
    // bytes.
    const std::string pixels = ppm.substr(ppm.size() - 9);
    EXPECT_EQ(uint8_t(pixels[0]), 255);
    EXPECT_EQ(std::vector<uint8_t>(pixels.begin() + 3, pixels.begin() + 6), (std::vector<uint8_t>{0, 255, 0}));
}

TEST_F(BitmapPng, RoundTripKeepsEveryPremultipliedPixel) {
    // Pixel (x, y) is channel value x at alpha y, for every x <= y; the rest is transparent.
    auto b = MakeOwned<TvxBitmap>(256, 256);
    // No channel may exceed its alpha in a premultiplied pixel, so c stops at a. Blue runs against
    // red and green to expose swapped channels: c = 50 at alpha 200 gives 0xC8323296.
    for (uint32_t a = 0; a < 256; ++a)
        for (uint32_t c = 0; c <= a; ++c) b->SetPixels(int(c), int(a), (a << 24) | (c << 16) | (c << 8) | (a - c));
    auto copy = LoadFromBytes(SaveToBytes(b.get()));
    ASSERT_EQ(copy->Width(), 256);
    ASSERT_EQ(copy->Height(), 256);
    // Bits() holds the rows one after the other, 256 pixels each, so k % 256 is the channel value
    // and k / 256 the alpha.
    for (int k = 0; k < 256 * 256; ++k) ASSERT_EQ(copy->Bits()[k], b->Bits()[k]) << k % 256 << " at alpha " << k / 256;
}

TEST_F(BitmapPng, RoundTripSmallPicture) {
    auto b = MakeOwned<TvxBitmap>(4, 2);
    const TvxColor pixels[8] = {0x80800000, 0xFF123456, 0x00000000, 0x40102030,
                                0x01010101, 0xFEFEFEFE, 0x80402010, 0xC0503070};
    for (int k = 0; k < 8; ++k) b->SetPixels(k % 4, k / 4, pixels[k]);
    auto copy = LoadFromBytes(SaveToBytes(b.get()));
    ASSERT_EQ(copy->Width(), 4);
    ASSERT_EQ(copy->Height(), 2);
    for (int k = 0; k < 8; ++k) EXPECT_EQ(copy->Pixels(k % 4, k / 4), pixels[k]) << k;
}

TEST_F(BitmapPng, HandMadeRgbaLoadsPremultiplied) {
    // (255, 0, 0, 128): 255 * 128/255 = 128. (200, 100, 50, 64): 50.2, 25.1, 12.55 to the nearest.
    const std::string png = HandMadePng(2, 2, 6, {255, 0, 0, 128, 0, 255, 0, 255, 10, 20, 30, 0, 200, 100, 50, 64});
    TChangeCount changes;
    auto stream = MakeOwned<TMemoryStream>();
    stream->WriteBuffer(png.data(), int64_t(png.size()));
    stream->SetPosition(0);
    auto b = MakeOwned<TvxBitmap>();
    b->SetOnChange(changes.Handler());
    b->LoadBmpFromStream(stream.get());
    ASSERT_EQ(b->Width(), 2);
    ASSERT_EQ(b->Height(), 2);
    EXPECT_EQ(b->Pixels(0, 0), 0x80800000u);
    EXPECT_EQ(b->Pixels(1, 0), 0xFF00FF00u);
    // With alpha 0 the stored colour 10, 20, 30 is lost, since premultiplying turns each channel
    // into 0.
    EXPECT_EQ(b->Pixels(0, 1), 0x00000000u);
    // The rounded channels 50, 25 and 13 are 0x32, 0x19 and 0x0D, under alpha 64, which is 0x40.
    EXPECT_EQ(b->Pixels(1, 1), 0x4032190Du);
    // Only at least one notice is required; how many a load sends is left open.
    EXPECT_GE(changes.Count, 1);
}

TEST_F(BitmapPng, HandMadeRgbLoadsOpaque) {
    auto b = LoadFromBytes(HandMadePng(1, 2, 2, {1, 2, 3, 250, 128, 0}));
    // The file has no alpha channel, so each pixel must get alpha 255.
    EXPECT_EQ(b->Pixels(0, 0), 0xFF010203u);
    EXPECT_EQ(b->Pixels(0, 1), 0xFFFA8000u);
}

TEST_F(BitmapPng, ReadsFromCurrentPosition) {
    const std::string png = HandMadePng(1, 1, 6, {9, 8, 7, 255});
    // The text in front is 13 bytes long, so the load starts exactly at the PNG signature.
    auto b = LoadFromBytes("leading bytes" + png, 13);
    EXPECT_EQ(b->Pixels(0, 0), 0xFF090807u);
}

TEST_F(BitmapPng, DataThatIsNoPngLeavesBitmapAlone) {
    const std::string png = HandMadePng(2, 1, 6, {1, 2, 3, 255, 4, 5, 6, 255});
    // Three ways to fail: a wrong signature, a file that starts correctly but breaks off halfway,
    // and an empty stream. In each case the old size and pixel stay and no change is reported.
    for (const std::string& bad : {std::string("not a picture"), png.substr(0, png.size() / 2), std::string()}) {
        auto stream = MakeOwned<TMemoryStream>();
        stream->WriteBuffer(bad.data(), int64_t(bad.size()));
        stream->SetPosition(0);
        auto b = MakeOwned<TvxBitmap>(1, 1);
        b->SetPixels(0, 0, 0xFFABCDEF);
        TChangeCount changes;
        b->SetOnChange(changes.Handler());
        b->LoadBmpFromStream(stream.get());
        EXPECT_EQ(b->Width(), 1);
        EXPECT_EQ(b->Pixels(0, 0), 0xFFABCDEFu);
        EXPECT_EQ(changes.Count, 0);
    }
}

// Sizes beyond the limit every picture reader shares (2^28 pixels; 20000 x 20000 lies between it and the
// 2^31 this stream once allowed) leave the bitmap alone, and nothing picture-sized is allocated for them.
TEST_F(BitmapPng, ForgedSizesAreRefusedBeforeAllocating) {
    for (uint32_t side : {100000u, 20000u}) {
        SCOPED_TRACE(side);
        const std::string png = testkit::ForgedPNG(side, side);
        // Answers whether the bitmap kept its 1 x 1 size, which is how a refused load shows.
        auto load = [&] {
            auto stream = MakeOwned<TMemoryStream>();
            stream->WriteBuffer(png.data(), int64_t(png.size()));
            stream->SetPosition(0);
            auto b = MakeOwned<TvxBitmap>(1, 1);
            b->LoadBmpFromStream(stream.get());
            return b->Width() == 1 && b->Height() == 1;
        };
        // The limit is 64 MiB. At 4 bytes per pixel 20000 x 20000 would need 1.6 billion bytes, so
        // allocating before the size check would run into it.
        EXPECT_EQ(testkit::RunWithAllocationLimit(load, int64_t(64) << 20), "");
    }
}

TEST_F(BitmapPng, CreateFromStream) {
    const std::string png = HandMadePng(2, 1, 6, {1, 2, 3, 255, 4, 5, 6, 255});
    auto stream = MakeOwned<TMemoryStream>();
    stream->WriteBuffer(png.data(), int64_t(png.size()));
    stream->SetPosition(0);
    // The caller owns the bitmap that CreateFromStream returns, so it goes straight into an Owned.
    Owned<TvxBitmap> b(TvxBitmap::CreateFromStream(stream.get()));
    EXPECT_EQ(b->Width(), 2);
    EXPECT_EQ(b->Pixels(1, 0), 0xFF040506u);
}

TEST_F(BitmapPng, PngPropertyOnlyForBitmapsWithPixels) {
    auto empty = MakeOwned<TvxBitmap>();
    EXPECT_EQ(ValueText(empty.get()).find("PNG"), std::string::npos);

    auto opaque = MakeOwned<TvxBitmap>(2, 2);
    opaque->Clear(0xFF336699);
    // One half-transparent pixel among opaque ones shows that the alpha survives the text form as
    // well.
    opaque->SetPixels(1, 1, 0x80800000);
    const std::string text = ValueText(opaque.get());
    EXPECT_NE(text.find("Value.PNG"), std::string::npos) << text;
    // The copy starts without a size, so its width and pixels can only come from the PNG value in
    // the text.
    auto copy = MakeOwned<TvxBitmap>();
    ReadValueText(text, copy.get());
    EXPECT_EQ(copy->Width(), 2);
    EXPECT_EQ(copy->Pixels(0, 0), 0xFF336699u);
    EXPECT_EQ(copy->Pixels(1, 1), 0x80800000u);
}

} // namespace
} // namespace zf
