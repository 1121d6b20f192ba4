/*
 * Each command is offered first to the kept exiftool process, then to the fixture cache, and runs
 * in a shell of its own when both decline. A line joined by "&&" with an exiftool part is split so
 * that every part takes this route separately.
 */
#include "testkit/run_tool.h"

#include "testkit/exiftool_session.h"
#include "testkit/fixture_cache.h"
#include "testkit/shell_words.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>

namespace zf::testkit {

namespace {

std::string RunInShell(const std::string& command, int* exitStatus) {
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
    // pclose returns a wait status, not an exit code: on Linux exit 3 arrives as 768, which
    // WEXITSTATUS turns into 3. A signal gives -1.
    if (exitStatus) *exitStatus = status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return output;
}

std::string RunOne(const std::string& command, int* exitStatus) {
    if (auto answer = RunInExifToolSession(command)) {
        if (exitStatus) *exitStatus = answer->exitStatus;
        return std::move(answer->output);
    }
    const auto inShell = [&command](int* status) { return RunInShell(command, status); };
    if (auto output = RunThroughFixtureCache(command, inShell, exitStatus)) return std::move(*output);
    return RunInShell(command, exitStatus);
}

} // namespace

std::string RunTool(const std::string& command, int* exitStatus) {
    // "convert ... && exiftool ..." as the shell runs it, so that its exiftool part too reaches the kept process.
    auto parts = SplitAndList(command);
    // A part that ShellWords declines, such as one with a pipe, does not count as exiftool here.
    const bool anyExifTool = parts && std::any_of(parts->begin(), parts->end(), [](const std::string& part) {
        const auto words = ShellWords(part);
        return words && !words->empty() && words->front() == "exiftool";
    });
    if (anyExifTool) {
        std::string output;
        int status = 0;
        for (const std::string& part : *parts) {
            output += RunOne(part, &status);
            // Stops as "&&" does: "false && exiftool -ver" ends with status 1 and the second part
            // never runs.
            if (status != 0) break;
        }
        if (exitStatus) *exitStatus = status;
        return output;
    }
    return RunOne(command, exitStatus);
}

std::string MustRunTool(const std::string& command) {
    int status = 0;
    std::string output = RunTool(command, &status);
    EXPECT_EQ(status, 0) << command << "\n" << output;
    return output;
}

} // namespace zf::testkit
