// PNG through libpng: palette pictures stay indexed, others become 24-bit RGB or 32-bit straight ARGB; the
// writer stores straight alpha, so premultiplied pixels are divided by their alpha once on the way out.

#include "platform/gdiplus/gdiplus_objects.h"
#include "platform/gdiplus/png_chunks.h"

#include <png.h>

#include <cmath>
#include <csetjmp>
#include <memory>

namespace zf {

namespace {

// Bytes for libpng come from the IStream registered as its io pointer. When ReadStream reports
// failure, png_error passes control to Fail and so back to the setjmp in ReadPng; libpng does not
// carry on with a partly filled buffer.
void ReadData(png_structp png, png_bytep data, size_t length) {
    if (!ReadStream(static_cast<IStream*>(png_get_io_ptr(png)), data, uint32_t(length)))
        png_error(png, "short read");
}

void WriteData(png_structp png, png_bytep data, size_t length) {
    if (!WriteStream(static_cast<IStream*>(png_get_io_ptr(png)), data, uint32_t(length)))
        png_error(png, "write failed");
}

// An empty flush is still needed: given null, libpng would use its default, which treats the io
// pointer as a stdio FILE, and here it is an IStream.
void FlushData(png_structp) {}
void Quiet(png_structp, png_const_charp) {}
// libpng requires an error handler that does not return, so this jumps to the setjmp in ReadPng or
// WritePng, which then sees 1 and returns false.
[[noreturn]] void Fail(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

// Lives in DecodePng's frame, outside the function that longjmp re-enters, so a jump leaves the
// members intact and they are still destroyed when DecodePng returns.
struct PngReadState {
    png_structp FPng = nullptr;
    png_infop FInfo = nullptr;
    std::unique_ptr<GpBitmap> FBitmap;
    // Row addresses inside FBitmap's pixels, so they hold only while that bitmap lives.
    std::vector<png_bytep> FRows;
    std::vector<ARGB> FPalette;
};

// Everything libpng may leave by longjmp happens here; the objects with destructors live in state.
bool ReadPng(PngReadState& state) {
    png_structp png = state.FPng;
    png_infop info = state.FInfo;
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_user_limits(png, 0x7fffff, 0x7fffff);
    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    int depth = 0, colourType = 0, interlace = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &colourType, &interlace, nullptr, nullptr);
    if (!IsDecodableSize(width, height)) return false;

    zf::PixelFormat format;
    std::vector<ARGB>& palette = state.FPalette;
    if (colourType == PNG_COLOR_TYPE_PALETTE) {
        format = PixelFormat8bppIndexed;
        // Indices of 1, 2 or 4 bits are spread to one byte each, so every palette depth fits the
        // 8-bit indexed format.
        if (depth < 8) png_set_packing(png);
        png_colorp entries = nullptr;
        int count = 0;
        png_get_PLTE(png, info, &entries, &count);
        png_bytep alphas = nullptr;
        int alphaCount = 0;
        if (png_get_valid(png, info, PNG_INFO_tRNS)) png_get_tRNS(png, info, &alphas, &alphaCount, nullptr);
        palette.assign(256, 0xff000000); // indices beyond the table read black
        // tRNS may list fewer alphas than PLTE has colours; the rest are opaque. With alphaCount
        // 2, entry 1 takes alphas[1] and entry 2 gets 255.
        for (int i = 0; i < count && i < 256; ++i) {
            const uint32_t a = i < alphaCount ? alphas[i] : 255;
            palette[size_t(i)] = (a << 24) | (uint32_t(entries[i].red) << 16) |
                                 (uint32_t(entries[i].green) << 8) | entries[i].blue;
        }
    } else {
        // A tRNS colour key counts as alpha too, because the transform below turns it into a real
        // alpha channel; the bitmap format has to agree with the row size libpng will deliver.
        const bool alpha = (colourType & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
        format = alpha ? PixelFormat32bppARGB : PixelFormat24bppRGB;
        if (depth == 16) png_set_strip_16(png);
        if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA) {
            if (depth < 8) png_set_expand_gray_1_2_4_to_8(png);
            png_set_gray_to_rgb(png);
        }
        if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
        png_set_bgr(png);
    }
    // Asked for before png_read_update_info, which fixes the row layout from the transforms chosen
    // so far; png_read_image then merges the passes of an interlaced file into full rows.
    png_set_interlace_handling(png);
    png_read_update_info(png, info);

    state.FBitmap.reset(NewOwnedBitmap(INT(width), INT(height), format));
    if (!state.FBitmap) return false;
    if (!palette.empty()) state.FBitmap->FPalette = palette;
    state.FRows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        state.FRows[y] = state.FBitmap->FScan0 + ptrdiff_t(y) * state.FBitmap->FStride;
    png_read_image(png, state.FRows.data());
    png_read_end(png, nullptr);

    png_uint_32 xppu = 0, yppu = 0;
    int unit = 0;
    // pHYs counts pixels per metre, so 3780 becomes 3780 * 0.0254 = 96.012 dpi. An unknown unit or
    // a zero leaves the resolution the bitmap was created with.
    if (png_get_pHYs(png, info, &xppu, &yppu, &unit) && unit == PNG_RESOLUTION_METER && xppu && yppu) {
        state.FBitmap->FDpiX = REAL(xppu * 0.0254);
        state.FBitmap->FDpiY = REAL(yppu * 0.0254);
    }
    return true;
}

struct PngWriteState {
    png_structp FPng = nullptr;
    png_infop FInfo = nullptr;
    std::vector<BYTE> FRow;
    std::vector<ARGB> FLine;
    std::vector<png_color> FPalette;
    std::vector<png_byte> FAlphas;
};

// Indexed rows are written as they lie in memory; other formats are converted a row at a time
// through ReadArgbRow.
bool WritePng(PngWriteState& state, GpImage* image) {
    png_structp png = state.FPng;
    png_infop info = state.FInfo;
    if (setjmp(png_jmpbuf(png))) return false;
    const zf::PixelFormat format = image->FPixelFormat;
    const INT width = image->FWidth, height = image->FHeight;
    const bool indexed = format & PixelFormatIndexed;
    const bool alpha = format & PixelFormatAlpha;
    if (indexed) {
        const int depth = int(GetPixelFormatSize(format));
        png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), depth, PNG_COLOR_TYPE_PALETTE,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        // PLTE may not hold more colours than the depth can index: a 4-bit picture writes at most
        // 16, even if its palette is longer.
        const size_t count = std::min<size_t>(image->FPalette.size(), size_t(1) << depth);
        size_t lastTranslucent = 0;
        for (size_t i = 0; i < count; ++i) {
            const ARGB c = image->FPalette[i];
            state.FPalette.push_back({png_byte(c >> 16), png_byte(c >> 8), png_byte(c)});
            state.FAlphas.push_back(png_byte(c >> 24));
            // Entries missing from tRNS are opaque by the standard, so the list ends at the last
            // one that is not. Alphas 255, 0, 255, 255 give 2 and write 255, 0; a fully opaque
            // palette writes no tRNS.
            if ((c >> 24) != 255) lastTranslucent = i + 1;
        }
        // An indexed PNG needs at least one colour in PLTE.
        if (state.FPalette.empty()) state.FPalette.push_back({0, 0, 0});
        png_set_PLTE(png, info, state.FPalette.data(), int(state.FPalette.size()));
        if (lastTranslucent) png_set_tRNS(png, info, state.FAlphas.data(), int(lastTranslucent), nullptr);
    } else {
        png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8,
                     alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    }
    // 96 dpi is stored as lround(96 / 0.0254) = 3780 pixels per metre, the whole number PNG
    // requires, so it reads back as 96.012.
    png_set_pHYs(png, info, png_uint_32(std::lround(image->FDpiX / 0.0254)),
                 png_uint_32(std::lround(image->FDpiY / 0.0254)), PNG_RESOLUTION_METER);
    png_write_info(png, info);
    state.FLine.resize(size_t(width));
    state.FRow.resize(size_t(width) * 4);
    for (INT y = 0; y < height; ++y) {
        const BYTE* source = image->FScan0 + ptrdiff_t(y) * image->FStride;
        if (indexed) {
            png_write_row(png, const_cast<png_bytep>(source));
            continue;
        }
        // Straight ARGB words (premultiplied pixels are divided by alpha here, once) to R, G, B[, A] bytes.
        ReadArgbRow(format, image->FPalette, source, width, state.FLine.data());
        BYTE* out = state.FRow.data();
        for (INT x = 0; x < width; ++x) {
            const ARGB c = state.FLine[size_t(x)];
            *out++ = BYTE(c >> 16);
            *out++ = BYTE(c >> 8);
            *out++ = BYTE(c);
            if (alpha) *out++ = BYTE(c >> 24);
        }
        png_write_row(png, state.FRow.data());
    }
    png_write_end(png, info);
    return true;
}

} // namespace

