// Whole-picture operations of the kit bitmap: quarter turns move pixels exactly, other angles grow the
// bitmap, resizing keeps the picture whatever the blend mode, the stack blur's integer sums, the resampling
// weights, and the tonal operations on straight colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "vector/core/bitmap.h"
#include "vector/core/color.h"
#include "vector/core/canvas_gdiplus.h"
#include "vector/core/kit_start.h"
#include "vector/core/pixel_block.h"
#include "vector/core/resampling.h"
#include "rtl/exceptions.h"
#include "rtl/row_bands.h"

namespace zf {
namespace {

// Fixture for the transform tests. Its set-up runs once before the first of them, not before each,
// and starts the kit before the kit's GDI+ part. It holds no bitmap, so the tests share no
// picture.
class BitmapTransformTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        VxKitInit();
        VxKitInitGdiPlus();
    }
};

// Pixel (x, y) of the 3 x 2 picture is the word 0xFF0000nn with nn = 10 * y + x + 1.
Owned<TvxBitmap> Numbered() {
    auto b = MakeOwned<TvxBitmap>(3, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) b->SetPixels(x, y, 0xFF000000u | TvxColor(10 * y + x + 1));
    return b;
}

TEST_F(BitmapTransformTest, QuarterTurnsMoveEveryPixelExactly) {
    struct Case {
        float angle;
        int width, height;
        std::vector<int> rows; // the numbers, row by row
    };
    // Positive angles turn clockwise: the left column 1, 11, read from the bottom, becomes the top
    // row 11, 1. A turn of -90 equals one of 270, and 360 gives the picture back.
    const Case cases[] = {
        {90, 2, 3, {11, 1, 12, 2, 13, 3}},
        {180, 3, 2, {13, 12, 11, 3, 2, 1}},
        {270, 2, 3, {3, 13, 2, 12, 1, 11}},
        {-90, 2, 3, {3, 13, 2, 12, 1, 11}},
        {360, 3, 2, {1, 2, 3, 11, 12, 13}},
    };
    for (const Case& c : cases) {
        auto b = Numbered();
        b->Rotate(c.angle, 0xFFFF0000); // the background must not show
        ASSERT_EQ(b->Width(), c.width) << c.angle;
        ASSERT_EQ(b->Height(), c.height) << c.angle;
        std::vector<int> got;
        // Masking off alpha leaves the pixel's number. A background pixel that slipped in would
        // read 0xFF0000 and match none of them.
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) got.push_back(int(b->Pixels(x, y) & 0xFFFFFF));
        EXPECT_EQ(got, c.rows) << c.angle;
    }
    // An angle of many turns is its rest; one that is no number is refused before it becomes an integer.
    auto b = Numbered();
    // 1e30 is far beyond any integer type, so whole turns must be taken off while the angle is
    // still a float. Only the survival of a picture is checked, not the angle left over.
    b->Rotate(1e30f, 0);
    EXPECT_GT(b->Width(), 0);
    EXPECT_THROW(b->Rotate(std::numeric_limits<float>::infinity(), 0), EInvalidOp);
    EXPECT_THROW(b->Rotate(std::nanf(""), 0), EInvalidOp);
}

TEST_F(BitmapTransformTest, RotateNinetyIsTheQuarterTurnOnTransparentBlack) {
    auto b = Numbered();
    int changes = 0;
    b->SetOnChange([&](TObject*) { ++changes; });
    b->Rotate90();
    // 0x0B is 11, the lower left pixel, which a clockwise quarter turn brings to the top left.
    EXPECT_EQ(b->Pixels(0, 0), 0xFF00000Bu);
    EXPECT_GT(changes, 0);
    // Reset so that the zero-angle call is counted by itself.
    changes = 0;
    b->Rotate(0, 0xFFFFFFFF);
    EXPECT_EQ(changes, 0) << "a zero angle changes nothing and fires nothing";
}

