#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "rtl/block_list.h"

namespace zf {

namespace {

// Elements that remember the block they were last placed in, as collection items do.
struct TTracked {
    int Value = 0;
    bool operator==(const TTracked& o) const { return Value == o.Value; }
};

std::map<int, TListBlock<TTracked>*>& Blocks() {
    static std::map<int, TListBlock<TTracked>*> blocks;
    return blocks;
}

struct TTrackPlace {
    void operator()(TTracked& t, TListBlock<TTracked>* block) const { Blocks()[t.Value] = block; }
};

void ExpectSame(const TBlockList<std::string>& list, const std::vector<std::string>& peer, const char* step) {
    ASSERT_EQ(list.size(), peer.size()) << step;
    // Forwards, backwards and by leaps: the last block reached must never answer for another index.
    for (size_t i = 0; i < peer.size(); ++i)
        ASSERT_EQ(list[i], peer[i]) << step << " at " << i;
    for (size_t i = peer.size(); i-- > 0;)
        ASSERT_EQ(list[i], peer[i]) << step << " at " << i;
    for (size_t i = 0; i < peer.size(); i += 97)
        ASSERT_EQ(list[peer.size() - 1 - i], peer[peer.size() - 1 - i]) << step;
}

// A tracked list beside a deque that does the same: Check walks both, and finds each element from its block.
struct TTrackedList {
    TBlockList<TTracked, TTrackPlace> List;
    std::deque<int> Peer;
    int Next = 0;

