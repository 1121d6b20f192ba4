// Text form to binary form: a small tokenizer and a recursive reader of objects, properties and values.
#include <charconv>
#include <cstdio>
#include <limits>

#include "framework/component_parser.h"
#include "framework/component_text.h"
#include "framework/filer.h"
#include "rtl/string_utils.h"
#include "rtl/utf8.h"

namespace zf {

namespace {

// Pulls tokens from the base class and writes the binary form as it goes, with no tree in between.
// Each Convert method starts with the current token on the first token of its construct and leaves
// it just behind the last; a new one has to keep that contract, since its caller looks at the
// current token next.
class TTextToBinary : public TComponentParser {
public:
    TTextToBinary(TStream* input, TStream* output) : TComponentParser(""), FWriter(output) {
        // Read what is there, in chunks, whatever the stream claims its size to be.
        char buffer[65536];
        for (;;) {
            int64_t n = input->Read(buffer, sizeof buffer);
            if (n <= 0) break;
            FText.append(buffer, static_cast<size_t>(n));
        }
    }

    void Run() {
        NextToken();
        FWriter.WriteSignature();
        ConvertObject();
    }

private:
    bool IsChar(char c) const { return FToken == toChar && FTokenText[0] == c; }
    bool IsSymbol(const char* name) const { return FToken == toSymbol && SameText(FTokenText, name); }
    void CheckChar(char c) {
        if (!IsChar(c)) Error(std::string("\"") + c + "\" expected");
    }
    // The text is copied before NextToken, which replaces FTokenText.
    std::string CheckSymbol() {
        if (FToken != toSymbol) Error("Identifier expected");
        std::string s = FTokenText;
        NextToken();
        return s;
    }
    bool IsObjectStart() const { return IsSymbol("object") || IsSymbol("inherited") || IsSymbol("inline"); }

    // --- structure ---

    void ConvertObject() {
        TDepth depth(*this);
        if (!IsObjectStart()) Error("\"object\" expected");
        // The ff constants are bit numbers; the prefix byte built below carries them under a high
        // half of F. A plain "object" without a position sets no bit and gets no prefix byte.
        int flags = IsSymbol("inherited") ? 1 << ffInherited : IsSymbol("inline") ? 1 << ffInline : 0;
        NextToken();
        std::string objectName;
        // The first name is only known to be the object's name once a colon follows. "object
        // Button1: TButton" moves Button1 to objectName and reads TButton as the class, while
        // "object TButton" leaves the name empty.
        std::string className = CheckSymbol();
        if (IsChar(':')) {
            NextToken();
            objectName = className;
            className = CheckSymbol();
        }
        bool hasChildPos = false;
        int64_t childPos = 0;
        if (IsChar('[')) {
            NextToken();
            if (FToken != toInteger) Error("Number expected");
            childPos = IntegerValue();
            NextToken();
            CheckChar(']');
            NextToken();
            hasChildPos = true;
            flags |= 1 << ffChildPos;
        }
        if (flags) {
            uint8_t prefix = static_cast<uint8_t>(0xF0 | flags);
            FWriter.Write(&prefix, 1);
            if (hasChildPos) FWriter.WriteInteger(childPos);
        }
        FWriter.WriteStr(className);
        FWriter.WriteStr(objectName);
        // Properties come before child objects: a property that follows a child ends up at the
        // "end" check below as an error. Both lists are closed by their own end marker, even when
        // empty.
        while (FToken == toSymbol && !IsSymbol("end") && !IsObjectStart())
            ConvertProperty();
        FWriter.WriteListEnd();
        while (IsObjectStart())
            ConvertObject();
        FWriter.WriteListEnd();
        if (!IsSymbol("end")) Error("\"end\" expected");
        NextToken();
    }

    void ConvertProperty() {
        std::string path = CheckSymbol();
        while (IsChar('.')) {
            NextToken();
            path += '.';
            path += CheckSymbol();
        }
        FWriter.WriteStr(path);
        CheckChar('=');
        NextToken();
        ConvertValue();
    }

