// The style sections at the window's own size, used as a user uses them: each control is wheeled into view,
// lies whole inside the panel and the window, and is what the pointer finds over its centre; clicks on the
// size list, the shadow and the glow change the layer.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <functional>
#include <initializer_list>
#include <string>

#include "colour/combo_gradient_box.h"
#include "composer/main_window.h"
#include "composer/tests_gui/main_window_fixture.h"
#include "controls/font_box.h"
#include "controls/number_combo_box.h"
#include "layers/balloon_layer.h"
#include "layers/effects_layer_fx.h"
#include "layers/effects_settings.h"
#include "layers/layered_image.h"
#include "layers/text_layer.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"
#include "vector/controls/check_boxes.h"
#include "vector/controls/combo_box.h"
#include "vector/controls/scroll_box.h"
#include "vector/controls/text_control.h"
#include "vector/controls/tracks.h"
#include "vector/core/brush.h"
#include "vector/core/font.h"
#include "vector/core/geometry.h"
#include "vector/core/vx_numbers.h"
#include "vector/scene/control.h"
#include "vector/scene/image_object.h"
#include "vector/scene/markup_text.h"
#include "vector/scene/scene_host.h"
#include "vector/scene/text_object.h"

namespace zf {
namespace {

using namespace testing_scene;

// (No --sync: it waits for ever when the pointer is already there.)
void Xdo(const std::string& Args) {
    testkit::MustRunTool("xdotool " + Args);
    Pump(60);
}

std::string At(const TvxPoint& P) { return std::to_string(int(P.X)) + " " + std::to_string(int(P.Y)); }

std::string Describe(TvxVisualObject* O) {
    if (!O) return "nothing";
    const TvxRect r = O->AbsoluteRect();
    return std::string(O->ClassName()) + " '" + O->Name() + "' (" + std::to_string(int(r.Left)) + ", " +
           std::to_string(int(r.Top)) + ")-(" + std::to_string(int(r.Right)) + ", " + std::to_string(int(r.Bottom)) +
           ")";
}

bool Contains(const TvxRect& Outer, const TvxRect& Inner) {
    return Inner.Left >= Outer.Left - 0.5f && Inner.Top >= Outer.Top - 0.5f && Inner.Right <= Outer.Right + 0.5f &&
           Inner.Bottom <= Outer.Bottom + 0.5f;
}

bool Within(TvxVisualObject* Hit, TvxVisualObject* Control) {
    for (TvxObject* o = Hit; o; o = o->Parent())
        if (o == Control) return true;
    return false;
}

class MainWindowPanelsReach : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testing_window::StartWindowUnits(); }
    void SetUp() override {
        Xdo("mousemove 0 0");
        window = testing_window::WindowAtItsOwnSizeWithPicture(dir.File("pic.png"));
        ASSERT_FALSE(HasFailure());
        s = &window->StyleControls();
        box = dynamic_cast<TvxScrollBox*>(s->Box);
        ASSERT_NE(box, nullptr);
        scene = dynamic_cast<TvxCustomScene*>(box->VxScene());
        ASSERT_NE(scene, nullptr);
    }
    void TearDown() override {
        window->Free();
        Pump(50);
    }

