#include "transfer/mail/smtp_send.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "rtl/string_stream.h"
#include "testkit/env_scope.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"
#include "transfer/mail/tests/stand_in_mailer.h"
#include "transfer/net/tests/loopback_server.h"

namespace zf {
namespace {

// The loopback sink with its mail folder; mode picks a fault (see smtp_sink.py).
struct Sink {
    // The order of these members matters, since they are initialized in it: the folder has to
    // exist before the certificate is written into it, and the certificate before the server
    // starts.
    testkit::TempDir dir;
    bool certified;
    testing::LoopbackServer server;
    // The && calls MakeCertificate in mode "tls" only; in the other modes no key is made and
    // certified is false.
    explicit Sink(const std::string& mode = "ok")
        : certified(mode == "tls" && MakeCertificate()), server(dir.Path().string(), mode, ZF_SMTP_SINK) {}
    bool MakeCertificate() {
        testkit::MustRunTool("openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
                             "-addext subjectAltName=IP:127.0.0.1 -keyout " + dir.File("key.pem") + " -out " +
                             dir.File("cert.pem") + " 2>/dev/null");
        return true;
    }
    // The sink numbers its messages from 1, so the second Send of a test is read with n = 2.
    std::string Message(int n = 1) const { return testkit::ReadFileBytes(dir.File(std::to_string(n) + ".eml")); }
    // The sender and then the receivers as the server was told them, one per line. Blind copies
    // show up here and not in the message.
    std::string Envelope(int n = 1) const {
        return testkit::ReadFileBytes(dir.File(std::to_string(n) + ".env"));
    }
    void Aim(TcvSMTPSend& client) const {
        client.SetTargetHost("127.0.0.1");
        client.SetTargetPort(std::to_string(server.Port()));
    }
};

// Splits at CR LF only, so a lone CR or LF stays visible inside its line. "a\r\n\r\nb" gives "a",
// "" and "b"; a CR LF at the very end adds no empty line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t at = 0;
    for (size_t end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
        lines.push_back(text.substr(at, end - at));
    if (at < text.size()) lines.push_back(text.substr(at));
    return lines;
}

// Python's own e-mail parser on a stored message; prints one line of facts per part.
std::string ParseWithPython(const std::string& file) {
    // walk() also visits the multipart containers, which have no payload of their own and are
    // skipped. The length printed is that of the decoded payload; the bytes follow in hex if there
    // are fewer than 64.
    const std::string script =
        "import email,sys\n"
        "m=email.message_from_binary_file(open(sys.argv[1],'rb'))\n"
        "print('TOP', m.get_content_type(), m.get('To'), m.get('Cc'), m.get('Bcc'))\n"
        "for p in m.walk():\n"
        "  if p.is_multipart(): continue\n"
        "  d=p.get_payload(decode=True)\n"
        "  print('PART', p.get_content_type(), p.get_content_disposition(), p.get('Content-Transfer-Encoding'),"
        " p.get('Content-ID'), p.get_filename(), len(d), d.hex() if len(d) < 64 else '')\n";
    testkit::TempDir dir;
    testkit::WriteFileBytes(dir.File("check.py"), script);
    return testkit::MustRunTool("python3 '" + dir.File("check.py") + "' '" + file + "'");
}

TEST(SMTPSend, FormatsAndKeepsEachReceiverOnce) {
    EXPECT_EQ(TcvSMTPSend::FormatEmailAddress({"a@b.c", "Ann Lee"}), "\"Ann Lee\" <a@b.c>");
    EXPECT_EQ(TcvSMTPSend::FormatEmailAddress({"a@b.c", ""}), "a@b.c");

    TcvSMTPSend client;
    EXPECT_EQ(client.AddReceiver("a@b.c", "Ann"), 0);
    EXPECT_EQ(client.AddReceiver("x@b.c", ""), 1);
    // A receiver that is already listed gives back its existing index and adds nothing, so the
    // count below is 2.
    EXPECT_EQ(client.AddReceiver("a@b.c", "Ann"), 0);
    EXPECT_EQ(client.ToList()->Count(), 2);
    EXPECT_EQ(client.AddCCReceiver("a@b.c", "Ann"), 0);  // each list on its own
    EXPECT_FALSE(client.DeleteBCCReceiver("a@b.c", "Ann"));
    EXPECT_TRUE(client.DeleteReceiver("a@b.c", "Ann"));
    EXPECT_EQ(client.ToList()->Strings(0), "x@b.c");
}

TEST(SMTPSend, Base64MatchesCoreutilsAcrossLineAndBlockEnds) {
    testkit::TempDir dir;
    // 1, 2 and 3 bytes cover both lengths of padding and none. 57 bytes fill exactly one line (57
    // / 3 * 4 = 76 symbols) and 58 begin a second. 65536, the smallest read block, leaves a
    // remainder of 1 when divided by 3, so with blocks of that size the 150001 bytes need a group
    // of three carried across a block end.
    for (size_t size : {0u, 1u, 2u, 3u, 57u, 58u, 65536u, 150001u}) {
        std::string bytes(size, '\0');
        for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + i / 7) & 0xFF);
        const std::string file = dir.File("data.bin");
        testkit::WriteFileBytes(file, bytes);
        std::string expected = testkit::MustRunTool("base64 -w 76 '" + file + "'");
        // The tool ends its last line with a line feed and EncodeBase64 does not. For 0 bytes the
        // tool prints nothing, hence the test for an empty result.
        if (!expected.empty() && expected.back() == '\n') expected.pop_back();
        std::string crlf;
        for (char c : expected) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
        TStringStream source(bytes);
        EXPECT_EQ(EncodeBase64(&source), crlf) << size << " bytes";
    }
}

