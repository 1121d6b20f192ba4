/*
 * Puts type bytes and length-prefixed strings straight into a writer and takes the strings back
 * from a reader.
 */
#include "vector/core/key_value_stream.h"

#include <algorithm>
#include <cstdint>

namespace zf {

void vxWriteValueType(TWriter* writer, TValueType value) {
    uint8_t byte = value;
    writer->Write(&byte, 1);
}

void vxWriteShortStr(TWriter* writer, const std::string& text) {
    // A 300-byte text is cut to 255.
    uint8_t n = static_cast<uint8_t>(std::min<size_t>(text.size(), 255));
    writer->Write(&n, 1);
    writer->Write(text.data(), n);
}

std::string vxReadShortStr(TReader* reader) {
    uint8_t n = reader->ReadByte();
    return reader->ReadBytes(n);
}

} // namespace zf
