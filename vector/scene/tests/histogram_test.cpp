// Level counts of a bitmap per channel, the shares of the pixel count, and which mode changes count again.
#include <gtest/gtest.h>

#include "vector/core/bitmap.h"
#include "vector/core/color.h"
#include "vector/scene/histogram.h"

namespace zf {
namespace {

// With a single pixel, each channel must have one count at one level, so a wrong conversion shows
// up directly as a count at another level.
TEST(HistogramTest, CountsOnePixelAtItsUnpremultipliedLevels) {
    struct Case {
        const char* what;
        TvxColor stored; // premultiplied
        int red, green, blue, alpha;
    };
    // Levels are taken after the alpha is divided out. For 0x80400000 the stored red is 64 and the
    // alpha 128, so 64 * 255 / 128 = 127.5, which is counted at 127. With alpha 0 there is nothing
    // to divide by, and the colour channels count at 0.
    const Case cases[] = {
        {"opaque red", 0xFFFF0000, 255, 0, 0, 255},
        {"transparent counts at level 0", 0x00000000, 0, 0, 0, 0},
        {"half-covered red counts at its straight level", 0x80400000, 127, 0, 0, 128},
        {"opaque grey", 0xFF404040, 64, 64, 64, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TvxBitmap bitmap(1, 1);
        bitmap.SetPixels(0, 0, c.stored);
        auto histogram = MakeOwned<TvxHistogram>();
        histogram->SetBitmap(&bitmap);
        EXPECT_EQ(histogram->PixelCount(), 1);
        const std::pair<TvxHistogramChannel, int> levels[] = {
            {hcRed, c.red}, {hcGreen, c.green}, {hcBlue, c.blue}, {hcAlpha, c.alpha}};
        for (auto [channel, level] : levels) {
            EXPECT_EQ(histogram->Count(level, channel), 1) << "channel " << channel;
            EXPECT_EQ(histogram->Share(level, channel), 1) << "channel " << channel;
            double total = 0;
            // The sum over all 256 levels shows that the pixel was not counted at a second level
            // as well.
            for (int l = 0; l < 256; ++l) total += histogram->Count(l, channel);
            EXPECT_EQ(total, 1) << "channel " << channel;
        }
        // RGB mode leaves the HSL columns empty.
        EXPECT_EQ(histogram->Count(0, hcLuminosity), 0);
    }
}

TEST(HistogramTest, SharesAreCountsOverThePixels) {
    TvxBitmap bitmap(4, 1);
    bitmap.Clear(0xFF000000);
    bitmap.SetPixels(3, 0, 0xFFFFFFFF);
    auto histogram = MakeOwned<TvxHistogram>();
    histogram->SetBitmap(&bitmap);
    EXPECT_EQ(histogram->PixelCount(), 4);
    EXPECT_EQ(histogram->Count(0, hcGreen), 3);
    // Three black pixels of four give 3 / 4 = 0.75 at level 0, and the single white one gives 1 /
    // 4 at level 255.
    EXPECT_DOUBLE_EQ(histogram->Share(0, hcGreen), 0.75);
    EXPECT_DOUBLE_EQ(histogram->Share(255, hcGreen), 0.25);
}

TEST(HistogramTest, OnlyTheHslModesCountAgain) {
    TvxBitmap bitmap(1, 1);
    bitmap.SetPixels(0, 0, 0xFF00FF00); // pure green: hue 1/3, saturation 1, lightness 1/2
    auto histogram = MakeOwned<TvxHistogram>();
    int calculated = 0;
    histogram->SetOnCalculated([&](TObject*) { ++calculated; });
    histogram->SetBitmap(&bitmap);
    EXPECT_EQ(calculated, 1);

    // The red, green and blue counts are already there, so changing to a single channel runs no
    // new count, and the green column stays readable in red mode.
    histogram->SetMode(hmRed);
    EXPECT_EQ(calculated, 1);
    EXPECT_EQ(histogram->Count(255, hcGreen), 1);

    // The HSL columns were not filled by the first count, so this mode has to go over the pixels
    // again.
    histogram->SetMode(hmHue);
    EXPECT_EQ(calculated, 2);
    float h, s, l;
    vxRGBtoHSL(0xFF00FF00, h, s, l);
    // A third of 255 is 85, but float rounding may put the product just below it and the cast
    // drops the fraction. The level is therefore worked out with the same conversion instead of
    // being written as a number.
    EXPECT_EQ(histogram->Count(static_cast<int>(h * 255), hcHue), 1);
    EXPECT_EQ(histogram->Count(255, hcSaturation), 1);
    // Lightness 0.5 * 255 = 127.5 is cut to 127, while full saturation lands on 255.
    EXPECT_EQ(histogram->Count(127, hcLuminosity), 1);
    EXPECT_EQ(histogram->Share(255, hcSaturation), 1);

    histogram->SetMode(hmHue); // unchanged: nothing runs
    EXPECT_EQ(calculated, 2);
}

TEST(HistogramTest, NoBitmapOrAnEmptyOneLeavesNothingCalculated) {
    auto histogram = MakeOwned<TvxHistogram>();
    int calculated = 0;
    histogram->SetOnCalculated([&](TObject*) { ++calculated; });
    // A pixel count of -1 means nothing has been calculated, which keeps it apart from a real
    // count.
    EXPECT_EQ(histogram->PixelCount(), -1);

    TvxBitmap full(2, 2);
    histogram->SetBitmap(&full);
    ASSERT_EQ(histogram->PixelCount(), 4);
    // A width of 0 leaves no pixels whatever the height, so the earlier result is dropped just as
    // it is for a null bitmap.
    TvxBitmap empty(0, 5);
    histogram->SetBitmap(&empty);
    EXPECT_EQ(histogram->PixelCount(), -1);
    EXPECT_EQ(histogram->Count(0, hcAlpha), 0);
    histogram->SetBitmap(nullptr);
    EXPECT_EQ(histogram->PixelCount(), -1);
    // The event came from the 2 x 2 bitmap alone; dropping a result does not raise it.
    EXPECT_EQ(calculated, 1);
}

} // namespace
} // namespace zf
