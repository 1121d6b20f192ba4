#pragma once
// The pixel blocks of bitmaps and decoded pictures. The first write to a fresh large block costs a page fault
// for every page, which on a 24-megapixel picture takes longer than decoding it and swings with how the
// system hands out memory; so the last large block freed is kept and handed to the next large picture of
// about its size, cleared first. At most one block is kept.

#include <cstddef>
#include <memory>

#include "vector/core/types.h"

namespace zf {

// The pixel count from which a block is large: smaller ones go back to the heap, which reuses them itself.
inline constexpr size_t LargePixelBlock = size_t(4) << 20;
// The largest block kept for reuse (256 MB).
inline constexpr size_t LargestSparePixelBlock = size_t(64) << 20;

// A block of Count pixels for a caller that writes them: a small one is left as the heap gives it; a large
// one is either fresh or the kept block cleared to transparent black, never another picture's pixels. Freed
// by delete[] as any block, or by vxFreePixelBlock to be kept.
std::unique_ptr<TvxColor[]> vxNewPixelBlock(size_t Count);
// As vxNewPixelBlock, but the kept block is handed out as it is: only for a caller that overwrites every pixel
// before anything reads them and frees the block unread when it cannot.
std::unique_ptr<TvxColor[]> vxNewPixelBlockForOverwrite(size_t Count);
// Frees a block of at least Count pixels; the last large one is kept for the next vxNewPixelBlock.
void vxFreePixelBlock(std::unique_ptr<TvxColor[]> Block, size_t Count);
// Frees the kept block (memory is short, or nothing large follows).
void vxDropSparePixelBlock();
// The pixels of the kept block, 0 without one.
size_t vxSparePixelBlockCapacity();

} // namespace zf
