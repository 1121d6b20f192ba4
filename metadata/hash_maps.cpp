/*
 * Picks buckets and compares keys for the hash maps. Hash folds only a to z, so keys that SameText
 * calls equal may differ in nothing else, or they land in different buckets.
 */
#include "metadata/hash_maps.h"

#include "rtl/string_utils.h"

namespace zf {

namespace {

char UpperAnsi(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

} // namespace

uint32_t TAnsiStringHashMapFuncs::Hash(std::string_view key, uint32_t bucketCount) {
    uint32_t h = 0;
    for (char c : key) h = h * 65599u + static_cast<unsigned char>(UpperAnsi(c));
    return h % bucketCount;
}

bool TAnsiStringHashMapFuncs::Equal(std::string_view a, std::string_view b) {
    return SameText(a, b);
}

uint32_t TIntegerHashMapFuncs::Hash(int32_t key, uint32_t bucketCount) {
    return static_cast<uint32_t>(key) % bucketCount;
}

} // namespace zf
