#pragma once
// Streams over a block of memory: TCustomMemoryStream (reads a block it does not manage), TMemoryStream
// (owns a growing block) and TBytesStream (keeps its bytes in a TBytes).
//
// A memory stream may be positioned anywhere: before the start (reads and writes then move nothing, so
// ReadBuffer/WriteBuffer raise) or past the end (a later write fills the gap with zero bytes and grows it).

#include <cstdint>
#include <string>
#include <vector>

#include "rtl/streams.h"

namespace zf {

using TBytes = std::vector<uint8_t>;

class TCustomMemoryStream : public TStream {
    ZF_CLASS(TCustomMemoryStream, TStream)
public:
    int64_t Read(void* buffer, int64_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    int64_t Position() override { return FPosition; }
    int64_t Size() override { return FSize; }

    void* Memory() const { return FMemory; }
    // Writes the whole content, whatever the position.
    void SaveToStream(TStream* stream);
    void SaveToFile(const std::string& fileName);

protected:
    TCustomMemoryStream() = default;
    void SetPointer(void* memory, int64_t size);

    void* FMemory = nullptr;
    int64_t FSize = 0;
    int64_t FPosition = 0;
};

class TMemoryStream : public TCustomMemoryStream {
    ZF_CLASS(TMemoryStream, TCustomMemoryStream)
public:
    TMemoryStream() = default;
    ~TMemoryStream() override;

    int64_t Write(const void* buffer, int64_t count) override;
    // Grows with zero bytes or cuts; a position past the new end moves to the end.
    void SetSize(int64_t newSize) override;
    // Empties the stream and releases its memory.
    void Clear();
    // Replace the content with the whole of a stream (read from its start) or file. The position stays
    // (clipped to the new size), as in the runtime.
    void LoadFromStream(TStream* stream);
    void LoadFromFile(const std::string& fileName);

    int64_t Capacity() const { return FCapacity; }
    void SetCapacity(int64_t newCapacity);

protected:
    // Gives the block for a new capacity, which it may round up: growth is by at least a quarter, in
    // 4 KiB steps, so a run of small writes does not reallocate each time.
    virtual void* Realloc(int64_t& newCapacity);
    int64_t FCapacity = 0;

private:
    // Grows the content to newSize; the new bytes before written (at most newSize) read as zeros, those from
    // written on are the caller's to fill.
    void GrowTo(int64_t newSize, int64_t written = INT64_MAX);
};

class TBytesStream : public TMemoryStream {
    ZF_CLASS(TBytesStream, TMemoryStream)
public:
    TBytesStream() = default;
    explicit TBytesStream(TBytes bytes);
    ~TBytesStream() override;

    // The storage itself: as in the runtime it may be longer than Size().
    const TBytes& Bytes() const { return FBytes; }

protected:
    void* Realloc(int64_t& newCapacity) override;
    TBytes FBytes;
};

} // namespace zf