TEST(SMTPSend, HtmlMailWithAttachmentArrivesAsMultipartWithExactLayout) {
    Sink sink;
    testkit::TempDir files;
    std::string jpeg = "\xFF\xD8\xFF\xE0";
    // The loop runs through all 256 byte values, 0, CR and LF among them, which a line-based text
    // transfer would not carry unchanged. With the four bytes before them these are 304 bytes, or
    // 408 base64 symbols on six lines.
    for (int i = 0; i < 300; ++i) jpeg += static_cast<char>(i);
    testkit::WriteFileBytes(files.File("x.jpg"), jpeg);

    TcvSMTPSend client;
    sink.Aim(client);
    client.SetSender("me@here.test", "Me Myself");
    client.AddReceiver("you@there.test", "You");
    client.AddBCCReceiver("hidden@there.test", "");
    client.Subject = "Pictures";
    client.Body()->Add("<p>Hello</p>");
    // A lone dot ends the message in SMTP, so the sending side has to double a dot at the start of
    // a line and the server takes it off again. Both dot lines have to arrive as written here.
    client.Body()->Add(".");
    client.Body()->Add(".leading dot");
    TcvSMTPAttachment* a = client.AddAttachment(files.File("x.jpg"), false);
    ASSERT_TRUE(client.Send());

    // The hidden receiver is told to the server although no header line mentions it.
    EXPECT_EQ(sink.Envelope(), "me@here.test\nyou@there.test\nhidden@there.test\n");
    const std::vector<std::string> l = Lines(sink.Message());
    // Read after Send, because the expected lines below are put together with the boundary that
    // was really used. It is a prefix of 11 characters with 32 more behind it.
    const std::string boundary = client.MimeBody()->Boundary();
    ASSERT_EQ(boundary.size(), 11u + 32u);
    EXPECT_EQ(boundary.rfind("cvSMTPSend_", 0), 0u);
    // No line end follows the last body line, so the part's Content-Length is 12 + 2 + 1 + 2 + 12
    // = 29.
    const std::string text = "<p>Hello</p>\r\n.\r\n.leading dot";
    // Index i here is line i of the message, so the empty string at index 2 has to stay as a
    // placeholder for the date; without it the later entries would be compared with the wrong
    // lines.
    const std::vector<std::string> head = {
        "From: \"Me Myself\" <me@here.test>", "To: \"You\" <you@there.test>", "",  // Date checked below
        "Subject: Pictures", "MIME-Version: 1.0", "Content-Type: multipart/mixed;",
        "\tboundary=\"" + boundary + "\"", "X-Priority: 3", "X-mailer: CorvantaSMTPSend",
        "Return-Path: \"Me Myself\" <me@here.test>", "", "This is a multi-part message in MIME format.", "", "",
        "--" + boundary, "Content-Type: text/html;", "\tcharset=\"UTF-8\"", "Content-Disposition: inline",
        "Content-Length: " + std::to_string(text.size()), "", "<p>Hello</p>", ".", ".leading dot",
        "--" + boundary, "Content-Type: image/jpeg; name=\"x.jpg\"",
        "Content-Disposition: attachment; filename=\"x.jpg\"", "Content-Transfer-Encoding: base64"};
    // This has to stop the test on failure, since the loop and the indexes after it would
    // otherwise read past the end of a short message.
    ASSERT_GT(l.size(), head.size() + 5);
    for (size_t i = 0; i < head.size(); ++i) {
        if (i == 2) continue;  // the date
        EXPECT_EQ(l[i], head[i]) << "line " << i + 1;
    }
    EXPECT_EQ(l[2].rfind("Date: ", 0), 0u);
    EXPECT_EQ(l[head.size()].rfind("Content-Length: ", 0), 0u);
    EXPECT_EQ(l[head.size() + 1], "Content-ID: <" + a->GUID() + ">");
    EXPECT_EQ(l[head.size() + 2], "X-Attachment-Id: " + a->GUID());
    EXPECT_EQ(l.back(), "--" + boundary + "--");
    EXPECT_EQ(sink.Message().find("hidden@"), std::string::npos);

    const std::string parsed = ParseWithPython(sink.dir.File("1.eml"));
    // The two None stand for Cc, which was not given, and Bcc, which was given but belongs to the
    // envelope alone.
    EXPECT_NE(parsed.find("TOP multipart/mixed \"You\" <you@there.test> None None"), std::string::npos) << parsed;
    EXPECT_NE(parsed.find("PART text/html inline None None None"), std::string::npos) << parsed;
    EXPECT_NE(parsed.find("PART image/jpeg attachment base64 <" + a->GUID() + "> x.jpg " +
                          std::to_string(jpeg.size())),
              std::string::npos)
        << parsed;
}