    TvxRect Viewport() const { return box->StyleContent()->AbsoluteRect(); }
    TvxRect Client() const {
        return {0, 0, float(window->ClientWidth()), float(window->ClientHeight())};
    }
    // Lets every fold and scroll animation run out.
    void Settle() {
        float last = -1;
        PumpUntil(
            [&] {
                const float now = box->Content()->Position()->Y() + s->Content->Height();
                const bool still = now == last;
                last = now;
                if (!still) Pump(100);
                return still;
            },
            2000);
    }
    // Turns the wheel over the panel's left margin, where no control lies, until the control lies whole in the
    // panel's visible part.
    ::testing::AssertionResult ScrollTo(TvxVisualObject* Control) {
        for (int turn = 0; turn < 30; ++turn) {
            Settle();
            const TvxRect r = Control->AbsoluteRect();
            const TvxRect view = Viewport();
            if (r.Top >= view.Top && r.Bottom <= view.Bottom) return ::testing::AssertionSuccess();
            const TvxPoint margin = s->Box->LocalToScreen({3, s->Box->Height() / 2});
            Xdo("mousemove " + At(margin) + (r.Top < view.Top ? " click 4" : " click 5"));
        }
        return ::testing::AssertionFailure() << Describe(Control) << " never came into view of " << Describe(s->Box);
    }
    // Scrolled into view, whole inside its section, the panel and the window, and the object under the
    // pointer at its centre.
    void CheckReachable(TvxVisualObject* Control) {
        SCOPED_TRACE(Describe(Control));
        ASSERT_TRUE(ScrollTo(Control));
        const TvxRect r = Control->AbsoluteRect();
        EXPECT_GT(vxRectWidth(r), 4);
        EXPECT_GT(vxRectHeight(r), 4);
        EXPECT_TRUE(Contains(Viewport(), r)) << "panel " << Describe(box->StyleContent());
        EXPECT_TRUE(Contains(Client(), r)) << "window " << window->ClientWidth() << "x" << window->ClientHeight();
        for (TvxObject* p = Control->Parent(); p && p != box; p = p->Parent())
            if (TvxVisualObject* v = p->Visual(); v && v->ClipChildren()) {
                EXPECT_TRUE(Contains(v->AbsoluteRect(), r)) << "clipped by " << Describe(v);
            }
        const TvxPoint centre = Control->LocalToScreen({Control->Width() / 2, Control->Height() / 2});
        Xdo("mousemove " + At(centre));
        TvxVisualObject* hit = nullptr;
        EXPECT_TRUE(PumpUntil([&] { return Within(hit = scene->ObjectAtMousePos(), Control); }, 2000))
            << "under the pointer: " << Describe(hit);
    }
    // Every control of the sections now shown.
    int CheckSections() {
        int checked = 0;
        for (TvxVisualObject* section : s->Sections) {
            if (!section->Visible() || section->Height() <= 0) continue;
            for (int i = 0; i < section->ChildrenCount(); ++i) {
                auto* control = dynamic_cast<TvxControl*>(section->Children(i));
                if (!control || !control->Visible()) continue;
                CheckReachable(control);
                if (HasFatalFailure()) return checked;
                ++checked;
            }
        }
        return checked;
    }
    void Click(TvxVisualObject* Control, const TvxPoint& Local) {
        if (Within(Control, box)) {
            ASSERT_TRUE(ScrollTo(Control));
        }
        Xdo("mousemove " + At(Control->LocalToScreen(Local)) + " click 1");
        Pump(150);
    }
    void Click(TvxVisualObject* Control) { Click(Control, {Control->Width() / 2, Control->Height() / 2}); }
    void SwitchOn(const char* Name) {
        auto* c = dynamic_cast<TvxCheckBox*>(window->FindComponent(Name));
        ASSERT_NE(c, nullptr) << Name;
        if (c->IsChecked()) return;
        Click(c, {8, c->Height() / 2});
        EXPECT_TRUE(PumpUntil([&] { return c->IsChecked(); }, 3000)) << Name;
        Settle();
    }

    testkit::TempDir dir;
    TfrmZuffalo* window = nullptr;
    const TfrmZuffalo::TStyleControls* s = nullptr;
    TvxScrollBox* box = nullptr;
    TvxCustomScene* scene = nullptr;

    void EveryStyleControlCanBeScrolledToAndHit();
    void ClicksChangeTheFontSizeShadowAndGlow();
    void ToolButtonsShowWholeCaptionsInsideTheWindow();
};

// The same on the screens users have most: each suite gets a screen of the size its name ends in.
class MainWindowPanelsReachAt1366x768 : public MainWindowPanelsReach {};
class MainWindowPanelsReachAt1920x1080 : public MainWindowPanelsReach {};