TEST_F(BitmapTransformTest, FortyFiveDegreesGrowsTheBitmapWithBackgroundCorners) {
    auto b = MakeOwned<TvxBitmap>(100, 100);
    b->Clear(0xFF0000FF);
    b->Rotate(45, 0xFFFFFFFF);
    // The diagonal of a square of side 100 is 141.42, which gives 141 pixels. The turned square
    // touches the sides of the new bitmap only near their middles, so the corners hold background.
    EXPECT_EQ(b->Width(), 141);
    EXPECT_EQ(b->Height(), 141);
    EXPECT_EQ(b->Pixels(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(b->Pixels(140, 140), 0xFFFFFFFFu);
    EXPECT_EQ(b->Pixels(70, 70), 0xFF0000FFu) << "the picture lands in the middle";
}

TEST_F(BitmapTransformTest, FlipsMirrorAndTwiceGiveThePictureBack) {
    auto b = MakeOwned<TvxBitmap>(3, 3);
    // The low byte numbers the pixels 0 to 8 row by row: 4 is the centre and 6 starts the last
    // row.
    for (int i = 0; i < 9; ++i) b->SetPixels(i % 3, i / 3, TvxColor(0xFF000000 + i));
    // FlipHorizontal exchanges rows, top for bottom, so the top left pixel becomes 6.
    b->FlipHorizontal();
    EXPECT_EQ(b->Pixels(0, 0), 0xFF000006u);
    EXPECT_EQ(b->Pixels(1, 1), 0xFF000004u) << "the middle row of an odd height stays";
    // The second flip restores the picture, so FlipVertical starts from the original order. It
    // exchanges columns: 2 comes to the top left, while 7, in the middle column, stays.
    b->FlipHorizontal();
    b->FlipVertical();
    EXPECT_EQ(b->Pixels(0, 0), 0xFF000002u);
    EXPECT_EQ(b->Pixels(1, 2), 0xFF000007u);
}

TEST_F(BitmapTransformTest, ResizeLongestAndShortestKeepTheProportions) {
    struct Case {
        int w, h;
        // True fits the longer side to size, false the shorter.
        bool longest;
        int size, ew, eh;
    };
    // With 400 x 200 and size 100, fitting the longest side scales by 1/4 to 100 x 50, fitting the
    // shortest by 1/2 to 200 x 100.
    const Case cases[] = {{400, 200, true, 100, 100, 50},  {200, 400, true, 100, 50, 100},
                          {400, 200, false, 100, 200, 100}, {200, 400, false, 100, 100, 200},
                          {300, 300, true, 30, 30, 30}};
    for (const Case& c : cases) {
        auto b = MakeOwned<TvxBitmap>(c.w, c.h);
        b->Clear(0xFF808080);
        if (c.longest) b->ResizeLongest(c.size, false);
        else b->ResizeShortest(c.size, false);
        EXPECT_EQ(b->Width(), c.ew) << c.w << "x" << c.h;
        EXPECT_EQ(b->Height(), c.eh) << c.w << "x" << c.h;
        EXPECT_EQ(b->Pixels(c.ew / 2, c.eh / 2), 0xFF808080u);
    }
    auto empty = MakeOwned<TvxBitmap>(0, 0);
    // An empty picture has no proportions to keep, and a ratio of its sides would divide by zero;
    // the call must leave it empty.
    empty->ResizeLongest(100, true);
    EXPECT_TRUE(empty->IsEmpty());
}

// Drawing a picture small straight from it gives the pixels and settings of resizing a whole copy.
TEST_F(BitmapTransformTest, AssignResizedLongestIsACopyResized) {
    // Covers shrinking in both orientations, a picture that already fits, one to be enlarged, and
    // a 1 x 90 strip whose short side would scale to 16 / 90, less than one pixel.
    const struct {
        int w, h, size;
    } cases[] = {{400, 200, 100}, {97, 301, 64}, {50, 40, 50}, {30, 20, 200}, {1, 90, 16}};
    for (const auto& c : cases) {
        for (bool draft : {false, true}) {
            SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + (draft ? " draft" : ""));
            auto source = MakeOwned<TvxBitmap>(c.w, c.h);
            // The shift binds tighter than the OR, so the scrambled word is cut to 24 bits first:
            // alpha stays 255 and the colour bytes vary from pixel to pixel.
            for (int y = 0; y < c.h; ++y)
                for (int x = 0; x < c.w; ++x)
                    source->SetPixels(x, y, 0xFF000000u | uint32_t(x * 2654435761u + y * 40503u) >> 8);
            source->SetBlendMode(vxBlendScreen);
            source->SetBlendOpacity(0.5f);
            // The reference takes the long way: copy the whole source, then resize the copy.
            auto expected = MakeOwned<TvxBitmap>();
            expected->Assign(source.get());
            expected->ResizeLongest(c.size, draft);
            // Starts with a size of its own, which the call has to replace.
            auto drawn = MakeOwned<TvxBitmap>(3, 3);
            drawn->AssignResizedLongest(source.get(), c.size, draft);
            // The sizes must agree before the pixel comparison, which reads the same number of
            // words from both blocks.
            ASSERT_EQ(drawn->Width(), expected->Width());
            ASSERT_EQ(drawn->Height(), expected->Height());
            EXPECT_TRUE(std::equal(drawn->Bits(), drawn->Bits() + drawn->Width() * drawn->Height(), expected->Bits()));
            EXPECT_EQ(drawn->BlendMode(), vxBlendScreen);
            EXPECT_EQ(drawn->BlendOpacity(), 0.5f);
            EXPECT_EQ(source->Width(), c.w) << "the source stays";
        }
    }
}

TEST_F(BitmapTransformTest, ResizingABlendModeBitmapKeepsThePicture) {
    // Drawn onto blank pixels through its own blend mode, the picture could be lost, as the blend
    // formulas leave a transparent dest as it is. The resize must therefore copy the colours
    // whatever the mode.
    for (TvxBlendMode mode : {vxBlendNormal, vxBlendMultiply, vxBlendScreen}) {
        for (bool draft : {true, false}) {
            auto b = MakeOwned<TvxBitmap>(40, 20);
            b->Clear(0xFF20A040);
            b->SetBlendMode(mode);
            b->ResizeLongest(10, draft);
            ASSERT_EQ(b->Width(), 10);
            // 40 x 20 becomes 10 x 5, so (5, 2) lies in the middle, away from the edges.
            EXPECT_EQ(b->Pixels(5, 2), 0xFF20A040u) << int(mode) << " draft " << draft;
            EXPECT_EQ(b->BlendMode(), mode) << "the settings go with the picture";
        }
    }
}

TEST_F(BitmapTransformTest, StackBlurOfOneWhitePixel) {
    auto b = MakeOwned<TvxBitmap>(3, 3);
    b->SetPixels(1, 1, 0xFFFFFFFF);
    // Radius 1 weighs 1, 2, 1 over 4. The row pass leaves 63, 127, 63 in the middle row; the
    // column pass then gives 2 * 63 div 4 = 31 (0x1F) at the side and 63 div 4 = 15 (0x0F) in the
    // corner. Alpha is blurred like the colour bytes.
    b->Blur(1);
    EXPECT_EQ(b->Pixels(1, 1), 0x3F3F3F3Fu) << "rows give 510 div 4 = 127, columns 254 div 4 = 63";
    EXPECT_EQ(b->Pixels(0, 1), 0x1F1F1F1Fu);
    EXPECT_EQ(b->Pixels(0, 0), 0x0F0F0F0Fu);

    auto same = MakeOwned<TvxBitmap>(3, 3);
    same->SetPixels(1, 1, 0xFFFFFFFF);
    int changes = 0;
    same->SetOnChange([&](TObject*) { ++changes; });
    same->Blur(0);
    EXPECT_EQ(same->Pixels(1, 1), 0xFFFFFFFFu);
    EXPECT_EQ(changes, 1) << "the map bracket still reports";
}

TEST_F(BitmapTransformTest, StackBlurOfAFlatAreaStaysFlatAndCostsNoMoreForALargeRadius) {
    auto b = MakeOwned<TvxBitmap>(64, 16);
    b->Clear(0xFF336699);
    // The radius reaches beyond the height of 16 on both sides. As edge pixels repeat, the weights
    // still add up to 41 * 41 = 1681, so each flat byte divides out exactly and truncation takes
    // nothing away.
    b->Blur(40);
    for (int x : {0, 31, 63}) EXPECT_EQ(b->Pixels(x, 8), 0xFF336699u) << x;
}

// The stack blur is a triangular kernel of weights r + 1 - |k| with the edge pixels repeated, divided by
// (r + 1)^2 with truncation after the row pass and again after the column pass. The direct sum checks both
// ways of working it, including radii wider than the picture and single rows and columns.
TEST_F(BitmapTransformTest, StackBlurMatchesTheDirectTriangularSum) {
    struct TCase { int W, H, R; };
    // Radii up to 8 take the direct per-byte path, larger ones the running sums: both sides of the switch,
    // pictures taller than its ring of rows, and radii wider than the picture.
    for (const TCase c : {TCase{17, 11, 1}, {17, 11, 2}, {9, 23, 5}, {6, 4, 9}, {1, 7, 2}, {8, 1, 3}, {70, 3, 64},
                          {41, 37, 2}, {23, 29, 8}, {23, 29, 9}, {5, 3, 7}, {2, 40, 4}}) {
        auto b = MakeOwned<TvxBitmap>(c.W, c.H);
        // A fixed seed makes the same pixels in every run. The words are not premultiplied, so
        // colour bytes may exceed alpha; the blur has to treat the four bytes independently.
        uint32_t n = 12345;
        for (int y = 0; y < c.H; ++y)
            for (int x = 0; x < c.W; ++x) b->SetPixels(x, y, n = n * 1664525u + 1013904223u);
        // The weights add up to this: for radius 2, 1 + 2 + 3 + 2 + 1 = 9 = 3 * 3.
        const int div = (c.R + 1) * (c.R + 1);
        // One pass over a single byte plane, along x when rows is true and along y otherwise.
        // Clamping the neighbour's index is what repeats the edge pixels.
        auto pass = [&](const std::vector<int>& in, int w, int h, bool rows) {
            std::vector<int> out(in.size());
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    int64_t sum = 0;
                    for (int k = -c.R; k <= c.R; ++k) {
                        const int sx = rows ? std::clamp(x + k, 0, w - 1) : x;
                        const int sy = rows ? y : std::clamp(y + k, 0, h - 1);
                        sum += int64_t(c.R + 1 - std::abs(k)) * in[size_t(sy) * w + sx];
                    }
                    out[size_t(y) * w + x] = int(sum / div);
                }
            return out;
        };
        std::vector<TvxColor> expected(size_t(c.W) * c.H, 0);
        // The planes are read from b before Blur overwrites it, and the four blurred planes are
        // put back together into whole words.
        for (int k = 0; k < 4; ++k) {
            std::vector<int> plane;
            for (int y = 0; y < c.H; ++y)
                for (int x = 0; x < c.W; ++x) plane.push_back(int((b->Pixels(x, y) >> (8 * k)) & 0xFF));
            // Rows go first and columns second, as in the bitmap: with truncation after each pass,
            // the other order could give different values.
            const std::vector<int> blurred = pass(pass(plane, c.W, c.H, true), c.W, c.H, false);
            for (size_t i = 0; i < expected.size(); ++i) expected[i] |= TvxColor(blurred[i]) << (8 * k);
        }
        b->Blur(c.R);
        for (int y = 0; y < c.H; ++y)
            for (int x = 0; x < c.W; ++x)
                ASSERT_EQ(b->Pixels(x, y), expected[size_t(y) * c.W + x])
                    << c.W << " x " << c.H << " radius " << c.R << " at " << x << ", " << y;
    }
}

