#include "helpers/system_info.h"

#include <pwd.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>

#include "helpers/bit_routines.h"
#include "helpers/number_ranges.h"
#include "rtl/exceptions.h"
#include "rtl/int_text.h"
#include "rtl/numbers.h"
#include "rtl/string_utils.h"

namespace zf {

namespace {

utsname Uname() {
    utsname u{};
    if (uname(&u) != 0) std::memset(&u, 0, sizeof u);
    return u;
}

// The value of `key` in an os-release file: KEY="value" or KEY=value.
std::string OsReleaseValue(const std::string& key) {
    for (const char* path : {"/etc/os-release", "/usr/lib/os-release"}) {
        std::ifstream file(path);
        for (std::string line; std::getline(file, line);) {
            if (!line.starts_with(key + "=")) continue;
            std::string value = Trim(line.substr(key.size() + 1));
            if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
                value.back() == value.front())
                value = value.substr(1, value.size() - 2);
            return value;
        }
    }
    return {};
}

// The leading number of text from `pos` on, moving pos past it; 0 when there is none.
int ReadNumber(const std::string& text, size_t& pos) {
    int value = 0;
    for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos)
        if (value < 100000000) value = value * 10 + (text[pos] - '0');
    return value;
}

// A value in kB from /proc/meminfo, in bytes; -1 when absent.
int64_t MemInfoBytes(std::string_view key) {
    std::ifstream file("/proc/meminfo");
    for (std::string line; std::getline(file, line);)
        if (line.starts_with(key) && line.size() > key.size() && line[key.size()] == ':')
            return std::strtoll(line.c_str() + key.size() + 1, nullptr, 10) * 1024;
    return -1;
}

[[noreturn]] void RaiseOSError(int code) {
    throw EOSError("System error, (OS Code " + std::to_string(code) + "):\n" + std::strerror(code));
}

std::mutex ScreenLock;
TScreenInfoProvider& ScreenProvider() {
    static TScreenInfoProvider provider;
    return provider;
}

} // namespace

bool IsWin64Bits() {
    if constexpr (sizeof(void*) == 8) return true;
    const std::string machine = Uname().machine;
    return machine.find("64") != std::string::npos || machine == "s390x";
}

std::string OSVersion() {
    const utsname u = Uname();
    std::string name = OsReleaseValue("PRETTY_NAME");
    if (name.empty()) name = u.sysname[0] ? u.sysname : "Unknown";
    // Kernel release "6.1.0-13-amd64": major 6, minor 1, build 0.
    const std::string release = u.release;
    size_t pos = 0;
    const int major = ReadNumber(release, pos);
    const int minor = pos < release.size() && release[pos] == '.' ? ReadNumber(release, ++pos) : 0;
    const int build = pos < release.size() && release[pos] == '.' ? ReadNumber(release, ++pos) : 0;
    return name + (IsWin64Bits() ? " (64 bits)" : " (32 bits)") + " (Version: " + std::to_string(major) +
           "." + std::to_string(minor) + " build " + std::to_string(build) + ")";
}

std::string OSMachineType() {
    return "Unknown";
}

int OSSystemArchitecture() {
    return 3;
}

int OSProcessorSpeed() {
    return -1;
}

int OSBusSpeed() {
    return -1;
}

int InstalledProcessors() {
    const long count = sysconf(_SC_NPROCESSORS_ONLN);
    return count < 1 ? 1 : static_cast<int>(count);
}

int64_t InstalledMemory(bool inMegabytes) {
    struct sysinfo info {};
    if (sysinfo(&info) != 0) return 0;
    const int64_t bytes = static_cast<int64_t>(info.totalram) * info.mem_unit;
    return inMegabytes ? Round(static_cast<double>(bytes) / 1048576.0) : bytes;
}

int64_t AvailableMemory() {
    const int64_t available = MemInfoBytes("MemAvailable");
    if (available >= 0) return available;
    struct sysinfo info {}; // kernels before 3.14 have no MemAvailable
    if (sysinfo(&info) != 0) return 0;
    return static_cast<int64_t>(info.freeram + info.bufferram) * info.mem_unit;
}

int64_t CurrentMemoryUsage() {
    std::ifstream statm("/proc/self/statm");
    int64_t totalPages = 0;
    int64_t residentPages = 0;
    if (!(statm >> totalPages >> residentPages)) RaiseOSError(errno ? errno : EIO);
    return residentPages * sysconf(_SC_PAGESIZE);
}

std::string GetLocalMachineName() {
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0) return {};
    return name;
}

