/*
 * Moves pictures between a TStream and libpng's C interface. Loading goes through ReadPNG and
 * DecodePNG into a PNGReadResult, and the bitmap itself is changed only once that has succeeded;
 * saving goes through WritePNG and EncodePNG, one row at a time. In both directions a PNGContext
 * in the outer function carries the stream to the callbacks and the error back. An exception of
 * the stream is parked there, because it must not unwind through libpng's C frames, and RaisePNG
 * throws it again after the libpng structures are freed.
 */
#include "imaging/formats/png_bitmap.h"

#include <csetjmp>
#include <exception>
#include <string>
#include <vector>

#include <png.h>

#include "imaging/bitmap_formats.h"
#include "imaging/formats/format_init.h"
#include "platform/gdiplus/png_chunks.h"
#include "rtl/numbers.h"
#include "vector/core/color.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TvxPNGBitmap)
ZF_IMPLEMENT_CLASS(TvxPNGBitmapGr)

namespace {

// pHYs counts pixels per metre: 2835 * 0.0254 = 72.009, read as 72 dots per inch.
constexpr double MetresPerInch = 0.0254;

// What the libpng callbacks share with the caller. libpng reports a fatal error by jumping back to the
// setjmp of the running read or write (png_jmpbuf); only the library's C frames lie in between.
struct PNGContext {
    TStream* Stream = nullptr;
    std::string Message;
    // Set when the stream itself threw; RaisePNG then prefers it to Message, which holds just the
    // "Read Error" or "Write Error" that followed.
    std::exception_ptr StreamError;
};

// Works because the context is handed over as the error pointer when the png struct is created.
PNGContext* ContextOf(png_structp png) {
    return static_cast<PNGContext*>(png_get_error_ptr(png));
}

// libpng requires that its error handler does not return. The text is copied before the jump,
// since it may lie in a frame that the jump discards.
[[noreturn]] void ErrorFn(png_structp png, png_const_charp message) {
    ContextOf(png)->Message = message ? message : "";
    png_longjmp(png, 1);
}

// Replaces libpng's default handler, which prints to stderr; a warning does not stop the reading
// or writing.
void WarningFn(png_structp, png_const_charp) {}

// libpng expects exactly length bytes, so a short read is an error. When the stream throws, got
// stays 0 and the same error path is taken; png_error is called after the catch block has ended,
// so that the jump does not leave an active handler.
void ReadFn(png_structp png, png_bytep data, size_t length) {
    PNGContext* context = ContextOf(png);
    int64_t got = 0;
    try {
        got = context->Stream->Read(data, int64_t(length));
    } catch (...) {
        context->StreamError = std::current_exception();
    }
    if (got != int64_t(length)) png_error(png, "Read Error");
}

void WriteFn(png_structp png, png_bytep data, size_t length) {
    PNGContext* context = ContextOf(png);
    int64_t written = 0;
    try {
        written = context->Stream->Write(data, int64_t(length));
    } catch (...) {
        context->StreamError = std::current_exception();
    }
    if (written != int64_t(length)) png_error(png, "Write Error");
}

// Has to exist although it does nothing: given a null flush function, libpng may fall back on its
// own, which treats the I/O pointer as a FILE.
void FlushFn(png_structp) {}

[[noreturn]] void RaisePNG(PNGContext& context) {
    if (context.StreamError) std::rethrow_exception(context.StreamError);
    throw Exception("PNG error: " + context.Message);
}

// Lives in the caller of ReadPNG, outside the frames an error jumps over, so its vectors are
// destroyed normally. Rows points into the pixels of Picture.
struct PNGReadResult {
    TvxDecodedPicture Picture;
    std::vector<png_bytep> Rows;
    float XDotsPerInch = 0;
    float YDotsPerInch = 0;
    std::string Profile;
};

// The reading itself; its frame holds nothing that needs destroying, since an error jumps over it.
void DecodePNG(png_structp png, png_infop info, PNGReadResult& result) {
    png_read_info(png, info);
    CheckPictureSize(png_get_image_width(png, info), png_get_image_height(png, info));
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    // Acts only on pictures that have no alpha by now, so each row comes out with 4 bytes a pixel,
    // as the rows of Picture need.
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(png); // bytes B G R A: the little-endian pixel word
    // Has to be requested before png_read_update_info; png_read_image then merges the passes of an
    // interlaced file into full rows.
    png_set_interlace_handling(png);
    png_read_update_info(png, info);

    png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
    result.Picture.AllocateForWriting(width, height);
    result.Rows.resize(height);
    // libpng decodes straight into the picture through these pointers, without a copy.
    for (png_uint_32 y = 0; y < height; ++y) result.Rows[y] = reinterpret_cast<png_bytep>(result.Picture.Row(int(y)));
    png_read_image(png, result.Rows.data());
    // Reads on to the closing chunk, so a file cut off after its last row still fails.
    png_read_end(png, nullptr);

    png_uint_32 resX = 0, resY = 0;
    int unit = 0;
    // Without pHYs, or with its unit unknown, both values stay 0 and LoadFromStream leaves the
    // resolution alone.
    if (png_get_pHYs(png, info, &resX, &resY, &unit) && unit == PNG_RESOLUTION_METER) {
        result.XDotsPerInch = float(Round(resX * MetresPerInch));
        result.YDotsPerInch = float(Round(resY * MetresPerInch));
    }
    png_charp name = nullptr;
    int compression = 0;
    png_bytep profile = nullptr;
    png_uint_32 profileLength = 0;
    // The profile bytes belong to info, which ReadPNG destroys, so they are copied here.
    if (png_get_iCCP(png, info, &name, &compression, &profile, &profileLength) && profile)
        result.Profile.assign(reinterpret_cast<const char*>(profile), profileLength);
}

// Owns png and info and frees them on each way out: the error jump, a C++ exception and success.
void ReadPNG(TStream* Stream, PNGReadResult& result) {
    PNGContext context;
    context.Stream = Stream;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &context, ErrorFn, WarningFn);
    if (!png) throw EOutOfMemory("PNG error: out of memory");
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        throw EOutOfMemory("PNG error: out of memory");
    }
    // Reached a second time, with a nonzero result, when ErrorFn jumps. The pointers png and info
    // are set before this line and not changed until they are freed, so they are still valid here.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        RaisePNG(context);
    }
    png_set_read_fn(png, &context, ReadFn);
    SkipUnusedPngChunks(png);
    // Exceptions of our own code, such as a failed allocation, do not pass through the setjmp
    // branch and need this separate cleanup.
    try {
        DecodePNG(png, info, result);
    } catch (...) {
        png_destroy_read_struct(&png, &info, nullptr);
        throw;
    }
    png_destroy_read_struct(&png, &info, nullptr);
}

