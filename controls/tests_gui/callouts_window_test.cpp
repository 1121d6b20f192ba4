// Call-outs in real windows: a call-out frame takes the size of the form loaded into it and its icons answer
// clicks from xdotool on every side of the pointer; a modal message call-out shows while it waits.
#include <gtest/gtest.h>

#include <string>

#include "controls/callout_frame.h"
#include "controls/frame_form.h"
#include "controls/mac_path.h"
#include "controls/message_callout.h"
#include "controls/progress_list.h"
#include "controls/text_edit_box.h"
#include "controls/unit_services.h"
#include "framework/notifier_public.h"
#include "framework/queued_broadcast.h"
#include "testkit/run_tool.h"
#include "vector/core/bitmap.h"
#include "vector/controls/controls_start.h"
#include "vector/core/positions.h"
#include "vector/scene/background.h"
#include "vector/scene/kit_timers.h"
#include "vector/scene/shapes.h"
#include "vector/scene/tests_gui/scene_host_gui_support.h"

namespace zf {

// A dialog frame of 200 x 150.
class TCalloutTestDialog : public TvxSceneForm {
    ZF_CLASS(TCalloutTestDialog, TvxSceneForm)
public:
    using TvxSceneForm::TvxSceneForm;
    // The size is set once the base class is done; the 226 x 206 expected of the frame rests on
    // it, as 200 + 26 and 150 + 56.
    void AfterConstruction() override {
        TvxSceneForm::AfterConstruction();
        SetBounds(0, 0, 200, 150);
    }
};
ZF_IMPLEMENT_CLASS(TCalloutTestDialog)

namespace {

using namespace testing_scene;

class CalloutWindowTest : public ::testing::Test {
protected:
    TForm* form = nullptr;
    TvxScene* scene = nullptr;
    TvxBackground* root = nullptr;

