#pragma once
// Code-point helpers for UTF-8 text held in std::string.
// Invalid input never fails: each maximal ill-formed subsequence decodes as one U+FFFD (the Unicode
// recommended practice), and lengths, positions and copies count such a subsequence as one code point.
// Copies keep the original bytes, so Utf8Copy(s, 1, Utf8Length(s)) == s even for invalid text.

#include <cstddef>
#include <string>
#include <string_view>

namespace zf {

inline constexpr char32_t ReplacementChar = 0xFFFD;

// One decoded code point and the number of bytes it took (at least 1 unless at the end).
struct TUtf8Char {
    char32_t CodePoint;
    size_t Size;
};

// Decodes the code point starting at byte offset `pos` (0-based). At or past the end: {0, 0}.
TUtf8Char Utf8Decode(std::string_view s, size_t pos);
// Appends the UTF-8 form of `c`; surrogates and values beyond U+10FFFF are written as U+FFFD.
void Utf8Append(std::string& dest, char32_t c);
std::string Utf8Encode(char32_t c);

// Iterates the code points of a text: for (char32_t c : Utf8CodePoints(s)) ...
// Offset() gives the byte offset of the current code point, for callers that need both.
class Utf8CodePoints {
public:
    class Iterator {
    public:
        using value_type = char32_t;
        using difference_type = std::ptrdiff_t;
        Iterator() = default;
        Iterator(std::string_view s, size_t pos) : FText(s), FPos(pos), FCurrent(Utf8Decode(s, pos)) {}
        char32_t operator*() const { return FCurrent.CodePoint; }
        size_t Offset() const { return FPos; }
        size_t Size() const { return FCurrent.Size; }
        Iterator& operator++() {
            FPos += FCurrent.Size;
            FCurrent = Utf8Decode(FText, FPos);
            return *this;
        }
        Iterator operator++(int) {
            Iterator old = *this;
            ++*this;
            return old;
        }
        bool operator==(const Iterator& o) const { return FPos == o.FPos; }

    private:
        std::string_view FText;
        size_t FPos = 0;
        TUtf8Char FCurrent{0, 0};
    };

    explicit Utf8CodePoints(std::string_view s) : FText(s) {}
    Iterator begin() const { return Iterator(FText, 0); }
    Iterator end() const { return Iterator(FText, FText.size()); }

private:
    std::string_view FText;
};

// Number of code points.
size_t Utf8Length(std::string_view s);
// Byte offset of the code point with the 0-based index `cp`; s.size() when the text is shorter.
size_t Utf8ByteOffset(std::string_view s, size_t cp);
// Pascal Copy in code points: 1-based `index` (0 is taken as 1), `count` code points; "" past the end.
std::string Utf8Copy(std::string_view s, size_t index, size_t count);
// 1-based code-point position of `sub` in `s`, searching from code point `offset`; 0 when absent,
// when `sub` is empty or when `offset` is 0 or beyond the end (as the runtime's Pos).
size_t Utf8Pos(std::string_view sub, std::string_view s, size_t offset = 1);

bool IsValidUtf8(std::string_view s);

// Conversions. Invalid UTF-8 and unpaired surrogates become U+FFFD.
std::u16string Utf8ToUtf16(std::string_view s);
std::string Utf16ToUtf8(std::u16string_view s);
std::u32string Utf8ToUtf32(std::string_view s);
std::string Utf32ToUtf8(std::u32string_view s);
// Each byte as the character of that code (ISO 8859-1).
std::string Latin1ToUtf8(std::string_view bytes);

} // namespace zf
