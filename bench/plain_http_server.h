#pragma once
// The least a server of the embedded server's shape does: one listener thread accepts each connection and
// queues it to a pool of worker threads; a worker reads one HTTP/1.0 request, answers with the file of that
// path below the root (its header, then the file by sendfile) or 404, and closes. Plain C++ and the system
// calls alone, no settings, handlers or hardening: the bench runs it beside the embedded server to show the
// cost of the shape apart from the server's own work. Its threads run at the nice value given: the embedded
// server's run at the idle priority of the thread services.

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/sendfile.h>
#include <sys/socket.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "transfer/server/tests/loopback_port.h"

namespace zf::bench {

class TPlainHTTPServer {
public:
    TPlainHTTPServer(std::string root, int workers, int nice = 0) : FRoot(std::move(root)) {
        FListener = zf::testing::ListenOnLoopback(SOMAXCONN, FPort);
        FListening = std::thread([this, nice] {
            Nice(nice);
            Listen();
        });
        for (int i = 0; i < workers; ++i)
            FWorkers.emplace_back([this, nice] {
                Nice(nice);
                Work();
            });
    }
    ~TPlainHTTPServer() {
        {
            std::lock_guard<std::mutex> lock(FLock);
            FStopping = true;
        }
        FArrived.notify_all();
        FListening.join();
        for (std::thread& t : FWorkers) t.join();
        for (int fd : FQueue) close(fd);
        close(FListener);
    }
    TPlainHTTPServer(const TPlainHTTPServer&) = delete;
    TPlainHTTPServer& operator=(const TPlainHTTPServer&) = delete;

    int Port() const { return FPort; }

private:
    static void Nice(int nice) {
        if (nice != 0) setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), nice);
    }

    bool Stopping() {
        std::lock_guard<std::mutex> lock(FLock);
        return FStopping;
    }

    void Listen() {
        while (!Stopping()) {
            pollfd p{FListener, POLLIN, 0};
            if (poll(&p, 1, 100) <= 0) continue;
            const int client = accept4(FListener, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) continue;
            {
                std::lock_guard<std::mutex> lock(FLock);
                FQueue.push_back(client);
            }
            FArrived.notify_one();
        }
    }

    void Work() {
        for (;;) {
            int client;
            {
                std::unique_lock<std::mutex> lock(FLock);
                FArrived.wait(lock, [this] { return FStopping || !FQueue.empty(); });
                if (FStopping) return;
                client = FQueue.front();
                FQueue.pop_front();
            }
            Answer(client);
            close(client);
        }
    }

    // The request up to its empty line; its path, or empty.
    static std::string RequestPath(int client) {
        std::string request;
        char block[4096];
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
            const ssize_t n = recv(client, block, sizeof block, 0);
            if (n <= 0) return "";
            request.append(block, static_cast<size_t>(n));
        }
        const size_t a = request.find(' '), b = a == std::string::npos ? a : request.find(' ', a + 1);
        if (b == std::string::npos) return "";
        std::string path = request.substr(a + 1, b - a - 1);
        return path.find("..") == std::string::npos ? path : "";
    }

    void Answer(int client) {
        int on = 1;
        setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        const std::string path = RequestPath(client);
        const int file = path.empty() ? -1 : open((FRoot + path).c_str(), O_RDONLY | O_CLOEXEC);
        struct stat st {};
        if (file < 0 || fstat(file, &st) != 0 || !S_ISREG(st.st_mode)) {
            static const char missing[] = "HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
            send(client, missing, sizeof missing - 1, MSG_NOSIGNAL);
        } else {
            const std::string head = "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nContent-Length: " +
                                     std::to_string(st.st_size) + "\r\nConnection: close\r\n\r\n";
            send(client, head.data(), head.size(), MSG_NOSIGNAL | MSG_MORE);
            off_t offset = 0;
            while (offset < st.st_size && sendfile(client, file, &offset, static_cast<size_t>(st.st_size - offset)) > 0) {
            }
        }
        if (file >= 0) close(file);
    }

    std::string FRoot;
    int FListener = -1, FPort = 0;
    std::mutex FLock;
    std::condition_variable FArrived;
    std::deque<int> FQueue;
    bool FStopping = false;
    std::thread FListening;
    std::vector<std::thread> FWorkers;
};

} // namespace zf::bench
