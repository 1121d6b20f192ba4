// The sanitized build's reports name the file and line of a fault, whatever debug information the build keeps.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <functional>
#include <string>

#include "rtl/address_checker.h"

namespace {

#if defined(ZF_ADDRESS_CHECKED)

// What a forked child writes to its standard error while it runs `fault`, and whether it ended with failure.
struct TChildEnd {
    std::string errors;
    bool failed = false;
};

TChildEnd RunInChild(const std::function<void()>& fault) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(pipeFds[1], STDERR_FILENO);
        ::close(pipeFds[0]);
        fault();
        std::exit(0);  // runs the leak check
    }
    ::close(pipeFds[1]);
    TChildEnd end;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) end.errors.append(buffer, static_cast<size_t>(n));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    end.failed = !WIFEXITED(status) || WEXITSTATUS(status) != 0;
    return end;
}

volatile int gSink;

TEST(SanitizerReport, NamesTheFileAndLineOfEachKindOfFault) {
    const std::string here = "sanitizer_report_test.cpp:";
    struct Case {
        const char* kind;
        int line;
        std::function<void()> fault;
    } cases[] = {
        {"heap-buffer-overflow", __LINE__, [] { int* p = new int[4]; gSink = p[4]; delete[] p; }},
        {"signed integer overflow", __LINE__, [] { volatile int big = INT_MAX; gSink = big + 1; }},
        {"detected memory leaks", __LINE__, [] { gSink = *new int(7); }},
    };
    for (const Case& c : cases) {
        const TChildEnd end = RunInChild(c.fault);
        EXPECT_TRUE(end.failed) << c.kind;
        EXPECT_NE(end.errors.find(c.kind), std::string::npos) << end.errors;
        EXPECT_NE(end.errors.find(here + std::to_string(c.line)), std::string::npos) << c.kind << "\n" << end.errors;
    }
}

#endif

} // namespace
