#include "framework/local_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <memory>

#include "framework/local_file_paths.h"
#include "helpers/guids.h"

namespace zf {

int32_t DateTimeToDosDate(TDateTime value) {
    int year, month, day, hour, minute, second, milliSecond;
    try {
        DecodeDateTime(value, year, month, day, hour, minute, second, milliSecond);
    } catch (const Exception&) {
        return -1;
    }
    if (year < 1980 || year > 2107) return -1;
    uint32_t packed = static_cast<uint32_t>(year - 1980) << 25 | static_cast<uint32_t>(month) << 21 |
                      static_cast<uint32_t>(day) << 16 | static_cast<uint32_t>(hour) << 11 |
                      static_cast<uint32_t>(minute) << 5 | static_cast<uint32_t>(second / 2);
    return static_cast<int32_t>(packed);
}

TDateTime DosDateToDateTime(int32_t dosDate) {
    uint32_t packed = static_cast<uint32_t>(dosDate);
    TDateTime result;
    if (!TryEncodeDateTime(static_cast<int>(packed >> 25) + 1980, static_cast<int>(packed >> 21 & 15),
                           static_cast<int>(packed >> 16 & 31), static_cast<int>(packed >> 11 & 31),
                           static_cast<int>(packed >> 5 & 63), static_cast<int>(packed & 31) * 2, 0, result))
        return 0;
    return result;
}

int32_t UnixTimeToDosDate(int64_t unixTime) {
    time_t t = static_cast<time_t>(unixTime);
    std::tm local{};
    if (!localtime_r(&t, &local)) return -1;
    TDateTime value;
    if (!TryEncodeDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                           local.tm_sec, 0, value))
        return -1;
    return DateTimeToDosDate(value);
}

namespace local_file {

namespace {

bool StatName(std::string_view name, struct stat& info) {
    if (name.empty()) {
        errno = ENOENT;
        return false;
    }
    return ::stat(LocalFileName(name).c_str(), &info) == 0;
}

// Opens, refuses folders and takes the sharing lock; feInvalidHandle with errno set on failure.
THandle OpenLocked(std::string_view name, int flags, uint16_t mode, bool lock, mode_t createMode = 0666) {
    if (name.empty()) {
        errno = ENOENT;
        return feInvalidHandle;
    }
    int fd;
    do {
        fd = ::open(LocalFileName(name).c_str(), flags | O_CLOEXEC, createMode);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return feInvalidHandle;
    struct stat info;
    int error = 0;
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode))
        error = EISDIR;
    else if (lock)
        error = LockFileForShareMode(fd, mode);
    if (error) {
        ::close(fd);
        errno = error;
        return feInvalidHandle;
    }
    return fd;
}

} // namespace

bool WideFileExists(std::string_view name) {
    struct stat info;
    return StatName(name, info) && !S_ISDIR(info.st_mode);
}

bool WideDirectoryExists(std::string_view name) {
    struct stat info;
    return StatName(name, info) && S_ISDIR(info.st_mode);
}

THandle WideFileOpen(std::string_view name, uint16_t mode) {
    switch (mode & 3) {
    case fmOpenRead:
        return OpenLocked(name, O_RDONLY, mode, true);
    case fmOpenWrite:
        return OpenLocked(name, O_WRONLY, mode, true);
    case fmOpenReadWrite:
        return OpenLocked(name, O_RDWR, mode, true);
    default:
        return OpenLocked(name, O_PATH, mode, false); // no access: a path handle takes no lock
    }
}

THandle WideFileCreate(std::string_view name, uint16_t mode, uint32_t rights) {
    // Emptied only once the lock is held: a file that someone else has locked must not be emptied. Rights
    // (0: the usual 0666) are the permission bits of a new file, less the creation mask.
    const mode_t createMode = rights == 0 ? 0666 : static_cast<mode_t>(rights & 07777);
    const int exclusive = (mode & fmCreateNew) ? O_EXCL | O_NOFOLLOW : 0;
    THandle fd = OpenLocked(name, O_RDWR | O_CREAT | exclusive, mode, true, createMode);
    if (fd != feInvalidHandle && ::ftruncate(fd, 0) < 0) {
        int error = errno;
        ::close(fd);
        errno = error;
        return feInvalidHandle;
    }
    return fd;
}

int64_t WideFileRead(THandle handle, void* buffer, int64_t count) {
    if (count < 0) return -1;
    ssize_t n;
    do {
        n = ::read(handle, buffer, static_cast<size_t>(count));
    } while (n < 0 && errno == EINTR);
    return n;
}

int64_t WideFileWrite(THandle handle, const void* buffer, int64_t count) {
    if (count < 0) return -1;
    ssize_t n;
    do {
        n = ::write(handle, buffer, static_cast<size_t>(count));
    } while (n < 0 && errno == EINTR);
    return n;
}

