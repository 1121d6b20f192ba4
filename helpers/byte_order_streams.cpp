/*
 * Moves single values and raw buffers between memory and a stream, reversing their bytes when the
 * swap flag is set, and rearranges whole streams. The typed readers and writers pass through two
 * small templates into ReadSwapped and WriteSwapped, which do the stream access and the reversal.
 * The whole-stream routines load everything into memory, reorder it there and write the same
 * number of bytes back from position 0.
 */
#include "helpers/byte_order_streams.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include "helpers/bit_routines.h"
#include "rtl/streams.h"

namespace zf {

static_assert(std::endian::native == std::endian::little, "the swapped routines assume a little-endian machine");

namespace {

template <class T>
void ReadValue(TStream* stream, T& value, bool swap) {
    // The zero fill gives the bytes a short read leaves out a defined value. If only 12 34 (hex)
    // arrives for a 4-byte value, swap gives 0x1234 and no swap gives 0x3412.
    uint8_t bytes[sizeof(T)] = {};
    ReadSwapped(stream, bytes, sizeof(T), swap);
    std::memcpy(&value, bytes, sizeof(T));
}

template <class T>
int WriteValue(TStream* stream, T value, bool swap) {
    // value is this function's own copy, so the in-place reversal in WriteSwapped does not reach
    // the caller's variable.
    return WriteSwapped(stream, &value, sizeof(T), swap);
}

// The whole stream, read from its start.
std::vector<uint8_t> StreamBytes(TStream* stream, int64_t size) {
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    stream->SetPosition(0);
    if (size > 0) stream->ReadBuffer(bytes.data(), size);
    return bytes;
}

void WriteBack(TStream* stream, const std::vector<uint8_t>& bytes) {
    stream->SetPosition(0);
    if (!bytes.empty()) stream->WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
}

} // namespace

int ReadSwapped(TStream* stream, void* buffer, int size, bool swap) {
    if (size <= 0) return 0;
    // A negative result from Read counts as 0 bytes, so neither ReverseBytes nor the caller sees a
    // negative count.
    const int got = static_cast<int>(std::max<int64_t>(stream->Read(buffer, size), 0));
    if (swap) ReverseBytes(buffer, got);
    return got;
}

int ReadSwappedBuf(TStream* stream, void* buffer, int size, bool swap) { return ReadSwapped(stream, buffer, size, swap); }

int WriteSwapped(TStream* stream, void* buffer, int size, bool swap) {
    if (size <= 0) return 0;
    // The buffer stays reversed after the call; a caller that needs the original order again must
    // keep a copy.
    if (swap) ReverseBytes(buffer, size);
    return static_cast<int>(stream->Write(buffer, size));
}

int WriteSwappedBuf(TStream* stream, void* buffer, int size, bool swap) { return WriteSwapped(stream, buffer, size, swap); }

void ReadByteSwapped(TStream* stream, uint8_t& value, bool swap) { ReadValue(stream, value, swap); }
void ReadWordSwapped(TStream* stream, uint16_t& value, bool swap) { ReadValue(stream, value, swap); }
void ReadLongSwapped(TStream* stream, int32_t& value, bool swap) { ReadValue(stream, value, swap); }
void ReadLongWordSwapped(TStream* stream, uint32_t& value, bool swap) { ReadValue(stream, value, swap); }
void ReadInt64Swapped(TStream* stream, int64_t& value, bool swap) { ReadValue(stream, value, swap); }

void ReadSingleSwapped(TStream* stream, float& value, bool swap) {
    int32_t bits = 0;
    ReadLongSwapped(stream, bits, swap);
    // Copies the bit pattern instead of converting the number, and only after the bytes are in
    // machine order, so a swapped pattern is never handled as a float.
    value = std::bit_cast<float>(bits);
}

int WriteByteSwapped(TStream* stream, uint8_t value, bool swap) { return WriteValue(stream, value, swap); }
int WriteWordSwapped(TStream* stream, uint16_t value, bool swap) { return WriteValue(stream, value, swap); }
int WriteLongSwapped(TStream* stream, uint32_t value, bool swap) { return WriteValue(stream, value, swap); }

void WriteSingleSwapped(TStream* stream, bool swap, float value) {
    WriteLongSwapped(stream, std::bit_cast<uint32_t>(value), swap);
}

int64_t SwapStreamBytes(TStream* stream, bool swap, int elementSize) {
    const int64_t size = stream->Size();
    if (!swap || size <= 0) return size;
    std::vector<uint8_t> bytes = StreamBytes(stream, size);
    if (elementSize <= 0 || elementSize >= size) {
        std::reverse(bytes.begin(), bytes.end());
    } else {
        for (int64_t at = 0; at < size; at += elementSize) {
            // Cuts the last element at the end of the data: 10 bytes with elementSize 4 are
            // reversed as 0..3, 4..7 and 8..9.
            const int64_t end = std::min<int64_t>(at + elementSize, size);
            std::reverse(bytes.begin() + at, bytes.begin() + end);
        }
    }
    WriteBack(stream, bytes);
    return size;
}

int64_t ReverseStreamBlocks(TStream* stream, int blockSize) {
    const int64_t size = stream->Size();
    if (blockSize <= 0 || size <= blockSize) return size;
    const std::vector<uint8_t> bytes = StreamBytes(stream, size);
    std::vector<uint8_t> reversed(bytes.size());
    // The block at offset o with n bytes lands where it ends as far from the end as it started from the start.
    for (int64_t at = 0; at < size; at += blockSize) {
        const int64_t n = std::min<int64_t>(blockSize, size - at);
        // With 10 bytes in blocks of 4, the block at 0 goes to 6, the one at 4 to 2, and the
        // 2-byte rest at 8 to 0. A second buffer is needed because a short last block shifts the
        // others to offsets that overlap their sources.
        std::memcpy(reversed.data() + (size - at - n), bytes.data() + at, static_cast<size_t>(n));
    }
    WriteBack(stream, reversed);
    return size;
}

} // namespace zf
