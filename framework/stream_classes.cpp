/*
 * Copies one stream into another block by block through a single reused buffer, so that memory use
 * stays bounded however large the source is.
 */
#include "framework/stream_classes.h"

#include <algorithm>
#include <memory>

namespace zf {

ZF_IMPLEMENT_CLASS(TModelStream)
ZF_IMPLEMENT_CLASS(TAudioStream)
ZF_IMPLEMENT_CLASS(TDataMemoryStream)

int64_t TDataMemoryStream::CopyFrom(TStream* source, int64_t count) {
    if (count == 0) {
        source->SetPosition(0);
        count = source->Size();
    }
    if (count <= 0) return 0;
    int64_t bufferSize = std::min(count, MaxBufferSize);
    // Not zeroed: every byte is read into before it is written.
    auto buffer = std::make_unique_for_overwrite<uint8_t[]>(static_cast<size_t>(bufferSize));
    for (int64_t remaining = count; remaining > 0;) {
        // A copy of 25 MiB runs as blocks of 10, 10 and 5 MiB.
        int64_t n = std::min(remaining, bufferSize);
        source->ReadBuffer(buffer.get(), n);
        WriteBuffer(buffer.get(), n);
        remaining -= n;
    }
    return count;
}

} // namespace zf
