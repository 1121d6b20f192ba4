#pragma once
// Small objects made and freed by the million (element tree nodes, rows, 3D objects): blocks of up to 2 KiB in 16-byte
// size classes, carved from slabs (64 KiB, doubling up to 2 MiB, those advised to huge pages) and kept on a
// free list per class once freed. The heap takes far longer to find room for millions of equal objects
// among the holes that freed ones leave. Slabs go back to the system only with the process. A class opts in with an operator new and delete that call
// AllocateSmallBlock and FreeSmallBlock.
//
// Each thread keeps a small stock of blocks per class (TCache) and trades whole batches with the shared
// classes: work made on one thread and freed on another takes the shared lock once a batch, not twice a block.
//
// Under AddressSanitizer the process-wide functions use the heap, so that it still sees every use after
// free and every leak.

#include <cstddef>
#include <memory>
#include <mutex>

namespace zf {

class TSmallBlocks {
    struct TFreeBlock;

public:
    static constexpr std::size_t kLargest = 2048;
    static constexpr std::size_t kGranule = 16;
    // Slabs start a cache line: blocks whose size is a multiple of it lie on lines.
    static constexpr std::size_t kLine = 64;

    TSmallBlocks();
    ~TSmallBlocks();
    TSmallBlocks(const TSmallBlocks&) = delete;
    TSmallBlocks& operator=(const TSmallBlocks&) = delete;

    // size from 1 to kLargest; the block is aligned to kGranule.
    void* Allocate(std::size_t size);
    // memory from Allocate with the same size.
    void Free(void* memory, std::size_t size);

    // One thread's stock: blocks it freed, handed out again to it first. Blocks pass between caches and the
    // shared classes freely (any cache or Free may take back a block from any other). Freeing the cache
    // hands its blocks back. Not shared between threads.
    class TCache {
    public:
        explicit TCache(TSmallBlocks& blocks);
        ~TCache();
        TCache(const TCache&) = delete;
        TCache& operator=(const TCache&) = delete;
        void* Allocate(std::size_t size);
        void Free(void* memory, std::size_t size);

    private:
        struct TStock {
            // A chain of Count blocks handed out first; a full batch behind it, traded whole.
            TFreeBlock* Current = nullptr;
            std::size_t Count = 0;
            TFreeBlock* Full = nullptr;
        };
        TSmallBlocks& FBlocks;
        std::unique_ptr<TStock[]> FStocks;
    };

private:
    struct TClass;
    // A chain of up to a batch of blocks of the class at index, and its length.
    TFreeBlock* TakeBatch(std::size_t index, std::size_t& count);
    // A chain of exactly a batch, kept whole for the next TakeBatch.
    void PutBatch(std::size_t index, TFreeBlock* first);
    // A chain of any length, as single free blocks.
    void PutChain(std::size_t index, TFreeBlock* first);
    std::unique_ptr<TClass[]> FClasses;
};

void* AllocateSmallBlock(std::size_t size);
void FreeSmallBlock(void* memory, std::size_t size);

// For containers made by the million (the values of a row): arrays up to kLargest bytes come from the
// small blocks, larger ones from the heap.
template <class T>
struct TSmallBlockAllocator {
    using value_type = T;
    TSmallBlockAllocator() noexcept = default;
    template <class U>
    TSmallBlockAllocator(const TSmallBlockAllocator<U>&) noexcept {}
    T* allocate(std::size_t count) { return static_cast<T*>(AllocateSmallBlock(count * sizeof(T))); }
    void deallocate(T* memory, std::size_t count) noexcept { FreeSmallBlock(memory, count * sizeof(T)); }
    template <class U>
    bool operator==(const TSmallBlockAllocator<U>&) const noexcept { return true; }
};

} // namespace zf
