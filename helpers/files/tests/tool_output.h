#pragma once
// Runs a shell command of the system's own tools and gives what it wrote to standard output.

#include <cstdio>
#include <stdexcept>
#include <string>

namespace zf::test_tools {

inline std::string ToolOutput(const std::string& command) {
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) throw std::runtime_error("cannot run " + command);
    std::string output;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, n);
    if (::pclose(pipe) != 0) throw std::runtime_error("failed: " + command);
    return output;
}

// The first blank-separated word of the first line (the digest of sha256sum and md5sum).
inline std::string FirstWord(const std::string& text) {
    return text.substr(0, text.find_first_of(" \n"));
}

} // namespace zf::test_tools
