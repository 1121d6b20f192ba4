// Bitmaps, locking, thumbnails, image attributes and drawing images on a graphics.

#include "platform/gdiplus/gdiplus_flat.h"
#include "platform/gdiplus/tests/gdiplus_image_support.h"
#include "platform/gdiplus/tests/gdiplus_test_canvas.h"
#include "rtl/row_bands.h"

#include <cairo.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace zf::gdiplus_test {
namespace {

// Lets a unique_ptr dispose of a bitmap when an ASSERT leaves the test early. Thumbnails, which
// come back as GpImage, are cast to GpBitmap to use it too.
struct ImageDisposer {
    void operator()(GpBitmap* b) const {
        if (b) GdipDisposeImage(AsImage(b));
    }
};
using OwnedBitmap = std::unique_ptr<GpBitmap, ImageDisposer>;
struct AttributesDeleter {
    void operator()(GpImageAttributes* a) const { GdipDisposeImageAttributes(a); }
};
using AttributesPtr = std::unique_ptr<GpImageAttributes, AttributesDeleter>;

// Both values are named again in the message, so the arguments should have no side effects. More
// text can be streamed after the macro.
#define EXPECT_PIXEL(expected, actual, tolerance)                                                            \
    EXPECT_PRED3(Near, expected, actual, tolerance) << ArgbText(expected) << " vs " << ArgbText(actual)

// The status is not checked: w starts at 0, so a failed call shows up as a wrong width in the
// caller's comparison.
UINT WidthOf(GpImage* i) {
    UINT w = 0;
    GdipGetImageWidth(i, &w);
    return w;
}
UINT BitmapHeight(GpImage* i) {
    UINT h = 0;
    GdipGetImageHeight(i, &h);
    return h;
}

// --- bitmaps and locking -----------------------------------------------------------------------------------

TEST(GdiplusBitmap, Scan0BitmapsUseForeignPixelsOrTheirOwn) {
    // The bitmap draws into this vector without owning it. It is declared before the bitmap's
    // owner and so is destroyed after it.
    std::vector<uint32_t> pixels(6, 0xff102030);
    GpBitmap* foreign = nullptr;
    // The stride of 12 is 3 pixels of 4 bytes, with no padding between the two rows.
    ASSERT_EQ(Ok, GdipCreateBitmapFromScan0(3, 2, 12, PixelFormat32bppPARGB,
                                            reinterpret_cast<BYTE*>(pixels.data()), &foreign));
    OwnedBitmap owner(foreign);
    GpGraphics* g = nullptr;
    ASSERT_EQ(Ok, GdipGetImageGraphicsContext(AsImage(foreign), &g));
    ASSERT_EQ(Ok, GdipGraphicsClear(g, 0xff00ff00));
    GdipDeleteGraphics(g);
    // Index 5 is pixel (2, 1), the last one, so the clear has to reach the end of the second row.
    EXPECT_EQ(0xff00ff00u, pixels[5]); // drawn straight into the caller's memory

    GpBitmap* own = nullptr;
    // With no pixel pointer and a stride of 0 the library allocates the memory and chooses the row
    // length itself.
    ASSERT_EQ(Ok, GdipCreateBitmapFromScan0(5, 4, 0, PixelFormat24bppRGB, nullptr, &own));
    OwnedBitmap ownOwner(own);
    EXPECT_EQ(5u, WidthOf(AsImage(own)));
    EXPECT_EQ(4u, BitmapHeight(AsImage(own)));
    REAL dpi = 0;
    GdipGetImageHorizontalResolution(AsImage(own), &dpi);
    EXPECT_EQ(96, dpi);
    // The two resolutions differ so that a mix-up of horizontal and vertical would be noticed.
    EXPECT_EQ(Ok, GdipBitmapSetResolution(own, 300, 150));
    GdipGetImageVerticalResolution(AsImage(own), &dpi);
    EXPECT_EQ(150, dpi);
    EXPECT_EQ(InvalidParameter, GdipBitmapSetResolution(own, 0, 150));

    GpBitmap* bad = nullptr;
    EXPECT_EQ(InvalidParameter, GdipCreateBitmapFromScan0(0, 4, 0, PixelFormat24bppRGB, nullptr, &bad));
    // Three pixels of 4 bytes need 12 bytes a row, so a stride of 10 is refused. The calls around
    // it try a zero width and an unknown pixel format.
    EXPECT_EQ(InvalidParameter, GdipCreateBitmapFromScan0(3, 2, 10, PixelFormat32bppARGB,
                                                          reinterpret_cast<BYTE*>(pixels.data()), &bad));
    EXPECT_EQ(InvalidParameter, GdipCreateBitmapFromScan0(3, 2, 12, 0x12345, nullptr, &bad));
}

TEST(GdiplusBitmap, LockBits24bppReadsAndWritesBack) {
    // 4 x 3 straight ARGB; the middle 2 x 2 is locked as 24-bit RGB.
    std::vector<ARGB> argb(12);
    // Gives each pixel three different channel bytes: index 10 becomes 0xffa5a6a7. The largest
    // index, 11, gives 0xb5b6b7, so the sum never carries into the alpha byte.
    for (size_t i = 0; i < argb.size(); ++i)
        argb[i] = 0xff000000 | uint32_t(i * 0x101010 + 0x050607);
    argb[5] = 0x80ff0000; // half-transparent red: read as its colour, alpha dropped
    OwnedBitmap bitmap(MakeArgbBitmap(4, 3, argb));
    // In rows of four, this rectangle holds the indices 5, 6, 9 and 10. The pixels around it must
    // come through the write-back unchanged.
    const GpRect rect{1, 1, 2, 2};
    BitmapData data{};
    // Without the user buffer flag the library supplies the memory and fills in Scan0 and Stride,
    // so the test must not assume how long a row is.
    ASSERT_EQ(Ok, GdipBitmapLockBits(bitmap.get(), &rect, ImageLockModeRead | ImageLockModeWrite,
                                     PixelFormat24bppRGB, &data));
    EXPECT_EQ(2u, data.Width);
    EXPECT_EQ(PixelFormat24bppRGB, data.PixelFormat);
    // Two pixels take 6 bytes, and rows start on multiples of four, so 8 is the smallest stride
    // that passes both checks.
    EXPECT_GE(data.Stride, 6);
    EXPECT_EQ(0, data.Stride % 4);
    auto* rows = static_cast<BYTE*>(data.Scan0);
    // B, G, R bytes of (1, 1) and (2, 2).
    EXPECT_EQ(0x00, rows[0]);
    EXPECT_EQ(0x00, rows[1]);
    EXPECT_EQ(0xff, rows[2]);
    // Picture pixel (2, 2) is index 2 * 4 + 2 = 10. Inside the lock it is row 1, column 1, so its
    // blue byte is at Stride + 3 and its red byte at Stride + 5.
    const ARGB c10 = argb[10];
    EXPECT_EQ(BYTE(c10), rows[data.Stride + 3]);
    EXPECT_EQ(BYTE(c10 >> 16), rows[data.Stride + 5]);
    // A second lock waits for the first to end.
    BitmapData other{};
    EXPECT_EQ(WrongState,
              GdipBitmapLockBits(bitmap.get(), nullptr, ImageLockModeRead, PixelFormat32bppARGB, &other));
    rows[0] = 0x11, rows[1] = 0x22, rows[2] = 0x33;             // (1, 1)
    // The green byte at Stride + 4 is left alone on purpose, to show that the lock handed out the
    // real value and writes it back.
    rows[data.Stride + 3] = 0x44, rows[data.Stride + 5] = 0x66; // (2, 2)
    ASSERT_EQ(Ok, GdipBitmapUnlockBits(bitmap.get(), &data));
    // The first unlock ended the lock, so a second one has nothing to finish and is refused.
    EXPECT_EQ(WrongState, GdipBitmapUnlockBits(bitmap.get(), &data));

    std::vector<ARGB> expected = argb;
    // 24-bit pixels carry no alpha, so the write-back makes the half-transparent pixel opaque. The
    // bytes 11 22 33 are B, G, R and read as 0x332211.
    expected[5] = 0xff332211;
    // Blue 0x44 and red 0x66 are new while green keeps 0xa6, which gives 0xff66a644.
    expected[10] = 0xff660044 | (argb[10] & 0x0000ff00);
    EXPECT_EQ(expected, ArgbPixels(bitmap.get()));
}

TEST(GdiplusBitmap, LockBitsConvertsBetweenStraightAndPremultiplied) {
    // Straight pixels go into a premultiplied bitmap, so building it is already the first
    // conversion: red 0xff at alpha 0x80 is stored as 0x80.
    OwnedBitmap bitmap(MakeArgbBitmap(2, 1, {0x80ff0000, 0x00000000}, PixelFormat32bppPARGB));
    BitmapData data{};
    ASSERT_EQ(Ok, GdipBitmapLockBits(bitmap.get(), nullptr, ImageLockModeRead, PixelFormat32bppPARGB, &data));
    EXPECT_EQ(0x80800000u, static_cast<uint32_t*>(data.Scan0)[0]);
    GdipBitmapUnlockBits(bitmap.get(), &data);
    ASSERT_EQ(Ok, GdipBitmapLockBits(bitmap.get(), nullptr, ImageLockModeRead, PixelFormat32bppARGB, &data));
    // Dividing by alpha brings the stored 0x80 back to 0xff. Full red survives the round trip
    // exactly, so no tolerance is needed.
    EXPECT_EQ(0x80ff0000u, static_cast<uint32_t*>(data.Scan0)[0]);
    GdipBitmapUnlockBits(bitmap.get(), &data);

    // Columns 1 and 2 are asked for, but the picture is 2 wide and ends at column 1. The lock is
    // refused, not cut down to fit.
    const GpRect outside{1, 0, 2, 1};
    EXPECT_EQ(InvalidParameter,
              GdipBitmapLockBits(bitmap.get(), &outside, ImageLockModeRead, PixelFormat32bppARGB, &data));
    // Flags of 0 ask for neither reading nor writing, which is refused.
    EXPECT_EQ(InvalidParameter, GdipBitmapLockBits(bitmap.get(), nullptr, 0, PixelFormat32bppARGB, &data));
    EXPECT_EQ(InvalidParameter,
              GdipBitmapLockBits(bitmap.get(), nullptr, ImageLockModeRead, PixelFormat8bppIndexed, &data));
}

// --- thumbnails --------------------------------------------------------------------------------------------

TEST(GdiplusBitmap, ThumbnailHasTheSizeAskedFor) {
    // 100 x 50: left half red, right half blue.
    std::vector<ARGB> pixels(100 * 50);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x)
            pixels[size_t(y) * 100 + x] = x < 50 ? 0xffff0000 : 0xff0000ff;
    OwnedBitmap bitmap(MakeArgbBitmap(100, 50, pixels, PixelFormat24bppRGB));
    GpImage* thumb = nullptr;
    ASSERT_EQ(Ok, GdipGetImageThumbnail(AsImage(bitmap.get()), 200, 200, &thumb, nullptr, nullptr));
    // The thumbnail is a separate image with its own lifetime. The cast also lets its pixels be
    // read through ArgbPixels.
    OwnedBitmap thumbOwner(reinterpret_cast<GpBitmap*>(thumb));
    // GDI+ stretches to the size asked for, larger than the picture too.
    EXPECT_EQ(200u, WidthOf(thumb));
    EXPECT_EQ(200u, BitmapHeight(thumb));
    const std::vector<ARGB> p = ArgbPixels(thumbOwner.get());
    EXPECT_PIXEL(0xffff0000, p[0], 0); // edges stay opaque
    // The width doubles, so the colour edge moves from 50 to 100. Pixel (90, 100) is ten columns
    // to the left of it and must be pure red.
    EXPECT_PIXEL(0xffff0000, p[100 * 200 + 90], 0);
    EXPECT_PIXEL(0xff0000ff, p[199 * 200 + 199], 0);

