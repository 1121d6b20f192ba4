#pragma once
// Runs a short script through Debian's /usr/bin/python3 (not a pyenv one on PATH), whose colorsys and
// webcolors modules serve the colour tests as independent references.

#include <string>

#include "testkit/run_tool.h"

namespace zf {

// The script must hold no double quotes, "$" or "`" (it travels inside a shell's double quotes).
// False when python3 cannot run it (missing interpreter or module); stderr is dropped.
inline bool RunPython(const std::string& script, std::string& output) {
    int status = 0;
    output += testkit::RunTool("/usr/bin/python3 -c \"" + script + "\" 2>/dev/null", &status);
    return status == 0;
}

} // namespace zf
