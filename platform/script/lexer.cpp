/*
 * Turns the text of a script into a flat list of tokens, each with the line and column it starts
 * at. Tokenize runs a TLexer once over the source: it skips blanks and comments, scans one token
 * by its first byte, and repeats until the text ends. The scanners share one read position with
 * its line and column and move it through Advance, so the positions given in errors stay right.
 * The first error throws EScriptCompileError and no tokens are returned. The remaining functions
 * fold names to lower case and word tokens for messages.
 */
#include "platform/script/lexer.h"

#include <cmath>
#include <cstdlib>
#include <unordered_map>

#include "platform/script/script_errors.h"
#include "rtl/utf8.h"

namespace zf::script {

namespace {

struct TKeyword {
    const char* Name;
    TTok Kind;
};

// Names must be in lower case, since ScanIdent looks words up after LowerName. TokenKindText reads
// the same table, so a new keyword is added only here and to TTok.
constexpr TKeyword kKeywords[] = {
    {"and", TTok::kwAnd},         {"array", TTok::kwArray},     {"as", TTok::kwAs},
    {"begin", TTok::kwBegin},
    {"case", TTok::kwCase},       {"const", TTok::kwConst},     {"div", TTok::kwDiv},
    {"do", TTok::kwDo},           {"downto", TTok::kwDownto},   {"else", TTok::kwElse},
    {"end", TTok::kwEnd},         {"except", TTok::kwExcept},   {"finally", TTok::kwFinally},
    {"for", TTok::kwFor},         {"function", TTok::kwFunction}, {"if", TTok::kwIf},
    {"imports", TTok::kwImports}, {"in", TTok::kwIn},           {"is", TTok::kwIs},           {"mod", TTok::kwMod},         {"nil", TTok::kwNil},
    {"not", TTok::kwNot},         {"of", TTok::kwOf},           {"or", TTok::kwOr},
    {"procedure", TTok::kwProcedure}, {"program", TTok::kwProgram}, {"raise", TTok::kwRaise},
    {"repeat", TTok::kwRepeat},   {"shl", TTok::kwShl},         {"shr", TTok::kwShr},
    {"then", TTok::kwThen},       {"to", TTok::kwTo},           {"try", TTok::kwTry},
    {"type", TTok::kwType},       {"until", TTok::kwUntil},     {"uses", TTok::kwUses},
    {"var", TTok::kwVar},         {"while", TTok::kwWhile},     {"with", TTok::kwWith},
    {"xor", TTok::kwXor},
};

// Built on the first call and shared after that; the language makes the initialisation of a local
// static happen once even when several threads lex.
const std::unordered_map<std::string, TTok>& KeywordMap() {
    static const std::unordered_map<std::string, TTok> map = [] {
        std::unordered_map<std::string, TTok> m;
        for (const TKeyword& k : kKeywords) m.emplace(k.Name, k.Kind);
        return m;
    }();
    return map;
}

// Every byte from 0x80 up counts, so a multi-byte UTF-8 letter stays whole inside a name without
// being decoded.
bool IsIdentStart(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 0x80;
}
bool IsDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}
bool IsHex(unsigned char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

class TLexer {
public:
    explicit TLexer(std::string_view s) : FSrc(s) {
        // The position jumps over the mark without Advance, so the first visible character is
        // still at column 1.
        if (FSrc.substr(0, 3) == "\xEF\xBB\xBF") FPos = 3; // a UTF-8 byte order mark
    }

    std::vector<TToken> Run() {
        std::vector<TToken> out;
        for (;;) {
            SkipBlanks();
            TToken t;
            // Taken after the blanks are skipped and before anything is scanned, so it is the
            // token's first character.
            t.Pos = {FLine, FCol};
            if (FPos >= FSrc.size()) {
                // The closing token has its position set and otherwise keeps TToken's starting
                // values; even an empty source gives this one token.
                out.push_back(std::move(t));
                return out;
            }
            Scan(t);
            out.push_back(std::move(t));
        }
    }

private:
    std::string_view FSrc;
    size_t FPos = 0;
    int FLine = 1;
    int FCol = 1;

    [[noreturn]] void Fail(const std::string& text, TSourcePos pos) { throw EScriptCompileError(text, pos.Line, pos.Col); }

    // Gives 0 past the end, so the digit and name tests fail there and their loops stop by
    // themselves. A zero byte in the source reads the same, which is why loops that look for a
    // closing mark compare FPos with the size as well. The unsigned result is what lets
    // IsIdentStart compare with 0x80.
    unsigned char Peek(size_t ahead = 0) const {
        return FPos + ahead < FSrc.size() ? static_cast<unsigned char>(FSrc[FPos + ahead]) : 0;
    }

    // Moves one byte on; columns count code points, so continuation bytes do not advance them.
    void Advance() {
        // There is no range check: the caller must know a byte is left. For example, the two bytes
        // C3 A9 move FPos by 2 but FCol by 1.
        unsigned char c = static_cast<unsigned char>(FSrc[FPos++]);
        if (c == '\n') {
            ++FLine;
            FCol = 1;
        } else if ((c & 0xC0) != 0x80) {
            ++FCol;
        }
    }

    // Comments do not nest: the first matching end mark closes one, whatever opened inside it. A
    // line comment stops before its line break, which the next turn takes as a blank.
    void SkipBlanks() {
        for (;;) {
            if (FPos >= FSrc.size()) return;
            unsigned char c = Peek();
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v') {
                Advance();
            } else if (c == '/' && Peek(1) == '/') {
                while (FPos < FSrc.size() && Peek() != '\n') Advance();
            } else if (c == '{') {
                // Kept for the error: at the end of the source the current position would say
                // nothing about which comment was left open.
                TSourcePos start{FLine, FCol};
                while (FPos < FSrc.size() && Peek() != '}') Advance();
                if (FPos >= FSrc.size()) Fail("Unterminated comment", start);
                Advance();
            } else if (c == '(' && Peek(1) == '*') {
                TSourcePos start{FLine, FCol};
                // Both opening characters go before the search starts, so the star in (*) cannot
                // also serve as the closing one.
                Advance();
                Advance();
                while (FPos < FSrc.size() && !(Peek() == '*' && Peek(1) == ')')) Advance();
                if (FPos >= FSrc.size()) Fail("Unterminated comment", start);
                Advance();
                Advance();
            } else {
                return;
            }
        }
    }

    // Expects a byte to be left and no blank or comment at the position. Names, numbers and texts
    // are handed on with their first byte unread; for the rest it is consumed here, so Peek below
    // sees the second character.
    void Scan(TToken& t) {
        unsigned char c = Peek();
        if (IsIdentStart(c)) return ScanIdent(t);
        if (IsDigit(c)) return ScanNumber(t);
        if (c == '$') return ScanHex(t);
        if (c == '\'' || c == '#') return ScanText(t);
        Advance();
        auto two = [&](char next, TTok yes, TTok no) {
            if (Peek() == static_cast<unsigned char>(next)) {
                Advance();
                t.Kind = yes;
            } else {
                t.Kind = no;
            }
        };
        switch (c) {
        case '+': t.Kind = TTok::Plus; break;
        case '-': t.Kind = TTok::Minus; break;
        case '*': t.Kind = TTok::Star; break;
        case '/': t.Kind = TTok::Slash; break;
        case '=': t.Kind = TTok::Eq; break;
        case '<':
            // Less has two longer forms, so <> is tried first and the helper decides between <=
            // and <.
            if (Peek() == '>') {
                Advance();
                t.Kind = TTok::NotEq;
            } else {
                two('=', TTok::LessEq, TTok::Less);
            }
            break;
        case '>': two('=', TTok::GreaterEq, TTok::Greater); break;
        case '(': t.Kind = TTok::LParen; break;
        case ')': t.Kind = TTok::RParen; break;
        case '[': t.Kind = TTok::LBracket; break;
        case ']': t.Kind = TTok::RBracket; break;
        case ',': t.Kind = TTok::Comma; break;
        case ';': t.Kind = TTok::Semicolon; break;
        case ':': two('=', TTok::Assign, TTok::Colon); break;
        case '.': two('.', TTok::DotDot, TTok::Dot); break;
        case '^': t.Kind = TTok::Caret; break;
        case '@': t.Kind = TTok::At; break;
        default: {
            // Control bytes are shown by number, such as #1, to keep the message readable. The
            // position is t.Pos because the character has already been passed.
            std::string shown = c >= 0x20 && c < 0x7F ? std::string(1, static_cast<char>(c)) : "#" + std::to_string(c);
            Fail("Invalid character '" + shown + "'", t.Pos);
        }
        }
    }

    void ScanIdent(TToken& t) {
        size_t start = FPos;
        while (FPos < FSrc.size() && (IsIdentStart(Peek()) || IsDigit(Peek()))) Advance();
        // The spelling is kept as written, for keywords too; only the lookup ignores case, so
        // BEGIN and Begin both give kwBegin.
        t.Text.assign(FSrc.substr(start, FPos - start));
        auto it = KeywordMap().find(LowerName(t.Text));
        t.Kind = it != KeywordMap().end() ? it->second : TTok::Ident;
    }

    // Signs are not part of a number; they come as tokens of their own.
    void ScanNumber(TToken& t) {
        size_t start = FPos;
        while (IsDigit(Peek())) Advance();
        bool isFloat = false;
        // The dot needs a digit behind it, so 1..5 gives 1, the range dots and 5 rather than a
        // broken float.
        if (Peek() == '.' && IsDigit(Peek(1))) {
            isFloat = true;
            Advance();
            while (IsDigit(Peek())) Advance();
        }
        // The exponent is taken only when a digit follows the e and its optional sign. 1e5 is a
        // float, while 2e gives the integer 2 and then the name e.
        if ((Peek() == 'e' || Peek() == 'E') &&
            (IsDigit(Peek(1)) || ((Peek(1) == '+' || Peek(1) == '-') && IsDigit(Peek(2))))) {
            isFloat = true;
            Advance();
            if (Peek() == '+' || Peek() == '-') Advance();
            while (IsDigit(Peek())) Advance();
        }
        std::string text(FSrc.substr(start, FPos - start));
        if (isFloat) {
            t.Kind = TTok::FloatLit;
            t.Float = std::strtod(text.c_str(), nullptr);
            return;
        }
        t.Kind = TTok::IntLit;
        uint64_t value = 0;
        bool tooLarge = false;
        for (char d : text) {
            uint64_t digit = static_cast<uint64_t>(d - '0');
            // Tests before multiplying, so value never passes INT64_MAX. For 9223372036854775807
            // the last step compares 922337203685477580 with (INT64_MAX - 7) / 10, which is equal,
            // and passes; with a last digit 8 the limit is one lower and the constant is too
            // large.
            if (value > (static_cast<uint64_t>(INT64_MAX) - digit) / 10) {
                tooLarge = true;
                break;
            }
            value = value * 10 + digit;
        }
        if (tooLarge) {
            // Beyond Int64 a decimal constant becomes a float.
            t.Kind = TTok::FloatLit;
            t.Float = std::strtod(text.c_str(), nullptr);
            return;
        }
        t.Int = static_cast<int64_t>(value);
    }

    void ScanHex(TToken& t) {
        Advance();
        if (!IsHex(Peek())) Fail("Invalid hexadecimal constant", t.Pos);
        uint64_t value = 0;
        int digits = 0;
        while (IsHex(Peek())) {
            unsigned char c = Peek();
            // Setting bit 0x20 folds A-F to a-f: B (0x42) becomes b (0x62), which gives 11.
            int d = IsDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10;
            // Digits are counted, not the value, so leading zeros use up the 16 as well.
            if (++digits > 16) Fail("Integer constant too large", t.Pos);
            value = value << 4 | static_cast<uint64_t>(d);
            Advance();
        }
        t.Kind = TTok::IntLit;
        // All 64 bits may be used, unlike in a decimal constant: $FFFFFFFFFFFFFFFF is -1.
        t.Int = static_cast<int64_t>(value);
    }

    // 'text' with '' for a quote, joined with #13, #$0A character codes.
    void ScanText(TToken& t) {
        t.Kind = TTok::StrLit;
        // Each turn adds one quoted piece or one character code. Pieces must touch: 'It''s'#13 is
        // a single token, while a blank between two pieces ends the first token.
        for (;;) {
            if (Peek() == '\'') {
                TSourcePos start{FLine, FCol};
                Advance();
                for (;;) {
                    // A text cannot run over a line end. The error points at the opening quote of
                    // this piece, which may lie behind the token's start.
                    if (FPos >= FSrc.size() || Peek() == '\n' || Peek() == '\r') Fail("Unterminated string", start);
                    if (Peek() == '\'') {
                        if (Peek(1) == '\'') {
                            t.Text += '\'';
                            Advance();
                            Advance();
                            continue;
                        }
                        Advance();
                        break;
                    }
                    // Bytes are copied as they are, so UTF-8 in the source reaches the token
                    // unchanged.
                    t.Text += static_cast<char>(Peek());
                    Advance();
                }
            } else if (Peek() == '#') {
                TSourcePos start{FLine, FCol};
                Advance();
                uint64_t code = 0;
                bool any = false;
                if (Peek() == '$') {
                    Advance();
                    while (IsHex(Peek())) {
                        unsigned char c = Peek();
                        code = code * 16 + static_cast<uint64_t>(IsDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10);
                        if (code > 0x10FFFF) Fail("Invalid character code", start);
                        any = true;
                        Advance();
                    }
                } else {
                    while (IsDigit(Peek())) {
                        code = code * 10 + static_cast<uint64_t>(Peek() - '0');
                        // Checked at each digit, so a long run of digits fails at the last Unicode
                        // code point, long before code could overflow.
                        if (code > 0x10FFFF) Fail("Invalid character code", start);
                        any = true;
                        Advance();
                    }
                }
                if (!any) Fail("Invalid character code", start);
                Utf8Append(t.Text, static_cast<char32_t>(code));
            } else {
                return;
            }
        }
    }
};

} // namespace