    // Reads the whole token or fails. A "$" number is parsed unsigned and its bits are taken as
    // signed, so $FFFFFFFFFFFFFFFF gives -1. from_chars accepts a minus but no plus, hence the
    // skipped "+".
    int64_t IntegerValue() const {
        const char* begin = FTokenText.data();
        const char* end = begin + FTokenText.size();
        int64_t value = 0;
        std::from_chars_result r;
        if (*begin == '$') {
            uint64_t u = 0;
            r = std::from_chars(begin + 1, end, u, 16);
            value = static_cast<int64_t>(u);
        } else {
            if (*begin == '+') ++begin;
            r = std::from_chars(begin, end, value);
        }
        if (r.ec != std::errc() || r.ptr != end) Error("Invalid integer number: " + FTokenText);
        return value;
    }

    // 17 digits do not pin down an extended, but they do a double: when a double prints as this text, the
    // value came from a double (or a single) and is taken back exactly.
    long double FloatValue() const {
        if (FTokenText == "+Inf" || FTokenText == "-Inf")
            return FTokenText[0] == '-' ? -std::numeric_limits<long double>::infinity()
                                        : std::numeric_limits<long double>::infinity();
        const char* begin = FTokenText.data();
        const char* end = begin + FTokenText.size();
        if (*begin == '+') ++begin;
        long double extended = 0;
        double d = 0;
        auto r = std::from_chars(begin, end, extended);
        if (r.ec != std::errc() || r.ptr != end) Error("Invalid floating point number: " + FTokenText);
        auto rd = std::from_chars(begin, end, d);
        // 1.0000000000000001E-0001 is what the double 0.1 prints as, so the double is returned.
        // For 1.0000000000000000E-0001 the nearest double prints with a final 1, the texts differ,
        // and the extended is kept. A number beyond the range of double leaves rd.ec set and stays
        // extended too.
        if (rd.ec == std::errc() && ComponentFloatText(d) == ComponentFloatText(extended)) return d;
        return extended;
    }

    void ConvertValue() {
        TDepth depth(*this);
        switch (FToken) {
        case toInteger:
            FWriter.WriteInteger(IntegerValue());
            NextToken();
            return;
        case toFloat:
            FWriter.WriteFloat(FloatValue());
            NextToken();
            return;
        case toString:
            ConvertString();
            return;
        case toSymbol:
            if (FTokenText == "Nan")
                FWriter.WriteFloat(std::numeric_limits<long double>::quiet_NaN());
            else
                FWriter.WriteIdent(FTokenText);
            NextToken();
            return;
        case toChar:
            break;
        case toEOF:
            InvalidValue();
        }
        switch (FTokenText[0]) {
        case '[': {
            NextToken();
            FWriter.WriteValue(vaSet);
            // An empty string ends the member list, so "[]" writes the set marker and that string
            // alone. After a comma CheckSymbol insists on another member, which refuses "[a,]".
            if (!IsChar(']')) {
                for (;;) {
                    FWriter.WriteStr(CheckSymbol());
                    if (IsChar(']')) break;
                    CheckChar(',');
                    NextToken();
                }
            }
            FWriter.WriteStr("");
            NextToken();
            return;
        }
        case '(':
            NextToken();
            FWriter.WriteListBegin();
            while (!IsChar(')')) {
                if (FToken == toEOF) Error("\")\" expected");
                ConvertValue();
            }
            FWriter.WriteListEnd();
            NextToken();
            return;
        case '{':
            ConvertBinary();
            return;
        case '<':
            NextToken();
            FWriter.WriteValue(vaCollection);
            // The optional "[n]" of an item goes out before the list marker, so a reader can tell
            // by the next value's kind whether a number is there. At the end of the text the
            // "item" check fails, which ends the loop.
            while (!IsChar('>')) {
                if (!IsSymbol("item")) Error("\"item\" expected");
                NextToken();
                if (IsChar('[')) {
                    NextToken();
                    if (FToken != toInteger) Error("Number expected");
                    FWriter.WriteInteger(IntegerValue());
                    NextToken();
                    CheckChar(']');
                    NextToken();
                }
                FWriter.WriteListBegin();
                while (FToken == toSymbol && !IsSymbol("end"))
                    ConvertProperty();
                if (!IsSymbol("end")) Error("\"end\" expected");
                NextToken();
                FWriter.WriteListEnd();
            }
            FWriter.WriteListEnd();
            NextToken();
            return;
        default:
            break;
        }
        InvalidValue();
    }

