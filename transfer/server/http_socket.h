#pragma once
// TcvServerSocket: one accepted TCP connection of the embedded HTTP server, read line by line or by
// counts with a time-out on every wait and an overall deadline, every read bounded by the caller's limit;
// an answer the client does not take in is given up after kHTTPSendTimeoutMs, or at its send deadline. A
// client gone away never raises SIGPIPE.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "rtl/streams.h"

namespace zf {

constexpr int kHTTPSendTimeoutMs = 30000;
// Bodies up to this size go out in the same write as their header.
constexpr int64_t kHTTPJoinedBodyBytes = 16384;

// Closes a connection that gets no answer with a reset at once, as a listener's zero linger does to the
// connections it hands on (theirs is switched off: an answer still on its way would be dropped).
void ResetHTTPConnection(int handle);

class TcvServerSocket {
public:
    // handle: a connection accepted by the server's listener, non-blocking and without send delay (the
    // listener's own no-delay, which accepted sockets take over), and without the listener's linger.
    explicit TcvServerSocket(int handle);
    ~TcvServerSocket();
    TcvServerSocket(const TcvServerSocket&) = delete;
    TcvServerSocket& operator=(const TcvServerSocket&) = delete;

    // Every wait from now on ends by this time at the latest (a time-out), whatever the wait's own.
    void SetDeadline(std::chrono::steady_clock::time_point deadline) { FDeadline = deadline; }
    // Sending ends by this time at the latest (LastError ETIMEDOUT), however steadily the client reads.
    void SetSendDeadline(std::chrono::steady_clock::time_point deadline) { FSendDeadline = deadline; }
    // One line without its line end (LF or CR LF). A time-out or a closed connection gives what was read
    // with LastError set; a line longer than maxLength stops there with LineTooLong set.
    std::string RecvString(int timeoutMs, size_t maxLength);
    // Up to count bytes (fewer at a time-out or the end of the connection); the number read.
    int64_t RecvBuffer(void* buffer, int64_t count, int timeoutMs);
    // More: more bytes follow at once, so the text waits to share a packet with them.
    bool SendString(std::string_view text, bool more = false);
    // The stream from its position to its end.
    bool SendStream(TStream* stream);
    // An answer: its header, then the whole body (none: nullptr) of that size.
    bool SendAnswer(std::string head, TStream* body, int64_t bodySize);
    void Close();

    int Handle() const { return FHandle; }
    int LastError() const { return FLastError; }
    std::string LastErrorDesc() const;
    bool LineTooLong() const { return FLineTooLong; }
    // The peer's address, asked of the system once, at the first of these calls or LearnPeer: a
    // connection that logs asks at its start, before a client's reset could take the address away.
    void LearnPeer();
    const std::string& RemoteIP();
    int RemotePort();
    // Asked of the system at the first call.
    int LocalPort();

private:
    // The handle's bytes from..end by sendfile (fewer when the file is shorter); false at a failure, none
    // when the handle is nothing sendfile reads from.
    std::optional<bool> SendFile(int handle, int64_t from, int64_t end);
    // Waits for bytes and fills the buffer; false at a time-out, an error or the end.
    bool Fill(int timeoutMs);
    // Whether the send deadline has passed (LastError ETIMEDOUT then).
    bool SendDeadlinePassed();
    // Waits until the socket is ready for events: waitMs at most (negative: no bound), never past deadline;
    // false with LastError ETIMEDOUT at the time-out, or the error.
    bool Await(short events, int waitMs, std::chrono::steady_clock::time_point deadline);
    // Waits until the socket takes more bytes: kHTTPSendTimeoutMs at most, and not past the send deadline.
    bool WaitWritable();
    int FHandle;
    int FLastError = 0;
    bool FLineTooLong = false;
    bool FPeerKnown = false;
    std::string FRemoteIP;
    int FRemotePort = 0, FLocalPort = -1;
    char FBuffer[8192];
    size_t FStart = 0, FEnd = 0;
    std::chrono::steady_clock::time_point FDeadline = std::chrono::steady_clock::time_point::max();
    std::chrono::steady_clock::time_point FSendDeadline = std::chrono::steady_clock::time_point::max();
};

} // namespace zf
