/*
 * Passes data to a callback in bounded pieces, from one block or from many deliveries; a false
 * answer ends it.
 */
#include "platform/desktop/device_pieces.h"

#include <algorithm>

namespace zf {

bool HandInPieces(const uint8_t* bytes, size_t count, size_t maxPiece, const TPieceSink& piece) {
    if (maxPiece == 0) return false;
    for (size_t done = 0; done < count;) {
        const size_t n = std::min(maxPiece, count - done);
        if (!piece(bytes + done, n)) return false;
        done += n;
    }
    return true;
}

bool TPieceGatherer::Add(const uint8_t* bytes, size_t count) {
    FTotal += count;
    while (count > 0) {
        // Takes only what still fits: with FMaxPiece 10 and 8 pending, 5 new bytes give one full
        // piece and leave 3.
        const size_t n = std::min(FMaxPiece - FPending.size(), count);
        FPending.insert(FPending.end(), bytes, bytes + n);
        bytes += n;
        count -= n;
        if (FPending.size() == FMaxPiece) {
            if (!FPiece(FPending.data(), FPending.size())) return false;
            FPending.clear();
        }
    }
    return true;
}

// Needed after the last Add, or a final short piece would stay in FPending.
bool TPieceGatherer::Finish() {
    if (FPending.empty()) return true;
    const bool ok = FPiece(FPending.data(), FPending.size());
    FPending.clear();
    return ok;
}

} // namespace zf
