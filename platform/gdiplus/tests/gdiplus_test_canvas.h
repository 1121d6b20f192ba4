#pragma once
// Test support: a bitmap over the test's own pixel buffer with a graphics on it, and the comparison of
// pixels with reviewed reference pictures in tests/data/.

#include "platform/gdiplus/gdiplus_flat.h"
#include "testkit/reference_png.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zf::gdiplus_test {

class TestCanvas {
public:
    // A width x height bitmap in the format (32-bit formats) over a buffer filled with fill, and its graphics.
    TestCanvas(int width, int height, uint32_t fill = 0, PixelFormat format = PixelFormat32bppPARGB);
    ~TestCanvas();
    TestCanvas(const TestCanvas&) = delete;
    TestCanvas& operator=(const TestCanvas&) = delete;

    GpGraphics* Graphics() const { return FGraphics; }
    GpBitmap* Bitmap() const { return FBitmap; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    // The buffer's word at (x, y): PARGB (or ARGB for a 32bppARGB canvas).
    uint32_t Pixel(int x, int y) const { return FPixels[size_t(y) * FWidth + x]; }
    const std::vector<uint32_t>& Pixels() const { return FPixels; }

private:
    int FWidth, FHeight;
    std::vector<uint32_t> FPixels;
    GpBitmap* FBitmap = nullptr;
    GpGraphics* FGraphics = nullptr;
};

// Compares PARGB pixels with tests/data/<name>.png (read with Cairo) within tolerance per channel. When the
// reference is missing, or ZF_WRITE_REFERENCES is set in the environment, the picture is written there for
// review and the comparison fails.
::testing::AssertionResult MatchesReference(const std::vector<uint32_t>& pixels, int width, int height,
                                            const std::string& name, int tolerance = 3);

// The bytes of a PARGB word as A, R, G, B for readable failures.
using testkit::ArgbText;

} // namespace zf::gdiplus_test
