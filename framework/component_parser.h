#pragma once
// The tokenizer of the component text form: identifiers, integers (decimal or "$" hexadecimal), floats,
// strings made of quoted runs ('' for a quote) and "#" character codes written without blanks between them,
// and any other character as a token of its own. Blanks and line breaks between tokens are skipped.

#include <cstdint>
#include <string>
#include <vector>

#include "framework/component_text.h"

namespace zf {

enum TParserToken { toEOF, toSymbol, toString, toInteger, toFloat, toChar };

class TComponentParser {
public:
    explicit TComponentParser(std::string text) : FText(std::move(text)) {}
    virtual ~TComponentParser() = default;

    // Moves to the next token; EParserError for a string or number it cannot read.
    void NextToken();
    TParserToken Token() const { return FToken; }
    // The text of an identifier, a number or a character token.
    const std::string& TokenText() const { return FTokenText; }
    // A string token's characters: the bytes of its quoted runs and the values of its "#" codes.
    const std::vector<uint32_t>& TokenCodes() const { return FCodes; }
    // EParserError with the message and the place of the current token.
    [[noreturn]] void Error(const std::string& message) const;

protected:
    [[noreturn]] void InvalidValue() const { Error("Invalid property value"); }
    static bool IsIdentStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
    static bool IsIdentChar(char c) { return IsIdentStart(c) || (c >= '0' && c <= '9'); }
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
    static bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }
    char Peek(size_t ahead = 0) const {
        return FOffset + ahead < FText.size() ? FText[FOffset + ahead] : '\0';
    }
    bool AtEnd() const { return FOffset >= FText.size(); }
    void SkipBlanks();

    std::string FText;
    size_t FOffset = 0;
    size_t FTokenStart = 0;
    TParserToken FToken = toEOF;
    std::string FTokenText;
    std::vector<uint32_t> FCodes;

private:
    void ScanNumber();
    void ScanString();
};

} // namespace zf
