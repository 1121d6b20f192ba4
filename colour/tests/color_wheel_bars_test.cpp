// The wheel's bars fade in while the pointer is over the segments and out when it has left the wheel, when
// AutoHideBars asks for it; the dial's knob points at the segment of the colour it reports.
#include <gtest/gtest.h>

#include "colour/color_dial.h"
#include "colour/color_wheel.h"
#include "vector/controls/dials.h"
#include "vector/core/brush.h"
#include "vector/core/color_text.h"
#include "vector/scene/shapes.h"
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

namespace zf {
namespace {

// The dial's knob points at the segment whose colour the dial reports: the dot at the tip of the knob's
// tick lies inside the pie drawn in that colour (both turned by the dial, the knob the other way round).
TEST(ColorDialKnobTest, KnobPointsAtTheSegmentOfItsColour) {
    testing::StartControlsKit();
    testing::TShotScene shot(300, 300);
    auto* dial = shot.Add<TvxMacColorDial>(0, 0, 215, 215);
    dial->Knob()->ApplyResource();
    auto* tick = dynamic_cast<TvxVisualObject*>(dial->Knob()->FindResource("tick"));
    ASSERT_NE(tick, nullptr);
    for (const char* colour : {"FF0000", "FFFF00", "00FF00", "00FFFF", "0000FF", "FF00FF"}) {
        SCOPED_TRACE(colour);
        dial->SetColor(colour);
        const TvxPoint dot = tick->LocalToAbsolute({tick->Width() - 2.5f, tick->Height() / 2});
        int hits = 0;
        TvxLayout* layer = dial->Wheel()->SegmentLayer();
        for (int i = 0; i < layer->ChildrenCount(); ++i) {
            auto* pie = dynamic_cast<TvxPie*>(layer->Children(i));
            if (!pie) continue;
            const TvxPoint p = pie->AbsoluteToLocal(dot);
            if (!pie->PointInObject(p.X, p.Y)) continue;
            ++hits;
            EXPECT_EQ(pie->Fill()->SolidColor(), vxStrToColor(dial->Color()));
        }
        EXPECT_EQ(hits, 1);
    }
}

} // namespace
} // namespace zf
