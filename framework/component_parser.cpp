#include "framework/component_parser.h"

#include <cstdio>

namespace zf {

void TComponentParser::Error(const std::string& message) const {
    int line = 1;
    int column = 1;
    for (size_t i = 0; i < FTokenStart && i < FText.size(); ++i) {
        if (FText[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    char where[80];
    std::snprintf(where, sizeof where, " (at %d,%d, stream offset %.8X)", line, column,
                  static_cast<unsigned>(FTokenStart));
    throw EParserError(message + where);
}

void TComponentParser::SkipBlanks() {
    while (!AtEnd() && static_cast<unsigned char>(Peek()) <= ' ')
        ++FOffset;
}

void TComponentParser::NextToken() {
    SkipBlanks();
    FTokenStart = FOffset;
    FTokenText.clear();
    FCodes.clear();
    if (AtEnd()) {
        FToken = toEOF;
        return;
    }
    char c = Peek();
    if (IsIdentStart(c)) {
        while (IsIdentChar(Peek()))
            FTokenText += FText[FOffset++];
        if (FTokenText.size() > 255) Error("Identifier too long"); // names are stored with a length byte
        FToken = toSymbol;
    } else if (c == '\'' || c == '#') {
        ScanString();
        FToken = toString;
    } else if (c == '$') {
        ++FOffset;
        while (IsHexDigit(Peek()))
            FTokenText += FText[FOffset++];
        if (FTokenText.empty()) Error("Invalid integer number: $");
        FTokenText = "$" + FTokenText;
        FToken = toInteger;
    } else if (IsDigit(c) || ((c == '-' || c == '+') && IsDigit(Peek(1)))) {
        ScanNumber();
    } else if ((c == '-' || c == '+') && FText.compare(FOffset + 1, 3, "Inf") == 0 && !IsIdentChar(Peek(4))) {
        FTokenText = FText.substr(FOffset, 4); // infinities as the binary-to-text conversion writes them
        FOffset += 4;
        FToken = toFloat;
    } else {
        FTokenText = std::string(1, c);
        ++FOffset;
        FToken = toChar;
    }
}

void TComponentParser::ScanNumber() {
    FToken = toInteger;
    if (Peek() == '-' || Peek() == '+') FTokenText += FText[FOffset++];
    while (IsDigit(Peek()))
        FTokenText += FText[FOffset++];
    if (Peek() == '.' && IsDigit(Peek(1))) {
        FToken = toFloat;
        FTokenText += FText[FOffset++];
        while (IsDigit(Peek()))
            FTokenText += FText[FOffset++];
    }
    if ((Peek() == 'E' || Peek() == 'e') &&
        (IsDigit(Peek(1)) || ((Peek(1) == '-' || Peek(1) == '+') && IsDigit(Peek(2))))) {
        FToken = toFloat;
        FTokenText += FText[FOffset++];
        if (Peek() == '-' || Peek() == '+') FTokenText += FText[FOffset++];
        while (IsDigit(Peek()))
            FTokenText += FText[FOffset++];
    }
}

// Quoted runs ('' is a quote) and #codes, adjacent to one another.
void TComponentParser::ScanString() {
    for (;;) {
        if (Peek() == '\'') {
            ++FOffset;
            for (;;) {
                if (AtEnd() || Peek() == '\r' || Peek() == '\n') Error("Unterminated string");
                char ch = FText[FOffset++];
                if (ch == '\'') {
                    if (Peek() != '\'') break;
                    ++FOffset;
                }
                FCodes.push_back(static_cast<unsigned char>(ch));
            }
        } else if (Peek() == '#') {
            ++FOffset;
            uint32_t code = 0;
            bool any = false;
            bool hex = Peek() == '$';
            if (hex) ++FOffset;
            while (hex ? IsHexDigit(Peek()) : IsDigit(Peek())) {
                char d = FText[FOffset++];
                uint32_t digit = IsDigit(d) ? d - '0' : (d | 0x20) - 'a' + 10;
                code = code * (hex ? 16 : 10) + digit;
                if (code > 0x10FFFF) InvalidValue();
                any = true;
            }
            if (!any) InvalidValue();
            FCodes.push_back(code);
        } else {
            return;
        }
    }
}

} // namespace zf
