/*
 * Cuts one block, or gathers many deliveries, into bounded chunks for a callback whose false
 * answer stops the work.
 */
#include "platform/desktop/device_chunks.h"

#include <algorithm>

namespace zf {

bool HandInChunks(const uint8_t* bytes, size_t count, size_t maxChunk, const TChunkSink& chunk) {
    if (maxChunk == 0) return false;
    for (size_t done = 0; done < count;) {
        const size_t n = std::min(maxChunk, count - done);
        if (!chunk(bytes + done, n)) return false;
        done += n;
    }
    return true;
}

bool TChunkGatherer::Add(const uint8_t* bytes, size_t count) {
    FTotal += count;
    while (count > 0) {
        // With FMaxChunk 4 and 3 bytes pending, 6 new bytes complete one chunk, fill a second and
        // leave 1 pending.
        const size_t n = std::min(FMaxChunk - FPending.size(), count);
        FPending.insert(FPending.end(), bytes, bytes + n);
        bytes += n;
        count -= n;
        if (FPending.size() == FMaxChunk) {
            if (!FChunk(FPending.data(), FPending.size())) return false;
            FPending.clear();
        }
    }
    return true;
}

// The last chunk may be short; with nothing pending the callback is not called.
bool TChunkGatherer::Finish() {
    if (FPending.empty()) return true;
    const bool ok = FChunk(FPending.data(), FPending.size());
    FPending.clear();
    return ok;
}

} // namespace zf
