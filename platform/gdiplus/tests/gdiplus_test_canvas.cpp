/*
 * Wraps a pixel vector owned by the test in a flat-API bitmap and graphics, so that drawn output
 * can be read straight from the vector, and passes pixel comparisons on to the reference PNG
 * helper.
 */
#include "platform/gdiplus/tests/gdiplus_test_canvas.h"

namespace zf::gdiplus_test {

TestCanvas::TestCanvas(int width, int height, uint32_t fill, PixelFormat format)
    : FWidth(width), FHeight(height), FPixels(size_t(width) * height, fill) {
    EXPECT_EQ(Ok, GdipCreateBitmapFromScan0(width, height, width * 4, format,
                                            reinterpret_cast<BYTE*>(FPixels.data()), &FBitmap));
    EXPECT_EQ(Ok, GdipGetImageGraphicsContext(AsImage(FBitmap), &FGraphics));
}

TestCanvas::~TestCanvas() {
    // The graphics goes before the bitmap it draws on, and both go before FPixels, which is
    // destroyed only after this body.
    if (FGraphics) GdipDeleteGraphics(FGraphics);
    if (FBitmap) GdipDisposeImage(AsImage(FBitmap));
}

::testing::AssertionResult MatchesReference(const std::vector<uint32_t>& pixels, int width, int height,
                                            const std::string& name, int tolerance) {
    return testkit::MatchesReferencePng(pixels.data(), width, height, width * 4,
                                        std::string(ZF_TEST_DATA) + "/" + name + ".png", tolerance);
}

} // namespace zf::gdiplus_test
