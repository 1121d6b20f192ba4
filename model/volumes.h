#pragma once
// Volumes: what the program knows of the medium a file lies on, and the forms of a file name that tell one
// file apart from another.
//
// Linux has no drive letters: the "drive" of a local path is the mounted file system that holds it (its
// mount point); a UNC name ("//server/share/..." or "\\server\share\...") is first turned into the path
// under the mount of that share when one is mounted, and otherwise keeps "//server/share" as its drive.
// A volume's name is the file system's label, its serial number the first eight hexadecimal digits of the
// file system's UUID (a FAT volume's "1A2B-3C4D" reads 0x1A2B3C4D, as it does elsewhere), both read
// through libblkid; removable, optical and network volumes are swappable media. The kind of volume (a USB
// or FireWire drive, a removable or optical one, a disk image) comes from udisks2 or sysfs.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "framework/xom_class.h"
#include "framework/xom_object.h"
#include "helpers/files/drives.h"
#include "model/model_base.h"

namespace zf {

class TcvElement;
class TvxBitmap32;

enum TVolumeType { volUnknown, volDiskImage, volHardDisk, volFireWire, volRemovable, volUSB, volOptical };
ZF_ENUM_NAMES(TVolumeType, "volUnknown", "volDiskImage", "volHardDisk", "volFireWire", "volRemovable", "volUSB",
              "volOptical")

struct TVolumeInfo {
    std::string VolumeName;
    int32_t Serial = 0;
    uint32_t MaximumComponentLength = 0; // the longest file name the file system takes
    uint32_t FileSystemFlags = 0;        // statvfs's mount flags (ST_RDONLY, ST_NOSUID, ...)
    std::string FileSystem;
    TVolumeType VolumeType = volUnknown;
    TMediumType Kind = mtFixed;
    int64_t TotalSize = -1; // -1 unless sizes were asked for
    int64_t FreeSpace = -1;
    bool ReadOnly = false;
    bool Ejectable = false;
    std::string Path; // the mount point
    // The picture of VolumeType (model/volume_pictures.h); not owned, not part of the element form.
    const TvxBitmap32* VolumeIcon = nullptr;
};

// Where the mount table and the readings of a volume come from. The program reads the system's; a test
// puts a reader of its own in place.
// A reading of the mount table, shared by everyone who asked while it stays current.
using TMountTable = std::shared_ptr<const std::vector<TMountEntry>>;

class TVolumeReader {
public:
    virtual ~TVolumeReader() = default;
    virtual TMountTable Mounts();
    // Fills everything but Path for the mounted file system; false when it cannot be read.
    virtual bool ReadVolume(const TMountEntry& mount, TVolumeInfo& info, bool needSizes);

private:
    // The system's table, read again once the kernel reports a change.
    TMountTable PolledMounts();
    // The reading itself, past the short-lived cache of readings without sizes.
    bool ReadVolumeNow(const TMountEntry& mount, TVolumeInfo& info, bool needSizes);
};
TVolumeReader& VolumeReader();

// While one is alive on a thread, the medium tests made there about one file answer from the first one's
// look: the system's mount table is polled for changes and the file's mount asked once. The tests of one
// file's define ask the same question within a moment; a mount made after the hold ends is seen again.
class TMountsHold {
public:
    TMountsHold();
    ~TMountsHold();
    TMountsHold(const TMountsHold&) = delete;
    TMountsHold& operator=(const TMountsHold&) = delete;
};

// nullptr puts the system's reader back; the reader is not owned. Clears the media cache.
void SetVolumeReader(TVolumeReader* reader);

// The drive of a path: the mount point that holds it, or "//server/share" for a share that is not
// mounted; empty when none can be found.
std::string VolumeDrive(const std::string& path);
// Reads the volume that holds path; true on success. A volume that does not answer gives false and a
// record with the kind of its drive alone. No lock of the media cache is held meanwhile, and a network
// volume is waited for a short while only: once a reading of it was given up, it answers false at once
// until that reading comes back.
bool GetVolumeInfo(const std::string& path, TVolumeInfo& info, bool needSizes);
// GetVolumeInfo without sizes: whether the medium of path is there.
bool xomMediumLoaded(const std::string& path);
// Whether the drive of path may go away (removable, optical, network, or of a type that cannot be told).
bool IsSwapableMedium(const std::string& path);
// The kind of volume of a mounted file system, by its drive (udisks2 or sysfs under sysfsRoot).
TVolumeType VolumeTypeOfMount(const TMountEntry& mount, const std::string& sysfsRoot = "/sys");

// The media cache: volume readings kept by drive while it is in use. New drives go to the front.
// One known drive; its fields are the cache's, read and written under the cache's lock.
class TMediaCacheItem : public TXOMObject {
    ZF_CLASS(TMediaCacheItem, TXOMObject)
public:
    using TXOMObject::TXOMObject;
    using TXOMObject::Assign;
    // Copies the entry's fields from another entry.
    void Assign(TOMObject* source) override;

