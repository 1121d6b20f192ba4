// A time line made by a script in a real window: an xdotool click at the position of noon on 15 March 2023
// hands the script's OnTimelineClick that date as the number 45000.5 and lights the clicked year on the
// screen; the wheel and the arrow keys then zoom and scroll it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalog/views/timeline.h"
#include "controls/unit_services.h"
#include "platform/script/scripter.h"
#include "scripting/libraries/program_libraries.h"
#include "testkit/run_tool.h"
#include "vector/controls/controls_start.h"
#include "vector/core/bitmap.h"
#include "vector/scene/scene_host.h"
#include "vector/scene/tests_gui/scene_host_gui_support.h"

namespace zf {
namespace {

using namespace testing_scene;

constexpr char kTimelineForm[] = R"(uses Classes, Controls, Forms, SysUtils, Variants, dx_vxcore, cvDXscene;
var F: TForm; S: TvxScene; T: TvxMacTimeline;
procedure Clicked(Sender: TObject; ADate: Variant);
begin WriteLn(FloatToStr(ADate) + ' ' + IntToStr(VarType(ADate))); end;
function TheScene: TObject; begin Result := S; end;
function TheLine: TObject; begin Result := T; end;
procedure TearDown;
begin S.RemoveObject(T); T.Free; F.Free; end;
begin
  F := TForm.Create(nil); F.Left := 90; F.Top := 80; F.Width := 400; F.Height := 100;
  S := TvxScene.Create(F); S.SetBounds(0, 0, 400, 100); S.Parent := F;
  T := TvxMacTimeline.Create(nil); T.SetBounds(0, 0, 400, 100); S.AddObject(T);
  T.ScrollToDate(D, 50);
  T.OnTimelineClick := 'Clicked';
  F.Show;
end.)";

TEST(CvDXSceneTimelineOnScreen, AClickAtADatesPositionGivesTheScriptThatDate) {
    StartSceneGui();
    VxControlsKitInit();
    ControlSetInit();
    RegisterProgramLibraries();
    testkit::RunTool("xdotool mousemove 0 0");
    TatPascalScripter s;
    std::vector<std::string> lines;
    s.OnWriteLn = [&](const std::string& line) { lines.push_back(line); };
    s.AddVariable("D", [] { return Variant(45000.5); }, nullptr);
    s.SetSourceCode(kTimelineForm);
    s.Execute();
    Pump(500);

    auto* scene = dynamic_cast<TvxCustomScene*>(VarToObject(s.ExecuteSubroutine("TheScene")));
    auto* line = dynamic_cast<TvxMacTimeline*>(VarToObject(s.ExecuteSubroutine("TheLine")));
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(line, nullptr);
    ASSERT_TRUE(scene->HandleAllocated());
    const TvxPoint at = line->OffsetForDate(45000.5);
    const TvxPoint screen = scene->LocalToScreen(line->LocalToAbsolute({at.X, at.Y + 40}));
    const int x = int(screen.X), y = int(screen.Y);
    auto shown = [&] {
        Owned<TvxBitmap> shot(GrabScreen(x, y, 1, 1));
        return shot ? shot->Pixels(0, 0) & 0xFFFFFF : 0xFFFFFFFFu;
    };
    EXPECT_EQ(shown(), 0x363636u) << "the entry band is on the screen";

    testkit::MustRunTool("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1");
    EXPECT_TRUE(PumpUntil([&] { return !lines.empty(); }));
    // A plain number (varDouble), not a date.
    EXPECT_EQ(lines, std::vector<std::string>{"45000.5 " + std::to_string(varDouble)});
    Pump(300);
    const TvxColor lit = shown();
    EXPECT_GT(lit & 0xFF, 0x36u) << "the clicked year is lit";
    EXPECT_EQ(line->DrawTimelineScale(), tlsYears);

    // The wheel zooms in around the pointer's date, the arrow keys scroll the focused time line.
    const double span = line->EndDate() - line->StartDate();
    testkit::MustRunTool("xdotool click 4");
    EXPECT_TRUE(PumpUntil([&] { return line->EndDate() - line->StartDate() < span * 0.75; }));
    EXPECT_NEAR(line->EndDate() - line->StartDate(), span / 2, 1e-6);
    EXPECT_NEAR((line->StartDate() + line->EndDate()) / 2, 45000.5, 1.0);
    const double start = line->StartDate();
    testkit::MustRunTool("xdotool key Right");
    EXPECT_TRUE(PumpUntil([&] { return line->StartDate() > start; }));
    EXPECT_NEAR(line->StartDate() - start, span / 8, 1e-6);

    s.ExecuteSubroutine("TearDown");
    Pump(20);
}

} // namespace
} // namespace zf
