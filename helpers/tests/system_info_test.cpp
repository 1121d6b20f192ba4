#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <regex>

#include "helpers/system_info.h"
#include "rtl/exceptions.h"
#include "testkit/env_scope.h"

namespace zf {
namespace {

using testkit::TEnvScope;

TEST(SystemInfo, FiguresArePlausible) {
    EXPECT_EQ(InstalledProcessors(), static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN)));
    const int64_t installed = InstalledMemory(false);
    EXPECT_GT(installed, 0);
    EXPECT_EQ(installed, static_cast<int64_t>(sysconf(_SC_PHYS_PAGES)) * sysconf(_SC_PAGESIZE));
    const int64_t megabytes = InstalledMemory(true);
    EXPECT_GT(megabytes, 0);
    EXPECT_LE(std::llabs(megabytes * 1048576 - installed), 1048576 / 2);
    const int64_t available = AvailableMemory();
    EXPECT_GT(available, 0);
    EXPECT_LE(available, installed);
    const int64_t used = CurrentMemoryUsage();
    EXPECT_GT(used, 0);
    EXPECT_LT(used, installed);
}

TEST(SystemInfo, FixedAnswers) {
    EXPECT_EQ(OSMachineType(), "Unknown");
    EXPECT_EQ(OSSystemArchitecture(), 3);
    EXPECT_EQ(OSProcessorSpeed(), -1);
    EXPECT_EQ(OSBusSpeed(), -1);
    for (bool atLeast : {IsWin2000(), IsWinXP(), IsWinVista(), IsWin7(), IsWin8(), IsWinMinor4()})
        EXPECT_TRUE(atLeast);
    if (sizeof(void*) == 8) {
        EXPECT_TRUE(IsWin64Bits());
    }
}

TEST(SystemInfo, OSVersionNamesTheSystemAndTheKernel) {
    const std::string version = OSVersion();
    EXPECT_TRUE(
        std::regex_match(version, std::regex(".+ \\((32|64) bits\\) \\(Version: \\d+\\.\\d+ build \\d+\\)")))
        << version;
}

TEST(SystemInfo, Names) {
    char host[256] = {};
    ASSERT_EQ(gethostname(host, sizeof host - 1), 0);
    EXPECT_EQ(GetLocalMachineName(), host);
    const std::string user = GetOSUserName();
    if (const passwd* pw = getpwuid(geteuid()); pw && std::string(pw->pw_name).size() <= 21) {
        EXPECT_EQ(user, pw->pw_name);
    }
    EXPECT_LE(user.size(), 21u);
}

TEST(SystemInfo, MachineIDIsStableAndHidesTheSystemsIdentifier) {
    const std::string id = UniqueSystemID();
    EXPECT_TRUE(std::regex_match(id, std::regex("[0-9A-F]{32}"))) << id;
    EXPECT_EQ(UniqueSystemID(), id);
    TxomSystemInfo info;
    EXPECT_EQ(info.MachineID(), id);
    std::string raw;
    if (FILE* f = std::fopen("/etc/machine-id", "r")) {
        char buffer[64] = {};
        if (std::fgets(buffer, sizeof buffer, f)) raw = buffer;
        std::fclose(f);
    }
    for (char& c : raw)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (raw.size() >= 32) {
        EXPECT_EQ(id.find(raw.substr(0, 32)), std::string::npos);
    }
}

TEST(SystemInfo, SystemInfoString) {
    SetScreenInfoProvider([] { return TScreenInfo{1920, 1080, 2}; });
    const std::string text = SystemInfoString();
    SetScreenInfoProvider(nullptr);
    EXPECT_TRUE(text.starts_with("\r\nOperation System: " + OSVersion() +
                                 "\r\nDisplay Setting : 1920x1080 (2 monitors)"
                                 "\r\nProcessor Count : " +
                                 std::to_string(InstalledProcessors()) + "\r\nInstalled Memory: "))
        << text;
    EXPECT_NE(text.find("\r\nAvailable Memory: "), std::string::npos);
    EXPECT_NE(text.find("\r\nMemory In Use   : "), std::string::npos);
    EXPECT_FALSE(text.ends_with("\n"));
    EXPECT_TRUE(std::regex_search(text, std::regex("Installed Memory: [0-9,.]+ (bytes|KB|MB|GB|TB)\r\n")));
    EXPECT_NE(SystemInfoString().find("Display Setting : 0x0 (0 monitors)"), std::string::npos);
}

TEST(SystemInfo, ParseProxyText) {
    struct Case {
        const char* Text;
        const char* Host;
        int Port;
    } cases[] = {
        {"http=A:8080;ftp=B:21", "A", 8080},
        {"proxy.example:3128", "proxy.example", 3128},
        {"proxy.example", "", 80},                     // no port: no host, as the system's own text gives
        {"http://proxy.example", "proxy.example", 80}, // an address takes the default port
        {"http://user:secret@proxy.example:8000/", "proxy.example", 8000},
        {"host:abc", "host", 0},
        {"", "", 80},
    };
    for (const Case& c : cases) {
        std::string host = "old";
        int port = 80;
        ParseProxyText(c.Text, host, port);
        EXPECT_EQ(host, c.Host) << c.Text;
        EXPECT_EQ(port, c.Port) << c.Text;
    }
}

TEST(SystemInfo, ReadProxySettings) {
    bool useProxy = true;
    std::string host = "x", user = "x", password = "x";
    int port = 0;
    {
        TEnvScope lower("http_proxy", std::nullopt);
        TEnvScope upper("HTTP_PROXY", std::nullopt);
        ReadProxySettingsFromWindows(useProxy, host, port, user, password);
        EXPECT_FALSE(useProxy);
        EXPECT_EQ(host, "");
        EXPECT_EQ(port, 80);
        EXPECT_EQ(user, "");
        EXPECT_EQ(password, "");
    }
    {
        TEnvScope lower("http_proxy", "http://cache.local:3128");
        ReadProxySettingsFromWindows(useProxy, host, port, user, password);
        EXPECT_TRUE(useProxy);
        EXPECT_EQ(host, "cache.local");
        EXPECT_EQ(port, 3128);
        EXPECT_EQ(user, GetOSUserName());
        EXPECT_EQ(password, "");
    }
    {
        TEnvScope lower("http_proxy", std::nullopt);
        TEnvScope upper("HTTP_PROXY", "http://ann:pw@10.0.0.1:8080");
        ReadProxySettingsFromWindows(useProxy, host, port, user, password);
        EXPECT_TRUE(useProxy);
        EXPECT_EQ(host, "10.0.0.1");
        EXPECT_EQ(port, 8080);
        EXPECT_EQ(user, "ann");
        EXPECT_EQ(password, "pw");
    }
}

TEST(SystemInfo, FileVersionOfALinuxExecutableIsZero) {
    TFileVersion version{1, 2, 3, 4};
    GetFileVersion("/bin/sh", version);
    EXPECT_EQ(version.Major + version.Minor + version.Release + version.Build, 0);
}

} // namespace
} // namespace zf
