// exiftool command lines run by one kept process answer what the same lines answer through the shell.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "testkit/env_scope.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"

namespace zf::testkit {
namespace {

class ExifToolSession : public ::testing::Test {
protected:
    void SetUp() override {
        MustRunTool("convert -size 8x8 xc:red '" + FPicture + "'");
        MustRunTool("exiftool -q -overwrite_original -XMP-dc:Subject=Sea -XMP-dc:Subject=Sun -XMP-dc:Title='A \"quoted\" title' '" +
                    FPicture + "'");
    }

    // The same line through the shell: in a subshell, it is not handed to the kept process.
    static std::string ThroughShell(const std::string& line, int* status = nullptr) { return RunTool("( " + line + " )", status); }

    static int ExifToolChildren() {
        return std::stoi(RunTool("pgrep -c -P " + std::to_string(::getpid()) + " -x exiftool || true"));
    }

    TempDir FDir;
    std::string FPicture = FDir.File("red.jpg");
};

TEST_F(ExifToolSession, AnswersAsTheShellDoesWithStatusAndErrors) {
    const std::string missing = FDir.File("missing.jpg");
    struct Case {
        std::string line;
    } cases[] = {
        {"exiftool -s -s -s -XMP-dc:Title -XMP-dc:Subject '" + FPicture + "'"},
        {"exiftool -s -s -s -sep '#' -XMP-dc:Subject " + FPicture},  // '#' starts a comment in its argument file
        {"exiftool -s -s -s -ImageWidth \"" + FPicture + "\" 2>&1"},
        {"exiftool -s -s -s -Title '" + missing + "' 2>&1"},
        {"exiftool -s -s -s -Title '" + missing + "' 2>/dev/null"},
        {"exiftool -s -s -s -Title " + FDir.Path().string() + "/*.jpg"},  // a glob only the shell expands
        {"exiftool -b -ThumbnailImage '" + FPicture + "'"},               // no output, no newline
        {"convert -size 4x4 xc:blue '" + FDir.File("blue.png") + "' && exiftool -s -s -s -ImageSize '" +
         FDir.File("blue.png") + "'"},
        {"false && exiftool -ver"},
        {"exiftool -s -s -s -Title '" + missing + "' && echo not here"},
        {"exiftool -s -s -s -ImageWidth '" + FPicture + "' && false || echo either"},
        {"exiftool -s -s -s -ImageWidth '" + FPicture + "' | tr 8 9 && echo 'a&&b'"},
    };
    for (const Case& c : cases) {
        int kept = -2, shell = -2;
        EXPECT_EQ(RunTool(c.line, &kept), ThroughShell(c.line, &shell)) << c.line;
        EXPECT_EQ(kept, shell) << c.line;
    }
    int status = 0;
    RunTool("exiftool -Title '" + missing + "' 2>/dev/null", &status);
    EXPECT_EQ(status, 1);
}

TEST_F(ExifToolSession, WritesAndReadsKeepToAProcessEachThatEndsWithTheProgram) {
    for (int i = 0; i < 5; ++i)
        MustRunTool("exiftool -q -overwrite_original -XMP-xmp:Rating=" + std::to_string(i) + " '" + FPicture + "'");
    EXPECT_EQ(ThroughShell("exiftool -s -s -s -XMP-xmp:Rating '" + FPicture + "'"), "4\n");
    EXPECT_EQ(RunTool("exiftool -s -s -s -XMP-xmp:Rating '" + FPicture + "'"), "4\n");
    EXPECT_EQ(ExifToolChildren(), 2);

    // A forked child gets a process of its own and leaves the parent's alone.
    const pid_t child = ::fork();
    if (child == 0) {
        const bool ok = RunTool("exiftool -s -s -s -XMP-xmp:Rating '" + FPicture + "'") == "4\n";
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(RunTool("exiftool -s -s -s -XMP-xmp:Rating '" + FPicture + "'"), "4\n");
    EXPECT_EQ(ExifToolChildren(), 2);
}

TEST_F(ExifToolSession, HoldsNoPipeOfTheTestOpen) {
    // A peer that stops when its input closes must see the end of it even after exiftool started beside it.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    TEnvScope fresh("ZF_EXIFTOOL_SESSION_TEST", std::to_string(fds[0]));  // new processes for both kinds
    MustRunTool("exiftool -s -s -s -ImageWidth '" + FPicture + "'");
    MustRunTool("exiftool -q -overwrite_original -XMP-xmp:Rating=2 '" + FPicture + "'");
    ::close(fds[1]);
    pollfd end = {fds[0], POLLIN, 0};
    ASSERT_EQ(::poll(&end, 1, 10'000), 1);
    char c;
    EXPECT_EQ(::read(fds[0], &c, 1), 0);
    ::close(fds[0]);
}

TEST_F(ExifToolSession, FollowsTheEnvironmentOfEachCommand) {
    MustRunTool("exiftool -q -overwrite_original '-DateTimeOriginal=2020:01:02 03:04:05' '" + FPicture + "'");
    const std::string line = "exiftool -s -s -s -d %s -DateTimeOriginal '" + FPicture + "'";
    ::setenv("TZ", "UTC", 1);
    const std::string utc = RunTool(line);
    ::setenv("TZ", "Asia/Tokyo", 1);
    const std::string tokyo = RunTool(line);
    ::unsetenv("TZ");
    EXPECT_EQ(std::stoll(utc) - std::stoll(tokyo), 9 * 3600) << utc << tokyo;
}

} // namespace
} // namespace zf::testkit
