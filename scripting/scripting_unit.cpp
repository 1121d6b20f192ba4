#include "scripting/scripting_unit.h"

#include <optional>

#include "framework/script_objects/custom_scripting.h"
#include "macros/ui/rename_frame.h"
#include "rtl/exceptions.h"
#include "rtl/file_stream.h"
#include "scripting/builtin_routines.h"
#include "scripting/cv_scripter.h"
#include "platform/script/interpreter.h"
#include "scripting/event_script_model.h"
#include "scripting/event_script_thread.h"
#include "scripting/libraries/program_libraries.h"
#include "scripting/script_check.h"
#include "scripting/script_runs.h"
#include "scripting/xom_scripter.h"

namespace zf {

namespace {

// A script step may run a script file that runs another (or itself): the chain stops before the stack does.
constexpr int kMaxScriptStepDepth = 8;
thread_local int tScriptStepDepth = 0;

} // namespace

void InitScriptingUnit() {
    RegisterClass(TxomScripter::StaticClass());
    RegisterBuiltInLibrary();
    RegisterProgramLibraries();
    InitEventScripts();
    InstallScriptRunHooks();
    RenameScriptCheck = CheckScriptCompiles;
    // Script steps of edits and batches run in the program's full scripter.
    ScriptFileRunner = [](const std::string& fileName, TCustomScriptObjects* objects, TCustomScriptMethods* methods,
                          const std::function<bool()>& cancelled) {
        // A step whose file is gone fails as such instead of running nothing.
        { TFileStream probe(fileName, fmOpenRead | fmShareDenyNone); }
        if (tScriptStepDepth >= kMaxScriptStepDepth)
            throw Exception("Script files run one inside another too deep: " + fileName + " was not run");
        ++tScriptStepDepth;
        struct TLeave {
            ~TLeave() { --tScriptStepDepth; }
        } leave;
        std::optional<script::TStopScope> stop;
        if (cancelled) stop.emplace(cancelled);
        Variant result;
        RunScriptFileWith(fileName, TcvScripter::StaticClass(), objects, result, nullptr, nullptr, methods);
    };
}

void DoneScriptingUnit() {
    // Scripts still running anywhere end now, before what they use goes.
    script::TInterpreter::StopAllRuns();
    StopEventScriptThreads();
    StopOtherScriptRuns(10000);
    ScriptFileRunner = nullptr;
    RenameScriptCheck = nullptr;
    DoneEventScripts();
    FreeScriptOwnerForm();
    RemoveScriptRunHooks();
}

} // namespace zf
