/*
 * Deletes queued files on a background thread and lets callers wait for the result. Remove numbers
 * each file and starts the worker when none is running; Run unlinks in queue order and counts. One
 * mutex guards the queue, counters, holds and stop flag.
 */
#include "effects/processor/step_file_remover.h"

#include <unistd.h>

namespace zf {

TStepFileRemover& TStepFileRemover::Instance() {
    static TStepFileRemover* remover = new TStepFileRemover;
    return *remover;
}

uint64_t TStepFileRemover::Remove(std::string fileName) {
    std::lock_guard<std::mutex> hold(FLock);
    FQueue.push_back(std::move(fileName));
    const uint64_t ticket = ++FQueuedCount;
    if (!FWorker.joinable()) FWorker = std::thread([this] { Run(); });
    FWake.notify_one();
    return ticket;
}

void TStepFileRemover::WaitFor(uint64_t ticket) {
    std::unique_lock<std::mutex> hold(FLock);
    FRemoved.wait(hold, [&] { return FRemovedCount >= ticket; });
}

void TStepFileRemover::WaitForAll() {
    std::unique_lock<std::mutex> hold(FLock);
    // Taken once, so files queued during the wait do not prolong it.
    const uint64_t ticket = FQueuedCount;
    FRemoved.wait(hold, [&] { return FRemovedCount >= ticket; });
}

void TStepFileRemover::Finish() {
    std::thread worker;
    {
        std::lock_guard<std::mutex> hold(FLock);
        FStopping = true;
        FWake.notify_one();
        // Moved out under the lock but joined without it, since Run needs the lock to empty the
        // queue.
        worker = std::move(FWorker);
    }
    if (worker.joinable()) worker.join();
    std::lock_guard<std::mutex> hold(FLock);
    FStopping = false;
}

void TStepFileRemover::Run() {
    std::unique_lock<std::mutex> hold(FLock);
    for (;;) {
        // The end waits for the queue, but a hold does not keep the process from ending.
        FWake.wait(hold, [&] { return (!FQueue.empty() && (FHolds == 0 || FStopping)) || (FStopping && FQueue.empty()); });
        if (FQueue.empty()) return;
        const std::string file = std::move(FQueue.front());
        FQueue.pop_front();
        // Released during the unlink, so Remove need not wait for the disk.
        hold.unlock();
        ::unlink(file.c_str());
        hold.lock();
        // Counted even if unlink fails. With tickets 1 to 3 queued, a count of 2 frees the waiters
        // for 1 and 2.
        ++FRemovedCount;
        FRemoved.notify_all();
    }
}

TStepFileRemover::THold::THold() {
    TStepFileRemover& remover = Instance();
    std::lock_guard<std::mutex> hold(remover.FLock);
    // Holds add up; waiting for a queued file while holding one blocks until Finish overrides it.
    ++remover.FHolds;
}

TStepFileRemover::THold::~THold() {
    TStepFileRemover& remover = Instance();
    std::lock_guard<std::mutex> hold(remover.FLock);
    --remover.FHolds;
    remover.FWake.notify_one();
}

} // namespace zf
