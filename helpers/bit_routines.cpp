/*
 * Converts integers and byte strings to and from binary and hexadecimal text, and adds a hash, a
 * half-float conversion and a byte reversal. The functions share no state. Bit order differs by
 * direction: the ...ToBinary functions write the lowest bit first, while BinaryToInt64 takes the
 * first character as the highest bit. Hex readers do not reject a character that is no digit; they
 * give it the value of a neighbouring digit.
 */
#include "helpers/bit_routines.h"

#include <algorithm>
#include <bit>

#include "rtl/int_text.h"
#include "rtl/streams.h"
#include "rtl/utf8.h"

namespace zf {

// Bits count from 1, the lowest, to 32: CheckBit(4, 3) is true. Bit 0 asks instead whether the
// whole value is zero, and other numbers give false.
bool CheckBit(int32_t value, int bit) {
    if (bit == 0) return value == 0;
    if (bit < 1 || bit > 32) return false;
    return (static_cast<uint32_t>(value) >> (bit - 1)) & 1u;
}

namespace {

// Starts at the lowest bit, so 6 with a count of 8 gives "01100000". Bits above count are ignored.
std::string BitsText(int32_t value, int count) {
    std::string result;
    for (int i = 1; i <= count; ++i)
        result += CheckBit(value, i) ? '1' : '0';
    return result;
}

int HexDigitValue(char32_t c) {
    if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
    if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
    if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
    return -1;
}

// HexToInt of a pair of bytes: a byte that is no digit copies the digit to its right (0 at the end).
int HexPairValue(char high, char low) {
    const int lowDigit = std::max(HexDigitValue(static_cast<unsigned char>(low)), 0);
    const int highDigit = HexDigitValue(static_cast<unsigned char>(high));
    return (highDigit >= 0 ? highDigit : lowDigit) * 16 + lowDigit;
}

} // namespace

std::string IntToBinary(int32_t value) {
    return BitsText(value, 32);
}

std::string WordToBinary(int32_t value) {
    return BitsText(value, 16);
}

std::string ByteToBinary(int32_t value) {
    return BitsText(value, 8);
}

// Reads at most the first 64 characters, and anything but "1" counts as 0: "110" gives 6. With 64
// characters the first one becomes the sign bit.
int64_t BinaryToInt64(std::string_view text) {
    const size_t n = std::min<size_t>(text.size(), 64);
    uint64_t result = 0;
    for (size_t i = 0; i < n; ++i)
        if (text[i] == '1') result |= uint64_t(1) << (n - 1 - i);
    return static_cast<int64_t>(result);
}

std::string BinaryToHex(std::string_view text) {
    const std::string padded = std::string(8 - text.size() % 8, '0') + std::string(text);
    std::string result;
    for (size_t i = 0; i < padded.size(); i += 8)
        result += IntToHex(BinaryToInt64(std::string_view(padded).substr(i, 8)), 2);
    return result;
}

std::string StrToHex(std::string_view s) {
    std::string result;
    result.reserve(2 * s.size());
    for (unsigned char c : s)
        result += IntToHex(static_cast<int32_t>(c), 2);
    return result;
}

std::string WideStrToHex(std::string_view s) {
    return StrToHex(s);
}

// An odd number of characters gives an empty result, not a partial one.
std::string HexToStr(std::string_view hex) {
    if (hex.size() % 2 != 0) return {};
    std::string result;
    result.reserve(hex.size() / 2);
    for (size_t i = 0; i < hex.size(); i += 2)
        result += static_cast<char>(HexPairValue(hex[i], hex[i + 1]));
    return result;
}

std::string WideHexToStr(std::string_view hex) {
    return HexToStr(hex);
}

void HexToStream(std::string_view hex, TStream* stream) {
    if (!stream || hex.size() % 2 != 0) return;
    const std::string bytes = HexToStr(hex);
    const int64_t position = stream->Position();
    stream->WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    // Returns to where the writing began, so the caller can read the new bytes at once.
    stream->SetPosition(position);
}

int32_t HexToInt(std::string_view hex) {
    const std::u32string chars = Utf8ToUtf32(hex);
    uint32_t result = 0;
    uint32_t weight = 1;
    int digit = 0;
    // Goes from the right because a character that is no digit repeats the last digit seen: "1G2"
    // reads as 0x122, and a bad character at the end counts as 0. After eight places weight has
    // wrapped to 0, so only the last eight characters affect the result.
    for (auto it = chars.rbegin(); it != chars.rend(); ++it) {
        if (int d = HexDigitValue(*it); d >= 0) digit = d;
        result += static_cast<uint32_t>(digit) * weight; // wraps at 32 bits
        weight *= 16;
    }
    return static_cast<int32_t>(result);
}

// Uses the mixing steps of 32-bit MurmurHash2. The result is an unsigned 32-bit number widened to
// 64 bits, so it is never negative. Changing a constant or the order of steps changes every hash.
int64_t HashCode(std::string_view text, uint32_t seed) {
    constexpr uint32_t m = 0x5BD1E995;
    constexpr int r = 24;
    const auto* data = reinterpret_cast<const unsigned char*>(text.data());
    size_t length = text.size();
    uint32_t h = seed ^ static_cast<uint32_t>(length);
    for (; length >= 4; data += 4, length -= 4) {
        // Puts the word together byte by byte, lowest first, so the hash does not depend on the
        // machine's byte order or on the alignment of text.
        uint32_t k =
            uint32_t(data[0]) | uint32_t(data[1]) << 8 | uint32_t(data[2]) << 16 | uint32_t(data[3]) << 24;
        k *= m;
        k ^= k >> r;
        k *= m;
        h *= m;
        h ^= k;
    }
    // Mixes in the one to three bytes left over; the cases fall through on purpose, so that three
    // bytes also take in the second and first.
    switch (length) {
    case 3:
        h ^= uint32_t(data[2]) << 16;
        [[fallthrough]];
    case 2:
        h ^= uint32_t(data[1]) << 8;
        [[fallthrough]];
    case 1:
        h ^= data[0];
        h *= m;
    }
    h ^= h >> 13;
    h *= m;
    h ^= h >> 15;
    return h;
}

// Widens a 16-bit half float to a 32-bit float without loss. The exponent bias goes from 15 to
// 127, hence the 112, and the fraction from 10 to 23 bits, hence the shift by 13: 0x3C00 has
// exponent 15, which becomes 127, and gives 1.0.
float WordToFloat16(uint16_t value) {
    const uint32_t sign = uint32_t(value & 0x8000) << 16;
    int32_t exponent = (value >> 10) & 0x1F;
    uint32_t mantissa = value & 0x3FF;
    uint32_t bits;
    if (exponent == 0) {
        if (mantissa == 0) {
            bits = sign;
        } else { // subnormal: normalise
            exponent = 1;
            // Shifts until the leading 1 reaches bit 10, lowering the exponent each time; the loop
            // ends because mantissa is not zero. The smallest value, 0x0001, takes ten shifts to
            // exponent -9, stored as 103, which is 2 to the power -24.
            while ((mantissa & 0x400) == 0) {
                mantissa <<= 1;
                --exponent;
            }
            mantissa &= 0x3FF;
            bits = sign | static_cast<uint32_t>(exponent + 112) << 23 | mantissa << 13;
        }
    } else if (exponent == 31) {
        // Exponent 31 marks infinity when mantissa is 0 and NaN otherwise; the fraction bits are
        // carried over.
        bits = sign | 0x7F800000u | mantissa << 13;
    } else {
        bits = sign | static_cast<uint32_t>(exponent + 112) << 23 | mantissa << 13;
    }
    return std::bit_cast<float>(bits);
}

// Reverses in place; a size of 1 or less leaves the buffer untouched.
void ReverseBytes(void* buffer, int size) {
    if (size > 1)
        std::reverse(static_cast<unsigned char*>(buffer), static_cast<unsigned char*>(buffer) + size);
}

} // namespace zf