    std::string Drive;
    TMediumType MediumType = mtFixed;
    TVolumeInfo Info;
    // The entry may be answered from.
    bool Valid = false;
    // The medium was there when the entry was stored.
    bool Loaded = false;
};

class TMediaCache : public TXOMClass {
    ZF_CLASS(TMediaCache, TXOMClass)
public:
    explicit TMediaCache(TPersistent* owner = nullptr, const std::string& name = "");
    TMediaCacheItem* Items(int index) const override { return static_cast<TMediaCacheItem*>(TXOMClass::Items(index)); }
};

// The program's one media cache. Its entries change under the cache's lock (MediaCacheLock): what holds an
// entry past a call may find it freed by ClearMediaCache.
TMediaCache* MediaCache();
std::recursive_mutex& MediaCacheLock();
// Copies source into the entry at index (0 .. MediaCacheCount() - 1) and files it under its drive anew.
void AssignMediaCacheItem(int index, const TMediaCacheItem* source);
bool UseMediaCache();
void SetUseMediaCache(bool value);
// True with the entry's reading when drive has a valid entry; loaded is true also when there is none.
bool FindDriveInMediaCache(const std::string& drive, TVolumeInfo& info, bool& loaded);
// The first valid entry, from the front, of the serial number; outputs untouched when there is none.
bool FindSerialInMediaCache(uint32_t serial, std::string& drive, TVolumeInfo& info);
// Stores the reading of drive: an entry is valid (answered from) only with a serial number. Answers the
// entry's index, or -1 when a loaded medium comes without drive name or serial number.
int AddDriveToMediaCache(const std::string& drive, const TVolumeInfo& info, bool loaded);
void ClearMediaCache();
int MediaCacheCount();
// True when the medium of folder is there and the folder exists: an absent medium answers at once.
bool xomDirectoryExists(const std::string& folder);

// The element form of a reading: one property per field ("VolumeName", "VolumeSerialNumber",
// "MaximumComponentLength", "FileSystemFlags", "FileSystemName", "VolumeType", "MediumType", "TotalSize",
// "FreeSpace", "ReadOnly", "Ejectable", "Path"), created or overwritten. Reading back, a missing property
// gives the empty value of its kind.
void xomVolInfoToElem(const TVolumeInfo& info, TcvElement* element);
void xomElemToVolInfo(TcvElement* element, TVolumeInfo& info);

// The full name; a local name stays local (the UNC form of a mounted share is not asked for on Linux).
std::string WideExpandUNCFileName(const std::string& fileName);
// The name with a UNC path of a mounted share turned into its local path; a local absolute name, a name
// without a file-name part and one without a folder part stay as they are.
std::string UNCFileName(const std::string& fileName);
// The volume of path through the media cache when it is in use; see GetVolumeInfo.
bool VolumeInformation(const std::string& path, TVolumeInfo& info, bool needSizes);
// The volume's name without surrounding blanks and control characters; empty when it cannot be read.
std::string GetMediumName(const std::string& path);
// The volume's serial number; 0 when it cannot be read.
int32_t GetMediumSerial(const std::string& path);

} // namespace zf
