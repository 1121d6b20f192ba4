// The uXOMNotifier library: a receiver a script makes hears the public notifier's broadcasts with their
// element payloads, answers a C++ request in the request's element, and the program's handler keeps
// running before the script's.
#include <gtest/gtest.h>

#include "framework/element_tree.h"
#include "framework/notifier_public.h"
#include "framework/notifier_receiver.h"
#include "platform/script/library.h"
#include "script_lines.h"
#include "platform/script/scripter.h"

namespace zf {
namespace {

using libtest::RunScript;
using libtest::ScriptError;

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
procedure Asked(Sender: TObject; ACommand: string; AData: TcvElement; Handled: Boolean);
begin
  AData.Prop['result'] := 'yes ' + ACommand;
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
    std::vector<std::string> lines = RunScript(s, kListener);
    std::vector<std::string> expected{"text abc", "quick 2 1 2"};
    EXPECT_EQ(lines, expected);

    // A C++ sender reads the answer the script's handler left in the element; the handler cannot claim
    // the request through its Handled copy.
    Owned<TcvElement> question(Create<TcvElement>());
    EXPECT_FALSE(PublicBroadcastRequest(nullptr, "ask", question.get()));
    EXPECT_EQ(VarToStr(question->GetProp("result")), "yes ask");
    bool answer = true;
    EXPECT_FALSE(PublicBroadcastRequestQuick(nullptr, "quick ask", answer));
    EXPECT_FALSE(answer);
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
    auto lines = RunScript(R"(
uses SysUtils, uXOMNotifier;
var Answer: Boolean;
begin
  Answer := True;
  WriteLn(BoolToStr(PublicBroadcastRequestQuick(nil, 'nobody', Answer), True) + ' ' + BoolToStr(Answer, True));
end.)");
    EXPECT_EQ(lines, std::vector<std::string>{"False False"});
    EXPECT_EQ(ScriptError("uses uXOMNotifier; begin PublicBroadcastRequestQuick(nil, 'nobody', True); end."),
              "Method expects argument 2 as variable reference");
    EXPECT_EQ(ScriptError("uses uXOMNotifier; begin PublicNotifier.Unlock; end."), "Lock released that the script did not take");
}

} // namespace
} // namespace zf
