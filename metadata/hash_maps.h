#pragma once
// The two small chained hash maps the tag tables index their rows with: text keys compared without regard
// to case, and integer keys. Buckets are a power of two, 8 at first, doubled whenever the entry count passes
// the bucket count; inserting an equal key again replaces its value.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zf {

class TAnsiStringHashMapFuncs {
public:
    // h := h * 65599 + byte over the upper-cased key, then h mod bucketCount.
    static uint32_t Hash(std::string_view key, uint32_t bucketCount);
    static bool Equal(std::string_view a, std::string_view b);
};

class TIntegerHashMapFuncs {
public:
    // The key's 32 bits as an unsigned number, mod bucketCount (-1 in 8 buckets goes to bucket 7).
    static uint32_t Hash(int32_t key, uint32_t bucketCount);
    static bool Equal(int32_t a, int32_t b) { return a == b; }
};

template <class TKey, class KeyArg, class Funcs>
class THashMap {
public:
    THashMap() : FBuckets(8) {}

    void Insert(KeyArg key, int32_t value) {
        auto& bucket = FBuckets[Funcs::Hash(key, BucketCount())];
        for (auto& pair : bucket)
            if (Funcs::Equal(pair.Key, key)) {
                pair.Value = value;
                return;
            }
        bucket.push_back({value, TKey(key)});
        if (++FCount > FBuckets.size()) Grow();
    }

    bool Find(KeyArg key, int32_t& value) const {
        for (const auto& pair : FBuckets[Funcs::Hash(key, BucketCount())])
            if (Funcs::Equal(pair.Key, key)) {
                value = pair.Value;
                return true;
            }
        return false;
    }

    uint32_t BucketCount() const { return static_cast<uint32_t>(FBuckets.size()); }
    size_t Count() const { return FCount; }

private:
    struct TPair {
        int32_t Value;
        TKey Key;
    };

    // Doubles the buckets and moves each pair whose bucket changed to the end of its new one.
    void Grow() {
        const size_t oldCount = FBuckets.size();
        FBuckets.resize(oldCount * 2);
        for (size_t i = oldCount; i-- > 0;) {
            auto& bucket = FBuckets[i];
            size_t j = 0;
            while (j < bucket.size()) {
                const uint32_t target = Funcs::Hash(bucket[j].Key, BucketCount());
                if (target == i) {
                    ++j;
                    continue;
                }
                TPair moved = std::move(bucket[j]);
                bucket[j] = std::move(bucket.back());
                bucket.pop_back();
                FBuckets[target].push_back(std::move(moved));
            }
        }
    }

    std::vector<std::vector<TPair>> FBuckets;
    size_t FCount = 0;
};

using TAnsiStringHashMap = THashMap<std::string, std::string_view, TAnsiStringHashMapFuncs>;
using TIntegerHashMap = THashMap<int32_t, int32_t, TIntegerHashMapFuncs>;

} // namespace zf
