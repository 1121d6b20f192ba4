#pragma once
// TStringStream: a memory stream made from a text and read back as one.

#include <string>

#include "rtl/memory_stream.h"

namespace zf {

class TStringStream : public TBytesStream {
    ZF_CLASS(TStringStream, TBytesStream)
public:
    // The stream holds the bytes of s, positioned at the start.
    explicit TStringStream(const std::string& s = "");
    explicit TStringStream(TBytes bytes) : TBytesStream(std::move(bytes)) {}

    // The whole content, whatever the position.
    std::string DataString() const;
    // Up to count bytes from the position on (fewer at the end); moves the position past them.
    std::string ReadString(int64_t count);
    // Writes the bytes of s at the position, without a length.
    void WriteString(const std::string& s);
};

} // namespace zf
