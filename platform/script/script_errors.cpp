#include "platform/script/script_errors.h"

namespace zf {

EScriptCompileError::EScriptCompileError(const std::string& text, int line, int col)
    : Exception(text + " at line " + std::to_string(line) + ", column " + std::to_string(col)), FText(text),
      FLine(line), FCol(col) {}

EatScripterRuntime::EatScripterRuntime(const std::string& text, int line, int col)
    : Exception(kScriptRuntimeErrorPrefix + text), FText(text), FLine(line), FCol(col) {}

void RaiseScriptError(const std::string& message) {
    throw EatScripterRuntime(message);
}

} // namespace zf
