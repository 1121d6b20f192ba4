#include "rtl/row_bands.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace zf {

namespace {

std::atomic<int> gThreadCount{0};
// Below this many pixels a band is not worth a thread.
constexpr int64_t kMinPixelsPerThread = 1 << 16;

} // namespace

void SetAdjustThreadCount(int count) {
    gThreadCount = std::max(0, count);
}

int AdjustThreadCount() {
    int count = gThreadCount;
    if (count == 0) count = int(std::max(1u, std::thread::hardware_concurrency()));
    return count;
}

void ForEachRowBand(int height, int64_t pixelsPerRow, const std::function<void(int, int)>& rows,
                    const std::function<void(int)>& done) {
    if (height <= 0) return;
    int64_t total = int64_t(height) * std::max<int64_t>(1, pixelsPerRow);
    int threads = int(std::min<int64_t>(AdjustThreadCount(), std::max<int64_t>(1, total / kMinPixelsPerThread)));
    threads = std::min(threads, height);
    // Progress goes in about a hundred steps.
    const int step = std::max(1, height / 100);
    if (threads <= 1) {
        for (int first = 0; first < height; first += step) {
            int last = std::min(height, first + step);
            rows(first, last);
            if (done) done(last - 1);
        }
        return;
    }
    // Threads take small blocks of rows as they come free, so a thread that the system holds back delays
    // no one else; the calling thread works too and reports the progress.
    const int block = std::max(1, std::min(step, height / (threads * 8)));
    std::atomic<int> next{0}, finished{0};
    std::exception_ptr failure;
    std::mutex failureLock;
    auto take = [&]() -> bool {
        int first = next.fetch_add(block);
        if (first >= height) return false;
        int last = std::min(height, first + block);
        try {
            rows(first, last);
        } catch (...) {
            std::lock_guard<std::mutex> lock(failureLock);
            if (!failure) failure = std::current_exception();
            next = height;
        }
        finished += last - first;
        return true;
    };
    std::vector<std::thread> workers;
    for (int t = 1; t < threads; ++t)
        workers.emplace_back([&] {
            while (take()) {
            }
        });
    int reported = 0;
    while (take())
        if (done && finished - reported >= step) {
            reported = finished;
            done(reported - 1);
        }
    for (std::thread& t : workers) t.join();
    if (failure) std::rethrow_exception(failure);
    if (done) done(height - 1);
}

} // namespace zf
