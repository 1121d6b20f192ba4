// Gesture decoding and routing: records of begin / pan / zoom / rotate / taps / end with their times go in,
// the gesture kinds that reach the scene object under the begin point come out. Swipes are recognised
// from short pans, zooms and rotations report their change since the previous message, a zoom with no
// previous distance starts the zoom instead of dividing by zero, and raw touch records keep their order.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "vector/scene/kit_registry.h"
#include "vector/scene/kit_timers.h"
#include "vector/scene/object.h"
#include "vector/scene/scene_gesture.h"
#include "vector/scene/scene_host.h"
#include "vector/scene/tests/scene_host_test_support.h"

namespace zf {
namespace {

// One recorded call of the delivery hook. What Second holds depends on Kind: the step for a pan,
// the local end point for a swipe, the midpoint in client coordinates for a zoom, the current
// client point for a rotation, and the finger distance in both coordinates for a tap.
struct Delivered {
    TvxVisualObject* Obj;
    int Kind;
    TvxPoint Point;
    float Value;
    TvxPoint Second;
};

// A 400 x 300 scene with one object at (100, 50), 200 x 100; gesture messages arrive as the window
// procedure hands them over, at times of the test's own clock.
class GestureTest : public ::testing::Test {
protected:
    TvxCustomScene* scene = nullptr;
    TvxVisualObject* root = nullptr;
    TvxVisualObject* target = nullptr;
    // The scene's whole notion of time in these tests. It moves only when a test feeds something,
    // so durations such as 999 against 1000 ms are exact and need no waiting.
    uint64_t now = 0;
    std::vector<Delivered> got;

    void SetUp() override {
        VxSceneKitInit();
        SetTimerClock([this] { return now; });
        scene = testing::MakeRecordedScene(400, 300);
        root = Create<TvxVisualObject>();
        // With the root out of hit testing, a point outside the target finds no object at all. The
        // tests that begin a gesture at (10, 10) depend on this.
        root->SetHitTest(false);
        scene->AddObject(root);
        root->SetBounds(0, 0, 400, 300);
        target = Create<TvxVisualObject>();
        target->SetBounds(100, 50, 200, 100);
        target->SetParent(root);
        // The delivery hook is shared by the whole program and the replacement captures this
        // fixture, so the old one is kept here and put back in TearDown. Left in place, it would
        // be called with a dead fixture by later tests.
        savedDelivery = VxGestureDelivery();
        VxGestureDelivery() = [this](TvxVisualObject* obj, int kind, const TvxPoint& p, float v,
                                     const TvxPoint& s) {
            got.push_back({obj, kind, p, v, s});
        };
    }
    TvxGestureDelivery savedDelivery;
    void TearDown() override {
        scene->Free();
        VxGestureDelivery() = savedDelivery;
        // The clock lambda captures the fixture too and must not outlive it.
        SetTimerClock(nullptr);
    }

