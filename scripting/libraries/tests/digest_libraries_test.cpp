// xomMD5 and PublicFunctions by script: running digests checked against md5sum, the digest alphabet,
// byte texts of integers and the signatures and compression of streams.
#include <gtest/gtest.h>

#include "library_script.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

using testing::Item;
using testing::LibraryScriptError;
using testing::RunLibraryScript;

TEST(DigestLibraries, DigestFedInPiecesEqualsMd5sumOfTheWhole) {
    testkit::TempDir dir;
    testkit::WriteFileBytes(dir.File("whole"), "The quick brown fox jumps over the lazy dog");
    // The expected value comes from the md5sum tool, so the digest is not checked against the code
    // under test. The tool prints the file name after the digest; cut keeps the 32 hex digits, and
    // the next line strips the newline.
    std::string expected = testkit::MustRunTool("md5sum " + dir.File("whole") + " | cut -c1-32");
    expected.erase(expected.find_last_not_of('\n') + 1);
    // The pieces are 19 and 24 characters long, together the 43 of the whole sentence. Assigning
    // ctx to kept between the two updates must copy the running state, not share it. The second
    // call also shows that the unit name may stand before the routine.
    Variant r = RunLibraryScript(
        "uses xomMD5;\n"
        "var ctx, kept: Variant;\n"
        "begin MD5Init(ctx); MD5Update(ctx, 'The quick brown fox', 19); kept := ctx;\n"
        "  xomMD5.MD5Update(ctx, ' jumps over the lazy dog', 24);\n"
        "  Result := [MD5Final(ctx), MD5Final(kept), ctx.ClassName]; end.");
    EXPECT_EQ(Item(r, 0), expected);
    // The wrapper kept halfway still holds the first piece only.
    EXPECT_EQ(Item(r, 1), "a2004f37730b9445670a738fa0fc9ee5"); // md5 of "The quick brown fox"
    EXPECT_EQ(Item(r, 2), "MD5ContextWrapper");
}

TEST(DigestLibraries, ContextMisuseFailsTheScript) {
    struct Case {
        const char* Statements;
        // A part of the message is enough, as the loop searches for this text within the error.
        const char* Error;
    };
    const Case cases[] = {
        // Never fed from a context nobody started.
        {"ctx := 0; MD5Update(ctx, 'x', 1);", "nil"},
        {"MD5Init(ctx); MD5Update(ctx, 'abc', 3); Result := MD5Final(ctx); MD5Init(0);",
         "Method expects argument 0 as variable reference"},
        {"StoreMD5Digest('');", "The size of the MD5Digest string must be 16"},
    };
    for (const Case& c : cases)
        EXPECT_NE(LibraryScriptError(std::string("uses xommd5; var ctx: Variant; begin ") + c.Statements + " end.")
                      .find(c.Error),
                  std::string::npos)
            << c.Statements;
    // A length past the text's end reads the text alone.
    EXPECT_EQ(VarToStr(RunLibraryScript("uses xomMD5; var c: Variant; begin MD5Init(c); MD5Update(c, 'abc', 1000); "
                                        "Result := MD5Final(c); end.")),
              "900150983cd24fb0d6963f7d28e17f72");
}

TEST(DigestLibraries, AlphabetIsStoredAndRead) {
    // The alphabet outlasts the call that stores it, so the script keeps the old one and puts it
    // back for later tests.
    Variant r = RunLibraryScript("uses xomMD5, PublicFunctions; var old: string; begin old := ReadMD5Digest; "
                                 "StoreMD5Digest('ABCDEFGHIJKLMNOP'); Result := [ReadMD5Digest, PublicFunctions.Md5('abc', '')]; "
                                 "StoreMD5Digest(old); end.");
    EXPECT_EQ(Item(r, 0), "ABCDEFGHIJKLMNOP");
    // Each hex digit picks the letter at its position, 0 giving A and f giving P. The plain digest
    // starts 900150, which becomes JAABFA.
    EXPECT_EQ(Item(r, 1), "JAABFAJIDMNCEPLANGJGDPHNCIOBHPHC") << "md5 of abc in that alphabet";
}

TEST(DigestLibraries, ByteTextsOfIntegers) {
    // An integer becomes four bytes, lowest first: 65 gives the byte 65 and three zeros. All four
    // bytes take part in the way back, so -1 survives the round trip.
    Variant r = RunLibraryScript(
        "uses PublicFunctions;\n"
        "var s: string;\n"
        "begin s := IntToByteStr(65);\n"
        "Result := [ByteStrToInt(IntToByteStr(-1)), Length(s), Ord(s[1]), Ord(s[2]) + Ord(s[3]) + Ord(s[4]),\n"
        "  ByteStrToInt('ab'), ByteStrToInt(''), ShiftString('AZz', 1), VarIsDate(3), VarIsDate(Now)]; end.");
    EXPECT_EQ(Item(r, 0), "-1");
    EXPECT_EQ(Item(r, 1), "4");
    EXPECT_EQ(Item(r, 2), "65");
    EXPECT_EQ(Item(r, 3), "0");
    // 97 + 256 * 98 = 25185.
    EXPECT_EQ(Item(r, 4), std::to_string('a' + 256 * 'b')) << "the missing bytes count 0";
    EXPECT_EQ(Item(r, 5), "0");
    // Each character moves up by one code with no wrap within the alphabet, so Z becomes [ and z
    // becomes {.
    EXPECT_EQ(Item(r, 6), "B[{");
    EXPECT_EQ(Item(r, 7), "False");
    EXPECT_EQ(Item(r, 8), "True");
}

TEST(DigestLibraries, StreamsCompressScrambleAndSign) {
    testkit::TempDir dir;
    testkit::WriteFileBytes(dir.File("a.txt"), "contents");
    // The 12 characters of the text written 200 times make 2400 bytes, repetitive enough that the
    // compressed stream must be smaller. Stream d is set back to its start before it is decoded,
    // since writing left its position at the end.
    Variant r = RunLibraryScript(
        "uses PublicFunctions;\n" + std::string(testing::kStreamTextRoutines) +
        "var a, b, c, d: TMemoryStream; i: Integer;\n"
        "begin a := TMemoryStream.Create; b := TMemoryStream.Create; c := TMemoryStream.Create; d := TMemoryStream.Create;\n"
        "  for i := 1 to 200 do PutText(a, 'hello world ');\n"
        "  CompressStream(a, b, 9); DecompressStream(b, c);\n"
        "  EncodeToStream('secret', d); d.Position := 0;\n"
        "  Result := [a.Size, b.Size < a.Size, c.Size, StreamSignature(a) = StreamSignature(c), DecodeFromStream(d),\n"
        "    Decode(Encode('pass word')), Length(FileSignature('" + dir.File("a.txt") + "', False)),\n"
        "    FileSignature('" + dir.File("none") + "', False)];\n"
        "  a.Free; b.Free; c.Free; d.Free; end.");
    EXPECT_EQ(Item(r, 0), "2400");
    EXPECT_EQ(Item(r, 1), "True");
    EXPECT_EQ(Item(r, 2), "2400");
    EXPECT_EQ(Item(r, 3), "True");
    EXPECT_EQ(Item(r, 4), "secret");
    EXPECT_EQ(Item(r, 5), "pass word");
    EXPECT_EQ(Item(r, 6), "32");
    // A file that does not exist gives an empty signature instead of an error.
    EXPECT_EQ(Item(r, 7), "");
    // An object that is not a stream must be refused with a script error.
    EXPECT_NE(LibraryScriptError("uses PublicFunctions; begin StreamSignature(TStringList.Create); end."), "no error");
}

} // namespace
} // namespace zf
