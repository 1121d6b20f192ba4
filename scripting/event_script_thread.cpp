#include "scripting/event_script_thread.h"

#include <atomic>
#include <chrono>
#include <thread>

#include "framework/element_tree.h"
#include "platform/script/interpreter.h"
#include "rtl/main_queue.h"
#include "scripting/event_script_model.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TEventScriptThread)

namespace {

std::atomic<int> gThreads = 0;
// While the unit ends, a thread that has not started its script yet (one waiting to run it on the main
// thread, say) runs nothing.
std::atomic<bool> gEnding = false;

} // namespace

int EventScriptThreadCount() { return gThreads.load(); }

namespace {

// One turn of waiting for scripts to stop: asked again, since a run that began after the last request
// stops too, while their calls to the main thread are served.
void StopTurn() {
    script::TInterpreter::StopAllRuns();
    if (IsMainThread())
        CheckSynchronize(20);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

} // namespace

void StopEventScriptThreads() {
    gEnding = true;
    while (gThreads.load() > 0) StopTurn();
    gEnding = false;
}

void StopOtherScriptRuns(int patienceMs) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(patienceMs);
    while (script::TInterpreter::RunsElsewhere() > 0 && std::chrono::steady_clock::now() < until) StopTurn();
}

TEventScriptThread::TEventScriptThread(TEventScriptObject* script, int64_t handler, TcvElement* variables,
                                       TcvElement* constants, TCustomScriptObjects* objects,
                                       TCustomScriptMethods* methods)
    : TxomThread(true), FScript(Create<TEventScriptObject>()), FHandler(handler) {
    ++gThreads;
    SetFreeOnTerminate(!script->WaitForFinish());
    FScript->Assign(script);
    FScript->TakeRunData(objects, methods, variables, constants);
}

TEventScriptThread::~TEventScriptThread() {
    FScript->Free();
    --gThreads;
}

void TEventScriptThread::DoExecute() {
    FRunThread = std::this_thread::get_id();
    InitCOM();
    try {
        if (FScript->Synchronized())
            Synchronize([this] { SyncRun(); });
        else
            Run();
    } catch (...) {
        DoneCOM();
        throw;
    }
    DoneCOM();
}

void TEventScriptThread::TerminatedSet() {
    TxomThread::TerminatedSet();
    if (FScript->Synchronized()) return; // its script runs on the main thread, with the main thread's Cancel
    const std::thread::id t = FRunThread.load();
    if (t != std::thread::id()) script::TInterpreter::StopRunsOn(t);
}

void TEventScriptThread::SyncRun() { Run(); }

void TEventScriptThread::Run() {
    if (gEnding.load() || IsTerminated()) return;
    Send(EventScriptStarted);
    try {
        FScript->StartEventScript();
    } catch (const std::exception& e) {
        Send(EventScriptFailed, e.what());
    } catch (...) {
        Send(EventScriptFailed, "Unknown error");
    }
    Send(EventScriptEnded);
}

void TEventScriptThread::Send(int message, const std::string& errorText) {
    if (!FHandler) return;
    const int64_t handler = FHandler;
    const std::string guid = FScript->GUID();
    auto deliver = [handler, message, guid, errorText] {
        // A model freed meanwhile leaves a stale handle: nobody is told.
        TObject* target = nullptr;
        try {
            target = ObjectFromHandle(handler);
        } catch (const Exception&) {
            return;
        }
        auto* h = dynamic_cast<TEventNotifyHandler*>(target);
        if (!h) return;
        try {
            h->Deliver(message, guid, errorText);
        } catch (...) {
            // The owner's handler failing does not end the run.
        }
    };
    if (IsMainThread())
        deliver();
    else
        Synchronize(deliver);
}

} // namespace zf
