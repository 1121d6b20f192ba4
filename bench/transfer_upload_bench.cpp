// Upload throughput: 200 files of 1 MB posted to a loopback HTTP server through the Facebook transfer
// service (signed multipart posts on its workers) with 1, 4 and 8 workers, and through the Flickr transfer
// service (signed multipart uploads, each worker signing in once with the profile's token) with 1 and 4,
// beside the curl tool uploading the same files as the same multipart forms with as many transfers in
// parallel, in the same run. The curl tool keeps one connection for all its transfers where each job of the
// services makes a new client and connection, so the same uploads also go through libcurl with a new handle
// and a new connection per file (and, for Flickr, as many token checks as the service made), the road the
// services must take. The server is a small one of this program's own that reads each body and answers as
// the services' photo uploads (and Flickr's token check) would; it counts connections and token checks.

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/peer_ratio.h"
#include "data/registry/registry_service.h"
#include "data/registry/xom_registry.h"
#include "framework/element_tree.h"
#include "framework/thread_data_object.h"
#include "helpers/files/public_functions.h"
#include "helpers/settings_access.h"
#include "rtl/main_queue.h"
#include "transfer/framework/transfer_item.h"
#include "transfer/server/tests/loopback_port.h"
#include "transfer/web/facebook/facebook_service.h"
#include "transfer/web/flickr/flickr_transfer.h"

