#pragma once
// TStream, the root of the byte streams, and THandleStream over a POSIX file descriptor.
// Positions and sizes are 64-bit throughout.

#include <cstdint>
#include <string>

#include "rtl/object.h"

namespace zf {

enum TSeekOrigin { soBeginning, soCurrent, soEnd };
ZF_ENUM_NAMES(TSeekOrigin, "soBeginning", "soCurrent", "soEnd")

class TStream : public TObject {
    ZF_CLASS(TStream, TObject)
public:
    // Transfer up to count bytes and return how many were moved; a short count is not an error here.
    // The base class raises EStreamError ("Reading from TX is not supported" / "Writing to ...").
    virtual int64_t Read(void* buffer, int64_t count);
    virtual int64_t Write(const void* buffer, int64_t count);
    // Returns the new position. Streams differ on a position before the start: a memory stream accepts
    // it (later reads and writes then fail), a handle stream returns -1 and stays where it was.
    // The base class raises EStreamError ("TX.Seek not implemented").
    virtual int64_t Seek(int64_t offset, TSeekOrigin origin);

    virtual int64_t Position();
    void SetPosition(int64_t pos) { Seek(pos, soBeginning); }
    // Found by seeking to the end and back; -1 for a stream that cannot seek.
    virtual int64_t Size();
    // Does nothing in the base class (streams such as pipes have no settable size).
    virtual void SetSize(int64_t newSize);

    // Transfer exactly count bytes or raise EReadError ("Stream read error") / EWriteError ("Stream write
    // error").
    void ReadBuffer(void* buffer, int64_t count);
    void WriteBuffer(const void* buffer, int64_t count);
    // Copies count bytes from source's current position; count 0 copies all of source from its start.
    // Returns the number of bytes copied.
    virtual int64_t CopyFrom(TStream* source, int64_t count);

    // Fixed-size values in the machine's (little-endian) byte order.
    uint8_t ReadByte();
    uint16_t ReadWord();
    uint32_t ReadDWord();
    uint64_t ReadQWord();
    void WriteByte(uint8_t b);
    void WriteWord(uint16_t w);
    void WriteDWord(uint32_t d);
    void WriteQWord(uint64_t q);
    // A 32-bit length followed by the bytes.
    std::string ReadAnsiString();
    void WriteAnsiString(const std::string& s);
};

// Reads and writes a file descriptor that it does not own (TFileStream closes its own).
class THandleStream : public TStream {
    ZF_CLASS(THandleStream, TStream)
public:
    explicit THandleStream(int handle) : FHandle(handle) {}

    int Handle() const { return FHandle; }

    // A failing read or write counts as 0 bytes moved.
    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void* buffer, int64_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    int64_t Size() override;
    // Truncates or extends the file and moves the position to newSize; raises EInOutError
    // ("Error setting stream size") when the file cannot be resized.
    void SetSize(int64_t newSize) override;

protected:
    THandleStream() = default;
    int FHandle = -1;
};

} // namespace zf
