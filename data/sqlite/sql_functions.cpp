/*
 * Implements the scalar functions as SQLite callbacks. Each callback tests the storage class of
 * its arguments, reads text through TextOf, does the work with the string helpers and sets one
 * result; numeric answers leave as doubles, even counts and flags. RegisterSQLFunctions binds
 * names to callbacks through Register, and the argument count given there is what lets a callback
 * index argv without checking its length. Callbacks keep no state between calls.
 */
#include "data/sqlite/sql_functions.h"

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "helpers/number_texts.h"
#include "rtl/exceptions.h"
#include "rtl/string_utils.h"
#include "rtl/utf8.h"

namespace zf {

namespace {

bool IsText(sqlite3_value* v) {
    return sqlite3_value_type(v) == SQLITE_TEXT;
}
bool IsInteger(sqlite3_value* v) {
    return sqlite3_value_type(v) == SQLITE_INTEGER;
}
bool IsNumber(sqlite3_value* v) {
    const int type = sqlite3_value_type(v);
    return type == SQLITE_INTEGER || type == SQLITE_FLOAT;
}

// The view points into memory that SQLite owns and is good only while the callback runs.
// sqlite3_value_text must come before sqlite3_value_bytes: it may convert the value to UTF-8, and
// the byte count has to be that of the converted text.
std::string_view TextOf(sqlite3_value* v) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
    if (!text) return {};
    return std::string_view(text, static_cast<size_t>(sqlite3_value_bytes(v)));
}

// SQLITE_TRANSIENT makes SQLite copy the bytes before the call returns; callers pass temporaries
// that are gone right afterwards.
void ResultText(sqlite3_context* ctx, std::string_view text) {
    sqlite3_result_text(ctx, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// The pointer to a literal makes this an empty text; a null pointer would make the result NULL.
void ResultEmpty(sqlite3_context* ctx) {
    sqlite3_result_text(ctx, "", 0, SQLITE_STATIC);
}

void StrToIntFunc(sqlite3_context* ctx, int, sqlite3_value** argv) {
    double result = 0.0;
    if (IsText(argv[0])) {
        // A text that is no integer answers 0.0 as well, so that one bad row never fails a whole query.
        try {
            result = WideStrToInt(TextOf(argv[0]));
        } catch (const EConvertError&) {
        }
    }
    sqlite3_result_double(ctx, result);
}

// The text to search comes first in SQL, but Pos takes the sought part first. Both sides are
// upper-cased, so case does not count: instr('Hello', 'LL') gives 3.0.
void InStrFunc(sqlite3_context* ctx, int, sqlite3_value** argv) {
    double result = 0.0;
    if (IsText(argv[0]) && IsText(argv[1]))
        result = static_cast<double>(Pos(AnsiUpperCase(TextOf(argv[1])), AnsiUpperCase(TextOf(argv[0]))));
    sqlite3_result_double(ctx, result);
}

void StrLenFunc(sqlite3_context* ctx, int, sqlite3_value** argv) {
    double result = 0.0;
    if (IsText(argv[0])) result = static_cast<double>(Utf8Length(TextOf(argv[0])));
    sqlite3_result_double(ctx, result);
}

// A FLOAT count is accepted and cut toward zero by sqlite3_value_int, so 2.9 takes two characters.
void LeftStrFunc(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsText(argv[0]) && IsNumber(argv[1]))
        ResultText(ctx, LeftStr(TextOf(argv[0]), sqlite3_value_int(argv[1])));
    else
        ResultEmpty(ctx);
}

void RightStrFunc(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsText(argv[0]) && IsNumber(argv[1]))
        ResultText(ctx, RightStr(TextOf(argv[0]), sqlite3_value_int(argv[1])));
    else
        ResultEmpty(ctx);
}

void MidStrFunc(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsText(argv[0]) && IsNumber(argv[1]) && IsNumber(argv[2]))
        ResultText(ctx, Copy(TextOf(argv[0]), sqlite3_value_int(argv[1]), sqlite3_value_int(argv[2])));
    else
        ResultEmpty(ctx);
}

