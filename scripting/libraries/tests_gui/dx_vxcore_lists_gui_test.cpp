// A form a script builds from the kit's controls: a window with a button, a text box and a list box whose
// handlers are script routines. On the screen it is the same picture as the form built in C++; a click by
// xdotool runs the button's routine, text typed by xdotool is the text box's Text, and the list box is in
// the order the script's compare routine gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/script/scripter.h"
#include "scripting/libraries/program_libraries.h"
#include "rtl/string_utils.h"
#include "testkit/run_tool.h"
#include "vector/controls/buttons.h"
#include "vector/controls/controls_start.h"
#include "vector/controls/list_box.h"
#include "vector/controls/text_box.h"
#include "vector/controls/windows.h"
#include "vector/scene/scene_host.h"
#include "vector/scene/tests_gui/scene_host_gui_support.h"

namespace zf {
namespace {

using namespace testing_scene;

// The script below repeats these numbers as literals. Change both together: the two forms are
// compared pixel by pixel over an area of kWidth by kHeight.
constexpr int kLeft = 90, kTop = 80, kWidth = 360, kHeight = 260;
// The same words in the same order as the script's AddItem calls. The order is neither ascending
// nor descending, so a list that was never sorted cannot pass for a sorted one.
constexpr const char* kFruit[] = {"fig", "pear", "apple", "kiwi"};

// The main block leaves its objects in global variables, so the functions can hand them to C++
// after Execute has returned. Handlers are given by routine name. Desc swaps its arguments to sort
// in descending order. TearDown takes the controls out of their parents before freeing them, and
// frees the form last because it owns the scene.
constexpr char kListsForm[] = R"(uses Classes, Controls, Forms, SysUtils, dx_vxcore;
var F: TForm; S: TvxScene; W: TvxWindow; B: TvxButton; T: TvxTextBox; L: TvxListBox;
procedure Clicked(Sender: TObject);
begin WriteLn('clicked ' + Sender.ClassName); end;
function Desc(A, B: TObject): Integer;
begin Result := CompareText(B.Text, A.Text); end;
function TheScene: TObject; begin Result := S; end;
function TheButton: TObject; begin Result := B; end;
function TheTextBox: TObject; begin Result := T; end;
function TheList: TObject; begin Result := L; end;
function TheText: string; begin Result := T.Text; end;
procedure AddItem(Text: string);
var It: TvxListBoxItem;
begin It := TvxListBoxItem.Create(nil); It.Text := Text; L.AddObject(It); end;
procedure TearDown;
begin W.RemoveObject(B); W.RemoveObject(T); W.RemoveObject(L); S.RemoveObject(W);
  B.Free; T.Free; L.Free; W.Free; F.Free; end;
begin
  F := TForm.Create(nil); F.Left := 90; F.Top := 80; F.Width := 360; F.Height := 260;
  S := TvxScene.Create(F); S.SetBounds(0, 0, 360, 260); S.Parent := F;
  W := TvxWindow.Create(nil); W.SetBounds(0, 0, 360, 260); W.Text := 'Lists'; S.AddObject(W);
  B := TvxButton.Create(nil); B.SetBounds(20, 40, 100, 28); B.Text := 'Go'; B.OnClick := 'Clicked';
  W.AddObject(B);
  T := TvxTextBox.Create(nil); T.SetBounds(140, 42, 190, 24); W.AddObject(T);
  L := TvxListBox.Create(nil); L.SetBounds(20, 90, 310, 140); L.ItemHeight := 22; W.AddObject(L);
  AddItem('fig'); AddItem('pear'); AddItem('apple'); AddItem('kiwi');
  L.OnCompare := 'Desc'; L.Sorted := True;
  F.Show;
end.)";

// The same form in C++.
struct TTwinForm {
    // Declared before Scene, whose initializer needs it as owner. Both are plain pointers because
    // the scene goes with the form when the destructor frees it.
    TForm* Form = MakeForm(kLeft, kTop, kWidth, kHeight);
    TvxScene* Scene = Create<TvxScene>(Form);
    // This and the three controls below are created without an owner, so the twin has to free them
    // itself.
    Owned<TvxWindow> Window = MakeOwned<TvxWindow>(nullptr);
    Owned<TvxButton> Button = MakeOwned<TvxButton>(nullptr);
    Owned<TvxTextBox> Box = MakeOwned<TvxTextBox>(nullptr);
    Owned<TvxListBox> List = MakeOwned<TvxListBox>(nullptr);

