/*
 * Tests how the hand-over file is found on the command line, which files Load accepts and when the
 * loaded values are valid. The fixture writes small XML files into a temporary folder with a
 * chosen mode, and each case loads one into a new TUpdriftHandOver. Loading and validity are
 * checked apart, since a file can load well and still name no usable package.
 */
#include "updater/handover.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "testkit/temp_dir.h"

namespace zf {
namespace {

namespace fs = std::filesystem;

TEST(HandOverArguments, TheLastDashCWithAPathWins) {
    // In the last case the first "-c" takes the second as its path, then the second "-c" replaces
    // that with /b.xml. "-C" finds nothing because the option, unlike the element names, is
    // matched by letter case.
    const struct {
        std::vector<std::string> Arguments;
        std::string Expected;
    } cases[] = {
        {{"updrift"}, ""},
        {{"updrift", "-l", "en"}, ""},
        {{"updrift", "-c"}, ""},
        {{"updrift", "-c", "/a.xml", "-l", "de"}, "/a.xml"},
        {{"updrift", "-c", "/a.xml", "-c", "/b.xml"}, "/b.xml"},
        {{"updrift", "-c", "/a.xml", "-c"}, "/a.xml"},
        {{"updrift", "-C", "/a.xml"}, ""},
        {{"updrift", "-c", "-c", "/b.xml"}, "/b.xml"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HandOverFileArgument(c.Arguments), c.Expected) << c.Arguments.size();
}

class HandOverFile : public ::testing::Test {
protected:
    std::string Write(const std::string& body, mode_t mode = 0600) {
        // The counter gives each file its own name, so the files of one table exist side by side.
        const std::string file = Dir.File("updrift-" + std::to_string(++FCount) + ".xml");
        testkit::WriteFileBytes(file, "<?xml version=\"1.0\"?>\n<unnamed>" + body + "</unnamed>\n");
        // Set explicitly, because the umask could take away the group and other write bits that
        // some cases need.
        chmod(file.c_str(), mode);
        return file;
    }
    testkit::TempDir Dir;
    // Only a path, built from Dir, which must therefore be declared first; a test that needs the
    // package writes it itself.
    std::string Package = Dir.File("update.pkg");
    int FCount = 0;
};

TEST_F(HandOverFile, NamesAreFoundInAnyLetterCase) {
    testkit::WriteFileBytes(Package, "x");
    // The empty AppName is there on purpose: AppName must then give the process name.
    const std::string file = Write("<PROCESS>zuffalo</PROCESS><updatefile>" + Package +
                                   "</updatefile><AppVersion>9.9.9.9</AppVersion><Sha256>ab</Sha256>"
                                   "<AppName></AppName>");
    TUpdriftHandOver handOver;
    std::string error;
    ASSERT_TRUE(handOver.Load(file, error)) << error;
    EXPECT_EQ(handOver.Process(), "zuffalo");
    EXPECT_EQ(handOver.UpdateFile(), Package);
    EXPECT_EQ(handOver.AppName(), "zuffalo");
    EXPECT_EQ(handOver.AppVersion(), "9.9.9.9");
    EXPECT_EQ(handOver.Digest(), "ab");
    EXPECT_TRUE(handOver.Valid());
}

TEST_F(HandOverFile, OnlyAValidFileOfThisUserIsTaken) {
    testkit::WriteFileBytes(Package, "x");
    const std::string good = "<Process>zuffalo</Process><UpdateFile>" + Package + "</UpdateFile>";
    const struct {
        const char* Name;
        std::string File;
        bool Loads;
        bool Valid;
    } cases[] = {
        {"valid", Write(good), true, true},
        {"no file", "", false, false},
        {"a folder", Dir.Path().string(), false, false},
        {"writable by others", Write(good, 0666), false, false},
        {"writable by the group", Write(good, 0620), false, false},
        {"not XML", Write("<Process>zuffalo</Proc"), false, false},
        {"blank process", Write("<Process>  </Process><UpdateFile>" + Package + "</UpdateFile>"), true, false},
        {"blank package", Write("<Process>zuffalo</Process><UpdateFile> </UpdateFile>"), true, false},
        {"package with a trailing blank",
         Write("<Process>zuffalo</Process><UpdateFile>" + Package + " </UpdateFile>"), true, false},
        {"package is a folder",
         Write("<Process>zuffalo</Process><UpdateFile>" + Dir.Path().string() + "</UpdateFile>"), true, false},
    };
    // A refused file must also be invalid and without values, as Load empties the tree before its
    // checks.
    for (const auto& c : cases) {
        TUpdriftHandOver handOver;
        std::string error;
        EXPECT_EQ(handOver.Load(c.File, error), c.Loads) << c.Name;
        EXPECT_EQ(handOver.Valid(), c.Valid) << c.Name;
        if (!c.Loads) {
            EXPECT_EQ(handOver.Process(), "") << c.Name;
        }
    }
    // A file of another user, even one nobody else may write.
    if (geteuid() == 0) {
        const std::string foreign = Write(good);
        // Giving a file away takes root, so other users skip this case. The mode stays 0600, which
        // leaves the owner as the only reason to refuse.
        ASSERT_EQ(chown(foreign.c_str(), 65534, 65534), 0);
        TUpdriftHandOver handOver;
        std::string error;
        EXPECT_FALSE(handOver.Load(foreign, error));
    }
}

} // namespace
} // namespace zf
