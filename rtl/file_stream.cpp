#include "rtl/file_stream.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zf {

ZF_IMPLEMENT_CLASS(TFileStream)

namespace {

std::string ErrorText(int error) {
    char buffer[256];
    // The GNU strerror_r returns its text, which need not be in the buffer.
    return strerror_r(error, buffer, sizeof buffer);
}

void CloseHandle(int fd) {
    // On Linux the descriptor is gone even when close() reports EINTR: never retry.
    ::close(fd);
}

int OpenFile(const std::string& fileName, int flags, uint32_t rights) {
    int fd;
    do {
        fd = ::open(fileName.c_str(), flags | O_CLOEXEC, static_cast<mode_t>(rights));
    } while (fd < 0 && errno == EINTR);
    return fd;
}

} // namespace

int LockFileForShareMode(int fd, uint16_t mode) {
    uint16_t share = mode & 0x00F0;
    int op = (share == fmShareDenyWrite || share == fmShareDenyNone) ? LOCK_SH : LOCK_EX;
    int rc;
    do {
        rc = ::flock(fd, op | LOCK_NB);
    } while (rc < 0 && errno == EINTR);
    if (rc < 0 && (errno == EWOULDBLOCK || errno == EDEADLK)) return errno;
    return 0;
}

TFileStream::TFileStream(const std::string& fileName, uint16_t mode, uint32_t rights) : FFileName(fileName) {
    bool create = (mode & fmCreate) != 0;
    int flags;
    if (create) {
        // Created without O_TRUNC: a file that someone else has locked must not be emptied first.
        flags = O_RDWR | O_CREAT;
        if (mode & fmCreateNew) flags |= O_EXCL | O_NOFOLLOW;
    } else {
        switch (mode & 0x0003) {
        case fmOpenWrite:
            flags = O_WRONLY;
            break;
        case fmOpenReadWrite:
            flags = O_RDWR;
            break;
        default:
            flags = O_RDONLY;
            break;
        }
    }
    int error = 0;
    int fd = OpenFile(fileName, flags, rights);
    if (fd < 0) {
        error = errno;
    } else {
        struct stat info;
        if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) error = EISDIR;
        if (!error) error = LockFileForShareMode(fd, mode);
        // A file made new is empty already, and ext4 writes a file truncated to nothing out to the disk as
        // it is closed: a run of new files would wait on the disk for each.
        const bool madeNew = (mode & fmCreateNew) != 0;
        if (!error && create && !madeNew && ::ftruncate(fd, 0) < 0) error = errno;
        if (error) CloseHandle(fd);
    }
    if (error) {
        if (create) throw EFCreateError("Unable to create file \"" + fileName + "\": " + ErrorText(error));
        throw EFOpenError("Unable to open file \"" + fileName + "\": " + ErrorText(error));
    }
    FHandle = fd;
}

TFileStream::TFileStream(int handle, const std::string& fileName, uint16_t mode) : FFileName(fileName) {
    if (const int error = LockFileForShareMode(handle, mode)) {
        CloseHandle(handle);
        throw EFOpenError("Unable to open file \"" + fileName + "\": " + ErrorText(error));
    }
    FHandle = handle;
}

TFileStream::~TFileStream() {
    if (FHandle >= 0) CloseHandle(FHandle);
}

} // namespace zf
