/*
 * Loads a script into a scripter, collects each line it writes through the OnWriteLn hook and
 * returns them, or turns the exception that ends the run into text that a test can compare.
 */
#include "script_lines.h"

#include "platform/script/script_errors.h"
#include "scripting/libraries/program_libraries.h"

namespace zf::libtest {

std::vector<std::string> RunScript(TatPascalScripter& s, const std::string& source) {
    RegisterProgramLibraries();
    std::vector<std::string> lines;
    s.OnWriteLn = [&](const std::string& line) { lines.push_back(line); };
    s.SetSourceCode(source);
    s.Execute();
    // The hook refers to the local lines, so it is removed before that vector goes out of scope.
    s.OnWriteLn = nullptr;
    return lines;
}

std::vector<std::string> RunScript(const std::string& source) {
    TatPascalScripter s;
    return RunScript(s, source);
}

std::string ScriptError(TatPascalScripter& s, const std::string& source) {
    try {
        RunScript(s, source);
    } catch (const EatScripterRuntime& e) {
        return e.ErrorText();
    } catch (const Exception& e) {
        return std::string(e.ClassName()) + ": " + e.Message();
    }
    return "no error";
}

std::string ScriptError(const std::string& source) {
    TatPascalScripter s;
    return ScriptError(s, source);
}

} // namespace zf::libtest
