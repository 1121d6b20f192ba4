#include "platform/gdiplus/tests/gdiplus_test_canvas.h"

#include <cairo.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace zf::gdiplus_test {

TestCanvas::TestCanvas(int width, int height, uint32_t fill, PixelFormat format)
    : FWidth(width), FHeight(height), FPixels(size_t(width) * height, fill) {
    EXPECT_EQ(Ok, GdipCreateBitmapFromScan0(width, height, width * 4, format,
                                            reinterpret_cast<BYTE*>(FPixels.data()), &FBitmap));
    EXPECT_EQ(Ok, GdipGetImageGraphicsContext(AsImage(FBitmap), &FGraphics));
}

TestCanvas::~TestCanvas() {
    if (FGraphics) GdipDeleteGraphics(FGraphics);
    if (FBitmap) GdipDisposeImage(AsImage(FBitmap));
}

std::string ArgbText(uint32_t p) {
    char text[32];
    std::snprintf(text, sizeof text, "(A%u R%u G%u B%u)", p >> 24, (p >> 16) & 0xff, (p >> 8) & 0xff, p & 0xff);
    return text;
}

static cairo_surface_t* SurfaceOf(const std::vector<uint32_t>& pixels, int width, int height) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < height; ++y)
        std::copy_n(pixels.data() + size_t(y) * width, width, reinterpret_cast<uint32_t*>(data + size_t(y) * stride));
    cairo_surface_mark_dirty(s);
    return s;
}

::testing::AssertionResult MatchesReference(const std::vector<uint32_t>& pixels, int width, int height,
                                            const std::string& name, int tolerance) {
    const std::string path = std::string(ZF_TEST_DATA) + "/" + name + ".png";
    cairo_surface_t* actual = SurfaceOf(pixels, width, height);
    if (std::getenv("ZF_WRITE_REFERENCES") || !std::filesystem::exists(path)) {
        cairo_surface_write_to_png(actual, path.c_str());
        cairo_surface_destroy(actual);
        return ::testing::AssertionFailure() << "reference written for review: " << path;
    }
    cairo_surface_t* expected = cairo_image_surface_create_from_png(path.c_str());
    ::testing::AssertionResult result = ::testing::AssertionSuccess();
    if (cairo_surface_status(expected) != CAIRO_STATUS_SUCCESS) {
        result = ::testing::AssertionFailure() << "cannot read " << path;
    } else if (cairo_image_surface_get_width(expected) != width || cairo_image_surface_get_height(expected) != height) {
        result = ::testing::AssertionFailure() << "size differs from " << path;
    } else {
        // The reference went through PNG's straight alpha: compare both sides after the same round trip.
        const std::string actualPath = (std::filesystem::temp_directory_path() / (name + ".actual.png")).string();
        cairo_surface_write_to_png(actual, actualPath.c_str());
        cairo_surface_t* roundTrip = cairo_image_surface_create_from_png(actualPath.c_str());
        const unsigned char* e = cairo_image_surface_get_data(expected);
        const unsigned char* a = cairo_image_surface_get_data(roundTrip);
        const int es = cairo_image_surface_get_stride(expected), as = cairo_image_surface_get_stride(roundTrip);
        int bad = 0;
        for (int y = 0; y < height && bad < 5; ++y) {
            for (int x = 0; x < width && bad < 5; ++x) {
                const uint32_t ev = reinterpret_cast<const uint32_t*>(e + size_t(y) * es)[x];
                const uint32_t av = reinterpret_cast<const uint32_t*>(a + size_t(y) * as)[x];
                for (int shift = 0; shift < 32; shift += 8) {
                    if (std::abs(int((ev >> shift) & 0xff) - int((av >> shift) & 0xff)) > tolerance) {
                        if (bad == 0) result = ::testing::AssertionFailure() << name << " differs (actual in " << actualPath << "):";
                        result << " at (" << x << "," << y << ") expected " << ArgbText(ev) << " got " << ArgbText(av)
                               << ";";
                        ++bad;
                        break;
                    }
                }
            }
        }
        cairo_surface_destroy(roundTrip);
        if (bad == 0) std::filesystem::remove(actualPath);
    }
    cairo_surface_destroy(expected);
    cairo_surface_destroy(actual);
    return result;
}

} // namespace zf::gdiplus_test
