#pragma once
// Drives: whether the drive of a path may go away, and how large and how full it is.
//
// Linux has no drive letters: the "drive" of a path is the mounted file system that holds it, found as the
// longest mount point of /proc/self/mountinfo that contains the path's real name (links resolved; a path
// that does not exist yet is taken at its nearest existing folder). A name that begins with two
// delimiters ("//server/share/...", "\\server\share\...") is a network share, as it was on Windows.
// Relative names are taken from the current folder; "\" counts as a folder delimiter.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zf {

// The drive types the program tells apart, numbered as Windows numbers them.
inline constexpr int DRIVE_UNKNOWN = 0;     // the mount table cannot be read or names no mount
inline constexpr int DRIVE_NO_ROOT_DIR = 1; // (not given on Linux: every path has a mount)
inline constexpr int DRIVE_REMOVABLE = 2;   // a block device that sysfs calls removable
inline constexpr int DRIVE_FIXED = 3;       // every other local file system, tmpfs included
inline constexpr int DRIVE_REMOTE = 4;      // a network file system or a UNC name
inline constexpr int DRIVE_CDROM = 5;       // an optical-disc file system (iso9660, udf)
inline constexpr int DRIVE_RAMDISK = 6;     // (not given: tmpfs is where Linux keeps /tmp and /run)

// One mounted file system: a line of /proc/self/mountinfo.
struct TMountEntry {
    std::string MountPoint;     // octal escapes ("\040" for a space) decoded
    std::string FileSystemType; // "ext4", "nfs4", "cifs", "fuse.sshfs"
    std::string Source;         // "/dev/sdb1", "//server/share", "server:/export"
    unsigned Major = 0;         // the device number; 0 for file systems without a block device
    unsigned Minor = 0;
    unsigned Id = 0; // the kernel's mount ID, as statx gives it for a file on the mount; 0 when not known
};

// The entries of a mountinfo text in their order; malformed lines are passed over.
std::vector<TMountEntry> ParseMountInfo(std::string_view text);
// The mounts this process sees; empty when the table cannot be read.
std::vector<TMountEntry> ReadMountTable();
// The mount that holds path (absolute, "/" delimited, links resolved): the one with the longest mount point
// that contains it, the later of equal ones (it lies on top). nullptr when none does.
const TMountEntry* MountOfPath(const std::vector<TMountEntry>& mounts, std::string_view path);
// Whether the file-system type serves files of another computer (nfs, cifs, sshfs, ...).
bool IsNetworkFileSystem(std::string_view fileSystemType);
// The UNC root of a network mount with a trailing "/": a cifs source "//server/share" as it stands, an nfs
// source "server:/export" as "//server/export/"; empty for other mounts.
std::string MountUNCRoot(const TMountEntry& mount);
// The drive type of a mount; the removable flag is read under sysfsRoot (/sys/dev/block/<major>:<minor>,
// for a partition the flag of its disk).
int MountDriveType(const TMountEntry& mount, const std::string& sysfsRoot = "/sys");
// The drive type of the mount that holds path: DRIVE_REMOTE for a UNC name, DRIVE_UNKNOWN when no mount can
// be found for it.
int DriveTypeOfPath(const std::string& path);

// Whether the drive of path may go away: a removable, network or optical drive, or one whose type cannot
// be told.
bool IsSwappableDrive(const std::string& path);
// Size and space available to the user, in bytes, of the file system that holds path (statvfs); 0 on any
// failure, for an empty path and for a UNC name (no share is mounted under it on Linux).
int64_t DriveTotalSizeFSO(const std::string& path);
int64_t DriveFreeSpaceFSO(const std::string& path);
// DriveFreeSpaceFSO of path.
int64_t FreeSpaceOfDrive(const std::string& path);
// The free bytes of a drive by number, as the Free Pascal runtime on Linux gives them: 0 the current
// folder, 1 and 2 the floppy folders /fd0 and /fd1, 3 the root (the counterpart of C:); -1 for any other
// number and when the drive cannot be read.
int64_t DiskFreeSpace(int drive);

} // namespace zf
