// Row bands on the process's parked threads: every row once, whoever calls and however the calls nest,
// failures reported to the caller, and a forked child served by threads of its own.

#include "rtl/row_bands.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <stdexcept>
#include <thread>
#include <vector>

#include "rtl/tests/bounded_wait.h"

namespace zf {
namespace {

// Large enough to be split over the cores.
constexpr int64_t kWide = 1 << 20;

// Counts each row's visits; true when every row of [0, height) was visited exactly once.
struct TVisits {
    explicit TVisits(int height) : Rows(size_t(height)) {}
    void Visit(int first, int last) {
        for (int y = first; y < last; ++y)
            Rows[size_t(y)]++;
    }
    bool EachOnce() const {
        for (const std::atomic<int>& r : Rows)
            if (r != 1) return false;
        return true;
    }
    std::vector<std::atomic<int>> Rows;
};

TEST(RowBandHelpers, NestedAndSimultaneousCallsVisitEveryRowOnce) {
    SetAdjustThreadCount(4);
    // A band that splits its own rows again, as a draw inside an adjustment would.
    TVisits outer(64), inner(64 * 256);
    ForEachRowBand(64, kWide, [&](int first, int last) {
        outer.Visit(first, last);
        for (int y = first; y < last; ++y)
            ForEachRowBand(256, kWide, [&](int a, int b) { inner.Visit(y * 256 + a, y * 256 + b); });
    });
    EXPECT_TRUE(outer.EachOnce());
    EXPECT_TRUE(inner.EachOnce());
    // Six callers at once, each with its own rows and progress.
    std::vector<TVisits> each;
    for (int i = 0; i < 6; ++i)
        each.emplace_back(5000);
    std::vector<int> lastReported(6, -1);
    std::vector<std::thread> callers;
    for (int i = 0; i < 6; ++i)
        callers.emplace_back([&, i] {
            ForEachRowBand(
                5000, kWide, [&](int a, int b) { each[size_t(i)].Visit(a, b); },
                [&](int row) { lastReported[size_t(i)] = row; });
        });
    for (std::thread& t : callers)
        t.join();
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(each[size_t(i)].EachOnce()) << "caller " << i;
        EXPECT_EQ(lastReported[size_t(i)], 4999) << "caller " << i;
    }
    SetAdjustThreadCount(0);
}

TEST(RowBandHelpers, AFailureEndsTheCallOnceNoHelperRuns) {
    SetAdjustThreadCount(4);
    std::atomic<int> running = 0, ran = 0;
    auto failing = [&](int first, int) {
        ++running;
        ++ran;
        std::this_thread::yield();
        --running;
        if (first == 640) throw std::runtime_error("row 640");
    };
    EXPECT_THROW(ForEachRowBand(4000, kWide, failing), std::runtime_error);
    EXPECT_EQ(running, 0) << "no band still runs once the call has returned";
    EXPECT_LT(ran, 4000) << "the rest of the rows are left";
    // A progress report that throws stops the call the same way.
    running = 0;
    auto counting = [&](int, int) {
        ++running;
        std::this_thread::yield();
        --running;
    };
    EXPECT_THROW(ForEachRowBand(4000, kWide, counting,
                                [](int row) {
                                    if (row > 100) throw std::runtime_error("cancelled");
                                }),
                 std::runtime_error);
    EXPECT_EQ(running, 0);
    SetAdjustThreadCount(0);
}

TEST(RowBandHelpers, AForkedChildSplitsItsRowsToo) {
    SetAdjustThreadCount(4);
    TVisits warm(1000);
    ForEachRowBand(1000, kWide, [&](int a, int b) { warm.Visit(a, b); });
    ASSERT_TRUE(warm.EachOnce());
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        TVisits rows(3000);
        ForEachRowBand(3000, kWide, [&](int a, int b) { rows.Visit(a, b); });
        _exit(rows.EachOnce() ? 0 : 1);
    }
    int status = 0;
    // The parent's parked threads are not the child's: a child that waited for them would never end.
    const bool ended = threadtest::SleepUntil([&] { return waitpid(child, &status, WNOHANG) == child; });
    if (!ended) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
    }
    ASSERT_TRUE(ended);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    SetAdjustThreadCount(0);
}

} // namespace
} // namespace zf
