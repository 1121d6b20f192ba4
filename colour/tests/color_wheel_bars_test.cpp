// The wheel's bars fade in while the pointer is over the segments and out when it has left the wheel, when
// AutoHideBars asks for it.
#include <gtest/gtest.h>

#include "colour/color_wheel.h"
#include "vector/controls/tests/controls_fixture.h"
#include "vector/controls/tracks.h"

namespace zf {
namespace {

class ColorWheelBarsTest : public testing::ControlsTest {};

TEST_F(ColorWheelBarsTest, BarsFadeWithThePointerOnlyWhenAsked) {
    auto* wheel = Add<TvxMacColorWheel>(0, 0, 215, 215);
    TvxLayout* layer = wheel->SegmentLayer();
    layer->MouseLeave();
    Advance(300);
    EXPECT_EQ(wheel->LightnessBar()->Opacity(), 1) << "without AutoHideBars nothing fades";
    wheel->SetAutoHideBars(true);
    layer->MouseLeave();
    Advance(300);
    EXPECT_FLOAT_EQ(wheel->LightnessBar()->Opacity(), 0);
    EXPECT_FLOAT_EQ(wheel->SaturationBar()->Opacity(), 0);
    layer->MouseEnter();
    Advance(100);
    EXPECT_GT(wheel->SaturationBar()->Opacity(), 0.2f);
    EXPECT_LT(wheel->SaturationBar()->Opacity(), 0.8f) << "linear over 0.2 seconds";
    Advance(200);
    EXPECT_FLOAT_EQ(wheel->LightnessBar()->Opacity(), 1);
    EXPECT_FLOAT_EQ(wheel->SaturationBar()->Opacity(), 1);
}

} // namespace
} // namespace zf
