/*
 * Loads a Radiance RGBE picture and flattens it to opaque 8-bit colours. Header text, size line
 * and scanlines are taken in that order from one HDRReader; ReadScanline unpacks a row of
 * four-byte pixels and RGBEToColor converts them. Scaling is linear, and values above 1 are cut to
 * full intensity. The rows collect in a separate picture that reaches the bitmap after the last
 * scanline, so an exception before that does not replace its pixels.
 */
#include "imaging/formats/hdr_bitmap.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "imaging/bitmap_formats.h"
#include "imaging/formats/format_init.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TvxHDRBitmap)
ZF_IMPLEMENT_CLASS(TvxHDRBitmapGr)

namespace {

const char* const NotValidHDR = "Not a valid HDR file";
// Without a limit, data with no line feed would be gathered into one string up to its end.
constexpr size_t MaxHeaderLine = 4096;
constexpr int MaxHeaderLines = 1024;

// Reads ahead in blocks of up to 16384 bytes, so header and pixels must come through the same
// reader, and the stream may be left beyond the picture.
class HDRReader {
public:
    explicit HDRReader(TStream* stream) : FStream(stream) {}

    // -1 at the end of the data.
    int Next() {
        if (FPos == FCount) {
            int64_t got = FStream->Read(FBuffer, sizeof FBuffer);
            FCount = got > 0 ? size_t(got) : 0;
            FPos = 0;
            if (FCount == 0) return -1;
        }
        return FBuffer[FPos++];
    }
    uint8_t Byte() {
        int b = Next();
        if (b < 0) throw Exception(NotValidHDR);
        return uint8_t(b);
    }
    // A header line without its line feed.
    std::string Line() {
        std::string line;
        for (;;) {
            uint8_t b = Byte();
            if (b == '\n') return line;
            if (line.size() == MaxHeaderLine) throw Exception(NotValidHDR);
            line.push_back(char(b));
        }
    }

private:
    TStream* FStream;
    uint8_t FBuffer[16384];
    size_t FPos = 0;
    size_t FCount = 0;
};

// One RGBE pixel as an opaque 8-bit colour: value = mantissa x 2^(exponent - 136), clamped to 0..1.
TvxColor RGBEToColor(const uint8_t* rgbe) {
    if (rgbe[3] == 0) return 0xFF000000u;
    // Mantissa 128 with exponent 128 is 128 x 2^-8 = 0.5, giving 127.5, rounded to 128; with
    // exponent 129 it is 1.0, giving 255.
    double scale = std::ldexp(1.0, int(rgbe[3]) - 136) * 255.0;
    auto channel = [&](uint8_t m) { return TvxColor(std::min(255.0, std::round(m * scale))); };
    return 0xFF000000u | channel(rgbe[0]) << 16 | channel(rgbe[1]) << 8 | channel(rgbe[2]);
}

// One scanline of width pixels into rgbe (4 bytes a pixel).
void ReadScanline(HDRReader& reader, int width, std::vector<uint8_t>& rgbe) {
    uint8_t first[4];
    for (uint8_t& b : first) b = reader.Byte();
    // The four bytes are either a marker carrying the width in 15 bits or the first flat pixel,
    // which the loop further down then uses.
    if (width >= 8 && width < 0x8000 && first[0] == 2 && first[1] == 2 && !(first[2] & 0x80)) {
        // New-style: the four channels one after the other, each in runs and literal spans.
        if ((first[2] << 8 | first[3]) != width) throw Exception(NotValidHDR);
        for (int channel = 0; channel < 4; ++channel) {
            int x = 0;
            while (x < width) {
                int count = reader.Byte();
                // 133 repeats the next byte 5 times, while 5 copies 5 bytes. Neither may cross the
                // end of the scanline, and a zero count is refused.
                if (count > 128) {
                    count -= 128;
                    if (count > width - x) throw Exception(NotValidHDR);
                    uint8_t value = reader.Byte();
                    for (int i = 0; i < count; ++i) rgbe[size_t(x++) * 4 + channel] = value;
                } else {
                    if (count == 0 || count > width - x) throw Exception(NotValidHDR);
                    for (int i = 0; i < count; ++i) rgbe[size_t(x++) * 4 + channel] = reader.Byte();
                }
            }
        }
        return;
    }
    // Flat pixels, where (1, 1, 1, n) repeats the previous pixel n times, shifted by 8 bits for each such
    // marker that directly follows another.
    int x = 0, shift = 0;
    uint8_t pixel[4] = {first[0], first[1], first[2], first[3]};
    // The first pass uses the bytes already read and skips the width test, which relies on
    // LoadFromStream admitting no width below 1.
    for (bool have = true;; have = false) {
        if (!have) {
            if (x >= width) break;
            for (uint8_t& b : pixel) b = reader.Byte();
        }
        if (pixel[0] == 1 && pixel[1] == 1 && pixel[2] == 1) {
            if (x == 0) throw Exception(NotValidHDR);
            // Two markers in a row with n of 4 and then 2 give 4 + 2 x 256 = 516 copies.
            uint64_t count = uint64_t(pixel[3]) << shift;
            if (count > uint64_t(width - x)) throw Exception(NotValidHDR);
            for (uint64_t i = 0; i < count; ++i, ++x) std::memcpy(&rgbe[size_t(x) * 4], &rgbe[size_t(x - 1) * 4], 4);
            shift += 8;
            // Up to three markers in a row can pass; a fourth is refused.
            if (shift > 24) throw Exception(NotValidHDR);
        } else {
            std::memcpy(&rgbe[size_t(x++) * 4], pixel, 4);
            shift = 0;
        }
    }
}

} // namespace

