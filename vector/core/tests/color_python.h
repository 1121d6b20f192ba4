#pragma once
// Runs a short script through Debian's /usr/bin/python3 (not a pyenv one on PATH), whose colorsys and
// webcolors modules serve the colour tests as independent references.

#include <cstdio>
#include <string>

namespace zf {

// The script must hold no double quotes, "$" or "`" (it travels inside a shell's double quotes).
// False when python3 cannot run it (missing interpreter or module); stderr is dropped.
inline bool RunPython(const std::string& script, std::string& output) {
    FILE* pipe = popen(("/usr/bin/python3 -c \"" + script + "\" 2>/dev/null").c_str(), "r");
    if (!pipe) return false;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, n);
    return pclose(pipe) == 0;
}

} // namespace zf