namespace {

// Measures how fast 200 files reach an HTTP server inside this process by three roads: a transfer
// service, one curl command, and libcurl threads with a connection per file. TWorld, built on
// first use, owns the server, the files, the curl configurations and the settings that point the
// services at the server. A row notes the server's counters, sends its files and reports how far
// the counters grew. Since the counters are shared and never reset, rows must run one after
// another and work with differences only.
constexpr int kFiles = 200;
// 1,048,576 bytes, while the reported rate counts megabytes of 1,000,000: one pass over the 200
// files is 209.7 MB.
constexpr int kFileSize = 1 << 20;

// A loopback server: one thread per connection, keep-alive, bodies by Content-Length read and dropped. The
// rows with a new connection per file make thousands of connections a run: threads whose connection ended
// are joined as new ones come, since each unjoined one keeps its stack mapped.
class TUploadServer {
public:
    // The socket listens and the port is known before the acceptor starts, so a client may connect
    // as soon as the constructor returns.
    TUploadServer() {
        FSocket = zf::testing::ListenOnLoopback(64, FPort);
        FAcceptor = std::thread([this] { Accept(); });
    }
    // The order matters: the flag is set first, then the shutdown wakes the blocked accept, and
    // the acceptor is joined before the connection list is touched. A connection thread ends only
    // when its client closes or a receive fails, so clients must have let go of their connections
    // by now.
    ~TUploadServer() {
        FStop = true;
        shutdown(FSocket, SHUT_RDWR);
        close(FSocket);
        FAcceptor.join();
        for (TConnection& c : FConnections)
            c.Thread.join();
    }
    int Port() const { return FPort; }
    // The counters are atomic because a benchmark reads them while connection threads are still
    // adding to them.
    int64_t Uploads() const { return FUploads.load(); }
    int64_t Checks() const { return FChecks.load(); }
    int64_t Connections() const { return FConnectionCount.load(); }

private:
    void Accept() {
        while (!FStop) {
            const int client = accept(FSocket, nullptr, nullptr);
            if (client < 0) break;
            ++FConnectionCount;
            JoinEnded();
            // The thread and its list entry share the flag, so it stays valid for both while the
            // vector moves or erases entries.
            auto ended = std::make_shared<std::atomic<bool>>(false);
            // The flag is set as the thread's last act, after Serve has returned, so joining a
            // flagged thread hardly waits.
            FConnections.push_back({std::thread([this, client, ended] {
                                        Serve(client);
                                        *ended = true;
                                    }),
                                    ended});
        }
    }
    void JoinEnded() {
        // Running connections move to the front and ended ones to the back: live, ended, live
        // becomes two live entries and one to join. A thread that ends after its flag was read is
        // picked up at the next connection.
        auto first = std::partition(FConnections.begin(), FConnections.end(),
                                    [](const TConnection& c) { return !*c.Ended; });
        // Destroying a std::thread that is still joinable terminates the program, so the join
        // comes before the erase.
        for (auto it = first; it != FConnections.end(); ++it)
            it->Thread.join();
        FConnections.erase(first, FConnections.end());
    }
    // Handles one request per turn of the loop until the client closes. The buffer outlives the
    // turn, because bytes received past the end of one request already belong to the next.
    void Serve(int client) {
        std::string buffer;
        char chunk[65536];
        for (;;) {
            size_t end;
            // The buffer is searched before anything is received: a whole head may be left over
            // from the last turn, and waiting for more bytes could then block for good.
            while ((end = buffer.find("\r\n\r\n")) == std::string::npos) {
                const ssize_t got = recv(client, chunk, sizeof chunk, 0);
                // Zero means the client closed the connection and a negative value is an error;
                // both end this thread's work.
                if (got <= 0) return Close(client);
                buffer.append(chunk, static_cast<size_t>(got));
            }
            std::string head = buffer.substr(0, end);
            buffer.erase(0, end + 4);
            // Header names may come in any case, so the head is lowered once and all searches
            // below use lower case.
            for (char& c : head)
                c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
            size_t length = 0;
            const size_t at = head.find("content-length:");
            // 15 is the length of "content-length:", and strtoull skips the blank after it.
            // Without the header the length stays 0 and the request counts as having no body.
            if (at != std::string::npos) length = std::strtoull(head.c_str() + at + 15, nullptr, 10);
            // A client that sent this header may hold its body back until it gets the interim
            // answer, so it goes out before the body is read.
            if (head.find("expect: 100-continue") != std::string::npos)
                Send(client, "HTTP/1.1 100 Continue\r\n\r\n");
            // Part of the body often arrives with the head. With a length of 1,048,900 and 4,000
            // bytes in the buffer, those 4,000 are dropped and 1,044,900 remain to be received;
            // anything beyond the length stays for the next request.
            size_t have = std::min(length, buffer.size());
            buffer.erase(0, have);
            while (have < length) {
                // Never asking for more than the rest of this body keeps the next request's bytes
                // out of the chunk, which is thrown away.
                const ssize_t got = recv(client, chunk, std::min(sizeof chunk, length - have), 0);
                if (got <= 0) return Close(client);
                have += static_cast<size_t>(got);
            }
            // Flickr's token check is no upload.
            const bool check = head.find(" /services/rest/") != std::string::npos;
            // The count goes up after the whole body is in and before the answer goes out, so a
            // client that has its answer is already counted. RunCurl relies on this when it
            // compares counts right after curl exits.
            ++(check ? FChecks : FUploads);
            const std::string body =
                check ? "<rsp stat=\"ok\"><auth><token>BENCH-TOKEN</token><perms>delete</perms>"
                        "<user nsid=\"1@N00\" username=\"bench\" fullname=\"Bench\"/></auth></rsp>"
                : head.find(" /services/upload/") != std::string::npos
                    ? "<rsp stat=\"ok\"><photoid>1</photoid></rsp>"
                    : "<photos_upload_response><pid>1</pid></photos_upload_response>";
            // The length tells the client where the answer ends, as the connection stays open for
            // its next request.
            Send(client, "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: " +
                             std::to_string(body.size()) + "\r\n\r\n" + body);
        }
    }
    // send may take only part of the text, hence the loop. MSG_NOSIGNAL turns writing to a closed
    // connection into an error instead of a signal that would end the process; the error is
    // dropped here and Serve goes on to its next receive.
    static void Send(int client, const std::string& text) {
        size_t sent = 0;
        while (sent < text.size()) {
            const ssize_t n = send(client, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return;
            sent += static_cast<size_t>(n);
        }
    }
    static void Close(int client) { close(client); }

    int FSocket = -1;
    int FPort = 0;
    // Written by the destructor's thread and read by the acceptor, so it has to be atomic.
    std::atomic<bool> FStop = false;
    std::atomic<int64_t> FUploads = 0;
    std::atomic<int64_t> FChecks = 0;
    std::atomic<int64_t> FConnectionCount = 0;
    struct TConnection {
        std::thread Thread;
        std::shared_ptr<std::atomic<bool>> Ended;
    };
    std::thread FAcceptor;
    std::vector<TConnection> FConnections; // the acceptor's alone until it is joined
};

// Server is a member and so is running before the constructor's body asks for its port. On the way
// out the destructor's body runs first and the server stops last.
struct TWorld {
    TWorld() {
        char pattern[] = "/tmp/zf-upload-bench-XXXXXX";
        // mkdtemp writes the final name into the array it is given, so the pattern cannot be a
        // constant string.
        Folder = mkdtemp(pattern);
        std::filesystem::create_directories(Folder + "/bin");
        // Set before the registry service starts, so that a lookup of the user's configuration
        // folder lands in the temporary one.
        setenv("XDG_CONFIG_HOME", (Folder + "/config").c_str(), 1);
        zf::InitRegistryService({Folder + "/bin/zuffalo", {}, Folder + "/"});
        // The service, its file and the settings store have to be in place before the first
        // WriteToRegistry below.
        zf::RegistryService()->SetRegistryFile(Folder + "/settings.db");
        zf::InstallSettingsStore();
        const std::string endpoint = "http://127.0.0.1:" + std::to_string(Server.Port()) + "/method/";
        zf::WriteToRegistry("Facebook", "RESTEndpoint", zf::Variant(endpoint));
        zf::WriteToRegistry("Facebook", "AppSecret",
                            zf::Variant(std::string("0123456789abcdef0123456789abcdef")));
        const std::string flickr = "http://127.0.0.1:" + std::to_string(Server.Port()) + "/services/";
        zf::WriteToRegistry("Flickr", "RESTEndpoint", zf::Variant(flickr + "rest/"));
        zf::WriteToRegistry("Flickr", "UploadEndpoint", zf::Variant(flickr + "upload/"));
        zf::WriteToRegistry("Flickr", "AppAPIKey", zf::Variant(std::string("fedcba9876543210fedcba9876543210")));
        zf::WriteToRegistry("Flickr", "AppSharedSecret", zf::Variant(std::string("0123456789abcdef")));
        // The files hold one repeated byte and no picture, despite their names: the server drops
        // the bodies, so only their size counts.
        const std::string bytes(kFileSize, '\xA5');
        for (int i = 0; i < kFiles; ++i) {
            Files.push_back(Folder + "/photo" + std::to_string(i) + ".jpg");
            std::ofstream(Files.back(), std::ios::binary) << bytes;
        }
        // One curl run reads all transfers from this file. The word next starts a transfer with
        // fresh options, so it precedes each one but the first, and each repeats its own output
        // line. Both streams are flushed when the constructor ends, before a row can start curl.
        std::ofstream config(Folder + "/curl.cfg");
        for (const std::string& file : Files)
            config << (file == Files.front() ? "" : "next\n") << "url = \"" << endpoint
                   << "photos.upload\"\nform = \"source=@" << file << "\"\noutput = \"/dev/null\"\n";
        // Flickr's upload form: the same text fields and file part the client sends.
        std::ofstream flickrConfig(Folder + "/flickr-curl.cfg");
        for (const std::string& file : Files) {
            flickrConfig << (file == Files.front() ? "" : "next\n") << "url = \"" << flickr << "upload/\"\n";
            // form-string takes the value as it stands, where form would give a leading @ or < a
            // special meaning. UploadOnNewConnection holds the same twelve fields, and the two
            // lists must stay alike for the rows to be comparable.
            for (const char* field : {"api_sig=0123456789abcdef0123456789abcdef",
                                      "api_key=fedcba9876543210fedcba9876543210", "auth_token=BENCH-TOKEN",
                                      "title=", "description=", "tags=", "is_friend=0", "is_public=1",
                                      "is_family=0", "safety_level=1", "content_type=1", "hidden=1"})
                flickrConfig << "form-string = \"" << field << "\"\n";
            flickrConfig << "form = \"photo=@" << file << "\"\noutput = \"/dev/null\"\n";
        }
    }
    // The store goes before the registry service, and the folder last, since the settings file
    // lies in it.
    ~TWorld() {
        zf::ReleaseSettingsStore();
        zf::SetSettingsStoreFactory(nullptr);
        zf::DoneRegistryService();
        std::filesystem::remove_all(Folder);
    }
    TUploadServer Server;
    std::string Folder;
    std::vector<std::string> Files;
};

TWorld& World() {
    static TWorld world;
    return world;
}

// Throughput, and the connections and token checks each file took.
struct TServerCount {
    // The initializers read the counters when an object is created, so declaring one takes a
    // snapshot at that very place.
    int64_t Connections = World().Server.Connections(), Checks = World().Server.Checks();
};

void SetCounters(benchmark::State& state, const TServerCount& before) {
    const double files = static_cast<double>(kFiles) * static_cast<double>(state.iterations());
    // kIsRate divides by the measured time: one pass of 209.7 MB in half a second shows as about
    // 419.
    state.counters["MB_per_s"] = benchmark::Counter(files * kFileSize / 1e6, benchmark::Counter::kIsRate);
    // Without a finished pass, files is 0 and the divisions below would have no meaning.
    if (state.iterations() == 0) return;
    // 400 new connections over two passes of 200 files give 1.0; connections that are kept and
    // reused bring the figure towards 0.
    state.counters["connections_per_file"] =
        static_cast<double>(World().Server.Connections() - before.Connections) / files;
    state.counters["checks_per_file"] = static_cast<double>(World().Server.Checks() - before.Checks) / files;
}

// Signs the service in with settings and sends every file through it, item by item.
template <class Service>
void RunService(benchmark::State& state, int workers, zf::TcvElement* settings, zf::TTransferItem* item) {
    TWorld& world = World();
    // Written before the service is created, so it finds the worker count whenever it reads it.
    zf::WriteToRegistry("MailPrefs", "TransferThreads", zf::Variant(workers));
    zf::Owned<Service> service(zf::Create<Service>(nullptr));
    service->SetThreadPriority(zf::tpNormal);
    if (!service->Authenticate(settings)) {
        state.SkipWithError("no sign-in");
        return;
    }
    // Taken after signing in, so requests made by Authenticate do not count towards the files.
    const TServerCount before;
    for (auto _ : state) {
        const int64_t before = world.Server.Uploads();
        for (const std::string& file : world.Files) {
            item->SetFileName(file);
            service->AddItem(item);
        }
        // An empty queue alone is not the end, since the last files may still be on their way; the
        // server's count shows that they arrived. CheckSynchronize lets calls that workers hand to
        // this thread run meanwhile.
        while (service->QueueSize() > 0 || world.Server.Uploads() - before < kFiles)
            zf::CheckSynchronize(1);
    }
    // Workers wind down outside the timed loop, and before the service, the settings and the item
    // are destroyed.
    while (service->LiveThreadCount() > 0)
        zf::CheckSynchronize(1);
    SetCounters(state, before);
}

template <int Workers> void BM_TransferService(benchmark::State& state) {
    auto settings = zf::MakeOwned<zf::TcvElement>(nullptr);
    settings->SetProp("Authenticated", zf::Variant(true));
    // This token is stored encoded, while the Flickr row stores its token as plain text.
    settings->SetProp("AccessToken", zf::Variant(zf::Encode("BENCH-TOKEN")));
    settings->SetProp("AskAlbum", zf::Variant(false));
    settings->SetProp("AlbumID", zf::Variant(std::string("1")));
    auto item = zf::MakeOwned<zf::TTransferItem>(nullptr);
    RunService<zf::TFacebookService>(state, Workers, settings.get(), item.get());
}

template <int Workers> void BM_FlickrService(benchmark::State& state) {
    auto settings = zf::MakeOwned<zf::TcvElement>(nullptr);
    settings->SetProp("Authenticated", zf::Variant(true));
    // The same token appears in the server's answer to the check and in the forms of both curl
    // roads.
    settings->SetProp("Token", zf::Variant(std::string("BENCH-TOKEN")));
    settings->SetProp("AskAlbum", zf::Variant(false));
    auto item = zf::MakeOwned<zf::TTransferItem>(nullptr);
    // The upload alone: no dates, titles or tags afterwards.
    item->Settings()->SetProp("WithMeta", zf::Variant(false));
    RunService<zf::TFlickrFileService>(state, Workers, settings.get(), item.get());
}

void RunCurl(benchmark::State& state, int workers, const char* config) {
    TWorld& world = World();
    const std::string command = "curl -s -S --no-progress-meter --parallel --parallel-max " + std::to_string(workers) + " -K '" +
                                world.Folder + "/" + config + "'";
    const TServerCount before;
    for (auto _ : state) {
        const int64_t before = world.Server.Uploads();
        // The exit status alone does not show that each file arrived, so the server must also have
        // counted exactly 200 more uploads. Starting the curl process is part of the measured
        // time.
        if (std::system(command.c_str()) != 0 || world.Server.Uploads() - before != kFiles) {
            state.SkipWithError("curl failed");
            return;
        }
    }
    SetCounters(state, before);
}

template <int Workers> void BM_Curl(benchmark::State& state) {
    // The name must match the file that TWorld writes into its folder.
    RunCurl(state, Workers, "curl.cfg");
}

template <int Workers> void BM_FlickrCurl(benchmark::State& state) {
    RunCurl(state, Workers, "flickr-curl.cfg");
}

// Returning the full size tells libcurl that the data was taken; a smaller number would abort the
// transfer. Without this callback the answers would go to standard output.
size_t Discard(char*, size_t size, size_t count, void*) { return size * count; }

using TFields = std::vector<std::pair<std::string, std::string>>;

// A multipart form of the text fields and, when a field is named, the file's part read from disk.
curl_mime* Form(CURL* h, const TFields& fields, const char* fileField, const std::string& file) {
    // The caller receives the form and passes it to Perform, which frees it. libcurl copies the
    // names and values, so the strings may go earlier; the file itself is read only during the
    // transfer.
    curl_mime* form = curl_mime_init(h);
    for (const auto& [name, value] : fields) {
        curl_mimepart* part = curl_mime_addpart(form);
        curl_mime_name(part, name.c_str());
        curl_mime_data(part, value.c_str(), CURL_ZERO_TERMINATED);
    }
    if (fileField) {
        curl_mimepart* part = curl_mime_addpart(form);
        curl_mime_name(part, fileField);
        curl_mime_filedata(part, file.c_str());
    }
    return form;
}

// Takes over the form and frees it whether or not the transfer worked. Calling it again on the
// same handle replaces the address and the form, and lets libcurl reuse the open connection.
bool Perform(CURL* h, const std::string& url, curl_mime* form) {
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_MIMEPOST, form);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &Discard);
    long code = 0;
    // curl_easy_perform also reports success for an HTTP error answer, so the status code is
    // checked as well.
    const bool ok = curl_easy_perform(h) == CURLE_OK &&
                    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &code) == CURLE_OK && code == 200;
    curl_mime_free(form);
    return ok;
}

