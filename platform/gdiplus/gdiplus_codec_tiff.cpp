// TIFF through libtiff over the stream (TIFFClientOpen): the first page. 8-bit RGB and RGBA strips are read
// as they are (24-bit RGB, straight or premultiplied ARGB as the extra sample says); every other kind goes
// through libtiff's RGBA reader. The writer stores LZW-compressed 8-bit RGB, or RGBA with unassociated alpha
// (premultiplied pixels are divided by their alpha once).

#include "platform/gdiplus/gdiplus_objects.h"

#include <tiffio.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace zf {

namespace {

// The stream and where the TIFF starts in it: TIFF offsets count from there.
struct Handle {
    IStream* FStream;
    uint64_t FBase;
};

// A short read returns the count obtained, leaving libtiff to judge it; only a failed call or a
// size outside 0 to INT32_MAX gives -1.
tmsize_t ReadProc(thandle_t h, void* buffer, tmsize_t size) {
    auto* handle = static_cast<Handle*>(h);
    uint32_t got = 0;
    if (size < 0 || size > INT32_MAX || handle->FStream->Read(buffer, uint32_t(size), &got) < 0) return -1;
    return tmsize_t(got);
}

tmsize_t WriteProc(thandle_t h, void* buffer, tmsize_t size) {
    auto* handle = static_cast<Handle*>(h);
    if (size < 0 || size > INT32_MAX || !WriteStream(handle->FStream, buffer, uint32_t(size))) return -1;
    return size;
}

// Translates between the TIFF's own offsets and stream positions. With FBase 100, SEEK_SET to 8
// moves the stream to 108 and returns 8; the other origins need no shift on the way in, only on
// the way out. Landing before FBase is an error.
toff_t SeekProc(thandle_t h, toff_t offset, int whence) {
    auto* handle = static_cast<Handle*>(h);
    uint64_t position = 0;
    const int64_t target = whence == SEEK_SET ? int64_t(handle->FBase + offset) : int64_t(offset);
    if (handle->FStream->Seek(target, whence, &position) < 0 || position < handle->FBase) return toff_t(-1);
    return position - handle->FBase;
}

// The stream belongs to the caller, so closing the TIFF leaves it open.
int CloseProc(thandle_t) {
    return 0;
}

// Counts from FBase like the offsets: a 1000-byte stream with the TIFF at 100 gives 900.
toff_t SizeProc(thandle_t h) {
    auto* handle = static_cast<Handle*>(h);
    uint64_t size = 0;
    if (handle->FStream->Size(&size) < 0 || size < handle->FBase) return 0;
    return size - handle->FBase;
}

// Returning 0 tells libtiff the data cannot be mapped, so it reads through ReadProc.
int NoMap(thandle_t, void**, toff_t*) {
    return 0;
}
void NoUnmap(thandle_t, void*, toff_t) {}

// Returning 1 marks the message as handled, which keeps libtiff from passing it on to its global
// handlers.
int Quiet(TIFF*, void*, const char*, const char*, va_list) {
    return 1;
}

struct TiffCloser {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};

// libtiff keeps the address of handle and uses it until TIFFClose, so the Handle must outlive the
// returned pointer; both callers declare it first. Null comes back when the TIFF cannot be opened.
std::unique_ptr<TIFF, TiffCloser> Open(Handle& handle, const char* mode) {
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(options, Quiet, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, Quiet, nullptr);
    // Caps a single libtiff allocation at 1 GiB, whatever sizes the file's tags claim.
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, tmsize_t(1) << 30);
    TIFF* tiff = TIFFClientOpenExt("stream", mode, &handle, ReadProc, WriteProc, SeekProc, CloseProc,
                                   SizeProc, NoMap, NoUnmap, options);
    TIFFOpenOptionsFree(options);
    return std::unique_ptr<TIFF, TiffCloser>(tiff);
}

REAL Resolution(TIFF* tiff, ttag_t tag, uint16_t unit) {
    float value = 0;
    // A missing, zero, negative, NaN or infinite value falls back to 96; writing !(value > 0) is
    // what catches NaN. 40 per centimetre becomes 40 * 2.54 = 101.6 dpi, and a value in any other
    // unit is returned unchanged.
    if (!TIFFGetField(tiff, tag, &value) || !(value > 0) || !std::isfinite(value)) return 96;
    return unit == RESUNIT_CENTIMETER ? REAL(value * 2.54) : value;
}