TEST_F(MainWindowPanelsReach, EveryStyleControlCanBeScrolledToAndHit) {
    EveryStyleControlCanBeScrolledToAndHit();
}
TEST_F(MainWindowPanelsReachAt1366x768, EveryStyleControlCanBeScrolledToAndHit) {
    EveryStyleControlCanBeScrolledToAndHit();
}
TEST_F(MainWindowPanelsReachAt1920x1080, EveryStyleControlCanBeScrolledToAndHit) {
    EveryStyleControlCanBeScrolledToAndHit();
}
TEST_F(MainWindowPanelsReach, ClicksChangeTheFontSizeShadowAndGlow) {
    ClicksChangeTheFontSizeShadowAndGlow();
}
TEST_F(MainWindowPanelsReachAt1366x768, ClicksChangeTheFontSizeShadowAndGlow) {
    ClicksChangeTheFontSizeShadowAndGlow();
}
TEST_F(MainWindowPanelsReachAt1920x1080, ClicksChangeTheFontSizeShadowAndGlow) {
    ClicksChangeTheFontSizeShadowAndGlow();
}

TEST_F(MainWindowPanelsReach, ToolButtonsShowWholeCaptionsInsideTheWindow) {
    ToolButtonsShowWholeCaptionsInsideTheWindow();
}
TEST_F(MainWindowPanelsReachAt1366x768, ToolButtonsShowWholeCaptionsInsideTheWindow) {
    ToolButtonsShowWholeCaptionsInsideTheWindow();
}

// Every tool button, and the brush colour after them, lies whole in the window and is what the pointer finds
// over its centre; a caption beside a tool image starts right of the image and has room for its text.
void MainWindowPanelsReach::ToolButtonsShowWholeCaptionsInsideTheWindow() {
    int images = 0;
    for (const char* name : {"tbOpen", "tbSave", "btnPrint", "tbCompare", "tbReset", "btnRotateRight", "btnRotateLeft",
                             "tbText", "tbBalloon", "tbGraphic", "tbFaceZuff", "btnBrushColor"}) {
        SCOPED_TRACE(name);
        auto* button = dynamic_cast<TvxVisualObject*>(window->FindComponent(name));
        ASSERT_NE(button, nullptr);
        const TvxRect r = button->AbsoluteRect();
        EXPECT_TRUE(Contains(Client(), r)) << Describe(button) << " in " << window->ClientWidth() << "x" << window->ClientHeight();
        Xdo("mousemove " + At(button->LocalToScreen({button->Width() / 2, button->Height() / 2})));
        auto* toolScene = dynamic_cast<TvxCustomScene*>(button->VxScene());
        ASSERT_NE(toolScene, nullptr);
        TvxVisualObject* hit = nullptr;
        EXPECT_TRUE(PumpUntil([&] { return Within(hit = toolScene->ObjectAtMousePos(), button); }, 2000))
            << "under the pointer: " << Describe(hit);
        auto* control = dynamic_cast<TvxTextControl*>(button);
        if (!control) continue;
        TvxImage* image = nullptr;
        for (int i = 0; i < button->ChildrenCount() && !image; ++i) image = dynamic_cast<TvxImage*>(button->Children(i));
        TvxText* caption = control->TextComponent();
        ASSERT_NE(caption, nullptr);
        const TvxRect text = caption->AbsoluteRect();
        EXPECT_GE(vxRectWidth(text), vxTextWidth(control->Text(), control->Font(), vxNormal)) << "room for the caption";
        if (image) {
            ++images;
            EXPECT_GE(text.Left, image->AbsoluteRect().Right) << "the caption starts right of the image";
        }
    }
    EXPECT_EQ(images, 4);
}

