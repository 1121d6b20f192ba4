#include "transfer/server/http_server.h"
#include "transfer/server/tests/loopback_port.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "framework/element_tree.h"
#include "framework/tests/normal_priority_workers.h"
#include "rtl/main_queue.h"
#include "rtl/tests/bounded_wait.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"
#include "transfer/server/http_document.h"
#include "transfer/server/http_socket.h"

namespace zf {
namespace {

namespace fs = std::filesystem;

// Counts the requests of a session in its data and answers with the count; "/fail" raises.
class TCountingHandler : public TcvHTTPServerClientBaseRequestHandler {
    ZF_CLASS(TCountingHandler, TcvHTTPServerClientBaseRequestHandler)
public:
    int HandleRequest(std::unique_ptr<TStream>& body) override {
        if (URI == "/fail") throw Exception("handler broke", 7);
        std::string text;
        if (TcvElement* data = SessionData()) {
            const Variant v = data->GetProp("n");
            const int n = (VarIsEmpty(v) || VarIsNull(v) ? 0 : v.AsInteger()) + 1;
            data->SetProp("n", Variant(n));
            text = "n=" + std::to_string(n);
        }
        text += " fields=" + std::to_string(PostFields()->Count()) +
                " posted=" + std::to_string(PostData() ? PostData()->Size() : -1);
        WriteStringToStream(body.get(), text);
        return 200;
    }
};
ZF_IMPLEMENT_CLASS(TCountingHandler)

// Keeps at most 10 posted fields, so a test reaches the cap with a small body.
class TFewFieldsHandler : public TCountingHandler {
    ZF_CLASS(TFewFieldsHandler, TCountingHandler)
public:
    TFewFieldsHandler() { MaxPostFields = 10; }
};
ZF_IMPLEMENT_CLASS(TFewFieldsHandler)

// Runs work on another thread while the main thread serves its queue (notifications, timers).
template <class F> auto Pumped(F work) {
    auto result = std::async(std::launch::async, work);
    while (result.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) CheckSynchronize(1);
    return result.get();
}

// Sends raw bytes (then closes the sending side) and reads the whole answer.
std::string Exchange(int port, const std::string& request) {
    int fd = testing::ConnectLoopback(port);
    if (fd < 0) return "<no connection>";
    send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    shutdown(fd, SHUT_WR);
    std::string answer;
    char block[4096];
    for (ssize_t n; (n = recv(fd, block, sizeof block, 0)) > 0;) answer.append(block, static_cast<size_t>(n));
    close(fd);
    return answer;
}

std::string Body(const std::string& answer) {
    size_t at = answer.find("\r\n\r\n");
    return at == std::string::npos ? "" : answer.substr(at + 4);
}

class HttpServer : public ::testing::Test {
protected:
    void SetUp() override {
        threadtest::AtNormalPriority(HTTPServerService());
        threadtest::AtNormalPriority(HTTPClientService());
        Root = Dir.File("root");
        fs::create_directories(Root + "/img");
        testkit::WriteFileBytes(Dir.File("secret.txt"), "outside the root");
        testkit::WriteFileBytes(Root + "/img/a.jpg", "\xFF\xD8jpeg");
        testkit::WriteFileBytes(Root + "/a.htm", "<p>a</p>");
        fs::create_symlink(Dir.File("secret.txt"), Root + "/link.txt");
        Server = std::make_unique<TcvHTTPServer>();
        Server->Port = testing::FreePort();
        Server->RootFolder = Root;
        Server->Timeout = 5000;
        Server->OnStarted = [this](TObject*) { ++Started; };
        Server->OnStopped = [this](TObject*) { ++Stopped; };
        Server->OnError = [this](TObject*) { ++Errors; };
        Server->OnTimeout = [this](TObject*) { ++Timeouts; };
    }
    void TearDown() override {
        Stop(Server.get());
        Server.reset();
        // Workers linger for the next connection: none may outlive the test and write to what a later test
        // set up (the trace sink of a web test).
        EXPECT_TRUE(threadtest::WaitUntil([] { return HTTPClientService()->LiveThreadCount() == 0; },
                                          [] { CheckSynchronize(5); }));
    }
    bool Start(TcvHTTPBaseServer* server) {
        server->SetStarted(true);
        return threadtest::WaitUntil([&] { return server->Started() || server->LastError != 0; },
                                     [] { CheckSynchronize(5); }) &&
               server->Started();
    }
    void Stop(TcvHTTPBaseServer* server) {
        if (!server->Started()) return;
        server->SetStarted(false);
        EXPECT_TRUE(threadtest::WaitUntil([&] { return !server->Started(); }, [] { CheckSynchronize(5); }));
    }
    std::string Get(const std::string& path, const std::string& extra = "") {
        return Pumped([&] {
            return testkit::RunTool("curl -s -i --max-time 20 --path-as-is " + extra + " 'http://127.0.0.1:" +
                                    std::to_string(Server->Port) + path + "'");
        });
    }
    int Status(const std::string& answer) {
        return answer.rfind("HTTP/1.0 ", 0) == 0 ? std::stoi(answer.substr(9, 3)) : 0;
    }

