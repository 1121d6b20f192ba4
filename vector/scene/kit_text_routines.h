#pragma once
// Small text routines of the kit: pointer keys, a wide-string replacement, and integer and number tests.

#include <cstdint>
#include <string>

namespace zf {

// "$" and the upper-case hexadecimal digits of the value, as few as needed ("$1A2B", "$0").
std::string vxPointerToHex(uint64_t Value);
std::string vxPointerToHexW(uint64_t Value);

// WideStringReplace flags.
inline constexpr int vxReplaceAll = 1;
inline constexpr int vxIgnoreCase = 2;
// Replaces the first occurrence of Pattern (every one with vxReplaceAll). With vxIgnoreCase the search
// compares upper-cased code points while the copied pieces keep their case. Replacements are never searched
// again.
std::string WideStringReplace(const std::string& Text, const std::string& Pattern, const std::string& Replacement,
                              int Flags);

// Decimal, or hexadecimal after "$"; EConvertError for other text.
int32_t vxStrToInt(const std::string& Text);

// Digits, "-", "." and the decimal separator only, not starting or ending with a separator; blanks around
// the text count against it ("12.5", "-3", "1-2" and "1.2.3" are numeric; " 12", "1e5", ".5" are not).
bool vxIsNumeric(const std::string& Text);

} // namespace zf