    GpImage* small = nullptr;
    ASSERT_EQ(Ok, GdipGetImageThumbnail(AsImage(bitmap.get()), 10, 5, &small, nullptr, nullptr));
    OwnedBitmap smallOwner(reinterpret_cast<GpBitmap*>(small));
    // The edge falls between columns 4 and 5 of the 10 x 5 result. Column 3 averages source
    // columns 30 to 39 and column 6 averages 60 to 69, both far enough away to keep one colour.
    const std::vector<ARGB> s = ArgbPixels(smallOwner.get());
    EXPECT_PIXEL(0xffff0000, s[2 * 10 + 3],
                 8); // each thumbnail pixel is an average of about its 10 x 10 block
    EXPECT_PIXEL(0xff0000ff, s[2 * 10 + 6], 8);
    // Column 4 touches the edge, and a wide filter may pull in some blue. With 64 either way, red
    // may be 0x7f to 0xff and blue 0 to 0x80, so anything from pure red to an even mix passes.
    EXPECT_PIXEL(0xffbf0040, s[2 * 10 + 4], 64);

    GpImage* standard = nullptr;
    // A width and height of 0 ask for the default thumbnail size.
    ASSERT_EQ(Ok, GdipGetImageThumbnail(AsImage(bitmap.get()), 0, 0, &standard, nullptr, nullptr));
    EXPECT_EQ(120u, WidthOf(standard));
    GdipDisposeImage(standard);
}

