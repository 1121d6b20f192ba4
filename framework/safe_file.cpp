#include "framework/safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "helpers/guids.h"
#include "rtl/file_stream.h"

namespace zf {

namespace fs = std::filesystem;

std::string WindowsTempDir() {
    std::error_code error;
    fs::path dir = fs::temp_directory_path(error);
    std::string text = error || dir.empty() ? std::string("/tmp") : dir.string();
    if (text.back() != '/') text += '/';
    return text;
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
    fs::path parent = fs::path(fileName).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

void FlushFile(TFileStream* file) {
    if (::fsync(file->Handle()) < 0 && errno != EINVAL) // EINVAL: a file system without syncing
        throw EWriteError("Unable to write file \"" + file->FileName() + "\": " + ErrorText(errno));
}

// A replaced file keeps its permission bits: a file readable by its owner only stays so.
void KeepMode(TFileStream* file, const std::string& fileName) {
    struct stat info;
    if (::stat(fileName.c_str(), &info) == 0 && S_ISREG(info.st_mode))
        ::fchmod(file->Handle(), info.st_mode & 07777);
}

// Makes a rename durable; a folder that cannot be opened or synced leaves it to the system.
void FlushFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Removes a temporary file when it is there; never raises, as it runs during clean-up.
void RemoveTemporary(const std::string& name) {
    if (!name.empty()) ::unlink(name.c_str());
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
void CopyBeside(const std::string& source, const std::string& dest, const std::string& fileName) {
    auto input = MakeOwned<TFileStream>(source, fmOpenRead | fmShareDenyWrite);
    auto output = MakeOwned<TFileStream>(dest, fmCreate | fmShareExclusive);
    output->CopyFrom(input.get(), 0);
    KeepMode(output.get(), fileName);
    FlushFile(output.get());
}

} // namespace

bool SafeReplaceFile(const std::string& fileName, const TSafeSaveWriter& write, bool checkSize) {
    TTemporaryFiles temporaries;
    temporaries.First = WindowsTempDir() + NewGUID(true) + SafeSaveExt;

    {
        auto file = MakeOwned<TFileStream>(temporaries.First, fmCreate | fmShareDenyWrite);
        write(file.get());
        if (checkSize && file->Size() <= SafeSaveMinSize) return false;
        KeepMode(file.get(), fileName);
        FlushFile(file.get());
    }

    const std::string folder = FolderOf(fileName);
    if (::rename(temporaries.First.c_str(), fileName.c_str()) == 0) {
        temporaries.First.clear();
        FlushFolder(folder);
        return true;
    }
    if (errno != EXDEV) RaiseCannotReplace(fileName, errno);

    // Another file system: a rename there would be a copy that readers could see half done.
    temporaries.Second = folder + "/" + NewGUID(true) + SafeSaveExt2;
    try {
        CopyBeside(temporaries.First, temporaries.Second, fileName);
    } catch (const EStreamError& e) {
        throw EFCreateError("Unable to create file \"" + fileName + "\": " + e.Message());
    }
    if (::rename(temporaries.Second.c_str(), fileName.c_str()) != 0) RaiseCannotReplace(fileName, errno);
    temporaries.Second.clear();
    FlushFolder(folder);
    return true;
}

} // namespace zf
