#pragma once
// The runtime's string routines on UTF-8 std::string.
// Positions and counts are 1-based code points, as Pascal code expects (Pos, Copy, LastDelimiter, ...);
// counts are signed so that Pascal arithmetic such as Copy(s, i, j - i) with j < i gives "" as it does there.
// Plain routines (UpperCase, CompareText, SameText) touch ASCII letters only, like the runtime; the Ansi ones
// use Unicode simple case mapping (one code point to one code point: "ß" stays "ß", "ς" uppercases to "Σ"),
// taken from the C library's C.UTF-8 tables through a private locale object, so no global locale is used.

#include <cstdint>
#include <string>
#include <string_view>

#include "rtl/set.h"

namespace zf {

enum TReplaceFlag { rfReplaceAll, rfIgnoreCase };
using TReplaceFlags = Set<TReplaceFlag>;

enum TTextLineBreakStyle { tlbsLF, tlbsCRLF, tlbsCR };
// This platform's line break style.
inline constexpr TTextLineBreakStyle DefaultTextLineBreakStyle = tlbsLF;
inline constexpr const char* LineEnding = "\n";

// Case
std::string UpperCase(std::string_view s); // a..z only
std::string LowerCase(std::string_view s); // A..Z only
std::string AnsiUpperCase(std::string_view s);
std::string AnsiLowerCase(std::string_view s);
char32_t UnicodeUpper(char32_t c); // simple case mapping of one code point
char32_t UnicodeLower(char32_t c);

// Comparison: <0, 0, >0.
int CompareStr(std::string_view s1, std::string_view s2);  // bytes (= code-point order for valid UTF-8)
int CompareText(std::string_view s1, std::string_view s2); // ASCII case-insensitive, the runtime's values
bool SameStr(std::string_view s1, std::string_view s2);
bool SameText(std::string_view s1, std::string_view s2);
int AnsiCompareStr(std::string_view s1, std::string_view s2);  // code-point order, no locale collation
int AnsiCompareText(std::string_view s1, std::string_view s2); // code-point order after case folding
bool AnsiSameStr(std::string_view s1, std::string_view s2);
bool AnsiSameText(std::string_view s1, std::string_view s2);

// Trimming: characters <= ' ' (control characters and space), as the runtime.
std::string Trim(std::string_view s);
std::string TrimLeft(std::string_view s);
std::string TrimRight(std::string_view s);

// Quoting
std::string QuotedStr(std::string_view s); // 'it''s'
std::string AnsiQuotedStr(std::string_view s, char quote);
// If src starts with `quote`, returns the quoted text with doubled quotes made single and advances src past
// the closing quote (to the end when there is none). Otherwise returns src whole and leaves it unchanged.
// Like the runtime's PChar version, the text ends at the first NUL character.
std::string AnsiExtractQuotedStr(std::string_view& src, char quote);
// The dequoted text when s is quoted, else s unchanged.
std::string AnsiDequotedStr(std::string_view s, char quote);

std::string StringReplace(std::string_view s, std::string_view oldPattern, std::string_view newPattern,
                          TReplaceFlags flags);
std::string StringReplace(std::string_view s, std::string_view oldPattern, std::string_view newPattern,
                          TReplaceFlags flags, int& count);

// Positions (1-based code points; 0 when absent, for an empty sub, or an offset outside 1..Length(s))
size_t Pos(std::string_view sub, std::string_view s, size_t offset = 1);
size_t PosEx(std::string_view sub, std::string_view s, size_t offset = 1);
inline size_t Pos(char c, std::string_view s, size_t offset = 1) { return Pos(std::string_view(&c, 1), s, offset); }
// Copy in code points: index < 1 counts as 1; count < 0 or an index past the end gives "".
std::string Copy(std::string_view s, int64_t index, int64_t count = INT64_MAX);
std::string LeftStr(std::string_view s, int64_t count);
std::string RightStr(std::string_view s, int64_t count);
std::string MidStr(std::string_view s, int64_t start, int64_t count);

std::string StringOfChar(char c, int64_t count);
std::string StringOfChar(char32_t c, int64_t count);
std::string DupeString(std::string_view s, int64_t count);

bool StartsStr(std::string_view subText, std::string_view text);
bool EndsStr(std::string_view subText, std::string_view text);
bool ContainsStr(std::string_view text, std::string_view subText);
// The Text forms ignore case as AnsiSameText does.
bool StartsText(std::string_view subText, std::string_view text);
bool EndsText(std::string_view subText, std::string_view text);
bool ContainsText(std::string_view text, std::string_view subText);

// Code-point position of the last character of s that is one of `delimiters`; 0 when none.
size_t LastDelimiter(std::string_view delimiters, std::string_view s);
// Whether the code point at 1-based `index` is one of `delimiters`; false outside the text.
bool IsDelimiter(std::string_view delimiters, std::string_view s, int64_t index);

// Every CR LF, lone CR and lone LF becomes the style's line break.
// tlbsCR writes CR (the runtime writes LF for it, which no caller wants).
std::string AdjustLineBreaks(std::string_view s, TTextLineBreakStyle style = DefaultTextLineBreakStyle);

} // namespace zf
