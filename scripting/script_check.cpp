/*
 * Only compiles, never executes: Input is backed by a local so that the name resolves, and errors
 * pass to the caller.
 */
#include "scripting/script_check.h"

#include "scripting/cv_scripter.h"

namespace zf {

void CheckScriptCompiles(const std::string& source) {
    Owned<TcvScripter> scripter = MakeOwned<TcvScripter>();
    Variant input;
    scripter->AddVariable("Input", [&input] { return input; }, [&input](const Variant& v) { input = v; });
    scripter->SetSourceCode(source);
    scripter->Compile();
}

} // namespace zf
