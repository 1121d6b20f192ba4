// The uXOMNotifier library: a receiver a script makes hears the public notifier's broadcasts with their
// element payloads, answers a C++ request in the request's element and claims it, and the program's handler
// keeps running before the script's.
#include <gtest/gtest.h>

#include "framework/element_tree.h"
#include "framework/notifier_public.h"
#include "framework/notifier_receiver.h"
#include "platform/script/library.h"
#include "script_lines.h"
#include "platform/script/scripter.h"

namespace zf {
namespace {

using libtest::RunScriptLines;
using libtest::ScriptLinesError;

const char* const kListener = R"(
uses SysUtils, Variants, ucvElements, uXOMNotifier;
var R: TxomNotifyReceiver;
procedure Heard(Sender: TObject; ACommand: string; AData: TcvElement);
begin
  if ACommand = 'text' then WriteLn('text ' + AData.Prop['Text'])
  else if ACommand = 'quick' then
    WriteLn('quick ' + IntToStr(AData.Count) + ' ' + VarToStr(AData.Prop['A']) + ' ' + VarToStr(AData.Prop['B']))
  else WriteLn(ACommand);
end;
procedure Asked(Sender: TObject; ACommand: string; AData: TcvElement; var Handled: Boolean);
begin
  if ACommand = 'quick ask' then AData.Prop['result'] := True
  else AData.Prop['result'] := 'yes ' + ACommand;
  Handled := True;
end;
begin
  R := TxomNotifyReceiver.Create(nil);
  R.OnNotification := Heard;
  R.OnRequest := Asked;
  PublicBroadcastText(nil, 'text', 'abc');
  PublicBroadcastQuick(nil, 'quick', nil, nil, 'A=1,B=2');
end.)";

TEST(UXOMNotifierLibrary, ScriptReceiverHearsBroadcastsAndAnswersInTheElement) {
    InitXomNotifierGlobals();
    TatPascalScripter s;
    std::vector<std::string> lines = RunScriptLines(s, kListener);
    std::vector<std::string> expected{"text abc", "quick 2 1 2"};
    EXPECT_EQ(lines, expected);

    // A C++ sender reads the answer the script's handler left in the element, and the handler claimed the
    // request through its var parameter, so the quick request reads its answer.
    Owned<TcvElement> question(Create<TcvElement>());
    EXPECT_TRUE(PublicBroadcastRequest(nullptr, "ask", question.get()));
    EXPECT_EQ(VarToStr(question->GetProp("result")), "yes ask");
    bool answer = false;
    EXPECT_TRUE(PublicBroadcastRequestQuick(nullptr, "quick ask", answer));
    EXPECT_TRUE(answer);
}

// The program's handler of a receiver keeps running, before the script's routine.
TEST(UXOMNotifierLibrary, ProgramHandlerRunsBeforeTheScriptRoutine) {
    InitXomNotifierGlobals();
    Owned<TxomNotifyReceiver> receiver(Create<TxomNotifyReceiver>(nullptr));
    std::vector<std::string> order;
    receiver->SetOnNotification([&](TObject*, const std::string& command, TcvElement*) { order.push_back("program " + command); });
    TatPascalScripter s;
    s.AddObject("Receiver", receiver.get(),
                const_cast<TatClass*>(LoadScripterLibrary("uXOMNotifier")->FindClass("txomnotifyreceiver")));
    s.OnWriteLn = [&](const std::string& line) { order.push_back(line); };
    s.SetSourceCode("uses ucvElements, uXOMNotifier; "
                    "procedure Heard(Sender: TObject; ACommand: string; AData: TcvElement); begin WriteLn('script ' + ACommand); end; "
                    "begin Receiver.OnNotification := Heard; end.");
    s.Execute();
    PublicBroadcastText(nullptr, "first", "x");
    s.SetSourceCode("uses uXOMNotifier; begin Receiver.OnNotification := nil; end.");
    s.Execute();
    PublicBroadcastText(nullptr, "second", "x");
    std::vector<std::string> expected{"program first", "script first", "program second"};
    EXPECT_EQ(order, expected);
}

TEST(UXOMNotifierLibrary, RequestQuickWritesItsAnswerBackIntoAVariable) {
    InitXomNotifierGlobals();
    auto lines = RunScriptLines(R"(
uses SysUtils, uXOMNotifier;
var Answer: Boolean;
begin
  Answer := True;
  WriteLn(BoolToStr(PublicBroadcastRequestQuick(nil, 'nobody', Answer), True) + ' ' + BoolToStr(Answer, True));
end.)");
    EXPECT_EQ(lines, std::vector<std::string>{"False False"});
    EXPECT_EQ(ScriptLinesError("uses uXOMNotifier; begin PublicBroadcastRequestQuick(nil, 'nobody', True); end."),
              "Method expects argument 2 as variable reference");
    EXPECT_EQ(ScriptLinesError("uses uXOMNotifier; begin PublicNotifier.Unlock; end."), "Lock released that the script did not take");
}

} // namespace
} // namespace zf