std::string GetOSUserName() {
    std::string name;
    if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name)
        name = pw->pw_name;
    else if (const char* env = std::getenv("USER"))
        name = env;
    else if (const char* env2 = std::getenv("LOGNAME"))
        name = env2;
    return name.size() > 21 ? "anonymous" : name;
}

std::string UniqueSystemID() {
    TxomSystemInfo info;
    return info.MachineID();
}

void SetScreenInfoProvider(TScreenInfoProvider provider) {
    std::lock_guard lock(ScreenLock);
    ScreenProvider() = std::move(provider);
}

std::string SystemInfoString() {
    TScreenInfoProvider provider;
    {
        std::lock_guard lock(ScreenLock);
        provider = ScreenProvider();
    }
    const TScreenInfo screen = provider ? provider() : TScreenInfo{};
    const char* crlf = "\r\n";
    std::string result;
    result += crlf + std::string("Operation System: ") + OSVersion();
    result += crlf + std::string("Display Setting : ") + std::to_string(screen.Width) + "x" +
              std::to_string(screen.Height) + " (" + std::to_string(screen.MonitorCount) + " monitors)";
    result += crlf + std::string("Processor Count : ") + std::to_string(InstalledProcessors());
    result += crlf + std::string("Installed Memory: ") + GetSizeString(InstalledMemory(false), 0, true);
    result += crlf + std::string("Available Memory: ") + GetSizeString(AvailableMemory(), 0, true);
    result += crlf + std::string("Memory In Use   : ") + GetSizeString(CurrentMemoryUsage(), 0, true);
    return result;
}

void ParseProxyText(std::string_view text, std::string& host, int& port) {
    host.clear();
    std::string proxy(text);
    if (const size_t at = Pos("http=", proxy); at > 0) {
        proxy.erase(0, at - 1 + 5);
        if (const size_t semicolon = proxy.find(';'); semicolon != std::string::npos) proxy.resize(semicolon);
    }
    const size_t scheme = proxy.find("://");
    const bool isAddress = scheme != std::string::npos;
    if (isAddress) {
        proxy.erase(0, scheme + 3);
        if (const size_t slash = proxy.find('/'); slash != std::string::npos) proxy.resize(slash);
    }
    if (const size_t at = proxy.rfind('@'); at != std::string::npos) proxy.erase(0, at + 1);
    if (const size_t colon = proxy.find(':'); colon != std::string::npos) {
        port = StrToIntDef(proxy.substr(colon + 1), 0);
        host = proxy.substr(0, colon);
    } else if (isAddress) {
        host = proxy;
        port = 80;
    }
}

void ReadProxySettingsFromWindows(bool& useProxy, std::string& host, int& port, std::string& user,
                                  std::string& password) {
    useProxy = false;
    host.clear();
    port = 80;
    user.clear();
    password.clear();
    std::string proxy;
    for (const char* name : {"http_proxy", "HTTP_PROXY"})
        if (const char* value = std::getenv(name); value && *value) {
            proxy = value;
            break;
        }
    if (proxy.empty()) return;
    useProxy = true;
    // "scheme://user:password@host:port/": the credentials, when given, are the proxy's.
    std::string_view address(proxy);
    if (const size_t scheme = address.find("://"); scheme != std::string_view::npos)
        address.remove_prefix(scheme + 3);
    address = address.substr(0, address.find('/'));
    if (const size_t at = address.rfind('@'); at != std::string_view::npos) {
        const std::string_view credentials = address.substr(0, at);
        const size_t colon = credentials.find(':');
        user = credentials.substr(0, colon);
        if (colon != std::string_view::npos) password = credentials.substr(colon + 1);
    } else {
        user = GetOSUserName();
    }
    ParseProxyText(proxy, host, port);
}

ZF_IMPLEMENT_CLASS(TxomSystemInfo)

std::string TxomSystemInfo::MachineID() const {
    std::string id;
    for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        std::ifstream file(path);
        if (std::getline(file, id) && !Trim(id).empty()) break;
        id.clear();
    }
    // Four differently seeded hashes of the keyed identifier make 128 bits, shown as 32 hexadecimal digits.
    const std::string keyed = "Zuffalo.MachineID:" + Trim(id);
    std::string result;
    for (uint32_t seed : {0x9747B28Cu, 0x2C1B3C6Du, 0x297A2D39u, 0x85EBCA6Bu})
        result += IntToHex(static_cast<uint32_t>(HashCode(keyed, seed)), 8);
    return result;
}

void GetFileVersion(std::string_view fileName, TFileVersion& version) {
    (void)fileName;
    version = TFileVersion{};
}

} // namespace zf
