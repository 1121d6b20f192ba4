#include "rtl/small_blocks.h"

#include "rtl/address_checker.h"

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

namespace zf {

namespace {

// A class's first slab is small; each next one doubles, up to a size that the kernel can back with one
// huge page: first touches of fresh memory cost far more than the copies made into it, and a huge page is
// one fault where small pages are five hundred.
constexpr std::size_t kSlab = 64 * 1024;
constexpr std::size_t kLargestSlab = 2 * 1024 * 1024;
constexpr std::size_t kClassCount = TSmallBlocks::kLargest / TSmallBlocks::kGranule;

std::size_t ClassOf(std::size_t size) {
    return (size + TSmallBlocks::kGranule - 1) / TSmallBlocks::kGranule - 1;
}

// A batch: as many blocks as fill this many bytes, at least a few and at most 64.
constexpr std::size_t kBatchBytes = 8192;

std::size_t BatchOf(std::size_t index) {
    return std::clamp<std::size_t>(kBatchBytes / ((index + 1) * TSmallBlocks::kGranule), 4, 64);
}

// Held for a few instructions only, by the thread that makes a block and the one that frees it (queued
// work): taking it is one atomic exchange and leaving it a plain store, where a section that sleeps needs a
// second exchange to learn of sleepers. A waiter spins a moment, then gives its core away until it is free.
class TBlockLock {
public:
    void lock() {
        if (!FTaken.exchange(true, std::memory_order_acquire)) return;
        Wait();
    }
    void unlock() { FTaken.store(false, std::memory_order_release); }

private:
    void Wait() {
        for (int spins = 0;;) {
            while (FTaken.load(std::memory_order_relaxed)) {
                if (++spins < 128)
                    Pause();
                else
                    std::this_thread::yield();
            }
            if (!FTaken.exchange(true, std::memory_order_acquire)) return;
        }
    }
    static void Pause() {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
    }

