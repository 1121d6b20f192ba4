/*
 * Scrambles short texts into a byte form and back, beside small helpers for bytes, variants and
 * file names. Encoding turns the text into hexadecimal, pads it with filler and adds a table
 * offset to each byte; decoding finds the starting row by the marker, subtracts the same offsets
 * and drops the filler by the stored length. Both directions must walk the table identically. The
 * last starting row is shared by all threads under a mutex.
 */
#include "helpers/files/public_functions.h"

#include <cctype>
#include <mutex>
#include <random>

#include "framework/wide_file.h"
#include "helpers/bit_routines.h"
#include "rtl/string_stream.h"
#include "rtl/string_utils.h"

namespace zf {

namespace {

constexpr int Rows = 5;
constexpr int Columns = 20;

struct TScrambleRow {
    uint8_t Marker;
    uint8_t Offsets[Columns];
};

// Part of the stored form of every scrambled secret: changing a value makes stored secrets unreadable.
constexpr TScrambleRow ScrambleTable[Rows] = {
    {0x3A, {17, 201, 88, 5, 142, 63, 230, 99, 12, 171, 46, 219, 134, 77, 3, 158, 240, 29, 111, 66}},
    {0x9C, {250, 14, 187, 73, 36, 129, 8, 212, 95, 160, 51, 178, 22, 243, 119, 84, 7, 196, 141, 58}},
    {0x51, {120, 33, 9, 234, 167, 81, 148, 26, 205, 70, 189, 15, 102, 55, 227, 138, 43, 176, 91, 254}},
    {0xE7, {61, 154, 223, 40, 116, 2, 183, 97, 249, 130, 18, 75, 209, 164, 31, 106, 238, 52, 145, 87}},
    {0x26, {199, 104, 47, 168, 21, 236, 79, 153, 10, 117, 225, 64, 181, 38, 92, 247, 135, 4, 216, 71}},
};

std::mutex gScrambleLock;
// -1 equals no row, so the first draw accepts whatever row comes up.
int gLastRow = -1;

// Gives the first match, so the markers must stay distinct for a form to be read with the row that
// wrote it.
int FindRow(uint8_t marker) {
    for (int row = 0; row < Rows; ++row)
        if (ScrambleTable[row].Marker == marker) return row;
    return -1;
}

// Walks the table from the starting row as the payload advances: column by column, then row by row.
class TScrambleWalk {
public:
    explicit TScrambleWalk(int row) : FRow(row) {}
    uint8_t Next() {
        const uint8_t offset = ScrambleTable[FRow].Offsets[FColumn];
        // Starting at row 3, bytes 0 to 19 use row 3, bytes 20 to 39 row 4 and bytes 40 to 59 row
        // 0.
        if (++FColumn == Columns) {
            FColumn = 0;
            FRow = (FRow + 1) % Rows;
        }
        return offset;
    }

private:
    int FRow;
    int FColumn = 0;
};

} // namespace

void EncodeToStream(std::string_view text, TStream* stream) {
    std::string payload = WideStrToHex(text);
    // Taken before the filler is added, since decoding relies on it to tell payload from filler.
    const auto length = static_cast<uint32_t>(payload.size());
    thread_local std::mt19937 random(std::random_device{}());
    const uint32_t r = length % Columns;
    // Filler brings the payload to 18 bytes past a multiple of 20. "abc" becomes 6 hexadecimal
    // characters, so 12 filler bytes follow and the whole form has 5 + 18 = 23 bytes. Remainders 0
    // and 19 get none.
    if (r >= 1 && r <= 18)
        for (uint32_t i = 0; i < 18 - r; ++i)
            payload += static_cast<char>(std::uniform_int_distribution<int>(0, 99)(random));
    int row;
    {
        std::lock_guard lock(gScrambleLock);
        // Draws again until the row differs from the last one; with five rows, four always
        // qualify, so the loop ends.
        do
            row = std::uniform_int_distribution<int>(0, Rows - 1)(random);
        while (row == gLastRow);
        gLastRow = row;
    }
    std::string form;
    form += static_cast<char>(ScrambleTable[row].Marker);
    form += IntToByteStr(static_cast<int32_t>(length));
    TScrambleWalk walk(row);
    // Sums wrap modulo 256: a byte 54 with offset 250 gives 304, stored as 48, and decoding takes
    // 48 - 250 back to 54. The filler is scrambled too.
    for (char c : payload)
        form += static_cast<char>(static_cast<uint8_t>(c) + walk.Next());
    // The form is written at the current position, but DecodeFromStream reads from position 0, so
    // only a form at the start of a stream can be read back.
    stream->WriteBuffer(form.data(), static_cast<int64_t>(form.size()));
}

std::string Encode(std::string_view text) {
    TStringStream stream;
    EncodeToStream(text, &stream);
    return stream.DataString();
}

std::string DecodeFromStream(TStream* stream) {
    stream->SetPosition(0);
    std::string bytes(static_cast<size_t>(std::max<int64_t>(stream->Size(), 0)), '\0');
    // Cut to what was really read; a negative result counts as nothing.
    bytes.resize(static_cast<size_t>(
        std::max<int64_t>(stream->Read(bytes.data(), static_cast<int64_t>(bytes.size())), 0)));
    // One marker byte and four length bytes are the least a form can have. This also keeps size()
    // - 5 below from wrapping.
    if (bytes.size() < 5) return {};
    const int row = FindRow(static_cast<uint8_t>(bytes[0]));
    if (row < 0) return {};
    // Unsigned, so a damaged length with its top bit set becomes a huge number and fails the next
    // test.
    const auto length = static_cast<uint32_t>(ByteStrToInt(bytes.substr(1, 4)));
    if (length > bytes.size() - 5) return {}; // no form of ours: the payload is all there
    std::string payload;
    TScrambleWalk walk(row);
    for (size_t i = 5; i < 5 + length; ++i)
        payload += static_cast<char>(static_cast<uint8_t>(bytes[i]) - walk.Next());
    // A damaged form unscrambles to bytes that are no hexadecimal text; its secret is lost, and garbage
    // handed on as a password or token would only fail later and further away.
    if (payload.size() % 2 != 0) return {};
    // isxdigit is undefined for negative values, which a plain char above 127 may be, hence the
    // cast.
    for (char c : payload)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return {};
    return WideHexToStr(payload);
}

std::string Decode(std::string_view scrambled) {
    TStringStream stream{std::string(scrambled)};
    return DecodeFromStream(&stream);
}

std::string ShiftString(std::string_view text, int amount) {
    std::string shifted(text);
    // The amount is reduced modulo 256 first, so shifting by -1 adds 255 and undoes a shift by 1.
    for (char& c : shifted)
        c = static_cast<char>(static_cast<uint8_t>(c) + static_cast<uint8_t>(amount));
    return shifted;
}

// 258 gives the bytes 2, 1, 0, 0. The fixed byte order keeps the scrambled form the same on any
// machine.
std::string IntToByteStr(int32_t value) {
    const auto v = static_cast<uint32_t>(value);
    return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
            static_cast<char>(v >> 24)};
}

int32_t ByteStrToInt(std::string_view text) {
    uint32_t value = 0;
    // The cast to uint8_t stops a byte above 127 from spreading its sign into the higher bits.
    for (size_t i = 0; i < 4 && i < text.size(); ++i)
        value |= uint32_t(static_cast<uint8_t>(text[i])) << (8 * i);
    return static_cast<int32_t>(value);
}

bool VarIsDate(const Variant& value) {
    return (VarType(value) & varTypeMask) == varDate;
}

bool IsVideoFile(std::string_view fileName) {
    static constexpr const char* Extensions[] = {".avi", ".mov", ".m4v",  ".mp4", ".mpg", ".mpe", ".mpeg",
                                                 ".mts", ".m2t", ".m2ts", ".wmv", ".flv", ".swf", ".3gp"};
    // The known extensions carry their dot, so the extracted one must as well; "clip.MTS" matches
    // ".mts".
    const std::string extension = WideExtractFileExt(std::string(fileName));
    for (const char* known : Extensions)
        if (SameText(extension, known)) return true;
    return false;
}

} // namespace zf
