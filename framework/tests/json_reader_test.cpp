/*
 * Checks a JSON reader by having it and nlohmann-json's SAX parser read the same text, each
 * reporting to a handler that writes its events as lines in one shared format. The two must agree
 * on whether the text is JSON, and the event lines are compared when both accept it. The texts are
 * hand-picked cases, a long string with a special sequence at successive places, and randomly
 * damaged copies of one document. The nesting bound is tested apart from the peer, with expected
 * results written next to each text.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <charconv>
#include <random>
#include <string>
#include <string_view>

#include "framework/json_reader.h"
#include "framework/tests/element_test_helpers.h"

namespace zf {
namespace {

// std::to_chars without a precision gives the shortest text that reads back as the same double, so
// two numbers match as text when their doubles match. The sign of zero survives: -0.0 becomes
// "-0", not "0".
std::string NumberText(double value) {
    char buffer[40];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminating NUL, so the returned end pointer sets the length.
    return std::string(buffer, result.ptr);
}

// What a reader reported, one line per event; numbers as the shortest text of their double.
struct TRecorder {
    std::string Events;
    bool Null() { return Add("null"); }
    bool Boolean(bool value) { return Add(value ? "true" : "false"); }
    bool Number(double value) { return Add("n " + NumberText(value)); }
    // Works out for itself whether the text is plain ASCII and checks the reader's flag against
    // that. A wrong flag is recorded as a line the peer never writes, so the comparison of events
    // fails.
    bool String(std::string_view text, bool ascii) {
        bool plain = true;
        // Where char is signed, a byte such as 0xC3 is negative and would pass as below 0x80
        // without the cast.
        for (char c : text) plain = plain && static_cast<unsigned char>(c) < 0x80;
        if (plain != ascii) return Add("ascii flag wrong");
        return Add("s " + std::string(text));
    }
    bool Key(std::string_view name, bool ascii) {
        bool plain = true;
        for (char c : name) plain = plain && static_cast<unsigned char>(c) < 0x80;
        if (plain != ascii) return Add("ascii flag wrong");
        return Add("k " + std::string(name));
    }
    bool StartObject() { return Add("{"); }
    bool EndObject() { return Add("}"); }
    bool StartArray() { return Add("["); }
    bool EndArray() { return Add("]"); }
    // Returns true whatever the event, so the recorder never asks for the reading to stop.
    bool Add(const std::string& event) {
        Events += event;
        Events += '\n';
        return true;
    }
};

// The same events from nlohmann-json's SAX parser; every number becomes a double as the element tree takes it.
struct TPeerRecorder {
    using json = nlohmann::json;
    TRecorder Out;
    bool null() { return Out.Null(); }
    bool boolean(bool value) { return Out.Boolean(value); }
    // Integers lose precision here as doubles do: 9007199254740993 is recorded as
    // 9007199254740992.
    bool number_integer(json::number_integer_t value) { return Out.Number(static_cast<double>(value)); }
    bool number_unsigned(json::number_unsigned_t value) { return Out.Number(static_cast<double>(value)); }
    bool number_float(json::number_float_t value, const std::string&) { return Out.Number(value); }
    // Goes straight to Add because the peer gives no ASCII flag; the "s " prefix must stay the
    // same as in TRecorder::String.
    bool string(std::string& value) { return Out.Add("s " + value); }
    bool binary(json::binary_t&) { return false; }
    bool start_object(std::size_t) { return Out.StartObject(); }
    bool key(std::string& name) { return Out.Add("k " + name); }
    bool end_object() { return Out.EndObject(); }
    bool start_array(std::size_t) { return Out.StartArray(); }
    bool end_array() { return Out.EndArray(); }
    // Returning false makes sax_parse return false, which counts as a refusal.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }
};

// Reads text with both readers: they must agree on whether it is JSON and, when it is, on every event.
void ExpectSameAsPeer(const std::string& text) {
    TPeerRecorder peer;
    // Stays false if the peer throws, so an exception also counts as a refusal.
    bool peerRead = false;
    try {
        peerRead = nlohmann::json::sax_parse(text, &peer);
    } catch (const std::exception&) {
    }
    TRecorder ours;
    // The bound of 100000 lies far above the nesting of the texts compared, so depth does not
    // decide the result.
    TJsonReader reader(text, ours, 100000);
    const bool read = reader.Read();
    const std::string shown = text.size() > 60 ? text.substr(0, 60) + "..." : text;
    ASSERT_EQ(read, peerRead) << shown << "\n" << reader.Error();
    // Events of refused text are not compared, as the readers may have reported different amounts
    // before stopping.
    if (read) {
        EXPECT_EQ(ours.Events, peer.Out.Events) << shown;
        EXPECT_TRUE(reader.Error().empty());
    } else {
        EXPECT_FALSE(reader.Error().empty()) << shown;
    }
}

} // namespace

TEST(JsonReader, AgreesWithThePeerOnNumbersStringsAndStructure) {
    const std::string cases[] = {
        // numbers: integers of 64 bits and beyond, signed zero, exponents, ranges, malformed forms
        "[0]", "[-0]", "[-0.0]", "[1.5e3]", "[1E+2]", "[2e-2]", "[123456789]", "[18446744073709551615]",
        "[18446744073709551616]", "[-9223372036854775808]", "[-9223372036854775809]", "[9007199254740993]",
        "[-9007199254740993]", "[123456789012345678901234567890]", "[0.1]", "[1e308]", "[1e309]", "[-1e400]",
        "[1e-400]", "[-1e-400]", "[4.9e-324]", "[2.2250738585072011e-308]", "[1e-310]", "[01]", "[1.]", "[.5]",
        "[-]", "[+1]", "[1e]", "[1e+]", "[-01]", "[0x10]", "[1.5E-3]", "[00]", "[-a]", "[Infinity]", "[NaN]",
        // strings: escapes, surrogate pairs, UTF-8 of every length and the malformed kinds
        R"(["a\"b\\c\/d\be\ff\ng\rh\ti"])", R"(["\u0041\u00e9\u20ac\ud83d\ude00"])", R"(["\u0000x"])",
        R"(["\ud83d"])", R"(["\ude00"])", R"(["\ud83dx"])", R"(["\ud83d\u0041"])", R"(["\ud83d\"])",
        R"(["\uZZZZ"])", R"(["\u12"])", R"(["\x"])", R"(["\'"])", "[\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80\"]",
        "[\"\xc0\x80\"]", "[\"\xc1\xbf\"]", "[\"\xe0\x80\x80\"]", "[\"\xed\xa0\x80\"]", "[\"\xf4\x90\x80\x80\"]",
        "[\"\xf5\x80\x80\x80\"]", "[\"\xc3\"]", "[\"\xe2\x82\"]", "[\"\x80\"]", "[\"\xff\"]", "[\"a\tb\"]",
        "[\"a\nb\"]", std::string("[\"a\0b\"]", 7), "[\"\x7f\"]", "[\"unterminated]", R"(["a\)",
        // keys, nesting, literals, blanks
        R"({"a":1,"b":{"c":[true,false,null]},"a":"x"})", R"({"k\u00e9y":{},"":[]})", R"({"a" : 1 , "b":[ ]})",
        "{\"a\":1}\n", " \t\r\n{ }\r\n", "{\"a\":1,}", "{\"a\" 1}", "{a:1}", "{'a':1}", "{\"a\":}", "{,}", "[1,]",
        "[,1]", "[1 2]", "[[[[]]]]", "[{\"a\":[{}]}]", "[tru]", "[truex]", "[nul]", "[True]", "{\"a\":1} x",
        "{\"a\":1}{}", "", " ", "{", "}", "]", "[", "\"only\"", "42", "null",
        // a byte order mark; a NUL after the value ends the text as in a C string
        "\xef\xbb\xbf{\"a\":1}", "\xef\xbb{\"a\":1}", std::string("{\"a\":1}\0garbage", 15),
        std::string("{\"a\":1\0}", 8), "{\"a\":1}\x0b", "{\"a\":1}\xc2\xa0",
    };
    for (const std::string& text : cases) ExpectSameAsPeer(text);
    // Strings are scanned eight bytes at a time: each kind of stop at every place of a long string.
    for (const std::string stop : {"\"", "\\n", "\\", "\x01", "\x1f", "\x7f", "\xc3\xa9", "\xff", " "}) {
        // Twenty places cover each offset within an eight-byte step at least twice, and leave at
        // least five x's after the stop.
        for (size_t at = 0; at < 20; ++at) {
            std::string text = "[\"" + std::string(24, 'x') + "\"]";
            // The 2 skips the opening bracket and quote, so place 0 is the string's first byte.
            text.insert(2 + at, stop);
            ExpectSameAsPeer(text);
        }
    }
}

TEST(JsonReader, AgreesWithThePeerOnDamagedText) {
    std::mt19937 random(94);
    const std::string original =
        "{\"name\":\"Caf\xc3\xa9\",\"n\":[1.5,-2,3e4,0],\"o\":{\"t\":true,\"f\":false,\"z\":null,"
        "\"e\":\"a\\u00e9\\n\\\"\\ud83d\\ude00\"},\"big\":12345678901234567890}";
    ExpectSameAsPeer(original);
    for (int round = 0; round < 4000; ++round) {
        // The length 14 takes in the literal's terminating NUL after its 13 visible characters, so
        // a zero byte is among those passed.
        std::string text = elementtest::Damaged(original, random, 4, std::string_view("{}[]\",:\\0e-.u", 14));
        ExpectSameAsPeer(text);
        // A fatal assertion in the helper leaves the helper alone, so the loop has to stop itself.
        if (testing::Test::HasFatalFailure()) return;
    }
}

TEST(JsonReader, RefusesNestingBeyondItsBound) {
    struct TCase {
        std::string Text;
        bool Read;
    };
    // With a bound of 8, arrays and objects count alike: seven arrays around an object holding a
    // number make eight levels and pass, while an empty object in place of the number makes a
    // ninth and is refused.
    const TCase cases[] = {
        {std::string(8, '[') + std::string(8, ']'), true},
        {std::string(9, '[') + std::string(9, ']'), false},
        {"[[[[[[[{\"a\":1}]]]]]]]", true},
        {"[[[[[[[{\"a\":{}}]]]]]]]", false},
        {std::string(200000, '[') + std::string(200000, ']'), false},
    };
    for (const TCase& c : cases) {
        TRecorder events;
        TJsonReader reader(c.Text, events, 8);
        EXPECT_EQ(reader.Read(), c.Read) << c.Text.substr(0, 30);
        EXPECT_EQ(reader.Error().empty(), c.Read);
    }
}

} // namespace zf
