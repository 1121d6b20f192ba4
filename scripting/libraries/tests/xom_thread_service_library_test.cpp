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
#include "platform/script/script_errors.h"
#include "rtl/main_queue.h"
#include "rtl/thread.h"
#include "scripting/cv_scripter.h"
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

// Reports its element as failed while it works.
class TFailingHandler : public TxomThreadItemHandler {
    ZF_CLASS(TFailingHandler, TxomThreadItemHandler)
public:
    void Execute(TxomThreadDataObject*) override { Error("disk full"); }
};
ZF_IMPLEMENT_CLASS(TFailingHandler)

// Holds its worker until Open: the slot running it stays live while a script looks at it.
class TGateHandler : public TxomThreadItemHandler {
    ZF_CLASS(TGateHandler, TxomThreadItemHandler)
public:
    void Execute(TxomThreadDataObject*) override {
        std::unique_lock lock(Guard);
        Changed.wait_for(lock, std::chrono::seconds(20), [] { return IsOpen; });
    }
    static void Set(bool open) {
        std::lock_guard lock(Guard);
        IsOpen = open;
        Changed.notify_all();
    }
    static inline std::mutex Guard;
    static inline std::condition_variable Changed;
    static inline bool IsOpen = false;
};
ZF_IMPLEMENT_CLASS(TGateHandler)

namespace {

using libtest::ScriptLinesError;

// A service with one worker held by the gate on its first element, and two echo elements waiting in its
// queue ("two" and "three"); the program's full scripter sees it as Svc, its live slot as Live and that
// slot's thread as Worker.
class ThreadItemScripts : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterProgramLibraries();
        TEchoHandler::MainThreadID = GetCurrentThreadID();
        TGateHandler::Set(false);
        FService = Create<TxomThreadService>(nullptr);
        FService->QueueElement(nullptr, TGateHandler::StaticClass(), "work");
        Refill();
        FScripter = MakeOwned<TcvScripter>();
        FScripter->BindGlobalObject("Svc", FService);
        FScripter->BindGlobalObject("Live", FService->ThreadItems(0));
        FScripter->BindGlobalObject("Worker", FService->ThreadItems(0)->Thread());
        FScripter->OnWriteLn = [this](const std::string& line) { FLines.push_back(line); };
    }
    void TearDown() override {
        FScripter.reset();
        FreeService();
    }
    void FreeService() {
        if (!FService) return;
        TGateHandler::Set(true);
        while (FService->IsRunning()) CheckSynchronize(5);
        FreeAndNil(FService);
    }
    // Two echo elements waiting again behind the worker's.
    void Refill() {
        for (const char* text : {"two", "three"}) {
            if (FService->FindNamedDataObject(text)) continue;
            auto* data = Create<TcvElement>(nullptr);
            data->SetProp("text", text);
            FService->QueueElement(data, TEchoHandler::StaticClass(), "work")->SetName(text);
        }
    }
    // The lines the script wrote, then the error that ended it, if any.
    std::vector<std::string> Run(const std::string& declarations, const std::string& body) {
        FLines.clear();
        FScripter->SetSourceCode("uses SysUtils, XOM, ucvElements, xomThreadService;\n" + declarations + "\nbegin\n" + body +
                                 "\nend.");
        try {
            FScripter->Execute();
        } catch (const EatScripterRuntime& e) {
            FLines.push_back("error: " + e.ErrorText());
        } catch (const Exception& e) {
            FLines.push_back("error: " + e.Message());
        }
        return FLines;
    }
    // Run, with a slot S of the script's for the service and routines on its handled and error events.
    std::vector<std::string> RunReporting(const std::string& body) {
        return Run(R"(var S: TxomThreadItem; N: TxomThreadDataObject;
procedure Done(Sender: TObject; AData: TxomThreadDataObject);
begin
  WriteLn('handled ' + AData.Data.Prop['result']);
end;
procedure Failed(Sender: TObject; AText: string; var ACancel: Boolean);
begin
  WriteLn('failed ' + AText);
end;)",
                   "Svc.OnElementHandled := Done; Svc.OnElementError := Failed;\nS := TxomThreadItem.CreateForService(nil, Svc);\n" +
                       body + "\nSvc.OnElementHandled := nil; Svc.OnElementError := nil;");
    }
    TxomThreadService* FService = nullptr;
    Owned<TcvScripter> FScripter;
    std::vector<std::string> FLines;
};

