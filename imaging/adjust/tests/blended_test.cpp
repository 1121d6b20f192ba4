#include "imaging/adjust/blended.h"

#include <gtest/gtest.h>

#include "imaging/adjust/tests/adjust_test_util.h"
#include "rtl/exceptions.h"
#include "vector/core/canvas_gdiplus.h"
#include "vector/core/kit_start.h"

namespace zf {
namespace {

using testkit::BusyPicture;
using testkit::Filled;
using testkit::MakePicture;
using testkit::SamePixels;

class Blended : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        VxKitInit();
        VxKitInitGdiPlus();
    }
};

int Channel(TvxColor c, int shift) {
    return int((c >> shift) & 255);
}

TEST_F(Blended, MaskSelectsTheDarkParts) {
    // Greys 10, 126, 127 and 200: the two at 127 and above become white, the darker ones keep their grey.
    Owned<TvxBitmap> b = MakePicture(4, 1, [](int x, int) {
        const uint32_t g[] = {10, 126, 127, 200};
        return 0xFF000000u | g[x] * 0x010101u;
    });
    Owned<TvxMaskTransform> mask = MakeOwned<TvxMaskTransform>();
    mask->Apply(b.get());
    EXPECT_EQ(b->Pixels(0, 0), 0xFF0A0A0Au);
    EXPECT_EQ(b->Pixels(1, 0), 0xFF7E7E7Eu);
    EXPECT_EQ(b->Pixels(2, 0), 0xFFFFFFFFu);
    EXPECT_EQ(b->Pixels(3, 0), 0xFFFFFFFFu);

    // Fixed mono colour, clipped pixels tinted by the clipped colour's factors, inverted.
    Owned<TvxBitmap> c = MakePicture(2, 1, [](int x, int) { return x ? 0xFFC8C8C8u : 0xFF0A0A0Au; });
    mask->SetFixedMonoColor(true);
    mask->SetMonoColor(0x0000FF); // red as a component-library colour
    mask->SetFixedClippedColor(false);
    mask->SetClippedColor(0x808080);
    mask->SetInverted(true);
    mask->Apply(c.get());
    EXPECT_EQ(c->Pixels(0, 0), 0xFF00FFFFu); // red, inverted
    // grey 200 x (255 - 128) / 255 = 99 (truncated), inverted 156.
    EXPECT_EQ(c->Pixels(1, 0), 0xFF9C9C9Cu);
}

TEST_F(Blended, MaskBlend) {
    Owned<TvxBitmap> picture = BusyPicture(9, 7, false), original = BusyPicture(9, 7, false);
    Owned<TvxBitmap> other = Filled(9, 7, 0xFF204060u);
    Owned<TvxBitmap> white = Filled(9, 7, 0xFFFFFFFFu), black = Filled(9, 7, 0xFF000000u);
    Owned<TvxMaskBlendTransform> blend = MakeOwned<TvxMaskBlendTransform>();
    // Without both bitmaps nothing happens.
    blend->SetMask(white.get());
    blend->Apply(picture.get());
    EXPECT_TRUE(SamePixels(picture.get(), original.get()));
    blend->SetBlendBitmap(other.get());
    blend->SetLevel(0);
    blend->Apply(picture.get());
    EXPECT_TRUE(SamePixels(picture.get(), original.get()));
    blend->SetLevel(255);
    blend->Apply(picture.get());
    EXPECT_TRUE(SamePixels(picture.get(), other.get()));
    blend->SetMask(black.get());
    Owned<TvxBitmap> again = BusyPicture(9, 7, false);
    blend->Apply(again.get());
    EXPECT_TRUE(SamePixels(again.get(), original.get()));
    // A mask of another size is stretched: inside, a small white mask acts as a white one.
    Owned<TvxBitmap> small = Filled(3, 3, 0xFFFFFFFFu);
    blend->SetMask(small.get());
    blend->Apply(again.get());
    EXPECT_EQ(again->Pixels(4, 3), other->Pixels(4, 3));
}

