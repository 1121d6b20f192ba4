/*
 * Drives TcvHTTPSend over real loopback connections and checks what went over the wire. A request
 * goes to a LoopbackServer, the answer often describes that request as JSON, and Echo,
 * HeaderValues and Unhex turn it back into values that are compared with what the client was told
 * to send. The fixture's tests share one server process, so counts kept there outlast a single
 * test, while each test makes clients of its own. Further servers are started where a second
 * origin, a proxy, a certificate or a closed port is needed. The last two tests check URL coding
 * and proxy settings without a connection.
 */
#include "transfer/net/http_client.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "rtl/exceptions.h"
#include "rtl/file_stream.h"
#include "rtl/string_stream.h"
#include "testkit/env_scope.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"
#include "transfer/net/multipart_form_data.h"
#include "transfer/net/multipart_upload_body.h"
#include "transfer/net/tests/loopback_server.h"

namespace zf {
namespace {

using testing::LoopbackServer;

// One server serves the whole suite, so what it counts under a tag carries over from test to test.
// A new test that reads /count/ needs a tag no other test uses, or its expected number will be
// off.
class HttpClient : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite. The variables are removed from the process
    // environment and not put back, so a test that wants a proxy from the environment has to set
    // it itself.
    static void SetUpTestSuite() {
        // Proxies of the machine must not reroute the loopback requests.
        for (const char* name : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY", "all_proxy"})
            unsetenv(name);
        server = new LoopbackServer();
    }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }
    static std::string Url(const std::string& path) { return server->Url(path); }
    static LoopbackServer* server;
};
LoopbackServer* HttpClient::server = nullptr;

// An empty or broken answer makes parse throw, which ends the test as failed, so a request that
// did not succeed cannot pass for an echo without headers.
nlohmann::json Echo(const std::string& answer) { return nlohmann::json::parse(answer); }

// The echo lists headers as name and value pairs, so a name sent twice gives two values, in the
// order listed. Comparing with a one-element vector therefore also proves that the header went out
// once, and an empty result means it was not sent. The echo must hold "headers", as reading an
// absent key of a const object is undefined.
std::vector<std::string> HeaderValues(const nlohmann::json& echo, const std::string& name) {
    std::vector<std::string> values;
    for (const auto& pair : echo["headers"])
        if (strcasecmp(pair[0].get<std::string>().c_str(), name.c_str()) == 0) values.push_back(pair[1]);
    return values;
}

// Request bodies come back as hex digits because a JSON string cannot carry arbitrary bytes. Each
// pair of digits makes one byte, so "7b7d" gives "{}". The test i + 1 < size copes with an empty
// string and leaves out an odd last digit.
std::string Unhex(const std::string& hex) {
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return out;
}

// The hops have bodies of their own, such as "hop 1", so a response stream that was not emptied
// between hops would hold more than "final". GetURL is checked for the same result.
TEST_F(HttpClient, RedirectChainKeepsOnlyTheFinalBody) {
    TcvHTTPSend http;
    TStringStream response;
    EXPECT_TRUE(http.Get(Url("/redirect/3"), &response));
    EXPECT_EQ(http.ResultCode, 200);
    EXPECT_EQ(response.DataString(), "final");
    EXPECT_EQ(http.GetURL(Url("/redirect/2")), "final");
}

// The server counts requests by tag, which shows where the client really stopped. The expected
// count is the first request plus the redirects followed: 1 + 10 = 11 for the default, 1 + 2 = 3
// for a limit of two. A chain cut short returns false and leaves the response empty.
TEST_F(HttpClient, RedirectLimits) {
    struct Case {
        const char* tag;
        uint16_t maxLevels;
        bool result;
        int requests;
    } cases[] = {
        {"default", 10, false, 11},  // ten redirects followed, the eleventh refused
        {"two", 2, false, 3},
    };
    for (const Case& c : cases) {
        TcvHTTPSend http;
        // The first case sets 10 explicitly, so it shows what a limit of 10 does, not that a new
        // client starts with it.
        http.MaxRedirectLevels = c.maxLevels;
        TStringStream response;
        EXPECT_EQ(http.Get(Url(std::string("/loop/") + c.tag + "/0"), &response), c.result) << c.tag;
        EXPECT_EQ(response.DataString(), "") << c.tag;
        EXPECT_EQ(http.GetURL(Url(std::string("/count/") + c.tag)), std::to_string(c.requests)) << c.tag;
    }
    // Zero switches the client's own limit off. Fifteen hops are more than the ten of the case
    // above, so reaching "final" shows that zero is not read as "follow none".
    TcvHTTPSend unlimited;
    unlimited.MaxRedirectLevels = 0;
    EXPECT_EQ(unlimited.GetURL(Url("/redirect/15")), "final");
    // Without a limit of its own (or with one above it) a server that keeps redirecting meets the ceiling.
    for (uint16_t levels : {0, 65535}) {
        // The level is part of the tag, giving "ceiling0" and "ceiling65535", so the two rounds
        // are counted apart.
        const std::string tag = "ceiling" + std::to_string(levels);
        TcvHTTPSend endless;
        endless.MaxRedirectLevels = levels;
        TStringStream response;
        EXPECT_FALSE(endless.Get(Url("/loop/" + tag + "/0"), &response)) << levels;
        // The added one is the first request, which is not itself a redirect.
        EXPECT_EQ(endless.GetURL(Url("/count/" + tag)), std::to_string(TcvHTTPSend::RedirectCeiling + 1)) << levels;
    }
}

TEST_F(HttpClient, AnswersThatEndTheLoop) {
    TcvHTTPSend http;
    TStringStream response;
    // A Location naming the requested URL (other case, blanks around it) would loop for ever.
    EXPECT_FALSE(http.Get(Url("/same"), &response));
    EXPECT_EQ(http.ResultCode, 302);

    // With redirects left to the caller, the 302 is an ordinary answer: Get returns true and hands
    // over the body of the hop.
    http.HandleRedirects = false;
    TStringStream first;
    EXPECT_TRUE(http.Get(Url("/redirect/1"), &first));
    EXPECT_EQ(http.ResultCode, 302);
    EXPECT_EQ(first.DataString(), "hop 1");

    // True from Get means that an answer arrived, not that the server was content. A 404 or 500
    // returns true with its body, so callers have to look at ResultCode as well.
    http.HandleRedirects = true;
    for (int code : {301, 303, 307, 404, 500}) {
        TStringStream s;
        EXPECT_TRUE(http.Get(Url("/status/" + std::to_string(code)), &s)) << code;
        EXPECT_EQ(http.ResultCode, code);
        EXPECT_EQ(s.DataString(), "status " + std::to_string(code));
    }
}

TEST_F(HttpClient, FailedRequestIsNeverAnEmptySuccess) {
    int closedPort;
    {
        // The server is started just to learn a port and is gone at the end of the block, so
        // nothing of this test listens there when the request is made.
        LoopbackServer gone;
        closedPort = gone.Port();
    }
    const std::string url = "http://127.0.0.1:" + std::to_string(closedPort) + "/x";
    TcvHTTPSend http;
    std::vector<THookSocketReason> reasons;
    http.OnStatus = [&](TObject*, THookSocketReason r, const std::string&) { reasons.push_back(r); };
    TStringStream response;
    EXPECT_FALSE(http.Get(url, &response));
    EXPECT_EQ(http.ResultCode, 0);
    EXPECT_FALSE(http.ErrorText.empty());
    // The list is compared before the Post below adds to it, so it holds the reports of one Get: a
    // single HR_Error and no other status.
    EXPECT_EQ(reasons, std::vector<THookSocketReason>{HR_Error});

    TStringStream data("a=1");
    EXPECT_FALSE(http.Post(url, &data, &response));
    EXPECT_EQ(response.Size(), 0);
    // This overload returns its answer in the caller's string. Old text left there after a failure
    // would look like an answer, so the string has to come back empty.
    std::string answer = "stale";
    http.Get(url, answer);
    EXPECT_EQ(answer, "");
}

// Version, connection reuse, ranges and the local address as the server sees them; the last request's target
// and sizes as the client tells them.
TEST_F(HttpClient, TransportSettingsReachTheServer) {
    // One client is used throughout, and its settings stay in force from request to request, so
    // the order of the steps matters.
    TcvHTTPSend http;
    std::string answer;
    http.Get(Url("/echo"), answer);
    const auto first = Echo(answer);
    EXPECT_EQ(first["version"], "HTTP/1.1");
    EXPECT_TRUE(HeaderValues(first, "Range").empty());
    EXPECT_EQ(http.TargetHost, "127.0.0.1");
    EXPECT_EQ(http.TargetPort, std::to_string(server->Port()));
    EXPECT_EQ(http.DownloadSize, static_cast<int64_t>(answer.size()));
    EXPECT_EQ(http.UploadSize, 0);
    http.Get(Url("/echo"), answer);
    EXPECT_EQ(Echo(answer)["client_port"], first["client_port"]) << "the connection is kept for the next request";
    // The two requests compared are both made with KeepAlive off. The first of them may still use
    // the connection kept from before, which is why its port is not compared with that of the
    // earlier requests.
    http.KeepAlive = false;
    http.Get(Url("/echo"), answer);
    const auto closing = Echo(answer);
    http.Get(Url("/echo"), answer);
    EXPECT_NE(Echo(answer)["client_port"], closing["client_port"]) << "closed after each request";

    // A RangeEnd of zero means "to the end", so 10 and 0 give "bytes=10-", while a RangeStart of
    // zero with an end set is a real start, as in "bytes=0-20". With both at zero no Range header
    // is sent, as the first echo showed.
    struct Case {
        int64_t start, end;
        const char* sent;
    } ranges[] = {{10, 0, "bytes=10-"}, {0, 20, "bytes=0-20"}, {5, 9, "bytes=5-9"}};
    for (const Case& c : ranges) {
        http.RangeStart = c.start;
        http.RangeEnd = c.end;
        http.Get(Url("/echo"), answer);
        EXPECT_EQ(HeaderValues(Echo(answer), "Range"), std::vector<std::string>{c.sent});
    }
    // The range fields are not cleared by a request, so without this reset the requests below
    // would carry "bytes=5-9" too.
    http.RangeStart = http.RangeEnd = 0;
    http.Protocol = "1.0";
    TStringStream data("ab");
    http.Post(Url("/echo"), &data, answer);
    EXPECT_EQ(Echo(answer)["version"], "HTTP/1.0");
    EXPECT_EQ(http.UploadSize, 2);

    http.IPInterface = "127.0.0.1";
    http.Get(Url("/echo"), answer);
    EXPECT_EQ(http.ResultCode, 200);
    // An address this machine does not have (TEST-NET-1) cannot be the requests' source.
    http.IPInterface = "192.0.2.1";
    // The string still holds the previous echo at this point, so finding it empty shows that the
    // failed request cleared it.
    http.Get(Url("/echo"), answer);
    EXPECT_EQ(answer, "");
    EXPECT_NE(http.ErrorText, "");
}

// A POST replaces an empty type, and text/html whatever its case here, by the form type; another
// type such as application/json is sent as set. The replacement is also written back to the
// client, which the last check reads.
TEST_F(HttpClient, PostContentTypes) {
    struct Case {
        const char* set;
        const char* sent;
    } cases[] = {
        {"", "application/x-www-form-urlencoded"},
        {"TEXT/HTML", "application/x-www-form-urlencoded"},
        {"application/json", "application/json"},
    };
    for (const Case& c : cases) {
        TcvHTTPSend http;
        http.SetContentType(c.set);
        TStringStream data("{}");
        std::string answer;
        http.Post(Url("/echo"), &data, answer);
        auto echo = Echo(answer);
        EXPECT_EQ(echo["method"], "POST");
        EXPECT_EQ(HeaderValues(echo, "Content-Type"), std::vector<std::string>{c.sent}) << c.set;
        EXPECT_EQ(Unhex(echo["body"]), "{}");
        EXPECT_EQ(http.ContentType(), c.sent);  // kept for later requests
    }
}

TEST_F(HttpClient, MultipartPostArrivesByteForByte) {
    TcvHTTPSend http;
    TMsMultiPartFormDataStream body;
    // The length is passed because the bytes include zeros, at which construction from a plain
    // literal would stop.
    std::string jpeg("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\xFF\xD9", 14);
    TStringStream file(jpeg);
    body.AddFormField("a", "1");
    body.AddFilePart("f", "x.jpg", "image/jpeg", &file);
    // Called after the last part has been added and before the body is posted; the expected body
    // below ends with the closing boundary.
    body.PrepareStreamForDispatch();
    TStringStream response;
    ASSERT_TRUE(http.Post(Url("/upload"), &body, &response));
    auto echo = Echo(response.DataString());
    // The boundary is taken from the body itself, and the header has to name the same one, or the
    // server could not split the parts.
    const std::string b = body.Boundary();
    EXPECT_EQ(HeaderValues(echo, "Content-Type"), std::vector<std::string>{"multipart/form-data; boundary=" + b});
    EXPECT_EQ(Unhex(echo["body"]), "--" + b + "\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\n1\r\n--" + b +
                                       "\r\nContent-Disposition: form-data; name=\"f\"; filename=\"x.jpg\"\r\n"
                                       "Content-Type: image/jpeg\r\n\r\n" + jpeg + "\r\n--" + b + "--");
}

TEST_F(HttpClient, LargeFilePartsGoOutWholeFromAnyPosition) {
    // A megabyte of a file that is not one byte repeated, so a misplaced block would show.
    testkit::TempDir dir;
    // The 17 extra bytes leave a short last block for power-of-two block sizes, so a lost or
    // padded tail shows as well.
    std::string bytes(1024 * 1024 + 17, '\0');
    // Multiplying by a large odd number and keeping some middle bits scatters the values: byte 0
    // is 0 and byte 1 is 2654435761 >> 13 = 324027, whose low eight bits are 187.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>((i * 2654435761u) >> 13);
    testkit::WriteFileBytes(dir.File("big.jpg"), bytes);
    TFileStream file(dir.File("big.jpg"), fmOpenRead | fmShareDenyNone);
    TMsMultiPartFormDataStream body;
    body.AddFilePart("source", "big.jpg", "image/jpeg", &file);
    body.PrepareStreamForDispatch();
    // The whole body is sent even when its position was left elsewhere, and the post twice in a row.
    body.SetPosition(body.Size() / 2);
    const std::string b = body.Boundary();
    const std::string expected = "--" + b + "\r\nContent-Disposition: form-data; name=\"source\"; filename=\"big.jpg\"\r\n"
                                 "Content-Type: image/jpeg\r\n\r\n" + bytes + "\r\n--" + b + "--";
    TcvHTTPSend http;
    for (int round = 0; round < 2; ++round) {
        TStringStream response;
        ASSERT_TRUE(http.Post(Url("/upload"), &body, &response));
        const std::string sent = Unhex(Echo(response.DataString())["body"]);
        EXPECT_EQ(sent.size(), expected.size());
        // The sizes are compared first, and the contents with a plain ==, because a failing
        // EXPECT_EQ on the strings would print megabytes of binary data.
        EXPECT_TRUE(sent == expected) << "round " << round;
    }
    // The answer is in the document, the body stream is the caller's again.
    EXPECT_GT(http.Document()->Size(), 0);
    EXPECT_EQ(http.RequestBody, nullptr);
}

// The fields and file part of a photo upload.
template <class Body> void FillUpload(Body& body, TStream* file) {
    body.AddFormField("api_key", "k");
    // The empty title is deliberate input: a field without a value still has to be a part of the
    // body, in both kinds of body.
    body.AddFormField("title", "");
    body.AddFilePart("photo", "photo.jpg", "image/jpeg", file);
    body.PrepareStreamForDispatch();
}

// The body built in memory serves as the model for the one that reads its file while it is sent.
// The two must agree byte for byte, for two posts in a row, and the announced length must be the
// full size.
TEST_F(HttpClient, UploadBodiesReadFromTheFileArriveAsTheBodyBuiltInMemory) {
    testkit::TempDir dir;
    std::string bytes(1024 * 1024 + 5, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>((i * 2654435761u) >> 11);
    testkit::WriteFileBytes(dir.File("photo.jpg"), bytes);
    TFileStream file(dir.File("photo.jpg"), fmOpenRead | fmShareDenyNone);
    TMultipartUploadBody upload;
    TMsMultiPartFormDataStream memory;
    // Each body has a boundary of its own, so without sharing one the two could not be equal.
    memory.SetBoundary(upload.Boundary());
    // Both bodies are given the same stream, and memory reads the file through it after upload was
    // filled. Upload must therefore not depend on the stream's position staying where its own
    // filling left it.
    FillUpload(upload, &file);
    FillUpload(memory, &file);
    const std::string expected(static_cast<const char*>(memory.Memory()), size_t(memory.Size()));
    TcvHTTPSend http;
    for (int round = 0; round < 2; ++round) {
        TStringStream response;
        ASSERT_TRUE(http.Post(Url("/upload"), &upload, &response));
        auto echo = Echo(response.DataString());
        EXPECT_EQ(HeaderValues(echo, "Content-Type"),
                  std::vector<std::string>{"multipart/form-data; boundary=" + upload.Boundary()});
        // The exact Content-Length shows that the size of the whole body is known before the file
        // is read for sending.
        EXPECT_EQ(HeaderValues(echo, "Content-Length"), std::vector<std::string>{std::to_string(expected.size())});
        const std::string sent = Unhex(echo["body"]);
        EXPECT_EQ(sent.size(), expected.size());
        EXPECT_TRUE(sent == expected) << "round " << round;
    }
    // A file that changed since its part was added is a failed request that says why, never a short body.
    ASSERT_EQ(truncate(dir.File("photo.jpg").c_str(), 4096), 0);
    TStringStream response;
    EXPECT_FALSE(http.Post(Url("/upload"), &upload, &response));
    EXPECT_EQ(http.ErrorText, "The file changed size while it was sent");
    EXPECT_EQ(response.Size(), 0);
}

TEST_F(HttpClient, BodiesOfEverySizeArriveWholeAndTheirWritesAddUp) {
    // Below, at and past the sizes where the transport's buffer fills once, twice and more.
    for (const size_t size : {size_t(1), size_t(65535), size_t(65537), size_t(300000), size_t(1 << 20),
                              size_t((1 << 20) + 1), size_t(3 * (1 << 20) + 7)}) {
        std::string bytes(size, '\0');
        for (size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<char>((i * 2654435761u) >> 9);
        TStringStream data(bytes);
        // The position is left at the end, so a client that sent from the current position would
        // send nothing; the whole stream has to arrive.
        data.SetPosition(data.Size());
        TcvHTTPSend http;
        int64_t written = 0;
        // The number passed is the size of one step and not a running total, which is why the
        // steps are added up. Reading the answer is reported through the same event, so the mode
        // has to be checked.
        http.OnWork = [&](TObject*, THTTPWorkMode m, int32_t n) {
            if (m == hwmWrite) written += n;
        };
        TStringStream response;
        ASSERT_TRUE(http.Post(Url("/upload"), &data, &response)) << size;
        const std::string sent = Unhex(Echo(response.DataString())["body"]);
        EXPECT_EQ(sent.size(), size);
        EXPECT_TRUE(sent == bytes) << size;
        EXPECT_EQ(written, static_cast<int64_t>(size));
    }
}

TEST_F(HttpClient, PostMultiFieldsPicksTheBodyKind) {
    TStringList fields;
    fields.Add("a=1");
    // A field without a name is named after its index in the list, counted from zero: this is the
    // second line, so it becomes Field1. In the form body its blank is sent as %20.
    fields.Add("=x y");
    {
        TcvHTTPSend http;
        TStringStream response;
        EXPECT_TRUE(http.PostMultiFields(Url("/form"), &fields, nullptr, "", "", &response));
        auto echo = Echo(response.DataString());
        EXPECT_EQ(HeaderValues(echo, "Content-Type"), std::vector<std::string>{"application/x-www-form-urlencoded"});
        EXPECT_EQ(Unhex(echo["body"]), "a=1&Field1=x%20y");
    }
    {
        TcvHTTPSend http;
        // A data stream turns the request into a multipart body, in which the blank of Field1
        // stays as it is. The stream given without a name becomes StreamData0.
        TStringStream data("DATA");
        TStringStream response;
        EXPECT_TRUE(http.PostMultiFields(Url("/form"), &fields, &data, "", "text/plain", &response));
        std::string sent = Unhex(Echo(response.DataString())["body"]);
        EXPECT_NE(sent.find("Content-Disposition: form-data; name=\"StreamData0\"\r\nContent-Type: text/plain\r\n\r\n"
                            "DATA\r\n"),
                  std::string::npos)
            << sent;
        EXPECT_NE(sent.find("name=\"Field1\"\r\n\r\nx y\r\n"), std::string::npos) << sent;
    }
    // The answer of a refused request still counts as a request made; a connection refused is none.
    TcvHTTPSend http;
    // The response may be null when the caller does not want the answer's body.
    EXPECT_TRUE(http.PostMultiFields(Url("/status/500"), &fields, nullptr, "", "", nullptr));
    EXPECT_EQ(http.ResultCode, 500);
    std::string closed;
    {
        LoopbackServer gone;
        closed = gone.Url("/form");
    }
    EXPECT_FALSE(http.PostMultiFields(closed, &fields, nullptr, "", "", nullptr));
}

// A client whose type was never set sends text/html with a PUT, unlike a POST, which puts the form
// type in its place.
TEST_F(HttpClient, PutSendsTheCurrentContentType) {
    TcvHTTPSend http;
    TStringStream data("raw");
    std::string answer;
    http.Put(Url("/put"), &data, answer);
    auto echo = Echo(answer);
    EXPECT_EQ(echo["method"], "PUT");
    EXPECT_EQ(HeaderValues(echo, "Content-Type"), std::vector<std::string>{"text/html"});
    EXPECT_EQ(Unhex(echo["body"]), "raw");
}

TEST_F(HttpClient, CustomHeadersSurviveRequestsAndRedirects) {
    TcvHTTPSend http;
    // The same line added twice is sent once, but two values under one name are both sent, in the
    // order added.
    http.CustomHeaders()->Add("X-One=1");
    http.CustomHeaders()->Add("X-One=1");
    http.CustomHeaders()->Add("X-Two=a");
    http.CustomHeaders()->Add("X-Two=b");
    // A line put straight into Headers() does not reach the server, as that list is made anew for
    // the request; headers meant to last belong in CustomHeaders().
    http.Headers()->Add("X-Straight: wiped");
    for (const char* path : {"/echo", "/redirect-free", "/echo"}) {
        auto echo = Echo(http.GetURL(Url(path)));
        EXPECT_EQ(HeaderValues(echo, "X-One"), std::vector<std::string>{"1"}) << path;
        EXPECT_EQ(HeaderValues(echo, "X-Two"), (std::vector<std::string>{"a", "b"})) << path;
        EXPECT_TRUE(HeaderValues(echo, "X-Straight").empty()) << path;
    }
    // Answer headers: any case of the name, one of two blanks after the colon removed.
    EXPECT_EQ(http.GetHeaderValue("x-two-blanks"), " kept");
    EXPECT_EQ(http.GetHeaderValue("X-Missing"), "");
}

// A token among the custom headers goes only to the scheme, host and port it was given for.
TEST_F(HttpClient, CustomHeadersStayWithTheirOrigin) {
    // This server has the same scheme and address as the shared one and differs in its port alone,
    // which is enough to make it another origin.
    LoopbackServer other;
    TcvHTTPSend http;
    http.CustomHeaders()->Add("Authorization=Bearer secret");
    const std::string port = std::to_string(server->Port());
    struct Case {
        std::string To;
        bool Kept;
    };
    for (const Case& c : {Case{Url("/echo"), true}, Case{"/echo", true}, Case{"HTTP://127.0.0.1:" + port + "/e", true},
                          Case{"http://localhost:" + port + "/echo", false}, Case{other.Url("/echo"), false},
                          Case{Url("/goto?" + other.Url("/goto?") + Url("/echo")), false}}) {
        auto echo = Echo(http.GetURL(Url("/goto?" + c.To)));
        EXPECT_EQ(http.ResultCode, 200) << c.To;
        EXPECT_EQ(HeaderValues(echo, "Authorization").size(), c.Kept ? 1u : 0u) << c.To;
        // The next request of the caller has them again.
        EXPECT_EQ(HeaderValues(Echo(http.GetURL(Url("/echo"))), "Authorization"),
                  std::vector<std::string>{"Bearer secret"}) << c.To;
    }
}

// Cookies a server sets are listed and sent back to it; what the caller adds or deletes in the list is
// what the next request sends; a server's cookie never goes to another host.
TEST_F(HttpClient, CookiesAreListedAndSentBack) {
    TcvHTTPSend http;
    EXPECT_EQ(http.Cookies()->Count(), 0);
    http.GetURL(Url("/setcookie?sid=abc"));
    ASSERT_EQ(http.ResultCode, 200);
    EXPECT_EQ(http.Cookies()->Text(), "sid=abc\n");
    EXPECT_EQ(HeaderValues(Echo(http.GetURL(Url("/echo"))), "Cookie"), std::vector<std::string>{"sid=abc"});

    // The cookies one request sent, in name order (the transport picks its own order).
    auto sent = [](const nlohmann::json& echo) {
        std::vector<std::string> cookies;
        for (const std::string& header : HeaderValues(echo, "Cookie"))
            for (size_t at = 0; at <= header.size();) {
                // For "lang=de; sid=abc" the first end is 7, which cuts out "lang=de", and at
                // moves on to 9. No further separator is found, so end becomes the size, 16, the
                // rest is taken, and at = 18 ends the loop.
                size_t end = header.find("; ", at);
                if (end == std::string::npos) end = header.size();
                cookies.push_back(header.substr(at, end - at));
                at = end + 2;
            }
        std::sort(cookies.begin(), cookies.end());
        return cookies;
    };
    // List is what the caller puts into the emptied cookie list, Sent what must go out, in sorted
    // order. Sent is also what the list must hold afterwards, so a line without "=" is neither
    // sent nor kept, and an empty list deletes the server's cookie.
    struct Case {
        std::vector<std::string> List;
        std::vector<std::string> Sent;
    };
    for (const Case& c : {Case{{"sid=abc", "lang=de"}, {"lang=de", "sid=abc"}}, Case{{"lang=de"}, {"lang=de"}},
                          Case{{"lang=fr", "no value line"}, {"lang=fr"}}, Case{{}, {}}}) {
        http.Cookies()->Clear();
        for (const std::string& line : c.List) http.Cookies()->Add(line);
        EXPECT_EQ(sent(Echo(http.GetURL(Url("/echo")))), c.Sent) << c.List.size();
        // The list has no promised order, so it is sorted to match Sent, which is written in that
        // order.
        http.Cookies()->Sort();
        EXPECT_EQ(http.Cookies()->Count(), int(c.Sent.size()));
        for (int i = 0; i < http.Cookies()->Count() && i < int(c.Sent.size()); ++i)
            EXPECT_EQ(http.Cookies()->Strings(i), c.Sent[size_t(i)]);
    }

    http.GetURL(Url("/setcookie?sid=new"));
    http.Cookies()->Add("lang=en");
    const std::string port = std::to_string(server->Port());
    auto elsewhere = Echo(http.GetURL("http://localhost:" + port + "/echo"));
    EXPECT_EQ(HeaderValues(elsewhere, "Cookie"), std::vector<std::string>{"lang=en"})
        << "the server's cookie stays with 127.0.0.1; the caller's goes to the host asked";
    // The added lang=en was tied to localhost by the request before, so it is missing here,
    // although the list is the same and the same server answers.
    EXPECT_EQ(HeaderValues(Echo(http.GetURL(Url("/echo"))), "Cookie"), std::vector<std::string>{"sid=new"});
    // Cookies belong to one client object and are not shared through the process.
    TcvHTTPSend fresh;
    EXPECT_TRUE(HeaderValues(Echo(fresh.GetURL(Url("/echo"))), "Cookie").empty());
}

// The bound is inclusive: 1000 bytes pass and 1001 fail, with nothing of the long answer left in
// the stream.
TEST_F(HttpClient, AnAnswerPastItsBoundFails) {
    TcvHTTPSend http;
    http.MaxResponseSize = 1000;
    for (const char* kind : {"lower", "none"}) {
        SCOPED_TRACE(kind);
        TStringStream response;
        EXPECT_TRUE(http.Get(Url(std::string("/download/1000/") + kind), &response));
        EXPECT_EQ(response.Size(), 1000);
        // In the second round this also shows that a good request resets the flag, which the round
        // before had left set.
        EXPECT_FALSE(http.ResponseTooLarge);
        TStringStream tooLong;
        EXPECT_FALSE(http.Get(Url(std::string("/download/1001/") + kind), &tooLong));
        EXPECT_TRUE(http.ResponseTooLarge);
        EXPECT_EQ(http.ErrorText, "The answer is larger than 1000 bytes");
        EXPECT_EQ(tooLong.Size(), 0);
    }
}

TEST_F(HttpClient, ProxyFromTheSettingsIsUsed) {
    LoopbackServer proxy;
    TcvHTTPSend http;
    http.ProxySettings()->SetProxyType(hpmUser);
    http.ProxySettings()->SetHost("127.0.0.1");
    http.ProxySettings()->SetPort(proxy.Port());
    http.ProxySettings()->SetUserName("me");
    http.ProxySettings()->SetPassword("pw");
    // Names under .invalid are reserved and do not resolve, so an answer can come only through the
    // proxy. A proxy is sent the full URL as the request target, which is what the echoed path
    // shows.
    auto echo = Echo(http.GetURL("http://unreachable.invalid/page"));
    EXPECT_EQ(echo["path"], "http://unreachable.invalid/page");
    EXPECT_EQ(HeaderValues(echo, "Proxy-Authorization"), std::vector<std::string>{"Basic bWU6cHc="});

    // Going direct afterwards leaves the earlier proxy in force.
    http.ProxySettings()->SetProxyType(hpmDirect);
    EXPECT_EQ(Echo(http.GetURL("http://unreachable.invalid/again"))["path"], "http://unreachable.invalid/again");
}

TEST_F(HttpClient, ProxyFromTheEnvironmentWhenTheSettingsGiveNone) {
    LoopbackServer proxy;
    // The suite's set-up removed the proxy variables, so this one decides. The new client's proxy
    // type is the default, hpmDirect, which thus does not keep the environment from being used.
    testkit::TEnvScope env("http_proxy", "http://127.0.0.1:" + std::to_string(proxy.Port()));
    TcvHTTPSend http;
    EXPECT_EQ(Echo(http.GetURL("http://unreachable.invalid/env"))["path"], "http://unreachable.invalid/env");
}

TEST_F(HttpClient, WorkEventsReportEveryRequest) {
    TcvHTTPSend http;
    std::vector<std::string> events;
    int64_t read = 0;
    http.OnWorkBegin = [&](TObject*, THTTPWorkMode m, int32_t n) {
        events.push_back("begin " + std::to_string(m) + " " + std::to_string(n));
    };
    http.OnWorkEnd = [&](TObject*, THTTPWorkMode m, int32_t n) {
        events.push_back("end " + std::to_string(m) + " " + std::to_string(n));
    };
    http.OnWork = [&](TObject*, THTTPWorkMode m, int32_t n) {
        if (m == hwmRead) read += n;
    };
    TStringStream response;
    ASSERT_TRUE(http.Get(Url("/redirect/1"), &response));
    // Each hop has a begin and an end of its own. The size at the start of a GET is -1, as it is
    // not known yet; the end gives the size of the response, 0 after the redirect, whose body is
    // dropped, and 5 after "final".
    EXPECT_EQ(events, (std::vector<std::string>{"begin 0 -1", "end 0 0", "begin 0 -1", "end 0 5"}));
    EXPECT_EQ(read, 5 + 5);  // "hop 1" and "final"
    events.clear();
    TStringStream data("abc");
    TStringStream answer;
    ASSERT_TRUE(http.Post(Url("/echo"), &data, &answer));
    // The start of a POST gives the size of the body to be sent, 3 for "abc", but its end gives
    // the size of the answer.
    EXPECT_EQ(events, (std::vector<std::string>{"begin 1 3", "end 1 " + std::to_string(answer.Size())}));
}

TEST(HttpClientTls, SelfSignedServerIsRefusedUnlessTrusted) {
    testkit::TempDir dir;
    const std::string cert = dir.File("cert.pem"), key = dir.File("key.pem");
    testkit::MustRunTool("openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
                         "-addext subjectAltName=IP:127.0.0.1 -keyout " + key + " -out " + cert + " 2>/dev/null");
    LoopbackServer server(cert, key);
    const std::string url = server.Url("/status/200", "https");

    TcvHTTPSend refused;
    TStringStream response;
    EXPECT_FALSE(refused.Get(url, &response));
    EXPECT_EQ(response.Size(), 0);
    // The error has to speak of the certificate, since a server that was not reached at all would
    // make Get fail too.
    EXPECT_NE(refused.ErrorText.find("certificate"), std::string::npos) << refused.ErrorText;

    TcvHTTPSend trusting;
    trusting.CertCAFile = cert;
    EXPECT_TRUE(trusting.Get(url, &response));
    EXPECT_EQ(trusting.ResultCode, 200);
    EXPECT_EQ(response.DataString(), "status 200");
}

TEST(HttpClientCoding, EncodeAndDecodeURL) {
    TcvHTTPSend http;
    // Encoding goes byte by byte, so a two-byte UTF-8 letter gives two escapes. Letters, digits
    // and the marks of the third case stay as they are, while "_" and "~" are escaped.
    struct Case {
        std::string plain, encoded;
    } encodes[] = {
        {" _~", "%20%5F%7E"},
        {"\xC3\xA9", "%C3%A9"},
        {"-.*!$'(),aZ09", "-.*!$'(),aZ09"},
        {"#%&+/:;=?@[]^{}<>\"\\`|", "%23%25%26%2B%2F%3A%3B%3D%3F%40%5B%5D%5E%7B%7D%3C%3E%22%5C%60%7C"},
        {std::string("\x00\x1F\x7F", 3), "%00%1F%7F"},
    };
    for (const Case& c : encodes) EXPECT_EQ(http.EncodeURL(c.plain), c.encoded) << c.plain;
    // An escape cut off by the end of the text is dropped, so "%41%4" gives "A", but one with a
    // wrong digit, "%4G", stays as it is. A "%" before a line break joins the lines, with CR LF
    // and LF CR each taken as one break.
    struct Decode {
        const char* encoded;
        const char* plain;
    } decodes[] = {
        {"%41%4", "A"}, {"%4G", "%4G"}, {"a%\r\nb", "ab"}, {"a%\n\rb", "ab"}, {"a%\nb", "ab"}, {"%c3%A9", "\xC3\xA9"},
        {"ab%", "ab"},
    };
    for (const Decode& d : decodes) EXPECT_EQ(http.DecodeURL(d.encoded), d.plain) << d.encoded;
}

TEST(HttpProxySettings, AssignCopiesAllFiveFields) {
    // The values set on a below differ from the defaults, such as 3128 against 80, so a field that
    // Assign left out would show in b.
    THTTPProxySettings a, b;
    EXPECT_EQ(a.Port(), 80);
    EXPECT_EQ(a.ProxyType(), hpmDirect);
    a.SetHost("h");
    a.SetPort(3128);
    a.SetUserName("u");
    a.SetPassword("p");
    a.SetProxyType(hpmOpen);
    b.Assign(&a);
    EXPECT_EQ(b.Host(), "h");
    EXPECT_EQ(b.Port(), 3128);
    EXPECT_EQ(b.UserName(), "u");
    EXPECT_EQ(b.Password(), "p");
    EXPECT_EQ(b.ProxyType(), hpmOpen);
    TStringList other;
    // An object of another class is refused with an exception and not silently ignored.
    EXPECT_THROW(b.Assign(&other), Exception);
}

} // namespace
} // namespace zf
