#include "transfer/server/http_socket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/sendfile.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <optional>

namespace zf {

namespace {

// Holds SIGPIPE back from this thread while it lives and takes away one that the thread raised meanwhile,
// so that a write to a closed connection only fails with EPIPE.
class TQuietPipe {
public:
    TQuietPipe() {
        sigemptyset(&FPipe);
        sigaddset(&FPipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &FPipe, &FOld);
        sigset_t pending;
        sigpending(&pending);
        FWasPending = sigismember(&pending, SIGPIPE) == 1;
    }
    ~TQuietPipe() {
        sigset_t pending;
        sigpending(&pending);
        if (!FWasPending && sigismember(&pending, SIGPIPE) == 1) {
            const timespec none{0, 0};
            while (sigtimedwait(&FPipe, nullptr, &none) < 0 && errno == EINTR) {
            }
        }
        pthread_sigmask(SIG_SETMASK, &FOld, nullptr);
    }
    TQuietPipe(const TQuietPipe&) = delete;
    TQuietPipe& operator=(const TQuietPipe&) = delete;

private:
    sigset_t FPipe, FOld;
    bool FWasPending = false;
};

} // namespace

namespace {

// The address's text (when ip is given) and port.
void DescribeAddress(const sockaddr_storage& a, std::string* ip, int& port) {
    char text[INET6_ADDRSTRLEN] = "";
    if (a.ss_family == AF_INET) {
        auto* v4 = reinterpret_cast<const sockaddr_in*>(&a);
        if (ip) inet_ntop(AF_INET, &v4->sin_addr, text, sizeof text);
        port = ntohs(v4->sin_port);
    } else if (a.ss_family == AF_INET6) {
        auto* v6 = reinterpret_cast<const sockaddr_in6*>(&a);
        if (ip) inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof text);
        port = ntohs(v6->sin6_port);
    }
    if (ip) *ip = text;
}

} // namespace

void ResetHTTPConnection(int handle) {
    linger reset{1, 0};
    setsockopt(handle, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    ::close(handle);
}

TcvServerSocket::TcvServerSocket(int handle) : FHandle(handle) {}

void TcvServerSocket::LearnPeer() {
    if (FPeerKnown) return;
    FPeerKnown = true;
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    if (getpeername(FHandle, reinterpret_cast<sockaddr*>(&addr), &len) == 0) DescribeAddress(addr, &FRemoteIP, FRemotePort);
}

const std::string& TcvServerSocket::RemoteIP() {
    LearnPeer();
    return FRemoteIP;
}

int TcvServerSocket::RemotePort() {
    LearnPeer();
    return FRemotePort;
}

int TcvServerSocket::LocalPort() {
    if (FLocalPort < 0) {
        FLocalPort = 0;
        sockaddr_storage addr{};
        socklen_t len = sizeof addr;
        if (getsockname(FHandle, reinterpret_cast<sockaddr*>(&addr), &len) == 0) DescribeAddress(addr, nullptr, FLocalPort);
    }
    return FLocalPort;
}

TcvServerSocket::~TcvServerSocket() { Close(); }

void TcvServerSocket::Close() {
    if (FHandle >= 0) ::close(FHandle);
    FHandle = -1;
}

std::string TcvServerSocket::LastErrorDesc() const { return FLastError ? std::strerror(FLastError) : ""; }

bool TcvServerSocket::Fill(int timeoutMs) {
    if (FHandle < 0) {
        FLastError = EBADF;
        return false;
    }
    ssize_t got;
    for (;;) {
        got = ::recv(FHandle, FBuffer, sizeof FBuffer, 0);
        if (got >= 0) break;
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) break;
        // Nothing there yet: wait as long as the read and the deadline allow.
        if (!Await(POLLIN, timeoutMs, FDeadline)) return false;
    }
    if (got <= 0) {
        FLastError = got == 0 ? ECONNRESET : errno;
        return false;
    }
    FStart = 0;
    FEnd = static_cast<size_t>(got);
    return true;
}

std::string TcvServerSocket::RecvString(int timeoutMs, size_t maxLength) {
    std::string line;
    FLineTooLong = false;
    for (;;) {
        if (FStart == FEnd && !Fill(timeoutMs)) return line;
        const char* from = FBuffer + FStart;
        const void* nl = std::memchr(from, '\n', FEnd - FStart);
        size_t take = nl ? static_cast<size_t>(static_cast<const char*>(nl) - from) : FEnd - FStart;
        if (line.size() + take > maxLength) {
            FLineTooLong = true;
            return line;
        }
        line.append(from, take);
        FStart += take;
        if (nl) {
            ++FStart;
            if (!line.empty() && line.back() == '\r') line.pop_back();
            return line;
        }
    }
}

int64_t TcvServerSocket::RecvBuffer(void* buffer, int64_t count, int timeoutMs) {
    auto* out = static_cast<char*>(buffer);
    int64_t done = 0;
    while (done < count) {
        if (FStart == FEnd && !Fill(timeoutMs)) break;
        size_t take = std::min<size_t>(FEnd - FStart, static_cast<size_t>(count - done));
        std::memcpy(out + done, FBuffer + FStart, take);
        FStart += take;
        done += static_cast<int64_t>(take);
    }
    return done;
}

