#include "helpers/stream_search.h"

#include <algorithm>
#include <vector>

#include "rtl/numbers.h"
#include "rtl/streams.h"
#include "rtl/string_utils.h"
#include "rtl/utf8.h"

namespace zf {

namespace {

// Reads until count bytes arrived or the stream gives nothing more; returns the number read.
int64_t ReadFully(TStream* stream, void* buffer, int64_t count) {
    auto* bytes = static_cast<char*>(buffer);
    int64_t total = 0;
    while (total < count) {
        int64_t got = stream->Read(bytes + total, count - total);
        if (got <= 0) break;
        total += got;
    }
    return total;
}

std::string ReadBlock(TStream* stream, int64_t size) {
    std::string block(static_cast<size_t>(size), '\0');
    block.resize(static_cast<size_t>(ReadFully(stream, block.data(), size)));
    return block;
}

} // namespace

// --- lines ---

void ReadLine(TStream* stream, std::string& line) {
    line.clear();
    char c = 0;
    int64_t got = 0;
    while ((got = stream->Read(&c, 1)) > 0 && c != '\r')
        line += c;
    // Whatever lies between the CR and the next LF is dropped.
    while ((got = stream->Read(&c, 1)) > 0 && c != '\n') {
    }
    if (line.empty() && got <= 0) line = "EML: EOF";
}

bool SeekInFile(TStream* stream, std::string_view text) {
    stream->SetPosition(0);
    std::string line;
    for (;;) {
        ReadLine(stream, line);
        if (line.find(text) != std::string::npos) return true;
        if (line == "EML: EOF") return false;
    }
}

void WriteLine(TStream* stream, std::string_view text) {
    std::u16string units = Utf8ToUtf16(text);
    units += u"\r\n";
    std::string bytes;
    bytes.reserve(units.size() * 2);
    for (char16_t u : units) {
        bytes += static_cast<char>(u & 0xFF);
        bytes += static_cast<char>(u >> 8);
    }
    stream->WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
}

// --- search ---

int64_t FindTextInStream(TStream* stream, std::string_view text, bool caseSensitive, int64_t startPos) {
    if (text.empty()) return -1;
    startPos = std::max<int64_t>(startPos, 0);
    const int64_t length = static_cast<int64_t>(text.size());
    if (stream->Size() - startPos < length) return -1;
    const int64_t blockSize = length <= 32767 ? 32767 : length <= 65535 ? 65535 : length + 1;
    const std::string needle = caseSensitive ? std::string(text) : LowerCase(text);

    stream->SetPosition(startPos);
    std::string block = ReadBlock(stream, blockSize);
    while (static_cast<int64_t>(block.size()) >= length) {
        if (!caseSensitive) block = LowerCase(block);
        const int64_t blockLength = static_cast<int64_t>(block.size());
        const size_t hit = block.find(needle);
        if (hit != std::string::npos) return stream->Position() - blockLength + static_cast<int64_t>(hit);
        if (blockLength > length) {
            // The longest proper prefix of the text that ends the block starts the next block, so a text
            // split at the border is found there.
            for (int64_t tail = length - 1; tail >= 1; --tail) {
                if (block.compare(static_cast<size_t>(blockLength - tail), static_cast<size_t>(tail), needle,
                                  0, static_cast<size_t>(tail)) == 0) {
                    stream->Seek(-tail, soCurrent);
                    break;
                }
            }
        }
        block = ReadBlock(stream, blockSize);
    }
    return -1;
}

bool FindStringInStream(TStream* stream, std::string_view text, int64_t& position, int64_t startPos,
                        bool backwards, int occurrence, int64_t maxPosition) {
    constexpr int64_t BlockSize = 10240;
    bool found = false;
    position = startPos;
    if (text.empty() || !stream) return false;
    const int64_t length = static_cast<int64_t>(text.size());
    try {
        stream->SetPosition(backwards ? std::max<int64_t>(startPos - BlockSize, 0) : startPos);
        std::string block = ReadBlock(stream, BlockSize);
        while (!block.empty()) {
            const int64_t blockLength = static_cast<int64_t>(block.size());
            const int64_t blockStart = stream->Position() - blockLength;
            const size_t hit = block.find(text);
            if (hit != std::string::npos) {
                position = blockStart + static_cast<int64_t>(hit);
                found = true;
                break;
            }
            // Consecutive blocks overlap by length - 1 bytes, so a string across a border is found.
            if (!backwards) {
                stream->SetPosition(blockStart + blockLength - length + 1);
            } else {
                if (blockStart == 0) break;
                stream->SetPosition(std::max<int64_t>(blockStart + length - 1 - BlockSize, 0));
            }
            block = ReadBlock(stream, BlockSize);
            if (static_cast<int64_t>(block.size()) < length) break;
            if (maxPosition > 0 && stream->Position() > maxPosition) return false;
        }
    } catch (...) {
        found = false;
    }
    if (found && occurrence >= 2)
        return FindStringInStream(stream, text, position, backwards ? position - 1 : position + 1, backwards,
                                  occurrence - 1, 0);
    return found;
}

int FindJpegScale(int wanted, int width, int height) {
    if (wanted == -1) return 0;
    const int longer = std::max(width, height);
    if (longer / 8 >= wanted) return 3;
    if (longer / 4 >= wanted) return 2;
    if (longer / 2 >= wanted) return 1;
    return 0;
}

// --- comparison ---

bool CompareStreams(TStream* a, TStream* b, const TSimpleProgressEvent& onProgress, const std::string& id,
                    int64_t startPosition) {
    // true when the handler asked to stop.
    auto progress = [&](int percent) {
        bool cancel = false;
        if (onProgress) onProgress(a, id, percent, cancel);
        return cancel;
    };
    if (progress(0)) return false;
    if (!a || !b || a->Size() != b->Size()) {
        progress(100);
        return false;
    }
    const int64_t size = a->Size();
    if (size == 0 || a == b) {
        progress(100);
        return true;
    }

    const int64_t savedA = a->Position();
    const int64_t savedB = b->Position();
    struct RestorePositions {
        TStream* A;
        TStream* B;
        int64_t PosA, PosB;
        ~RestorePositions() {
            try {
                A->SetPosition(PosA);
                B->SetPosition(PosB);
            } catch (...) {
            }
        }
    } restore{a, b, savedA, savedB};

    constexpr int64_t TailSize = 1024;
    constexpr int64_t BlockSize = 10240;
    std::vector<char> bufferA(BlockSize), bufferB(BlockSize);
    // Files that differ often differ at their end (a changed trailer, a shorter write): look there first.
    if (size > TailSize) {
        a->SetPosition(size - TailSize);
        b->SetPosition(size - TailSize);
        const int64_t gotA = ReadFully(a, bufferA.data(), TailSize);
        const int64_t gotB = ReadFully(b, bufferB.data(), TailSize);
        if (gotA != gotB || !std::equal(bufferA.begin(), bufferA.begin() + gotA, bufferB.begin()))
            return false;
    }
    a->SetPosition(startPosition);
    b->SetPosition(startPosition);
    while (a->Position() < size) {
        if (progress(
                static_cast<int>(Round(static_cast<double>(a->Position()) / static_cast<double>(size) * 99))))
            return false;
        const int64_t gotA = ReadFully(a, bufferA.data(), BlockSize);
        const int64_t gotB = ReadFully(b, bufferB.data(), BlockSize);
        if (gotA != gotB || !std::equal(bufferA.begin(), bufferA.begin() + gotA, bufferB.begin()))
            return false;
        if (gotA == 0) break;
    }
    progress(100);
    return true;
}

} // namespace zf
