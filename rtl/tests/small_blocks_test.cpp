#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <deque>
#include <iterator>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "rtl/small_blocks.h"

namespace zf {
namespace {

struct TBlock {
    char* Memory;
    std::size_t Size;
};

// Blocks of every size class and beyond the edges of the classes: aligned, apart from each other, each
// keeping what was written into it while the others are written, and handed out again once freed.
TEST(SmallBlocks, BlocksAreAlignedDisjointAndReused) {
    TSmallBlocks blocks;
    const std::size_t sizes[] = {1, 8, 15, 16, 17, 31, 32, 33, 100, 568, 1000, 1023, 1024, 1232, 2048};
    std::vector<TBlock> made;
    for (int round = 0; round < 300; ++round)
        for (std::size_t size : sizes) {
            auto* memory = static_cast<char*>(blocks.Allocate(size));
            ASSERT_EQ(reinterpret_cast<uintptr_t>(memory) % TSmallBlocks::kGranule, 0u);
            std::memset(memory, static_cast<int>(made.size() % 251), size);
            made.push_back({memory, size});
        }
    std::vector<TBlock> sorted = made;
    std::sort(sorted.begin(), sorted.end(), [](const TBlock& a, const TBlock& b) { return a.Memory < b.Memory; });
    for (size_t i = 1; i < sorted.size(); ++i)
        ASSERT_GE(sorted[i].Memory, sorted[i - 1].Memory + sorted[i - 1].Size) << "blocks overlap";
    for (size_t i = 0; i < made.size(); ++i)
        for (std::size_t b = 0; b < made[i].Size; ++b)
            ASSERT_EQ(static_cast<unsigned char>(made[i].Memory[b]), i % 251) << "block " << i << " overwritten";

    // Freed blocks come back for their own size class, not for another.
    std::set<char*> freed;
    for (size_t i = 0; i < made.size(); i += 2) {
        if (made[i].Size != 568) continue;
        blocks.Free(made[i].Memory, made[i].Size);
        freed.insert(made[i].Memory);
    }
    ASSERT_FALSE(freed.empty());
    EXPECT_EQ(freed.count(static_cast<char*>(blocks.Allocate(1023))), 0u);
    for (size_t n = 0; n < freed.size(); ++n) EXPECT_EQ(freed.count(static_cast<char*>(blocks.Allocate(561))), 1u);
    EXPECT_EQ(freed.count(static_cast<char*>(blocks.Allocate(568))), 0u);
}

// A class used far past its first slabs: the growing slabs (up to the huge-page size) still hand out
// aligned blocks that never overlap and keep what was written into them.
TEST(SmallBlocks, GrowingSlabsKeepBlocksApart) {
    TSmallBlocks blocks;
    std::vector<char*> made;
    for (int i = 0; i < 6000; ++i) {
        auto* memory = static_cast<char*>(blocks.Allocate(1024));
        ASSERT_EQ(reinterpret_cast<uintptr_t>(memory) % TSmallBlocks::kGranule, 0u);
        std::memset(memory, i % 251, 1024);
        made.push_back(memory);
    }
    std::vector<char*> sorted = made;
    std::sort(sorted.begin(), sorted.end());
    for (size_t i = 1; i < sorted.size(); ++i) ASSERT_GE(sorted[i], sorted[i - 1] + 1024) << "blocks overlap";
    for (size_t i = 0; i < made.size(); ++i)
        ASSERT_TRUE(std::all_of(made[i], made[i] + 1024, [&](char c) { return static_cast<unsigned char>(c) == i % 251; }))
            << "block " << i << " overwritten";
}

// Fresh blocks handed out through a thread's cache come in address order, each right behind the one before,
// so objects made one after another can be walked forwards (within the first slab of each class here); blocks
// of whole cache lines lie on lines.
TEST(SmallBlocks, FreshBlocksComeInAddressOrder) {
    TSmallBlocks blocks;
    TSmallBlocks::TCache cache(blocks);
    for (const auto& [size, count] : {std::pair<std::size_t, int>{160, 300}, {1232, 50}, {1280, 45}, {2048, 30}}) {
        char* previous = static_cast<char*>(cache.Allocate(size));
        for (int i = 1; i < count; ++i) {
            auto* memory = static_cast<char*>(cache.Allocate(size));
            ASSERT_EQ(memory, previous + size) << "block " << i << " of " << size << " bytes";
            if (size % TSmallBlocks::kLine == 0)
                ASSERT_EQ(reinterpret_cast<uintptr_t>(memory) % TSmallBlocks::kLine, 0u) << size << " bytes";
            previous = memory;
        }
    }
}

// Threads allocating and freeing at once never get the same block twice.
TEST(SmallBlocks, ThreadsNeverShareABlock) {
    TSmallBlocks blocks;
    constexpr int kThreads = 4;
    constexpr int kBlocks = 4000;
    std::vector<std::vector<void*>> kept(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kBlocks; ++i) {
                auto* memory = static_cast<int*>(blocks.Allocate(64));
                *memory = t;
                if (i % 3 == 0) {
                    blocks.Free(memory, 64);
                } else {
                    kept[static_cast<size_t>(t)].push_back(memory);
                }
            }
        });
    for (std::thread& thread : threads) thread.join();
    std::set<void*> all;
    for (int t = 0; t < kThreads; ++t)
        for (void* memory : kept[static_cast<size_t>(t)]) {
            EXPECT_EQ(*static_cast<int*>(memory), t);
            EXPECT_TRUE(all.insert(memory).second);
        }
}

