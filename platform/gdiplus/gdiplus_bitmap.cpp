// Bitmaps: making them over their own or foreign memory, their size and resolution, and locking their
// pixels in a format of the caller's choice.

#include "platform/gdiplus/gdiplus_objects.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace zf {

// --- pixel rows --------------------------------------------------------------------------------------------

INT RowStride(INT width, zf::PixelFormat format) {
    // The product is taken in 64 bits because a wide row times its bits per pixel can pass the
    // range of INT. The sum then rounds up to whole 32-bit words: 5 pixels of 24 bits are 120
    // bits, (120 + 31) / 32 = 4 words, so 16 bytes.
    const int64_t bits = int64_t(width) * GetPixelFormatSize(format);
    return INT((bits + 31) / 32 * 4);
}

// A format must be listed here before a bitmap can be made in it or locked as it. A new entry also
// needs a case in ReadArgbRow and, unless it is indexed, one in WriteArgbRow, since their default
// cases convert nothing.
static bool IsKnownFormat(zf::PixelFormat format) {
    switch (format) {
    case PixelFormat1bppIndexed:
    case PixelFormat4bppIndexed:
    case PixelFormat8bppIndexed:
    case PixelFormat16bppRGB555:
    case PixelFormat16bppRGB565:
    case PixelFormat16bppARGB1555:
    case PixelFormat24bppRGB:
    case PixelFormat32bppRGB:
    case PixelFormat32bppARGB:
    case PixelFormat32bppPARGB:
        return true;
    default:
        return false;
    }
}

bool IsReadableFormat(zf::PixelFormat format) {
    return IsKnownFormat(format);
}

bool IsWritableFormat(zf::PixelFormat format) {
    // Indexed formats are left out because WriteArgbRow has no case for them and would leave the
    // row untouched.
    return IsKnownFormat(format) && !(format & PixelFormatIndexed);
}

// Repeats the top bits in the freed low bits so that the ends of the range stay exact: 31 gives
// 248 | 7 = 255, 0 stays 0, and 16 gives 128 | 4 = 132. A plain shift would turn white into 248.
static uint32_t Expand5(uint32_t v) {
    return (v << 3) | (v >> 2);
}
// The same widening for the six-bit green of RGB565: 63 gives 252 | 3 = 255.
static uint32_t Expand6(uint32_t v) {
    return (v << 2) | (v >> 4);
}

// Turns one row into straight (not premultiplied) ARGB, the middle form through which
// ConvertPixels takes pairs of formats without a shortcut. The out array must hold width entries.
void ReadArgbRow(zf::PixelFormat format, const std::vector<ARGB>& palette, const BYTE* row, INT width,
                 ARGB* out) {
    // An index past the end of the palette reads as opaque black instead of reaching outside the
    // vector.
    const auto entry = [&](uint32_t index) { return index < palette.size() ? palette[index] : 0xff000000u; };
    const auto* words = reinterpret_cast<const uint32_t*>(row);
    switch (format) {
    case PixelFormat32bppARGB:
        std::memcpy(out, row, size_t(width) * 4);
        break;
    case PixelFormat32bppPARGB:
        for (INT x = 0; x < width; ++x)
            out[x] = UnpremultiplyPargb(words[x]);
        break;
    case PixelFormat32bppRGB:
        // The top byte of this format carries no alpha, so whatever it holds is overwritten with
        // full opacity.
        for (INT x = 0; x < width; ++x)
            out[x] = words[x] | 0xff000000;
        break;
    case PixelFormat24bppRGB:
        // Bytes lie in memory as blue, green, red.
        for (INT x = 0; x < width; ++x)
            out[x] =
                0xff000000 | (uint32_t(row[3 * x + 2]) << 16) | (uint32_t(row[3 * x + 1]) << 8) | row[3 * x];
        break;
    case PixelFormat16bppRGB565:
        for (INT x = 0; x < width; ++x) {
            // Built from single bytes, low byte first, so these rows need no 16-bit alignment.
            const uint32_t v = row[2 * x] | (uint32_t(row[2 * x + 1]) << 8);
            // Five bits of red, six of green, five of blue, from the top. For 0xf800, v >> 11 is
            // 31, which widens to 255, and the pixel becomes 0xffff0000.
            out[x] =
                0xff000000 | (Expand5(v >> 11) << 16) | (Expand6((v >> 5) & 0x3f) << 8) | Expand5(v & 0x1f);
        }
        break;
    case PixelFormat16bppRGB555:
    case PixelFormat16bppARGB1555:
        for (INT x = 0; x < width; ++x) {
            const uint32_t v = row[2 * x] | (uint32_t(row[2 * x + 1]) << 8);
            // RGB555 ignores bit 15 and is opaque throughout; ARGB1555 takes that bit as all or
            // nothing. The colour bits are kept even where alpha comes out as 0.
            const uint32_t alpha = format == PixelFormat16bppRGB555 || (v & 0x8000) ? 0xff000000 : 0;
            out[x] = alpha | (Expand5((v >> 10) & 0x1f) << 16) | (Expand5((v >> 5) & 0x1f) << 8) |
                     Expand5(v & 0x1f);
        }
        break;
    case PixelFormat8bppIndexed:
        for (INT x = 0; x < width; ++x)
            out[x] = entry(row[x]);
        break;
    case PixelFormat4bppIndexed:
        // The left pixel of each pair sits in the high four bits: x = 0 shifts by 4, x = 1 by 0.
        for (INT x = 0; x < width; ++x)
            out[x] = entry((row[x / 2] >> (x % 2 ? 0 : 4)) & 0x0f);
        break;
    case PixelFormat1bppIndexed:
        // The leftmost pixel is the highest bit of its byte: x = 10 reads row[1] shifted right by
        // 5.
        for (INT x = 0; x < width; ++x)
            out[x] = entry((row[x / 8] >> (7 - x % 8)) & 1);
        break;
    default:
        // An unlisted format yields transparent black, so the caller never goes on with an unset
        // line.
        std::fill_n(out, width, 0u);
        break;
    }
}

