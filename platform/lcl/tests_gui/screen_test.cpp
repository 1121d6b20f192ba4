// The screen: drag detection from a mouse press, the pointer's buttons, the keyboard's modifiers and the
// forms it shows.
#include <gmock/gmock.h>

#include "lcl_gui_fixture.h"
#include "platform/lcl/screen.h"

namespace zf::testing_lcl {
namespace {

class ScreenTest : public LclGui {
protected:
    void SetUp() override {
        LclGui::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be
        // checked here before a form is made.
        if (HasFatalFailure()) return;
        MakeForm(100, 100, 200, 150, &FProbe);
        FProbe->OnMouseDown = [this](TObject*, lcl::TMouseButton button, lcl::TShiftState, int x, int y) {
            if (button != lcl::mbLeft) return;
            FDetected = DetectDrag(FProbe, {x, y}) ? 1 : 0;
        };
    }

    // Presses at (50, 50) of the probe and runs the rest of the xdotool script while the press is handled.
    int PressAndRun(const std::string& script) {
        FDetected = -1;
        MoveTo(FProbe, 50, 50);
        // The script goes into the same xdotool call as the press and has to end with the release,
        // since nothing else here lets go of the button.
        Xdo("mousedown 1 " + script);
        EXPECT_TRUE(PumpUntil([&] { return FDetected != -1; }));
        // Gives the release time to reach the probe, where the first test counts it.
        Pump(50);
        return FDetected;
    }

    TProbe* FProbe = nullptr;
    // Carries the answer from the probe's mouse handler to PressAndRun: -1 while no press has been
    // handled, then 0 for no drag or 1 for a drag.
    int FDetected = -1;
};

TEST_F(ScreenTest, ReleasingInsideTheDragAreaIsNoDragAndTheReleaseStillArrives) {
    EXPECT_EQ(PressAndRun("sleep 0.3 mousemove_relative 1 1 sleep 0.1 mouseup 1"), 0);
    EXPECT_THAT(FProbe->EventsStartingWith("up left"), ::testing::SizeIs(1));
}

TEST_F(ScreenTest, LeavingTheDragAreaAfterTheDelayIsADrag) {
    EXPECT_EQ(PressAndRun("sleep 0.3 mousemove_relative 30 30 sleep 0.2 mouseup 1"), 1);
}

TEST_F(ScreenTest, LeavingTooEarlyCountsOnlyWithAMoveAfterTheDelay) {
    // The pointer leaves at once and then rests, so no move follows the delay and the answer is 0.
    // In the second script a further 2 pixels after 0.4 seconds make it 1.
    EXPECT_EQ(PressAndRun("mousemove_relative 30 30 sleep 0.4 mouseup 1"), 0);
    EXPECT_EQ(PressAndRun("mousemove_relative 30 30 sleep 0.4 mousemove_relative 2 2 sleep 0.2 mouseup 1"), 1);
}

TEST_F(ScreenTest, ButtonsModifiersAndForms) {
    MoveTo(FProbe, 20, 20);
    EXPECT_FALSE(PointerButtonDown(lcl::mbLeft));
    // X numbers the buttons 1 for left, 2 for middle and 3 for right.
    Xdo("mousedown 3");
    EXPECT_TRUE(PointerButtonDown(lcl::mbRight));
    EXPECT_FALSE(PointerButtonDown(lcl::mbLeft));
    Xdo("mouseup 3");
    EXPECT_FALSE(PointerButtonDown(lcl::mbRight));

    Xdo("keydown ctrl keydown shift");
    EXPECT_EQ(KeyboardShiftState(), (lcl::TShiftState{lcl::ssShift, lcl::ssCtrl}));
    Xdo("keyup shift keyup ctrl");
    EXPECT_EQ(KeyboardShiftState(), lcl::TShiftState{});

    EXPECT_THAT(ScreenForms(), ::testing::Contains(FForms[0]));
    EXPECT_GE(DisplayMonitorCount(), 1);
    lcl::TRect monitor = DisplayMonitorBounds(DisplayMonitorOfForm(FForms[0]));
    EXPECT_GT(monitor.Width(), 300);
    EXPECT_GT(ScreenPixelsPerInch(), 0);
}

} // namespace
} // namespace zf::testing_lcl
