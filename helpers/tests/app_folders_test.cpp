/*
 * Checks how the program folder, the portable folder and the user data folder are worked out from
 * the executable's path, the command line and the environment. The plain tests call routines that
 * depend only on their arguments and the running process, while the fixture tests deal with
 * process-wide values such as AppDataDirCache and CompanyName. DefaultAppDataDir keeps its first
 * answer in that cache, so a loop over several cases has to clear it before each call. Expected
 * folders end in a slash, which lets the tests append a name directly.
 */
#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

#include "helpers/app_folders.h"
#include "helpers/app_identity.h"
#include "helpers/tests/settings_test_store.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

namespace fs = std::filesystem;
using settings_test::TEnvScope;

using AppFolders = settings_test::SettingsFixture;

TEST(AppFoldersProgram, ProgramAndResourceFolders) {
    // The path is resolved first because /proc/self/exe is a link; parent_path drops the final
    // slash, so it is put back.
    const std::string program = fs::canonical("/proc/self/exe").parent_path().string() + "/";
    EXPECT_EQ(ApplicationDir(), program);
    EXPECT_EQ(DefaultResourceDir(), program + "Resources/");
}

TEST(AppFoldersProgram, ProgramArgumentsLeaveOutTheProgram) {
    const std::vector<std::string> arguments = ProgramArguments();
    // GetArgvs has the program itself at index 0, hence one entry fewer here and the shift by one
    // in the loop.
    EXPECT_EQ(arguments.size(), static_cast<size_t>(::testing::internal::GetArgvs().size() - 1));
    for (size_t i = 0; i < arguments.size(); ++i)
        EXPECT_EQ(arguments[i], ::testing::internal::GetArgvs()[i + 1]);
}

TEST(AppFoldersProgram, PortableFolderFromTheArguments) {
    testkit::TempDir temp;
    const std::string existing = temp.Path().string();
    fs::create_directory(temp.File("with space"));
    testkit::WriteFileBytes(temp.File("plain.txt"), "x");
    const std::string usb = ApplicationDir() + "USB_AppData/";
    const std::string missing = existing + "/missing";
    // Read at run time because "-a" with "." must come back as an absolute path.
    const std::string cwd = fs::current_path().string();

    struct Case {
        std::vector<std::string> arguments;
        std::string folder;
    };
    // Switches match in any letter case. A "-a" folder that exists wins over the portable switch;
    // a missing one falls back to the USB folder if that switch is present, and to an empty text
    // if not.
    const Case cases[] = {
        {{}, ""},
        {{"-USB"}, usb},
        {{"-usb"}, usb},
        {{"-Portable"}, usb},
        {{"file.png", "-PORTABLE", "-usb"}, usb},
        {{"--usb"}, ""},
        {{"usb"}, ""},
        {{" -usb"}, ""}, // the switch itself is not trimmed
        {{"-portable", "-a", existing}, existing + "/"},
        {{"-portable", "-a", missing}, usb},
        {{"-a", existing}, existing + "/"},
        {{"-a", existing + "/"}, existing + "/"},
        {{" -A\t", " " + existing + "\r\n"}, existing + "/"},
        {{"-a", temp.File("with space")}, temp.File("with space") + "/"},
        {{"-a", temp.File("plain.txt")}, ""}, // a file is no folder
        {{"-a", missing}, ""},
        {{"-a", ""}, ""},
        {{"-a"}, ""}, // last: passed over
        {{existing, "-a"}, ""},
        {{"-usb", "-a"}, usb},
        {{"-a", "-a", existing}, ""},          // the first "-a" takes the second as its folder
        {{"-a", missing, "-a", existing}, ""}, // only the first "-a" counts
        {{"-a", "."}, cwd + "/"},
        {{"-a", existing + "\\"}, existing + "/"},
    };
    for (const Case& c : cases) {
        // The brackets make blanks and empty arguments visible in a failure message.
        std::string shown;
        for (const std::string& a : c.arguments)
            shown += "[" + a + "]";
        EXPECT_EQ(PortableAppDataDir(c.arguments), c.folder) << shown;
    }
}