// The reverse of ReadArgbRow, for the formats IsWritableFormat accepts. Narrower channels are cut,
// not rounded; a value that came from Expand5 or Expand6 still returns to its old bits, because
// those sit at the top of the widened byte.
void WriteArgbRow(zf::PixelFormat format, const ARGB* in, INT width, BYTE* row) {
    auto* words = reinterpret_cast<uint32_t*>(row);
    switch (format) {
    case PixelFormat32bppARGB:
        std::memcpy(row, in, size_t(width) * 4);
        break;
    case PixelFormat32bppPARGB:
        for (INT x = 0; x < width; ++x)
            words[x] = PremultiplyArgb(in[x]);
        break;
    case PixelFormat32bppRGB:
        for (INT x = 0; x < width; ++x)
            words[x] = in[x] | 0xff000000;
        break;
    case PixelFormat24bppRGB:
        // Alpha is dropped without blending, so a transparent pixel keeps its stored colour.
        for (INT x = 0; x < width; ++x) {
            row[3 * x] = BYTE(in[x]);
            row[3 * x + 1] = BYTE(in[x] >> 8);
            row[3 * x + 2] = BYTE(in[x] >> 16);
        }
        break;
    case PixelFormat16bppRGB565:
    case PixelFormat16bppRGB555:
    case PixelFormat16bppARGB1555:
        for (INT x = 0; x < width; ++x) {
            const uint32_t r = (in[x] >> 16) & 0xff, g = (in[x] >> 8) & 0xff, b = in[x] & 0xff;
            uint32_t v;
            if (format == PixelFormat16bppRGB565) {
                v = ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
            } else {
                v = ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
                // An alpha of 128 or more becomes the single alpha bit of ARGB1555; 127 and below
                // become 0.
                if (format == PixelFormat16bppRGB555 || (in[x] >> 24) >= 128) v |= 0x8000;
                // RGB555 has no alpha, so its bit 15 always ends up 0.
                if (format == PixelFormat16bppRGB555) v &= 0x7fff;
            }
            row[2 * x] = BYTE(v);
            row[2 * x + 1] = BYTE(v >> 8);
        }
        break;
    default:
        break;
    }
}

// Formats whose pixels are PARGB words once the alpha byte is forced (no rounding on the way).
static bool IsPargbLike(zf::PixelFormat format) {
    return format == PixelFormat32bppPARGB || format == PixelFormat32bppRGB;
}

