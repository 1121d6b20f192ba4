// The xomThreadService library: a data object a script queues on a thread service is handled on a worker
// thread, and the handler's result comes back to the script's event routine.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "framework/element_tree.h"
#include "framework/service_worker.h"
#include "framework/thread_data_object.h"
#include "framework/thread_service.h"
#include "script_lines.h"
#include "platform/script/library.h"
#include "rtl/main_queue.h"
#include "rtl/thread.h"
#include "scripting/libraries/program_libraries.h"

namespace zf {

// Answers the element's "text" with "result", on the worker's thread.
class TEchoHandler : public TxomThreadItemHandler {
    ZF_CLASS(TEchoHandler, TxomThreadItemHandler)
public:
    void Execute(TxomThreadDataObject* element) override {
        TcvElement* data = element->DataElement();
        bool worker = GetCurrentThreadID() != MainThreadID;
        data->SetProp("result", "echo " + VarToStr(data->GetProp("text")) + (worker ? " on a worker" : " on the main thread"));
    }
    static inline TThreadID MainThreadID = 0;
};
ZF_IMPLEMENT_CLASS(TEchoHandler)

// A service whose elements its echo handler works on.
class TEchoService : public TxomThreadService {
    ZF_CLASS(TEchoService, TxomThreadService)
public:
    using TxomThreadService::TxomThreadService;
    bool StartElement(TxomThreadDataObject* element, int position) override {
        element->SetHandlerClass(TEchoHandler::StaticClass());
        return TxomThreadService::StartElement(element, position);
    }
};
ZF_IMPLEMENT_CLASS(TEchoService)

namespace {

using libtest::ScriptLinesError;

TEST(XomThreadServiceLibrary, QueuedElementIsHandledOnAWorkerAndItsResultComesBack) {
    TEchoHandler::MainThreadID = GetCurrentThreadID();
    RegisterProgramLibraries();
    Owned<TEchoService> service(Create<TEchoService>(nullptr));
    service->SetMaxThreads(1);
    // The script pauses the service to hold the element until it has run; a service pauses only when it may.
    service->SetCanPause(true);
    std::mutex guard;
    std::condition_variable heard;
    std::vector<std::string> lines;
    {
        TatPascalScripter s;
        s.AddObject("Svc", service.get(),
                    const_cast<TatClass*>(LoadScripterLibrary("xomThreadService")->FindClass("txomthreadservice")));
        s.OnWriteLn = [&](const std::string& line) {
            std::lock_guard lock(guard);
            lines.push_back(line);
            heard.notify_all();
        };
        s.SetSourceCode(R"(
uses SysUtils, Variants, XOM, ucvElements, xomThreadService;
var D: TxomThreadDataObject; E: TcvElement;
procedure Done(Sender: TObject; AData: TxomThreadDataObject);
begin
  WriteLn('handled ' + AData.Data.Prop['result']);
end;
begin
  // Held until the script has run: the event routine then runs on the worker while no other code does.
  Svc.Pause;
  Svc.OnElementHandled := Done;
  D := TxomThreadDataObject.Create(nil);
  E := TcvElement.Create(nil);
  E.Prop['text'] := 'hello';
  D.Data := E;
  Svc.StartElement(D);
  WriteLn('queued ' + IntToStr(Svc.QueueSize) + ' ' + VarToStr(D.DosIndex) + '|' + BoolToStr(Svc.FindDataObject('none') = nil, True));
end.)");
        s.Execute();
        service->Resume();
        // The routine runs on the main thread, in its queue.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            CheckSynchronize(5);
            std::lock_guard lock(guard);
            if (lines.size() >= 2) break;
        }
        while (service->IsRunning()) CheckSynchronize(5);
    }
    std::vector<std::string> expected{"queued 1 |True", "handled echo hello on a worker"};
    EXPECT_EQ(lines, expected);
}

// Workers raise the event of the elements the script queued while the scripter goes: its routine runs on
// the scripter's own thread, one call at a time, and once the scripter is gone nothing of it runs.
TEST(XomThreadServiceLibrary, EventsOfWorkersRunInTheScriptersThreadAndNotAfterItWent) {
    RegisterProgramLibraries();
    Owned<TEchoService> service(Create<TEchoService>(nullptr));
    service->SetMaxThreads(2);
    std::atomic<int> ran{0}, elsewhere{0};
    for (int round = 0; round < 40; ++round) {
        {
            TatPascalScripter s;
            s.AddObject("Svc", service.get(),
                        const_cast<TatClass*>(LoadScripterLibrary("xomThreadService")->FindClass("txomthreadservice")));
            s.OnWriteLn = [&](const std::string&) {
                ++ran;
                if (!IsMainThread()) ++elsewhere;
            };
            s.SetSourceCode(R"(
uses SysUtils, XOM, ucvElements, xomThreadService;
var I: Integer; D: TxomThreadDataObject; E: TcvElement;
procedure Done(Sender: TObject; AData: TxomThreadDataObject);
var J: Integer; T: string;
begin
  for J := 1 to 200 do T := T + IntToStr(J);
  WriteLn(AData.Data.Prop['result'] + IntToStr(Length(T)));
end;
begin
  Svc.OnElementHandled := Done;
  for I := 1 to 4 do begin
    D := TxomThreadDataObject.Create(nil);
    E := TcvElement.Create(nil);
    E.Prop['text'] := IntToStr(I);
    D.Data := E;
    Svc.StartElement(D);
  end;
end.)");
            s.Execute();
            // Some rounds let a few events in before the scripter goes, the last one all of them.
            if (round == 39)
                while (ran.load() < 4) CheckSynchronize(5);
            for (int i = 0; i < round % 3; ++i) CheckSynchronize(1);
        }
        while (service->IsRunning()) CheckSynchronize(5);
    }
    EXPECT_GE(ran.load(), 4);
    EXPECT_EQ(elsewhere.load(), 0) << "a routine ran on a worker";
}

// A script's error routine decides through its var parameter whether the queue goes on.
TEST(XomThreadServiceLibrary, AnErrorRoutineSetsTheCancelFlagItIsGiven) {
    RegisterProgramLibraries();
    Owned<TEchoService> service(Create<TEchoService>(nullptr));
    Owned<TxomThreadDataObject> element(Create<TxomThreadDataObject>(nullptr));
    TatPascalScripter s;
    s.AddObject("Svc", service.get(),
                const_cast<TatClass*>(LoadScripterLibrary("xomThreadService")->FindClass("txomthreadservice")));
    s.SetSourceCode(R"(
uses xomThreadService;
procedure Failed(Sender: TObject; AText: string; var ACancel: Boolean);
begin
  ACancel := AText = 'fatal';
end;
begin
  Svc.OnElementError := Failed;
end.)");
    s.Execute();
    EXPECT_FALSE(service->DoError(element.get(), "passing"));
    EXPECT_TRUE(service->DoError(element.get(), "fatal"));
}

TEST(XomThreadServiceLibrary, ConstantsAndThePublicPoolCannotBeReplaced) {
    EXPECT_EQ(ScriptLinesError("uses SysUtils, xomThreadService; begin if (sehPublicLoggingAndContinue <> 7) or (tihcGlobal <> 2) "
                          "then raise Exception.Create('wrong'); end."),
              "no error");
    std::string error = ScriptLinesError("uses xomThreadService; begin PublicThreadService := nil; end.");
    EXPECT_NE(error, "no error");
}

} // namespace
} // namespace zf