    // The pointer is parked at 0, 0, outside the test window that opens at 60, 60, so that no
    // object starts out hovered.
    static void SetUpTestSuite() {
        StartSceneGui();
        VxControlsKitInit();
        ControlSetInit();
        testkit::RunTool("xdotool mousemove 0 0");
    }
    // The notifier globals and broadcast queues stand before the window and its scene are made;
    // the pump then lets the window appear before a test aims at screen points.
    void SetUp() override {
        InitXomNotifierGlobals();
        InitAsyncBroadcastQueues();
        const TSceneWindow window = MakeSceneWindow(60, 60, 600, 500);
        form = window.Form;
        scene = window.Scene;
        root = window.Root;
        Pump(200);
    }
    // Frees the form while the queues still stand and pumps what that leaves behind; only then are
    // the queues taken down.
    void TearDown() override {
        form->Free();
        Pump(20);
        DoneAsyncBroadcastQueues();
    }
    // Screen position of the object's centre as "x y" for xdotool, cut to whole pixels. It is read
    // from the present layout, so a caller that moved something pumps first.
    std::string At(TvxVisualObject* o) {
        const TvxPoint p = scene->LocalToScreen(o->LocalToAbsolute({o->Width() / 2, o->Height() / 2}));
        return std::to_string(int(p.X)) + " " + std::to_string(int(p.Y));
    }
    static void Xdotool(const std::string& Args) { testkit::MustRunTool("xdotool " + Args + " 2>&1"); }
};

TEST_F(CalloutWindowTest, FrameTakesTheSizeOfTheLoadedFormWithThePointerOnTheLeft) {
    auto* panel = Create<TvxMacCalloutFrame>(root);
    root->AddObject(panel);
    panel->SetCalloutPosition(vxCalloutLeft);
    panel->SetCalloutLength(12);
    ASSERT_NE(panel->Frame()->CreateForm<TCalloutTestDialog>(), nullptr);
    EXPECT_FLOAT_EQ(panel->Width(), 226);
    EXPECT_FLOAT_EQ(panel->Height(), 206);
}

TEST_F(CalloutWindowTest, CloseAndResetIconsAnswerClicksOnEverySide) {
    auto* panel = Create<TvxMacCalloutFrame>(root);
    root->AddObject(panel);
    panel->SetBounds(100, 60, 320, 260);
    int resets = 0;
    panel->SetOnReset([&](TObject*) { ++resets; });
    panel->SetOnClose([&](TObject*) { panel->SetVisible(false); });
    for (TvxCalloutPosition side : {vxCalloutTop, vxCalloutLeft, vxCalloutBottom, vxCalloutRight}) {
        panel->SetCalloutPosition(side);
        // The close click of the previous side hid the panel, so each round shows it again and
        // pumps before the icons' new places are read.
        panel->SetVisible(true);
        Pump(100);
        Xdotool("mousemove " + At(panel->ResetIcon()) + " click 1");
        EXPECT_TRUE(PumpUntil([&] { return resets > 0; }, 5000)) << side;
        // Back to zero, or this side's click would satisfy the wait for the next one.
        resets = 0;
        Xdotool("mousemove " + At(panel->CloseIcon()) + " click 1");
        EXPECT_TRUE(PumpUntil([&] { return !panel->Visible(); }, 5000)) << side;
    }
}

TEST_F(CalloutWindowTest, AModalMessageCalloutIsSeenWhileItWaits) {
    auto* target = Create<TvxRectangle>(root);
    root->AddObject(target);
    target->SetBounds(200, 200, 80, 30);
    // Stays at -1 if the timer never meets an open call-out, and then fails the check on the
    // opacity.
    float seen = -1;
    TvxMessageCallout* shown = nullptr;
    // Looks at the call-out (owned by the form) from inside its modal run until it has faded in (a loaded machine
    // draws the fade late), then ends the run.
    Owned<TvxTimer> look(Create<TvxTimer>(nullptr));
    look->SetInterval(100);
    int looks = 0;
    // Has to run from the modal loop, because MessageCallout below does not return while the
    // call-out waits for its modal result. With 100 looks 100 ms apart, a call-out that stays
    // faint is ended after about ten seconds and the test fails instead of hanging.
    look->SetOnTimer([&](TObject*) {
        ++looks;
        for (int i = 0; i < form->ComponentCount(); ++i)
            if (auto* m = dynamic_cast<TvxMessageCallout*>(form->Components(i)); m && m->IsOpen()) {
                seen = m->Opacity();
                shown = m;
                if (seen > 0.5f || looks >= 100) {
                    look->SetEnabled(false);
                    m->SetModalResult(1);
                }
            }
        if (looks >= 100) look->SetEnabled(false);
    });
    look->SetEnabled(true);
    TvxMessageCallout* m = MessageCallout(target, "Wait", "Modal", vxCalloutTop, 2, nullptr, false, 0, false,
                                          true, false);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(shown, m);
    EXPECT_GT(seen, 0.5f);
}

TEST_F(CalloutWindowTest, ACaptionIsDoubleClickedTypedIntoAndEscapeGoesBack) {
    auto* box = Create<TvxMacTextEditBox>(root);
    root->AddObject(box);
    box->SetBounds(80, 80, 200, 34);
    box->ApplyResource();
    box->SetText("Caption");
    Pump(200);
    Xdotool("mousemove " + At(box) + " click --repeat 2 --delay 80 1");
    ASSERT_TRUE(PumpUntil([&] { return box->IsFocused() && box->Editing(); }, 5000));
    // End puts the caret behind the last letter, so the typing appends. Text() shows the new
    // letters while the box is still being edited, and Escape brings back the old caption.
    Xdotool("key End type --delay 40 XY");
    EXPECT_TRUE(PumpUntil([&] { return box->Text() == "CaptionXY"; }, 5000)) << box->Text();
    Xdotool("key Escape");
    EXPECT_TRUE(PumpUntil([&] { return box->Text() == "Caption" && !box->Editing(); }, 5000)) << box->Text();
}

TEST_F(CalloutWindowTest, AProgressRowAt42PercentFillsItsBarUpToTheComputedPlace) {
    auto* list = Create<TvxMacProgressListBox>(root);
    root->AddObject(list);
    TvxMacProgressItem* row = list->AddProgress("Export", "", 42);
    Pump(600);
    const TvxRect bar = row->BarRect();
    // The fill runs inside a border of one pixel on either side: for a bar 102 wide, inner is 100
    // and the 42 % edge lies at Left + 1 + 42.
    const float inner = bar.Right - bar.Left - 2;
    const float edge = bar.Left + 1 + inner * 0.42f;
    const float midY = (bar.Top + bar.Bottom) / 2;
    const TvxPoint left = scene->LocalToScreen(row->LocalToAbsolute({bar.Left, midY}));
    const int width = static_cast<int>(bar.Right - bar.Left);
    // A strip one pixel high through the middle of the bar, read from the screen, so x counts from
    // the bar's left end.
    Owned<TvxBitmap> shot(GrabScreen(int(left.X), int(left.Y), width, 1));
    ASSERT_NE(shot.get(), nullptr);
    // The fill is light grey, the track nearly black: the last light pixel is the boundary.
    int last = -1;
    for (int x = 0; x < width; ++x) {
        const TvxColor c = shot->Pixels(x, 0);
        const int green = (c >> 8) & 0xFF;
        if (green > 0x70) last = x;
    }
    // last + 1 is the first dark pixel. With no light pixel at all it is 0, the bar's left end,
    // well away from the expected edge. One pixel is allowed for rounding.
    EXPECT_NEAR(left.X + last + 1, scene->LocalToScreen(row->LocalToAbsolute({edge, midY})).X, 1.0);
}

} // namespace
} // namespace zf
