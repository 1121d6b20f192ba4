/*
 * Answers questions about the drive behind a path: its type, whether it may go away, its size and
 * its free space. A type query resolves the path to a real name, matches that against a freshly
 * read mount table, and judges the entry found by its file-system type, device number and sysfs
 * flag. The size queries by path share the name resolution but pass the result to statvfs without
 * reading the table. Both kinds settle UNC names first, as remote or as size 0. No results are
 * kept between calls, so a later query sees later mounts.
 */
#include "helpers/files/drives.h"

#include <sys/statvfs.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "framework/wide_file.h"

namespace zf {

namespace {

// mountinfo writes space, tab, newline and backslash in names as "\ooo".
std::string DecodeOctalEscapes(std::string_view text) {
    std::string result;
    for (size_t i = 0; i < text.size(); ++i) {
        // Three more characters must follow the backslash; a shorter tail is copied as it stands.
        if (text[i] == '\\' && i + 3 < text.size()) {
            const char a = text[i + 1], b = text[i + 2], c = text[i + 3];
            // A first digit of at most 3 keeps the value within one byte: "\377" is 255, and
            // "\040" gives 0 * 64 + 4 * 8 + 0 = 32, a space. Other sequences stay in the text
            // unchanged.
            if (a >= '0' && a <= '3' && b >= '0' && b <= '7' && c >= '0' && c <= '7') {
                result += static_cast<char>((a - '0') * 64 + (b - '0') * 8 + (c - '0'));
                i += 3;
                continue;
            }
        }
        result += text[i];
    }
    return result;
}

// Splits at runs of spaces, so no field is ever empty. The fields are views into line and are
// valid only as long as its text is.
std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ')
            ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ')
            ++i;
        if (i > start) fields.push_back(line.substr(start, i - start));
    }
    return fields;
}

bool IsUNCName(const std::string& path) {
    return !WideExtractFileDrive(path).empty();
}

// The real name of path, or of its nearest existing folder when it does not exist (yet); empty when not
// even the root can be resolved.
std::string ExistingRealPath(const std::string& path) {
    // Climbs from the expanded name towards the root until something exists, then resolves links
    // there. For a missing "/data/new/x" with an existing "/data" the result is the real name of
    // "/data".
    std::string name = WideExpandFileName(path);
    for (;;) {
        if (WideFileExists(name) || WideDirectoryExists(name)) {
            // With a null buffer realpath allocates the result itself, hence the copy and the
            // free.
            char* real = ::realpath(name.c_str(), nullptr);
            if (!real) return {};
            std::string result(real);
            std::free(real);
            return result;
        }
        std::string parent = WideExtractFileDir(name.size() > 1 ? WideExcludeTrailingBackslash(name) : name);
        // A parent equal to the name means there is nothing further up; without this test the loop
        // would not end.
        if (parent.empty() || parent == name) return {};
        name = parent;
    }
}

// statvfs of the file system that holds path; false for an empty path, a UNC name or a failure.
bool DriveStats(const std::string& path, struct statvfs& stats) {
    // UNC names are turned away before the name is resolved, since the climb to an existing folder
    // could otherwise end at a local one and report its file system.
    if (path.empty() || IsUNCName(path)) return false;
    const std::string real = ExistingRealPath(path);
    return !real.empty() && ::statvfs(real.c_str(), &stats) == 0;
}

// A file that cannot be opened gives an empty text, which MountDriveType reads as "not removable".
std::string FirstLine(const std::string& fileName) {
    std::ifstream file(fileName);
    std::string line;
    std::getline(file, line);
    return line;
}

} // namespace

