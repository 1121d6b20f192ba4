// BMP: a small reader of uncompressed, run-length and bit-field device-independent bitmaps (1, 4, 8, 16, 24
// and 32 bits, bottom-up or top-down), and the writer (24 or 32 bits, or the indexed depth with its palette).

#include "platform/gdiplus/gdiplus_objects.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <memory>

namespace zf {

namespace {

// The compression codes DecodeBmp acts on; a header with another value ends in NotImplemented.
// EncodeBmp writes only kBiRgb.
constexpr uint32_t kBiRgb = 0, kBiRle8 = 1, kBiRle4 = 2, kBiBitfields = 3, kBiAlphaBitfields = 6;

// Bytes are put together low one first, so the result does not depend on the host's byte order or
// on the alignment of p.
uint32_t U16(const BYTE* p) {
    return p[0] | (uint32_t(p[1]) << 8);
}
// Each byte is widened to unsigned before its shift; as a plain int, a top byte of 0x80 or more
// shifted by 24 would run into the sign bit.
uint32_t U32(const BYTE* p) {
    return p[0] | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
void Put16(BYTE* p, uint32_t v) {
    p[0] = BYTE(v);
    p[1] = BYTE(v >> 8);
}
void Put32(BYTE* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = BYTE(v >> (8 * i));
}

// One channel through a bit mask, scaled to 0..255.
uint32_t Channel(uint32_t value, uint32_t mask) {
    // A missing mask gives 0, which also keeps max below from being zero in the division.
    if (!mask) return 0;
    // The mask's lowest set bit gives the shift and the shifted mask the largest value. For mask
    // 0x7e0 the shift is 5 and max is 63, so a field of 32 becomes 32 * 255 / 63 = 129 and a full
    // field becomes 255.
    const int shift = std::countr_zero(mask);
    const uint32_t max = mask >> shift;
    return ((value & mask) >> shift) * 255 / max;
}

// Run-length coded indices (8 or 4 bits) into a bottom-up indexed bitmap; pixels the code skips keep index 0.
bool DecodeRunLength(const std::vector<BYTE>& code, uint32_t bits, GpBitmap& bitmap) {
    // Reads the code two bytes at a time: a nonzero first byte is a run length, a zero first byte
    // introduces one of the escapes below. The position (x, y) counts from the bottom left corner,
    // and put turns it into a row of the bitmap.
    const INT w = bitmap.FWidth, h = bitmap.FHeight;
    const auto put = [&](INT x, INT y, uint32_t index) {
        // Pixels outside the picture are dropped here rather than treated as an error, so a run
        // that is too long for its line still moves x on but writes nothing beyond the row.
        if (x < 0 || x >= w || y < 0 || y >= h) return;
        BYTE* row = bitmap.FScan0 + ptrdiff_t(h - 1 - y) * bitmap.FStride;
        if (bits == 8) {
            row[x] = BYTE(index);
        } else {
            // The even pixel of a pair sits in the high nibble: x = 3 goes to the low nibble of
            // byte 1. The other nibble is kept, since its pixel may already be set.
            const int shift = x % 2 ? 0 : 4;
            row[x / 2] = BYTE((row[x / 2] & ~(0x0f << shift)) | ((index & 0x0f) << shift));
        }
    };
    INT x = 0, y = 0;
    size_t i = 0;
    while (i + 1 < code.size()) {
        const uint32_t count = code[i], value = code[i + 1];
        i += 2;
        if (count > 0) { // a run of one index (or of two alternating nibbles)
            // The nibbles alternate by position in the run, not by x. With 4 bits, a count of 3
            // and a value of 0x5a give the indices 5, 10, 5 even when the run starts at an odd x.
            for (uint32_t k = 0; k < count; ++k, ++x)
                put(x, y, bits == 8 ? value : (k % 2 ? value & 0x0f : value >> 4));
            continue;
        }
        if (value == 0) { // end of line
            x = 0;
            ++y;
        } else if (value == 1) { // end of picture
            return true;
        } else if (value == 2) { // move right and up
            // The move needs two more bytes, right then up; code that ends before them counts as
            // cut.
            if (i + 1 >= code.size()) return false;
            x += code[i];
            y += code[i + 1];
            i += 2;
        } else { // value indices as they are, padded to a 16-bit boundary
            // Two 4-bit indices share a byte, so 5 of them take 3 bytes, and an odd last one uses
            // only the high nibble.
            const size_t bytes = bits == 8 ? value : (value + 1) / 2;
            if (i + bytes > code.size()) return false;
            for (uint32_t k = 0; k < value; ++k, ++x)
                put(x, y, bits == 8 ? code[i + k] : (k % 2 ? code[i + k / 2] & 0x0f : code[i + k / 2] >> 4));
            // Rounds the length up to even, 3 bytes moving i by 4. Only the data bytes were
            // checked against the end, so i can step past it by one when the last pad byte is
            // absent; the loop condition then ends the loop.
            i += (bytes + 1) & ~size_t(1);
        }
        // Once the position has left the top row the picture is complete, even if no end marker
        // follows. Runs skip this test because they leave y unchanged.
        if (y >= h) return true;
    }
    return false; // the code stops short of its end marker: the stream was cut
}

// Rounds to hundredths: 2835 pixels per metre is 72.009 and gives 72.01. Zero means the file
// states no resolution and gives 96.
REAL DpiOf(uint32_t pixelsPerMetre) {
    return pixelsPerMetre ? REAL(std::round(pixelsPerMetre * 0.0254 * 100) / 100) : 96;
}

} // namespace

// Reads the headers, then masks or palette, then seeks to the pixels. Run-length data goes through
// DecodeRunLength, and other rows are copied or expanded one by one. The caller owns the bitmap,
// and *bitmap is set only when Ok is returned.
GpStatus DecodeBmp(IStream* stream, GpBitmap** bitmap) {
    uint64_t start = 0;
    // The picture may begin in the middle of a stream, so its start is kept: the pixel offset in
    // the file header is relative to it.
    stream->Seek(0, 1, &start);
    // info starts zeroed so that fields beyond a shorter header read as 0.
    BYTE file[14], info[124] = {};
    if (!ReadStream(stream, file, sizeof file) || file[0] != 'B' || file[1] != 'M') return OutOfMemory;
    if (!ReadStream(stream, info, 4)) return OutOfMemory;
    const uint32_t headerSize = U32(info);
    // The length is 12 for the oldest header and 40 to 124 for the later ones. The upper limit is
    // also what keeps the next read inside info.
    if (headerSize != 12 && (headerSize < 40 || headerSize > 124)) return OutOfMemory;
    if (!ReadStream(stream, info + 4, headerSize - 4)) return OutOfMemory;

    // 64 bits, so that the height can be negated below whatever its value: -2147483648 has no
    // positive counterpart in 32 bits.
    int64_t width, height;
    uint32_t bits, compression = kBiRgb, colours = 0, xppm = 0, yppm = 0;
    if (headerSize == 12) {
        width = U16(info + 4);
        // The 12-byte header has 16-bit sizes and no compression, resolution or colour count, so
        // those keep their defaults.
        height = int16_t(U16(info + 6));
        bits = U16(info + 10);
    } else {
        width = int32_t(U32(info + 4));
        height = int32_t(U32(info + 8));
        bits = U16(info + 14);
        compression = U32(info + 16);
        xppm = U32(info + 24);
        yppm = U32(info + 28);
        colours = U32(info + 32);
    }
    // The sign is noted before it is dropped; a negative height means the first stored row is the
    // top one.
    const bool topDown = height < 0;
    height = std::abs(height);
    // Checked before the narrowing casts to INT, the stride and the allocation further down, which
    // all use these sizes.
    if (!IsDecodableSize(width, height)) return OutOfMemory;

    // Channel masks: in the header from version 2 on, after a 40-byte header for bit fields.
    uint32_t masks[4] = {0, 0, 0, 0};
    if (compression == kBiBitfields || compression == kBiAlphaBitfields) {
        if (bits != 16 && bits != 32) return OutOfMemory;
        // After a 40-byte header the masks are separate data in the stream: 12 bytes for three, 16
        // when alpha is included.
        if (headerSize == 40) {
            const uint32_t count = compression == kBiAlphaBitfields ? 4 : 3;
            BYTE m[16];
            if (!ReadStream(stream, m, 4 * count)) return OutOfMemory;
            for (uint32_t i = 0; i < count; ++i)
                masks[i] = U32(m + 4 * i);
        } else {
            // A 52-byte header ends after the blue mask, so the fourth value comes from the zeroed
            // part of info and means no alpha.
            for (int i = 0; i < 4; ++i)
                masks[i] = U32(info + 40 + 4 * i);
        }
    } else if ((compression == kBiRle8 && bits != 8) || (compression == kBiRle4 && bits != 4) ||
               (compression != kBiRgb && compression != kBiRle8 && compression != kBiRle4)) {
        return NotImplemented; // embedded JPEG or PNG data
    }
    const bool runLength = compression == kBiRle8 || compression == kBiRle4;
    // DecodeRunLength places rows from the bottom up only, so a top-down picture cannot be
    // run-length coded here.
    if (runLength && topDown) return OutOfMemory;

    zf::PixelFormat format;
    switch (bits) {
    case 1:
        format = PixelFormat1bppIndexed;
        break;
    case 4:
        format = PixelFormat4bppIndexed;
        break;
    case 8:
        format = PixelFormat8bppIndexed;
        break;
    case 16:
        // Where a GDI+ format has the same bit layout, the rows can be copied unchanged: 5-5-5,
        // the meaning without masks, or 5-6-5. Other masks take the 32-bit ARGB format, whose
        // pixels are built by Channel below.
        format = compression == kBiRgb ||
                         (masks[0] == 0x7c00 && masks[1] == 0x3e0 && masks[2] == 0x1f && !masks[3])
                     ? PixelFormat16bppRGB555
                 : masks[0] == 0xf800 && masks[1] == 0x7e0 && masks[2] == 0x1f && !masks[3]
                     ? PixelFormat16bppRGB565
                     : PixelFormat32bppARGB;
        break;
    case 24:
        format = PixelFormat24bppRGB;
        break;
    case 32:
        // The usual masks without alpha equal the plain layout, so these rows are copied too. An
        // alpha mask or another channel order leads to the masked path.
        format = compression == kBiRgb ||
                         (masks[0] == 0xff0000 && masks[1] == 0xff00 && masks[2] == 0xff && !masks[3])
                     ? PixelFormat32bppRGB
                     : PixelFormat32bppARGB;
        break;
    default:
        return OutOfMemory;
    }

    std::vector<ARGB> palette;
    if (bits <= 8) {
        const uint32_t max = 1u << bits;
        // Zero stands for a full palette. A count above the maximum is cut: 300 colours at 8 bits
        // read as 256, and the seek to the pixel offset passes over the rest.
        const uint32_t count = colours == 0 || colours > max ? max : colours;
        // Entries are blue, green, red, with a fourth byte after all but the 12-byte header; that
        // byte is not used.
        const uint32_t entry = headerSize == 12 ? 3 : 4;
        std::vector<BYTE> raw(size_t(count) * entry);
        if (!ReadStream(stream, raw.data(), uint32_t(raw.size()))) return OutOfMemory;
        // The palette gets its full size, so every index the pixels can hold has an entry. A 4-bit
        // picture with 10 colours has opaque black at 10 to 15.
        palette.resize(max, 0xff000000);
        for (uint32_t i = 0; i < count; ++i) {
            const BYTE* p = raw.data() + size_t(i) * entry;
            palette[i] = 0xff000000 | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
        }
    }

    const uint32_t offset = U32(file + 10);
    // The stride follows the file's depth and not format, because 16-bit rows with unusual masks
    // are decoded into a 32-bit bitmap.
    const INT fileStride = RowStride(INT(width), bits == 1    ? PixelFormat1bppIndexed
                                                 : bits == 4  ? PixelFormat4bppIndexed
                                                 : bits == 8  ? PixelFormat8bppIndexed
                                                 : bits == 16 ? PixelFormat16bppRGB555
                                                 : bits == 24 ? PixelFormat24bppRGB
                                                              : PixelFormat32bppRGB);
    uint64_t size = 0;
    // The order of the tests matters: each one makes sure that the next unsigned subtraction
    // cannot wrap. Run-length data is exempt from the last, as its length does not follow from the
    // picture's size.
    if (stream->Size(&size) < 0 || size < start || offset > size - start ||
        (!runLength && uint64_t(fileStride) * uint64_t(height) > size - start - offset))
        return OutOfMemory; // the pixels are not all there
    if (stream->Seek(int64_t(start + offset), 0, nullptr) < 0) return OutOfMemory;

    std::unique_ptr<GpBitmap> result(NewOwnedBitmap(INT(width), INT(height), format));
    if (!result) return OutOfMemory;
    result->FPalette = std::move(palette);
    result->FDpiX = DpiOf(xppm);
    result->FDpiY = DpiOf(yppm);
    if (runLength) {
        // The code is taken to be everything up to the end of the stream, at most 1 GiB, which
        // also fits the 32-bit read length. DecodeRunLength stops at the end marker, so bytes
        // after it do no harm.
        std::vector<BYTE> code(
            static_cast<size_t>(std::min<uint64_t>(size - start - offset, uint64_t(1) << 30)));
        if (!ReadStream(stream, code.data(), uint32_t(code.size())) || !DecodeRunLength(code, bits, *result))
            return OutOfMemory;
        *bitmap = result.release();
        return Ok;
    }
    std::vector<BYTE> row(static_cast<size_t>(fileStride));
    const bool masked = format == PixelFormat32bppARGB;
    for (int64_t y = 0; y < height; ++y) {
        if (!ReadStream(stream, row.data(), uint32_t(fileStride))) return OutOfMemory;
        // In a bottom-up file of 10 rows, the first stored row goes to row 9 of the bitmap.
        BYTE* out = result->FScan0 + ptrdiff_t(topDown ? y : height - 1 - y) * result->FStride;
        if (!masked) {
            // The smaller stride is used so that neither the row buffer nor the bitmap's row is
            // overrun if the two differ.
            std::copy_n(row.data(), std::min<size_t>(size_t(fileStride), size_t(result->FStride)), out);
            continue;
        }
        auto* words = reinterpret_cast<uint32_t*>(out);
        for (int64_t x = 0; x < width; ++x) {
            const uint32_t v = bits == 16 ? U16(row.data() + 2 * x) : U32(row.data() + 4 * x);
            // Without an alpha mask the pixel is opaque; Channel would give 0 for it and make the
            // picture invisible.
            const uint32_t a = masks[3] ? Channel(v, masks[3]) : 255;
            words[x] =
                (a << 24) | (Channel(v, masks[0]) << 16) | (Channel(v, masks[1]) << 8) | Channel(v, masks[2]);
        }
    }
    *bitmap = result.release();
    return Ok;
}

// Writes the headers, the palette if there is one, and then the rows from the bottom up. A failed
// write returns Win32Error and leaves what was already written in the stream.
GpStatus EncodeBmp(GpImage* image, IStream* stream, const EncoderParameters* /*params*/) {
    const zf::PixelFormat source = image->FPixelFormat;
    const bool indexed = source & PixelFormatIndexed;
    const bool alpha = source & PixelFormatAlpha;
    // Indexed pictures keep their depth and palette; pictures with alpha keep it in a 32-bit row; others
    // become 24-bit.
    const zf::PixelFormat target = indexed ? source : alpha ? PixelFormat32bppARGB : PixelFormat24bppRGB;
    const UINT bits = GetPixelFormatSize(target);
    const uint32_t colours = indexed ? uint32_t(image->FPalette.size()) : 0;
    const INT stride = RowStride(image->FWidth, target);
    // File header, info header and four bytes per colour: 54 without a palette, 1078 with 256
    // entries.
    const uint32_t offset = 14 + 40 + 4 * colours;
    // Computed in 64 bits so that a size too large for the header's 32-bit field is noticed before
    // anything is written.
    const uint64_t fileSize = offset + uint64_t(stride) * image->FHeight;
    if (fileSize > 0xffffffffu) return ValueOverflow;

    // Fields not set below stay zero, among them the reserved ones and the count of important
    // colours.
    BYTE header[54] = {'B', 'M'};
    Put32(header + 2, uint32_t(fileSize));
    Put32(header + 10, offset);
    Put32(header + 14, 40);
    Put32(header + 18, uint32_t(image->FWidth));
    Put32(header + 22, uint32_t(image->FHeight)); // bottom-up
    Put16(header + 26, 1);
    Put16(header + 28, bits);
    Put32(header + 30, kBiRgb);
    Put32(header + 34, uint32_t(stride) * uint32_t(image->FHeight));
    // Dots per inch become pixels per metre: 96 / 0.0254 is 3779.5 and is stored as 3780, which
    // DecodeBmp reads back as 96.01.
    Put32(header + 38, uint32_t(std::lround(image->FDpiX / 0.0254)));
    Put32(header + 42, uint32_t(std::lround(image->FDpiY / 0.0254)));
    Put32(header + 46, colours);
    if (!WriteStream(stream, header, sizeof header)) return Win32Error;
    for (ARGB c : image->FPalette) {
        // A palette on a picture that is not indexed must not be written, because offset and the
        // colour count in the header allow no room for it.
        if (!indexed) break;
        const BYTE entry[4] = {BYTE(c), BYTE(c >> 8), BYTE(c >> 16), 0};
        if (!WriteStream(stream, entry, 4)) return Win32Error;
    }
    std::vector<BYTE> row(size_t(stride), 0);
    // The positive height in the header promises the bottom row first. ConvertPixels is given one
    // row at a time, so row is the only buffer needed.
    for (INT y = image->FHeight - 1; y >= 0; --y) {
        ConvertPixels(source, image->FPalette, image->FScan0 + ptrdiff_t(y) * image->FStride, image->FStride,
                      target, row.data(), stride, image->FWidth, 1);
        if (!WriteStream(stream, row.data(), uint32_t(stride))) return Win32Error;
    }
    return Ok;
}

} // namespace zf
