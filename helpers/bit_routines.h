#pragma once
// Bits, binary and hexadecimal texts: bit tests, texts of binary digits, hexadecimal texts of bytes and
// numbers, the MurmurHash2 of a text, half-precision floats and byte reversal.

#include <cstdint>
#include <string>
#include <string_view>

namespace zf {

class TStream;

// Bit 1 (least significant) to 32 (the sign bit) of value; bit 0 is true exactly when value is 0; any other
// bit is false.
bool CheckBit(int32_t value, int bit);
// "0" and "1" for bits 1, 2, ... in that order: the least significant bit comes FIRST (character k is bit k).
std::string IntToBinary(int32_t value);  // 32 characters
std::string WordToBinary(int32_t value); // 16 characters
std::string ByteToBinary(int32_t value); // 8 characters
// Reads the first 64 characters with the first one most significant (the opposite order of IntToBinary);
// every character but "1" counts as 0.
int64_t BinaryToInt64(std::string_view text);
// Zero-padded on the left to the next multiple of 8 characters (a whole multiple gets 8 more), then two
// upper-case hexadecimal digits per group of 8: "1" gives "01", "11111111" gives "00FF", "" gives "00".
std::string BinaryToHex(std::string_view text);

// Two upper-case hexadecimal digits per byte: "AB" gives "4142".
std::string StrToHex(std::string_view s);
// StrToHex of the text's UTF-8 bytes.
std::string WideStrToHex(std::string_view s);
// One byte per pair of digits (HexToInt of the pair); empty for an odd length.
std::string HexToStr(std::string_view hex);
// HexToStr read as UTF-8.
std::string WideHexToStr(std::string_view hex);
// Writes one byte per pair of digits at the stream's position and then moves the position back to where it
// was. Nothing happens for a nullptr stream or an odd length.
void HexToStream(std::string_view hex, TStream* stream);
// The value of hexadecimal digits, wrapping at 32 bits; "" gives 0. A character that is no hexadecimal digit
// counts as a copy of the digit to its right (as 0 when it is the last): "1G" gives 16, "G1" gives 17.
int32_t HexToInt(std::string_view hex);

// The 32-bit MurmurHash2 of the bytes of text (callers pass the seed 0x9747B28C).
int64_t HashCode(std::string_view text, uint32_t seed);
// The IEEE 754 half-precision value held in value.
float WordToFloat16(uint16_t value);
// Reverses the order of the first size bytes of buffer.
void ReverseBytes(void* buffer, int size);

} // namespace zf
