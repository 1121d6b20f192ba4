#include "imaging/adjust/convolution.h"

#include <gtest/gtest.h>

#include "adjust_test_util.h"
#include "imaging/adjust/row_bands.h"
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
    identity->Apply(b.get());
    EXPECT_TRUE(testkit::SamePixels(b.get(), original.get()));

    // A 3 x 3 picture: only the centre changes; 2-pixel pictures stay.
    Owned<TvxBitmap> small = MakePicture(3, 3, [](int x, int y) { return x == 1 && y == 1 ? 0xFF000000u : 0xFFFFFFFFu; });
    Owned<TvxSmoothTransform> smooth = MakeOwned<TvxSmoothTransform>();
    smooth->Apply(small.get());
    EXPECT_EQ(small->Pixels(1, 1), 0xFF000000u | 0x010101u * ((12 * 255) / 47));
    for (int i = 0; i < 9; ++i)
        if (i != 4) EXPECT_EQ(small->Pixels(i % 3, i / 3), 0xFFFFFFFFu);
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
    identity->SetB2(4);
    identity->Apply(half.get());
    EXPECT_EQ(half->Pixels(1, 1), 0x80808080u);
}

TEST(Convolution, Presets) {
    Owned<TvxSharpenTransform> sharpen = MakeOwned<TvxSharpenTransform>();
    EXPECT_EQ(sharpen->B2(), 37);
    EXPECT_EQ(sharpen->Divisor(), 25);
    sharpen->SetFactor(100);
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
    EXPECT_EQ(flat->Pixels(1, 1), 0xFF808080u);
    sharpen->SetFactor(0);
    sharpen->Apply(b.get());

    Owned<TvxSmoothTransform> smooth = MakeOwned<TvxSmoothTransform>();
    EXPECT_EQ(smooth->Divisor(), 47);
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
    EXPECT_EQ(edge->Pixels(2, 1), 0x80808080u) << std::hex << edge->Pixels(2, 1);
}

TEST(Convolution, SameResultOnOneOrManyCores) {
    Owned<TvxBitmap> one = testkit::BusyPicture(600, 400), many = testkit::BusyPicture(600, 400);
    Owned<TvxSharpenTransform> sharpen = MakeOwned<TvxSharpenTransform>();
    SetAdjustThreadCount(1);
    sharpen->Apply(one.get());
    SetAdjustThreadCount(5);
    sharpen->Apply(many.get());
    SetAdjustThreadCount(0);
    EXPECT_TRUE(testkit::SamePixels(one.get(), many.get()));
}

// The Gaussian style runs the kit's stack blur in bands of rows and then of columns on several threads; the
// pixels are those of the kit's blur on one thread, for a small radius and one wider than a band.
TEST(Blur, GaussianOnManyCoresIsTheKitBlur) {
    for (int r : {2, 37}) {
        Owned<TvxBitmap> kit = testkit::BusyPicture(600, 400), many = testkit::BusyPicture(600, 400);
        kit->Blur(r);
        Owned<TvxGaussianBlurTransform> gauss = MakeOwned<TvxGaussianBlurTransform>();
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
    EXPECT_EQ(blur->PixelRadius(1280, 960), 4);
    blur->SetRadiusFactor(0.1f);
    EXPECT_EQ(blur->PixelRadius(1280, 960), 48);
    blur->SetFixedRadius(true);
    blur->SetRadius(2.5);
    EXPECT_EQ(blur->PixelRadius(1280, 960), 2);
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