// Copies or converts a rectangle row by row; GdipBitmapLockBits uses it to fill a buffer and
// GdipBitmapUnlockBits to write it back. The palette belongs to the source format. Each row's
// offset is worked out as a signed value, so either stride may be negative for rows stored bottom
// up.
void ConvertPixels(zf::PixelFormat srcFormat, const std::vector<ARGB>& palette, const BYTE* src,
                   INT srcStride, zf::PixelFormat dstFormat, BYTE* dst, INT dstStride, INT width,
                   INT height) {
    if (srcFormat == dstFormat) {
        const size_t bytes = size_t(RowStride(width, srcFormat));
        // Only the bytes that hold pixels are copied. Ten pixels of 1 bit need (10 + 7) / 8 = 2
        // bytes although RowStride gives 4; copying the padding as well would overwrite pixels to
        // the right when the rectangle is part of a wider image.
        const size_t exact = (size_t(width) * GetPixelFormatSize(srcFormat) + 7) / 8;
        for (INT y = 0; y < height; ++y)
            std::memcpy(dst + ptrdiff_t(y) * dstStride, src + ptrdiff_t(y) * srcStride,
                        std::min(bytes, exact));
        return;
    }
    // Equal formats have returned already, so this is the mixed pair. Colour bytes pass through
    // unchanged: a half-transparent red stored as 0x80800000 becomes 0xff800000, whereas the route
    // through straight ARGB would first divide the alpha out.
    if (IsPargbLike(srcFormat) && IsPargbLike(dstFormat)) {
        for (INT y = 0; y < height; ++y) {
            const auto* s = reinterpret_cast<const uint32_t*>(src + ptrdiff_t(y) * srcStride);
            auto* d = reinterpret_cast<uint32_t*>(dst + ptrdiff_t(y) * dstStride);
            for (INT x = 0; x < width; ++x)
                d[x] = s[x] | 0xff000000;
        }
        return;
    }
    // One line serves all the rows, as each is written out before the next is read.
    std::vector<ARGB> line(static_cast<size_t>(width));
    for (INT y = 0; y < height; ++y) {
        ReadArgbRow(srcFormat, palette, src + ptrdiff_t(y) * srcStride, width, line.data());
        WriteArgbRow(dstFormat, line.data(), width, dst + ptrdiff_t(y) * dstStride);
    }
}

// --- streams -----------------------------------------------------------------------------------------------

bool ReadStream(IStream* stream, void* buffer, uint32_t count) {
    // A read can succeed and still deliver fewer bytes, as at the end of a stream, so the count is
    // compared too.
    uint32_t got = 0;
    return stream->Read(buffer, count, &got) >= 0 && got == count;
}

bool WriteStream(IStream* stream, const void* buffer, uint32_t count) {
    uint32_t written = 0;
    return stream->Write(buffer, count, &written) >= 0 && written == count;
}

// --- creation ----------------------------------------------------------------------------------------------

static void SetDefaultPalette(GpBitmap* bitmap) {
    // Black and white for 1 bit; a grey ramp for the others.
    const int count = bitmap->FPixelFormat == PixelFormat1bppIndexed   ? 2
                      : bitmap->FPixelFormat == PixelFormat4bppIndexed ? 16
                                                                       : 256;
    bitmap->FPalette.resize(size_t(count));
    for (int i = 0; i < count; ++i) {
        // Spreads the entries evenly from black to white: two entries give 0 and 255, sixteen go
        // in steps of 17, and with 256 the grey equals the index.
        const uint32_t v = uint32_t(i * 255 / (count - 1));
        bitmap->FPalette[size_t(i)] = 0xff000000 | (v << 16) | (v << 8) | v;
    }
}

// Makes a bitmap over zeroed memory of its own, which reads as transparent black in the formats
// with alpha. Null stands for bad arguments as well as for lack of memory, so a caller that must
// tell them apart checks the arguments first, as GdipCreateBitmapFromScan0 does.
GpBitmap* NewOwnedBitmap(INT width, INT height, zf::PixelFormat format) {
    if (width <= 0 || height <= 0 || !IsKnownFormat(format)) return nullptr;
    // The same sum as RowStride, but kept in 64 bits so that a row too long for INT is noticed
    // below and not cut short by the cast.
    const int64_t stride = (int64_t(width) * GetPixelFormatSize(format) + 31) / 32 * 4;
    const int64_t bytes = stride * height;
    if (stride > INT32_MAX || bytes > (int64_t(1) << 32)) return nullptr;
    auto* bitmap = new (std::nothrow) GpBitmap;
    if (!bitmap) return nullptr;
    try {
        // The vector reports lack of memory by throwing; here that becomes a null result, with the
        // half-made bitmap freed.
        bitmap->FOwnPixels.assign(size_t(bytes), 0);
    } catch (const std::bad_alloc&) {
        delete bitmap;
        return nullptr;
    }
    bitmap->FWidth = width;
    bitmap->FHeight = height;
    bitmap->FPixelFormat = format;
    bitmap->FStride = INT(stride);
    // This points into FOwnPixels, so that vector must not be resized while the bitmap lives.
    bitmap->FScan0 = bitmap->FOwnPixels.data();
    bitmap->FRawFormat = ImageFormatMemoryBMP;
    if (format & PixelFormatIndexed) SetDefaultPalette(bitmap);
    return bitmap;
}

