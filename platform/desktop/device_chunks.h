#pragma once
// Handing device data on in chunks of a bounded size, whatever sizes the device library delivers.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace zf {

// A device's folders nest without bound; no card or phone holds folders this deep or this many files.
inline constexpr int MaxDeviceFolderDepth = 32;
inline constexpr size_t MaxDeviceObjects = 200000;

using TChunkSink = std::function<bool(const uint8_t* bytes, size_t count)>;

// Hands bytes to chunk in chunks of at most maxChunk bytes; false as soon as chunk answers false.
bool HandInChunks(const uint8_t* bytes, size_t count, size_t maxChunk, const TChunkSink& chunk);

// Gathers what arrives into full chunks of maxChunk bytes; Finish hands on the rest.
class TChunkGatherer {
public:
    TChunkGatherer(size_t maxChunk, TChunkSink chunk) : FMaxChunk(maxChunk), FChunk(std::move(chunk)) {}
    bool Add(const uint8_t* bytes, size_t count);
    bool Finish();
    uint64_t Total() const { return FTotal; }

private:
    size_t FMaxChunk;
    TChunkSink FChunk;
    std::vector<uint8_t> FPending;
    uint64_t FTotal = 0;
};

} // namespace zf
