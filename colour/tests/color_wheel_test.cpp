// The colour wheel and dial: the segments per step, the bars behind saturation and lightness, the hue a
// click reports (the one drawn under the pointer: the kit's pies turn clockwise on the screen; also straight
// above and below the centre), and the dial's colour and events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "colour/color_dial.h"
#include "colour/color_wheel.h"
#include "vector/controls/dials.h"
#include "vector/controls/tracks.h"
#include "vector/core/brush.h"
#include "vector/core/color.h"
#include "vector/core/color_text.h"
#include "vector/scene/shapes.h"
#include "vector/scene/tests/paint_test_shapes.h"

namespace zf {
namespace {

std::vector<TvxPie*> WheelSegments(TvxMacColorWheel* wheel) {
    std::vector<TvxPie*> pies;
    for (int i = 0; i < wheel->SegmentLayer()->ChildrenCount(); ++i)
        if (auto* pie = dynamic_cast<TvxPie*>(wheel->SegmentLayer()->Children(i))) pies.push_back(pie);
    return pies;
}

class ColorWheelTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testing::StartPaintKit(); }
    void SetUp() override {
        wheel = Create<TvxMacColorWheel>();
        scene.AddObject(wheel);
        wheel->SetBounds(0, 0, 215, 215);
        wheel->SetOnClick([this](TObject* sender, const std::string& color) {
            EXPECT_EQ(sender, wheel);
            clicks.push_back(color);
        });
    }
    void TearDown() override {
        scene.RemoveObject(wheel);
        wheel->Free();
    }
    // A click at an offset from the segment layer's centre (dy upwards).
    std::string ClickAt(float dx, float dy) {
        TvxLayout* layer = wheel->SegmentLayer();
        const float x = layer->Width() / 2 + dx, y = layer->Height() / 2 - dy;
        layer->MouseDown(mbLeft, {ssLeft}, x, y);
        layer->MouseUp(mbLeft, {}, x, y);
        return clicks.empty() ? std::string() : clicks.back();
    }

    testing::TTestScene scene{400, 400};
    TvxMacColorWheel* wheel = nullptr;
    std::vector<std::string> clicks;
};

TEST_F(ColorWheelTest, SegmentsPerStepAngle) {
    struct Case {
        int step, stored, count;
        float firstStart, firstEnd, lastStart, lastEnd, lastHue;
    };
    const Case cases[] = {
        {30, 30, 12, -15, 15, 315, 345, 330.0f / 360},
        {1, 2, 180, -1, 1, 357, 359, 358.0f / 360},
        {7, 7, 52, -3, 4, 354, 361, 357.0f / 360},
        {360, 360, 1, -180, 180, -180, 180, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        wheel->SetStepAngle(c.step);
        EXPECT_EQ(wheel->StepAngle(), c.stored);
        const std::vector<TvxPie*> pies = WheelSegments(wheel);
        ASSERT_EQ(int(pies.size()), c.count);
        EXPECT_EQ(pies.front()->StartAngle(), c.firstStart);
        EXPECT_EQ(pies.front()->EndAngle(), c.firstEnd);
        EXPECT_EQ(pies.back()->StartAngle(), c.lastStart);
        EXPECT_EQ(pies.back()->EndAngle(), c.lastEnd);
        EXPECT_EQ(pies.back()->Fill()->SolidColor(), vxHSLtoRGB(c.lastHue, 1, 0.5f));
        EXPECT_EQ(pies.back()->Stroke()->SolidColor(), pies.back()->Fill()->SolidColor());
        EXPECT_FALSE(pies.front()->HitTest());
    }
    wheel->SetStepAngle(30);
    const std::vector<TvxPie*> pies = WheelSegments(wheel);
    ASSERT_EQ(pies.size(), 12u);
    EXPECT_EQ(pies[0]->Fill()->SolidColor(), 0xFFFF0000u);
    EXPECT_EQ(pies[1]->Fill()->SolidColor(), vxHSLtoRGB(30.0f / 360, 1, 0.5f)) << "orange";
    EXPECT_EQ(pies[4]->Fill()->SolidColor(), 0xFF00FF00u);
}

TEST_F(ColorWheelTest, BarsHoldSaturationAndLightness) {
    EXPECT_EQ(wheel->Saturation(), 1.0f);
    EXPECT_EQ(wheel->Luminance(), 0.5f);
    int changed = 0;
    wheel->SetOnChanged([&](TObject* sender) {
        EXPECT_EQ(sender, wheel);
        ++changed;
    });
    wheel->SetLuminance(0.257f);
    EXPECT_EQ(wheel->LightnessBar()->Value(), 25);
    EXPECT_FLOAT_EQ(wheel->Luminance(), 0.25f);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(WheelSegments(wheel)[0]->Fill()->SolidColor(), vxHSLtoRGB(0, 1, 0.25f)) << "segments rebuilt";
    wheel->SetSaturation(0.5f);
    EXPECT_EQ(wheel->SaturationBar()->Value(), 50);
    EXPECT_EQ(changed, 2);
    // A double click returns each bar to its start, firing once more each.
    wheel->LightnessBar()->DblClick();
    wheel->SaturationBar()->DblClick();
    EXPECT_EQ(wheel->Luminance(), 0.5f);
    EXPECT_EQ(wheel->Saturation(), 1.0f);
    EXPECT_EQ(changed, 4);
    wheel->SaturationBar()->DblClick();
    EXPECT_EQ(changed, 4) << "no change, no event";
}

TEST_F(ColorWheelTest, ClickReportsTheHueUnderThePointer) {
    struct Case {
        float dx, dy;
        float hueDegrees;
    };
    const Case cases[] = {
        {60, 0, 0},     // right: red
        {-60, 0, 180},  // left: cyan
        {0, 0, 0},      // the centre: red
        {0, 60, 270},   // straight above
        {0, -60, 90},   // straight below
        {40, 40, 315},  // up and right
        {40, -40, 45},  // down and right
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.dx << "," << c.dy);
        EXPECT_EQ(ClickAt(c.dx, c.dy), vxColorToStr(vxHSLtoRGB(c.hueDegrees / 360, 1, 0.5f)));
    }
    EXPECT_EQ(clicks[0], "#FFFF0000");
    EXPECT_EQ(clicks[1], "#FF00FFFF");
    // The reported hue is the one painted there: the segment from 255 to 285 degrees (index 9, clockwise,
    // so straight up) is hue 270, the one straight down (index 3) hue 90.
    EXPECT_EQ(WheelSegments(wheel)[9]->Fill()->SolidColor(), vxStrToColor(clicks[3]));
    EXPECT_EQ(WheelSegments(wheel)[3]->Fill()->SolidColor(), vxStrToColor(clicks[4]));
}

