/*
 * Checks the text/uri-list format used for dropped files, in both directions. ParseUriList is fed
 * hand-written lists first, then lists from MakeUriList, and finally URIs made by GLib, whose own
 * functions serve as an independent judge of the escaping. Entries that name no local file are
 * left out without spoiling the rest.
 */
#include <glib.h>
#include <gtest/gtest.h>

#include "platform/lcl/dragdrop.h"

namespace zf {
namespace {

using Paths = std::vector<std::string>;

TEST(LclUriList, ParsesLocalFileUris) {
    struct Case {
        const char* List;
        Paths Expected;
    } cases[] = {
        {"file:///home/a/b.png\r\n", {"/home/a/b.png"}},
        {"file:///a\r\nfile:///b\r\nfile:///c", {"/a", "/b", "/c"}},
        {"file:///a\nfile:///b\n", {"/a", "/b"}},
        {"file://localhost/tmp/x", {"/tmp/x"}},
        {"FILE:///tmp/x", {"/tmp/x"}},
        {"file:/tmp/short", {"/tmp/short"}},
        {"# a comment\r\nfile:///tmp/x\r\n\r\n", {"/tmp/x"}},
        {"file:///tmp/with%20space/%C3%A9t%C3%A9.jpg", {"/tmp/with space/été.jpg"}},
        {"file:///tmp/%25literal%2", {"/tmp/%literal%2"}},
        {"http://example.invalid/x.png\r\nfile:///tmp/y", {"/tmp/y"}},
        {"file://otherhost/tmp/x", {}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseUriList(c.List), c.Expected) << c.List;
}

// A control character, encoded or not, makes the URI no file name; the others of the list stay.
TEST(LclUriList, ControlCharactersAreRefused) {
    for (const char* uri : {"file:///tmp/a%00.jpg", "file:///tmp/a%00", "file:///tmp/a%0Ab", "file:///tmp/a%0d",
                            "file:///tmp/a%1Fb", "file:///tmp/a%7Fb", "file:///tmp/a\x01b", "file:///tmp/a\tb"}) {
        // Each bad URI is tried before a good one, which must survive, and then alone, which must
        // give an empty list.
        EXPECT_EQ(ParseUriList(std::string(uri) + "\r\nfile:///tmp/ok\r\n"), Paths{"/tmp/ok"}) << uri;
        EXPECT_EQ(ParseUriList(uri), Paths{}) << uri;
    }
    // GLib refuses the NUL too.
    gchar* glibs = g_filename_from_uri("file:///tmp/a%00.jpg", nullptr, nullptr);
    EXPECT_EQ(glibs, nullptr);
    g_free(glibs);
    // Bytes past ASCII are no control characters.
    EXPECT_EQ(ParseUriList("file:///tmp/%C2%85%E2%80%A8.jpg"), Paths{"/tmp/\xC2\x85\xE2\x80\xA8.jpg"});
}

TEST(LclUriList, LongNonLatinNamesSurviveTheRoundTrip) {
    // Far beyond 260 characters and bytes, with Cyrillic, CJK and characters a URI must escape.
    std::string name = "/tmp/";
    // Each round adds 33 bytes, so 40 rounds and the ends give 1329 bytes, well over the 1000
    // asserted below.
    for (int i = 0; i < 40; ++i)
        name += "Фото снимок 写真 #%?;";
    name += ".png";
    ASSERT_GT(name.size(), 1000u);
    Paths paths{name, "/tmp/plain.txt"};
    std::string list = MakeUriList(paths);
    // A raw space or # would end or split the URI for other readers, so both must have been
    // escaped.
    EXPECT_EQ(list.find(' '), std::string::npos);
    EXPECT_EQ(list.find('#'), std::string::npos);
    EXPECT_EQ(ParseUriList(list), paths);
}

TEST(LclUriList, GLibReadsOurUrisAndWeReadGLibs) {
    std::string name = "/tmp/";
    for (int i = 0; i < 30; ++i)
        name += "Фото 写真 a+b=c;d,e[f]&g'h(i)!";
    for (const std::string& path : {name, std::string("/tmp/a b/é.png"), std::string("/x%y#z?.txt")}) {
        std::string ours = MakeUriList({path});
        // MakeUriList ends its entry with CR LF, while g_filename_from_uri expects a single bare
        // URI.
        ours.resize(ours.size() - 2); // the CR LF
        gchar* back = g_filename_from_uri(ours.c_str(), nullptr, nullptr);
        ASSERT_NE(back, nullptr) << ours;
        EXPECT_EQ(std::string(back), path);
        // GLib allocates the string, and the caller has to release it with g_free.
        g_free(back);

        gchar* glibs = g_filename_to_uri(path.c_str(), nullptr, nullptr);
        ASSERT_NE(glibs, nullptr);
        // GLib's URI has no line end, so this also covers a last entry without one.
        EXPECT_EQ(ParseUriList(glibs), Paths{path}) << glibs;
        g_free(glibs);
    }
}

} // namespace
} // namespace zf