TEST_F(AppFolders, UserDataFolderFollowsXdgWithHomeFallbacks) {
    const passwd* account = getpwuid(geteuid());
    // Stops the test at once, since the next line reads through this pointer.
    ASSERT_NE(account, nullptr);
    const std::string accountHome = account->pw_dir;
    struct Case {
        std::optional<std::string> xdgDataHome;
        std::optional<std::string> home;
        std::string folder;
    };
    // An absolute XDG_DATA_HOME comes first, then HOME, then the home of the account running the
    // test. An empty variable counts like an unset one.
    const Case cases[] = {
        {"/data/xdg", "/home/someone", "/data/xdg/"},
        {"/data/xdg/", "/home/someone", "/data/xdg/"},
        {std::nullopt, "/home/someone", "/home/someone/.local/share/"},
        {"", "/home/someone/", "/home/someone/.local/share/"},
        {"relative/xdg", "/home/someone", "/home/someone/.local/share/"}, // not absolute: ignored
        {std::nullopt, std::nullopt, accountHome + "/.local/share/"},
        {std::nullopt, "", accountHome + "/.local/share/"},
    };
    for (const Case& c : cases) {
        TEnvScope xdg("XDG_DATA_HOME", c.xdgDataHome);
        TEnvScope home("HOME", c.home);
        EXPECT_EQ(UserDataHome(), c.folder)
            << c.xdgDataHome.value_or("(unset)") << " " << c.home.value_or("(unset)");
        // Without this the second case would get the folder kept from the first.
        AppDataDirCache.clear();
        EXPECT_EQ(DefaultAppDataDir({}), c.folder + "Corvanta Systems, Inc./");
    }
}

TEST_F(AppFolders, DefaultFolderTakesTheCommandLineChoice) {
    testkit::TempDir temp;
    TEnvScope xdg("XDG_DATA_HOME", temp.File("xdg"));
    const std::string normal = temp.File("xdg") + "/Corvanta Systems, Inc./";
    const std::string usb = ApplicationDir() + "USB_AppData/";
    struct Case {
        std::vector<std::string> arguments;
        std::string folder;
    };
    // A "-a" that names no folder chooses nothing, so the normal folder is used unless the
    // portable switch is there too.
    const Case cases[] = {
        {{}, normal},
        {{"-a"}, normal},
        {{"-a", temp.File("missing")}, normal},
        {{"-USB"}, usb},
        {{"-portable", "-a", temp.File("missing")}, usb},
        {{"-portable", "-a", temp.Path().string()}, temp.Path().string() + "/"},
    };
    for (const Case& c : cases) {
        AppDataDirCache.clear();
        EXPECT_EQ(DefaultAppDataDir(c.arguments), c.folder);
    }
    EXPECT_FALSE(fs::exists(normal));                 // computed, never created here
    EXPECT_EQ(CompanyName, "Corvanta Systems, Inc."); // filled by the first call
}

TEST_F(AppFolders, TheFirstResultIsKept) {
    testkit::TempDir temp;
    TEnvScope xdg("XDG_DATA_HOME", temp.Path().string());
    // SetCompany changes nothing without a store, so one must be in place for the rename below to
    // put the cache to the test.
    InstallStore();
    EnsureSettingsStore();
    const std::string first = DefaultAppDataDir();
    EXPECT_EQ(first, temp.Path().string() + "/Corvanta Systems, Inc./");
    SetCompany("Another Company");
    EXPECT_EQ(DefaultAppDataDir(), first);
    // Arguments that would choose the USB folder on a first call no longer matter.
    EXPECT_EQ(DefaultAppDataDir({"-usb"}), first);
    TEnvScope moved("XDG_DATA_HOME", "/elsewhere");
    EXPECT_EQ(DefaultAppDataDir(), first);
}

} // namespace
} // namespace zf
