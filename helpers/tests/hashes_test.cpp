#include <gtest/gtest.h>

#include "helpers/hashes.h"
#include "rtl/exceptions.h"
#include "rtl/memory_stream.h"

namespace zf {
namespace {

std::string Bytes(std::initializer_list<int> values) {
    std::string text;
    for (int v : values)
        text += static_cast<char>(v);
    return text;
}

// Fails every read after the first `goodReads`.
class TFailingStream : public TMemoryStream {
public:
    int GoodReads = 0;
    int64_t Read(void* buffer, int64_t count) override {
        if (GoodReads-- <= 0) throw EReadError("Stream read error");
        return TMemoryStream::Read(buffer, count);
    }
};

TEST(Hashes, PositionSums) {
    EXPECT_EQ(HashString("", 4), std::string(4, '\xFF')) << "an empty sum is written as 255";
    EXPECT_EQ(HashStr("abc", 2), Bytes({196, 98})) << "97 + 99 and 98";
    EXPECT_EQ(HashStr(std::string("\xFF\x00", 2), 1), "\xFF") << "bytes 255 and 0 both add nothing";
    EXPECT_EQ(HashStr(std::string(3, '\x80'), 1), Bytes({128 * 3 % 255})) << "sums wrap modulo 255";
    EXPECT_EQ(WideHashString("\xC3\xBC", 2), Bytes({0xC3, 0xBC})) << "a wide text hashes its UTF-8 bytes";

    TMemoryStream stream;
    stream.WriteBuffer("abcdef", 6);
    stream.SetPosition(3);
    // From offset 1, three bytes "bcd": b + d = 198, c = 99.
    EXPECT_EQ(HashStringForStream(&stream, 2, true, 1, 3), "C663");
    EXPECT_EQ(stream.Position(), 3);
}

// The text routine sums in memory what the stream routine reads in blocks: the same hash for texts shorter and
// longer than a block, with every byte value, and for hash lengths either side of the routine's own sums.
TEST(Hashes, TextAndStreamHashesAgree) {
    std::string text;
    for (int i = 0; i < 25000; ++i) text.push_back(static_cast<char>((i * 131 + i / 7) & 0xFF));
    for (size_t length : {size_t{0}, size_t{1}, size_t{31}, size_t{32}, size_t{10240}, size_t{10241}, text.size()})
        for (int n : {1, 2, 32, 64, 65, 300, 10240}) {
            TMemoryStream stream;
            if (length) stream.WriteBuffer(text.data(), static_cast<int64_t>(length));
            EXPECT_EQ(HashStr(std::string_view(text).substr(0, length), n), HashStringForStream(&stream, n, false, 0, 0))
                << length << " bytes, " << n << " sums";
        }
}

TEST(Hashes, LengthIsKeptWithinItsRange) {
    EXPECT_EQ(HashStr("abc", 0), Bytes({(97 + 98 + 99) % 255}));
    EXPECT_EQ(HashStr("abc", -5).size(), 1u);
    EXPECT_EQ(HashStr("abc", 20000).size(), 10240u);
    EXPECT_EQ(HashStringForStream(nullptr, 3, true, 0, 0), "000000");
}

TEST(Hashes, MaxBytesStopsInsideAnyBlock) {
    std::string content;
    for (int i = 0; i < 30000; ++i)
        content += static_cast<char>(i * 31 % 256);
    TMemoryStream stream;
    stream.WriteBuffer(content.data(), static_cast<int64_t>(content.size()));
    for (int64_t maxBytes : {1, 5, 10239, 10240, 10241, 15000, 29999}) {
        EXPECT_EQ(HashStringForStream(&stream, 7, false, 0, maxBytes),
                  HashStr(content.substr(0, static_cast<size_t>(maxBytes)), 7))
            << maxBytes;
        EXPECT_EQ(HashStringForStream(&stream, 7, false, 100, maxBytes),
                  HashStr(content.substr(100, static_cast<size_t>(maxBytes)), 7))
            << "from 100, " << maxBytes;
    }
    EXPECT_EQ(HashStringForStream(&stream, 7, false, 0, 40000), HashStr(content, 7))
        << "a limit past the end";
}

TEST(Hashes, PositionIsRestoredWhenReadingFails) {
    TFailingStream stream;
    stream.WriteBuffer(std::string(30000, 'x').data(), 30000);
    stream.SetPosition(77);
    stream.GoodReads = 1;
    EXPECT_THROW(HashStringForStream(&stream, 4, false, 0, 0), EReadError);
    EXPECT_EQ(stream.Position(), 77);
}

TEST(Hashes, ChecksumIs128SumsInHexadecimal) {
    TMemoryStream stream;
    stream.WriteBuffer("abc", 3);
    EXPECT_EQ(
        ChecksumForStream(&stream), "616263" + [] {
            std::string rest;
            for (int i = 0; i < 125; ++i)
                rest += "FF"; // empty sums are the character 255
            return rest;
        }());
}

} // namespace
} // namespace zf
