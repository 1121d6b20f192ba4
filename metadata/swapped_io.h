#pragma once
// Reading numbers of either byte order into 32-bit values, and byte blocks with a count apart from their
// buffer's size; the writers and the typed readers are the helper library's. Short reads leave the missing
// high bytes zero.

#include <cstdint>

#include "helpers/byte_order_streams.h"

namespace zf {

class TStream;

void ReadByteSwapped(TStream* stream, uint32_t& value, bool swap);
void ReadWordSwapped(TStream* stream, uint32_t& value, bool swap);
void ReadLongSwapped(TStream* stream, uint32_t& value, bool swap);
// Reads count bytes into buffer (at most size), reversed when swap; returns the count read.
int64_t ReadSwappedBuf(TStream* stream, void* buffer, int64_t size, int64_t count, bool swap);
// Writes count bytes of buffer, reversed first when swap.
void WriteSwappedBuf(TStream* stream, const void* buffer, int64_t size, int64_t count, bool swap);

// Reverses each element of elementSize bytes of a block in place.
void SwapElements(uint8_t* data, int64_t size, int elementSize);

} // namespace zf