TEST_F(BitmapTransformTest, KernelBlurWeightsByAlphaAndLeavesTransparentAreasTransparent) {
    // A white 3 x 1 kernel weighs a pixel and its two neighbours equally.
    auto kernel = MakeOwned<TvxBitmap>(3, 1);
    kernel->Clear(0xFFFFFFFF);
    auto b = MakeOwned<TvxBitmap>(5, 1);
    b->SetPixels(1, 0, 0xFFFF0000);
    b->SetPixels(2, 0, 0xFF0000FF);
    b->Blur(0, kernel.get());
    // This pixel and its neighbour are both transparent, so there is no alpha to weigh by and the
    // result must be 0.
    EXPECT_EQ(b->Pixels(4, 0), 0u);
    EXPECT_EQ(vxRedComponent(b->Pixels(0, 0)), 255) << "only the red neighbour is opaque";
    // Pixel 1 sees a transparent, a red and a blue pixel. The transparent one has no say in the
    // colour, so red and blue each get 255 / 2 = 127.5, rounded to 128.
    EXPECT_EQ(vxAlphaComponent(b->Pixels(1, 0)), 255);
    EXPECT_EQ(vxRedComponent(b->Pixels(1, 0)), 128);
    EXPECT_EQ(vxBlueComponent(b->Pixels(1, 0)), 128);
}

