#include <gtest/gtest.h>

#include "helpers/html_coding.h"

namespace zf {
namespace {

struct TCase {
    std::string Input;
    std::string Expected;
};

TEST(HtmlCoding, HTMLEncodeWritesEntitiesAndLineBreaks) {
    const TCase cases[] = {
        {"a<b & c's\n", "a&lt;b &amp; c&rsquo;s<br/>"},
        {"\"", "&quot;"},
        {"x\r\ny>", "x<br/>y&gt;"},
        {"é", "é"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(HTMLEncode(c.Input), c.Expected) << c.Input;
}

TEST(HtmlCoding, HTMLDecodeIgnoresCaseAndDecodesAmpersandFirst) {
    const TCase cases[] = {
        {"&LT;b&gt;", "<b>"},   {"&amp;lt;", "<"},  {"&NBSP;x&quot;", " x\""},
        {"&rsquo;&Amp;", "'&"}, {"plain", "plain"}, {"&unknown;", "&unknown;"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(HTMLDecode(c.Input), c.Expected) << c.Input;
}

TEST(HtmlCoding, HTMLStripRemovesTagsAndBreaksLines) {
    const TCase cases[] = {
        {"<p>Hello<br>World</p>", "Hello\r\nWorld"},
        {"a<b", "a<b"},
        {"no tags at all", "no tags at all"},
        {"x<HR>y", "x\r\ny"},
        {"x<br/>y", "xy"},         // only the bare forms are line breaks
        {"a<i>b</i>c<d", "abc<d"}, // the unclosed tag stays with its rest
        {"<>", ""},
        {"a>b<c>d", "a>bd"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(HTMLStrip(c.Input), c.Expected) << c.Input;
}

TEST(HtmlCoding, URLEncodeKeepsOnlyItsSafeSet) {
    const TCase cases[] = {
        {"a b/é", "a%20b%2F%C3%A9"},  {"_~", "%5F%7E"},
        {"!$'()*,-.", "!$'()*,-."},   {"AZaz09", "AZaz09"},
        {"a+b=c&d", "a%2Bb%3Dc%26d"}, {std::string("\0", 1), "%00"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(URLEncode(c.Input), c.Expected) << c.Input;
}

TEST(HtmlCoding, URLDecodeHandlesBrokenAndSoftLineBreaks) {
    const TCase cases[] = {
        {"a%20b%2F%C3%A9", "a b/é"},
        {"abc%4", "abc"},
        {"abc%", "abc"},
        {"100%zz", "100%zz"},
        {"%4a%4A", "JJ"},
        {"a%\nb", "ab"},
        {"a%\n\rb", "ab"},
        {"a%\r\nb", "ab"},
        {"a%\rb", "ab"},
        {"%%41", "%A"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(URLDecode(c.Input), c.Expected) << c.Input;
}

TEST(HtmlCoding, EveryByteSurvivesTheRoundTrips) {
    std::string bytes;
    for (int i = 0; i < 256; ++i)
        bytes += static_cast<char>(i);
    EXPECT_EQ(URLDecode(URLEncode(bytes)), bytes);
    EXPECT_EQ(UnEscape(Escape(bytes)), bytes);
    EXPECT_EQ(UnEscape(EscapeString(bytes)), bytes);
    EXPECT_EQ(EscapeString(bytes).size(), 3u * 256);
}

TEST(HtmlCoding, EscapeCodesControlPercentAndHighBytes) {
    const TCase cases[] = {
        {"a\tb%c", "a%09b%25c"},
        {"é", "%C3%A9"},
        {"plain text!", "plain text!"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Escape(c.Input), c.Expected) << c.Input;
    EXPECT_EQ(EscapeString("AB"), "%41%42");
    EXPECT_EQ(UnEscape("%41%42"), "AB");
    // a "%" at the very end reads nothing beyond the text
    EXPECT_EQ(UnEscape("x%4").size(), 2u);
    EXPECT_EQ(UnEscape("x%").size(), 2u);
}

TEST(HtmlCoding, EmailAddressSyntax) {
    const struct {
        const char* Address;
        bool Valid;
    } cases[] = {
        {"anna@example.org", true},
        {"anna@localhost", false},
        {"anna.berg@mail.example.org", true},
        {"\"anna berg\"@example.org", true},
        {"\"a\\\"b\"@example.org", true},
        {"anna@-example.org", false},
        {"anna@example..org", false},
        {"", false},
        {"anna@example.org.", false},
        {"anna@ex-ample.org", true},
        {"anna@ex--ample.org", true},
        {"anna@example-.org", false},
        {".anna@example.org", false},
        {"anna..berg@example.org", false},
        {"an+na@example.org", true},
        {"anna@exa_mple.org", false},
        {"ännä@example.org", true},
        {"anna", false},
        {"@example.org", false},
        {"\"open@example.org", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsValidEmailAddress(c.Address), c.Valid) << c.Address;
}

} // namespace
} // namespace zf