    TTwinForm() {
        Scene->SetBounds(0, 0, kWidth, kHeight);
        Scene->SetParent(Form);
        Window->SetBounds(0, 0, kWidth, kHeight);
        Window->SetText("Lists");
        Scene->AddObject(Window.get());
        Button->SetBounds(20, 40, 100, 28);
        Button->SetText("Go");
        Window->AddObject(Button.get());
        Box->SetBounds(140, 42, 190, 24);
        Window->AddObject(Box.get());
        List->SetBounds(20, 90, 310, 140);
        List->SetItemHeight(22);
        Window->AddObject(List.get());
        for (const char* fruit : kFruit) {
            // The items are left to the list: neither the destructor here nor the script's
            // TearDown frees them one by one.
            auto* item = Create<TvxListBoxItem>(nullptr);
            item->SetText(fruit);
            List->AddObject(item);
        }
        // Swapped arguments give descending order, as in the script's Desc: for a = apple and b =
        // pear the result is positive, so pear comes before apple.
        List->SetOnCompare([](TvxListBoxItem* a, TvxListBoxItem* b) { return AnsiCompareText(b->Text(), a->Text()); });
        List->SetSorted(true);
    }
    // Children leave their parents first, from the inside out, so that no parent still holds a
    // control when the Owned handles free it. The form goes last and takes the scene with it.
    ~TTwinForm() {
        Window->RemoveObject(Button.get());
        Window->RemoveObject(Box.get());
        Window->RemoveObject(List.get());
        Scene->RemoveObject(Window.get());
        Button.reset();
        Box.reset();
        List.reset();
        Window.reset();
        Form->Free();
    }
};

// Reads the real screen, so anything lying over the form would be in the picture. The callers
// check the result for null before using it.
Owned<TvxBitmap> SceneOnScreen(TvxCustomScene* scene) {
    const TvxPoint at = scene->LocalToScreen({0, 0});
    return Owned<TvxBitmap>(GrabScreen(int(at.X), int(at.Y), kWidth, kHeight));
}

std::string Order(TvxListBox* list) {
    std::string order;
    for (int i = 0; i < list->Count(); ++i) order += list->Items(i)->Text() + " ";
    return order;
}

TEST(DxVxcoreListsOnScreen, AScriptsFormLooksAndReactsAsTheKitsOwn) {
    StartSceneGui();
    VxControlsKitInit();
    RegisterProgramLibraries();
    // Parks the pointer outside the form, which starts at (90, 80), so that no hover effect gets
    // into either picture.
    testkit::RunTool("xdotool mousemove 0 0");

    std::string twinOrder;
    Owned<TvxBitmap> expected;
    {
        // The twin lives only in this block: the script's form opens at the same place, and the
        // two must not be on the screen together. Order and picture are copied out before it goes.
        TTwinForm twin;
        ASSERT_TRUE(PumpUntilStill(twin.Scene));
        twinOrder = Order(twin.List.get());
        expected = SceneOnScreen(twin.Scene);
    }
    Pump(100);
    ASSERT_NE(expected, nullptr);
    // Checked against a fixed text, with the blank that Order puts after each item, so the later
    // comparison with the script's list cannot succeed on two equally unsorted lists.
    ASSERT_EQ(twinOrder, "pear kiwi fig apple ");
    // A form on the screen, not an empty rectangle.
    int drawn = 0;
    // Counts the pixels that differ from the one at (180, 255), which lies below the list box,
    // whose lower edge is at 90 + 140 = 230. Two blank pictures would otherwise compare as equal.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) drawn += expected->Pixels(x, y) != expected->Pixels(kWidth / 2, kHeight - 5);
    ASSERT_GT(drawn, 2000);

    TatPascalScripter s;
    std::vector<std::string> lines;
    s.OnWriteLn = [&](const std::string& line) { lines.push_back(line); };
    s.SetSourceCode(kListsForm);
    s.Execute();
    auto* scene = dynamic_cast<TvxCustomScene*>(VarToObject(s.ExecuteSubroutine("TheScene")));
    auto* button = dynamic_cast<TvxButton*>(VarToObject(s.ExecuteSubroutine("TheButton")));
    auto* box = dynamic_cast<TvxTextBox*>(VarToObject(s.ExecuteSubroutine("TheTextBox")));
    auto* list = dynamic_cast<TvxListBox*>(VarToObject(s.ExecuteSubroutine("TheList")));
    // A cast gives null when the script's function answers an object of another class, so this
    // also checks the types before the pointers are used.
    ASSERT_TRUE(scene && button && box && list);
    ASSERT_TRUE(PumpUntilStill(scene)) << "the script's form shows the scene";

    // The script's compare routine gave the list its order, and the screen shows the same form.
    EXPECT_EQ(Order(list), twinOrder);
    Owned<TvxBitmap> shown = SceneOnScreen(scene);
    ASSERT_NE(shown, nullptr);
    const TDifference d = CompareBitmaps(expected.get(), shown.get());
    EXPECT_LE(d.Value, 1) << d;

    auto clickAt = [&](TvxVisualObject* o) {
        // The middle of the control goes from its own coordinates to the scene's and then to the
        // screen's. For the 100 x 28 button it starts as (50, 14).
        const TvxPoint p = scene->LocalToScreen(o->LocalToAbsolute({o->Width() / 2, o->Height() / 2}));
        testkit::MustRunTool("xdotool mousemove " + std::to_string(int(p.X)) + " " + std::to_string(int(p.Y)) +
                             " click 1");
    };
    clickAt(button);
    EXPECT_TRUE(PumpUntil([&] { return !lines.empty(); }));
    EXPECT_EQ(lines, std::vector<std::string>{"clicked TvxButton"});

    clickAt(box);
    // Typed keys go to whatever has the focus, so typing must wait until the click has reached the
    // text box.
    ASSERT_TRUE(PumpUntil([&] { return box->IsFocused(); }));
    Pump(100);
    testkit::MustRunTool("xdotool type --delay 60 'Hello 42'");
    // Asks the script's own TheText on every round, so the test covers the Text property as a
    // script reads it, not just the C++ control.
    EXPECT_TRUE(PumpUntil([&] { return VarToStr(s.ExecuteSubroutine("TheText")) == "Hello 42"; }))
        << VarToStr(s.ExecuteSubroutine("TheText"));

    testkit::RunTool("xdotool mousemove 0 0");
    // Needs the scripter still alive. From here on scene, button, box and list point to freed
    // objects.
    s.ExecuteSubroutine("TearDown");
    Pump(20);
}

} // namespace
} // namespace zf
