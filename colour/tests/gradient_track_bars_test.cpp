// The ramp track bars: their ranges and start values, and the ramp each paints into its track.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "colour/gradient_track_bars.h"
#include "vector/core/bitmap.h"
#include "vector/core/color.h"
#include "vector/scene/tests/paint_test_shapes.h"

namespace zf {
namespace {

class GradientTrackBarsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testing::StartPaintKit(); }
    testing::TTestScene scene{400, 100};
};

TEST_F(GradientTrackBarsTest, RangesAndRamps) {
    struct Case {
        // A lambda without captures converts to this plain function pointer, so each row can
        // create its own class and hand it back as the common base.
        TvxRampTrackBar* (*make)();
        float min, max, value;
        // The two ends of the ramp as red, green and blue only; their common opacity is in alpha.
        TvxColor left, right;
        int alpha;
    };
    const Case cases[] = {
        {[]() -> TvxRampTrackBar* { return Create<TvxRedTrackBar>(); }, -100, 100, 0, 0x000000, 0xFF0000, 255},
        {[]() -> TvxRampTrackBar* { return Create<TvxGreenTrackBar>(); }, -100, 100, 0, 0x000000, 0x00FF00, 255},
        {[]() -> TvxRampTrackBar* { return Create<TvxBlueTrackBar>(); }, -100, 100, 0, 0x000000, 0x0000FF, 255},
        {[]() -> TvxRampTrackBar* { return Create<TvxTemperatureTrackBar>(); }, 1000, 12000, 6500, 0x0000FF,
         0xFFFF00, 230},
        {[]() -> TvxRampTrackBar* { return Create<TvxToneTrackBar>(); }, -60, 60, 0, 0x00FF00, 0xFF00FF, 230},
    };
    for (const Case& c : cases) {
        TvxRampTrackBar* bar = c.make();
        SCOPED_TRACE(bar->ClassName());
        scene.AddObject(bar);
        bar->SetBounds(0, 0, 200, 20);
        // Nothing is painted in this test, so the style is applied by hand before the track's
        // bitmap is asked for.
        bar->ApplyStyle();
        EXPECT_EQ(bar->Min(), c.min);
        EXPECT_EQ(bar->Max(), c.max);
        EXPECT_EQ(bar->Value(), c.value);
        // Values 50 beyond either end are limited to the range: for the temperature bar 12050
        // becomes 12000 and 950 becomes 1000.
        bar->SetValue(c.max + 50);
        EXPECT_EQ(bar->Value(), c.max);
        bar->SetValue(c.min - 50);
        EXPECT_EQ(bar->Value(), c.min);
        TvxBitmap* ramp = bar->TrackBitmap();
        ASSERT_NE(ramp, nullptr);
        ASSERT_GT(ramp->Width(), 20);
        const int y = ramp->Height() / 2;
        // The bitmap's colours are multiplied by their alpha: at alpha 230 a full 255 is stored as
        // 230. This has to be undone before comparing with the pure colours.
        const TvxColor left = vxUnpremultyAlpha(ramp->Pixels(0, y));
        const TvxColor right = vxUnpremultyAlpha(ramp->Pixels(ramp->Width() - 1, y));
        EXPECT_NEAR(int(left >> 24), c.alpha, 1);
        EXPECT_NEAR(int(right >> 24), c.alpha, 1);
        for (int shift : {16, 8, 0}) {
            // The outermost pixels need not lie exactly on the ends of the ramp. Over 200 pixels a
            // channel running from 0 to 255 changes by about 1.3 per pixel, so a few steps are
            // allowed.
            EXPECT_NEAR(int((left >> shift) & 0xFF), int((c.left >> shift) & 0xFF), 6) << shift;
            EXPECT_NEAR(int((right >> shift) & 0xFF), int((c.right >> shift) & 0xFF), 6) << shift;
        }
        scene.RemoveObject(bar);
        bar->Free();
    }
}

} // namespace
} // namespace zf
