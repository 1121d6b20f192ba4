#include "helpers/files/token_strings.h"

#include "framework/component_parser.h"
#include "rtl/string_utils.h"
#include "rtl/utf8.h"

namespace zf {

namespace {

constexpr char CRLF[] = "\r\n";

// A string token's text: its bytes when they are UTF-8, else its codes as characters.
std::string StringValue(const TComponentParser& parser) {
    const std::vector<uint32_t>& codes = parser.TokenCodes();
    std::string bytes;
    bool narrow = true;
    for (uint32_t c : codes) {
        narrow = narrow && c <= 255;
        bytes += static_cast<char>(c);
    }
    if (narrow && IsValidUtf8(bytes)) return bytes;
    return Utf32ToUtf8(std::u32string(codes.begin(), codes.end()));
}

// Line breaks between quotes as codes, so that the tokenizer reads the string on.
std::string CodeQuotedLineBreaks(std::string_view text) {
    std::string out;
    bool quoted = false;
    for (char c : text) {
        if (c == '\'') quoted = !quoted;
        if (quoted && c == '\n')
            out += "'#10'";
        else if (quoted && c == '\r')
            out += "'#13'";
        else
            out += c;
    }
    return out;
}

std::string DoubledQuotes(std::string_view text) {
    return StringReplace(text, "'", "''", {rfReplaceAll});
}

// Quotes doubled outside the "%code" ... "%/code" sections; opening tags written in lower case.
std::string QuotedOutsideCode(const std::string& text) {
    const std::string lower = LowerCase(text);
    if (lower.find("%code") != std::string::npos && lower.find("%/code") == std::string::npos)
        return StringReplace(text, "%code", "%code", {rfReplaceAll, rfIgnoreCase});
    std::string out;
    size_t pos = 0;
    for (;;) {
        const size_t open = lower.find("%code", pos);
        if (open == std::string::npos) {
            out += DoubledQuotes(std::string_view(text).substr(pos));
            return out;
        }
        out += DoubledQuotes(std::string_view(text).substr(pos, open - pos));
        out += "%code";
        const size_t close = lower.find("%/code", open + 5);
        if (close == std::string::npos) {
            // an open section after closed ones runs to the end
            out += text.substr(open + 5);
            return out;
        }
        out += text.substr(open + 5, close + 6 - (open + 5));
        pos = close + 6;
    }
}

} // namespace

std::string TokenStringEncode(std::string_view text) {
    const std::string source = CodeQuotedLineBreaks(text);
    try {
        TComponentParser parser(source);
        parser.NextToken();
        std::string out = parser.Token() == toString ? StringValue(parser) : parser.TokenText();
        if (parser.Token() != toEOF) parser.NextToken();
        for (; parser.Token() != toEOF; parser.NextToken()) {
            switch (parser.Token()) {
            case toSymbol:
                out += " " + parser.TokenText();
                break;
            case toString: {
                const std::u16string units = Utf8ToUtf16(StringValue(parser));
                if (units.empty()) out += "''";
                for (char16_t unit : units) {
                    out += '#';
                    out += std::to_string(static_cast<unsigned>(unit));
                }
                out += CRLF;
                break;
            }
            case toInteger:
            case toFloat:
                out += parser.TokenText() + CRLF;
                break;
            default:
                out += parser.TokenText();
            }
        }
        return out;
    } catch (const EParserError&) {
        return std::string(text);
    }
}

std::string TokenStringDecode(std::string_view text) {
    TComponentParser parser{std::string(text)};
    std::string out;
    parser.NextToken();
    while (parser.Token() != toEOF) {
        switch (parser.Token()) {
        case toString: {
            std::string joined = StringValue(parser);
            parser.NextToken();
            while (parser.Token() == toChar && parser.TokenText() == "+") {
                parser.NextToken();
                if (parser.Token() != toString) parser.Error("String expected");
                joined += StringValue(parser);
                parser.NextToken();
            }
            out += '\'';
            out += QuotedOutsideCode(joined);
            out += '\'';
            out += CRLF;
            continue;
        }
        case toInteger:
        case toFloat:
            out += parser.TokenText() + CRLF;
            break;
        case toSymbol: {
            std::string name = parser.TokenText();
            parser.NextToken();
            while (parser.Token() == toChar && parser.TokenText() == ".") {
                parser.NextToken();
                if (parser.Token() != toSymbol) parser.Error("Identifier expected");
                name += "." + parser.TokenText();
                parser.NextToken();
            }
            if (!out.empty()) out += " ";
            out += name;
            if (!out.empty() && out.back() == '\0') out.pop_back();
            continue;
        }
        default:
            out += parser.TokenText();
        }
        parser.NextToken();
    }
    return out;
}

} // namespace zf