    // Strings joined with "+". Codes above 255 make a wide text. Codes of one byte are the text's bytes
    // (our ansi texts hold UTF-8), unless they do not form UTF-8: then they are Latin-1 characters of a
    // wide text whose code units all fit a byte.
    void ConvertString() {
        std::u32string codes(FCodes.begin(), FCodes.end());
        NextToken();
        while (IsChar('+')) {
            NextToken();
            if (FToken != toString) Error("String expected");
            codes.append(FCodes.begin(), FCodes.end());
            NextToken();
        }
        bool wide = false;
        for (char32_t c : codes)
            wide = wide || c > 255;
        std::string bytes;
        if (!wide) {
            for (char32_t c : codes)
                bytes += static_cast<char>(c);
            // Codes 195 and 169 together are valid UTF-8 and are written as a string of those two
            // bytes; 233 alone is not, so it becomes a wide text with the single unit 00E9.
            wide = !IsValidUtf8(bytes);
        }
        if (!wide) {
            FWriter.WriteString(bytes);
            return;
        }
        std::u16string units;
        for (char32_t c : codes) {
            // A code beyond 16 bits becomes a surrogate pair. In hexadecimal, 1F600 less 10000 is
            // F600, whose upper ten bits 3D give D83D and whose lower ten bits 200 give DE00.
            if (c > 0xFFFF) {
                c -= 0x10000;
                units += static_cast<char16_t>(0xD800 + (c >> 10));
                units += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
            } else {
                units += static_cast<char16_t>(c);
            }
        }
        FWriter.WriteWideString(Utf16ToUtf8(units));
    }

    void ConvertBinary() {
        // Hexadecimal pairs up to "}", blanks and line breaks ignored.
        std::string bytes;
        // Reads characters straight from FOffset, behind the "{" token; tokens resume only after
        // the closing brace. A blank may stand between pairs but not inside one, as both digits
        // are peeked together.
        for (;;) {
            SkipBlanks();
            if (AtEnd()) Error("Unterminated byte value");
            if (Peek() == '}') {
                ++FOffset;
                break;
            }
            char hi = Peek();
            char lo = Peek(1);
            if (!IsHexDigit(hi) || !IsHexDigit(lo)) {
                FTokenStart = FOffset;
                Error("Invalid binary value");
            }
            auto nibble = [](char d) { return IsDigit(d) ? d - '0' : (d | 0x20) - 'a' + 10; };
            bytes += static_cast<char>(nibble(hi) << 4 | nibble(lo));
            FOffset += 2;
        }
        FWriter.WriteBinary(bytes.data(), static_cast<int64_t>(bytes.size()));
        NextToken();
    }

    struct TDepth {
        // Counts the levels of ConvertObject and ConvertValue together, so an object with a list
        // value is two levels deep. The limit turns text nested too deeply into an error before
        // the recursion can use up the stack.
        explicit TDepth(TTextToBinary& owner) : FOwner(owner) {
            if (++FOwner.FNesting > MaxValueNesting) FOwner.Error("Nesting too deep");
        }
        ~TDepth() { --FOwner.FNesting; }
        TTextToBinary& FOwner;
    };

    TWriter FWriter;
    int FNesting = 0;
};

} // namespace

// The constructor takes in the text from input's position to its end before the signature goes
// out. One object is converted; what follows its "end" is not.
void ComponentTextToBinary(TStream* input, TStream* output) {
    TTextToBinary(input, output).Run();
}

} // namespace zf
