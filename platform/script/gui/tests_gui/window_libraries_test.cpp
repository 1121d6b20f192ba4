// The window-toolkit libraries on the X server: a script's form shown modally with script event handlers,
// and the main-thread rule for scripts on other threads.
#include <gtest/gtest.h>

#include <glib.h>

#include <gtk/gtk.h>

#include <chrono>
#include <thread>

#include "platform/lcl/controls.h"
#include "rtl/object.h"
#include "testkit/run_tool.h"

#include "platform/lcl/application.h"
#include "platform/script/gui/window_libraries.h"
#include "platform/script/script_errors.h"
#include "platform/script/scripter.h"

namespace zf {
namespace {

// Runs Pascal scripts against real GTK windows and compares the lines or calls they leave behind.
// The suite's setup starts the toolkit and registers the libraries before the first script names
// one in its uses clause. What a script did comes back through the value of Execute, the lines
// gathered by OnWriteLn and C++ lambdas bound as script routines. The modal tests leave ShowModal
// through a timer or a click, so they need a display and a running event loop.
class WindowLibraries : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Set before InitApplication, because GTK looks at this variable when it starts its
        // accessibility bridge.
        g_setenv("NO_AT_BRIDGE", "1", TRUE);
        InitApplication();
        RegisterWindowLibraries();
    }
};

// The timer fires every 30 ms. The second tick makes Ticks 2 and closes the form, so ShowModal
// returns 2, which the script hands on as its result.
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

// Clicks the middle of a shown control with xdotool, from a thread, while the caller's loop runs.
void ClickLater(TWinControl* control, std::vector<std::thread>& threads) {
    GtkWidget* w = control->Handle();
    gint x = 0, y = 0;
    gdk_window_get_origin(gtk_widget_get_window(w), &x, &y);
    GtkAllocation a;
    gtk_widget_get_allocation(w, &a);
    // A widget without a window of its own is placed inside the GdkWindow whose origin was just
    // read, so its offset there is added: origin 60,60 and allocation 20,20 give 80,80.
    if (!gtk_widget_get_has_window(w)) {
        x += a.x;
        y += a.y;
    }
    std::string cmd = "xdotool mousemove --sync " + std::to_string(x + a.width / 2) + " " + std::to_string(y + a.height / 2) +
                      " click 1 2>&1";
    // The command is captured by value because the thread outlives this function.
    threads.emplace_back([cmd] { testkit::RunTool(cmd); });
}

TEST_F(WindowLibraries, AButtonsScriptOnClickRunsOnAClick) {
    TatPascalScripter s;
    std::vector<std::string> lines;
    std::vector<std::thread> threads;
    s.OnWriteLn = [&](const std::string& line) { lines.push_back(line); };
    s.BindMethod("ClickOn", 1, false, [&](TatVirtualMachine& vm) {
        ClickLater(static_cast<TWinControl*>(ValueAsObject(vm.ArgValue(0), TWinControl::StaticClass())), threads);
    });
    s.SetSourceCode(R"(
uses Controls, Forms, StdCtrls, ExtCtrls;
var Form: TForm; Button: TButton; Timer: TTimer;

procedure Clicked(Sender: TObject);
begin
  WriteLn('clicked ', Button.Caption);
  Form.ModalResult := mrOk;
end;

procedure Ready(Sender: TObject);
begin
  Timer.Enabled := False;
  ClickOn(Button);
end;

begin
  Form := TForm.Create(nil);
  Form.SetBounds(60, 60, 240, 140);
  Button := TButton.Create(Form);
  Button.Parent := Form;
  Button.SetBounds(20, 20, 120, 40);
  Button.Caption := 'Press';
  Button.OnClick := Clicked;
  Timer := TTimer.Create(Form);
  Timer.Interval := 300;
  Timer.OnTimer := Ready;
  Result := Form.ShowModal;
  Form.Free;
end.)");
    EXPECT_EQ(s.Execute().AsInteger(), 1) << "mrOk from the handler";
    // A std::thread that is still joinable when destroyed ends the process, so the threads are
    // joined before the vector goes.
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(lines, (std::vector<std::string>{"clicked Press"}));
}

TEST_F(WindowLibraries, ControlCallsFromAnotherThreadFail) {
    std::string error;
    std::thread worker([&] {
        TatPascalScripter s;
        s.SetSourceCode("uses Forms; var f: TForm; begin f := TForm.Create(nil); end.");
        try {
            // Caught inside the thread, since an exception that leaves a thread's function ends
            // the process. The text is compared after the join, when the worker no longer writes
            // it.
            s.Execute();
        } catch (const EatScripterRuntime& e) {
            error = e.ErrorText();
        }
    });
    worker.join();
    EXPECT_EQ(error, kMainThreadError);
}

// Item.Click runs twice but Note is heard once: the first click meets a single script handler
// although Clicked was assigned twice, and the second click meets none.
TEST_F(WindowLibraries, ScriptHandlersRunAfterTheProgramsOwn) {
    TatPascalScripter s;
    std::vector<std::string> calls;
    s.BindMethod("Note", 1, false, [&](TatVirtualMachine& vm) { calls.push_back(vm.ArgValue(0).AsString()); });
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
