/*
 * Checks the 3 x 3 convolution, its sharpen, smooth and emboss presets, and the blurs. Pictures
 * are filtered in place and compared with hand-worked values, with a plain reference sum or with
 * the kit's own blur. Border pixels have no full neighbourhood and must stay as they were, which
 * the expected values take into account. The tests that set the thread count change a setting
 * outside the transform and put it to 0 when done.
 */
#include "imaging/adjust/convolution.h"

#include <gtest/gtest.h>

#include "adjust_test_util.h"
#include "rtl/row_bands.h"
#include "rtl/exceptions.h"
#include "vector/core/color.h"
#include "vector/core/canvas_gdiplus.h"
#include "vector/core/kit_start.h"

namespace zf {
namespace {

using testkit::Filled;
using testkit::MakePicture;

TEST(Convolution, IdentityBordersAndSmallPictures) {
    Owned<TvxBitmap> b = testkit::BusyPicture(30, 20);
    Owned<TvxBitmap> original = MakeOwned<TvxBitmap>();
    original->Assign(b.get());
    Owned<TvxConvolutionTransform> identity = MakeOwned<TvxConvolutionTransform>();
    // A convolution with its default weights and divisor gives back each pixel unchanged.
    identity->Apply(b.get());
    EXPECT_TRUE(testkit::SamePixels(b.get(), original.get()));

    // A 3 x 3 picture: only the centre changes; 2-pixel pictures stay.
    Owned<TvxBitmap> small = MakePicture(3, 3, [](int x, int y) { return x == 1 && y == 1 ? 0xFF000000u : 0xFFFFFFFFu; });
    Owned<TvxSmoothTransform> smooth = MakeOwned<TvxSmoothTransform>();
    smooth->Apply(small.get());
    // The eight white neighbours have weights that add up to 12 and the black centre adds nothing:
    // 12 x 255 / 47 = 65, cut from 65.1.
    EXPECT_EQ(small->Pixels(1, 1), 0xFF000000u | 0x010101u * ((12 * 255) / 47));
    // Index i runs row by row, i % 3 being the column and i / 3 the row, so 4 is the centre.
    for (int i = 0; i < 9; ++i)
        if (i != 4) {
            EXPECT_EQ(small->Pixels(i % 3, i / 3), 0xFFFFFFFFu);
        }
    // Two columns leave no pixel with neighbours on both sides, so nothing is filtered, however
    // tall the picture is.
    Owned<TvxBitmap> thin = Filled(2, 10, 0xFF123456);
    smooth->Apply(thin.get());
    EXPECT_EQ(thin->Pixels(1, 5), 0xFF123456u);

    // A negative divisor makes every sum negative: the channels become 0 (not wrapped into other bytes).
    Owned<TvxBitmap> grey = Filled(3, 3, 0xFF808080u);
    identity->SetDivisor(-1);
    identity->Apply(grey.get());
    EXPECT_EQ(grey->Pixels(1, 1), 0xFF000000u);
    // Sums beyond 255 stop at the pixel's alpha.
    Owned<TvxBitmap> half = Filled(3, 3, 0x80404040u);
    identity->SetDivisor(1);
    // The centre weight 4 gives 4 x 0x40 = 256, which is held at the alpha 0x80 and not at 255.
    identity->SetB2(4);
    identity->Apply(half.get());
    EXPECT_EQ(half->Pixels(1, 1), 0x80808080u);
}

TEST(Convolution, Presets) {
    Owned<TvxSharpenTransform> sharpen = MakeOwned<TvxSharpenTransform>();
    EXPECT_EQ(sharpen->B2(), 37);
    // The divisor equals the sum of the weights, 37 - 12 = 25, which keeps flat areas at their
    // brightness.
    EXPECT_EQ(sharpen->Divisor(), 25);
    sharpen->SetFactor(100);
    // The step lies between columns 1 and 2. Sharpening must widen it on both sides: the dark side
    // falls below 0x40 and the bright side rises above 0xC0.
    Owned<TvxBitmap> b = MakePicture(5, 5, [](int x, int) { return x < 2 ? 0xFF404040u : 0xFFC0C0C0u; });
    sharpen->Apply(b.get());
    EXPECT_EQ(sharpen->B2(), 15);
    EXPECT_EQ(sharpen->Divisor(), 3);
    EXPECT_LT(vxRedComponent(b->Pixels(1, 2)), 0x40);
    EXPECT_GT(vxRedComponent(b->Pixels(2, 2)), 0xC0);
    // Factors that would make the divisor negative are held at a divisor of 1.
    sharpen->SetFactor(200);
    Owned<TvxBitmap> flat = Filled(4, 4, 0xFF808080);
    sharpen->Apply(flat.get());
    EXPECT_EQ(sharpen->Divisor(), 1);
    // A flat area keeps its value only if the weights add up to the divisor, so this also shows
    // that the centre weight was held along with the divisor.
    EXPECT_EQ(flat->Pixels(1, 1), 0xFF808080u);
    sharpen->SetFactor(0);
    // There is no expectation on the pixels here; factor 0 just has to run through.
    sharpen->Apply(b.get());

    Owned<TvxSmoothTransform> smooth = MakeOwned<TvxSmoothTransform>();
    EXPECT_EQ(smooth->Divisor(), 47);
    // Factors above 100 are held at 100. The smallest smoothing centre is then 15, and 15 + 12
    // gives the divisor 27.
    smooth->SetFactor(150);
    EXPECT_EQ(smooth->Factor(), 100);
    smooth->Apply(flat.get());
    EXPECT_EQ(smooth->B2(), 15);
    EXPECT_EQ(smooth->Divisor(), 27);

    // Emboss turns a flat area black and keeps each centre pixel's alpha, never a channel above it.
    Owned<TvxBitmap> half = Filled(4, 4, 0x80404040);
    Owned<TvxEmbossTransform> emboss = MakeOwned<TvxEmbossTransform>();
    emboss->Apply(half.get());
    EXPECT_EQ(half->Pixels(1, 1), 0x80000000u);
    Owned<TvxBitmap> edge = MakePicture(4, 4, [](int x, int) { return x < 2 ? 0x80000000u : 0x80808080u; });
    emboss->Apply(edge.get());
    // The bright side of the step ends exactly at the alpha 0x80. The pixel is printed in hex when
    // this fails.
    EXPECT_EQ(edge->Pixels(2, 1), 0x80808080u) << std::hex << edge->Pixels(2, 1);
}

// Every inner pixel is its own 3 x 3 sum per colour channel, divided with truncation, negative sums 0, held
// to 0..255 and to the centre's alpha, which it keeps. Weights whose sums fit 16 bits and weights that do not.
TEST(Convolution, MatchesTheDirectSum) {
    // Weights are listed row by row from A1 to C3 and stay within int8_t, whose ends -128 and 127
    // are used. Five weights of 127 over channels of 255 reach 161925, far beyond 16 bits, while
    // 37 x 255 = 9435 fits.
    struct TCase {
        int Weights[9];
        int Divisor;
    } cases[] = {{{-1, -2, -1, -2, 37, -2, -1, -2, -1}, 25},
                 {{1, 2, 1, 2, 15, 2, 1, 2, 1}, 27},
                 {{-1, 0, 0, 0, 1, 0, 0, 0, 1}, 1},
                 {{127, 127, 127, 127, 127, -128, -128, -128, -128}, 100},
                 {{-128, 5, -128, 5, 127, 5, -128, 5, -128}, -3},
                 {{0, 0, 0, 0, 1, 0, 0, 0, 0}, 1}};
    Owned<TvxBitmap> source = testkit::BusyPicture(37, 23);
    for (const TCase& c : cases) {
        Owned<TvxConvolutionTransform> t = MakeOwned<TvxConvolutionTransform>();
        using TSetter = void (TvxConvolutionTransform::*)(int8_t);
        // The order must match the table: setters[i] sets the weight at column i % 3 and row i /
        // 3, the same mapping the reference sum uses.
        const TSetter setters[9] = {&TvxConvolutionTransform::SetA1, &TvxConvolutionTransform::SetA2,
                                    &TvxConvolutionTransform::SetA3, &TvxConvolutionTransform::SetB1,
                                    &TvxConvolutionTransform::SetB2, &TvxConvolutionTransform::SetB3,
                                    &TvxConvolutionTransform::SetC1, &TvxConvolutionTransform::SetC2,
                                    &TvxConvolutionTransform::SetC3};
        for (int i = 0; i < 9; ++i) (t.get()->*setters[i])(int8_t(c.Weights[i]));
        t->SetDivisor(int8_t(c.Divisor));
        Owned<TvxBitmap> b = MakeOwned<TvxBitmap>();
        // Each case starts from a fresh copy, because the reference sum reads the unfiltered
        // source after Apply has run.
        b->Assign(source.get());
        t->Apply(b.get());
        for (int y = 0; y < 23; ++y)
            for (int x = 0; x < 37; ++x) {
                TvxColor expected = source->Pixels(x, y);
                // Only x 1..35 and y 1..21 have all eight neighbours; elsewhere the source pixel
                // itself is expected.
                if (x > 0 && y > 0 && x < 36 && y < 22) {
                    const int alpha = int(expected >> 24);
                    TvxColor colour = expected & 0xFF000000u;
                    for (int shift = 0; shift < 24; shift += 8) {
                        int sum = 0;
                        // Index 5, for example, is the neighbour at x + 1 in the same row.
                        for (int i = 0; i < 9; ++i)
                            sum += c.Weights[i] * int((source->Pixels(x + i % 3 - 1, y + i / 3 - 1) >> shift) & 0xFF);
                        // The sign is tested before the division. With the divisor -3 a sum of
                        // -300 would otherwise give 100, whereas the rule is 0.
                        const int q = sum < 0 ? 0 : std::clamp(sum / c.Divisor, 0, 255);
                        colour |= TvxColor(std::min(q, alpha)) << shift;
                    }
                    expected = colour;
                }
                // ASSERT ends the test at the first wrong pixel, so one bad case does not print
                // hundreds of failures.
                ASSERT_EQ(b->Pixels(x, y), expected) << "weights " << c.Weights[0] << "... at " << x << ", " << y;
            }
    }
}

TEST(Convolution, SameResultOnOneOrManyCores) {
    // The comparison relies on BusyPicture giving the same pixels for the same size.
    Owned<TvxBitmap> one = testkit::BusyPicture(600, 400), many = testkit::BusyPicture(600, 400);
    Owned<TvxSharpenTransform> sharpen = MakeOwned<TvxSharpenTransform>();
    SetAdjustThreadCount(1);
    sharpen->Apply(one.get());
    SetAdjustThreadCount(5);
    sharpen->Apply(many.get());
    // The count is not held by the transform, so leaving it at 5 would carry over into later
    // tests.
    SetAdjustThreadCount(0);
    EXPECT_TRUE(testkit::SamePixels(one.get(), many.get()));
}

// The Gaussian style runs the kit's stack blur in bands of rows and then of columns on several threads; the
// pixels are those of the kit's blur on one thread, for a small radius and one wider than a band.
TEST(Blur, GaussianOnManyCoresIsTheKitBlur) {
    for (int r : {2, 37}) {
        Owned<TvxBitmap> kit = testkit::BusyPicture(600, 400), many = testkit::BusyPicture(600, 400);
        // The reference is blurred before the thread count is raised.
        kit->Blur(r);
        Owned<TvxGaussianBlurTransform> gauss = MakeOwned<TvxGaussianBlurTransform>();
        // With a fixed radius the value set is taken as pixels, which is what the kit's blur gets
        // too.
        gauss->SetFixedRadius(true);
        gauss->SetRadius(r);
        SetAdjustThreadCount(5);
        gauss->Apply(many.get());
        SetAdjustThreadCount(0);
        EXPECT_TRUE(testkit::SamePixels(kit.get(), many.get())) << "radius " << r;
    }
}

TEST(Blur, RadiusRules) {
    Owned<TvxBlurTransform> blur = MakeOwned<TvxBlurTransform>();
    // Until a fixed radius is chosen, the radius in pixels follows from the radius factor and the
    // picture size.
    EXPECT_EQ(blur->PixelRadius(1280, 960), 4);
    blur->SetRadiusFactor(0.1f);
    EXPECT_EQ(blur->PixelRadius(1280, 960), 48);
    blur->SetFixedRadius(true);
    // The fraction is dropped for the pixel radius: 2.5 gives 2.
    blur->SetRadius(2.5);
    EXPECT_EQ(blur->PixelRadius(1280, 960), 2);
    // Zero is raised to 0.01, while a negative radius throws and leaves the earlier value in
    // place.
    blur->SetRadius(0);
    EXPECT_EQ(blur->Radius(), 0.01);
    EXPECT_THROW(blur->SetRadius(-3), ERangeError);
    EXPECT_EQ(blur->Radius(), 0.01);

    Owned<TvxBlurTransform> small = MakeOwned<TvxBlurTransform>();
    small->SetRadius(0.2);
    Owned<TvxBitmap> b = testkit::BusyPicture(100, 100);
    Owned<TvxBitmap> original = MakeOwned<TvxBitmap>();
    original->Assign(b.get());
    small->Apply(b.get());
    EXPECT_TRUE(testkit::SamePixels(b.get(), original.get()));
}

TEST(Blur, ShapesSpreadAPoint) {
    // The kit and its GDI+ part are started before any of the styles is run.
    VxKitInit();
    VxKitInitGdiPlus();
    for (TvxBlurStyle style : {vxBlurGaussian, vxBlurStar, vxBlurDisk, vxBlurCorona, vxBlurMotion, vxBlurRadial}) {
        Owned<TvxBitmap> b = MakePicture(41, 41, [](int x, int y) { return x == 20 && y == 20 ? 0xFFFFFFFFu : 0xFF000000u; });
        Owned<TvxBlurTransform> blur = MakeOwned<TvxBlurTransform>();
        blur->SetStyle(style);
        blur->SetFixedRadius(true);
        blur->SetRadius(6);
        blur->SetAngle(30);
        blur->Apply(b.get());
        // Counts the pixels that received any light. More than 5 shows that the point was spread,
        // and a centre below 255 that it gave light away. The corner is 20 pixels off in both
        // directions, well beyond the radius 6, and must stay black.
        int lit = 0;
        for (int y = 0; y < 41; ++y)
            for (int x = 0; x < 41; ++x) lit += vxRedComponent(b->Pixels(x, y)) > 0;
        EXPECT_GT(lit, 5) << style;
        EXPECT_LT(vxRedComponent(b->Pixels(20, 20)), 255) << style;
        EXPECT_EQ(vxRedComponent(b->Pixels(0, 0)), 0) << style;
    }
}

} // namespace
} // namespace zf
