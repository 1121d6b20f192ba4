#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <thread>

#include "helpers/processes.h"
#include "rtl/string_list.h"
#include "rtl/tick.h"
#include "testkit/env_scope.h"
#include "testkit/temp_dir.h"

extern char** environ;

namespace zf {
namespace {

// Waits (up to 20 s) until the file exists and holds something; its content.
std::string AwaitFile(const std::string& path) {
    for (int i = 0; i < 1000; ++i) {
        std::error_code error;
        if (std::filesystem::file_size(path, error) > 0 && !error) {
            Sleep(20);
            return testkit::ReadFileBytes(path);
        }
        Sleep(20);
    }
    return {};
}

class TReports {
public:
    TReports() {
        SetProcessFailureReport([this](const std::string& message) { FMessages.push_back(message); });
    }
    ~TReports() { SetProcessFailureReport(nullptr); }
    std::vector<std::string> FMessages;
};

TEST(Processes, OutputCaptureReadsEverything) {
    testkit::TempDir dir;
    std::string content;
    for (int line = 0; line < 100; ++line)
        content += std::string(99, static_cast<char>('a' + line % 26)) + "\n";
    ASSERT_EQ(content.size(), 10000u);
    testkit::WriteFileBytes(dir.File("ten thousand.txt"), content);
    EXPECT_EQ(RunAppAndWaitForOutput("cat \"" + dir.File("ten thousand.txt") + "\"", nullptr, false),
              content);

    TStringList lines;
    EXPECT_EQ(RunAppAndWaitForOutput("cat \"" + dir.File("ten thousand.txt") + "\"", &lines, false), "");
    ASSERT_EQ(lines.Count(), 100);
    EXPECT_EQ(lines.Strings(99), std::string(99, 'v'));

    // far more than a pipe holds, and output written right before the end, on both channels
    std::string big;
    for (int line = 0; line < 20000; ++line)
        big += "line " + std::to_string(line) + " of the big output\n";
    testkit::WriteFileBytes(dir.File("big.txt"), big);
    EXPECT_EQ(RunAppAndWaitForOutput("cat " + dir.File("big.txt"), nullptr, true), big);
    const std::string late = RunAppAndWaitForOutput(
        "python3 -c \"import sys,time; sys.stdout.write('x'*5000); sys.stdout.flush(); time.sleep(0.3); "
        "sys.stderr.write('y'*5000+chr(10))\"",
        nullptr, false);
    EXPECT_EQ(late, std::string(5000, 'x') + std::string(5000, 'y') + "\n");
}

TEST(Processes, ArgumentsReachTheProgramUnchanged) {
    const std::string output = RunAppAndWaitForOutput(
        "printf \"[%s]\\n\" \"a b\" it's \"x;y\" \"say \"\"hi\"\"\" \"$HOME|`id`&&rm\" ''", nullptr, false);
    EXPECT_EQ(output, "[a b]\n[it's]\n[x;y]\n[say \"hi\"]\n[$HOME|`id`&&rm]\n['']\n");
    EXPECT_EQ(SplitCommandLine("  one   \"two three\"  "), (std::vector<std::string>{"one", "two three"}));
}

TEST(Processes, ProgramsThatCannotStart) {
    TReports reports;
    EXPECT_THROW(RunAppAndWaitForOutput("no-such-program-zf --x", nullptr, false), EProcess);
    EXPECT_THROW(RunAppAndWaitForOutput("", nullptr, false), EProcess);
    EXPECT_EQ(RunAppAndWait("no-such-program-zf --x", false), 0);
    RunApp("no-such-program-zf", nullptr, "a b");
    ASSERT_EQ(reports.FMessages.size(), 2u);
    EXPECT_EQ(reports.FMessages[0], "Could not launch no-such-program-zf --x!");
    EXPECT_TRUE(reports.FMessages[1].starts_with("Error: ")) << reports.FMessages[1];
    EXPECT_TRUE(reports.FMessages[1].ends_with(" (0)")) << reports.FMessages[1];
}

TEST(Processes, RunAppAndWaitGivesTheExitCode) {
    EXPECT_EQ(RunAppAndWait("sh -c \"exit 7\"", false), 7);
    EXPECT_EQ(RunAppAndWait("true", true), 0);
    EXPECT_EQ(RunAppAndWait("sh -c \"kill -TERM $$\"", false), 128 + SIGTERM);
}

TEST(Processes, RunAppPassesParametersAndEnvironment) {
    testkit::TempDir dir;
    const std::string target = dir.File("out.txt");
    // entries with blanks are quoted, as in every blank- or comma-delimited text
    RunApp("sh", nullptr, "-c \"echo \"\"$ZFV\"\" $0 > '" + target + "'\" \"one two\"",
           "\"ZFV=hello there\",PATH=/usr/bin:/bin");
    EXPECT_EQ(AwaitFile(target), "hello there one two\n");
}

// A copy of sleep under a name of its own, started directly so the test can end it.
class TNamedSleeper {
public:
    TNamedSleeper(const testkit::TempDir& dir, const std::string& name, const char* seconds) {
        const std::string program = dir.File(name);
        std::filesystem::copy_file("/bin/sleep", program);
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
        std::string arg0 = program;
        std::string arg1 = seconds;
        char* argv[] = {arg0.data(), arg1.data(), nullptr};
        EXPECT_EQ(posix_spawn(&FPid, program.c_str(), nullptr, nullptr, argv, environ), 0);
        // once the program has replaced the spawned copy, its name is the new one
        for (int i = 0; i < 500 && !ProcessExists(name); ++i)
            Sleep(10);
        FReaper = std::thread([this] { waitpid(FPid, nullptr, 0); });
    }
    ~TNamedSleeper() {
        kill(FPid, SIGKILL);
        FReaper.join();
    }
    void Stop() { kill(FPid, SIGKILL); }

private:
    pid_t FPid = 0;
    std::thread FReaper;
};

TEST(Processes, ProcessExistsMatchesWholeNames) {
    testkit::TempDir dir;
    {
        TNamedSleeper sleeper(dir, "zfsleeper2", "30");
        EXPECT_TRUE(ProcessExists("zfsleeper2"));
        EXPECT_TRUE(ProcessExists("ZFSleeper2"));
        EXPECT_TRUE(ProcessExists("/some/folder/zfsleeper2"));
        EXPECT_TRUE(ProcessExists("C:\\Programs\\zfsleeper2"));
        EXPECT_FALSE(ProcessExists("zfsleeper"));
        EXPECT_FALSE(ProcessExists("sleeper2"));
        EXPECT_FALSE(ProcessExists(""));
        TStringList names;
        names.Add("stale");
        GetProcesses(&names);
        EXPECT_GE(names.IndexOf("zfsleeper2"), 0);
        EXPECT_LT(names.IndexOf("stale"), 0);
    }
    EXPECT_FALSE(ProcessExists("zfsleeper2"));
}

TEST(Processes, WaitWhileProcessExistsReturnsWhenItEnds) {
    testkit::TempDir dir;
    // Ended from here rather than by its own clock, so that a slow start under load cannot outlast it.
    TNamedSleeper sleeper(dir, "zfwaited", "30");
    ASSERT_TRUE(ProcessExists("zfwaited"));
    std::thread stopper([&] {
        Sleep(200);
        sleeper.Stop();
    });
    WaitWhileProcessExists(dir.File("zfwaited"));
    EXPECT_FALSE(ProcessExists("zfwaited"));
    stopper.join();
}

// A stand-in for the desktop's opener that notes what it was asked to open.
class TOpenerScope {
public:
    TOpenerScope() {
        const std::string opener = FDir.File("xdg-open");
        testkit::WriteFileBytes(opener,
                                "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" + FDir.File("opened.txt") + "'\n");
        std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
        FPath.emplace("PATH", FDir.Path().string() + ":/usr/bin:/bin");
        // The user's browser, as xdg-open would find it.
        FBrowser.emplace("BROWSER", "stand-in-browser");
    }
    // What was opened since the last call, in order (waits for the count asked).
    std::string Opened(size_t lines) {
        const std::string file = FDir.File("opened.txt");
        std::string text;
        for (int i = 0; i < 1000; ++i) {
            text = std::filesystem::exists(file) ? testkit::ReadFileBytes(file) : "";
            if (static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) >= lines) break;
            Sleep(20);
        }
        std::filesystem::remove(file);
        return text;
    }
    testkit::TempDir FDir;

private:
    std::optional<testkit::TEnvScope> FPath;
    std::optional<testkit::TEnvScope> FBrowser;
};

TEST(Processes, OpeningWithTheDefaultProgram) {
    TOpenerScope opener;
    EXPECT_GT(OpenHTTPAddress(0, "example.org/a b"), 32);
    EXPECT_EQ(opener.Opened(1), "http://example.org/a b\n");
    EXPECT_GT(OpenHTTPAddress(0, "ftp://host/file"), 32);
    EXPECT_EQ(opener.Opened(1), "ftp://host/file\n");

    const std::string document = opener.FDir.File("a;b.txt");
    testkit::WriteFileBytes(document, "x");
    EXPECT_GT(ShellDoExecute(0, document), 32);
    EXPECT_EQ(opener.Opened(1), document + "\n");
    EXPECT_GT(ShellDoExecuteOperation(0, document, ""), 32);
    EXPECT_EQ(opener.Opened(1), document + "\n");
    EXPECT_EQ(ShellDoExecute(0, opener.FDir.File("missing.txt")), SE_ERR_FNF);
    EXPECT_EQ(ShellDoExecuteOperation(0, document, "print"), SE_ERR_NOASSOC);

    EXPECT_TRUE(OpenHotspotLinkText("WWW.example.org"));
    EXPECT_EQ(opener.Opened(1), "http://WWW.example.org\n");
    EXPECT_TRUE(OpenHotspotLinkText("mailto:anna@example.org"));
    EXPECT_EQ(opener.Opened(1), "mailto:anna@example.org\n");
    EXPECT_FALSE(OpenHotspotLinkText("ftp://example.org"));
    EXPECT_FALSE(OpenHotspotLinkText("notes.txt"));
}

// A desktop that names no browser (no default handler, no $BROWSER, no browser alternative on PATH) gets no
// launcher started, which would fail unseen: the caller is told.
TEST(Processes, AnAddressWithoutABrowserIsRefused) {
    TOpenerScope opener;
    testkit::TEnvScope noBrowser("BROWSER", "");
    testkit::TEnvScope path("PATH", opener.FDir.Path().string());
    EXPECT_EQ(OpenHTTPAddress(0, "http://example.org/"), SE_ERR_NOASSOC);
    {
        testkit::TEnvScope browser("BROWSER", "stand-in-browser");
        EXPECT_GT(OpenHTTPAddress(0, "http://example.org/b"), 32);
    }
    // Only the second address reached the launcher.
    EXPECT_EQ(opener.Opened(1), "http://example.org/b\n");
}

TEST(Processes, SpawnProgramHandsEachArgumentOverWhole) {
    testkit::TempDir dir;
    const std::string out = dir.File("out with blanks.txt");
    const int pid = SpawnProgram({"/bin/sh", "-c", "printf '%s|' \"$@\" > \"$0\"", out, "a b", "", "$HOME;x"});
    ASSERT_GT(pid, 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_EQ(testkit::ReadFileBytes(out), "a b||$HOME;x|");
    EXPECT_EQ(SpawnProgram({dir.File("no such program")}), -1);
    EXPECT_EQ(SpawnProgram({}), -1);
}

TEST(Processes, ElevationAndTheInertRoutines) {
    EXPECT_TRUE(ElevateStop());
    EXPECT_TRUE(ElevateStart());
    EXPECT_TRUE(ElevateStop());
    EXPECT_FALSE(ExecuteWaitFile("true", ""));
}

} // namespace
} // namespace zf
