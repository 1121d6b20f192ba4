// cvhttpserver by script: a server started on a loopback port serves its root folder to curl and refuses
// every way out of it; posted multipart fields reach FormFields; headers and cookies answer by name.
#include <gtest/gtest.h>

#include <filesystem>
#include <future>

#include "rtl/main_queue.h"
#include "rtl/tests/bounded_wait.h"
#include "library_script.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"
#include "transfer/server/http_request.h"
#include "transfer/server/http_server.h"
#include "transfer/server/tests/loopback_port.h"

namespace zf {
namespace {

namespace fs = std::filesystem;
using testing::Item;
using testing::RunLibraryScript;

// Runs work on another thread while the main thread serves its queue (the server's notifications).
template <class F>
auto Pumped(F work) {
    // The lambda is copied into a task on its own thread, so this thread stays free to call
    // CheckSynchronize. Calling work() directly would leave the queue unserved until it returned,
    // and a request that waits on a queued notification would stall. The final get() hands back
    // the value or rethrows what work threw.
    auto result = std::async(std::launch::async, work);
    while (result.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) CheckSynchronize(1);
    return result.get();
}

// Reads the code from the first line of a reply: "HTTP/1.0 200 OK" has a nine-character prefix, so
// substr(9, 3) is "200" and the result is 200. Text with another start, such as empty curl output,
// gives 0, which matches no expected status.
int Status(const std::string& answer) {
    return answer.rfind("HTTP/1.0 ", 0) == 0 ? std::stoi(answer.substr(9, 3)) : 0;
}

TEST(HttpServerLibrary, ServesTheRootFolderAndNothingOutsideIt) {
    testkit::TempDir dir;
    // The root is a subfolder of the temp dir, so secret.txt lies exactly one level above what is
    // served and "/../secret.txt" would name a real file.
    const std::string root = dir.File("root");
    fs::create_directories(root + "/sub");
    testkit::WriteFileBytes(root + "/index.html", "<p>home</p>");
    testkit::WriteFileBytes(dir.File("secret.txt"), "outside");
    // The link's own name is inside the root while its target is outside, so checking the request
    // path for ".." would not be enough to refuse it.
    fs::create_symlink(dir.File("secret.txt"), root + "/link.txt");
    const int port = testing::FreePort();

    // Declared after dir, so the scripter is destroyed before the folder is removed.
    TatPascalScripter s;
    testing::AddRuntimeScope(s);
    // The main body is empty: the test drives the script by calling its routines by name, and
    // Server and StartedSeen carry state from one call to the next.
    s.SetSourceCode(
        "uses cvhttpserver;\n"
        "var Server: TcvHTTPServer; StartedSeen: Integer;\n"
        "procedure Started(Sender: TObject); begin StartedSeen := StartedSeen + 1; end;\n"
        "procedure Start; begin Server := TcvHTTPServer.Create; Server.Port := " + std::to_string(port) + ";\n"
        "  Server.RootFolder := '" + root + "'; Server.OnStarted := @Started; Server.StartServer; end;\n"
        "function Running: Boolean; begin Result := Server.Started; end;\n"
        "function Seen: Integer; begin Result := StartedSeen; end;\n"
        "procedure Stop; begin Server.Started := False; end;\n"
        "procedure Release; begin Server.Free; end;\n"
        "begin end.");
    s.ExecuteSubroutine("Start");
    // Startup is polled with the queue served between polls, since OnStarted arrives through it.
    // ASSERT ends the test here, because every request below needs a running server.
    ASSERT_TRUE(threadtest::WaitUntil([&] { return s.ExecuteSubroutine("Running").AsBoolean(); }, [] { CheckSynchronize(5); }));
    EXPECT_EQ(s.ExecuteSubroutine("Seen").AsInteger(), 1) << "OnStarted reached the script";

    // With -i the headers are part of the output, which Status needs. --path-as-is stops curl from
    // collapsing "/../" itself, so the server sees the path as written.
    auto get = [&](const std::string& path) {
        return Pumped([&] {
            return testkit::RunTool("curl -s -i --max-time 20 --path-as-is 'http://127.0.0.1:" + std::to_string(port) + path + "'");
        });
    };
    const std::string home = get("/");
    EXPECT_EQ(Status(home), 200) << home;
    EXPECT_NE(home.find("<p>home</p>"), std::string::npos);
    EXPECT_EQ(Status(get("/index.html")), 200);
    // Plain climbs, a climb through an existing subfolder, "%2e%2e" as an escaped "..", the same
    // with the slash escaped too, and the symlink.
    for (const char* path : {"/../secret.txt", "/sub/../../secret.txt", "/%2e%2e/secret.txt", "/%2E%2E%2Fsecret.txt",
                             "/link.txt"}) {
        const std::string answer = get(path);
        // Either refusal is accepted, but a reply without a status line counts as 0 and fails.
        EXPECT_TRUE(Status(answer) == 403 || Status(answer) == 404) << path << ": " << answer;
        EXPECT_EQ(answer.find("outside"), std::string::npos) << path;
    }
    // The order matters: stop, wait until Started reads False, free the server, then wait for the
    // service's live thread count to reach 0 so that no worker runs on into the next test.
    s.ExecuteSubroutine("Stop");
    EXPECT_TRUE(threadtest::WaitUntil([&] { return !s.ExecuteSubroutine("Running").AsBoolean(); }, [] { CheckSynchronize(5); }));
    s.ExecuteSubroutine("Release");
    EXPECT_TRUE(threadtest::WaitUntil([] { return HTTPClientService()->LiveThreadCount() == 0; }, [] { CheckSynchronize(5); }));
}

TEST(HttpServerLibrary, ScriptServersListenOnLoopbackAndAnUnprivilegedPort) {
    Variant r = RunLibraryScript("uses cvhttpserver; var s: TcvHTTPServer; begin s := TcvHTTPServer.Create;\n"
                                 "Result := [s.Port, s.BindAddress, s.Started, s.Agent, s.Logging = hllErrors]; s.Free; end.");
    // Ports below 1024 are the privileged range on Unix systems. Item yields text, hence the
    // conversion here and the "False" and "True" strings below.
    EXPECT_GE(std::stoi(Item(r, 0)), 1024);
    EXPECT_EQ(Item(r, 1), "127.0.0.1");
    EXPECT_EQ(Item(r, 2), "False");
    EXPECT_EQ(Item(r, 3), "cvHTTPServer 0.1");
    EXPECT_EQ(Item(r, 4), "True");
}

TEST(HttpServerLibrary, PostedMultipartFieldsReachFormFields) {
    auto request = MakeOwned<TcvHTTPServerClientBaseRequestHandler>();
    TatPascalScripter s;
    testing::AddRuntimeScope(s);
    // The script gets at the C++ object through this getter. The request stays owned by the test
    // and is declared before the scripter, so it outlives it.
    s.AddVariable("Request", [&] { return VarFromObject(request.get()); }, nullptr);
    // The stream is freed before ParsePostData, so the parse relies on what the PostData
    // assignment kept. Result is built twice: the first array fills items 0 to 6, with the unknown
    // cookie read before any is set, and the second repeats them and appends items 7 to 10.
    s.SetSourceCode(
        "uses cvhttpserver, MsMultiPartFormData;\n"
        "var b: TMsMultiPartFormDataStream; r: TcvHTTPServerClientBaseRequestHandler; f: TcvPostFields;\n"
        "begin r := Request; b := TMsMultiPartFormDataStream.Create;\n"
        "  b.AddFormField('title', 'Sunset'); b.AddFormField('place', 'Lake%20shore'); b.PrepareStreamForDispatch;\n"
        "  r.RequestHeaders.ChangeValue('Content-Type', b.RequestContentType);\n"
        "  r.RequestHeaders.ChangeValue('Cookie', 'a=1; B=2');\n"
        "  r.PostData := b; b.Free; r.ParsePostData; f := r.FormFields;\n"
        "  Result := [f.Count, f.Items[0].Name, f.Items[0].StringValue, f.Items[1].WideStringValue,\n"
        "    r.RequestHeaders.GetValue('content-type') = r.RequestHeaders.GetValue('Content-Type'),\n"
        "    r.RequestHeaders.GetContentValue('Content-Type', 'boundary', False) =\n"
        "      r.RequestHeaders.GetContentValue('Content-Type', 'boundary', True),\n"
        "    r.Cookies.CookieValue['none']];\n"
        "  r.Cookies.CookieValue['fresh'] := 'v'; Result := [Result[0], Result[1], Result[2], Result[3], Result[4], Result[5],\n"
        "    Result[6], r.Cookies.FindCookie('FRESH').Path, r.Cookies.Items[0].CookieString, f.Items[0].DataSize,\n"
        "    f.Items[0].BlockStream = r.PostData]; end.");
    Variant r = s.Execute();
    EXPECT_EQ(Item(r, 0), "2");
    EXPECT_EQ(Item(r, 1), "title");
    EXPECT_EQ(Item(r, 2), "Sunset");
    // The field was posted as "Lake%20shore", so WideStringValue is expected to undo the escape.
    EXPECT_EQ(Item(r, 3), "Lake shore");
    EXPECT_EQ(Item(r, 4), "True");
    EXPECT_EQ(Item(r, 5), "True");
    EXPECT_EQ(Item(r, 6), "");
    // The cookie was set as "fresh" and is found as "FRESH", so the lookup ignores case; a path
    // that was not given reads as "/".
    EXPECT_EQ(Item(r, 7), "/");
    EXPECT_NE(Item(r, 8).find("fresh=v"), std::string::npos);
    EXPECT_EQ(Item(r, 9), "6") << "the bytes of 'Sunset' in the body";
    EXPECT_EQ(Item(r, 10), "True");
}

} // namespace
} // namespace zf
