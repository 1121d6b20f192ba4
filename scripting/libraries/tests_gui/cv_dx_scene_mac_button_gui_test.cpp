// cvDXscene's control set on the screen: a script makes a form with a scene, a window and a Mac button; the
// button draws itself, and a click by xdotool runs the button's script handler, whose new caption reaches
// the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/mac_path.h"
#include "controls/unit_services.h"
#include "scripting/libraries/program_libraries.h"
#include "scripting/libraries/tests_gui/script_form_gui.h"
#include "vector/controls/controls_start.h"
#include "vector/scene/scene_host.h"

namespace zf {
namespace {

using namespace testing_scene;

constexpr char kMacButtonForm[] = R"(uses Classes, Controls, Forms, dx_vxcore, cvDXscene;
var F: TForm; S: TvxScene; W: TvxWindow; B: TvxMacButton;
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
  B := TvxMacButton.Create(nil); B.SetBounds(100, 60, 120, 32); B.Shape := mbsRoundRect; B.Text := 'Go';
  B.OnClick := 'Clicked';
  W.AddObject(B);
  F.Show;
end.)";

TEST(CvDXSceneMacButtonOnScreen, AScriptMadeButtonDrawsAndAnXdotoolClickRunsItsHandler) {
    StartSceneGui();
    VxControlsKitInit();
    ControlSetInit();
    RegisterProgramLibraries();
    testkit::RunTool("xdotool mousemove 0 0");
    TScriptedForm form(kMacButtonForm);
    auto* scene = form.Object<TvxCustomScene>("TheScene");
    auto* button = form.Object<TvxMacButton>("TheButton");
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(scene->HandleAllocated()) << "the script's form shows the scene";
    const TvxPoint topLeft = scene->LocalToScreen(button->LocalToAbsolute({0, 0}));
    const int left = int(topLeft.X), top = int(topLeft.Y);
    Owned<TvxBitmap> before = ScreenPixels(left, top, 120, 32);
    // The button draws: its place differs from the bare window below it.
    Owned<TvxBitmap> bare = ScreenPixels(left, top + 50, 120, 32);
    EXPECT_GT(CompareBitmaps(before.get(), bare.get()).Pixels, 200);

    EXPECT_TRUE(ClickScreenAt(form, left + 60, top + 16));
    EXPECT_EQ(form.Lines, std::vector<std::string>{"clicked TvxMacButton"});
    EXPECT_EQ(button->Text(), "Done!");

    // The new caption reaches the screen.
    Owned<TvxBitmap> after = SettledScreenPixels(left, top, 120, 32);
    EXPECT_GT(CompareBitmaps(before.get(), after.get()).Pixels, 20);
    form.Script.ExecuteSubroutine("TearDown");
    Pump(20);
}

} // namespace
} // namespace zf
