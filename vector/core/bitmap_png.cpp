// TvxBitmap as PNG: the bitmap's stream form and its binary property "PNG". PNG holds straight colours, so
// pixels are un-premultiplied once on the way out and premultiplied once on the way in.

#include <png.h>

#include <algorithm>
#include <bit>
#include <vector>

#include "framework/filer.h"
#include "platform/gdiplus/picture_size_limit.h"
#include "vector/core/bitmap.h"
#include "vector/core/color.h"

namespace zf {

namespace {

// The libpng format whose bytes lie in memory as our words do.
constexpr png_uint_32 NativeFormat = std::endian::native == std::endian::little ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;

// The smallest straight channel value that vxPremultyAlpha takes back to the stored one, so a saved bitmap
// loads back to exactly its pixels. vxUnpremultyAlpha truncates a single-precision quotient instead, which
// turns a premultiplied 128 at alpha 128 into 254: the saved picture would come out darker than the colour
// that was premultiplied. Here 128 at alpha 128 gives 255.
uint32_t Unpremultiplied(TvxColor c) {
    const uint32_t a = c >> 24;
    if (a == 0) return 0;
    if (a == 255) return c;
    uint32_t result = a << 24;
    for (int shift = 0; shift <= 16; shift += 8) {
        const uint32_t straight = (((c >> shift) & 0xFF) * 255 + a - 1) / a;
        result |= std::min(straight, 255u) << shift;
    }
    return result;
}

std::vector<uint8_t> ReadRest(TStream* stream) {
    std::vector<uint8_t> data;
    uint8_t chunk[65536];
    for (;;) {
        int64_t n = stream->Read(chunk, sizeof chunk);
        if (n <= 0) break;
        data.insert(data.end(), chunk, chunk + n);
    }
    return data;
}

} // namespace

void TvxBitmap::LoadBmpFromStream(TStream* AStream) {
    const std::vector<uint8_t> data = ReadRest(AStream);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data.data(), data.size())) return;
    image.format = NativeFormat;
    const int64_t count = int64_t(image.width) * image.height;
    if (!PictureSizeAllowed(image.width, image.height)) {
        png_image_free(&image);
        return;
    }
    std::vector<TvxColor> pixels(static_cast<size_t>(count));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return;
    SetSize(int(image.width), int(image.height));
    if (TvxColor* bits = Bits()) std::transform(pixels.begin(), pixels.end(), bits, vxPremultyAlpha);
    Changed();
}

void TvxBitmap::SaveBmpToStream(TStream* AStream) {
    std::vector<TvxColor> straight(Bits(), Bits() + PixelCount());
    for (TvxColor& c : straight) c = Unpremultiplied(c);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(FWidth);
    image.height = png_uint_32(FHeight);
    image.format = NativeFormat;
    png_alloc_size_t size = 0;
    if (IsEmpty()) return; // PNG has no empty picture; the "PNG" property is not written for one either
    if (!png_image_write_get_memory_size(image, size, 0, straight.data(), 0, nullptr))
        throw EWriteError(image.message);
    std::vector<uint8_t> png(size);
    if (!png_image_write_to_memory(&image, png.data(), &size, 0, straight.data(), 0, nullptr))
        throw EWriteError(image.message);
    AStream->WriteBuffer(png.data(), int64_t(size));
}

void TvxBitmap::DefineProperties(TFiler* filer) {
    TPersistent::DefineProperties(filer);
    filer->DefineBinaryProperty(
        "PNG", [this](TStream* stream) { LoadBmpFromStream(stream); },
        [this](TStream* stream) { SaveBmpToStream(stream); }, !IsEmpty());
}

} // namespace zf
