/*
 * Runs a script in a fresh scripter with the run-time libraries in scope and returns its Result
 * or, if it throws, the error as text. Errors surface through RunLibraryScript, which catches
 * nothing itself.
 */
#include "library_script.h"

#include "platform/script/script_errors.h"
#include "rtl/exceptions.h"
#include "scripting/libraries/program_libraries.h"

namespace zf::testing {

void AddRuntimeScope(TatPascalScripter& s) {
    RegisterProgramLibraries();
    for (const char* name : {"System", "SysUtils", "Classes", "StrUtils", "DateUtils", "Variants", "Math"}) s.AddLibrary(name);
}

Variant RunLibraryScript(const std::string& source) {
    TatPascalScripter s;
    AddRuntimeScope(s);
    s.SetSourceCode(source);
    return s.Execute();
}

std::string LibraryScriptError(const std::string& source) {
    try {
        // The Result is dropped here, so a test that needs both value and error must run twice.
        RunLibraryScript(source);
    } catch (const EatScripterRuntime& e) {
        return e.ErrorText();
    } catch (const Exception& e) {
        return std::string(e.ClassName()) + ": " + e.Message();
    }
    return "no error";
}

std::string Item(const Variant& result, int i) {
    return VarToStr(result.GetElement({i}));
}

} // namespace zf::testing
