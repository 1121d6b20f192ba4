#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <regex>

#include "helpers/bit_routines.h"
#include "helpers/hashes.h"
#include "helpers/system_info.h"
#include "rtl/exceptions.h"
#include "rtl/string_utils.h"
#include "testkit/env_scope.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"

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
    // The system's own figure (free's "available" column), not the free memory alone: other programs move
    // it a little between the two readings.
    const std::string freeLines = testkit::MustRunTool("free -b");
    const std::regex memLine(R"(Mem:\s+\d+\s+\d+\s+\d+\s+\d+\s+\d+\s+(\d+))");
    std::smatch match;
    ASSERT_TRUE(std::regex_search(freeLines, match, memLine)) << freeLines;
    EXPECT_NEAR(double(available), std::stod(match[1].str()), 256.0 * 1048576);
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
    std::string osSerial;
    info.GetOSValue("SerialNumber", osSerial);
    EXPECT_EQ(id, StrToHex(HashString(info.BIOSSerialNumber() + info.ProcessorID() + osSerial, 16)));
    std::string raw;
    if (FILE* f = std::fopen("/etc/machine-id", "r")) {
        char buffer[64] = {};
        if (std::fgets(buffer, sizeof buffer, f)) raw = buffer;
        std::fclose(f);
    }
    if (raw.size() >= 32) {
        raw.resize(32);
        EXPECT_EQ(UpperCase(osSerial).find(UpperCase(raw)), std::string::npos);
        EXPECT_EQ(UpperCase(info.ProcessorID() + info.BIOSSerialNumber()).find(UpperCase(raw)), std::string::npos);
    }
}

// A machine's files below a private root: the values come from where the system keeps them.
class SystemInfoFiles : public ::testing::Test {
protected:
    void Put(const std::string& relative, const std::string& text) {
        const std::filesystem::path path = Root.Path() / relative;
        std::filesystem::create_directories(path.parent_path());
        testkit::WriteFileBytes(path.string(), text);
    }
    std::string Query(std::string_view className, std::string_view property, std::string_view server = {}) {
        std::string value = "stale";
        TxomSystemInfo(Root.Path().string()).WMIQuery(server, className, property, value);
        return value;
    }
    testkit::TempDir Root;
};

TEST_F(SystemInfoFiles, ValuesComeFromTheSystemsFiles) {
    Put("sys/class/dmi/id/product_serial", "PF2ABCDE\n");
    Put("sys/class/dmi/id/bios_vendor", "LENOVO\n");
    Put("sys/class/dmi/id/bios_version", "N2HET77W (1.60 )\n");
    Put("etc/machine-id", "0123456789abcdef0123456789abcdef\n");
    Put("etc/os-release", "NAME=Debian\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n");
    // Intel, family 6 model 158 stepping 10: signature 000906EA; the flags give the usual BFEBFBFF.
    Put("proc/cpuinfo",
        "processor\t: 0\nvendor_id\t: GenuineIntel\ncpu family\t: 6\nmodel\t\t: 158\n"
        "model name\t: Intel(R) Core(TM) i7-8700 CPU @ 3.20GHz\nstepping\t: 10\n"
        "flags\t\t: fpu vme de pse tsc msr pae mce cx8 apic sep mtrr pge mca cmov pat pse36 clflush dts "
        "acpi mmx fxsr sse sse2 ss ht tm pbe syscall nx\n\n"
        "processor\t: 1\nvendor_id\t: GenuineIntel\ncpu family\t: 6\nmodel\t\t: 158\nstepping\t: 10\n");
    const struct {
        const char* ClassName;
        const char* Property;
        std::string Expected;
    } cases[] = {
        {"Win32_BIOS", "SerialNumber", "PF2ABCDE"},
        {"win32_bios", "serialnumber", "PF2ABCDE"},
        {"Win32_BIOS", "Manufacturer", "LENOVO"},
        {"Win32_BIOS", "SMBIOSBIOSVersion", "N2HET77W (1.60 )"},
        {"Win32_BIOS", "ReleaseDate", ""}, // the file is missing
        {"Win32_BIOS", "NoSuchProperty", ""},
        {"Win32_Processor", "ProcessorId", "BFEBFBFF000906EA"},
        {"Win32_Processor", "Name", "Intel(R) Core(TM) i7-8700 CPU @ 3.20GHz"},
        {"Win32_Processor", "Manufacturer", "GenuineIntel"},
        {"Win32_Processor", "NumberOfLogicalProcessors", "2"},
        {"Win32_OperatingSystem", "Caption", "Debian GNU/Linux 12 (bookworm)"},
        {"Win32_NoSuchClass", "SerialNumber", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Query(c.ClassName, c.Property), c.Expected) << c.ClassName << "." << c.Property;
    const std::string osSerial = Query("Win32_OperatingSystem", "SerialNumber");
    EXPECT_TRUE(std::regex_match(osSerial, std::regex("[0-9A-F]{32}"))) << osSerial;
    EXPECT_EQ(UpperCase(osSerial).find("0123456789ABCDEF"), std::string::npos);
    EXPECT_EQ(Query("Win32_BIOS", "SerialNumber", "otherhost"), "");

    const TxomSystemInfo info(Root.Path().string());
    EXPECT_EQ(info.MachineID(), StrToHex(HashString("PF2ABCDE" "BFEBFBFF000906EA" + osSerial, 16)));
    EXPECT_EQ(info.MachineID(), TxomSystemInfo(Root.Path().string()).MachineID());
    Put("etc/machine-id", "fedcba9876543210fedcba9876543210\n");
    EXPECT_NE(info.MachineID(), StrToHex(HashString("PF2ABCDE" "BFEBFBFF000906EA" + osSerial, 16)));
}

TEST_F(SystemInfoFiles, AnArmProcessorIsNamedByItsParts) {
    Put("proc/cpuinfo", "processor\t: 0\nCPU implementer\t: 0x41\nCPU variant\t: 0x3\nCPU part\t: 0xd0c\n"
                        "CPU revision\t: 1\n");
    EXPECT_EQ(Query("Win32_Processor", "ProcessorId"), "413D0C1");
}

TEST_F(SystemInfoFiles, NothingReadableGivesEmptyValuesAndTheHashOfTheEmptyText) {
    EXPECT_EQ(Query("Win32_BIOS", "SerialNumber"), "");
    EXPECT_EQ(Query("Win32_Processor", "ProcessorId"), "");
    EXPECT_EQ(Query("Win32_OperatingSystem", "SerialNumber"), "");
    EXPECT_EQ(TxomSystemInfo(Root.Path().string()).MachineID(), StrToHex(HashString("", 16)));
    EXPECT_EQ(TxomSystemInfo(Root.Path().string()).MachineID(), std::string(32, 'F'));
}

// MachineID joins what the queries answer, in the order BIOS, processor, system.
TEST(SystemInfo, MachineIDJoinsTheThreeQueriedValues) {
    struct TFixedInfo : TxomSystemInfo {
        void WMIQuery(std::string_view, std::string_view className, std::string_view property,
                      std::string& value) const override {
            value = std::string(className) + "." + std::string(property) + ";";
        }
    } info;
    EXPECT_EQ(info.MachineID(), StrToHex(HashString("Win32_BIOS.SerialNumber;Win32_Processor.ProcessorId;"
                                                    "Win32_OperatingSystem.SerialNumber;",
                                                    16)));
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
