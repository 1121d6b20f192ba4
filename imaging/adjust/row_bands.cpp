/*
 * Runs a row function over a picture in steps, splitting each step among threads and reporting
 * progress between steps. The calling thread works too, and waits for its workers before going on.
 */
#include "imaging/adjust/row_bands.h"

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
    // Negative counts become 0, which means one thread per hardware thread.
    gThreadCount = std::max(0, count);
}

int AdjustThreadCount() {
    int count = gThreadCount;
    // hardware_concurrency may return 0 when the number is unknown.
    if (count == 0) count = int(std::max(1u, std::thread::hardware_concurrency()));
    return count;
}

void ForEachRowBand(int height, int64_t pixelsPerRow, const std::function<void(int, int)>& rows,
                    const std::function<void(int)>& done) {
    if (height <= 0) return;
    int64_t total = int64_t(height) * std::max<int64_t>(1, pixelsPerRow);
    // A 1000 x 1000 picture has 1000000 / 65536 = 15 full shares, so at most 15 threads.
    int threads = int(std::min<int64_t>(AdjustThreadCount(), std::max<int64_t>(1, total / kMinPixelsPerThread)));
    threads = std::min(threads, height);
    // Progress goes in about a hundred steps, each step split among the threads.
    int step = std::max(1, height / 100);
    for (int first = 0; first < height; first += step) {
        int last = std::min(height, first + step);
        if (threads <= 1 || last - first < 2) {
            rows(first, last);
        } else {
            int parts = std::min(threads, last - first);
            std::vector<std::thread> workers;
            std::exception_ptr failure;
            std::mutex failureLock;
            auto run = [&](int a, int b) {
                try {
                    rows(a, b);
                } catch (...) {
                    // An exception leaving a thread's function would end the program, so the first
                    // is kept and rethrown after the joins.
                    std::lock_guard<std::mutex> lock(failureLock);
                    if (!failure) failure = std::current_exception();
                }
            };
            int span = last - first;
            for (int p = 1; p < parts; ++p)
                workers.emplace_back(run, first + span * p / parts, first + span * (p + 1) / parts);
            run(first, first + span / parts);
            for (std::thread& t : workers) t.join();
            if (failure) std::rethrow_exception(failure);
        }
        if (done) done(last - 1);
    }
}

} // namespace zf
