/*
 * Converts between bytes and Base64 text, for strings and for streams. Encoding goes through
 * EncodeBytes, which appends to a text and can therefore be called block by block. Decoding has
 * two steps: LenientDigits or StrictDigits turns characters into values from 0 to 63, and
 * DecodeDigits packs those values into bytes. The two digit readers differ only in what they
 * accept, so all input checks sit there and DecodeDigits makes none.
 */
#include "helpers/base64.h"

#include <cstdint>
#include <vector>

#include "rtl/streams.h"

namespace zf {

namespace {

constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int NotInAlphabet = -1;
// Negative like NotInAlphabet, so a value of 0 or more is a real digit.
constexpr int Pad = -2;

int DigitValue(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    if (c == '=') return Pad;
    return NotInAlphabet;
}

// Encodes size bytes, appending to text. The digits are written into room made at once: appending them
// one by one costs more than the encoding.
void EncodeBytes(const unsigned char* bytes, size_t size, std::string& text) {
    const size_t start = text.size();
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters, padding included.
    text.resize(start + (size + 2) / 3 * 4);
    char* out = text.data() + start;
    size_t i = 0;
    for (; i + 2 < size; i += 3) {
        const uint32_t v = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        out[0] = Alphabet[v >> 18];
        out[1] = Alphabet[(v >> 12) & 63];
        out[2] = Alphabet[(v >> 6) & 63];
        out[3] = Alphabet[v & 63];
        out += 4;
    }
    // One or two bytes are left. One byte gives two digits and "==", two bytes give three digits
    // and "="; the missing low bits are zero.
    if (i < size) {
        uint32_t v = uint32_t{bytes[i]} << 16;
        if (i + 1 < size) v |= uint32_t{bytes[i + 1]} << 8;
        out[0] = Alphabet[v >> 18];
        out[1] = Alphabet[(v >> 12) & 63];
        out[2] = i + 1 < size ? Alphabet[(v >> 6) & 63] : '=';
        out[3] = '=';
    }
}

// Turns the digit values (0..63) into bytes: whole groups of 4 give 3 bytes, a last group of 2 or 3 digits
// gives 1 or 2.
std::string DecodeDigits(const std::vector<uint8_t>& digits) {
    std::string bytes;
    bytes.reserve(digits.size() / 4 * 3 + 2);
    uint32_t bits = 0;
    int count = 0;
    for (uint8_t d : digits) {
        bits = (bits << 6) | d;
        if (++count == 4) {
            bytes += static_cast<char>(bits >> 16);
            bytes += static_cast<char>((bits >> 8) & 0xFF);
            bytes += static_cast<char>(bits & 0xFF);
            bits = 0;
            count = 0;
        }
    }
    // Two digits carry 12 bits, of which the low 4 are filler. Three carry 18 with 2 filler bits:
    // "TWE" has the digits 19, 22 and 4, so bits is 79236, and the shifts by 10 and 2 give 77 and
    // 97, the text "Ma". A single leftover digit holds too few bits for a byte and is dropped.
    if (count == 2) bytes += static_cast<char>(bits >> 4);
    if (count == 3) {
        bytes += static_cast<char>(bits >> 10);
        bytes += static_cast<char>((bits >> 2) & 0xFF);
    }
    return bytes;
}

std::vector<uint8_t> LenientDigits(std::string_view text) {
    std::vector<uint8_t> digits;
    digits.reserve(text.size());
    for (char c : text) {
        int v = DigitValue(c);
        if (v == Pad) break;
        if (v >= 0) digits.push_back(static_cast<uint8_t>(v));
    }
    return digits;
}

std::vector<uint8_t> StrictDigits(std::string_view text) {
    std::vector<uint8_t> digits;
    digits.reserve(text.size());
    size_t pads = 0;
    for (char c : text) {
        int v = DigitValue(c);
        if (v == NotInAlphabet)
            throw EBase64DecodingException("Non-valid Base64 Encoding character in input");
        if (v == Pad) {
            ++pads;
        } else {
            // A digit after "=" means the padding was not at the end, as in "QQ=Q".
            if (pads > 0)
                throw EBase64DecodingException("Unexpected padding character '=' before end of input stream");
            digits.push_back(static_cast<uint8_t>(v));
        }
    }
    const size_t total = digits.size() + pads;
    if (total % 4 != 0) throw EBase64DecodingException("Input stream was truncated at non-4 byte boundary");
    // Padding fills the last group only, and a group keeps at least two digits.
    if (pads > 2)
        throw EBase64DecodingException("Unexpected padding character '=' before end of input stream");
    return digits;
}

} // namespace

std::string Base64Encode(std::string_view text) {
    std::string result;
    EncodeBytes(reinterpret_cast<const unsigned char*>(text.data()), text.size(), result);
    return result;
}

std::string Base64EncodeStream(TStream* stream) {
    if (!stream) return {};
    const int64_t saved = stream->Position();
    std::string result;
    try {
        stream->SetPosition(0);
        // Blocks of a multiple of 3 bytes encode without padding in between.
        constexpr int64_t Block = 3 * 16384;
        std::vector<unsigned char> buffer(Block);
        for (;;) {
            int64_t got = 0;
            // Read may return less than asked for, so the block is filled before it is encoded; a
            // short block in the middle would put "=" inside the text.
            while (got < Block) {
                int64_t n = stream->Read(buffer.data() + got, Block - got);
                if (n <= 0) break;
                got += n;
            }
            EncodeBytes(buffer.data(), static_cast<size_t>(got), result);
            // A short block marks the end of the stream. When the length is an exact multiple of
            // Block, one more round reads 0 bytes and appends nothing.
            if (got < Block) break;
        }
    } catch (...) {
        stream->SetPosition(saved);
        throw;
    }
    stream->SetPosition(saved);
    return result;
}

std::string Base64Decode(std::string_view text) {
    return DecodeDigits(LenientDigits(text));
}

void Base64DecodeStream(std::string_view text, TStream* stream, bool strict) {
    // Decodes everything before touching the stream, so an exception in strict mode leaves it
    // unchanged. Strict checking also happens when stream is null.
    const std::string bytes = DecodeDigits(strict ? StrictDigits(text) : LenientDigits(text));
    if (!stream) return;
    if (!bytes.empty()) stream->WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    stream->SetPosition(0);
}

} // namespace zf