TEST_F(Blended, Gradient) {
    Owned<TvxGradientTransform> g = MakeOwned<TvxGradientTransform>();
    g->SetFromColor(0xFFFF0000u);
    g->SetToColor(0xFF0000FFu);
    Owned<TvxBitmap> b = Filled(40, 10, 0xFF00FF00u);
    g->Apply(b.get());
    // An empty area fills the whole picture: no green is left, the ends are the end colours' way.
    for (int x = 0; x < 40; x += 3) EXPECT_LT(Channel(b->Pixels(x, 5), 8), 8) << x;
    EXPECT_GT(Channel(b->Pixels(0, 5), 16), 200);
    EXPECT_GT(Channel(b->Pixels(39, 5), 0), 200);
    // A middle colour shows in the middle only when set.
    g->SetViaColor(0xFF00FF00u);
    g->Apply(b.get());
    EXPECT_GT(Channel(b->Pixels(20, 5), 8), 200);
    // An area limits the fill.
    Owned<TvxBitmap> part = Filled(40, 10, 0xFF00FF00u);
    g->SetArea(TvxRect{0, 0, 10, 10});
    g->Apply(part.get());
    EXPECT_EQ(part->Pixels(30, 5), 0xFF00FF00u);
    // Horizontal turns the angle by 180 each time.
    g->SetDirection(gdHorizontal);
    g->SetAngle(10);
    g->Apply(part.get());
    EXPECT_FLOAT_EQ(g->Angle(), 190);
    g->Apply(part.get());
    EXPECT_FLOAT_EQ(g->Angle(), 370);
    g->SetPosition(300);
    EXPECT_EQ(g->Position(), 100);
}

TEST_F(Blended, EffectsAtZeroLeaveThePicture) {
    Owned<TvxBitmap> original = BusyPicture(16, 12);
    auto unchanged = [&](TvxTransform* t) {
        Owned<TvxBitmap> b = BusyPicture(16, 12);
        t->Apply(b.get());
        EXPECT_TRUE(SamePixels(b.get(), original.get())) << t->ClassName();
    };
    Owned<TvxPolarizeTransform> polarize = MakeOwned<TvxPolarizeTransform>();
    polarize->SetPosition(0);
    unchanged(polarize.get());
    Owned<TvxSoftFocusTransform> soft = MakeOwned<TvxSoftFocusTransform>();
    soft->SetPercent(0);
    unchanged(soft.get());
    Owned<TvxGlamourTransform> glamour = MakeOwned<TvxGlamourTransform>();
    glamour->SetPercent(0);
    unchanged(glamour.get());
    Owned<TvxHighKeyTransform> key = MakeOwned<TvxHighKeyTransform>();
    key->SetFactor(0);
    unchanged(key.get());
    Owned<TvxEnrichShadowsTransform> shadows = MakeOwned<TvxEnrichShadowsTransform>();
    shadows->SetFactor(0);
    unchanged(shadows.get());
    Owned<TvxDarkenBackgroundTransform> darken = MakeOwned<TvxDarkenBackgroundTransform>();
    darken->SetLevel(0);
    unchanged(darken.get());
    Owned<TvxDynamicSharpenTransform> dynamic = MakeOwned<TvxDynamicSharpenTransform>();
    dynamic->SetFactor(0);
    unchanged(dynamic.get());
}

