// The read-ahead view answers every read, seek and size as its source does, across window edges, for
// large blocks and past the end.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "metadata/read_ahead_stream.h"
#include "rtl/memory_stream.h"

namespace zf {
namespace {

TEST(ReadAheadStream, ReadsAndSeeksAsItsSourceDoes) {
    TMemoryStream source, reference;
    std::mt19937 random(20261215);
    for (int i = 0; i < 5000; ++i) {
        const uint8_t b = static_cast<uint8_t>(random());
        source.WriteBuffer(&b, 1);
        reference.WriteBuffer(&b, 1);
    }
    reference.SetPosition(0);
    TReadAheadStream view(&source, 256);
    EXPECT_EQ(view.Size(), 5000);
    for (int step = 0; step < 3000; ++step) {
        const int kind = static_cast<int>(random() % 4);
        if (kind == 0) {
            const int64_t to = static_cast<int64_t>(random() % 5200) - 50;
            EXPECT_EQ(view.Seek(to, soBeginning), reference.Seek(to, soBeginning));
        } else if (kind == 1) {
            const int64_t by = static_cast<int64_t>(random() % 600) - 300;
            EXPECT_EQ(view.Seek(by, soCurrent), reference.Seek(by, soCurrent));
        } else {
            // Mostly small reads, some larger than the window.
            const int64_t count = kind == 2 ? static_cast<int64_t>(random() % 16) : static_cast<int64_t>(random() % 900);
            std::vector<uint8_t> mine(static_cast<size_t>(count) + 1, 0xAA), theirs(mine);
            const int64_t got = view.Read(mine.data(), count);
            const int64_t expected = reference.Position() < 0 ? 0 : reference.Read(theirs.data(), count);
            ASSERT_EQ(got, expected) << step;
            EXPECT_EQ(mine, theirs) << step;
        }
        ASSERT_EQ(view.Position(), reference.Position()) << step;
    }
    EXPECT_EQ(view.Seek(-10, soEnd), 4990);
    EXPECT_THROW(view.Write("x", 1), EStreamError);
}

// The source as the view reads it: the size of every read.
class TCountingStream : public TMemoryStream {
public:
    int64_t Read(void* buffer, int64_t count) override {
        Reads.push_back(count);
        return TMemoryStream::Read(buffer, count);
    }
    std::vector<int64_t> Reads;
};

// A reader that finds what it wants near the start costs one small read; one that reads on gets fills
// growing to the window, and a block wider than the next fill comes in one read, still through the window.
TEST(ReadAheadStream, TheFirstFillIsSmallAndTheNextOnesGrow) {
    TCountingStream source;
    std::vector<uint8_t> bytes(300000);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7 + i / 251);
    source.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    const auto readAll = [&](TReadAheadStream& view, int64_t chunk) {
        std::vector<uint8_t> back(bytes.size());
        for (size_t at = 0; at < back.size();) {
            const int64_t got = view.Read(back.data() + at, std::min<int64_t>(chunk, int64_t(back.size() - at)));
            ASSERT_GT(got, 0) << at;
            at += static_cast<size_t>(got);
        }
        EXPECT_EQ(back, bytes);
    };
    {
        TReadAheadStream view(&source);
        uint8_t head[20];
        ASSERT_EQ(view.Read(head, sizeof head), 20);
        view.SetPosition(5000);
        ASSERT_EQ(view.Read(head, sizeof head), 20);
        EXPECT_EQ(source.Reads, (std::vector<int64_t>{TReadAheadStream::FirstFill}));
    }
    source.Reads.clear();
    {
        TReadAheadStream view(&source);
        readAll(view, 1000);
        ASSERT_GE(source.Reads.size(), 4u);
        EXPECT_EQ(std::vector<int64_t>(source.Reads.begin(), source.Reads.begin() + 4),
                  (std::vector<int64_t>{16384, 32768, 65536, 65536}));
    }
    source.Reads.clear();
    {
        TReadAheadStream view(&source);
        readAll(view, 30000); // wider than the first fill, narrower than the window
        EXPECT_EQ(source.Reads.front(), 30000);
    }
}

} // namespace
} // namespace zf
