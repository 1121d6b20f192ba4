#pragma once
// Running scripts against the program's binding libraries in tests: the lines a script writes, and the
// error that ends it.

#include <string>
#include <vector>

#include "platform/script/scripter.h"

namespace zf::libtest {

// Runs the script in `s` (the program's libraries registered); its WriteLn lines.
std::vector<std::string> RunScript(TatPascalScripter& s, const std::string& source);
std::vector<std::string> RunScript(const std::string& source);
// The error text that ends the script ("no error" when it runs through): an engine error without its
// prefix, else "<exception class>: <message>".
std::string ScriptError(TatPascalScripter& s, const std::string& source);
std::string ScriptError(const std::string& source);

} // namespace zf::libtest
