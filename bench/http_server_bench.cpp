// The embedded HTTP server serving a 1 MB file and a small page to 64 concurrent clients (one HTTP/1.0
// request per connection, as the server speaks it), beside python3's http.server and nginx serving the same
// folder, and beside a plain server of the embedded one's shape (one listener thread queueing each
// connection to a worker pool, bench/plain_http_server.h), which shows what that shape itself costs, once
// at the normal priority and once at the idle one the embedded server's thread services give. Each
// iteration is one batch of requests; the counters give requests per second and the 99th percentile latency.
// Every server runs in a process of its own, as nginx does: made inside the bench, its threads would share
// one address space with the 64 client threads (its locks, its page tables and their cross-core flushes).
// Beside them, the parsing of large multipart bodies against one plain scan of them.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bench/peer_ratio.h"
#include "bench/plain_http_server.h"
#include "rtl/main_queue.h"
#include "rtl/memory_stream.h"
#include "transfer/server/http_server.h"
#include "transfer/server/tests/loopback_port.h"

namespace {

namespace fs = std::filesystem;
constexpr int kClients = 64;

// One request; the bytes of the answer, or -1 when there was none.
int64_t Fetch(int port, const std::string& request) {
    int fd = zf::testing::ConnectLoopback(port);
    if (fd < 0) return -1;
    send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    int64_t total = 0;
    char block[65536];
    for (ssize_t n; (n = recv(fd, block, sizeof block, 0)) > 0;) total += n;
    close(fd);
    return total;
}

// Ends the run when a server never listens: a bench that went on would measure nothing but failures.
void WaitForPort(const char* name, int port) {
    if (zf::testing::WaitForPort(port)) return;
    std::fprintf(stderr, "%s did not listen on port %d in time\n", name, port);
    std::exit(1);
}

struct Peer {
    pid_t pid = -1;
    int port = 0;
    ~Peer() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
};

volatile sig_atomic_t gChildStop = 0;
extern "C" void StopChild(int) { gChildStop = 1; }

// A server of ours in a child process: forked before the bench makes any thread, so the child has none of
// the parent's. serve builds the server, calls listening(port) once it listens and runs until stop() says
// so (SIGTERM from the parent, or the parent's end), then stops it; its result is the child's exit status.
using TServe = std::function<bool(const std::function<void(int)>& listening, const std::function<bool()>& stop)>;

class TServerChild {
public:
    // comm: the child's name in ps and perf; its threads take it over.
    TServerChild(const char* name, const char* comm, const TServe& serve) : FName(name) {
        int told[2];
        if (pipe2(told, O_CLOEXEC) != 0) std::exit(1);
        std::fflush(nullptr);
        FPid = fork();
        if (FPid == 0) {
            close(told[0]);
            signal(SIGTERM, StopChild);
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            prctl(PR_SET_NAME, comm);
            if (getppid() == 1) _exit(1);
            const bool clean = serve([&](int port) { (void)!write(told[1], &port, sizeof port); },
                                     [] { return gChildStop != 0; });
            std::fflush(nullptr);
            _exit(clean ? 0 : 2);
        }
        close(told[1]);
        pollfd p{told[0], POLLIN, 0};
        if (FPid < 0 || poll(&p, 1, 30000) != 1 || read(told[0], &FPort, sizeof FPort) != sizeof FPort) {
            std::fprintf(stderr, "%s did not listen in time\n", name);
            std::exit(1);
        }
        close(told[0]);
    }
    ~TServerChild() {
        int status = 0;
        kill(FPid, SIGTERM);
        waitpid(FPid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::fprintf(stderr, "%s did not stop cleanly\n", FName);
    }
    TServerChild(const TServerChild&) = delete;
    TServerChild& operator=(const TServerChild&) = delete;

    int Port() const { return FPort; }

private:
    const char* FName;
    pid_t FPid = -1;
    int FPort = 0;
};

// The served folder, and our two servers on it in their child processes; made first thing in main.
struct Servers {
    fs::path root;
    std::unique_ptr<TServerChild> ours, plain, plainIdle;

