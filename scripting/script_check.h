#pragma once
// Compiling a code part of a rename rule (or any script a user is editing) in the program's own scripter,
// so the built-in routines and libraries count as known.

#include <string>

namespace zf {

// Compiles source in a TcvScripter with the names a code block has ("Input"); raises EScriptCompileError
// with the line and column of the first error.
void CheckScriptCompiles(const std::string& source);

} // namespace zf
