/*
 * Reads BMP data, with or without its file header, into a bitmap and writes bitmaps back
 * uncompressed. Loading copies the rest of the stream into memory, turns headers, masks and
 * palette into a BMPInfo, decodes the pixels into a separate picture and only then moves that
 * picture into the bitmap, so input that throws on the way leaves the bitmap as it was. Reads go
 * through a bounds-checked view, except raw row and palette pointers, which rely on a range check
 * made beforehand. Saving builds the whole file in memory and writes it in one call.
 */
#include "imaging/formats/bmp_bitmap.h"

#include <algorithm>
#include <bit>
#include <vector>

#include "imaging/bitmap_formats.h"
#include "imaging/formats/format_init.h"
#include "rtl/numbers.h"
#include "vector/core/color.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TvxBMPBitmap)
ZF_IMPLEMENT_CLASS(TvxBMPBitmapGr)

namespace {

const char* const NotValidBMP = "Not a valid BMP file";
constexpr int FileHeaderSize = 14;
constexpr uint32_t biRGB = 0, biRLE8 = 1, biRLE4 = 2, biBitFields = 3, biAlphaBitFields = 6;
// 96 dpi is stored as 96 / 0.0254, rounded to 3780 per metre, and reads back as 96.012, rounded to
// 96.
constexpr double MetresPerInch = 0.0254;

// Bounds-checked little-endian reads over the bytes of the file.
class ByteView {
public:
    ByteView(const std::vector<uint8_t>& bytes) : FBytes(bytes) {}
    size_t Size() const { return FBytes.size(); }
    // Subtracting from the size, rather than adding offset and count, keeps a huge offset from
    // wrapping round and passing.
    bool Has(size_t offset, size_t count) const { return offset <= FBytes.size() && count <= FBytes.size() - offset; }
    uint8_t U8(size_t offset) const {
        Need(offset, 1);
        return FBytes[offset];
    }
    uint16_t U16(size_t offset) const {
        Need(offset, 2);
        return uint16_t(FBytes[offset] | FBytes[offset + 1] << 8);
    }
    uint32_t U32(size_t offset) const {
        Need(offset, 4);
        return uint32_t(FBytes[offset]) | uint32_t(FBytes[offset + 1]) << 8 | uint32_t(FBytes[offset + 2]) << 16 |
               uint32_t(FBytes[offset + 3]) << 24;
    }
    // Unchecked: the caller must have tested the range with Has, Need or its own arithmetic.
    const uint8_t* At(size_t offset) const { return FBytes.data() + offset; }
    void Need(size_t offset, size_t count) const {
        if (!Has(offset, count)) throw Exception(NotValidBMP);
    }

private:
    const std::vector<uint8_t>& FBytes;
};

// A channel of a bit-field pixel, scaled to 8 bits.
struct Channel {
    uint32_t Mask = 0;
    int Shift = 0;
    uint32_t Max = 0;
    // Mask 0x7C00 gives Shift 10 and Max 31. Max is the largest value the mask can yield, even
    // with gaps between its bits, so Get stays within 255.
    explicit Channel(uint32_t mask = 0) : Mask(mask) {
        if (!mask) return;
        Shift = std::countr_zero(mask);
        Max = mask >> Shift;
    }
    uint8_t Get(uint32_t pixel) const {
        if (!Mask) return 0;
        // Widened to 64 bits because a wide mask times 255 overflows 32. In a 5-bit channel, 16
        // becomes 16 * 255 / 31 = 131.
        return uint8_t(uint64_t((pixel & Mask) >> Shift) * 255 / Max);
    }
};

struct BMPInfo {
    int64_t Width = 0;
    // 64 bits wide so that a stored height of -2147483648 can be negated.
    int64_t Height = 0;
    bool TopDown = false;
    int Bits = 0;
    uint32_t Compression = biRGB;
    Channel Red, Green, Blue, Alpha;
    std::vector<TvxColor> Palette;
    size_t PixelOffset = 0;
    uint32_t XPelsPerMetre = 0;
    uint32_t YPelsPerMetre = 0;
};

// The argument at is the offset of the info header: 14 after a file header, 0 without one.
// Compression and resolution are read only when the header size covers them; otherwise the
// defaults of BMPInfo stand.
BMPInfo ReadInfo(const ByteView& bytes, size_t at, bool withFileHeader) {
    BMPInfo info;
    uint32_t headerSize = bytes.U32(at);
    bool core = headerSize == 12;
    if (!core && (headerSize < 16 || headerSize > 1024)) throw Exception(NotValidBMP);
    bytes.Need(at, headerSize);
    if (core) {
        info.Width = bytes.U16(at + 4);
        info.Height = bytes.U16(at + 6);
        info.Bits = bytes.U16(at + 10);
    } else {
        info.Width = int32_t(bytes.U32(at + 4));
        info.Height = int32_t(bytes.U32(at + 8));
        info.Bits = bytes.U16(at + 14);
        if (headerSize >= 20) info.Compression = bytes.U32(at + 16);
        if (headerSize >= 32) {
            info.XPelsPerMetre = bytes.U32(at + 24);
            info.YPelsPerMetre = bytes.U32(at + 28);
        }
    }
    if (info.Height < 0) {
        info.TopDown = true;
        info.Height = -info.Height;
    }
    if (info.Width <= 0 || info.Height <= 0) throw Exception(NotValidBMP);
    uint32_t compression = info.Compression;
    bool fields = compression == biBitFields || compression == biAlphaBitFields;
    if (compression != biRGB && compression != biRLE8 && compression != biRLE4 && !fields)
        throw Exception("Unsupported BMP compression (" + std::to_string(compression) + ")");
    if ((compression == biRLE8 && info.Bits != 8) || (compression == biRLE4 && info.Bits != 4) ||
        (fields && info.Bits != 16 && info.Bits != 32))
        throw Exception(NotValidBMP);
    if (info.Bits != 1 && info.Bits != 4 && info.Bits != 8 && info.Bits != 16 && info.Bits != 24 && info.Bits != 32)
        throw Exception("Unsupported BMP bit count (" + std::to_string(info.Bits) + ")");

    size_t next = at + headerSize;
    if (fields) {
        // The masks lie inside a header of version 2 or later, else right after the header.
        size_t masks = headerSize >= 52 ? at + 40 : next;
        info.Red = Channel(bytes.U32(masks));
        info.Green = Channel(bytes.U32(masks + 4));
        info.Blue = Channel(bytes.U32(masks + 8));
        if (headerSize >= 56 || compression == biAlphaBitFields) info.Alpha = Channel(bytes.U32(masks + 12));
        // Masks outside the header push back whatever follows, three or four of them at 4 bytes
        // each.
        if (headerSize < 52) next += compression == biAlphaBitFields ? 16 : 12;
    } else if (info.Bits == 16) {
        info.Red = Channel(0x7C00);
        info.Green = Channel(0x03E0);
        info.Blue = Channel(0x001F);
    } else if (info.Bits == 32) {
        info.Red = Channel(0x00FF0000);
        info.Green = Channel(0x0000FF00);
        info.Blue = Channel(0x000000FF);
    }

    if (info.Bits <= 8) {
        uint32_t used = core || headerSize < 36 ? 0 : bytes.U32(at + 32);
        // Zero or an impossible count means a full palette, 16 entries at 4 bits.
        uint32_t count = used == 0 || used > (1u << info.Bits) ? 1u << info.Bits : used;
        int entry = core ? 3 : 4;
        // A palette cut short by the end of the data is accepted; PaletteColor gives opaque black
        // for the missing entries. Three bytes suffice, as the fourth is not used.
        for (uint32_t i = 0; i < count && bytes.Has(next + i * entry, 3); ++i) {
            const uint8_t* p = bytes.At(next + i * entry);
            info.Palette.push_back(vxColor(p[2], p[1], p[0], 255));
        }
        next += size_t(count) * entry;
    }
    info.PixelOffset = withFileHeader ? bytes.U32(10) : next;
    // An offset equal to the size passes here; DecodeBMP then rejects uncompressed rows, while
    // run-length data just decodes to nothing.
    if (info.PixelOffset > bytes.Size()) throw Exception(NotValidBMP);
    return info;
}

TvxColor PaletteColor(const BMPInfo& info, uint32_t index) {
    return index < info.Palette.size() ? info.Palette[index] : 0xFF000000u;
}

// RLE8 and RLE4 straight into the picture (rows as stored: bottom-up unless top-down); pixels the codes skip
// stay transparent.
void DecodeRLE(const ByteView& bytes, const BMPInfo& info, TvxDecodedPicture& picture) {
    int width = picture.Width(), height = picture.Height();
    bool four = info.Compression == biRLE4;
    size_t p = info.PixelOffset;
    // x may run past the right edge through long runs or skips; put drops such pixels but still
    // counts them, and the loop condition keeps y in range.
    int64_t x = 0, y = 0;
    auto put = [&](uint8_t index) {
        if (x < width) picture.Row(int(info.TopDown ? y : height - 1 - y))[x] = PaletteColor(info, index);
        ++x;
    };
    while (y < height) {
        if (!bytes.Has(p, 2)) break; // a file that ends early keeps what was decoded
        uint8_t count = bytes.U8(p), value = bytes.U8(p + 1);
        p += 2;
        if (count > 0) {
            // A 4-bit run alternates the two halves, high first: count 5 with value 0x12 gives 1,
            // 2, 1, 2, 1.
            for (int i = 0; i < count; ++i) put(four ? ((i & 1) ? value & 0x0F : value >> 4) : value);
        } else if (value == 0) {
            x = 0;
            ++y;
        } else if (value == 1) {
            break;
        } else if (value == 2) {
            // Moves right and on by rows without painting. A missing operand throws, unlike a
            // missing code pair above.
            x += bytes.U8(p);
            y += bytes.U8(p + 1);
            p += 2;
        } else {
            // Here value, 3 or more, counts literal pixels: 5 of them at 4 bits fill 3 bytes, and
            // p then advances by 4.
            size_t length = four ? (value + 1) / 2 : value;
            bytes.Need(p, length);
            for (int i = 0; i < value; ++i) {
                uint8_t b = bytes.U8(p + (four ? i / 2 : i));
                put(four ? ((i & 1) ? b & 0x0F : b >> 4) : b);
            }
            p += (length + 1) & ~size_t(1); // spans end on a word boundary
        }
    }
}

void DecodeBMP(const ByteView& bytes, const BMPInfo& info, TvxDecodedPicture& picture) {
    bool rle = info.Compression == biRLE8 || info.Compression == biRLE4;
    // Uncompressed rows must all be there before anything is allocated for them.
    size_t stride = (size_t(info.Width) * size_t(info.Bits) + 31) / 32 * 4;
    // Dividing the remaining bytes by stride avoids a product that could overflow. Stride is at
    // least 4, since Width is positive: 5 pixels of 24 bits take 120 bits, padded to 16 bytes.
    if (!rle && (info.PixelOffset > bytes.Size() || size_t(info.Height) > (bytes.Size() - info.PixelOffset) / stride))
        throw Exception(NotValidBMP);
    // Run-length codes may skip pixels, which stay transparent; every other picture sets them all.
    if (rle)
        picture.Allocate(info.Width, info.Height);
    else
        picture.AllocateForWriting(info.Width, info.Height);
    int width = picture.Width(), height = picture.Height();
    auto targetRow = [&](int stored) { return picture.Row(info.TopDown ? stored : height - 1 - stored); };

    if (rle) {
        // Returning here skips the alpha passes: palette colours are opaque and skipped pixels
        // transparent, so premultiplying would change nothing.
        DecodeRLE(bytes, info, picture);
        return;
    }

    // Plain 32-bit pixels have no declared alpha, so the fourth byte is taken as alpha for now and
    // judged after all rows are read.
    bool alphaFromByte = info.Bits == 32 && !info.Alpha.Mask && info.Compression == biRGB;
    bool anyAlpha = false;
    for (int y = 0; y < height; ++y) {
        const uint8_t* source = bytes.At(info.PixelOffset + stride * size_t(y));
        TvxColor* row = targetRow(y);
        for (int x = 0; x < width; ++x) {
            switch (info.Bits) {
            case 1: row[x] = PaletteColor(info, (source[x / 8] >> (7 - x % 8)) & 1); break;
            case 4: row[x] = PaletteColor(info, (x & 1) ? source[x / 2] & 0x0F : source[x / 2] >> 4); break;
            case 8: row[x] = PaletteColor(info, source[x]); break;
            case 24: row[x] = vxColor(source[3 * x + 2], source[3 * x + 1], source[3 * x], 255); break;
            default: {
                uint32_t pixel = info.Bits == 16 ? uint32_t(source[2 * x] | source[2 * x + 1] << 8)
                                                 : uint32_t(source[4 * x]) | uint32_t(source[4 * x + 1]) << 8 |
                                                       uint32_t(source[4 * x + 2]) << 16 |
                                                       uint32_t(source[4 * x + 3]) << 24;
                uint8_t a = info.Alpha.Mask ? info.Alpha.Get(pixel) : alphaFromByte ? uint8_t(pixel >> 24) : 255;
                anyAlpha = anyAlpha || (alphaFromByte && a != 0);
                row[x] = vxColor(info.Red.Get(pixel), info.Green.Get(pixel), info.Blue.Get(pixel), a);
            }
            }
        }
    }
    // A 32-bit picture whose fourth bytes are all 0 does not use them: it is opaque.
    if (alphaFromByte && !anyAlpha)
        for (int y = 0; y < height; ++y)
            for (TvxColor* p = picture.Row(y); p != picture.Row(y) + width; ++p) *p |= 0xFF000000u;
    // Straight alpha is multiplied in once.
    for (int y = 0; y < height; ++y)
        for (TvxColor* p = picture.Row(y); p != picture.Row(y) + width; ++p) *p = vxPremultyAlpha(*p);
}

// Size only guides the reservation; the loop reads until the stream gives nothing more, so short
// reads are fine. Offsets in the file are thus relative to the position at which loading began.
std::vector<uint8_t> ReadRest(TStream* Stream) {
    std::vector<uint8_t> bytes;
    int64_t size = Stream->Size(), position = Stream->Position();
    if (size >= 0 && size >= position) bytes.reserve(size_t(size - position));
    uint8_t block[65536];
    for (;;) {
        int64_t got = Stream->Read(block, sizeof block);
        if (got <= 0) break;
        bytes.insert(bytes.end(), block, block + got);
    }
    return bytes;
}

void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

} // namespace

