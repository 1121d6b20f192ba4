#pragma once
// Numbers of 1, 2, 4 and 8 bytes and single floats read from and written to a stream in either byte order,
// and whole streams with their bytes, their elements' bytes or their blocks reversed. The machine is
// little-endian: swap true means the stream holds big-endian values.

#include <cstdint>

namespace zf {

class TStream;

// Reads up to size bytes into buffer and, with swap, reverses the bytes actually read; answers their count.
int ReadSwapped(TStream* stream, void* buffer, int size, bool swap);
int ReadSwappedBuf(TStream* stream, void* buffer, int size, bool swap);
// With swap, reverses buffer itself in place first; then writes size bytes and answers the count written.
int WriteSwapped(TStream* stream, void* buffer, int size, bool swap);
int WriteSwappedBuf(TStream* stream, void* buffer, int size, bool swap);

// A value the stream holds too few bytes for keeps only the bytes read (the rest are zero).
void ReadByteSwapped(TStream* stream, uint8_t& value, bool swap);
void ReadWordSwapped(TStream* stream, uint16_t& value, bool swap);
void ReadLongSwapped(TStream* stream, int32_t& value, bool swap);
void ReadLongWordSwapped(TStream* stream, uint32_t& value, bool swap);
void ReadInt64Swapped(TStream* stream, int64_t& value, bool swap);
void ReadSingleSwapped(TStream* stream, float& value, bool swap);
int WriteByteSwapped(TStream* stream, uint8_t value, bool swap);
int WriteWordSwapped(TStream* stream, uint16_t value, bool swap);
int WriteLongSwapped(TStream* stream, uint32_t value, bool swap);
void WriteSingleSwapped(TStream* stream, bool swap, float value);

// With swap: elementSize 0 or less reverses the whole stream, above 0 reverses the bytes of each element
// (a last, shorter element over its own length). Answers the stream's size.
int64_t SwapStreamBytes(TStream* stream, bool swap, int elementSize);
// Reverses the order of the stream's blocks of blockSize bytes, keeping the bytes inside each block in
// order; a shorter last block moves to the front. blockSize 0 or less changes nothing. Answers the size.
int64_t ReverseStreamBlocks(TStream* stream, int blockSize);

} // namespace zf