// --- image attributes and drawing --------------------------------------------------------------------------

ColorMatrix Identity() {
    // Starts as all zeros. Rows stand for the input channels R, G, B, A and a constant 1, columns
    // for the outputs, so the ones on the diagonal pass each channel through.
    ColorMatrix m{};
    for (int i = 0; i < 5; ++i)
        m.m[i][i] = 1;
    return m;
}

TEST(GdiplusImageDraw, ColourMatrixAdjustsDrawnPixels) {
    ColorMatrix grey{};
    for (int row = 0; row < 3; ++row) {
        // The same weight goes into all three colour columns, so R, G and B come out equal. Pure
        // red gives 0.299 * 255 = 76 or 0x4c, pure blue 0.114 * 255 = 29 or 0x1d.
        const REAL weight = row == 0 ? 0.299f : row == 1 ? 0.587f : 0.114f;
        for (int col = 0; col < 3; ++col)
            grey.m[row][col] = weight;
    }
    // Without the 1 at [3][3] alpha would come out as zero and the drawing would vanish.
    grey.m[3][3] = grey.m[4][4] = 1;
    ColorMatrix halfAlpha = Identity();
    halfAlpha.m[3][3] = 0.5f;
    ColorMatrix invert = Identity();
    // Each colour becomes 1 - value: the diagonal negates it and the constant row adds 1 back.
    for (int i = 0; i < 3; ++i)
        invert.m[i][i] = -1, invert.m[4][i] = 1;

    // The translucent white is what proves that greys are skipped: inverted it would turn black.
    // The mid grey 0x80 inverts to 0x7f, which the tolerance of 1 would let through.
    const std::vector<ARGB> source = {0xffff0000, 0xff0000ff, 0x80ffffff, 0xff808080};
    const struct Case {
        const char* FName;
        const ColorMatrix* FMatrix;
        ColorMatrixFlags FFlags;
        ColorAdjustType FType;
        // The canvas starts transparent, so the result is the source pixel times its alpha. Under
        // the half-alpha matrix 0x80ffffff drops to alpha 0x40 and is stored as 0x40404040.
        std::vector<uint32_t> FExpected; // PARGB
    } cases[] = {
        {"grey",
         &grey,
         ColorMatrixFlagsDefault,
         ColorAdjustTypeBitmap,
         {0xff4c4c4c, 0xff1d1d1d, 0x80808080, 0xff808080}},
        {"alpha",
         &halfAlpha,
         ColorMatrixFlagsDefault,
         ColorAdjustTypeBitmap,
         {0x80800000, 0x80000080, 0x40404040, 0x80404040}},
        {"default type applies",
         &halfAlpha,
         ColorMatrixFlagsDefault,
         ColorAdjustTypeDefault,
         {0x80800000, 0x80000080, 0x40404040, 0x80404040}},
        {"brush type does not",
         &halfAlpha,
         ColorMatrixFlagsDefault,
         ColorAdjustTypeBrush,
         {0xffff0000, 0xff0000ff, 0x80808080, 0xff808080}},
        {"skip greys",
         &invert,
         ColorMatrixFlagsSkipGrays,
         ColorAdjustTypeBitmap,
         {0xff00ffff, 0xffffff00, 0x80808080, 0xff808080}},
    };
    OwnedBitmap image(MakeArgbBitmap(4, 1, source));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.FName);
        GpImageAttributes* raw = nullptr;
        ASSERT_EQ(Ok, GdipCreateImageAttributes(&raw));
        // New attributes for each case keep one case's matrix from leaking into the next, and the
        // owner frees them when an ASSERT returns early.
        AttributesPtr attributes(raw);
        ASSERT_EQ(Ok, GdipSetImageAttributesColorMatrix(raw, c.FType, 1, c.FMatrix, nullptr, c.FFlags));
        TestCanvas canvas(4, 1);
        // Source and destination are both 4 x 1, so each source pixel lands on one canvas pixel
        // and no filter mixes neighbours.
        ASSERT_EQ(Ok, GdipDrawImageRectRect(canvas.Graphics(), AsImage(image.get()), 0, 0, 4, 1, 0, 0, 4, 1,
                                            UnitPixel, raw, nullptr, nullptr));
        for (int x = 0; x < 4; ++x)
            EXPECT_PIXEL(c.FExpected[size_t(x)], canvas.Pixel(x, 0), 1) << " at " << x;
    }
    // Disabling takes the matrix away again; AltGray needs its grey matrix.
    GpImageAttributes* raw = nullptr;
    GdipCreateImageAttributes(&raw);
    AttributesPtr attributes(raw);
    EXPECT_EQ(InvalidParameter, GdipSetImageAttributesColorMatrix(raw, ColorAdjustTypeBitmap, 1, &grey,
                                                                  nullptr, ColorMatrixFlagsAltGray));
    // The catch-all adjust type is not a slot that a matrix can be stored in, so it is refused.
    EXPECT_EQ(InvalidParameter, GdipSetImageAttributesColorMatrix(raw, ColorAdjustTypeAny, 1, &grey, nullptr,
                                                                  ColorMatrixFlagsDefault));
    ASSERT_EQ(Ok, GdipSetImageAttributesColorMatrix(raw, ColorAdjustTypeBitmap, 1, &grey, nullptr,
                                                    ColorMatrixFlagsDefault));
    // With the enable flag at 0 no matrix is needed, and null is accepted.
    ASSERT_EQ(Ok, GdipSetImageAttributesColorMatrix(raw, ColorAdjustTypeBitmap, 0, nullptr, nullptr,
                                                    ColorMatrixFlagsDefault));
    TestCanvas canvas(4, 1);
    GdipDrawImageRectRect(canvas.Graphics(), AsImage(image.get()), 0, 0, 4, 1, 0, 0, 4, 1, UnitPixel, raw,
                          nullptr, nullptr);
    // Still plain red. Had the grey matrix stayed in force, this would be 0xff4c4c4c.
    EXPECT_EQ(0xffff0000u, canvas.Pixel(0, 0));
}