    // Sends one record through the scene's own message handler. The clock is set first because the
    // record itself carries no time. The message holds the address of a local record, which is
    // valid only until this call returns.
    void Feed(uint32_t id, int x, int y, uint64_t time, uint32_t flags = 0, uint64_t args = 0) {
        now = time;
        TvxGestureInfo info{flags, id, {x, y}, args};
        TvxSceneMessage message{WM_GESTURE, 0, reinterpret_cast<intptr_t>(&info), 0};
        scene->WMGesture(message);
    }
    std::vector<int> Kinds() const {
        std::vector<int> kinds;
        for (const Delivered& d : got)
            kinds.push_back(d.Kind);
        return kinds;
    }
    // A pan gesture from (x1, y1) to (x2, y2) through its midpoint, lasting ms.
    void Pan(int x1, int y1, int x2, int y2, uint64_t ms) {
        // The pan record flagged GF_BEGIN only sets the start point and delivers nothing. The two
        // that follow deliver one pan each, so a slow pan gives begin, pan, pan, end, and a swipe
        // comes between the last pan and the end.
        Feed(GID_BEGIN, x1, y1, 5000);
        Feed(GID_PAN, x1, y1, 5000, GF_BEGIN);
        Feed(GID_PAN, (x1 + x2) / 2, (y1 + y2) / 2, 5000 + ms / 2);
        Feed(GID_PAN, x2, y2, 5000 + ms, GF_END);
        Feed(GID_END, x2, y2, 5000 + ms);
    }
};

// The cases bracket the limits for a swipe. 999 ms still counts and 1000 ms does not. A slope of
// 10 in 100 (about 6 degrees off the axis) is accepted, while 29 in 100 (about 16 degrees) is
// refused, as is a diagonal that belongs to neither axis.
TEST_F(GestureTest, ShortPansBecomeSwipesByDirectionAndDuration) {
    struct Case {
        const char* name;
        int dx, dy;
        uint64_t ms;
        std::vector<int> tail; // the kinds after the pans
    } cases[] = {
        {"100 left, 10 down, 999 ms", -100, 10, 999, {vxGestureSwipeLeft, vxGestureEnd}},
        {"the same at 1000 ms", -100, 10, 1000, {vxGestureEnd}},
        {"right", 100, -10, 300, {vxGestureSwipeRight, vxGestureEnd}},
        {"straight down", 0, 40, 300, {vxGestureSwipeDown, vxGestureEnd}},
        {"straight up", 0, -40, 300, {vxGestureSwipeUp, vxGestureEnd}},
        {"nearly up", 5, -80, 300, {vxGestureSwipeUp, vxGestureEnd}},
        {"45 degrees", 40, 40, 300, {vxGestureEnd}},
        {"16 degrees", 100, 29, 300, {vxGestureEnd}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        got.clear();
        Pan(200, 100, 200 + c.dx, 100 + c.dy, c.ms);
        std::vector<int> want{vxGestureBegin, vxGesturePan, vxGesturePan};
        want.insert(want.end(), c.tail.begin(), c.tail.end());
        EXPECT_EQ(Kinds(), want);
        // The object is chosen at the begin and stays the same, even when the drag leaves its
        // bounds, as the 80 pixels up from y = 100 do.
        for (const Delivered& d : got)
            EXPECT_EQ(d.Obj, target);
    }
}

TEST_F(GestureTest, PointsAreLocalToTheObjectAndPansCarryTheirSteps) {
    Pan(200, 100, 100 + 100, 100 + 60, 2000); // straight down, but too slow for a swipe
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].Point, (TvxPoint{100, 50})); // begin at scene (200, 100)
    EXPECT_EQ(got[1].Point, (TvxPoint{100, 50})); // first pan step starts at the begin point
    EXPECT_EQ(got[1].Second, (TvxPoint{0, 30}));
    // Each pan step starts where the previous one stopped: the midpoint (200, 130) in the scene,
    // less the object's origin (100, 50), is (100, 80).
    EXPECT_EQ(got[2].Point, (TvxPoint{100, 80}));
    EXPECT_EQ(got[2].Second, (TvxPoint{0, 30}));
    EXPECT_EQ(got[3].Point, (TvxPoint{-100, -49})); // the end reports scene (0, 1)