std::vector<TMountEntry> ParseMountInfo(std::string_view text) {
    // id parent major:minor root mount-point options [optional fields...] - type source super-options
    std::vector<TMountEntry> mounts;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        // The rest is cut off before the line is examined, so each "continue" below still moves on
        // to the next line.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        const std::vector<std::string_view> fields = Fields(line);
        // The first six fields are fixed and the optional ones vary in number, so the search for
        // the separator starts behind the fixed ones. A mount point named "-" is thus not mistaken
        // for it.
        size_t dash = 6;
        while (dash < fields.size() && fields[dash] != "-")
            ++dash;
        // Type and source must both follow the dash; the super-options are not used and may be
        // absent.
        if (fields.size() < 6 || dash + 2 >= fields.size()) continue;
        TMountEntry entry;
        const std::string_view device = fields[2];
        const size_t colon = device.find(':');
        if (colon == std::string_view::npos) continue;
        entry.Major =
            static_cast<unsigned>(std::strtoul(std::string(device.substr(0, colon)).c_str(), nullptr, 10));
        entry.Minor =
            static_cast<unsigned>(std::strtoul(std::string(device.substr(colon + 1)).c_str(), nullptr, 10));
        entry.Id = static_cast<unsigned>(std::strtoul(std::string(fields[0]).c_str(), nullptr, 10));
        // Names are decoded only after the split; an escaped space decoded earlier would break one
        // name into two fields.
        entry.MountPoint = DecodeOctalEscapes(fields[4]);
        entry.FileSystemType = DecodeOctalEscapes(fields[dash + 1]);
        entry.Source = DecodeOctalEscapes(fields[dash + 2]);
        mounts.push_back(std::move(entry));
    }
    return mounts;
}

std::vector<TMountEntry> ReadMountTable() {
    std::ifstream file("/proc/self/mountinfo");
    std::ostringstream text;
    // Copied up to the end of the stream, as files under /proc do not report their length
    // beforehand. If the file cannot be opened the text stays empty, and so does the table.
    text << file.rdbuf();
    return ParseMountInfo(text.str());
}

// The result points into mounts, so the vector must outlive it and stay unchanged while it is
// used.
const TMountEntry* MountOfPath(const std::vector<TMountEntry>& mounts, std::string_view path) {
    const TMountEntry* best = nullptr;
    for (const TMountEntry& mount : mounts) {
        const std::string_view point = mount.MountPoint;
        // A match must end at a folder boundary: "/mnt/a" holds "/mnt/a/x" but not "/mnt/ab". The
        // root is tested apart because its own "/" is already the delimiter.
        const bool holds = point == "/" || (path.substr(0, point.size()) == point &&
                                            (path.size() == point.size() || path[point.size()] == '/'));
        if (holds && (!best || point.size() >= best->MountPoint.size())) best = &mount;
    }
    return best;
}

// Types are compared whole and in their exact case. One that is not listed counts as local in
// MountDriveType and has no UNC root in MountUNCRoot.
bool IsNetworkFileSystem(std::string_view fileSystemType) {
    static constexpr std::array<std::string_view, 16> network = {
        "nfs",         "nfs4", "cifs",  "smb3",       "smbfs",          "ncpfs",          "afs",
        "ceph",        "9p",   "davfs", "fuse.sshfs", "fuse.glusterfs", "fuse.curlftpfs", "fuse.rclone",
        "fuse.davfs2", "sshfs"};
    for (std::string_view type : network)
        if (fileSystemType == type) return true;
    return false;
}

std::string MountUNCRoot(const TMountEntry& mount) {
    if (!IsNetworkFileSystem(mount.FileSystemType)) return {};
    std::string root = mount.Source;
    for (char& c : root)
        if (c == '\\') c = '/';
    if (root.compare(0, 2, "//") != 0) {
        // "server:/export" names the same share as "//server/export".
        const size_t colon = root.find(":/");
        // An empty server name is refused, and only types beginning with "nfs" are read in this
        // form. "server:/export" has its colon at 6, giving "//" + "server" + "/export"; the
        // closing "/" is added below.
        if (colon == std::string::npos || colon == 0 || mount.FileSystemType.compare(0, 3, "nfs") != 0)
            return {};
        root = "//" + root.substr(0, colon) + root.substr(colon + 1);
    }
    if (root.back() != '/') root += '/';
    return root;
}

