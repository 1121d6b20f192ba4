#pragma once
// Base64 (RFC 4648, the standard alphabet, padded, no line breaks) of texts and streams. Texts here are byte
// texts: the encoders take any bytes and the decoders give bytes back.

#include <string>
#include <string_view>

#include "rtl/exceptions.h"

namespace zf {

class TStream;

// Raised by strict decoding, with the runtime's messages ("Non-valid Base64 Encoding character in input",
// "Input stream was truncated at non-4 byte boundary", "Unexpected padding character '=' before end of input
// stream").
ZF_DECLARE_EXCEPTION(EBase64DecodingException, Exception)

std::string Base64Encode(std::string_view text);
// The whole stream from offset 0; its position is restored. A nullptr stream gives "".
std::string Base64EncodeStream(TStream* stream);

// Lenient: characters outside the alphabet (line breaks, blanks) are skipped, the first "=" ends the data,
// and a last group of 2 or 3 digits gives 1 or 2 bytes (a lone last digit gives nothing).
std::string Base64Decode(std::string_view text);
// Writes the decoded bytes into stream at its position, then rewinds it to 0. strict: every character must be
// in the alphabet, the digits must come in groups of 4, and "=" may only pad the last group; otherwise
// EBase64DecodingException (the stream is left untouched). Lenient decoding is Base64Decode's.
void Base64DecodeStream(std::string_view text, TStream* stream, bool strict);

} // namespace zf
