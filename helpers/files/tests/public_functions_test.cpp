#include <gtest/gtest.h>

#include <set>

#include "helpers/files/public_functions.h"
#include "rtl/date_time.h"
#include "rtl/memory_stream.h"
#include "rtl/string_stream.h"

namespace zf {
namespace {

TEST(PublicFunctions, DecodeUndoesEncodeForEveryRemainder) {
    // the payload is the UTF-8 bytes in hexadecimal: two characters a byte, so lengths 0-40 cover
    // every remainder of the payload length by 20
    std::vector<std::string> texts;
    for (size_t length = 0; length <= 40; ++length)
        texts.push_back(std::string(length, static_cast<char>('a' + length % 26)));
    for (size_t length = 1; length <= 19; length += 2)
        texts.push_back(std::string(length, 'x') + "\xC3\xA9"); // odd byte counts of a multi-byte text
    texts.push_back("p\xC3\xA4ss w\xC3\xB6rd \xE2\x82\xAC\xF0\x9F\x98\x80");
    texts.push_back(std::string("\0\x01\xff", 3));
    for (const std::string& text : texts) {
        const std::string scrambled = Encode(text);
        EXPECT_EQ(Decode(scrambled), text) << text;
        if (text.size() >= 8) {
            EXPECT_EQ(scrambled.find(text), std::string::npos) << text;
        }
    }
}

TEST(PublicFunctions, EqualTextsScrambleDifferently) {
    std::set<std::string> forms;
    std::string previous = Encode("secret");
    for (int i = 0; i < 100; ++i) {
        const std::string next = Encode("secret");
        EXPECT_NE(next, previous);
        EXPECT_NE(next[0], previous[0]) << "two in a row start in different rows";
        previous = next;
        forms.insert(next.substr(0, 1));
    }
    EXPECT_EQ(forms.size(), 5u) << "every row is used";
}

TEST(PublicFunctions, ScrambledFormLayout) {
    const std::string scrambled = Encode("ab");
    // payload "6162": length 4, remainder 4, so 14 bytes of filler
    ASSERT_EQ(scrambled.size(), 1u + 4 + 4 + 14);
    EXPECT_EQ(scrambled.substr(1, 4), std::string("\x04\0\0\0", 4));
    TMemoryStream stream;
    stream.WriteBuffer("prefix", 6);
    EncodeToStream("ab", &stream);
    EXPECT_EQ(stream.Size(), 6 + 23); // written at the position
}

TEST(PublicFunctions, DecodeRefusesFormsItDidNotWrite) {
    std::string scrambled = Encode("hello");
    std::string damaged = scrambled;
    damaged[7] = static_cast<char>(damaged[7] ^ 0x40);
    const struct {
        std::string Input;
        const char* Why;
    } cases[] = {
        {"", "empty"},
        {"x", "one byte"},
        {scrambled.substr(0, 4), "no length"},
        {scrambled.substr(0, 12), "payload cut short"},
        {std::string("\x01") + scrambled.substr(1), "no row marker"},
        {scrambled.substr(0, 1) + std::string("\xff\xff\xff\x7f", 4) + "abc", "length beyond the bytes"},
        {damaged, "a payload byte changed"},
        {scrambled.substr(0, 1) + std::string("\x03\0\0\0", 4) + scrambled.substr(5), "odd payload length"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Decode(c.Input), "") << c.Why;
    // the stream is read from its start whatever its position
    TStringStream stream(scrambled);
    stream.SetPosition(3);
    EXPECT_EQ(DecodeFromStream(&stream), "hello");
}

TEST(PublicFunctions, BytesAndShifts) {
    EXPECT_EQ(ShiftString("abc", 1), "bcd");
    EXPECT_EQ(ShiftString(ShiftString("abc", 1), -1), "abc");
    EXPECT_EQ(ShiftString("\xff", 1), std::string("\0", 1));
    EXPECT_EQ(ShiftString("a", 257), "b");
    EXPECT_EQ(IntToByteStr(1), std::string("\x01\0\0\0", 4));
    EXPECT_EQ(IntToByteStr(-2), "\xfe\xff\xff\xff");
    for (int32_t value : {0, 1, -1, 0x12345678, INT32_MIN, INT32_MAX})
        EXPECT_EQ(ByteStrToInt(IntToByteStr(value)), value);
    EXPECT_EQ(ByteStrToInt("\x02"), 2);
    EXPECT_EQ(ByteStrToInt(""), 0);
}

TEST(PublicFunctions, DateVariantsAndVideoFiles) {
    EXPECT_TRUE(VarIsDate(VarFromDateTime(EncodeDate(2020, 1, 2))));
    EXPECT_FALSE(VarIsDate(Variant(2.5)));
    EXPECT_FALSE(VarIsDate(Variant("2020-01-02")));
    EXPECT_FALSE(VarIsDate(Unassigned()));
    const struct {
        const char* Name;
        bool Video;
    } cases[] = {
        {"clip.MP4", true},     {"/a/b.c/movie.m2ts", true}, {"x.3gp", true},  {"x.mpeg", true},
        {"mp4", false},         {"photo.jpg", false},        {"video", false}, {"archive.mp4.zip", false},
        {"folder.avi/", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsVideoFile(c.Name), c.Video) << c.Name;
}

} // namespace
} // namespace zf
