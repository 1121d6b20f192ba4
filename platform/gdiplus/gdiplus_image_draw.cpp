// Drawing images on a graphics: a source rectangle of the image into a destination rectangle of the world,
// under the world transform and clip, with the interpolation and pixel offset modes and image attributes.

#include "platform/gdiplus/gdiplus_objects.h"
#include "rtl/row_bands.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace zf {

static cairo_filter_t FilterOf(InterpolationMode mode) {
    switch (mode) {
    case InterpolationModeNearestNeighbor:
        return CAIRO_FILTER_NEAREST;
    case InterpolationModeHighQuality:
    case InterpolationModeHighQualityBilinear:
        return CAIRO_FILTER_GOOD; // filters by area when shrinking, unlike plain bilinear
    default:
        return CAIRO_FILTER_BILINEAR;
    }
}

// --- bicubic ---------------------------------------------------------------------------------------------

// The cubic convolution kernel with a = -0.5 (Catmull-Rom).
static double Cubic(double t) {
    t = std::abs(t);
    if (t < 1) return (1.5 * t - 2.5) * t * t + 1;
    if (t < 2) return ((-0.5 * t + 2.5) * t - 4) * t + 2;
    return 0;
}

// One output pixel's taps along an axis: the first source index and the weights.
struct CubicTaps {
    int First = 0;
    std::vector<double> Weights;
};

// Output pixel i of count over the source span [start, start + length) (pixel centres at k + 0.5), reading
// size source pixels (transparent beyond). Prefiltered (the high-quality mode) widens the kernel by the
// shrink factor, so shrinking averages every source pixel.
static std::vector<CubicTaps> AxisTaps(double start, double length, int count, int size, bool prefiltered) {
    std::vector<CubicTaps> taps(static_cast<size_t>(count));
    const double step = length / count;
    const double widen = prefiltered ? std::max(1.0, std::abs(step)) : 1.0;
    const double support = 2 * widen;
    for (int i = 0; i < count; ++i) {
        const double centre = start + (i + 0.5) * step - 0.5;
        const int lo = int(std::floor(centre - support)) + 1, hi = int(std::ceil(centre + support)) - 1;
        CubicTaps& t = taps[size_t(i)];
        t.First = lo;
        double sum = 0;
        for (int k = lo; k <= hi; ++k) {
            const double w = Cubic((k - centre) / widen);
            t.Weights.push_back(w);
            sum += w;
        }
        // Outside the image the pixels are transparent: they take their weight, the rest is normalised.
        if (sum != 0)
            for (double& w : t.Weights) w /= sum;
        for (int k = lo; k <= hi; ++k)
            if (k < 0 || k >= size) t.Weights[size_t(k - lo)] = 0;
    }
    return taps;
}