    testkit::TempDir Dir;
    std::string Root;
    std::unique_ptr<TcvHTTPServer> Server;
    int Started = 0, Stopped = 0, Errors = 0, Timeouts = 0;
};

// The wait for a port serves the main queue: a listener that hands a call to the main thread before it
// accepts (as the server's does with its start) is not left waiting for a main thread that waits for it.
TEST(LoopbackPort, WaitForPortServesTheMainQueueAndGivesUpAtItsDeadline) {
    const int port = testing::FreePort();
    std::atomic<bool> served = false, seen = false;
    std::thread listener([&] {
        int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a = testing::LoopbackAddress(port);
        ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        ASSERT_EQ(listen(fd, 8), 0);
        Synchronize([&] { served = true; });
        // Listening until the wait has seen the port: the wait may serve the call before it tries the port.
        while (!seen) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        close(fd);
    });
    EXPECT_TRUE(testing::WaitForPort(port));
    seen = true;
    EXPECT_TRUE(threadtest::WaitUntil([&] { return served.load(); }, [] { CheckSynchronize(5); }));
    listener.join();

    EXPECT_FALSE(testing::WaitForPort(testing::FreePort(), 200)) << "nobody listens there";
}

TEST_F(HttpServer, AWaitForItsPortAloneSeesItStartAndAnswer) {
    Server->SetStarted(true);
    ASSERT_TRUE(testing::WaitForPort(Server->Port));
    EXPECT_EQ(Status(Get("/a.htm")), 200);
    EXPECT_EQ(Started, 1);
}

TEST_F(HttpServer, StartsAnswersTheConnectTestAndStops) {
    ASSERT_TRUE(Start(Server.get()));
    EXPECT_EQ(Started, 1);
    Server->SetStarted(true);  // a second start queues no second listener
    EXPECT_EQ(HTTPServerService()->QueueSize(), 1);

    const std::string answer = Get("/__test__connect__/");
    EXPECT_EQ(Status(answer), 200) << answer;
    EXPECT_NE(answer.find("Content-Length: 0\r\n"), std::string::npos);
    EXPECT_NE(answer.find("Connection: close\r\n"), std::string::npos);
    EXPECT_NE(answer.find("Server: cvHTTPServer 0.1\r\n"), std::string::npos);
    EXPECT_EQ(Body(answer), "");

    Stop(Server.get());
    EXPECT_EQ(Stopped, 1);
    EXPECT_EQ(Errors, 0);
    EXPECT_EQ(Timeouts, 0);
}

TEST_F(HttpServer, ServesFilesAndNeverLeavesTheRoot) {
    ASSERT_TRUE(Start(Server.get()));
    std::string a = Get("/img/a.jpg?x=1");
    EXPECT_EQ(Status(a), 200);
    EXPECT_NE(a.find("Content-Type: image/jpeg\r\n"), std::string::npos) << a;
    EXPECT_EQ(Body(a), "\xFF\xD8jpeg");
    EXPECT_EQ(Body(Get("/a.htm")), "<p>a</p>");
    // A slow reader still gets all of a large file: closing the connection must not cut the answer off.
    std::string big(3 << 20, '\0');
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7 + i / 4096);
    testkit::WriteFileBytes(Root + "/big.bin", big);
    const std::string copy = Dir.File("copy.bin");
    const int port = Server->Port;
    Pumped([&] {
        return testkit::RunTool("curl -s --max-time 20 --limit-rate 2M -o '" + copy + "' http://127.0.0.1:" +
                                std::to_string(port) + "/big.bin");
    });
    EXPECT_TRUE(testkit::ReadFileBytes(copy) == big);