// Blocks made through one thread's cache and freed through another's (work handed from a producer to a
// worker): no block is handed out twice while in use, and once the caches are gone every block is back with
// the shared classes, so as many blocks as were ever made come again without a single new one.
TEST(SmallBlocks, CachesTradeBlocksBetweenThreadsAndLoseNone) {
    TSmallBlocks blocks;
    constexpr int kBlocks = 20000;
    const std::size_t sizes[] = {16, 48, 1024};
    std::mutex lock;
    std::condition_variable wake;
    std::deque<std::pair<int*, std::size_t>> handed;
    bool done = false;
    std::map<void*, std::size_t> everMade;
    std::thread worker([&] {
        TSmallBlocks::TCache cache(blocks);
        std::unique_lock guard(lock);
        for (;;) {
            wake.wait(guard, [&] { return done || !handed.empty(); });
            if (handed.empty()) return;
            auto [memory, size] = handed.front();
            handed.pop_front();
            guard.unlock();
            EXPECT_EQ(memory[0], static_cast<int>(size)) << "a block in use was handed out again";
            memory[0] = -1;
            cache.Free(memory, size);
            guard.lock();
        }
    });
    {
        TSmallBlocks::TCache cache(blocks);
        for (int i = 0; i < kBlocks; ++i) {
            const std::size_t size = sizes[static_cast<size_t>(i) % std::size(sizes)];
            auto* memory = static_cast<int*>(cache.Allocate(size));
            ASSERT_EQ(reinterpret_cast<uintptr_t>(memory) % TSmallBlocks::kGranule, 0u);
            memory[0] = static_cast<int>(size);
            // The producer frees some of its own as well, so its stock both fills and empties.
            if (i % 7 == 0) {
                auto* own = static_cast<int*>(cache.Allocate(size));
                everMade[own] = size;
                cache.Free(own, size);
            }
            everMade[memory] = size;
            {
                std::lock_guard guard(lock);
                handed.emplace_back(memory, size);
            }
            wake.notify_one();
        }
        std::lock_guard guard(lock);
        done = true;
    }
    wake.notify_one();
    worker.join();

    // Every block ever made comes back (a few more than that are asked, for blocks carved into a stock and
    // never handed out).
    for (std::size_t size : sizes) {
        std::set<void*> made;
        for (const auto& [memory, madeSize] : everMade)
            if (madeSize == size) made.insert(memory);
        const std::size_t asked = made.size() + 64;
        for (std::size_t i = 0; i < asked; ++i) made.erase(blocks.Allocate(size));
        EXPECT_TRUE(made.empty()) << made.size() << " blocks of " << size << " bytes lost";
    }
}

// The process-wide functions take any size, small or not.
TEST(SmallBlocks, ProcessWideBlocksOfAnySize) {
    for (std::size_t size : {std::size_t(1), std::size_t(568), std::size_t(1024), std::size_t(2048), std::size_t(2049),
                              std::size_t(70000)}) {
        auto* memory = static_cast<char*>(AllocateSmallBlock(size));
        std::memset(memory, 0x5A, size);
        EXPECT_EQ(memory[size - 1], 0x5A);
        FreeSmallBlock(memory, size);
    }
}

} // namespace
} // namespace zf