    TTrackedList() { Blocks().clear(); }
    void Push(size_t at) {
        List.insert(at, TTracked{Next});
        Peer.insert(Peer.begin() + static_cast<std::ptrdiff_t>(at), Next++);
    }
    void Take(size_t at) {
        List.erase(at);
        Peer.erase(Peer.begin() + static_cast<std::ptrdiff_t>(at));
    }
    void Check(const char* step) const {
        ASSERT_EQ(List.size(), Peer.size()) << step;
        ASSERT_EQ(List.empty(), Peer.empty()) << step;
        std::vector<int> walked;
        List.ForEach([&](const TTracked& t) { walked.push_back(t.Value); });
        ASSERT_EQ(walked, std::vector<int>(Peer.begin(), Peer.end())) << step;
        for (size_t i = 0; i < Peer.size(); ++i)
            ASSERT_EQ(List.Position(Blocks()[Peer[i]], TTracked{Peer[i]}), static_cast<std::ptrdiff_t>(i))
                << step << " value " << Peer[i];
    }
};

} // namespace

TEST(BlockList, FollowsAVectorThroughInsertsErasesSwapsAndCuts) {
    std::mt19937 random(95);
    TBlockList<std::string> list;
    std::vector<std::string> peer;
    int next = 0;
    auto pick = [&](size_t n) { return static_cast<size_t>(random() % n); };
    // Grows past many splits, from the end, the front and the middle.
    for (int i = 0; i < 3000; ++i) {
        std::string s = "item " + std::to_string(next++);
        size_t at = i % 3 == 0 ? peer.size() : i % 3 == 1 ? 0 : pick(peer.size() + 1);
        list.insert(at, s);
        peer.insert(peer.begin() + static_cast<std::ptrdiff_t>(at), s);
        if (i % 500 == 0) ExpectSame(list, peer, "growing");
    }
    ExpectSame(list, peer, "grown");
    // Reads between changes keep the cached block valid while the blocks before it change.
    for (int i = 0; i < 2000; ++i) {
        ASSERT_EQ(list[peer.size() - 1], peer.back());
        size_t at = pick(peer.size());
        if (i % 4 == 3) {
            size_t other = pick(peer.size());
            list.swap(at, other);
            std::swap(peer[at], peer[other]);
        } else {
            list.erase(at);
            peer.erase(peer.begin() + static_cast<std::ptrdiff_t>(at));
        }
        if (i % 400 == 0) ExpectSame(list, peer, "erasing");
    }
    ExpectSame(list, peer, "erased");
    // Taken from the back across blocks, reads through the cached block and inserts in between: emptied
    // blocks go, small ones stay, and indexes still find their block.
    for (int i = 0; i < 600; ++i) {
        ASSERT_EQ(list.back(), peer.back());
        ASSERT_EQ(list[peer.size() / 2], peer[peer.size() / 2]);
        list.pop_back();
        peer.pop_back();
        if (i % 7 == 0) {
            size_t at = pick(peer.size() + 1);
            list.insert(at, "back " + std::to_string(i));
            peer.insert(peer.begin() + static_cast<std::ptrdiff_t>(at), "back " + std::to_string(i));
        }
        if (i % 100 == 0) ExpectSame(list, peer, "taken from the back");
    }
    ExpectSame(list, peer, "taken from the back");
    // Down to a few items per block and below, which merges and drops blocks.
    while (peer.size() > 10) {
        size_t at = peer.size() / 2;
        list.erase(at);
        peer.erase(peer.begin() + static_cast<std::ptrdiff_t>(at));
    }
    ExpectSame(list, peer, "thinned");
    for (int i = 0; i < 700; ++i) {
        list.push_back("again " + std::to_string(i));
        peer.push_back("again " + std::to_string(i));
    }
    list.truncate(400);
    peer.resize(400);
    ExpectSame(list, peer, "cut in a block");
    list.truncate(256);
    peer.resize(256);
    ExpectSame(list, peer, "cut at a block's end");
    list.truncate(1000);
    ExpectSame(list, peer, "cut past the end");
    std::vector<std::string> taken = list.TakeAll();
    EXPECT_EQ(taken, peer);
    EXPECT_TRUE(list.empty());
    std::vector<std::string> reversed(peer.rbegin(), peer.rend());
    list.Assign(std::vector<std::string>(reversed));
    ExpectSame(list, reversed, "assigned");
    list.clear();
    ExpectSame(list, {}, "cleared");
    list.insert(0, "first");
    ExpectSame(list, {"first"}, "after clear");
}

TEST(BlockList, AnElementIsFoundFromTheBlockItWasLastPlacedIn) {
    Blocks().clear();
    std::mt19937 random(7);
    TBlockList<TTracked, TTrackPlace> list;
    std::vector<int> peer;
    auto check = [&](const char* step) {
        ASSERT_EQ(list.size(), peer.size()) << step;
        for (size_t i = 0; i < peer.size(); ++i)
            ASSERT_EQ(list.Position(Blocks()[peer[i]], TTracked{peer[i]}), static_cast<std::ptrdiff_t>(i))
                << step << " value " << peer[i];
    };
    for (int v = 0; v < 2000; ++v) {
        size_t at = random() % (peer.size() + 1);
        list.insert(at, TTracked{v});
        peer.insert(peer.begin() + static_cast<std::ptrdiff_t>(at), v);
    }
    check("inserted with splits");
    for (int i = 0; i < 300; ++i) {
        size_t a = random() % peer.size(), b = random() % peer.size();
        list.swap(a, b);
        std::swap(peer[a], peer[b]);
    }
    check("swapped across blocks");
    for (int i = 0; i < 700; ++i) {
        list.pop_back();
        peer.pop_back();
        if (peer.size() % 150 == 0) check("taken from the back");
    }
    check("taken from the back");
    while (peer.size() > 50) {
        size_t at = random() % peer.size();
        const int gone = peer[at];
        list.erase(at);
        peer.erase(peer.begin() + static_cast<std::ptrdiff_t>(at));
        if (peer.size() % 150 == 0) check("erasing with merges");
        // A value no longer in its old block is not found there.
        EXPECT_EQ(list.Position(list.empty() ? nullptr : Blocks()[peer[0]], TTracked{gone}), -1);
    }
    check("erased");
    EXPECT_EQ(list.Position(nullptr, TTracked{peer[0]}), -1);
}

// Used as a queue: pushed at the back and taken from the front, past many emptied front blocks, with the
// list running dry now and then; every element stays in order and is found from its block.
TEST(BlockList, ServesAsAQueue) {
    Blocks().clear();
    TBlockList<TTracked, TTrackPlace> list;
    std::deque<int> peer;
    int next = 0;
    auto check = [&](const char* step) {
        ASSERT_EQ(list.size(), peer.size()) << step;
        for (size_t i = 0; i < peer.size(); ++i) {
            ASSERT_EQ(list[i].Value, peer[i]) << step << " at " << i;
            ASSERT_EQ(list.Position(Blocks()[peer[i]], TTracked{peer[i]}), static_cast<std::ptrdiff_t>(i))
                << step << " value " << peer[i];
        }
    };
    for (int round = 0; round < 4; ++round) {
        for (int i = 0; i < 3000; ++i) {
            list.push_back(TTracked{next});
            peer.push_back(next++);
            if (i % 3 == 0) {
                list.erase(0);
                peer.pop_front();
            }
        }
        check("filled");
        // Taken from the front while a few are pushed and one goes from the middle now and then.
        for (int i = 0; !peer.empty(); ++i) {
            list.erase(0);
            peer.pop_front();
            if (i % 5 == 0) {
                list.push_back(TTracked{next});
                peer.push_back(next++);
            }
            if (i % 97 == 0 && peer.size() > 2) {
                list.erase(peer.size() / 2);
                peer.erase(peer.begin() + static_cast<std::ptrdiff_t>(peer.size() / 2));
            }
            if (i % 700 == 0) check("draining");
            if (round == 2 && peer.size() == 500) {
                list.insert(0, TTracked{next});
                peer.push_front(next++);
                list.truncate(300);
                peer.resize(300);
                check("cut while draining");
            }
        }
        check("drained");
    }
}

// A list that runs dry keeps its last block for the next elements (a queue kept empty by its taker would
// otherwise free a block at each take and make one at each push); from there every change still works.
TEST(BlockList, AListRunDryKeepsItsBlockAndTakesEveryChange) {
    TTrackedList q;
    // One in, one out: every element lands in the block the first one did.
    q.Push(0);
    const TListBlock<TTracked>* first = Blocks()[q.Peer[0]];
    for (int i = 0; i < 50; ++i) {
        q.Take(0);
        ASSERT_NO_FATAL_FAILURE(q.Check("ran dry"));
        q.Push(0);
        ASSERT_EQ(Blocks()[q.Peer[0]], first) << "element " << q.Peer[0];
    }
    // Run dry from many blocks (from the front, the back, the middle and by a cut), then refilled past
    // splits at either end and emptied again.
    for (int round = 0; round < 4; ++round) {
        for (int i = 0; i < 700; ++i)
            q.Push(round % 2 == 0 ? q.Peer.size() : 0);
        ASSERT_NO_FATAL_FAILURE(q.Check("refilled"));
        switch (round) {
        case 0:
            while (!q.Peer.empty())
                q.Take(0);
            break;
        case 1:
            while (!q.Peer.empty())
                q.Take(q.Peer.size() - 1);
            break;
        case 2:
            while (!q.Peer.empty())
                q.Take(q.Peer.size() / 2);
            break;
        default:
            q.List.truncate(0);
            q.Peer.clear();
            break;
        }
        ASSERT_NO_FATAL_FAILURE(q.Check("emptied"));
        q.Push(0);
        q.Push(0);
        q.Push(1);
        q.List.swap(0, 2);
        std::swap(q.Peer[0], q.Peer[2]);
        ASSERT_NO_FATAL_FAILURE(q.Check("used again"));
        q.Take(1);
        q.Take(0);
        q.Take(0);
        ASSERT_NO_FATAL_FAILURE(q.Check("dry again"));
    }
}

// Blocks whose first elements were taken (their head moved on) then take every other change: inserts
// before, at and after the head, swaps, cuts, merges and splits, each step against a deque.
TEST(BlockList, BlocksTakenFromTheFrontTakeEveryOtherChange) {
    std::mt19937 random(94);
    TTrackedList q;
    auto& list = q.List;
    auto& peer = q.Peer;
    auto push = [&](size_t at) { q.Push(at); };
    auto take = [&](size_t at) { q.Take(at); };
    auto check = [&](const char* step) { ASSERT_NO_FATAL_FAILURE(q.Check(step)); };
    for (int i = 0; i < 1500; ++i)
        push(peer.size());
    for (int round = 0; round < 40; ++round) {
        // Heads moved on in the first block.
        for (int i = 0; i < 20; ++i)
            take(0);
        const size_t at = random() % (peer.size() + 1);
        switch (round % 5) {
        case 0: // into a block with a head, enough to split it
            for (int i = 0; i < 300; ++i)
                push(i % 2 == 0 ? 0 : 3);
            break;
        case 1: // at the head and beyond it
            push(0);
            push(1);
            push(at);
            break;
        case 2: {
            const size_t other = random() % peer.size();
            list.swap(0, other);
            std::swap(peer[0], peer[other]);
            break;
        }
        case 3: // thinned until blocks merge
            while (peer.size() > 600)
                take(peer.size() / 3);
            for (int i = 0; i < 900; ++i)
                push(peer.size());
            break;
        default: // cut inside the first block and refilled from the back
            list.truncate(peer.size() > 40 ? 40 : peer.size());
            peer.resize(peer.size() > 40 ? 40 : peer.size());
            for (int i = 0; i < 700; ++i)
                push(peer.size());
            break;
        }
        check("changed after taking from the front");
    }
    while (!peer.empty())
        take(0);
    check("emptied");
    push(0);
    check("used again");
}

} // namespace zf
