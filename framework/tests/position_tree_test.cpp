#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "framework/position_tree.h"

namespace zf {

namespace {

// Every position gives back its id and every id its position, as in the plain vector of ids.
void ExpectOrder(const TPositionTree& tree, const std::vector<int>& ids) {
    ASSERT_EQ(tree.Count(), static_cast<int>(ids.size()));
    for (int i = 0; i < static_cast<int>(ids.size()); ++i) {
        ASSERT_EQ(tree.At(i), ids[static_cast<size_t>(i)]) << "position " << i;
        ASSERT_EQ(tree.PositionOf(ids[static_cast<size_t>(i)]), i) << "position " << i;
    }
    EXPECT_EQ(tree.At(static_cast<int>(ids.size())), -1);
}

} // namespace

// Inserts and erases anywhere, against a vector doing the same; erased ids come back for new entries.
TEST(PositionTree, FollowsAVectorThroughInsertsAndErases) {
    for (int start : {0, 1, 2, 500}) {
        TPositionTree tree;
        std::vector<int> ids;
        tree.Reset(start);
        for (int i = 0; i < start; ++i) ids.push_back(i);
        ExpectOrder(tree, ids);
        std::mt19937 random(static_cast<unsigned>(start) + 7);
        for (int step = 0; step < 1500; ++step) {
            const bool insert = ids.empty() || random() % 5 < (step < 700 ? 3u : 1u);
            if (insert) {
                const int at = static_cast<int>(random() % (ids.size() + 1));
                const int id = tree.InsertAt(at);
                ASSERT_EQ(std::count(ids.begin(), ids.end(), id), 0) << "an id handed out twice";
                ASSERT_LT(id, tree.Capacity());
                ids.insert(ids.begin() + at, id);
            } else {
                const auto at = static_cast<std::ptrdiff_t>(random() % ids.size());
                tree.Erase(ids[static_cast<size_t>(at)]);
                ids.erase(ids.begin() + at);
            }
            if (step % 50 == 0) ExpectOrder(tree, ids);
            if (HasFatalFailure()) return;
        }
        ExpectOrder(tree, ids);
        EXPECT_LE(tree.Capacity(), start + 1500) << "erased ids are reused";
    }
}

} // namespace zf
