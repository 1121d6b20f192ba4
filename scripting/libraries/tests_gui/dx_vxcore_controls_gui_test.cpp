// dx_vxcore's controls shown by a script: a form with a scene hosting a window and a button, all made by the
// script; a click by xdotool runs the button's script handler, and the button on the screen shows what the
// handler wrote.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/script/scripter.h"
#include "rtl/file_stream.h"
#include "scripting/libraries/program_libraries.h"
#include "testkit/run_tool.h"
#include "vector/controls/buttons.h"
#include "vector/controls/controls_start.h"
#include "vector/scene/scene_host.h"
#include "vector/scene/tests_gui/scene_host_gui_support.h"

namespace zf {
namespace {

using namespace testing_scene;

constexpr char kForm[] = R"(uses Classes, Controls, Forms, dx_vxcore;
var F: TForm; S: TvxScene; W: TvxWindow; B: TvxButton;
procedure Clicked(Sender: TObject);
begin WriteLn('clicked ' + Sender.ClassName); B.Text := 'Done!'; end;
function TheScene: TObject; begin Result := S; end;
function TheButton: TObject; begin Result := B; end;
procedure TearDown;
begin W.RemoveObject(B); S.RemoveObject(W); B.Free; W.Free; F.Free; end;
begin
  F := TForm.Create(nil); F.Left := 80; F.Top := 70; F.Width := 320; F.Height := 200;
  S := TvxScene.Create(F); S.SetBounds(0, 0, 320, 200); S.Parent := F;
  W := TvxWindow.Create(nil); W.SetBounds(0, 0, 320, 200); W.Text := 'Script window'; S.AddObject(W);
  B := TvxButton.Create(nil); B.SetBounds(100, 90, 120, 32); B.Text := 'Go'; B.OnClick := 'Clicked';
  W.AddObject(B);
  F.Show;
end.)";

// The screen's pixels of the rectangle, through a program no one here wrote.
Owned<TvxBitmap> Screen(int left, int top, int width, int height) {
    const std::string file = (std::filesystem::temp_directory_path() / "zf_dx_vxcore_controls_gui.png").string();
    testkit::MustRunTool("import -window root -crop " + std::to_string(width) + "x" + std::to_string(height) + "+" +
                         std::to_string(left) + "+" + std::to_string(top) + " +repage png32:" + file);
    auto shown = MakeOwned<TvxBitmap>();
    {
        TFileStream in(file, fmOpenRead);
        shown->LoadBmpFromStream(&in);
    }
    std::filesystem::remove(file);
    return shown;
}

TEST(DxVxcoreControlsOnScreen, AnXdotoolClickRunsTheButtonsScriptHandler) {
    StartSceneGui();
    VxControlsKitInit();
    RegisterProgramLibraries();
    testkit::RunTool("xdotool mousemove 0 0");
    TatPascalScripter s;
    std::vector<std::string> lines;
    s.OnWriteLn = [&](const std::string& line) { lines.push_back(line); };
    s.SetSourceCode(kForm);
    s.Execute();
    Pump(500);

    auto* scene = dynamic_cast<TvxCustomScene*>(VarToObject(s.ExecuteSubroutine("TheScene")));
    auto* button = dynamic_cast<TvxButton*>(VarToObject(s.ExecuteSubroutine("TheButton")));
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(scene->HandleAllocated()) << "the script's form shows the scene";
    const TvxPoint topLeft = scene->LocalToScreen(button->LocalToAbsolute({0, 0}));
    const int left = int(topLeft.X), top = int(topLeft.Y);
    Owned<TvxBitmap> before = Screen(left, top, 120, 32);

    testkit::MustRunTool("xdotool mousemove " + std::to_string(left + 60) + " " + std::to_string(top + 16) +
                         " click 1");
    EXPECT_TRUE(PumpUntil([&] { return !lines.empty(); }));
    Pump(300);
    EXPECT_EQ(lines, std::vector<std::string>{"clicked TvxButton"});
    EXPECT_EQ(button->Text(), "Done!");

    // The new caption reaches the screen: the button's pixels change.
    testkit::RunTool("xdotool mousemove 0 0");
    Pump(600);
    Owned<TvxBitmap> after = Screen(left, top, 120, 32);
    EXPECT_GT(CompareBitmaps(before.get(), after.get()).Pixels, 20);
    s.ExecuteSubroutine("TearDown");
    Pump(20);
}

} // namespace
} // namespace zf
