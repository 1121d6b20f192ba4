/*
 * Checks the transforms that shift or stretch channel levels, and the list of colour levels that
 * some of them read. The list and the shift rule are tested on their own first; the transforms are
 * then applied in place to flat colours, ramps and busy pictures. Expected values are exact where
 * the rule is simple and bounds where the result depends on measuring the picture. Pictures
 * without pixels are passed in as well and only have to come through without an error.
 */
#include "imaging/adjust/levels.h"

#include <gtest/gtest.h>

#include "adjust_test_util.h"
#include "vector/core/color.h"

namespace zf {
namespace {

using testkit::Filled;
using testkit::MakePicture;

TEST(AutoLevelColorValues, AddFindEmpty) {
    Owned<TAutoLevelColorValues> list = MakeOwned<TAutoLevelColorValues>();
    EXPECT_TRUE(list->Empty());
    list->AddColor(alcRed, 5);
    list->AddColor(alcBlue, 0);
    // Adding a colour that is already listed changes its level instead of adding an entry. The
    // count of 2 includes blue, whose level is 0.
    EXPECT_EQ(list->AddColor(alcRed, 20)->Level(), 20);
    EXPECT_EQ(list->Count(), 2);
    EXPECT_EQ(list->FindColor(alcGreen), nullptr);
    // A colour that is not listed gives the default passed in, here 7.
    EXPECT_EQ(list->LevelOf(alcGreen, 7), 7);
    list->AddColor(alcRed, 0);
    // The list counts as empty once all its levels are 0, even though colours were added to it.
    EXPECT_TRUE(list->Empty());
}

// A negative level takes away that percentage of x: 100 at -50 gives 50. A positive level adds
// that percentage of the distance to 255: 100 at 50 gives 100 + 155 x 0.5 = 177.5.
TEST(LevelShiftRule, TowardsTheEnds) {
    struct Case {
        double x;
        int level;
        double out;
    } cases[] = {{100, 0, 100}, {100, -100, 0}, {100, 100, 255}, {100, -50, 50}, {100, 50, 177.5}, {0, 30, 76.5}};
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(LevelShift(c.x, c.level), c.out) << c.x << " " << c.level;
}

TEST(ColorBalance, ShiftsEachChannel) {
    Owned<TvxColorBalanceTransform> balance = MakeOwned<TvxColorBalanceTransform>();
    Owned<TvxBitmap> b = testkit::BusyPicture(16, 16);
    Owned<TvxBitmap> original = MakeOwned<TvxBitmap>();
    original->Assign(b.get());
    // Without any colour levels the balance must leave the picture alone.
    balance->Apply(b.get());
    EXPECT_TRUE(testkit::SamePixels(b.get(), original.get()));
    balance->ColorLevels()->AddColor(alcRed, 100);
    balance->ColorLevels()->AddColor(alcBlue, -100);
    balance->Apply(b.get());
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // The shift is judged on straight colours, since the stored channels are limited by
            // the pixel's alpha: full red at alpha 128 is stored as 128, not 255.
            TvxColor s = vxStraightColor(b->Pixels(x, y)), o = vxStraightColor(original->Pixels(x, y));
            ASSERT_EQ(vxRedComponent(s), 255);
            ASSERT_EQ(vxBlueComponent(s), 0);
            ASSERT_EQ(vxGreenComponent(s), vxGreenComponent(o));
            ASSERT_EQ(b->Pixels(x, y) >> 24, original->Pixels(x, y) >> 24);
        }
}

TEST(AutoContrast, StretchesEachChannel) {
    Owned<TvxAutoContrastTransform> contrast = MakeOwned<TvxAutoContrastTransform>();
    // Blue is 100 in each pixel, while red runs 0, 60, 120, 180. The channels are stretched apart
    // from each other: the constant blue goes to 255, and red 60 becomes 60 x 255 / 180 = 85.
    Owned<TvxBitmap> flatBlue = MakePicture(4, 1, [](int x, int) { return 0xFF000064u | uint32_t(x * 60) << 16; });
    contrast->Apply(flatBlue.get());
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(vxBlueComponent(flatBlue->Pixels(x, 0)), 255);
        // Red already spans 0..180: stretched to 0..255.
        EXPECT_EQ(vxRedComponent(flatBlue->Pixels(x, 0)), x * 60 * 255 / 180);
    }
    Owned<TvxBitmap> full = MakePicture(256, 1, [](int x, int) { return 0xFF000000u | uint32_t(x) * 0x010101u; });
    Owned<TvxBitmap> copy = MakeOwned<TvxBitmap>();
    copy->Assign(full.get());
    // The ramp already covers 0..255, so stretching must give back the same pixels.
    contrast->Apply(full.get());
    EXPECT_TRUE(testkit::SamePixels(full.get(), copy.get()));
    Owned<TvxBitmap> empty = MakeOwned<TvxBitmap>();
    contrast->Apply(empty.get());
}

