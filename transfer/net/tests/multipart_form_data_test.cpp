/*
 * Pins the exact bytes of the form bodies built in memory, multipart and URL-encoded, by comparing
 * them with text put together by hand. A test adds fields or parts, in some cases ends the body
 * with PrepareStreamForDispatch, and reads the result through Body. Boundaries differ from object
 * to object, so the expected text takes the boundary from the body under test. Where
 * PrepareStreamForDispatch is left out, the bytes end after the last part and hold no closing
 * delimiter.
 */
#include "transfer/net/multipart_form_data.h"

#include <gtest/gtest.h>

#include <cstring>
#include <regex>
#include <string>

#include "rtl/string_stream.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

// Copies from the stream's memory and not through Read, so the position stays where it was and a
// test can still check it afterwards.
std::string Body(TMsMultiPartFormDataStream& s) {
    std::string out(static_cast<size_t>(s.Size()), '\0');
    if (!out.empty()) std::memcpy(out.data(), s.Memory(), out.size());
    return out;
}

TEST(MultipartBody, FieldAndFileLayoutByteForByte) {
    TMsMultiPartFormDataStream body;
    const std::string b = body.Boundary();
    // The length 16 covers the 15 bytes written out and the literal's own closing zero. Without a
    // length the string would stop at the first zero byte, after four bytes.
    std::string jpeg("\xFF\xD8\xFF\xE0\x00\x10JFIF\r\n\x00\xFF\xD9", 16);
    TStringStream file(jpeg);
    body.AddFormField("a", "1");
    body.AddFilePart("f", "x.jpg", "image/jpeg", &file);
    body.PrepareStreamForDispatch();

    // The CR LF after each value belongs to the delimiter that follows, and the last delimiter
    // ends in "--" with no CR LF after it.
    const std::string expected = "--" + b + "\r\n" + "Content-Disposition: form-data; name=\"a\"\r\n" + "\r\n" +
                                 "1\r\n" + "--" + b + "\r\n" +
                                 "Content-Disposition: form-data; name=\"f\"; filename=\"x.jpg\"\r\n" +
                                 "Content-Type: image/jpeg\r\n" + "\r\n" + jpeg + "\r\n" + "--" + b + "--";
    EXPECT_EQ(Body(body), expected);
    // The body must be left at its start, or a sender reading from the current position would send
    // nothing.
    EXPECT_EQ(body.Position(), 0);
    EXPECT_EQ(body.RequestContentType(), "multipart/form-data; boundary=" + b);
}

TEST(MultipartBody, BoundaryIsFreshAndUpperCaseGuid) {
    TMsMultiPartFormDataStream one, two;
    EXPECT_NE(one.Boundary(), two.Boundary());
    // regex_match covers the whole text and minds the case, so a lower-case digit, a dash or a
    // brace fails it.
    EXPECT_TRUE(std::regex_match(one.Boundary(), std::regex("_cva_[0-9A-F]{32}"))) << one.Boundary();
}

TEST(MultipartBody, FilePartHeadersDropEmptyAttributes) {
    struct Case {
        const char* name;
        const char* fileName;
        const char* type;
        const char* header;
    } cases[] = {
        {"f", "", "image/jpeg", "Content-Disposition: form-data; name=\"f\"\r\nContent-Type: image/jpeg"},
        {"", "x.jpg", "image/jpeg", "Content-Disposition: form-data; filename=\"x.jpg\"\r\nContent-Type: image/jpeg"},
        {"", "", "", "Content-Disposition: form-data\r\nContent-Type: "},
        {"f", "x.jpg", "", "Content-Disposition: form-data; name=\"f\"; filename=\"x.jpg\"\r\nContent-Type: "},
    };
    for (const Case& c : cases) {
        TMsMultiPartFormDataStream body;
        TStringStream data("D");
        body.AddFilePart(c.name, c.fileName, c.type, &data);
        // An empty content type keeps its blank; the trailing-blank trim applies to the whole header only.
        std::string header = c.header;
        while (!header.empty() && header.back() == ' ') header.pop_back();
        // The body is not ended here, so the text stops at the CR LF after the data. In the last
        // two cases the trim leaves "Content-Type:" directly before the empty line.
        EXPECT_EQ(Body(body), "--" + body.Boundary() + "\r\n" + header + "\r\n\r\nD\r\n")
            << c.name << "|" << c.fileName << "|" << c.type;
    }
}