void MainWindowPanelsReach::EveryStyleControlCanBeScrolledToAndHit() {
    // The screen the suite's name asks for.
    GdkRectangle area{};
    gdk_monitor_get_geometry(gdk_display_get_monitor(gdk_display_get_default(), 0), &area);
    const std::string suite = ::testing::UnitTest::GetInstance()->current_test_suite()->name();
    int width = 0, height = 0;
    if (const auto at = suite.rfind("At"); at != std::string::npos &&
                                           std::sscanf(suite.c_str() + at, "At%dx%d", &width, &height) == 2) {
        ASSERT_EQ(area.width, width);
        ASSERT_EQ(area.height, height);
    }
    // A balloon: the font, stroke, fill, shadow and glow sections, each switched on.
    TvxBalloonLayer* balloon = window->NewBalloon();
    ASSERT_NE(balloon, nullptr);
    Settle();
    for (const char* name : {"chkStroke", "chkFill", "chkShadow", "chkGlow"}) SwitchOn(name);
    ASSERT_GE(CheckSections(), 19);
    // The gradient box stands where the fill colour did.
    s->FillStyle->SetItemIndex(1);
    Settle();
    ASSERT_TRUE(s->FillGradient->Visible());
    CheckReachable(s->FillGradient);

    // A clip-art layer: the graphic section.
    ASSERT_FALSE(window->Graphics().empty());
    ASSERT_NE(window->AddClipArt(window->Graphics().front()), nullptr);
    Settle();
    ASSERT_TRUE(s->Sections[0]->Visible());
    for (TvxVisualObject* c : {static_cast<TvxVisualObject*>(s->Skew), static_cast<TvxVisualObject*>(s->Hue),
                               static_cast<TvxVisualObject*>(s->Luminance),
                               static_cast<TvxVisualObject*>(s->Saturation)})
        CheckReachable(c);
}

// Sizes typed over the selected size, or over all of it selected again, are taken as typed: "36" is no
// "6" on the way, since the box limits the number only on Enter or when it is left.
TEST_F(MainWindowPanelsReach, TypedFontSizesAreTakenWhole) {
    TvxTextLayer* text = window->NewText();
    ASSERT_NE(text, nullptr);
    Settle();
    TvxNumberComboBox* size = s->FontSize;
    Click(size, {12, size->Height() / 2});
    ASSERT_TRUE(PumpUntil([&] { return size->IsFocused(); }, 3000));
    for (const std::string typed : {"36", "12"}) {
        SCOPED_TRACE(typed);
        Xdo("key --clearmodifiers ctrl+a");
        Xdo("type --delay 80 " + typed);
        Xdo("key Return");
        EXPECT_TRUE(PumpUntil([&] { return text->Font()->Size() == std::stof(typed); }, 3000))
            << text->Font()->Size();
        EXPECT_EQ(size->Text(), typed);
        EXPECT_EQ(size->Value(), std::stof(typed));
    }
    // Outside the limits the number is limited when the box takes it.
    Xdo("key --clearmodifiers ctrl+a");
    Xdo("type --delay 80 2");
    Xdo("key Return");
    EXPECT_TRUE(PumpUntil([&] { return size->Text() == "5"; }, 3000)) << size->Text();
    EXPECT_EQ(text->Font()->Size(), 5);
}

