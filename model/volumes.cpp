#include "model/volumes.h"

#include <blkid/blkid.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <sys/statvfs.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>

#include "framework/wide_file.h"
#include "helpers/files/file_names.h"
#include "rtl/string_utils.h"

namespace zf {

namespace {

TVolumeReader gSystemReader;
TVolumeReader* gReader = &gSystemReader;

struct TMediaCacheEntry {
    TVolumeInfo Info;
    bool Success = false;
};
std::mutex gCacheMutex;
std::map<std::string, TMediaCacheEntry> gMediaCache;
bool gUseMediaCache = false;

bool BeginsWithTwoDelimiters(const std::string& name) {
    return name.size() >= 2 && (name[0] == '/' || name[0] == '\\') && (name[1] == '/' || name[1] == '\\');
}

// The real name of path: links of its existing part resolved, the rest taken as written.
std::string ExistingPath(const std::string& path) {
    std::error_code error;
    const std::filesystem::path real = std::filesystem::weakly_canonical(std::filesystem::absolute(path, error), error);
    return error ? std::string() : real.string();
}

// Counts the readings of the mount table: a mount, an unmount or a remount makes volume readings stale.
std::atomic<uint64_t> gMountGeneration{0};

// A tag of the device through libblkid's cache (which probes when it may), else the udev link that names
// the device under /dev/disk/by-<kind>.
std::string DeviceTag(const std::string& device, const char* tag, const char* linkFolder) {
    std::string result;
    blkid_cache cache = nullptr;
    if (blkid_get_cache(&cache, nullptr) == 0) {
        if (char* value = blkid_get_tag_value(cache, tag, device.c_str())) {
            result = value;
            std::free(value);
        }
        blkid_put_cache(cache);
    }
    if (!result.empty()) return result;
    std::error_code error;
    const std::filesystem::path real = std::filesystem::canonical(device, error);
    if (error) return {};
    for (const auto& link : std::filesystem::directory_iterator(linkFolder, error)) {
        std::error_code linkError;
        if (std::filesystem::canonical(link.path(), linkError) == real && !linkError)
            return link.path().filename().string(); // udev writes odd characters as \xNN; labels rarely have them
    }
    return {};
}

// The first eight hexadecimal digits of a UUID as a number; 0 without any.
int32_t SerialOfUUID(const std::string& uuid) {
    uint32_t serial = 0;
    int digits = 0;
    for (char c : uuid) {
        int v = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (v < 0) continue;
        serial = serial << 4 | static_cast<uint32_t>(v);
        if (++digits == 8) break;
    }
    return static_cast<int32_t>(serial);
}

} // namespace

std::vector<TMountEntry> TVolumeReader::Mounts() {
    // Every medium test asks for the table: it is read again only once the kernel reports a mount or an
    // unmount (a priority event on an open mountinfo, raised once per change).
    static std::mutex lock;
    static int watch = -1;
    static bool valid = false;
    static std::vector<TMountEntry> table;
    std::lock_guard guard(lock);
    if (watch < 0) watch = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
    if (watch >= 0 && valid) {
        pollfd changed{watch, POLLPRI, 0};
        if (::poll(&changed, 1, 0) == 0) return table;
    }
    table = ReadMountTable();
    ++gMountGeneration;
    valid = watch >= 0;
    return table;
}

bool TVolumeReader::ReadVolume(const TMountEntry& mount, TVolumeInfo& info, bool needSizes) {
    // Every medium test of every file reads its volume, and libblkid reads its cache file and probes the
    // device for the label and the UUID each time: a reading without sizes stays good while the mounts are
    // unchanged, for a few seconds so that a label changed on a mounted file system still shows.
    using TClock = std::chrono::steady_clock;
    constexpr auto Lifetime = std::chrono::seconds(3);
    struct TEntry {
        TVolumeInfo Info;
        TClock::time_point Read;
        uint64_t Generation = 0;
    };
    static std::mutex lock;
    static std::map<std::string, TEntry> readings;
    const std::string key = mount.Source + '\n' + mount.MountPoint + '\n' + mount.FileSystemType;
    const uint64_t generation = gMountGeneration.load();
    if (!needSizes) {
        std::lock_guard guard(lock);
        auto it = readings.find(key);
        if (it != readings.end() && it->second.Generation == generation && TClock::now() - it->second.Read < Lifetime) {
            info = it->second.Info;
            return true;
        }
    }
    // A volume that cannot be read is asked again next time: it may be back.
    if (!ReadVolumeNow(mount, info, needSizes)) return false;
    TVolumeInfo kept = info;
    kept.TotalSize = TVolumeInfo().TotalSize;
    kept.FreeSpace = TVolumeInfo().FreeSpace;
    std::lock_guard guard(lock);
    // Mounts come and go: the map never holds more than a machine's worth of them.
    if (readings.size() > 256) readings.clear();
    readings[key] = TEntry{kept, TClock::now(), generation};
    return true;
}

bool TVolumeReader::ReadVolumeNow(const TMountEntry& mount, TVolumeInfo& info, bool needSizes) {
    struct statvfs stats;
    if (statvfs(mount.MountPoint.c_str(), &stats) != 0) return false;
    info.FileSystem = mount.FileSystemType;
    info.ReadOnly = (stats.f_flag & ST_RDONLY) != 0;
    const int type = MountDriveType(mount);
    info.Ejectable = type == DRIVE_REMOVABLE || type == DRIVE_CDROM;
    info.Kind = info.Ejectable || type == DRIVE_REMOTE ? mtSwapable : mtFixed;
    if (mount.Source.rfind("/dev/", 0) == 0) {
        info.VolumeName = DeviceTag(mount.Source, "LABEL", "/dev/disk/by-label");
        info.Serial = SerialOfUUID(DeviceTag(mount.Source, "UUID", "/dev/disk/by-uuid"));
    } else {
        const std::string root = MountUNCRoot(mount);
        info.VolumeName = root.empty() ? std::string() : WideExtractFileName(WideExcludeTrailingBackslash(root));
    }
    if (info.Serial == 0) info.Serial = static_cast<int32_t>(static_cast<uint32_t>(stats.f_fsid));
    if (needSizes) {
        info.TotalSize = static_cast<int64_t>(stats.f_blocks) * static_cast<int64_t>(stats.f_frsize);
        info.FreeSpace = static_cast<int64_t>(stats.f_bavail) * static_cast<int64_t>(stats.f_frsize);
    }
    return true;
}

TVolumeReader& VolumeReader() { return *gReader; }

void SetVolumeReader(TVolumeReader* reader) {
    gReader = reader ? reader : &gSystemReader;
    ClearMediaCache();
}

std::string VolumeDrive(const std::string& path) {
    if (path.empty()) return {};
    const std::vector<TMountEntry> mounts = gReader->Mounts();
    const std::string local = UNCToLocalFileName(path, mounts);
    if (BeginsWithTwoDelimiters(local)) return StringReplace(WideExtractFileDrive(local), "\\", "/", {rfReplaceAll});
    const std::string real = ExistingPath(local);
    const TMountEntry* mount = real.empty() ? nullptr : MountOfPath(mounts, real);
    return mount ? mount->MountPoint : std::string();
}

bool GetVolumeInfo(const std::string& path, TVolumeInfo& info, bool needSizes) {
    info = TVolumeInfo();
    const std::string drive = VolumeDrive(path);
    if (drive.empty() || BeginsWithTwoDelimiters(drive)) return false;
    for (const TMountEntry& mount : gReader->Mounts()) {
        if (mount.MountPoint != drive) continue;
        TVolumeInfo read;
        read.Path = drive;
        // The later of two mounts on one point lies on top.
        if (!gReader->ReadVolume(mount, read, needSizes)) continue;
        info = read;
        info.Path = drive;
        return true;
    }
    return false;
}

bool UseMediaCache() { return gUseMediaCache; }
void SetUseMediaCache(bool value) { gUseMediaCache = value; }

bool FindDriveInMediaCache(const std::string& drive, TVolumeInfo& info, bool& success) {
    std::lock_guard<std::mutex> lock(gCacheMutex);
    auto it = gMediaCache.find(drive);
    if (it == gMediaCache.end()) return false;
    info = it->second.Info;
    success = it->second.Success;
    return true;
}

bool FindSerialInMediaCache(uint32_t serial, std::string& drive, TVolumeInfo& info) {
    std::lock_guard<std::mutex> lock(gCacheMutex);
    for (const auto& [name, entry] : gMediaCache)
        if (entry.Success && static_cast<uint32_t>(entry.Info.Serial) == serial) {
            drive = name;
            info = entry.Info;
            return true;
        }
    return false;
}

void AddDriveToMediaCache(const std::string& drive, const TVolumeInfo& info, bool success) {
    std::lock_guard<std::mutex> lock(gCacheMutex);
    gMediaCache[drive] = TMediaCacheEntry{info, success};
}

void ClearMediaCache() {
    std::lock_guard<std::mutex> lock(gCacheMutex);
    gMediaCache.clear();
}

bool xomDirectoryExists(const std::string& folder) { return WideDirectoryExists(folder); }

std::string WideExpandUNCFileName(const std::string& fileName) { return WideExpandFileName(fileName); }

std::string UNCFileName(const std::string& fileName) {
    if (fileName.empty()) return fileName;
    if ((fileName[0] == '/' || fileName[0] == '\\') && !BeginsWithTwoDelimiters(fileName)) return fileName;
    if (WideExtractFileName(fileName).empty()) return fileName;
    const std::string folder = WideExtractFilePath(fileName);
    if (folder.empty() || folder == "\\" || folder == "/") return fileName;
    return UNCToLocalFileName(LongFileName(fileName), gReader->Mounts());
}

bool VolumeInformation(const std::string& path, TVolumeInfo& info, bool needSizes) {
    const std::string drive = VolumeDrive(path);
    if (drive.empty()) return false;
    if (UseMediaCache()) {
        bool success = false;
        if (FindDriveInMediaCache(drive, info, success)) {
            if (!success) return false;
            if (!needSizes || info.FreeSpace != -1) return true;
        }
    }
    const bool success = GetVolumeInfo(path, info, needSizes);
    if (UseMediaCache()) AddDriveToMediaCache(drive, info, success);
    return success;
}

std::string GetMediumName(const std::string& path) {
    TVolumeInfo info;
    if (!VolumeInformation(path, info, false)) return {};
    return Trim(info.VolumeName);
}

int32_t GetMediumSerial(const std::string& path) {
    TVolumeInfo info;
    return VolumeInformation(path, info, false) ? info.Serial : 0;
}

} // namespace zf
