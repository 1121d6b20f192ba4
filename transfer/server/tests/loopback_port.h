#pragma once
// Loopback helpers for the tests and benches that talk to a local server: a free port on 127.0.0.1, a
// listener on one, a connection to one, and a wait for a server to listen on one.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "rtl/main_queue.h"
#include "rtl/tests/bounded_wait.h"

namespace zf::testing {

inline sockaddr_in LoopbackAddress(int port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

// A port nobody listens on right now.
inline int FreePort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = LoopbackAddress(0);
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    close(fd);
    return ntohs(a.sin_port);
}

// A socket listening on a free loopback port, which it writes to port.
inline int ListenOnLoopback(int backlog, int& port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = LoopbackAddress(0);
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    listen(fd, backlog);
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
    return fd;
}

// A connected socket, or -1.
inline int ConnectLoopback(int port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = LoopbackAddress(port);
    if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) return fd;
    close(fd);
    return -1;
}

// Whether something listens on the port: a connect that never blocks and sends nothing, so it does not
// depend on the listener accepting or answering.
inline bool Listening(int port) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_in a = LoopbackAddress(port);
    bool connected = connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    if (!connected && errno == EINPROGRESS) {
        pollfd p{fd, POLLOUT, 0};
        int error = 0;
        socklen_t len = sizeof error;
        connected = poll(&p, 1, 5) == 1 && getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) == 0 && error == 0;
    }
    close(fd);
    return connected;
}

// Waits on the main thread until something listens on the port, serving the main queue meanwhile: the
// server's listener hands its start to the main thread before it accepts anyone, so a wait that blocks the
// main thread on the port stalls both. False when nothing listened within the patience.
inline bool WaitForPort(int port, uint32_t patienceMs = threadtest::kPatienceMs) {
    return threadtest::WaitUntil([port] { return Listening(port); }, [] { CheckSynchronize(5); }, patienceMs);
}

} // namespace zf::testing
