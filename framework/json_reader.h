#pragma once
// A strict JSON reader (RFC 8259) over text held in memory: it walks the text in place and reports what it
// finds to a handler, the way a SAX parser does. Strings without escapes reach the handler as views of the
// text itself; only escaped ones are decoded, into a buffer of the reader's.
//
// Handler members, each returning false to stop the reading:
//   Null(), Boolean(bool), Number(double), String(std::string_view text, bool ascii),
//   Key(std::string_view name, bool ascii), StartObject(), EndObject(), StartArray(), EndArray().
// `ascii` tells that the text has no byte beyond 0x7F. Whole numbers that fit 64 bits are converted from
// their integer value (so "-0" is 0), others as the nearest double; a number beyond the doubles' range is
// an error.
//
// A UTF-8 byte order mark at the start is skipped; a NUL byte outside a string ends the text, as the end of
// a C string would.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace zf {

namespace jsonreader {

// Appends the string that starts after an opening quote at text[pos] to out, decoding escapes; pos is left
// after the closing quote. False with a message on malformed text.
bool DecodeString(std::string_view text, size_t& pos, std::string& out, bool& ascii, std::string& error);
// Checks the UTF-8 sequence at text[pos] (a lead byte beyond 0x7F); its length, 0 when malformed.
size_t Utf8SequenceLength(std::string_view text, size_t pos);
// Reads the number at text[pos]; pos is left after it. False with a message on malformed text or overflow.
bool ReadNumber(std::string_view text, size_t& pos, double& value, std::string& error);
// "<what> at byte <pos>".
std::string At(const char* what, size_t pos);

// The length of the run of plain characters at text[pos]: none a quote, a backslash, a control character
// or a byte beyond 0x7F. Eight bytes are looked at together.
inline size_t PlainRun(std::string_view text, size_t pos) {
    const char* p = text.data() + pos;
    const char* end = text.data() + text.size();
    constexpr uint64_t kOnes = 0x0101010101010101ull;
    while (end - p >= 8) {
        uint64_t word;
        std::memcpy(&word, p, 8);
        const uint64_t quote = word ^ (kOnes * '"');
        const uint64_t backslash = word ^ (kOnes * '\\');
        // A borrow only starts at a byte that matches, so the lowest flagged byte is the first that does.
        const uint64_t flags = ((quote - kOnes) & ~quote) | ((backslash - kOnes) & ~backslash) |
                               (word - kOnes * 0x20) | word;
        const uint64_t stops = flags & (kOnes * 0x80);
        if (stops) {
            if constexpr (std::endian::native == std::endian::little)
                return static_cast<size_t>(p - text.data()) - pos + (std::countr_zero(stops) >> 3);
            else
                break;
        }
        p += 8;
    }
    for (; p < end; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (c < 0x20 || c == '"' || c == '\\' || c >= 0x80) break;
    }
    return static_cast<size_t>(p - text.data()) - pos;
}

} // namespace jsonreader

template <class Handler>
class TJsonReader {
public:
    // Nesting deeper than maxDepth is refused.
    TJsonReader(std::string_view text, Handler& handler, int maxDepth)
        : FText(text), FHandler(handler), FMaxDepth(maxDepth) {}

    // True when the whole text was one value and the handler took all of it. On false, Error() tells what
    // was wrong with the text; it is empty when the handler stopped.
    bool Read() {
        if (FText.substr(0, 3) == "\xEF\xBB\xBF") FPos = 3;
        SkipBlanks();
        if (!Value(0)) return false;
        SkipBlanks();
        if (!AtEnd()) return Fail("text after the value");
        return true;
    }

    const std::string& Error() const { return FError; }

private:
    bool AtEnd() const { return FPos >= FText.size() || FText[FPos] == '\0'; }
    char Peek() const { return FPos < FText.size() ? FText[FPos] : '\0'; }

