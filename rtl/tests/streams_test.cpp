/*
 * Drives the stream classes with calls whose results can be checked exactly. The first test
 * records the outcome of each call as text, builds a Pascal program making the same calls in the
 * same order, and compares the two outputs line by line, so both halves have to change together.
 * The later tests state their expectations directly: zero-filled gaps, small memory blocks behind
 * a larger reported capacity, 64-bit positions, file locks and error texts, pipes and registered
 * resources. Two small stream classes defined here show what the base class does by itself, when a
 * stream supports nothing or moves only a few bytes per call.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <malloc.h>
#include <functional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "rtl/file_stream.h"
#include "rtl/memory_stream.h"
#include "rtl/resource_stream.h"
#include "rtl/string_stream.h"
#include "testkit/pascal_reference.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

// Two upper-case digits a byte, high half first, as IntToHex(..., 2) gives on the Pascal side:
// 0xAB becomes "AB". No bytes give an empty string.
std::string Hex(const void* data, int64_t size) {
    static const char digits[] = "0123456789ABCDEF";
    std::string r;
    for (int64_t i = 0; i < size; ++i) {
        auto b = static_cast<const uint8_t*>(data)[i];
        r += digits[b >> 4];
        r += digits[b & 15];
    }
    return r;
}

// Looks at the block directly instead of reading it, so a test can print the content between two
// checks of the position.
std::string Hex(TCustomMemoryStream& m) {
    return Hex(m.Memory(), m.Size());
}

// Folds a result or a failure into one string that can be compared with Pascal's. A failure leaves
// just its class name, without the message, and anything not derived from Exception passes through
// and fails the test.
template <class F> std::string OrError(F f) {
    try {
        return f();
    } catch (const Exception& e) {
        return std::string("E:") + e.ClassName();
    }
}

// For the lambdas given to OrError, which have to return a string.
std::string Str(int64_t v) {
    return std::to_string(v);
}

// Rewinds first and leaves the position at the end. The Pascal function of the same name copies
// the memory and moves nothing, so after calling it the shared sequence sets the position again
// before relying on it.
std::string ContentOf(TStream& s) {
    s.SetPosition(0);
    std::string r(static_cast<size_t>(s.Size()), '\0');
    s.ReadBuffer(r.data(), static_cast<int64_t>(r.size()));
    return r;
}

// --- against Free Pascal ---------------------------------------------------------------------------

// One call per statement on both sides: neither C++ nor Pascal fixes the order of operands in an expression.
TEST(Streams, MemoryAndFileStreamsMatchRuntime) {
    std::vector<std::string> ours;
    std::string line;
    // The separator depends on the line being empty, not the value, exactly as in Pascal's Put. An
    // empty value therefore still shows: "hi", "" and 171 come out as "hi", two spaces, "171".
    auto put = [&](const std::string& v) { line += (line.empty() ? "" : " ") + v; };
    auto num = [&](int64_t v) { put(std::to_string(v)); };
    // Lines are compared by index, so every flush here needs its Flush at the same place in the
    // Pascal text.
    auto flush = [&] {
        ours.push_back(line);
        line.clear();
    };
    uint8_t buf[16] = {};
    {
        TMemoryStream m;
        num(m.Write("abc", 3));
        num(m.Position());
        num(m.Size());
        num(m.Capacity());
        // A seek to before the start. What it returns, and what the position, the read and the
        // write after it do, is not fixed here but taken from the Pascal run.
        num(m.Seek(-5, soBeginning));
        num(m.Position());
        num(m.Read(buf, 1));
        put(OrError([&] {
            m.ReadBuffer(buf, 1);
            return std::string("read");
        }));
        put(OrError([&] {
            m.WriteBuffer("x", 1);
            return std::string("written");
        }));
        flush();

        // The content is 3 bytes long, so this write leaves a gap: it ends at 11, which becomes
        // the size. Two before the end is then 9, and three further is 12, past the end, where the
        // next read is tried.
        m.SetPosition(10);
        num(m.Write("z", 1));
        num(m.Size());
        num(m.Seek(-2, soEnd));
        num(m.Seek(3, soCurrent));
        num(m.Read(buf, 4));
        num(m.Position());
        // The position is beyond the new end here, so the value after it shows what a cut does to
        // the position, and growing to 5 shows whether growth moves it.
        m.SetSize(2);
        num(m.Position());
        // Hex and not ContentOf, which would move the position recorded two lines below.
        put(Hex(m));
        m.SetSize(5);
        num(m.Position());
        num(m.Size());
        flush();

        m.Clear();
        // One byte more than 4096, so that the three writes bring the size to 1, 4097 and 8194,
        // each just past a multiple of 4096 where the capacity has to grow.
        std::vector<uint8_t> block(4097, 7);
        m.WriteBuffer(block.data(), 1);
        num(m.Capacity());
        m.WriteBuffer(block.data(), 4096);
        num(m.Capacity());
        m.WriteBuffer(block.data(), 4097);
        num(m.Capacity());
        // The capacity after a cut tells whether memory is given back; after Clear it is asked
        // once more, along with size and position.
        m.SetSize(100);
        num(m.Capacity());
        num(m.Size());
        m.Clear();
        num(m.Capacity());
        num(m.Size());
        num(m.Position());
        flush();
    }
    {
        TMemoryStream src, dst;
        src.WriteBuffer("0123456789", 10);
        // Starting in the middle tells two meanings of a count of 0 apart: the whole source from
        // its start would be 10 bytes, the rest from here only 6.
        src.SetPosition(4);
        num(dst.CopyFrom(&src, 0));
        num(src.Position());
        put(ContentOf(dst));
        src.SetPosition(3);
        // Needed for the Pascal side, whose ContentOf left the position alone; here it already
        // stands at the end. The next copy then appends.
        dst.SetPosition(dst.Size());
        num(dst.CopyFrom(&src, 2));
        num(src.Position());
        put(ContentOf(dst));
        // Only 2 of the 5 bytes asked for are left. The size recorded afterwards shows whether any
        // of them were written before the copy gave up.
        src.SetPosition(8);
        put(OrError([&] { return Str(dst.CopyFrom(&src, 5)); }));
        num(dst.Size());
        flush();
    }
    {
        TMemoryStream m;
        // The hex of the whole block compares the stored form itself: how string lengths are kept,
        // also for an empty string, and the byte order of the numbers. Reading back alone would
        // not notice a layout that is wrong in the same way both times.
        m.WriteAnsiString("hi");
        m.WriteAnsiString("");
        m.WriteByte(0xAB);
        m.WriteWord(0x1234);
        m.WriteDWord(0xDEADBEEF);
        m.WriteQWord(0x0102030405060708ULL);
        put(Hex(m));
        // Nothing in the stream tells the types apart, so the values are read in the order they
        // were written. The last ReadByte comes when all is consumed and records the error.
        m.SetPosition(0);
        put(m.ReadAnsiString());
        put(m.ReadAnsiString());
        num(m.ReadByte());
        num(m.ReadWord());
        num(m.ReadDWord());
        num(static_cast<int64_t>(m.ReadQWord()));
        put(OrError([&] { return Str(m.ReadByte()); }));
        flush();

        TMemoryStream other;
        other.WriteBuffer("0123456789", 10);
        // The source stands at its end after its own write, and the target has old content and a
        // position of 3; the values show what a load makes of all three. The second load brings
        // only 2 bytes to a target whose position is 7.
        m.SetPosition(3);
        m.LoadFromStream(&other);
        num(m.Position());
        num(m.Size());
        num(other.Position());
        other.SetSize(2);
        m.SetPosition(7);
        m.LoadFromStream(&other);
        num(m.Position());
        num(m.Size());
        flush();
    }
    {
        // Writing "J" over the first letter and "!" at the end makes "Jello!". From position 1,
        // three characters are "ell", the next request for 10 finds only "o!", and the last one
        // finds nothing.
        TStringStream s("hello");
        num(s.Position());
        num(s.Size());
        s.WriteString("J");
        put(s.DataString());
        s.Seek(0, soEnd);
        s.WriteString("!");
        s.SetPosition(1);
        put(s.DataString());
        put(s.ReadString(3));
        num(s.Position());
        put(s.ReadString(10));
        // The brackets keep an empty result visible in the line.
        put("[" + s.ReadString(10) + "]");
        // Size and array length are recorded side by side because they can part: the array is as
        // long as the capacity, and adding a fourth byte to 3 makes the stream grow.
        TBytesStream b(TBytes{1, 2, 3});
        num(b.Size());
        num(static_cast<int64_t>(b.Bytes().size()));
        b.Seek(0, soEnd);
        b.WriteByte(4);
        num(b.Size());
        num(static_cast<int64_t>(b.Bytes().size()));
        put(Hex(b));
        flush();
    }
    testkit::TempDir dir;
    std::string path = dir.File("f.bin");
    // Opens the file and closes it again at once. The stream that created the file is still open
    // when this is called, so the answer tells how the two modes get along.
    auto tryOpen = [&](uint16_t mode) {
        return OrError([&] {
            TFileStream g(path, mode);
            return std::string("ok");
        });
    };
    // The first open is outside OrError on purpose: if it fails, the exception ends the test
    // instead of passing for the answer of the second. The first stream stays open until the
    // second has been tried, and both are closed on return.
    auto pairOpen = [&](uint16_t first, uint16_t second) {
        TFileStream a(path, first);
        return OrError([&] {
            TFileStream b(path, second);
            return std::string("ok");
        });
    };
    {
        TFileStream f(path, fmCreate);
        f.WriteBuffer("hello", 5);
        // A seek to before the start of a file, followed by the position to show whether it moved.
        // Three past the end of 5 bytes is 8, so the "!" written there makes the size 9, with a
        // gap in between.
        num(f.Seek(-10, soBeginning));
        num(f.Position());
        num(f.Seek(3, soEnd));
        num(f.Write("!", 1));
        num(f.Size());
        f.SetSize(2);
        num(f.Position());
        num(f.Size());
        put(tryOpen(fmOpenRead));
        put(tryOpen(fmOpenRead | fmShareDenyNone));
        flush();
    }
    // The stream above is closed by now, so each pair meets a file nobody else holds. These
    // answers and the two of the block below make up one line, as in Pascal, where the next Flush
    // also comes after them.
    put(pairOpen(fmOpenRead | fmShareDenyNone, fmOpenRead | fmShareDenyNone));
    put(pairOpen(fmOpenRead | fmShareDenyWrite, fmOpenRead | fmShareDenyWrite));
    put(pairOpen(fmOpenReadWrite | fmShareExclusive, fmOpenRead | fmShareDenyNone));
    put(pairOpen(fmOpenRead | fmShareDenyNone, fmOpenWrite | fmShareExclusive));
    put(pairOpen(fmOpenRead, fmOpenRead));
    put(pairOpen(fmOpenRead | fmShareDenyNone, fmCreate));
    {
        TFileStream r(path, fmOpenRead | fmShareDenyNone);
        // Write reports its failure as a number and WriteBuffer as an exception, so both are
        // recorded on a stream opened for reading.
        num(r.Write("x", 1));
        put(OrError([&] {
            r.WriteBuffer("x", 1);
            return std::string("written");
        }));
        flush();
    }
    // These go into the list as whole lines, message included, because OpenError in the Pascal
    // text prints with writeln and not through Put. The folder is the last entry, since the
    // reference output has no line for it.
    for (auto [name, mode] : {std::pair<const char*, uint16_t>{"/nonexistent-zf-dir/x.txt", fmOpenRead},
                              {"/nonexistent-zf-dir/x.txt", fmCreate},
                              {"/", fmOpenReadWrite}}) {
        try {
            TFileStream f(name, mode);
            ours.push_back("opened");
        } catch (const EFileStreamError& e) {
            ours.push_back(std::string(e.ClassName()) + ": " + e.Message());
        }
    }

    // The first argument holds the statements, the second the declarations they use. The Pascal
    // side makes its own file, with the process id in the name; neither that path nor ours appears
    // in the compared output. TVisibleMemoryStream only makes Capacity public.
    const std::string program = testkit::PascalProgram(R"(
  m := TVisibleMemoryStream.Create;
  b[0] := Ord('a'); b[1] := Ord('b'); b[2] := Ord('c');
  Num(m.Write(b, 3));
  Num(m.Position);
  Num(m.Size);
  Num(m.Capacity);
  Num(m.Seek(-5, soBeginning));
  Num(m.Position);
  Num(m.Read(b, 1));
  try m.ReadBuffer(b, 1); Put('read'); except on e: Exception do Put('E:' + e.ClassName); end;
  try m.WriteBuffer(b, 1); Put('written'); except on e: Exception do Put('E:' + e.ClassName); end;
  Flush;
  m.Position := 10; b[0] := Ord('z');
  Num(m.Write(b, 1));
  Num(m.Size);
  Num(m.Seek(-2, soEnd));
  Num(m.Seek(3, soCurrent));
  Num(m.Read(b, 4));
  Num(m.Position);
  m.Size := 2;
  Num(m.Position);
  Put(Hex(m));
  m.Size := 5;
  Num(m.Position);
  Num(m.Size);
  Flush;
  m.Clear;
  SetLength(block, 4097);
  m.WriteBuffer(block[0], 1);
  Num(m.Capacity);
  m.WriteBuffer(block[0], 4096);
  Num(m.Capacity);
  m.WriteBuffer(block[0], 4097);
  Num(m.Capacity);
  m.Size := 100;
  Num(m.Capacity);
  Num(m.Size);
  m.Clear;
  Num(m.Capacity);
  Num(m.Size);
  Num(m.Position);
  Flush;
  m.Free;

  src := TMemoryStream.Create; dst := TMemoryStream.Create;
  s := '0123456789'; src.WriteBuffer(s[1], 10);
  src.Position := 4;
  Num(dst.CopyFrom(src, 0));
  Num(src.Position);
  Put(ContentOf(dst));
  src.Position := 3; dst.Position := dst.Size;
  Num(dst.CopyFrom(src, 2));
  Num(src.Position);
  Put(ContentOf(dst));
  src.Position := 8;
  try Num(dst.CopyFrom(src, 5)); except on e: Exception do Put('E:' + e.ClassName); end;
  Num(dst.Size);
  Flush;
  src.Free; dst.Free;

  m := TVisibleMemoryStream.Create;
  m.WriteAnsiString('hi'); m.WriteAnsiString(''); m.WriteByte($AB); m.WriteWord($1234); m.WriteDWord($DEADBEEF);
  m.WriteQWord($0102030405060708);
  Put(Hex(m));
  m.Position := 0;
  Put(m.ReadAnsiString);
  Put(m.ReadAnsiString);
  Num(m.ReadByte);
  Num(m.ReadWord);
  Num(m.ReadDWord);
  Num(m.ReadQWord);
  try Num(m.ReadByte); except on e: Exception do Put('E:' + e.ClassName); end;
  Flush;
  other := TMemoryStream.Create;
  other.WriteBuffer(s[1], 10);
  m.Position := 3;
  m.LoadFromStream(other);
  Num(m.Position);
  Num(m.Size);
  Num(other.Position);
  other.Size := 2;
  m.Position := 7;
  m.LoadFromStream(other);
  Num(m.Position);
  Num(m.Size);
  Flush;
  m.Free; other.Free;

  ss := TStringStream.Create('hello');
  Num(ss.Position);
  Num(ss.Size);
  ss.WriteString('J');
  Put(ss.DataString);
  ss.Seek(0, soEnd);
  ss.WriteString('!');
  ss.Position := 1;
  Put(ss.DataString);
  Put(ss.ReadString(3));
  Num(ss.Position);
  Put(ss.ReadString(10));
  Put('[' + ss.ReadString(10) + ']');
  ss.Free;
  SetLength(bytes, 3); bytes[0] := 1; bytes[1] := 2; bytes[2] := 3;
  bs := TBytesStream.Create(bytes);
  Num(bs.Size);
  Num(Length(bs.Bytes));
  bs.Seek(0, soEnd);
  bs.WriteByte(4);
  Num(bs.Size);
  Num(Length(bs.Bytes));
  Put(Hex(bs));
  Flush;
  bs.Free;

  path := GetTempDir(False) + 'zf-streams-reference-' + IntToStr(GetProcessID) + '.bin';
  f := TFileStream.Create(path, fmCreate);
  s := 'hello'; f.WriteBuffer(s[1], 5);
  Num(f.Seek(-10, soBeginning));
  Num(f.Position);
  Num(f.Seek(3, soEnd));
  s := '!';
  Num(f.Write(s[1], 1));
  Num(f.Size);
  f.Size := 2;
  Num(f.Position);
  Num(f.Size);
  Put(TryOpen(path, fmOpenRead));
  Put(TryOpen(path, fmOpenRead or fmShareDenyNone));
  Flush;
  f.Free;
  Put(PairOpen(path, fmOpenRead or fmShareDenyNone, fmOpenRead or fmShareDenyNone));
  Put(PairOpen(path, fmOpenRead or fmShareDenyWrite, fmOpenRead or fmShareDenyWrite));
  Put(PairOpen(path, fmOpenReadWrite or fmShareExclusive, fmOpenRead or fmShareDenyNone));
  Put(PairOpen(path, fmOpenRead or fmShareDenyNone, fmOpenWrite or fmShareExclusive));
  Put(PairOpen(path, fmOpenRead, fmOpenRead));
  Put(PairOpen(path, fmOpenRead or fmShareDenyNone, fmCreate));
  f := TFileStream.Create(path, fmOpenRead or fmShareDenyNone);
  Num(f.Write(s[1], 1));
  try f.WriteBuffer(s[1], 1); Put('written'); except on e: Exception do Put('E:' + e.ClassName); end;
  Flush;
  f.Free;
  DeleteFile(path);
  OpenError('/nonexistent-zf-dir/x.txt', fmOpenRead);
  OpenError('/nonexistent-zf-dir/x.txt', fmCreate);
)",
                                                       R"(
type TVisibleMemoryStream = class(TMemoryStream) public property Capacity; end;
var m: TVisibleMemoryStream; src, dst, other: TMemoryStream; ss: TStringStream; bs: TBytesStream; f: TFileStream;
    b: array[0..15] of byte; block: array of byte; bytes: TBytes; s, line, path: string;
procedure Put(const v: string);
begin
  if line <> '' then line := line + ' ';
  line := line + v;
end;
procedure Num(v: Int64);
begin
  Put(IntToStr(v));
end;
procedure Flush;
begin
  writeln(line);
  line := '';
end;
function Hex(m: TCustomMemoryStream): string;
var i: integer;
begin
  Result := '';
  for i := 0 to m.Size - 1 do Result := Result + IntToHex(PByte(m.Memory)[i], 2);
end;
function ContentOf(m: TMemoryStream): string;
begin
  SetLength(Result, m.Size);
  Move(m.Memory^, Result[1], m.Size);
end;
function TryOpen(const path: string; mode: word): string;
var g: TFileStream;
begin
  try g := TFileStream.Create(path, mode); g.Free; Result := 'ok'; except on e: Exception do Result := 'E:' + e.ClassName; end;
end;
function PairOpen(const path: string; first, second: word): string;
var a, b: TFileStream;
begin
  a := TFileStream.Create(path, first);
  try
    try b := TFileStream.Create(path, second); b.Free; Result := 'ok'; except on e: Exception do Result := 'E:' + e.ClassName; end;
  finally
    a.Free;
  end;
end;
procedure OpenError(const path: string; mode: word);
var g: TFileStream;
begin
  try g := TFileStream.Create(path, mode); g.Free; writeln('opened'); except on e: Exception do writeln(e.ClassName + ': ' + e.Message); end;
end;
)");
    std::istringstream lines(testkit::RunPascal(program));
    size_t i = 0;
    // Counts the reference lines as it goes. The assertion stops the loop before an index past our
    // own lines is used, and the count checked after the loop catches a reference program that
    // ended early.
    for (std::string reference; std::getline(lines, reference); ++i) {
        ASSERT_LT(i, ours.size()) << "extra reference line: " << reference;
        EXPECT_EQ(ours[i], reference) << "line " << i;
    }
    // Our last line (a folder refused) is left out of the runtime's program, which reports a stale error
    // there.
    EXPECT_EQ(i, ours.size() - 1);
    EXPECT_EQ(ours.back(), "EFOpenError: Unable to open file \"/\": Is a directory");
}

// --- TStream basics --------------------------------------------------------------------------------

class TBareStream : public TStream {
    // Overrides nothing, so each call ends in the base class; the messages must still name this
    // class.
    ZF_CLASS(TBareStream, TStream)
};
ZF_IMPLEMENT_CLASS(TBareStream)

TEST(Streams, TheBaseClassNamesWhatItCannotDo) {
    TBareStream s;
    char c = 0;
    struct Case {
        std::function<void()> f;
        const char* message;
    };
    // Position has no message of its own: it is asked through Seek, and so fails with the text
    // about Seek.
    const Case cases[] = {
        {[&] { s.Read(&c, 1); }, "Reading from TBareStream is not supported"},
        {[&] { s.Write(&c, 1); }, "Writing to TBareStream is not supported"},
        {[&] { s.Seek(0, soBeginning); }, "TBareStream.Seek not implemented"},
        {[&] { s.Position(); }, "TBareStream.Seek not implemented"},
    };
    for (const Case& k : cases) {
        try {
            k.f();
            ADD_FAILURE() << "no error for " << k.message;
        } catch (const EStreamError& e) {
            EXPECT_EQ(e.Message(), k.message);
        }
    }
    s.SetSize(10); // allowed and ignored, as for pipes
}

// A stream that hands out at most 3 bytes per call, as pipes and sockets may.
class TTrickleStream : public TStream {
    ZF_CLASS(TTrickleStream, TStream)
public:
    explicit TTrickleStream(std::string data) : FData(std::move(data)) {}
    int64_t Read(void* buffer, int64_t count) override {
        // The smallest of what is asked, 3, and what is left: ten bytes come as 3, 3, 3 and 1, and
        // after that 0, which marks the end. It counts on the position not being past the data.
        int64_t n = std::min<int64_t>({count, 3, static_cast<int64_t>(FData.size() - FPos)});
        std::memcpy(buffer, FData.data() + FPos, static_cast<size_t>(n));
        FPos += static_cast<size_t>(n);
        return n;
    }
    // Appends whatever the position is, and takes from FRoom what it accepted. With no room left
    // it returns 0, which a caller has to take as failure and not try again for ever.
    int64_t Write(const void* buffer, int64_t count) override {
        int64_t n = std::min<int64_t>({count, 3, FRoom});
        FData.append(static_cast<const char*>(buffer), static_cast<size_t>(n));
        FRoom -= n;
        return n;
    }
    // Setting the position comes through here as well. The sum is taken as it is, without a range
    // check.
    int64_t Seek(int64_t offset, TSeekOrigin origin) override {
        size_t base = origin == soBeginning ? 0 : origin == soCurrent ? FPos : FData.size();
        FPos = static_cast<size_t>(static_cast<int64_t>(base) + offset);
        return static_cast<int64_t>(FPos);
    }
    std::string FData;
    size_t FPos = 0;
    // One more than the 7 bytes of the first write below, so that the second write is cut off part
    // way and not refused from the start.
    int64_t FRoom = 8;
};
ZF_IMPLEMENT_CLASS(TTrickleStream)

TEST(Streams, BufferTransfersGatherShortPiecesAndFailOnlyWhenTheStreamEnds) {
    TTrickleStream s("0123456789");
    char buf[16] = {};
    s.ReadBuffer(buf, 10);
    EXPECT_EQ(std::string(buf, 10), "0123456789");
    // Two bytes are left and three are asked: the first piece brings 2, the next 0, and only that
    // 0 makes it an error.
    s.SetPosition(8);
    try {
        s.ReadBuffer(buf, 3);
        ADD_FAILURE() << "short read";
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message(), "Stream read error");
    }
    TTrickleStream out("");
    out.WriteBuffer("abcdefg", 7);
    EXPECT_EQ(out.FData, "abcdefg");
    try {
        // The 7 bytes before went in as 3, 3 and 1 and left room for one. This write gets "x" in,
        // then a 0, and throws.
        out.WriteBuffer("xyz", 3);
        ADD_FAILURE() << "short write";
    } catch (const EWriteError& e) {
        EXPECT_EQ(e.Message(), "Stream write error");
    }
    // CopyFrom with a count reads exactly that much through the pieces.
    TTrickleStream src("abcdefghij");
    src.SetPosition(1);
    TMemoryStream dst;
    EXPECT_EQ(dst.CopyFrom(&src, 7), 7);
    EXPECT_EQ(ContentOf(dst), "bcdefgh");
}

// --- memory streams ----------------------------------------------------------------------------------

TEST(MemoryStream, WritingPastTheEndFillsTheGapWithZeros) {
    TMemoryStream m;
    std::vector<char> junk(300, 'j');
    m.WriteBuffer(junk.data(), 300);
    m.SetSize(2); // the old bytes stay in the block, but must not come back
    // The write starts 198 bytes past the end, in a stretch that held 'j' before the cut. Those
    // 198 bytes must read as zeros, and so must the 797 that growing from 203 to 1000 adds.
    m.SetPosition(200);
    m.WriteBuffer("end", 3);
    ASSERT_EQ(m.Size(), 203);
    std::string content = ContentOf(m);
    EXPECT_EQ(content.substr(0, 2), "jj");
    EXPECT_EQ(content.substr(2, 198), std::string(198, '\0'));
    EXPECT_EQ(content.substr(200), "end");
    m.SetSize(1000);
    EXPECT_EQ(ContentOf(m).substr(203), std::string(797, '\0'));
    // A write that starts inside the content and runs past its end leaves its own bytes, all of them; the
    // bytes a cut left in the block stay hidden before and after it.
    m.SetSize(150);
    // The write covers 100 to 219, across the end at 150 and over the place where "end" stood.
    // Growing to 260 then adds 40 zeros after it.
    m.SetPosition(100);
    const std::string written(120, 'w');
    m.WriteBuffer(written.data(), static_cast<int64_t>(written.size()));
    m.SetSize(260);
    content = ContentOf(m);
    ASSERT_EQ(content.size(), 260u);
    EXPECT_EQ(content.substr(0, 2), "jj");
    EXPECT_EQ(content.substr(2, 98), std::string(98, '\0'));
    EXPECT_EQ(content.substr(100, 120), written);
    EXPECT_EQ(content.substr(220), std::string(40, '\0'));
}

// Small streams by the thousand (blobs of rows, binary values of trees) must not each hold a 4 KiB step,
// while Capacity keeps the runtime's numbers and a capacity that is set is all usable.
TEST(MemoryStream, SmallContentsTakeSmallBlocksWhileCapacityKeepsTheRuntimeSteps) {
    TMemoryStream m;
    m.WriteBuffer("0123456789abcdef", 16);
    // The capacity reported and the block really held are separate things: 4096 is the runtime's
    // number, while 16 bytes sit in a block of less than 256.
    EXPECT_EQ(m.Capacity(), 4096);
    EXPECT_LT(malloc_usable_size(m.Memory()), 256u);
    EXPECT_EQ(ContentOf(m), "0123456789abcdef");

    // Many small writes: the content stays whole as the block grows under the same capacity.
    std::string expected = "0123456789abcdef";
    // The pieces add 20 + 270 + 1600 = 1890 bytes to the first 16. That is 1906 in all, still
    // under 4096, so the block has to grow several times over while the capacity stays put.
    for (int i = 0; i < 500; ++i) {
        std::string piece = std::to_string(i) + ",";
        m.WriteBuffer(piece.data(), static_cast<int64_t>(piece.size()));
        expected += piece;
    }
    EXPECT_EQ(ContentOf(m), expected);
    EXPECT_EQ(m.Capacity(), 4096);

    // Setting the capacity, even to the one it has, makes all of it usable (AddressSanitizer checks).
    m.SetCapacity(m.Capacity());
    std::memset(m.Memory(), 'x', static_cast<size_t>(m.Capacity()));
    // Rounded up to whole steps of 4096, so 5000 gives two of them.
    m.SetCapacity(5000);
    EXPECT_EQ(m.Capacity(), 8192);
    std::memset(m.Memory(), 'y', static_cast<size_t>(m.Capacity()));

    // A cut that keeps the capacity keeps the content before the cut.
    TMemoryStream cut;
    cut.WriteBuffer("abcdef", 6);
    cut.SetSize(3);
    EXPECT_EQ(cut.Capacity(), 4096);
    EXPECT_EQ(ContentOf(cut), "abc");
    // Growing again must show zeros and not the "de" that was cut off. The expected string needs
    // its length, as it holds zero bytes.
    cut.SetSize(5);
    EXPECT_EQ(ContentOf(cut), std::string("abc\0\0", 5));

    // A bytes stream's bytes are its whole capacity.
    TBytesStream bytes;
    bytes.WriteBuffer("xy", 2);
    EXPECT_EQ(static_cast<int64_t>(bytes.Bytes().size()), bytes.Capacity());
}

TEST(MemoryStream, PositionsAndSizesAre64Bit) {
    TMemoryStream m;
    // The low 32 bits are all zero, so a position cut to 32 bits anywhere would come back as 0 and
    // be noticed.
    const int64_t far = int64_t{5} << 32;
    EXPECT_EQ(m.Seek(far, soBeginning), far);
    EXPECT_EQ(m.Seek(far, soCurrent), 2 * far);
    // The position is far past the empty content, so there is nothing to copy and the null buffer
    // is never touched.
    EXPECT_EQ(m.Read(nullptr, 10), 0);
    EXPECT_EQ(m.Size(), 0);
    // The sum with the present position does not fit in 64 bits; it has to be refused rather than
    // wrap to a negative position.
    EXPECT_THROW(m.Seek(INT64_MAX, soCurrent), EStreamError);
}

TEST(MemoryStream, SavesAndLoadsFiles) {
    testkit::TempDir dir;
    TMemoryStream m;
    m.WriteBuffer("payload", 7);
    m.SaveToFile(dir.File("m.bin"));
    EXPECT_EQ(testkit::ReadFileBytes(dir.File("m.bin")), "payload");
    TMemoryStream back;
    back.LoadFromFile(dir.File("m.bin"));
    EXPECT_EQ(ContentOf(back), "payload");
    TMemoryStream copy;
    m.SetPosition(3);
    m.SaveToStream(&copy);
    EXPECT_EQ(ContentOf(copy), "payload") << "the whole content, whatever the position";
    // A file that cannot be opened must fail before the old content is given up, as the next line
    // checks.
    EXPECT_THROW(back.LoadFromFile(dir.File("missing")), EFOpenError);
    EXPECT_EQ(ContentOf(back), "payload");
}

// --- file streams ------------------------------------------------------------------------------------

TEST(FileStream, CreatesOpensAndReportsItsName) {
    testkit::TempDir dir;
    std::string path = dir.File("data.txt");
    {
        TFileStream f(path, fmCreate);
        EXPECT_EQ(f.FileName(), path);
        f.WriteBuffer("first version", 13);
    }
    {
        TFileStream f(path, fmCreate); // empties it
        EXPECT_EQ(f.Size(), 0);
        f.WriteBuffer("second", 6);
    }
    {
        TFileStream f(path, fmOpenReadWrite);
        f.Seek(0, soEnd);
        f.WriteBuffer("+", 1);
    }
    EXPECT_EQ(testkit::ReadFileBytes(path), "second+");
    {
        // Opening for writing keeps the content, unlike fmCreate: one byte replaces the first
        // letter and the rest stays.
        TFileStream f(path, fmOpenWrite);
        f.WriteBuffer("S", 1);
        char c;
        EXPECT_EQ(f.Read(&c, 1), 0) << "a file opened for writing only cannot be read";
    }
    EXPECT_EQ(testkit::ReadFileBytes(path), "Second+");
    struct stat before, after;
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    // A temporary, closed again at the end of the statement. The mode counts only when the file is
    // made, so this empties the file and leaves its permissions.
    TFileStream(path, fmCreate, 0600);
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_mode, before.st_mode) << "an existing file keeps its mode";
    TFileStream made(dir.File("private"), fmCreate, 0600);
    ASSERT_EQ(fstat(made.Handle(), &after), 0);
    // Only the bits of group and others are looked at. The process's umask can take bits away but
    // never add any, so this holds under every umask.
    EXPECT_EQ(after.st_mode & 0077, 0u);
}

TEST(FileStream, ErrorsCarryTheFileNameAndTheSystemReason) {
    testkit::TempDir dir;
    std::string missing = dir.File("missing.txt");
    try {
        TFileStream f(missing, fmOpenRead);
        ADD_FAILURE() << "opened a missing file";
    } catch (const EFOpenError& e) {
        EXPECT_EQ(e.Message(), "Unable to open file \"" + missing + "\": No such file or directory");
    }
    std::string nowhere = dir.File("no/such/dir.txt");
    try {
        TFileStream f(nowhere, fmCreate | fmShareExclusive);
        ADD_FAILURE() << "created in a missing folder";
    } catch (const EFCreateError& e) {
        EXPECT_EQ(e.Message(), "Unable to create file \"" + nowhere + "\": No such file or directory");
    }
    // Linux lets a folder be opened for reading, so the system call alone would not fail here; the
    // stream has to refuse it.
    EXPECT_THROW(TFileStream(dir.Path().string(), fmOpenRead), EFOpenError);
}

TEST(FileStream, ALockedFileIsNeitherOpenedNorEmptied) {
    testkit::TempDir dir;
    std::string path = dir.File("locked.txt");
    testkit::WriteFileBytes(path, "precious");
    TFileStream holder(path, fmOpenReadWrite | fmShareExclusive);
    try {
        // The lock has to be won before the file is emptied. Truncating as part of the open would
        // destroy the content even though the create then fails.
        TFileStream f(path, fmCreate);
        ADD_FAILURE() << "created over a locked file";
    } catch (const EFCreateError& e) {
        EXPECT_EQ(e.Message(), "Unable to create file \"" + path + "\": Resource temporarily unavailable");
    }
    EXPECT_THROW(TFileStream(path, fmOpenRead | fmShareDenyRead), EFOpenError);
    // Read while the holder is still open: the lock binds only those who ask for it, and a plain
    // read does not.
    EXPECT_EQ(testkit::ReadFileBytes(path), "precious");
}

TEST(FileStream, HandlesAreClosedOnExec) {
    testkit::TempDir dir;
    // fmCreate comes first because it makes the file the other two open. The int{} gives all three
    // one type, which the list needs, since the combined flags are already an int.
    for (int mode : {int{fmCreate}, int{fmOpenRead}, fmOpenReadWrite | fmShareDenyNone}) {
        TFileStream f(dir.File("x"), static_cast<uint16_t>(mode));
        int flags = fcntl(f.Handle(), F_GETFD);
        EXPECT_TRUE(flags & FD_CLOEXEC) << "mode " << mode;
    }
}

// The size is the file's as it is now, whoever wrote it, and asking leaves the position; a handle that is
// no plain file has no size to seek to.
TEST(FileStream, SizeFollowsTheFileAndLeavesThePosition) {
    testkit::TempDir dir;
    // Both streams on this file say fmShareDenyNone, or the second could not be opened beside the
    // first.
    TFileStream f(dir.File("grows"), fmCreate | fmShareDenyNone);
    f.WriteBuffer("abcdef", 6);
    f.SetPosition(2);
    EXPECT_EQ(f.Size(), 6);
    {
        TFileStream other(dir.File("grows"), fmOpenWrite | fmShareDenyNone);
        other.Seek(0, soEnd);
        other.WriteBuffer("gh", 2);
    }
    EXPECT_EQ(f.Size(), 8);
    EXPECT_EQ(f.Position(), 2);
    // Reading proves that the descriptor's own offset was left alone too, not just the number
    // reported: the third letter comes next.
    EXPECT_EQ(f.ReadByte(), 'c');

    // No size shown, as an empty file or a file of /proc: the end sought tells.
    TFileStream empty(dir.File("empty"), fmCreate);
    EXPECT_EQ(empty.Size(), 0);
    TFileStream status("/proc/self/status", fmOpenRead | fmShareDenyNone);
    // Compared with what the system answers for the same descriptor, as that answer is the
    // kernel's affair and no fixed number.
    EXPECT_EQ(status.Size(), lseek(status.Handle(), 0, SEEK_END));

    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    THandleStream piped(ends[0]);
    EXPECT_EQ(piped.Size(), -1);
    // The stream does not own the descriptor, so both ends are closed by hand.
    close(ends[0]);
    close(ends[1]);
}

TEST(FileStream, PositionsBeyondFourGigabytes) {
    testkit::TempDir dir;
    // 5368709127, which would come out as 1073741831 if cut to 32 bits.
    const int64_t far = (int64_t{5} << 30) + 7; // past 32-bit offsets; the file stays sparse
    TFileStream f(dir.File("sparse"), fmCreate);
    EXPECT_EQ(f.Seek(far, soBeginning), far);
    f.WriteByte(42);
    EXPECT_EQ(f.Size(), far + 1);
    EXPECT_EQ(f.Seek(-1, soEnd), far);
    EXPECT_EQ(f.ReadByte(), 42);
    // The position is at far + 1 after the read, beyond the new end, and must come back to it:
    // 2684354563, still more than a signed 32-bit number holds.
    f.SetSize(far / 2);
    EXPECT_EQ(f.Position(), far / 2);
    EXPECT_EQ(f.Size(), far / 2);
}

TEST(HandleStream, WorksOnDescriptorsItDoesNotOwn) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    {
        THandleStream in(fds[0]), out(fds[1]);
        EXPECT_EQ(in.Handle(), fds[0]);
        // Written and read on one thread, which works because so short a text fits in the pipe's
        // buffer and the write does not wait for a reader.
        out.WriteAnsiString("through a pipe");
        EXPECT_EQ(in.ReadAnsiString(), "through a pipe");
        EXPECT_EQ(in.Seek(0, soBeginning), -1) << "a pipe cannot seek";
        EXPECT_EQ(in.Size(), -1);
        EXPECT_THROW(in.SetSize(0), EInOutError);
    }
    // Asked after the block, when both streams are gone; the descriptor must still be valid.
    EXPECT_NE(fcntl(fds[0], F_GETFD), -1) << "a handle stream does not close its descriptor";
    close(fds[0]);
    close(fds[1]);
}

// --- resources ------------------------------------------------------------------------------------------

TEST(ResourceStream, ReadsRegisteredResourcesByNameAndType) {
    // There is a zero byte in the middle, so the length has to come from sizeof; taken as a C
    // string the data would end after 4 bytes.
    static const unsigned char logo[] = {0x89, 'P', 'N', 'G', 0, 1, 2};
    RegisterResource("STREAMS_TEST_LOGO", "PNG",
                     std::string_view(reinterpret_cast<const char*>(logo), sizeof logo));
    // The same name under another type is an entry of its own and must not replace the picture.
    RegisterResource("STREAMS_TEST_LOGO", "TEXT", "not the picture");
    EXPECT_TRUE(ResourceExists("streams_test_logo", "png"));
    TResourceStream r("Streams_Test_Logo", "png");
    EXPECT_EQ(r.Size(), 7);
    EXPECT_EQ(Hex(r), "89504E47000102");
    // Replacing a resource leaves a stream that reads it untouched.
    RegisterResource("STREAMS_TEST_LOGO", "PNG", "new");
    EXPECT_EQ(Hex(r), "89504E47000102");
    // ContentOf takes a non-const reference, which a temporary stream cannot bind to. What the
    // temporary pointer owns can be passed, and it lives until the whole expression is done.
    EXPECT_EQ(ContentOf(*std::make_unique<TResourceStream>("STREAMS_TEST_LOGO", "PNG")), "new");
    EXPECT_EQ(ContentOf(*std::make_unique<TResourceStream>("STREAMS_TEST_LOGO", "TEXT")), "not the picture");
    try {
        r.WriteBuffer("x", 1);
        ADD_FAILURE() << "wrote to a resource";
    } catch (const EStreamError& e) {
        EXPECT_EQ(e.Message(), "Writing to TResourceStream is not supported");
    }
    try {
        // The name is registered, but not with this type, so the pair must match. The message
        // gives only the name.
        TResourceStream missing("STREAMS_TEST_LOGO", "ICON");
        ADD_FAILURE() << "found a missing resource";
    } catch (const EResNotFound& e) {
        EXPECT_EQ(e.Message(), "Resource \"STREAMS_TEST_LOGO\" not found");
    }
}

} // namespace
} // namespace zf
