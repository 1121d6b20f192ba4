// The program as a user runs it: started, its window shown, quit from the File menu with the keyboard. It
// starts every unit and service (the 3D kit, all six web services with their dialogs) and ends them again;
// it must exit with status 0 and with nothing on its error output (the sanitizers' leak and error reports
// go there, and end the program with a failure status). On a damaged settings file it starts all the same.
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

// The program started with settings and data folders of its own below Dir (the user's stay untouched), its
// error output kept in Dir.
struct TProgram {
    explicit TProgram(testkit::TempDir& Dir)
        : Errors(Dir.File("stderr.txt")), Config("XDG_CONFIG_HOME", Dir.File("config")),
          Data("XDG_DATA_HOME", Dir.File("data")) {}

    void Start() {
        const std::string program = ProgramBeside();
        ASSERT_TRUE(std::filesystem::exists(program));
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, Errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        std::vector<char*> argv{const_cast<char*>(program.c_str()), nullptr};
        ASSERT_EQ(posix_spawn(&Pid, program.c_str(), &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
    }
    // Waits for the window captioned Name, answering the first start's question whether to look for updates
    // with No; "" when none showed.
    std::string Window(const std::string& Name) {
        std::string window;
        for (int i = 0; i < 240 && window.empty(); ++i) {
            window = testkit::RunTool("xdotool search --onlyvisible --name '^" + Name + "$' 2>/dev/null");
            if (window.empty() &&
                !testkit::RunTool("xdotool search --onlyvisible --name '^Info$' 2>/dev/null").empty())
                testkit::RunTool("xdotool key n");
            if (window.empty()) usleep(250000);
        }
        return window.substr(0, window.find('\n'));
    }
    // File, Quit: the menu's mnemonics, as typed; then the wait for the program's end.
    void Quit(const std::string& Window) {
        usleep(500000);
        testkit::RunTool("xdotool windowfocus --sync " + Window + " 2>/dev/null");
        testkit::MustRunTool("xdotool key --clearmodifiers alt+f");
        usleep(500000);
        testkit::MustRunTool("xdotool key --clearmodifiers q");
        const int status = WaitForExit(Pid, 60);
        if (status == -1) FAIL() << "the program did not end after File, Quit";
        Pid = 0;
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
    }
    ~TProgram() {
        if (Pid > 0) {
            kill(Pid, SIGKILL);
            waitpid(Pid, nullptr, 0);
        }
    }

    std::string Errors;
    testkit::TEnvScope Config, Data;
    pid_t Pid = 0;
};

TEST(ProgramStartEnd, QuitFromTheMenuEndsCleanly) {
    testkit::TempDir dir;
    TProgram program(dir);
    program.Start();
    const std::string window = program.Window("Zuffalo");
    ASSERT_FALSE(window.empty()) << "no window captioned Zuffalo\n" << ReadAll(program.Errors);
    program.Quit(window);
    EXPECT_EQ(ReadAll(program.Errors), "");
}

// A settings file that is no settings store (damaged, or another program's database) is kept under a new
// name; the program starts on its built-in settings, says so once in a message, and keeps its settings anew.
TEST(ProgramStartEnd, ADamagedSettingsFileIsKeptAsideAndTheProgramSaysSo) {
    const struct {
        const char* Name;
        std::string Command;
    } cases[] = {
        {"random bytes", "head -c 5000 /dev/urandom > FILE"},
        {"another program's database",
         "sqlite3 FILE 'create table photos (id integer primary key, path text)'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        testkit::TempDir dir;
        const std::string settings = dir.File("config/zuffalo/registry.sqlite");
        std::filesystem::create_directories(dir.File("config/zuffalo"));
        std::string command = c.Command;
        command.replace(command.find("FILE"), 4, "'" + settings + "'");
        testkit::MustRunTool(command);
        const std::string damaged = ReadAll(settings);
        TProgram program(dir);
        program.Start();
        const std::string notice = program.Window("Settings");
        ASSERT_FALSE(notice.empty()) << "no message about the settings\n" << ReadAll(program.Errors);
        testkit::RunTool("xdotool windowfocus --sync " + notice + " 2>/dev/null");
        usleep(300000);
        testkit::MustRunTool("xdotool key Return");
        const std::string window = program.Window("Zuffalo");
        ASSERT_FALSE(window.empty()) << ReadAll(program.Errors);
        program.Quit(window);
        EXPECT_EQ(ReadAll(program.Errors), "");
        EXPECT_EQ(ReadAll(settings + ".damaged"), damaged);
        // The new settings file is the program's own store, with what this start kept in it.
        EXPECT_NE(testkit::MustRunTool("sqlite3 '" + settings + "' 'select count(*) from regKey'"), "0\n");
    }
}

} // namespace
} // namespace zf
