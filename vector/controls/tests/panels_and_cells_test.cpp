// Panels, status bars, the check cell and the time button.
#include <gtest/gtest.h>

#include "vector/controls/cells.h"
#include "vector/controls/panels.h"
#include "vector/controls/tests/controls_fixture.h"
#include "vector/controls/window_parts.h"
#include "vector/core/brush.h"
#include "vector/scene/path_object.h"

namespace zf {
namespace {

using testing::ControlsTest;

// Each test adds one control to the fixture's scene, sets properties on it, and checks either the
// values read back or the named parts its style supplies. The time button is also driven by mouse
// events sent through the scene, so hit testing and coordinate conversion take part. Its
// held-button checks depend on the fixture's clock, moved on by Advance while the button is down.
class PanelsTest : public ControlsTest {};

TEST_F(PanelsTest, StatusBarShowsOrHidesItsGrip) {
    auto* bar = Add<TvxStatusBar>(0, 0, 200, 22);
    auto* grip = dynamic_cast<TvxSizeGrip*>(bar->FindResource("sizegrip"));
    ASSERT_NE(grip, nullptr);
    EXPECT_TRUE(grip->Visible());
    EXPECT_TRUE(grip->HitTest()) << "it takes the mouse to resize the window";
    bar->SetShowSizeGrip(false);
    // The grip is looked up again instead of reusing the first pointer, so the check holds even if
    // the setter replaced the style's parts.
    grip = dynamic_cast<TvxSizeGrip*>(bar->FindResource("sizegrip"));
    ASSERT_NE(grip, nullptr);
    EXPECT_FALSE(grip->Visible());
    EXPECT_EQ(bar->Align(), vaBottom);
}

TEST_F(PanelsTest, CalloutPanelHandsItsPointerToTheStyle) {
    auto* panel = Add<TvxCalloutPanel>(10, 10, 120, 80);
    auto* callout = dynamic_cast<TvxCalloutRectangle*>(panel->StyleObject());
    ASSERT_NE(callout, nullptr) << "the style root is the call-out rectangle";
    panel->SetCalloutPosition(vxCalloutLeft);
    panel->SetCalloutOffset(7);
    EXPECT_EQ(callout->CalloutPosition(), vxCalloutLeft);
    EXPECT_FLOAT_EQ(callout->CalloutOffset(), 7);
    // No width is set here, so 23 is what the call-out has without being told.
    EXPECT_FLOAT_EQ(callout->CalloutWidth(), 23);
}

TEST_F(PanelsTest, CheckCellShowsOnlyItsMark) {
    auto* cell = Add<TvxCheckCell>(0, 0, 20, 20);
    EXPECT_TRUE(cell->ShowUnchecked());
    auto* back = dynamic_cast<TvxShape*>(cell->FindResource("background"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Fill()->Style(), vxBrushNone);
    EXPECT_EQ(back->Stroke()->Style(), vxBrushNone);
    EXPECT_TRUE(cell->MarkPart()->Visible());
}

TEST_F(PanelsTest, TimeButtonLimitsWrapsAndRepeats) {
    auto* t = Add<TvxTimeButton>(10, 10, 44, 60);
    t->SetMaxVal(100);
    EXPECT_EQ(t->MaxVal(), 59);
    t->SetMinVal(-5);
    EXPECT_EQ(t->MinVal(), 0);
    t->SetValue(75);
    EXPECT_EQ(t->Value(), 59);
    // The local y chooses the direction: in this button, 60 high, 10 lands on the up side and 50
    // on the down side.
    auto clickAt = [&](float y) {
        const TvxPoint p = t->LocalToAbsolute({20, y});
        scene.MouseMoveTo(p.X, p.Y);
        scene.MouseDownAt(mbLeft, p.X, p.Y);
        scene.MouseUpAt(mbLeft, p.X, p.Y);
    };
    clickAt(10);
    EXPECT_EQ(t->Value(), 0) << "up from 59 wraps to 0";
    clickAt(50);
    EXPECT_EQ(t->Value(), 59) << "down from 0 wraps to MaxVal";
    t->SetMinVal(10);
    t->SetValue(10);
    clickAt(50);
    // A step down from 10 neither reaches 9 nor wraps round to 59.
    EXPECT_EQ(t->Value(), 10) << "MinVal still limits";
    t->SetMinVal(0);
    t->SetValue(7);
    EXPECT_EQ(t->ValueText(), "07");

    // Held: the first extra click 650 ms after the very first press, then at 150 ms on later presses.
    auto* u = Add<TvxTimeButton>(100, 10, 44, 60);
    int changes = 0;
    u->SetOnChange([&](TObject*) { ++changes; });
    const TvxPoint p = u->LocalToAbsolute({20, 10});
    scene.MouseMoveTo(p.X, p.Y);
    scene.MouseDownAt(mbLeft, p.X, p.Y);
    Advance(640);
    EXPECT_EQ(changes, 0);
    Advance(10);
    // The times add up: 640 + 10 = 650 ms, the moment of the first repeat.
    EXPECT_EQ(changes, 1);
    scene.MouseUpAt(mbLeft, p.X, p.Y);
    EXPECT_EQ(changes, 2) << "the release inside clicks";
    scene.MouseDownAt(mbLeft, p.X, p.Y);
    Advance(300);
    EXPECT_EQ(changes, 3);
    scene.MouseUpAt(mbLeft, p.X, p.Y);
}

} // namespace
} // namespace zf