GpStatus GdipCreateBitmapFromScan0(INT width, INT height, INT stride, zf::PixelFormat format, BYTE* scan0,
                                   GpBitmap** bitmap) {
    if (!bitmap) return InvalidParameter;
    *bitmap = nullptr;
    if (width <= 0 || height <= 0 || !IsKnownFormat(format)) return InvalidParameter;
    // Without memory from the caller the stride argument is ignored and the bitmap gets its own
    // rows. The arguments were checked above, so a null result can only mean that the size limit
    // or the memory was exceeded.
    if (!scan0) {
        *bitmap = NewOwnedBitmap(width, height, format);
        return *bitmap ? Ok : OutOfMemory;
    }
    // Foreign pixels: the rows must be 4-byte aligned and hold a whole row; the memory stays the caller's.
    if (stride == 0 || stride % 4 != 0 || std::abs(int64_t(stride)) < RowStride(width, format))
        return InvalidParameter;
    auto* b = new GpBitmap;
    b->FWidth = width;
    b->FHeight = height;
    b->FPixelFormat = format;
    // A negative stride is kept as given; scan0 is then the first row and the later ones lie
    // before it in memory.
    b->FStride = stride;
    b->FScan0 = scan0;
    b->FRawFormat = ImageFormatMemoryBMP;
    if (format & PixelFormatIndexed) SetDefaultPalette(b);
    *bitmap = b;
    return Ok;
}

GpStatus GdipDisposeImage(GpImage* image) {
    if (!image) return InvalidParameter;
    // The object is deleted as a GpBitmap, so the handle must have been created as one.
    delete static_cast<GpBitmap*>(image);
    return Ok;
}

// --- properties --------------------------------------------------------------------------------------------

GpStatus GdipGetImageWidth(GpImage* image, UINT* width) {
    if (!image || !width) return InvalidParameter;
    *width = UINT(image->FWidth);
    return Ok;
}

GpStatus GdipGetImageHeight(GpImage* image, UINT* height) {
    if (!image || !height) return InvalidParameter;
    *height = UINT(image->FHeight);
    return Ok;
}

GpStatus GdipGetImageHorizontalResolution(GpImage* image, REAL* resolution) {
    if (!image || !resolution) return InvalidParameter;
    *resolution = image->FDpiX;
    return Ok;
}

GpStatus GdipGetImageVerticalResolution(GpImage* image, REAL* resolution) {
    if (!image || !resolution) return InvalidParameter;
    *resolution = image->FDpiY;
    return Ok;
}

GpStatus GdipGetImagePixelFormat(GpImage* image, zf::PixelFormat* format) {
    if (!image || !format) return InvalidParameter;
    *format = image->FPixelFormat;
    return Ok;
}

GpStatus GdipBitmapSetResolution(GpBitmap* bitmap, REAL xdpi, REAL ydpi) {
    // Written as a negated comparison so that NaN, which compares false with everything, is
    // refused along with zero and negative values.
    if (!bitmap || !(xdpi > 0) || !(ydpi > 0)) return InvalidParameter;
    bitmap->FDpiX = xdpi;
    bitmap->FDpiY = ydpi;
    return Ok;
}

// --- locking -----------------------------------------------------------------------------------------------

static bool CanLockAs(zf::PixelFormat imageFormat, zf::PixelFormat lockFormat, UINT flags) {
    // No conversion is needed here, so even an indexed image can be locked for writing in its own
    // format.
    if (lockFormat == imageFormat) return true;
    if (!IsWritableFormat(lockFormat)) return false; // no conversion into indexed pixels
    // Writing converted pixels back into an indexed image would need a colour search GDI+ does not do here.
    return !((flags & ImageLockModeWrite) && (imageFormat & PixelFormatIndexed));
}

