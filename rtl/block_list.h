#pragma once
// TBlockList: a sequence kept in blocks of at most 256 elements, with a Fenwick tree over the block sizes.
// Insert and erase anywhere move at most one block's elements and cost O(log n) amortised, an index is found
// in O(log n), and walking the list up or down by index stays O(1) through the last block reached. Lists of
// hundreds of thousands of items (string lists, collections) delete from their middle this way.
//
// A list used as a queue (pushed at the back, taken from the front) keeps its emptied front blocks for a
// while and drops them together: dropping one at a time renumbers every block after it. Taking a block's
// first element moves the block's head instead of the elements after it; the taken slots go when the block
// next changes otherwise.
//
// Place(element, block) is called whenever an element lands in a block (inserted, or moved by a split or a
// merge), so that an element that remembers its block can be found by Position in O(log n).

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "rtl/small_blocks.h"

namespace zf {

// A list's storage comes from the small blocks: trees and collections make and free hundreds of thousands
// of short lists, and the heap gives their memory back to the system at each clearing, to fault it in anew.
template <class T>
struct TListBlock {
    static void* operator new(std::size_t size) { return AllocateSmallBlock(size); }
    static void operator delete(void* memory, std::size_t size) { FreeSmallBlock(memory, size); }

    // The block's elements are FItems[FHead..]; the slots before the head were taken from the front.
    std::vector<T, TSmallBlockAllocator<T>> FItems;
    size_t FHead = 0;
    size_t FIndex = 0; // the block's place among the blocks

    size_t Count() const { return FItems.size() - FHead; }
    T& At(size_t i) { return FItems[FHead + i]; }
    const T& At(size_t i) const { return FItems[FHead + i]; }
    auto Begin() { return FItems.begin() + static_cast<std::ptrdiff_t>(FHead); }
    auto Begin() const { return FItems.begin() + static_cast<std::ptrdiff_t>(FHead); }
    // Drops the taken slots, before a change that moves elements within the block.
    void Compact() {
        if (FHead == 0) return;
        FItems.erase(FItems.begin(), Begin());
        FHead = 0;
    }
};

struct TNoBlockPlace {
    template <class T>
    void operator()(T&, TListBlock<T>*) const {}
};

template <class T, class Place = TNoBlockPlace>
class TBlockList {
public:
    using Block = TListBlock<T>;
    static constexpr size_t MaxBlock = 256;
    static constexpr size_t MinBlock = MaxBlock / 4;

    size_t size() const { return FSize; }
    bool empty() const { return FSize == 0; }

    TBlockList() = default;
    TBlockList(const TBlockList&) = delete;
    TBlockList& operator=(const TBlockList&) = delete;

    T& operator[](size_t index) {
        size_t start;
        size_t block = Locate(index, start);
        return FBlocks[block]->At(index - start);
    }
    const T& operator[](size_t index) const {
        size_t start;
        size_t block = Locate(index, start);
        return FBlocks[block]->At(index - start);
    }

    void push_back(T value) { insert(FSize, std::move(value)); }

    void insert(size_t index, T value) {
        // A last block full of slots taken from its front keeps its room for the new ones, when they are many.
        if (index == FSize && !FBlocks.empty() && FBlocks.back()->FItems.size() >= MaxBlock &&
            FBlocks.back()->FHead * 4 >= MaxBlock)
            FBlocks.back()->Compact();
        if (FBlocks.empty() || (index == FSize && FBlocks.back()->FItems.size() >= MaxBlock)) {
            AppendBlock();
            Block* b = FBlocks.back().get();
            b->FItems.push_back(std::move(value));
            FPlace(b->FItems.back(), b);
            ++FSize;
            Adjust(b->FIndex, 1);
            return;
        }
        size_t start;
        size_t bi = index == FSize ? FBlocks.size() - 1 : Locate(index, start);
        if (index == FSize) start = FSize - FBlocks[bi]->Count();
        Block* b = FBlocks[bi].get();
        auto at = b->FItems.insert(b->Begin() + static_cast<std::ptrdiff_t>(index - start), std::move(value));
        FPlace(*at, b);
        ++FSize;
        Adjust(bi, 1);
        if (b->Count() > MaxBlock) Split(bi);
        else if (b->FItems.size() > MaxBlock) b->Compact();
    }

