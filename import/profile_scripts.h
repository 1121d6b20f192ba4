#pragma once
// Runs the scripts of an import profile (pre-processing, post-processing and handler scripts) as script items
// of the program's full scripter: the named objects, the variables (read back after the run) and the
// constants a caller gives. Every profile script runs here.

#include <string>

namespace zf {

class TcvElement;
class TCustomScriptObjects;

// Runs source with objects, variables (each child a script variable, its value updated from the script) and
// constants (each child a script constant); each may be none. fileName is the file source came from (the
// profile's, or a handler's script file): it runs only once the user allowed it, as a script file run on its
// own (EScriptNotTrusted). False only when the script's result is the Boolean False. Errors of the script
// go to the caller.
bool RunProfileScript(const std::string& fileName, const std::string& source, TCustomScriptObjects* objects,
                      TcvElement* variables, TcvElement* constants);

} // namespace zf
