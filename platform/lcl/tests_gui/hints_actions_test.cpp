// Hints asked of the control under a resting pointer (the window system's tooltips), and the idle loop
// offering every visible control of every shown form to bring its actions up to date.
#include <gmock/gmock.h>

#include "lcl_gui_fixture.h"

namespace zf::testing_lcl {
namespace {

using HintsActionsTest = LclGui;

// Answers a hint naming the point it was asked for; counts the idle calls.
class THinted : public TProbe {
public:
    using TProbe::TProbe;
    // The points in the order they were asked for; the last one belongs to the pointer's latest
    // rest.
    std::vector<lcl::TPoint> Asked;
    int Idle = 0;
    // Set without any hint text or ShowHint, which is enough for the widget to have its tooltip
    // switched on.
    bool WantsHints() const override { return true; }
    bool HintShow(lcl::TPoint CursorPos, std::string& HintStr, lcl::TRect& CursorRect) override {
        Asked.push_back(CursorPos);
        HintStr = "at " + std::to_string(CursorPos.X) + "," + std::to_string(CursorPos.Y);
        // A small area around the pointer: asked at 30,25 it runs from 28,23 to 32,27.
        CursorRect = {CursorPos.X - 2, CursorPos.Y - 2, CursorPos.X + 2, CursorPos.Y + 2};
        return true;
    }
    void InitiateAction() override { ++Idle; }
};

TEST_F(HintsActionsTest, RestingPointerAsksTheControlForItsHint) {
    TForm* form = MakeForm(80, 80, 200, 120);
    auto* hinted = Create<THinted>(form);
    hinted->SetBounds(20, 20, 100, 60);
    hinted->SetParent(form);
    ASSERT_TRUE(gtk_widget_get_has_tooltip(hinted->Handle()));
    Pump(100);
    MoveTo(hinted, 30, 25);
    // A tooltip is asked for only after the pointer has rested a while, hence the wait. The
    // position may then differ by one pixel.
    ASSERT_TRUE(PumpUntil([&] { return !hinted->Asked.empty(); })) << "the hint was never asked for";
    EXPECT_NEAR(hinted->Asked.back().X, 30, 1);
    EXPECT_NEAR(hinted->Asked.back().Y, 25, 1);
}

// The text alone is not enough: HintShow refuses until ShowHint is on as well, and turning that on
// also switches on the widget's tooltip. The area reaches the control's right edge.
TEST_F(HintsActionsTest, PlainControlsHintOnlyWithShowHintAndAText) {
    TForm* form = MakeForm(80, 80, 200, 120);
    auto* plain = Create<TProbe>(form);
    plain->SetParent(form);
    std::string text;
    lcl::TRect area{};
    EXPECT_FALSE(plain->WantsHints());
    EXPECT_FALSE(gtk_widget_get_has_tooltip(plain->Handle()));
    plain->SetHint("Save the picture");
    EXPECT_FALSE(plain->HintShow({1, 1}, text, area)) << "ShowHint is off";
    plain->SetShowHint(true);
    EXPECT_TRUE(gtk_widget_get_has_tooltip(plain->Handle()));
    ASSERT_TRUE(plain->HintShow({1, 1}, text, area));
    EXPECT_EQ(text, "Save the picture");
    EXPECT_EQ(area.Right, plain->Width());
}

TEST_F(HintsActionsTest, IdleLoopOffersVisibleControlsOfShownForms) {
    TForm* form = MakeForm(80, 80, 200, 120);
    auto* shown = Create<THinted>(form);
    shown->SetParent(form);
    auto* hidden = Create<THinted>(form);
    hidden->SetParent(form);
    hidden->Hide();
    // Never shown, so the control on it must be left out although that control itself is not
    // hidden.
    auto* hiddenForm = Create<TForm>(nullptr);
    FForms.push_back(hiddenForm);
    auto* onHiddenForm = Create<THinted>(hiddenForm);
    onHiddenForm->SetParent(hiddenForm);
    Pump(50);
    int idles = 0;
    // Installed after the pumping, so that it counts the single HandleMessage below and exactly
    // one call is expected.
    Application->OnIdle = [&idles](TObject*, bool&) { ++idles; };
    g_timeout_add(30, [](gpointer) { return G_SOURCE_REMOVE; }, nullptr); // something to wake the loop
    Application->HandleMessage();
    // The handler refers to a local variable and must be gone before the test returns.
    Application->OnIdle = nullptr;
    EXPECT_GE(shown->Idle, 1);
    EXPECT_EQ(idles, 1) << "OnIdle still runs after the actions";
    EXPECT_EQ(hidden->Idle, 0);
    EXPECT_EQ(onHiddenForm->Idle, 0);
}

} // namespace
} // namespace zf::testing_lcl
