// The xomLogging and xomProgress libraries: memory and file logs a script writes, and the progress
// requests a script sends through the program's progress controller.
#include <gtest/gtest.h>

#include "framework/element_tree.h"
#include "framework/notifier_receiver.h"
#include "framework/progress.h"
#include "script_lines.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

using libtest::RunScript;

TEST(XomLoggingLibrary, MemoryFileAndDisabledLogs) {
    testkit::TempDir dir;
    // Two files, so that text logged straight to a file and text dumped from memory are checked
    // apart.
    std::string file = dir.File("script.log"), dump = dir.File("dump.log");
    auto lines = RunScript(R"(
uses SysUtils, XOM, xomLogging;
var L: TxomLogItems; E: TxomLogItem;
begin
  L := TxomLogItems.Create(TxomLogItem, 'Script log');
  WriteLn(BoolToStr(L.HasContent, True) + ' ' + IntToStr(L.LogType) + ' ' + IntToStr(ltFile));
  E := L.LogText('Caption', 'first line', -3);
  WriteLn(E.LogCaption + ' ' + E.LogText + ' ' + IntToStr(E.LogLevel) + ' ' + BoolToStr(L.HasContent, True));
  L.DumpToFile(')" + dump + R"(');
  L.Enabled := False;
  WriteLn(BoolToStr(L.LogText('c', 'not logged', 1) = nil, True) + ' ' + IntToStr(L.Count));
  L.Enabled := True;
  L.LogType := ltFile;
  L.FileName := ')" + file + R"(';
  WriteLn(BoolToStr(L.LogText('File', 'to the file', 2) = nil, True) + ' ' + IntToStr(L.Count));
  L.Free;
end.)");
    // A new log is empty and of type 0, while ltFile is 1. The level -3 is stored as 0. Disabled,
    // LogText returns nil and the count stays 1; as a file log it returns nil too, because the
    // text goes to the file and adds no item.
    std::vector<std::string> expected{"False 0 1", "Caption first line 0 True", "True 1", "True 1"};
    EXPECT_EQ(lines, expected);
    EXPECT_NE(testkit::ReadFileBytes(file).find("to the file"), std::string::npos);
    // The dump was taken while the log held its one memory entry, so that entry's text must be in
    // it.
    EXPECT_NE(testkit::ReadFileBytes(dump).find("first line"), std::string::npos);
}

TEST(XomProgressLibrary, ItemsAScriptAsksForCloseByThemselvesAndAreAnimated) {
    TxomProgressController* controller = ProgressController();
    // The receiver listens on the same global controller the script reaches as ProgressController,
    // so requests from the script arrive here in C++.
    Owned<TxomNotifyReceiver> receiver(Create<TxomNotifyReceiver>(nullptr, controller));
    std::vector<std::string> heard;
    // Other commands are passed over; only requests for a progress item are noted, as text,
    // AutoClose, Animated and CanClose.
    receiver->SetOnRequest([&](TObject*, const std::string& command, TcvElement* data, bool&) {
        if (command == "requestProgressItem")
            heard.push_back(VarToStr(data->GetProp("Text")) + " " + VarToStr(data->GetProp("AutoClose")) + " " +
                            VarToStr(data->GetProp("Animated")) + " " + VarToStr(data->GetProp("CanClose")));
    });
    auto lines = RunScript(R"(
uses SysUtils, xomProgress;
var P: TxomProgress;
begin
  ProgressController.CreateProgressItem('script.1', 'Copying', 'file 1', True, False, False);
  P := TxomProgress.Create(nil);
  P.Show;
  P.ProgressBar := False;
  WriteLn(BoolToStr(P.ProgressBar, True) + ' ' + IntToStr(P.Max));
  P.Free;
end.)");
    // Setting ProgressBar to False has no effect: it still reads True, and Max is 100.
    EXPECT_EQ(lines, std::vector<std::string>{"True 100"});
    // AutoClose and Animated arrive as True although the script passes True, False, False. One
    // entry also means that showing the TxomProgress object sent no item request of its own.
    EXPECT_EQ(heard, std::vector<std::string>{"Copying True True False"});
}

} // namespace
} // namespace zf
