#pragma once
// Splits script text into tokens. Keywords and identifiers ignore ASCII letter case; texts are UTF-8.
// Comments { }, (* *) and // and compiler directives {$...} are skipped.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zf::script {

struct TSourcePos {
    int Line = 0; // 1-based
    int Col = 0;  // 1-based, in code points
};

enum class TTok : uint8_t {
    Eof,
    Ident,
    IntLit,
    FloatLit,
    StrLit,
    // symbols
    Plus, Minus, Star, Slash, Eq, NotEq, Less, LessEq, Greater, GreaterEq, LParen, RParen, LBracket, RBracket,
    Comma, Semicolon, Colon, Assign, Dot, DotDot, Caret, At,
    // keywords
    kwAnd, kwArray, kwAs, kwBegin, kwCase, kwConst, kwDiv, kwDo, kwDownto, kwElse, kwEnd, kwExcept, kwFinally, kwFor,
    kwFunction, kwIf, kwImports, kwIn, kwIs, kwMod, kwNil, kwNot, kwOf, kwOr, kwProcedure, kwProgram, kwRaise, kwRepeat,
    kwShl, kwShr, kwThen, kwTo, kwTry, kwType, kwUntil, kwUses, kwVar, kwWhile, kwWith, kwXor,
};

struct TToken {
    TTok Kind = TTok::Eof;
    TSourcePos Pos;
    std::string Text;  // identifier as written, or the decoded text of a text literal
    int64_t Int = 0;   // IntLit
    double Float = 0;  // FloatLit
};

// The whole text as tokens, ending with one Eof. Raises EScriptCompileError for a character or literal
// that is not part of the language.
std::vector<TToken> Tokenize(std::string_view source);

// ASCII lower case, for names.
std::string LowerName(std::string_view name);

// How a token is shown in messages: the identifier, or the symbol or keyword.
std::string TokenText(const TToken& t);
std::string TokenKindText(TTok kind);

} // namespace zf::script
