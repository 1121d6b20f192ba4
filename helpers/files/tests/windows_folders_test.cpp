#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "helpers/files/windows_folders.h"
#include "helpers/tests/settings_test_store.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

namespace fs = std::filesystem;
using settings_test::TEnvScope;

// A home of the test's own; every XDG variable starts unset and all come back afterwards.
class WindowsFolders : public ::testing::Test {
protected:
    std::string Home() const { return FTemp.Path().string(); }
    void WriteUserDirs(const std::string& folder, const std::string& lines) const {
        fs::create_directories(folder);
        testkit::WriteFileBytes(folder + "/user-dirs.dirs", lines);
    }

    testkit::TempDir FTemp;
    TEnvScope FHome{"HOME", FTemp.Path().string()};
    TEnvScope FConfig{"XDG_CONFIG_HOME", std::nullopt};
    TEnvScope FCache{"XDG_CACHE_HOME", std::nullopt};
    TEnvScope FData{"XDG_DATA_HOME", std::nullopt};
};

TEST_F(WindowsFolders, UnsetFoldersFallBackUnderHome) {
    EXPECT_EQ(WindowsMyPicturesDir(), Home() + "/Pictures/");
    EXPECT_EQ(WindowsMyDocumentsDir(), Home() + "/Documents/");
    EXPECT_EQ(WindowsDesktopDir(), Home() + "/Desktop/");
    EXPECT_EQ(WindowsCacheDir(), Home() + "/.cache/");
    EXPECT_EQ(WindowsMyDownloadsDir(), Home() + "/Documents/"); // no download folder: the documents
}

TEST_F(WindowsFolders, UserDirsNameTheFolders) {
    WriteUserDirs(Home() + "/.config", "# written by xdg-user-dirs-update\n"
                                       "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
                                       "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n"
                                       "XDG_DOCUMENTS_DIR=\"/data/docs/\"\n"
                                       "XDG_DOWNLOAD_DIR=\"$HOME/Téléchargements\"\n");
    EXPECT_EQ(WindowsDesktopDir(), Home() + "/Schreibtisch/");
    EXPECT_EQ(WindowsMyPicturesDir(), Home() + "/Bilder/");
    EXPECT_EQ(WindowsMyDocumentsDir(), "/data/docs/");
    EXPECT_EQ(WindowsMyDownloadsDir(), Home() + "/Téléchargements/");
}

TEST_F(WindowsFolders, XdgVariablesMoveTheFolders) {
    const std::string config = Home() + "/elsewhere/config";
    WriteUserDirs(config, "XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\nXDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n");
    WriteUserDirs(Home() + "/.config", "XDG_DOWNLOAD_DIR=\"$HOME/Not these\"\n"); // passed over
    TEnvScope configHome("XDG_CONFIG_HOME", config);
    TEnvScope cacheHome("XDG_CACHE_HOME", "/var/cache/me");
    EXPECT_EQ(WindowsMyDownloadsDir(), Home() + "/Downloads/");
    EXPECT_EQ(WindowsMyDocumentsDir(), Home() + "/Docs/");
    EXPECT_EQ(WindowsMyPicturesDir(), Home() + "/Pictures/");
    EXPECT_EQ(WindowsCacheDir(), "/var/cache/me/");
}

TEST_F(WindowsFolders, DownloadsWithoutTheirEntryAreTheDocuments) {
    WriteUserDirs(Home() + "/.config", "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n"
                                       "XDG_DOWNLOAD_DIR=\"relative/ignored\"\n");
    EXPECT_EQ(WindowsMyDownloadsDir(), Home() + "/Papers/");
}

TEST_F(WindowsFolders, WithoutAHomeTheUserFoldersAreEmpty) {
    TEnvScope noHome("HOME", std::nullopt);
    EXPECT_EQ(WindowsMyPicturesDir(), "");
    EXPECT_EQ(WindowsMyDocumentsDir(), "");
    EXPECT_EQ(WindowsMyDownloadsDir(), "");
    EXPECT_EQ(WindowsCacheDir(), "");
}

TEST_F(WindowsFolders, FoldersLinuxDoesNotHave) {
    EXPECT_EQ(WindowsDir(), "/");
    EXPECT_EQ(WindowsSystemDir(), "/");
    EXPECT_EQ(WindowsProgramsDir(), "/");
    EXPECT_EQ(WindowsSendToDir(), "");
}

TEST_F(WindowsFolders, AppDataIsReadOnce) {
    TEnvScope first("XDG_DATA_HOME", Home() + "/data-one");
    const std::string folder = WindowsAppDataDir();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
    TEnvScope second("XDG_DATA_HOME", Home() + "/data-two");
    EXPECT_EQ(WindowsAppDataDir(), folder);
}

TEST_F(WindowsFolders, TempFolderEndsWithADelimiter) {
    const std::string temp = WindowsTempDir();
    ASSERT_FALSE(temp.empty());
    EXPECT_EQ(temp.back(), '/');
    EXPECT_TRUE(fs::is_directory(temp));
}

} // namespace
} // namespace zf
