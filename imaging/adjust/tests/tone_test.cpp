/*
 * Checks tone transforms by applying them to tiny bitmaps and comparing pixels with values worked
 * out by hand. The first tests cover the transforms that compute colours directly or through a
 * lookup table, the later ones those that go through tone curves. Some tests also read the curves
 * a transform builds, which shows when its settings reach the points. Curve Y values run
 * downwards, so a Y of 0 means output level 255.
 */
#include "imaging/adjust/tone.h"

#include <gtest/gtest.h>

#include "adjust_test_util.h"
#include "rtl/exceptions.h"
#include "vector/core/color.h"

namespace zf {
namespace {

using testkit::Filled;

// T appears only inside the std::function parameter, from which a lambda cannot deduce it, so
// callers name the transform explicitly. The setup runs on a freshly made transform, which is why
// an empty one tests the default settings. The result is the stored, premultiplied pixel.
template <class T>
TvxColor After(TvxColor pixel, const std::function<void(T&)>& setup) {
    Owned<TvxBitmap> b = Filled(1, 1, pixel);
    Owned<T> t = MakeOwned<T>();
    setup(*t);
    t->Apply(b.get());
    return b->Pixels(0, 0);
}

// The zero settings differ on purpose in what they expect. Brightness at 0 still runs its table
// and so makes the pixel opaque unless alpha is preserved, while saturation and BCGS return early
// and leave a half-transparent pixel as it was. Saturation -100 gives (max + min) div 2 in every
// channel: (0xC0 + 0x30) / 2 = 0x78. Lighten 10 adds 25.5 rounded to 26, or 0x1A, and stops at
// 0xFF.
TEST(ToneTables, EdgeCases) {
    const TvxColor mixed = 0xFF3080C0, half = PremultiplyExact(0x803080C0);
    struct Case {
        const char* what;
        TvxColor in, out;
        std::function<TvxColor(TvxColor)> run;
    } cases[] = {
        {"brightness 100", mixed, 0xFFFFFFFF, [](TvxColor p) { return After<TvxBrightnessTransform>(p, [](auto& t) { t.SetPercent(100); }); }},
        {"brightness -100", mixed, 0xFF000000, [](TvxColor p) { return After<TvxBrightnessTransform>(p, [](auto& t) { t.SetPercent(-100); }); }},
        {"brightness 0 only makes opaque", half, vxStraightColor(half) | 0xFF000000,
         [](TvxColor p) { return After<TvxBrightnessTransform>(p, [](auto&) {}); }},
        {"brightness 0 keeping alpha", half, half,
         [](TvxColor p) { return After<TvxBrightnessTransform>(p, [](auto& t) { t.SetPreserveAlpha(true); }); }},
        {"contrast -100", mixed, 0xFF808080, [](TvxColor p) { return After<TvxContrastTransform>(p, [](auto& t) { t.SetPercent(-100); }); }},
        {"gamma 0", mixed, mixed, [](TvxColor p) { return After<TvxGammaTransform>(p, [](auto&) {}); }},
        // g = 10^(100/200): 128/255 ^ 3.16 = 0.113.
        {"gamma 100", 0xFF808080, 0xFF1D1D1D, [](TvxColor p) { return After<TvxGammaTransform>(p, [](auto& t) { t.SetPercent(100); }); }},
        {"saturation 0", half, half, [](TvxColor p) { return After<TvxSaturationTransform>(p, [](auto&) {}); }},
        {"saturation -100", mixed, 0xFF787878, [](TvxColor p) { return After<TvxSaturationTransform>(p, [](auto& t) { t.SetPercent(-100); }); }},
        {"BCGS all 0", half, half, [](TvxColor p) { return After<TvxBCGSTransform>(p, [](auto&) {}); }},
        {"BCGS saturation only", mixed, 0xFF787878, [](TvxColor p) { return After<TvxBCGSTransform>(p, [](auto& t) { t.SetSaturation(-100); }); }},
        // Brightness first, then contrast: (0.25 + 0.5 - 0.5) x 2 + 0.5 = 1 for mid grey + 25 %.
        {"BCGS order", 0xFF808080, 0xFFFFFFFF, [](TvxColor p) { return After<TvxBCGSTransform>(p, [](auto& t) { t.SetBrightness(25); t.SetContrast(100); }); }},
        {"lighten 10", 0xFF00F080, 0xFF1AFF9A, [](TvxColor p) { return After<TvxLightenTransform>(p, [](auto& t) { t.SetPercent(10); }); }},
    };
    // The transform runs a second time only when the comparison fails, to print the colour it
    // gave.
    for (const Case& c : cases) EXPECT_EQ(c.run(c.in), c.out) << c.what << " got " << std::hex << c.run(c.in);
}

TEST(ToneTables, NegativeTwiceGivesThePictureBack) {
    Owned<TvxBitmap> b = testkit::BusyPicture(60, 40);
    Owned<TvxBitmap> original = MakeOwned<TvxBitmap>();
    original->Assign(b.get());
    Owned<TvxNegativeTransform> negative = MakeOwned<TvxNegativeTransform>();
    negative->Apply(b.get());
    Owned<TvxBitmap> opaque = Filled(1, 1, 0xFF102030);
    negative->Apply(opaque.get());
    EXPECT_EQ(opaque->Pixels(0, 0), 0xFFEFDFCFu);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) {
            TvxColor p = b->Pixels(x, y);
            // A premultiplied channel may not exceed its alpha. The second negative relies on
            // this, because it subtracts each channel from alpha.
            for (int shift : {16, 8, 0}) ASSERT_LE((p >> shift) & 0xFF, p >> 24);
        }
    // A half-transparent straight mid grey turns into its own negative under the same alpha.
    Owned<TvxBitmap> grey = Filled(1, 1, 0x80404040);
    negative->Apply(grey.get());
    EXPECT_EQ(grey->Pixels(0, 0), 0x80404040u);
    // The inverse is a - c in whole numbers, so a - (a - c) returns c with no rounding loss and
    // the comparison can be exact.
    negative->Apply(b.get());
    EXPECT_TRUE(testkit::SamePixels(b.get(), original.get()));
}

TEST(ToneCurves, TonesTransform) {
    Owned<TvxTonesTransform> tones = MakeOwned<TvxTonesTransform>();
    Owned<TvxBitmap> b = testkit::BusyPicture(20, 20, false);
    Owned<TvxBitmap> original = MakeOwned<TvxBitmap>();
    original->Assign(b.get());
    // The missing curve is noticed before any pixel is written, so the picture must be unchanged
    // after the exception.
    EXPECT_THROW(tones->Apply(b.get()), Exception);
    EXPECT_TRUE(testkit::SamePixels(b.get(), original.get()));

    Owned<TToneCurve> curve = MakeOwned<TToneCurve>();
    // The transform keeps using this very curve: the points added further down take effect without
    // another SetCurves.
    tones->SetCurves(curve.get());
    tones->Apply(b.get());
    EXPECT_TRUE(testkit::SamePixels(b.get(), original.get())) << "no points is the identity";

    // An inverting master curve, and a red channel curve that lifts red by 55 levels.
    curve->Clear();
    curve->AddPoint(0, 0);
    curve->AddPoint(255, 255);
    curve->RedCurve()->AddPoint(0, 200);
    curve->RedCurve()->AddPoint(200, 0);
    curve->RedCurve()->AddPoint(255, 0);
    curve->SetChannels(TToneCurveChannels{tccRGB, tccRed});
    // Red and green 0 become 255 under the inverting master, and blue 128 becomes 127, or 0x7F.
    // The red curve would add 55 more, but red is already at the top and is clamped.
    Owned<TvxBitmap> p = Filled(1, 1, 0xFF000080);
    tones->Apply(p.get());
    EXPECT_EQ(p->Pixels(0, 0), 0xFFFFFF7Fu) << std::hex << p->Pixels(0, 0);
}

TEST(ToneCurves, CurveAdjustments) {
    // Exposure and clarity change mid tones in the expected direction; zero settings change nothing.
    auto mid = [](auto setup, auto* t) {
        // A fresh pixel for each call, but the transform passed in is reused, so its level carries
        // over until the setup sets another. The calls with an empty setup come first for that
        // reason.
        Owned<TvxBitmap> b = Filled(1, 1, 0xFF808080);
        setup(t);
        t->Apply(b.get());
        return int(vxRedComponent(b->Pixels(0, 0)));
    };
    Owned<TvxExposureTransform> exposure = MakeOwned<TvxExposureTransform>();
    EXPECT_EQ(mid([](auto*) {}, exposure.get()), 128);
    // Level 50 moves the white point to X 255 - 96 = 159, so 128 lands at about 205. Level -50
    // lowers white to 255 - 99 = 156, which takes 128 down to about 78.
    EXPECT_GT(mid([](auto* t) { t->SetLevel(50); }, exposure.get()), 160);
    EXPECT_LT(mid([](auto* t) { t->SetLevel(-50); }, exposure.get()), 100);
    Owned<TvxClarityTransform> clarity = MakeOwned<TvxClarityTransform>();
    EXPECT_EQ(mid([](auto*) {}, clarity.get()), 128);
    EXPECT_GT(mid([](auto* t) { t->SetLevel(50); }, clarity.get()), 150);
    Owned<TvxShadowsTransform> shadows = MakeOwned<TvxShadowsTransform>();
    Owned<TvxBitmap> dark = Filled(1, 1, 0xFF202020);
    // Negative shadows lift black: -50 puts the first point at Y 255 - 128 = 127, so level 0 comes
    // out as 128.
    shadows->SetPercent(-50);
    shadows->Apply(dark.get());
    EXPECT_GT(vxRedComponent(dark->Pixels(0, 0)), 0x50);
    Owned<TvxHighlightsTransform> highlights = MakeOwned<TvxHighlightsTransform>();
    Owned<TvxBitmap> light = Filled(1, 1, 0xFFE0E0E0);
    // Negative highlights pull white down: -50 puts the last point at Y 127, so level 255 comes
    // out as 128.
    highlights->SetPercent(-50);
    highlights->Apply(light.get());
    EXPECT_LT(vxRedComponent(light->Pixels(0, 0)), 0xA0);

    // The five inner points move by the MulDiv rules.
    Owned<TvxHighlightShadowTransform> hs = MakeOwned<TvxHighlightShadowTransform>();
    hs->SetShadows(50);
    hs->SetMids(-10);
    TTonePoints* pts = hs->Curves()->Points();
    ASSERT_EQ(pts->Count(), 7);
    // Shadows 50 takes 16 and 8 off the first two inner points. Mids -10 adds 3 to the outer and 6
    // to the middle ones, because MulDiv rounds 3.2 and 6.4 to the nearest whole number.
    const int want[7] = {255, 223 - 16 + 3, 159 - 8 + 6, 128 + 6, 96 + 6, 32 + 3, 0};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(pts->Items(i)->Y(), want[i]) << i;
    hs->SetBlacks(-1000);
    // Called for its side effect: it moves the points to match the new setting. The list read
    // earlier stays valid because the points are moved, not recreated.
    hs->Curves();
    EXPECT_EQ(pts->Items(1)->Y(), 255);
}

TEST(ToneCurves, WhiteBalanceAndSepia) {
    Owned<TvxWhiteBalanceTransform> wb = MakeOwned<TvxWhiteBalanceTransform>();
    // Without a bitmap the call still builds the curves, which is what the checks below read.
    wb->Apply(nullptr);
    TToneCurve* curves = wb->Curves();
    EXPECT_EQ(curves->Channels(), (TToneCurveChannels{tccRed, tccGreen, tccBlue}));
    for (int c = 1; c <= 3; ++c) EXPECT_EQ(curves->ChannelCurve(c)->Points()->Count(), 9);
    // The ninth sample would be 8 x 32 = 256 and is capped at 255.
    EXPECT_EQ(curves->RedCurve()->Points()->Items(8)->X(), 255);
    wb->Apply(nullptr);
    EXPECT_EQ(curves->RedCurve()->Points()->Count(), 9) << "rebuilt, not appended";

    Owned<TvxSepiaTransform> sepia = MakeOwned<TvxSepiaTransform>();
    Owned<TvxBitmap> grey = Filled(3, 1, 0xFF808080);
    sepia->Apply(grey.get());
    TvxColor p = grey->Pixels(1, 0);
    EXPECT_GT(vxRedComponent(p), vxGreenComponent(p));
    EXPECT_GT(vxGreenComponent(p), vxBlueComponent(p));
}

} // namespace
} // namespace zf