// Every member on a slot the script made for the service and on the service's own live slot: the script
// frees, sets up and finishes only what it made; the live slot's work stays its worker's.
TEST_F(ThreadItemScripts, MembersOnAScriptMadeSlotAndOnALiveSlot) {
    struct TCase {
        const char* Statement; // on I
        std::vector<std::string> Made, Live;
    };
    const std::string refusedFinish = "error: Finish of a service's worker slot belongs to its worker thread";
    const std::vector<TCase> cases = {
        {"WriteLn(I.IsRunning)", {"FALSE"}, {"TRUE"}},
        // The script's slot runs the echo element on the script's thread; the live one is busy.
        {"WriteLn(I.Execute(False)); WriteLn(I.IsRunning)", {"TRUE", "TRUE"}, {"FALSE", "TRUE"}},
        {"WriteLn(I.Finish = nil)", {"FALSE"}, {refusedFinish}},
        {"WriteLn(I.Error('broken') = nil)", {"FALSE"},
         {"error: Error of a service's worker slot belongs to its worker thread"}},
        {"I.Destroy; WriteLn('freed')", {"freed"}, {"error: Cannot free TxomThreadItem: the program owns it"}},
        {"I.AfterConstruction", {"error: AfterConstruction runs when the object is made"},
         {"error: AfterConstruction runs when the object is made"}},
        {"I.BeforeDestruction", {"error: BeforeDestruction runs when the object is freed"},
         {"error: BeforeDestruction runs when the object is freed"}},
        {"I.CreateForService(nil, Svc)", {"error: CreateForService is called on the class, not on an object"},
         {"error: CreateForService is called on the class, not on an object"}},
        {"I.Create(nil)", {"error: Create is called on the class, not on an object"},
         {"error: Create is called on the class, not on an object"}},
        {"I.UpdatePosition(50); I.ThreadPriority := 3; I.UseCoInitialize := False;\n"
         "WriteLn(I.ThreadPriority); WriteLn(I.UseCoInitialize)",
         {"3", "FALSE"}, {"3", "FALSE"}},
        // The TXOMObject parent: a live slot's list is its service's, which a script does not change.
        {"WriteLn(I.OMClass = nil)", {"TRUE"}, {"FALSE"}},
        {"C := I.OMClass; WriteLn(C.IsRunning); WriteLn(C.Items[0] = I); C.Items[0] := I", {"error: Object expected but nil found"},
         {"TRUE", "TRUE", "error: Cannot change TxomThreadItems: the program owns it"}},
        // What the object model's members change on an item or a list, they change only on the script's own.
        {"I.Assign(I); WriteLn('assigned')", {"assigned"}, {"error: Cannot change TxomThreadItem: the program owns it"}},
        {"if I.OMClass = nil then C := TxomThreadItems.Create(TxomThreadItem, 'mine') else C := I.OMClass;\n"
         "C.Add; WriteLn(C.Count); C.Clear; WriteLn(C.Count)",
         {"1", "0"}, {"error: Cannot change TxomThreadItems: the program owns it"}},
    };
    for (const TCase& c : cases) {
        Refill();
        EXPECT_EQ(Run("var I: TxomThreadItem; C: TxomThreadItems;", std::string("I := TxomThreadItem.CreateForService(nil, Svc);\n") + c.Statement),
                  c.Made)
            << "made: " << c.Statement;
        Refill();
        EXPECT_EQ(Run("var I: TxomThreadItem; C: TxomThreadItems;", std::string("I := Live;\n") + c.Statement), c.Live)
            << "live: " << c.Statement;
        EXPECT_EQ(FService->ThreadItems(0)->Thread()->Element()->HandlerClass(), TGateHandler::StaticClass())
            << "the worker keeps its element: " << c.Statement;
    }
}

// A script's slot works through the service's queue on the script's thread, element by element, reporting
// each as handled or failed through the service's events.
TEST_F(ThreadItemScripts, AScriptMadeSlotWorksTheQueueOnTheScriptsThread) {
    EXPECT_EQ(RunReporting(R"(WriteLn(S.Execute(False));
  WriteLn(S.Execute(False));
  WriteLn(Svc.QueueSize);
  N := S.Finish;
  WriteLn(N.Name);
  WriteLn(S.Execute(False));
  WriteLn(S.Error('broken') = nil);
  WriteLn(S.IsRunning);
  WriteLn(S.Execute(False));
  WriteLn(S.Finish = nil);
  S.Free;)"),
              (std::vector<std::string>{"TRUE", "FALSE", "3", "handled echo two on the main thread", "three", "TRUE",
                                        "failed broken", "TRUE", "FALSE", "FALSE", "TRUE"}));
    // The routine leaves ACancel as it came (True): the failure cancelled the queue, the worker's element too.
    EXPECT_EQ(FService->QueueSize(), 0);
    EXPECT_TRUE(FService->ThreadItems(0)->Thread()->Element()->Cancelled());
}

// A handler that reports its element while a script's slot works on it leaves the slot idle: the element
// went to the error policy and is not finished as well.
TEST_F(ThreadItemScripts, AHandlersReportOnAScriptMadeSlotGoesToTheErrorPolicy) {
    FService->QueueElement(nullptr, TFailingHandler::StaticClass(), "other");
    EXPECT_EQ(RunReporting(R"(WriteLn(S.Execute(False));
  WriteLn(S.IsRunning);
  WriteLn(S.Execute(False));
  N := S.Finish;
  WriteLn(N.Name);)"),
              (std::vector<std::string>{"failed disk full", "TRUE", "FALSE", "TRUE",
                                        "handled echo two on the main thread", "three"}));
}

