// Value labels: the display of a bound track's steps, the two-way link, wheel stepping (never on a
// read-only label), and the background's hover and focus looks.
#include <gtest/gtest.h>

#include "controls/value_label.h"
#include "vector/controls/tests/controls_fixture.h"
#include "vector/controls/tracks.h"
#include "vector/scene/shapes.h"

namespace zf {
namespace {

class ValueLabelTest : public testing::ControlsTest {
protected:
    TvxMacValueLabel* label = nullptr;
    TvxTrackBar* track = nullptr;
    void SetUp() override {
        ControlsTest::SetUp();
        track = Add<TvxTrackBar>(10, 10, 200, 20);
        label = Add<TvxMacValueLabel>(220, 10, 48, 18);
    }
    void Wheel(int delta) {
        bool handled = false;
        label->MouseWheel({}, delta, handled);
    }
};

TEST_F(ValueLabelTest, ALabelBoundToAHalfStepTrackShowsAndStepsHalves) {
    track->SetFrequency(0.5f);
    track->SetMax(10);
    label->SetBindingSource(track);
    EXPECT_EQ(label->ValueType(), vxValueFloat);
    EXPECT_FLOAT_EQ(label->HorzIncrement(), 0.5f);
    EXPECT_FLOAT_EQ(label->VertIncrement(), 2.5f);
    track->SetValue(2);
    EXPECT_EQ(label->Text(), "2");
    track->SetValue(2.5f);
    EXPECT_EQ(label->Text(), "2.50");
    // The wheel steps the label and pushes the value into the track.
    Wheel(120);
    EXPECT_FLOAT_EQ(label->Value(), 3);
    EXPECT_FLOAT_EQ(track->Value(), 3);
    Wheel(-120);
    EXPECT_FLOAT_EQ(track->Value(), 2.5f);
}

TEST_F(ValueLabelTest, AWholeStepTrackMakesAnIntegerLabel) {
    label->SetValueType(vxValueFloat);
    label->SetBindingSource(track);
    EXPECT_EQ(label->ValueType(), vxValueInteger);
    EXPECT_FLOAT_EQ(label->HorzIncrement(), 1);
    EXPECT_FLOAT_EQ(label->VertIncrement(), 5);
    EXPECT_FLOAT_EQ(label->Max(), track->Max());
    // A source that is no track (here another number field) changes none of that.
    auto* other = Add<TvxMacValueLabel>(10, 100, 40, 18);
    label->SetHorzIncrement(3);
    label->SetBindingSource(other);
    EXPECT_FLOAT_EQ(label->HorzIncrement(), 3);
}

TEST_F(ValueLabelTest, TheWheelLeavesAReadOnlyLabelAlone) {
    label->SetBindingSource(track);
    track->SetValue(4);
    label->SetReadOnly(true);
    Wheel(120);
    Wheel(-120);
    EXPECT_FLOAT_EQ(label->Value(), 4);
    EXPECT_FLOAT_EQ(track->Value(), 4);
}

TEST_F(ValueLabelTest, TheBackgroundBrightensOnHoverAndFocus) {
    TvxRectangle* background = label->Background();
    ASSERT_NE(background, nullptr);
    EXPECT_FLOAT_EQ(background->Opacity(), 0.4f);
    EXPECT_FLOAT_EQ(background->xRadius(), 9);
    scene.MouseMoveTo(230, 15);
    EXPECT_FLOAT_EQ(background->Opacity(), 0.8f);
    scene.MouseMoveTo(390, 290);
    EXPECT_FLOAT_EQ(background->Opacity(), 0.4f);
    label->SetFocus();
    EXPECT_FLOAT_EQ(background->Opacity(), 1.0f);
    label->Fill()->SetColor("#FFFF0000");
    EXPECT_EQ(background->Fill()->Color(), "#FFFF0000");
    // Without hover the label takes no mouse input.
    label->SetShowHover(false);
    EXPECT_FALSE(label->HitTest());
}

} // namespace
} // namespace zf