    void erase(size_t index) {
        size_t start;
        size_t bi = Locate(index, start);
        Block* b = FBlocks[bi].get();
        if (index == start && b->Count() > 1) {
            // The first one: the head moves on, and the slot lets go of what it held.
            b->FItems[b->FHead++] = T();
        } else {
            b->FItems.erase(b->Begin() + static_cast<std::ptrdiff_t>(index - start));
        }
        --FSize;
        Adjust(bi, -1);
        if (b->Count() < MinBlock) Shrink(bi);
    }

    // Removes the elements from index on.
    void truncate(size_t from) {
        if (from >= FSize) return;
        size_t start;
        size_t bi = Locate(from, start);
        Block* b = FBlocks[bi].get();
        b->FItems.erase(b->Begin() + static_cast<std::ptrdiff_t>(from - start), b->FItems.end());
        FBlocks.erase(FBlocks.begin() + static_cast<std::ptrdiff_t>(b->Count() == 0 ? bi : bi + 1), FBlocks.end());
        FSize = from;
        if (FSize == 0) {
            clear();
            return;
        }
        Rebuild(0);
    }

    void clear() {
        FBlocks.clear();
        FTree.clear();
        FSize = 0;
        FDead = 0;
        FCache.store(NoCache, std::memory_order_relaxed);
    }

    void swap(size_t index1, size_t index2) {
        size_t start1, start2;
        Block* b1 = FBlocks[Locate(index1, start1)].get();
        Block* b2 = FBlocks[Locate(index2, start2)].get();
        T& v1 = b1->At(index1 - start1);
        T& v2 = b2->At(index2 - start2);
        std::swap(v1, v2);
        FPlace(v1, b1);
        FPlace(v2, b2);
    }

    // The position of an element placed in block (as Place was told), or -1 when it is not there.
    std::ptrdiff_t Position(const Block* block, const T& value) const {
        if (!block || block->FIndex >= FBlocks.size() || FBlocks[block->FIndex].get() != block) return -1;
        auto it = std::find(block->Begin(), block->FItems.end(), value);
        if (it == block->FItems.end()) return -1;
        return static_cast<std::ptrdiff_t>(Prefix(block->FIndex) + static_cast<size_t>(it - block->Begin()));
    }

    // Moves every element out, in order, leaving the list empty.
    std::vector<T> TakeAll() {
        std::vector<T> all;
        all.reserve(FSize);
        for (auto& b : FBlocks)
            for (auto it = b->Begin(); it != b->FItems.end(); ++it)
                all.push_back(std::move(*it));
        clear();
        return all;
    }

    // Replaces the contents with these elements, in order.
    void Assign(std::vector<T>&& all) {
        clear();
        for (T& v : all)
            push_back(std::move(v));
    }

    template <class F>
    void ForEach(F f) {
        for (auto& b : FBlocks)
            for (auto it = b->Begin(); it != b->FItems.end(); ++it)
                f(*it);
    }
    template <class F>
    void ForEach(F f) const {
        for (const auto& b : FBlocks)
            for (auto it = b->Begin(); it != b->FItems.end(); ++it)
                f(*it);
    }

    T& back() { return FBlocks.back()->At(FBlocks.back()->Count() - 1); }

    // Removes the last element. A block emptied so goes; one made small stays so, where erase would merge
    // it with its neighbour: a list emptied from its back would move its items at every merge.
    void pop_back() {
        const size_t bi = FBlocks.size() - 1;
        Block* b = FBlocks[bi].get();
        b->FItems.pop_back();
        if (--FSize == 0) {
            KeepOnly(bi);
        } else if (b->Count() > 0) {
            Adjust(bi, -1);
        } else {
            // No node of the tree but the block's own sums the last block.
            FBlocks.pop_back();
            FTree.pop_back();
            const uint64_t c = FCache.load(std::memory_order_relaxed);
            if (c != NoCache && (c & ((uint64_t{1} << BlockBits) - 1)) == bi)
                FCache.store(NoCache, std::memory_order_relaxed);
        }
    }