    std::atomic<bool> FTaken{false};
};

} // namespace

struct TSmallBlocks::TFreeBlock {
    TFreeBlock* Next;
    // On the first block of a whole batch kept by its class: the next such batch.
    TFreeBlock* NextBatch;
};

struct TSmallBlocks::TClass {
    TBlockLock Lock;
    TFreeBlock* Free = nullptr;
    TFreeBlock* Batches = nullptr;
    char* Next = nullptr;
    char* End = nullptr;
    std::size_t NextSlab = kSlab;
    struct TSlab {
        void* Memory;
        std::size_t Size;
    };
    std::vector<TSlab> Slabs;
};

namespace {

void* NewSlab(std::size_t size) {
    if (size < kLargestSlab) return ::operator new(size, std::align_val_t(TSmallBlocks::kLine));
    void* memory = ::operator new(size, std::align_val_t(kLargestSlab));
    ::madvise(memory, size, MADV_HUGEPAGE);
    return memory;
}

void DeleteSlab(void* memory, std::size_t size) {
    ::operator delete(memory, std::align_val_t(size < kLargestSlab ? TSmallBlocks::kLine : kLargestSlab));
}

} // namespace

TSmallBlocks::TSmallBlocks() : FClasses(new TClass[kClassCount]) {}

TSmallBlocks::~TSmallBlocks() {
    for (std::size_t i = 0; i < kClassCount; ++i)
        for (const TClass::TSlab& slab : FClasses[i].Slabs)
            DeleteSlab(slab.Memory, slab.Size);
}

namespace {

// A fresh block from the class's slab, a new slab when it is used up; the class's lock is held.
template <class TClassOf>
void* Carve(TClassOf& c, std::size_t blockSize) {
    if (c.Next == nullptr || static_cast<std::size_t>(c.End - c.Next) < blockSize) {
        c.Slabs.push_back({nullptr, c.NextSlab}); // room first, so that a failure leaks no slab
        try {
            c.Slabs.back().Memory = NewSlab(c.NextSlab);
        } catch (...) {
            c.Slabs.pop_back();
            throw;
        }
        c.Next = static_cast<char*>(c.Slabs.back().Memory);
        c.End = c.Next + c.NextSlab;
        c.NextSlab = std::min(c.NextSlab * 2, kLargestSlab);
    }
    void* memory = c.Next;
    c.Next += blockSize;
    return memory;
}

} // namespace

void* TSmallBlocks::Allocate(std::size_t size) {
    const std::size_t index = ClassOf(size == 0 ? 1 : size);
    TClass& c = FClasses[index];
    std::lock_guard guard(c.Lock);
    if (c.Free) {
        void* memory = c.Free;
        c.Free = c.Free->Next;
        return memory;
    }
    if (c.Batches) {
        // A batch kept whole for the caches: the rest of it become single free blocks.
        TFreeBlock* first = c.Batches;
        c.Batches = first->NextBatch;
        c.Free = first->Next;
        return first;
    }
    return Carve(c, (index + 1) * kGranule);
}

TSmallBlocks::TFreeBlock* TSmallBlocks::TakeBatch(std::size_t index, std::size_t& count) {
    TClass& c = FClasses[index];
    std::lock_guard guard(c.Lock);
    if (c.Batches) {
        TFreeBlock* first = c.Batches;
        c.Batches = first->NextBatch;
        count = BatchOf(index);
        return first;
    }
    const std::size_t batch = BatchOf(index);
    TFreeBlock* first = nullptr;
    count = 0;
    while (count < batch && c.Free) {
        TFreeBlock* block = c.Free;
        c.Free = block->Next;
        block->Next = first;
        first = block;
        ++count;
    }
    // Fresh blocks go behind in address order: objects made one after another then lie in the order they
    // were made, and a walk over them in that order reads memory forwards.
    const std::size_t blockSize = (index + 1) * kGranule;
    TFreeBlock** tail = &first;
    while (*tail) tail = &(*tail)->Next;
    while (count < batch) {
        auto* block = static_cast<TFreeBlock*>(Carve(c, blockSize));
        block->Next = nullptr;
        *tail = block;
        tail = &block->Next;
        ++count;
    }
    return first;
}

void TSmallBlocks::PutBatch(std::size_t index, TFreeBlock* first) {
    TClass& c = FClasses[index];
    std::lock_guard guard(c.Lock);
    first->NextBatch = c.Batches;
    c.Batches = first;
}

void TSmallBlocks::PutChain(std::size_t index, TFreeBlock* first) {
    if (!first) return;
    TFreeBlock* last = first;
    while (last->Next) last = last->Next;
    TClass& c = FClasses[index];
    std::lock_guard guard(c.Lock);
    last->Next = c.Free;
    c.Free = first;
}

void TSmallBlocks::Free(void* memory, std::size_t size) {
    if (!memory) return;
    TClass& c = FClasses[ClassOf(size == 0 ? 1 : size)];
    std::lock_guard guard(c.Lock);
    auto* block = static_cast<TFreeBlock*>(memory);
    block->Next = c.Free;
    c.Free = block;
}

// --- a thread's stock ---------------------------------------------------------------------------

TSmallBlocks::TCache::TCache(TSmallBlocks& blocks) : FBlocks(blocks), FStocks(new TStock[kClassCount]) {}

TSmallBlocks::TCache::~TCache() {
    for (std::size_t i = 0; i < kClassCount; ++i) {
        FBlocks.PutChain(i, FStocks[i].Current);
        if (FStocks[i].Full) FBlocks.PutBatch(i, FStocks[i].Full);
    }
}

void* TSmallBlocks::TCache::Allocate(std::size_t size) {
    const std::size_t index = ClassOf(size == 0 ? 1 : size);
    TStock& s = FStocks[index];
    if (!s.Current) {
        if (s.Full) {
            s.Current = s.Full;
            s.Count = BatchOf(index);
            s.Full = nullptr;
        } else {
            s.Current = FBlocks.TakeBatch(index, s.Count);
        }
    }
    TFreeBlock* block = s.Current;
    s.Current = block->Next;
    --s.Count;
    // Blocks come back from the thread that freed them, so the next one is as a rule in another core's cache:
    // fetched now for writing, it is at hand by the next call instead of stalling it (and the chain with it).
    if (TFreeBlock* next = s.Current) {
        const std::size_t bytes = (index + 1) * kGranule;
        for (std::size_t at = 0; at < bytes; at += 64)
            __builtin_prefetch(reinterpret_cast<const char*>(next) + at, 1);
    }
    return block;
}

void TSmallBlocks::TCache::Free(void* memory, std::size_t size) {
    if (!memory) return;
    const std::size_t index = ClassOf(size == 0 ? 1 : size);
    TStock& s = FStocks[index];
    if (s.Count == BatchOf(index)) {
        // Two batches in hand: the older one goes back whole, for the thread that makes these blocks.
        if (s.Full) FBlocks.PutBatch(index, s.Full);
        s.Full = s.Current;
        s.Current = nullptr;
        s.Count = 0;
    }
    auto* block = static_cast<TFreeBlock*>(memory);
    block->Next = s.Current;
    s.Current = block;
    ++s.Count;
}

namespace {

#if defined(ZF_ADDRESS_CHECKED)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

// Never freed: blocks may be handed back while statics are torn down.
TSmallBlocks& ProcessBlocks() {
    static TSmallBlocks* blocks = new TSmallBlocks;
    return *blocks;
}

// The calling thread's stock; none once the thread's own objects are being torn down, when blocks go to
// the shared classes directly.
constinit thread_local TSmallBlocks::TCache* tCache = nullptr;
constinit thread_local bool tCacheEnded = false;

struct TThreadStock {
    TSmallBlocks::TCache Cache{ProcessBlocks()};
    ~TThreadStock() {
        tCache = nullptr;
        tCacheEnded = true;
    }
};

TSmallBlocks::TCache* ThreadCache() {
    if (tCache) return tCache;
    if (tCacheEnded) return nullptr;
    static thread_local TThreadStock stock;
    tCache = &stock.Cache;
    return tCache;
}

} // namespace

void* AllocateSmallBlock(std::size_t size) {
    if (!kPooled || size > TSmallBlocks::kLargest) return ::operator new(size);
    if (TSmallBlocks::TCache* cache = ThreadCache()) return cache->Allocate(size);
    return ProcessBlocks().Allocate(size);
}

void FreeSmallBlock(void* memory, std::size_t size) {
    if (!kPooled || size > TSmallBlocks::kLargest) {
        ::operator delete(memory);
        return;
    }
    if (TSmallBlocks::TCache* cache = ThreadCache()) return cache->Free(memory, size);
    ProcessBlocks().Free(memory, size);
}

} // namespace zf
