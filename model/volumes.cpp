#include "model/volumes.h"

#include <blkid/blkid.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "framework/element_tree.h"
#include "framework/local_file_paths.h"
#include "framework/wide_file.h"
#include "helpers/files/file_names.h"
#include "model/volume_pictures.h"
#include "platform/desktop/drive_facts.h"
#include "rtl/string_utils.h"

namespace zf {

namespace {

TVolumeReader gSystemReader;
TVolumeReader* gReader = &gSystemReader;

std::recursive_mutex gCacheMutex; // "xomMedia.Critical"
// The cache lists the drives newest first; the index finds an entry by its drive.
std::map<std::string, TMediaCacheItem*> gDriveIndex;
bool gUseMediaCache = false;

bool BeginsWithTwoDelimiters(const std::string& name) {
    return name.size() >= 2 && (name[0] == '/' || name[0] == '\\') && (name[1] == '/' || name[1] == '\\');
}

// Counts the readings of the mount table: a mount, an unmount or a remount makes volume readings stale.
std::atomic<uint64_t> gMountGeneration{0};

// The real name of path: links of its existing part resolved, the rest taken as written.
std::string ExistingPath(const std::string& path) {
    std::error_code error;
    // An absolute path is split as text: every medium test of every file comes here, and a path object
    // would parse the whole name into its parts several times over.
    const std::filesystem::path full = !path.empty() && path[0] == '/'
                                           ? std::filesystem::path(path)
                                           : std::filesystem::absolute(path, error);
    if (error) return {};
    const std::string& text = full.native();
    // Most paths asked about name a file, or none yet, in a folder that is there: the folder's real name
    // and one look at the last part answer without walking the whole path twice.
    const size_t slash = text.rfind('/');
    const std::string_view name =
        slash == std::string::npos ? std::string_view() : std::string_view(text).substr(slash + 1);
    if (!name.empty() && name != "." && name != "..") {
        struct stat entry {};
        const bool plain = lstat(text.c_str(), &entry) == 0 ? !S_ISLNK(entry.st_mode) : errno == ENOENT;
        if (plain) {
            // The folder as the path names it, without the delimiters before the last part ("/" for a file
            // in the root).
            size_t end = slash;
            while (end > 0 && text[end - 1] == '/')
                --end;
            const std::string parent = end == 0 ? std::string("/") : text.substr(0, end);
            if (char* folder = realpath(parent.c_str(), nullptr)) {
                std::string result = folder;
                std::free(folder);
                if (result.back() != '/') result += '/';
                return result.append(name);
            }
        }
    }
    const std::filesystem::path real = std::filesystem::weakly_canonical(full, error);
    return error ? std::string() : real.string();
}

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

// Drives that may be taken away hold swappable media: removable, optical and network drives, and drives
// on a bus one plugs drives into.
TMediumType MediumTypeOf(int driveType, TVolumeType volumeType) {
    if (driveType == DRIVE_REMOVABLE || driveType == DRIVE_CDROM || driveType == DRIVE_REMOTE) return mtSwapable;
    switch (volumeType) {
    case volUSB:
    case volFireWire:
    case volRemovable:
    case volOptical:
        return mtSwapable;
    default:
        return mtFixed;
    }
}

} // namespace

TVolumeType VolumeTypeOfMount(const TMountEntry& mount, const std::string& sysfsRoot) {
    const int type = MountDriveType(mount, sysfsRoot);
    if (type == DRIVE_REMOTE) return volDiskImage;
    if (type == DRIVE_CDROM) return volOptical;
    if (mount.Major == 0) return volHardDisk; // no block device: tmpfs, overlay and the like
    const TDriveFacts facts = ReadDriveFacts(mount.Major, mount.Minor, sysfsRoot, sysfsRoot == "/sys");
    if (facts.Loop) return volDiskImage;
    if (facts.Optical) return volOptical;
    if (facts.Bus == "usb") return volUSB;
    if (facts.Bus == "ieee1394") return volFireWire;
    if (facts.Removable || type == DRIVE_REMOVABLE) return volRemovable;
    return volHardDisk;
}

namespace {

// What a TMountsHold keeps on its thread: the table polled first and the last path's drive in it.
struct THeldMounts {
    int Depth = 0;
    TMountTable Table;
    std::string Path, Drive;
};
thread_local THeldMounts gHeld;

} // namespace

TMountsHold::TMountsHold() { ++gHeld.Depth; }

TMountsHold::~TMountsHold() {
    if (--gHeld.Depth > 0) return;
    gHeld.Table.reset();
    gHeld.Path.clear();
    gHeld.Drive.clear();
}

TMountTable TVolumeReader::Mounts() {
    if (gHeld.Depth > 0 && gHeld.Table) return gHeld.Table;
    TMountTable table = PolledMounts();
    if (gHeld.Depth > 0) gHeld.Table = table;
    return table;
}

TMountTable TVolumeReader::PolledMounts() {
    // Every medium test asks for the table: it is read again only once the kernel reports a mount or an
    // unmount (a priority event on an open mountinfo, raised once per change). A reading is shared, not
    // copied: a machine with many mounts has a long table.
    static std::mutex lock;
    static int watch = -1;
    static bool valid = false;
    static TMountTable table;
    std::lock_guard guard(lock);
    if (watch < 0) watch = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
    if (watch >= 0 && valid) {
        pollfd changed{watch, POLLPRI, 0};
        if (::poll(&changed, 1, 0) == 0) return table;
    }
    table = std::make_shared<const std::vector<TMountEntry>>(ReadMountTable());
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
    info.FileSystemFlags = static_cast<uint32_t>(stats.f_flag);
    info.MaximumComponentLength = static_cast<uint32_t>(stats.f_namemax);
    const int type = MountDriveType(mount);
    info.Ejectable = type == DRIVE_REMOVABLE || type == DRIVE_CDROM;
    info.VolumeType = VolumeTypeOfMount(mount);
    info.Kind = MediumTypeOf(type, info.VolumeType);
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

namespace {

// The mount that holds a path that is there, as the kernel tells it (links followed): one look at the path
// where resolving its name costs a look at the file and one at its folder, and every medium test of every
// file asks. Only the system's own table carries the kernel's mount IDs; nullptr where this cannot answer.
const TMountEntry* KernelMountOf(const std::string& path, const std::vector<TMountEntry>& mounts) {
    if (gReader != &gSystemReader || path.find('\\') != std::string::npos) return nullptr;
    // Only the mount is asked for: a network file system need not fetch the file's attributes for it, and
    // an automount point named itself is not mounted by the question (as a stat would not mount it).
    struct statx found {};
    if (statx(AT_FDCWD, path.c_str(), AT_STATX_DONT_SYNC | AT_NO_AUTOMOUNT, STATX_MNT_ID, &found) != 0 ||
        !(found.stx_mask & STATX_MNT_ID))
        return nullptr;
    // A table read before the mount was made does not know its ID: the name decides then.
    for (const TMountEntry& mount : mounts)
        if (mount.Id == found.stx_mnt_id) return &mount;
    return nullptr;
}

// The drive of path in the given mount table (see VolumeDrive).
std::string DriveIn(const std::string& path, const std::vector<TMountEntry>& mounts) {
    if (path.empty()) return {};
    const std::string local = UNCToLocalFileName(path, mounts);
    if (BeginsWithTwoDelimiters(local)) return StringReplace(WideExtractFileDrive(local), "\\", "/", {rfReplaceAll});
    if (const TMountEntry* mount = KernelMountOf(local, mounts)) return mount->MountPoint;
    const std::string real = ExistingPath(local);
    const TMountEntry* mount = real.empty() ? nullptr : MountOfPath(mounts, real);
    return mount ? mount->MountPoint : std::string();
}

// GetVolumeInfo once the drive is known; the caller holds gCacheMutex.
bool ReadDriveVolume(const std::string& drive, const std::vector<TMountEntry>& mounts, TVolumeInfo& info,
                     bool needSizes) {
    info = TVolumeInfo();
    if (drive.empty()) return false;
    if (BeginsWithTwoDelimiters(drive)) {
        // A share that is not mounted here is a network drive that does not answer.
        info.VolumeType = volDiskImage;
        info.Kind = mtSwapable;
        return false;
    }
    const TMountEntry* found = nullptr;
    for (const TMountEntry& mount : mounts) {
        if (mount.MountPoint != drive) continue;
        found = &mount;
        TVolumeInfo read;
        read.Path = drive;
        // The later of two mounts on one point lies on top.
        if (!gReader->ReadVolume(mount, read, needSizes)) continue;
        info = read;
        info.Path = drive;
        return true;
    }
    // The record of a volume that does not answer still tells the kind of its drive.
    if (found) {
        const int type = MountDriveType(*found);
        info.VolumeType = VolumeTypeOfMount(*found);
        info.Kind = MediumTypeOf(type, info.VolumeType);
        info.Path = drive;
    }
    return false;
}

// A network file system that does not answer holds whoever reads it in the kernel, for minutes. Its
// readings run on a thread of their own and are waited for a short while; once one was given up, the volume
// answers "unreadable" at once until that reading comes back.
constexpr auto kRemoteAnswerWait = std::chrono::milliseconds(1500);

struct TBoundedRead {
    std::mutex Lock;
    std::condition_variable Done;
    bool Finished = false;
    bool Result = false;
    TVolumeInfo Info;
};
// The readings given up on, by mount point, until they come back.
std::mutex gHungLock;
std::map<std::string, std::shared_ptr<TBoundedRead>> gHungReads;

bool ReadBounded(const std::string& mountPoint, const std::function<bool(TVolumeInfo&)>& read, TVolumeInfo& info) {
    {
        std::lock_guard guard(gHungLock);
        auto it = gHungReads.find(mountPoint);
        if (it != gHungReads.end()) {
            std::lock_guard state(it->second->Lock);
            if (!it->second->Finished) return false;
            gHungReads.erase(it);
        }
    }
    auto pending = std::make_shared<TBoundedRead>();
    std::thread([pending, read] {
        TVolumeInfo out;
        const bool result = read(out);
        std::lock_guard state(pending->Lock);
        pending->Info = out;
        pending->Result = result;
        pending->Finished = true;
        pending->Done.notify_all();
    }).detach();
    std::unique_lock state(pending->Lock);
    if (!pending->Done.wait_for(state, kRemoteAnswerWait, [&] { return pending->Finished; })) {
        state.unlock();
        std::lock_guard guard(gHungLock);
        gHungReads[mountPoint] = pending;
        return false;
    }
    info = pending->Info;
    return pending->Result;
}

// The network mount that path lies in, by its name alone: resolving its links could already hang.
const TMountEntry* RemoteMountOf(const std::string& path, const std::vector<TMountEntry>& mounts) {
    std::error_code error;
    const std::string full = std::filesystem::absolute(path, error).lexically_normal().string();
    if (error) return nullptr;
    const TMountEntry* mount = MountOfPath(mounts, full);
    return mount && MountDriveType(*mount) == DRIVE_REMOTE ? mount : nullptr;
}

// GetVolumeInfo without the picture.
bool ReadPathVolume(const std::string& path, TVolumeInfo& info, bool needSizes) {
    info = TVolumeInfo();
    if (path.empty()) return false;
    const TMountTable table = gReader->Mounts();
    const std::vector<TMountEntry>& mounts = *table;
    const auto read = [path, table, needSizes](TVolumeInfo& out) {
        return ReadDriveVolume(DriveIn(path, *table), *table, out, needSizes);
    };
    const TMountEntry* remote = RemoteMountOf(path, mounts);
    if (!remote) return read(info);
    if (ReadBounded(remote->MountPoint, read, info)) return true;
    info = TVolumeInfo();
    info.VolumeType = volDiskImage;
    info.Kind = mtSwapable;
    info.Path = remote->MountPoint;
    return false;
}

} // namespace

std::string VolumeDrive(const std::string& path) {
    if (path.empty()) return {};
    return DriveIn(path, *gReader->Mounts());
}

bool GetVolumeInfo(const std::string& path, TVolumeInfo& info, bool needSizes) {
    const bool read = ReadPathVolume(path, info, needSizes);
    info.VolumeIcon = VolumeIconOf(info.VolumeType);
    return read;
}

bool xomMediumLoaded(const std::string& path) {
    TVolumeInfo info;
    return GetVolumeInfo(path, info, false);
}

bool IsSwapableMedium(const std::string& path) { return IsSwappableDrive(path); }

ZF_IMPLEMENT_CLASS(TMediaCacheItem)
ZF_IMPLEMENT_CLASS(TMediaCache)

void TMediaCacheItem::Assign(TOMObject* source) {
    auto* other = dynamic_cast<TMediaCacheItem*>(source);
    if (!other) {
        TXOMObject::Assign(source);
        return;
    }
    Drive = other->Drive;
    MediumType = other->MediumType;
    Info = other->Info;
    Valid = other->Valid;
    Loaded = other->Loaded;
}

TMediaCache::TMediaCache(TPersistent* owner, const std::string& name)
    : TXOMClass(TMediaCacheItem::StaticClass(), owner, name) {}

TMediaCache* MediaCache() {
    // Lives to the end of the process, as the volume readings asked from any thread may.
    static TMediaCache* cache = Create<TMediaCache>();
    return cache;
}

std::recursive_mutex& MediaCacheLock() { return gCacheMutex; }

void AssignMediaCacheItem(int index, const TMediaCacheItem* source) {
    std::lock_guard lock(gCacheMutex);
    TMediaCache* cache = MediaCache();
    if (index < 0 || index >= cache->Count()) throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    TMediaCacheItem* item = cache->Items(index);
    if (!source || source == item) return;
    const std::string drive = source->Drive;
    auto filed = gDriveIndex.find(item->Drive);
    if (filed != gDriveIndex.end() && filed->second == item) gDriveIndex.erase(filed);
    item->Assign(const_cast<TMediaCacheItem*>(source));
    // An entry of the same drive further on gives way: a drive has one entry.
    auto other = gDriveIndex.find(drive);
    if (other != gDriveIndex.end() && other->second != item) other->second->Free();
    gDriveIndex[drive] = item;
}

bool UseMediaCache() { return gUseMediaCache; }
void SetUseMediaCache(bool value) { gUseMediaCache = value; }

bool FindDriveInMediaCache(const std::string& drive, TVolumeInfo& info, bool& loaded) {
    std::lock_guard lock(gCacheMutex);
    loaded = true;
    auto it = gDriveIndex.find(drive);
    if (it == gDriveIndex.end() || !it->second->Valid) return false;
    info = it->second->Info;
    loaded = it->second->Loaded;
    return true;
}

bool FindSerialInMediaCache(uint32_t serial, std::string& drive, TVolumeInfo& info) {
    std::lock_guard lock(gCacheMutex);
    TMediaCache* cache = MediaCache();
    for (int i = 0; i < cache->Count(); ++i) {
        const TMediaCacheItem* item = cache->Items(i);
        if (!item->Valid || static_cast<uint32_t>(item->Info.Serial) != serial) continue;
        drive = item->Drive;
        info = item->Info;
        return true;
    }
    return false;
}

int AddDriveToMediaCache(const std::string& drive, const TVolumeInfo& info, bool loaded) {
    std::lock_guard lock(gCacheMutex);
    if (loaded && (Trim(drive).empty() || info.Serial == 0)) return -1;
    auto it = gDriveIndex.find(drive);
    if (it != gDriveIndex.end()) {
        TMediaCacheItem& item = *it->second;
        item.MediumType = info.Kind;
        item.Info = info;
        item.Valid = true;
        item.Loaded = loaded;
        return item.Index();
    }
    auto* item = static_cast<TMediaCacheItem*>(MediaCache()->Insert(0));
    item->Drive = drive;
    item->MediumType = info.Kind;
    item->Info = info;
    item->Valid = info.Serial != 0;
    item->Loaded = loaded;
    gDriveIndex[drive] = item;
    return 0;
}

void ClearMediaCache() {
    std::lock_guard lock(gCacheMutex);
    gDriveIndex.clear();
    MediaCache()->Clear();
}

int MediaCacheCount() {
    std::lock_guard lock(gCacheMutex);
    return MediaCache()->Count();
}

bool xomDirectoryExists(const std::string& folder) {
    // The file name only makes folder the part asked about; no file is opened.
    return xomMediumLoaded(WideIncludeTrailingBackslash(folder) + "test.jpg") && WideDirectoryExists(folder);
}

void xomVolInfoToElem(const TVolumeInfo& info, TcvElement* element) {
    if (!element) return;
    element->SetProp("VolumeName", Variant(info.VolumeName));
    element->SetProp("VolumeSerialNumber", Variant(static_cast<int64_t>(static_cast<uint32_t>(info.Serial))));
    element->SetProp("MaximumComponentLength", Variant(static_cast<int64_t>(info.MaximumComponentLength)));
    element->SetProp("FileSystemFlags", Variant(static_cast<int64_t>(info.FileSystemFlags)));
    element->SetProp("FileSystemName", Variant(info.FileSystem));
    element->SetProp("VolumeType", Variant(static_cast<int32_t>(info.VolumeType)));
    element->SetProp("MediumType", Variant(static_cast<int32_t>(info.Kind)));
    element->SetProp("TotalSize", Variant(info.TotalSize));
    element->SetProp("FreeSpace", Variant(info.FreeSpace));
    element->SetProp("ReadOnly", Variant(info.ReadOnly));
    element->SetProp("Ejectable", Variant(info.Ejectable));
    element->SetProp("Path", Variant(info.Path));
}

void xomElemToVolInfo(TcvElement* element, TVolumeInfo& info) {
    info = TVolumeInfo();
    info.TotalSize = info.FreeSpace = 0;
    if (!element) return;
    auto value = [element](const char* name) { return element->FindProp(name) ? element->GetProp(name) : Variant(); };
    auto integer = [&](const char* name) { return VarIsEmpty(value(name)) ? int64_t(0) : value(name).AsInt64(); };
    auto text = [&](const char* name) { return VarIsEmpty(value(name)) ? std::string() : value(name).AsString(); };
    auto flag = [&](const char* name) { return !VarIsEmpty(value(name)) && value(name).AsBoolean(); };
    auto ordinal = [&](const char* name, int last) {
        const int64_t n = integer(name);
        return n < 0 || n > last ? 0 : static_cast<int>(n);
    };
    info.VolumeName = text("VolumeName");
    info.Serial = static_cast<int32_t>(static_cast<uint32_t>(integer("VolumeSerialNumber")));
    info.MaximumComponentLength = static_cast<uint32_t>(integer("MaximumComponentLength"));
    info.FileSystemFlags = static_cast<uint32_t>(integer("FileSystemFlags"));
    info.FileSystem = text("FileSystemName");
    info.VolumeType = static_cast<TVolumeType>(ordinal("VolumeType", volOptical));
    info.Kind = static_cast<TMediumType>(ordinal("MediumType", mtMTP));
    info.TotalSize = integer("TotalSize");
    info.FreeSpace = integer("FreeSpace");
    info.ReadOnly = flag("ReadOnly");
    info.Ejectable = flag("Ejectable");
    info.Path = text("Path");
}

std::string WideExpandUNCFileName(const std::string& fileName) { return WideExpandFileName(fileName); }

std::string UNCFileName(const std::string& fileName) {
    if (fileName.empty()) return fileName;
    if ((fileName[0] == '/' || fileName[0] == '\\') && !BeginsWithTwoDelimiters(fileName)) return fileName;
    if (WideExtractFileName(fileName).empty()) return fileName;
    const std::string folder = WideExtractFilePath(fileName);
    if (folder.empty() || folder == "\\" || folder == "/") return fileName;
    return UNCToLocalFileName(LongFileName(fileName), *gReader->Mounts());
}

bool VolumeInformation(const std::string& path, TVolumeInfo& info, bool needSizes) {
    // One mount table and one resolution of the path serve the cache look-up and the reading.
    if (path.empty()) return false;
    const TMountTable table = gReader->Mounts();
    const std::vector<TMountEntry>& mounts = *table;
    std::string drive;
    if (gHeld.Depth > 0 && gHeld.Table == table && gHeld.Path == path) {
        drive = gHeld.Drive;
    } else {
        drive = DriveIn(path, mounts);
        if (gHeld.Depth > 0 && gHeld.Table == table) {
            gHeld.Path = path;
            gHeld.Drive = drive;
        }
    }
    if (drive.empty()) return false;
    if (UseMediaCache()) {
        bool success = false;
        if (FindDriveInMediaCache(drive, info, success)) {
            if (!success) return false;
            if (!needSizes || info.FreeSpace != -1) return true;
        }
    }
    bool success;
    {
        std::lock_guard lock(gCacheMutex);
        success = ReadDriveVolume(drive, mounts, info, needSizes);
    }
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
