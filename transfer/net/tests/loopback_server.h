#pragma once
// Runs loopback_server.py (or another server script that prints its port first) on 127.0.0.1 for the life of
// the object (HTTPS when given a certificate and key).

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>
#include <string>

#include <netinet/in.h>
#include <sys/socket.h>

namespace zf::testing {

// A loopback port on which nothing listens, for refused connections.
inline int RefusingPort() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    close(s);
    return ntohs(address.sin_port);
}

class LoopbackServer {
public:
    explicit LoopbackServer(const std::string& certFile = "", const std::string& keyFile = "",
                            const std::string& script = ZF_LOOPBACK_SERVER) {
        int in[2], out[2];
        // Close-on-exec, so a server started later keeps no end of this one's input open: each stops only
        // when its own input closes.
        if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
        FPid = fork();
        if (FPid == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            close(in[1]);
            close(out[0]);
            if (certFile.empty())
                execlp("python3", "python3", script.c_str(), static_cast<char*>(nullptr));
            else
                execlp("python3", "python3", script.c_str(), certFile.c_str(), keyFile.c_str(),
                       static_cast<char*>(nullptr));
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        FStdin = in[1];
        FILE* portText = fdopen(out[0], "r");
        if (!portText || fscanf(portText, "%d", &FPort) != 1) {
            if (portText) fclose(portText);
            Stop();
            throw std::runtime_error("the loopback server did not start");
        }
        fclose(portText);
    }
    ~LoopbackServer() { Stop(); }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int Port() const { return FPort; }
    std::string Url(const std::string& path, const char* scheme = "http") const {
        return std::string(scheme) + "://127.0.0.1:" + std::to_string(FPort) + path;
    }

private:
    void Stop() {
        if (FStdin >= 0) close(FStdin);  // the server stops when its input closes
        FStdin = -1;
        if (FPid > 0) waitpid(FPid, nullptr, 0);
        FPid = -1;
    }
    pid_t FPid = -1;
    int FStdin = -1;
    int FPort = 0;
};

} // namespace zf::testing