// The source span (image pixel positions sx .. sx + sw, sy .. sy + sh, in a surface whose pixel 0 is image
// pixel ox, oy) resampled to width x height premultiplied pixels with the cubic kernel.
static cairo_surface_t* ResampleBicubic(cairo_surface_t* source, int ox, int oy, double sx, double sy, double sw,
                                        double sh, int width, int height, bool prefiltered) {
    cairo_surface_flush(source);
    const int srcWidth = cairo_image_surface_get_width(source), srcHeight = cairo_image_surface_get_height(source);
    const int srcStride = cairo_image_surface_get_stride(source) / 4;
    const auto* src = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(source));
    const std::vector<CubicTaps> xs = AxisTaps(sx - ox, sw, width, srcWidth, prefiltered);
    const std::vector<CubicTaps> ys = AxisTaps(sy - oy, sh, height, srcHeight, prefiltered);
    // Rows first: the source rows the vertical taps reach, resampled across, as four channels of floats.
    int rowLo = srcHeight, rowHi = -1;
    for (const CubicTaps& t : ys) {
        rowLo = std::min(rowLo, std::max(0, t.First));
        rowHi = std::max(rowHi, std::min(srcHeight - 1, t.First + int(t.Weights.size()) - 1));
    }
    const int rows = std::max(0, rowHi - rowLo + 1);
    std::vector<float> across(size_t(width) * size_t(rows) * 4, 0.0f);
    for (int y = rowLo; y <= rowHi; ++y) {
        const uint32_t* row = src + size_t(y) * size_t(srcStride);
        for (int i = 0; i < width; ++i) {
            float* out = &across[(size_t(y - rowLo) * size_t(width) + size_t(i)) * 4];
            const CubicTaps& t = xs[size_t(i)];
            for (size_t k = 0; k < t.Weights.size(); ++k) {
                const double w = t.Weights[k];
                if (w == 0) continue;
                const uint32_t p = row[t.First + int(k)];
                for (int c = 0; c < 4; ++c) out[c] += float(w * double((p >> (8 * c)) & 0xFF));
            }
        }
    }
    cairo_surface_t* result = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(result) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(result);
        return nullptr;
    }
    auto* dst = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(result));
    const int dstStride = cairo_image_surface_get_stride(result) / 4;
    for (int j = 0; j < height; ++j) {
        const CubicTaps& t = ys[size_t(j)];
        for (int i = 0; i < width; ++i) {
            double v[4] = {0, 0, 0, 0};
            for (size_t k = 0; k < t.Weights.size(); ++k) {
                const double w = t.Weights[k];
                if (w == 0) continue;
                const float* in = &across[(size_t(t.First + int(k) - rowLo) * size_t(width) + size_t(i)) * 4];
                for (int c = 0; c < 4; ++c) v[c] += w * in[c];
            }
            // The kernel overshoots at edges: premultiplied channels stay within 0 .. alpha.
            const double alpha = std::clamp(std::round(v[3]), 0.0, 255.0);
            uint32_t p = uint32_t(alpha) << 24;
            for (int c = 0; c < 3; ++c) p |= uint32_t(std::clamp(std::round(v[c]), 0.0, alpha)) << (8 * c);
            dst[size_t(j) * size_t(dstStride) + size_t(i)] = p;
        }
    }
    cairo_surface_mark_dirty(result);
    return result;
}

// The device pixels a destination length covers along a world axis.
static int DeviceLength(double length, double m1, double m2) {
    return int(std::lround(std::abs(length) * std::sqrt(m1 * m1 + m2 * m2)));
}

// Source lengths in the unit given, as pixels of the image.
static bool PixelsPerUnit(GpUnit unit, REAL dpi, double* factor) {
    switch (unit) {
    case UnitWorld:
    case UnitDisplay:
    case UnitPixel:
        *factor = 1;
        return true;
    case UnitPoint:
        *factor = dpi / 72.0;
        return true;
    case UnitInch:
        *factor = dpi;
        return true;
    case UnitDocument:
        *factor = dpi / 300.0;
        return true;
    case UnitMillimeter:
        *factor = dpi / 25.4;
        return true;
    default:
        return false;
    }
}

// --- filling with the pixels -----------------------------------------------------------------------------

// One fill of a world rectangle with an image's pixels as the pattern.
struct PixelsFill {
    cairo_matrix_t Pattern; // world to the pixels' space
    cairo_filter_t Filter;
    cairo_extend_t Extend;
    bool Aligned; // the world stays axis-aligned on the device: whole pixels, no smoothed edges
    double X, Y, Width, Height;
};

static void FillWithPixels(cairo_t* cr, cairo_surface_t* pixels, const PixelsFill& fill) {
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(pixels);
    cairo_pattern_set_matrix(pattern, &fill.Pattern);
    cairo_pattern_set_filter(pattern, fill.Filter);
    cairo_pattern_set_extend(pattern, fill.Extend);
    cairo_set_source(cr, pattern);
    cairo_set_antialias(cr, fill.Aligned ? CAIRO_ANTIALIAS_NONE : CAIRO_ANTIALIAS_GRAY);
    cairo_rectangle(cr, fill.X, fill.Y, fill.Width, fill.Height);
    cairo_fill(cr);
    cairo_pattern_destroy(pattern);
}

// Below this many device pixels a draw is not worth splitting.
constexpr int64_t kBandedPixels = int64_t(1) << 18;
// Bands start at whole multiples of this many device rows, however many threads run.
constexpr int kBandRows = 64;

static bool Overlap(const unsigned char* a, size_t aSize, const unsigned char* b, size_t bSize) {
    return a < b + bSize && b < a + aSize;
}