// The row buffer belongs to WritePNG, because a jump out of this frame would skip the destructor
// of a vector held here.
void EncodePNG(png_structp png, png_infop info, TvxBitmap32* bitmap, std::vector<png_byte>& row) {
    int width = bitmap->Width(), height = bitmap->Height();
    bool alpha = false;
    // Stops at the first pixel that is not opaque; an opaque picture is scanned whole and saved
    // without an alpha channel.
    for (int y = 0; y < height && !alpha; ++y) {
        const TvxColor* pixels = bitmap->Scanline(y);
        for (int x = 0; x < width && !alpha; ++x) alpha = (pixels[x] >> 24) != 0xFF;
    }
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8,
                 alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Must come before png_write_info, which writes the chunk: 96 / 0.0254 = 3779.5 is stored as
    // 3780, and loading turns that back into 96.
    png_set_pHYs(png, info, png_uint_32(Round(bitmap->XDotsPerInch() / MetresPerInch)),
                 png_uint_32(Round(bitmap->YDotsPerInch() / MetresPerInch)), PNG_RESOLUTION_METER);
    png_write_info(png, info);
    row.resize(size_t(width) * (alpha ? 4 : 3));
    for (int y = 0; y < height; ++y) {
        const TvxColor* pixels = bitmap->Scanline(y);
        // The bytes are laid out here in the file's order R G B (A), so no png_set_bgr is needed
        // as in reading.
        png_bytep out = row.data();
        for (int x = 0; x < width; ++x) {
            // PNG stores straight colour: the stored colour is unmultiplied once.
            TvxColor c = alpha ? StraightColor(pixels[x]) : pixels[x];
            *out++ = png_byte(c >> 16);
            *out++ = png_byte(c >> 8);
            *out++ = png_byte(c);
            if (alpha) *out++ = png_byte(c >> 24);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
}

void WritePNG(TvxBitmap32* bitmap, TStream* Stream) {
    PNGContext context;
    context.Stream = Stream;
    std::vector<png_byte> row;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &context, ErrorFn, WarningFn);
    if (!png) throw EOutOfMemory("PNG error: out of memory");
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        throw EOutOfMemory("PNG error: out of memory");
    }
    // Errors raised by libpng during EncodePNG land here; row is declared above, so it is released
    // when RaisePNG throws.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        RaisePNG(context);
    }
    png_set_write_fn(png, &context, WriteFn, FlushFn);
    try {
        EncodePNG(png, info, bitmap, row);
    } catch (...) {
        png_destroy_write_struct(&png, &info);
        throw;
    }
    png_destroy_write_struct(&png, &info);
}

} // namespace

void TvxPNGBitmap::LoadFromStream(TStream* Stream) {
    PNGReadResult result;
    ReadPNG(Stream, result);
    // Straight alpha from the file is multiplied in once.
    for (int y = 0; y < result.Picture.Height(); ++y) {
        TvxColor* row = result.Picture.Row(y);
        for (int x = 0; x < result.Picture.Width(); ++x) row[x] = vxPremultyAlpha(row[x]);
    }
    // Everything that can fail in decoding is done by now, so a damaged file does not get as far
    // as replacing the old pixels.
    result.Picture.MoveTo(this);
    if (result.XDotsPerInch > 0 && result.YDotsPerInch > 0) {
        SetXDotsPerInch(result.XDotsPerInch);
        SetYDotsPerInch(result.YDotsPerInch);
    }
    // Called for pictures without a profile too, with an empty string.
    HandleEmbeddedProfile(this, result.Profile);
}

void TvxPNGBitmap::SaveToStream(TStream* Stream) {
    WritePNG(this, Stream);
}

void RegisterPNGFormats() {
    RegisterBitmapFormat("PNG - Portable Network Graphic Format", ".png", TvxPNGBitmap::StaticClass(),
                         TvxPNGBitmapGr::StaticClass());
}

} // namespace zf