// One job as the services run it: a new handle and connection, for Flickr a token check first on it, then
// the upload; the connection closes with the handle.
bool UploadOnNewConnection(const std::string& base, bool flickr, const std::string& file) {
    // Built once and only read afterwards, so all worker threads can share it.
    static const TFields flickrFields = {
        {"api_sig", "0123456789abcdef0123456789abcdef"}, {"api_key", "fedcba9876543210fedcba9876543210"},
        {"auth_token", "BENCH-TOKEN"}, {"title", ""}, {"description", ""}, {"tags", ""}, {"is_friend", "0"},
        {"is_public", "1"}, {"is_family", "0"}, {"safety_level", "1"}, {"content_type", "1"}, {"hidden", "1"}};
    static const TFields checkFields = {{"method", "flickr.auth.checkToken"},
                                        {"api_key", "fedcba9876543210fedcba9876543210"},
                                        {"auth_token", "BENCH-TOKEN"},
                                        {"api_sig", "0123456789abcdef0123456789abcdef"}};
    CURL* h = curl_easy_init();
    if (!h) return false;
    // Without Flickr this is true at once and nothing is sent. After a failed check the upload's
    // form is not even built, so none is left to free.
    bool ok = !flickr || Perform(h, base + "/services/rest/", Form(h, checkFields, nullptr, ""));
    ok = ok && (flickr ? Perform(h, base + "/services/upload/", Form(h, flickrFields, "photo", file))
                       : Perform(h, base + "/method/photos.upload", Form(h, {}, "source", file)));
    curl_easy_cleanup(h);
    return ok;
}

