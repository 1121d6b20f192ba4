/*
 * Ties stream calls to one file handle: the constructor opens or creates the file and throws when
 * it gets no handle, and the destructor closes it. Reads and writes turn a negative result into 0,
 * so a caller notices a failure only by fewer bytes moved than asked. The local variant just
 * converts the name and leaves the rest to its base class.
 */
#include "framework/wide_file_stream.h"

#include <cerrno>
#include <cstring>

#include "framework/local_file_paths.h"
#include "framework/wide_file.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TTntFileStream)
ZF_IMPLEMENT_CLASS(TTntLocalFileStream)

namespace {

// The system's reason of the failure that left errno set, or nothing when no reason was given.
std::string Reason(int error) {
    if (error == 0) return {};
    char buffer[256];
    // This strerror_r returns the text and may leave buffer unused, so its result is taken, not
    // buffer.
    return std::string(": ") + strerror_r(error, buffer, sizeof buffer);
}

} // namespace

TTntFileStream::TTntFileStream(const std::string& fileName, uint16_t mode, uint32_t rights)
    : FFileName(fileName) {
    const bool create = (mode & fmCreate) != 0;
    // Cleared first, since an errno left by some earlier call would put an unrelated reason into
    // the message.
    errno = 0;
    FHandle = create ? zf::WideFileCreate(fileName, mode & 0x00FF, rights) : zf::WideFileOpen(fileName, mode);
    if (FHandle == feInvalidHandle) {
        const std::string reason = Reason(errno);
        if (create) throw EFCreateError("Unable to create file \"" + fileName + "\"" + reason);
        throw EFOpenError("Unable to open file \"" + fileName + "\"" + reason);
    }
}

TTntFileStream::~TTntFileStream() {
    if (FHandle != feInvalidHandle) zf::WideFileClose(FHandle);
}

int64_t TTntFileStream::Read(void* buffer, int64_t count) {
    if (count <= 0) return 0;
    int64_t n = zf::WideFileRead(FHandle, buffer, count);
    return n < 0 ? 0 : n;
}

int64_t TTntFileStream::Write(const void* buffer, int64_t count) {
    if (count <= 0) return 0;
    int64_t n = zf::WideFileWrite(FHandle, buffer, count);
    return n < 0 ? 0 : n;
}

int64_t TTntFileStream::Seek(int64_t offset, TSeekOrigin origin) {
    return zf::WideFileSeek(FHandle, offset, static_cast<int>(origin));
}

void TTntFileStream::SetSize(int64_t newSize) {
    if (!zf::WideFileTruncate(FHandle, newSize)) throw EInOutError("Error setting stream size");
    // The position goes to the new end even when the file grew, so a following write appends.
    SetPosition(newSize);
}

TTntLocalFileStream::TTntLocalFileStream(const std::string& fileName, uint16_t mode, uint32_t rights)
    : TFileStream(local_file::LocalFileName(fileName), mode, rights) {}

} // namespace zf
