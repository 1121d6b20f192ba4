/*
 * Checks the UTF-8 text helpers with short literals, among them two-byte characters that would
 * expose counting in bytes. Positions are counted in characters from 1, and 0 means not found. Two
 * of the helpers also move the caller's pointer or view past what they read, so the order of the
 * calls in those tests matters.
 */
#include <gtest/gtest.h>

#include "framework/wide_file_text.h"

namespace zf {

TEST(WideFileText, ReplaceReverseAndDelimiters) {
    EXPECT_EQ(Tnt_WideStringReplace("aXbxc", "x", "-", TReplaceFlags{rfReplaceAll, rfIgnoreCase}), "a-b-c");
    EXPECT_EQ(Tnt_WideStringReplace("aXbxc", "x", "-", TReplaceFlags{}), "aXb-c");
    EXPECT_EQ(Tnt_WideStringReplace("aXbxc", "x", "-", TReplaceFlags{rfIgnoreCase}), "a-bxc");
    // An empty search text matches nowhere, so the text comes back unchanged even with
    // rfReplaceAll.
    EXPECT_EQ(Tnt_WideStringReplace("abc", "", "-", TReplaceFlags{rfReplaceAll}), "abc");

    // The two bytes of the accented character keep their order while the characters are reversed.
    EXPECT_EQ(WideReverseString("ab\xC3\xA9z"), "z\xC3\xA9"
                                                "ba");
    EXPECT_EQ(WideReverseString(""), "");
    // The dot is character 4 but byte 5, as the first character takes two bytes.
    EXPECT_EQ(WideLastDelimiter("/\\.", "\xC3\xA9/b.c"), 4u);
    EXPECT_EQ(WideLastDelimiter(std::string("x\0", 2), std::string("x\0", 2)), 1u); // a NUL never matches
    EXPECT_EQ(WideLastDelimiter("/", "abc"), 0u);
    EXPECT_TRUE(WideIsPathDelimiter("a\\b", 2));
    EXPECT_FALSE(WideIsPathDelimiter("a/b", 2)); // only "\\" counts here
    EXPECT_FALSE(WideIsPathDelimiter("a/b", 1));
    // Positions 0 and 4 lie outside the three characters and give false instead of an error.
    EXPECT_FALSE(WideIsPathDelimiter("a/b", 0));
    EXPECT_FALSE(WideIsPathDelimiter("a/b", 4));
    EXPECT_TRUE(WideIsDelimiter(",;", "a;b", 2));
    EXPECT_FALSE(WideIsDelimiter(",;", "a;b", 3));
}

TEST(WideFileText, StringArrays) {
    const char array[] = "one\0two\0\0";
    // The result keeps the two closing NULs: 3 + 1 + 3 + 1 + 1 = 9 bytes. The NUL that the literal
    // adds by itself is not included.
    EXPECT_EQ(ExtractStringArrayStr(array), std::string("one\0two\0\0", 9));
    EXPECT_EQ(ExtractStringArrayStr("\0\0"), std::string("\0\0", 2));
    EXPECT_EQ(ExtractStringArrayStr(nullptr), "");

    const char* p = "a;bc;;d";
    const char* const start = p;
    EXPECT_EQ(ExtractStringFromStringArray(p, ';'), "a");
    // The pointer moves past the separator as well. Two separators in a row therefore give an
    // empty item, and the last item leaves it on the NUL at offset 7.
    EXPECT_EQ(p, start + 2);
    EXPECT_EQ(ExtractStringFromStringArray(p, ';'), "bc");
    EXPECT_EQ(ExtractStringFromStringArray(p, ';'), "");
    EXPECT_EQ(ExtractStringFromStringArray(p, ';'), "d"); // no further separator: the rest
    EXPECT_EQ(*p, '\0');
    EXPECT_EQ(p, start + 7);
    EXPECT_EQ(ExtractStringFromStringArray(p, ';'), ""); // resting on the NUL
    EXPECT_EQ(p, start + 7);
}

TEST(WideFileText, DeleteInsertAndQuotes) {
    struct Case {
        int64_t index, count;
        const char* expected;
    };
    // The range is clipped to the text. Index 0 with count 2 covers positions 0 and 1, of which
    // just position 1 exists, so one character goes. Index -3 with count 2 ends before the text
    // and removes nothing.
    for (const Case& c : {Case{0, 2,
                               "\xC3\xA9"
                               "cd"},
                          Case{1, 2, "cd"}, Case{2, 1, "acd"}, Case{3, 9, "a\xC3\xA9"},
                          Case{5, 1,
                               "a\xC3\xA9"
                               "cd"},
                          Case{-3, 2,
                               "a\xC3\xA9"
                               "cd"},
                          Case{2, 0,
                               "a\xC3\xA9"
                               "cd"}}) {
        // The literal is split because "c" and "d" are hex digits and would be read as part of the
        // escape.
        std::string s = "a\xC3\xA9"
                        "cd";
        WideDelete(s, c.index, c.count);
        EXPECT_EQ(s, c.expected) << c.index << "," << c.count;
    }
    std::string s = "a\xC3\xA9"
                    "d";
    WideInsert("XY", s, 3);
    EXPECT_EQ(s, "a\xC3\xA9XYd");
    // Positions outside the text are moved to its nearest end: 0 inserts in front, 99 appends.
    WideInsert("<", s, 0);
    WideInsert(">", s, 99);
    EXPECT_EQ(s, "<a\xC3\xA9XYd>");

    EXPECT_EQ(WideQuotedStr("it's", '\''), "'it''s'");
    std::string_view src = "'it''s' rest";
    // Takes the quoted part off the front of the view and turns doubled quotes into single ones.
    EXPECT_EQ(WideExtractQuotedStr(src, '\''), "it's");
    EXPECT_EQ(src, " rest");
    // Without a quote at the front the result is empty and the view stays where it is.
    EXPECT_EQ(WideExtractQuotedStr(src, '\''), "");
    EXPECT_EQ(src, " rest");
    src = "'open";
    // With no closing quote the rest of the text is taken and the view ends up empty.
    EXPECT_EQ(WideExtractQuotedStr(src, '\''), "open");
    EXPECT_TRUE(src.empty());
}

} // namespace zf
