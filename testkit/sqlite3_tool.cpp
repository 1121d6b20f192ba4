#include "testkit/sqlite3_tool.h"

#include <array>
#include <cstdio>

namespace zf::testkit {

std::string Sqlite3(const std::string& file, const std::string& sql) {
    std::string command = "sqlite3 '" + file + "' \"" + sql + "\" 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return "popen failed";
    std::string out;
    std::array<char, 256> buffer;
    while (size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
        out.append(buffer.data(), n);
    ::pclose(pipe);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out;
}

} // namespace zf::testkit
