// The program's full scripter (every library of the default set, the image libraries, the objects it binds)
// compiling any text: it compiles or raises EScriptCompileError, nothing else. The name lookups, argument
// counts and types of every binding are reached; fuzz/dictionaries/script_program.dict lists the names.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/script/script_errors.h"
#include "rtl/object.h"
#include "scripting/cv_scripter.h"
#include "scripting/scripting_unit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static zf::TcvScripter* scripter = [] {
        zf::InitScriptingUnit();
        return zf::Create<zf::TcvScripter>(nullptr);
    }();
    scripter->SetSourceCode(std::string(reinterpret_cast<const char*>(data), size));
    try {
        scripter->Compile();
    } catch (const zf::EScriptCompileError&) {
    }
    return 0;
}