int64_t WideFileSeek(THandle handle, int64_t offset, int origin) {
    int whence = origin == 1 ? SEEK_CUR : origin == 2 ? SEEK_END : SEEK_SET;
    if (origin < 0 || origin > 2) {
        errno = EINVAL;
        return -1;
    }
    return ::lseek(handle, static_cast<off_t>(offset), whence);
}

bool WideFileTruncate(THandle handle, int64_t size) {
    return ::ftruncate(handle, static_cast<off_t>(size)) == 0;
}

void WideFileClose(THandle handle) {
    // On Linux the descriptor is gone even when close() reports EINTR: never retry.
    if (handle >= 0) ::close(handle);
}

int32_t WideFileGetAttr(std::string_view name) {
    if (name.empty()) return -1;
    const std::string local = LocalFileName(name);
    struct stat link, info;
    if (::lstat(local.c_str(), &link) != 0) return -1;
    const bool isLink = S_ISLNK(link.st_mode);
    if (!isLink)
        info = link;
    else if (::stat(local.c_str(), &info) != 0)
        info = link; // a dangling link
    return AttributesOfEntry(local, info.st_mode, isLink);
}

int32_t AttributesOfEntry(std::string_view localName, unsigned mode, bool link) {
    int32_t attr = link ? faSymLink : 0;
    if (S_ISDIR(mode)) attr |= faDirectory;
    if (S_ISREG(mode)) attr |= faArchive;
    if (S_ISCHR(mode) || S_ISBLK(mode) || S_ISSOCK(mode) || S_ISFIFO(mode)) attr |= faSysFile;
    if ((mode & S_IWUSR) == 0) attr |= faReadOnly;
    const std::string own = WideExtractFileName(WideExcludeTrailingBackslash(std::string(localName)));
    if (own.size() > 1 && own[0] == '.' && own != "..") attr |= faHidden;
    return attr;
}

int32_t WideFileSetAttr(std::string_view name, int32_t attributes) {
    struct stat info;
    if (!StatName(name, info)) return errno;
    mode_t mode = info.st_mode & 07777;
    if (attributes & faReadOnly)
        mode &= ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
    else if ((mode & S_IWUSR) == 0)
        mode |= S_IWUSR;
    if (mode == (info.st_mode & 07777)) return 0;
    return ::chmod(LocalFileName(name).c_str(), mode) == 0 ? 0 : errno;
}

int32_t WideFileSetDate(std::string_view name, int32_t dosDate) {
    TDateTime value = DosDateToDateTime(dosDate);
    if (value == 0) return EINVAL;
    int year, month, day, hour, minute, second, milliSecond;
    DecodeDateTime(value, year, month, day, hour, minute, second, milliSecond);
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;
    time_t t = std::mktime(&local);
    struct timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT; // the last access stays
    times[1].tv_sec = t;
    times[1].tv_nsec = 0;
    if (name.empty()) return ENOENT;
    return ::utimensat(AT_FDCWD, LocalFileName(name).c_str(), times, 0) == 0 ? 0 : errno;
}

int32_t WideFileAge(std::string_view name) {
    struct stat info;
    if (!StatName(name, info) || S_ISDIR(info.st_mode)) return -1;
    return UnixTimeToDosDate(info.st_mtim.tv_sec);
}

bool WideFileIsReadOnly(std::string_view name) {
    int32_t attr = WideFileGetAttr(name);
    return attr == -1 || (attr & faReadOnly) != 0;
}

bool WideFileSetReadOnly(std::string_view name, bool readOnly) {
    int32_t attr = WideFileGetAttr(name);
    if (attr == -1) return false;
    attr = readOnly ? (attr | faReadOnly) : (attr & ~faReadOnly);
    return WideFileSetAttr(name, attr) == 0;
}

bool WideDeleteFile(std::string_view name) {
    return !name.empty() && ::unlink(LocalFileName(name).c_str()) == 0;
}

bool WideRenameFile(std::string_view oldName, std::string_view newName) {
    if (oldName.empty() || newName.empty()) return false;
    return ::rename(LocalFileName(oldName).c_str(), LocalFileName(newName).c_str()) == 0;
}

bool WideMoveFile(std::string_view source, std::string_view target) {
    if (WideRenameFile(source, target)) return true;
    if (!WideCopyFile(source, target, true)) return false;
    return WideDeleteFile(source);
}

namespace {

// The kernel copies within the file system without a trip through this process's memory. False when it
// cannot (an old kernel, a file system or special file it does not copy between) or copied other than the
// file's size (some kernels copy nothing of a pseudo file and call it done): the caller copies anew.
bool KernelCopy(int from, int to, const struct stat* info) {
    if (!S_ISREG(info->st_mode) || info->st_size <= 0) return false;
    off_t in = 0, out = 0;
    for (;;) {
        const ssize_t n = ::copy_file_range(from, &in, to, &out, size_t{1} << 30, 0);
        if (n == 0) return out == info->st_size;
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
    }
}

} // namespace

