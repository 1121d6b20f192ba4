#pragma once
// Running scripts over the program's libraries in tests: the lines a script writes, and the text of the
// error that stops it.

#include <functional>
#include <string>
#include <vector>

#include "platform/script/library.h"
#include "platform/script/script_errors.h"
#include "platform/script/scripter.h"
#include "rtl/exceptions.h"
#include "scripting/libraries/program_libraries.h"

namespace zf::testing_scripts {

// Binds what the test hands the script (objects of the program) before it compiles.
using TScriptSetUp = std::function<void(TatPascalScripter&)>;

// The WriteLn lines of the script; errors leave it as they were raised.
inline std::vector<std::string> RunScript(const std::string& source, const TScriptSetUp& setUp = nullptr) {
    RegisterProgramLibraries();
    TatPascalScripter s;
    if (setUp) setUp(s);
    std::vector<std::string> lines;
    s.OnWriteLn = [&](const std::string& line) { lines.push_back(line); };
    s.SetSourceCode(source);
    s.Execute();
    return lines;
}

// The message of the error that stopped the script ("no error" when it ran through); `lines` (when given)
// receives what it wrote before.
inline std::string ScriptError(const std::string& source, std::vector<std::string>* lines = nullptr,
                               const TScriptSetUp& setUp = nullptr) {
    RegisterProgramLibraries();
    TatPascalScripter s;
    if (setUp) setUp(s);
    std::vector<std::string> written;
    s.OnWriteLn = [&](const std::string& line) { written.push_back(line); };
    s.SetSourceCode(source);
    std::string error = "no error";
    try {
        s.Execute();
    } catch (const EatScripterRuntime& e) {
        error = e.ErrorText();
    } catch (const EScriptCompileError& e) {
        error = e.ErrorText();
    } catch (const Exception& e) {
        error = e.Message();
    }
    if (lines) *lines = written;
    return error;
}

// The class a library bound under that name (letter case ignored), for objects handed to scripts.
inline TatClass* BoundClass(const char* library, const char* lowerName) {
    RegisterProgramLibraries();
    return const_cast<TatClass*>(LoadScripterLibrary(library)->FindClass(lowerName));
}

} // namespace zf::testing_scripts