// The peer of the services' road, spread over workers threads.
void RunFreshHandles(benchmark::State& state, int workers, bool flickr) {
    TWorld& world = World();
    const std::string base = "http://127.0.0.1:" + std::to_string(world.Server.Port());
    const TServerCount before;
    for (auto _ : state) {
        // Shared by the pass's threads: each draws the next index from it, so no file is sent
        // twice and a faster thread simply takes more.
        std::atomic<int> next = 0;
        std::atomic<bool> failed = false;
        std::vector<std::thread> threads;
        for (int w = 0; w < workers; ++w)
            threads.emplace_back([&] {
                // With 4 workers and no failure next ends at 204: indexes 0 to 199 are uploaded,
                // and each thread stops on drawing one number past the end. After a failure the
                // others finish their current file and stop.
                for (int i; !failed && (i = next++) < kFiles;)
                    if (!UploadOnNewConnection(base, flickr, world.Files[size_t(i)])) failed = true;
            });
        // The threads use this pass's locals by reference, so they must all end before failed is
        // read and the locals go.
        for (std::thread& t : threads)
            t.join();
        if (failed) {
            state.SkipWithError("an upload failed");
            return;
        }
    }
    SetCounters(state, before);
}

template <int Workers> void BM_CurlFreshHandles(benchmark::State& state) {
    RunFreshHandles(state, Workers, false);
}