// Gives the caller access to a rectangle in one of three ways: straight into the image's rows,
// through a buffer the caller supplies, or through FLockBuffer. The last two are filled from the
// image for a read lock, and GdipBitmapUnlockBits copies them back for a write lock.
GpStatus GdipBitmapLockBits(GpBitmap* bitmap, const GpRect* rect, UINT flags, zf::PixelFormat format,
                            BitmapData* data) {
    if (!bitmap || !data) return InvalidParameter;
    // At least one of read and write must be asked for, and no bit above the lowest three may be
    // set.
    if (!(flags & (ImageLockModeRead | ImageLockModeWrite)) || (flags & ~7u)) return InvalidParameter;
    GpRect r = rect ? *rect : GpRect{0, 0, bitmap->FWidth, bitmap->FHeight};
    // The position is compared with the room left rather than adding X and Width, which could
    // overflow for large values.
    if (r.X < 0 || r.Y < 0 || r.Width <= 0 || r.Height <= 0 || r.X > bitmap->FWidth - r.Width ||
        r.Y > bitmap->FHeight - r.Height)
        return InvalidParameter;
    if (!IsKnownFormat(format) || !IsReadableFormat(bitmap->FPixelFormat)) return InvalidParameter;
    // The bitmap remembers a single rectangle, format and buffer, so a second lock would overwrite
    // what the first needs for its unlock.
    if (bitmap->FLocked) return WrongState;
    if (!CanLockAs(bitmap->FPixelFormat, format, flags)) return InvalidParameter;

    const UINT bpp = GetPixelFormatSize(bitmap->FPixelFormat);
    // The first pixel of the rectangle in the image; sub-byte formats lock from a byte boundary only.
    if (bpp < 8 && (int64_t(r.X) * bpp) % 8 != 0) return InvalidParameter;
    // Steps by whole rows, then by the bytes of the pixels to the left: X = 3 at 24 bits adds 9
    // bytes, X = 16 at 1 bit adds 2.
    BYTE* origin = bitmap->FScan0 + ptrdiff_t(r.Y) * bitmap->FStride + ptrdiff_t(int64_t(r.X) * bpp / 8);

    const bool user = flags & ImageLockModeUserInputBuf;
    if (user) {
        // The caller's rows must hold a full row in the lock format, not the image's; a negative
        // stride is judged by its size.
        if (!data->Scan0 || std::abs(int64_t(data->Stride)) < RowStride(r.Width, format))
            return InvalidParameter;
    } else if (format == bitmap->FPixelFormat) {
        // Same format: the caller works on the image's own rows.
        data->Scan0 = origin;
        data->Stride = bitmap->FStride;
    } else {
        const INT stride = RowStride(r.Width, format);
        try {
            // The buffer is zeroed, so a write-only lock shows zeros and not the image. Pixels the
            // caller leaves alone are written back as those zeros.
            bitmap->FLockBuffer.assign(size_t(stride) * size_t(r.Height), 0);
        } catch (const std::bad_alloc&) {
            return OutOfMemory;
        }
        data->Scan0 = bitmap->FLockBuffer.data();
        data->Stride = stride;
    }
    data->Width = UINT(r.Width);
    data->Height = UINT(r.Height);
    data->PixelFormat = format;
    data->Reserved = 0;
    // A direct lock has its pixels in place already, and a write-only lock brings nothing in.
    if ((flags & ImageLockModeRead) && data->Scan0 != origin)
        ConvertPixels(bitmap->FPixelFormat, bitmap->FPalette, origin, bitmap->FStride, format,
                      static_cast<BYTE*>(data->Scan0), data->Stride, r.Width, r.Height);
    // Recorded last, so that each failure above leaves the bitmap unlocked.
    bitmap->FLocked = true;
    bitmap->FLockRect = r;
    bitmap->FLockFlags = flags;
    bitmap->FLockFormat = format;
    return Ok;
}

GpStatus GdipBitmapUnlockBits(GpBitmap* bitmap, BitmapData* data) {
    if (!bitmap || !data) return InvalidParameter;
    if (!bitmap->FLocked) return WrongState;
    // Rectangle, flags and format come from the lock, but Scan0 and Stride from the caller's data,
    // which must therefore be the structure the lock filled in.
    const GpRect& r = bitmap->FLockRect;
    const UINT bpp = GetPixelFormatSize(bitmap->FPixelFormat);
    BYTE* origin = bitmap->FScan0 + ptrdiff_t(r.Y) * bitmap->FStride + ptrdiff_t(int64_t(r.X) * bpp / 8);
    // Only a write lock copies back, and a direct one has changed the image already.
    if ((bitmap->FLockFlags & ImageLockModeWrite) && data->Scan0 && data->Scan0 != origin)
        ConvertPixels(bitmap->FLockFormat, bitmap->FPalette, static_cast<const BYTE*>(data->Scan0),
                      data->Stride, bitmap->FPixelFormat, origin, bitmap->FStride, r.Width, r.Height);
    bitmap->FLocked = false;
    bitmap->FLockBuffer.clear();
    // Clearing alone would keep the memory reserved. A pointer the caller still holds into the
    // buffer is dead from here on.
    bitmap->FLockBuffer.shrink_to_fit();
    return Ok;
}

} // namespace zf
