#pragma once
// The raw stream pieces of the key/value storage: a bare value-type byte and byte-length short strings.

#include <string>

#include "framework/filer.h"

namespace zf {

// The value as one byte.
void vxWriteValueType(TWriter* writer, TValueType value);
// A length byte n = min(length, 255), then the first n bytes of the text.
void vxWriteShortStr(TWriter* writer, const std::string& text);
// A length byte n, then n bytes.
std::string vxReadShortStr(TReader* reader);

} // namespace zf
