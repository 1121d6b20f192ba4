// Thread-service throughput: 100 000 trivial elements through a service with 4 workers, beside a plain pool
// of 4 std::threads sharing a mutex and condition-variable queue that does the same work. Both run in the
// same program, so the ratio of their rates is the cost of the service's queues, elements and handlers.

#include <benchmark/benchmark.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "bench/peer_ratio.h"
#include "framework/thread_service.h"
#include "rtl/main_queue.h"

namespace {

constexpr int kElements = 100000;
constexpr int kWorkers = 4;

std::atomic<int64_t> gDone = 0;
// Handlers are kept per worker thread, so this counts the worker threads the service made.
std::atomic<int64_t> gHandlers = 0;

// The trivial work: count the element.
class TCountHandler : public zf::TxomThreadItemHandler {
    ZF_CLASS(TCountHandler, zf::TxomThreadItemHandler)
public:
    void AfterConstruction() override {
        inherited::AfterConstruction();
        ++gHandlers;
    }
    void Execute(zf::TxomThreadDataObject*) override { gDone.fetch_add(1, std::memory_order_relaxed); }
};
ZF_IMPLEMENT_CLASS(TCountHandler)

void SetCounters(benchmark::State& state) {
    const double elements = static_cast<double>(kElements) * static_cast<double>(state.iterations());
    state.counters["elements_per_s"] = benchmark::Counter(elements, benchmark::Counter::kIsRate);
    // Seconds per element: the wall time spent per element, queueing to freeing.
    state.counters["s_per_element"] =
        benchmark::Counter(elements, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_ThreadService(benchmark::State& state) {
    zf::Owned<zf::TxomThreadService> service(zf::Create<zf::TxomThreadService>(nullptr));
    service->SetMaxThreads(kWorkers);
    // Services default to idle priority; the plain pool runs at normal priority, and so does this one here.
    service->SetThreadPriority(zf::tpNormal);
    for (auto _ : state) {
        gDone = 0;
        for (int i = 0; i < kElements; ++i)
            service->QueueElement(nullptr, TCountHandler::StaticClass(), "bench");
        while (gDone.load() < kElements || service->QueueSize() > 0)
            zf::CheckSynchronize(1);
    }
    while (service->LiveThreadCount() > 0)
        zf::CheckSynchronize(1);
    SetCounters(state);
    // A worker ends when it finds no element: a producer slower than the workers costs a thread per element.
    state.counters["threads_per_element"] =
        static_cast<double>(gHandlers.load()) /
        (static_cast<double>(kElements) * static_cast<double>(state.iterations()));
}
BENCHMARK(BM_ThreadService)->Unit(benchmark::kMillisecond)->UseRealTime();

// A plain pool: the same count of threads, one shared queue of work items.
class TPlainPool {
public:
    TPlainPool() {
        for (int i = 0; i < kWorkers; ++i)
            FThreads.emplace_back([this] { Run(); });
    }
    ~TPlainPool() {
        {
            std::lock_guard<std::mutex> guard(FLock);
            FStop = true;
        }
        FWake.notify_all();
        for (std::thread& thread : FThreads)
            thread.join();
    }
    void Push(int item) {
        {
            std::lock_guard<std::mutex> guard(FLock);
            FQueue.push_back(item);
        }
        FWake.notify_one();
    }

private:
    void Run() {
        std::unique_lock<std::mutex> lock(FLock);
        for (;;) {
            FWake.wait(lock, [this] { return FStop || !FQueue.empty(); });
            if (FQueue.empty()) return;
            FQueue.pop_front();
            lock.unlock();
            gDone.fetch_add(1, std::memory_order_relaxed);
            lock.lock();
        }
    }

    std::mutex FLock;
    std::condition_variable FWake;
    std::deque<int> FQueue;
    bool FStop = false;
    std::vector<std::thread> FThreads;
};

void BM_PlainThreadPool(benchmark::State& state) {
    TPlainPool pool;
    for (auto _ : state) {
        gDone = 0;
        for (int i = 0; i < kElements; ++i)
            pool.Push(i);
        while (gDone.load() < kElements)
            std::this_thread::yield();
    }
    SetCounters(state);
}
BENCHMARK(BM_PlainThreadPool)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    return zf::bench::RunWithPeers(
        argc, argv,
        {{"BM_ThreadService", "BM_PlainThreadPool", "small elements through a service with handlers"}});
}
