#pragma once
// TvxGraphicExGraphic: the base of the readers of older raster formats whose headers and layout the program
// parses itself (Photoshop, SGI, Autodesk Animator, Dr. Halo, Wavefront, Truevision), with the run-length
// decoders they share. Every reader reads the stream into memory (bounded by what the stream holds), checks
// every count and length against the bytes that remain, and replaces the bitmap only when the whole picture
// was read: a damaged file raises EInvalidGraphic and leaves the bitmap as it was.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "imaging/bitmap32.h"
#include "imaging/bitmap_graphic.h"
#include "rtl/set.h"

namespace zf {

// Byte copies and fills of decoded rows: a count of 0 may come with no buffer at all (an empty row of a
// zero-width picture), which the C library calls must never see.
inline void CopyBytes(void* to, const void* from, size_t count) {
    if (count) std::memcpy(to, from, count);
}
inline void FillBytes(void* to, uint8_t value, size_t count) {
    if (count) std::memset(to, value, count);
}

enum TColorScheme { csUnknown, csIndexed, csG, csGA, csRGB, csRGBA, csBGR, csBGRA, csCMY, csCMYK, csCIELab, csYCbCr, csPhotoYCC };
enum TCompressionType { ctUnknown, ctNone, ctRLE, ctPackedBits, ctLZ77, ctJPEG, ctPlainZip, ctPCDHuffmann };
enum TImageOption { ioBigEndian, ioMinIsWhite, ioUseGamma };
using TImageOptions = Set<TImageOption>;

struct TImageProperties {
    uint32_t Version = 0;
    TImageOptions Options;
    uint32_t Width = 0, Height = 0;
    TColorScheme ColorScheme = csUnknown;
    uint8_t BitsPerSample = 0, SamplesPerPixel = 0, BitsPerPixel = 0;
    TCompressionType Compression = ctUnknown;
    float FileGamma = 1.0f;
    float XResolution = 0, YResolution = 0;
    uint32_t ChannelCount = 0;
    bool BottomUp = false;
};

// Bytes of a stream held in memory with bounds-checked reads; reading past the end raises EInvalidGraphic
// "Cannot load image. The <format> file is truncated or damaged.".
class TGraphicExBytes {
public:
    // The rest of the stream from its position; the position is left at the end.
    TGraphicExBytes(TStream* stream, const std::string& format);
    size_t Size() const { return FData.size(); }
    size_t Position() const { return FPos; }
    size_t Remaining() const { return FData.size() - FPos; }
    void Seek(size_t position);
    void Skip(uint64_t count);
    const uint8_t* Take(uint64_t count);
    uint8_t U8() { return *Take(1); }
    uint16_t BE16();
    uint32_t BE32();
    uint16_t LE16();
    uint32_t LE32();
    [[noreturn]] void Damaged() const;

private:
    std::vector<uint8_t> FData;
    size_t FPos = 0;
    std::string FFormat;
};

class TvxGraphicExGraphic : public TvxBitmap32 {
    ZF_CLASS(TvxGraphicExGraphic, TvxBitmap32)
public:
    // The properties as well when Source is a reader too.
    void Assign(TPersistent* Source) override;

    // Opens the file and asks CanLoadStream.
    virtual bool CanLoadFile(const std::string& FileName);
    // Whether the stream holds the format at its position; the position stays. False here.
    virtual bool CanLoadStream(TStream* Stream);
    // Resets ImageProperties; false here. Readers fill them from the header at the stream's position.
    virtual bool ReadImageProperties(TStream* Stream, int ImageIndex);

    const TImageProperties& ImageProperties() const { return FImageProperties; }

protected:
    TImageProperties FImageProperties;
    int64_t FBasePosition = 0;
};

// Raises EInvalidGraphic with Format's "Cannot load image. Invalid or unexpected %s image format.".
[[noreturn]] void GraphicExError(const std::string& Format);

// The run-length schemes. Each writes exactly Count bytes (or samples) into Target and raises through
// Source when the packed data ends early; runs longer than what remains are cut.
// PackBits: n < 128 copies n + 1 bytes, n > 128 repeats the next byte 257 - n times, 128 is skipped.
void DecodePackBits(TGraphicExBytes& Source, size_t PackedSize, uint8_t* Target, size_t Count);
// SGI: the low 7 bits count, the top bit says literal; 0 ends the row. SampleBytes 1 or 2 (big-endian).
void DecodeSGIRLE(TGraphicExBytes& Source, size_t PackedSize, uint8_t* Target, size_t Count, int SampleBytes);
// Truevision: packets of pixels of PixelBytes; the top bit marks a run of (n & 127) + 1 copies. Packets may
// cross rows: State carries what is left of one into the next call.
struct TTargaRLEState {
    size_t Left = 0;
    bool Repeat = false;
    uint8_t Pixel[4] = {};
};
void DecodeTargaRLE(TGraphicExBytes& Source, uint8_t* Target, size_t Count, int PixelBytes, TTargaRLEState& State);
// Wavefront: a signed count; n >= 0 repeats the next byte n + 1 times, n < 0 copies -n bytes.
void DecodeRLARLE(TGraphicExBytes& Source, size_t PackedSize, uint8_t* Target, size_t Count);
// Dr. Halo: per row a 16-bit length, then n & 128 repeats the next byte n & 127 times, else n bytes follow;
// 0 ends the row.
void DecodeCUTRLE(TGraphicExBytes& Source, uint8_t* Target, size_t Count);

// The premultiplied word of straight channels, in integers (the exact partner of StraightColor).
inline TvxColor Premultiplied(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    if (a == 255) return 0xFF000000u | r << 16 | g << 8 | b;
    return a << 24 | (r * a / 255) << 16 | (g * a / 255) << 8 | (b * a / 255);
}

// 8-bit level from a sample of 8 or 16 bits (big-endian) at index i of a row.
inline uint8_t SampleLevel(const uint8_t* row, size_t i, int sampleBytes) {
    return row[i * size_t(sampleBytes)];
}

} // namespace zf