TEST(SMTPSend, PlainTextWithoutAttachmentsIsNotMultipart) {
    Sink sink;
    TcvSMTPSend client;
    sink.Aim(client);
    client.ContentType = sctText;
    client.SetSender("me@here.test", "");
    client.AddReceiver("you@there.test", "");
    client.AddCCReceiver("cc@there.test", "C");
    client.ReplyAddress = {"reply@here.test", ""};
    client.Subject = "Grüße";
    client.Body()->Add("Zeile 1 ü");
    client.Body()->Add("");
    ASSERT_TRUE(client.Send());
    const std::string m = sink.Message();
    EXPECT_EQ(m.find("MIME-Version"), std::string::npos);
    EXPECT_NE(m.find("Reply-To: reply@here.test\r\nTo: you@there.test\r\nCc: \"C\" <cc@there.test>\r\n"),
              std::string::npos);
    // The subject goes out as plain UTF-8, not as an encoded word.
    EXPECT_NE(m.find("Subject: Grüße\r\nContent-Type: text/plain;\r\n\tcharset=\"UTF-8\"\r\nX-Priority: 3"),
              std::string::npos);
    // The empty line that ends the header, the one sent after it, then the text and its own line ends.
    EXPECT_NE(m.find("Return-Path: me@here.test\r\n\r\n\r\nZeile 1 ü\r\n\r\n"), std::string::npos) << m;
    EXPECT_TRUE(m.ends_with("\r\n\r\nZeile 1 ü\r\n\r\n"));
    EXPECT_EQ(sink.Envelope(), "me@here.test\nyou@there.test\ncc@there.test\n");

    // An HTML text alone still goes as multipart/mixed with one inline part.
    client.ContentType = sctHTML;
    // The same client is used again with its old receivers and text; the changed ContentType alone
    // switches the layout.
    ASSERT_TRUE(client.Send());
    EXPECT_NE(ParseWithPython(sink.dir.File("2.eml")).find("TOP multipart/mixed"), std::string::npos);
}

