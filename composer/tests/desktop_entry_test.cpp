// The desktop entry: it passes the freedesktop validator, installs with its icon into the XDG data folder
// given, names the program with the picture argument, and registers the program for the picture types.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

TEST(DesktopEntry, ValidatesAndInstallsIntoTheDataFolder) {
    const std::string resources = testkit::SourcePath("composer/Resources");
    int status = -1;
    const std::string report = testkit::RunTool("desktop-file-validate '" + resources + "/zuffalo.desktop' 2>&1", &status);
    EXPECT_EQ(status, 0) << report;
    EXPECT_EQ(report, "");

    testkit::TempDir dir;
    const std::string data = dir.File("data home");
    const std::string program = dir.File("bin dir/zuffalo");
    std::filesystem::create_directories(dir.File("bin dir"));
    testkit::WriteFileBytes(program, "#!/bin/sh\n");
    testkit::MustRunTool("XDG_DATA_HOME='" + data + "' '" + resources + "/install-desktop-entry' '" + program + "'");
    const std::string entry = data + "/applications/zuffalo.desktop";
    ASSERT_TRUE(std::filesystem::exists(entry));
    EXPECT_TRUE(std::filesystem::exists(data + "/icons/hicolor/scalable/apps/zuffalo.svg"));
    const std::string installed = testkit::RunTool("desktop-file-validate '" + entry + "' 2>&1", &status);
    EXPECT_EQ(status, 0) << installed;
    const std::string text = testkit::ReadFileBytes(entry);
    EXPECT_NE(text.find("Exec=\"" + program + "\" %f\n"), std::string::npos) << text;
    // The program is offered for pictures, and takes no default association.
    const std::string cache = testkit::ReadFileBytes(data + "/applications/mimeinfo.cache");
    for (const char* type : {"image/jpeg=", "image/png=", "image/tiff=", "image/x-nikon-nef="})
        EXPECT_NE(cache.find(std::string(type) + "zuffalo.desktop;"), std::string::npos) << type;
    EXPECT_FALSE(std::filesystem::exists(data + "/applications/mimeapps.list"));
}

} // namespace
} // namespace zf
