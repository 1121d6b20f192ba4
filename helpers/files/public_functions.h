#pragma once
// Routines scripts call by name and the program uses directly: the program's own reversible scrambling of
// short secrets (the passwords stored in transfer profiles), byte texts of integers, shifting bytes, the
// date test of variants and the video test of file names. Md5, StreamSignature and FileSignature are in
// md5_digest.h, CompressStream and DecompressStream in framework/compressor.h.
//
// Scrambling is no encryption: it keeps stored secrets from being read at a glance, and must stay readable
// for the files that hold them. Never log or show what Decode gives.

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/compressor.h"
#include "helpers/files/md5_digest.h"
#include "rtl/variant.h"

namespace zf {

class TStream;

// The scrambled form at the stream's position: a row marker, the payload length (32-bit little-endian) and
// the scrambled payload (the text's UTF-8 bytes in hexadecimal) with random filler. Two scramblings in a row
// never start in the same row, so equal texts scramble differently.
void EncodeToStream(std::string_view text, TStream* stream);
std::string Encode(std::string_view text);
// Reads a scrambled form from the start of the stream; "" for a form this program did not write or one
// damaged since.
std::string DecodeFromStream(TStream* stream);
std::string Decode(std::string_view scrambled);

// Every byte increased by amount, modulo 256.
std::string ShiftString(std::string_view text, int amount);
// The four bytes of value, least significant first; and back from the first four (missing ones count 0).
std::string IntToByteStr(int32_t value);
int32_t ByteStrToInt(std::string_view text);
// The variant's type, without its array and by-reference bits, is the date type.
bool VarIsDate(const Variant& value);
// The extension (any case) is one of the video files' the program knows.
bool IsVideoFile(std::string_view fileName);

} // namespace zf
