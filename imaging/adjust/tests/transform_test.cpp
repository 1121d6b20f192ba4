#include "imaging/adjust/transform.h"

#include <vector>

#include <gtest/gtest.h>

#include "adjust_test_util.h"
#include "rtl/row_bands.h"
#include "vector/core/color.h"

namespace zf {
namespace {

using testkit::Filled;
using testkit::MakePicture;

TvxLUT Identity() {
    TvxLUT lut;
    for (int i = 0; i < 256; ++i) lut[i] = i / 255.0f;
    return lut;
}

class TLUTProbe : public TvxTransform {
public:
    using TvxTransform::FProgress;
};

TEST(TvxTransformBase, ProgressIsReportedOncePerValue) {
    std::vector<float> seen;
    Owned<TvxTransform> t = MakeOwned<TvxTransform>();
    t->Apply(nullptr);
    EXPECT_EQ(t->Progress(), 0);
    t->SetOnProgress([&](TObject*, float p) { seen.push_back(p); });
    t->Apply(nullptr);
    EXPECT_EQ(seen, std::vector<float>{0});
    // An empty range reports 0; values are clamped.
    EXPECT_EQ(t->DoProgress(t.get(), 5, 3, 3, -1), 0);
    EXPECT_EQ(t->DoProgress(t.get(), 500, 0, 100, -1), 100);
    EXPECT_EQ(t->DoProgress(t.get(), 50, 0, 100, 50), 50);
    EXPECT_EQ(seen, (std::vector<float>{0, 0, 100}));

    // A picture's progress climbs to 100 and never repeats a value.
    seen.clear();
    Owned<TvxBitmap> b = testkit::BusyPicture(40, 300);
    t->ApplyLUT(b.get(), b.get(), Identity(), 0, true);
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen.back(), 100);
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_GT(seen[i], seen[i - 1]);
}

TEST(TvxTransformBase, ApplyLUT) {
    Owned<TvxTransform> t = MakeOwned<TvxTransform>();
    // Identity, no saturation, alpha not kept: colours stay, pixels become opaque (straight colour kept).
    Owned<TvxBitmap> b = MakePicture(2, 1, [](int x, int) { return x ? PremultiplyExact(0x80204060) : 0xFF102030; });
    t->ApplyLUT(b.get(), b.get(), Identity(), 0, false);
    EXPECT_EQ(b->Pixels(0, 0), 0xFF102030u);
    EXPECT_EQ(b->Pixels(1, 0), vxStraightColor(PremultiplyExact(0x80204060)) | 0xFF000000);

    // Saturation 100 doubles the distance from (max + min) div 2; greys stay. -50 halves it, halves rounded
    // to even (-16.5 and 16.5 both to 16).
    struct Case {
        TvxColor in, out;
        float saturation;
    } cases[] = {{0xFF406080, 0xFF2060A0, 100}, {0xFF808080, 0xFF808080, 100}, {0xFF00FF80, 0xFF00FF81, 100},
                 {0xFF10F010, 0xFF00FF00, 100}, {0xFF3F6081, 0xFF506070, -50}, {0xFF00FF00, 0xFF3FBF3F, -50},
                 {0xFF0000FF, 0xFF7F7F7F, -100}};
    for (const Case& c : cases) {
        Owned<TvxBitmap> p = Filled(1, 1, c.in);
        t->ApplyLUT(p.get(), p.get(), Identity(), c.saturation, true);
        EXPECT_EQ(p->Pixels(0, 0), c.out) << std::hex << c.in << " at " << std::dec << c.saturation;
    }
    // Dest takes the size of Source; nothing for no bitmap.
    Owned<TvxBitmap> dest = MakeOwned<TvxBitmap>();
    t->ApplyLUT(dest.get(), b.get(), Identity(), 0, true);
    EXPECT_EQ(dest->Width(), 2);
    t->ApplyLUT(nullptr, b.get(), Identity(), 0, true);
}

TEST(TvxTransformBase, ApplyChannelLUTs) {
    Owned<TvxTransform> t = MakeOwned<TvxTransform>();
    TvxLUT zero{}, full;
    full.fill(1);
    const TvxColor half = PremultiplyExact(0x80406080);
    Owned<TvxBitmap> b = MakePicture(2, 1, [&](int x, int) { return x ? half : 0xFF406080; });
    t->ApplyChannelLUTs(b.get(), full, zero, Identity(), -1);
    EXPECT_EQ(b->Pixels(0, 0), 0xFFFF0080u);
    EXPECT_EQ(b->Pixels(1, 0), PremultiplyExact(0x80FF0000 | (vxStraightColor(half) & 0xFF)));
    // Alpha 128: the result half over the old colour, the pixel's own alpha kept.
    Owned<TvxBitmap> o = Filled(1, 1, 0xFF000000);
    t->ApplyChannelLUTs(o.get(), full, full, full, 128);
    EXPECT_EQ(o->Pixels(0, 0), 0xFF808080u);
    // Alpha 255 makes the pixel opaque.
    Owned<TvxBitmap> h = Filled(1, 1, half);
    t->ApplyChannelLUTs(h.get(), Identity(), Identity(), Identity(), 300);
    EXPECT_EQ(h->Pixels(0, 0) >> 24, 0xFFu);
    t->ApplyChannelLUTs(nullptr, full, full, full, -1);
}

TEST(ColourFinders, MeasureThePicture) {
    EXPECT_EQ(FindMaxBitmapColor(nullptr), 0xFF000000u);
    EXPECT_EQ(FindAvgBitmapColor(nullptr), 0xFF000000u);
    EXPECT_EQ(FindDominantBitmapTint(nullptr), 0xFF000000u);
    EXPECT_EQ(FindDominantBitmapColor(nullptr), 0xFF000000u);
    Owned<TvxBitmap> white = Filled(5, 5, 0xFFFFFFFF);
    EXPECT_EQ(FindMaxBitmapColor(white.get()), 0xFFFFFFFFu);

    // Red, green and blue sums equal: red wins, at the red median.
    Owned<TvxBitmap> equal = MakePicture(3, 1, [](int x, int) { return x == 0 ? 0xFF600000 : x == 1 ? 0xFF006000 : 0xFF000060; });
    EXPECT_EQ(FindDominantBitmapTint(equal.get()), 0xFF000000u | (FindAvgBitmapColor(equal.get()) & 0xFF0000));
    Owned<TvxBitmap> bluish = Filled(4, 4, 0xFF203080);
    EXPECT_EQ(FindDominantBitmapTint(bluish.get()), 0xFF000081u);
    // The median sits one level above where half the pixels were counted.
    EXPECT_EQ(FindAvgBitmapColor(bluish.get()), 0xFF213181u);

    // Mostly orange with a little blue: the orange cluster's mean colour.
    Owned<TvxBitmap> orange = MakePicture(10, 10, [](int x, int) { return x < 8 ? 0xFFFF8000 : 0xFF0000FF; });
    TvxColor dominant = FindDominantBitmapColor(orange.get());
    EXPECT_NEAR(vxRedComponent(dominant), 255, 2);
    EXPECT_NEAR(vxGreenComponent(dominant), 128, 3);
    EXPECT_LE(vxBlueComponent(dominant), 2);
    // Nothing but black has no cluster weight of hue... it still counts at hue 0.
    Owned<TvxBitmap> empty = MakeOwned<TvxBitmap>();
    EXPECT_EQ(FindDominantBitmapColor(empty.get()), 0xFF000000u);
}

// Large pictures are measured on a 480-pixel copy; the answer is that of the copy.
TEST(ColourFinders, LargePicturesOnAReducedCopy) {
    Owned<TvxBitmap> big = MakePicture(2000, 1000, [](int x, int y) { return x == 1999 && y == 999 ? 0xFFFFFFFF : 0xFF000000; });
    EXPECT_LT(vxRedComponent(FindMaxBitmapColor(big.get())), 255);
    Owned<TvxBitmap> fits = MakePicture(480, 300, [](int x, int y) { return x == 479 && y == 299 ? 0xFFFFFFFF : 0xFF000000; });
    // A single white pixel survives only when the picture is measured at its own size.
    EXPECT_EQ(FindMaxBitmapColor(fits.get()), 0xFFFFFFFFu);
}

TEST(ColourHelpers, GreyAndAdd) {
    struct Case {
        TvxColorGrayType type;
        int grey;
    } cases[] = {{gctMaximized, 225}, {gctAverage, 10}, {gctPartial, 20}, {gctNone, 20}};
    for (const Case& c : cases) {
        TvxColor g = vxColorGray(0x7F0A141E, c.type);
        EXPECT_EQ(g, 0x7F000000u | uint32_t(c.grey) * 0x010101u) << c.type;
    }
    EXPECT_EQ(vxColorAdd(0xFF80F010, 0x01A01020), 0x80FFFF30u);
    EXPECT_EQ(vxGrayFilterColor(0xFF0A141E, gctNone), 0xFFF5EBE1u);
    // Inverse (245, 235, 225) plus its partial grey 20.
    EXPECT_EQ(vxGrayFilterColor(0xFF0A141E, gctPartial), 0xFFFFFFF5u);
}

TEST(RowBands, ThreadCountDoesNotChangeTheResult) {
    Owned<TvxBitmap> one = testkit::BusyPicture(700, 500);
    Owned<TvxBitmap> many = testkit::BusyPicture(700, 500);
    Owned<TvxTransform> t = MakeOwned<TvxTransform>();
    TvxLUT curve;
    for (int i = 0; i < 256; ++i) curve[i] = (i * i) / 65025.0f;
    SetAdjustThreadCount(1);
    t->ApplyLUT(one.get(), one.get(), curve, 40, true);
    SetAdjustThreadCount(4);
    t->ApplyLUT(many.get(), many.get(), curve, 40, true);
    SetAdjustThreadCount(0);
    EXPECT_TRUE(testkit::SamePixels(one.get(), many.get()));
    // Every row is visited exactly once, whatever the split.
    std::vector<int> visits(1000);
    SetAdjustThreadCount(3);
    ForEachRowBand(1000, 1 << 20, [&](int a, int b) { for (int y = a; y < b; ++y) ++visits[y]; });
    SetAdjustThreadCount(0);
    for (int v : visits) ASSERT_EQ(v, 1);
}

} // namespace
} // namespace zf