    // For a list of pointers emptied from its back by a walk that reads through each one while little of
    // them is in the cache: the last element, after the first lines of the target four before it were
    // asked for, and the target two before it, whose lines have arrived by then, went to fetch, which may
    // ask for what it points to. The walk then waits for several misses at once instead of one after the
    // other.
    template <class N> T BackFetching(N fetch) {
        static_assert(std::is_pointer_v<T>);
        const Block* b = FBlocks.back().get();
        const size_t n = b->Count();
        if (n > 4) {
            const char* at = reinterpret_cast<const char*>(b->At(n - 5));
            for (int line = 0; line < 4; ++line)
                __builtin_prefetch(at + 64 * line);
        }
        if (n > 2) fetch(b->At(n - 3));
        return b->At(n - 1);
    }

    // True when f holds for every element; stops at the first for which it does not.
    template <class F>
    bool All(F f) const {
        for (auto& b : FBlocks)
            for (auto it = b->Begin(); it != b->FItems.end(); ++it)
                if (!f(*it)) return false;
        return true;
    }

private:
    // The last block reached, packed as start << 24 | block so that readers on several threads never see
    // half of an update (relaxed: any value once stored is a correct one until the list changes).
    static constexpr uint64_t NoCache = ~uint64_t{0};
    static constexpr uint64_t BlockBits = 24;
    void Cache(size_t block, size_t start) const {
        FCache.store(static_cast<uint64_t>(start) << BlockBits | block, std::memory_order_relaxed);
    }

    // The block holding index, and the index of its first element.
    size_t Locate(size_t index, size_t& start) const {
        const uint64_t c = FCache.load(std::memory_order_relaxed);
        if (c != NoCache) {
            size_t block = static_cast<size_t>(c & ((uint64_t{1} << BlockBits) - 1));
            start = static_cast<size_t>(c >> BlockBits);
            if (index >= start) {
                size_t end = start + FBlocks[block]->Count();
                if (index < end) return block;
                if (block + 1 < FBlocks.size() && index < end + FBlocks[block + 1]->Count()) {
                    start = end;
                    Cache(block + 1, start);
                    return block + 1;
                }
            } else if (block > 0 && index >= start - FBlocks[block - 1]->Count()) {
                start -= FBlocks[block - 1]->Count();
                Cache(block - 1, start);
                return block - 1;
            }
        }
        size_t block = Find(index, start);
        Cache(block, start);
        return block;
    }

    // Fenwick search: the block holding index, and the index of its first element.
    size_t Find(size_t index, size_t& start) const {
        size_t pos = 0, sum = 0, n = FTree.size();
        size_t step = 1;
        while (step * 2 <= n) step *= 2;
        for (; step; step /= 2) {
            if (pos + step <= n && sum + FTree[pos + step - 1] <= index) {
                pos += step;
                sum += FTree[pos - 1];
            }
        }
        start = sum;
        return pos;
    }

    // Number of elements in the blocks before block bi.
    size_t Prefix(size_t bi) const {
        size_t sum = 0;
        for (size_t i = bi; i > 0; i -= i & (~i + 1))
            sum += FTree[i - 1];
        return sum;
    }

    void Adjust(size_t bi, int delta) {
        for (size_t i = bi + 1; i <= FTree.size(); i += i & (~i + 1))
            FTree[i - 1] += static_cast<size_t>(static_cast<std::ptrdiff_t>(delta));
        // A change moves the starts of the blocks after it only.
        const uint64_t c = FCache.load(std::memory_order_relaxed);
        if (c != NoCache && (c & ((uint64_t{1} << BlockBits) - 1)) > bi)
            Cache(static_cast<size_t>(c & ((uint64_t{1} << BlockBits) - 1)),
                  static_cast<size_t>(static_cast<std::ptrdiff_t>(c >> BlockBits) + delta));
    }

    // Renumbers the blocks from `from` on and rebuilds the tree in linear time.
    void Rebuild(size_t from) {
        for (size_t i = from; i < FBlocks.size(); ++i)
            FBlocks[i]->FIndex = i;
        FTree.assign(FBlocks.size(), 0);
        for (size_t i = 0; i < FBlocks.size(); ++i) {
            FTree[i] += FBlocks[i]->Count();
            size_t parent = i + 1 + ((i + 1) & (~(i + 1) + 1));
            if (parent <= FTree.size()) FTree[parent - 1] += FTree[i];
        }
        FCache.store(NoCache, std::memory_order_relaxed);
    }