// 8-bit RGB or RGBA in one plane of strips: rows straight into the bitmap.
GpStatus ReadRgbStrips(TIFF* tiff, uint32_t w, uint32_t h, uint16_t samples, bool associated,
                       GpBitmap** bitmap) {
    // Alpha is copied unchanged, so the format has to say whether the colours are already
    // multiplied by it. samples is 3 or 4, as DecodeTiff checks.
    const zf::PixelFormat format = samples == 3 ? PixelFormat24bppRGB
                                   : associated ? PixelFormat32bppPARGB
                                                : PixelFormat32bppARGB;
    std::unique_ptr<GpBitmap> result(NewOwnedBitmap(INT(w), INT(h), format));
    if (!result) return OutOfMemory;
    const tmsize_t lineSize = TIFFScanlineSize(tiff);
    // The loop below reads w * samples bytes from line, so with a shorter scanline it would run
    // past the end.
    if (lineSize < tmsize_t(w) * samples) return OutOfMemory;
    std::vector<BYTE> line(static_cast<size_t>(lineSize));
    for (uint32_t y = 0; y < h; ++y) {
        if (TIFFReadScanline(tiff, line.data(), y, 0) < 0) return OutOfMemory;
        BYTE* out = result->FScan0 + ptrdiff_t(y) * result->FStride;
        for (uint32_t x = 0; x < w; ++x) {
            const BYTE* p = line.data() + size_t(x) * samples;
            out[samples * x] = p[2];
            out[samples * x + 1] = p[1];
            out[samples * x + 2] = p[0];
            if (samples == 4) out[4 * x + 3] = p[3];
        }
    }
    *bitmap = result.release();
    return Ok;
}

GpStatus ReadThroughRgba(TIFF* tiff, uint32_t w, uint32_t h, bool alpha, GpBitmap** bitmap) {
    char message[1024];
    if (!TIFFRGBAImageOK(tiff, message)) return OutOfMemory;
    std::vector<uint32_t> raster;
    try {
        raster.resize(size_t(w) * h);
    } catch (const std::bad_alloc&) {
        return OutOfMemory;
    }
    // TOPLEFT makes the first raster row the top one, as the copy loop expects, and the final 1
    // makes libtiff stop at the first error.
    if (!TIFFReadRGBAImageOriented(tiff, w, h, raster.data(), ORIENTATION_TOPLEFT, 1)) return OutOfMemory;
    // libtiff hands out premultiplied A, B, G, R words (R in the low byte).
    std::unique_ptr<GpBitmap> result(
        NewOwnedBitmap(INT(w), INT(h), alpha ? PixelFormat32bppPARGB : PixelFormat24bppRGB));
    if (!result) return OutOfMemory;
    for (uint32_t y = 0; y < h; ++y) {
        BYTE* out = result->FScan0 + ptrdiff_t(y) * result->FStride;
        for (uint32_t x = 0; x < w; ++x) {
            const uint32_t p = raster[size_t(y) * w + x];
            if (alpha) {
                // Swaps red and blue and leaves alpha and green: 0x80332211 becomes 0x80112233.
                reinterpret_cast<uint32_t*>(out)[x] =
                    (p & 0xff00ff00) | ((p & 0xff) << 16) | ((p >> 16) & 0xff);
            } else {
                out[3 * x] = BYTE(p >> 16);
                out[3 * x + 1] = BYTE(p >> 8);
                out[3 * x + 2] = BYTE(p);
            }
        }
    }
    *bitmap = result.release();
    return Ok;
}

} // namespace

