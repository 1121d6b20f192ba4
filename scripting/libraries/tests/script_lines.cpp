#include "script_lines.h"

#include "platform/script/script_errors.h"
#include "scripting/libraries/program_libraries.h"

namespace zf::libtest {

std::vector<std::string> RunScriptLines(TatPascalScripter& s, const std::string& source) {
    RegisterProgramLibraries();
    std::vector<std::string> lines;
    s.OnWriteLn = [&](const std::string& line) { lines.push_back(line); };
    s.SetSourceCode(source);
    s.Execute();
    s.OnWriteLn = nullptr;
    return lines;
}

std::vector<std::string> RunScriptLines(const std::string& source) {
    TatPascalScripter s;
    return RunScriptLines(s, source);
}

std::string ScriptLinesError(TatPascalScripter& s, const std::string& source) {
    try {
        RunScriptLines(s, source);
    } catch (const EatScripterRuntime& e) {
        return e.ErrorText();
    } catch (const Exception& e) {
        return std::string(e.ClassName()) + ": " + e.Message();
    }
    return "no error";
}

std::string ScriptLinesError(const std::string& source) {
    TatPascalScripter s;
    return ScriptLinesError(s, source);
}

} // namespace zf::libtest