TEST(SMTPSend, AttachmentMacrosInlineTheirPicturesAndMissingFilesAreLeftOut) {
    Sink sink;
    testkit::TempDir files;
    testkit::WriteFileBytes(files.File("a.png"), "png bytes");
    testkit::WriteFileBytes(files.File("b.png"), "more png");
    TcvSMTPSend client;
    sink.Aim(client);
    client.SetSender("me@here.test", "");
    client.AddReceiver("you@there.test", "");
    // The macro is found in any letter case and may occur more than once. There is no attachment
    // 7, so that macro stays in the text as it is.
    client.Body()->Add("<img src=\"%attachment:0\"><img src=\"%Attachment:0\"><img src=\"%attachment:7\">");
    TcvSMTPAttachment* a = client.AddAttachment(files.File("a.png"), true);
    // This file is never created. It takes index 1 in the list, but the mail is sent without it
    // instead of failing.
    client.AddAttachment(files.File("gone.png"), true);
    TcvSMTPAttachment* b = client.AddAttachment(files.File("b.png"), true);
    ASSERT_TRUE(client.Send());

    const std::string m = sink.Message();
    const std::string cid = "cid:" + a->GUID();
    EXPECT_NE(m.find("<img src=\"" + cid + "\"><img src=\"" + cid + "\"><img src=\"%attachment:7\">"),
              std::string::npos)
        << m;
    const std::string parsed = ParseWithPython(sink.dir.File("1.eml"));
    // The macro in the body makes a.png an inline part, while b.png, which the body does not
    // mention, stays an attachment. The 9 and 8 at the end are the decoded sizes of the two files.
    EXPECT_NE(parsed.find("PART image/png inline base64 <" + a->GUID() + "> a.png 9"), std::string::npos)
        << parsed;
    EXPECT_NE(parsed.find("PART image/png attachment base64 <" + b->GUID() + "> b.png 8"), std::string::npos);
    EXPECT_EQ(parsed.find("gone.png"), std::string::npos);
    // Marked files are gone after the attempt.
    EXPECT_FALSE(std::filesystem::exists(files.File("a.png")));
    EXPECT_FALSE(std::filesystem::exists(files.File("b.png")));
}

TEST(SMTPSend, EachFailingStepRaisesItsTextWithTheServersReply) {
    // The expected text is compared as a prefix. The first two cases spell out the failed step,
    // the server's reply and its code in brackets; the login case fixes just the step.
    struct Case {
        const char* mode;
        const char* user;
        const char* password;
        const char* cc;
        std::string expected;
    } cases[] = {
        {"data451", "", "", "cc@x.test",
         "SMTP Prepare Error: \r\n451 Requested action aborted: local error (451)"},
        {"badrcpt", "", "", "bad@x.test", "SMTP CC Receiver Address Error: \r\n550 No such user here (550)"},
        {"ok", "user", "wrong", "cc@x.test", "SMTP Login Error: "},
    };
    for (const Case& c : cases) {
        Sink sink(c.mode);
        testkit::TempDir files;
        testkit::WriteFileBytes(files.File("p.jpg"), "x");
        TcvSMTPSend client;
        sink.Aim(client);
        client.Session().UserName = c.user;
        client.Session().Password = c.password;
        // The sink offers no STARTTLS in these modes, so without this the third case would fail
        // before the server ever saw the wrong password.
        client.Session().PlainPassword = true;
        client.SetSender("me@here.test", "");
        client.AddReceiver("you@there.test", "");
        client.AddCCReceiver(c.cc, "");
        client.AddAttachment(files.File("p.jpg"), true);
        try {
            client.Send();
            ADD_FAILURE() << c.mode << " did not raise";
        } catch (const ESMTPError& e) {
            EXPECT_EQ(std::string(e.what()).substr(0, c.expected.size()), c.expected) << e.what();
            // The password of the login case must not turn up in the error text.
            EXPECT_EQ(std::string(e.what()).find("wrong"), std::string::npos);
        }
        // The marked file is deleted even though Send left with an exception.
        EXPECT_FALSE(std::filesystem::exists(files.File("p.jpg"))) << c.mode;
    }
}

TEST(SMTPSend, LogsInAndReportsARefusedMessageAsFalse) {
    {
        Sink sink;
        TcvSMTPSend client;
        sink.Aim(client);
        client.Session().UserName = "user";
        client.Session().Password = "secret";
        client.Session().PlainPassword = true;
        client.SetSender("me@here.test", "");
        client.AddReceiver("you@there.test", "");
        EXPECT_TRUE(client.Send());
        EXPECT_EQ(client.ResultCode(), 250);
        EXPECT_TRUE(client.Session().AuthDone);
    }
    {
        Sink sink("final554");
        TcvSMTPSend client;
        sink.Aim(client);
        client.SetSender("me@here.test", "");
        client.AddReceiver("you@there.test", "");
        // The steps up to the end of the data went through, so refusing the finished message gives
        // false and not an exception. The server's code can still be read from the client
        // afterwards.
        EXPECT_FALSE(client.Send());
        EXPECT_EQ(client.ResultCode(), 554);
        EXPECT_FALSE(client.Session().AuthDone) << "no login was asked";
    }
    // Nobody listening: the login step fails.
    TcvSMTPSend client;
    client.SetTargetHost("127.0.0.1");
    // The test relies on no program listening on port 1 of this machine.
    client.SetTargetPort("1");
    client.SetSender("me@here.test", "");
    client.AddReceiver("you@there.test", "");
    EXPECT_THROW(client.Send(), ESMTPError);
}

