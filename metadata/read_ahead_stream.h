#pragma once
// TReadAheadStream: a read-only view of another stream through a window of its bytes held in memory. The
// metadata readers ask for a few bytes and the position at a time; through the window those asks cost no
// call to the system each, while large blocks are read from the source directly.

#include <cstdint>
#include <memory>

#include "rtl/streams.h"

namespace zf {

class TReadAheadStream : public TStream {
    ZF_CLASS(TReadAheadStream, TStream)
public:
    // The source is read from its current size; it must outlive the view and not change meanwhile. The
    // first fill reads at most FirstFill bytes (most readers find what they look for in a file's first
    // kilobytes), and each further fill twice the one before, up to the window.
    static constexpr int64_t FirstFill = 16384;
    explicit TReadAheadStream(TStream* source, int64_t window = 65536);
    int64_t Read(void* buffer, int64_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    int64_t Position() override { return FPosition; }
    int64_t Size() override { return FSize; }

private:
    TStream* FSource;
    int64_t FWindowSize;
    int64_t FFill;
    int64_t FSize;
    int64_t FPosition = 0;
    int64_t FWindowStart = 0;
    int64_t FHeld = 0;
    std::unique_ptr<uint8_t[]> FWindow;
};

} // namespace zf
