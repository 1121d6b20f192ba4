/*
 * Serves small reads from a block of the source held in memory and passes large ones straight
 * through. The view keeps its own position and sets the source's before each read from it, so Seek
 * touches only the view.
 */
#include "metadata/read_ahead_stream.h"

#include <algorithm>
#include <cstring>

#include "rtl/exceptions.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TReadAheadStream)

TReadAheadStream::TReadAheadStream(TStream* source, int64_t window)
    : FSource(source), FWindowSize(std::max<int64_t>(window, 1)), FFill(std::min(FWindowSize, FirstFill)),
      FSize(source->Size()) {}

int64_t TReadAheadStream::Read(void* buffer, int64_t count) {
    if (count <= 0 || FPosition < 0 || FPosition >= FSize) return 0;
    count = std::min(count, FSize - FPosition);
    // A read as large as the window would gain nothing from it; the held bytes stay valid for
    // later small reads.
    if (count >= FWindowSize) {
        FSource->SetPosition(FPosition);
        const int64_t got = std::max<int64_t>(FSource->Read(buffer, count), 0);
        FPosition += got;
        return got;
    }
    if (FPosition < FWindowStart || FPosition + count > FWindowStart + FHeld) {
        // The block is made once and never cleared: the read fills what is used of it.
        if (!FWindow)
            FWindow = std::make_unique_for_overwrite<uint8_t[]>(static_cast<size_t>(std::min(FWindowSize, FSize)));
        FWindowStart = FPosition;
        FSource->SetPosition(FWindowStart);
        // A block wider than the fill is still read in one piece.
        const int64_t fill = std::max(FFill, count);
        // With the default window the fills are 16384, 32768 and then 65536 bytes.
        FFill = std::min(FWindowSize, FFill * 2);
        FHeld = std::max<int64_t>(FSource->Read(FWindow.get(), std::min(fill, FSize - FPosition)), 0);
    }
    // The source may have given less than asked, so only bytes really held are copied.
    const int64_t n = std::min(count, FWindowStart + FHeld - FPosition);
    if (n <= 0) return 0;
    std::memcpy(buffer, FWindow.get() + (FPosition - FWindowStart), static_cast<size_t>(n));
    FPosition += n;
    return n;
}

int64_t TReadAheadStream::Seek(int64_t offset, TSeekOrigin origin) {
    const int64_t base = origin == soBeginning ? 0 : origin == soCurrent ? FPosition : FSize;
    int64_t position;
    // Positions below zero or past the end are accepted here, and Read returns 0 there; only an
    // overflowing sum throws.
    if (__builtin_add_overflow(base, offset, &position))
        throw EStreamError("Invalid stream operation " + ClassName() + ".Seek");
    FPosition = position;
    return FPosition;
}

} // namespace zf
