// Switches in a real window under the X server: the light's colour read back from the screen, dimmed
// while off and full while on, and the knob's end that follows the state.
#include <gtest/gtest.h>

#include "controls/switch.h"
#include "controls/unit_services.h"
#include "vector/controls/controls_start.h"
#include "vector/core/bitmap.h"
#include "vector/scene/scene_host.h"
#include "vector/scene/tests_gui/scene_host_gui_support.h"

namespace zf {
namespace {

using namespace testing_scene;

class SwitchWindowTest : public ::testing::Test {
protected:
    TForm* form = nullptr;
    TvxScene* scene = nullptr;
    TvxMacSwitch* dimmed = nullptr; // #80 light, dimmed while off
    TvxMacSwitch* plain = nullptr;  // #3F light, not dimmed

    void SetUp() override {
        StartSceneGui();
        VxControlsKitInit();
        ControlSetInit();
        form = MakeForm(60, 60, 200, 120);
        scene = Create<TvxScene>(form);
        scene->SetBounds(0, 0, 200, 120);
        scene->SetParent(form);
        auto* root = Create<TvxBackground>(form);
        root->SetAlign(vaClient);
        root->Fill()->SetStyle(vxBrushSolid);
        root->Fill()->SetSolidColor(0xFF3A3A3A);
        scene->AddObject(root);
        dimmed = Create<TvxMacSwitch>(form);
        root->AddObject(dimmed);
        dimmed->SetBounds(20, 20, 20, 40);
        dimmed->SetLightColorStart("#80A0B0C0");
        dimmed->SetLightColorStop("#80A0B0C0");
        plain = Create<TvxMacSwitch>(form);
        root->AddObject(plain);
        plain->SetBounds(60, 20, 20, 40);
        plain->SetLightAutoDim(false);
        plain->SetLightColorStart("#3FA0B0C0");
        plain->SetLightColorStop("#3FA0B0C0");
        Pump(400);
    }
    void TearDown() override {
        form->Free();
        Pump(20);
    }
    // The colour on the screen at a point of a switch.
    TvxColor Shown(TvxMacSwitch* Switch, float X, float Y) {
        Switch->Repaint();
        Pump(200);
        const TvxPoint p = scene->LocalToScreen(Switch->LocalToAbsolute({X, Y}));
        Owned<TvxBitmap> shot(GrabScreen(int(p.X), int(p.Y), 1, 1));
        return shot ? shot->Pixels(0, 0) & 0xFFFFFF : 0xFFFFFFFF;
    }
};

TEST_F(SwitchWindowTest, TheLightIsDimmedToAQuarterWhileOffAndFullWhileOn) {
    const TvxColor off = Shown(dimmed, 10.5f, 30.5f);
    EXPECT_EQ(off, Shown(plain, 10.5f, 30.5f)) << "#80 dimmed shows as #3F";
    EXPECT_NE(off, 0xA0B0C0u);
    dimmed->SetIsOn(true);
    EXPECT_EQ(Shown(dimmed, 10.5f, 10.5f), 0xA0B0C0u) << "on: the light at full alpha";
    // The knob went up: the lower square now shows the dark track.
    const TvxColor below = Shown(dimmed, 10.5f, 30.5f);
    EXPECT_LT((below >> 8) & 0xFF, 0x50u);
}

} // namespace
} // namespace zf
