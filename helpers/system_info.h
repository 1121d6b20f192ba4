#pragma once
// What the program needs to know about the machine: the operating system and its bitness, processors,
// memory, the computer's and the user's names, a stable machine identifier and the proxy settings, and a
// multi-line summary of them for information and support texts.
//
// The version tests keep the names under which the program's code asks whether the system is at least a
// given Windows generation, to enable features that came with it. Linux offers what they guard, so each
// answers true: IsWin2000, IsWinXP, IsWinVista, IsWin7, IsWin8 and IsWinMinor4.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "rtl/object.h"

namespace zf {

// clang-format off
inline bool IsWin2000() { return true; }
inline bool IsWinXP() { return true; }
inline bool IsWinVista() { return true; }
inline bool IsWin7() { return true; }
inline bool IsWin8() { return true; }
inline bool IsWinMinor4() { return true; }
// clang-format on
// Whether the system runs 64-bit: a 64-bit process, or a 32-bit one on a 64-bit kernel (uname machine).
bool IsWin64Bits();

// The distribution's name (PRETTY_NAME of os-release, else the kernel's name), its bitness and the kernel
// release: "Debian GNU/Linux 12 (bookworm) (64 bits) (Version: 6.1 build 0)".
std::string OSVersion();
std::string OSMachineType(); // always "Unknown"
int OSSystemArchitecture();  // always 3
int OSProcessorSpeed();      // always -1
int OSBusSpeed();            // always -1

// The processors online (sysconf); at least 1.
int InstalledProcessors();
// Total physical memory in bytes, or rounded to whole megabytes with inMegabytes. 64-bit throughout.
int64_t InstalledMemory(bool inMegabytes);
// Physical memory available for new work without swapping (MemAvailable), in bytes.
int64_t AvailableMemory();
// The resident set of this process in bytes. Raises EOSError when it cannot be read.
int64_t CurrentMemoryUsage();

// The host name; empty when the system cannot tell it.
std::string GetLocalMachineName();
// The login name of the process's user; "anonymous" when it has more than 21 characters, empty when unknown.
std::string GetOSUserName();
// TxomSystemInfo().MachineID().
std::string UniqueSystemID();

// The screen size and monitor count for SystemInfoString, answered by the windowing layer once it is up.
struct TScreenInfo {
    int Width = 0;
    int Height = 0;
    int MonitorCount = 0;
};
using TScreenInfoProvider = std::function<TScreenInfo()>;
void SetScreenInfoProvider(TScreenInfoProvider provider);

// Six lines, each preceded by CR LF: operating system, display, processors, installed, available and used
// memory (as GetSizeString texts with their unit).
std::string SystemInfoString();

// The proxy of the environment (http_proxy, then HTTP_PROXY). useProxy is true when one is set; user and
// password come from the address when it holds them, else user is the login name and password empty.
// Without a proxy: false, "", 80, "", "".
void ReadProxySettingsFromWindows(bool& useProxy, std::string& host, int& port, std::string& user,
                                  std::string& password);
// Host and port of a proxy text: a per-protocol list ("http=a:8080;ftp=b:21") gives its http entry; a
// "scheme://" and a "user:password@" are dropped; the port follows the first ":" (0 when it is no number).
// A text without ":" gives an empty host, except an address with a scheme, whose port is then 80.
// port keeps its value when there is no host.
void ParseProxyText(std::string_view text, std::string& host, int& port);

// Single values of the machine's management data, by the class and property names under which the program
// asks for them, read from the system's own files below Root ("" is the real root):
//   Win32_BIOS: SerialNumber (sys/class/dmi/id/product_serial, often readable by root only), Manufacturer,
//     Version, SMBIOSBIOSVersion, ReleaseDate;
//   Win32_Processor: ProcessorId (feature bits and signature as 16 hexadecimal digits on x86; implementer,
//     variant, part and revision elsewhere), Name, Manufacturer, NumberOfLogicalProcessors (proc/cpuinfo);
//   Win32_OperatingSystem: SerialNumber (an application-keyed digest of etc/machine-id, so that the system's
//     own identifier is never disclosed), Caption (os-release), Version (kernel release), CSName (host name).
// Names match without regard to case. Anything else, a remote Server or an unreadable file gives "".
//
// MachineID: the BIOS serial, the processor identifier and the system's serial joined, hashed to 16
// characters (HashString) and written as 32 hexadecimal digits; the same on every call on one machine.
class TxomSystemInfo : public TObject {
    ZF_CLASS(TxomSystemInfo, TObject)
public:
    explicit TxomSystemInfo(std::string root = {}) : FRoot(std::move(root)) {}

    virtual void WMIQuery(std::string_view server, std::string_view className, std::string_view propertyName,
                          std::string& value) const;
    void GetBIOSValue(std::string_view propertyName, std::string& value) const;
    void GetProcessorValue(std::string_view propertyName, std::string& value) const;
    void GetOSValue(std::string_view propertyName, std::string& value) const;
    std::string ProcessorID() const;
    std::string BIOSSerialNumber() const;
    std::string MachineID() const;

private:
    std::string FRoot;
};

// The four version numbers of an executable. Linux executables carry no version resource: always 0.0.0.0.
struct TFileVersion {
    uint16_t Major = 0;
    uint16_t Minor = 0;
    uint16_t Release = 0;
    uint16_t Build = 0;
};
void GetFileVersion(std::string_view fileName, TFileVersion& version);

} // namespace zf
