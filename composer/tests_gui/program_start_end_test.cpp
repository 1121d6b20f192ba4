// The program as a user runs it: started, its window shown, quit from the File menu with the keyboard. It
// starts every unit and service (the 3D kit, all six web services with their dialogs) and ends them again;
// it must exit with status 0 and with nothing on its error output (the sanitizers' leak and error reports
// go there, and end the program with a failure status).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "testkit/env_scope.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"

extern char** environ;

namespace zf {
namespace {

std::string ProgramBeside() {
    char self[4096] = {};
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    return n > 0 ? (std::filesystem::path(self).parent_path() / "zuffalo").string() : std::string();
}

std::string ReadAll(const std::string& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Waits up to `seconds` for the child to end; its wait status, or -1 when it is still running.
int WaitForExit(pid_t pid, int seconds) {
    for (int i = 0; i < seconds * 10; ++i) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return status;
        usleep(100000);
    }
    return -1;
}

TEST(ProgramStartEnd, QuitFromTheMenuEndsCleanly) {
    const std::string program = ProgramBeside();
    ASSERT_TRUE(std::filesystem::exists(program));
    testkit::TempDir dir;
    // Settings and data of its own: the user's stay untouched.
    testkit::TEnvScope config("XDG_CONFIG_HOME", dir.File("config"));
    testkit::TEnvScope data("XDG_DATA_HOME", dir.File("data"));
    const std::string errors = dir.File("stderr.txt");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> argv{const_cast<char*>(program.c_str()), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);

    std::string window;
    for (int i = 0; i < 240 && window.empty(); ++i) {
        window = testkit::RunTool("xdotool search --onlyvisible --name '^Zuffalo$' 2>/dev/null");
        // A first start asks whether to look for updates.
        if (window.empty() && !testkit::RunTool("xdotool search --onlyvisible --name '^Info$' 2>/dev/null").empty())
            testkit::RunTool("xdotool key n");
        if (window.empty()) usleep(250000);
    }
    ASSERT_FALSE(window.empty()) << "no window captioned Zuffalo\n" << ReadAll(errors);
    window = window.substr(0, window.find('\n'));
    usleep(500000);
    // File, Quit: the menu's mnemonics, as typed.
    testkit::RunTool("xdotool windowfocus --sync " + window + " 2>/dev/null");
    testkit::MustRunTool("xdotool key --clearmodifiers alt+f");
    usleep(500000);
    testkit::MustRunTool("xdotool key --clearmodifiers q");

    const int status = WaitForExit(pid, 60);
    if (status == -1) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        FAIL() << "the program did not end after File, Quit";
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
    EXPECT_EQ(ReadAll(errors), "");
}

} // namespace
} // namespace zf
