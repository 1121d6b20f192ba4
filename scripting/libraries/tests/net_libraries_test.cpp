// cvHTTPSend, cvFTPSend, cvSMTPSend and MsMultiPartFormData by script against loopback peers: redirects
// limited by MaxRedirectLevels, form posts that a MIME parser reads back, FTP folders and refused logins, and
// mail that arrives whole at a sink.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "library_script.h"
#include "platform/script/lexer.h"
#include "platform/script/library.h"
#include "scripting/libraries/program_libraries.h"
#include "scripting/cv_scripter.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"
#include "transfer/net/tests/ftp_peer.h"
#include "transfer/net/tests/loopback_server.h"
#include "transfer/net/ftp_client.h"

namespace zf {
namespace {

namespace fs = std::filesystem;
using testing::Item;
using testing::LibraryScriptError;
using testing::RunLibraryScript;

// One client object makes all the requests, so each step starts from the settings the step before
// left. The chain of three redirects is first followed to its end, once into a text and once into
// a stream, and is then tried again with a limit it exceeds.
TEST(HTTPSendLibrary, RedirectChainsFollowUpToMaxRedirectLevels) {
    testing::LoopbackServer server;
    const std::string url = server.Url("/redirect/3");
    // Order matters in this script. TargetHost, TargetPort and DownloadSize are copied into
    // variables right after the stream download, because they describe the last request. Inside
    // the Result array, h.ResultCode stands before the GetURL to the refusing port, so it still
    // holds the code of the shortened redirect chain. Protocol and RangeStart are put back before
    // that chain runs, so it differs from the first downloads by its limit alone.
    Variant r = RunLibraryScript(
        "uses cvHTTPSend;\n"
        "var h: TcvHTTPSend; m: TMemoryStream; ok, short: Boolean; body, code, size, target, got, echo: Variant;\n"
        "begin h := TcvHTTPSend.Create; m := TMemoryStream.Create;\n"
        "  body := h.GetURL('" + url + "'); code := h.ResultCode;\n"
        "  ok := h.GetURLStream('" + url + "', m); size := m.Size;\n"
        "  target := h.TargetHost + ':' + h.TargetPort; got := h.DownloadSize;\n"
        "  h.Protocol := '1.0'; h.RangeStart := 3; echo := h.GetURL('" + server.Url("/echo") + "');\n"
        "  h.Protocol := '1.1'; h.RangeStart := 0;\n"
        "  h.MaxRedirectLevels := 2; m.Clear; short := h.GetURLStream('" + url + "', m);\n"
        "  Result := [body, code, ok, size, short, h.ResultCode, h.EncodeURL('a b'),\n"
        "    h.GetURL('http://127.0.0.1:" + std::to_string(testing::RefusingPort()) + "/'), hwmWrite, hpmUserEmailHost,\n"
        "    target, got, echo];\n"
        "  m.Free; h.Free; end.");
    EXPECT_EQ(Item(r, 0), "final");
    EXPECT_EQ(Item(r, 1), "200");
    EXPECT_EQ(Item(r, 2), "True");
    // The stream holds the body of the last answer and nothing from the redirects before it:
    // "final" is 5 bytes.
    EXPECT_EQ(Item(r, 3), "5");
    EXPECT_EQ(Item(r, 4), "False") << "three hops exceed two redirect levels";
    // The client stops at a redirect it may no longer follow, and that answer's own code stays in
    // ResultCode instead of the 200 of the full chain.
    EXPECT_EQ(Item(r, 5), "302");
    EXPECT_EQ(Item(r, 6), "a%20b");
    EXPECT_EQ(Item(r, 7), "") << "an unreachable address gives an empty text";
    EXPECT_EQ(Item(r, 8), "1");
    EXPECT_EQ(Item(r, 9), "8");
    EXPECT_EQ(Item(r, 10), "127.0.0.1:" + std::to_string(server.Port())) << "the last request's target";
    EXPECT_EQ(Item(r, 11), "5") << "the bytes of the final answer";
    // The echo was requested with Protocol '1.0' and RangeStart 3. With no RangeEnd set, the range
    // goes out open-ended as "bytes=3-", and both settings must show up in what the server
    // received.
    EXPECT_NE(Item(r, 12).find("\"version\": \"HTTP/1.0\""), std::string::npos) << Item(r, 12);
    EXPECT_NE(Item(r, 12).find("bytes=3-"), std::string::npos) << Item(r, 12);
}

// The echoed request's body read back by Python's MIME parser: "name=value" lines of the form's parts.
std::string ParsedForm(const std::string& echo) {
    // The echo is JSON with the headers as name and value pairs and the body as hex. The MIME
    // boundary stands in the Content-Type header and not in the body, so the Python code puts that
    // header back in front of the decoded bytes; without it the parser could not split the parts.
    // The folder lasts until the function returns, which keeps the file there while the tool reads
    // it.
    testkit::TempDir dir;
    testkit::WriteFileBytes(dir.File("echo.json"), echo);
    // The Python source sits between single quotes for the shell, so it may contain double quotes
    // only. Each value is stripped before printing, which means that white space around a value
    // does not show in the result.
    return testkit::MustRunTool(
        "/usr/bin/python3 -c '\n"
        "import json, sys, email, email.policy\n"
        "e = json.load(open(sys.argv[1]))\n"
        "ct = [v for k, v in e[\"headers\"] if k.lower() == \"content-type\"][0]\n"
        "m = email.message_from_bytes(b\"Content-Type: \" + ct.encode() + b\"\\r\\n\\r\\n\" + bytes.fromhex(e[\"body\"]),"
        " policy=email.policy.HTTP)\n"
        "for p in m.iter_parts(): print(p.get_param(\"name\", header=\"content-disposition\") + \"=\" + p.get_content().strip())\n"
        "' " + dir.File("echo.json"));
}

TEST(HTTPSendLibrary, PostMultiFieldsIsReadBackByAMimeParser) {
    testing::LoopbackServer server;
    // PutText leaves the stream's position at its end, hence the rewind before the post. Result
    // first holds the Boolean of PostMultiFields and is then rebuilt as an array around it, so the
    // answer is read after the request has finished. The handler counts a begin in WriteBegins
    // when the mode is hwmWrite and the sender is this very client.
    Variant r = RunLibraryScript(
        "uses cvHTTPSend;\n" + std::string(testing::kStreamTextRoutines) +
        "var h: TcvHTTPSend; fields: TStringList; part, answer: TMemoryStream; s: string; Begins, WriteBegins: Integer;\n"
        "procedure WorkBegins(Sender: TObject; Mode, Count: Integer);\n"
        "begin Begins := Begins + 1; if (Mode = hwmWrite) and (Sender = h) then WriteBegins := WriteBegins + 1; end;\n"
        "begin h := TcvHTTPSend.Create; h.OnWorkBegin := @WorkBegins; fields := TStringList.Create; part := TMemoryStream.Create;\n"
        "  answer := TMemoryStream.Create; fields.Add('title=Sunset'); fields.Add('place=Lake shore');\n"
        "  PutText(part, 'picture bytes'); part.Position := 0;\n"
        "  Result := h.PostMultiFields('" + server.Url("/form") + "', fields, part, 'upload', 'text/plain', answer);\n"
        "  Result := [Result, StreamText(answer), WriteBegins > 0];\n"
        "  answer.Free; part.Free; fields.Free; h.Free; end.");
    EXPECT_EQ(Item(r, 0), "True");
    // The two "name=value" lines of the string list become fields of their own, with the space in
    // "Lake shore" kept, and the stream follows them under the field name 'upload'.
    EXPECT_EQ(ParsedForm(Item(r, 1)), "title=Sunset\nplace=Lake shore\nupload=picture bytes\n");
    EXPECT_EQ(Item(r, 2), "True") << "the script's handler saw the upload begin";
}

TEST(MultiPartLibrary, BodiesBuiltByScriptGoOutWithTheirContentType) {
    testing::LoopbackServer server;
    // The script builds the body itself, so it must also hand the stream's RequestContentType to
    // the client: the boundary in that header has to be the one written between the parts. The
    // first Result is kept while MultiContentType changes, because the second array copies
    // elements 0 and 1 from it.
    Variant r = RunLibraryScript(
        "uses cvHTTPSend, MsMultiPartFormData;\n"
        "var h: TcvHTTPSend; b: TMsMultiPartFormDataStream; typ, plain: string;\n"
        "begin h := TcvHTTPSend.Create; b := TMsMultiPartFormDataStream.Create;\n"
        "  b.AddFormField('a', '1'); b.AddFormField('b', 'two'); b.PrepareStreamForDispatch;\n"
        "  typ := b.RequestContentType; h.ContentType := typ;\n"
        "  Result := [h.PostURL('" + server.Url("/post") + "', b), Pos('multipart/form-data; boundary=' + b.Boundary, typ)];\n"
        "  b.MultiContentType := 'application/x-www-form-urlencoded'; plain := b.RequestContentType;\n"
        "  Result := [Result[0], Result[1], plain]; b.Free; h.Free; end.");
    EXPECT_EQ(ParsedForm(Item(r, 0)), "a=1\nb=two\n");
    // Pos counts from 1, so this says the content type starts with the multipart name followed by
    // the stream's own boundary. A result of 0 would mean that header and body disagree.
    EXPECT_EQ(Item(r, 1), "1");
    // With another MultiContentType the header is that type alone, with no boundary added.
    EXPECT_EQ(Item(r, 2), "application/x-www-form-urlencoded");
}

TEST(FTPSendLibrary, ConnectMakeAndChangeFoldersAndABadPassword) {
    testing::FtpPeer peer(false);
    // This fragment uses the client's own names (Host, Port, Passive), while the longer script
    // below goes through TargetHost, TargetPort and PassiveMode. It sets no password, so the
    // script that appends to it chooses one.
    const std::string setUp = "f := TcvFTPSend.Create; f.Host := '127.0.0.1'; f.Port := " + std::to_string(peer.Port()) +
                              "; f.UserName := 'user'; f.Passive := True;";
    // A plain server: this test's peer offers no TLS, so the client is told a plain password is meant.
    Variant r = RunLibraryScript(
        "uses cvFTPSend;\n"
        "var f: TcvFTPSend; ok: Boolean; Seen: string;\n"
        "procedure Status(Sender: TObject; Status: Integer; Text: string);\n"
        "begin if Sender = f then Seen := Seen + IntToStr(Status) + ':' + Text + ';'; end;\n"
        "begin f := TcvFTPSend.Create; f.TargetHost := '127.0.0.1'; f.TargetPort := '" + std::to_string(peer.Port()) + "';\n"
        "  f.UserName := 'user'; f.PassiveMode := True; f.BinaryMode := False;\n"
        "  f.OnStatus := @Status; f.Password := 'secret'; f.PlainPassword := True; ok := f.Connect(False, 5000);\n"
        "  f.MakeDir('albums'); Result := [ok, f.Connected, f.ChangeDir('albums'), f.RetrieveCurrentDir,\n"
        "    f.ChangeDir('missing'), fsError, fwmWrite, fpmUserEmailHost, Seen, f.Host, f.Port, f.Passive,\n"
        "    f.TransferType];\n"
        "  f.Disconnect; f.Free; end.");
    EXPECT_EQ(Item(r, 0), "True");
    EXPECT_EQ(Item(r, 1), "True");
    EXPECT_EQ(Item(r, 2), "True");
    // The folder was made and entered by relative name, and the server reports it back as an
    // absolute path.
    EXPECT_EQ(Item(r, 3), "/albums");
    // A folder the server does not have gives False and raises nothing, so the script carries on
    // to its later elements.
    EXPECT_EQ(Item(r, 4), "False");
    EXPECT_EQ(Item(r, 5), "13");
    EXPECT_EQ(Item(r, 6), "1");
    EXPECT_EQ(Item(r, 7), "8");
    EXPECT_NE(Item(r, 8).find("5:127.0.0.1;"), std::string::npos) << "the script's handler saw fsConnect: " << Item(r, 8);
    // The transport's names set the client's own settings.
    EXPECT_EQ(Item(r, 9), "127.0.0.1");
    // TargetPort was assigned as text and comes back through Port, which shows that both names
    // lead to one setting.
    EXPECT_EQ(Item(r, 10), std::to_string(peer.Port()));
    EXPECT_EQ(Item(r, 11), "True");
    // BinaryMode := False has to be visible as the matching transfer type.
    EXPECT_EQ(Item(r, 12), "ftASCII");
    // A TCP port has 16 bits and ends at 65535, so 70000 must be refused by the assignment itself.
    // The script never connects, which leaves the setter as the one place the error can come from.
    EXPECT_NE(LibraryScriptError("uses cvFTPSend; var f: TcvFTPSend; begin f := TcvFTPSend.Create;\n"
                                 "try f.TargetPort := '70000'; finally f.Free; end; end."),
              "no error");
    // Looks at the disk under the peer's root, so MakeDir is judged by its effect and not by what
    // the client reports.
    EXPECT_TRUE(fs::is_directory(peer.Root.Path() / "albums"));
    // Unlike the missing folder above, a refused login raises, and the script needs no check of
    // its own for the text to arrive here.
    std::string error = LibraryScriptError("uses cvFTPSend; var f: TcvFTPSend; begin " + setUp +
                                           " f.Password := 'wrong'; f.PlainPassword := True; f.Login; end.");
    EXPECT_NE(error.find("FTP Login failed. Please verify your username and password"), std::string::npos) << error;
}

TEST(SMTPSendLibrary, MailWithReceiversAndAnAttachmentArrivesWhole) {
    // The mail server writes what it receives into the first folder; the second holds the file to
    // attach. Keeping them apart means the attachment cannot be mistaken for something that
    // arrived.
    testkit::TempDir sink, files;
    testing::LoopbackServer server(sink.Path().string(), "ok", ZF_SMTP_SINK);
    // The length is given because the data contains a zero byte, where a plain C string would end.
    // It adds up as 3 bytes of \xFF\xD8\xFF, 9 of " picture " with its spaces, then \x00 and \x01,
    // which makes 14.
    testkit::WriteFileBytes(files.File("photo.jpg"), std::string("\xFF\xD8\xFF picture \x00\x01", 14));
    // The receivers cover the awkward cases: the same address twice, a CC without a name, a BCC,
    // and a display name with a line break followed by what looks like a header. The name change
    // on `from` comes before FormatEmailAddress is called, so a shared object would show up as
    // "Changed" in element 2.
    Variant r = RunLibraryScript(
        "uses cvSMTPSend;\n"
        "var m: TcvSMTPSend; a: TcvSMTPAttachment; from: Variant;\n"
        "begin m := TcvSMTPSend.Create; m.TargetHost := '127.0.0.1'; m.TargetPort := '" + std::to_string(server.Port()) + "';\n"
        "  m.SetSender('me@example.org', 'Me'); m.Subject := 'Holiday pictures'; m.ContentType := sctText;\n"
        "  m.AddReceiver('to@example.org', 'To Person'); m.AddReceiver('to@example.org', 'To Person');\n"
        "  m.AddCCReceiver('cc@example.org', ''); m.AddBCCReceiver('bcc@example.org', 'Hidden');\n"
        "  m.AddReceiver('evil@example.org', 'Evil' + #13#10 + 'Bcc: victim@example.org');\n"
        "  m.Body.Add('See the attached picture.'); a := m.AddAttachment('" + files.File("photo.jpg") + "');\n"
        "  from := m.FromAddress; from.Name := 'Changed';\n"
        "  Result := [m.Send, a.DeleteAfter, m.FormatEmailAddress(m.FromAddress), m.DeleteReceiver('none@example.org', ''),\n"
        "    m.FromAddress <> m.FromAddress, from.ClassName];\n"
        "  m.Free; end.");
    EXPECT_EQ(Item(r, 0), "True");
    EXPECT_EQ(Item(r, 1), "False");
    EXPECT_EQ(Item(r, 2), "\"Me\" <me@example.org>") << "a changed copy does not change the sender";
    // Deleting a receiver that was never added reports False and does not raise.
    EXPECT_EQ(Item(r, 3), "False");
    EXPECT_EQ(Item(r, 4), "True") << "each read is a new object";
    EXPECT_EQ(Item(r, 5), "TEMailAddressWrapper");
    // TLS from the first byte, asked of this plain sink, fails the sending; any other record is no address.
    const std::string prefix = "uses cvSMTPSend; var m: TcvSMTPSend; begin m := TcvSMTPSend.Create; try m.TargetHost := '127.0.0.1';"
                               " m.TargetPort := '" + std::to_string(server.Port()) + "'; m.SetSender('me@example.org', '');"
                               " m.AddReceiver('to@example.org', ''); ";
    // Send may report a failure by returning False, so the script turns that into an exception;
    // either way the result differs from "no error". The prefix leaves a try open, and each script
    // that uses it must close it with its own finally part.
    EXPECT_NE(LibraryScriptError(prefix + "m.FullSSL := True; m.Timeout := 5000; if not m.Send then raise Exception.Create('refused');"
                                          " finally m.Free; end; end."),
              "no error");
    // FromAddress accepts an address object, so a string list has to fail at the assignment.
    // Nothing is sent in this script.
    EXPECT_NE(LibraryScriptError(prefix + "m.FromAddress := TStringList.Create; finally m.Free; end; end."), "no error");
    EXPECT_TRUE(fs::exists(files.File("photo.jpg"))) << "attachments a script adds are not deleted";
    // The envelope is the list of addresses given to the server in SMTP commands, separate from
    // the message headers. The BCC receiver has to be here, since this is the one way the server
    // learns of it, and must be missing from the headers checked further down.
    const std::string envelope = testkit::ReadFileBytes(sink.File("1.env"));
    for (const char* who : {"me@example.org", "to@example.org", "cc@example.org", "bcc@example.org", "evil@example.org"})
        EXPECT_NE(envelope.find(who), std::string::npos) << who;
    // The address hidden in the display name must not have become a receiver.
    EXPECT_EQ(envelope.find("victim@example.org"), std::string::npos);
    // The message read back by Python's mail parser: headers, body and the attachment's bytes.
    const std::string parsed = testkit::MustRunTool(
        "/usr/bin/python3 -c '\n"
        "import sys, email, email.policy\n"
        "m = email.message_from_binary_file(open(sys.argv[1], \"rb\"), policy=email.policy.default)\n"
        "print(m[\"Subject\"]); print(m[\"To\"]); print(m[\"Cc\"]); print(m[\"Bcc\"]); print(len(m.get_all(\"Bcc\") or []))\n"
        "for p in m.walk():\n"
        "  if p.get_filename(): print(p.get_filename(), p.get_content().hex())\n"
        "  elif p.get_content_type() == \"text/plain\": print(p.get_content().strip())\n"
        "' " + sink.File("1.eml"));
    // The Python code prints Subject, To, Cc and Bcc in that order, then the number of Bcc
    // headers, then the parts, so these checks read one text.
    EXPECT_NE(parsed.find("Holiday pictures\n"), std::string::npos) << parsed;
    EXPECT_NE(parsed.find("To Person <to@example.org>"), std::string::npos) << parsed;
    EXPECT_NE(parsed.find("cc@example.org"), std::string::npos) << parsed;
    // A missing header prints as None, and get_all then gives None too, which the "or []" turns
    // into a length of 0. A Bcc line that slipped in through the receiver's name would print its
    // address and 1 instead.
    EXPECT_NE(parsed.find("None\n0\n"), std::string::npos) << "no Bcc header, none injected: " << parsed;
    EXPECT_NE(parsed.find("See the attached picture."), std::string::npos) << parsed;
    // These are the 14 bytes written at the start, as hex: ffd8ff, 20, 70696374757265 for
    // "picture", 20, 00 and 01. The zero byte and the bytes above 7F have to survive the transfer
    // encoding.
    EXPECT_NE(parsed.find("photo.jpg ffd8ff2070696374757265200001"), std::string::npos) << parsed;
}

// The lines a script writes in the program's own scripter.
std::vector<std::string> ScripterLines(const std::string& source) {
    // Scripts run this way carry no `uses` clause, so they depend on the libraries TcvScripter
    // brings into scope itself. An error in the script passes through to the calling test, and the
    // lines collected until then are lost.
    Owned<TcvScripter> s = MakeOwned<TcvScripter>();
    std::vector<std::string> lines;
    s->OnWriteLn = [&](const std::string& line) { lines.push_back(line); };
    s->SetSourceCode(source);
    s->Execute();
    return lines;
}

// The value of a request header in the loopback server's echo, "-" when the request had none.
std::string EchoedHeader(const std::string& echo, const std::string& name) {
    // Matches the exact spelling of a header pair in the JSON, so the case of the name counts. For
    // "Keep-Alive" the key is ["Keep-Alive", " and the value runs up to the next quote: from
    // ["Keep-Alive", "30"] comes 30.
    const std::string key = "[\"" + name + "\", \"";
    size_t at = echo.find(key);
    // The dash keeps a header that was not sent apart from one sent with an empty value.
    if (at == std::string::npos) return "-";
    at += key.size();
    return echo.substr(at, echo.find('"', at) - at);
}

TEST(HTTPSendLibrary, CookiesKeepAliveTimeoutAndStatus100ReachTheServer) {
    testing::LoopbackServer server;
    // The script writes six values, and the checks below go by their order: the cookie list, a GET
    // with the defaults, a POST with both settings on, the same POST with both off, a GET with
    // KeepAlive off, and the settings at the end. KeepAliveTimeout is set to 30 again before the
    // last GET, so a missing header there is due to KeepAlive alone.
    auto lines = ScripterLines(
        "var h: TcvHTTPSend; m: TMemoryStream;\n"
        "begin h := TcvHTTPSend.Create; m := TMemoryStream.Create;\n"
        "  try\n"
        "    h.GetURL('" + server.Url("/setcookie?flavour=plain") + "');\n"
        "    WriteLn(h.Cookies.Text);\n"
        "    h.Cookies.Add('extra=1');\n"
        "    WriteLn(h.GetURL('" + server.Url("/echo") + "'));\n"
        "    h.KeepAliveTimeout := 30; h.Status100 := True; m.WriteByte(65);\n"
        "    WriteLn(h.PostURL('" + server.Url("/echo") + "', m));\n"
        "    h.KeepAliveTimeout := 0; h.Status100 := False;\n"
        "    WriteLn(h.PostURL('" + server.Url("/echo") + "', m));\n"
        "    h.KeepAliveTimeout := 30; h.KeepAlive := False;\n"
        "    WriteLn(h.GetURL('" + server.Url("/echo") + "'));\n"
        "    WriteLn(IntToStr(h.KeepAliveTimeout) + ' ' + BoolToStr(h.Status100, True));\n"
        "  finally m.Free; h.Free; end;\n"
        "end.");
    // Stops the test when a line is missing, because the checks that follow index into the vector.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "flavour=plain\n");
    // The cookie the server set and the one the script added to the list must travel together in
    // one request header.
    const std::string cookie = EchoedHeader(lines[1], "Cookie");
    EXPECT_NE(cookie.find("flavour=plain"), std::string::npos) << cookie;
    EXPECT_NE(cookie.find("extra=1"), std::string::npos) << cookie;
    EXPECT_EQ(EchoedHeader(lines[1], "Keep-Alive"), "300") << "the default";
    EXPECT_EQ(EchoedHeader(lines[1], "Expect"), "-");
    EXPECT_EQ(EchoedHeader(lines[2], "Keep-Alive"), "30");
    EXPECT_EQ(EchoedHeader(lines[2], "Expect"), "100-continue");
    // The script wrote the single byte 65, which is 41 in the echo's hex. Finding it shows that
    // the client went on to send the body after asking with Expect.
    EXPECT_NE(lines[2].find("\"body\": \"41\""), std::string::npos) << "the body follows the question: " << lines[2];
    // A timeout of 0 leaves the header out altogether and does not send "0".
    EXPECT_EQ(EchoedHeader(lines[3], "Keep-Alive"), "-");
    EXPECT_EQ(EchoedHeader(lines[3], "Expect"), "-");
    EXPECT_EQ(EchoedHeader(lines[4], "Keep-Alive"), "-") << "no keep-alive asked of a connection that closes";
    // Switching KeepAlive off suppresses the header but leaves the stored timeout of 30 as it was.
    EXPECT_EQ(lines[5], "30 False");
}

TEST(SMTPSendLibrary, TheServersRepliesTellItsExtensionsSizeAndStatusCodes) {
    // Mode selects how the mail server behaves and SystemName is the name the client gives itself.
    // Lines are the script's seven outputs in the order it writes them. EhloName is what the
    // server should have logged, with nullptr when no greeting may have reached it.
    struct TCase {
        const char* Mode;
        const char* SystemName;
        std::vector<std::string> Lines;
        const char* EhloName;
    } cases[] = {
        {"enhanced", "camera.example.org",
         {"True", "True", "33554432", "True", "2 6 0", "False", "SIZE 33554432|8BITMIME|AUTH LOGIN PLAIN|ENHANCEDSTATUSCODES|HELP"},
         "camera.example.org"},
        {"final554", "[127.0.0.1]", {"False", "True", "33554432", "True", "0 0 0", "False", "SIZE 33554432|8BITMIME|AUTH LOGIN PLAIN|HELP"},
         "[127.0.0.1]"},
        // A name that would add a command line is refused before anything is sent.
        {"", "bad\r\nRSET", {"raised", "False", "0", "False", "0 0 0", "False", ""}, nullptr},
    };
    for (const TCase& c : cases) {
        // Each case gets its own folder and server, so ehlo.log cannot hold a greeting from the
        // case before.
        testkit::TempDir sink;
        testing::LoopbackServer server(sink.Path().string(), c.Mode, ZF_SMTP_SINK);
        std::string name;
        // Turns the name into the inside of a Pascal string literal, which cannot contain line
        // breaks. For "bad\r\nRSET" the script reads 'bad' + #13 + '' + #10 + 'RSET'. Quotes are
        // not doubled, so a name in the table must not contain one.
        for (const char* p = c.SystemName; *p; ++p)
            name += *p == '\r' ? std::string("' + #13 + '") : *p == '\n' ? std::string("' + #10 + '") : std::string(1, *p);
        // The inner try surrounds Send alone. The name with line breaks is accepted by the
        // assignment and refused by Send, which prints 'raised', and the script still writes its
        // other six lines. The properties are read after Send because they are filled from the
        // server's replies. The script frees the list it gets from ESMTPcap.
        auto lines = ScripterLines(
            "var m: TcvSMTPSend; caps: TStrings; i: Integer; all: string;\n"
            "begin m := TcvSMTPSend.Create;\n"
            "  try\n"
            "    m.TargetHost := '127.0.0.1'; m.TargetPort := '" + std::to_string(server.Port()) + "';\n"
            "    m.SystemName := '" + name + "';\n"
            "    m.SetSender('me@example.org', ''); m.AddReceiver('to@example.org', ''); m.Body.Add('hello');\n"
            "    try WriteLn(BoolToStr(m.Send, True)); except WriteLn('raised'); end;\n"
            "    WriteLn(BoolToStr(m.ESMTP, True)); WriteLn(IntToStr(m.MaxSize)); WriteLn(BoolToStr(m.ESMTPSize, True));\n"
            "    WriteLn(IntToStr(m.EnhCode1) + ' ' + IntToStr(m.EnhCode2) + ' ' + IntToStr(m.EnhCode3));\n"
            "    WriteLn(BoolToStr(m.AuthDone, True));\n"
            "    caps := m.ESMTPcap; all := '';\n"
            "    for i := 0 to caps.Count - 1 do begin if i > 0 then all := all + '|'; all := all + caps[i]; end;\n"
            "    caps.Free; WriteLn(all);\n"
            "  finally m.Free; end;\n"
            "end.");
        // In the "final554" case Send is False, yet the size and the extensions remain readable,
        // since they came with the greeting. The status code 2 6 0 appears just where the server
        // lists ENHANCEDSTATUSCODES; the other cases keep 0 0 0. The size 33554432 is 32 * 1024 *
        // 1024.
        EXPECT_EQ(lines, c.Lines) << c.Mode;
        // A missing log counts as empty, which is the expected state when the name was refused
        // before sending. Otherwise the whole file must be the one name and a line break, so a
        // second greeting would fail the case too.
        const std::string ehlo = fs::exists(sink.File("ehlo.log")) ? testkit::ReadFileBytes(sink.File("ehlo.log")) : "";
        EXPECT_EQ(ehlo, c.EhloName ? std::string(c.EhloName) + "\n" : "") << c.Mode;
    }
}

TEST(FTPSendLibrary, TheClientsLastListingAndWhetherItsLoginIsSecure) {
    testing::FtpPeer peer(false);
    // Both entries must exist before ListDir runs below, because the script reads the stored
    // listing and does not ask the server again.
    std::filesystem::create_directory(peer.Root.Path() / "albums");
    testkit::WriteFileBytes((peer.Root.Path() / "cover.jpg").string(), "1234567");
    // A client of the program's that has listed the server's folder, as the folder chooser's does.
    Owned<TcvFTPSend> listed = MakeOwned<TcvFTPSend>();
    // This client is set up in C++ and logs in before the script starts; the script merely looks
    // at its state.
    listed->SetHost("127.0.0.1");
    listed->SetPort(peer.Port());
    listed->SetUserName("user");
    listed->SetPassword("secret");
    listed->SetPlainPassword(true);
    // Without a login and a listing the script would have nothing to read, so the test ends here
    // if either fails.
    ASSERT_TRUE(listed->Connect());
    ASSERT_TRUE(listed->ListDir(nullptr, "/", true));

    // Declared after the client, the scripter is destroyed first, so the plain pointer bound as
    // "Listed" stays valid for as long as the scripter exists.
    Owned<TcvScripter> s = MakeOwned<TcvScripter>();
    std::vector<std::string> lines;
    s->OnWriteLn = [&](const std::string& line) { lines.push_back(line); };
    s->BindGlobalObject("Listed", listed.get());
    // The last two statements are meant to fail in different ways. Freeing the list raises an
    // error that the script catches and prints. Reading Items[2] of a list with two entries, whose
    // valid indexes are 0 and 1, raises one that nobody catches and that ends the script.
    s->SetSourceCode(
        "var l: TFTPList; i: Integer;\n"
        "function Entry(r: TFTPListRec): string;\n"
        "begin Result := r.FileName + ' ' + BoolToStr(r.Directory, True) + ' ' + r.Permission;\n"
        "  if not r.Directory then Result := Result + ' ' + IntToStr(r.FileSize);\n"
        "end;\n"
        "begin\n"
        "  l := Listed.FtpList;\n"
        "  WriteLn(IntToStr(l.Count) + ' ' + IntToStr(l.Lines.Count));\n"
        "  for i := 0 to l.Count - 1 do WriteLn(Entry(l.Items[i]));\n"
        "  WriteLn(BoolToStr(Listed.IsTLS, True));\n"
        "  try l.Free; except on E: Exception do WriteLn(E.Message); end;\n"
        "  WriteLn(l.Items[2].FileName);\n"
        "end.");
    std::string error;
    try {
        s->Execute();
    } catch (const Exception& e) {
        error = e.Message();
    }
    EXPECT_NE(error.find("List index out of bounds (2)"), std::string::npos) << error;
    // One line with the counts, two entries, the TLS answer and the refusal to free make five. The
    // WriteLn of Items[2] never gets as far as writing.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "2 2");
    std::vector<std::string> entries(lines.begin() + 1, lines.begin() + 3);
    // Sorted because the order in which the server lists a folder is not part of what is tested.
    std::sort(entries.begin(), entries.end());
    // Entry adds the size for files only: cover.jpg ends with 7 for its content "1234567", while
    // the folder ends with its permissions.
    EXPECT_EQ(entries, (std::vector<std::string>{"albums True rwxr-xr-x", "cover.jpg False rw-r--r-- 7"}));
    EXPECT_EQ(lines[3], "False") << "a plain server";
    EXPECT_NE(lines[4].find("Cannot free TFTPList: the program owns it"), std::string::npos) << lines[4];
    // The refused Free must have left the client's list intact, with both entries still in it.
    EXPECT_EQ(listed->FtpList()->Count(), 2);
}

// The clients' members as the libraries' tables list them: each one bound, or named here with why it has no
// meaning on the transports used here.
TEST(NetLibraries, EveryListedClientMemberIsBound) {
    const std::string transfers = "transfers are not offered to scripts";
    const std::string dataLink = "the transport negotiates each data connection itself";
    const std::string firewall = "firewall logins: proxy modes other than direct refuse to log in";
    const std::string tlsRule = "TLS follows the password rule (PlainPassword), data connections the control one's";
    // Keys are "Class.Member", so a name can be excused for one client and required for another:
    // AutoTLS is listed for TcvFTPSend but must be bound for TcvSMTPSend. The texts explain the
    // entry to the reader; the check uses the keys alone.
    const std::map<std::string, std::string> noMeaning = {
        {"TcvFTPSend.Sock", "the transport keeps its sockets to itself"},
        {"TcvFTPSend.DSock", "the transport keeps its sockets to itself"},
        {"TcvHTTPSend.Sock", "the transport keeps its sockets to itself"},
        {"TcvSMTPSend.Sock", "the transport keeps its sockets to itself"},
        {"TcvFTPSend.IPInterface", "the transport picks the local address"},
        {"TcvSMTPSend.IPInterface", "the transport picks the local address"},
        {"TcvFTPSend.FullResult", "the transport hands over the last reply only"},
        {"TcvSMTPSend.FullResult", "the transport hands over the last reply only"},
        {"TcvFTPSend.DataStream", transfers},
        {"TcvFTPSend.DirectFile", transfers},
        {"TcvFTPSend.DirectFileName", transfers},
        {"TcvFTPSend.DataIP", dataLink},
        {"TcvFTPSend.DataPort", dataLink},
        {"TcvFTPSend.ForceDefaultPort", dataLink},
        {"TcvFTPSend.ForceOldPort", dataLink},
        {"TcvFTPSend.IsDataTLS", tlsRule},
        {"TcvFTPSend.TLSonData", tlsRule},
        {"TcvFTPSend.AutoTLS", tlsRule},
        {"TcvFTPSend.FullSSL", tlsRule},
        {"TcvFTPSend.FWHost", firewall},
        {"TcvFTPSend.FWPort", firewall},
        {"TcvFTPSend.FWUsername", firewall},
        {"TcvFTPSend.FWPassword", firewall},
        {"TcvFTPSend.FWMode", firewall},
        {"TcvFTPSend.Account", "this system's transport loses its copy of the account at every login that sends one"},
        {"TcvHTTPSend.OnStatus", "the socket library's status hook has no script event type"},
        {"TcvHTTPSend.AddPortNumberToHost", "the transport writes the Host header itself"},
    };
    // The loop below walks these tables and not the map, so a key in the map whose member is not
    // listed here is never looked at. A new member belongs in its class's list, and in the map as
    // well if it stays unbound.
    const struct {
        const char* Library;
        const char* Class;
        std::vector<std::string> Members;
    } tables[] = {
        {"cvFTPSend", "TcvFTPSend",
         {"AfterConstruction", "BeforeDestruction", "ChangeDir", "RetrieveCurrentDir", "MakeDir", "Login", "Connect",
          "Disconnect", "Connected", "Passive", "Host", "Port", "TransferType", "ProxySettings", "Tag", "OnStatus",
          "OnWork", "ResultCode", "ResultString", "FullResult", "Sock", "DSock", "DataStream", "DataIP", "DataPort",
          "CanResume", "FtpList", "IsTLS", "IsDataTLS", "Account", "FWHost", "FWPort", "FWUsername", "FWPassword",
          "FWMode", "DirectFile", "DirectFileName", "PassiveMode", "ForceDefaultPort", "ForceOldPort", "BinaryMode",
          "AutoTLS", "FullSSL", "TLSonData", "TargetHost", "TargetPort", "IPInterface", "Timeout", "UserName",
          "Password"}},
        {"cvHTTPSend", "TcvHTTPSend",
         {"Create", "AfterConstruction", "BeforeDestruction", "Clear", "EncodeURL", "DecodeURL", "GetURL",
          "GetURLStream", "PutURL", "PostURL", "PostMultiFields", "ContentType", "CustomHeaders", "ProxySettings", "Tag",
          "TagFloat", "HandleRedirects", "MaxRedirectLevels", "OnStatus", "OnWorkBegin", "OnWork", "OnWorkEnd",
          "Headers", "Cookies", "Document", "ResultCode", "ResultString", "DownloadSize", "UploadSize", "Sock",
          "RangeStart", "RangeEnd", "MimeType", "Protocol", "KeepAlive", "KeepAliveTimeout", "Status100", "ProxyHost",
          "ProxyPort", "ProxyUser", "ProxyPass", "UserAgent", "AddPortNumberToHost", "TargetHost", "TargetPort",
          "IPInterface", "Timeout", "UserName", "Password"}},
        {"cvSMTPSend", "TcvSMTPSend",
         {"ResultCode", "ResultString", "FullResult", "ESMTPcap", "ESMTP", "AuthDone", "ESMTPSize", "MaxSize",
          "EnhCode1", "EnhCode2", "EnhCode3", "Sock", "SystemName", "AutoTLS", "FullSSL", "TargetHost", "TargetPort",
          "IPInterface", "Timeout", "UserName", "Password"}},
    };
    RegisterProgramLibraries();
    for (const auto& table : tables) {
        const TatClass* cls = LoadScripterLibrary(table.Library)->FindClass(script::LowerName(table.Class));
        // A missing class ends the test at once, since the lookups below go through this pointer.
        ASSERT_NE(cls, nullptr) << table.Class;
        for (const std::string& name : table.Members) {
            const std::string lower = script::LowerName(name);
            // Events and plain values are looked up as properties, everything callable as methods;
            // either kind counts as bound. The lookups take lower-case names, hence the conversion
            // before them.
            const bool bound = cls->FindMethod(lower) || cls->FindProperty(lower);
            const bool without = noMeaning.count(std::string(table.Class) + "." + name) > 0;
            // Exactly one of the two must hold. Bound and excused at once means the map entry is
            // out of date, and neither means a member was forgotten; the message tells which of
            // the two it is.
            EXPECT_TRUE(bound != without) << table.Class << "." << name << (bound ? " is bound and listed as without meaning"
                                                                               : " is neither bound nor without meaning");
        }
    }
}

// Peers with certificates nobody trusts: the clients refuse them before a password or a request goes out.
TEST(NetLibrariesTLS, UntrustedCertificatesAreRefused) {
    testing::FtpPeer ftp;
    // In contrast to the earlier FTP scripts, PlainPassword is not set here, so the client may not
    // fall back to sending the password without TLS.
    std::string error = LibraryScriptError(
        "uses cvFTPSend; var f: TcvFTPSend; begin f := TcvFTPSend.Create; try f.Host := '127.0.0.1'; f.Port := " +
        std::to_string(ftp.Port()) + "; f.UserName := 'user'; f.Password := 'secret'; f.Connect(False, 5000);\n"
        "finally f.Free; end; end.");
    EXPECT_NE(error, "no error");
    // The error alone would not show when the client gave up, so the commands the peer received
    // are searched for the one that carries the password.
    for (const std::string& command : ftp.Commands()) EXPECT_NE(command, "PASS") << "the password stayed home";

    testkit::TempDir dir;
    testkit::MustRunTool("openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 "
                         "-keyout " + dir.File("key.pem") + " -out " + dir.File("cert.pem") + " 2>/dev/null");
    testing::LoopbackServer https(dir.File("cert.pem"), dir.File("key.pem"));
    // GetURL does not raise on a failed handshake but returns an empty text, so the script runs to
    // its end and the result is checked here.
    Variant r = RunLibraryScript("uses cvHTTPSend; var h: TcvHTTPSend; begin h := TcvHTTPSend.Create;\n"
                                 "Result := [h.GetURL('" + https.Url("/redirect/0", "https") + "'), h.ResultCode]; h.Free; end.");
    EXPECT_EQ(Item(r, 0), "") << "no answer from a server whose certificate is not trusted";

    // A mail server that offers STARTTLS with that certificate gets neither the password nor the message.
    testkit::TempDir sink;
    // The certificate and key go into the sink folder before the mail server is started on it in
    // "tls" mode.
    fs::copy_file(dir.File("cert.pem"), sink.File("cert.pem"));
    fs::copy_file(dir.File("key.pem"), sink.File("key.pem"));
    testing::LoopbackServer smtp(sink.Path().string(), "tls", ZF_SMTP_SINK);
    // AutoTLS lets the client take up the server's STARTTLS offer. As in the earlier mail test, a
    // False from Send is raised as an exception so that both kinds of failure give a text.
    error = LibraryScriptError(
        "uses cvSMTPSend; var m: TcvSMTPSend; begin m := TcvSMTPSend.Create; try m.TargetHost := '127.0.0.1';\n"
        "m.TargetPort := '" + std::to_string(smtp.Port()) + "'; m.UserName := 'user'; m.Password := 'secret'; m.AutoTLS := True;\n"
        "m.SetSender('me@example.org', ''); m.AddReceiver('to@example.org', ''); m.Body.Add('secret text');\n"
        "if not m.Send then raise Exception.Create('refused'); finally m.Free; end; end.");
    EXPECT_NE(error, "no error");
    // No stored message means the client stopped before handing over the mail.
    EXPECT_FALSE(fs::exists(sink.File("1.eml")));
    // The log need not exist when no login was tried, so its absence is read as empty.
    const std::string logins = fs::exists(sink.File("auth.log")) ? testkit::ReadFileBytes(sink.File("auth.log")) : "";
    EXPECT_EQ(logins.find("secret"), std::string::npos) << "the password stayed home";
}

} // namespace
} // namespace zf
