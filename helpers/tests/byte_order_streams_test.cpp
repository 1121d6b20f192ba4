/*
 * Checks reading and writing of numbers in either byte order, and two routines that rearrange a
 * whole stream. In the typed calls the flag asks for the bytes to be reversed, which on a
 * little-endian machine means big-endian data in the stream. Each call moves the stream's position
 * on, so the order of the calls in a test decides which bytes they meet.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "helpers/byte_order_streams.h"
#include "rtl/memory_stream.h"

namespace zf {
namespace {

std::vector<uint8_t> Bytes(TMemoryStream& stream) {
    // Takes the content from the first byte to the size, without using or moving the position.
    const auto* p = static_cast<const uint8_t*>(stream.Memory());
    return std::vector<uint8_t>(p, p + stream.Size());
}

void Fill(TMemoryStream& stream, const std::vector<uint8_t>& bytes) {
    // Clearing first keeps a longer earlier content from showing behind the new bytes, and the
    // rewind below lets reading start at the first one.
    stream.Clear();
    stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    stream.SetPosition(0);
}

TEST(ByteOrderStreams, ReadsValuesInBothOrders) {
    TMemoryStream stream;
    // Reversed, these bytes are 00000100, or 256; in the machine's own order they are 00010000, or
    // 65536.
    Fill(stream, {0, 0, 1, 0});
    int32_t value = 0;
    ReadLongSwapped(&stream, value, true);
    EXPECT_EQ(value, 256);
    stream.SetPosition(0);
    ReadLongSwapped(&stream, value, false);
    EXPECT_EQ(value, 65536);

    // The reads below use up these sixteen bytes in turn: 4, 2, 8 and 1, and the last one is left
    // for the short read.
    Fill(stream, {0xFF, 0xFF, 0xFF, 0xFE, 0x12, 0x34, 0x80, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0xAB});
    ReadLongSwapped(&stream, value, true);
    EXPECT_EQ(value, -2);
    uint16_t word = 0;
    ReadWordSwapped(&stream, word, true);
    EXPECT_EQ(word, 0x1234);
    int64_t big = 0;
    ReadInt64Swapped(&stream, big, true);
    EXPECT_EQ(static_cast<uint64_t>(big), 0x8001020304050607ull);
    uint8_t byte = 0;
    ReadByteSwapped(&stream, byte, true);
    EXPECT_EQ(byte, 0x08);
    // One byte left for a 4-byte value: what was read is kept, the rest is zero.
    uint32_t longWord = 0xFFFFFFFF;
    // The variable starts with all bits set, so the result also proves that the three bytes not
    // read were cleared.
    ReadLongWordSwapped(&stream, longWord, true);
    EXPECT_EQ(longWord, 0xABu);
}

TEST(ByteOrderStreams, WritesValuesAndFloatsRoundTrip) {
    TMemoryStream stream;
    EXPECT_EQ(WriteWordSwapped(&stream, 258, true), 2);
    // 258 is 0102, so its high byte comes first.
    EXPECT_EQ(Bytes(stream), (std::vector<uint8_t>{1, 2}));
    EXPECT_EQ(WriteLongSwapped(&stream, 0x01020304, false), 4);
    EXPECT_EQ(WriteByteSwapped(&stream, 9, true), 1);
    EXPECT_EQ(Bytes(stream), (std::vector<uint8_t>{1, 2, 4, 3, 2, 1, 9}));

    // 0.5f is 3F000000: big-endian puts 3F first.
    stream.Clear();
    WriteSingleSwapped(&stream, true, 0.5f);
    WriteSingleSwapped(&stream, false, -1.25f);
    EXPECT_EQ(Bytes(stream)[0], 0x3F);
    stream.SetPosition(0);
    float a = 0, b = 0;
    ReadSingleSwapped(&stream, a, true);
    ReadSingleSwapped(&stream, b, false);
    EXPECT_EQ(a, 0.5f);
    EXPECT_EQ(b, -1.25f);
}

TEST(ByteOrderStreams, WriteSwappedReversesTheCallersBuffer) {
    TMemoryStream stream;
    uint8_t buffer[3] = {1, 2, 3};
    EXPECT_EQ(WriteSwapped(&stream, buffer, 3, true), 3);
    // The reversal happens in the caller's own buffer and is not undone, so a caller that needs
    // the old order must keep a copy.
    EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 3), (std::vector<uint8_t>{3, 2, 1}));
    EXPECT_EQ(Bytes(stream), (std::vector<uint8_t>{3, 2, 1}));
    uint8_t kept[2] = {7, 8};
    WriteSwappedBuf(&stream, kept, 2, false);
    EXPECT_EQ(kept[0], 7);

    // Reading reverses only the bytes actually read.
    stream.SetPosition(2);
    uint8_t into[4] = {0, 0, 0, 0};
    // The stream holds 3, 2, 1, 7, 8 by now. From offset 2 only 1, 7, 8 are left, which become 8,
    // 7, 1, and the fourth byte stays untouched.
    EXPECT_EQ(ReadSwapped(&stream, into, 4, true), 3);
    EXPECT_EQ(std::vector<uint8_t>(into, into + 4), (std::vector<uint8_t>{8, 7, 1, 0}));
}

TEST(ByteOrderStreams, SwapStreamBytes) {
    // An element size of zero, below zero or beyond the stream's length reverses the whole stream.
    // Otherwise a short rest at the end keeps its order: 1 to 5 by twos leaves the 5 in place.
    struct Case {
        std::vector<uint8_t> In;
        bool Swap;
        int ElementSize;
        std::vector<uint8_t> Out;
    } cases[] = {
        {{1, 2, 3, 4, 5}, true, 2, {2, 1, 4, 3, 5}},
        {{1, 2, 3}, true, 0, {3, 2, 1}},
        {{1, 2, 3}, true, -4, {3, 2, 1}},
        {{1, 2, 3, 4, 5, 6, 7}, true, 3, {3, 2, 1, 6, 5, 4, 7}},
        {{1, 2, 3}, true, 100000, {3, 2, 1}},
        {{1, 2, 3}, false, 2, {1, 2, 3}},
        {{}, true, 2, {}},
    };
    for (const Case& c : cases) {
        TMemoryStream stream;
        Fill(stream, c.In);
        // The result is the stream's size, even when nothing was swapped.
        EXPECT_EQ(SwapStreamBytes(&stream, c.Swap, c.ElementSize), static_cast<int64_t>(c.In.size()));
        EXPECT_EQ(Bytes(stream), c.Out) << "element size " << c.ElementSize;
    }
}

TEST(ByteOrderStreams, ReverseStreamBlocks) {
    // The blocks change places, but the bytes within each keep their order. Sizes of zero or
    // beyond the stream's length change nothing.
    struct Case {
        std::string In;
        int BlockSize;
        std::string Out;
    } cases[] = {
        {"AABBCC", 2, "CCBBAA"},
        {"ABCDEFGH", 4, "EFGHABCD"},
        {"ABC", 1, "CBA"},
        {"ABCDE", 2, "ECDAB"},  // not a multiple: the short last block goes first
        {"ABC", 0, "ABC"},
        {"ABC", 8, "ABC"},
    };
    for (const Case& c : cases) {
        TMemoryStream stream;
        Fill(stream, std::vector<uint8_t>(c.In.begin(), c.In.end()));
        EXPECT_EQ(ReverseStreamBlocks(&stream, c.BlockSize), static_cast<int64_t>(c.In.size()));
        const std::vector<uint8_t> out = Bytes(stream);
        EXPECT_EQ(std::string(out.begin(), out.end()), c.Out) << c.In << " by " << c.BlockSize;
    }
}

} // namespace
} // namespace zf
