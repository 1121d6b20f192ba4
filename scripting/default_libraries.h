#pragma once
// The libraries every script of the program has in scope without naming them in `uses`, by registered name.

#include <string>
#include <vector>

namespace zf {

// The run-time and window-toolkit libraries, the program's framework libraries and the wide-text ones, in
// the order they come into scope (a later one wins a name both bind).
const std::vector<std::string>& DefaultScriptLibraries();

} // namespace zf
