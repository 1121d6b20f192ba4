// The window-toolkit libraries on the X server: a script's form shown modally with script event handlers,
// and the main-thread rule for scripts on other threads.
#include <gtest/gtest.h>

#include <glib.h>

#include <thread>

#include "platform/lcl/application.h"
#include "platform/script/gui/window_libraries.h"
#include "platform/script/script_errors.h"
#include "platform/script/scripter.h"

namespace zf {
namespace {

class WindowLibraries : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        g_setenv("NO_AT_BRIDGE", "1", TRUE);
        InitApplication();
        RegisterWindowLibraries();
    }
};

TEST_F(WindowLibraries, ScriptFormRunsItsHandlersAndShowModalReturnsAfterClose) {
    TatPascalScripter s;
    std::vector<std::string> lines;
    s.OnWriteLn = [&](const std::string& line) { lines.push_back(line); };
    s.SetSourceCode(R"(
uses Controls, Forms, ExtCtrls;
var Form: TForm; Timer: TTimer; Ticks: Integer;

procedure Shown(Sender: TObject);
begin
  WriteLn('shown ', Form.Caption);
end;

procedure Tick(Sender: TObject);
begin
  Inc(Ticks);
  if Ticks = 2 then Form.Close;
end;

begin
  Form := TForm.Create(nil);
  Form.Caption := 'Script form';
  Form.SetBounds(40, 40, 200, 120);
  Form.OnShow := Shown;
  Timer := TTimer.Create(Form);
  Timer.Interval := 30;
  Timer.OnTimer := Tick;
  Result := Form.ShowModal;
  WriteLn('ticks ', Ticks, ' showing ', Form.Showing);
  Form.Free;
end.)");
    EXPECT_EQ(s.Execute().AsInteger(), 2) << "mrCancel after Close";
    EXPECT_EQ(lines, (std::vector<std::string>{"shown Script form", "ticks 2 showing FALSE"}));
}

TEST_F(WindowLibraries, ControlCallsFromAnotherThreadFail) {
    std::string error;
    std::thread worker([&] {
        TatPascalScripter s;
        s.SetSourceCode("uses Forms; var f: TForm; begin f := TForm.Create(nil); end.");
        try {
            s.Execute();
        } catch (const EatScripterRuntime& e) {
            error = e.ErrorText();
        }
    });
    worker.join();
    EXPECT_EQ(error, kMainThreadError);
}

TEST_F(WindowLibraries, ScriptHandlersRunAfterTheProgramsOwn) {
    TatPascalScripter s;
    std::vector<std::string> calls;
    s.DefineMethod("Note", 1, false, [&](TatVirtualMachine& vm) { calls.push_back(vm.GetInputArg(0).AsString()); });
    s.SetSourceCode(R"(
uses Menus;
var Item: TMenuItem;
procedure Clicked(Sender: TObject); begin Note('script'); end;
begin
  Item := TMenuItem.Create(nil);
  Item.OnClick := Clicked;
  Item.OnClick := Clicked;
  Item.Click;
  Item.OnClick := nil;
  Item.Click;
  Item.Free;
end.)");
    s.Execute();
    EXPECT_EQ(calls, (std::vector<std::string>{"script"})) << "a second assignment replaces, nil removes";
}

} // namespace
} // namespace zf
