// The program as a user starts and quits it: every unit it starts (the script host last) ends again
// without an error or a leak the address checker would report.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

std::string ProgramPath() {
    char self[4096] = {};
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    return n > 0 ? (std::filesystem::path(self).parent_path() / "zuffalo").string() : "";
}

TEST(ProgramStartEnd, QuitFromTheFileMenuEndsCleanly) {
    testkit::TempDir dir;
    const std::string program = ProgramPath();
    ASSERT_TRUE(std::filesystem::exists(program));
    const std::string env = "XDG_CONFIG_HOME='" + dir.File("config") + "' XDG_DATA_HOME='" + dir.File("data") + "' ";
    const std::string errors = dir.File("stderr.txt");
    const std::string status = dir.File("status.txt");
    // The shell waits for the program and writes its exit status.
    testkit::MustRunTool("cd '" + dir.Path().string() + "' && (" + env + "'" + program + "' > /dev/null 2> '" + errors +
                         "'; echo $? > '" + status + "') > /dev/null 2>&1 &");
    std::string window;
    for (int i = 0; i < 240 && window.empty(); ++i) {
        window = testkit::RunTool("xdotool search --onlyvisible --name '^Zuffalo' 2>/dev/null | head -1");
        // A first start asks whether to look for updates.
        if (!testkit::RunTool("xdotool search --onlyvisible --name '^Info$' 2>/dev/null").empty())
            testkit::RunTool("xdotool key n");
        if (window.empty()) usleep(250000);
    }
    ASSERT_FALSE(window.empty()) << "the main window did not show";
    while (!window.empty() && window.back() == '\n') window.pop_back();
    for (int i = 0; i < 240 && !std::filesystem::exists(status); ++i) {
        if (i % 20 == 0) {
            testkit::RunTool("xdotool windowactivate --sync " + window + " 2>/dev/null");
            testkit::RunTool("xdotool key --clearmodifiers alt+f 2>/dev/null");
            usleep(500000);
            testkit::RunTool("xdotool key q 2>/dev/null");
        }
        usleep(250000);
    }
    ASSERT_TRUE(std::filesystem::exists(status)) << "the program did not end";
    usleep(200000);
    std::ifstream s(status), e(errors);
    const std::string code((std::istreambuf_iterator<char>(s)), {});
    const std::string report((std::istreambuf_iterator<char>(e)), {});
    EXPECT_EQ(code, "0\n") << report;
    EXPECT_EQ(report.find("Sanitizer"), std::string::npos) << report;
}

} // namespace
} // namespace zf
