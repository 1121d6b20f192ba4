// OMPublic by script: the helper routines checked against independent tools (sha256sum, base64, md5sum,
// python3's MurmurHash2), the properties and constants, by-reference routines and the file routines on a
// real folder.
#include <gtest/gtest.h>

#include "helpers/time_zones.h"
#include "library_script.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

using testing::Item;
using testing::LibraryScriptError;
using testing::RunLibraryScript;

// Runs a command and strips newlines, blanks and dashes from the end of its output. The checksum
// tools print "<digest>  -" when they read standard input, so only the digest is left. Base64 text
// and decimal numbers do not end in these characters and come through whole.
std::string Tool(const std::string& command) {
    std::string out = testkit::MustRunTool(command);
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ' || out.back() == '-')) out.pop_back();
    return out;
}

// Two lower-case digits for each byte, high half first: 0xAF gives "af". The loop variable is
// unsigned because a negative char would give a negative index into digits.
std::string Hex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char c : bytes) hex += {digits[c >> 4], digits[c & 15]};
    return hex;
}

// MurmurHash2 (32-bit) written out in python3, as its author published it.
constexpr char kMurmur[] = R"(python3 -c '
import sys
def m(d, seed):
    mm = 0x5bd1e995; h = (seed ^ len(d)) & 0xffffffff; i = 0
    while len(d) - i >= 4:
        k = int.from_bytes(d[i:i+4], "little"); k = (k * mm) & 0xffffffff; k ^= k >> 24; k = (k * mm) & 0xffffffff
        h = (h * mm) & 0xffffffff; h ^= k; i += 4
    r = len(d) - i
    if r == 3: h ^= d[i+2] << 16
    if r >= 2: h ^= d[i+1] << 8
    if r >= 1: h ^= d[i]; h = (h * mm) & 0xffffffff
    h ^= h >> 13; h = (h * mm) & 0xffffffff; h ^= h >> 15
    return h
print(m(sys.argv[1].encode(), 0x9747B28C))' )";

// Computes all values in one script and compares each by its index in the Result array with what a
// command-line tool makes of the same text. A new entry belongs at the end of the array, or the
// indexes below shift.
TEST(OMPublicLibrary, HelperTableAgreesWithIndependentTools) {
    const std::string text = "Zuffalo helpers, checked";
    // The MD5 context is fed in two pieces of 15 and 9 bytes, which together are the 24 bytes of
    // the text, so the digest also shows that ctx carries its state from call to call. The lengths
    // must be changed along with the text.
    Variant r = RunLibraryScript(
        "uses OMPublic, xomMD5, PublicFunctions;\n"
        "var ctx: Variant; g: string; i: Integer; ok: Boolean;\n"
        "begin g := NewGUID; ok := Length(g) = 32;\n"
        "  for i := 1 to Length(g) do ok := ok and (Pos(g[i], '0123456789abcdef') > 0);\n"
        "  MD5Init(ctx); MD5Update(ctx, 'Zuffalo helpers', 15); MD5Update(ctx, ', checked', 9);\n"
        "  Result := [SHA256Hash('" + text + "'), Base64Encode('" + text + "'), HashCode(''), HashCode('" + text + "'),\n"
        "    DateTimeToUnixStamp(25569.0), Ord(CrLf[1]) * 1000 + Ord(CrLf[2]), Length(CrLf), ok, NewGUID <> g,\n"
        "    MD5Final(ctx), ByteStrToInt('ab'), Base64Decode(Base64Encode('" + text + "')), Base64Encode(1234.5),\n"
        "    SHA256Hash(12)];\n"
        "end.");
    // printf '%s' adds no newline, which would change every digest. The text stands in single
    // quotes both here and in the Pascal source, so it must not contain one.
    const std::string echo = "printf '%s' '" + text + "' | ";
    // The digest's 32 bytes, of the text's UTF-16 code units.
    EXPECT_EQ(Hex(Item(r, 0)), Tool(echo + "iconv -f UTF-8 -t UTF-16LE | sha256sum"));
    EXPECT_EQ(Item(r, 1), Tool(echo + "base64 -w0"));
    // The quoted empty argument is needed: without it sys.argv[1] would not exist. With no bytes
    // to read, only the seed and the final mixing are compared.
    EXPECT_EQ(Item(r, 2), Tool(std::string(kMurmur) + " ''"));
    // The text's 24 bytes make six whole four-byte blocks, so the branches for one to three
    // left-over bytes do not run.
    EXPECT_EQ(Item(r, 3), Tool(std::string(kMurmur) + " '" + text + "'"));
    // Day 25569 of the TDateTime count is 1 January 1970, where Unix time starts.
    EXPECT_EQ(Item(r, 4), "0");
    // 13 * 1000 + 10: carriage return first, then line feed.
    EXPECT_EQ(Item(r, 5), "13010");
    EXPECT_EQ(Item(r, 6), "2");
    EXPECT_EQ(Item(r, 7), "True") << "32 lower-case hexadecimal digits";
    EXPECT_EQ(Item(r, 8), "True") << "a new GUID at each call";
    EXPECT_EQ(Item(r, 9), Tool(echo + "md5sum"));
    // The first character is the lowest byte: 97 + 98 * 256 = 25185.
    EXPECT_EQ(Item(r, 10), std::to_string('a' | 'b' << 8)) << "missing bytes count 0";
    EXPECT_EQ(Item(r, 11), text);
    // Numbers are hashed and encoded as their text.
    EXPECT_EQ(Item(r, 12), Tool("printf 1234.5 | base64 -w0"));
    EXPECT_EQ(Hex(Item(r, 13)), Tool("printf 12 | iconv -f UTF-8 -t UTF-16LE | sha256sum"));
}

