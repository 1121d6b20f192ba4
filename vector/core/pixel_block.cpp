#include "vector/core/pixel_block.h"

#include <cstring>
#include <mutex>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#define ZF_POISON_SPARE 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZF_POISON_SPARE 1
#endif
#endif
#ifdef ZF_POISON_SPARE
#include <sanitizer/asan_interface.h>
#endif

namespace zf {

namespace {

struct TSpareBlock {
    std::mutex Lock;
    TvxColor* Block = nullptr;
    size_t Capacity = 0;
};

// Never destroyed: bitmaps freed by other static objects' destructors still hand their blocks here.
TSpareBlock& SpareBlock() {
    static TSpareBlock* spare = new TSpareBlock;
    return *spare;
}

// A kept block reads as freed memory to the address checker until it is handed out again.
void PoisonKept(TvxColor* Block, size_t Capacity) {
#ifdef ZF_POISON_SPARE
    ASAN_POISON_MEMORY_REGION(Block, Capacity * sizeof(TvxColor));
#else
    (void)Block;
    (void)Capacity;
#endif
}

void UnpoisonKept(TvxColor* Block, size_t Capacity) {
#ifdef ZF_POISON_SPARE
    ASAN_UNPOISON_MEMORY_REGION(Block, Capacity * sizeof(TvxColor));
#else
    (void)Block;
    (void)Capacity;
#endif
}

void FreeKept(TvxColor* Block, size_t Capacity) {
    if (!Block) return;
    UnpoisonKept(Block, Capacity);
    delete[] Block;
}

// A kept block serves a request it holds without wasting more than a quarter of itself.
bool SpareFits(size_t Capacity, size_t Count) {
    return Count <= Capacity && Capacity - Count <= Capacity / 4;
}

// Takes the kept block out, if any.
std::pair<TvxColor*, size_t> TakeSpare() {
    TSpareBlock& spare = SpareBlock();
    std::lock_guard<std::mutex> hold(spare.Lock);
    return {std::exchange(spare.Block, nullptr), std::exchange(spare.Capacity, 0)};
}

} // namespace

void vxFreePixelBlock(std::unique_ptr<TvxColor[]> Block, size_t Count) {
    if (!Block || Count < LargePixelBlock || Count > LargestSparePixelBlock) return;
    TvxColor* kept = Block.release();
    PoisonKept(kept, Count);
    std::pair<TvxColor*, size_t> older;
    {
        TSpareBlock& spare = SpareBlock();
        std::lock_guard<std::mutex> hold(spare.Lock);
        older = {std::exchange(spare.Block, kept), std::exchange(spare.Capacity, Count)};
    }
    FreeKept(older.first, older.second);
}

namespace {

std::unique_ptr<TvxColor[]> NewBlock(size_t Count, bool Clear) {
    if (Count == 0) return nullptr;
    if (Count >= LargePixelBlock) {
        const auto [kept, capacity] = TakeSpare();
        if (kept && SpareFits(capacity, Count)) {
            UnpoisonKept(kept, capacity);
            if (Clear) std::memset(kept, 0, Count * sizeof(TvxColor));
            return std::unique_ptr<TvxColor[]>(kept);
        }
        // A block of another size is given back before the new one is made: two would be held at once.
        FreeKept(kept, capacity);
    }
    return std::unique_ptr<TvxColor[]>(new TvxColor[Count]);
}

} // namespace

std::unique_ptr<TvxColor[]> vxNewPixelBlock(size_t Count) { return NewBlock(Count, true); }

std::unique_ptr<TvxColor[]> vxNewPixelBlockForOverwrite(size_t Count) { return NewBlock(Count, false); }

void vxDropSparePixelBlock() {
    const auto [kept, capacity] = TakeSpare();
    FreeKept(kept, capacity);
}

size_t vxSparePixelBlockCapacity() {
    TSpareBlock& spare = SpareBlock();
    std::lock_guard<std::mutex> hold(spare.Lock);
    return spare.Capacity;
}

} // namespace zf
