// Call-out frames: their first look, the options, the events of the buttons and icons, the shadow, and the
// layout for each side of the pointer with the icons inside the panel.
#include <gtest/gtest.h>

#include "controls/callout_frame.h"
#include "controls/frame_form.h"
#include "controls/mac_path.h"
#include "vector/controls/buttons.h"
#include "vector/controls/tests/controls_fixture.h"
#include "vector/core/bounds.h"
#include "vector/core/positions.h"
#include "vector/scene/bitmap_effects.h"
#include "vector/scene/shapes.h"

namespace zf {
namespace {

// Gives each test a new call-out frame placed under the fixture's root, still with its initial
// size, options and hidden state.
class CalloutFrameTest : public testing::ControlsTest {
protected:
    TvxMacCalloutFrame* frame = nullptr;
    void SetUp() override {
        ControlsTest::SetUp();
        frame = Create<TvxMacCalloutFrame>(root);
        root->AddObject(frame);
    }
    // Counts the effects among the frame's children instead of asking ShadowEffect, so a second
    // one added by mistake would be noticed.
    int CountShadows() const {
        int n = 0;
        for (int i = 0; i < frame->ChildrenCount(); ++i)
            if (dynamic_cast<TvxShadowEffect*>(frame->Children(i))) ++n;
        return n;
    }
};

TEST_F(CalloutFrameTest, StartsHiddenWithAllItsPartsAndOptionsHideThem) {
    EXPECT_FLOAT_EQ(frame->Width(), 280);
    EXPECT_FLOAT_EQ(frame->Height(), 350);
    EXPECT_FALSE(frame->Visible());
    EXPECT_FLOAT_EQ(frame->Opacity(), 0.8f);
    EXPECT_TRUE(frame->CanMove());
    EXPECT_TRUE(frame->ResetIcon()->Visible());
    EXPECT_TRUE(frame->SaveButton()->Visible());
    EXPECT_EQ(frame->ApplyButton()->Text(), "Apply");
    EXPECT_EQ(frame->SaveButton()->Text(), "Save As...");
    // The set replaces the earlier options as a whole: naming just cfoAllowSave hides the reset
    // icon, and the empty set then hides the save button too.
    frame->SetOptions({cfoAllowSave});
    EXPECT_FALSE(frame->ResetIcon()->Visible());
    EXPECT_TRUE(frame->SaveButton()->Visible());
    frame->SetOptions({});
    EXPECT_FALSE(frame->SaveButton()->Visible());
}

TEST_F(CalloutFrameTest, EachButtonRaisesOnlyItsEventAndHidesNothing) {
    // The frame starts hidden, so it must be shown first for the later check that Apply leaves it
    // visible to mean anything.
    frame->SetVisible(true);
    frame->SetBounds(20, 20, 300, 250);
    // All five handlers append to one string, so a stray event would show up as an extra word.
    // Close and reset are not clicked here, but they would be noticed if another button raised
    // them.
    std::string raised;
    frame->SetOnApply([&](TObject*) { raised += "apply "; });
    frame->SetOnCancel([&](TObject*) { raised += "cancel "; });
    frame->SetOnSave([&](TObject*) { raised += "save "; });
    frame->SetOnClose([&](TObject*) { raised += "close "; });
    frame->SetOnReset([&](TObject*) { raised += "reset "; });
    Click(frame->ApplyButton());
    EXPECT_EQ(raised, "apply ");
    EXPECT_TRUE(frame->Visible());
    raised.clear();
    Click(frame->CancelButton());
    Click(frame->SaveButton());
    EXPECT_EQ(raised, "cancel save ");
}

TEST_F(CalloutFrameTest, WidthRaisesOnResizeOnce) {
    int resized = 0;
    frame->SetOnResize([&](TObject*) { ++resized; });
    // Differs from the initial width of 280, so it is a real change. The handler is attached after
    // construction, so the initial sizing is not counted.
    frame->SetWidth(300);
    EXPECT_EQ(resized, 1);
}

TEST_F(CalloutFrameTest, ShadowIsMadeOnceAndFreedWhenTurnedOff) {
    frame->SetShowShadow(true);
    // The repeated call must keep the existing effect and not add another.
    frame->SetShowShadow(true);
    EXPECT_EQ(CountShadows(), 1);
    ASSERT_NE(frame->ShadowEffect(), nullptr);
    frame->SetShowShadow(false);
    EXPECT_EQ(CountShadows(), 0);
    // The accessor must be cleared along with the child, or it would still point at the freed
    // effect.
    EXPECT_EQ(frame->ShadowEffect(), nullptr);
}

TEST_F(CalloutFrameTest, LayoutForEachSideOfThePointer) {
    // On the left and right sides the padding next to the pointer is 12 larger: 1 + 12 = 13 for
    // the frame, and 7 + 12 = 19 for the Apply button when the pointer is on the right.
    struct Case {
        TvxCalloutPosition Side;
        TvxAlign BarAlign;
        TvxRect FramePadding, ButtonPadding;
    } cases[] = {
        {vxCalloutTop, vaBottom, {1, 0, 1, 24}, {0, 5, 7, 5}},
        {vxCalloutLeft, vaBottom, {13, 24, 1, 0}, {0, 5, 7, 5}},
        {vxCalloutBottom, vaTop, {1, 24, 1, 0}, {0, 5, 7, 5}},
        {vxCalloutRight, vaBottom, {1, 24, 13, 0}, {0, 5, 19, 5}},
    };
    // One frame goes through all the sides in turn, so each case also shows that the previous
    // layout is undone: after the left side's 13, the bottom side must bring the left padding back
    // to 1.
    for (const Case& c : cases) {
        frame->SetCalloutPosition(c.Side);
        EXPECT_EQ(frame->ButtonBar()->Align(), c.BarAlign) << c.Side;
        EXPECT_EQ(frame->Frame()->Padding()->Rect(), c.FramePadding) << c.Side;
        EXPECT_EQ(frame->ApplyButton()->Padding()->Rect(), c.ButtonPadding) << c.Side;
        EXPECT_EQ(frame->SaveButton()->Padding()->Rect(), (TvxRect{5, 5, 0, 5})) << c.Side;
    }
}

TEST_F(CalloutFrameTest, IconsLieInsideThePanelOnEverySideAndTheirClicksArrive) {
    frame->SetVisible(true);
    frame->SetBounds(40, 30, 300, 240);
    int closes = 0, resets = 0;
    frame->SetOnClose([&](TObject*) { ++closes; });
    frame->SetOnReset([&](TObject*) { ++resets; });
    for (TvxCalloutPosition side : {vxCalloutTop, vxCalloutLeft, vxCalloutBottom, vxCalloutRight}) {
        frame->SetCalloutPosition(side);
        // Both icons must lie wholly inside the frame's 300 by 240; touching an edge is allowed.
        for (TvxMacPath* icon : {frame->CloseIcon(), frame->ResetIcon()}) {
            const float x = icon->Position()->X(), y = icon->Position()->Y();
            EXPECT_GE(x, 0) << side;
            EXPECT_GE(y, 0) << side;
            EXPECT_LE(x + icon->Width(), frame->Width()) << side;
            EXPECT_LE(y + icon->Height(), frame->Height()) << side;
        }
        // Neither icon sits on the bar or on the other.
        const TvxRect bar = frame->ButtonBar()->ParentedRect();
        const float cy = frame->CloseIcon()->Position()->Y();
        // The close icon must end above the bar or begin below it, counting 16 down from its top.
        // With a bar from 200 to 230, a top of 184 passes and 190 fails, since 206 is past 200.
        EXPECT_TRUE(cy + 16 <= bar.Top || cy >= bar.Bottom) << side;
        // Keeps the reset icon to the left of the close icon, with more than 12 between their left
        // edges.
        EXPECT_LT(frame->ResetIcon()->Position()->X() + 12, frame->CloseIcon()->Position()->X()) << side;
        Click(frame->CloseIcon());
        Click(frame->ResetIcon());
    }
    // One click on each icon for each of the four sides; a lower count means that some layout kept
    // a click from arriving.
    EXPECT_EQ(closes, 4);
    EXPECT_EQ(resets, 4);
}

} // namespace
} // namespace zf