TEST(SMTPSend, StartTlsLogsInOnlyWithATrustedCertificate) {
    Sink sink("tls");
    // Each attempt uses a new client, so neither trust nor login state carries over from the one
    // before. With trust set, the sink's self-signed certificate serves as its own CA; without it
    // there is nothing to verify it against.
    auto attempt = [&](bool autoTLS, bool trust, bool plain = false) {
        TcvSMTPSend client;
        sink.Aim(client);
        client.Session().AutoTLS = autoTLS;
        client.Session().PlainPassword = plain;
        if (trust) client.Session().CertCAFile = sink.dir.File("cert.pem");
        client.Session().UserName = "user";
        client.Session().Password = "secret";
        client.SetSender("me@here.test", "");
        client.AddReceiver("you@there.test", "");
        client.Body()->Add("over TLS");
        return client.Send();
    };
    EXPECT_TRUE(attempt(true, true));
    EXPECT_NE(sink.Message().find("over TLS"), std::string::npos);
    try {
        attempt(true, false);
        ADD_FAILURE() << "an unknown certificate was accepted";
    } catch (const ESMTPError& e) {
        // A certificate that fails the check is reported as a failure of the login step, before
        // any message is sent.
        EXPECT_EQ(std::string(e.what()).rfind("SMTP Login Error: \r\n", 0), 0u) << e.what();
    }
    // A login asks for STARTTLS whatever AutoTLS says; an account marked plain does not, and this server
    // takes no login without it.
    EXPECT_TRUE(attempt(false, true));
    EXPECT_THROW(attempt(false, true, true), ESMTPError);
}

// A server that offers no STARTTLS (or a peer that strips the offer) never sees the password, unless the
// account says plain; with nothing to hide the message goes out in the clear.
TEST(SMTPSend, APasswordGoesOutOnlyOverTlsUnlessTheAccountIsPlain) {
    // sent tells whether the message has to arrive. The sink runs in its default mode and offers
    // no STARTTLS, so AutoTLS alone does not stop the last case, which has no password to protect.
    struct Case {
        const char* what;
        std::string user, password;
        bool autoTLS, plain, sent;
    } cases[] = {
        {"login", "user", "secret", false, false, false},
        {"login, STARTTLS when offered", "user", "secret", true, false, false},
        {"login on a plain account", "user", "secret", false, true, true},
        {"no login", "", "", true, false, true},
    };
    for (const Case& c : cases) {
        Sink sink;
        TcvSMTPSend client;
        sink.Aim(client);
        client.Session().UserName = c.user;
        client.Session().Password = c.password;
        client.Session().AutoTLS = c.autoTLS;
        client.Session().PlainPassword = c.plain;
        client.SetSender("me@here.test", "");
        client.AddReceiver("you@there.test", "");
        if (c.sent) {
            EXPECT_TRUE(client.Send()) << c.what;
        } else {
            try {
                client.Send();
                ADD_FAILURE() << c.what << " was sent";
            } catch (const ESMTPError& e) {
                EXPECT_EQ(std::string(e.what()).rfind("SMTP Login Error: ", 0), 0u) << e.what();
            }
        }
        EXPECT_EQ(std::filesystem::exists(sink.dir.File("1.eml")), c.sent) << c.what;
        // A missing auth.log counts as no login at all, so the comparison below works for each
        // case.
        const std::string logins =
            std::filesystem::exists(sink.dir.File("auth.log")) ? testkit::ReadFileBytes(sink.dir.File("auth.log")) : "";
        // The plain account is the one case in which the server may see the login, so plain alone
        // picks the expected text.
        EXPECT_EQ(logins, c.plain ? "user:secret\n" : "") << c.what;
    }
}

TEST(SMTPSend, LineBreaksInTheSubjectAddNoHeaderLines) {
    Sink sink;
    TcvSMTPSend client;
    sink.Aim(client);
    client.SetSender("me@here.test", "");
    client.AddReceiver("you@there.test", "");
    // The subject holds a CR LF, a double CR LF that would end the header, a lone LF and a lone
    // CR. Each run of them becomes a single space, which leaves one Subject line.
    client.Subject = "Hello\r\nBcc: victim@there.test\r\n\r\nforged body\nX-Evil: 1\rend";
    ASSERT_TRUE(client.Send());
    const std::vector<std::string> lines = Lines(sink.Message());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Subject: Hello Bcc: victim@there.test forged body X-Evil: 1 end"),
              lines.end());
    for (const std::string& line : lines) {
        EXPECT_NE(line.rfind("Bcc:", 0), 0u) << line;
        EXPECT_NE(line.rfind("X-Evil:", 0), 0u) << line;
    }
    // The address inside the subject has not become a receiver either.
    EXPECT_EQ(sink.Envelope(), "me@here.test\nyou@there.test\n");
}