    void SkipBlanks() {
        while (FPos < FText.size()) {
            char c = FText[FPos];
            if (c != ' ' && c != '\n' && c != '\r' && c != '\t') return;
            ++FPos;
        }
    }

    bool Fail(const char* what) {
        FError = jsonreader::At(AtEnd() ? "unexpected end of text" : what, FPos);
        return false;
    }

    bool Value(int depth) {
        switch (Peek()) {
        case '{': return Object(depth + 1);
        case '[': return Array(depth + 1);
        case '"': {
            std::string_view text;
            bool ascii;
            if (!String(text, ascii)) return false;
            return FHandler.String(text, ascii);
        }
        case 't': return Literal("true") && FHandler.Boolean(true);
        case 'f': return Literal("false") && FHandler.Boolean(false);
        case 'n': return Literal("null") && FHandler.Null();
        default: {
            double value;
            if (!jsonreader::ReadNumber(FText, FPos, value, FError)) return false;
            return FHandler.Number(value);
        }
        }
    }

    bool Literal(std::string_view word) {
        if (FText.substr(FPos, word.size()) != word) return Fail("invalid literal");
        FPos += word.size();
        return true;
    }

    // The string at the opening quote: a view of the text when it has no escape, else of the decoded copy
    // (valid until the next string).
    bool String(std::string_view& text, bool& ascii) {
        const size_t start = ++FPos;
        ascii = true;
        const size_t size = FText.size();
        const char* data = FText.data();
        while (FPos < size) {
            FPos += jsonreader::PlainRun(FText, FPos);
            if (FPos >= size) break;
            const auto c = static_cast<unsigned char>(data[FPos]);
            if (c == '"') {
                text = FText.substr(start, FPos - start);
                ++FPos;
                return true;
            }
            if (c >= 0x80) {
                size_t length = jsonreader::Utf8SequenceLength(FText, FPos);
                if (length == 0) return Fail("invalid UTF-8 in a string");
                ascii = false;
                FPos += length;
                continue;
            }
            if (c != '\\') return Fail("control character in a string");
            FBuffer.assign(data + start, FPos - start);
            if (!jsonreader::DecodeString(FText, FPos, FBuffer, ascii, FError)) return false;
            text = FBuffer;
            return true;
        }
        return Fail("unterminated string");
    }

    bool Object(int depth) {
        if (depth > FMaxDepth) return Fail("nesting too deep");
        if (!FHandler.StartObject()) return false;
        ++FPos;
        SkipBlanks();
        if (Peek() == '}') {
            ++FPos;
            return FHandler.EndObject();
        }
        for (;;) {
            if (Peek() != '"') return Fail("a key expected");
            std::string_view name;
            bool ascii;
            if (!String(name, ascii) || !FHandler.Key(name, ascii)) return false;
            SkipBlanks();
            if (Peek() != ':') return Fail("':' expected");
            ++FPos;
            SkipBlanks();
            if (!Value(depth)) return false;
            SkipBlanks();
            const char c = Peek();
            ++FPos;
            if (c == '}') return FHandler.EndObject();
            if (c != ',') {
                --FPos;
                return Fail("',' or '}' expected");
            }
            SkipBlanks();
        }
    }

    bool Array(int depth) {
        if (depth > FMaxDepth) return Fail("nesting too deep");
        if (!FHandler.StartArray()) return false;
        ++FPos;
        SkipBlanks();
        if (Peek() == ']') {
            ++FPos;
            return FHandler.EndArray();
        }
        for (;;) {
            if (!Value(depth)) return false;
            SkipBlanks();
            const char c = Peek();
            ++FPos;
            if (c == ']') return FHandler.EndArray();
            if (c != ',') {
                --FPos;
                return Fail("',' or ']' expected");
            }
            SkipBlanks();
        }
    }

    std::string_view FText;
    Handler& FHandler;
    int FMaxDepth;
    size_t FPos = 0;
    std::string FBuffer;
    std::string FError;
};

} // namespace zf
