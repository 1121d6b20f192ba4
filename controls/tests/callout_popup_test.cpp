// Call-out popups on a test clock: the auto-close countdown and its fade, stopping it, the scene they disable
// and give back, the outline's radii, and the message call-out built beside a control.
#include <gtest/gtest.h>

#include "controls/callout_popup.h"
#include "controls/message_callout.h"
#include "framework/notifier_public.h"
#include "framework/notifier_receiver.h"
#include "framework/queued_broadcast.h"
#include "rtl/main_queue.h"
#include "vector/controls/tests/controls_fixture.h"
#include "vector/core/path_data.h"
#include "vector/scene/shapes.h"

namespace zf {
namespace {

using testing::ControlsTest;

// Opens pop-ups against a target rectangle and follows them to their close by reading IsOpen,
// Opacity and the outline. The fixture's clock value now is shared by the pop-up's timer, its fade
// and the checks, so elapsed times can be compared as plain numbers. Most tests get an open pop-up
// from Open, while those that need a setting in place before Popup, or no opening at all, build
// their own. The message call-out tests go through MessageCallout, which returns either an open
// call-out or null. The last test also needs the notifier and the broadcast queues started before
// its receiver exists.
class CalloutPopupTest : public ControlsTest {
protected:
    // Made anew for each test. A test that frees it must also clear this pointer, as the last one
    // does.
    TvxRectangle* target = nullptr;
    void SetUp() override {
        ControlsTest::SetUp();
        target = Add<TvxRectangle>(100, 100, 80, 30);
        // Time runs on by itself only while an animation waits, as it would on a real clock.
        SetTimerClock([this] { return aniThread && aniThread->AnimationCount() > 0 ? (now += 1) : now; });
    }
    // Returns a pop-up that is already showing. Placement and mode are set before Popup, so they
    // are in place when it opens. Tests that open several in a loop free each one themselves.
    TvxCalloutPopup* Open() {
        auto* p = Create<TvxCalloutPopup>(root);
        root->AddObject(p);
        p->SetPopupMode(1);
        p->SetStaysOpen(true);
        p->SetPlacementTarget(target);
        p->Popup();
        return p;
    }
};

// Expected time line: the delay ends at 2500, the fade takes 500 more, so the close comes near
// 3000.
TEST_F(CalloutPopupTest, AutoCloseDelayFadesAfterTheDelayAndClosesHalfASecondLater) {
    TvxCalloutPopup* p = Open();
    // The delay reads 2500 before anything has set it, yet the test still writes the same value
    // below and measures from that call.
    EXPECT_EQ(p->AutoCloseDelay(), 2500u);
    EXPECT_FLOAT_EQ(p->Width(), 200);
    EXPECT_FLOAT_EQ(p->Height(), 150);
    uint64_t closedAt = 0;
    p->SetOnClosePopup([&](TObject*) { closedAt = now; });
    // Taken before the setter runs, so the difference to closedAt covers the whole countdown.
    const uint64_t set = now;
    p->SetAutoCloseDelay(2500);
    // Stops 10 short of the delay: still open and still fully opaque, so the fade has not begun
    // early.
    Advance(2490);
    EXPECT_TRUE(p->IsOpen());
    EXPECT_FLOAT_EQ(p->Opacity(), 1);
    // The timer fires within the next step; the fade runs inside it until the popup closes.
    Advance(10);
    ASSERT_FALSE(p->IsOpen());
    EXPECT_FLOAT_EQ(p->Opacity(), 0);
    // The tolerance of 40 leaves room for timer steps and for the clock moving on by one at each
    // reading during the fade.
    EXPECT_NEAR(static_cast<double>(closedAt - set), 3000, 40);
}

TEST_F(CalloutPopupTest, ZeroDelayStopsARunningCountdown) {
    TvxCalloutPopup* p = Open();
    p->SetAutoCloseDelay(2500);
    Advance(1000);
    p->SetAutoCloseDelay(0);
    // The countdown had 1500 left when it was stopped. Another 5000 goes well past delay and fade
    // together, so full opacity here shows that neither ran.
    Advance(5000);
    EXPECT_TRUE(p->IsOpen());
    EXPECT_FLOAT_EQ(p->Opacity(), 1);
    // A click still closes it.
    p->Click();
    EXPECT_FALSE(p->IsOpen());
}

TEST_F(CalloutPopupTest, DisableSceneGivesTheRootBackItsEarlierState) {
    // Both earlier states are tried, because a close that simply enabled the root would pass for
    // true and fail for false.
    for (bool before : {true, false}) {
        root->SetEnabled(before);
        auto* p = Create<TvxCalloutPopup>(root);
        root->AddObject(p);
        p->SetPopupMode(1);
        p->SetStaysOpen(true);
        p->SetPlacementTarget(target);
        p->SetDisableScene(true);
        p->Popup();
        EXPECT_FALSE(root->Enabled()) << before;
        // Calls the timer's handler directly instead of waiting for a delay. The pop-up is closed
        // by the time the call returns.
        p->AutoCloseTimer(p);
        EXPECT_FALSE(p->IsOpen());
        EXPECT_EQ(root->Enabled(), before);
        p->Free();
    }
    // The last pass leaves the root disabled, so it is enabled again here.
    root->SetEnabled(true);
}

TEST_F(CalloutPopupTest, FocusLossClosesOnlyWithAutoClose) {
    for (bool autoClose : {true, false}) {
        TvxCalloutPopup* p = Open();
        p->SetAutoClose(autoClose);
        p->KillFocus();
        // One expression covers both passes: closed with auto-close on, still open with it off.
        EXPECT_EQ(p->IsOpen(), !autoClose) << autoClose;
        if (p->IsOpen()) p->ClosePopup();
        p->Free();
    }
}

TEST_F(CalloutPopupTest, OutlineFollowsTheRadiiAndThePointer) {
    auto* p = Create<TvxCalloutPopup>(root);
    root->AddObject(p);
    // This pop-up is never opened, so the test asks for the first outline itself. The setters
    // further down need no such call, since the points already follow them.
    p->UpdatePath();
    // Stroke 1: the outline is inset by 0.5; the pointer (12 long) sits on top in the middle.
    TvxRect b = p->OutlinePath()->GetBounds();
    EXPECT_FLOAT_EQ(b.Left, 0.5f);
    EXPECT_FLOAT_EQ(b.Top, 0.5f);
    EXPECT_FLOAT_EQ(b.Right, 199.5f);
    EXPECT_FLOAT_EQ(b.Bottom, 149.5f);
    p->SetyRadius(20);
    EXPECT_FLOAT_EQ(p->yRadius(), 20);
    // The two radii are independent: changing the vertical one leaves the horizontal one at 5.
    EXPECT_FLOAT_EQ(p->xRadius(), 5);
    // The first point is the top-left corner's start: yRadius below the body's top.
    EXPECT_FLOAT_EQ(p->OutlinePath()->Points()[0].Point.Y, 0.5f + 12 + 20);
    EXPECT_FLOAT_EQ(p->OutlinePath()->Points()[0].Point.X, 0.5f);
    p->SetCalloutPosition(vxCalloutLeft);
    // With the pointer on the left, the body starts 12 further right, at 12.5 instead of 0.5.
    EXPECT_FLOAT_EQ(p->OutlinePath()->Points()[0].Point.X, 0.5f + 12);
}

TEST_F(CalloutPopupTest, MessageCalloutNeedsATargetInAScene) {
    EXPECT_EQ(MessageCallout(nullptr, "x", "", vxCalloutTop, 2, nullptr, false, 0, false, false, false), nullptr);
    // It has an owner but was never added to the scene, which is the second case that must yield
    // null.
    auto* loose = Create<TvxRectangle>(root);
    EXPECT_EQ(MessageCallout(loose, "x", "", vxCalloutTop, 2, nullptr, false, 0, false, false, false), nullptr);
    loose->Free();
}

TEST_F(CalloutPopupTest, MessageCalloutOnScreenCentreKeepsTheDefaultSizeWithoutPointer) {
    TvxMessageCallout* m = MessageCallout(target, "Hello", "Title", vxCalloutTop, 4, nullptr, false, 0, true,
                                          false, false);
    ASSERT_NE(m, nullptr);
    EXPECT_FLOAT_EQ(m->Width(), 200);
    EXPECT_FLOAT_EQ(m->Height(), 150);
    EXPECT_FLOAT_EQ(m->CalloutLength(), 0);
    EXPECT_TRUE(m->CenterOnWorkArea());
    // The target is passed in but not kept for placement, since the call-out is centred on the
    // work area instead.
    EXPECT_EQ(m->PlacementTarget(), nullptr);
    EXPECT_TRUE(m->IsOpen());
    m->ClosePopup();
}

TEST_F(CalloutPopupTest, MessageCalloutSizesToItsTextAndFadesIn) {
    TvxMessageCallout* m = MessageCallout(target, "Saved", "", vxCalloutTop, 2, nullptr, true, 0, false, false,
                                          true);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->Target(), target);
    EXPECT_FALSE(m->DisableScene()) << "a message call-out leaves its scene usable";
    // The pointer is on the call-out's top edge, so the call-out itself goes below the target.
    EXPECT_EQ(m->Placement(), vxPlacementBottom);
    EXPECT_GT(m->Width(), 56 + 16 + 16);
    // Icon 56 high and the pointer: 8 + 56 + 8 + 12 + 8.
    EXPECT_FLOAT_EQ(m->Height(), 92);
    // Narrower target than call-out: the offset is clamped to stay on its side.
    const float half = m->Width() / 2;
    // For a call-out 120 wide the lower bound would be -60 + 12 + 5 = -43.
    EXPECT_GE(m->CalloutOffset(), -half + 12 + 5);
    EXPECT_FLOAT_EQ(m->Opacity(), 0);
    // The fade-in ends at 0.75 rather than at full opacity, the same value LeaveOpacity reports.
    Advance(400);
    EXPECT_NEAR(m->Opacity(), 0.75f, 1e-3);
    EXPECT_FLOAT_EQ(m->LeaveOpacity(), 0.75f);
    m->ClosePopup();
}

TEST_F(CalloutPopupTest, RemovingTheTargetForgetsItAndSaysCloseTipsOnce) {
    InitXomNotifierGlobals();
    InitAsyncBroadcastQueues();
    int closeTips = 0;
    Owned<TxomNotifyReceiver> receiver(Create<TxomNotifyReceiver>());
    receiver->SetOnNotification([&](TObject*, const std::string& Command, TcvElement*) {
        if (Command == "CloseTips") ++closeTips;
    });
    TvxMessageCallout* m = MessageCallout(target, "Saved", "", vxCalloutLeft, 4, nullptr, false, 0, false, false,
                                          false);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->Placement(), vxPlacementRight);
    m->ClosePopup();
    // Removing and freeing are two separate steps, yet together they may produce just one
    // CloseTips.
    root->RemoveObject(target);
    target->Free();
    EXPECT_EQ(m->Target(), nullptr);
    target = nullptr;
    // The broadcast is queued, so the main queue has to be served until it arrives, for at most
    // 100 rounds. The ten further rounds give a second, unwanted one the chance to show up.
    for (int i = 0; i < 100 && closeTips == 0; ++i) CheckSynchronize(5);
    for (int i = 0; i < 10; ++i) CheckSynchronize(5);
    EXPECT_EQ(closeTips, 1);
    // The receiver goes before the queues are shut down, the reverse of the order in which they
    // were set up.
    receiver.reset();
    DoneAsyncBroadcastQueues();
}

} // namespace
} // namespace zf
