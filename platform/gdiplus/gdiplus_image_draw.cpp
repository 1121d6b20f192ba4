// Drawing images on a graphics: a source rectangle of the image into a destination rectangle of the world,
// under the world transform and clip, with the interpolation and pixel offset modes and image attributes.

#include "platform/gdiplus/gdiplus_objects.h"

#include <algorithm>
#include <cmath>

namespace zf {

static cairo_filter_t FilterOf(InterpolationMode mode) {
    switch (mode) {
    case InterpolationModeNearestNeighbor:
        return CAIRO_FILTER_NEAREST;
    case InterpolationModeHighQuality:
    case InterpolationModeHighQualityBilinear:
    case InterpolationModeHighQualityBicubic:
    case InterpolationModeBicubic:
        return CAIRO_FILTER_GOOD; // filters by area when shrinking, unlike plain bilinear
    default:
        return CAIRO_FILTER_BILINEAR;
    }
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
    cairo_t* cr = graphics->FCairo;
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(pixels);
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
    cairo_matrix_t m;
    cairo_matrix_init(&m, ax, 0, 0, ay, sx - dstx * ax + half - (cropped ? x0 : 0),
                      sy - dsty * ay + half - (cropped ? y0 : 0));
    cairo_pattern_set_matrix(pattern, &m);
    cairo_pattern_set_filter(pattern, filter);
    // Filtering GDI+ reads transparent pixels outside the image (its default clamp colour), so scaled edges
    // soften; the nearest neighbour repeats the edge pixel where the half-pixel shift reaches past it.
    cairo_pattern_set_extend(pattern, filter == CAIRO_FILTER_NEAREST ? CAIRO_EXTEND_PAD : CAIRO_EXTEND_NONE);
    cairo_set_source(cr, pattern);

    // The destination area: whole device pixels whose centres lie inside it when it stays axis-aligned,
    // smoothed edges when it turns.
    const GpMatrix& world = graphics->FSettings.FWorld;
    const bool aligned = (world.M12 == 0 && world.M21 == 0) || (world.M11 == 0 && world.M22 == 0);
    cairo_set_antialias(cr, aligned ? CAIRO_ANTIALIAS_NONE : CAIRO_ANTIALIAS_GRAY);
    // The part of the source rectangle inside the image, in world coordinates.
    const double wx0 = dstx + (std::max<double>(x0, std::min(sx, sx + sw)) - sx) / ax;
    const double wx1 = dstx + (std::min<double>(x1, std::max(sx, sx + sw)) - sx) / ax;
    const double wy0 = dsty + (std::max<double>(y0, std::min(sy, sy + sh)) - sy) / ay;
    const double wy1 = dsty + (std::min<double>(y1, std::max(sy, sy + sh)) - sy) / ay;
    cairo_rectangle(cr, std::min(wx0, wx1), std::min(wy0, wy1), std::abs(wx1 - wx0), std::abs(wy1 - wy0));
    cairo_fill(cr);
    cairo_pattern_destroy(pattern);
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