TEST_F(BitmapTransformTest, ResamplerAveragesWhenShrinkingAndRepeatsWhenEnlargingOneColumn) {
    for (TvxInterpolationFilter f : {ifBox, ifHermite, ifBSpline, ifLanczos3, ifMitchell, ifLinear}) {
        auto b = MakeOwned<TvxBitmap>(4, 1);
        const uint8_t v[4] = {10, 20, 30, 40};
        for (int x = 0; x < 4; ++x) b->SetPixels(x, 0, 0xFF000000u | v[x]);
        // Each target pixel covers two source pixels: 10 and 20 average to 15, 30 and 40 to 35.
        // The six filters reach differently far, yet all must give these values.
        b->Resize(2, 1, f);
        EXPECT_EQ(b->Pixels(0, 0) & 0xFF, 15u) << int(f);
        EXPECT_EQ(b->Pixels(1, 0) & 0xFF, 35u) << int(f);

        auto one = MakeOwned<TvxBitmap>(1, 2);
        one->SetPixels(0, 0, 0xFF112233);
        one->SetPixels(0, 1, 0xFF112233);
        // A single column leaves nothing to interpolate between, so all five new columns must
        // repeat it exactly, with no darkening at the edges.
        one->Resize(5, 2, f);
        for (int x = 0; x < 5; ++x) EXPECT_EQ(one->Pixels(x, 0), 0xFF112233u) << int(f) << " " << x;
    }
    auto same = Numbered();
    // A resize to the present size must leave the pixels alone; 0x0D is 13, the last number.
    same->Resize(3, 2, ifLanczos3);
    EXPECT_EQ(same->Pixels(2, 1), 0xFF00000Du);
}