// A 2 x 2 picture: red, green / blue, white.
OwnedBitmap Checker() {
    return OwnedBitmap(MakeArgbBitmap(2, 2, {0xffff0000, 0xff00ff00, 0xff0000ff, 0xffffffff}));
}

TEST(GdiplusImageDraw, NearestNeighbourFollowsThePixelOffsetMode) {
    OwnedBitmap image = Checker();
    const struct Case {
        PixelOffsetMode FMode;
        // In the half mode device pixel x samples the source at (x + 0.5) / 2, that is 0.25, 0.75,
        // 1.25 and 1.75, which gives two device pixels to each source column.
        std::vector<uint32_t> FRow0; // the top row of the 4 x 4 result
    } cases[] = {
        // Pixel centres on whole coordinates: the first source column covers one device pixel, the last three
        // (GDI+'s well-known half-pixel shift).
        {PixelOffsetModeDefault, {0xffff0000, 0xff00ff00, 0xff00ff00, 0xff00ff00}},
        {PixelOffsetModeHalf, {0xffff0000, 0xffff0000, 0xff00ff00, 0xff00ff00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.FMode);
        TestCanvas canvas(4, 4);
        GdipSetInterpolationMode(canvas.Graphics(), InterpolationModeNearestNeighbor);
        GdipSetPixelOffsetMode(canvas.Graphics(), c.FMode);
        ASSERT_EQ(Ok, GdipDrawImageRectI(canvas.Graphics(), AsImage(image.get()), 0, 0, 4, 4));
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(c.FRow0[size_t(x)], canvas.Pixel(x, 0)) << ArgbText(canvas.Pixel(x, 0)) << " at " << x;
        // The bottom right corner is white in both modes, so the shift must not run off the
        // picture and leave a transparent pixel there.
        EXPECT_EQ(0xffffffffu, canvas.Pixel(3, 3));
    }
}

TEST(GdiplusImageDraw, BilinearBlendsAndHighQualityAveragesWhenShrinking) {
    // Pixel (1, 1) samples the source at (0.75, 0.75), a quarter of the way from the centre of red
    // to the next centres. The weights are 9/16 red, 3/16 green, 3/16 blue and 1/16 white, so red
    // is 10/16 of 255 = 0x9f and the other two are 4/16 = 0x40.
    OwnedBitmap image = Checker();
    TestCanvas canvas(4, 4);
    GdipSetInterpolationMode(canvas.Graphics(), InterpolationModeBilinear);
    GdipSetPixelOffsetMode(canvas.Graphics(), PixelOffsetModeHalf);
    ASSERT_EQ(Ok, GdipDrawImageRectI(canvas.Graphics(), AsImage(image.get()), 0, 0, 4, 4));
    // Between red and green the colours mix; the outer half pixel fades to the transparent outside.
    EXPECT_PIXEL(0xff9f4040, canvas.Pixel(1, 1), 3);
    // The corner samples at 0.25, where a quarter of the weight on each axis lies outside the
    // picture. Its alpha is therefore about 9/16 of 255.
    EXPECT_LT(canvas.Pixel(0, 0) >> 24, 255u);

    // 8 x 8 halves of black and white shrunk to 2 x 2 average whole blocks.
    std::vector<ARGB> stripes(64);
    // The width is even, so i % 2 depends on the column alone and the picture has vertical stripes
    // one pixel wide.
    for (int i = 0; i < 64; ++i)
        stripes[size_t(i)] = (i % 2) ? 0xffffffff : 0xff000000;
    OwnedBitmap striped(MakeArgbBitmap(8, 8, stripes));
    TestCanvas small(2, 2);
    GdipSetInterpolationMode(small.Graphics(), InterpolationModeHighQuality);
    GdipSetPixelOffsetMode(small.Graphics(), PixelOffsetModeHalf);
    ASSERT_EQ(Ok, GdipDrawImageRectI(small.Graphics(), AsImage(striped.get()), 0, 0, 2, 2));
    // Each result pixel covers a 4 x 4 block with 8 black and 8 white pixels, whose mean is 0x80.
    // The tolerance leaves room for how far the filter reaches past its block.
    EXPECT_PIXEL(0xff808080, small.Pixel(0, 0), 24);
}

// Bicubic is the cubic convolution (Catmull-Rom) filter, held against ImageMagick's resize with that filter:
// enlarging, and shrinking (where the high-quality mode widens the kernel by the shrink factor). The outer
// pixels differ by design (GDI+ reads transparent pixels beyond the image), so only the inside is compared.
TEST(GdiplusImageDraw, BicubicMatchesCatmullRomResampling) {
    // Holds the input and the reference pictures, and its destructor removes them even when an
    // ASSERT ends the test early.
    ScratchFolder folder;
    std::vector<ARGB> pixels(24 * 24);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) {
            // Mid-range values: the kernel's overshoot never reaches past 0 or 255, where tools that clamp
            // between their two passes would part from a true two-dimensional kernel.
            const unsigned r = 64 + (x * 37 + y * 11) % 128, g = 64 + ((x / 3 + y / 4) % 2) * 127,
                           b = 64 + (x * y * 7) % 128;
            // Red and blue stay within 64 to 191 and green is either 64 or 191. Pixel (3, 0) has r
            // = 64 + 111 = 175, g = 191 and b = 64, packed as 0xffafbf40.
            pixels[size_t(y * 24 + x)] = 0xff000000u | r << 16 | g << 8 | b;
        }
    // The file and the bitmap get the same pixels. They are opaque, so the format without alpha
    // loses nothing.
    WritePpm(folder.Path("in.ppm"), 24, 24, pixels);
    OwnedBitmap image(MakeArgbBitmap(24, 24, pixels));
    const struct {
        InterpolationMode Mode;
        int Size;
        // Width in device pixels of the rim that is not compared. The kernel reaches 2 source
        // pixels: at 24 to 60 that is 5 device pixels, inside the border of 6. At 24 to 10 the
        // widened kernel reaches 4.8 source pixels, which is 2 device pixels.
        int Border;
    } cases[] = {{InterpolationModeBicubic, 60, 6}, {InterpolationModeHighQualityBicubic, 60, 6},
                 {InterpolationModeHighQualityBicubic, 10, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << int(c.Mode) << " size " << c.Size);
        const std::string out = folder.Path("out" + std::to_string(c.Size) + ".png");
        // The exclamation mark forces the exact size whatever the aspect ratio, and the PNG32
        // prefix forces 8-bit RGBA output, so the picture reads back in a known form.
        ASSERT_TRUE(RunCommand("convert " + folder.Path("in.ppm") + " -filter Catrom -resize " +
                               std::to_string(c.Size) + "x" + std::to_string(c.Size) + "! PNG32:" + out)
                        .FOk);
        OwnedBitmap reference(LoadBitmapFile(out));
        ASSERT_TRUE(reference);
        const std::vector<ARGB> want = ArgbPixels(reference.get());
        TestCanvas canvas(c.Size, c.Size);
        GdipSetInterpolationMode(canvas.Graphics(), c.Mode);
        // The half offset lines up the outer edges of source and result, as the reference resize
        // does. With the default mode everything would be shifted by half a pixel.
        GdipSetPixelOffsetMode(canvas.Graphics(), PixelOffsetModeHalf);
        ASSERT_EQ(Ok, GdipDrawImageRectI(canvas.Graphics(), AsImage(image.get()), 0, 0, c.Size, c.Size));
        int bad = 0;
        // All differing pixels are counted, but just the first three are printed, so a wrong
        // filter does not flood the log.
        for (int y = c.Border; y < c.Size - c.Border; ++y)
            for (int x = c.Border; x < c.Size - c.Border; ++x)
                if (!Near(canvas.Pixel(x, y), want[size_t(y * c.Size + x)], 2) && ++bad <= 3)
                    ADD_FAILURE() << x << "," << y << ": " << std::hex << canvas.Pixel(x, y) << " want "
                                  << want[size_t(y * c.Size + x)];
        EXPECT_EQ(bad, 0);
    }
    // Bicubic is not bilinear: on a hard edge it overshoots where bilinear stays on the straight ramp.
    std::vector<ARGB> edge(8 * 8);
    // Columns 0 to 3 are dark and 4 to 7 light. Enlarged four times, the edge lies at device
    // column 16.
    for (int i = 0; i < 64; ++i) edge[size_t(i)] = i % 8 < 4 ? 0xff404040 : 0xffc0c0c0;
    OwnedBitmap stepped(MakeArgbBitmap(8, 8, edge));
    TestCanvas cubic(32, 32), linear(32, 32);
    for (TestCanvas* canvas : {&cubic, &linear}) {
        GdipSetInterpolationMode(canvas->Graphics(),
                                 canvas == &cubic ? InterpolationModeBicubic : InterpolationModeBilinear);
        GdipSetPixelOffsetMode(canvas->Graphics(), PixelOffsetModeHalf);
        GdipDrawImageRectI(canvas->Graphics(), AsImage(stepped.get()), 0, 0, 32, 32);
    }
    // Device column 12 samples the source at 12.5 / 4 = 3.125. Bilinear uses the centres 2.5 and
    // 3.5, both 0x40. The cubic kernel also reaches the light column at 4.5 with a negative
    // weight, which pushes the result below 0x40.
    EXPECT_LT(cubic.Pixel(12, 16) & 0xff, 0x40u);   // undershoot before the edge
    EXPECT_EQ(linear.Pixel(12, 16) & 0xff, 0x40u);
}

