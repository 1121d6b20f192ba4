// Tracks and scroll bars: the value rules (snapping, limits, viewport), the thumb's place, dragging with
// and without live changes, clicks beside the thumb, keys, and the scroll bar's parts and arrows.
#include <gtest/gtest.h>

#include <cmath>

#include "vector/controls/tests/controls_fixture.h"
#include "vector/controls/tracks.h"
#include "vector/core/positions.h"

namespace zf {
namespace {

using testing::ControlsTest;

// Tracks and scroll bars are driven through setters, keys and simulated mouse input in the
// fixture's scene, and the resulting value, thumb place and event counts are compared. The numbers
// rest on a default range of 0 to 100 and on tracks 200 long, so one unit of value is two units of
// length. A viewport above 0 changes the rules: the largest value becomes Max less the viewport,
// the thumb grows in proportion, and a click beside it pages instead of jumping.
class TrackTest : public ControlsTest {};

TEST_F(TrackTest, ValueRules) {
    struct Step {
        const char* What;
        float Min, Max, Frequency, Viewport, Value;
        float Expected;
    } steps[] = {
        {"halves round to even (down)", 0, 100, 1, 0, 10.5f, 10},
        {"halves round to even (up)", 0, 100, 1, 0, 11.5f, 12},
        {"above Max", 0, 100, 1, 0, 150, 100},
        {"below Min", 0, 100, 1, 0, -5, 0},
        {"Frequency 0 keeps any value", 0, 100, 0, 0, 33.3f, 33.3f},
        {"the viewport limits the value", 0, 100, 1, 10, 95, 90},
    };
    for (const Step& s : steps) {
        auto* t = Add<TvxTrackBar>(10, 10, 200, 20);
        t->SetFrequency(s.Frequency);
        t->SetViewportSize(s.Viewport);
        // The value is set last, so that it meets the frequency and viewport already in force.
        // With a viewport of 10 the upper limit is 100 - 10, so 95 becomes 90.
        t->SetValue(s.Value);
        EXPECT_FLOAT_EQ(t->Value(), s.Expected) << s.What;
        t->Free();
    }
}

TEST_F(TrackTest, RangeChangesLimitViewportAndValue) {
    auto* t = Add<TvxTrackBar>(10, 10, 200, 20);
    t->SetValue(37);
    // 37 / 5 is 7.4, which rounds to 7 steps, hence 35.
    t->SetFrequency(5);
    EXPECT_FLOAT_EQ(t->Value(), 35) << "a new frequency snaps the present value";
    t->SetFrequency(0);
    // The viewport is cut to the range first, 200 to 100, and the largest value is then 100 - 100
    // = 0. Frequency 0 keeps snapping out of this check.
    t->SetViewportSize(200);
    EXPECT_FLOAT_EQ(t->ViewportSize(), 100) << "at most the range";
    EXPECT_FLOAT_EQ(t->Value(), 0) << "and the value falls to Min";
    t->SetMin(10);
    t->SetMax(5);
    EXPECT_FLOAT_EQ(t->Max(), 10.001f) << "Max below Min becomes Min + 0.001";
    auto* u = Add<TvxTrackBar>(10, 40, 200, 20);
    u->SetValue(20);
    u->SetMin(50);
    EXPECT_FLOAT_EQ(u->Value(), 20) << "a track leaves the value below a new Min";
    auto* bar = Add<TvxScrollBar>(10, 70, 200, 18);
    bar->SetValue(20);
    bar->SetMin(50);
    EXPECT_FLOAT_EQ(bar->Value(), 50) << "a scroll bar raises it";
}

TEST_F(TrackTest, ThumbPlaceForSlidersAndScrollTracks) {
    auto* t = Add<TvxTrack>(0, 0, 200, 20);
    ASSERT_NE(t->Thumb(), nullptr);
    t->SetValue(50);
    // The value 50 lies at 200 * 50 / 100 = 100, so a thumb 20 wide covers 90 to 110. At value 0
    // it would cover -10 to 10 and is moved to start at 0.
    TvxRect r = t->GetThumbRect();
    EXPECT_FLOAT_EQ(r.Right - r.Left, 20) << "a slider's thumb is as wide as the track is high";
    EXPECT_FLOAT_EQ((r.Left + r.Right) / 2, 100) << "centred on the value";
    t->SetValue(0);
    EXPECT_FLOAT_EQ(t->GetThumbRect().Left, 0) << "pushed inside at Min";
    t->SetViewportSize(50);
    t->SetValue(25);
    // Length 200 * 50 / 100 = 100 and left edge 200 * 25 / 100 = 50, so the thumb ends at 150.
    r = t->GetThumbRect();
    EXPECT_FLOAT_EQ(r.Right - r.Left, 100) << "proportional to the viewport";
    EXPECT_FLOAT_EQ(r.Left, 50) << "its leading edge at the value";

    auto* v = Add<TvxTrack>(0, 0, 20, 200);
    v->SetOrientation(vxVertical);
    v->SetValue(0);
    r = v->GetThumbRect();
    EXPECT_FLOAT_EQ(r.Bottom - r.Top, 20);
    EXPECT_FLOAT_EQ(r.Top, 0);
    // GetThumbRect only calculates; Realign puts the thumb itself there, which the next line
    // reads.
    v->Realign();
    EXPECT_FLOAT_EQ(v->Thumb()->Position()->Y(), 0);
}

TEST_F(TrackTest, DragWithoutTrackingReportsOnceAtTheRelease) {
    for (bool tracking : {false, true}) {
        auto* t = Add<TvxTrack>(0, 0, 200, 20);
        t->SetTracking(tracking);
        int changes = 0, trackings = 0, starts = 0, ends = 0;
        t->SetOnChange([&](TObject*) { ++changes; });
        t->SetOnTracking([&](TObject*) { ++trackings; });
        t->SetOnStartTracking([&](TObject*) { ++starts; });
        t->SetOnEndTracking([&](TObject*) { ++ends; });
        const TvxPoint p = Centre(t->Thumb());
        scene.MouseMoveTo(p.X, p.Y);
        scene.MouseDownAt(mbLeft, p.X, p.Y);
        EXPECT_EQ(scene.Captured, t->Thumb());
        // The first move starts the tracking, and all three report it. The last x gives the final
        // value: 120 / 200 * 100 = 60.
        for (float x : {40.f, 80.f, 120.f}) scene.MouseMoveTo(x, p.Y, {ssLeft});
        EXPECT_EQ(starts, 1);
        EXPECT_EQ(trackings, 3);
        EXPECT_EQ(changes, tracking ? 3 : 0) << tracking;
        // The release is at the place of the last move, so it brings no new value. With live
        // changes the count therefore stays at 3.
        scene.MouseUpAt(mbLeft, 120, p.Y);
        EXPECT_EQ(ends, 1);
        EXPECT_EQ(changes, tracking ? 3 : 1) << "one forced change at the release without live changes";
        EXPECT_FLOAT_EQ(t->Value(), 60);
        t->Free();
    }
}

TEST_F(TrackTest, ClickBesideTheThumbPagesOrJumps) {
    auto* slider = Add<TvxTrack>(0, 0, 200, 20);
    slider->SetValue(10);
    // The thumb covers 10 to 30 at value 10, so x = 150 is beside it, and 150 / 200 * 100 = 75.
    scene.MouseDownAt(mbLeft, 150, 10);
    scene.MouseUpAt(mbLeft, 150, 10);
    EXPECT_FLOAT_EQ(slider->Value(), 75) << "a slider jumps to the click";
    auto* scroll = Add<TvxTrack>(0, 40, 200, 20);
    scroll->SetViewportSize(20);
    scroll->SetValue(10);
    // The thumb covers 20 to 60 here. A click at 180 adds one viewport, 10 + 20 = 30, and does not
    // go to the value 90 under the mouse.
    scene.MouseDownAt(mbLeft, 180, 50);
    scene.MouseUpAt(mbLeft, 180, 50);
    EXPECT_FLOAT_EQ(scroll->Value(), 30) << "a scroll track pages towards the click";
}

TEST_F(TrackTest, KeysStepByFrequency) {
    struct Case {
        TvxOrientation O;
        uint16_t Key;
        float Expected;
    } cases[] = {{vxHorizontal, 39, 15}, {vxHorizontal, 37, 5}, {vxVertical, 40, 15}, {vxVertical, 38, 5},
                 {vxHorizontal, 35, 90}, {vxHorizontal, 36, 0}};
    for (const Case& c : cases) {
        auto* t = Add<TvxTrackBar>(0, 0, 100, 20);
        t->SetOrientation(c.O);
        t->SetFrequency(5);
        t->SetViewportSize(10);
        t->SetValue(10);
        uint16_t key = c.Key;
        char32_t ch = 0;
        // The key is passed by reference and comes back as 0 once it has been used. End (35) goes
        // to Max less the viewport, 100 - 10 = 90, and Home (36) to Min.
        t->KeyDown(key, ch, {});
        EXPECT_FLOAT_EQ(t->Value(), c.Expected) << c.Key;
        EXPECT_EQ(key, 0);
        t->Free();
    }
}

TEST_F(TrackTest, ScrollBarWiresItsPartsAndStepsWithItsArrows) {
    auto* bar = Add<TvxScrollBar>(0, 0, 200, 18);
    bar->SetMax(100);
    bar->SetViewportSize(10);
    bar->SetSmallChange(3);
    bar->Realign();
    ASSERT_NE(bar->HTrack(), nullptr);
    ASSERT_NE(bar->VTrack(), nullptr);
    EXPECT_TRUE(bar->HTrack()->Visible());
    EXPECT_FALSE(bar->VTrack()->Visible()) << "a horizontal bar hides the vertical track";
    for (const char* hidden : {"topbutton", "bottombutton"})
        EXPECT_FALSE(dynamic_cast<TvxVisualObject*>(bar->FindResource(hidden))->Visible()) << hidden;
    auto* right = dynamic_cast<TvxSpeedButton*>(bar->FindResource("rightbutton"));
    ASSERT_NE(right, nullptr);
    Click(right);
    EXPECT_FLOAT_EQ(bar->Value(), 3);
    EXPECT_FLOAT_EQ(bar->HTrack()->Value(), 3) << "the bar's value is pushed into its track";

    // Held: first repeat 600 ms after the press, then every 100 ms.
    const TvxPoint p = Centre(right);
    scene.MouseMoveTo(p.X, p.Y);
    scene.MouseDownAt(mbLeft, p.X, p.Y);
    Advance(599);
    // The press alone does not step: the value is still the 3 from the earlier click.
    EXPECT_FLOAT_EQ(bar->Value(), 3);
    Advance(1);
    EXPECT_FLOAT_EQ(bar->Value(), 6);
    // Two more repeats of 3 fit into 200 ms, 6 + 6 = 12.
    Advance(200);
    EXPECT_FLOAT_EQ(bar->Value(), 12);
    scene.MouseUpAt(mbLeft, p.X, p.Y);
    // Letting go over the button still counts as a click, which adds the last step, 12 + 3 = 15.
    EXPECT_FLOAT_EQ(bar->Value(), 15);

    // Dragging the track's thumb moves the bar.
    bar->HTrack()->SetValue(50);
    // The link works in both directions: the track was set here, and the bar took over its value.
    EXPECT_FLOAT_EQ(bar->Value(), 50);
    bar->SetValue(1000);
    EXPECT_FLOAT_EQ(bar->Value(), 90);
}

TEST_F(TrackTest, SetDataTakesNumbersEventsAndFallsBackToMin) {
    auto* t = Add<TvxTrackBar>(0, 0, 100, 20);
    t->SetMin(5);
    t->SetData(Variant(40.0));
    EXPECT_FLOAT_EQ(t->Value(), 40);
    // Text that is no number gives Min. Min is 5 here so that this cannot be mistaken for a plain
    // 0.
    t->SetData(Variant("text"));
    EXPECT_FLOAT_EQ(t->Value(), 5);
    EXPECT_FLOAT_EQ(static_cast<float>(t->GetData().AsDouble()), 5);
}

} // namespace
} // namespace zf
