// The window helpers on real forms: the forms and classes that hold a control, the mouse over a control, the
// foreground, and keys handed to a control.
#include <gmock/gmock.h>

#include "helpers/ui/window_helpers.h"
#include "platform/lcl/application.h"
#include "platform/lcl/screen.h"
#include "platform/lcl/tests_gui/lcl_gui_fixture.h"

namespace zf::testing_lcl {
namespace {

class WindowHelpersGuiTest : public LclGui {};

TEST_F(WindowHelpersGuiTest, FormsAndClassesThatHoldAControl) {
    TForm* outer = Create<TForm>(nullptr);
    FForms.push_back(outer);
    TForm* inner = Create<TForm>(outer);
    inner->SetParent(outer); // a form docked in another
    TWinControl* panel = Create<TWinControl>(inner);
    panel->SetParent(inner);
    TProbe* probe = Create<TProbe>(panel);
    probe->SetParent(panel);

    EXPECT_EQ(TopForm(probe, false), outer);
    EXPECT_EQ(ParentForm(probe), inner);
    EXPECT_EQ(TopForm(outer, true), outer);
    EXPECT_EQ(TopForm(outer, false), nullptr);
    EXPECT_EQ(TopClass(probe, TWinControl::StaticClass()), panel);
    EXPECT_EQ(ParentControlClass(probe, TCustomForm::StaticClass()), inner);
    EXPECT_EQ(TopClass(probe, TCustomControl::StaticClass()), nullptr); // itself excluded
    EXPECT_EQ(TopOwnerClass(probe, TCustomForm::StaticClass()), inner);
    EXPECT_EQ(TopOwnerClass(nullptr, TCustomForm::StaticClass()), nullptr);
}

TEST_F(WindowHelpersGuiTest, MouseOverControlAndButtons) {
    TProbe* probe = nullptr;
    MakeForm(100, 100, 200, 100, &probe);
    MoveTo(probe, 0, 0);
    EXPECT_TRUE(IsMouseOverControl(probe));
    MoveTo(probe, 199, 99);
    EXPECT_TRUE(IsMouseOverControl(probe));
    Xdo("mousemove 300 200"); // the first pixel right of and below the control
    EXPECT_FALSE(IsMouseOverControl(probe));
    EXPECT_FALSE(IsMouseOverControl(nullptr));
    Xdo("mousedown 2");
    EXPECT_TRUE(IsMouseButtonDown(2));
    EXPECT_FALSE(IsMouseButtonDown(0));
    EXPECT_FALSE(IsMouseButtonDown(3));
    Xdo("mouseup 2");
}

TEST_F(WindowHelpersGuiTest, ForegroundOnlyWhileTheApplicationIsActiveAndKeysReachTheControl) {
    TProbe* probe = nullptr;
    TForm* form = MakeForm(100, 100, 200, 100, &probe);
    probe->SetTabStop(true);
    form->Hide();
    Pump(100);
    EXPECT_FALSE(ForceForegroundWindow(form)); // no window of ours is active
    EXPECT_FALSE(form->Showing());

    SimulateKey(probe, 'K', lcl::TShiftState{lcl::ssCtrl});
    EXPECT_THAT(probe->Events, ::testing::Contains(::testing::StartsWith("keydown 75")));
    EXPECT_THAT(probe->Events, ::testing::Contains(::testing::StartsWith("keyup 75")));
    SimulateKey(nullptr, 'K', {});
}

TEST_F(WindowHelpersGuiTest, ForceFormToMonitorKeepsThePlaceOrCentres) {
    TForm* form = MakeForm(100, 120, 200, 100);
    lcl::TRect monitor = DisplayMonitorBounds(0);
    ForceFormToMonitor(form, 0); // the same monitor: the same place
    EXPECT_EQ(form->Left(), 100);
    EXPECT_EQ(form->Top(), 120);
    ForceFormToMonitor(form, 7); // no such monitor
    EXPECT_EQ(form->Left(), 100);

    form->SetPosition(poScreenCenter);
    ForceFormToMonitor(form, 0);
    EXPECT_EQ(form->Left(), monitor.Left + monitor.Width() / 2 - 100);
    EXPECT_EQ(form->Top(), monitor.Top + monitor.Height() / 2 - 50);
    EXPECT_EQ(form->Position(), poScreenCenter);
}

} // namespace
} // namespace zf::testing_lcl
