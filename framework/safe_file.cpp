#include "framework/safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "framework/local_file.h"
#include "framework/local_file_paths.h"
#include "framework/wide_file.h"
#include "framework/wide_file_stream.h"
#include "helpers/guids.h"

namespace zf {

namespace fs = std::filesystem;

std::string WindowsTempDir() {
    std::error_code error;
    fs::path dir = fs::temp_directory_path(error);
    std::string text = error || dir.empty() ? std::string("/tmp") : dir.string();
    if (text.back() != '/') text += '/';
    return text;
}

std::string MakePrivateTempFolder(const std::string& prefix) {
    std::string pattern = WindowsTempDir() + prefix + "XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!::mkdtemp(buffer.data()))
        throw EFCreateError("Unable to create folder \"" + pattern + "\": " + std::strerror(errno));
    return std::string(buffer.data()) + "/";
}

Owned<TFileStream> CreateTemporaryBeside(const std::string& target, std::string& temporaryName) {
    const std::string folder = WideExtractFilePath(target);
    for (int attempt = 0;; ++attempt) {
        temporaryName = folder + ".~" + NewGUID(true) + WideExtractFileExt(target);
        try {
            return MakeOwned<TFileStream>(temporaryName, fmCreate | fmCreateNew | fmShareExclusive, 0600);
        } catch (const EFCreateError&) {
            // A name taken by chance is passed over; a folder that refuses new files is reported.
            struct stat taken;
            if (::lstat(temporaryName.c_str(), &taken) != 0 || attempt == 8) {
                temporaryName.clear(); // nothing of ours to remove
                throw;
            }
        }
    }
}

namespace {

std::string ErrorText(int error) {
    char buffer[256];
    return strerror_r(error, buffer, sizeof buffer);
}

[[noreturn]] void RaiseCannotReplace(const std::string& fileName, int error) {
    throw EFCreateError("Unable to create file \"" + fileName + "\": " + ErrorText(error));
}

// The folder that holds fileName, for names beside it and for flushing its entries.
std::string FolderOf(const std::string& fileName) {
    std::string parent = WideExtractFileDir(fileName);
    return parent.empty() ? std::string(".") : parent;
}

void FlushFile(TTntFileStream* file) {
    if (::fsync(file->Handle()) < 0 && errno != EINVAL) // EINVAL: a file system without syncing
        throw EWriteError("Unable to write file \"" + file->FileName() + "\": " + ErrorText(errno));
}

// The process's file creation mask, read without changing it (other threads may be creating files).
mode_t CreationMask() {
    if (FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        unsigned mask = 0;
        bool found = false;
        while (!found && std::fgets(line, sizeof line, status))
            found = std::sscanf(line, "Umask: %o", &mask) == 1;
        std::fclose(status);
        if (found) return static_cast<mode_t>(mask);
    }
    return 022;
}

// Temporary files are made readable by their owner only, as they may hold a private model; the finished
// file gets its mode at the end: a replaced file keeps its permission bits, owner and group, a new one gets
// the usual ones. False when the owner or group could not be given (only root gives a file away, and a user
// only to groups of their own): the replacement then belongs to someone else than the file it replaces.
constexpr uint32_t TemporaryMode = 0600;

// The file of handle takes the mode, owner and group of the file info describes.
bool KeepOwnershipOf(int handle, const struct stat& info) {
    struct stat made;
    const bool foreign = ::fstat(handle, &made) != 0 || made.st_uid != info.st_uid || made.st_gid != info.st_gid;
    if (foreign && ::fchown(handle, info.st_uid, info.st_gid) != 0) return false;
    ::fchmod(handle, info.st_mode & 07777); // after the owner: a change of owner clears the set-id bits
    return true;
}

bool KeepOwnership(int handle, const std::string& fileName) {
    struct stat info;
    if (::stat(local_file::LocalFileName(fileName).c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        ::fchmod(handle, 0666 & ~CreationMask());
        return true;
    }
    return KeepOwnershipOf(handle, info);
}

// Overwrites target's content with source's where it stands, so that it keeps its owner and group; flushed.
void OverwriteInPlace(const std::string& source, const std::string& target) {
    const int from = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (from < 0) RaiseCannotReplace(target, errno);
    const int to = ::open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    const int openError = errno;
    struct TClose {
        int A, B;
        ~TClose() {
            ::close(A);
            if (B >= 0) ::close(B);
        }
    } closer{from, to};
    if (to < 0) RaiseCannotReplace(target, openError);
    char buffer[65536];
    off_t size = 0;
    for (;;) {
        const ssize_t n = ::read(from, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) RaiseCannotReplace(target, errno);
        if (n == 0) break;
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(to, buffer + done, size_t(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) RaiseCannotReplace(target, w < 0 ? errno : EIO);
            done += w;
        }
        size += n;
    }
    if (::ftruncate(to, size) != 0 || (::fsync(to) != 0 && errno != EINVAL)) RaiseCannotReplace(target, errno);
}

// Makes a rename durable; a folder that cannot be opened or synced leaves it to the system.
void FlushFolder(const std::string& folder) {
    int fd = ::open(local_file::LocalFileName(folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Removes a temporary file when it is there; never raises, as it runs during clean-up.
void RemoveTemporary(const std::string& name) {
    if (name.empty()) return;
    try {
        WideDeleteFile(name);
    } catch (...) {
    }
}

// Removes the named temporary files at the end of the scope, also when an exception passes.
class TTemporaryFiles {
public:
    TTemporaryFiles() = default;
    ~TTemporaryFiles() {
        RemoveTemporary(First);
        RemoveTemporary(Second);
    }
    TTemporaryFiles(const TTemporaryFiles&) = delete;
    TTemporaryFiles& operator=(const TTemporaryFiles&) = delete;

    std::string First;
    std::string Second;
};

// Copies the finished first file into a new file beside the target, flushed to the disk.
// made receives dest once it is ours to remove.
void CopyBeside(const std::string& source, const std::string& dest, const std::string& fileName, std::string& made) {
    auto input = MakeOwned<TTntFileStream>(source, fmOpenRead | fmShareDenyWrite);
    auto output = MakeOwned<TTntFileStream>(dest, fmCreate | fmCreateNew | fmShareExclusive, TemporaryMode);
    made = dest;
    output->CopyFrom(input.get(), 0);
    KeepOwnership(output->Handle(), fileName); // the first file's owner was given already
    FlushFile(output.get());
}

} // namespace

void CommitTemporary(const std::string& temporary, const std::string& target) {
    const int handle = ::open(temporary.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (handle < 0) RaiseCannotReplace(target, errno);
    const bool owned = KeepOwnership(handle, target);
    const int flushed = ::fsync(handle) == 0 || errno == EINVAL ? 0 : errno;
    ::close(handle);
    if (flushed) RaiseCannotReplace(target, flushed);
    if (!owned) {
        OverwriteInPlace(temporary, target);
        ::unlink(temporary.c_str());
        return;
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) RaiseCannotReplace(target, errno);
    FlushFolder(FolderOf(target));
}

bool SafeReplaceFile(const std::string& name, const TSafeSaveWriter& write, bool checkSize) {
    // A link stays a link: the file it names is replaced. A read-only file is not replaced at all.
    std::string fileName = name;
    std::error_code linkError;
    if (fs::is_symlink(local_file::LocalFileName(name), linkError)) {
        const fs::path real = fs::canonical(local_file::LocalFileName(name), linkError);
        if (!linkError) fileName = real.string();
    }
    if (WideFileExists(fileName) && WideFileIsReadOnly(fileName))
        throw EFCreateError("Unable to create file \"" + name + "\": the file is read-only");
    TTemporaryFiles temporaries;
    // Created new (never over a file or link already there), so what is removed later is ours.
    const std::string first = WindowsTempDir() + NewGUID(true) + SafeSaveExt;
    bool owned = true;
    {
        auto file = MakeOwned<TTntFileStream>(first, fmCreate | fmCreateNew | fmShareDenyWrite, TemporaryMode);
        temporaries.First = first;
        write(file.get());
        if (checkSize && file->Size() <= SafeSaveMinSize) return false;
        owned = KeepOwnership(file->Handle(), fileName);
        FlushFile(file.get());
    }
    if (!owned) {
        OverwriteInPlace(local_file::LocalFileName(first), local_file::LocalFileName(fileName));
        return true;
    }

    // The rename replaces fileName in one step. Onto another file system it cannot: there the file system
    // copies instead, which it refuses over an existing file, and a new file has nothing to protect.
    const std::string folder = FolderOf(fileName);
    const bool existed = WideFileExists(fileName);
    try {
        if (WideRenameFile(temporaries.First, fileName)) {
            temporaries.First.clear();
            FlushFolder(folder);
            return true;
        }
    } catch (const EStreamError& e) {
        if (!existed) RemoveTemporary(fileName); // a copy that failed half way
        throw EFCreateError("Unable to create file \"" + fileName + "\": " + e.Message());
    }

    // Carried over through a complete copy beside the target, which then takes its name in one rename.
    const std::string second = folder + "/" + NewGUID(true) + SafeSaveExt2;
    try {
        CopyBeside(temporaries.First, second, fileName, temporaries.Second);
    } catch (const EStreamError& e) {
        throw EFCreateError("Unable to create file \"" + fileName + "\": " + e.Message());
    }
    errno = 0;
    if (!WideRenameFile(temporaries.Second, fileName)) RaiseCannotReplace(fileName, errno ? errno : EIO);
    temporaries.Second.clear();
    FlushFolder(folder);
    return true;
}

namespace {

// An empty target holds nothing a failure, a kill or a crash could lose: the copy is made by the kernel into
// a new file beside it, given its mode, owner and group, and put in its place in one step, with nothing to
// flush (a copy session's claimed names are such files). False, touching nothing, when the target (as info
// describes it) is not an empty regular file or its owner cannot be kept.
bool ReplaceEmptyWithCopy(const std::string& source, const std::string& target, const struct stat& info) {
    if (!S_ISREG(info.st_mode) || info.st_size != 0) return false;
    auto input = MakeOwned<TTntFileStream>(source, fmOpenRead | fmShareDenyWrite);
    TTemporaryFiles temporaries;
    {
        auto output = CreateTemporaryBeside(target, temporaries.First);
        errno = 0;
        if (!local_file::CopyFileContent(input->Handle(), output->Handle()) || output->Size() != input->Size())
            RaiseCannotReplace(target, errno ? errno : EIO);
        if (!KeepOwnershipOf(output->Handle(), info)) return false;
    }
    // Exchanged with the empty file rather than renamed over it: ext4 writes a file renamed over another
    // out to the disk at once, and a card of copies would wait on the disk for each. The empty file then
    // has the temporary name and goes with it. A file system without exchanges gets the rename.
    if (::renameat2(AT_FDCWD, temporaries.First.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0)
        return true;
    errno = 0;
    if (!WideRenameFile(temporaries.First, target)) RaiseCannotReplace(target, errno ? errno : EIO);
    temporaries.First.clear();
    return true;
}

} // namespace

bool ReplaceWithCopy(const std::string& source, const std::string& target) {
    // A link's file is the one replaced. A name that is no link names its file as it stands (through linked
    // folders too), so only a link is resolved: that takes a look-up per folder of the path.
    const std::string local = local_file::LocalFileName(target);
    std::string real;
    struct stat info;
    if (::lstat(local.c_str(), &info) == 0 && !S_ISLNK(info.st_mode)) {
        real = local;
    } else {
        std::error_code error;
        const fs::path resolved = fs::canonical(local, error);
        if (!error && ::stat(resolved.c_str(), &info) == 0) real = resolved.string();
    }
    if (!real.empty() && (info.st_mode & S_IWUSR) == 0) return false;
    if (!real.empty() && ReplaceEmptyWithCopy(source, real, info)) return true;
    return SafeReplaceFile(
        target,
        [&](TStream* out) {
            auto in = MakeOwned<TTntFileStream>(source, fmOpenRead | fmShareDenyWrite);
            out->CopyFrom(in.get(), 0);
        },
        false);
}

bool FlushToDisk(const std::string& fileName) {
    const std::string local = local_file::LocalFileName(fileName);
    const auto flushed = [](const std::string& name, int flags) {
        const int handle = ::open(name.c_str(), flags | O_CLOEXEC);
        if (handle < 0) return false;
        const bool done = ::fsync(handle) == 0 || errno == EINVAL; // EINVAL: a file system without syncing
        ::close(handle);
        return done;
    };
    return flushed(local, O_RDONLY) && flushed(FolderOf(local), O_RDONLY | O_DIRECTORY);
}

void SaveOwnerOnly(const std::string& fileName, const std::function<void()>& save) {
    const std::string local = local_file::LocalFileName(fileName);
    const int made = ::open(local.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    struct stat info;
    if (made >= 0) {
        ::close(made);
    } else if (::stat(local.c_str(), &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & 077)) {
        ::chmod(local.c_str(), info.st_mode & 07700);
    }
    // What save did not replace is no file of the caller's.
    auto removeUnwritten = [&] {
        if (made >= 0 && ::lstat(local.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size == 0)
            ::unlink(local.c_str());
    };
    try {
        save();
    } catch (...) {
        removeUnwritten();
        throw;
    }
    removeUnwritten();
}

} // namespace zf