TEST(OMPublicLibrary, PropertiesAndConstants) {
    // The script writes the program's own global, so the value is kept here and put back below for
    // the tests that follow.
    double savedZone = TimeZoneOffset;
    Variant r = RunLibraryScript(
        "uses OMPublic;\n"
        "begin TimeZoneOffset := 2;\n"
        "Result := [Ord(LfCr2[1]), Ord(LfCr2[2]), Ord(LfCr2[3]), Ord(LfCr2[4]), Length(CrLf2), DefaultTimeZone,\n"
        "  TimeZoneOffset, gctNone, ftAccessed, mdetLastPart, saUnknown, OSSystemArchitecture = saUnknown,\n"
        "  OSProcessorSpeed, OSMachineType, ExecuteWaitFile('/bin/true', '')]; end.");
    // The codes 10, 13, 10, 13 run together: line feed comes before carriage return in LfCr2, the
    // reverse of CrLf.
    EXPECT_EQ(Item(r, 0) + Item(r, 1) + Item(r, 2) + Item(r, 3), "10131013");
    EXPECT_EQ(Item(r, 4), "4");
    EXPECT_EQ(Item(r, 5), "-9999");
    EXPECT_EQ(Item(r, 6), "2");
    EXPECT_EQ(TimeZoneOffset, 2.0) << "the program's own variable";
    EXPECT_EQ(Item(r, 7), "3");
    EXPECT_EQ(Item(r, 8), "2");
    EXPECT_EQ(Item(r, 9), "1");
    EXPECT_EQ(Item(r, 10), "3");
    // Item 10 shows that saUnknown is 3; this one shows that the system's architecture is reported
    // as that same value.
    EXPECT_EQ(Item(r, 11), "True");
    EXPECT_EQ(Item(r, 12), "-1");
    EXPECT_EQ(Item(r, 13), "Unknown");
    EXPECT_EQ(Item(r, 14), "False");
    // The EXPECT checks above do not leave the test when they fail, so the zone is restored after
    // a failed one too.
    TimeZoneOffset = savedZone;
    // DefaultTimeZone can be read, as item 5 shows, but a script cannot assign it.
    EXPECT_NE(LibraryScriptError("uses OMPublic; begin DefaultTimeZone := 1; end."), "no error");
    EXPECT_NE(LibraryScriptError("uses OMPublic; begin XOMReg := TStringList.Create; end."), "no error")
        << "the settings store is never replaced by an object of another class";
}

