// TvxBitmap onto a platform drawing context (the Cairo context a window or printer paints with).

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "rtl/numbers.h"
#include "vector/core/bitmap.h"
#include "vector/core/geometry.h"

namespace zf {

void TvxBitmap::DrawToCanvas(cairo_t* ACanvas, const TvxRect& DstRect, float AOpacity, const TvxRect& SrcRect) {
    if (!ACanvas || !FBits) return;
    const int width = int(std::ceil(vxRectWidth(SrcRect)));
    const int height = int(std::ceil(vxRectHeight(SrcRect)));
    const int dstWidth = int(std::ceil(vxRectWidth(DstRect)));
    const int dstHeight = int(std::ceil(vxRectHeight(DstRect)));
    if (width <= 0 || height <= 0 || dstWidth <= 0 || dstHeight <= 0) return;
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(image);
        return;
    }
    // Positions left of or above the bitmap stay transparent; rows and columns past its end are not there.
    auto* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    const int left = int(Trunc(SrcRect.Left)), top = int(Trunc(SrcRect.Top));
    cairo_surface_flush(image);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + int64_t(y) * stride);
        std::fill_n(row, width, 0u);
        const int sy = y + top;
        if (sy < 0 || sy >= FHeight) continue;
        const TvxColor* source = Scanline(sy);
        for (int x = 0; x < width; ++x) {
            const int sx = x + left;
            if (sx >= 0 && sx < FWidth) row[x] = source[sx];
        }
    }
    cairo_surface_mark_dirty(image);
    cairo_save(ACanvas);
    cairo_translate(ACanvas, DstRect.Left, DstRect.Top);
    cairo_scale(ACanvas, double(dstWidth) / width, double(dstHeight) / height);
    cairo_set_source_surface(ACanvas, image, 0, 0);
    // The picture's own edge, not transparency, is stretched into its border pixels.
    cairo_pattern_set_extend(cairo_get_source(ACanvas), CAIRO_EXTEND_PAD);
    cairo_rectangle(ACanvas, 0, 0, width, height);
    cairo_clip(ACanvas);
    // The opacity scales the premultiplied pixel as a whole, so a faded picture keeps its colours.
    cairo_paint_with_alpha(ACanvas, std::clamp(double(AOpacity), 0.0, 1.0));
    cairo_restore(ACanvas);
    cairo_surface_destroy(image);
}

} // namespace zf