    // The list ran empty: the emptied block stays as the only one, so that a list used as a queue which the
    // taker keeps empty does not free a block at every take and make one at every push (on the other thread).
    void KeepOnly(size_t bi) {
        std::unique_ptr<Block> spare = std::move(FBlocks[bi]);
        clear();
        spare->FItems.clear();
        spare->FHead = 0;
        spare->FIndex = 0;
        FBlocks.push_back(std::move(spare));
        FTree.push_back(0);
    }

    void AppendBlock() {
        FBlocks.push_back(std::make_unique<Block>());
        // Only a list that filled a block is long: the first starts with room for a few items, since trees
        // hold hundreds of thousands of lists of a few items each.
        FBlocks.back()->FItems.reserve(FBlocks.size() > 1 ? MaxBlock / 2 : 4);
        FBlocks.back()->FIndex = FBlocks.size() - 1;
        // The new node covers blocks (k - lowbit(k), k]; all but the new, empty one are summed already.
        size_t k = FBlocks.size();
        size_t low = k - (k & (~k + 1));
        FTree.push_back(Prefix(k - 1) - Prefix(low));
    }

    void Split(size_t bi) {
        Block* b = FBlocks[bi].get();
        b->Compact();
        auto right = std::make_unique<Block>();
        const size_t half = b->FItems.size() / 2;
        right->FItems.reserve(MaxBlock);
        std::move(b->FItems.begin() + static_cast<std::ptrdiff_t>(half), b->FItems.end(),
                  std::back_inserter(right->FItems));
        b->FItems.erase(b->FItems.begin() + static_cast<std::ptrdiff_t>(half), b->FItems.end());
        for (T& v : right->FItems)
            FPlace(v, right.get());
        FBlocks.insert(FBlocks.begin() + static_cast<std::ptrdiff_t>(bi + 1), std::move(right));
        Rebuild(bi + 1);
    }

    // Merges a small block with a neighbour when both fit in one; an empty block goes.
    void Shrink(size_t bi) {
        Block* b = FBlocks[bi].get();
        if (b->Count() == 0) {
            if (FSize == 0) {
                KeepOnly(bi);
            } else if (bi == FDead) {
                // The first live block, emptied from its front: it stays, empty, until half the blocks are such.
                decltype(b->FItems)().swap(b->FItems);
                b->FHead = 0;
                if (++FDead * 2 > FBlocks.size()) {
                    FBlocks.erase(FBlocks.begin(), FBlocks.begin() + static_cast<std::ptrdiff_t>(FDead));
                    FDead = 0;
                    Rebuild(0);
                }
            } else {
                FBlocks.erase(FBlocks.begin() + static_cast<std::ptrdiff_t>(bi));
                Rebuild(bi);
            }
            return;
        }
        size_t left = bi;
        if (bi + 1 < FBlocks.size() && b->Count() + FBlocks[bi + 1]->Count() <= MaxBlock) {
        } else if (bi > FDead && b->Count() + FBlocks[bi - 1]->Count() <= MaxBlock) {
            left = bi - 1;
        } else {
            return;
        }
        Block* into = FBlocks[left].get();
        Block* from = FBlocks[left + 1].get();
        into->Compact();
        from->Compact();
        for (T& v : from->FItems) {
            into->FItems.push_back(std::move(v));
            FPlace(into->FItems.back(), into);
        }
        FBlocks.erase(FBlocks.begin() + static_cast<std::ptrdiff_t>(left + 1));
        Rebuild(left + 1);
    }

    std::vector<std::unique_ptr<Block>, TSmallBlockAllocator<std::unique_ptr<Block>>> FBlocks;
    std::vector<size_t, TSmallBlockAllocator<size_t>> FTree;
    size_t FSize = 0;
    // The empty blocks at the front (all others hold elements).
    size_t FDead = 0;
    mutable std::atomic<uint64_t> FCache{NoCache};
    [[no_unique_address]] Place FPlace;
};

} // namespace zf
