#include "rtl/memory_stream.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <malloc.h>

#include "rtl/file_stream.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TCustomMemoryStream)
ZF_IMPLEMENT_CLASS(TMemoryStream)
ZF_IMPLEMENT_CLASS(TBytesStream)

namespace {

constexpr int64_t growStep = 4096;

[[noreturn]] void OutOfMemory() {
    throw EStreamError("Out of memory while expanding memory stream");
}

// The runtime's growth rule: at least a quarter more than now, rounded up to whole steps.
int64_t RoundedCapacity(int64_t requested, int64_t current) {
    if (requested <= 0) return 0;
    int64_t atLeast = current + current / 4;
    if (requested > current && requested < atLeast) requested = atLeast;
    if (requested > INT64_MAX - growStep) OutOfMemory();
    return (requested + growStep - 1) / growStep * growStep;
}

} // namespace

// --- TCustomMemoryStream ----------------------------------------------------------------------------

void TCustomMemoryStream::SetPointer(void* memory, int64_t size) {
    FMemory = memory;
    FSize = size;
}

int64_t TCustomMemoryStream::Read(void* buffer, int64_t count) {
    if (count <= 0 || FPosition < 0 || FPosition >= FSize) return 0;
    int64_t n = std::min(count, FSize - FPosition);
    std::memcpy(buffer, static_cast<uint8_t*>(FMemory) + FPosition, static_cast<size_t>(n));
    FPosition += n;
    return n;
}

int64_t TCustomMemoryStream::Seek(int64_t offset, TSeekOrigin origin) {
    int64_t base = origin == soBeginning ? 0 : origin == soCurrent ? FPosition : FSize;
    int64_t pos;
    if (__builtin_add_overflow(base, offset, &pos))
        throw EStreamError("Invalid stream operation " + ClassName() + ".Seek");
    FPosition = pos;
    return FPosition;
}

void TCustomMemoryStream::SaveToStream(TStream* stream) {
    if (FSize > 0) stream->WriteBuffer(FMemory, FSize);
}

void TCustomMemoryStream::SaveToFile(const std::string& fileName) {
    TFileStream file(fileName, fmCreate);
    SaveToStream(&file);
}

// --- TMemoryStream ----------------------------------------------------------------------------------

TMemoryStream::~TMemoryStream() {
    std::free(FMemory);
}

namespace {

// The bytes behind a block of TMemoryStream. Writes that grow a stream grow its block by half from the real
// size, not to the capacity: many small streams (blobs of rows, binary values of trees) would each hold a
// 4 KiB step. Capacity keeps the runtime's numbers; a capacity that is set is all usable.
int64_t BlockSize(const void* memory) {
    return memory ? static_cast<int64_t>(malloc_usable_size(const_cast<void*>(memory))) : 0;
}

} // namespace

void* TMemoryStream::Realloc(int64_t& newCapacity) {
    newCapacity = RoundedCapacity(newCapacity, FCapacity);
    if (newCapacity == FCapacity && BlockSize(FMemory) >= newCapacity) return FMemory;
    if (newCapacity == 0) {
        std::free(FMemory);
        return nullptr;
    }
    if (static_cast<uint64_t>(newCapacity) > SIZE_MAX) OutOfMemory();
    void* memory = std::realloc(FMemory, static_cast<size_t>(newCapacity));
    if (!memory) OutOfMemory();
    return memory;
}

void TMemoryStream::SetCapacity(int64_t newCapacity) {
    FMemory = Realloc(newCapacity);
    FCapacity = newCapacity;
    FSize = std::min(FSize, FCapacity);
}

void TMemoryStream::GrowTo(int64_t newSize, int64_t written) {
    if (Is<TBytesStream>(this)) {
        // Its bytes are a vector of the whole capacity.
        if (newSize > FCapacity) SetCapacity(newSize);
    } else if (newSize > FCapacity || newSize > BlockSize(FMemory)) {
        const int64_t capacity = newSize > FCapacity ? RoundedCapacity(newSize, FCapacity) : FCapacity;
        const int64_t block = BlockSize(FMemory);
        const int64_t size = std::min(capacity, std::max(newSize, block + block / 2));
        if (static_cast<uint64_t>(size) > SIZE_MAX) OutOfMemory();
        void* memory = std::realloc(FMemory, static_cast<size_t>(size));
        if (!memory) OutOfMemory();
        FMemory = memory;
        FCapacity = capacity;
    }
    // Bytes between the old end and the new data read as zeros, not as what an earlier, longer content left.
    const int64_t zeroEnd = std::clamp(written, FSize, newSize);
    std::memset(static_cast<uint8_t*>(FMemory) + FSize, 0, static_cast<size_t>(zeroEnd - FSize));
    FSize = newSize;
}

void TMemoryStream::SetSize(int64_t newSize) {
    newSize = std::max<int64_t>(newSize, 0);
    if (newSize > FSize) {
        GrowTo(newSize);
    } else {
        FSize = newSize;
        // A cut that keeps the capacity keeps the block as it is.
        if (newSize == 0 || RoundedCapacity(newSize, FCapacity) != FCapacity) SetCapacity(newSize);
    }
    FPosition = std::min(FPosition, FSize);
}

int64_t TMemoryStream::Write(const void* buffer, int64_t count) {
    if (count <= 0 || FPosition < 0) return 0;
    int64_t newPos;
    if (__builtin_add_overflow(FPosition, count, &newPos)) OutOfMemory();
    if (newPos > FSize) GrowTo(newPos, FPosition);
    std::memcpy(static_cast<uint8_t*>(FMemory) + FPosition, buffer, static_cast<size_t>(count));
    FPosition = newPos;
    return count;
}

void TMemoryStream::Clear() {
    FSize = 0;
    FPosition = 0;
    SetCapacity(0);
}

void TMemoryStream::LoadFromStream(TStream* stream) {
    stream->SetPosition(0);
    SetSize(stream->Size());
    if (FSize > 0) stream->ReadBuffer(FMemory, FSize);
}

void TMemoryStream::LoadFromFile(const std::string& fileName) {
    TFileStream file(fileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&file);
}

// --- TBytesStream -----------------------------------------------------------------------------------

TBytesStream::TBytesStream(TBytes bytes) : FBytes(std::move(bytes)) {
    SetPointer(FBytes.data(), static_cast<int64_t>(FBytes.size()));
    FCapacity = FSize;
}

TBytesStream::~TBytesStream() {
    // The block belongs to FBytes; the base destructor must not free it.
    FMemory = nullptr;
}

void* TBytesStream::Realloc(int64_t& newCapacity) {
    newCapacity = RoundedCapacity(newCapacity, FCapacity);
    if (newCapacity == FCapacity) return FBytes.data();
    if (static_cast<uint64_t>(newCapacity) > FBytes.max_size()) OutOfMemory();
    try {
        FBytes.resize(static_cast<size_t>(newCapacity));
    } catch (const std::bad_alloc&) {
        OutOfMemory();
    }
    return FBytes.data();
}

} // namespace zf
