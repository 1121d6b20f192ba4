/*
 * Checks the bit, hexadecimal, hash and half-precision helpers with small tables, and two of them
 * exhaustively or against a second implementation. The bit texts come in two orders: the routines
 * that write binary text put the lowest bit first, while those that read it expect the highest bit
 * first, so one does not undo the other. The hexadecimal routines do form such a pair, which is
 * checked over all byte values. HashCode is compared with a Pascal version, and WordToFloat16 with
 * the compiler's own type where there is one.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "helpers/bit_routines.h"
#include "rtl/memory_stream.h"
#include "testkit/reference_table.h"

namespace zf {
namespace {

TEST(BitRoutines, CheckBit) {
    // Bits are numbered from 1: the value 5 is binary 101 and has bits 1 and 3. Bit 0 is true for
    // the value 0 and false for 1, and numbers below 0 or above 32 give false.
    struct Case {
        int32_t Value;
        int Bit;
        bool Expected;
    } cases[] = {
        {5, 1, true},
        {5, 2, false},
        {5, 3, true},
        {0, 0, true},
        {1, 0, false},
        {-1, 32, true},
        {-1, 33, false},
        {-1, 255, false},
        {-1, -1, false},
        {std::numeric_limits<int32_t>::min(), 32, true},
        {std::numeric_limits<int32_t>::min(), 31, false},
        {0x40000000, 31, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckBit(c.Value, c.Bit), c.Expected) << c.Value << " bit " << c.Bit;
}

TEST(BitRoutines, BinaryTextsPutTheLowestBitFirst) {
    EXPECT_EQ(IntToBinary(1), "1" + std::string(31, '0'));
    EXPECT_EQ(IntToBinary(-1), std::string(32, '1'));
    EXPECT_EQ(IntToBinary(std::numeric_limits<int32_t>::min()), std::string(31, '0') + "1");
    // 6 is 2 + 4, so the second and third places are set and the text begins with 011.
    EXPECT_EQ(ByteToBinary(6), "01100000");
    EXPECT_EQ(ByteToBinary(0x1FF), "11111111"); // only the low bits show
    EXPECT_EQ(WordToBinary(0x8001), "1000000000000001");
    // This case shows the order, which 0x8001 cannot, as its text reads the same from both ends.
    EXPECT_EQ(WordToBinary(2), "0100000000000000");
}

TEST(BitRoutines, BinaryToNumbersPutTheHighestBitFirst) {
    EXPECT_EQ(BinaryToInt64("101"), 5);
    EXPECT_EQ(BinaryToInt64(""), 0);
    EXPECT_EQ(BinaryToInt64("1x1"), 5); // anything but "1" counts as 0
    // With 64 characters the first one lands in the sign bit.
    EXPECT_EQ(BinaryToInt64("1" + std::string(63, '0')), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(BinaryToInt64(std::string(64, '1') + "0000"), -1); // only the first 64 characters count

    // The text is filled with zeros on the left up to whole bytes, so nine digits give four
    // hexadecimal ones. An empty text still gives one byte, "00".
    struct Case {
        std::string Text;
        const char* Expected;
    } cases[] = {
        {"1", "01"},           {"11111111", "00FF"}, {"", "00"},
        {"100000000", "0100"}, {"1010", "0A"},       {"1111111100000001", "00FF01"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BinaryToHex(c.Text), c.Expected) << c.Text;
}

TEST(BitRoutines, HexTextsOfBytes) {
    EXPECT_EQ(StrToHex("AB"), "4142");
    EXPECT_EQ(StrToHex(std::string("\0\xff", 2)), "00FF");
    EXPECT_EQ(WideStrToHex("é"), "C3A9");
    EXPECT_EQ(HexToStr("4142"), "AB");
    // An odd number of digits gives an empty result, not the bytes that could be read.
    EXPECT_EQ(HexToStr("414"), "");
    EXPECT_EQ(HexToStr("00ff"), std::string("\0\xff", 2));
    EXPECT_EQ(WideHexToStr("C3A9"), "é");
    // Pairs are decoded on their own: "G1" copies the 1 and gives 11, while in "1G" nothing
    // follows the G, which then counts as 0 and gives 10.
    EXPECT_EQ(HexToStr("G11G"), "\x11\x10"); // a non-digit copies the digit to its right, as HexToInt
    const std::string all = [] {
        std::string s;
        for (int i = 0; i < 256; ++i)
            s += static_cast<char>(i);
        return s;
    }();
    EXPECT_EQ(HexToStr(StrToHex(all)), all);
}

TEST(BitRoutines, HexToInt) {
    // Each character moves the result up by four bits. In "a-b" the dash takes the value of the b
    // after it, giving A, B, B.
    struct Case {
        const char* Text;
        int32_t Expected;
    } cases[] = {
        {"ff", 255},       {"FF", 255},      {"1G", 16}, {"G1", 17}, {"", 0}, {"7FFFFFFF", 0x7FFFFFFF},
        {"FFFFFFFF", -1},  {"100000000", 0},             // wraps at 32 bits
        {"1FFFFFFFF", -1}, {"G", 0},         {"1é", 16}, // a character of several bytes counts once
        {"a-b", 0xABB},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HexToInt(c.Text), c.Expected) << c.Text;
}

TEST(BitRoutines, HexToStreamWritesAtThePositionAndReturnsThere) {
    TMemoryStream stream;
    stream.WriteBuffer("xyz", 3);
    stream.SetPosition(1);
    HexToStream("41424344", &stream);
    EXPECT_EQ(stream.Position(), 1);
    // Four bytes written at offset 1 replace "yz" and make the stream two bytes longer.
    EXPECT_EQ(stream.Size(), 5);
    std::string bytes(5, '\0');
    stream.SetPosition(0);
    stream.ReadBuffer(bytes.data(), 5);
    EXPECT_EQ(bytes, "xABCD");
    HexToStream("414", &stream); // odd: nothing
    EXPECT_EQ(stream.Size(), 5);
    // A null stream is accepted; the check is that the call returns.
    HexToStream("41", nullptr);
}

TEST(BitRoutines, HashCodeIsMurmurHash2) {
    // An independent MurmurHash2 in Pascal over the same bytes.
    const char* declarations = R"(
function Murmur(const s: RawByteString; seed: LongWord): Int64;
const m = $5BD1E995;
var h, k: LongWord; i, n: Integer;
begin
  n := Length(s);
  h := seed xor LongWord(n);
  i := 1;
  while n - i + 1 >= 4 do
  begin
    k := Ord(s[i]) or (Ord(s[i+1]) shl 8) or (Ord(s[i+2]) shl 16) or (LongWord(Ord(s[i+3])) shl 24);
    k := k * m; k := k xor (k shr 24); k := k * m;
    h := h * m; h := h xor k;
    Inc(i, 4);
  end;
  case n - i + 1 of
    3: begin h := h xor (LongWord(Ord(s[i+2])) shl 16); h := h xor (LongWord(Ord(s[i+1])) shl 8);
         h := h xor Ord(s[i]); h := h * m; end;
    2: begin h := h xor (LongWord(Ord(s[i+1])) shl 8); h := h xor Ord(s[i]); h := h * m; end;
    1: begin h := h xor Ord(s[i]); h := h * m; end;
  end;
  h := h xor (h shr 13); h := h * m; h := h xor (h shr 15);
  Result := h;
end;
)";
    // Lengths 0 to 5 reach every tail the algorithm can have, from none to three bytes. The bytes
    // above 7F would expose a signed char widened with its sign.
    const std::string texts[] = {"",
                                 "a",
                                 "ab",
                                 "abc",
                                 "abcd",
                                 "abcde",
                                 "Hello, world!",
                                 "\xff\xfe\xfd\x80",
                                 "héllo wörld ☃",
                                 std::string(1000, 'z')};
    testkit::TReferenceTable table;
    for (const std::string& text : texts)
        for (uint32_t seed : {0x9747B28Cu, 0u, 0xFFFFFFFFu})
            table.Add("IntToStr(Murmur(" + testkit::PascalStr(text) + ", " + std::to_string(seed) + "))",
                      std::to_string(HashCode(text, seed)));
    table.ExpectSameAsPascal(declarations);
    // The 32-bit hash is widened without a sign, so a set top bit must not make the result
    // negative.
    EXPECT_GE(HashCode("abc", 0x9747B28C), 0);
    EXPECT_NE(HashCode("abc", 0x9747B28C), HashCode("abd", 0x9747B28C));
}

TEST(BitRoutines, WordToFloat16) {
    // 0x3C00 has an exponent field of 15, which is the bias, and an empty fraction, so it is 2 to
    // the power 0.
    EXPECT_EQ(WordToFloat16(0x3C00), 1.0f);
    EXPECT_EQ(WordToFloat16(0xC000), -2.0f);
    EXPECT_EQ(WordToFloat16(0x0001), std::ldexp(1.0f, -24));
    EXPECT_EQ(WordToFloat16(0x7C00), std::numeric_limits<float>::infinity());
    EXPECT_EQ(WordToFloat16(0xFC00), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(WordToFloat16(0x7BFF), 65504.0f);
    EXPECT_EQ(WordToFloat16(0x03FF), std::ldexp(1023.0f, -24));             // the largest subnormal
    // Bits are compared from here on because negative zero equals zero and a NaN does not equal
    // itself.
    EXPECT_EQ(std::bit_cast<uint32_t>(WordToFloat16(0x8000)), 0x80000000u); // negative zero keeps its sign
    EXPECT_EQ(std::bit_cast<uint32_t>(WordToFloat16(0x7C01)), 0x7F802000u); // NaN payload moved up 13 places
    // Fraction bit 0x200 moved up 13 places is 0x400000; with the sign and a full exponent that
    // makes FFC00000.
    EXPECT_EQ(std::bit_cast<uint32_t>(WordToFloat16(0xFE00)), 0xFFC00000u);
#if defined(__FLT16_MAX__)
    // Every value that is not a NaN against the compiler's own half-precision type.
    for (uint32_t w = 0; w <= 0xFFFF; ++w) {
        const auto h = std::bit_cast<_Float16>(static_cast<uint16_t>(w));
        // Only a NaN differs from itself. NaNs are left out because a conversion may set their
        // quiet bit, while ours keeps the payload as it is.
        if (h != h) continue;
        // Stops at the first wrong value instead of reporting up to 65536 of them.
        ASSERT_EQ(std::bit_cast<uint32_t>(WordToFloat16(static_cast<uint16_t>(w))),
                  std::bit_cast<uint32_t>(static_cast<float>(h)))
            << std::hex << w;
    }
#endif
}

TEST(BitRoutines, ReverseBytes) {
    unsigned char three[] = {1, 2, 3};
    ReverseBytes(three, 3);
    EXPECT_EQ(three[0], 3);
    EXPECT_EQ(three[1], 2);
    EXPECT_EQ(three[2], 1);
    unsigned char four[] = {1, 2, 3, 4};
    ReverseBytes(four, 4);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(four), 4), std::string("\4\3\2\1", 4));
    // The array now reads 4, 3, 2, 1. Lengths of one, zero and below zero must leave it so, and a
    // null pointer is accepted with length zero.
    ReverseBytes(four, 1);
    EXPECT_EQ(four[0], 4);
    ReverseBytes(four, 0);
    ReverseBytes(nullptr, 0);
    ReverseBytes(four, -3);
    EXPECT_EQ(four[0], 4);
}

} // namespace
} // namespace zf
