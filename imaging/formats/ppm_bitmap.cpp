#include "imaging/formats/ppm_bitmap.h"

#include <cstring>

#include "imaging/bitmap_formats.h"
#include "imaging/formats/format_init.h"
#include "vector/core/color.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TvxPPMBitmap)
ZF_IMPLEMENT_CLASS(TvxPPMBitmapGr)

namespace {

constexpr int BlockSize = 4096;
const char* const NotValidPPM = "Not a valid PPM file";

class PPMReader {
public:
    explicit PPMReader(TStream* stream) : FStream(stream) {}

    // The next byte; the end of the data yields one line feed, reading past it raises.
    uint8_t Byte() {
        if (FPos >= FCount) {
            FCount = int(FStream->Read(FBuffer, BlockSize));
            FPos = 0;
            if (FCount <= 0) {
                FCount = 0;
                if (FEnd) throw Exception(NotValidPPM);
                FEnd = true;
                return 10;
            }
        }
        return FBuffer[FPos++];
    }

    // A byte with comments skipped: "#" up to the line end stands for that line end; line ends read as blanks.
    uint8_t Char() {
        uint8_t c = Byte();
        if (c == '#')
            do c = Byte();
            while (c != 10 && c != 13);
        return (c == 10 || c == 13) ? 32 : c;
    }

    // Digits after any other bytes; the byte after the digits is consumed. Saturates instead of overflowing.
    uint64_t Number() {
        uint8_t c;
        do c = Char();
        while (c < '0' || c > '9');
        uint64_t value = 0;
        while (c >= '0' && c <= '9') {
            if (value < (uint64_t(1) << 40)) value = value * 10 + (c - '0');
            c = Char();
        }
        return value;
    }

    // Bytes of the stream not yet delivered, when the stream knows its size; -1 otherwise.
    int64_t Remaining() {
        int64_t size = FStream->Size();
        if (size < 0) return -1;
        return size - FStream->Position() + (FCount - FPos);
    }

private:
    TStream* FStream;
    uint8_t FBuffer[BlockSize];
    int FPos = 0;
    int FCount = 0;
    bool FEnd = false;
};

class PPMWriter {
public:
    explicit PPMWriter(TStream* stream) : FStream(stream) {}
    ~PPMWriter() = default;

    void Byte(uint8_t b) {
        if (FCount == BlockSize) Flush();
        FBuffer[FCount++] = b;
    }
    void Text(const std::string& s) {
        for (char c : s) Byte(uint8_t(c));
    }
    // Ends an unfinished line first.
    void Line(const std::string& s) {
        if (FColumn > 0) Byte(10);
        Text(s);
        Byte(10);
        FColumn = 0;
    }
    // A sample of "P3": lines stay under 70 characters, without trailing blanks.
    void Number(int value) {
        std::string s = std::to_string(value);
        int length = int(s.size());
        if (length + FColumn >= 70) {
            Byte(10);
            FColumn = 0;
        }
        if (FColumn > 0) Byte(' ');
        Text(s);
        FColumn += length + 1;
    }
    void Flush() {
        if (FCount > 0) FStream->Write(FBuffer, FCount);
        FCount = 0;
    }

private:
    TStream* FStream;
    uint8_t FBuffer[BlockSize];
    int FCount = 0;
    int FColumn = 0;
};

} // namespace

void TvxPPMBitmap::AfterConstruction() {
    TvxBitmap32::AfterConstruction();
    FBinary = false;
}

void TvxPPMBitmap::LoadFromStream(TStream* Stream) {
    PPMReader reader(Stream);
    if (reader.Char() != 'P') throw Exception(NotValidPPM);
    uint8_t form = reader.Char();
    if (form < '1' || form > '6') throw Exception(NotValidPPM);
    int kind = form - '0';

    uint64_t width = reader.Number();
    uint64_t height = reader.Number();
    if (kind != 1 && kind != 4) reader.Number(); // the maximum value, not applied

    // The smallest number of bytes the samples can take: one byte a binary sample ("P4": a bit, rows whole
    // bytes), a digit and a separator a text sample; the end of the data gives one byte more. A declared size
    // beyond that is refused before anything is allocated.
    uint64_t samples = (kind == 3 || kind == 6) ? 3 : 1;
    uint64_t need = 0;
    if (width > INT32_MAX || height > INT32_MAX || (height > 0 && width > (uint64_t(1) << 56) / height))
        throw Exception(NotValidPPM);
    if (kind == 4)
        need = (width + 7) / 8 * height;
    else if (kind >= 5)
        need = width * height * samples;
    else
        need = width * height * samples * 2;
    int64_t remaining = reader.Remaining();
    if (remaining >= 0 && need > uint64_t(remaining) + 1) throw Exception(NotValidPPM);

    TvxDecodedPicture picture;
    picture.AllocateForWriting(int64_t(width), int64_t(height));
    for (int y = 0; y < picture.Height(); ++y) {
        TvxColor* row = picture.Row(y);
        int bits = 0;
        uint8_t current = 0;
        for (int x = 0; x < picture.Width(); ++x) {
            uint8_t r, g, b;
            switch (kind) {
            case 3:
                r = uint8_t(reader.Number());
                g = uint8_t(reader.Number());
                b = uint8_t(reader.Number());
                break;
            case 6:
                r = reader.Byte();
                g = reader.Byte();
                b = reader.Byte();
                break;
            case 2:
                r = g = b = uint8_t(reader.Number());
                break;
            case 5:
                r = g = b = reader.Byte();
                break;
            case 1:
                r = g = b = reader.Number() ? 0 : 255;
                break;
            default: // 4: bits, most significant first, each row starting on a fresh byte
                if (bits == 0) {
                    current = reader.Byte();
                    bits = 8;
                }
                r = g = b = (current & 0x80) ? 0 : 255;
                current = uint8_t(current << 1);
                --bits;
                break;
            }
            row[x] = vxColor(r, g, b, 255);
        }
    }
    picture.MoveTo(this);
    FBinary = kind >= 4;
}

void TvxPPMBitmap::SaveToStream(TStream* Stream) {
    PPMWriter writer(Stream);
    writer.Line(FBinary ? "P6" : "P3");
    writer.Line("# Created By Corvanta");
    writer.Line(std::to_string(Width()) + " " + std::to_string(Height()));
    writer.Line("255");
    for (int y = 0; y < Height(); ++y) {
        // The stored colour is already multiplied by alpha once.
        const TvxColor* row = Scanline(y);
        for (int x = 0; x < Width(); ++x) {
            uint8_t rgb[3] = {uint8_t(row[x] >> 16), uint8_t(row[x] >> 8), uint8_t(row[x])};
            for (uint8_t v : rgb) {
                if (FBinary)
                    writer.Byte(v);
                else
                    writer.Number(v);
            }
        }
    }
    if (!FBinary) writer.Byte(10);
    writer.Flush();
}

void RegisterPPMFormats() {
    RegisterBitmapFormat("PPM - Portable Pixel Map Format", ".ppm", TvxPPMBitmap::StaticClass(),
                         TvxPPMBitmapGr::StaticClass());
}

} // namespace zf
