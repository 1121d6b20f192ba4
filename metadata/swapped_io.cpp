#include "metadata/swapped_io.h"

#include <algorithm>
#include <vector>

#include "rtl/streams.h"

namespace zf {

namespace {

void ReadSwapped(TStream* stream, uint32_t& value, int size, bool swap) {
    uint8_t bytes[4] = {0, 0, 0, 0};
    const int64_t got = stream->Read(bytes, size);
    if (swap) std::reverse(bytes, bytes + std::max<int64_t>(got, 0));
    value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | bytes[i];
}

void WriteSwapped(TStream* stream, uint32_t value, int size, bool swap) {
    uint8_t bytes[4];
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(value >> (8 * i));
    if (swap) std::reverse(bytes, bytes + size);
    stream->WriteBuffer(bytes, size);
}

} // namespace

void ReadByteSwapped(TStream* stream, uint32_t& value, bool swap) { ReadSwapped(stream, value, 1, swap); }
void ReadWordSwapped(TStream* stream, uint32_t& value, bool swap) { ReadSwapped(stream, value, 2, swap); }
void ReadLongSwapped(TStream* stream, uint32_t& value, bool swap) { ReadSwapped(stream, value, 4, swap); }
void WriteByteSwapped(TStream* stream, uint32_t value, bool swap) { WriteSwapped(stream, value, 1, swap); }
void WriteWordSwapped(TStream* stream, uint32_t value, bool swap) { WriteSwapped(stream, value, 2, swap); }
void WriteLongSwapped(TStream* stream, uint32_t value, bool swap) { WriteSwapped(stream, value, 4, swap); }

int64_t ReadSwappedBuf(TStream* stream, void* buffer, int64_t size, int64_t count, bool swap) {
    count = std::min(count, size);
    const int64_t got = stream->Read(buffer, count);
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
    std::vector<uint8_t> bytes(static_cast<const uint8_t*>(buffer), static_cast<const uint8_t*>(buffer) + count);
    std::reverse(bytes.begin(), bytes.end());
    stream->WriteBuffer(bytes.data(), count);
}

void SwapElements(uint8_t* data, int64_t size, int elementSize) {
    if (elementSize <= 1) return;
    for (int64_t i = 0; i + elementSize <= size; i += elementSize) std::reverse(data + i, data + i + elementSize);
}

} // namespace zf
