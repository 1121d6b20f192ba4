// cmake/ZfRunSuite.sh, what CTest runs for each GoogleTest suite, run here on this program's own probe suite:
// its verdict (pass, fail, skipped), the parts of a split suite, short suites run together, the failing cases
// run again alone, the Xvfb display it gives a display suite, and the suite times it leaves for the cost table.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "testkit/env_scope.h"
#include "testkit/run_tool.h"
#include "testkit/source_path.h"
#include "testkit/temp_dir.h"

namespace zf::testkit {
namespace {

// What the probe cases do, from ZF_RUNNER_PROBE: "fail:C" fails case C, "skip" skips every case, "display"
// asks for an X display; unset, every case passes (as in the ordinary test run).
std::string Probe() {
    const char* probe = std::getenv("ZF_RUNNER_PROBE");
    return probe ? probe : "";
}

void ProbeCase(const std::string& name) {
    const std::string probe = Probe();
    if (probe == "skip") GTEST_SKIP() << "skipped by the probe";
    if (probe == "fail:" + name) FAIL() << "failed by the probe";
    if (probe == "display") {
        const char* display = std::getenv("DISPLAY");
        ASSERT_NE(display, nullptr);
        ASSERT_EQ(display[0], ':');
        struct stat socket {};
        EXPECT_EQ(stat(("/tmp/.X11-unix/X" + std::string(display + 1)).c_str(), &socket), 0)
            << "no server on " << display;
    }
}

TEST(RunnerProbe, A) { ProbeCase("A"); }
TEST(RunnerProbe, B) { ProbeCase("B"); }
TEST(RunnerProbe, C) { ProbeCase("C"); }
TEST(RunnerProbe, D) { ProbeCase("D"); }
TEST(RunnerProbe, E) { ProbeCase("E"); }
TEST(RunnerProbe, DISABLED_F) { ProbeCase("F"); }
TEST(RunnerProbeOther, G) { ProbeCase("G"); }
TEST(RunnerProbeOther, H) { ProbeCase("H"); }

struct TRun {
    int Status = -1;
    std::string Output;
    // The cases that passed, each with how often: RunnerProbe's by their own name, others as Suite.Case.
    std::map<std::string, int> Passed;
};

TRun RunSuite(const std::string& probe, const std::string& options, const std::string& suites = "RunnerProbe") {
    TEnvScope env("ZF_RUNNER_PROBE", probe);
    TRun run;
    run.Output = RunTool("bash '" + std::string(SourcePath("cmake/ZfRunSuite.sh")) + "' " + options +
                             " '" + std::filesystem::read_symlink("/proc/self/exe").string() + "' " + suites + " 2>&1",
                         &run.Status);
    const std::string ok = "[       OK ] ", own = "RunnerProbe.";
    std::istringstream lines(run.Output);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(ok, 0) != 0) continue;
        std::string name = line.substr(ok.size(), line.find(' ', ok.size()) - ok.size());
        if (name.rfind(own, 0) == 0) name.erase(0, own.size());
        ++run.Passed[name];
    }
    return run;
}

TEST(SuiteRunner, TellsPassedFailedAndSkippedSuitesApart) {
    struct Case {
        std::string Probe;
        int Status;
    };
    for (const Case& c : {Case{"", 0}, Case{"fail:C", 1}, Case{"skip", 77}}) {
        const TRun run = RunSuite(c.Probe, "");
        EXPECT_EQ(run.Status, c.Status) << c.Probe << "\n" << run.Output;
    }
}

TEST(SuiteRunner, RunsTheCasesThatDidNotPassAgainAlone) {
    const TRun run = RunSuite("fail:C", "");
    EXPECT_EQ(run.Status, 1);
    EXPECT_NE(run.Output.find("running 1 case(s) alone"), std::string::npos) << run.Output;
    EXPECT_NE(run.Output.find("== RunnerProbe.C FAILS alone"), std::string::npos) << run.Output;
    EXPECT_EQ(run.Passed, (std::map<std::string, int>{{"A", 1}, {"B", 1}, {"D", 1}, {"E", 1}}));
}