// Display names and addresses with line breaks add no header lines and no receivers; a quote in a name
// stays inside its quotes. Python's mail parser reads the header as it was meant.
TEST(SMTPSend, NamesAndAddressesCannotBreakTheHeader) {
    EXPECT_EQ(TcvSMTPSend::FormatEmailAddress({"a@b.c\r\nBcc: x@y.z", "Ann \"\\ Lee\r\nBcc: x@y.z"}),
              "\"Ann \\\"\\\\ Lee Bcc: x@y.z\" <a@b.cBcc: x@y.z>");
    Sink sink;
    TcvSMTPSend client;
    sink.Aim(client);
    client.SetSender("me@here.test\r\n", "Me\r\nBcc: victim@there.test");
    // The quote in this name would close the quoted part early and make the text after the comma a
    // second address if it were not escaped.
    client.AddReceiver("you@there.test", "You\", <victim@there.test>, \"");
    client.AddCCReceiver("cc@there.test\n", "Cc\nX-Evil: 1");
    client.ReplyAddress = {"back@here.test", "Back\rX-Evil: 2"};
    client.Subject = "Hi";
    ASSERT_TRUE(client.Send());
    for (const std::string& line : Lines(sink.Message())) {
        EXPECT_NE(line.rfind("Bcc:", 0), 0u) << line;
        EXPECT_NE(line.rfind("X-Evil:", 0), 0u) << line;
    }
    // The line breaks after the sender's and the Cc address are gone from the envelope too.
    EXPECT_EQ(sink.Envelope(), "me@here.test\nyou@there.test\ncc@there.test\n");
    const std::string file = sink.dir.File("1.eml");
    const std::string script = "import email,email.utils,sys\n"
                               "m=email.message_from_binary_file(open(sys.argv[1],'rb'))\n"
                               "for h in ('From','To','Cc','Reply-To'):\n"
                               "  print(h, email.utils.getaddresses(m.get_all(h)))\n";
    testkit::TempDir dir;
    testkit::WriteFileBytes(dir.File("addresses.py"), script);
    // getaddresses returns one pair per address, so a single pair for each header shows that
    // commas and angle brackets stayed part of the name.
    EXPECT_EQ(testkit::MustRunTool("python3 '" + dir.File("addresses.py") + "' '" + file + "'"),
              "From [('Me Bcc: victim@there.test', 'me@here.test')]\n"
              "To [('You\", <victim@there.test>, \"', 'you@there.test')]\n"
              "Cc [('Cc X-Evil: 1', 'cc@there.test')]\n"
              "Reply-To [('Back X-Evil: 2', 'back@here.test')]\n");
}

TEST(SMTPSend, MailProgramGetsTheMessageAndTheExistingFiles) {
    testing::StandInMailer mailer;
    testkit::TEnvScope env("PATH", mailer.path);
    testkit::TempDir files;
    testkit::WriteFileBytes(files.File("a.jpg"), "a");
    TcvSMTPSend client;
    // This sends the message through the mail program, so the test needs no sink and no host.
    client.UseMAPI = true;
    client.SetSender("me@here.test", "Me");
    client.AddReceiver("you@there.test", "You");
    client.Subject = "Bilder";
    client.Body()->Add("<img src=\"%attachment:0\">");
    client.AddAttachment(files.File("a.jpg"), true);
    client.AddAttachment(files.File("gone.jpg"), false);
    ASSERT_TRUE(client.Send());
    // No macros expanded for the mail program; the marked file goes after the hand-over.
    EXPECT_EQ(testkit::ReadFileBytes(mailer.log),
              "--utf8\n--subject\nBilder\n--body\n<img src=\"%attachment:0\">\n--attach\n" + files.File("a.jpg") +
                  "\n--to\n\"You\" <you@there.test>\n");
    EXPECT_FALSE(std::filesystem::exists(files.File("a.jpg")));
}

} // namespace
} // namespace zf