// Names come from scripts and profiles: a '"' or a CR LF in them adds no header line and ends no quotes, as
// a MIME parser (Python's) reads the body back.
TEST(MultipartBody, NamesAddNoHeaderLines) {
    TMsMultiPartFormDataStream body;
    // Both names carry a quote and a CR LF, and the content type below carries a CR LF with a
    // header of its own, so each value that reaches a header line is tried.
    const std::string name = "a\"; x=\"1\r\nX-Injected: yes\r\n", fileName = "b\".jpg\r\nX-Too: 1";
    body.AddFormField(name, "v");
    TStringStream data("D");
    body.AddFilePart(name, fileName, "image/jpeg\r\nX-Type: 1", &data);
    body.PrepareStreamForDispatch();
    testkit::TempDir dir;
    const std::string file = dir.File("body");
    // With its Content-Type line and an empty line in front, the body becomes a whole MIME
    // message, from which the parser learns the boundary.
    testkit::WriteFileBytes(file, "Content-Type: " + body.RequestContentType() + "\r\n\r\n" + Body(body));
    const std::string parsed = testkit::MustRunTool(
        "python3 -c 'import email, sys\n"
        "for p in email.message_from_binary_file(open(sys.argv[1], \"rb\")).get_payload():\n"
        "    print(sorted(p.keys()), p.get_param(\"name\", header=\"content-disposition\"), p.get_filename())' " +
        file);
    // The key lists show that no X- header came into being. A quote reads back as %22 and CR LF as
    // %0D%0A, and the plain field has no file name, hence None.
    EXPECT_EQ(parsed, "['Content-Disposition'] a%22; x=%221%0D%0AX-Injected: yes%0D%0A None\n"
                      "['Content-Disposition', 'Content-Type'] a%22; x=%221%0D%0AX-Injected: yes%0D%0A "
                      "b%22.jpg%0D%0AX-Too: 1\n");
}

TEST(MultipartBody, StreamPartHeaderEndsWithExactlyOneEmptyLine) {
    TMsMultiPartFormDataStream body;
    TStringStream data("xyz");
    data.SetPosition(2);  // the part is copied from the data's start wherever it stands
    // The given header already ends in an empty line, a blank and a tab. All of that has to go
    // before the separator is written, or the extra bytes would count as data.
    body.AddStreamPart("X-Part: 1\r\n\r\n \t", &data);
    EXPECT_EQ(Body(body), "--" + body.Boundary() + "\r\nX-Part: 1\r\n\r\nxyz\r\n");
}

TEST(MultipartBody, LargeFileIsCopiedWhole) {
    std::string big(5000, '\0');
    // Steps of 7 pass through all 256 byte values before they repeat, zero, CR and LF among them,
    // so a copy that treats the data as text shows.
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
    TStringStream data(big);
    TMsMultiPartFormDataStream body;
    body.AddFilePart("f", "", "application/octet-stream", &data);
    std::string got = Body(body);
    // The empty line before the data and the CR LF after it pin both ends, so a copy cut short or
    // shifted is not found.
    EXPECT_NE(got.find("\r\n\r\n" + big + "\r\n"), std::string::npos);
}

TEST(UrlEncodedBody, PairsJoinedAndValuesEncoded) {
    TMsFormURLEncodedDataStream body;
    EXPECT_EQ(body.RequestContentType(), "application/x-www-form-urlencoded");
    body.AddFormField("first", "1");
    body.AddFormField("second", "2");
    body.AddFormField("my_name", "a b_c\xC3\xA9");
    body.PrepareStreamForDispatch();
    // A blank becomes %20 and not "+", and the underscore is encoded in the value but stays as it
    // is in the name my_name. The two UTF-8 bytes of the last letter are encoded one by one.
    EXPECT_EQ(Body(body), "first=1&second=2&my_name=a%20b%5Fc%C3%A9");
    EXPECT_EQ(body.Position(), 0);
}

TEST(UrlEncodedBody, ModeFollowsContentTypeWithoutCase) {
    TMsMultiPartFormDataStream body;
    body.SetMultiContentType("APPLICATION/X-WWW-FORM-URLENCODED");
    body.AddFormField("a", "1");
    EXPECT_EQ(Body(body), "a=1");
    EXPECT_EQ(body.RequestContentType(), "APPLICATION/X-WWW-FORM-URLENCODED");

    // Going back to a multipart type brings the boundary back into the request's content type; the
    // URL-encoded type above is sent without one.
    body.SetMultiContentType("multipart/mixed");
    EXPECT_EQ(body.RequestContentType(), "multipart/mixed; boundary=" + body.Boundary());
}

TEST(UrlEncodedBody, SizeZeroStartsANewMultipartBody) {
    TMsFormURLEncodedDataStream body;
    body.AddFormField("a", "1");
    const std::string old = body.Boundary();
    // Setting the size to 0 resets more than the bytes: the content type goes back to multipart
    // even in the URL-encoded class, and a new boundary is made.
    body.SetSize(0);
    EXPECT_EQ(body.Size(), 0);
    EXPECT_EQ(body.MultiContentType(), "multipart/form-data");
    EXPECT_NE(body.Boundary(), old);
    body.AddFormField("a", "1");
    // rfind from position 0 can match only at the very start, so this checks the prefix alone.
    EXPECT_EQ(Body(body).rfind("--" + body.Boundary() + "\r\n", 0), 0u);
}

TEST(UrlEncodedBody, AfterResetFirstPairHasNoAmpersand) {
    TMsFormURLEncodedDataStream body;
    body.AddFormField("a", "1");
    body.SetSize(0);
    // The reset has made the body multipart, so the type must be set again before the next pair is
    // added.
    body.SetMultiContentType("application/x-www-form-urlencoded");
    body.AddFormField("b", "2");
    // A separator state left over from the first body would give "&b=2".
    EXPECT_EQ(Body(body), "b=2");
}

} // namespace
} // namespace zf
