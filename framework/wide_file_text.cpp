/*
 * Edits and splits UTF-8 texts, mostly by joining pieces cut with Copy, so positions stay in code
 * points, while the two string-array routines walk raw bytes up to a NUL.
 */
#include "framework/wide_file_text.h"

#include "rtl/utf8.h"

namespace zf {

std::string WideReverseString(std::string_view s) {
    std::string reversed(s.size(), '\0');
    size_t end = s.size();
    // Each code point keeps its bytes and takes the mirrored place.
    for (auto it = Utf8CodePoints(s).begin(); it.Offset() < s.size(); ++it) {
        // For "aé" the "a" goes to byte 2 and the two bytes of "é" to byte 0, giving "éa" with no
        // sequence torn apart.
        end -= it.Size();
        reversed.replace(end, it.Size(), s.substr(it.Offset(), it.Size()));
    }
    return reversed;
}

size_t WideLastDelimiter(std::string_view delimiters, std::string_view s) {
    std::string withoutNul;
    for (char c : delimiters)
        if (c != '\0') withoutNul += c;
    return LastDelimiter(withoutNul, s);
}

bool WideIsPathDelimiter(std::string_view s, int64_t index) {
    return IsDelimiter("\\", s, index);
}

std::string ExtractStringArrayStr(const char* array) {
    if (!array) return {};
    const char* end = array;
    while (end[0] != '\0' || end[1] != '\0') ++end;
    // The 2 takes in both closing NULs: "a", NUL, "b", NUL, NUL stops at offset 3 and gives 5
    // bytes.
    return std::string(array, static_cast<size_t>(end - array) + 2);
}

std::string ExtractStringFromStringArray(const char*& p, char separator) {
    if (!p) return {};
    const char* start = p;
    while (*p != '\0' && *p != separator) ++p;
    std::string result(start, static_cast<size_t>(p - start));
    // At the closing NUL p stays put. An empty result also comes from two adjacent separators, so
    // a loop should end on *p, not on an empty text.
    if (*p != '\0') ++p; // past the separator
    return result;
}

bool WideIsDelimiter(std::string_view delimiters, std::string_view s, int64_t index) {
    return IsDelimiter(delimiters, s, index);
}

void WideDelete(std::string& s, int64_t index, int64_t count) {
    if (count <= 0) return;
    if (index < 1) {
        s = Copy(s, index + count);
        return;
    }
    s = Copy(s, 1, index - 1) + Copy(s, index + count);
}

void WideInsert(std::string_view source, std::string& s, int64_t index) {
    if (index < 1) index = 1;
    s = Copy(s, 1, index - 1) + std::string(source) + Copy(s, index);
}

std::string WideExtractQuotedStr(std::string_view& src, char quote) {
    if (src.empty() || src[0] != quote) return {};
    return AnsiExtractQuotedStr(src, quote);
}

} // namespace zf
