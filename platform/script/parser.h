#pragma once
// Builds the syntax tree of a script: either a plain statement list, or
// [program X;] [uses/imports ...;] {declarations} begin ... end.
// Raises EScriptCompileError at the first error, with its line and column.

#include <memory>
#include <string_view>

#include "platform/script/ast.h"

namespace zf::script {

std::unique_ptr<TProgram> ParseScript(std::string_view source);

// The deepest nesting of expressions and statements a script may have.
inline constexpr int kMaxNesting = 1000;

} // namespace zf::script
