// The scroll box: bars from the content's size, the wheel, ScrollTo, hidden bars, children that stay
// unscrolled, mouse tracking, the edge zone and ScrollIntoView.
#include <gtest/gtest.h>

#include "vector/controls/scroll_box.h"
#include "vector/scene/scene_gesture.h"
#include "vector/controls/tests/controls_fixture.h"
#include "vector/core/positions.h"
#include "vector/scene/property_animations.h"

namespace zf {
namespace {

using testing::ControlsTest;

// Each test builds a box, feeds it input by calling methods such as MouseWheel, MouseDown or
// Gesture directly, and reads the outcome mainly from the two scroll bars, whose values say how
// far the content has moved. MakeBox, or the test itself, has to fill the shared pointers before
// Wheel or any check may use them. Expected positions are mostly worked out from the measured
// viewport height, so they still hold if a bar or frame takes room.
class ScrollBoxTest : public ControlsTest {
protected:
    TvxScrollBox* box = nullptr;
    TvxLayout* tall = nullptr;
    // A 100 x 100 viewport (no frame in "scrollboxstyle") with a child 300 high.
    void MakeBox(float contentHeight = 300, float contentWidth = 50) {
        box = Add<TvxScrollBox>(20, 20, 100, 100);
        // With animation off a test can read a bar's value right after a call, without advancing
        // the clock.
        box->SetAnimated(false);
        tall = Create<TvxLayout>(box);
        box->AddObject(tall);
        tall->SetBounds(0, 0, contentWidth, contentHeight);
        box->Realign();
    }
    bool Wheel(int delta) {
        bool handled = false;
        box->MouseWheel({}, delta, handled);
        return handled;
    }
};

TEST_F(ScrollBoxTest, TallContentGivesAVerticalBarAndTheWheelScrollsThreeSmallChanges) {
    MakeBox();
    ASSERT_NE(box->StyleContent(), nullptr);
    TvxScrollBar* v = box->VScrollBar();
    ASSERT_NE(v, nullptr);
    // Measured, not assumed: a viewport of 90, for example, gives a small change of 18 and 54 for
    // one notch.
    const float viewport = box->StyleContent()->Height();
    EXPECT_TRUE(v->Visible());
    EXPECT_FLOAT_EQ(v->Max(), 300);
    EXPECT_FLOAT_EQ(v->ViewportSize(), viewport);
    EXPECT_FLOAT_EQ(v->SmallChange(), viewport / 5);
    EXPECT_FALSE(box->HScrollBar()->Visible()) << "50 wide fits";
    EXPECT_EQ(tall->Parent(), box->Content()) << "children go into the scroll content";
    EXPECT_TRUE(Wheel(-120));
    EXPECT_FLOAT_EQ(v->Value(), viewport * 3 / 5) << "one notch is three fifths of the viewport";
    EXPECT_FLOAT_EQ(box->Content()->Position()->Y(), box->StyleContent()->Position()->Y() - v->Value());
    // With a viewport of 100, eleven notches ask for 660 in all, but the value stops at 300 - 100
    // = 200.
    for (int i = 0; i < 10; ++i) Wheel(-120);
    EXPECT_FLOAT_EQ(v->Value(), 300 - viewport) << "never beyond Max - ViewportSize";
    Wheel(120 * 20);
    EXPECT_FLOAT_EQ(v->Value(), 0);
}

TEST_F(ScrollBoxTest, ExactFigures) {
    // The viewport is the whole box when the style has no frame and no bar takes room yet.
    box = Add<TvxScrollBox>(20, 20, 100, 100);
    box->SetAnimated(false);
    box->SetShowScrollBars(false);
    auto* child = Create<TvxLayout>(box);
    box->AddObject(child);
    child->SetBounds(0, 0, 50, 300);
    box->Realign();
    TvxScrollBar* v = box->VScrollBar();
    // The figures below rest on a viewport of exactly 100, so the test stops here if it differs.
    ASSERT_FLOAT_EQ(box->StyleContent()->Height(), 100);
    EXPECT_FLOAT_EQ(v->Max(), 300);
    EXPECT_FLOAT_EQ(v->ViewportSize(), 100);
    EXPECT_FLOAT_EQ(v->SmallChange(), 20);
    auto wheel = [this] {
        bool handled = false;
        box->MouseWheel({}, -120, handled);
    };
    wheel();
    EXPECT_FLOAT_EQ(v->Value(), 60);
    // 60 plus five notches of 60 would be 360; the limit is 300 - 100 = 200.
    for (int i = 0; i < 5; ++i) wheel();
    EXPECT_FLOAT_EQ(v->Value(), 200);
    EXPECT_FLOAT_EQ(v->Opacity(), 0) << "hidden bars are transparent";
    EXPECT_EQ(v->Align(), vaNone);
    // The argument is a movement of the content, not a target: 50 down takes the value from 200 to
    // 150.
    box->ScrollTo(0, 50);
    EXPECT_FLOAT_EQ(v->Value(), 150) << "the content still scrolls by program";
}

TEST_F(ScrollBoxTest, FittingContentDisablesAndHidesTheBars) {
    MakeBox(60, 60);
    EXPECT_FALSE(box->VScrollBar()->Enabled());
    EXPECT_FALSE(box->VScrollBar()->Visible());
    EXPECT_FALSE(Wheel(-120)) << "the wheel is left to others";
    auto* kept = Create<TvxScrollBox>(root);
    // AutoHide is switched off before ApplyResource runs. The box has no children, so there is
    // nothing to scroll and the bar ends up disabled.
    kept->SetAutoHide(false);
    root->AddObject(kept);
    kept->SetBounds(200, 20, 100, 100);
    kept->ApplyResource();
    EXPECT_TRUE(kept->VScrollBar()->Visible()) << "without AutoHide a disabled bar stays";
    EXPECT_FALSE(kept->VScrollBar()->Enabled());
}

TEST_F(ScrollBoxTest, SelfTaggedChildrenStayWithTheBox) {
    MakeBox();
    auto* fixed = Create<TvxLayout>(box);
    // The tag is set before AddObject and the parent is checked right after it. An untagged child,
    // like the one in MakeBox, ends up under Content() instead.
    fixed->SetTagString("self");
    box->AddObject(fixed);
    EXPECT_EQ(fixed->Parent(), box);
}

TEST_F(ScrollBoxTest, MouseTrackingDragsAndFlingsOnlyAfterMovement) {
    MakeBox();
    box->SetMouseTracking(true);
    box->SetAnimated(true);
    TvxScrollBar* v = box->VScrollBar();
    // Starting at 100 keeps both the drag and the fling clear of the limits, so no clamping hides
    // a wrong figure.
    v->SetValue(100);
    box->MouseDown(mbLeft, {ssLeft}, 50, 50);
    box->MouseUp(mbLeft, {}, 50, 50);
    EXPECT_EQ(box->VScrollAnimation(), nullptr) << "no fling without movement";
    box->MouseDown(mbLeft, {ssLeft}, 50, 50);
    box->MouseMove({ssLeft}, 50, 40, 0, -10);
    EXPECT_FLOAT_EQ(v->Value(), 110) << "the content follows the pointer";
    box->MouseUp(mbLeft, {}, 50, 40);
    ASSERT_NE(box->VScrollAnimation(), nullptr);
    // The last movement was 10 upwards, so the fling aims at 110 + 7 x 10 = 180.
    EXPECT_FLOAT_EQ(box->VScrollAnimation()->StopValue(), 180) << "seven times the last movement";
    Advance(1000);
    EXPECT_FLOAT_EQ(v->Value(), 180);
}

TEST_F(ScrollBoxTest, EdgeZoneStepGrowsByATenthUntil150) {
    MakeBox(3000);
    scene.MousePos = box->LocalToAbsolute({50, 95});
    box->CheckScrollMouseZone();
    ASSERT_NE(box->ScrollTimer(), nullptr);
    std::vector<float> steps;
    for (int i = 0; i < 40; ++i) {
        // The step is read before each Fire, so steps[0] is the starting step and each later entry
        // shows the growth from one firing.
        steps.push_back(box->ScrollTimer()->TagFloat);
        box->ScrollTimer()->Fire();
    }
    EXPECT_FLOAT_EQ(steps[0], 10);
    EXPECT_FLOAT_EQ(steps[1], 11);
    EXPECT_FLOAT_EQ(steps[2], 12.1f);
    float last = 0;
    for (float s : steps) last = s;
    // 10 x 1.1^28 is about 144, still below 150, so the step grows once more to about 159 and
    // stays there. One growth from just under 150 cannot pass 165.
    EXPECT_GE(last, 150);
    EXPECT_LT(last, 165) << "stops growing once it reaches 150";
    scene.MousePos = box->LocalToAbsolute({50, 50});
    box->CheckScrollMouseZone();
    EXPECT_FALSE(box->ScrollTimer()->Enabled());
}

TEST_F(ScrollBoxTest, ScrollIntoViewMovesOnlyWhatIsNeeded) {
    MakeBox(600);
    auto* item = Create<TvxLayout>(box);
    box->AddObject(item);
    item->SetBounds(0, 400, 20, 30);
    box->Realign();
    TvxScrollBar* v = box->VScrollBar();
    box->ScrollIntoView(item);
    const float h = box->StyleContent()->Height();
    // The item spans 400 to 430, so a viewport of 100 has to start at 330 to show its bottom edge.
    EXPECT_FLOAT_EQ(v->Value(), 430 - h) << "the bottom edge comes into view";
    const float before = v->Value();
    box->ScrollIntoView(item);
    EXPECT_FLOAT_EQ(v->Value(), before) << "a visible object changes nothing";
    v->SetValue(500 - h);
    box->ScrollIntoView(item);
    EXPECT_FLOAT_EQ(v->Value(), 400) << "the top edge comes into view";
}

} // namespace
} // namespace zf