bool CopyFileContent(int from, int to) {
    struct stat info;
    if (::fstat(from, &info) != 0) return false;
    if (KernelCopy(from, to, &info)) return true;
    // What the kernel wrote before it gave up is dropped; the copy starts again from the start. KernelCopy
    // tries nothing on other than a regular file with content (a pipe cannot be rewound).
    if (S_ISREG(info.st_mode) && info.st_size > 0 &&
        (::ftruncate(to, 0) != 0 || ::lseek(from, 0, SEEK_SET) < 0 || ::lseek(to, 0, SEEK_SET) < 0))
        return false;
    constexpr size_t BlockSize = size_t{1} << 20;
    auto block = std::make_unique_for_overwrite<char[]>(BlockSize);
    for (;;) {
        const ssize_t n = ::read(from, block.get(), BlockSize);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n == 0;
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(to, block.get() + done, size_t(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) return false;
            done += w;
        }
    }
}

bool WideCopyFile(std::string_view source, std::string_view target, bool failIfExists) {
    if (failIfExists && WideFileExists(target)) return false;
    auto input = MakeOwned<TFileStream>(LocalFileName(source), fmOpenRead | fmShareDenyWrite);
    struct stat info;
    if (::fstat(input->Handle(), &info) != 0) return false;
    // The copy is made under a name of its own beside the target and takes the target's name only when
    // whole: a copy failing midway never leaves a cut file under that name. The name is short, so a
    // target whose name is as long as the file system allows can still be copied.
    const std::string finalName = LocalFileName(target);
    const size_t slash = finalName.rfind('/');
    std::string random;
    for (char c : NewGUID(true))
        if (std::isxdigit(static_cast<unsigned char>(c)) && random.size() < 16) random += c;
    const std::string partName =
        finalName.substr(0, slash == std::string::npos ? 0 : slash + 1) + ".~cp" + random + ".tmp";
    // Private while it is written; the source's permission bits once whole. Made new, never truncated: ext4
    // writes a file truncated to nothing out to the disk as it is closed, and a run of copies then waits on
    // the disk for each.
    int handle;
    do {
        handle = ::open(partName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    } while (handle < 0 && errno == EINTR);
    if (handle < 0) throw EFCreateError("Unable to create file \"" + partName + "\"");
    struct TCloser {
        int Handle;
        ~TCloser() { ::close(Handle); }
    } closer{handle};
    bool whole = false;
    try {
        if (!CopyFileContent(input->Handle(), handle))
            throw EWriteError("Unable to write file \"" + partName + "\": " + std::strerror(errno));
        auto output = MakeOwned<THandleStream>(handle);
        whole = output->Size() == input->Size() && ::fchmod(handle, info.st_mode & 0777) == 0;
    } catch (...) {
        ::unlink(partName.c_str());
        throw;
    }
    bool placed = false;
    if (whole) {
        if (!failIfExists) {
            placed = ::rename(partName.c_str(), finalName.c_str()) == 0;
        } else if (::link(partName.c_str(), finalName.c_str()) == 0) {
            placed = true; // a link never replaces a file that appeared meanwhile
        } else if (errno != EEXIST && !WideFileExists(finalName)) {
            placed = ::rename(partName.c_str(), finalName.c_str()) == 0; // no hard links here
        }
    }
    ::unlink(partName.c_str()); // gone already after a rename
    return placed;
}

bool WideMoveFolder(std::string_view folder, std::string_view targetParent) {
    const std::string from = WideExcludeTrailingBackslash(folder);
    const std::string to = WideIncludeTrailingBackslash(targetParent) + WideExtractFileName(from);
    return WideRenameFile(from, to);
}

bool WideForceDirectories(std::string_view folder) {
    if (folder.empty()) return false;
    std::string name = LocalFileName(folder);
    if (name.size() > 1 && name.back() == '/') name.pop_back(); // the root keeps its delimiter
    if (WideDirectoryExists(name)) return true;
    const std::string parent = WideExtractFileDir(name);
    if (!parent.empty() && parent != name && !WideForceDirectories(parent)) return false;
    if (::mkdir(name.c_str(), 0777) == 0) return true;
    return errno == EEXIST && WideDirectoryExists(name); // made by someone else meanwhile
}

std::string WideGetCurrentDir() {
    return WideExpandFileName("");
}

bool WideSetCurrentDir(std::string_view folder) {
    return !folder.empty() && ::chdir(LocalFileName(folder).c_str()) == 0;
}

bool WideCanWriteToFolder(std::string_view folder) {
    const std::string probe = WideIncludeTrailingBackslash(folder) + "tmp" + NewGUID(true) + "tmp.tstperm";
    THandle handle = WideFileCreate(probe, fmShareExclusive, 0);
    if (handle == feInvalidHandle) return false;
    static constexpr char Text[] = "WriteTest";
    bool written = WideFileWrite(handle, Text, sizeof Text - 1) == static_cast<int64_t>(sizeof Text - 1);
    WideFileClose(handle);
    bool deleted = WideDeleteFile(probe);
    return written && deleted;
}

} // namespace local_file
} // namespace zf
