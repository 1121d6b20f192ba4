#include <gtest/gtest.h>

#include <random>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "framework/hash_table.h"
#include "helpers/hashes.h"
#include "rtl/string_utils.h"

namespace zf {

namespace {

// Keys of every length up to 40 bytes, sharing long prefixes and holding zero bytes, so that the word-wise
// hashing and comparing meet every tail length.
std::string KeyFor(unsigned n) {
    std::string key = "folder/" + std::to_string(n % 97) + "/";
    key.append(n % 23, static_cast<char>('a' + n % 5));
    if (n % 11 == 0) key.push_back('\0');
    key += std::to_string(n);
    return key.substr(0, 7 + n % 34);
}

} // namespace

// Adds, replaced values and removals in random order, against a std::unordered_map: the same keys, values and
// count after each round, removed keys gone, and enough removals that the key store compacts many times.
TEST(HashTable, FollowsAMapThroughAddsReplacesAndRemovals) {
    THashTable table(8);
    std::unordered_map<std::string, int> map;
    std::mt19937 random(95);
    for (int round = 0; round < 8; ++round) {
        for (int k = 0; k < 20000; ++k) {
            const std::string key = KeyFor(random() % 30000);
            const int value = static_cast<int>(random() % 1000000);
            if (random() % 3 == 0) {
                ASSERT_EQ(table.Remove(key), map.erase(key) == 1) << key;
            } else {
                table.Add(key, value);
                map[key] = value;
            }
        }
        ASSERT_EQ(table.Count(), static_cast<int>(map.size()));
        for (unsigned n = 0; n < 30000; ++n) {
            const std::string key = KeyFor(n);
            int value = -1;
            const auto it = map.find(key);
            ASSERT_EQ(table.Lookup(key, value), it != map.end()) << key;
            ASSERT_EQ(value, it != map.end() ? it->second : 0) << key;
        }
        long long sum = 0, mapSum = 0;
        table.ForEachValue([&](int& v) { sum += v; });
        for (const auto& [key, value] : map) mapSum += value;
        ASSERT_EQ(sum, mapSum);
    }
    // Emptied key by key, then used again.
    for (const auto& [key, value] : map) ASSERT_TRUE(table.Remove(key)) << key;
    EXPECT_EQ(table.Count(), 0);
    EXPECT_FALSE(table.Remove(KeyFor(1)));
    table.Add("", 7);
    EXPECT_EQ(table.ValueOf(""), 7);
    table.Clear();
    EXPECT_EQ(table.Count(), 0);
    EXPECT_EQ(table.ValueOf(""), 0);
}

// Picture UIDs are 32 position sums of a file name's bytes: names that differ in a digit or two give UIDs
// that differ in a byte or two. They still spread over the slots, so that no look-up reads a long run.
TEST(HashTable, PictureUIDsSpreadOverTheSlots) {
    THashTable table(1024);
    std::unordered_set<std::string> uids;
    for (int i = 0; i < 100000; ++i) {
        const std::string name = "/photos/" + std::to_string(i / 100) + "/IMG_" + std::to_string(i) + ".jpg";
        const std::string uid = HashStr(AnsiLowerCase(name + "10"), 32);
        table.Add(uid, i);
        uids.insert(uid);
    }
    EXPECT_EQ(table.Count(), static_cast<int>(uids.size()));
    EXPECT_LE(table.LongestProbe(), 48);
}

} // namespace zf
