#include "transfer/server/http_hand_over.h"

#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>

#include "framework/element_tree.h"

namespace zf {

namespace {

struct TLine {
    int Waiting = 0; // workers inside TakeHTTPConnection
    std::deque<std::pair<int, TcvElement*>> Connections;
};

// Never destroyed: a worker may still be waiting while the program ends.
struct TState {
    std::mutex Lock;
    std::condition_variable Arrived;
    std::map<int64_t, TLine> Lines;
};
TState& State() {
    static TState* state = new TState;
    return *state;
}

} // namespace

bool OfferHTTPConnection(int64_t server, int handle, TcvElement* data) {
    TState& st = State();
    std::lock_guard<std::mutex> lock(st.Lock);
    TLine& line = st.Lines[server];
    // Never more connections than waiting workers: every one handed over has a worker that takes it.
    if (line.Waiting <= static_cast<int>(line.Connections.size())) return false;
    line.Connections.emplace_back(handle, data);
    st.Arrived.notify_all();
    return true;
}

bool TakeHTTPConnection(int64_t server, int lingerMs, const std::function<bool()>& stop, int& handle,
                        TcvElement*& data) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(lingerMs);
    TState& st = State();
    std::unique_lock<std::mutex> lock(st.Lock);
    ++st.Lines[server].Waiting;
    for (;;) {
        TLine& line = st.Lines[server];
        if (!line.Connections.empty()) {
            std::tie(handle, data) = line.Connections.front();
            line.Connections.pop_front();
            --line.Waiting;
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline || stop()) {
            if (--line.Waiting == 0) st.Lines.erase(server);
            return false;
        }
        // In slices, so that a stopping service is seen soon.
        st.Arrived.wait_for(lock, std::chrono::milliseconds(100));
    }
}

void DropHTTPConnections(int64_t server) {
    std::deque<std::pair<int, TcvElement*>> left;
    {
        TState& st = State();
        std::lock_guard<std::mutex> lock(st.Lock);
        auto it = st.Lines.find(server);
        if (it == st.Lines.end()) return;
        left.swap(it->second.Connections);
    }
    for (auto& [handle, data] : left) {
        ::close(handle);
        data->Free();
    }
}

} // namespace zf
