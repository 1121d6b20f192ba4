/*
 * Checks how freed pixel blocks are kept for reuse. Freeing a large enough block may keep it as
 * the single spare, and the next request takes that spare, cleared to zero, if it fits, or else
 * gives it back and allocates anew. Bitmaps get and return their pixels the same way, so one
 * bitmap's memory can turn up in the next. The spare outlives a test, which is why it is dropped
 * before and after each one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "vector/core/bitmap.h"
#include "vector/core/pixel_block.h"

namespace zf {
namespace {

// Every test starts and ends without a kept block, so they do not see each other's.
class PixelBlock : public ::testing::Test {
protected:
    void SetUp() override { vxDropSparePixelBlock(); }
    void TearDown() override { vxDropSparePixelBlock(); }
};

bool AllAre(const TvxColor* Block, size_t Count, TvxColor Value) {
    return std::all_of(Block, Block + Count, [&](TvxColor c) { return c == Value; });
}

TEST_F(PixelBlock, ALargeBlockFreedServesTheNextOfAboutItsSizeClearedAndNoOther) {
    const size_t kept = LargePixelBlock * 2;
    struct Case {
        size_t Count;
        bool Reused;
    };
    // All these counts stay above LargePixelBlock, since even three quarters of kept is one and a
    // half times that limit. Thus only the fit decides about reuse.
    const Case cases[] = {
        {kept, true},
        {kept - kept / 4, true},      // a quarter of it unused
        {kept - kept / 4 - 1, false}, // more than a quarter would lie idle
        {kept + 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Count);
        std::unique_ptr<TvxColor[]> block = vxNewPixelBlock(kept);
        TvxColor* first = block.get();
        // The pixels must not be zero here, or the check for a cleared block could not tell old
        // contents from cleared ones.
        std::fill_n(block.get(), kept, 0xFF112233u);
        vxFreePixelBlock(std::move(block), kept);
        EXPECT_EQ(vxSparePixelBlockCapacity(), kept);
        std::unique_ptr<TvxColor[]> next = vxNewPixelBlock(c.Count);
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next.get() == first, c.Reused);
        if (c.Reused) EXPECT_TRUE(AllAre(next.get(), c.Count, 0)) << "the last picture's pixels show through";
        // A block that did not fit was given back, not kept beside the new one.
        EXPECT_EQ(vxSparePixelBlockCapacity(), 0u);
        // Writing every pixel lets the address checker confirm that a reused block is accessible
        // again over its whole requested length.
        std::fill_n(next.get(), c.Count, 0xFFFFFFFFu);
        vxFreePixelBlock(std::move(next), c.Count);
        vxDropSparePixelBlock();
    }
}

TEST_F(PixelBlock, SmallAndHugeBlocksAreNotKeptAndOnlyTheLastLargeOneIs) {
    vxFreePixelBlock(vxNewPixelBlock(LargePixelBlock - 1), LargePixelBlock - 1);
    EXPECT_EQ(vxSparePixelBlockCapacity(), 0u);
    // A request for no pixels gives a null pointer, not an empty array.
    EXPECT_EQ(vxNewPixelBlock(0), nullptr);
    std::unique_ptr<TvxColor[]> a = vxNewPixelBlock(LargePixelBlock);
    std::unique_ptr<TvxColor[]> b = vxNewPixelBlock(LargePixelBlock * 3);
    vxFreePixelBlock(std::move(a), LargePixelBlock);
    // The older one is freed (the address checker sees a double or a missed free).
    vxFreePixelBlock(std::move(b), LargePixelBlock * 3);
    EXPECT_EQ(vxSparePixelBlockCapacity(), LargePixelBlock * 3);
    // The request itself already gives back the kept block, which is too small for it, and freeing
    // the huge one keeps nothing. The capacity therefore falls from three times LargePixelBlock to
    // 0.
    vxFreePixelBlock(vxNewPixelBlock(LargestSparePixelBlock + 1), LargestSparePixelBlock + 1);
    EXPECT_EQ(vxSparePixelBlockCapacity(), 0u) << "the huge block was kept, or the kept one stayed beside it";
}

TEST_F(PixelBlock, ABitmapFreedHandsItsPixelsToTheNextBitmapTransparent) {
    const int side = 2048; // 4 Mi pixels: large
    TvxColor* pixels = nullptr;
    {
        // The inner scope matters: the first bitmap has to be destroyed, and so return its block,
        // before the second one asks for memory. The saved address is only compared afterwards.
        TvxBitmap picture(side, side);
        picture.Clear(0xFF8040C0u);
        pixels = picture.Bits();
    }
    TvxBitmap next(0, 0);
    // The second bitmap starts empty so that this call does the allocating. Even though the caller
    // is expected to overwrite the pixels, a reused block arrives transparent.
    next.SetSizeForOverwrite(side, side);
    EXPECT_EQ(next.Bits(), pixels);
    EXPECT_TRUE(AllAre(next.Bits(), size_t(side) * side, 0));
}

// Each thread fills its block with its own number, yields, and reads it back; if two threads held
// the same block, one would find the other's number. The requested sizes differ by at most 3 x
// 1024 pixels.
TEST_F(PixelBlock, ThreadsNeverShareABlock) {
    std::vector<std::thread> threads;
    // Sized before the threads start, and each thread touches only its own element, so no lock is
    // needed. The counts are read only after the joins.
    std::vector<int> faults(4, 0);
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t, &faults] {
            for (int round = 0; round < 12; ++round) {
                const size_t count = LargePixelBlock + size_t(t) * 1024;
                std::unique_ptr<TvxColor[]> block = vxNewPixelBlock(count);
                std::fill_n(block.get(), count, TvxColor(t + 1));
                std::this_thread::yield();
                if (!AllAre(block.get(), count, TvxColor(t + 1))) ++faults[size_t(t)];
                vxFreePixelBlock(std::move(block), count);
            }
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(faults, std::vector<int>(4, 0));
}

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
TEST_F(PixelBlock, AKeptBlockReadsAsFreedMemory) {
    std::unique_ptr<TvxColor[]> block = vxNewPixelBlock(LargePixelBlock);
    TvxColor* stale = block.get();
    stale[0] = 1;
    vxFreePixelBlock(std::move(block), LargePixelBlock);
    // The read runs in a child process, so the checker's report ends the child and not the test
    // run. The volatile variable keeps the otherwise unused read from being optimized away.
    EXPECT_DEATH(
        {
            volatile TvxColor c = stale[7];
            (void)c;
        },
        "use-after-poison");
}
#endif
#endif

} // namespace
} // namespace zf
