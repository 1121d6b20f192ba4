#pragma once
// Volumes: what the program knows of the medium a file lies on, and the forms of a file name that tell one
// file apart from another.
//
// Linux has no drive letters: the "drive" of a local path is the mounted file system that holds it (its
// mount point); a UNC name ("//server/share/..." or "\\server\share\...") is first turned into the path
// under the mount of that share when one is mounted, and otherwise keeps "//server/share" as its drive.
// A volume's name is the file system's label, its serial number the first eight hexadecimal digits of the
// file system's UUID (a FAT volume's "1A2B-3C4D" reads 0x1A2B3C4D, as it does elsewhere), both read
// through libblkid; removable, optical and network volumes are swappable media.

#include <cstdint>
#include <string>
#include <vector>

#include "helpers/files/drives.h"
#include "model/model_base.h"

namespace zf {

struct TVolumeInfo {
    std::string VolumeName;
    int32_t Serial = 0;
    std::string FileSystem;
    TMediumType Kind = mtFixed;
    int64_t TotalSize = -1; // -1 unless sizes were asked for
    int64_t FreeSpace = -1;
    bool ReadOnly = false;
    bool Ejectable = false;
    std::string Path; // the mount point
};

// Where the mount table and the readings of a volume come from. The program reads the system's; a test
// puts a reader of its own in place.
class TVolumeReader {
public:
    virtual ~TVolumeReader() = default;
    virtual std::vector<TMountEntry> Mounts();
    // Fills everything but Path for the mounted file system; false when it cannot be read.
    virtual bool ReadVolume(const TMountEntry& mount, TVolumeInfo& info, bool needSizes);

private:
    // The reading itself, past the short-lived cache of readings without sizes.
    bool ReadVolumeNow(const TMountEntry& mount, TVolumeInfo& info, bool needSizes);
};
TVolumeReader& VolumeReader();
// nullptr puts the system's reader back; the reader is not owned. Clears the media cache.
void SetVolumeReader(TVolumeReader* reader);

// The drive of a path: the mount point that holds it, or "//server/share" for a share that is not
// mounted; empty when none can be found.
std::string VolumeDrive(const std::string& path);
// Reads the volume that holds path; true on success.
bool GetVolumeInfo(const std::string& path, TVolumeInfo& info, bool needSizes);

// The media cache: volume readings (successful or not) kept by drive while it is in use.
bool UseMediaCache();
void SetUseMediaCache(bool value);
bool FindDriveInMediaCache(const std::string& drive, TVolumeInfo& info, bool& success);
// The first drive (by name) whose reading succeeded with that serial number; the outputs stay as they were
// when there is none.
bool FindSerialInMediaCache(uint32_t serial, std::string& drive, TVolumeInfo& info);
void AddDriveToMediaCache(const std::string& drive, const TVolumeInfo& info, bool success);
void ClearMediaCache();
bool xomDirectoryExists(const std::string& folder);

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