    for (const char* path : {"/../secret.txt", "/%2e%2e/secret.txt", "/..%2fsecret.txt", "/%2E%2E%2Fsecret.txt",
                             "/img/../../secret.txt", "/..\\secret.txt", "/link.txt", "//" "etc/passwd",
                             "/img", "/a.htm%00.jpg", "/nothing.htm"}) {
        const std::string answer = Get(path);
        EXPECT_EQ(Status(answer), 404) << path;
        EXPECT_EQ(answer.find("outside"), std::string::npos) << path;
        EXPECT_EQ(answer.find("root:"), std::string::npos) << path;
    }
}

// Links inside the root are followed wherever they lead within it (also by an absolute path, through
// /proc, or out of the root and back in); every way out of it, a loop, a /proc link and what is no plain file are refused
// without hanging; a file the server may not read, or one locked against sharing, answers 500.
TEST_F(HttpServer, LinksAreFollowedWithinTheRootAndEveryWayOutIsRefused) {
    fs::create_symlink("a.htm", Root + "/rel.htm");
    fs::create_symlink("../a.htm", Root + "/img/up.htm");
    fs::create_symlink(Root + "/a.htm", Root + "/abs.htm");
    fs::create_symlink("../root/a.htm", Root + "/back.htm");
    fs::create_symlink("img", Root + "/pics");
    fs::create_symlink("../secret.txt", Root + "/out.txt");
    fs::create_symlink("../../secret.txt", Root + "/img/out.txt");
    fs::create_symlink(Dir.Path(), Root + "/outdir");
    fs::create_symlink("loop2", Root + "/loop1");
    fs::create_symlink("loop1", Root + "/loop2");
    fs::create_symlink("/proc/self/root" + Dir.File("secret.txt"), Root + "/procout.txt");
    fs::create_symlink("/proc/self/root" + Root + "/a.htm", Root + "/procin.htm");
    fs::create_symlink("/proc/self/fd/0", Root + "/stdin");
    ASSERT_EQ(mkfifo((Root + "/fifo").c_str(), 0600), 0);
    fs::create_symlink("fifo", Root + "/tofifo");
    ASSERT_TRUE(Start(Server.get()));
    struct Case {
        const char* Path;
        int Status;
        const char* Body;
    };
    for (const Case& c : {Case{"/rel.htm", 200, "<p>a</p>"}, Case{"/img/up.htm", 200, "<p>a</p>"},
                          Case{"/abs.htm", 200, "<p>a</p>"}, Case{"/back.htm", 200, "<p>a</p>"},
                          Case{"/pics/a.jpg", 200, "\xFF\xD8jpeg"}, Case{"/img//a.jpg", 200, "\xFF\xD8jpeg"},
                          Case{"/out.txt", 404, ""}, Case{"/img/out.txt", 404, ""},
                          Case{"/outdir/secret.txt", 404, ""}, Case{"/outdir/root/a.htm", 200, "<p>a</p>"},
                          Case{"/loop1", 404, ""}, Case{"/procout.txt", 404, ""}, Case{"/procin.htm", 200, "<p>a</p>"}, Case{"/stdin", 404, ""},
                          Case{"/fifo", 404, ""}, Case{"/tofifo", 404, ""}, Case{"/pics", 404, ""},
                          Case{"/%2e%2e/secret.txt", 404, ""}, Case{"/a.htm%00", 404, ""}}) {
        const std::string answer = Get(c.Path);
        EXPECT_EQ(Status(answer), c.Status) << c.Path << "\n" << answer;
        EXPECT_EQ(Body(answer), c.Body) << c.Path;
    }

    // The root named through a link of its own serves as well, and the links in it keep their answers.
    const std::string linked = Dir.File("linked-root");
    fs::create_symlink(Root, linked);
    Stop(Server.get());
    Server->RootFolder = linked + "/";
    ASSERT_TRUE(Start(Server.get()));
    EXPECT_EQ(Body(Get("/back.htm")), "<p>a</p>");
    EXPECT_EQ(Status(Get("/out.txt")), 404);

    // Someone else's exclusive lock refuses the shared open, as an open by name would.
    const int held = ::open((Root + "/a.htm").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    std::string locked = Get("/rel.htm");
    EXPECT_EQ(Status(locked), 500);
    EXPECT_NE(locked.find("Unable to open file"), std::string::npos) << locked;
    ::close(held);
    EXPECT_EQ(Status(Get("/rel.htm")), 200);

    if (geteuid() != 0) {
        fs::permissions(Root + "/a.htm", fs::perms::none);
        EXPECT_EQ(Status(Get("/a.htm")), 500);
        EXPECT_EQ(Status(Get("/abs.htm")), 500);
        fs::permissions(Root + "/a.htm", fs::perms::owner_read | fs::perms::owner_write);
    }
}

// Small bodies go out in one write with their header, larger ones after it: every size around that limit
// comes whole, with its length, and an empty file gives an empty body.
TEST_F(HttpServer, FilesOfEverySizeAroundTheJoinedWriteComeWhole) {
    ASSERT_TRUE(Start(Server.get()));
    for (const int64_t size : {int64_t{0}, int64_t{1}, kHTTPJoinedBodyBytes - 1, kHTTPJoinedBodyBytes,
                               kHTTPJoinedBodyBytes + 1, 3 * kHTTPJoinedBodyBytes + 7}) {
        std::string bytes(static_cast<size_t>(size), '\0');
        for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 13 + i / 251);
        const std::string name = "/sized" + std::to_string(size) + ".bin";
        testkit::WriteFileBytes(Root + name, bytes);
        const int port = Server->Port;
        const std::string answer =
            Pumped([&] { return Exchange(port, "GET " + name + " HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n"); });
        EXPECT_EQ(Status(answer), 200) << size;
        EXPECT_NE(answer.find("\r\nContent-Length: " + std::to_string(size) + "\r\n"), std::string::npos) << size;
        EXPECT_TRUE(Body(answer) == bytes) << size;
    }
}

// Two servers with their own agent and request handler, asked in turn: each answer comes from its own
// server's settings, though the workers of both run the same handler class one after the other.
TEST_F(HttpServer, EachConnectionIsServedWithItsOwnServersSettings) {
    Server->Agent = "first agent";
    TcvHTTPBaseServer other;
    other.Port = testing::FreePort();
    other.Agent = "second agent";
    other.ClientRequestHandlerClass = TCountingHandler::StaticClass();
    ASSERT_TRUE(Start(Server.get()));
    ASSERT_TRUE(Start(&other));
    for (int i = 0; i < 4; ++i) {
        const std::string first = Get("/a.htm");
        EXPECT_NE(first.find("\r\nServer: first agent\r\n"), std::string::npos) << i << first;
        EXPECT_EQ(Body(first), "<p>a</p>") << i;
        const int port = other.Port;
        const std::string second = Pumped([&] { return Exchange(port, "GET /a.htm HTTP/1.0\r\n\r\n"); });
        EXPECT_NE(second.find("\r\nServer: second agent\r\n"), std::string::npos) << i << second;
        EXPECT_EQ(Body(second), " fields=0 posted=-1") << i;
        // Every other round the workers end, so the next connections start on new elements.
        if (i % 2 == 1)
            ASSERT_TRUE(threadtest::WaitUntil([] { return HTTPClientService()->LiveThreadCount() == 0; },
                                              [] { CheckSynchronize(5); }));
    }
    Stop(&other);
}

std::atomic<int> gPipeSignals{0};

// A client that resets the connection in the middle of a file: the worker's write fails with an error and
// no SIGPIPE is raised, whatever the process does with that signal.
TEST_F(HttpServer, AClientGoneMidFileRaisesNoSigpipe) {
    struct sigaction counting {}, old {};
    counting.sa_handler = [](int) { ++gPipeSignals; };
    sigemptyset(&counting.sa_mask);
    ASSERT_EQ(sigaction(SIGPIPE, &counting, &old), 0);
    struct TRestore {
        struct sigaction& Old;
        ~TRestore() { sigaction(SIGPIPE, &Old, nullptr); }
    } restore{old};
    gPipeSignals = 0;
    testkit::WriteFileBytes(Root + "/huge.bin", "");
    fs::resize_file(Root + "/huge.bin", 256 << 20);
    ASSERT_TRUE(Start(Server.get()));
    const int port = Server->Port;
    const size_t got = Pumped([&] {
        const int fd = testing::ConnectLoopback(port);
        const std::string request = "GET /huge.bin HTTP/1.0\r\n\r\n";
        send(fd, request.data(), request.size(), MSG_NOSIGNAL);
        size_t total = 0;
        char block[65536];
        for (ssize_t n; total < (1 << 20) && (n = recv(fd, block, sizeof block, 0)) > 0;) total += static_cast<size_t>(n);
        // Closing with unread bytes and no linger resets the connection.
        linger reset{1, 0};
        setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
        close(fd);
        return total;
    });
    EXPECT_GE(got, 1u << 20);
    ASSERT_TRUE(threadtest::WaitUntil([&] { return Errors > 0; }, [] { CheckSynchronize(5); }));
    EXPECT_TRUE(Server->LastError == EPIPE || Server->LastError == ECONNRESET) << Server->LastError;
    EXPECT_EQ(gPipeSignals, 0);
}

// A client that keeps reading, but slowly, is given up at the answer's deadline rather than holding the
// worker until the whole file went out.
TEST_F(HttpServer, ASlowReaderIsGivenUpAtTheAnswersDeadline) {
    testkit::WriteFileBytes(Root + "/huge.bin", "");
    fs::resize_file(Root + "/huge.bin", 256 << 20);
    Server->AnswerTimeout = 1000;
    Server->MinAnswerRate = 1u << 30;
    ASSERT_TRUE(Start(Server.get()));
    std::atomic<bool> done{false};
    std::atomic<size_t> got{0};
    std::thread reader([&, port = Server->Port] {
        const int fd = testing::ConnectLoopback(port);
        const int small = 16384;
        setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        const std::string request = "GET /huge.bin HTTP/1.0\r\n\r\n";
        send(fd, request.data(), request.size(), MSG_NOSIGNAL);
        char block[4096];
        while (!done) {
            const ssize_t n = recv(fd, block, sizeof block, 0);
            if (n <= 0) break;
            got += static_cast<size_t>(n);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        close(fd);
    });
    const bool givenUp = threadtest::WaitUntil([&] { return Errors > 0; }, [] { CheckSynchronize(5); });
    done = true;
    reader.join();
    ASSERT_TRUE(givenUp) << got << " bytes read";
    EXPECT_TRUE(Server->LastError == ETIMEDOUT || Server->LastError == EAGAIN) << Server->LastError;
    EXPECT_GT(got.load(), 0u);
    EXPECT_LT(got.load(), size_t(256) << 20);
}

TEST_F(HttpServer, RootServesTheFirstDefaultDocumentThatExists) {
    ASSERT_TRUE(Start(Server.get()));
    EXPECT_EQ(Status(Get("/")), 404);
    testkit::WriteFileBytes(Root + "/index.html", "html");
    EXPECT_EQ(Body(Get("/")), "html");
    testkit::WriteFileBytes(Root + "/index.htm", "htm");
    EXPECT_EQ(Body(Get("/")), "htm");
}

TEST_F(HttpServer, OversizedRequestsAreRefusedAndTheServerStaysUp) {
    ASSERT_TRUE(Start(Server.get()));
    const int port = Server->Port;
    std::string many = "GET /a.htm HTTP/1.0\r\n";
    for (int i = 0; i < 10000; ++i) many += "X-H" + std::to_string(i) + ": v\r\n";
    many += "\r\n";
    EXPECT_EQ(Status(Pumped([&] { return Exchange(port, many); })), 431);

    // A 100 MB header line: refused after its first bytes, the rest never read into memory.
    const std::string answer = Pumped([&] {
        int fd = testing::ConnectLoopback(port);
        std::string start = "GET / HTTP/1.0\r\nX-Big: ";
        send(fd, start.data(), start.size(), MSG_NOSIGNAL);
        const std::string chunk(1 << 20, 'a');
        for (int i = 0; i < 100; ++i)
            if (send(fd, chunk.data(), chunk.size(), MSG_NOSIGNAL) < 0) break;
        std::string got;
        char block[4096];
        for (ssize_t n; (n = recv(fd, block, sizeof block, 0)) > 0;) got.append(block, static_cast<size_t>(n));
        close(fd);
        return got;
    });
    EXPECT_TRUE(answer.empty() || Status(answer) == 431) << answer.substr(0, 100);
    EXPECT_EQ(Status(Pumped([&] { return Exchange(port, "GET /" + std::string(9000, 'x') + " HTTP/1.0\r\n\r\n"); })),
              414);
    EXPECT_EQ(Status(Pumped([&] {
                  return Exchange(port, "POST /a.htm HTTP/1.0\r\nContent-Length: 999999999999\r\n\r\n");
              })),
              413);
    EXPECT_EQ(Body(Get("/a.htm")), "<p>a</p>");
}

TEST_F(HttpServer, SessionsFollowTheCookieAndExpire) {
    // Sessions that outlast any load for following the cookie, and a second server's that expire in 300 ms:
    // a short timeout on one server would end a session between two requests of a busy machine.
    auto sessionServer = [](uint32_t timeoutMs) {
        auto server = std::make_unique<TcvHTTPBaseServer>();
        server->Port = testing::FreePort();
        server->ClientRequestHandlerClass = TCountingHandler::StaticClass();
        server->UseSessions = true;
        server->SessionTimeout = timeoutMs;
        return server;
    };
    auto server = sessionServer(600000), brief = sessionServer(300);
    ASSERT_TRUE(Start(server.get()));
    ASSERT_TRUE(Start(brief.get()));
    const std::string jar = Dir.File("jar.txt"), briefJar = Dir.File("brief-jar.txt");
    auto get = [&](TcvHTTPBaseServer* to, const std::string& options) {
        const std::string url = "http://127.0.0.1:" + std::to_string(to->Port) + "/page";
        return Pumped([&] { return testkit::RunTool("curl -s -i --max-time 20 " + options + " '" + url + "'"); });
    };
    const std::string first = get(server.get(), "-c " + jar);
    const std::string cookie = "cvHTTPServer_" + server->AppID + "_SessionID=";
    ASSERT_NE(first.find("Set-Cookie: " + cookie), std::string::npos) << first;
    EXPECT_NE(first.find("; path=/\r\n"), std::string::npos);
    EXPECT_EQ(Body(first).substr(0, 3), "n=1");
    EXPECT_EQ(Body(get(server.get(), "-b " + jar + " -c " + jar)).substr(0, 3), "n=2");
    EXPECT_EQ(Body(get(server.get(), "")).substr(0, 3), "n=1");  // no cookie, a new session

    const std::string briefCookie = "cvHTTPServer_" + brief->AppID + "_SessionID=";
    const std::string started = get(brief.get(), "-c " + briefJar);
    const size_t at = started.find(briefCookie);
    ASSERT_NE(at, std::string::npos) << started;
    const std::string id = started.substr(at + briefCookie.size(), 32);
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    const std::string late = get(brief.get(), "-b " + briefJar);
    EXPECT_EQ(Body(late).substr(0, 3), "n=1");
    EXPECT_EQ(late.find(briefCookie + id), std::string::npos);
    Stop(brief.get());
    // An id the server never gave out is not taken over: the answer starts a session of its own.
    const std::string madeUp = "0123456789abcdef0123456789abcdef";
    const std::string forged = get(server.get(), "-b '" + cookie + madeUp + "'");
    EXPECT_EQ(Body(forged).substr(0, 3), "n=1");
    EXPECT_NE(forged.find("Set-Cookie: " + cookie), std::string::npos) << forged;
    EXPECT_EQ(forged.find(cookie + madeUp), std::string::npos) << forged;

    // A POST whose body falls short stays unparsed; an exception answers 500.
    const int port = server->Port;
    const std::string shortPost =
        Pumped([&] {
            return Exchange(port, "POST /p HTTP/1.0\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                                  "Content-Length: 100\r\n\r\na=1&b=2");
        });
    EXPECT_NE(Body(shortPost).find("fields=0 posted=7"), std::string::npos) << shortPost;
    const std::string fullPost = get(server.get(), "--data 'a=1&b=2'");
    EXPECT_NE(Body(fullPost).find("fields=2 posted=7"), std::string::npos) << fullPost;
    const std::string failed = Pumped([&] { return Exchange(port, "GET /fail HTTP/1.0\r\n\r\n"); });
    EXPECT_EQ(Status(failed), 500);
    EXPECT_EQ(Body(failed), "Generic error: handler broke (7)");
    Stop(server.get());
}

TEST_F(HttpServer, APortInUseReportsAnErrorWithoutStartOrTimeout) {
    ASSERT_TRUE(Start(Server.get()));
    TcvHTTPBaseServer second;
    second.Port = Server->Port;
    second.BindAddress = "127.0.0.1";
    // Long enough for the error to come first on a busy machine; the wait below outlasts it.
    second.Timeout = 2000;
    int errors = 0, timeouts = 0, started = 0;
    second.OnError = [&](TObject*) { ++errors; };
    second.OnTimeout = [&](TObject*) { ++timeouts; };
    second.OnStarted = [&](TObject*) { ++started; };
    const uint64_t until = GetTickCount64() + 2500;
    second.SetStarted(true);
    ASSERT_TRUE(threadtest::WaitUntil([&] { return errors > 0; }, [] { CheckSynchronize(5); }));
    EXPECT_EQ(second.LastError, EADDRINUSE);
    EXPECT_FALSE(second.LastErrorDesc.empty());
    threadtest::WaitUntil([&] { return HTTPServerService()->QueueSize() <= 1; }, [] { CheckSynchronize(5); });
    threadtest::WaitUntil([&] { return GetTickCount64() > until; }, [] { CheckSynchronize(5); });
    EXPECT_EQ(timeouts, 0);
    EXPECT_EQ(started, 0);
    EXPECT_EQ(Errors, 0);  // the first server heard nothing of it
    EXPECT_FALSE(second.Started());

    // Without logging the same failure is silent and the start times out.
    TcvHTTPBaseServer quiet;
    quiet.Port = Server->Port;
    quiet.Logging = hllNone;
    quiet.Timeout = 300;
    int quietErrors = 0, quietTimeouts = 0;
    quiet.OnError = [&](TObject*) { ++quietErrors; };
    quiet.OnTimeout = [&](TObject*) { ++quietTimeouts; };
    quiet.SetStarted(true);
    ASSERT_TRUE(threadtest::WaitUntil([&] { return quietTimeouts > 0; }, [] { CheckSynchronize(5); }));
    EXPECT_EQ(quietErrors, 0);
    EXPECT_FALSE(quiet.StartTimerRunning());
}

// Clients that connect and send nothing wait at the listener: a normal request is answered at once.
TEST_F(HttpServer, IdleConnectionsDoNotDelayOthers) {
    struct rlimit files {};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &files), 0);
    if (files.rlim_cur < 1500) {
        files.rlim_cur = std::min<rlim_t>(files.rlim_max, 1500);
        setrlimit(RLIMIT_NOFILE, &files);
    }
    if (files.rlim_cur < 1500) GTEST_SKIP() << "too few file handles";
    ASSERT_TRUE(Start(Server.get()));
    std::vector<int> idle;
    for (int i = 0; i < 500; ++i) {
        const int fd = testing::ConnectLoopback(Server->Port);
        ASSERT_GE(fd, 0) << i;
        idle.push_back(fd);
    }
    // One that sends half a request line holds a worker; the rest hold none.
    send(idle[0], "GET /a", 6, MSG_NOSIGNAL);
    Pumped([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        return 0;
    });
    EXPECT_LT(HTTPClientService()->LiveThreadCount(), 20);
    const std::string answer = Get("/a.htm", "--max-time 10");
    EXPECT_EQ(answer.substr(0, answer.find("\r\n")), "HTTP/1.0 200 OK");
    EXPECT_EQ(Body(answer), "<p>a</p>");
    // The idle ones are still open, and one of them that now asks is answered.
    const std::string late = Pumped([&] {
        const std::string request = "GET /a.htm HTTP/1.0\r\n\r\n";
        send(idle[1], request.data(), request.size(), MSG_NOSIGNAL);
        std::string got;
        char block[4096];
        for (ssize_t n; (n = recv(idle[1], block, sizeof block, 0)) > 0;) got.append(block, static_cast<size_t>(n));
        return got;
    });
    EXPECT_EQ(Body(late), "<p>a</p>");
    // Stopping drops those still idle with a reset (the listener's zero linger), not an orderly end that
    // would read as an empty answer.
    Stop(Server.get());
    char byte;
    errno = 0;
    EXPECT_EQ(recv(idle[2], &byte, 1, 0), -1);
    EXPECT_EQ(errno, ECONNRESET);
    for (int fd : idle) close(fd);
}

TEST_F(HttpServer, StatusLinesCarryTheirReasonAndTooManyFieldsAreRefused) {
    ASSERT_TRUE(Start(Server.get()));
    const int port = Server->Port;
    auto firstLine = [](const std::string& answer) { return answer.substr(0, answer.find("\r\n")); };
    EXPECT_EQ(firstLine(Get("/a.htm")), "HTTP/1.0 200 OK");
    EXPECT_EQ(firstLine(Get("/missing.htm")), "HTTP/1.0 404 Not Found");
    EXPECT_EQ(firstLine(Pumped([&] { return Exchange(port, "GET /" + std::string(9000, 'x') + " HTTP/1.0\r\n\r\n"); })),
              "HTTP/1.0 414 URI Too Long");
    auto post = [](int count) {
        std::string fields;
        for (int i = 0; i < count; ++i) fields += "a=&";
        return "POST /a.htm HTTP/1.0\r\nContent-Type: application/x-www-form-urlencoded\r\n"
               "Content-Length: " + std::to_string(fields.size()) + "\r\n\r\n" + fields;
    };
    // A body with more fields than the handler keeps is refused.
    TcvHTTPBaseServer few;
    few.Port = testing::FreePort();
    few.ClientRequestHandlerClass = TFewFieldsHandler::StaticClass();
    ASSERT_TRUE(Start(&few));
    EXPECT_EQ(Body(Pumped([&] { return Exchange(few.Port, post(10)); })), " fields=10 posted=30");
    EXPECT_EQ(firstLine(Pumped([&] { return Exchange(few.Port, post(11)); })), "HTTP/1.0 413 Payload Too Large");
    Stop(&few);
    // Request cookies with control bytes never reach the answer's header.
    const std::string answer = Pumped([&] {
        return Exchange(port, "GET /a.htm HTTP/1.0\r\nCookie: ok=1; bad=x\rLocation: http://elsewhere/\r\n\r\n");
    });
    EXPECT_NE(answer.find("Set-Cookie: ok=1; path=/\r\n"), std::string::npos) << answer;
    EXPECT_EQ(answer.find("bad="), std::string::npos) << answer;
    EXPECT_EQ(answer.find("elsewhere"), std::string::npos) << answer;
}

TEST_F(HttpServer, ManyConcurrentConnectionsAreAllAnsweredOrClosedCleanly) {
    ASSERT_TRUE(Start(Server.get()));
    const int port = Server->Port;
    const std::vector<std::string> answers = Pumped([port] {
        std::vector<std::future<std::string>> pending;
        for (int i = 0; i < 200; ++i)
            pending.push_back(std::async(std::launch::async, [port] {
                return Exchange(port, "GET /a.htm HTTP/1.0\r\n\r\n");
            }));
        std::vector<std::string> all;
        for (auto& p : pending) all.push_back(p.get());
        return all;
    });
    int ok = 0;
    for (const std::string& a : answers) {
        if (Status(a) == 200) {
            EXPECT_EQ(Body(a), "<p>a</p>");
            ++ok;
        } else {
            EXPECT_TRUE(a.empty()) << a.substr(0, 80);
        }
    }
    EXPECT_GT(ok, 0);
    EXPECT_EQ(Body(Get("/a.htm")), "<p>a</p>");
}

TEST_F(HttpServer, BackToBackConnectionsReuseTheWorkersAndStoppingClosesTheRest) {
    // Workers of earlier servers end after their idle spell.
    ASSERT_TRUE(threadtest::WaitUntil([] { return HTTPClientService()->LiveThreadCount() == 0; },
                                      [] { CheckSynchronize(5); }));
    ASSERT_TRUE(Start(Server.get()));
    // Connections one after the other are all answered while workers wait between them, and the waiting
    // workers never pile up.
    int most = 0;
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(Body(Get("/a.htm")), "<p>a</p>") << i;
        most = std::max(most, HTTPClientService()->LiveThreadCount());
    }
    EXPECT_LE(most, 3);
    Stop(Server.get());
    // Waiting workers end after their short idle spell once no connection comes.
    EXPECT_TRUE(threadtest::WaitUntil([] { return HTTPClientService()->LiveThreadCount() == 0; },
                                      [] { CheckSynchronize(5); }));
    EXPECT_EQ(Errors, 0);
}

TEST_F(HttpServer, LogLinesAndTwoServersKeepTheirNotificationsApart) {
    Server->Logging = hllAll;
    std::vector<std::string> lines;
    Server->OnLogText = [&](TObject*) { lines.push_back(Server->LastLogText); };
    TcvHTTPServer other;
    other.Port = testing::FreePort();
    other.RootFolder = Root;
    other.Logging = hllAll;
    int otherLines = 0;
    other.OnLogText = [&](TObject*) { ++otherLines; };
    ASSERT_TRUE(Start(Server.get()));
    ASSERT_TRUE(Start(&other));
    Get("/a.htm?x=1");
    ASSERT_TRUE(threadtest::WaitUntil([&] { return lines.size() >= 2; }, [] { CheckSynchronize(5); }));
    EXPECT_EQ(otherLines, 0);
    EXPECT_EQ(lines[0].rfind("127.0.0.1:", 0), 0u);
    EXPECT_NE(lines[0].find(" protocol=HTTP/1.1 method=GET uri=/a.htm?x=1"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("Document: " + Root + "/a.htm QueryStrings=x=1"), std::string::npos) << lines[1];
    Stop(&other);
}

} // namespace
} // namespace zf
