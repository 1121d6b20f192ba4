// The program started and ended as a user does: its window comes up with the media events listening (the
// media notifier made at start), File > Quit ends it, and it ends cleanly.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "rtl/string_utils.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"

extern char** environ;

namespace zf {
namespace {

std::string ProgramBesideTests() {
    char self[4096] = {};
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    return n > 0 ? (std::filesystem::path(self).parent_path() / "zuffalo").string() : std::string();
}

// The exit status once the process has ended within timeoutMs; -1 otherwise (or when killed by a signal).
int ExitStatus(pid_t pid, int timeoutMs) {
    for (int waited = 0; waited < timeoutMs; waited += 50) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return -1;
}

TEST(ProgramStart, StartsAndQuitsCleanly) {
    const std::string program = ProgramBesideTests();
    ASSERT_TRUE(std::filesystem::exists(program));
    testkit::TempDir dir;
    const std::string errors = dir.File("stderr.txt");
    // Settings and data of its own: the user's stay untouched.
    std::vector<std::string> environment = {"XDG_CONFIG_HOME=" + dir.File("config"), "XDG_DATA_HOME=" + dir.File("data")};
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("XDG_CONFIG_HOME=", 0) != 0 && std::string(*e).rfind("XDG_DATA_HOME=", 0) != 0)
            environment.push_back(*e);
    std::vector<char*> envp;
    for (std::string& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::string name = program;
    char* argv[] = {name.data(), nullptr};
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, program.c_str(), &files, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&files);
    ASSERT_EQ(spawned, 0);
    std::string window;
    for (int i = 0; i < 240 && window.empty(); ++i) {
        window = Trim(testkit::RunTool("xdotool search --onlyvisible --name '^Zuffalo' 2>/dev/null"));
        // A first start asks whether to look for updates.
        if (window.empty() && !testkit::RunTool("xdotool search --onlyvisible --name '^Info$' 2>/dev/null").empty())
            testkit::RunTool("xdotool key n");
        if (window.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    if (window.empty()) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        FAIL() << "no Zuffalo window; stderr: " << testkit::ReadFileBytes(errors);
    }
    window = window.substr(0, window.find('\n'));
    // File > Quit from the keyboard, as a user without a mouse does.
    int status = -1;
    for (int attempt = 0; attempt < 5 && status < 0; ++attempt) {
        testkit::RunTool("xdotool windowfocus --sync " + window + " sleep 0.3 key alt+f sleep 0.5 key q 2>&1");
        status = ExitStatus(pid, 6000);
    }
    if (status < 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    const std::string written = testkit::ReadFileBytes(errors);
    EXPECT_EQ(status, 0) << written;
    EXPECT_EQ(written.find("Sanitizer"), std::string::npos) << written;
}

} // namespace
} // namespace zf
