#include <gtest/gtest.h>

#include "helpers/text_search.h"

namespace zf {
namespace {

TEST(TextSearch, WideTextPosIgnoresCaseAndCountsCodePoints) {
    struct Case {
        const char* Sub;
        const char* Text;
        size_t Expected;
    } cases[] = {
        {"abc", "xxABCxx", 3},
        {"", "abc", 0}, // an empty text is never found
        {"abc", "", 0},
        {"x", "abc", 0},
        {"ÄÖ", "aäöb", 2},               // non-ASCII letters fold too
        {"b", "ääb", 3},                 // positions count code points, not bytes
        {"straße", "STRASSE STRAßE", 9}, // ß has no one-character upper case, so it only matches itself
        {"σ", "ΑΣ", 2},
        {"abc", "ab", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WideTextPos(c.Sub, c.Text), c.Expected) << c.Sub << " in " << c.Text;
}

TEST(TextSearch, TextFindGivesByteOffsetsAndMatchLength) {
    size_t size = 0;
    EXPECT_EQ(TextFind("X", "axbXc", 2, &size), 3u);
    EXPECT_EQ(size, 1u);
    EXPECT_EQ(TextFind("x", "abc", 0), std::string_view::npos);
    EXPECT_EQ(TextFind("a", "abc", 3), std::string_view::npos); // from past the end
    // The dotless i (two bytes) upper-cases to I, so "I" finds it with a longer match.
    EXPECT_EQ(TextFind("I", "xı", 0, &size), 1u);
    EXPECT_EQ(size, 2u);
}

TEST(TextSearch, IllFormedBytesMatchOnlyThemselves) {
    const std::string text = "a\xff"
                             "b\xfe"
                             "c";
    EXPECT_EQ(TextFind("\xfe", text), 3u);
    EXPECT_EQ(TextFind("\xfe"
                       "C",
                       text),
              3u);
    EXPECT_EQ(WideTextPos("\xfd", text), 0u);
}

// Separators without letters match their own bytes, also right after ill-formed or multi-byte characters.
TEST(TextSearch, SeparatorsAreFoundBesideAnyCharacters) {
    struct Case {
        const char* Sub;
        std::string Text;
        size_t From, Expected;
    };
    const Case cases[] = {
        {"--", "\xe2-\xc3\xa4--x", 0, 4},     {"-", "\xe2-x", 0, 1},
        {"\r\n", "a\n\r\nb", 0, 2},           {":", "\xf0\x9f\x98\x80:1:2", 5, 6},
        {"12", "\xc4\xb1\x31\x32\x33", 0, 2}, {"/", "a\\b", 0, std::string_view::npos},
    };
    for (const Case& c : cases) {
        size_t size = 0;
        EXPECT_EQ(TextFind(c.Sub, c.Text, c.From, &size), c.Expected) << c.Sub << " in " << c.Text;
        if (c.Expected != std::string_view::npos) EXPECT_EQ(size, std::string_view(c.Sub).size());
    }
}

} // namespace
} // namespace zf