TEST(AutoLevels, MeasuresAndStretches) {
    Owned<TvxAutoLevelsTransform> levels = MakeOwned<TvxAutoLevelsTransform>();
    Owned<TvxBitmap> grey = Filled(8, 8, 0xFF707070);
    // A single value has no range to stretch. The gain must stay 1.0 and the black point is the
    // value itself, in all four entries.
    levels->Apply(grey.get());
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(levels->Gain(c), 1.0) << c;
        EXPECT_EQ(levels->Black(c), 0x70) << c;
    }
    // A dull ramp 64..191 is spread out towards the full range.
    Owned<TvxBitmap> ramp = MakePicture(128, 4, [](int x, int) { return 0xFF000000u | uint32_t(64 + x) * 0x010101u; });
    levels->Apply(ramp.get());
    // A full linear stretch would take 65 to about 2 and 190 to about 253; the bounds leave a
    // little room for how the ends are measured.
    EXPECT_LT(vxRedComponent(ramp->Pixels(1, 0)), 6);
    EXPECT_GT(vxRedComponent(ramp->Pixels(126, 0)), 248);
    Owned<TvxBitmap> empty = MakeOwned<TvxBitmap>();
    levels->Apply(empty.get());
}

TEST(ColorFilter, AndAutoColorCorrection) {
    Owned<TvxBitmap> b = Filled(4, 4, 0xFF806040);
    Owned<TvxAutoColorCorrectionTransform> correction = MakeOwned<TvxAutoColorCorrectionTransform>();
    correction->SetFilterColor(0xFF0000FF);
    // No level has been set yet, so the blue filter colour must have no effect.
    correction->Apply(b.get());
    EXPECT_EQ(b->Pixels(0, 0), 0xFF806040u) << "level 0 changes nothing";
    // A warm picture is cooled by its own average colour.
    correction->SetFilterColor(0);
    correction->SetLevel(255);
    correction->Apply(b.get());
    TvxColor p = b->Pixels(0, 0);
    // Red and blue started 0x40 apart. They are subtracted as int, so a result with more blue than
    // red gives a negative number and not a huge unsigned one.
    EXPECT_LT(int(vxRedComponent(p)) - int(vxBlueComponent(p)), 0x40);

    Owned<TvxColorFilterTransform> filter = MakeOwned<TvxColorFilterTransform>();
    Owned<TvxBitmap> white = Filled(2, 2, 0xFFFFFFFF);
    filter->SetPSMode(true);
    filter->SetFilterColor(0xFF00FF00);
    filter->SetLevel(255);
    filter->Apply(white.get());
    EXPECT_EQ(white->Pixels(0, 0), 0xFF00FF00u);
    // The green filter colour and level 255 are still set; in mono mode white nevertheless stays
    // white.
    filter->SetMono(true);
    Owned<TvxBitmap> white2 = Filled(2, 2, 0xFFFFFFFF);
    filter->Apply(white2.get());
    EXPECT_EQ(white2->Pixels(1, 1), 0xFFFFFFFFu);
}

TEST(AutoFix, RunsItsThreeSteps) {
    Owned<TvxBitmap> b = testkit::BusyPicture(50, 50, false);
    // Declared before the transform, so the list outlives the callback that holds a reference to
    // it.
    std::vector<float> progress;
    Owned<TvxAutoFixTransform> fix = MakeOwned<TvxAutoFixTransform>();
    fix->SetOnProgress([&](TObject*, float p) { progress.push_back(p); });
    fix->Apply(b.get());
    // Must be an ASSERT, because front() and back() on an empty vector are undefined.
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.front(), 0);
    EXPECT_EQ(progress.back(), 100);
}

} // namespace
} // namespace zf