void TvxHDRBitmap::LoadFromStream(TStream* Stream) {
    BeginUpdate();
    // Pairs EndUpdate with the BeginUpdate above on a normal return and on a throw.
    struct EndUpdateOnExit {
        TvxHDRBitmap* Self;
        ~EndUpdateOnExit() { Self->EndUpdate(); }
    } endUpdate{this};

    HDRReader reader(Stream);
    std::string line = reader.Line();
    if (line.rfind("#?", 0) != 0) throw Exception(NotValidHDR);
    for (int lines = 0;; ++lines) {
        if (lines == MaxHeaderLines) throw Exception(NotValidHDR);
        line = reader.Line();
        if (line.empty()) break;
        if (line.rfind("FORMAT=", 0) == 0 && line != "FORMAT=32-bit_rle_rgbe")
            throw Exception("Unsupported HDR format (" + line.substr(7) + ")");
    }
    // The size line: "-Y height +X width" (rows from the top) or "+Y height +X width" (from the bottom).
    line = reader.Line();
    char ySign = 0, xSign = 0, yAxis = 0, xAxis = 0;
    long height = 0, width = 0;
    char rest = 0;
    // Exactly six items must match, as in "-Y 480 +X 640"; trailing text fills the seventh and is
    // refused. The upper limits keep both sizes within int where long is wider.
    if (std::sscanf(line.c_str(), " %c%c %ld %c%c %ld %c", &ySign, &yAxis, &height, &xSign, &xAxis, &width, &rest) != 6 ||
        yAxis != 'Y' || xAxis != 'X' || xSign != '+' || (ySign != '-' && ySign != '+') || width <= 0 || height <= 0 ||
        width > 0x7FFFFFFF || height > 0x7FFFFFFF)
        throw Exception("Unsupported HDR orientation (" + line + ")");

    TvxDecodedPicture picture;
    picture.AllocateForWriting(width, height);
    std::vector<uint8_t> rgbe(size_t(width) * 4);
    for (int y = 0; y < picture.Height(); ++y) {
        ReadScanline(reader, picture.Width(), rgbe);
        // With "+Y" and a height of 3, the first scanline goes to row 2.
        TvxColor* row = picture.Row(ySign == '-' ? y : picture.Height() - 1 - y);
        // Runs repeat one pixel: convert it once.
        uint32_t last = 0;
        // Four zero bytes have exponent 0, so colour starts as the black that belongs to last.
        TvxColor colour = RGBEToColor(reinterpret_cast<const uint8_t*>(&last));
        for (int x = 0; x < picture.Width(); ++x) {
            uint32_t pixel;
            std::memcpy(&pixel, &rgbe[size_t(x) * 4], 4);
            if (pixel != last) colour = RGBEToColor(&rgbe[size_t(x) * 4]), last = pixel;
            row[x] = colour;
        }
    }
    picture.MoveTo(this);
}

void RegisterHDRFormats() {
    RegisterBitmapFormat("HDR - High Definition (HDR)", ".hdr", TvxHDRBitmap::StaticClass(),
                         TvxHDRBitmapGr::StaticClass());
}

} // namespace zf
