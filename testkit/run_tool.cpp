#include "testkit/run_tool.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>

namespace zf::testkit {

std::string RunTool(const std::string& command, int* exitStatus) {
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        if (exitStatus) *exitStatus = -1;
        return output;
    }
    std::array<char, 4096> buffer;
    while (size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
        output.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    if (exitStatus) *exitStatus = status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return output;
}

std::string MustRunTool(const std::string& command) {
    int status = 0;
    std::string output = RunTool(command, &status);
    EXPECT_EQ(status, 0) << command << "\n" << output;
    return output;
}

} // namespace zf::testkit