// The lexer only views `source`, which must stay alive during the call; token texts are copies and
// do not depend on it afterwards.
std::vector<TToken> Tokenize(std::string_view source) {
    return TLexer(source).Run();
}

// Folds ASCII letters only. Bytes of other letters stay as they are, so names that differ in the
// case of such a letter remain different.
std::string LowerName(std::string_view name) {
    std::string r(name);
    for (char& c : r)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return r;
}

std::string TokenKindText(TTok kind) {
    switch (kind) {
    case TTok::Eof: return "end of file";
    case TTok::kwIn: return "in";
    case TTok::Ident: return "identifier";
    case TTok::IntLit: return "integer constant";
    case TTok::FloatLit: return "float constant";
    case TTok::StrLit: return "string constant";
    case TTok::Plus: return "+";
    case TTok::Minus: return "-";
    case TTok::Star: return "*";
    case TTok::Slash: return "/";
    case TTok::Eq: return "=";
    case TTok::NotEq: return "<>";
    case TTok::Less: return "<";
    case TTok::LessEq: return "<=";
    case TTok::Greater: return ">";
    case TTok::GreaterEq: return ">=";
    case TTok::LParen: return "(";
    case TTok::RParen: return ")";
    case TTok::LBracket: return "[";
    case TTok::RBracket: return "]";
    case TTok::Comma: return ",";
    case TTok::Semicolon: return ";";
    case TTok::Colon: return ":";
    case TTok::Assign: return ":=";
    case TTok::Dot: return ".";
    case TTok::DotDot: return "..";
    case TTok::Caret: return "^";
    case TTok::At: return "@";
    default:
        // Keywords are not in the switch, apart from `in`; their spelling is searched for in the
        // table, and a kind found in neither place gives a question mark.
        for (const TKeyword& k : kKeywords)
            if (k.Kind == kind) return k.Name;
        return "?";
    }
}

// Shows the value rather than the source spelling: $FF comes out as 255, and a text has its
// doubled quotes and character codes already resolved. Floats get only the name of their kind, and
// keywords their lower-case form.
std::string TokenText(const TToken& t) {
    if (t.Kind == TTok::Ident) return t.Text;
    if (t.Kind == TTok::IntLit) return std::to_string(t.Int);
    if (t.Kind == TTok::StrLit) return "'" + t.Text + "'";
    return TokenKindText(t.Kind);
}

} // namespace zf::script