template <int Workers> void BM_FlickrCurlFreshHandles(benchmark::State& state) {
    RunFreshHandles(state, Workers, true);
}

// The uploads run on other threads or in another process, so the rows go by elapsed time; this
// thread's processor time would miss most of the work.
BENCHMARK(BM_TransferService<1>)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Curl<1>)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CurlFreshHandles<1>)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TransferService<4>)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Curl<4>)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TransferService<8>)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Curl<8>)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FlickrService<1>)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FlickrCurl<1>)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FlickrCurlFreshHandles<1>)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FlickrService<4>)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FlickrCurl<4>)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    // The names repeat those of the registered rows, template argument included, so a renamed row
    // must be renamed here too. A service row may stand in several pairs, once for each peer.
    return zf::bench::RunWithPeers(
        argc, argv,
        {{"BM_TransferService<1>", "BM_Curl<1>", "200 x 1 MB uploads, 1 worker"},
         {"BM_TransferService<1>", "BM_CurlFreshHandles<1>", "200 x 1 MB uploads, 1 worker, new connections"},
         {"BM_TransferService<4>", "BM_Curl<4>", "200 x 1 MB uploads, 4 workers"},
         {"BM_TransferService<8>", "BM_Curl<8>", "200 x 1 MB uploads, 8 workers"},
         {"BM_FlickrService<1>", "BM_FlickrCurl<1>", "200 x 1 MB Flickr uploads, 1 worker"},
         {"BM_FlickrService<1>", "BM_FlickrCurlFreshHandles<1>",
          "200 x 1 MB Flickr uploads, 1 worker, new connections"},
         {"BM_FlickrService<4>", "BM_FlickrCurl<4>", "200 x 1 MB Flickr uploads, 4 workers"}});
}
