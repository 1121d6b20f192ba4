// Call-out panels: growing out of the pointer and shrinking back, the content area, the linked placement,
// keeping on screen, and dragging away from home and snapping back.
#include <gtest/gtest.h>

#include "controls/callout_panel.h"
#include "vector/controls/tests/controls_fixture.h"
#include "vector/core/font.h"
#include "vector/core/positions.h"

namespace zf {
namespace {

class CallOutTest : public testing::ControlsTest {
protected:
    TvxMacCallOut* panel = nullptr;
    void SetUp() override {
        ControlsTest::SetUp();
        panel = Create<TvxMacCallOut>(root);
        root->AddObject(panel);
        panel->SetVisible(false);
        panel->SetBounds(60, 40, 280, 350);
        // Every reading of the clock moves it on, so the waits of Show and Hide see time pass.
        SetTimerClock([this] { return now += 5; });
    }
    TvxPoint Pos() const { return {panel->Position()->X(), panel->Position()->Y()}; }
};

TEST_F(CallOutTest, ShowGrowsOutOfThePointerIntoThePlaceGiven) {
    int positioned = 0;
    panel->SetOnPositioned([&](TObject*) { ++positioned; });
    // The first reading of the clock is the start of the first animation: the panel is at its start point.
    TvxPoint start{-1, -1}, startScale{-1, -1};
    SetTimerClock([&] {
        if (start.X < 0) {
            start = Pos();
            startScale = {panel->Scale()->X(), panel->Scale()->Y()};
        }
        return now += 5;
    });
    panel->Show(0.2f);
    EXPECT_FLOAT_EQ(start.X, 60 + 280);
    EXPECT_FLOAT_EQ(start.Y, 40);
    EXPECT_FLOAT_EQ(startScale.X, 0.01f);
    EXPECT_TRUE(panel->Visible());
    EXPECT_FLOAT_EQ(panel->Position()->X(), 60);
    EXPECT_FLOAT_EQ(panel->Position()->Y(), 40);
    EXPECT_FLOAT_EQ(panel->Scale()->X(), 1);
    EXPECT_FLOAT_EQ(panel->Scale()->Y(), 1);
    EXPECT_EQ(positioned, 1);
    // Showing again does nothing.
    panel->Show(0.2f);
    EXPECT_EQ(positioned, 1);

    panel->SetMacCalloutOffset(10);
    panel->Hide(0.2f);
    EXPECT_FALSE(panel->Visible());
    EXPECT_NEAR(panel->Scale()->X(), 0.01f, 1e-5);
    EXPECT_FLOAT_EQ(panel->Position()->X(), 60 + 140 + 10);
    EXPECT_FLOAT_EQ(panel->Position()->Y(), 40);
}

TEST_F(CallOutTest, ANegativeOffsetGrowsFromTheOwnCorner) {
    panel->SetMacCalloutOffset(-20);
    TvxPoint start{-1, -1};
    SetTimerClock([&] {
        if (start.X < 0) start = Pos();
        return now += 5;
    });
    panel->Show(0.1f);
    EXPECT_FLOAT_EQ(start.X, 60);
    EXPECT_FLOAT_EQ(start.Y, 40);
}

TEST_F(CallOutTest, ClientRectLeavesOutThePointerAndTheTitle) {
    const TvxRect r = panel->ClientRect();
    EXPECT_EQ(r, (TvxRect{1, 1, 279, 337}));
    panel->SetText("Shadow");
    EXPECT_FLOAT_EQ(panel->Font()->Size(), 14);
    EXPECT_FLOAT_EQ(panel->ClientRect().Top, 23);
    panel->SetCalloutPosition(vxCalloutLeft);
    EXPECT_EQ(panel->ClientRect(), (TvxRect{1, 23, 279, 337}));
}

TEST_F(CallOutTest, KeepOnScreenLiftsThePanelAndMovesThePointer) {
    panel->SetCalloutPosition(vxCalloutLeft);
    panel->SetKeepOnScreen(true);
    panel->SetBounds(10, 300 - 350 + 30, 280, 350); // its bottom 30 below the root's bottom
    panel->Show(0.1f);
    EXPECT_FLOAT_EQ(panel->Position()->Y(), -20 - 30);
    EXPECT_FLOAT_EQ(panel->MacCalloutOffset(), 30);
}

TEST_F(CallOutTest, ALinkedPanelSitsUnderItsControl) {
    auto* button = Add<TvxControl>(30, 20, 40, 20);
    panel->SetCalloutLink(button);
    EXPECT_FLOAT_EQ(panel->Position()->X(), 30);
    EXPECT_FLOAT_EQ(panel->Position()->Y(), 40);
    EXPECT_FLOAT_EQ(panel->HomePosition().Y, 40);
    button->Free();
    EXPECT_EQ(panel->CalloutLink(), nullptr);
}

TEST_F(CallOutTest, DraggedAwayItLosesItsPointerAndSnapsBackOnlyNearHome) {
    panel->SetBounds(20, 20, 200, 150);
    panel->Show(0.05f);
    panel->SetCanMove(true);
    int moved = 0;
    panel->SetOnMoved([&](TObject*) { ++moved; });
    const TvxPoint home = panel->HomePosition();
    ASSERT_FLOAT_EQ(home.X, 20);

    // A click without movement is no move.
    scene.MouseMoveTo(100, 100);
    scene.MouseDownAt(mbLeft, 100, 100);
    scene.MouseUpAt(mbLeft, 100, 100);
    EXPECT_EQ(moved, 0);

    // 20 right and 2 down: near home on one axis only, so the panel follows the mouse.
    scene.MouseDownAt(mbLeft, 100, 100);
    scene.MouseMoveTo(120, 102, {ssLeft});
    EXPECT_FLOAT_EQ(panel->Position()->X(), 40);
    EXPECT_FLOAT_EQ(panel->Position()->Y(), 22);
    EXPECT_FLOAT_EQ(panel->CalloutLength(), 0);
    // Far away, then back within 4 on both axes: exactly home with the pointer back.
    scene.MouseMoveTo(160, 160, {ssLeft});
    EXPECT_FLOAT_EQ(panel->Position()->Y(), 80);
    scene.MouseMoveTo(104, 97, {ssLeft});
    EXPECT_FLOAT_EQ(panel->Position()->X(), 20);
    EXPECT_FLOAT_EQ(panel->Position()->Y(), 20);
    EXPECT_FLOAT_EQ(panel->CalloutLength(), 12);
    scene.MouseMoveTo(150, 130, {ssLeft});
    scene.MouseUpAt(mbLeft, 150, 130);
    EXPECT_EQ(moved, 1);
    EXPECT_FLOAT_EQ(panel->Position()->X(), 70);

    // A double click brings it home; without CanMove it does nothing.
    panel->SetCanMove(false);
    panel->DblClick();
    EXPECT_FLOAT_EQ(panel->Position()->X(), 70);
    panel->SetCanMove(true);
    panel->DblClick();
    EXPECT_FLOAT_EQ(panel->Position()->X(), 20);
    EXPECT_FLOAT_EQ(panel->CalloutLength(), 12);
}

} // namespace
} // namespace zf
