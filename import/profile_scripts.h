#pragma once
// Runs the scripts of an import profile (pre-processing, post-processing and handler scripts) through the
// script engine: the named objects, the variables (read back after the run) and the constants a caller
// gives. Every profile script runs here, so that the program's script host can take over in one place.

#include <string>

#include "rtl/variant.h"

namespace zf {

class TcvElement;
class TCustomScriptObjects;

// Name=Value pairs of a script's parameter text (one per line or comma-separated) become children of
// params.
void AddScriptParameters(const std::string& parameters, TcvElement* params);

// Runs source with objects (none: no object), variables (each child a script variable, its value updated
// from the script) and constants (each child a script constant); gives the script's result. Errors of the
// script go to the caller.
Variant RunProfileScript(const std::string& source, TCustomScriptObjects* objects, TcvElement* variables,
                         TcvElement* constants);

} // namespace zf