// A large axis-aligned draw onto an image surface runs in bands of device rows on every core. Each band has
// surfaces of its own over the same memory and is clipped to its rows, so the threads share no Cairo or
// pixman object and write apart. The bands are the same whatever the number of threads, so the pixels are
// too (the filters step their sampling positions row by row from a band's first row, so other bands could
// round a sample differently). Call between BeginDraw and EndDraw; false when the draw is to be made on the
// graphics' own context.
static bool FillInBands(GpGraphics* graphics, cairo_surface_t* pixels, const PixelsFill& fill) {
    cairo_surface_t* target = graphics->FSurface;
    if (!fill.Aligned || cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_surface_get_type(pixels) != CAIRO_SURFACE_TYPE_IMAGE)
        return false;
    double scaleX = 1, scaleY = 1, offsetX = 0, offsetY = 0;
    cairo_surface_get_device_scale(target, &scaleX, &scaleY);
    cairo_surface_get_device_offset(target, &offsetX, &offsetY);
    if (scaleX != 1 || scaleY != 1) return false;
    const int width = cairo_image_surface_get_width(target), height = cairo_image_surface_get_height(target);
    // The device rows the rectangle reaches, a row more on each side.
    double top = INFINITY, bottom = -INFINITY;
    for (const double x : {fill.X, fill.X + fill.Width})
        for (const double y : {fill.Y, fill.Y + fill.Height}) {
            double dx = x, dy = y;
            cairo_user_to_device(graphics->FCairo, &dx, &dy);
            top = std::min(top, dy + offsetY);
            bottom = std::max(bottom, dy + offsetY);
        }
    if (!std::isfinite(top) || !std::isfinite(bottom)) return false;
    const int first = int(std::max(0.0, std::floor(top) - 1)),
              last = int(std::min<double>(height, std::ceil(bottom) + 1));
    if (last <= first || int64_t(last - first) * width < kBandedPixels) return false;

    cairo_surface_flush(target);
    cairo_surface_flush(pixels);
    unsigned char* targetData = cairo_image_surface_get_data(target);
    unsigned char* pixelData = cairo_image_surface_get_data(pixels);
    const int stride = cairo_image_surface_get_stride(target),
              pixelStride = cairo_image_surface_get_stride(pixels);
    const int pixelWidth = cairo_image_surface_get_width(pixels),
              pixelHeight = cairo_image_surface_get_height(pixels);
    // Pixels drawn onto their own surface would be read after another band wrote them.
    if (!targetData || !pixelData ||
        Overlap(targetData, size_t(stride) * size_t(height), pixelData,
                size_t(pixelStride) * size_t(pixelHeight)))
        return false;
    const cairo_format_t format = cairo_image_surface_get_format(target);
    const cairo_format_t pixelFormat = cairo_image_surface_get_format(pixels);
    PrepareClipBoxes(graphics);
    const int firstBand = first / kBandRows, bands = (last - 1) / kBandRows + 1 - firstBand;
    ForEachRowBand(bands, int64_t(kBandRows) * width, [&](int from, int to) {
        for (int b = firstBand + from; b < firstBand + to; ++b) {
            cairo_surface_t* surface =
                cairo_image_surface_create_for_data(targetData, format, width, height, stride);
            cairo_surface_set_device_offset(surface, offsetX, offsetY);
            cairo_surface_t* source = cairo_image_surface_create_for_data(pixelData, pixelFormat, pixelWidth,
                                                                          pixelHeight, pixelStride);
            cairo_t* cr = cairo_create(surface);
            cairo_rectangle(cr, -offsetX, b * kBandRows - offsetY, width, kBandRows);
            cairo_clip(cr);
            PrepareDrawContext(graphics, cr);
            FillWithPixels(cr, source, fill);
            cairo_destroy(cr);
            cairo_surface_destroy(source);
            cairo_surface_destroy(surface);
        }
    });
    cairo_surface_mark_dirty(target);
    return true;
}

static void DrawPixels(GpGraphics* graphics, cairo_surface_t* pixels, const PixelsFill& fill) {
    if (!FillInBands(graphics, pixels, fill)) FillWithPixels(graphics->FCairo, pixels, fill);
}

