// Thread-service throughput: 400 000 trivial elements through a service with a fixed number of workers (1
// and 4), beside a plain pool of as many std::threads sharing a mutex and condition-variable queue that
// does the same work. Both run in the same program, so the ratio of their rates is the cost of the
// service's queues, elements and handlers. Each repetition is one pass over all elements and the median
// of five is compared: a pass takes long enough for the machine's other load to even out.

#include <benchmark/benchmark.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "bench/peer_ratio.h"
#include "framework/thread_service.h"
#include "rtl/main_queue.h"

namespace {

constexpr int kElements = 400000;
constexpr int kRepetitions = 5;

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

// Both rows: 1 and 4 workers, each repetition one pass over the elements.
void Passes(benchmark::internal::Benchmark* b) {
    b->ArgName("workers")->Arg(1)->Arg(4)->Iterations(1)->Repetitions(kRepetitions);
    b->Unit(benchmark::kMillisecond)->UseRealTime();
}

void BM_ThreadService(benchmark::State& state) {
    gHandlers = 0;
    zf::Owned<zf::TxomThreadService> service(zf::Create<zf::TxomThreadService>(nullptr));
    service->SetMaxThreads(static_cast<int>(state.range(0)));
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
BENCHMARK(BM_ThreadService)->Apply(Passes);

// A plain pool: the same count of threads, one shared queue of tasks. Each item is a small function that
// the worker calls, as the service calls its handler for each element.
class TPlainPool {
public:
    explicit TPlainPool(int workers) {
        for (int i = 0; i < workers; ++i)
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
    void Push(std::function<void()> task) {
        {
            std::lock_guard<std::mutex> guard(FLock);
            FQueue.push_back(std::move(task));
        }
        FWake.notify_one();
    }

private:
    void Run() {
        std::unique_lock<std::mutex> lock(FLock);
        for (;;) {
            FWake.wait(lock, [this] { return FStop || !FQueue.empty(); });
            if (FQueue.empty()) return;
            std::function<void()> task = std::move(FQueue.front());
            FQueue.pop_front();
            lock.unlock();
            task();
            lock.lock();
        }
    }

    std::mutex FLock;
    std::condition_variable FWake;
    std::deque<std::function<void()>> FQueue;
    bool FStop = false;
    std::vector<std::thread> FThreads;
};

void BM_PlainThreadPool(benchmark::State& state) {
    TPlainPool pool(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        gDone = 0;
        for (int i = 0; i < kElements; ++i)
            pool.Push([] { gDone.fetch_add(1, std::memory_order_relaxed); });
        while (gDone.load() < kElements)
            std::this_thread::yield();
    }
    SetCounters(state);
}
BENCHMARK(BM_PlainThreadPool)->Apply(Passes);

} // namespace

int main(int argc, char** argv) {
    return zf::bench::RunWithPeers(
        argc, argv,
        {{"BM_ThreadService/workers:1", "BM_PlainThreadPool/workers:1", "small elements, service with 1 worker"},
         {"BM_ThreadService/workers:4", "BM_PlainThreadPool/workers:4", "small elements, service with 4 workers"}});
}
