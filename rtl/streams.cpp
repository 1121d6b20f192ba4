/*
 * Moves bytes between memory and a stream. The base class builds its helpers on three virtual
 * calls, Read, Write and Seek, and the handle class supplies these from POSIX descriptor calls.
 * Read and Write may move fewer bytes than asked, so ReadBuffer and WriteBuffer repeat them until
 * the count is met, or raise an error. The number and string routines go through those two and so
 * share their all-or-error result. Transfers carry on from the stream's current position, which
 * for a handle stream is kept by the system with the descriptor.
 */
#include "rtl/streams.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace zf {

ZF_IMPLEMENT_CLASS(TStream)
ZF_IMPLEMENT_CLASS(THandleStream)

// --- TStream ----------------------------------------------------------------------------------------

int64_t TStream::Read(void*, int64_t) {
    throw EStreamError("Reading from " + ClassName() + " is not supported");
}

int64_t TStream::Write(const void*, int64_t) {
    throw EStreamError("Writing to " + ClassName() + " is not supported");
}

int64_t TStream::Seek(int64_t, TSeekOrigin) {
    throw EStreamError(ClassName() + ".Seek not implemented");
}

int64_t TStream::Position() {
    return Seek(0, soCurrent);
}

int64_t TStream::Size() {
    int64_t pos = Seek(0, soCurrent);
    int64_t size = Seek(0, soEnd);
    Seek(pos, soBeginning);
    return size;
}

void TStream::SetSize(int64_t) {}

void TStream::ReadBuffer(void* buffer, int64_t count) {
    auto* p = static_cast<uint8_t*>(buffer);
    int64_t done = 0;
    // A short count just means another call: asked for 10 bytes and given 4, the next Read asks
    // for 6 at p + 4. A result of 0 or less ends the loop, which would otherwise spin at the end
    // of the data.
    while (done < count) {
        int64_t n = Read(p + done, count - done);
        if (n <= 0) break;
        done += n;
    }
    if (done < count) throw EReadError("Stream read error");
}

void TStream::WriteBuffer(const void* buffer, int64_t count) {
    const auto* p = static_cast<const uint8_t*>(buffer);
    int64_t done = 0;
    while (done < count) {
        int64_t n = Write(p + done, count - done);
        if (n <= 0) break;
        done += n;
    }
    if (done < count) throw EWriteError("Stream write error");
}

int64_t TStream::CopyFrom(TStream* source, int64_t count) {
    constexpr int64_t maxChunk = 0x20000;
    // The buffer is no larger than the copy needs: 500 bytes take a 500-byte buffer, while 300000
    // bytes go as 131072, 131072 and 37856.
    int64_t chunk = count > 0 ? std::min(count, maxChunk) : maxChunk;
    auto buffer = std::make_unique_for_overwrite<uint8_t[]>(static_cast<size_t>(chunk));
    int64_t copied = 0;
    if (count == 0) {
        source->SetPosition(0);
        for (;;) {
            int64_t n = source->Read(buffer.get(), chunk);
            if (n <= 0) break;
            WriteBuffer(buffer.get(), n);
            copied += n;
            if (n < chunk) break;
        }
        return copied;
    }
    while (count > 0) {
        int64_t n = std::min(count, chunk);
        // Raises EReadError when source ends before count bytes; the chunks written by earlier
        // rounds stay in this stream.
        source->ReadBuffer(buffer.get(), n);
        WriteBuffer(buffer.get(), n);
        count -= n;
        copied += n;
    }
    return copied;
}

namespace {

template <class T> T ReadValue(TStream& stream) {
    // Left unset because ReadBuffer either fills all its bytes or raises. T must be a plain value
    // type, as its bytes are overwritten directly.
    T value;
    stream.ReadBuffer(&value, sizeof value);
    return value;
}

} // namespace

uint8_t TStream::ReadByte() {
    return ReadValue<uint8_t>(*this);
}
uint16_t TStream::ReadWord() {
    return ReadValue<uint16_t>(*this);
}
uint32_t TStream::ReadDWord() {
    return ReadValue<uint32_t>(*this);
}
uint64_t TStream::ReadQWord() {
    return ReadValue<uint64_t>(*this);
}

void TStream::WriteByte(uint8_t b) {
    WriteBuffer(&b, 1);
}
void TStream::WriteWord(uint16_t w) {
    WriteBuffer(&w, 2);
}
void TStream::WriteDWord(uint32_t d) {
    WriteBuffer(&d, 4);
}
void TStream::WriteQWord(uint64_t q) {
    WriteBuffer(&q, 8);
}

std::string TStream::ReadAnsiString() {
    int32_t length;
    ReadBuffer(&length, sizeof length);
    std::string s;
    // A zero or negative length gives "" and reads nothing further.
    if (length > 0) {
        s.resize(static_cast<size_t>(length));
        ReadBuffer(s.data(), length);
    }
    return s;
}

void TStream::WriteAnsiString(const std::string& s) {
    // Checked before anything is written, so an oversized text leaves no length prefix behind in
    // the stream.
    if (s.size() > static_cast<size_t>(INT32_MAX)) throw ERangeError("Range check error");
    auto length = static_cast<int32_t>(s.size());
    WriteBuffer(&length, sizeof length);
    WriteBuffer(s.data(), length);
}

// --- THandleStream ----------------------------------------------------------------------------------

namespace {

// read() and write() move at most this much at once on Linux anyway.
constexpr int64_t maxTransfer = 0x7ffff000;

} // namespace

int64_t THandleStream::Read(void* buffer, int64_t count) {
    if (count <= 0) return 0;
    ssize_t n;
    // A signal can interrupt the call before any byte has moved; without the retry that would look
    // like the end of the data.
    do {
        n = ::read(FHandle, buffer, static_cast<size_t>(std::min(count, maxTransfer)));
    } while (n < 0 && errno == EINTR);
    return n < 0 ? 0 : n;
}

int64_t THandleStream::Write(const void* buffer, int64_t count) {
    if (count <= 0) return 0;
    ssize_t n;
    do {
        n = ::write(FHandle, buffer, static_cast<size_t>(std::min(count, maxTransfer)));
    } while (n < 0 && errno == EINTR);
    return n < 0 ? 0 : n;
}

int64_t THandleStream::Seek(int64_t offset, TSeekOrigin origin) {
    int whence = origin == soBeginning ? SEEK_SET : origin == soCurrent ? SEEK_CUR : SEEK_END;
    return ::lseek(FHandle, offset, whence);
}

int64_t THandleStream::Size() {
    // A plain file tells its size in one call, where seeking to its end and back takes three. Files of
    // the system's own folders (/proc) show no size but may still be sought: those are asked as before.
    struct stat info;
    // An empty regular file also fails the size test and gets its 0 from the seeks.
    if (::fstat(FHandle, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0)
        return static_cast<int64_t>(info.st_size);
    return TStream::Size();
}

void THandleStream::SetSize(int64_t newSize) {
    int rc;
    do {
        rc = ::ftruncate(FHandle, newSize);
    } while (rc < 0 && errno == EINTR);
    if (rc < 0) throw EInOutError("Error setting stream size");
    // ftruncate leaves the file offset where it was, so the move to the new end is a separate
    // step.
    SetPosition(newSize);
}

} // namespace zf
