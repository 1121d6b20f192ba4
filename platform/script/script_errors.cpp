#include "platform/script/script_errors.h"

namespace zf {

EScriptCompileError::EScriptCompileError(const std::string& text, int line, int col)
    : Exception(text + " at line " + std::to_string(line) + ", column " + std::to_string(col)), FText(text),
      FLine(line), FCol(col) {}

EatScripterRuntime::EatScripterRuntime(const std::string& text, int line, int col)
    : Exception(kScriptRuntimeErrorPrefix + text), FText(text), FLine(line), FCol(col) {}

EScriptStopped::EScriptStopped(const std::string& scriptName)
    : EatScripterRuntime(scriptName.empty() ? "The script was stopped" : "Script " + scriptName + " was stopped") {}

void RaiseScriptError(const std::string& message) {
    throw EatScripterRuntime(message);
}

} // namespace zf