// The image's pixels as a surface; with attributes, a colour-adjusted copy of the pixels x0..x1, y0..y1 only
// (the whole pixels that hold the source rectangle).
static cairo_surface_t* SourcePixels(GpImage* image, const GpImageAttributes* attributes, int x0, int y0,
                                     int x1, int y1) {
    cairo_surface_t* whole = CreateImageSurface(image);
    if (!whole) return nullptr;
    if (!attributes) return whole;
    cairo_surface_t* part = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, x1 - x0, y1 - y0);
    if (cairo_surface_status(part) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(part);
        cairo_surface_destroy(whole);
        return nullptr;
    }
    cairo_t* cr = cairo_create(part);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, whole, -x0, -y0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(whole);
    cairo_surface_flush(part);
    ApplyImageAttributes(*attributes, ColorAdjustTypeBitmap,
                         reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(part)), x1 - x0, y1 - y0,
                         cairo_image_surface_get_stride(part) / 4);
    cairo_surface_mark_dirty(part);
    return part;
}

GpStatus GdipDrawImageRectRect(GpGraphics* graphics, GpImage* image, REAL dstx, REAL dsty, REAL dstwidth,
                               REAL dstheight, REAL srcx, REAL srcy, REAL srcwidth, REAL srcheight,
                               GpUnit srcUnit, const GpImageAttributes* imageAttributes, void* /*callback*/,
                               void* /*callbackData*/) {
    if (!graphics || !image) return InvalidParameter;
    double perUnitX = 1, perUnitY = 1;
    if (!PixelsPerUnit(srcUnit, image->FDpiX, &perUnitX) || !PixelsPerUnit(srcUnit, image->FDpiY, &perUnitY))
        return InvalidParameter;
    if (image->FLocked) return WrongState;
    const double sx = srcx * perUnitX, sy = srcy * perUnitY, sw = srcwidth * perUnitX,
                 sh = srcheight * perUnitY;
    if (sw == 0 || sh == 0 || dstwidth == 0 || dstheight == 0) return Ok; // nothing to show
    // The whole image pixels the source rectangle touches; a rectangle outside the image shows nothing.
    const int x0 = std::max(0, int(std::floor(std::min(sx, sx + sw))));
    const int y0 = std::max(0, int(std::floor(std::min(sy, sy + sh))));
    const int x1 = std::min(image->FWidth, int(std::ceil(std::max(sx, sx + sw))));
    const int y1 = std::min(image->FHeight, int(std::ceil(std::max(sy, sy + sh))));
    if (x0 >= x1 || y0 >= y1) return Ok;

    cairo_surface_t* pixels = SourcePixels(image, imageAttributes, x0, y0, x1, y1);
    if (!pixels) return OutOfMemory;
    const bool cropped = imageAttributes != nullptr; // the surface starts at (x0, y0) of the image
    if (!BeginDraw(graphics)) {
        cairo_surface_destroy(pixels);
        return Ok; // a singular transform draws nothing
    }
    const GpMatrix& world = graphics->FSettings.FWorld;
    const bool aligned = (world.M12 == 0 && world.M21 == 0) || (world.M11 == 0 && world.M22 == 0);
    const InterpolationMode mode = graphics->FSettings.FInterpolationMode;
    if (mode == InterpolationModeBicubic || mode == InterpolationModeHighQualityBicubic) {
        // Cairo has no cubic filter: the source is resampled to the destination's device size here, then
        // placed pixel for pixel.
        const int outWidth = DeviceLength(dstwidth, world.M11, world.M12);
        const int outHeight = DeviceLength(dstheight, world.M21, world.M22);
        constexpr int64_t kMaxResampled = int64_t(1) << 26;
        if (outWidth > 0 && outHeight > 0 && int64_t(outWidth) * outHeight <= kMaxResampled) {
            const PixelOffsetMode om = graphics->FSettings.FPixelOffsetMode;
            const double shift = om == PixelOffsetModeHalf || om == PixelOffsetModeHighQuality ? 0 : 0.5;
            cairo_surface_t* resampled = ResampleBicubic(
                pixels, cropped ? x0 : 0, cropped ? y0 : 0, sx + shift, sy + shift,
                sw, sh, outWidth, outHeight, mode == InterpolationModeHighQualityBicubic);
            if (resampled) {
                PixelsFill fill{{},
                                aligned ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_BILINEAR,
                                CAIRO_EXTEND_PAD,
                                aligned,
                                std::min<double>(dstx, dstx + dstwidth),
                                std::min<double>(dsty, dsty + dstheight),
                                std::abs(dstwidth),
                                std::abs(dstheight)};
                const double kx = outWidth / double(dstwidth), ky = outHeight / double(dstheight);
                cairo_matrix_init(&fill.Pattern, kx, 0, 0, ky, -dstx * kx, -dsty * ky);
                DrawPixels(graphics, resampled, fill);
                cairo_surface_destroy(resampled);
                EndDraw(graphics);
                cairo_surface_destroy(pixels);
                return Ok;
            }
        }
    }
    // Pattern space is the surface's pixel space; world (x, y) maps to image position
    // sx + (x - dstx) * sw / dstwidth. Unless the pixel offset mode is Half (or HighQuality), GDI+ puts pixel
    // centres on whole coordinates, for the image's pixels as for the device's: so the image's pixel grid
    // moves half a pixel too.
    const PixelOffsetMode offsetMode = graphics->FSettings.FPixelOffsetMode;
    const cairo_filter_t filter = FilterOf(graphics->FSettings.FInterpolationMode);
    double half = offsetMode == PixelOffsetModeHalf || offsetMode == PixelOffsetModeHighQuality ? 0 : 0.5;
    // There a device pixel can fall exactly between two image pixels: GDI+ takes the later one.
    if (half != 0 && filter == CAIRO_FILTER_NEAREST) half += 1.0 / 1024;
    const double ax = sw / dstwidth, ay = sh / dstheight;
    // The destination area: whole device pixels whose centres lie inside it when it stays axis-aligned,
    // smoothed edges when it turns. It is the part of the source rectangle inside the image, in world
    // coordinates.
    const double wx0 = dstx + (std::max<double>(x0, std::min(sx, sx + sw)) - sx) / ax;
    const double wx1 = dstx + (std::min<double>(x1, std::max(sx, sx + sw)) - sx) / ax;
    const double wy0 = dsty + (std::max<double>(y0, std::min(sy, sy + sh)) - sy) / ay;
    const double wy1 = dsty + (std::min<double>(y1, std::max(sy, sy + sh)) - sy) / ay;
    // Filtering GDI+ reads transparent pixels outside the image (its default clamp colour), so scaled edges
    // soften; the nearest neighbour repeats the edge pixel where the half-pixel shift reaches past it.
    PixelsFill fill{{},
                    filter,
                    filter == CAIRO_FILTER_NEAREST ? CAIRO_EXTEND_PAD : CAIRO_EXTEND_NONE,
                    aligned,
                    std::min(wx0, wx1),
                    std::min(wy0, wy1),
                    std::abs(wx1 - wx0),
                    std::abs(wy1 - wy0)};
    cairo_matrix_init(&fill.Pattern, ax, 0, 0, ay, sx - dstx * ax + half - (cropped ? x0 : 0),
                      sy - dsty * ay + half - (cropped ? y0 : 0));
    DrawPixels(graphics, pixels, fill);
    EndDraw(graphics);
    cairo_surface_destroy(pixels);
    return Ok;
}

GpStatus GdipDrawImageRectI(GpGraphics* graphics, GpImage* image, INT x, INT y, INT width, INT height) {
    if (!graphics || !image) return InvalidParameter;
    return GdipDrawImageRectRect(graphics, image, REAL(x), REAL(y), REAL(width), REAL(height), 0, 0,
                                 REAL(image->FWidth), REAL(image->FHeight), UnitPixel, nullptr, nullptr,
                                 nullptr);
}

GpStatus GdipDrawImageI(GpGraphics* graphics, GpImage* image, INT x, INT y) {
    if (!graphics || !image) return InvalidParameter;
    // At its physical size: pixels over the image's resolution, in the graphics' pixels.
    const REAL width = image->FWidth * graphics->FDpiX / image->FDpiX;
    const REAL height = image->FHeight * graphics->FDpiY / image->FDpiY;
    return GdipDrawImageRectRect(graphics, image, REAL(x), REAL(y), width, height, 0, 0, REAL(image->FWidth),
                                 REAL(image->FHeight), UnitPixel, nullptr, nullptr, nullptr);
}

} // namespace zf