namespace zf {
namespace {

// A pan of the fingers moves the content with them; other gestures leave it.
TEST_F(ScrollBoxTest, PanGesturesScrollByTheirMovement) {
    // Larger than the viewport both ways, so each bar has a range to move in.
    MakeBox(300, 400);
    box->SetAnimated(false);
    EXPECT_TRUE(box->EnableGestures());
    TvxScrollBar* v = box->VScrollBar();
    TvxScrollBar* h = box->HScrollBar();
    box->Gesture(vxGesturePan, {10, 10}, 0, {-15, -40});
    EXPECT_FLOAT_EQ(v->Value(), 40) << "fingers moving up show what lies below";
    EXPECT_FLOAT_EQ(h->Value(), 15);
    // 40 - 25 = 15 vertically; the zero leaves the horizontal bar at 15.
    box->Gesture(vxGesturePan, {10, 10}, 0, {0, 25});
    EXPECT_FLOAT_EQ(v->Value(), 15);
    box->Gesture(vxGesturePan, {10, 10}, 0, {0, 500});
    EXPECT_FLOAT_EQ(v->Value(), 0) << "the bar clamps";
    // Taken as pans, these movements of -30 would raise both bars, so unchanged values show that
    // the kind is checked first.
    for (int kind : {vxGestureSwipeUp, vxGestureZoom, vxGestureTwoFingerTap})
        box->Gesture(kind, {10, 10}, 2, {-30, -30});
    EXPECT_FLOAT_EQ(v->Value(), 0);
    EXPECT_FLOAT_EQ(h->Value(), 15);
}

} // namespace
} // namespace zf
