/*
 * Checks base64 encoding and decoding against the Pascal runtime and then against fixed
 * expectations. Lenient decoding skips characters outside the alphabet and accepts missing
 * padding, while strict decoding raises an exception for such text. For the comparison, each row
 * pairs a Pascal expression with our result, and the whole table is judged in one call at the end.
 * The remaining tests cover what the table leaves out: text that holds no data, and how the stream
 * routines treat position and existing content.
 */
#include <gtest/gtest.h>

#include "helpers/base64.h"
#include "rtl/memory_stream.h"
#include "testkit/reference_table.h"

namespace zf {
namespace {

std::string AllBytes() {
    std::string bytes;
    // The counter is an int because an 8-bit one would wrap around before reaching 256.
    for (int i = 0; i < 256; ++i)
        bytes += static_cast<char>(i);
    return bytes;
}

std::string Content(TMemoryStream& stream) {
    // Takes the length from the stream, so zero bytes survive, and starts at the first byte
    // whatever the position is.
    return std::string(static_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size()));
}

std::string StrictDecode(const std::string& text) {
    TMemoryStream stream;
    // The last argument selects strict decoding; an exception passes straight on to the caller.
    Base64DecodeStream(text, &stream, true);
    return Content(stream);
}

// The runtime's string routines and, for strict decoding, its decoding stream read to the end.
constexpr char PascalDecoders[] = R"(
function Lenient(const s: string): string;
begin
  try
    Result := DecodeStringBase64(s, False);
  except
    on E: Exception do Result := E.ClassName + ': ' + E.Message;
  end;
end;

function Strict(const s: string): string;
var
  input: TStringStream;
  decoder: TBase64DecodingStream;
  buffer: array[0..1023] of Char;
  part: string;
  n: LongInt;
begin
  Result := '';
  input := TStringStream.Create(s);
  decoder := TBase64DecodingStream.Create(input, bdmStrict);
  try
    try
      repeat
        n := decoder.Read(buffer, SizeOf(buffer));
        SetString(part, PChar(@buffer[0]), n);
        Result := Result + part;
      until n = 0;
    except
      on E: Exception do Result := E.ClassName + ': ' + E.Message;
    end;
  finally
    decoder.Free;
    input.Free;
  end;
end;
)";

TEST(Base64, AgreesWithTheRuntime) {
    testkit::TReferenceTable table("SysUtils, Classes, base64");
    // The text of four zero bytes needs its explicit length, since a plain literal would end at
    // the first of them.
    const std::string encodeCases[] = {
        "", "a", "ab", "abc", "abcd", "Hello, world!", AllBytes(), std::string("\0\0\0\0", 4), "\xFF\xFE"};
    for (const std::string& text : encodeCases)
        table.Add("EncodeStringBase64(" + testkit::PascalStr(text) + ")", Base64Encode(text));

    // "QUJD" is "ABC" and "QUJDRA==" is "ABCD". In "QUJDR" the fifth character brings six bits,
    // too few for another byte.
    const std::string lenientCases[] = {"QUJD",
                                        "QUJDRA==",
                                        "QUJDREU=",
                                        "QUJDRA",
                                        "QUJDREU",
                                        "QUJDR",
                                        "QUJD\r\nREU=",
                                        " Q U J D ",
                                        "QU\nJD\nRA\n",
                                        "QQ==QUJD",
                                        "QUJD!RA==",
                                        "QQ=",
                                        Base64Encode(AllBytes()),
                                        "QUJDREVGR0hJSktMTU5PUFFSU1RVVldYWVo=\r\n"};
    for (const std::string& text : lenientCases)
        table.Add("Lenient(" + testkit::PascalStr(text) + ")",
                  testkit::Guard([&] { return Base64Decode(text); }));

    // Failures are compared too: Strict replaces whatever it has decoded so far with the
    // exception's class name and message.
    const std::string strictCases[] = {"",      "QUJD", "QQ==",     "QUI=", "QUJDRA==", "QQ",     "QUJDQ",
                                       "QUJD=", "QU=D", "QQ==QQ==", "Q===", "====",     "QU\nJD", "QUJ*"};
    for (const std::string& text : strictCases)
        table.Add("Strict(" + testkit::PascalStr(text) + ")",
                  testkit::Guard([&] { return StrictDecode(text); }));
    // The declarations passed here define the Lenient and Strict functions that the rows call.
    table.ExpectSameAsPascal(PascalDecoders);
}

TEST(Base64, LenientDecodingOfTextWithoutDataGivesNothing) {
    // The runtime's string routine fails on these (it cannot copy zero bytes from its decoder); nothing is
    // the useful answer.
    for (const char* text : {"", "====", "!!!!", "\r\n", "Q"})
        EXPECT_EQ(Base64Decode(text), "") << text;
}

TEST(Base64, RoundTripsEveryByteAtEveryLengthModuloThree) {
    const std::string bytes = AllBytes();
    for (size_t length = 0; length <= 6; ++length) {
        // Starting at byte 200 gives values above 127. Lengths 0 to 6 meet each remainder modulo
        // three at least twice, so no padding, one "=" and two are all covered.
        const std::string part = bytes.substr(200, length);
        EXPECT_EQ(Base64Decode(Base64Encode(part)), part) << length;
        EXPECT_EQ(StrictDecode(Base64Encode(part)), part) << length;
    }
    EXPECT_EQ(Base64Decode(Base64Encode(bytes)), bytes);
}

TEST(Base64, EncodeStreamCodesTheWholeStreamAndKeepsItsPosition) {
    TMemoryStream stream;
    std::string content;
    // The pattern repeats every 251 bytes, a prime, so a block taken from the wrong place would
    // not match by chance.
    for (int i = 0; i < 100000; ++i)
        content += static_cast<char>(i * 7 % 251);
    stream.WriteBuffer(content.data(), static_cast<int64_t>(content.size()));
    // A position in the middle shows that encoding still begins at the first byte and that the
    // position is put back.
    stream.SetPosition(12345);
    EXPECT_EQ(Base64EncodeStream(&stream), Base64Encode(content)); // longer than one block of the encoder
    EXPECT_EQ(stream.Position(), 12345);
    EXPECT_EQ(Base64EncodeStream(nullptr), "");
    TMemoryStream empty;
    EXPECT_EQ(Base64EncodeStream(&empty), "");
}

TEST(Base64, DecodeStreamWritesAtThePositionAndRewinds) {
    TMemoryStream stream;
    stream.WriteBuffer("0123456789", 10);
    stream.SetPosition(2);
    Base64DecodeStream("QUJD\r\n", &stream, false);
    // The three bytes of "ABC" replace "234" at offset 2; the rest of the stream stays.
    EXPECT_EQ(Content(stream), "01ABC56789");
    EXPECT_EQ(stream.Position(), 0);

    // A strict failure touches nothing.
    stream.SetPosition(4);
    // The line end that lenient decoding skipped above is an error in strict decoding.
    EXPECT_THROW(Base64DecodeStream("QUJD\r\n", &stream, true), EBase64DecodingException);
    EXPECT_EQ(Content(stream), "01ABC56789");
    EXPECT_EQ(stream.Position(), 4);
}

} // namespace
} // namespace zf