TEST(SuiteRunner, ThePartsOfASplitSuiteRunEveryEnabledCaseOnce) {
    std::map<std::string, int> passed;
    for (int part = 0; part < 3; ++part) {
        const TRun run = RunSuite("", "--shard " + std::to_string(part) + "/3");
        EXPECT_EQ(run.Status, 0) << run.Output;
        EXPECT_FALSE(run.Passed.empty()) << run.Output;
        for (const auto& [name, count] : run.Passed) passed[name] += count;
    }
    EXPECT_EQ(passed, (std::map<std::string, int>{{"A", 1}, {"B", 1}, {"C", 1}, {"D", 1}, {"E", 1}}));

    // A failing case is run again alone only by the part it belongs to (the cases go round the parts:
    // A, D to the first, B, E to the second, C to the third).
    const TRun withIt = RunSuite("fail:C", "--shard 2/3");
    EXPECT_EQ(withIt.Status, 1) << withIt.Output;
    EXPECT_NE(withIt.Output.find("running 1 case(s) alone"), std::string::npos) << withIt.Output;
    EXPECT_EQ(RunSuite("fail:C", "--shard 0/3").Status, 0);
}

TEST(SuiteRunner, RunsShortSuitesTogetherInOneProcess) {
    const std::string both = "RunnerProbe:RunnerProbeOther";
    const TRun run = RunSuite("", "", both);
    EXPECT_EQ(run.Status, 0) << run.Output;
    EXPECT_NE(run.Output.find("Running 7 tests from 2 test suites"), std::string::npos) << run.Output;
    EXPECT_EQ(run.Passed, (std::map<std::string, int>{{"A", 1},
                                                      {"B", 1},
                                                      {"C", 1},
                                                      {"D", 1},
                                                      {"E", 1},
                                                      {"RunnerProbeOther.G", 1},
                                                      {"RunnerProbeOther.H", 1}}));

    // A failing case of the second suite is run again alone, by its own suite's name.
    const TRun failing = RunSuite("fail:H", "", both);
    EXPECT_EQ(failing.Status, 1) << failing.Output;
    EXPECT_NE(failing.Output.find("running 1 case(s) alone"), std::string::npos) << failing.Output;
    EXPECT_NE(failing.Output.find("== RunnerProbeOther.H FAILS alone"), std::string::npos) << failing.Output;
    EXPECT_EQ(RunSuite("skip", "", both).Status, 77);
}

// The lines of the times the runner leaves (for the cost table), here in a file of this case's own: the other
// parts of this suite run the runner on this program at the same time.
TEST(SuiteRunner, LeavesEachSuitesOwnTimeBesideTheProgram) {
    TempDir dir;
    const std::string file = dir.File("times");
    TEnvScope times("ZF_SUITE_TIMES", file);
    ASSERT_EQ(RunSuite("", "", "RunnerProbe:RunnerProbeOther").Status, 0);
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(std::regex_match(lines[0], std::regex("RunnerProbe [0-9]+"))) << lines[0];
    EXPECT_TRUE(std::regex_match(lines[1], std::regex("RunnerProbeOther [0-9]+"))) << lines[1];
}

TEST(SuiteRunner, GivesADisplaySuiteAServerOfItsOwn) {
    TEnvScope display("DISPLAY", std::nullopt);
    const TRun run = RunSuite("display", "--display");
    EXPECT_EQ(run.Status, 0) << run.Output;
    EXPECT_EQ(run.Passed.size(), 5u) << run.Output;
    // Without a server every case fails, so the probe does check.
    EXPECT_NE(RunSuite("display", "").Status, 0);
}

} // namespace
} // namespace zf::testkit
