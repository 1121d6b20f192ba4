#include <gtest/gtest.h>

#include <random>

#include "rtl/utf8.h"

namespace zf {
namespace {

// a ä € 𝄞 (1, 2, 3 and 4 bytes)
const std::string Mixed = "a\xC3\xA4\xE2\x82\xAC\xF0\x9D\x84\x9E" "b";

TEST(TextUtf8, DecodesEachFormAndReplacesIllFormedSubsequences) {
    struct Case { std::string bytes; std::u32string expected; };
    const Case cases[] = {
        {Mixed, U"a\u00E4\u20AC\U0001D11Eb"},
        {"\xEF\xBF\xBD", U"\uFFFD"},                      // a genuine U+FFFD
        {"\x80", U"\uFFFD"},                              // lone continuation byte
        {"\xC0\x80", U"\uFFFD\uFFFD"},                    // overlong: C0 is never a lead
        {"\xE0\x80\x80", U"\uFFFD\uFFFD\uFFFD"},          // overlong three-byte form
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},          // encoded surrogate
        {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"}, // beyond U+10FFFF
        {"\xF5\xFF", U"\uFFFD\uFFFD"},
        {"\xE2\x82", U"\uFFFD"},                          // truncated at the end: one replacement
        {"\xE2\x82x", U"\uFFFDx"},
        {"\xF0\x9D\x84", U"\uFFFD"},
        // The example of the Unicode standard for replacing maximal subparts.
        {"\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64", U"a\uFFFD\uFFFD\uFFFDb\uFFFDc\uFFFD\uFFFDd"},
        {std::string("a\0b", 3), std::u32string(U"a\0b", 3)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8ToUtf32(c.bytes), c.expected) << "bytes: " << c.bytes;
        EXPECT_EQ(Utf8Length(c.bytes), c.expected.size()) << c.bytes;
        // Copy keeps the original bytes: the pieces put back together give the text.
        std::string rebuilt;
        for (size_t i = 1; i <= c.expected.size(); ++i) rebuilt += Utf8Copy(c.bytes, i, 1);
        EXPECT_EQ(rebuilt, c.bytes);
    }
}

TEST(TextUtf8, Validity) {
    EXPECT_TRUE(IsValidUtf8(""));
    EXPECT_TRUE(IsValidUtf8(Mixed));
    EXPECT_TRUE(IsValidUtf8("\xEF\xBF\xBD"));
    EXPECT_TRUE(IsValidUtf8("\xF4\x8F\xBF\xBF")); // U+10FFFF
    for (const char* bad : {"\x80", "\xC0\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80", "ab\xE2\x82", "\xFF"})
        EXPECT_FALSE(IsValidUtf8(bad)) << bad;
}

TEST(TextUtf8, CopyCountsCodePointsWithPascalBounds) {
    struct Case { size_t index, count; const char* expected; };
    const Case cases[] = {
        {1, 1, "a"},
        {2, 1, "\xC3\xA4"},
        {3, 2, "\xE2\x82\xAC\xF0\x9D\x84\x9E"},
        {0, 2, "a\xC3\xA4"}, // index 0 counts as 1 and the count is kept
        {4, 100, "\xF0\x9D\x84\x9E" "b"},
        {5, SIZE_MAX, "b"},
        {6, 1, ""},
        {100, 1, ""},
        {2, 0, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Utf8Copy(Mixed, c.index, c.count), c.expected) << c.index << "," << c.count;
    EXPECT_EQ(Utf8Length(Mixed), 5u);
    EXPECT_EQ(Utf8ByteOffset(Mixed, 3), 6u);
    EXPECT_EQ(Utf8ByteOffset(Mixed, 99), Mixed.size());
}

TEST(TextUtf8, PosCountsCodePoints) {
    const std::string s = Mixed + Mixed; // "aä€𝄞baä€𝄞b"
    struct Case { std::string sub; size_t offset, expected; };
    const Case cases[] = {
        {"a", 1, 1},
        {"\xE2\x82\xAC", 1, 3},
        {"\xE2\x82\xAC", 4, 8},
        {"b", 1, 5},
        {"ba", 1, 5},
        {"b", 6, 10},
        {"b", 10, 10},
        {"b", 11, 0},        // offset past the end
        {"a", 0, 0},         // offset 0: as the runtime, nothing is found
        {"", 1, 0},          // an empty sub-text is never found
        {"x", 1, 0},
        {"\x82\xAC", 1, 0},  // bytes inside a code point are no match
    };
    for (const Case& c : cases) EXPECT_EQ(Utf8Pos(c.sub, s, c.offset), c.expected) << c.sub << " from " << c.offset;
    // A match after ill-formed bytes is counted in code points, each bad byte being one.
    EXPECT_EQ(Utf8Pos("x", "\xFF\xFE\xE2\x82x"), 4u);
}

TEST(TextUtf8, ConvertsToUtf16AndUtf32AndBack) {
    EXPECT_EQ(Utf8ToUtf16(Mixed), u"a\u00E4\u20AC\U0001D11Eb");
    EXPECT_EQ(Utf8ToUtf16(Mixed).size(), 6u); // the musical symbol needs a surrogate pair
    EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(Mixed)), Mixed);
    EXPECT_EQ(Utf32ToUtf8(Utf8ToUtf32(Mixed)), Mixed);
    // Unpaired surrogates, reversed pairs and values beyond Unicode become U+FFFD.
    EXPECT_EQ(Utf16ToUtf8(std::u16string{0xD834, u'x'}), "\xEF\xBF\xBDx");
    EXPECT_EQ(Utf16ToUtf8(std::u16string{0xDD1E, 0xD834}), "\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(Utf16ToUtf8(std::u16string{u'a', 0xD834}), "a\xEF\xBF\xBD");
    EXPECT_EQ(Utf32ToUtf8(std::u32string{0x110000, 0xD800, 0x10FFFF}), "\xEF\xBF\xBD\xEF\xBF\xBD\xF4\x8F\xBF\xBF");
    EXPECT_EQ(Utf8ToUtf16("\xC3"), u"\uFFFD");
}

TEST(TextUtf8, IteratesCodePointsWithOffsets) {
    std::u32string seen;
    std::vector<size_t> offsets;
    Utf8CodePoints points(Mixed);
    for (auto it = points.begin(); it != points.end(); ++it) {
        seen += *it;
        offsets.push_back(it.Offset());
    }
    EXPECT_EQ(seen, U"a\u00E4\u20AC\U0001D11Eb");
    EXPECT_EQ(offsets, (std::vector<size_t>{0, 1, 3, 6, 10}));
    std::u32string viaRangeFor;
    for (char32_t c : Utf8CodePoints("x\x80y")) viaRangeFor += c;
    EXPECT_EQ(viaRangeFor, U"x\uFFFDy");
}

// Random bytes, biased towards UTF-8 lead and continuation bytes: nothing may read out of bounds (the
// sanitizers watch), every byte belongs to exactly one code point, and conversions stay well-formed.
TEST(TextUtf8, ArbitraryBytesAreSafe) {
    std::mt19937 random(20240613);
    const unsigned char interesting[] = {0x00, 0x41, 0x7F, 0x80, 0x9F, 0xA0, 0xBF, 0xC0, 0xC2, 0xDF, 0xE0,
                                         0xE1, 0xED, 0xEF, 0xF0, 0xF1, 0xF4, 0xF5, 0xFF};
    for (int round = 0; round < 2000; ++round) {
        std::string s(random() % 12, '\0');
        for (char& c : s) c = static_cast<char>(interesting[random() % sizeof interesting]);
        size_t length = Utf8Length(s);
        size_t bytes = 0;
        for (auto it = Utf8CodePoints(s).begin(); it != Utf8CodePoints(s).end(); ++it) {
            ASSERT_EQ(it.Offset(), bytes);
            ASSERT_GE(it.Size(), 1u);
            bytes += it.Size();
        }
        ASSERT_EQ(bytes, s.size());
        std::string rebuilt;
        for (size_t i = 1; i <= length; ++i) rebuilt += Utf8Copy(s, i, 1);
        ASSERT_EQ(rebuilt, s);
        std::string converted = Utf16ToUtf8(Utf8ToUtf16(s));
        ASSERT_TRUE(IsValidUtf8(converted));
        ASSERT_EQ(Utf8Length(converted), length);
        ASSERT_EQ(IsValidUtf8(s), converted == s);
        if (length > 0) {
            ASSERT_GE(Utf8Pos(Utf8Copy(s, length, 1), s), 1u);
        }
    }
}

} // namespace
} // namespace zf