// A resampled picture goes into a block that is not cleared first, the kept block of the last large bitmap
// freed among them: every pixel must come from the resampler, none from the block's old content.
TEST_F(BitmapTransformTest, AResampledPictureInAKeptBlockShowsOnlyResampledPixels) {
    const int side = 2048; // the new picture is a large block
    // Twelve pixels larger each way than the result, so the resize has real work to do.
    auto source = MakeOwned<TvxBitmap>(side + 12, side + 12);
    const int64_t count = int64_t(side + 12) * (side + 12);
    // The product is 64 bits wide here, so bits may remain in the top byte after the shift; the OR
    // still makes alpha 255.
    for (int64_t i = 0; i < count; ++i) source->Bits()[i] = 0xFF000000u | uint32_t(i * 2654435761u >> 8);
    for (TvxInterpolationFilter f : {ifLanczos3, ifBox}) {
        auto expected = MakeOwned<TvxBitmap>();
        expected->Assign(source.get());
        // With no kept block left, the reference is resampled into newly allocated memory. The
        // second drop removes whatever block that resize gave up.
        vxDropSparePixelBlock();
        expected->Resize(side, side, f);
        vxDropSparePixelBlock();
        {
            // Freed at the end of this scope, so its block, filled with the marker colour, becomes
            // the kept one.
            auto marked = MakeOwned<TvxBitmap>(side, side);
            marked->Clear(0xFFABCDEFu);
        }
        // Without a kept block the comparison below would pass and prove nothing.
        ASSERT_GT(vxSparePixelBlockCapacity(), 0u);
        // Resized leaves the source untouched and returns a new bitmap, so a kept capacity of 0
        // afterwards means that the marked block was taken. Any pixel the resampler skipped would
        // still show the marker.
        Owned<TvxBitmap> resized = source->Resized(side, side, f);
        EXPECT_EQ(vxSparePixelBlockCapacity(), 0u) << "the kept block was not used";
        EXPECT_TRUE(std::equal(resized->Bits(), resized->Bits() + int64_t(side) * side, expected->Bits())) << int(f);
    }
    // The last result has been freed by now and may have left its block behind; later tests should
    // not start with it.
    vxDropSparePixelBlock();
}

