/*
 * Checks the colour transforms by running them over small pictures and comparing exact pixel
 * values or bounds. Each test builds a bitmap, sets up a transform, lets Apply change the bitmap
 * in place and reads pixels back. Where nothing may change, a copy taken before Apply is the
 * reference. Several tests reuse one transform with new settings, so the order of their steps
 * matters.
 */
#include "imaging/adjust/colour.h"

#include <gtest/gtest.h>

#include "adjust_test_util.h"
#include "imaging/formats/icc_settings.h"
#include "rtl/exceptions.h"
#include "vector/core/color.h"

namespace zf {
namespace {

using testkit::Filled;
using testkit::MakePicture;

// Apply overwrites its bitmap, so a snapshot has to be taken before the call; comparing afterwards
// with the same bitmap would prove nothing.
Owned<TvxBitmap> Copy(TvxBitmap* b) {
    Owned<TvxBitmap> c = MakeOwned<TvxBitmap>();
    c->Assign(b);
    return c;
}

TEST(HueAdjustments, FixedHueAndSpectrum) {
    Owned<TvxBitmap> b = MakePicture(3, 1, [](int x, int) { return x == 0 ? 0xFF00FF00u : x == 1 ? 0xFF0000C0u : 0xFF808080u; });
    Owned<TvxHueTransform> hue = MakeOwned<TvxHueTransform>();
    // A delta of 5 reads back as 1, the upper limit. The delta then goes to 0 so that each
    // coloured pixel takes the fixed hue 0, red. Saturation and lightness stay: dark blue 0000C0
    // becomes equally dark red C00000, and the grey, having no saturation, does not move.
    hue->SetHueDelta(5);
    EXPECT_EQ(hue->HueDelta(), 1);
    hue->SetHueDelta(0);
    hue->Apply(b.get());
    EXPECT_EQ(b->Pixels(0, 0), 0xFFFF0000u);
    EXPECT_EQ(b->Pixels(1, 0), 0xFFC00000u);
    EXPECT_EQ(b->Pixels(2, 0), 0xFF808080u);

    Owned<TvxBitmap> c = MakePicture(2, 1, [](int x, int) { return x == 0 ? 0xFF00FF00u : 0xFF0000FFu; });
    hue->SetSpectrumFrom(0.5f);
    // 120 degrees of 360 is the hue 1/3, green. Blue has the hue 2/3, above the spectrum start of
    // 0.5, so it is turned to green.
    hue->SetAngle(120);
    EXPECT_FLOAT_EQ(hue->Value(), 1.0f / 3);
    hue->Apply(c.get());
    EXPECT_EQ(c->Pixels(0, 0), 0xFF00FF00u) << "green (hue 1/3) lies below the spectrum";
    EXPECT_EQ(c->Pixels(1, 0), 0xFF00FF00u);

    Owned<TvxHueMixerTransform> mixer = MakeOwned<TvxHueMixerTransform>();
    Owned<TvxBitmap> keep = Copy(c.get());
    // No hue curve is set yet, so Apply must throw, and must do so before it has touched a pixel.
    EXPECT_THROW(mixer->Apply(c.get()), Exception);
    EXPECT_TRUE(testkit::SamePixels(c.get(), keep.get()));
    // A master curve lifted everywhere lightens every hue.
    Owned<TToneCurve> curve = MakeOwned<TToneCurve>();
    // Both points have the output 255, so the curve is flat at its top for every input.
    curve->AddPoint(0, 255);
    curve->AddPoint(255, 255);
    mixer->SetHueCurve(curve.get());
    Owned<TvxBitmap> mid = Filled(1, 1, 0xFF804020);
    mixer->Apply(mid.get());
    float h, s, l, h2, s2, l2;
    vxRGBtoHSL(0xFF804020, h, s, l);
    vxRGBtoHSL(mid->Pixels(0, 0), h2, s2, l2);
    // The source lightness is (128 + 32) / 2 / 255, about 0.31, so the result has to exceed about
    // 0.41.
    EXPECT_GT(l2, l + 0.1f);
}

TEST(ChannelMixer, DefaultsMonochromeAndGrey) {
    Owned<TvxBitmap> b = testkit::BusyPicture(20, 20);
    Owned<TvxBitmap> original = Copy(b.get());
    Owned<TvxChannelMixerTransform> mixer = MakeOwned<TvxChannelMixerTransform>();
    mixer->Apply(b.get());
    EXPECT_TRUE(testkit::SamePixels(b.get(), original.get()));
    mixer->SetMonochrome(true);
    Owned<TvxBitmap> p = Filled(1, 1, 0xFF804020);
    mixer->Apply(p.get());
    // 38.272 + 37.568 + 3.648 = 79.488, cut to 79 (0x4F); the factor 0x010101 puts it into all
    // three colour bytes.
    EXPECT_EQ(p->Pixels(0, 0), 0xFF000000u | 0x010101u * uint32_t(0.299 * 128 + 0.587 * 64 + 0.114 * 32));
    // Red made of half red and half blue.
    Owned<TvxChannelMixerTransform> swap = MakeOwned<TvxChannelMixerTransform>();
    swap->Mixer()->RedChannel()->ColorLevels()->AddColor(alcRed, 50);
    swap->Mixer()->RedChannel()->ColorLevels()->AddColor(alcBlue, 50);
    // Red becomes 128 x 50% + 64 x 50% = 96 (0x60). Green and blue have no levels of their own and
    // keep their values.
    Owned<TvxBitmap> q = Filled(1, 1, 0xFF800040);
    swap->Apply(q.get());
    EXPECT_EQ(q->Pixels(0, 0), 0xFF600040u);
    // A level in the grey channel is enough to make the result grey, though SetMonochrome is not
    // called on this mixer.
    swap->Mixer()->GrayChannel()->ColorLevels()->AddColor(alcGreen, 10);
    swap->Apply(q.get());
    TvxColor g = q->Pixels(0, 0);
    EXPECT_EQ(vxRedComponent(g), vxGreenComponent(g));
    EXPECT_EQ(vxGreenComponent(g), vxBlueComponent(g));
}

TEST(Monochrome, MonoGreyScaleDuotone) {
    Owned<TvxMonoTransform> mono = MakeOwned<TvxMonoTransform>();
    Owned<TvxBitmap> b = Filled(1, 1, 0xFF804020);
    mono->Apply(b.get());
    const uint32_t luma = (299 * 128 + 587 * 64 + 114 * 32) / 1000;
    EXPECT_EQ(b->Pixels(0, 0), 0xFF000000u | luma * 0x010101u);
    // At colour level 100 the original colour is kept in full, the opposite end from the plain
    // grey above.
    mono->SetColorLevel(100);
    Owned<TvxBitmap> kept = Filled(1, 1, 0xFF804020);
    mono->Apply(kept.get());
    EXPECT_EQ(kept->Pixels(0, 0), 0xFF804020u);

    Owned<TvxGrayScaleTransform> grey = MakeOwned<TvxGrayScaleTransform>();
    struct Case {
        int scale, opacity;
    } cases[] = {{-5, 1}, {0, 128}, {5, 255}, {9, 255}};
    // The scale -5..5 maps to the opacity 1..255 with 128 in the middle; 9 is held at 5 and so
    // gives 255.
    for (const Case& c : cases) {
        grey->SetOpacityScale(c.scale);
        EXPECT_EQ(grey->Opacity(), c.opacity) << c.scale;
        EXPECT_EQ(grey->OpacityScale(), std::clamp(c.scale, -5, 5));
    }
    // Opacity 0 and opacity 1 give the same full grey.
    for (uint8_t opacity : {0, 1}) {
        grey->SetOpacity(opacity);
        Owned<TvxBitmap> p = Filled(2, 2, 0xFF804020);
        grey->Apply(p.get());
        EXPECT_EQ(p->Pixels(1, 1), 0xFF000000u | luma * 0x010101u);
    }

    Owned<TvxDuotoneTransform> duo = MakeOwned<TvxDuotoneTransform>();
    Owned<TvxBitmap> d = Filled(1, 1, 0xFF646464);
    // With the default settings the grey 100 becomes red 120, green 100 and blue 70.
    duo->Apply(d.get());
    EXPECT_EQ(d->Pixels(0, 0), 0xFF786446u);
}

TEST(NoiseAndGrain, ZeroLevelsChangeNothing) {
    Owned<TvxBitmap> b = testkit::BusyPicture(30, 30);
    Owned<TvxBitmap> original = Copy(b.get());
    Owned<TvxNoiseTransform> noise = MakeOwned<TvxNoiseTransform>();
    noise->SetLevel(0);
    noise->Apply(b.get());
    Owned<TvxFilmGrainTransform> grain = MakeOwned<TvxFilmGrainTransform>();
    // Grain and tone run with their defaults on the same bitmap as the noise, so the single
    // comparison below covers all three.
    grain->Apply(b.get());
    Owned<TvxColorToneTransform> tone = MakeOwned<TvxColorToneTransform>();
    tone->Apply(b.get());
    EXPECT_TRUE(testkit::SamePixels(b.get(), original.get()));

    // Mono noise moves the three channels of a grey together and stays within its amount.
    noise->SetLevel(40);
    noise->SetMono(true);
    Owned<TvxBitmap> grey = Filled(50, 50, 0xFF808080);
    noise->Apply(grey.get());
    bool moved = false;
    for (int i = 0; i < 50; ++i) {
        TvxColor p = grey->Pixels(i, i);
        EXPECT_EQ(vxRedComponent(p), vxBlueComponent(p));
        EXPECT_NEAR(vxRedComponent(p), 128, 20);
        // Without this flag, noise that did nothing would pass the range check on every sampled
        // pixel.
        moved |= p != 0xFF808080u;
    }
    EXPECT_TRUE(moved);
}

TEST(ColourManagement, ConvertsOnlyWhenProfilesDiffer) {
    Owned<TvxICSTransform> ics = MakeOwned<TvxICSTransform>();
    Owned<TvxBitmap> b = Filled(2, 2, 0xFFFF0000);
    ASSERT_NE(ics->Lcms(), nullptr);
    // The profiles are read from the system's colord directory, so the conversion below depends on
    // their being installed there.
    ics->Settings()->SetSourceICSFile("/usr/share/color/icc/colord/sRGB.icc");
    ics->Settings()->SetTargetICSFile("/usr/share/color/icc/colord/sRGB.icc");
    EXPECT_FALSE(ics->NeedsAction());
    ics->Apply(b.get());
    EXPECT_EQ(b->Pixels(0, 0), 0xFFFF0000u);
    ics->Settings()->SetTargetICSFile("/usr/share/color/icc/colord/AdobeRGB1998.icc");
    EXPECT_TRUE(ics->NeedsAction());
    ics->Apply(b.get());
    // The same red has other channel numbers in Adobe RGB, so a changed pixel shows that a
    // conversion took place.
    EXPECT_NE(b->Pixels(0, 0), 0xFFFF0000u);
    EXPECT_FALSE(ics->TransformFailed());
}

} // namespace
} // namespace zf
