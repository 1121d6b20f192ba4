/*
 * Reads and writes numbers and byte blocks, reversing their bytes on request. The three number
 * readers share ReadInto32 and differ only in width, while the block functions limit count to the
 * buffer's size.
 */
#include "metadata/swapped_io.h"

#include <algorithm>
#include <vector>

#include "rtl/streams.h"

namespace zf {

namespace {

void ReadInto32(TStream* stream, uint32_t& value, int size, bool swap) {
    // Cleared first, so a one-byte or two-byte read keeps nothing of the caller's old number.
    value = 0;
    ReadSwapped(stream, &value, size, swap);
}

} // namespace

void ReadByteSwapped(TStream* stream, uint32_t& value, bool swap) { ReadInto32(stream, value, 1, swap); }
void ReadWordSwapped(TStream* stream, uint32_t& value, bool swap) { ReadInto32(stream, value, 2, swap); }
void ReadLongSwapped(TStream* stream, uint32_t& value, bool swap) { ReadInto32(stream, value, 4, swap); }

int64_t ReadSwappedBuf(TStream* stream, void* buffer, int64_t size, int64_t count, bool swap) {
    count = std::min(count, size);
    const int64_t got = stream->Read(buffer, count);
    // Only the bytes received are reversed: 1 2 3 out of four asked become 3 2 1.
    if (swap && got > 0) std::reverse(static_cast<uint8_t*>(buffer), static_cast<uint8_t*>(buffer) + got);
    return got;
}

void WriteSwappedBuf(TStream* stream, const void* buffer, int64_t size, int64_t count, bool swap) {
    count = std::min(count, size);
    if (count <= 0) return;
    if (!swap) {
        stream->WriteBuffer(buffer, count);
        return;
    }
    // Reversed in a copy, because the caller's buffer is const.
    std::vector<uint8_t> bytes(static_cast<const uint8_t*>(buffer), static_cast<const uint8_t*>(buffer) + count);
    std::reverse(bytes.begin(), bytes.end());
    stream->WriteBuffer(bytes.data(), count);
}

void SwapElements(uint8_t* data, int64_t size, int elementSize) {
    if (elementSize <= 1) return;
    // A rest shorter than one element stays as it is: 7 bytes in pairs swap three pairs and leave
    // the last byte.
    for (int64_t i = 0; i + elementSize <= size; i += elementSize) std::reverse(data + i, data + i + elementSize);
}

} // namespace zf