TEST(GdiplusImageDraw, SourceRectangleTransformAndClip) {
    OwnedBitmap image = Checker();
    {
        // The white source pixel into (2, 1) .. (4, 3) under a translation by (1, 0).
        TestCanvas canvas(5, 4);
        GdipSetInterpolationMode(canvas.Graphics(), InterpolationModeNearestNeighbor);
        GdipSetPixelOffsetMode(canvas.Graphics(), PixelOffsetModeHalf);
        GpMatrix* m = nullptr;
        GdipCreateMatrix2(1, 0, 0, 1, 1, 0, &m);
        GdipSetWorldTransform(canvas.Graphics(), m);
        // The graphics keeps the transform after this, so the matrix can go before anything is
        // drawn.
        GdipDeleteMatrix(m);
        ASSERT_EQ(Ok, GdipDrawImageRectRect(canvas.Graphics(), AsImage(image.get()), 1, 1, 2, 2, 1, 1, 1, 1,
                                            UnitPixel, nullptr, nullptr, nullptr));
        // Checks the untouched pixels too: anything drawn outside the 2 x 2 target, or blended in
        // from the coloured neighbours, would show.
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 5; ++x)
                EXPECT_EQ(x >= 2 && x < 4 && y >= 1 && y < 3 ? 0xffffffffu : 0u, canvas.Pixel(x, y))
                    << x << "," << y;
    }
    {
        // A quarter turn clockwise about the origin, then moved into view: red lands top right.
        TestCanvas canvas(2, 2);
        GpMatrix* m = nullptr;
        // The matrix maps (x, y) to (2 - y, x). The centre of red, (0.5, 0.5), goes to (1.5, 0.5),
        // green at (1.5, 0.5) goes to (1.5, 1.5) and blue at (0.5, 1.5) goes to (0.5, 0.5).
        GdipCreateMatrix2(0, 1, -1, 0, 2, 0, &m);
        GdipSetWorldTransform(canvas.Graphics(), m);
        GdipDeleteMatrix(m);
        GdipSetInterpolationMode(canvas.Graphics(), InterpolationModeNearestNeighbor);
        GdipSetPixelOffsetMode(canvas.Graphics(), PixelOffsetModeHalf);
        ASSERT_EQ(Ok, GdipDrawImageI(canvas.Graphics(), AsImage(image.get()), 0, 0));
        EXPECT_EQ(0xffff0000u, canvas.Pixel(1, 0));
        EXPECT_EQ(0xff00ff00u, canvas.Pixel(1, 1));
        EXPECT_EQ(0xff0000ffu, canvas.Pixel(0, 0));
    }
    {
        TestCanvas canvas(2, 2);
        // The clip lets the left column through, so the green pixel at (1, 0) must leave the
        // canvas transparent.
        GdipSetClipRect(canvas.Graphics(), 0, 0, 1, 2, CombineModeReplace);
        ASSERT_EQ(Ok, GdipDrawImageI(canvas.Graphics(), AsImage(image.get()), 0, 0));
        EXPECT_EQ(0xffff0000u, canvas.Pixel(0, 0));
        EXPECT_EQ(0u, canvas.Pixel(1, 0));
    }
}

