// The kit's small text routines.
#include "vector/scene/kit_text_routines.h"

#include "rtl/format_settings.h"
#include "rtl/int_text.h"
#include "rtl/string_utils.h"
#include "rtl/utf8.h"

namespace zf {

// Digits come off the low end and go in front, so 0x1A2B builds "B", "2B", "A2B", "1A2B". The test
// after the first digit is what makes zero give "$0".
std::string vxPointerToHex(uint64_t Value) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string hex;
    do {
        hex.insert(hex.begin(), digits[Value & 15]);
        Value >>= 4;
    } while (Value != 0);
    return "$" + hex;
}

std::string vxPointerToHexW(uint64_t Value) { return vxPointerToHex(Value); }

std::string WideStringReplace(const std::string& Text, const std::string& Pattern, const std::string& Replacement,
                              int Flags) {
    std::u32string text = Utf8ToUtf32(Text);
    std::u32string pattern = Utf8ToUtf32(Pattern);
    // An empty pattern would be found again and again without the search moving on, so the text
    // goes back unchanged.
    if (pattern.empty()) return Text;
    // The search runs on this copy while the kept pieces are cut from text at the same offsets, so
    // upper-casing must replace one code point by exactly one. With both flags, "abcB" with "b"
    // replaced by "x" gives "axcx".
    std::u32string searched = text;
    if (Flags & vxIgnoreCase) {
        for (char32_t& c : searched) c = UnicodeUpper(c);
        for (char32_t& c : pattern) c = UnicodeUpper(c);
    }
    std::u32string replacement = Utf8ToUtf32(Replacement);
    std::u32string result;
    size_t from = 0;
    while (from <= searched.size()) {
        size_t at = searched.find(pattern, from);
        if (at == std::u32string::npos) break;
        result.append(text, from, at - from);
        result += replacement;
        from = at + pattern.size();
        if (!(Flags & vxReplaceAll)) break;
    }
    result.append(text, std::min(from, text.size()));
    return Utf32ToUtf8(result);
}

int32_t vxStrToInt(const std::string& Text) { return StrToInt(Text); }

bool vxIsNumeric(const std::string& Text) {
    std::string t = Trim(Text);
    if (t.empty() || t == "-") return false;
    char separator = DefaultFormatSettings().DecimalSeparator;
    auto isSeparator = [separator](char c) { return c == '.' || c == separator; };
    if (isSeparator(t.front()) || isSeparator(t.back())) return false;
    // Walks the untrimmed text, so a blank at either end fails here although the tests above used
    // the trimmed copy.
    for (char c : Text)
        if (!((c >= '0' && c <= '9') || c == '-' || isSeparator(c))) return false;
    return true;
}

} // namespace zf