bool TcvServerSocket::SendDeadlinePassed() {
    if (std::chrono::steady_clock::now() < FSendDeadline) return false;
    FLastError = ETIMEDOUT;
    return true;
}

bool TcvServerSocket::Await(short events, int waitMs, std::chrono::steady_clock::time_point deadline) {
    pollfd p{FHandle, events, 0};
    int ready;
    do {
        int wait = waitMs;
        if (deadline != std::chrono::steady_clock::time_point::max()) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  deadline - std::chrono::steady_clock::now()).count();
            wait = static_cast<int>(std::clamp<int64_t>(left, 0, wait < 0 ? INT32_MAX : wait));
        }
        ready = ::poll(&p, 1, wait);
    } while (ready < 0 && errno == EINTR);
    if (ready == 0) {
        FLastError = ETIMEDOUT;
        return false;
    }
    if (ready < 0) {
        FLastError = errno;
        return false;
    }
    return true; // an error or a hang-up shows in the next read or write
}

bool TcvServerSocket::WaitWritable() {
    return Await(POLLOUT, kHTTPSendTimeoutMs, FSendDeadline);
}

bool TcvServerSocket::SendString(std::string_view text, bool more) {
    // Every write takes what the socket holds at once and waits between writes: a client that stops
    // reading, or reads too slowly to be done by the deadline, does not hold the worker that writes to it.
    size_t sent = 0;
    while (sent < text.size()) {
        if (SendDeadlinePassed()) return false;
        ssize_t n = ::send(FHandle, text.data() + sent, text.size() - sent,
                           MSG_NOSIGNAL | MSG_DONTWAIT | (more ? MSG_MORE : 0));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!WaitWritable()) return false;
            continue;
        }
        if (n <= 0) {
            FLastError = errno;
            return false;
        }
        sent += static_cast<size_t>(n);
    }
    return true;
}

bool TcvServerSocket::SendAnswer(std::string head, TStream* body, int64_t bodySize) {
    const int64_t left = body ? bodySize : 0;
    if (left <= 0) return SendString(head);
    // A file is read at its offsets from its start, without seeking there first or asking where it stands.
    auto* file = dynamic_cast<THandleStream*>(body);
    const int handle = file ? file->Handle() : -1;
    if (left > kHTTPJoinedBodyBytes) {
        if (!SendString(head, true)) return false;
        if (handle >= 0)
            if (const std::optional<bool> sent = SendFile(handle, 0, left)) return *sent;
        body->SetPosition(0);
        return SendStream(body);
    }
    // A small body goes out with its header in one write: one packet and no sendfile.
    const size_t start = head.size();
    head.resize(start + static_cast<size_t>(left));
    size_t at = start;
    bool seekable = handle >= 0;
    while (seekable && at < head.size()) {
        const ssize_t got = ::pread(handle, head.data() + at, head.size() - at, static_cast<off_t>(at - start));
        if (got > 0) at += static_cast<size_t>(got);
        else if (got == 0 || errno != EINTR) {
            seekable = got == 0 || errno != ESPIPE; // a pipe or socket is read as any stream
            break;
        }
    }
    if (!seekable) {
        body->SetPosition(0);
        for (int64_t got; at < head.size() && (got = body->Read(head.data() + at, static_cast<int64_t>(head.size() - at))) > 0;)
            at += static_cast<size_t>(got);
    }
    head.resize(at); // a file that became shorter ends the answer there
    return SendString(head);
}

std::optional<bool> TcvServerSocket::SendFile(int handle, int64_t from, int64_t end) {
    // From the page cache to the socket without passing through the program, as much at a time as the
    // socket takes without waiting (the socket never blocks).
    off_t offset = static_cast<off_t>(from);
    // sendfile has no MSG_NOSIGNAL: a client that reset the connection would raise SIGPIPE.
    TQuietPipe quiet;
    while (offset < end) {
        if (SendDeadlinePassed()) return false;
        const ssize_t n = ::sendfile(FHandle, handle, &offset, static_cast<size_t>(end - offset));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!WaitWritable()) return false;
            continue;
        }
        if (n < 0 && (errno == EINVAL || errno == ENOSYS) && offset == from) return std::nullopt;
        if (n == 0) break; // the file became shorter: the answer ends here, as with reading
        if (n < 0) {
            FLastError = errno;
            return false;
        }
    }
    return true;
}

bool TcvServerSocket::SendStream(TStream* stream) {
    if (auto* file = dynamic_cast<THandleStream*>(stream); file && file->Handle() >= 0) {
        const int64_t end = stream->Size();
        if (const std::optional<bool> sent = SendFile(file->Handle(), stream->Position(), end)) {
            if (*sent) stream->SetPosition(end);
            return *sent;
        }
    }
    // Not a plain file: read it as any stream.
    char block[65536];
    for (;;) {
        int64_t got = stream->Read(block, sizeof block);
        if (got <= 0) return true;
        const bool more = stream->Position() < stream->Size();
        if (!SendString(std::string_view(block, static_cast<size_t>(got)), more)) return false;
    }
}

} // namespace zf