GpStatus DecodeTiff(IStream* stream, GpBitmap** bitmap) {
    Handle handle{stream, 0};
    stream->Seek(0, 1, &handle.FBase);
    auto tiff = Open(handle, "rm");
    if (!tiff) return OutOfMemory;
    uint32_t w = 0, h = 0;
    uint16_t samples = 1, bits = 1, photometric = 0, planar = PLANARCONFIG_CONTIG, unit = RESUNIT_INCH;
    uint16_t extraCount = 0;
    // Set by libtiff to an array it owns, so it is not freed here and must not be used after the
    // TIFF closes.
    uint16_t* extra = nullptr;
    TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &h);
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_RESOLUTIONUNIT, &unit);
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_EXTRASAMPLES, &extraCount, &extra);
    const bool hasPhotometric = TIFFGetField(tiff.get(), TIFFTAG_PHOTOMETRIC, &photometric);
    if (!IsDecodableSize(w, h)) return OutOfMemory;

    GpStatus status;
    // Only this layout is read row by row: TIFFReadScanline cannot read tiles, and separate planes
    // would need a pass for each sample. A fourth sample must be declared as an extra one, which
    // also makes extra[0] valid below.
    const bool rgb = hasPhotometric && photometric == PHOTOMETRIC_RGB && bits == 8 &&
                     planar == PLANARCONFIG_CONTIG && !TIFFIsTiled(tiff.get()) &&
                     (samples == 3 || (samples == 4 && extraCount == 1));
    if (rgb) {
        status = ReadRgbStrips(tiff.get(), w, h, samples, samples == 4 && extra[0] == EXTRASAMPLE_ASSOCALPHA,
                               bitmap);
    } else {
        status = ReadThroughRgba(tiff.get(), w, h, extraCount > 0, bitmap);
    }
    // *bitmap may be used only after this test, as both readers set it just on success.
    if (status != Ok) return status;
    (*bitmap)->FDpiX = Resolution(tiff.get(), TIFFTAG_XRESOLUTION, unit);
    (*bitmap)->FDpiY = Resolution(tiff.get(), TIFFTAG_YRESOLUTION, unit);
    return Ok;
}

GpStatus EncodeTiff(GpImage* image, IStream* stream, const EncoderParameters* /*params*/) {
    Handle handle{stream, 0};
    stream->Seek(0, 1, &handle.FBase);
    auto tiff = Open(handle, "w");
    if (!tiff) return Win32Error;
    TIFF* t = tiff.get();
    // An indexed picture is expanded to full colours, so one palette entry that is not opaque
    // turns the whole file to RGBA, even if no pixel uses it.
    const bool alpha =
        image->FPixelFormat & PixelFormatAlpha || ((image->FPixelFormat & PixelFormatIndexed) &&
                                                   std::any_of(image->FPalette.begin(), image->FPalette.end(),
                                                               [](ARGB c) { return (c >> 24) != 255; }));
    const uint16_t samples = alpha ? 4 : 3;
    const INT w = image->FWidth, h = image->FHeight;
    // TIFFSetField is variadic and cannot convert its arguments, so each must be passed in the
    // type libtiff expects for its tag.
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(w));
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(h));
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, samples);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_RGB));
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG));
    TIFFSetField(t, TIFFTAG_COMPRESSION, uint16_t(COMPRESSION_LZW));
    if (alpha) {
        const uint16_t kind = EXTRASAMPLE_UNASSALPHA;
        // libtiff checks this count against SAMPLESPERPIXEL, so that tag must be set first.
        TIFFSetField(t, TIFFTAG_EXTRASAMPLES, uint16_t(1), &kind);
    }
    // The default strip size is worked out from the scanline size, so width, depth, samples and
    // plane layout must already be set.
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(t, 0));
    TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, uint16_t(RESUNIT_INCH));
    TIFFSetField(t, TIFFTAG_XRESOLUTION, double(image->FDpiX));
    TIFFSetField(t, TIFFTAG_YRESOLUTION, double(image->FDpiY));
    std::vector<ARGB> line(static_cast<size_t>(w));
    std::vector<BYTE> row(size_t(w) * samples);
    for (INT y = 0; y < h; ++y) {
        ReadArgbRow(image->FPixelFormat, image->FPalette, image->FScan0 + ptrdiff_t(y) * image->FStride, w,
                    line.data());
        BYTE* out = row.data();
        for (INT x = 0; x < w; ++x) {
            const ARGB c = line[size_t(x)];
            *out++ = BYTE(c >> 16);
            *out++ = BYTE(c >> 8);
            *out++ = BYTE(c);
            if (alpha) *out++ = BYTE(c >> 24);
        }
        if (TIFFWriteScanline(t, row.data(), uint32_t(y), 0) < 0) return Win32Error;
    }
    // TIFFClose returns nothing, so writing the directory here is what lets a failure be reported.
    if (!TIFFWriteDirectory(t)) return Win32Error;
    tiff.reset(); // TIFFClose writes what is left
    return Ok;
}

} // namespace zf