// Nvl replaces Null but keeps 0, and the untouched variable u counts as empty but not as null.
// RangedInteger(7, 1, 5) is cut to the upper bound 5. A date keeps its varDate type on its way
// through Val.
TEST(OMPublicLibrary, ValuesPassThroughUnchanged) {
    Variant r = RunLibraryScript(
        "uses OMPublic;\n"
        "var u: Variant; d: TDateTime;\n"
        "begin d := EncodeDate(2024, 2, 29);\n"
        "Result := [iif(True, 1.5, 'x'), iif(False, 1.5, 'x'), Nvl(Null, 5), Nvl(0, 5), VarType(Val(d)) = varDate,\n"
        "  VarIsEmpty(u), VarIsNull(u), HexToInt('FF'), StrToHex('AB'), CompareInt(1, 2), RangedInteger(7, 1, 5),\n"
        "  FormatToProperCSV('a;b', ';', '\"'), Length(IntToBinary(5)), Length(WordToBinary(5)), ByteToBinary(5)]; end.");
    // In the order of the Result array. The last entry has the lowest bit first: 5 is 1 + 4, so
    // the first and third digits are set and the text is 10100000, not 00000101.
    const char* expected[] = {"1.5", "x", "5", "0", "True", "True", "False", "255", "4142", "-1", "5",
                              "\"a\";\"b\"", "32", "16", "10100000"};
    for (int i = 0; i < 15; ++i) EXPECT_EQ(Item(r, i), expected[i]) << i;
    // An empty separator is refused with an error instead of giving a line of CSV.
    EXPECT_NE(LibraryScriptError("uses OMPublic; begin FormatToProperCSV('a', '', '\"'); end.").find("needs a character"), std::string::npos);
}

// 3723004 ms is 3600000 + 2 * 60000 + 3 * 1000 + 4, so 1, 2, 3 and 4 come back. The ISO text's
// +02:00 arrives in zone, and the time stays 07:08:09 as written, not shifted to UTC. A duration
// of 1.5 is one day and 12 hours.
TEST(OMPublicLibrary, ByReferenceRoutinesWriteBack) {
    Variant r = RunLibraryScript(
        "uses OMPublic;\n"
        "var h, m, s, ms, zone, y, mo, dd, hh, nn: Variant; d: TDateTime;\n"
        "begin MsToTimeValues(3723004, h, m, s, ms);\n"
        "  zone := 0; d := ISODateStringToDateTime('2024-05-06T07:08:09+02:00', zone);\n"
        "  GetDuration(1.5, y, mo, dd, hh, nn);\n"
        "  Result := [h, m, s, ms, zone, FormatDateTime('yyyy-mm-dd hh:nn:ss', d), y, mo, dd, hh, nn]; end.");
    const char* expected[] = {"1", "2", "3", "4", "2", "2024-05-06 07:08:09", "0", "0", "1", "12", "0"};
    for (int i = 0; i < 11; ++i) EXPECT_EQ(Item(r, i), expected[i]) << i;
    // The message counts arguments from 0, so argument 1 is the second one: the literal 2 here and
    // the literal 0 in the next check. Neither is a variable that could take a result.
    EXPECT_EQ(LibraryScriptError("uses OMPublic; var a: Integer; begin a := 1; Normalize(a, 2, 0.5); end."),
              "Method expects argument 1 as variable reference");
    EXPECT_EQ(LibraryScriptError("uses OMPublic; var d: TDateTime; begin d := ISODateStringToDateTime('2024-01-01', 0); end."),
              "Method expects argument 1 as variable reference");
}

TEST(OMPublicLibrary, StreamSearchesWriteThePositionBack) {
    // The search runs in a statement of its own before Result is built, so p already holds the new
    // position when the array reads it.
    Variant r = RunLibraryScript(
        "uses OMPublic;\n" + std::string(testing::kStreamTextRoutines) +
        "var m: TMemoryStream; p: Integer; found: Boolean;\n"
        "begin m := TMemoryStream.Create; PutText(m, 'abcneedleabc'); p := 0;\n"
        "  found := FindStringInStream(m, 'needle', p, 0, False, 1, 0);\n"
        "  Result := [found, p, Length(HashStringForStream(m, 16, 0, 0))]; m.Free; end.");
    EXPECT_EQ(Item(r, 0), "True");
    // The position counts from 0: "abc" fills 0 to 2, so "needle" starts at 3.
    EXPECT_EQ(Item(r, 1), "3");
    EXPECT_EQ(Item(r, 2), "16");
}

