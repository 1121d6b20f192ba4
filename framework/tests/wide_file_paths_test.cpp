#include <gtest/gtest.h>

#include <unistd.h>

#include "framework/wide_file.h"
#include "testkit/reference_table.h"

namespace zf {

namespace {

using testkit::PascalStr;

// Names with both delimiters, roots, shares, leading dots, dots in folders, several dots, no name, and
// a ":" (an ordinary character on Linux).
const char* const Names[] = {
    "",
    "a",
    "/",
    "\\",
    "/a/b.txt",
    "a\\b.txt",
    "c:\\dir\\f.jpg",
    "c:f.jpg",
    "/a.b/c",
    "a.b\\c",
    "/dir/",
    "dir\\",
    "//server/share/f.txt",
    "\\\\S1\\D1\\f.txt",
    "//x",
    ".profile",
    "/home/.profile",
    "a/b.tar.gz",
    "name.",
    "..",
    "/a//b",
    "x/.hidden.jpg",
    ("\xC3\xBCn/\xC3\xA7\xC3\xB6"
     "d\xC3\xA9.JPG"),
};

} // namespace

// The path routines take what the runtime of Free Pascal takes on Linux: "/" and "\" as delimiters, no
// drive letters. As on Windows, a name made of a dot and letters (".profile") is its own extension, which
// Free Pascal on Linux does only when told so.
TEST(WideFilePaths, NamePartsAsTheRuntimeOnLinux) {
    testkit::TReferenceTable table;
    table.AddSetup("FirstDotAtFileNameStartIsExtension := True;");
    for (const char* n : Names) {
        const std::string p = PascalStr(n);
        table.Add("ExtractFilePath(" + p + ")", WideExtractFilePath(n));
        table.Add("ExtractFileDir(" + p + ")", WideExtractFileDir(n));
        table.Add("ExtractFileDrive(" + p + ")", WideExtractFileDrive(n));
        table.Add("ExtractFileName(" + p + ")", WideExtractFileName(n));
        table.Add("ExtractFileExt(" + p + ")", WideExtractFileExt(n));
        table.Add("ChangeFileExt(" + p + ", '.txt')", WideChangeFileExt(n, ".txt"));
        table.Add("ChangeFileExt(" + p + ", '')", WideChangeFileExt(n, ""));
        table.Add("IncludeTrailingPathDelimiter(" + p + ")", WideIncludeTrailingBackslash(n));
        table.Add("ExcludeTrailingPathDelimiter(" + p + ")", WideExcludeTrailingBackslash(n));
    }
    const std::pair<const char*, const char*> relatives[] = {
        {"/a/b/c.txt", "/a/d/e.txt"}, {"/a/b/", "/a/b/c/d.txt"}, {"/A/B/x", "/a/b/y"},
        {"//s/sh/a/x", "/a/y"},       {"/a/b/c/x", "/x/y"},      {"/a/x", "/a/x"},
        {"/a/b/x", "\\a\\c\\y"},      {"/a/b/c/", "/a/"},
    };
    for (auto [base, target] : relatives)
        table.Add("ExtractRelativePath(" + PascalStr(base) + ", " + PascalStr(target) + ")",
                  WideExtractRelativePath(base, target));
    for (const char* n : {"/a/./b/../c", "/a/b/", "/../x", "\\a\\b", "/a//b", "/a/b/..", "/a/b/.", "/"})
        table.Add("ExpandFileName(" + PascalStr(n) + ")", WideExpandFileName(n));
    table.ExpectSameAsPascal();
}

TEST(WideFilePaths, NameOnlyShortNamesAndTheCurrentFolder) {
    EXPECT_EQ(WideExtractFileNameOnly("/a.b/c.tar.gz"), "c.tar");
    EXPECT_EQ(WideExtractFileNameOnly("a.b\\c"), "c");
    EXPECT_EQ(WideExtractFileNameOnly("/x/.profile"), "");
    EXPECT_EQ(WideExtractShortPathName("/no/such/Long Name.jpeg"), "/no/such/Long Name.jpeg");
    EXPECT_EQ(WideIncludeTrailingPathDelimiter("a"), "a/");
    EXPECT_EQ(WideExcludeTrailingPathDelimiter("a\\"), "a");

    char buffer[4096];
    ASSERT_NE(::getcwd(buffer, sizeof buffer), nullptr);
    EXPECT_EQ(WideGetCurrentDir(), buffer);
    EXPECT_EQ(WideExpandFileName("x\\y/../z"), std::string(buffer) + "/x/z");
}

} // namespace zf