// The wheel over the fill style, the blend mode and the font scrolls the panel that holds them: a box the
// pointer only passes over keeps its item, and the layer its style.
TEST_F(MainWindowPanelsReach, TheWheelOverThePanelLeavesTheStyleAsItIs) {
    TvxBalloonLayer* balloon = window->NewBalloon();
    ASSERT_NE(balloon, nullptr);
    Settle();
    SwitchOn("chkFill");
    const auto style = [&] {
        return std::to_string(int(balloon->Fill()->Style())) + "|" +
               std::to_string(int(balloon->BlendMode())) + "|" + balloon->Font()->Family() + "|" +
               std::to_string(s->FillStyle->ItemIndex()) + "|" +
               std::to_string(window->BlendBox()->ItemIndex()) + "|" + s->Font->Text();
    };
    const std::string before = style();
    ASSERT_FALSE(balloon->Font()->Family().empty());
    bool scrolled = false;
    for (TvxVisualObject* control :
         std::initializer_list<TvxVisualObject*>{s->FillStyle, window->BlendBox(), s->Font}) {
        SCOPED_TRACE(Describe(control));
        if (Within(control, box)) {
            ASSERT_TRUE(ScrollTo(control));
        }
        for (const char* turn : {"click 5", "click 5", "click 4", "click 4"}) {
            const float top = box->Content()->Position()->Y();
            Xdo("mousemove " + At(control->LocalToScreen({control->Width() / 2, control->Height() / 2})) +
                " " + turn);
            Settle();
            scrolled = scrolled || box->Content()->Position()->Y() != top;
            EXPECT_EQ(style(), before);
        }
    }
    EXPECT_TRUE(scrolled) << "the panel never moved under the wheel";
}

// A new text layer names its font in the font box, and the position row follows the layer when the picture
// turns under it.
TEST_F(MainWindowPanelsReach, TheFontBoxAndThePositionRowShowTheNewTextLayer) {
    TvxTextLayer* text = window->NewText();
    ASSERT_NE(text, nullptr);
    Settle();
    EXPECT_FALSE(s->Font->Text().empty());
    EXPECT_EQ(s->Font->Text(), text->Font()->Family());
    const auto shown = [&] {
        return window->PositionLabel(0)->Text() + "," + window->PositionLabel(1)->Text();
    };
    const auto where = [&] {
        return vxFloatToStr(text->Position()->X(), 2) + "," + vxFloatToStr(text->Position()->Y(), 2);
    };
    EXPECT_EQ(shown(), where());
    const std::string before = shown();
    Xdo("key --clearmodifiers ctrl+r");
    EXPECT_TRUE(PumpUntil([&] { return where() != before; }, 3000));
    EXPECT_EQ(shown(), where());
}

void MainWindowPanelsReach::ClicksChangeTheFontSizeShadowAndGlow() {
    TvxTextLayer* text = window->NewText();
    ASSERT_NE(text, nullptr);
    Settle();
    TvxLayerFX* fx = text->LayerFX();
    ASSERT_NE(fx, nullptr);

    // The size stepped up in its box with the arrow key, after a click into it.
    TvxNumberComboBox* size = s->FontSize;
    const float before = text->Font()->Size();
    Click(size, {12, size->Height() / 2});
    EXPECT_TRUE(PumpUntil([&] { return size->IsFocused(); }, 3000));
    Xdo("key Up Up Return");
    EXPECT_TRUE(PumpUntil([&] { return text->Font()->Size() > before; }, 3000)) << before;
    EXPECT_EQ(text->Font()->Size(), size->Value());

    // The shadow: switched on, then its size taken from near the track's right end.
    EXPECT_FALSE(fx->ShowShadow());
    SwitchOn("chkShadow");
    EXPECT_TRUE(fx->ShowShadow());
    const float shadow = fx->ShadowSettings()->Size();
    Click(s->ShadowSize, {s->ShadowSize->Width() - 4, s->ShadowSize->Height() / 2});
    EXPECT_TRUE(PumpUntil([&] { return fx->ShadowSettings()->Size() > shadow + 10; }, 3000))
        << shadow << " -> " << fx->ShadowSettings()->Size();

    // The glow likewise, from near the left end of its size track.
    EXPECT_FALSE(fx->ShowGlow());
    SwitchOn("chkGlow");
    EXPECT_TRUE(fx->ShowGlow());
    const float glow = fx->GlowSettings()->Size();
    Click(s->GlowSize, {4, s->GlowSize->Height() / 2});
    EXPECT_TRUE(PumpUntil([&] { return fx->GlowSettings()->Size() < glow - 5; }, 3000))
        << glow << " -> " << fx->GlowSettings()->Size();
}

} // namespace
} // namespace zf
