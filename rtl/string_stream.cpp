/*
 * Moves raw bytes between std::string and the inherited memory stream, with reads clamped to what
 * remains.
 */
#include "rtl/string_stream.h"

#include <algorithm>

namespace zf {

ZF_IMPLEMENT_CLASS(TStringStream)

TStringStream::TStringStream(const std::string& s) : TBytesStream(TBytes(s.begin(), s.end())) {}

std::string TStringStream::DataString() const {
    if (FSize <= 0) return {};
    return std::string(static_cast<const char*>(FMemory), static_cast<size_t>(FSize));
}

std::string TStringStream::ReadString(int64_t count) {
    std::string s;
    // Past the end, FSize - FPosition would be negative and turn huge in the size_t cast below.
    if (count <= 0 || FPosition < 0 || FPosition >= FSize) return s;
    // With size 10, position 7 and count 5, this gives 3.
    s.resize(static_cast<size_t>(std::min(count, FSize - FPosition)));
    ReadBuffer(s.data(), static_cast<int64_t>(s.size()));
    return s;
}

void TStringStream::WriteString(const std::string& s) {
    WriteBuffer(s.data(), static_cast<int64_t>(s.size()));
}

} // namespace zf