void ConcatStrFunc(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsText(argv[0]) && IsText(argv[1])) {
        std::string result(TextOf(argv[0]));
        result += TextOf(argv[1]);
        ResultText(ctx, result);
    } else {
        ResultEmpty(ctx);
    }
}

void UpperFunc(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsText(argv[0]))
        ResultText(ctx, AnsiUpperCase(TextOf(argv[0])));
    else
        ResultEmpty(ctx);
}

// Raises only the first character: 'hELLO wORLD' becomes 'HELLO wORLD'. That character may take
// several bytes, so its decoded size decides where the rest begins.
void InitCapFunc(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (!IsText(argv[0])) {
        ResultEmpty(ctx);
        return;
    }
    const std::string_view text = TextOf(argv[0]);
    const TUtf8Char first = Utf8Decode(text, 0);
    std::string result;
    if (first.Size > 0) Utf8Append(result, UnicodeUpper(first.CodePoint));
    result += text.substr(first.Size);
    ResultText(ctx, result);
}

// --- difference: four-character sound codes ---

constexpr int kIgnored = -1;

// Score of one character; letters of both cases alike, everything that is no scored letter is 0.
int SoundScore(char32_t c) {
    if (c >= 'a' && c <= 'z') c -= 'a' - 'A';
    switch (c) {
    case 'B':
    case 'F':
    case 'P':
    case 'V':
        return 1;
    case 'C':
    case 'G':
    case 'J':
    case 'K':
    case 'Q':
    case 'S':
    case 'X':
    case 'Z':
        return 2;
    case 'D':
    case 'T':
        return 3;
    case 'L':
        return 4;
    case 'M':
    case 'N':
        return 5;
    case 'R':
        return 6;
    case 'H':
    case 'W':
    case 'Y':
        // Unlike a 0, this leaves the previous score in place, so equal scores on both sides of an
        // H, W or Y count once.
        return kIgnored;
    default:
        return 0;
    }
}

// Codes are kept as code points: the first character may be any character of the text.
std::u32string SoundCode(std::string_view text) {
    // Keeps the first character and adds the scores of later ones, a run of equal scores once.
    // "Jackson" gives J250: c adds 2, k and s repeat it, o scores 0, n adds 5, and a 0 fills up.
    std::u32string code;
    int previous = kIgnored; // none yet: the first character's own score does not count
    bool first = true;
    for (char32_t c : Utf8CodePoints(text)) {
        if (first) {
            code += (c >= 'a' && c <= 'z') ? c - ('a' - 'A') : c;
            first = false;
            continue;
        }
        if (code.size() >= 4) break;
        const int score = SoundScore(c);
        if (score == kIgnored) continue;
        if (score != 0 && score != previous) code += static_cast<char32_t>('0' + score);
        // A 0 is remembered as well, so a vowel separates equal scores: "Ababa" gives A110.
        previous = score;
    }
    code.resize(4, U'0');
    // The code's round trip through its number form keeps codes that start at "A" or above and turns the
    // others into one character computed from the (negative) number.
    if (code[0] < 65) {
        // For "1" the code is 1000: (49 - 65) * 26 * 7 * 7 is -20384, and 66 added gives -20318,
        // which the cast to uint8_t wraps to 162. The code is then one character instead of four.
        const int64_t k =
            ((((static_cast<int64_t>(code[0]) - 65) * 26 + (code[1] - '0')) * 7 + (code[2] - '0')) * 7) +
            (code[3] - '0');
        code = std::u32string(1, static_cast<char32_t>(static_cast<uint8_t>(66 + k)));
    }
    return code;
}

// Grades from 1 to 4 by how many leading places of the codes agree. "Robert" and "Rupert" are both
// R163 and give 4; "Rubin" is R150, shares two places with them and gives 3. An empty text on
// either side counts as a full match.
int SoundDifference(std::string_view a, std::string_view b) {
    if (a.empty() || b.empty()) return 4;
    const std::u32string codeA = SoundCode(a);
    const std::u32string codeB = SoundCode(b);
    if (codeA == codeB) return 4;
    size_t agreeing = 0;
    while (agreeing < codeA.size() && agreeing < codeB.size() && codeA[agreeing] == codeB[agreeing])
        ++agreeing;
    return agreeing == 0 ? 1 : agreeing == 1 ? 2 : 3;
}