    Servers() {
        char pattern[] = "/tmp/zf-http-bench-XXXXXX";
        root = mkdtemp(pattern);
        fs::create_directories(root / "www");
        std::ofstream(root / "www" / "big.bin", std::ios::binary) << std::string(1 << 20, 'z');
        std::ofstream(root / "www" / "small.htm") << "<html><body><p>" + std::string(200, 's') + "</p></body></html>";
        const std::string www = (root / "www").string();

        ours = std::make_unique<TServerChild>("the embedded server", "zf-http-server", [&](const auto& listening, const auto& stop) {
            zf::SetMainThreadId();
            auto server = std::make_unique<zf::TcvHTTPServer>();
            server->Port = zf::testing::FreePort();
            server->RootFolder = www;
            server->SetStarted(true);
            // The main queue is served while the server starts: its listener hands its start to it.
            if (!zf::testing::WaitForPort(server->Port)) return false;
            listening(server->Port);
            while (!stop()) zf::CheckSynchronize(10);
            server->SetStarted(false);
            for (int i = 0; i < 300 && server->Started(); ++i) zf::CheckSynchronize(10);
            const bool stopped = !server->Started();
            server.reset();
            return stopped;
        });
        const auto plainAt = [&](int nice) {
            return [&www, nice](const auto& listening, const auto& stop) {
                zf::bench::TPlainHTTPServer server(www, kClients, nice);
                if (!zf::testing::WaitForPort(server.Port())) return false;
                listening(server.Port());
                while (!stop()) poll(nullptr, 0, 10);
                return true;
            };
        };
        plain = std::make_unique<TServerChild>("the plain server", "zf-http-plain", plainAt(0));
        // tpIdle, as the thread services start their workers.
        plainIdle = std::make_unique<TServerChild>("the plain server at idle priority", "zf-http-plain19", plainAt(19));
    }
    ~Servers() {
        ours.reset();
        plain.reset();
        plainIdle.reset();
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

Servers* gServers = nullptr;

// The clients: kClients threads made once and kept for every batch of every row. Threads made and ended
// per batch cost each batch their ends, and a thread's end clears its stack, which interrupts every core
// that runs a thread of this process (a server inside it would pay for that, as ours once did).
class TClients {
public:
    TClients() {
        for (int c = 0; c < kClients; ++c) FThreads.emplace_back([this] { Run(); });
    }
    ~TClients() {
        {
            std::lock_guard<std::mutex> lock(FLock);
            FStopping = true;
        }
        FGo.notify_all();
        for (std::thread& t : FThreads) t.join();
    }

    // Every client sends `each` requests one after the other while the main thread serves its queue; the
    // latencies of all in ms, and the number that got no answer.
    std::pair<std::vector<double>, int> Batch(int port, const std::string& request, int each) {
        {
            std::lock_guard<std::mutex> lock(FLock);
            FPort = port;
            FRequest = request;
            FEach = each;
            FLatencies.clear();
            FFailed = 0;
            FLeft = kClients;
            ++FRound;
        }
        FGo.notify_all();
        for (;;) {
            {
                std::unique_lock<std::mutex> lock(FLock);
                if (FDone.wait_for(lock, std::chrono::milliseconds(1), [this] { return FLeft == 0; }))
                    return {FLatencies, FFailed};
            }
            zf::CheckSynchronize(1);
        }
    }

private:
    void Run() {
        uint64_t done = 0;
        for (;;) {
            int port, each;
            std::string request;
            {
                std::unique_lock<std::mutex> lock(FLock);
                FGo.wait(lock, [&] { return FStopping || FRound != done; });
                if (FStopping) return;
                done = FRound;
                port = FPort;
                each = FEach;
                request = FRequest;
            }
            std::vector<double> own;
            int failed = 0;
            for (int i = 0; i < each; ++i) {
                const auto t0 = std::chrono::steady_clock::now();
                if (Fetch(port, request) <= 0) ++failed;
                own.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
            }
            std::lock_guard<std::mutex> lock(FLock);
            FLatencies.insert(FLatencies.end(), own.begin(), own.end());
            FFailed += failed;
            if (--FLeft == 0) FDone.notify_all();
        }
    }

    std::mutex FLock;
    std::condition_variable FGo, FDone;
    bool FStopping = false;
    uint64_t FRound = 0;
    int FPort = 0, FEach = 0, FLeft = 0, FFailed = 0;
    std::string FRequest;
    std::vector<double> FLatencies;
    std::vector<std::thread> FThreads;
};

// The peers run by their own programs, and the clients: made at the first row that needs them.
struct World {
    Peer python, nginx;
    std::unique_ptr<TClients> clients;

    World() {
        const fs::path& root = gServers->root;
        python.port = zf::testing::FreePort();
        python.pid = fork();
        if (python.pid == 0) {
            freopen("/dev/null", "w", stderr);  // its request log
            execlp("python3", "python3", "-m", "http.server", std::to_string(python.port).c_str(), "--bind",
                   "127.0.0.1", "--directory", (root / "www").c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        WaitForPort("python3 -m http.server", python.port);

        nginx.port = zf::testing::FreePort();
        fs::create_directories(root / "nginx" / "logs");
        std::ofstream(root / "nginx" / "nginx.conf")
            << "daemon off; worker_processes auto; pid " << (root / "nginx" / "nginx.pid").string()
            << "; error_log " << (root / "nginx" / "logs" / "error.log").string()
            << ";\nevents { worker_connections 1024; }\nhttp { access_log off; sendfile on;\n"
            << " client_body_temp_path " << (root / "nginx").string() << "; proxy_temp_path "
            << (root / "nginx").string() << "; fastcgi_temp_path " << (root / "nginx").string()
            << "; uwsgi_temp_path " << (root / "nginx").string() << "; scgi_temp_path "
            << (root / "nginx").string() << ";\n server { listen 127.0.0.1:" << nginx.port << "; root "
            << (root / "www").string() << "; } }\n";
        nginx.pid = fork();
        if (nginx.pid == 0) {
            execlp("nginx", "nginx", "-p", (root / "nginx").c_str(), "-c", (root / "nginx" / "nginx.conf").c_str(),
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        WaitForPort("nginx", nginx.port);
        clients = std::make_unique<TClients>();
    }
};

// Ended before the servers (main ends them): the clients' threads first, then the peers' processes.
std::unique_ptr<World> gWorld;
World& TheWorld() {
    if (!gWorld) gWorld = std::make_unique<World>();
    return *gWorld;
}

// One batch: kClients clients, each sending `each` requests one after the other; the main thread serves
// its queue meanwhile. Counters: requests per second and the 99th percentile latency in ms.
void RunBatch(benchmark::State& state, int port, const std::string& path, int each) {
    const std::string request = "GET " + path + " HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n";
    std::vector<double> latencies;
    int64_t failures = 0, requests = 0;
    double seconds = 0;
    TClients& clients = *TheWorld().clients;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto [all, failed] = clients.Batch(port, request, each);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        latencies.insert(latencies.end(), all.begin(), all.end());
        failures += failed;
        requests += static_cast<int64_t>(all.size());
    }
    std::sort(latencies.begin(), latencies.end());
    state.counters["req_per_s"] = seconds > 0 ? static_cast<double>(requests) / seconds : 0;
    state.counters["p99_ms"] = latencies.empty() ? 0 : latencies[latencies.size() * 99 / 100];
    state.counters["failed"] = static_cast<double>(failures);
}

void BM_SmallPage(benchmark::State& s) { RunBatch(s, gServers->ours->Port(), "/small.htm", 20); }
void BM_SmallPage_Python(benchmark::State& s) { RunBatch(s, TheWorld().python.port, "/small.htm", 20); }
void BM_SmallPage_Nginx(benchmark::State& s) { RunBatch(s, TheWorld().nginx.port, "/small.htm", 20); }
void BM_SmallPage_Plain(benchmark::State& s) { RunBatch(s, gServers->plain->Port(), "/small.htm", 20); }
void BM_SmallPage_PlainIdle(benchmark::State& s) { RunBatch(s, gServers->plainIdle->Port(), "/small.htm", 20); }
void BM_File1MB(benchmark::State& s) { RunBatch(s, gServers->ours->Port(), "/big.bin", 4); }
void BM_File1MB_Python(benchmark::State& s) { RunBatch(s, TheWorld().python.port, "/big.bin", 4); }
void BM_File1MB_Nginx(benchmark::State& s) { RunBatch(s, TheWorld().nginx.port, "/big.bin", 4); }
void BM_File1MB_Plain(benchmark::State& s) { RunBatch(s, gServers->plain->Port(), "/big.bin", 4); }
void BM_File1MB_PlainIdle(benchmark::State& s) { RunBatch(s, gServers->plainIdle->Port(), "/big.bin", 4); }

// A multipart body of that many parts, half of them without a header (the worst case for a parser that
// looks for a part's header end beyond the part).
std::string MultipartBody(int parts) {
    std::string body;
    for (int i = 0; i < parts; ++i)
        body += i % 2 ? "--bench\r\nContent-Disposition: form-data; name=\"f" + std::to_string(i) + "\"\r\n\r\nvalue\r\n"
                      : "--bench\r\nheaderless value " + std::to_string(i) + "\r\n";
    return body + "--bench--\r\n";
}

// Parsing the posted fields of a multipart POST; the time per part stays flat as the parts grow.
void BM_MultipartParse(benchmark::State& state) {
    const std::string body = MultipartBody(static_cast<int>(state.range(0)));
    int fields = 0;
    for (auto _ : state) {
        zf::TcvHTTPServerClientBaseRequestHandler handler;
        handler.RequestHeader()->Add("Content-Type: multipart/form-data; boundary=bench");
        auto* data = new zf::TMemoryStream();
        data->WriteBuffer(body.data(), static_cast<int64_t>(body.size()));
        handler.SetPostData(data);
        handler.ParsePostData();
        fields = handler.PostFields()->Count();
    }
    if (fields != state.range(0)) state.SkipWithError("not every part became a field");
}

// The peer: the least any parser does, one pass finding every delimiter of the same body.
void BM_MultipartScan(benchmark::State& state) {
    const std::string body = MultipartBody(static_cast<int>(state.range(0)));
    int64_t found = 0;
    for (auto _ : state) {
        found = 0;
        for (size_t at = 0; (at = body.find("\r\n--bench", at)) != std::string::npos; at += 9) ++found;
        benchmark::DoNotOptimize(found);
    }
    if (found != state.range(0)) state.SkipWithError("wrong count");
}

BENCHMARK(BM_MultipartParse)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MultipartScan)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SmallPage)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SmallPage_Python)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SmallPage_Nginx)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SmallPage_Plain)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SmallPage_PlainIdle)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_File1MB)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_File1MB_Python)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_File1MB_Nginx)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_File1MB_Plain)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_File1MB_PlainIdle)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    Servers servers;
    gServers = &servers;
    const int result = zf::bench::RunWithPeers(argc, argv,
                                   {{"BM_SmallPage", "BM_SmallPage_Python", "small page, 64 clients, vs python3"},
                                    {"BM_SmallPage", "BM_SmallPage_Nginx", "small page, 64 clients, vs nginx"},
                                    {"BM_SmallPage", "BM_SmallPage_Plain",
                                     "small page, 64 clients, vs a plain listener and worker pool"},
                                    {"BM_SmallPage_Plain", "BM_SmallPage_Nginx",
                                     "small page, 64 clients: the plain listener and pool vs nginx"},
                                    {"BM_SmallPage", "BM_SmallPage_PlainIdle",
                                     "small page, 64 clients, vs the plain listener and pool at idle priority"},
                                    {"BM_SmallPage_PlainIdle", "BM_SmallPage_Nginx",
                                     "small page, 64 clients: the plain listener and pool at idle priority vs nginx"},
                                    {"BM_File1MB", "BM_File1MB_Python", "1 MB file, 64 clients, vs python3"},
                                    {"BM_File1MB", "BM_File1MB_Nginx", "1 MB file, 64 clients, vs nginx"},
                                    {"BM_File1MB", "BM_File1MB_Plain", "1 MB file, 64 clients, vs a plain listener and worker pool"},
                                    {"BM_File1MB_Plain", "BM_File1MB_Nginx",
                                     "1 MB file, 64 clients: the plain listener and pool vs nginx"},
                                    {"BM_File1MB", "BM_File1MB_PlainIdle",
                                     "1 MB file, 64 clients, vs the plain listener and pool at idle priority"},
                                    {"BM_File1MB_PlainIdle", "BM_File1MB_Nginx",
                                     "1 MB file, 64 clients: the plain listener and pool at idle priority vs nginx"},
                                    {"BM_MultipartParse/10000", "BM_MultipartScan/10000",
                                     "multipart POST of 10 000 parts parsed, vs one delimiter scan"},
                                    {"BM_MultipartParse/40000", "BM_MultipartScan/40000",
                                     "multipart POST of 40 000 parts parsed, vs one delimiter scan"}});
    gWorld.reset();
    return result;
}
