#pragma once
// The lengths in a thread service's queue file (the queue names, each queue, an element's data and handler
// class): 32 bits in the machine's byte order, as the files have always held them.

#include <cstdint>

#include "rtl/streams.h"

namespace zf {

inline void WriteQueueLength(TStream* stream, int32_t value) {
    stream->WriteBuffer(&value, 4);
}

inline int32_t ReadQueueLength(TStream* stream) {
    int32_t value = 0;
    stream->ReadBuffer(&value, 4);
    return value;
}

} // namespace zf
