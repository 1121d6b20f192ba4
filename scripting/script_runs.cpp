#include "scripting/script_runs.h"

#include "framework/log.h"
#include "framework/progress.h"
#include "platform/lcl/application.h"
#include "platform/script/interpreter.h"

namespace zf {

namespace {

std::string ScriptTitle(const script::TInterpreter& run) {
    const std::string name = run.Name();
    return name.empty() ? "a script" : name;
}

// The progress of the main thread's long run; made at its first tick, gone when the run that made it ends.
struct TLongRun {
    const script::TInterpreter* Owner = nullptr;
    TxomProgress* Progress = nullptr;
};
TLongRun gLongRun;

void LongRunTick(script::TInterpreter& run) {
    if (!gLongRun.Owner) {
        gLongRun.Owner = &run;
        gLongRun.Progress = Create<TxomProgress>();
        gLongRun.Progress->SetCaption("Running " + ScriptTitle(run));
        gLongRun.Progress->SetProgressText("Cancel stops the script");
        gLongRun.Progress->SetCanCancel(true);
        gLongRun.Progress->SetPos(0); // asks for the item
    }
    // The windows paint and answer meanwhile; the Cancel of the item arrives here too.
    if (Application) Application->ProcessMessages();
    if (gLongRun.Progress->Cancel() || (Application && Application->Terminated())) run.RequestStop();
}

void LongRunEnded(script::TInterpreter& run) {
    if (gLongRun.Owner != &run) return;
    TxomProgress* progress = gLongRun.Progress;
    gLongRun = {};
    progress->Hide();
    progress->Free();
}

void LockLeft(script::TInterpreter& run, const std::string& lock) {
    PublicLog()->LogText("Script lock left", "Script " + ScriptTitle(run) + " ended holding " + lock + "; it was left");
}

} // namespace

void InstallScriptRunHooks() {
    script::TRunHooks hooks;
    hooks.LongRunTick = LongRunTick;
    hooks.LongRunEnded = LongRunEnded;
    hooks.LockLeft = LockLeft;
    script::TInterpreter::SetRunHooks(std::move(hooks));
}

void RemoveScriptRunHooks() {
    script::TInterpreter::SetRunHooks({});
}

} // namespace zf
