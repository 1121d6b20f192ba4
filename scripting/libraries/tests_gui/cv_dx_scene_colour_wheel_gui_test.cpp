// cvDXscene's colour wheel shown by a script: an xdotool click on the wheel runs the script's OnClick
// routine with the colour under the pointer, the colour the wheel itself names for that point, and the
// wheel on the screen is painted in that hue there.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "colour/color_wheel.h"
#include "controls/unit_services.h"
#include "platform/script/scripter.h"
#include "scripting/libraries/program_libraries.h"
#include "testkit/run_tool.h"
#include "vector/controls/controls_start.h"
#include "vector/core/color_text.h"
#include "vector/scene/scene_host.h"
#include "vector/scene/tests_gui/scene_host_gui_support.h"

namespace zf {
namespace {

using namespace testing_scene;

constexpr char kWheelForm[] = R"(uses Classes, Controls, Forms, dx_vxcore, cvDXscene;
var F: TForm; S: TvxScene; W: TvxMacColorWheel;
procedure Picked(Sender: TObject; AColor: string);
begin WriteLn(Sender.ClassName + ' ' + AColor); end;
function TheScene: TObject; begin Result := S; end;
function TheWheel: TObject; begin Result := W; end;
procedure TearDown; begin S.RemoveObject(W); W.Free; F.Free; end;
begin
  F := TForm.Create(nil); F.Left := 90; F.Top := 60; F.Width := 300; F.Height := 300;
  S := TvxScene.Create(F); S.SetBounds(0, 0, 300, 300); S.Parent := F;
  W := TvxMacColorWheel.Create(nil); W.SetBounds(10, 10, 280, 280); W.OnClick := 'Picked';
  S.AddObject(W);
  F.Show;
end.)";

TEST(CvDXSceneColourWheelOnScreen, AClickGivesTheScriptTheColourUnderThePointer) {
    StartSceneGui();
    VxControlsKitInit();
    ControlSetInit();
    RegisterProgramLibraries();
    testkit::RunTool("xdotool mousemove 0 0");
    TatPascalScripter s;
    std::vector<std::string> lines;
    s.OnWriteLn = [&](const std::string& line) { lines.push_back(line); };
    s.SetSourceCode(kWheelForm);
    s.Execute();
    Pump(500);

    auto* scene = dynamic_cast<TvxCustomScene*>(VarToObject(s.ExecuteSubroutine("TheScene")));
    auto* wheel = dynamic_cast<TvxMacColorWheel*>(VarToObject(s.ExecuteSubroutine("TheWheel")));
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(wheel, nullptr);
    ASSERT_TRUE(scene->HandleAllocated()) << "the script's form shows the scene";
    TvxLayout* layer = wheel->SegmentLayer();
    ASSERT_GT(layer->Width(), 60);
    // Two thirds of the way out, at 125 degrees clockwise from the right: a green segment.
    const double radius = std::min(layer->Width(), layer->Height()) / 3.0;
    const double angle = 125 * std::numbers::pi / 180;
    const float lx = float(layer->Width() / 2 + radius * std::cos(angle));
    const float ly = float(layer->Height() / 2 + radius * std::sin(angle));
    const TvxPoint screen = scene->LocalToScreen(layer->LocalToAbsolute({lx, ly}));
    const int x = int(std::lround(screen.X)), y = int(std::lround(screen.Y));
    const TvxColor expected = wheel->ColorAtLayerPoint(float(x) - (screen.X - lx), float(y) - (screen.Y - ly));

    Owned<TvxBitmap> shown(GrabScreen(x - 2, y - 2, 5, 5));
    ASSERT_NE(shown, nullptr);
    const TvxColor pixel = shown->Pixels(2, 2);
    const int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
    EXPECT_GT(g, r + 60) << "the wheel is painted green there";
    EXPECT_GT(g, b + 60);

    testkit::MustRunTool("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1");
    EXPECT_TRUE(PumpUntil([&] { return !lines.empty(); }));
    Pump(100);
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].rfind("TvxMacColorWheel #", 0), 0u) << lines[0];
    // The pointer lands on a whole pixel: the hue may differ from the exact point's by a hair.
    const TvxColor picked = vxStrToColor(lines[0].substr(lines[0].find('#')));
    for (int shift : {0, 8, 16, 24})
        EXPECT_NEAR(int((picked >> shift) & 0xFF), int((expected >> shift) & 0xFF), 8)
            << lines[0] << " against " << vxColorToStr(expected);
    EXPECT_GT(int((picked >> 8) & 0xFF), int((picked >> 16) & 0xFF) + 60);
    s.ExecuteSubroutine("TearDown");
    Pump(20);
}

} // namespace
} // namespace zf
