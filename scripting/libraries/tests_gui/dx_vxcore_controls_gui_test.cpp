// dx_vxcore's controls shown by a script: a form with a scene hosting a window and a button, all made by the
// script; a click by xdotool runs the button's script handler, and the button on the screen shows what the
// handler wrote.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scripting/libraries/program_libraries.h"
#include "scripting/libraries/tests_gui/script_form_gui.h"
#include "testkit/run_tool.h"
#include "vector/controls/buttons.h"
#include "vector/controls/controls_start.h"
#include "vector/scene/scene_host.h"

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

TEST(DxVxcoreControlsOnScreen, AnXdotoolClickRunsTheButtonsScriptHandler) {
    StartSceneGui();
    VxControlsKitInit();
    RegisterProgramLibraries();
    testkit::RunTool("xdotool mousemove 0 0");
    TScriptedForm form(kForm);
    auto* scene = form.Object<TvxCustomScene>("TheScene");
    auto* button = form.Object<TvxButton>("TheButton");
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(scene->HandleAllocated()) << "the script's form shows the scene";
    const TvxPoint topLeft = scene->LocalToScreen(button->LocalToAbsolute({0, 0}));
    const int left = int(topLeft.X), top = int(topLeft.Y);
    Owned<TvxBitmap> before = ScreenPixels(left, top, 120, 32);

    EXPECT_TRUE(ClickScreenAt(form, left + 60, top + 16));
    EXPECT_EQ(form.Lines, std::vector<std::string>{"clicked TvxButton"});
    EXPECT_EQ(button->Text(), "Done!");

    // The new caption reaches the screen: the button's pixels change.
    Owned<TvxBitmap> after = SettledScreenPixels(left, top, 120, 32);
    EXPECT_GT(CompareBitmaps(before.get(), after.get()).Pixels, 20);
    form.Script.ExecuteSubroutine("TearDown");
    Pump(20);
}

// An ordinary "Close" button: its handler frees the form that holds it, while the kit is still in the
// button's click. The form goes once the click is over; nothing reads it after.
constexpr char kClosingForm[] = R"(uses Classes, Controls, Forms, dx_vxcore;
var F: TForm; S: TvxScene; W: TvxWindow; B: TvxButton;
procedure CloseClicked(Sender: TObject);
begin WriteLn('closing'); F.Free; WriteLn('freed'); end;
function TheForm: TObject; begin Result := F; end;
function TheScene: TObject; begin Result := S; end;
function TheButton: TObject; begin Result := B; end;
begin
  F := TForm.Create(nil); F.Left := 80; F.Top := 70; F.Width := 320; F.Height := 200;
  S := TvxScene.Create(F); S.SetBounds(0, 0, 320, 200); S.Parent := F;
  W := TvxWindow.Create(nil); W.SetBounds(0, 0, 320, 200); W.Text := 'Script window'; S.AddObject(W);
  B := TvxButton.Create(nil); B.SetBounds(100, 90, 120, 32); B.Text := 'Close'; B.OnClick := 'CloseClicked';
  W.AddObject(B);
  F.Show;
end.)";

TEST(DxVxcoreControlsOnScreen, AHandlerThatFreesItsFormClosesItAfterTheClick) {
    StartSceneGui();
    VxControlsKitInit();
    RegisterProgramLibraries();
    testkit::RunTool("xdotool mousemove 0 0");
    TScriptedForm form(kClosingForm);
    auto* scene = form.Object<TvxCustomScene>("TheScene");
    auto* button = form.Object<TvxButton>("TheButton");
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(button, nullptr);
    const int64_t formHandle = ObjectHandle(form.Object<TObject>("TheForm"));
    const TvxPoint topLeft = scene->LocalToScreen(button->LocalToAbsolute({0, 0}));
    const int left = int(topLeft.X), top = int(topLeft.Y);
    Owned<TvxBitmap> shown = ScreenPixels(left, top, 120, 32);

    EXPECT_TRUE(ClickScreenAt(form, left + 60, top + 16));
    EXPECT_EQ(form.Lines, (std::vector<std::string>{"closing", "freed"}));
    EXPECT_THROW(ObjectFromHandle(formHandle), EInvalidCast) << "the form is gone once the click is over";
    // The button is no longer on the screen.
    Owned<TvxBitmap> after = SettledScreenPixels(left, top, 120, 32);
    EXPECT_GT(CompareBitmaps(shown.get(), after.get()).Pixels, 20);
}

} // namespace
} // namespace zf