void TvxBMPBitmap::LoadFromStream(TStream* Stream) {
    std::vector<uint8_t> data = ReadRest(Stream);
    ByteView bytes(data);
    // A bare info header starts with its size, and bytes B and M there would mean at least 19778,
    // which ReadInfo rejects, so the two forms cannot be confused.
    bool fileHeader = bytes.Has(0, FileHeaderSize) && data[0] == 'B' && data[1] == 'M';
    BMPInfo info = ReadInfo(bytes, fileHeader ? FileHeaderSize : 0, fileHeader);
    TvxDecodedPicture picture;
    DecodeBMP(bytes, info, picture);
    picture.MoveTo(this);
    if (info.XPelsPerMetre > 0 && info.YPelsPerMetre > 0) {
        SetXDotsPerInch(float(Round(info.XPelsPerMetre * MetresPerInch)));
        SetYDotsPerInch(float(Round(info.YPelsPerMetre * MetresPerInch)));
    }
}

void TvxBMPBitmap::SaveToStream(TStream* Stream) {
    int width = Width(), height = Height();
    bool alpha = false;
    for (int y = 0; y < height && !alpha; ++y)
        for (const TvxColor* p = Scanline(y); p != Scanline(y) + width; ++p)
            if ((*p >> 24) != 0xFF) {
                alpha = true;
                break;
            }
    int bits = alpha ? 32 : 24;
    // The 108-byte header has room for an alpha mask, which keeps ReadInfo from having to judge
    // the fourth byte on reload.
    uint32_t headerSize = alpha ? 108 : 40;
    size_t stride = (size_t(width) * bits + 31) / 32 * 4;
    uint32_t pixelOffset = FileHeaderSize + headerSize;
    std::vector<uint8_t> out;
    out.reserve(pixelOffset + stride * size_t(height));
    out.push_back('B');
    out.push_back('M');
    Put32(out, uint32_t(pixelOffset + stride * size_t(height)));
    Put32(out, 0);
    Put32(out, pixelOffset);
    Put32(out, headerSize);
    Put32(out, uint32_t(width));
    Put32(out, uint32_t(height)); // bottom-up
    Put16(out, 1);
    Put16(out, uint32_t(bits));
    Put32(out, alpha ? biBitFields : biRGB);
    Put32(out, uint32_t(stride * size_t(height)));
    Put32(out, uint32_t(Round(XDotsPerInch() / MetresPerInch)));
    Put32(out, uint32_t(Round(YDotsPerInch() / MetresPerInch)));
    Put32(out, 0);
    Put32(out, 0);
    if (alpha) {
        // These start at header offset 40 in the order ReadInfo expects. With the colour space tag
        // and the zeros the header comes to 40 + 16 + 4 + 48 = 108 bytes.
        for (uint32_t mask : {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u}) Put32(out, mask);
        Put32(out, 0x73524742); // "sRGB"
        out.resize(out.size() + 36 + 12, 0); // end points and gamma, unused for sRGB
    }
    // The positive height above promises the bottom row first.
    for (int y = height - 1; y >= 0; --y) {
        const TvxColor* row = Scanline(y);
        size_t start = out.size();
        for (int x = 0; x < width; ++x) {
            // Stored straight: the colour is unmultiplied once.
            TvxColor c = alpha ? StraightColor(row[x]) : row[x];
            out.push_back(uint8_t(c));
            out.push_back(uint8_t(c >> 8));
            out.push_back(uint8_t(c >> 16));
            if (alpha) out.push_back(uint8_t(c >> 24));
        }
        // Pads with zeros to a multiple of 4: 3 pixels of 24 bits fill 9 bytes and grow to 12.
        out.resize(start + stride, 0);
    }
    Stream->WriteBuffer(out.data(), int64_t(out.size()));
}

// All three extensions share the same classes, because loading goes by the bytes and not by the
// name.
void RegisterBMPFormats() {
    TClass bitmap = TvxBMPBitmap::StaticClass();
    TClass graphic = TvxBMPBitmapGr::StaticClass();
    RegisterBitmapFormat("BMP - Windows Bitmap Format", ".bmp", bitmap, graphic);
    RegisterBitmapFormat("RLE - Windows Run Length Encoded Bitmap Format", ".rle", bitmap, graphic);
    RegisterBitmapFormat("DIB - Windows DIB Bitmap Format", ".dib", bitmap, graphic);
}

} // namespace zf
