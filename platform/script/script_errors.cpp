#include "platform/script/script_errors.h"

namespace zf {

EScriptCompileError::EScriptCompileError(const std::string& text, int line, int col)
    : Exception(text + " at line " + std::to_string(line) + ", column " + std::to_string(col)), FText(text),
      FLine(line), FCol(col) {}

EatScripterRuntime::EatScripterRuntime(const std::string& text, int line, int col)
    : Exception(kScriptRuntimeErrorPrefix + text), FText(text), FLine(line), FCol(col) {}

EScriptStopped::EScriptStopped(const std::string& scriptName)
    : EatScripterRuntime(scriptName.empty() ? "The script was stopped" : "Script " + scriptName + " was stopped") {}

std::string ArgumentCountError(const std::string& method, int given, int least, int most) {
    if (given < least)
        return "Not enough actual parameters for method '" + method + "'. Expected " + std::to_string(least) +
               " parameters";
    if (most >= 0 && given > most)
        return "Too many parameters for method '" + method + "'. Expected " + std::to_string(most) + " parameters";
    return {};
}

void RaiseScriptError(const std::string& message) {
    throw EatScripterRuntime(message);
}

} // namespace zf