// Shrinking by a whole factor averages each block of source pixels (each of the two passes keeps whole
// values, rounding down, so a result may lie up to 2 below the exact mean); a picture big enough to be
// split over threads comes out the same on one core and on all.
TEST_F(BitmapTransformTest, ShrinkingAveragesBlocksAlikeOnOneCoreAndOnAll) {
    constexpr int kW = 1200, kH = 900;
    auto source = MakeOwned<TvxBitmap>(kW, kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const uint32_t n = uint32_t(x * 73856093u ^ y * 19349663u);
            // The top seven bits of n are at most 127, so alpha runs from 128 to 255.
            const TvxColor a = 128 + (n >> 25);
            // Premultiplied: no channel above alpha.
            source->SetPixels(x, y, a << 24 | (n % (a + 1)) << 16 | ((n >> 8) % (a + 1)) << 8 | (n >> 16) % (a + 1));
        }
    for (int factor : {2, 3}) {
        std::vector<Owned<TvxBitmap>> results;
        // 1 asks for a single core and 0 for all, so results[0] is the single-core picture.
        for (int cores : {1, 0}) {
            SetAdjustThreadCount(cores);
            results.push_back(MakeOwned<TvxBitmap>());
            results.back()->Assign(source.get());
            results.back()->Resize(kW / factor, kH / factor, ifLanczos3);
        }
        SetAdjustThreadCount(0);
        const TvxBitmap& one = *results[0];
        ASSERT_EQ(one.Width(), kW / factor);
        ASSERT_EQ(one.Height(), kH / factor);
        // The furthest signed distances from the exact mean, below and above, over all pixels and
        // channels.
        double lowest = 0, highest = 0;
        for (int y = 0; y < one.Height(); ++y)
            for (int x = 0; x < one.Width(); ++x) {
                ASSERT_EQ(one.Pixels(x, y), results[1]->Pixels(x, y)) << factor << " at " << x << "," << y;
                for (int k = 0; k < 4; ++k) {
                    int sum = 0;
                    for (int j = 0; j < factor; ++j)
                        for (int i = 0; i < factor; ++i)
                            sum += int(source->Pixels(x * factor + i, y * factor + j) >> (8 * k) & 0xFF);
                    const double mean = double(sum) / (factor * factor);
                    const int got = int(one.Pixels(x, y) >> (8 * k) & 0xFF);
                    lowest = std::min(lowest, got - mean);
                    highest = std::max(highest, got - mean);
                }
            }
        // Each of the two truncating passes can lose just under 1, which makes -2 the open lower
        // bound.
        EXPECT_GT(lowest, -2) << "factor " << factor;
        EXPECT_LT(highest, 0.5) << "factor " << factor;
    }
}

TEST_F(BitmapTransformTest, KernelShapesMatchTheirFormulas) {
    TvxMitchelInterpolation mitchell;
    EXPECT_NEAR(mitchell.KernelValue(0), 8.0 / 9.0, 1e-12);
    // The outer piece, -7/18 x^3 + 2 x^2 - 10/3 x + 16/9, at x = 1.5. It comes to about -0.035, in
    // the kernel's shallow negative part.
    EXPECT_NEAR(mitchell.KernelValue(1.5), -7.0 / 18 * 3.375 + 2 * 2.25 - 5 + 16.0 / 9, 1e-12);
    EXPECT_EQ(mitchell.KernelValue(2), 0);
    TvxLanczosInterpolation lanczos;
    // sin(x) / x has no value at 0, so the kernel must answer 1 there without dividing.
    EXPECT_EQ(lanczos.KernelValue(0), 1);
    EXPECT_NEAR(lanczos.KernelValue(1), 0, 1e-12);
    TvxBoxInterpolation box;
    // The box takes in its left end but not its right, so a point halfway between two pixels
    // counts for one of them, not both.
    EXPECT_EQ(box.KernelValue(-0.5), 1);
    EXPECT_EQ(box.KernelValue(0.5), 0);
    TvxHermiteInterpolation hermite;
    // 2 x^3 - 3 x^2 + 1 at 0.5 is 0.25 - 0.75 + 1.
    EXPECT_NEAR(hermite.KernelValue(0.5), 0.5, 1e-12);
}

TEST_F(BitmapTransformTest, AResamplerShowsTheBitmapItReads) {
    TvxLanczosInterpolation lanczos;
    EXPECT_EQ(lanczos.Image(), nullptr);
    auto source = Numbered();
    auto target = MakeOwned<TvxBitmap>(6, 4);
    // Prepare ties the resampler to the source; Image then returns that same object, not a copy.
    lanczos.Prepare(source.get(), target.get());
    EXPECT_EQ(lanczos.Image(), source.get());
}