TEST_F(ColorWheelTest, WheelCenterIsTheSegmentLayersCentre) {
    // The side bar takes 15 on the left, the bottom bar 15 at the bottom.
    const TvxPoint c = wheel->WheelCenter();
    EXPECT_FLOAT_EQ(c.X, 15 + 200.0f / 2);
    EXPECT_FLOAT_EQ(c.Y, 200.0f / 2);
}

class ColorDialTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testing::StartPaintKit(); }
    void SetUp() override {
        dial = Create<TvxMacColorDial>();
        scene.AddObject(dial);
        dial->SetBounds(0, 0, 215, 215);
        dial->SetOnChange([this](TObject* sender) {
            EXPECT_EQ(sender, dial);
            events.push_back("change");
        });
        dial->SetOnColorClick([this](TObject* sender, const std::string& color) {
            EXPECT_EQ(sender, dial);
            events.push_back("click " + color);
        });
    }
    void TearDown() override {
        scene.RemoveObject(dial);
        dial->Free();
    }
    testing::TTestScene scene{400, 400};
    TvxMacColorDial* dial = nullptr;
    std::vector<std::string> events;
};

TEST_F(ColorDialTest, ColorTurnsTheKnobToTheHueSilently) {
    dial->SetColor("00FF00");
    EXPECT_EQ(dial->Knob()->Value(), 240) << "the knob turns the other way from the hues";
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(dial->Color(), "#FF00FF00");
    dial->SetLuminance(0.25f);
    EXPECT_EQ(dial->Color(), "#FF008000");
    // Only the hue is taken from the text; a full text with alpha works the same.
    dial->SetLuminance(0.5f);
    dial->SetColor("#FF000080");
    EXPECT_EQ(dial->Knob()->Value(), 120);
    EXPECT_EQ(dial->Color(), "#FF0000FF");
    // A knob turned by the user past 180 (negative angles) still names its hue.
    dial->Knob()->SetValue(-90);
    EXPECT_EQ(dial->Color(), vxColorToStr(vxHSLtoRGB(0.25f, 1, 0.5f)));
}

TEST_F(ColorDialTest, WheelClickFiresColorClickThenChange) {
    TvxLayout* layer = dial->Wheel()->SegmentLayer();
    // A point to the right of the centre in the segment layer's own (rotated) coordinates.
    const float x = layer->Width() / 2 + 50, y = layer->Height() / 2;
    layer->MouseDown(mbLeft, {ssLeft}, x, y);
    layer->MouseUp(mbLeft, {}, x, y);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0], "click #FFFF0000");
    EXPECT_EQ(events[1], "change");
    EXPECT_EQ(dial->Knob()->Value(), 360);
    EXPECT_EQ(dial->Color(), "#FFFF0000");
}

TEST_F(ColorDialTest, StepAngleAndLayout) {
    dial->SetStepAngle(1);
    EXPECT_EQ(dial->Knob()->Frequency(), 1) << "the knob takes the value as given";
    EXPECT_EQ(dial->StepAngle(), 2);
    dial->RefreshContent();
    EXPECT_EQ(dial->Knob()->Frequency(), 2);
    // The knob is half the smaller side and sits on the wheel's centre.
    dial->SetBounds(0, 0, 300, 215);
    EXPECT_FLOAT_EQ(dial->Knob()->Width(), 107.5f);
    const TvxPoint centre = dial->Wheel()->WheelCenter();
    EXPECT_NEAR(dial->Knob()->Position()->X() + 107.5f / 2, centre.X, 0.01);
    EXPECT_NEAR(dial->Knob()->Position()->Y() + 107.5f / 2, centre.Y, 0.01);
}

} // namespace
} // namespace zf
