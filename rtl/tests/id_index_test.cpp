#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "rtl/id_index.h"

namespace zf {

namespace {

struct TIdEntry {
    int Id = 0;
};

// Applies one change to the index and to a plain map, then checks both agree on every id ever used.
class TIdIndexCheck {
public:
    void Put(int id) {
        FEntries.push_back(std::make_unique<TIdEntry>(TIdEntry{id}));
        FIndex.Put(id, FEntries.back().get());
        FMap[id] = FEntries.back().get();
        if (id > FHighest) FHighest = id;
    }
    void Remove(int id) {
        FIndex.Remove(id);
        FMap.erase(id);
    }
    ::testing::AssertionResult Agrees() const {
        if (FIndex.Count() != static_cast<int>(FMap.size()))
            return ::testing::AssertionFailure() << "count " << FIndex.Count() << " against " << FMap.size();
        for (int id = 0; id <= FHighest; ++id) {
            auto it = FMap.find(id);
            TIdEntry* expected = it == FMap.end() ? nullptr : it->second;
            if (FIndex.Find(id) != expected) return ::testing::AssertionFailure() << "id " << id;
        }
        return ::testing::AssertionSuccess();
    }

private:
    TIdIndex<TIdEntry> FIndex;
    std::unordered_map<int, TIdEntry*> FMap;
    std::vector<std::unique_ptr<TIdEntry>> FEntries;
    int FHighest = 0;
};

struct TIdPattern {
    const char* Name;
    // Runs the pattern, checking agreement at each of its steps.
    void (*Run)(TIdIndexCheck& check);
};

// Each removal is checked right away: a wrong shift after a removal loses an id further along its run.
void QueueThroughManyTables(TIdIndexCheck& check) {
    std::deque<int> queue;
    int next = 0;
    // A queue that grows to 3000 and drains, twice, with ids past the table size many times over.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 3000; ++i) {
            check.Put(next);
            queue.push_back(next++);
            if (i % 3 == 0) {
                check.Remove(queue.front());
                queue.pop_front();
            }
        }
        while (!queue.empty()) {
            check.Remove(queue.front());
            queue.pop_front();
            if (queue.size() % 97 == 0) {
                ASSERT_TRUE(check.Agrees()) << "queue " << queue.size();
            }
        }
    }
}

void StackFromTheBack(TIdIndexCheck& check) {
    for (int id = 0; id < 2000; ++id)
        check.Put(id);
    for (int id = 1999; id >= 0; --id) {
        check.Remove(id);
        if (id % 89 == 0) {
            ASSERT_TRUE(check.Agrees()) << "id " << id;
        }
    }
}

// Ids a block or a table apart land on the same home block and form long runs to shift through.
void StridesOfBlocksAndTables(TIdIndexCheck& check) {
    for (int stride : {8, 16, 64, 1024}) {
        std::vector<int> ids;
        for (int i = 0; i < 300; ++i)
            ids.push_back(stride * i + (i % 8));
        for (int id : ids)
            check.Put(id);
        ASSERT_TRUE(check.Agrees()) << "stride " << stride;
        for (size_t i = 0; i < ids.size(); i += 2)
            check.Remove(ids[i]);
        ASSERT_TRUE(check.Agrees()) << "stride " << stride;
        for (size_t i = 1; i < ids.size(); i += 2)
            check.Remove(ids[i]);
        ASSERT_TRUE(check.Agrees()) << "stride " << stride;
    }
}

void RandomChurn(TIdIndexCheck& check) {
    std::mt19937 random(94);
    std::vector<int> live;
    int next = 0;
    for (int step = 0; step < 20000; ++step) {
        if (live.empty() || random() % 3 != 0) {
            check.Put(next);
            live.push_back(next++);
        } else {
            const size_t at = random() % live.size();
            check.Remove(live[at]);
            live[at] = live.back();
            live.pop_back();
        }
        if (step % 1999 == 0) {
            ASSERT_TRUE(check.Agrees()) << "step " << step;
        }
    }
    ASSERT_TRUE(check.Agrees());
}

} // namespace

TEST(IdIndex, FindsWhatAPlainMapFindsThroughEachPattern) {
    const TIdPattern patterns[] = {
        {"queue", QueueThroughManyTables},
        {"stack", StackFromTheBack},
        {"strides", StridesOfBlocksAndTables},
        {"random", RandomChurn},
    };
    for (const TIdPattern& pattern : patterns) {
        SCOPED_TRACE(pattern.Name);
        TIdIndexCheck check;
        pattern.Run(check);
        EXPECT_TRUE(check.Agrees());
    }
}

TEST(IdIndex, NegativeAndReplacedIds) {
    TIdIndex<TIdEntry> index;
    TIdEntry a{-5}, b{-5}, c{7};
    index.Put(-5, &a);
    index.Put(7, &c);
    index.Put(-5, &b);
    EXPECT_EQ(index.Count(), 2);
    EXPECT_EQ(index.Find(-5), &b);
    EXPECT_EQ(index.Find(7), &c);
    index.Remove(-5);
    index.Remove(-5);
    EXPECT_EQ(index.Find(-5), nullptr);
    EXPECT_EQ(index.Find(7), &c);
    EXPECT_EQ(index.Count(), 1);
}

} // namespace zf