GpStatus DecodePng(IStream* stream, GpBitmap** bitmap) {
    PngReadState state;
    state.FPng = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, Quiet);
    if (!state.FPng) return OutOfMemory;
    state.FInfo = png_create_info_struct(state.FPng);
    if (!state.FInfo) {
        png_destroy_read_struct(&state.FPng, nullptr, nullptr);
        return OutOfMemory;
    }
    png_set_read_fn(state.FPng, stream, ReadData);
    SkipUnusedPngChunks(state.FPng);
    const bool ok = ReadPng(state);
    // Runs on success and failure alike. The pixels belong to state.FBitmap, not to libpng, so
    // they survive this call.
    png_destroy_read_struct(&state.FPng, &state.FInfo, nullptr);
    if (!ok || !state.FBitmap) return OutOfMemory;
    *bitmap = state.FBitmap.release();
    return Ok;
}

GpStatus EncodePng(GpImage* image, IStream* stream, const EncoderParameters* /*params*/) {
    PngWriteState state;
    state.FPng = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, Quiet);
    if (!state.FPng) return OutOfMemory;
    state.FInfo = png_create_info_struct(state.FPng);
    if (!state.FInfo) {
        png_destroy_write_struct(&state.FPng, nullptr);
        return OutOfMemory;
    }
    png_set_write_fn(state.FPng, stream, WriteData, FlushData);
    const bool ok = WritePng(state, image);
    png_destroy_write_struct(&state.FPng, &state.FInfo);
    return ok ? Ok : Win32Error;
}

} // namespace zf