// A slot the script leaves with an element in hand gives it back to nobody: it is freed with the slot, off
// its queue's running list, whether the script or the service goes first.
TEST_F(ThreadItemScripts, ASlotLeftHoldingAnElementFreesItWithItself) {
    EXPECT_EQ(Run("var S: TxomThreadItem;", "S := TxomThreadItem.CreateForService(nil, Svc); WriteLn(S.Execute(False));"),
              (std::vector<std::string>{"TRUE"}));
    FScripter.reset();
    EXPECT_EQ(FService->QueueSize(), 2) << "the worker's element and \"three\"";
    EXPECT_NE(FService->FindNamedDataObject("three"), nullptr);
    // The service goes while a list of the script's holds a slot working for it with an element in hand.
    FScripter = MakeOwned<TcvScripter>();
    FScripter->BindGlobalObject("Svc", FService);
    FScripter->OnWriteLn = [this](const std::string& line) { FLines.push_back(line); };
    EXPECT_EQ(Run("var L: TxomThreadItems; S: TxomThreadItem;",
                  "L := TxomThreadItems.Create(TxomThreadItem, 'mine'); S := TxomThreadItem.CreateForService(L, Svc);\n"
                  "WriteLn(S.Execute(False)); WriteLn(S.IsRunning); WriteLn(L.Items[0] = S)"),
              (std::vector<std::string>{"TRUE", "TRUE", "TRUE"}));
    FreeService();
}

// DataOwned takes what the script made and hands over, and goes with the element.
TEST_F(ThreadItemScripts, DataOwnedIsTakenFromTheScriptAndFreedWithTheElement) {
    struct TCase {
        const char* Body;
        std::vector<std::string> Lines;
    };
    const std::vector<TCase> cases = {
        {"D := TxomThreadDataObject.Create(nil); E := TcvElement.Create(nil); D.DataOwned := E;\n"
         "WriteLn(D.DataOwned = E); D.Free; WriteLn('freed')",
         {"TRUE", "freed"}},
        // Replaced, the earlier one goes; what it owns at the script's end goes with it alone.
        {"D := TxomThreadDataObject.Create(nil); D.DataOwned := TcvElement.Create(nil); E := TcvElement.Create(nil);\n"
         "D.DataOwned := E; D.DataOwned := E; WriteLn(D.DataOwned = E); D.DataOwned := nil; WriteLn(D.DataOwned = nil);\n"
         "D.DataOwned := TcvElement.Create(nil); WriteLn('kept')",
         {"TRUE", "TRUE", "kept"}},
        {"D := TxomThreadDataObject.Create(nil); D.DataOwned := Svc", {"error: Cannot hand over TxomThreadService: the program owns it"}},
        {"D := TxomThreadDataObject.Create(nil); E := TcvElement.Create(nil); D.DataOwned := E; E.Free",
         {"error: Cannot free TcvElement: the program owns it"}},
        {"D := TxomThreadDataObject.Create(nil); D.DataOwned := D", {"error: A TxomThreadDataObject cannot own itself"}},
        {"Svc.FindNamedDataObject('two').DataOwned := TcvElement.Create(nil)",
         {"error: Cannot change DataOwned of TxomThreadDataObject: the program owns it"}},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Run("var D: TxomThreadDataObject; E: TcvElement;", c.Body), c.Lines) << c.Body;
}

TEST(XomThreadServiceLibrary, SlotsAndTheirListStandOnTheObjectModel) {
    RegisterProgramLibraries();
    const TatLibrary* lib = LoadScripterLibrary("xomThreadService");
    for (auto [cls, parent] : {std::pair{"txomthreaditem", "TXOMObject"}, {"txomthreaditems", "TXOMClass"},
                               {"txomthreaddataobject", "TXOMObject"}, {"txomthreaditemthread", "TxomThread"}})
        EXPECT_EQ(lib->FindClass(cls)->Ancestor()->Name(), parent) << cls;
}

// A worker's thread reads its element and slot; both stay its own.
TEST_F(ThreadItemScripts, AWorkersThreadShowsItsElementAndSlot) {
    EXPECT_EQ(Run("", "WriteLn(Worker.Item = Live); WriteLn(Worker.Data <> nil); Worker.Data := nil"),
              (std::vector<std::string>{"TRUE", "TRUE", "error: Cannot change Data of TxomThreadItemThread: its worker uses it"}));
    // The service's priority goes to its slots (published, with the other settings).
    EXPECT_EQ(Run("", "Svc.ThreadPriority := 2; WriteLn(Svc.ThreadPriority); WriteLn(Live.ThreadPriority)"),
              (std::vector<std::string>{"tpLower", "2"}));
    EXPECT_EQ(Run("", "Worker.Item := nil"),
              (std::vector<std::string>{"error: Cannot change Item of TxomThreadItemThread: its worker uses it"}));
}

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
