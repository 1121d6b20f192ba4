// The read-ahead view answers every read, seek and size as its source does, across window edges, for
// large blocks and past the end.

#include <gtest/gtest.h>

#include <random>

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

} // namespace
} // namespace zf
