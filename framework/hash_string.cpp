#include "framework/hash_string.h"

#include <algorithm>
#include <vector>

#include "rtl/memory_stream.h"
#include "rtl/streams.h"

namespace zf {

std::string HashStringForStream(TStream* stream, int n, bool asHex, int64_t startPos, int64_t maxBytes) {
    constexpr int64_t BlockSize = 10240;
    n = std::clamp(n, 1, 10240);
    std::vector<uint64_t> sums(static_cast<size_t>(n), 0);
    if (stream) {
        int64_t saved = stream->Position();
        try {
            int64_t block = maxBytes > 0 && maxBytes < BlockSize ? maxBytes : BlockSize;
            std::vector<unsigned char> buffer(static_cast<size_t>(block));
            stream->SetPosition(startPos);
            int64_t offset = 0;
            bool done = false;
            while (!done) {
                int64_t got = stream->Read(buffer.data(), block);
                if (got <= 0) break;
                for (int64_t i = 0; i < got; ++i) {
                    sums[static_cast<size_t>(offset % n)] += buffer[static_cast<size_t>(i)] % 255;
                    ++offset;
                    if (maxBytes > 0 && offset >= maxBytes) {
                        done = true;
                        break;
                    }
                }
            }
        } catch (...) {
            stream->SetPosition(saved);
            throw;
        }
        stream->SetPosition(saved);
    }
    static const char Digits[] = "0123456789ABCDEF";
    std::string text;
    for (uint64_t sum : sums) {
        unsigned value = static_cast<unsigned>(sum % 255);
        if (asHex) {
            text += Digits[value >> 4];
            text += Digits[value & 15];
        } else {
            text += static_cast<char>(value == 0 ? 255 : value);
        }
    }
    return text;
}

std::string HashStr(const std::string& text, int n) {
    TMemoryStream stream;
    if (!text.empty()) stream.Write(text.data(), static_cast<int64_t>(text.size()));
    return HashStringForStream(&stream, n, false, 0, 0);
}

std::string HashString(const std::string& text, int n) { return HashStr(text, n); }

} // namespace zf