TEST_F(Blended, EffectsMoveTheirWay) {
    // A dark grey (60): the multiplying effects darken it, the screening ones lighten it, each staying opaque.
    struct Case {
        Owned<TvxTransform> t;
        int direction; // -1 darker, +1 lighter
    };
    std::vector<Case> cases;
    cases.push_back({MakeOwned<TvxDarkenBackgroundTransform>(), -1});
    cases.push_back({MakeOwned<TvxFillFlashTransform>(), +1});
    cases.push_back({MakeOwned<TvxHighKeyTransform>(), +1});
    cases.push_back({MakeOwned<TvxEnrichShadowsTransform>(), -1});
    auto polarize = MakeOwned<TvxPolarizeTransform>();
    polarize->SetPosition(100);
    cases.push_back({std::move(polarize), -1});
    for (Case& c : cases) {
        Owned<TvxBitmap> b = Filled(12, 8, 0xFF3C3C3Cu);
        c.t->Apply(b.get());
        const TvxColor p = b->Pixels(6, 4);
        EXPECT_EQ(p >> 24, 0xFFu) << c.t->ClassName();
        const int grey = (Channel(p, 16) + Channel(p, 8) + Channel(p, 0)) / 3;
        if (c.direction < 0)
            EXPECT_LT(grey, 60) << c.t->ClassName();
        else
            EXPECT_GT(grey, 60) << c.t->ClassName();
    }
}

TEST_F(Blended, CompositeEffectsRunTheirChains) {
    // A flat picture has no edges: the advanced and dynamic sharpening keep it (within the mask's rounding).
    for (auto make : {+[]() -> Owned<TvxTransform> { return MakeOwned<TvxAdvancedSharpenTransform>(); },
                      +[]() -> Owned<TvxTransform> { return MakeOwned<TvxDynamicSharpenTransform>(); }}) {
        Owned<TvxTransform> t = make();
        Owned<TvxBitmap> flat = Filled(20, 20, 0xFF5A7896u);
        float last = -1;
        int reports = 0;
        t->SetOnProgress([&](TObject*, float p) {
            last = p;
            ++reports;
        });
        t->Apply(flat.get());
        const TvxColor p = flat->Pixels(10, 10);
        EXPECT_NEAR(Channel(p, 16), 0x5A, 1) << t->ClassName();
        EXPECT_NEAR(Channel(p, 0), 0x96, 1) << t->ClassName();
        EXPECT_FLOAT_EQ(last, 100) << t->ClassName();
        EXPECT_GT(reports, 1) << t->ClassName();
    }
    // Sharpening through the mask changes an edge picture.
    Owned<TvxBitmap> edges = MakePicture(30, 30, [](int x, int y) { return ((x / 6 + y / 6) & 1) ? 0xFFE0E0E0u : 0xFF202020u; });
    Owned<TvxBitmap> before = MakeOwned<TvxBitmap>();
    before->Assign(edges.get());
    Owned<TvxDynamicSharpenTransform> dynamic = MakeOwned<TvxDynamicSharpenTransform>();
    dynamic->SetFactor(60);
    dynamic->Apply(edges.get());
    EXPECT_FALSE(SamePixels(edges.get(), before.get()));

    Owned<TvxPolarizeAdvTransform> adv = MakeOwned<TvxPolarizeAdvTransform>();
    Owned<TvxBitmap> sky = BusyPicture(24, 16, false);
    adv->Apply(sky.get());
    EXPECT_EQ(sky->Width(), 24);
}

TEST_F(Blended, DynamicRange) {
    Owned<TvxBitmap> dark = Filled(10, 6, 0xFF101010u), light = Filled(10, 6, 0xFFF0F0F0u);
    Owned<TvxBitmap> picture = Filled(10, 6, 0xFF808080u);
    Owned<TvxDynamicRangeTransform> range = MakeOwned<TvxDynamicRangeTransform>();
    EXPECT_THROW(range->Apply(picture.get()), EInvalidOperation);
    range->SetDarkBitmap(dark.get());
    range->SetLightBitmap(light.get());
    range->Apply(picture.get());
    // The dark exposure's mask is white where it is dark (inverted): the light exposure shows there.
    // Mask 255 - 16 = 239: 16 x 16 / 255 + 240 x 239 / 255 = 1 + 225.
    EXPECT_EQ(picture->Pixels(5, 3), 0xFFE2E2E2u);
    EXPECT_EQ(picture->Width(), 10);
}

} // namespace
} // namespace zf
