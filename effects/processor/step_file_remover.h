#pragma once
// Deletes undo step files that a newer step replaced, on one worker thread: freeing a picture-sized file
// costs tens of milliseconds that an undo or redo would otherwise wait for. The files are moved aside to
// names of their own first, so the worker never races with a step being written.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace zf {

class TStepFileRemover {
public:
    // The one remover of the process; it lives to the end, so waits at exit still find it.
    static TStepFileRemover& Instance();

    // Queues the file for deletion; WaitFor with the ticket returns once it is gone. Errors are ignored,
    // as for every step file.
    uint64_t Remove(std::string fileName);
    // Blocks until every file queued up to ticket is deleted.
    void WaitFor(uint64_t ticket);
    // Blocks until every file queued so far is deleted.
    void WaitForAll();
    // Deletes everything queued and ends the worker; a later Remove starts a new one.
    void Finish();

    // While one is alive the worker starts on no further file, so a caller can see a removal pending.
    class THold {
    public:
        THold();
        ~THold();
        THold(const THold&) = delete;
        THold& operator=(const THold&) = delete;
    };

private:
    TStepFileRemover() = default;
    void Run();

    std::mutex FLock;
    std::condition_variable FWake;   // work queued, a hold released, or the end asked for
    std::condition_variable FRemoved; // a file gone
    std::deque<std::string> FQueue;
    uint64_t FQueuedCount = 0, FRemovedCount = 0;
    int FHolds = 0;
    bool FStopping = false;
    std::thread FWorker;
};

} // namespace zf
