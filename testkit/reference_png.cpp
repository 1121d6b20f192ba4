/*
 * Checks a drawn picture against a PNG on disk, pixel by pixel and channel by channel. The
 * caller's pixels are first copied into a Cairo surface, which is either written out as the new
 * reference or sent through a PNG file and read back before the comparison. Every path that
 * creates a surface here also destroys it.
 */
#include "testkit/reference_png.h"

#include <cairo.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace zf::testkit {

namespace {

// Copies the pixels row by row, since Cairo picks its own stride and it may differ from
// strideBytes. Cairo requires a flush before its memory is touched directly and mark_dirty
// afterwards. The caller owns the surface returned.
cairo_surface_t* SurfaceOf(const uint32_t* pixels, int width, int height, int strideBytes) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    const auto* source = reinterpret_cast<const unsigned char*>(pixels);
    for (int y = 0; y < height; ++y)
        std::memcpy(data + size_t(y) * stride, source + size_t(y) * strideBytes, size_t(width) * 4);
    cairo_surface_mark_dirty(s);
    return s;
}

// Steps in bytes before the cast, because the stride is in bytes. The pointer is valid only while
// the surface lives, and y is not checked.
const uint32_t* Row(cairo_surface_t* s, int y) {
    return reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) +
                                             size_t(y) * cairo_image_surface_get_stride(s));
}

} // namespace

::testing::AssertionResult MatchesReferencePng(const uint32_t* argbPixels, int width, int height,
                                               int strideBytes, const std::string& referencePath,
                                               int tolerance) {
    cairo_surface_t* actual = SurfaceOf(argbPixels, width, height, strideBytes);
    // Any value of the variable counts, even an empty one. Failing after the write keeps a fresh
    // reference from passing unseen; the next run without the variable compares with it.
    if (std::getenv("ZF_WRITE_REFERENCES") || !std::filesystem::exists(referencePath)) {
        cairo_surface_write_to_png(actual, referencePath.c_str());
        cairo_surface_destroy(actual);
        return ::testing::AssertionFailure() << "reference written for review: " << referencePath;
    }
    const std::string name = std::filesystem::path(referencePath).stem().string();
    cairo_surface_t* expected = cairo_image_surface_create_from_png(referencePath.c_str());
    ::testing::AssertionResult result = ::testing::AssertionSuccess();
    // Cairo reports a failed load through the status of a surface object, not a null pointer, so
    // this comes before the size is asked for.
    if (cairo_surface_status(expected) != CAIRO_STATUS_SUCCESS) {
        result = ::testing::AssertionFailure() << "cannot read " << referencePath;
    } else if (cairo_image_surface_get_width(expected) != width ||
               cairo_image_surface_get_height(expected) != height) {
        result = ::testing::AssertionFailure() << "size differs from " << referencePath;
    } else {
        // The reference went through PNG's straight alpha: compare both sides after the same round trip.
        const std::string actualPath =
            (std::filesystem::temp_directory_path() / (name + ".actual.png")).string();
        cairo_surface_write_to_png(actual, actualPath.c_str());
        // A pixel with alpha 0 loses its colour in the PNG: 0x00102030 comes back as 0. Compared
        // directly, it would differ from its own reference.
        cairo_surface_t* roundTrip = cairo_image_surface_create_from_png(actualPath.c_str());
        int bad = 0;
        for (int y = 0; y < height && bad < 5; ++y) {
            for (int x = 0; x < width && bad < 5; ++x) {
                const uint32_t ev = Row(expected, y)[x];
                const uint32_t av = Row(roundTrip, y)[x];
                for (int shift = 0; shift < 32; shift += 8) {
                    // The channels are made int so that the difference can be negative. With
                    // tolerance 2, 100 against 102 passes and 100 against 103 does not.
                    if (std::abs(int((ev >> shift) & 0xff) - int((av >> shift) & 0xff)) > tolerance) {
                        // The first differing pixel turns success into a failure with its heading;
                        // later ones add to that message.
                        if (bad == 0)
                            result = ::testing::AssertionFailure()
                                     << name << " differs (actual in " << actualPath << "):";
                        result << " at (" << x << "," << y << ") expected " << ArgbText(ev) << " got "
                               << ArgbText(av) << ";";
                        ++bad;
                        // One channel is enough, so bad counts pixels, and both outer loops stop
                        // at five.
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

std::string ArgbText(uint32_t p) {
    char text[40];
    std::snprintf(text, sizeof text, "(A%u R%u G%u B%u)", p >> 24, (p >> 16) & 0xff, (p >> 8) & 0xff,
                  p & 0xff);
    return text;
}

} // namespace zf::testkit