int MountDriveType(const TMountEntry& mount, const std::string& sysfsRoot) {
    // Network types must be tested before the device number: their mounts usually have major
    // number 0 and would otherwise pass for fixed drives.
    if (IsNetworkFileSystem(mount.FileSystemType)) return DRIVE_REMOTE;
    if (mount.FileSystemType == "iso9660" || mount.FileSystemType == "udf") return DRIVE_CDROM;
    if (mount.Major == 0) return DRIVE_FIXED; // no block device: proc, tmpfs, overlay, ...
    const std::string device =
        sysfsRoot + "/dev/block/" + std::to_string(mount.Major) + ":" + std::to_string(mount.Minor);
    // A partition has no flag of its own; its disk is the folder above it.
    const bool partition = std::ifstream(device + "/partition").good();
    // The entry under /sys/dev/block is a link, and ".." is taken from its target: for partition
    // 8:1 that is the folder of the disk, which holds the flag.
    const std::string flag = FirstLine(device + (partition ? "/../removable" : "/removable"));
    return flag == "1" ? DRIVE_REMOVABLE : DRIVE_FIXED;
}

int DriveTypeOfPath(const std::string& path) {
    if (IsUNCName(path)) return DRIVE_REMOTE;
    const std::vector<TMountEntry> mounts = ReadMountTable();
    // The mount table lists real mount points, so a path through a link has to be resolved before
    // it is compared with them.
    const std::string real = ExistingRealPath(path);
    const TMountEntry* mount = real.empty() ? nullptr : MountOfPath(mounts, real);
    return mount ? MountDriveType(*mount) : DRIVE_UNKNOWN;
}

bool IsSwappableDrive(const std::string& path) {
    // Only DRIVE_FIXED and DRIVE_NO_ROOT_DIR reach the default; an unknown type is treated as one
    // that may go away.
    switch (DriveTypeOfPath(path)) {
    case DRIVE_UNKNOWN:
    case DRIVE_REMOVABLE:
    case DRIVE_REMOTE:
    case DRIVE_CDROM:
    case DRIVE_RAMDISK:
        return true;
    default:
        return false;
    }
}

int64_t DriveTotalSizeFSO(const std::string& path) {
    struct statvfs stats;
    if (!DriveStats(path, stats)) return 0;
    // f_blocks counts units of f_frsize. Both factors are widened first, so 2621440 blocks of 4096
    // bytes give 10737418240.
    return static_cast<int64_t>(stats.f_blocks) * static_cast<int64_t>(stats.f_frsize);
}

int64_t DriveFreeSpaceFSO(const std::string& path) {
    struct statvfs stats;
    if (!DriveStats(path, stats)) return 0;
    // f_bavail leaves out the blocks reserved for privileged users, so the result can be less than
    // all the unused space.
    return static_cast<int64_t>(stats.f_bavail) * static_cast<int64_t>(stats.f_frsize);
}

int64_t FreeSpaceOfDrive(const std::string& path) {
    return DriveFreeSpaceFSO(path);
}

int64_t DiskFreeSpace(int drive) {
    static constexpr std::array<const char*, 4> folders = {".", "/fd0/.", "/fd1/.", "/."};
    // Checked before drive becomes an index. Failures give -1 here, which keeps them apart from a
    // full drive with 0 bytes free.
    if (drive < 0 || drive >= static_cast<int>(folders.size())) return -1;
    struct statvfs stats;
    if (::statvfs(folders[static_cast<size_t>(drive)], &stats) != 0) return -1;
    // The runtime multiplies by the block size, not the fragment size; on Linux file systems they agree.
    return static_cast<int64_t>(stats.f_bavail) * static_cast<int64_t>(stats.f_bsize);
}

} // namespace zf
