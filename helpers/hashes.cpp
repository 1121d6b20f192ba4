/*
 * Computes the position-sum hash in two steps: bytes are added to n running sums in turn, then
 * SumsText reduces the sums to characters or hexadecimal digits. Streams go through AddToSums
 * block by block, texts through the loop in HashStr, and both end in SumsText, so equal bytes and
 * equal n give equal text. The sums are 64 bits wide and are reduced only at the end.
 */
#include "helpers/hashes.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "helpers/bit_routines.h"
#include "rtl/streams.h"

namespace zf {

namespace {

constexpr int64_t BlockSize = 10240;

// Adds the bytes from the stream's position to sums; stops after maxBytes bytes when maxBytes > 0.
void AddToSums(TStream* stream, int64_t maxBytes, std::vector<uint64_t>& sums) {
    // A small limit shrinks the buffer. A larger one is read in whole blocks, so the last read may
    // pass the limit, but the bytes beyond it are not summed.
    const int64_t block = maxBytes > 0 && maxBytes < BlockSize ? maxBytes : BlockSize;
    std::vector<unsigned char> buffer(static_cast<size_t>(block));
    const size_t n = sums.size();
    int64_t offset = 0;
    for (;;) {
        int64_t got = stream->Read(buffer.data(), block);
        if (got <= 0) return;
        for (int64_t i = 0; i < got; ++i) {
            // The offset runs on across reads, so short reads do not change the result: with n = 4
            // the byte at offset 5 goes to sums[1].
            sums[static_cast<size_t>(offset) % n] += buffer[static_cast<size_t>(i)] % 255;
            // The count is at least 1 when compared, so a maxBytes of 0 never matches and reading
            // goes on to the end.
            if (++offset == maxBytes) return;
        }
    }
}

// Each sum mod 255 as one character (0 written as 255) or two hexadecimal digits.
std::string SumsText(const uint64_t* sums, size_t n, bool asHex) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string text(asHex ? n * 2 : n, '\0');
    for (size_t i = 0; i < n; ++i) {
        // A sum of 300 leaves 45, written "2D" or as character 45.
        const unsigned value = static_cast<unsigned>(sums[i] % 255);
        if (asHex) {
            text[2 * i] = Digits[value >> 4];
            text[2 * i + 1] = Digits[value & 15];
        } else {
            text[i] = static_cast<char>(value == 0 ? 255 : value);
        }
    }
    return text;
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
    return SumsText(sums.data(), sums.size(), asHex);
}

// The stream routine's sums, straight from the text: picture UIDs are made this way for every look-up.
std::string HashStr(std::string_view text, int n) {
    const auto count = static_cast<size_t>(std::clamp(n, 1, 10240));
    uint64_t few[64];
    std::vector<uint64_t> many;
    // Up to 64 sums live on the stack, which spares short hashes an allocation.
    uint64_t* sums = few;
    if (count > std::size(few)) {
        many.resize(count);
        sums = many.data();
    }
    std::fill(sums, sums + count, uint64_t{0});
    size_t k = 0;
    for (unsigned char b : text) {
        sums[k] += b % 255u;
        if (++k == count) k = 0;
    }
    return SumsText(sums, count, false);
}

std::string HashString(std::string_view text, int n) {
    return HashStr(text, n);
}

std::string WideHashString(std::string_view text, int n) {
    return HashString(text, n);
}

std::string ChecksumForStream(TStream* stream) {
    // Goes through the character form, so a zero sum shows as "FF", where asHex would give "00".
    return StrToHex(HashStringForStream(stream, 128, false, 0, 0));
}

} // namespace zf
