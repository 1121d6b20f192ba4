#include "helpers/system_info.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <utility>
#include <vector>

#include "helpers/bit_routines.h"
#include "helpers/hashes.h"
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
std::string OsReleaseValue(const std::string& key, const std::string& root = {}) {
    for (const char* path : {"/etc/os-release", "/usr/lib/os-release"}) {
        std::ifstream file(root + path);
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

// A value in kB from /proc/meminfo, in bytes; -1 when absent. Picture readers ask before each picture: the
// file (under 2 KB, given whole by one read) is read into a buffer on the stack, not through a file stream,
// and no further than the line asked for.
int64_t MemInfoBytes(std::string_view key) {
    const int fd = ::open("/proc/meminfo", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    char text[8192];
    size_t size = 0, looked = 0;
    int64_t result = -1;
    // The whole lines not looked at yet; a line cut by the end of a read waits for the rest.
    const auto lookAtLines = [&] {
        for (size_t end; result < 0 && (end = std::string_view(text + looked, size - looked).find('\n')) !=
                                            std::string_view::npos;
             looked += end + 1) {
            const std::string_view line(text + looked, end);
            if (line.starts_with(key) && line.size() > key.size() && line[key.size()] == ':')
                result = std::strtoll(std::string(line.substr(key.size() + 1)).c_str(), nullptr, 10) * 1024;
        }
    };
    while (result < 0 && size < sizeof text - 1) {
        const ssize_t got = ::read(fd, text + size, sizeof text - 1 - size);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            text[size++] = '\n'; // the last line, should it lack its end
            lookAtLines();
            break;
        }
        size += size_t(got);
        lookAtLines();
    }
    ::close(fd);
    return result;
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
    // The machine's serials do not change while the program runs, and reading them (the processor list
    // above all) costs more than the callers' work.
    static const std::string id = TxomSystemInfo().MachineID();
    return id;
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

namespace {

// The first line of a small system file, trimmed; "" when it cannot be read.
std::string FirstLine(const std::string& path) {
    std::ifstream file(path);
    std::string line;
    if (!std::getline(file, line)) return {};
    return Trim(line);
}

// The "key : value" lines of the first processor in cpuinfo, and the number of processors listed.
struct TCpuInfo {
    std::vector<std::pair<std::string, std::string>> Values;
    int Count = 0;
    std::string Value(std::string_view key) const {
        for (const auto& [k, v] : Values)
            if (k == key) return v;
        return {};
    }
};

TCpuInfo ReadCpuInfo(const std::string& path) {
    TCpuInfo info;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) {
        const size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::string key = Trim(line.substr(0, colon));
        if (key == "processor") ++info.Count;
        if (info.Count <= 1) info.Values.emplace_back(std::move(key), Trim(line.substr(colon + 1)));
    }
    return info;
}

// The processor's identifier as the management data gives it on x86: the feature bits (EDX of leaf 1),
// rebuilt from the flag names, then the signature (EAX of leaf 1) from family, model and stepping.
std::string X86ProcessorId(const TCpuInfo& info) {
    static constexpr const char* edxBits[32] = {
        "fpu",   "vme",  "de",   "pse",   "tsc",  "msr",     "pae",  "mce",  "cx8", "apic", "",
        "sep",   "mtrr", "pge",  "mca",   "cmov", "pat",     "pse36", "pn",  "clflush", "", "dts",
        "acpi",  "mmx",  "fxsr", "sse",   "sse2", "ss",      "ht",   "tm",   "ia64", "pbe"};
    uint32_t edx = 0;
    const std::string flags = " " + info.Value("flags") + " ";
    for (int bit = 0; bit < 32; ++bit)
        if (*edxBits[bit] && flags.find(std::string(" ") + edxBits[bit] + " ") != std::string::npos)
            edx |= 1u << bit;
    const uint32_t family = static_cast<uint32_t>(StrToIntDef(info.Value("cpu family"), 0));
    const uint32_t model = static_cast<uint32_t>(StrToIntDef(info.Value("model"), 0));
    const uint32_t stepping = static_cast<uint32_t>(StrToIntDef(info.Value("stepping"), 0));
    const uint32_t baseFamily = family > 15 ? 15 : family;
    const uint32_t eax = (stepping & 0xF) | (model & 0xF) << 4 | (baseFamily & 0xF) << 8 |
                         ((model >> 4) & 0xF) << 16 | ((family > 15 ? family - 15 : 0) & 0xFF) << 20;
    return IntToHex(edx, 8) + IntToHex(eax, 8);
}

std::string ProcessorIdOf(const TCpuInfo& info) {
    if (!info.Value("cpu family").empty()) return X86ProcessorId(info);
    std::string id; // other architectures: implementer, variant, part and revision as listed
    for (const char* key : {"CPU implementer", "CPU variant", "CPU part", "CPU revision"}) {
        std::string value = info.Value(key);
        if (value.starts_with("0x")) value.erase(0, 2);
        id += UpperCase(value);
    }
    return id;
}

} // namespace

void TxomSystemInfo::WMIQuery(std::string_view server, std::string_view className,
                              std::string_view propertyName, std::string& value) const {
    value.clear();
    if (!server.empty() && !SameText(server, ".") && !SameText(server, "localhost")) return;
    const std::string root = FRoot;
    const auto is = [&](std::string_view name) { return SameText(propertyName, name); };
    if (SameText(className, "Win32_BIOS")) {
        const std::string dmi = root + "/sys/class/dmi/id/";
        if (is("SerialNumber"))
            value = FirstLine(dmi + "product_serial");
        else if (is("Manufacturer"))
            value = FirstLine(dmi + "bios_vendor");
        else if (is("Version") || is("SMBIOSBIOSVersion"))
            value = FirstLine(dmi + "bios_version");
        else if (is("ReleaseDate"))
            value = FirstLine(dmi + "bios_date");
    } else if (SameText(className, "Win32_Processor")) {
        if (!is("ProcessorId") && !is("Name") && !is("Manufacturer") && !is("NumberOfLogicalProcessors")) return;
        const TCpuInfo info = ReadCpuInfo(root + "/proc/cpuinfo");
        if (is("ProcessorId"))
            value = ProcessorIdOf(info);
        else if (is("Name"))
            value = info.Value("model name");
        else if (is("Manufacturer"))
            value = info.Value("vendor_id");
        else if (info.Count > 0)
            value = std::to_string(info.Count);
    } else if (SameText(className, "Win32_OperatingSystem")) {
        if (is("SerialNumber")) {
            std::string id = FirstLine(root + "/etc/machine-id");
            if (id.empty() && root.empty()) id = FirstLine("/var/lib/dbus/machine-id");
            if (id.empty()) return;
            // Four differently seeded hashes of the keyed identifier make 128 bits.
            const std::string keyed = "Zuffalo.MachineID:" + id;
            for (uint32_t seed : {0x9747B28Cu, 0x2C1B3C6Du, 0x297A2D39u, 0x85EBCA6Bu})
                value += IntToHex(static_cast<uint32_t>(HashCode(keyed, seed)), 8);
        } else if (is("Caption")) {
            value = OsReleaseValue("PRETTY_NAME", root);
        } else if (is("Version")) {
            if (root.empty()) value = Uname().release;
        } else if (is("CSName")) {
            if (root.empty()) value = GetLocalMachineName();
        }
    }
}

void TxomSystemInfo::GetBIOSValue(std::string_view propertyName, std::string& value) const {
    WMIQuery("", "Win32_BIOS", propertyName, value);
}

void TxomSystemInfo::GetProcessorValue(std::string_view propertyName, std::string& value) const {
    WMIQuery("", "Win32_Processor", propertyName, value);
}

void TxomSystemInfo::GetOSValue(std::string_view propertyName, std::string& value) const {
    WMIQuery("", "Win32_OperatingSystem", propertyName, value);
}

std::string TxomSystemInfo::ProcessorID() const {
    std::string value;
    GetProcessorValue("ProcessorId", value);
    return value;
}

std::string TxomSystemInfo::BIOSSerialNumber() const {
    std::string value;
    GetBIOSValue("SerialNumber", value);
    return value;
}

std::string TxomSystemInfo::MachineID() const {
    std::string osSerial;
    GetOSValue("SerialNumber", osSerial);
    return StrToHex(HashString(BIOSSerialNumber() + ProcessorID() + osSerial, 16));
}

void GetFileVersion(std::string_view fileName, TFileVersion& version) {
    (void)fileName;
    version = TFileVersion{};
}

} // namespace zf