TEST(OMPublicLibrary, FileRoutinesOnARealFolder) {
    testkit::TempDir dir;
    // The two files differ in extension and size, so the mask, the size and the loaded text each
    // point to one of them.
    testkit::WriteFileBytes(dir.File("a.jpg"), "12345");
    testkit::WriteFileBytes(dir.File("b.txt"), "1");
    const std::string folder = dir.Path().string();
    Variant r = RunLibraryScript(
        "uses OMPublic;\n"
        "var l: TStringList; n: Integer;\n"
        "begin l := TStringList.Create;\n"
        "  SearchFiles('" + folder + "', '*.jpg', 0, l, False, -1); n := l.Count; l.Clear;\n"
        "  SearchFiles('" + folder + "', '*.*', Now + 1, l, False, -1);\n"
        "  Result := [n, l.Count, SizeOfFile('" + dir.File("a.jpg") + "'), BuildValidFileName('a b'),\n"
        "    Length(BuildValidFileName(StringOfChar('x', 100))), MatchesMultiMask('x.JPG', '*.png,*.jpg'),\n"
        "    GetFileTimes('" + dir.File("a.jpg") + "', ftCreated, True) = FileCreated('" + dir.File("a.jpg") + "', True),\n"
        "    LoadFileAsString('" + dir.File("b.txt") + "')];\n"
        "  l.Free; end.");
    // The third argument is a lower limit on the file's time: 0 lets a.jpg through, while Now + 1
    // in the second search lets nothing through.
    EXPECT_EQ(Item(r, 0), "1");
    EXPECT_EQ(Item(r, 1), "0") << "no file is newer than tomorrow";
    EXPECT_EQ(Item(r, 2), "5");
    EXPECT_EQ(Item(r, 3), "a_b");
    // The 100 characters are cut to 64.
    EXPECT_EQ(Item(r, 4), "64");
    // Two routines are compared with each other, because the creation time itself is not known
    // beforehand.
    EXPECT_EQ(Item(r, 6), "True");
    EXPECT_EQ(Item(r, 7), "1");
}

TEST(OMPublicLibrary, ProcessesStartWithoutAShell) {
    testkit::TempDir dir;
    // A shell would run the second command; an argument vector hands it to echo as text.
    Variant r = RunLibraryScript(
        "uses OMPublic;\n"
        "var l: TStringList; code: Integer;\n"
        "begin l := TStringList.Create; code := RunAppAndWait('/bin/false', 0);\n"
        "  Result := [RunAppAndWaitForOutput('/bin/echo hi;touch " + dir.File("x") + "', nil), code]; l.Free; end.");
    // echo prints its arguments back, so the semicolon in the output shows that it arrived as
    // plain text.
    EXPECT_NE(Item(r, 0).find("hi;touch"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir.File("x")));
    // /bin/false exits with 1, and RunAppAndWait hands that exit code back.
    EXPECT_EQ(Item(r, 1), "1");
}

TEST(OMPublicLibrary, ColoursAndGreys) {
    Variant r = RunLibraryScript("uses OMPublic; begin Result := [ColorGray($FFFFFF, gctMaximized), ColorGray($FFFFFF, gctNone),\n"
                                 "ColorGray($123456, 7), GrayFilterColor($102030, gctNone), ColorInvert($102030),\n"
                                 "ColorToHTMLColor($0000FF), HTMLColorToColor('#00FF00')]; end.");
    EXPECT_EQ(Item(r, 0), "0");
    // gctNone leaves the colour as it is.
    EXPECT_EQ(Item(r, 1), std::to_string(0xFFFFFF));
    // For kind 7 nothing of $123456 is left: all three channels become 128.
    EXPECT_EQ(Item(r, 2), std::to_string(0x808080));
    // GrayFilterColor with gctNone is expected to invert the colour, unlike ColorGray with the
    // same kind.
    EXPECT_EQ(Item(r, 3), Item(r, 4));
    // A colour number keeps red in its lowest byte, so $0000FF is red, which HTML writes first.
    // Green is the middle byte in both forms, so the next value looks the same either way.
    EXPECT_EQ(Item(r, 5), "#ff0000");
    EXPECT_EQ(Item(r, 6), std::to_string(0x00FF00));
}

} // namespace
} // namespace zf
