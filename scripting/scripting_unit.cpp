#include "scripting/scripting_unit.h"

#include "framework/script_objects/custom_scripting.h"
#include "macros/ui/rename_frame.h"
#include "rtl/file_stream.h"
#include "scripting/builtin_routines.h"
#include "scripting/cv_scripter.h"
#include "scripting/event_script_model.h"
#include "scripting/libraries/program_libraries.h"
#include "scripting/script_check.h"
#include "scripting/xom_scripter.h"

namespace zf {

void InitScriptingUnit() {
    RegisterClass(TxomScripter::StaticClass());
    RegisterBuiltInLibrary();
    RegisterProgramLibraries();
    InitEventScripts();
    RenameScriptCheck = CheckScriptCompiles;
    // Script steps of edits and batches run in the program's full scripter.
    ScriptFileRunner = [](const std::string& fileName, TCustomScriptObjects* objects,
                          TCustomScriptMethods* methods) {
        // A step whose file is gone fails as such instead of running nothing.
        { TFileStream probe(fileName, fmOpenRead | fmShareDenyNone); }
        Variant result;
        RunScriptFileWith(fileName, TcvScripter::StaticClass(), objects, result, nullptr, nullptr, methods);
    };
}

void DoneScriptingUnit() {
    ScriptFileRunner = nullptr;
    RenameScriptCheck = nullptr;
    DoneEventScripts();
    FreeScriptOwnerForm();
}

} // namespace zf
