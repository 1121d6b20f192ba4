#pragma once
// Reading and writing numbers of either byte order through a stream: swap true reverses the bytes (a
// big-endian value on this little-endian machine). Short reads leave the missing high bytes zero.

#include <cstdint>

namespace zf {

class TStream;

void ReadByteSwapped(TStream* stream, uint32_t& value, bool swap);
void ReadWordSwapped(TStream* stream, uint32_t& value, bool swap);
void ReadLongSwapped(TStream* stream, uint32_t& value, bool swap);
void WriteByteSwapped(TStream* stream, uint32_t value, bool swap);
void WriteWordSwapped(TStream* stream, uint32_t value, bool swap);
void WriteLongSwapped(TStream* stream, uint32_t value, bool swap);
// Reads count bytes into buffer (at most size), reversed when swap; returns the count read.
int64_t ReadSwappedBuf(TStream* stream, void* buffer, int64_t size, int64_t count, bool swap);
// Writes count bytes of buffer, reversed first when swap.
void WriteSwappedBuf(TStream* stream, const void* buffer, int64_t size, int64_t count, bool swap);

// Reverses each element of elementSize bytes of a block in place.
void SwapElements(uint8_t* data, int64_t size, int elementSize);

} // namespace zf
