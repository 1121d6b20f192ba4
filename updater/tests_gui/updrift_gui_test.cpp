// The updrift program on the X server, driven with xdotool as a user would: the invalid hand-overs it refuses
// and the wait for the program being updated.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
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
#include "updater/install.h"

extern char** environ;

namespace zf {
namespace {

namespace fs = std::filesystem;

pid_t Start(const std::string& program, std::vector<std::string> args) {
    args.insert(args.begin(), program);
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    EXPECT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ), 0);
    return pid;
}

// The first window whose whole name matches, waiting up to 60 s (a sanitized program starts slowly).
std::string FindWindow(const std::string& name) {
    for (int i = 0; i < 240; ++i) {
        const std::string found = Trim(testkit::RunTool("xdotool search --name '^" + name + "$' 2>/dev/null"));
        if (!found.empty()) return found.substr(0, found.find('\n'));
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    return {};
}

// The exit code once the process has ended within timeoutMs; -1 otherwise.
int ExitCode(pid_t pid, int timeoutMs) {
    for (int waited = 0; waited < timeoutMs; waited += 50) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return -1;
}

void Stop(pid_t pid) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// Presses the default button of a dialog window.
void Confirm(const std::string& window) {
    testkit::RunTool("xdotool windowfocus --sync " + window + " sleep 0.5 key Return 2>&1");
}

class Updrift : public ::testing::Test {
protected:
    std::string HandOver(const std::string& process, const std::string& updateFile) {
        const std::string file = Dir.File("updrift-" + std::to_string(++FCount) + ".xml");
        testkit::WriteFileBytes(file, "<?xml version=\"1.0\"?>\n<unnamed><Process>" + process +
                                          "</Process><UpdateFile>" + updateFile +
                                          "</UpdateFile><AppName>App</AppName><AppVersion>9.9.9.9</AppVersion>"
                                          "</unnamed>\n");
        chmod(file.c_str(), 0600);
        return file;
    }
    testkit::TempDir Dir;
    std::string Package = Dir.File("update.pkg");
    int FCount = 0;
};

// --help answers before anything starts: without a display too.
TEST(UpdriftHelp, AnswersWithoutADisplay) {
    const std::string help =
        testkit::MustRunTool(std::string("env -u DISPLAY -u WAYLAND_DISPLAY '") + ZF_UPDRIFT + "' --help");
    EXPECT_EQ(help.rfind("Usage: updrift -c HANDOVER-FILE", 0), 0u) << help;
    EXPECT_NE(help.find("--help"), std::string::npos);
}

TEST_F(Updrift, AnInvalidHandOverIsRefusedWithTheMessage) {
    testkit::WriteFileBytes(Package, "package");
    const struct {
        const char* Name;
        std::vector<std::string> Args;
    } cases[] = {
        {"no -c", {"-l", "en"}},
        {"-c last", {"-c"}},
        {"a folder", {"-c", Dir.Path().string()}},
        {"blank Process", {"-c", HandOver("  ", Package)}},
        {"UpdateFile with a trailing blank", {"-c", HandOver("zuffalo", Package + " ")}},
    };
    for (const auto& c : cases) {
        const pid_t pid = Start(ZF_UPDRIFT, c.Args);
        const std::string window = FindWindow("Information");
        EXPECT_FALSE(window.empty()) << c.Name;
        if (!window.empty()) Confirm(window);
        int code = ExitCode(pid, 10000);
        if (code == -1 && !window.empty()) {
            testkit::RunTool("xdotool windowclose " + window + " 2>&1");
            code = ExitCode(pid, 10000);
        }
        if (code == -1) Stop(pid);
        EXPECT_EQ(code, uecInvalidConfiguration) << c.Name;
    }
}

TEST_F(Updrift, WaitsUntilTheProgramHasEndedThenIsReady) {
    testkit::WriteFileBytes(Package, "package");
    // A running program with the name the hand-over names: a copy of sleep.
    const std::string dummy = Dir.File("zfupdriftdummy");
    fs::copy_file("/bin/sleep", dummy);
    chmod(dummy.c_str(), 0755);
    const pid_t program = Start(dummy, {"120"});
    ASSERT_FALSE(Trim(testkit::RunTool("pgrep -x zfupdriftdummy")).empty());
    const pid_t updrift = Start(ZF_UPDRIFT, {"-c", HandOver("ZFUPDRIFTDUMMY", Package), "-l", "en"});
    const std::string prompt = FindWindow("Info");
    ASSERT_FALSE(prompt.empty());
    // Asked again as long as the program runs.
    Confirm(prompt);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_EQ(Trim(testkit::RunTool("xdotool search --name '^App - Updater$' 2>/dev/null")), "");
    Stop(program);
    EXPECT_TRUE(Trim(testkit::RunTool("pgrep -x zfupdriftdummy")).empty());
    const std::string again = FindWindow("Info");
    if (!again.empty()) Confirm(again);
    const std::string ready = FindWindow("App - Updater");
    EXPECT_FALSE(ready.empty());
    // Cancel, confirmed: the program ends without an update.
    if (!ready.empty())
        testkit::RunTool("xdotool windowfocus --sync " + ready + " sleep 0.5 key Tab sleep 0.3 key space 2>&1");
    const std::string question = FindWindow("Info");
    EXPECT_FALSE(question.empty());
    if (!question.empty()) Confirm(question);
    int code = ExitCode(updrift, 10000);
    if (code == -1) Stop(updrift);
    EXPECT_EQ(code, uecCancelled);
}

} // namespace
} // namespace zf