TEST(GdiplusImageDraw, DrawImageUsesThePhysicalSize) {
    OwnedBitmap image = Checker();
    // At 48 dpi on a 96 dpi graphics the picture covers twice its pixels.
    ASSERT_EQ(Ok, GdipBitmapSetResolution(image.get(), 48, 48));
    TestCanvas canvas(4, 4);
    GdipSetInterpolationMode(canvas.Graphics(), InterpolationModeNearestNeighbor);
    GdipSetPixelOffsetMode(canvas.Graphics(), PixelOffsetModeHalf);
    ASSERT_EQ(Ok, GdipDrawImageI(canvas.Graphics(), AsImage(image.get()), 0, 0));
    // Two pixels at 48 dpi are 1/24 inch, which is 4 pixels at 96 dpi. Drawn pixel for pixel, the
    // picture would never reach column 3.
    EXPECT_EQ(0xff00ff00u, canvas.Pixel(3, 0));
    EXPECT_EQ(0xffffffffu, canvas.Pixel(3, 3));
    EXPECT_EQ(InvalidParameter, GdipDrawImageI(canvas.Graphics(), nullptr, 0, 0));
}

// A large draw runs in bands of rows on several threads. Each case is drawn on one thread and on eight over
// the same background and must give the same pixels: scaled each way with every filter, copied or blended,
// clipped, turned, through colour attributes, onto a copy written back, onto a surface whose origin is
// moved, and a picture drawn onto itself (which must not be split).
TEST(GdiplusImageDraw, DrawsSplitInBandsGiveThePixelsOfOneThread) {
    constexpr int kW = 640, kH = 480, kPicW = 1400, kPicH = 1000;
    std::vector<ARGB> pixels(size_t(kPicW) * kPicH);
    for (int y = 0; y < kPicH; ++y)
        for (int x = 0; x < kPicW; ++x) {
            // Patches of 90 x 70 pixels, about a third of them half transparent, so blending with
            // the background is tested as well as plain copying.
            const uint32_t a = (x / 90 + y / 70) % 3 == 0 ? 0x80 : 0xff;
            // The colours change quickly and wrap around, so a sample taken from a slightly wrong
            // place gives a clearly different value. That suits the exact comparison of one thread
            // with eight.
            pixels[size_t(y) * kPicW + x] = a << 24 | uint32_t((x * 7) & 255) << 16 |
                                            uint32_t((y * 5) & 255) << 8 | uint32_t((x ^ y) & 255);
        }
    // The bitmap takes its own copy of the pixels, which is why the vector can be filled again for
    // the second picture.
    OwnedBitmap image(MakeArgbBitmap(kPicW, kPicH, pixels));
    // Neighbours at most a level apart (but at the alpha steps): a sample moved by a rounding stays within a
    // level.
    for (int y = 0; y < kPicH; ++y)
        for (int x = 0; x < kPicW; ++x) {
            const uint32_t a = (x / 90 + y / 70) % 3 == 0 ? 0x80 : 0xff;
            // The divisors spread each ramp over the whole picture: red runs from 0 at x = 0 to
            // 255 at x = 1399. Blue peaks at 2398 * 255 / 2400 = 254, so no channel spills into
            // the next.
            pixels[size_t(y) * kPicW + x] = a << 24 | uint32_t(x * 255 / (kPicW - 1)) << 16 |
                                            uint32_t(y * 255 / (kPicH - 1)) << 8 |
                                            uint32_t((x + y) * 255 / (kPicW + kPicH));
        }
    OwnedBitmap smooth(MakeArgbBitmap(kPicW, kPicH, pixels));
    ColorMatrix halfAlpha = Identity();
    halfAlpha.m[3][3] = 0.5f;
    // Declared out here because the draw lambda uses it by reference for the faded case and needs
    // it to live through the whole loop.
    AttributesPtr fading;
    {
        GpImageAttributes* a = nullptr;
        ASSERT_EQ(Ok, GdipCreateImageAttributes(&a));
        fading.reset(a);
        ASSERT_EQ(Ok, GdipSetImageAttributesColorMatrix(a, ColorAdjustTypeBitmap, 1, &halfAlpha, nullptr,
                                                        ColorMatrixFlagsDefault));
    }
    // Where a case draws: a premultiplied canvas, a straight ARGB canvas, a cairo surface with a
    // device offset, or a canvas that is also the source picture.
    enum class Target { Canvas, WrittenBack, MovedOrigin, Itself };
    const struct Case {
        const char* Name;
        InterpolationMode Mode;
        // Both are x, y, width and height. The source is in picture pixels, the destination in
        // world units before the World matrix.
        REAL Src[4], Dst[4];
        REAL World[6];
        // The cases are filled in by position, so the order of the fields matters and a case can
        // stop at the last value that differs from the defaults.
        CompositingMode Compositing = CompositingModeSourceOver;
        PixelOffsetMode Offset = PixelOffsetModeDefault;
        bool Hole = false, Faded = false;
        Target On = Target::Canvas;
    } cases[] = {
        {"shrunk, bilinear",
         InterpolationModeBilinear,
         {0, 0, kPicW, kPicH},
         {3.3f, 2.7f, 602, 430},
         {1, 0, 0, 1, 0, 0}},
        {"shrunk, low quality, copied",
         InterpolationModeLowQuality,
         {0, 0, kPicW, kPicH},
         {3.3f, 2.7f, 602, 430},
         {1, 0, 0, 1, 0, 0},
         CompositingModeSourceCopy},
        {"shrunk, high quality",
         InterpolationModeHighQuality,
         {0, 0, kPicW, kPicH},
         {0, 0, 620, 443},
         {1, 0, 0, 1, 0, 0}},
        {"enlarged part, nearest",
         InterpolationModeNearestNeighbor,
         {100, 80, 300, 220},
         {-0.5f, 0.25f, 650, 477},
         {1, 0, 0, 1, 0, 0}},
        {"enlarged part, bicubic",
         InterpolationModeBicubic,
         {100, 80, 300, 220},
         {0, 0, 640, 480},
         {1, 0, 0, 1, 0, 0}},
        {"pixel for pixel, moved a fraction",
         InterpolationModeBilinear,
         {0, 0, kPicW, kPicH},
         {0, 0, kPicW, kPicH},
         {1, 0, 0, 1, -17.5f, -9.25f},
         CompositingModeSourceOver,
         PixelOffsetModeHalf},
        {"a quarter turn",
         InterpolationModeNearestNeighbor,
         {0, 0, kPicW, kPicH},
         {0, 0, 600, 430},
         {0, 1, -1, 0, 470, 5}},
        {"clipped with a hole",
         InterpolationModeBilinear,
         {0, 0, kPicW, kPicH},
         {0, 0, 640, 480},
         {1, 0, 0, 1, 0, 0},
         CompositingModeSourceOver,
         PixelOffsetModeDefault,
         true},
        {"faded by a colour matrix",
         InterpolationModeBilinear,
         {0, 0, kPicW, kPicH},
         {1, 1, 630, 450},
         {1, 0, 0, 1, 0, 0},
         CompositingModeSourceOver,
         PixelOffsetModeDefault,
         false,
         true},
        {"onto a copy written back",
         InterpolationModeBilinear,
         {0, 0, kPicW, kPicH},
         {3.3f, 2.7f, 602, 430},
         {1, 0, 0, 1, 0, 0},
         CompositingModeSourceOver,
         PixelOffsetModeDefault,
         false,
         false,
         Target::WrittenBack},
        {"onto a surface with a moved origin",
         InterpolationModeBilinear,
         {0, 0, kPicW, kPicH},
         {3.3f, 2.7f, 602, 430},
         {1, 0, 0, 1, 0, 0},
         CompositingModeSourceOver,
         PixelOffsetModeDefault,
         false,
         false,
         Target::MovedOrigin},
        {"onto itself",
         InterpolationModeBilinear,
         {0, 0, kW, kH},
         {-30, -20, 700, 520},
         {1, 0, 0, 1, 0, 0},
         CompositingModeSourceOver,
         PixelOffsetModeDefault,
         false,
         false,
         Target::Itself},
    };
    // Sets each mode a case names, defaults included, because the self-drawing case uses the same
    // graphics twice and must not inherit the settings of the first draw.
    auto draw = [&](const Case& c, GpGraphics* g, GpImage* source) {
        GdipSetInterpolationMode(g, c.Mode);
        GdipSetPixelOffsetMode(g, c.Offset);
        GdipSetCompositingMode(g, c.Compositing);
        GpMatrix* m = nullptr;
        GdipCreateMatrix2(c.World[0], c.World[1], c.World[2], c.World[3], c.World[4], c.World[5], &m);
        GdipSetWorldTransform(g, m);
        GdipDeleteMatrix(m);
        if (c.Hole) {
            // A rectangle with a smaller one cut out, so the clip is no longer a single rectangle.
            // The edges at 200.5 and 270.25 fall inside pixels.
            GdipSetClipRect(g, 20, 30, 600, 420, CombineModeReplace);
            GdipSetClipRect(g, 200.5f, 100, 150, 170.25f, CombineModeExclude);
        }
        return GdipDrawImageRectRect(g, source, c.Dst[0], c.Dst[1], c.Dst[2], c.Dst[3], c.Src[0], c.Src[1],
                                     c.Src[2], c.Src[3], UnitPixel, c.Faded ? fading.get() : nullptr, nullptr,
                                     nullptr);
    };
    auto drawn = [&](const Case& c, int threads) {
        // The thread count is shared state that outlives this call, so it is set to 0 again once
        // the drawing is done.
        SetAdjustThreadCount(threads);
        std::vector<uint32_t> result;
        if (c.On == Target::MovedOrigin) {
            // Like a window's buffer: the surface's first pixel is (25, 13) of the world.
            cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kW, kH);
            cairo_surface_set_device_offset(surface, -25, -13);
            cairo_t* cr = cairo_create(surface);
            // As bytes this is 0x33, 0x66, 0x99, the same background colour as the canvas in the
            // other branch.
            cairo_set_source_rgba(cr, 0.2, 0.4, 0.6, 1);
            cairo_paint(cr);
            HDC hdc = GdipCreateHdcForCairo(cr);
            GpGraphics* g = nullptr;
            // EXPECT is used here because gtest's ASSERT returns without a value, which does not
            // compile in a lambda that returns pixels.
            EXPECT_EQ(Ok, GdipCreateFromHDC(hdc, &g));
            EXPECT_EQ(Ok, draw(c, g, AsImage(image.get())));
            GdipDeleteGraphics(g);
            GdipReleaseHdcForCairo(hdc);
            // Cairo requires a flush before the pixel memory is read directly. The graphics and
            // its HDC are released first, so no drawing follows the flush.
            cairo_surface_flush(surface);
            const auto* data = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface));
            // ARGB32 rows of 640 pixels have no padding, so the surface can be copied as one run.
            // The copy must be made before the surface is destroyed, since that frees the data.
            result.assign(data, data + size_t(kW) * kH);
            cairo_destroy(cr);
            cairo_surface_destroy(surface);
        } else {
            TestCanvas canvas(kW, kH, 0xff336699,
                              c.On == Target::WrittenBack ? PixelFormat32bppARGB : PixelFormat32bppPARGB);
            // The canvas needs a picture of its own before it can be its own source. This first
            // draw scales the whole image to fill it and runs under the same thread count.
            if (c.On == Target::Itself)
                EXPECT_EQ(Ok, draw({"the picture first",
                                    InterpolationModeNearestNeighbor,
                                    {0, 0, kPicW, kPicH},
                                    {0, 0, kW, kH},
                                    {1, 0, 0, 1, 0, 0}},
                                   canvas.Graphics(), AsImage(image.get())));
            EXPECT_EQ(Ok, draw(c, canvas.Graphics(),
                               AsImage(c.On == Target::Itself ? canvas.Bitmap() : image.get())));
            result = canvas.Pixels();
        }
        SetAdjustThreadCount(0);
        return result;
    };
    // The same draw unsplit: recorded, then played onto a transparent surface in one piece.
    auto unsplit = [&](const Case& c, GpImage* source) {
        // Bounds the recording to the canvas size, so it covers the same area as the banded
        // drawing.
        const cairo_rectangle_t extents{0, 0, kW, kH};
        cairo_surface_t* recording = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents);
        cairo_t* cr = cairo_create(recording);
        HDC hdc = GdipCreateHdcForCairo(cr);
        GpGraphics* g = nullptr;
        EXPECT_EQ(Ok, GdipCreateFromHDC(hdc, &g));
        EXPECT_EQ(Ok, draw(c, g, source));
        GdipDeleteGraphics(g);
        GdipReleaseHdcForCairo(hdc);
        cairo_destroy(cr);
        // A new cairo image surface starts fully transparent, like the canvas it is compared with.
        // The recording is replayed at the origin without scaling.
        cairo_surface_t* played = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kW, kH);
        cr = cairo_create(played);
        cairo_set_source_surface(cr, recording, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_flush(played);
        const auto* data = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(played));
        std::vector<uint32_t> result(data, data + size_t(kW) * kH);
        cairo_surface_destroy(played);
        cairo_surface_destroy(recording);
        return result;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The unsplit reference replays onto an empty surface with the given picture as its
        // source. The copied case and the three special targets do not fit that and are checked by
        // thread count alone.
        if (c.Compositing == CompositingModeSourceOver && c.On == Target::Canvas) {
            // Every band drawn where the whole draw puts it: a sample may round one level apart.
            TestCanvas banded(kW, kH);
            // Uses the smooth picture because the replay may round sample positions differently,
            // and there a slightly moved sample still stays within the tolerance of 1.
            EXPECT_EQ(Ok, draw(c, banded.Graphics(), AsImage(smooth.get())));
            const std::vector<uint32_t> whole = unsplit(c, AsImage(smooth.get()));
            // Counts the pixels that are out of tolerance and prints the first three. An index
            // becomes a place by the width: 1290 is column 10 of row 2.
            int off = 0;
            for (size_t i = 0; i < whole.size(); ++i)
                if (!Near(banded.Pixels()[i], whole[i], 1) && ++off <= 3)
                    ADD_FAILURE() << i % kW << "," << i / kW << ": " << ArgbText(banded.Pixels()[i])
                                  << " in bands, " << ArgbText(whole[i]) << " whole";
            EXPECT_EQ(off, 0);
        }
        // Both runs start from the same background and take the same drawing path, so this
        // comparison allows no tolerance at all.
        const std::vector<uint32_t> one = drawn(c, 1), eight = drawn(c, 8);
        // Stops the test on different sizes, since the loop below indexes both results by the
        // length of the first.
        ASSERT_EQ(one.size(), eight.size());
        int differing = 0;
        for (size_t i = 0; i < one.size(); ++i)
            if (one[i] != eight[i] && ++differing <= 3)
                ADD_FAILURE() << i % kW << "," << i / kW << ": " << ArgbText(one[i]) << " on one thread, "
                              << ArgbText(eight[i]) << " on eight";
        EXPECT_EQ(differing, 0);
        // The draw changed the picture: the comparison is not of two untouched backgrounds.
        EXPECT_NE(std::count(one.begin(), one.end(), one[size_t(kW) * (kH / 2) + kW / 2]),
                  int64_t(one.size()));
    }
}

} // namespace
} // namespace zf::gdiplus_test
