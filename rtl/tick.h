#pragma once
// Pausing, the monotonic millisecond clock and the processor count.

#include <cstdint>

namespace zf {

// Blocks the calling thread for at least ms milliseconds; Sleep(0) gives up the rest of the time slice.
void Sleep(uint32_t ms);

// Milliseconds of a monotonic clock (unaffected by changes of the wall clock); only differences matter.
uint64_t GetTickCount64();
// The low 32 bits of GetTickCount64, wrapping about every 49.7 days.
uint32_t GetTickCount();

// The number of processors online, at least 1.
uint32_t CPUCount();

} // namespace zf
