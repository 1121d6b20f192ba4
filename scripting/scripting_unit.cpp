#include "scripting/scripting_unit.h"

#include "macros/ui/rename_frame.h"
#include "scripting/builtin_routines.h"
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
}

void DoneScriptingUnit() {
    RenameScriptCheck = nullptr;
    DoneEventScripts();
    FreeScriptOwnerForm();
}

} // namespace zf
