// The feedback strip and the message popup on a test clock: placement in the parent, the broadcast with and
// without a display time, the limits of the settings, and the popup's drop, rest, roll-up and OnShowing.
#include <gtest/gtest.h>

#include "controls/mac_path.h"
#include "controls/mac_text_box.h"
#include "controls/message_popup.h"
#include "controls/visual_feedback_layout.h"
#include "framework/element_tree.h"
#include "framework/visual_feedback.h"
#include "vector/controls/tests/controls_fixture.h"
#include "vector/core/positions.h"
#include "vector/scene/bitmap_effects.h"

namespace zf {
namespace {

// Drives two overlay controls through their timed show and hide by moving a clock the tests own,
// and reads opacity, position and scale between the steps. The strip is reached through the shared
// notifier by command name, through a helper function, or by a direct call. Two fixtures put the
// control into a parent of fixed size, so the expected coordinates can be worked out by hand. Time
// stands still between calls of Advance; since the popup's Hide returns only after its animation,
// the tests that hide it first install a clock that moves by itself.
class FeedbackTest : public testing::ControlsTest {
protected:
    TvxLayout* parent = nullptr;
    TvxVisualFeedbackLayout* strip = nullptr;
    void SetUp() override {
        ControlsTest::SetUp();
        parent = Add<TvxLayout>(0, 0, 1000, 700);
        strip = Create<TvxVisualFeedbackLayout>(parent);
        parent->AddObject(strip);
    }
    // The base class clears up first and the shared notifier is ended last, so it is still there
    // while the controls go. Ending it here gives the next test a fresh one.
    void TearDown() override {
        ControlsTest::TearDown();
        DoneVisualFeedbackNotifier();
    }
};

// In a parent 1000 wide the strip takes 600, so X is (1000 - 600) / 2 = 200. Y = 620 leaves 80 of
// the 700 for the strip's height and the gap below it.
TEST_F(FeedbackTest, StripSitsCentredNearTheBottomOfItsParent) {
    EXPECT_FLOAT_EQ(strip->Opacity(), 0);
    EXPECT_FALSE(strip->HitTest());
    strip->UpdatePlacement();
    EXPECT_FLOAT_EQ(strip->Width(), 600);
    EXPECT_FLOAT_EQ(strip->Position()->X(), 200);
    EXPECT_FLOAT_EQ(strip->Position()->Y(), 620);
    EXPECT_FLOAT_EQ(strip->Strip()->yRadius(), 30);
}

TEST_F(FeedbackTest, BroadcastWithDisplayMsFadesOutAfterThatTime) {
    // The command's letter case does not matter.
    Owned<TcvElement> data(Create<TcvElement>());
    data->AddProp("Text", "Saved");
    data->AddProp("DisplayMs", 3000.0);
    // The payload stays owned by the test; the broadcast only borrows it.
    VisualFeedbackNotifier()->Broadcast(nullptr, "visualFEEDBACK", data.get());
    EXPECT_EQ(strip->Strip()->Text(), "Saved");
    Advance(300);
    EXPECT_NEAR(strip->Opacity(), 0.9f, 1e-4);
    // 300 + 2690 = 2990 ms since the broadcast, so the display time counts from the start of the
    // fade-in. The next 100 ms cross the 3000 mark.
    Advance(2690);
    EXPECT_NEAR(strip->Opacity(), 0.9f, 1e-4) << "still shown just before 3 s";
    Advance(100);
    EXPECT_LT(strip->Opacity(), 0.9f) << "fading after 3 s";
    Advance(300);
    EXPECT_FLOAT_EQ(strip->Opacity(), 0);
}

TEST_F(FeedbackTest, WithoutDisplayMsTheMessageStaysTwoSeconds) {
    // A display time of 0 means none was given and selects the two seconds: full at 1990 ms,
    // fading at 2090.
    ShowVisualFeedback("Copied", 0, false);
    EXPECT_EQ(strip->Strip()->Text(), "Copied");
    Advance(1990);
    EXPECT_NEAR(strip->Opacity(), 0.9f, 1e-4);
    Advance(100);
    EXPECT_LT(strip->Opacity(), 0.9f);
}

TEST_F(FeedbackTest, MistypedValuesAreIgnoredAndHideFadesAtOnce) {
    Owned<TcvElement> data(Create<TcvElement>());
    data->AddProp("Text", "Odd");
    data->AddProp("DisplayMs", "soon");
    data->AddProp("Colour", 7);
    VisualFeedbackNotifier()->Broadcast(nullptr, "VisualFeedback", data.get());
    Advance(1000);
    EXPECT_NEAR(strip->Opacity(), 0.9f, 1e-4) << "an unreadable display time falls back on two seconds";
    // Hiding needs no payload, and it cuts the message off after 1000 ms, well before its own time
    // is up.
    VisualFeedbackNotifier()->Broadcast(nullptr, "VisualFeedbackHide", nullptr);
    Advance(300);
    EXPECT_FLOAT_EQ(strip->Opacity(), 0);
    VisualFeedbackNotifier()->Broadcast(nullptr, "SomethingElse", data.get());
    EXPECT_FLOAT_EQ(strip->Opacity(), 0);
}

TEST_F(FeedbackTest, ANewMessageReplacesTheShownOneAndRestartsItsTime) {
    strip->ShowMessage("First", 1000);
    Advance(800);
    // The second message arrives at 800 ms and starts again from opacity 0. At 1700 ms the first
    // one's end (1000) is long past, yet the strip is still full, because the second lasts until
    // 1800.
    strip->ShowMessage("Second", 1000);
    EXPECT_EQ(strip->Strip()->Text(), "Second");
    EXPECT_FLOAT_EQ(strip->Opacity(), 0);
    Advance(900);
    EXPECT_NEAR(strip->Opacity(), 0.9f, 1e-4);
}

TEST_F(FeedbackTest, SettingsAreLimited) {
    struct Case {
        float WidthFactor, StoredFactor, DisplayOpacity, StoredOpacity;
        // The width factor is held to 0..1 and the display opacity to 0.1..1, so the strip can't
        // be set fully invisible. An offset of -15 is stored as 15, while 0 is a valid offset and
        // stays.
        int Offset, StoredOffset;
    } cases[] = {{1.5f, 1, 0.05f, 0.1f, -15, 15}, {-0.2f, 0, 3, 1, 12, 12}, {0.4f, 0.4f, 0.5f, 0.5f, 0, 0}};
    for (const Case& c : cases) {
        strip->SetWidthFactor(c.WidthFactor);
        strip->SetDisplayOpacity(c.DisplayOpacity);
        strip->SetOffset(c.Offset);
        EXPECT_FLOAT_EQ(strip->WidthFactor(), c.StoredFactor);
        EXPECT_FLOAT_EQ(strip->DisplayOpacity(), c.StoredOpacity);
        EXPECT_EQ(strip->Offset(), c.StoredOffset);
    }
}

class MessagePopupTest : public testing::ControlsTest {
protected:
    TvxLayout* parent = nullptr;
    TvxMacMessagePopup* popup = nullptr;
    void SetUp() override {
        ControlsTest::SetUp();
        parent = Add<TvxLayout>(0, 0, 800, 500);
        popup = Create<TvxMacMessagePopup>(parent);
        parent->AddObject(popup);
    }
};

TEST_F(MessagePopupTest, PlacementInAnEightHundredWideParent) {
    EXPECT_FALSE(popup->Visible());
    EXPECT_FLOAT_EQ(popup->Position()->Y(), -1);
    struct Case {
        TvxMacPlacement Placement;
        // The popup is 320 wide: centred gives (800 - 320) / 2 = 240, right gives 800 - 320 = 480.
        // The mpAbsolute case starts from the 0 that mpLeft has just set.
        float X;
    } cases[] = {{mpCenter, 240}, {mpRight, 480}, {mpLeft, 0}, {mpAbsolute, 0}};
    for (const Case& c : cases) {
        popup->SetPlacement(c.Placement);
        popup->UpdatePlacement();
        EXPECT_FLOAT_EQ(popup->Position()->X(), c.X) << c.Placement;
    }
    // Another alignment keeps the X the layout gives it.
    popup->SetPlacement(mpCenter);
    popup->Position()->SetX(17);
    popup->SetAlign(vaLeft);
    popup->UpdatePlacement();
    EXPECT_FLOAT_EQ(popup->Position()->X(), 17);
}

TEST_F(MessagePopupTest, ShowDropsToRestRaisingOnShowingOnceAndHideRollsUp) {
    int showing = 0;
    popup->SetOnShowing([&](TObject* Sender) {
        EXPECT_EQ(Sender, popup);
        ++showing;
    });
    popup->Show();
    EXPECT_TRUE(popup->Visible());
    // The drop starts above the parent's top edge and comes to rest at -1. The shadow stays off
    // while the popup moves and comes on at rest.
    EXPECT_FLOAT_EQ(popup->Position()->Y(), -200);
    EXPECT_FLOAT_EQ(popup->Position()->X(), 240);
    EXPECT_FALSE(popup->Shadow()->Enabled());
    Advance(300);
    EXPECT_FLOAT_EQ(popup->Position()->Y(), -1);
    EXPECT_TRUE(popup->Shadow()->Enabled());
    EXPECT_EQ(showing, 1);
    Advance(1000);
    EXPECT_EQ(showing, 1);
    // Hide waits for its animation: let the clock run while it does.
    SetTimerClock([this] { return now += 1; });
    popup->Hide();
    EXPECT_FALSE(popup->Visible());
    EXPECT_FLOAT_EQ(popup->Position()->Y(), -200);
    EXPECT_EQ(showing, 1);
    popup->Hide();
    // Back to the still clock, so that Advance alone moves the second drop. The count of 2 shows
    // that OnShowing comes once per Show, not once per popup.
    SetTimerClock([this] { return now; });
    popup->Show();
    Advance(300);
    EXPECT_EQ(showing, 2);
}

TEST_F(MessagePopupTest, Animate3DUnfoldsTheHeight) {
    // With this on, the animated value is the vertical scale instead of Y, so the rest value is 1
    // rather than -1.
    popup->SetAnimate3D(true);
    EXPECT_FLOAT_EQ(popup->RestValue(), 1);
    popup->Show();
    EXPECT_FLOAT_EQ(popup->Scale()->Y(), 0);
    Advance(300);
    EXPECT_FLOAT_EQ(popup->Scale()->Y(), 1);
}

TEST_F(MessagePopupTest, CloseIconHidesAndNoShadowWhenSwitchedOff) {
    popup->SetShowShadow(false);
    popup->SetShowCloseButton(true);
    ASSERT_NE(popup->CloseIcon(), nullptr);
    popup->Show();
    Advance(300);
    EXPECT_FALSE(popup->Shadow()->Enabled());
    SetTimerClock([this] { return now += 1; });
    // Calls the icon's handler directly, without a mouse click. It hides the popup and so waits
    // for the roll-up, which is why the running clock is installed before it.
    popup->CloseIcon()->OnClick()(popup->CloseIcon());
    EXPECT_FALSE(popup->Visible());
    // The icon exists only while the button is switched on, so a pointer to it must not be kept
    // across this call.
    popup->SetShowCloseButton(false);
    EXPECT_EQ(popup->CloseIcon(), nullptr);
}

TEST_F(MessagePopupTest, HeightReplacesAHiddenPopupWidthDoesNot) {
    popup->SetPlacement(mpRight);
    popup->Position()->SetX(5);
    popup->SetWidth(200);
    EXPECT_FLOAT_EQ(popup->Position()->X(), 5) << "a hidden popup keeps its place when its width changes";
    // Setting the height places the popup again, now with the new width too: 800 - 200 = 600.
    popup->SetHeight(150);
    EXPECT_FLOAT_EQ(popup->Position()->X(), 600);
}

} // namespace
} // namespace zf
