#include <gtest/gtest.h>

#include "framework/component_text.h"
#include "helpers/files/token_strings.h"

namespace zf {
namespace {

struct TCase {
    std::string Input;
    std::string Expected;
};

TEST(TokenStrings, EncodeWritesStringsAsCodes) {
    const TCase cases[] = {
        {"x 'ab'", "x#97#98\r\n"},
        {"'ab'", "ab"},
        {"f(1, 'a')", "f(1\r\n,#97\r\n)"},
        {"", ""},
        {"a b.c", "a b. c"},
        {"x = ''", "x=''\r\n"},
        {"x 'it''s'", "x#105#116#39#115\r\n"},
        {"x 'line\r\nbreak'", "x#108#105#110#101#13#10#98#114#101#97#107\r\n"},
        {"x 'caf\xC3\xA9 \xF0\x9F\x98\x80'", "x#99#97#102#233#32#55357#56832\r\n"}, // UTF-16 code units
        {"x 'a'#13#10'b'", "x#97#13#10#98\r\n"},
        {"y $1F 2.5e3", "y$1F\r\n2.5e3\r\n"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(TokenStringEncode(c.Input), c.Expected) << c.Input;
}

TEST(TokenStrings, EncodeGivesBackWhatItCannotRead) {
    for (const char* text : {"x 'open", "x #", "'a'#99999999", "x $"})
        EXPECT_EQ(TokenStringEncode(text), text);
}

TEST(TokenStrings, DecodeQuotesStringsAgain) {
    const TCase cases[] = {
        {"x#97#98", "x'ab'\r\n"},
        {"'a' + 'b'", "'ab'\r\n"},
        {"'a' + 'b' + #99", "'abc'\r\n"},
        {"'it''s'", "'it''s'\r\n"},
        {"a.b.c d", "a.b.c d"},
        {"f(1, 2.5)", "f(1\r\n,2.5\r\n)"},
        {"#233#8364", "'\xC3\xA9\xE2\x82\xAC'\r\n"},
        {"''", "''\r\n"},
        {"", ""},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(TokenStringDecode(c.Input), c.Expected) << c.Input;
}

TEST(TokenStrings, DecodeLeavesQuotesOfCodeSectionsSingle) {
    const TCase cases[] = {
        {"'%CODE x=''1'' %/code b''s'", "'%code x='1' %/code b''s'\r\n"},
        {"'a''%code''%/Code''b'", "'a''%code'%/Code''b'\r\n"},
        {"'%Code x=''1'' no end'", "'%code x='1' no end'\r\n"},
        {"'1''%code 2'' %/code 3'' %code 4'' %/code'", "'1''%code 2' %/code 3'' %code 4' %/code'\r\n"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(TokenStringDecode(c.Input), c.Expected) << c.Input;
}

TEST(TokenStrings, DecodeRaisesTheTokenizersErrors) {
    for (const char* text : {"'a' + b", "'open", "a. 1", "'a' +"})
        EXPECT_THROW(TokenStringDecode(text), EParserError) << text;
}

TEST(TokenStrings, EncodedStringsDecodeToTheirReadableForm) {
    for (const char* text : {"Caption 'Hello, world'", "Value 'caf\xC3\xA9 ''x'''", "Lines 'one\ntwo'"}) {
        const std::string decoded = TokenStringDecode(TokenStringEncode(text));
        EXPECT_EQ(TokenStringEncode(decoded), TokenStringEncode(text)) << text;
    }
}

} // namespace
} // namespace zf
