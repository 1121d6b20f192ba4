#include "helpers/hashes.h"

#include <algorithm>
#include <vector>

#include "helpers/bit_routines.h"
#include "rtl/memory_stream.h"
#include "rtl/streams.h"

namespace zf {

namespace {

constexpr int64_t BlockSize = 10240;

// Adds the bytes from the stream's position to sums; stops after maxBytes bytes when maxBytes > 0.
void AddToSums(TStream* stream, int64_t maxBytes, std::vector<uint64_t>& sums) {
    const int64_t block = maxBytes > 0 && maxBytes < BlockSize ? maxBytes : BlockSize;
    std::vector<unsigned char> buffer(static_cast<size_t>(block));
    const size_t n = sums.size();
    int64_t offset = 0;
    for (;;) {
        int64_t got = stream->Read(buffer.data(), block);
        if (got <= 0) return;
        for (int64_t i = 0; i < got; ++i) {
            sums[static_cast<size_t>(offset) % n] += buffer[static_cast<size_t>(i)] % 255;
            if (++offset == maxBytes) return;
        }
    }
}

} // namespace

std::string HashStringForStream(TStream* stream, int n, bool asHex, int64_t startPos, int64_t maxBytes) {
    n = std::clamp(n, 1, 10240);
    std::vector<uint64_t> sums(static_cast<size_t>(n), 0);
    if (stream) {
        const int64_t saved = stream->Position();
        try {
            stream->SetPosition(startPos);
            AddToSums(stream, maxBytes, sums);
        } catch (...) {
            stream->SetPosition(saved);
            throw;
        }
        stream->SetPosition(saved);
    }
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(asHex ? sums.size() * 2 : sums.size());
    for (uint64_t sum : sums) {
        const unsigned value = static_cast<unsigned>(sum % 255);
        if (asHex) {
            text += Digits[value >> 4];
            text += Digits[value & 15];
        } else {
            text += static_cast<char>(value == 0 ? 255 : value);
        }
    }
    return text;
}

std::string HashStr(std::string_view text, int n) {
    TMemoryStream stream;
    if (!text.empty()) stream.WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
    return HashStringForStream(&stream, n, false, 0, 0);
}

std::string HashString(std::string_view text, int n) {
    return HashStr(text, n);
}

std::string WideHashString(std::string_view text, int n) {
    return HashString(text, n);
}

std::string ChecksumForStream(TStream* stream) {
    return StrToHex(HashStringForStream(stream, 128, false, 0, 0));
}

} // namespace zf
