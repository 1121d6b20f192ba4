// Thread-service throughput: 400 000 trivial elements through a service with a fixed number of workers (1
// and 4), beside a plain pool of as many std::threads sharing a mutex and condition-variable queue that
// does the same work. Both run in the same program, so the ratio of their rates is the cost of the
// service's queues, elements and handlers. A third pool does the plain pool's work under the service's two
// locks, taken as often as the service takes them, which splits that cost into the locking and the rest.
// Each repetition is one pass over all elements and the median of five is compared: a pass takes long
// enough for the machine's other load to even out.

#include <benchmark/benchmark.h>

#include <algorithm>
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

// The plain pool again, holding two locks per element as the service's queue discipline does: the service's
// lock and the queue's list lock. The producer registers an element under the service lock, then moves it
// into its queue under both; the worker takes it under both (onto a running list), and after the work drops
// it from the running list under the queue's lock. So the rows show what the locking alone costs.
class TTwoLockPool {
public:
    explicit TTwoLockPool(int workers) {
        for (int i = 0; i < workers; ++i)
            FThreads.emplace_back([this] { Run(); });
    }
    ~TTwoLockPool() {
        {
            std::lock_guard<std::mutex> service(FService);
            FStop = true;
        }
        FWake.notify_all();
        for (std::thread& thread : FThreads)
            thread.join();
    }
    void Push(std::function<void()> task) {
        auto* item = new std::function<void()>(std::move(task));
        {
            std::lock_guard<std::mutex> service(FService);
            FPending.push_back(item);
        }
        {
            std::lock_guard<std::mutex> service(FService);
            std::lock_guard<std::mutex> queue(FQueueLock);
            FPending.pop_back();
            FQueue.push_back(item);
        }
        FWake.notify_one();
    }

private:
    void Run() {
        for (;;) {
            std::function<void()>* item = Take();
            if (!item) return;
            (*item)();
            {
                std::lock_guard<std::mutex> queue(FQueueLock);
                FRunning.erase(std::find(FRunning.begin(), FRunning.end(), item));
            }
            delete item;
        }
    }
    // The next element, taken under both locks onto the running list; none once stopped with nothing left.
    std::function<void()>* Take() {
        std::unique_lock<std::mutex> service(FService);
        for (;;) {
            {
                std::lock_guard<std::mutex> queue(FQueueLock);
                if (!FQueue.empty()) {
                    std::function<void()>* item = FQueue.front();
                    FQueue.pop_front();
                    FRunning.push_back(item);
                    return item;
                }
            }
            if (FStop) return nullptr;
            FWake.wait(service);
        }
    }

    std::mutex FService;
    std::mutex FQueueLock;
    std::condition_variable FWake;
    std::vector<std::function<void()>*> FPending;
    std::deque<std::function<void()>*> FQueue;
    std::vector<std::function<void()>*> FRunning;
    bool FStop = false;
    std::vector<std::thread> FThreads;
};

template <class TPool> void PoolPasses(benchmark::State& state) {
    TPool pool(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        gDone = 0;
        for (int i = 0; i < kElements; ++i)
            pool.Push([] { gDone.fetch_add(1, std::memory_order_relaxed); });
        while (gDone.load() < kElements)
            std::this_thread::yield();
    }
    SetCounters(state);
}

void BM_PlainThreadPool(benchmark::State& state) {
    PoolPasses<TPlainPool>(state);
}
BENCHMARK(BM_PlainThreadPool)->Apply(Passes);

void BM_TwoLockPool(benchmark::State& state) {
    PoolPasses<TTwoLockPool>(state);
}
BENCHMARK(BM_TwoLockPool)->Apply(Passes);

} // namespace

int main(int argc, char** argv) {
    return zf::bench::RunWithPeers(
        argc, argv,
        {{"BM_ThreadService/workers:1", "BM_PlainThreadPool/workers:1",
          "small elements, service with 1 worker"},
         {"BM_ThreadService/workers:4", "BM_PlainThreadPool/workers:4",
          "small elements, service with 4 workers"},
         {"BM_TwoLockPool/workers:1", "BM_PlainThreadPool/workers:1",
          "the plain pool with the service's two locks, 1 worker, beside the plain pool"},
         {"BM_ThreadService/workers:1", "BM_TwoLockPool/workers:1",
          "small elements, service with 1 worker, beside the pool with its two locks"}});
}