    // A swipe's second point is its end point, local too.
    got.clear();
    Pan(250, 100, 150, 110, 200);
    // Index 3 is the place after the begin and the two pans. The swipe runs from scene (250, 100)
    // to (150, 110), which is local (150, 50) to (50, 60).
    ASSERT_EQ(Kinds()[3], vxGestureSwipeLeft);
    EXPECT_EQ(got[3].Point, (TvxPoint{150, 50}));
    EXPECT_EQ(got[3].Second, (TvxPoint{50, 60}));
}

TEST_F(GestureTest, APanEndingAfterAZoomIsNoSwipe) {
    Feed(GID_BEGIN, 200, 100, 0);
    Feed(GID_PAN, 200, 100, 10, GF_BEGIN);
    // 100 pixels straight left in 10 ms would pass both the direction and the time limit, so only
    // the zoom that follows can be what prevents the swipe.
    Feed(GID_PAN, 100, 100, 20);
    // A zoom's begin record just stores its distance, here 50, so no zoom shows up in the expected
    // kinds either.
    Feed(GID_ZOOM, 100, 100, 30, GF_BEGIN, 50);
    Feed(GID_END, 100, 100, 40);
    EXPECT_EQ(Kinds(), (std::vector<int>{vxGestureBegin, vxGesturePan, vxGestureEnd}));
}

// The receiving object is looked up once, under the begin point. Moving over the target later does
// not make it the receiver.
TEST_F(GestureTest, AGestureBegunOverNothingReachesNoObject) {
    Feed(GID_BEGIN, 10, 10, 0); // outside the target; the root does not take hits
    Feed(GID_PAN, 10, 10, 10, GF_BEGIN);
    Feed(GID_PAN, 200, 100, 20); // over the target now
    Feed(GID_END, 200, 100, 30);
    EXPECT_TRUE(got.empty());
}

// Each factor is the new distance over the previous one: 150 / 100 = 1.5, then 75 / 150 = 0.5.
// Point is the previous message's position made local, and Second is the midpoint between the
// previous and current positions, for example (200, 100) and (210, 120) give (205, 110).
TEST_F(GestureTest, ZoomReportsTheFactorSinceThePreviousMessageAndTheMidpoint) {
    Feed(GID_BEGIN, 200, 100, 0);
    Feed(GID_ZOOM, 200, 100, 0, GF_BEGIN, 100);
    Feed(GID_ZOOM, 210, 120, 10, 0, 150);
    Feed(GID_ZOOM, 220, 120, 20, 0, 75);
    ASSERT_EQ(Kinds(), (std::vector<int>{vxGestureBegin, vxGestureZoom, vxGestureZoom}));
    EXPECT_FLOAT_EQ(got[1].Value, 1.5f);
    EXPECT_EQ(got[1].Point, (TvxPoint{100, 50}));
    EXPECT_EQ(got[1].Second, (TvxPoint{205, 110})); // client coordinates, not local
    EXPECT_FLOAT_EQ(got[2].Value, 0.5f);
    EXPECT_EQ(got[2].Point, (TvxPoint{110, 70}));
    EXPECT_EQ(got[2].Second, (TvxPoint{215, 120}));
}

TEST_F(GestureTest, AZoomRightAfterARotateBeginStartsTheZoomInsteadOfDividingByZero) {
    Feed(GID_BEGIN, 200, 100, 0);
    Feed(GID_ROTATE, 200, 100, 0, GF_BEGIN, 12345); // the rotation begin clears the previous argument
    Feed(GID_ZOOM, 210, 100, 10, 0, 120);           // no previous distance: this is the zoom's start
    // The first zoom record became the start with distance 120 at (210, 100), so this one gives
    // 180 / 120 = 1.5 and reports local (110, 50) as its point.
    Feed(GID_ZOOM, 220, 100, 20, 0, 180);
    ASSERT_EQ(Kinds(), (std::vector<int>{vxGestureBegin, vxGestureZoom}));
    EXPECT_TRUE(std::isfinite(got[1].Value));
    EXPECT_FLOAT_EQ(got[1].Value, 1.5f);
    EXPECT_EQ(got[1].Point, (TvxPoint{110, 50}));

    // The same for a zoom that arrives with no earlier zoom or rotation at all.
    struct Calls : IvxGestureHandler {
        // One entry for each zoom call, so the size of the list also shows whether the starting
        // record was wrongly reported as a zoom.
        std::vector<float> factors;
        void GestureBegin(int, int) override {}
        void GestureEnd() override {}
        void GesturePan(int, int, int, int) override {}
        void GestureSwipeLeft(int, int, int, int) override {}
        void GestureSwipeRight(int, int, int, int) override {}
        void GestureSwipeUp(int, int, int, int) override {}
        void GestureSwipeDown(int, int, int, int) override {}
        void GestureZoom(int, int, float f, float, float) override { factors.push_back(f); }
        void GestureRotate(int, int, float, float, float) override {}
        void GestureTwoFingerTap(int, int, int) override {}
        void GesturePressAndTap(int, int, int) override {}
    } calls;
    // A decoder used without a scene gets its time as an argument, so the test clock plays no
    // part. The first record only stores 90, and the second yields 45 / 90 = 0.5.
    TvxGestureDecoder fresh;
    fresh.Decode({0, GID_ZOOM, {200, 100}, 90}, 5, calls);
    fresh.Decode({0, GID_ZOOM, {200, 100}, 45}, 6, calls);
    EXPECT_EQ(calls.factors, (std::vector<float>{0.5f}));
}

TEST_F(GestureTest, RotateReportsRadiansSinceThePreviousMessageFromTheStartPoint) {
    // The argument encodes (radians + 2 pi) / 4 pi in 0 .. 65535.
    auto encode = [](double radians) {
        // For example, 0.5 radians gives 6.783 / 12.566 * 65535, which rounds to 35375. One unit
        // is about 0.0002 radians, so the tolerance of 1e-3 below leaves room for the rounding of
        // two arguments.
        return static_cast<uint64_t>(std::llround((radians + 2 * 3.14159265) / (4 * 3.14159265) * 65535));
    };
    Feed(GID_BEGIN, 200, 100, 0);
    Feed(GID_ROTATE, 200, 100, 0, GF_BEGIN, 0);
    Feed(GID_ROTATE, 230, 100, 10, 0, encode(0.5));
    Feed(GID_ROTATE, 240, 100, 20, 0, encode(0.75) | (uint64_t{7} << 32)); // only the low 32 bits count
    ASSERT_EQ(Kinds(), (std::vector<int>{vxGestureBegin, vxGestureRotate, vxGestureRotate}));
    // The first step is measured from the begin's argument 0, which stands for -2 pi.
    EXPECT_NEAR(got[1].Value, 0.5 + 2 * 3.14159265, 1e-3);
    // 0.75 - 0.5: the bits set above the low 32 would spoil this difference if they were read.
    EXPECT_NEAR(got[2].Value, 0.25, 1e-3);
    EXPECT_EQ(got[2].Point, (TvxPoint{100, 50})); // the start point stays
    // Unlike Point, the second point follows the fingers and stays in client coordinates.
    EXPECT_EQ(got[2].Second, (TvxPoint{240, 100}));
}

TEST_F(GestureTest, TapsCarryTheDistanceFromTheLow32Bits) {
    Feed(GID_BEGIN, 200, 100, 0);
    // Bit 40 lies above the part that holds the distance, so 64 must come out unchanged.
    Feed(GID_TWOFINGERTAP, 210, 110, 5, 0, (uint64_t{1} << 40) | 64);
    Feed(GID_PRESSANDTAP, 220, 120, 6, 0, 33);
    ASSERT_EQ(Kinds(), (std::vector<int>{vxGestureBegin, vxGestureTwoFingerTap, vxGesturePressAndTap}));
    EXPECT_EQ(got[1].Second, (TvxPoint{64, 64}));
    EXPECT_EQ(got[1].Point, (TvxPoint{110, 60}));
    EXPECT_EQ(got[2].Second, (TvxPoint{33, 33}));
}

TEST(GestureDecoder, UnknownIdentifiersAreNotHandled) {
    struct Calls : IvxGestureHandler {
        // Every handler method adds to the same counter, so a call to the wrong one is noticed as
        // well.
        int count = 0;
        void GestureBegin(int, int) override { ++count; }
        void GestureEnd() override { ++count; }
        void GesturePan(int, int, int, int) override { ++count; }
        void GestureSwipeLeft(int, int, int, int) override { ++count; }
        void GestureSwipeRight(int, int, int, int) override { ++count; }
        void GestureSwipeUp(int, int, int, int) override { ++count; }
        void GestureSwipeDown(int, int, int, int) override { ++count; }
        void GestureZoom(int, int, float, float, float) override { ++count; }
        void GestureRotate(int, int, float, float, float) override { ++count; }
        void GestureTwoFingerTap(int, int, int) override { ++count; }
        void GesturePressAndTap(int, int, int) override { ++count; }
    } calls;
    TvxGestureDecoder decoder;
    EXPECT_FALSE(decoder.Decode({0, 8, {1, 1}, 0}, 0, calls));
    EXPECT_FALSE(decoder.Decode({0, 0, {1, 1}, 0}, 0, calls));
    EXPECT_EQ(calls.count, 0);
    // A known identifier is handled even by a decoder that has seen no begin. This shows that the
    // false results above come from the identifiers and not from the decoder's state.
    EXPECT_TRUE(decoder.Decode({0, GID_END, {1, 1}, 0}, 0, calls));
    EXPECT_EQ(calls.count, 1);
}

TEST_F(GestureTest, GridSnapAppliesToEveryPointGivenToTheObject) {
    scene->SetDesignSnapToGrid(true);
    scene->SetDesignSnapGridSize(10);
    Feed(GID_BEGIN, 207, 104, 0);
    // Snapping goes down to the grid, not to the nearest line: 207 becomes 200, not 210, and 104
    // becomes 100. The object's origin is itself on the grid, so the local point is (100, 50).
    EXPECT_EQ(got.at(0).Point, (TvxPoint{100, 50}));
}

TEST_F(GestureTest, AnObjectFreedDuringItsGestureIsForgotten) {
    Feed(GID_BEGIN, 200, 100, 0);
    Feed(GID_PAN, 200, 100, 1, GF_BEGIN);
    // The scene must drop its reference to the gesture object here, or the next pan would be
    // delivered to freed memory.
    target->Free();
    target = nullptr;
    Feed(GID_PAN, 150, 100, 2);
    Feed(GID_END, 150, 100, 3);
    // The recorded Obj pointer is dangling by now, so only the kinds are compared.
    EXPECT_EQ(Kinds(), (std::vector<int>{vxGestureBegin}));
}

TEST_F(GestureTest, TheEndClearsTheGestureObjectEvenWhenItsHandlerRaises) {
    // The call is recorded before the throw, so the list shows that the end did reach the handler.
    VxGestureDelivery() = [this](TvxVisualObject*, int kind, const TvxPoint&, float, const TvxPoint&) {
        got.push_back({nullptr, kind, {}, 0, {}});
        if (kind == vxGestureEnd) throw Exception("boom");
    };
    Feed(GID_BEGIN, 200, 100, 0);
    // The exception leaves through the message handler to its caller, so the gesture object has to
    // be cleared on the way out as well as on a normal return.
    EXPECT_THROW(Feed(GID_END, 200, 100, 1), Exception);
    Feed(GID_PAN, 200, 100, 2, GF_BEGIN);
    Feed(GID_PAN, 210, 100, 3); // no gesture object any more
    EXPECT_EQ(Kinds(), (std::vector<int>{vxGestureBegin, vxGestureEnd}));
}

TEST_F(GestureTest, ATouchAsksForGesturesOnlyOverAnObjectThatTakesThem) {
    auto notify = [this](int x, int y) {
        // WantGestures starts as true and Result as 0, so an answer of {0, true} means that the
        // scene did not touch the message, while a Result of 1 means that it decided.
        TvxGestureNotifyInfo info{{x, y}, true};
        TvxSceneMessage message{WM_GESTURENOTIFY, 0, reinterpret_cast<intptr_t>(&info), 0};
        scene->WMGestureNotify(message);
        return std::make_pair(message.Result, info.WantGestures);
    };
    // Without a window, screen and scene points are the same.
    target->SetEnableGestures(true);
    EXPECT_EQ(notify(200, 100), std::make_pair(intptr_t{1}, true));
    target->SetEnableGestures(false);
    EXPECT_EQ(notify(200, 100), std::make_pair(intptr_t{1}, false));
    EXPECT_EQ(notify(10, 10), std::make_pair(intptr_t{0}, true)); // nothing there: left alone
    // The object takes gestures again, so the refusal that follows can come only from the scene's
    // own switch.
    target->SetEnableGestures(true);
    scene->SetEnableGesturesInterface(false);
    EXPECT_EQ(notify(200, 100), std::make_pair(intptr_t{1}, false));
    // With the interface off, gesture messages reach nothing.
    Feed(GID_BEGIN, 200, 100, 0);
    EXPECT_TRUE(got.empty());
}

// Fingers on a window: the feed's records reach the scene at the test's times.
class GestureFeedTest : public GestureTest {
protected:
    // The callback reads the scene member when it is called, not when it is built, which matters
    // because the feed is constructed before SetUp creates the scene. The message points to a
    // local copy, so whatever the scene writes stays away from the feed's record.
    TvxGestureFeed feed{[this](const TvxGestureInfo& info) {
        TvxGestureInfo copy = info;
        TvxSceneMessage message{WM_GESTURE, 0, reinterpret_cast<intptr_t>(&copy), 0};
        scene->WMGesture(message);
    }};
    void SetUp() override {
        // The base SetUp creates the scene and the target, so it has to run before either is used
        // here.
        GestureTest::SetUp();
        target->SetEnableGestures(true);
        feed.WantGestures = [this](const lcl::TPoint& p) { return vxSceneWantsGestures(*scene, p); };
    }
    // The clock is set before the feed is told, since records reach the scene inside that call and
    // are timed by the clock. Move and Up keep the same order.
    void Down(uint64_t id, int x, int y, uint64_t t) { now = t, feed.TouchDown(id, {x, y}, t); }
    void Move(uint64_t id, int x, int y, uint64_t t) { now = t, feed.TouchMove(id, {x, y}, t); }
    void Up(uint64_t id, int x, int y, uint64_t t) { now = t, feed.TouchUp(id, {x, y}, t); }
};

TEST_F(GestureFeedTest, OneFingerDragsPanAndQuickOnesSwipe) {
    for (uint64_t ms : {300u, 1200u}) {
        SCOPED_TRACE(ms);
        got.clear();
        // The feed has two inputs: raw touches, which open and close the gesture, and the drag
        // recogniser's reports, which make the pans. A test has to supply both in the order a
        // window would.
        Down(1, 200, 100, 10000);
        feed.PanBegin({200, 100});
        Move(1, 150, 105, 10000 + ms / 2);
        feed.PanUpdate({150, 105});
        Move(1, 100, 110, 10000 + ms);
        feed.PanUpdate({100, 110});
        Up(1, 100, 110, 10000 + ms);
        std::vector<int> want{vxGestureBegin, vxGesturePan, vxGesturePan};
        // Both passes move 100 left and 10 down, so only the duration differs: 300 ms is a swipe
        // and 1200 ms is not.
        if (ms < 1000) want.push_back(vxGestureSwipeLeft);
        want.push_back(vxGestureEnd);
        EXPECT_EQ(Kinds(), want);
        ASSERT_GE(got.size(), 3u);
        EXPECT_EQ(got[1].Second.X, -50);
        EXPECT_EQ(got[1].Second.Y, 5);
        EXPECT_EQ(got[1].Point.X, 100) << "local to the object at (100, 50)";
    }
    // The drag recogniser starts at the press: a finger that hardly moves makes no pan.
    got.clear();
    Down(1, 200, 100, 20000);
    feed.PanBegin({200, 100});
    // 3 pixels across and 2 up stay below the distance at which the feed starts a pan, so only the
    // begin and the end arrive.
    feed.PanUpdate({203, 98});
    Up(1, 203, 98, 20100);
    EXPECT_EQ(Kinds(), (std::vector<int>{vxGestureBegin, vxGestureEnd}));
}

TEST_F(GestureFeedTest, TapsOfTwoFingersAndOfAFingerBesideARestingOne) {
    struct Touch {
        uint64_t id;
        char what; // d, m, u
        int x, y;
        // Milliseconds from the start of the case. The loop adds 20000 when it replays the
        // touches.
        uint64_t t;
    };
    struct Case {
        const char* name;
        std::vector<Touch> touches;
        std::vector<int> kinds;
        // Two fingers together report the midpoint, (220, 100) in the scene and so (120, 50) here.
        // Press and tap reports the resting finger, (200, 100) and so (100, 50). The distance is
        // the gap between the fingers, 40 and 60.
        TvxPoint point;  // local point of the tap
        float distance;
    } cases[] = {
        {"two fingers together", {{1, 'd', 200, 100, 0}, {2, 'd', 240, 100, 50}, {1, 'u', 200, 100, 200},
                                  {2, 'u', 240, 100, 220}},
         {vxGestureBegin, vxGestureTwoFingerTap, vxGestureEnd}, {120, 50}, 40},
        {"press and tap", {{1, 'd', 200, 100, 0}, {2, 'd', 260, 100, 500}, {2, 'u', 260, 100, 600},
                           {1, 'u', 200, 100, 900}},
         {vxGestureBegin, vxGesturePressAndTap, vxGestureEnd}, {100, 50}, 60},
        {"two fingers held too long", {{1, 'd', 200, 100, 0}, {2, 'd', 240, 100, 50}, {1, 'u', 200, 100, 700},
                                       {2, 'u', 240, 100, 720}},
         {vxGestureBegin, vxGestureEnd}, {}, 0},
        {"the tapping finger slid", {{1, 'd', 200, 100, 0}, {2, 'd', 260, 100, 500}, {2, 'm', 290, 100, 550},
                                     {2, 'u', 290, 100, 600}, {1, 'u', 200, 100, 900}},
         {vxGestureBegin, vxGestureEnd}, {}, 0},
        {"three fingers", {{1, 'd', 200, 100, 0}, {2, 'd', 240, 100, 20}, {3, 'd', 250, 120, 40},
                           {3, 'u', 250, 120, 100}, {2, 'u', 240, 100, 110}, {1, 'u', 200, 100, 120}},
         {vxGestureBegin, vxGestureEnd}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        got.clear();
        for (const Touch& t : c.touches) {
            if (t.what == 'd') Down(t.id, t.x, t.y, 20000 + t.t);
            if (t.what == 'm') Move(t.id, t.x, t.y, 20000 + t.t);
            if (t.what == 'u') Up(t.id, t.x, t.y, 20000 + t.t);
        }
        EXPECT_EQ(Kinds(), c.kinds);
        // Only the cases that expect a tap have three kinds. The size of got is tested too,
        // because a failed EXPECT_EQ does not stop the test and got[1] might not exist.
        if (c.kinds.size() == 3 && got.size() == 3) {
            EXPECT_EQ(got[1].Point.X, c.point.X);
            EXPECT_EQ(got[1].Point.Y, c.point.Y);
            EXPECT_EQ(got[1].Second.X, c.distance);
        }
    }
}

TEST_F(GestureFeedTest, TwoFingerZoomsStopThePanAndObjectsThatTakeNoGesturesGetNothing) {
    Down(1, 200, 100, 0);
    feed.PanBegin({200, 100});
    Down(2, 300, 100, 20);
    feed.TwoFingerBegin({250, 100}, 100);
    // The second finger has taken over, so this pan report must produce nothing.
    feed.PanUpdate({210, 100});
    feed.Zoom({250, 100}, 102); // too little to tell
    feed.Rotate({250, 100}, 0.01);
    // The factor is taken from the starting distance of 100, not from the ignored 102, hence
    // exactly 1.5 below.
    feed.Zoom({250, 100}, 150);
    feed.Rotate({250, 100}, 0.5); // a zoom stays a zoom
    feed.TwoFingerEnd();
    Up(2, 300, 100, 400);
    Up(1, 200, 100, 410);
    EXPECT_EQ(Kinds(), (std::vector<int>{vxGestureBegin, vxGestureZoom, vxGestureEnd}));
    ASSERT_EQ(got.size(), 3u);
    EXPECT_FLOAT_EQ(got[1].Value, 1.5f);
    // A turn first makes the gesture a turn.
    got.clear();
    Down(1, 200, 100, 500);
    Down(2, 300, 100, 520);
    feed.TwoFingerBegin({250, 100}, 100);
    feed.Rotate({250, 100}, 0.25);
    // Once a turn has been reported, a distance change is ignored, however large: this is the same
    // 150 that made a zoom above.
    feed.Zoom({250, 100}, 150);
    feed.Rotate({250, 100}, 0.5);
    // No TwoFingerEnd is sent this time, so lifting the fingers must be enough to finish the
    // gesture.
    Up(2, 300, 100, 700);
    Up(1, 200, 100, 710);
    EXPECT_EQ(Kinds(), (std::vector<int>{vxGestureBegin, vxGestureRotate, vxGestureRotate, vxGestureEnd}));
    ASSERT_EQ(got.size(), 4u);
    EXPECT_NEAR(got[2].Value, 0.25, 1e-3) << "radians since the previous turn";

    got.clear();
    // Whether gestures are wanted is asked at the press. After a refusal, neither the long drag
    // nor the quick second finger may start anything until every finger is up.
    target->SetEnableGestures(false);
    Down(1, 200, 100, 1000);
    feed.PanBegin({200, 100});
    feed.PanUpdate({100, 100});
    Down(2, 260, 100, 1010);
    Up(2, 260, 100, 1050);
    Up(1, 100, 100, 1100);
    EXPECT_TRUE(got.empty()) << "the touch over it blocked every gesture";
    target->SetEnableGestures(true);
    Down(1, 200, 100, 2000);
    Up(1, 200, 100, 2050);
    EXPECT_EQ(Kinds(), (std::vector<int>{vxGestureBegin, vxGestureEnd})) << "the next touch asks again";
}

TEST(TouchInput, RecordsGiveDownMoveUpInOrderWithTruncatedPixels) {
    struct Log : IvxTouchHandler {
        std::vector<std::string> calls;
        // Writes each call as text, so that order, kind and coordinates are checked in a single
        // comparison.
        void Say(const char* what, const lcl::TPoint& p) {
            calls.push_back(std::string(what) + "(" + std::to_string(p.X) + "," + std::to_string(p.Y) + ")");
        }
        void TouchDown(const lcl::TPoint& p) override { Say("Down", p); }
        void TouchMove(const lcl::TPoint& p) override { Say("Move", p); }
        void TouchUp(const lcl::TPoint& p) override { Say("Up", p); }
    } log;
    const TvxTouchInput inputs[] = {
        {12399, 5050, TOUCHEVENTF_DOWN},
        {-150, 20099, TOUCHEVENTF_MOVE},
        {300, 400, TOUCHEVENTF_UP | TOUCHEVENTF_MOVE},
        {100, 100, 0}, // neither: skipped
        {700, 800, TOUCHEVENTF_DOWN | TOUCHEVENTF_UP},
    };
    // Coordinates come in hundredths of a pixel and are cut toward zero before the conversion
    // function sees them: 12399 becomes 123 and then 113, while -150 becomes -1, not -2, and then
    // -11. Each record makes at most one call. Down wins over up, and up wins over move.
    DispatchTouchInputs(
        inputs,
        [](const lcl::TPoint& p) {
            return lcl::TPoint{p.X - 10, p.Y - 20};
        },
        log);
    EXPECT_EQ(log.calls,
              (std::vector<std::string>{"Down(113,30)", "Move(-11,180)", "Up(-7,-16)", "Down(-3,-12)"}));
}

} // namespace
} // namespace zf

