// Whole-image transforms: quarter turns and flips, and thumbnails.

#include "platform/gdiplus/gdiplus_objects.h"

#include <cstring>
#include <memory>

namespace zf {

// --- rotate and flip ---------------------------------------------------------------------------------------

// Pixel index of the row, unpacked from sub-byte formats.
static uint32_t IndexAt(const BYTE* row, INT x, UINT bpp) {
    if (bpp == 1) return (row[x / 8] >> (7 - x % 8)) & 1;
    return (row[x / 2] >> (x % 2 ? 0 : 4)) & 0x0f;
}

static void SetIndexAt(BYTE* row, INT x, UINT bpp, uint32_t v) {
    if (bpp == 1) {
        const BYTE bit = BYTE(0x80 >> (x % 8));
        row[x / 8] = BYTE(v ? row[x / 8] | bit : row[x / 8] & ~bit);
    } else {
        const int shift = x % 2 ? 0 : 4;
        row[x / 2] = BYTE((row[x / 2] & ~(0x0f << shift)) | ((v & 0x0f) << shift));
    }
}

GpStatus GdipImageRotateFlip(GpImage* image, RotateFlipType rfType) {
    if (!image || rfType < RotateNoneFlipNone || rfType > Rotate270FlipX) return InvalidParameter;
    if (image->FLocked) return WrongState;
    if (rfType == RotateNoneFlipNone) return Ok;
    const int turns = rfType & 3;  // clockwise quarter turns, done first
    const bool flipX = rfType & 4; // then a mirror left to right
    const INT w = image->FWidth, h = image->FHeight;
    const INT dw = turns % 2 ? h : w, dh = turns % 2 ? w : h;
    std::unique_ptr<GpBitmap> turned(NewOwnedBitmap(dw, dh, image->FPixelFormat));
    if (!turned) return OutOfMemory;
    const UINT bpp = GetPixelFormatSize(image->FPixelFormat);
    const size_t bytes = bpp / 8;
    for (INT y = 0; y < dh; ++y) {
        BYTE* out = turned->FScan0 + ptrdiff_t(y) * turned->FStride;
        for (INT x = 0; x < dw; ++x) {
            const INT rx = flipX ? dw - 1 - x : x; // position before the mirror
            INT sx, sy;
            switch (turns) {
            case 0:
                sx = rx;
                sy = y;
                break;
            case 1:
                sx = y;
                sy = h - 1 - rx;
                break;
            case 2:
                sx = w - 1 - rx;
                sy = h - 1 - y;
                break;
            default:
                sx = w - 1 - y;
                sy = rx;
                break;
            }
            const BYTE* in = image->FScan0 + ptrdiff_t(sy) * image->FStride;
            if (bytes)
                std::memcpy(out + x * bytes, in + sx * bytes, bytes);
            else
                SetIndexAt(out, x, bpp, IndexAt(in, sx, bpp));
        }
    }
    // The image takes the turned pixels as its own memory (also when it was over foreign pixels before).
    image->FOwnPixels = std::move(turned->FOwnPixels);
    image->FScan0 = image->FOwnPixels.data();
    image->FStride = turned->FStride;
    image->FWidth = dw;
    image->FHeight = dh;
    if (turns % 2) std::swap(image->FDpiX, image->FDpiY);
    return Ok;
}

// --- thumbnails --------------------------------------------------------------------------------------------

GpStatus GdipGetImageThumbnail(GpImage* image, UINT thumbWidth, UINT thumbHeight, GpImage** thumbImage,
                               void* /*callback*/, void* /*callbackData*/) {
    if (!image || !thumbImage) return InvalidParameter;
    if (image->FLocked) return WrongState;
    // GDI+'s default thumbnail size; the picture is stretched to the size asked for.
    if (thumbWidth == 0 && thumbHeight == 0) thumbWidth = thumbHeight = 120;
    if (thumbWidth == 0 || thumbHeight == 0 || thumbWidth > 0x7fff || thumbHeight > 0x7fff)
        return InvalidParameter;
    cairo_surface_t* source = CreateImageSurface(image);
    if (!source) return OutOfMemory;
    GpBitmap* thumb = NewOwnedBitmap(INT(thumbWidth), INT(thumbHeight), PixelFormat32bppPARGB);
    if (!thumb) {
        cairo_surface_destroy(source);
        return OutOfMemory;
    }
    cairo_surface_t* target = cairo_image_surface_create_for_data(
        thumb->FScan0, CAIRO_FORMAT_ARGB32, thumb->FWidth, thumb->FHeight, thumb->FStride);
    cairo_t* cr = cairo_create(target);
    cairo_scale(cr, double(thumbWidth) / image->FWidth, double(thumbHeight) / image->FHeight);
    cairo_set_source_surface(cr, source, 0, 0);
    cairo_pattern_t* pattern = cairo_get_source(cr);
    // GOOD filters by area when shrinking and bilinearly when enlarging; PAD keeps the edges opaque.
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_rectangle(cr, 0, 0, image->FWidth, image->FHeight);
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_flush(target);
    cairo_surface_destroy(target);
    cairo_surface_destroy(source);
    *thumbImage = thumb;
    return Ok;
}

} // namespace zf