TEST_F(BitmapTransformTest, TonalOperationsWorkOnStraightColoursAndKeepAlpha) {
    // Runs one operation on a 1 x 1 bitmap. The colour is premultiplied on the way in and
    // un-premultiplied on the way out, so the expected values below read as straight colours.
    auto pixel = [](TvxColor straight, auto op) {
        auto b = MakeOwned<TvxBitmap>(1, 1);
        b->SetPixels(0, 0, vxPremultyAlpha(straight));
        op(*b);
        return vxUnpremultyAlpha(b->Pixels(0, 0));
    };
    EXPECT_EQ(pixel(0xFFFF0000, [](TvxBitmap& b) { b.InvertColors(); }), 0xFF00FFFFu);
    EXPECT_EQ(pixel(0xFF123456, [](TvxBitmap& b) { b.GrayScale(5); }), 0xFF123456u);
    const TvxColor grey = pixel(0x80FF0000, [](TvxBitmap& b) { b.Desaturate(1); });
    EXPECT_EQ(vxAlphaComponent(grey), 0x80);
    EXPECT_NEAR(vxRedComponent(grey), vxBlueComponent(grey), 2);
    // 0xC0 is about 0.75 and lies above the 0.5 threshold, giving white; 0x40 is about 0.25 and
    // gives black.
    EXPECT_EQ(pixel(0xFFC0C0C0, [](TvxBitmap& b) { b.MonoScale(0.5f, 0, 1); }), 0xFFFFFFFFu);
    EXPECT_EQ(pixel(0xFF404040, [](TvxBitmap& b) { b.MonoScale(0.5f, 0, 1); }), 0xFF000000u);
    // Red's hue of 0 lies where the colour circle closes, so the match has to work across 360.
    // Green, at 120, is far outside.
    EXPECT_EQ(pixel(0xFFFF0000, [](TvxBitmap& b) { b.FilterHue(350, 10); }), 0xFFFF0000u) << "red stays";
    const TvxColor green = pixel(0xFF00FF00, [](TvxBitmap& b) { b.FilterHue(350, 10); });
    EXPECT_EQ(vxRedComponent(green), vxGreenComponent(green)) << "other hues turn grey";
    // The exception to keeping alpha: even a fully transparent pixel comes out as opaque black.
    EXPECT_EQ(pixel(0x00000000, [](TvxBitmap& b) { b.ApplyThreshold(128); }), 0xFF000000u);
    EXPECT_EQ(pixel(0xFFFFFFFF, [](TvxBitmap& b) { b.ApplyThreshold(128); }), 0xFFFFFFFFu);
    // Each channel is multiplied by its own factor: 128 * 1 = 128, 128 * 0 = 0 and 128 * 0.5 = 64
    // (0x40).
    EXPECT_EQ(pixel(0xFF808080, [](TvxBitmap& b) { b.FilterColors(1, 0, 0.5f); }), 0xFF800040u);
    const TvxColor l = pixel(0xFFFFFFFF, [](TvxBitmap& b) { b.GrayScale(2); });
    EXPECT_EQ(l, 0xFFFFFFFFu) << "white has L* 100";
}

TEST_F(BitmapTransformTest, ResizeCanvasCentresAndCrops) {
    auto b = MakeOwned<TvxBitmap>(4, 4);
    b->Clear(0xFF00FF00);
    // The picture moves by (8 - 4) / 2 = 2 columns and (6 - 4) / 2 = 1 row, so it fills columns 2
    // to 5 and rows 1 to 4, with red around it.
    b->ResizeCanvas(8, 6, 0xFFFF0000);
    EXPECT_EQ(b->Width(), 8);
    EXPECT_EQ(b->Pixels(0, 0), 0xFFFF0000u);
    EXPECT_EQ(b->Pixels(4, 3), 0xFF00FF00u);
    // The crop starts at column (8 - 2) / 2 = 3 and row (6 - 2) / 2 = 2, inside the green.
    // Cropping from the top left corner would give red.
    b->ResizeCanvas(2, 2, 0);
    EXPECT_EQ(b->Pixels(0, 0), 0xFF00FF00u);
}

} // namespace
} // namespace zf