namespace zf {
namespace {

// What the window makes of the platform's touches and turns, read back as the scene reads it.
TEST(GestureRecords, TouchPointsAndTurnsSurviveTheirEncoding) {
    const TvxTouchInput touch = vxTouchRecord(123.456, 78.9, TOUCHEVENTF_DOWN);
    // Encoding rounds to the nearest hundredth of a pixel: 123.456 is 12345.6 hundredths, which
    // becomes 12346.
    EXPECT_EQ(touch.X, 12346);
    EXPECT_EQ(touch.Y, 7890);
    EXPECT_EQ(touch.Flags, TOUCHEVENTF_DOWN);
    // The values stay inside the range of -2 pi to 2 pi and come close to both ends. One unit of
    // the argument is 4 pi / 65535, about 1.92e-4 radians, so the tolerance of 2e-4 allows an
    // error of just over one unit.
    for (double radians : {-6.0, -1.0, 0.0, 0.5, 3.0, 6.2})
        EXPECT_NEAR(TvxGestureDecoder::RotateAngleFromArgument(vxRotateArgument(radians)), radians, 2e-4) << radians;
    EXPECT_EQ(vxRotateArgument(100.0), 65535u) << "beyond two turns is held at the end of the range";
}

// Without a delivery of their own, gestures reach the object's Gesture.
class TGestureTaker : public TvxVisualObject {
public:
    using TvxVisualObject::TvxVisualObject;
    std::vector<int> Kinds;
    void Gesture(int Kind, const TvxPoint&, float, const TvxPoint&) override { Kinds.push_back(Kind); }
};

TEST(GestureRecords, ObjectsReceiveGesturesThroughTheirOwnOperation) {
    auto taker = MakeOwned<TGestureTaker>(nullptr);
    // A default delivery must be installed before anything calls it. This also relies on the
    // fixtures above having restored it.
    ASSERT_TRUE(VxGestureDelivery());
    VxGestureDelivery()(taker.get(), vxGestureZoom, {1, 2}, 1.5f, {3, 4});
    EXPECT_EQ(taker->Kinds, (std::vector<int>{vxGestureZoom}));
}

} // namespace
} // namespace zf
