#pragma once
// Handing device data on in pieces of a bounded size, whatever sizes the device library delivers.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace zf {

// A device's folders nest without bound; no card or phone holds folders this deep or this many files.
inline constexpr int MaxDeviceFolderDepth = 32;
inline constexpr size_t MaxDeviceObjects = 200000;

using TPieceSink = std::function<bool(const uint8_t* bytes, size_t count)>;

// Hands bytes to piece in pieces of at most maxPiece bytes; false as soon as piece answers false.
bool HandInPieces(const uint8_t* bytes, size_t count, size_t maxPiece, const TPieceSink& piece);

// Gathers what arrives into full pieces of maxPiece bytes; Finish hands on the rest.
class TPieceGatherer {
public:
    TPieceGatherer(size_t maxPiece, TPieceSink piece) : FMaxPiece(maxPiece), FPiece(std::move(piece)) {}
    bool Add(const uint8_t* bytes, size_t count);
    bool Finish();
    uint64_t Total() const { return FTotal; }

private:
    size_t FMaxPiece;
    TPieceSink FPiece;
    std::vector<uint8_t> FPending;
    uint64_t FTotal = 0;
};

} // namespace zf
