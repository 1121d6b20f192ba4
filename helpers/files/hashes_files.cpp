/*
 * Builds fingerprints of files from samples or whole contents, with the file size mixed in where
 * only a part was asked for. HashStringForFiles chains the single-file hashes into one, and
 * WithSize is the shared step that ties a size to a text and brings it to a fixed length.
 */
#include "helpers/files/hashes_files.h"

#include "framework/wide_file_stream.h"
#include "helpers/bit_routines.h"
#include "helpers/hashes.h"
#include "rtl/exceptions.h"
#include "rtl/int_text.h"
#include "rtl/memory_stream.h"
#include "rtl/string_list.h"

namespace zf {

namespace {

constexpr int64_t QuickSample = 51200;

// The 16-character hash of the decimal size followed by text, in hexadecimal.
std::string WithSize(int64_t size, const std::string& text) {
    return StrToHex(HashString(IntToStr(size) + text, 16));
}

} // namespace

std::string HashStringForFile(const std::string& fileName, int64_t maxBytes) {
    TTntFileStream file(fileName, fmOpenRead | fmShareDenyWrite);
    std::string result = StrToHex(HashStringForStream(&file, 16, false, 0, maxBytes));
    const int64_t size = file.Size();
    // A limit equal to the size gives the same hash as no limit. A limit above the size still
    // mixes the size in, although all bytes were read.
    if (maxBytes > 0 && maxBytes != size) result = WithSize(size, result);
    return result;
}

std::string QuickHashStringForFile(const std::string& fileName) {
    TTntFileStream file(fileName, fmOpenRead | fmShareDenyNone);
    const int64_t size = file.Size();
    auto sample = [&](int64_t start) { return HashStringForStream(&file, 256, false, start, QuickSample); };
    std::string text = sample(0);
    // The first sample already covers the whole file, so it is repeated instead of read again.
    if (size <= QuickSample) {
        text = text + text + text;
    } else {
        text += sample(size - QuickSample);
        // Up to 153600 bytes three samples would overlap, so the start and end pair is doubled.
        // For 204800 bytes the samples start at 0, 153600 and 76800.
        if (size <= 3 * QuickSample)
            text += text;
        else
            text += sample(size / 2 - QuickSample / 2);
    }
    return WithSize(size, text);
}

std::string HashStringForFiles(const TStrings* files, int64_t maxBytes) {
    if (!files) return {};
    TMemoryStream collected;
    for (int i = 0; i < files->Count(); ++i) {
        const std::string name = files->Strings(i);
        std::string part;
        try {
            part = HashStringForFile(name, maxBytes);
        } catch (const Exception& e) {
            // The failure becomes part of the input, so one unreadable file changes the result
            // without stopping the rest.
            part = name + e.Message();
        }
        if (!part.empty()) collected.WriteBuffer(part.data(), static_cast<int64_t>(part.size()));
    }
    return StrToHex(HashStringForStream(&collected, 16, false, 0, 0));
}

std::string ChecksumForFile(const std::string& fileName) {
    TTntFileStream file(fileName, fmOpenRead | fmShareDenyNone);
    return ChecksumForStream(&file);
}

} // namespace zf
