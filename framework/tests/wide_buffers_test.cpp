// NUL-terminated UTF-16 buffers: lengths, copies bounded by a count or by the NUL, scanning, and blocks that
// hold exactly what was asked (the sanitizer reports any write past them).
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "framework/wide_buffers.h"

namespace zf {
namespace {

std::u16string Text(const char16_t* buffer) {
    return buffer ? std::u16string(buffer) : u"<none>";
}

TEST(WideBuffers, LengthEndAndScan) {
    char16_t text[] = u"Gr\u00FC\u00DFe aus K\u00F6ln";
    EXPECT_EQ(WStrLen(text), 14u);
    EXPECT_EQ(WStrEnd(text), text + 14);
    EXPECT_EQ(*WStrEnd(text), u'\0');
    char16_t empty[] = u"";
    EXPECT_EQ(WStrLen(empty), 0u);
    EXPECT_EQ(WStrEnd(empty), empty);

    const struct {
        char16_t C;
        long At; // -1: none
    } scans[] = {{u'G', 0}, {u'\u00DF', 3}, {u' ', 5}, {u'n', 13}, {u'x', -1}, {u'\0', 14}};
    for (const auto& s : scans) {
        char16_t* found = WStrScan(text, s.C);
        if (s.At < 0)
            EXPECT_EQ(found, nullptr) << int(s.C);
        else
            EXPECT_EQ(found, text + s.At) << int(s.C);
    }
    // Only the first place counts, and nothing past the NUL is looked at.
    char16_t twice[] = {u'a', u'b', u'a', u'\0', u'z', u'\0'};
    EXPECT_EQ(WStrScan(twice, u'a'), twice);
    EXPECT_EQ(WStrScan(twice, u'z'), nullptr);
}

TEST(WideBuffers, CopiesStopAtTheCountOrTheNul) {
    const struct {
        const char16_t* Source;
        size_t MaxLen;
        const char16_t* Result;
    } cases[] = {
        {u"abcdef", 3, u"abc"}, {u"abc", 10, u"abc"}, {u"abc", 0, u""}, {u"", 5, u""}, {u"\U0001F600x", 2, u"\U0001F600"},
    };
    for (const auto& c : cases) {
        char16_t dest[16];
        std::fill(std::begin(dest), std::end(dest), u'#');
        EXPECT_EQ(WStrLCopy(dest, c.Source, c.MaxLen), dest);
        EXPECT_EQ(Text(dest), c.Result);
        EXPECT_EQ(dest[std::char_traits<char16_t>::length(c.Result) + 1], u'#') << "nothing written after the NUL";
    }
    char16_t dest[8];
    WStrPLCopy(dest, "K\xC3\xB6ln am Rhein", 4); // UTF-8 in, UTF-16 out
    EXPECT_EQ(Text(dest), u"K\u00F6ln");
    WStrPLCopy(dest, "", 4);
    EXPECT_EQ(Text(dest), u"");

    // Moving copies exactly count characters, also when the areas overlap.
    char16_t row[] = u"abcdef";
    WStrMove(row + 1, row, 4);
    EXPECT_EQ(Text(row), u"aabcdf");
    WStrMove(row, row + 2, 3);
    EXPECT_EQ(Text(row), u"bcdcdf");
}

TEST(WideBuffers, NewBlocksHoldTheCharactersAndTheNul) {
    EXPECT_EQ(WStrNew(nullptr), nullptr);
    for (const char16_t* source : {u"", u"x", u"Stra\u00DFe mit \U0001F600"}) {
        char16_t* copy = WStrNew(source);
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy, source);
        EXPECT_EQ(Text(copy), Text(source));
        WStrDispose(copy);
    }
    // A block of n bytes takes n bytes; one too small for a character still holds the NUL.
    char16_t* block = WStrAlloc(10);
    EXPECT_EQ(block[0], u'\0');
    WStrPLCopy(block, "four", 4);
    EXPECT_EQ(Text(block), u"four");
    WStrDispose(block);
    char16_t* tiny = WStrAlloc(0);
    EXPECT_EQ(WStrLen(tiny), 0u);
    WStrDispose(tiny);
    WStrDispose(nullptr);
}

} // namespace
} // namespace zf
