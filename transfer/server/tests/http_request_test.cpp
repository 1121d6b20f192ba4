/*
 * Checks how the request handler turns a URI, header lines and a posted body into a document name,
 * cookies and fields, without a socket. Each test fills in a handler's URI, request header or post
 * data, calls ParseURI or ParsePostData, and then reads the lists that the call filled. The parse
 * must come after its inputs are set, and limits such as MaxPostFields are lowered before it too.
 * Header lines are also tested on their own, and the last test runs the base handler's answer for
 * two addresses.
 */
#include "transfer/server/http_request.h"

#include <gtest/gtest.h>

#include "rtl/memory_stream.h"
#include "rtl/string_stream.h"

namespace zf {
namespace {

// Reads the stream from its start wherever earlier writes left the position. An empty stream skips
// the read and gives an empty string.
std::string Text(TStream* s) {
    std::string bytes(static_cast<size_t>(s->Size()), '\0');
    s->SetPosition(0);
    if (!bytes.empty()) s->ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    return bytes;
}

TEST(HttpRequest, UriBecomesDocumentQueryAndItems) {
    // In the first row the leading slashes go, the backslash becomes a slash and the text after
    // the question mark is decoded: //a\b?x=1&y=%20 gives document a/b and query "x=1&y= ". The
    // items are that query split at the ampersand.
    struct Case {
        const char* uri;
        const char* document;
        const char* query;
        std::vector<std::string> items;
    } cases[] = {
        {"//a\\b?x=1&y=%20", "a/b", "x=1&y= ", {"x=1", "y= "}},
        {"/", "", "", {}},
        {"/%C3%BCber%20uns.htm", "über uns.htm", "", {}},
        {"/a.htm?x=1", "a.htm", "x=1", {"x=1"}},
        {"\\\\\\x", "x", "", {}},
    };
    for (const Case& c : cases) {
        TcvHTTPServerClientBaseRequestHandler h;
        h.URI = c.uri;
        h.ParseURI();
        EXPECT_EQ(h.Document, c.document) << c.uri;
        EXPECT_EQ(h.QueryString, c.query) << c.uri;
        // Stops the test on a wrong count, because the loop below indexes the list by the expected
        // items.
        ASSERT_EQ(h.QueryStrings()->Count(), static_cast<int>(c.items.size())) << c.uri;
        for (size_t i = 0; i < c.items.size(); ++i) EXPECT_EQ(h.QueryStrings()->Strings(i), c.items[i]);
    }
}

TEST(HttpRequest, CookiesGoBackWithTheirPath) {
    TcvHTTPServerClientBaseRequestHandler h;
    h.URI = "/";
    h.RequestHeader()->Add("Host: x");
    h.RequestHeader()->Add("cookie: a=1; b=two");
    h.ParseURI();
    ASSERT_EQ(h.Cookies()->Count(), 2);
    // The cookie was sent as b, so finding it as B shows that names match in either case.
    EXPECT_EQ(h.Cookies()->CookieValue("B"), "two");
    TcvHTTPHeader answer;
    // An earlier Set-Cookie line is replaced by the handler's cookies, while the Server line stays
    // and comes first.
    answer.Add("Set-Cookie: old=1");
    answer.Add("Server: x");
    h.AddCookiesToHeader(&answer);
    EXPECT_EQ(answer.Text(), "Server: x\nSet-Cookie: a=1; path=/\nSet-Cookie: b=two; path=/\n");
    h.Cookies()->SetCookieValue("c", "3");
    EXPECT_EQ(h.Cookies()->FindCookie("c")->CookieString(), "c=3; path=/");
}

TEST(HttpRequest, CookiesWithControlBytesAreDroppedNotEchoed) {
    TcvHTTPServerClientBaseRequestHandler h;
    h.URI = "/";
    // Cookies are split at semicolons, so the carriage return and the text after it belong to the
    // value of evil. Good and last stand around the bad ones to show that only the offending
    // cookies are dropped. The zero byte is added as its own string because a plain literal would
    // end there.
    h.RequestHeader()->Add(std::string("Cookie: good=1; evil=x\rSet-Cookie: admin=1; tab=a\tb; del=\x7F; nul=a") +
                           std::string(1, '\0') + "b; last=2");
    h.ParseURI();
    TcvHTTPHeader answer;
    h.AddCookiesToHeader(&answer);
    EXPECT_EQ(answer.Text(), "Set-Cookie: good=1; path=/\nSet-Cookie: last=2; path=/\n");
}

TEST(HttpRequest, HeaderValuesIgnoreLetterCase) {
    TcvHTTPHeader h;
    h.Add("content-type: x");
    h.Add("Content-Disposition: form-data; name=\"a\"; filename=\"b c.jpg\"");
    EXPECT_EQ(h.GetValue("Content-Type"), "x");
    EXPECT_EQ(h.GetValue("Missing"), "");
    EXPECT_EQ(h.GetContentValue("Content-Disposition", "name"), "a");
    EXPECT_EQ(h.GetContentValue("Content-Disposition", "filename"), "b c.jpg");
    EXPECT_EQ(h.GetContentValue("Content-Disposition", "size"), "");
    EXPECT_TRUE(h.HasContentValue("Content-Disposition", "form-data"));
    // A name=value item is found by its name alone, just as the bare item form-data is.
    EXPECT_TRUE(h.HasContentValue("Content-Disposition", "filename"));
    EXPECT_FALSE(h.HasContentValue("Content-Disposition", "inline"));
    // An existing line is rewritten in its place with the caller's spelling of the name; a missing
    // one, like X-New below, is added, which makes three lines.
    h.ChangeValue("Content-Type", "text/plain");
    EXPECT_EQ(h.Strings(0), "Content-Type: text/plain");
    h.ChangeValue("X-New", "1");
    EXPECT_EQ(h.Count(), 3);
}

TEST(HttpRequest, UrlEncodedBodyGivesFieldsForPairsOnly) {
    TcvHTTPServerClientBaseRequestHandler h;
    h.RequestHeader()->Add("Content-Type: application/x-www-form-urlencoded; charset=utf-8");
    // The piece without an equals sign makes no field, while "d=" makes one with an empty value,
    // so four pieces give three fields.
    h.SetPostData(new TStringStream("a=1&skip&c=%C3%BC%20x&d="));
    h.ParsePostData();
    ASSERT_EQ(h.PostFields()->Count(), 3);
    EXPECT_EQ(h.PostFields()->Items(0)->Name(), "a");
    EXPECT_EQ(h.PostFields()->Items(0)->StringValue(), "1");
    // StringValue keeps the percent escapes as they were posted; WideStringValue decodes them.
    EXPECT_EQ(h.PostFields()->Items(1)->StringValue(), "%C3%BC%20x");
    EXPECT_EQ(h.PostFields()->Items(1)->WideStringValue(), "ü x");
    EXPECT_EQ(h.PostFields()->Items(2)->StringValue(), "");
}

TEST(HttpRequest, MultipartBodyKeepsFileBytesExactly) {
    // The length is given because the bytes contain a zero. It also counts the literal's closing
    // zero, so the file holds 30 written bytes and ends in a zero byte.
    const std::string file = std::string("\x89PNG\r\n\x1A\n--not a boundary\r\n\0end", 31);
    const std::string body = "--XyZ\r\nContent-Disposition: form-data; name=\"title\"\r\n\r\nHallo Welt\r\n"
                             "--XyZ\r\nContent-Disposition: form-data; name=\"pic\"; filename=\"a.png\"\r\n"
                             "Content-Type: image/png\r\n\r\n" + file + "\r\n"
                             "--XyZ\r\nno header here\r\n"
                             "--XyZ\r\nContent-Disposition: form-data; name=\"empty\"\r\n\r\n--XyZ--\r\n";
    TcvHTTPServerClientBaseRequestHandler h;
    h.RequestHeader()->Add("Content-Type: multipart/form-data; boundary=XyZ");
    h.SetPostData(new TStringStream(body));
    h.ParsePostData();
    ASSERT_EQ(h.PostFields()->Count(), 4);
    TcvPostField* title = h.PostFields()->Items(0);
    EXPECT_EQ(title->Name(), "title");
    EXPECT_FALSE(title->IsFile());
    EXPECT_EQ(title->StringValue(), "Hallo Welt");
    TcvPostField* pic = h.PostFields()->Items(1);
    EXPECT_EQ(pic->Name(), "pic");
    EXPECT_TRUE(pic->IsFile());
    // For a file field the string value is the file name; the content comes out through
    // SaveDataToStream.
    EXPECT_EQ(pic->StringValue(), "a.png");
    EXPECT_EQ(pic->ContentType(), "image/png");
    TMemoryStream saved;
    pic->SaveDataToStream(&saved);
    // The line break before the next boundary belongs to the framing and must not appear in the
    // saved bytes.
    EXPECT_EQ(Text(&saved), file);
    // A part without an empty line is data only, without a name.
    EXPECT_EQ(h.PostFields()->Items(2)->StringValue(), "no header here");
    EXPECT_EQ(h.PostFields()->Items(2)->Header()->Count(), 0);
    // A header that ends where the part ends leaves no data.
    EXPECT_EQ(h.PostFields()->Items(3)->Name(), "empty");
    EXPECT_EQ(h.PostFields()->Items(3)->DataSize, 0);
    EXPECT_EQ(h.PostFields()->Items(3)->StringValue(), "");

    // A second boundary item that is not a boundary gives nothing.
    h.RequestHeader()->Clear();
    h.RequestHeader()->Add("Content-Type: multipart/form-data; charset=x");
    // Parsing the same handler again must also discard the four fields of the first run.
    h.ParsePostData();
    EXPECT_EQ(h.PostFields()->Count(), 0);
}

// Parts are found however many there are, each search bounded by its part; fields beyond the cap (here
// lowered from its usual 50 000) are not made, and the handler says the body held more.
TEST(HttpRequest, PostedFieldsAreCappedAndEachPartSearchedAlone) {
    const int cap = 1000;
    struct Case {
        const char* what;
        std::string type;
        int parts;
        int fields;
        bool tooMany;
    } cases[] = {
        {"multipart at the cap", "multipart/form-data; boundary=b", cap, cap, false},
        {"multipart over the cap", "multipart/form-data; boundary=b", cap + 1, cap,
         true},
        {"url-encoded at the cap", "application/x-www-form-urlencoded", cap, cap,
         false},
        {"url-encoded over the cap", "application/x-www-form-urlencoded", 4 * cap,
         cap, true},
    };
    for (const Case& c : cases) {
        std::string body;
        const bool multipart = c.type[0] == 'm';
        // Builds numbered fields, so that the url-encoded body reads f0=v0&f1=v1 and so on, and a
        // field's name tells its place in the body.
        for (int i = 0; i < c.parts; ++i)
            body += multipart ? "--b\r\nContent-Disposition: form-data; name=\"f" + std::to_string(i) + "\"\r\n\r\nv" +
                                    std::to_string(i) + "\r\n"
                              : (i ? "&f" : "f") + std::to_string(i) + "=v" + std::to_string(i);
        if (multipart) body += "--b--\r\n";
        TcvHTTPServerClientBaseRequestHandler h;
        h.MaxPostFields = cap;
        h.RequestHeader()->Add("Content-Type: " + c.type);
        auto* data = new TMemoryStream();
        data->WriteBuffer(body.data(), static_cast<int64_t>(body.size()));
        h.SetPostData(data);
        h.ParsePostData();
        ASSERT_EQ(h.PostFields()->Count(), c.fields) << c.what;
        EXPECT_EQ(h.TooManyPostFields(), c.tooMany) << c.what;
        // With a cap of 1000 the last field kept is f999 even when 1001 or 4000 were sent: the
        // first ones are kept and the rest left out.
        const int last = c.fields - 1;
        EXPECT_EQ(h.PostFields()->Items(last)->Name(), "f" + std::to_string(last)) << c.what;
        EXPECT_EQ(h.PostFields()->Items(last)->StringValue(), "v" + std::to_string(last)) << c.what;
    }
}

// A part's header is bounded in lines and bytes: a body with a larger one is refused as one that holds more
// than the handler keeps, the parts before it kept.
TEST(HttpRequest, APartHeaderOfManyLinesIsRefused) {
    struct Case {
        const char* what;
        int lines;
        size_t lineSize;
        bool refused;
    } cases[] = {
        {"lines at the bound", kHTTPMaxPartHeaderLines, 10, false},
        {"one line more", kHTTPMaxPartHeaderLines + 1, 10, true},
        {"a million short lines", 1000000, 1, true},
        {"bytes at the bound", 2, kHTTPMaxPartHeaderBytes / 2 - 1, false},
        {"one byte more", 2, kHTTPMaxPartHeaderBytes / 2, true},
    };
    for (const Case& c : cases) {
        std::string header = "Content-Disposition: form-data; name=\"big\"";
        // Counting starts at 1 because the Content-Disposition line is already the first header
        // line.
        for (int i = 1; i < c.lines; ++i) header += "\r\n" + std::string(c.lineSize, 'x');
        // The two-line cases measure bytes instead: the header becomes 2 * lineSize + 1 bytes with
        // its inner line break. For an even bound B that is B - 1 in the accepted case and B + 1
        // in the refused one.
        if (c.lines == 2) header = std::string(c.lineSize, 'y') + "\r\n" + std::string(c.lineSize - 1, 'z');
        const std::string body = "--b\r\nContent-Disposition: form-data; name=\"first\"\r\n\r\n1\r\n"
                                 "--b\r\n" + header + "\r\n\r\nvalue\r\n--b--\r\n";
        TcvHTTPServerClientBaseRequestHandler h;
        h.RequestHeader()->Add("Content-Type: multipart/form-data; boundary=b");
        h.SetPostData(new TStringStream(body));
        h.ParsePostData();
        EXPECT_EQ(h.TooManyPostFields(), c.refused) << c.what;
        // A refused header makes no field of its own part, leaving just the one named first.
        ASSERT_EQ(h.PostFields()->Count(), c.refused ? 1 : 2) << c.what;
        EXPECT_EQ(h.PostFields()->Items(0)->StringValue(), "1") << c.what;
        if (!c.refused) {
            EXPECT_EQ(h.PostFields()->Items(1)->StringValue(), "value") << c.what;
        }
    }
}

TEST(HttpRequest, BaseHandlerGreetsTheRootOnly) {
    for (auto [uri, status] : {std::pair<const char*, int>{"/", 200}, {"/x", 404}}) {
        TcvHTTPServerClientBaseRequestHandler h;
        h.URI = uri;
        // The handler receives the owning pointer by reference and could put another stream in it,
        // so the text is read from body after the call.
        std::unique_ptr<TStream> body = std::make_unique<TMemoryStream>();
        EXPECT_EQ(h.HandleRequest(body), status);
        const std::string text = Text(body.get());
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        EXPECT_EQ(text.rfind("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\"", 0), 0u);
        EXPECT_NE(text.find(status == 200 ? "Hello World" : "doesn't exist"), std::string::npos);
    }
}

} // namespace
} // namespace zf
