#include "rtl/row_bands.h"

#include "rtl/thread.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>

namespace zf {

namespace {

std::atomic<int> gThreadCount{0};
// Below this many pixels a band is not worth a thread.
constexpr int64_t kMinPixelsPerThread = 1 << 16;

// One call's rows: blocks handed out in order to whoever asks, the caller and its helper threads alike.
struct TBandJob {
    const std::function<void(int, int)>& Rows;
    const int Height, Block;
    std::atomic<int> Next{0}, Finished{0};
    std::exception_ptr Failure;
    std::mutex Lock;
    std::condition_variable Ended;
    int Helping = 0; // helpers not yet done with the job (Lock)

    TBandJob(const std::function<void(int, int)>& rows, int height, int block)
        : Rows(rows), Height(height), Block(block) {}

    // Runs one block; false when none was left.
    bool Take() {
        const int first = Next.fetch_add(Block);
        if (first >= Height) return false;
        const int last = std::min(Height, first + Block);
        try {
            Rows(first, last);
        } catch (...) {
            std::lock_guard<std::mutex> lock(Lock);
            if (!Failure) Failure = std::current_exception();
            Next = Height;
        }
        Finished += last - first;
        return true;
    }
    void Help() {
        while (Take()) {
        }
        std::lock_guard<std::mutex> lock(Lock);
        if (--Helping == 0) Ended.notify_all();
    }
    // The job lives on its caller's stack: the caller leaves only once no helper touches it.
    void AwaitHelpers() {
        std::unique_lock<std::mutex> lock(Lock);
        Ended.wait(lock, [this] { return Helping == 0; });
    }
};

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
    // no one else; the calling thread works too and reports the progress. The helpers are the process's
    // parked threads: making and joining threads of their own cost as much as a large draw's share.
    TBandJob job(rows, height, std::max(1, std::min(step, height / (threads * 8))));
    for (int t = 1; t < threads; ++t) {
        {
            std::lock_guard<std::mutex> lock(job.Lock);
            ++job.Helping;
        }
        try {
            RunPooled([&job] { job.Help(); });
        } catch (...) {
            // No thread to be had: the calling thread does the rest.
            std::lock_guard<std::mutex> lock(job.Lock);
            --job.Helping;
            break;
        }
    }
    std::exception_ptr stopped;
    int reported = 0;
    while (job.Take())
        if (done && job.Finished - reported >= step) {
            reported = job.Finished;
            try {
                done(reported - 1);
            } catch (...) {
                stopped = std::current_exception();
                job.Next = height;
            }
        }
    job.AwaitHelpers();
    if (stopped) std::rethrow_exception(stopped);
    if (job.Failure) std::rethrow_exception(job.Failure);
    if (done) done(height - 1);
}

} // namespace zf
