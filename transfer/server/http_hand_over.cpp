#include "transfer/server/http_hand_over.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>

#include "transfer/server/http_socket.h"

namespace zf {

namespace {

struct TLine {
    int Waiting = 0; // workers inside TakeHTTPConnection
    std::deque<int> Connections;
    // One per line and woken one at a time: waking every waiting worker for each connection costs more
    // than serving it. Shared, so that the offer can wake a worker after it let go of the lock (a woken
    // worker then need not wait for it) even when the line ends meanwhile.
    std::shared_ptr<std::condition_variable> Arrived = std::make_shared<std::condition_variable>();
};

// Never destroyed: a worker may still be waiting while the program ends.
struct TState {
    std::mutex Lock;
    std::map<int64_t, TLine> Lines;
};
TState& State() {
    static TState* state = new TState;
    return *state;
}

} // namespace

bool OfferHTTPConnection(int64_t server, int handle) {
    TState& st = State();
    std::shared_ptr<std::condition_variable> arrived;
    {
        std::lock_guard<std::mutex> lock(st.Lock);
        auto it = st.Lines.find(server);
        // Never more connections than waiting workers: every one handed over has a worker that takes it.
        if (it == st.Lines.end() || it->second.Waiting <= static_cast<int>(it->second.Connections.size()))
            return false;
        it->second.Connections.push_back(handle);
        arrived = it->second.Arrived;
    }
    arrived->notify_one();
    return true;
}

bool TakeHTTPConnection(int64_t server, int lingerMs, const std::function<bool()>& stop, int& handle) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(lingerMs);
    TState& st = State();
    std::unique_lock<std::mutex> lock(st.Lock);
    ++st.Lines[server].Waiting;
    for (;;) {
        TLine& line = st.Lines[server];
        if (!line.Connections.empty()) {
            handle = line.Connections.front();
            line.Connections.pop_front();
            --line.Waiting;
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline || stop()) {
            if (--line.Waiting == 0) st.Lines.erase(server);
            return false;
        }
        // In slices, so that a stopping service is seen soon.
        line.Arrived->wait_for(lock, std::chrono::milliseconds(100));
    }
}

void DropHTTPConnections(int64_t server) {
    std::deque<int> left;
    {
        TState& st = State();
        std::lock_guard<std::mutex> lock(st.Lock);
        auto it = st.Lines.find(server);
        if (it == st.Lines.end()) return;
        left.swap(it->second.Connections);
    }
    for (int handle : left) ResetHTTPConnection(handle);
}

} // namespace zf
