// dx_vxcore's controls shown by a script: a form with a scene hosting a window and a button, all made by the
// script; a click by xdotool runs the button's script handler, and the button on the screen shows what the
// handler wrote.
#include <gtest/gtest.h>

#include <memory>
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

// The closing handler frees the form that holds the button, while the kit is still in the button's click
// (an ordinary "Close" button).
constexpr char kForm[] = R"(uses Classes, Controls, Forms, dx_vxcore;
var F: TForm; S: TvxScene; W: TvxWindow; B: TvxButton;
procedure Clicked(Sender: TObject);
begin WriteLn('clicked ' + Sender.ClassName); B.Text := 'Done!'; end;
procedure CloseClicked(Sender: TObject);
begin WriteLn('closing'); F.Free; WriteLn('freed'); end;
procedure MakeClose; begin B.Text := 'Close'; B.OnClick := 'CloseClicked'; end;
function TheForm: TObject; begin Result := F; end;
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

// The script's form on the screen, and where its button is.
class DxVxcoreControlsOnScreen : public ::testing::Test {
protected:
    void SetUp() override {
        StartSceneGui();
        VxControlsKitInit();
        RegisterProgramLibraries();
        testkit::RunTool("xdotool mousemove 0 0");
        Form = std::make_unique<TScriptedForm>(kForm);
        auto* scene = Form->Object<TvxCustomScene>("TheScene");
        Button = Form->Object<TvxButton>("TheButton");
        ASSERT_NE(scene, nullptr);
        ASSERT_NE(Button, nullptr);
        ASSERT_TRUE(scene->HandleAllocated()) << "the script's form shows the scene";
        const TvxPoint topLeft = scene->LocalToScreen(Button->LocalToAbsolute({0, 0}));
        Left = int(topLeft.X);
        Top = int(topLeft.Y);
    }
    std::unique_ptr<TScriptedForm> Form;
    TvxButton* Button = nullptr;
    int Left = 0, Top = 0;
};

TEST_F(DxVxcoreControlsOnScreen, AnXdotoolClickRunsTheButtonsScriptHandler) {
    Owned<TvxBitmap> before = ScreenPixels(Left, Top, 120, 32);

    EXPECT_TRUE(ClickScreenAt(*Form, Left + 60, Top + 16));
    EXPECT_EQ(Form->Lines, std::vector<std::string>{"clicked TvxButton"});
    EXPECT_EQ(Button->Text(), "Done!");

    // The new caption reaches the screen: the button's pixels change.
    Owned<TvxBitmap> after = SettledScreenPixels(Left, Top, 120, 32);
    EXPECT_GT(CompareBitmaps(before.get(), after.get()).Pixels, 20);
    Form->Script.ExecuteSubroutine("TearDown");
    Pump(20);
}

// The form goes once the click is over; nothing reads it after.
TEST_F(DxVxcoreControlsOnScreen, AHandlerThatFreesItsFormClosesItAfterTheClick) {
    Form->Script.ExecuteSubroutine("MakeClose");
    const int64_t formHandle = ObjectHandle(Form->Object<TObject>("TheForm"));
    Pump(300);
    Owned<TvxBitmap> shown = ScreenPixels(Left, Top, 120, 32);

    EXPECT_TRUE(ClickScreenAt(*Form, Left + 60, Top + 16));
    EXPECT_EQ(Form->Lines, (std::vector<std::string>{"closing", "freed"}));
    EXPECT_THROW(ObjectFromHandle(formHandle), EInvalidCast) << "the form is gone once the click is over";
    // The button is no longer on the screen.
    Owned<TvxBitmap> after = SettledScreenPixels(Left, Top, 120, 32);
    EXPECT_GT(CompareBitmaps(shown.get(), after.get()).Pixels, 20);
}

} // namespace
} // namespace zf