void DifferenceFunc(sqlite3_context* ctx, int, sqlite3_value** argv) {
    double result = 0.0;
    if (IsText(argv[0]) && IsText(argv[1])) {
        result = SoundDifference(TextOf(argv[0]), TextOf(argv[1]));
    }
    sqlite3_result_double(ctx, result);
}

// The pieces between separators: the part before the first and the part after the last are dropped.
std::string ExtractPieces(std::string text, std::string_view separator) {
    for (char& c : text)
        if (c == '\r' || c == '\n') c = ' ';
    std::string result;
    // An empty separator would be found at every position without moving start forward, and the
    // loop would never end.
    if (separator.empty()) return result;
    size_t start = 0; // the text still to look at begins here
    // With "a|b|c|d" and "|", the first round skips a and adds b, the second adds c, and then no
    // separator is left, so d is dropped: the result is "bc".
    for (;;) {
        size_t found = text.find(separator, start);
        if (found == std::string::npos) break;
        if (!result.empty()) result.append(text, start, found - start);
        start = found + separator.size();
        found = text.find(separator, start);
        if (found == std::string::npos) continue; // the loop's own search then stops
        result.append(text, start, found - start);
        start = found + separator.size();
    }
    return result;
}

void ExtractStrFunc(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsText(argv[0]) && IsText(argv[1])) {
        std::string text(TextOf(argv[0]));
        ResultText(ctx, ExtractPieces(std::move(text), TextOf(argv[1])));
    } else {
        ResultEmpty(ctx);
    }
}

void IsNumericFunc(sqlite3_context* ctx, int, sqlite3_value** argv) {
    double result = 0.0;
    if (IsText(argv[0]) && IsValidNumberString(TextOf(argv[0]), false)) result = 1.0;
    sqlite3_result_double(ctx, result);
}

void XorFunc(sqlite3_context* ctx, int, sqlite3_value** argv) {
    double result = 0.0;
    // sqlite3_value_int keeps the low 32 bits and the result is signed: l_xor(5, 3) gives 6.0,
    // l_xor(-1, 0) gives -1.0.
    if (IsInteger(argv[0]) && IsInteger(argv[1]))
        result = sqlite3_value_int(argv[0]) ^ sqlite3_value_int(argv[1]);
    sqlite3_result_double(ctx, result);
}

using TSQLFunction = void (*)(sqlite3_context*, int, sqlite3_value**);

// SQLITE_DETERMINISTIC promises that equal arguments give equal answers, so a callback that reads
// a clock or a setting must not be registered this way.
void Register(sqlite3* db, const char* name, int argCount, TSQLFunction function) {
    sqlite3_create_function_v2(db, name, argCount, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, function,
                               nullptr, nullptr, nullptr);
}

} // namespace

void RegisterSQLFunctions(sqlite3* db) {
    if (!db) return;
    Register(db, "strtoint", 1, StrToIntFunc);
    // SQLite has a two-argument instr of its own; this one takes its place on the connection, so
    // instr no longer minds case.
    Register(db, "instr", 2, InStrFunc);
    Register(db, "strlen", 1, StrLenFunc);
    Register(db, "leftstr", 2, LeftStrFunc);
    Register(db, "rightstr", 2, RightStrFunc);
    Register(db, "midstr", 3, MidStrFunc);
    Register(db, "concatstr", 2, ConcatStrFunc);
    Register(db, "upper", 1, UpperFunc);
    Register(db, "difference", 2, DifferenceFunc);
    Register(db, "extractstr", 2, ExtractStrFunc);
    Register(db, "initcap", 1, InitCapFunc);
    RegisterSQLXor(db);
    RegisterSQLIsNumeric(db);
}

void RegisterSQLXor(sqlite3* db) {
    if (db) Register(db, "l_xor", 2, XorFunc);
}

void RegisterSQLIsNumeric(sqlite3* db) {
    if (db) Register(db, "isnumeric", 1, IsNumericFunc);
}

} // namespace zf
