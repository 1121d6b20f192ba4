/*
 * Runs the SQL functions added by RegisterSQLFunctions through real SELECT statements on an
 * in-memory database. A fixture opens and closes that database for each of its tests, and its
 * Select helper returns the type, text and number of the first column, which the expectation
 * helpers compare. Tables of statements cover ordinary, NULL, wrongly typed and non-Latin
 * arguments. For difference, a second implementation of the sound code is written out here,
 * checked against published codes, and then compared with the SQL function over pairs of words.
 */
#include "data/sqlite/sql_functions.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <vector>

#include "helpers/number_texts.h"
#include "rtl/utf8.h"

namespace zf {
namespace {

// One column of one row: its storage class and its value as text and as a number.
struct TAnswer {
    // Stays SQLITE_NULL when the statement could not be prepared, so the type checks of the
    // callers fail as well.
    int Type = SQLITE_NULL;
    std::string Text;
    double Number = 0.0;
};

class SqlFunctionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A failure here keeps the test body from running, so no test works with a database that
        // did not open.
        ASSERT_EQ(sqlite3_open(":memory:", &FDb), SQLITE_OK);
        RegisterSQLFunctions(FDb);
    }
    // sqlite3_close refuses a connection that still has open statements, so a test must finalize
    // its own statements before it ends, as Select does.
    void TearDown() override { sqlite3_close(FDb); }

    // Runs `sql` with optional text parameters and answers the first column of the first row.
    TAnswer Select(const std::string& sql, const std::vector<std::string>& params = {}) {
        TAnswer answer;
        sqlite3_stmt* stmt = nullptr;
        // EXPECT is used because ASSERT cannot stand in a function that returns a value; the check
        // for a null statement below does the leaving instead.
        EXPECT_EQ(sqlite3_prepare_v2(FDb, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK)
            << sql << ": " << sqlite3_errmsg(FDb);
        if (!stmt) return answer;
        // SQLite counts parameters from 1. SQLITE_TRANSIENT makes it copy the text, so the strings
        // need not outlive the call.
        for (size_t i = 0; i < params.size(); ++i)
            sqlite3_bind_text(stmt, static_cast<int>(i + 1), params[i].data(),
                              static_cast<int>(params[i].size()), SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(stmt), SQLITE_ROW) << sql << ": " << sqlite3_errmsg(FDb);
        // The type must be read before the text, because sqlite3_column_text may convert the value
        // and the type is undefined after that.
        answer.Type = sqlite3_column_type(stmt, 0);
        answer.Number = sqlite3_column_double(stmt, 0);
        // sqlite3_column_bytes is asked after sqlite3_column_text, so it gives the length of that
        // UTF-8 text. A NULL column gives a null pointer and leaves Text empty.
        if (const auto* text = sqlite3_column_text(stmt, 0))
            answer.Text.assign(reinterpret_cast<const char*>(text),
                               static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
        sqlite3_finalize(stmt);
        return answer;
    }

    // Checks a numeric answer, which is always a real number.
    void ExpectNumber(const std::string& sql, double expected) {
        const TAnswer answer = Select(sql);
        // The type matters as much as the number: SQLite reads a NULL as 0.0, so only this line
        // tells a NULL answer from a real zero.
        EXPECT_EQ(answer.Type, SQLITE_FLOAT) << sql;
        EXPECT_EQ(answer.Number, expected) << sql;
    }
    void ExpectText(const std::string& sql, const std::string& expected) {
        const TAnswer answer = Select(sql);
        EXPECT_EQ(answer.Type, SQLITE_TEXT) << sql;
        EXPECT_EQ(answer.Text, expected) << sql;
    }

    sqlite3* FDb = nullptr;
};

struct TNumberCase {
    const char* Sql;
    double Expected;
};
struct TTextCase {
    const char* Sql;
    const char* Expected;
};

TEST_F(SqlFunctionsTest, NumberAnswers) {
    // Arguments of the wrong type give 0 instead of an error, so strlen(42) is 0 and isnumeric(12)
    // is 0 while isnumeric('12') is 1. instr ignores case and counts from 1, with 0 for not found.
    // In the last case 4294967297 is 2^32 + 1, which leaves 1 in 32 bits, and 1 xor 1 is 0.
    const TNumberCase cases[] = {
        {"SELECT instr('Photo Album', 'ALBUM')", 7},
        {"SELECT instr('abc', 'x')", 0},
        {"SELECT instr(NULL, 'a')", 0},
        {"SELECT instr('abc', '')", 0},
        {"SELECT instr('abcabc', 'CA')", 3},
        {"SELECT strlen('')", 0},
        {"SELECT strlen(42)", 0},
        {"SELECT strlen('abcdef')", 6},
        {"SELECT strtoint('42')", 42},
        {"SELECT strtoint('-7')", -7},
        {"SELECT strtoint('abc')", 0},        // no integer: 0.0, not an error
        {"SELECT strtoint('2147483648')", 0}, // beyond 32 bits
        {"SELECT strtoint(42)", 0},           // an INTEGER argument
        {"SELECT difference('Robert', 'Rupert')", 4},
        {"SELECT difference('', 'x')", 4},
        {"SELECT difference('x', '')", 4},
        {"SELECT difference('Smith', 'Jones')", 1},
        {"SELECT difference('Pfister', 'Pister')", 2},
        {"SELECT difference('Robert', 5)", 0},
        {"SELECT difference('Asyc', 'Asc')", 4},       // Y separates nothing: both A200
        {"SELECT difference('Bbb', 'Bf')", 4},         // the first letter's own score does not count: B100
        {"SELECT difference('123', '1bc')", 1},        // codes below "A" come back as one unrelated character
        {"SELECT difference('Петров', 'Петрова')", 4}, // letters beyond ASCII score 0: П000
        {"SELECT difference('Петров', 'Иванов')", 1},
        {"SELECT isnumeric(12)", 0},
        {"SELECT isnumeric('12')", 1},
        {"SELECT isnumeric('abc')", 0},
        {"SELECT isnumeric('1,000')", 0},
        {"SELECT l_xor(6, 3)", 5},
        {"SELECT l_xor(6, '3')", 0},
        {"SELECT l_xor(6.0, 3)", 0}, // a FLOAT is no INTEGER here
        {"SELECT l_xor(-1, 5)", -6},
        {"SELECT l_xor(4294967297, 1)", 0}, // taken as 32-bit values: 4294967297 is 1
    };
    for (const TNumberCase& c : cases)
        ExpectNumber(c.Sql, c.Expected);
}

TEST_F(SqlFunctionsTest, IsNumericFollowsTheNumberCheck) {
    for (const char* text : {"12.5", "12,5", "-3", "1.", ".5", " 7 "}) {
        // The expected answer comes from IsValidNumberString itself, so this checks that isnumeric
        // passes its text on to that rule, not the rule itself.
        const double expected = IsValidNumberString(text, false) ? 1.0 : 0.0;
        const TAnswer answer = Select("SELECT isnumeric(?)", {text});
        EXPECT_EQ(answer.Type, SQLITE_FLOAT);
        EXPECT_EQ(answer.Number, expected) << text;
    }
}

TEST_F(SqlFunctionsTest, TextAnswers) {
    // Counts are cut to whole numbers, so 2.9 takes two characters, and a midstr position below 1
    // starts at the first character. extractstr returns what lies between the first and the last
    // separator with the separators in between removed: 'a|b|c|d' gives "bc". With a single
    // separator nothing lies between, so the answer is empty. A carriage return and a line feed
    // each become a blank.
    const TTextCase cases[] = {
        {"SELECT leftstr('abcdef', 2)", "ab"},
        {"SELECT leftstr('abc', 10)", "abc"},
        {"SELECT leftstr('abc', 0)", ""},
        {"SELECT leftstr('abc', -1)", ""},
        {"SELECT leftstr('abc', 2.9)", "ab"},
        {"SELECT leftstr('abc', '2')", ""}, // a TEXT count
        {"SELECT rightstr('abcdef', 2)", "ef"},
        {"SELECT rightstr('abc', 10)", "abc"},
        {"SELECT rightstr('abc', 0)", ""},
        {"SELECT rightstr('abc', 1.7)", "c"},
        {"SELECT midstr('abcdef', 2, 3)", "bcd"},
        {"SELECT midstr('abcdef', 0, 2)", "ab"},
        {"SELECT midstr('abcdef', -5, 2)", "ab"},
        {"SELECT midstr('abcdef', 5, 10)", "ef"},
        {"SELECT midstr('abc', 5, 2)", ""},
        {"SELECT midstr('abc', 2, 0)", ""},
        {"SELECT midstr('abc', 2, '1')", ""},
        {"SELECT concatstr('a', 'bc')", "abc"},
        {"SELECT concatstr('a', NULL)", ""},
        {"SELECT concatstr(1, 'b')", ""},
        {"SELECT upper('abc')", "ABC"},
        {"SELECT upper(5)", ""},
        {"SELECT initcap('hello world')", "Hello world"},
        {"SELECT initcap('hELLO')", "HELLO"},
        {"SELECT initcap('')", ""},
        {"SELECT initcap('1abc')", "1abc"},
        {"SELECT extractstr('a|b|c|d', '|')", "bc"},
        {"SELECT extractstr('x#y', '#')", ""},
        {"SELECT extractstr('#b#', '#')", "b"},
        {"SELECT extractstr('abc', '|')", ""},
        {"SELECT extractstr('a|b|c', '')", ""},
        {"SELECT extractstr('a::b::c::d::e', '::')", "bcd"},
        {"SELECT extractstr('|a' || char(13) || char(10) || 'b|', '|')", "a  b"},
        {"SELECT extractstr('ab|CD|ef', 'cd')", ""}, // the separator is found case-sensitively
    };
    for (const TTextCase& c : cases)
        ExpectText(c.Sql, c.Expected);
}

// Positions and lengths count characters, not bytes, whatever the script.
TEST_F(SqlFunctionsTest, NonLatinTextsCountCharacters) {
    // The emoji takes four bytes in UTF-8 and two units in UTF-16 but counts as one character, so
    // 'a😀b' has length 3. Case is ignored beyond ASCII too: 'МИР' is found at 8, after six letters
    // and a blank.
    const TNumberCase numbers[] = {
        {"SELECT strlen('Привет')", 6},
        {"SELECT strlen('日本語')", 3},
        {"SELECT strlen('a😀b')", 3},
        {"SELECT instr('Привет мир', 'МИР')", 8},
        {"SELECT instr('日本語テキスト', 'テキ')", 4},
        {"SELECT instr('Ελληνικά', 'ΝΙΚ')", 5},
    };
    for (const TNumberCase& c : numbers)
        ExpectNumber(c.Sql, c.Expected);
    const TTextCase texts[] = {
        {"SELECT leftstr('Привет', 3)", "При"},
        {"SELECT rightstr('日本語テキスト', 3)", "キスト"},
        {"SELECT midstr('Ελληνικά', 2, 3)", "λλη"},
        {"SELECT midstr('a😀b', 2, 1)", "😀"},
        {"SELECT upper('привет, ärger')", "ПРИВЕТ, ÄRGER"}, // SQLite's own upper() leaves these alone
        {"SELECT initcap('élan vital')", "Élan vital"},
        {"SELECT initcap('ωμέγα')", "Ωμέγα"},
        {"SELECT extractstr('日|本|語|x', '|')", "本語"},
        {"SELECT extractstr('аЖбЖвЖг', 'Ж')", "бв"},
        {"SELECT concatstr('日本', '語')", "日本語"},
    };
    for (const TTextCase& c : texts)
        ExpectText(c.Sql, c.Expected);
}

// The functions never answer NULL, whichever argument is NULL.
TEST_F(SqlFunctionsTest, NullArgumentsAnswerZeroOrEmpty) {
    const TNumberCase numbers[] = {
        {"SELECT strtoint(NULL)", 0},        {"SELECT instr('a', NULL)", 0},
        {"SELECT strlen(NULL)", 0},          {"SELECT difference(NULL, 'a')", 0},
        {"SELECT difference('a', NULL)", 0}, {"SELECT isnumeric(NULL)", 0},
        {"SELECT l_xor(NULL, 1)", 0},        {"SELECT l_xor(1, NULL)", 0},
    };
    for (const TNumberCase& c : numbers)
        ExpectNumber(c.Sql, c.Expected);
    const TTextCase texts[] = {
        {"SELECT leftstr(NULL, 1)", ""},
        {"SELECT leftstr('abc', NULL)", ""},
        {"SELECT rightstr(NULL, 1)", ""},
        {"SELECT rightstr('abc', NULL)", ""},
        {"SELECT midstr(NULL, 1, 1)", ""},
        {"SELECT midstr('abc', NULL, 1)", ""},
        {"SELECT midstr('abc', 1, NULL)", ""},
        {"SELECT concatstr(NULL, 'a')", ""},
        {"SELECT upper(NULL)", ""},
        {"SELECT extractstr(NULL, '|')", ""},
        {"SELECT extractstr('a|b|c', NULL)", ""},
        {"SELECT initcap(NULL)", ""},
    };
    for (const TTextCase& c : texts)
        ExpectText(c.Sql, c.Expected);
}

TEST_F(SqlFunctionsTest, WrongArgumentCountIsAnSqlError) {
    for (const char* sql : {"SELECT leftstr('abc')", "SELECT midstr('abc', 1)", "SELECT l_xor(1, 2, 3)",
                            "SELECT isnumeric()", "SELECT difference('a')", "SELECT upper('a', 'b')"}) {
        sqlite3_stmt* stmt = nullptr;
        // SQLite checks the number of arguments while preparing, so no statement is created and
        // the finalize below gets a null pointer, which it accepts.
        EXPECT_EQ(sqlite3_prepare_v2(FDb, sql, -1, &stmt, nullptr), SQLITE_ERROR) << sql;
        EXPECT_NE(std::string(sqlite3_errmsg(FDb)).find("wrong number of arguments"), std::string::npos)
            << sql;
        sqlite3_finalize(stmt);
    }
}

// Index expressions accept only deterministic functions.
TEST_F(SqlFunctionsTest, FunctionsAreDeterministic) {
    ASSERT_EQ(sqlite3_exec(FDb, "CREATE TABLE t(a, b, c)", nullptr, nullptr, nullptr), SQLITE_OK);
    const char* expressions[] = {"strtoint(a)",      "instr(a, b)",      "strlen(a)",       "leftstr(a, b)",
                                 "rightstr(a, b)",   "midstr(a, b, c)",  "concatstr(a, b)", "upper(a)",
                                 "difference(a, b)", "extractstr(a, b)", "initcap(a)",      "isnumeric(a)",
                                 "l_xor(a, b)"};
    // Numbers the indexes, since each needs a name of its own.
    int n = 0;
    for (const char* e : expressions) {
        const std::string sql = "CREATE INDEX i" + std::to_string(++n) + " ON t(" + e + ")";
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(FDb, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
            << sql << ": " << (error ? error : "");
        // The message is allocated by SQLite and must go back through sqlite3_free; a null pointer
        // is allowed.
        sqlite3_free(error);
    }
    // Inserting a row evaluates the expressions of all the indexes, so the functions also run
    // while the table is written. None may raise an error here, not even strtoint on 'a|b|c', or
    // the insert would fail.
    EXPECT_EQ(sqlite3_exec(FDb, "INSERT INTO t VALUES ('a|b|c', 2, 1)", nullptr, nullptr, nullptr),
              SQLITE_OK);
}

TEST(SqlFunctionsRegistration, NilHandleDoesNothing) {
    RegisterSQLFunctions(nullptr);
    RegisterSQLXor(nullptr);
    RegisterSQLIsNumeric(nullptr);
}

// --- difference against a separate sound-code reference ---

// American Soundex written from its published rules: the first letter kept, the others coded by the table
// below, adjacent equal codes collapsed, H and W not separating equal codes, vowels separating them, the
// first letter's code counting as the previous one; padded with "0" to four characters. The two switches
// give this system's variant: Y is skipped like H and W, and the first letter's code does not count.
struct TSoundexRules {
    bool YSeparates = true;
    bool FirstLetterCounts = true;
};

// The word must not be empty, since its first character is read at once; ReferenceDifference
// returns earlier for empty texts. Traced with the default rules, "Ashcraft" keeps A, adds 2 for
// s, skips h, drops c because its code is 2 again, adds 6 for r and 1 for f, and stops at A261.
std::u32string ReferenceSoundex(const std::u32string& word, TSoundexRules rules) {
    static const char table[] = "01230120022455012623010202"; // A..Z; 0 = vowel-like
    auto codeOf = [](char32_t c) -> char {
        if (c >= 'a' && c <= 'z') c = c - 'a' + 'A';
        if (c >= 'A' && c <= 'Z') return table[c - 'A'];
        // Everything outside A to Z codes like a vowel, so such a character adds no digit but
        // separates equal codes.
        return '0';
    };
    auto isSkipped = [&](char32_t c) {
        const char32_t u = (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c;
        return u == 'H' || u == 'W' || (u == 'Y' && !rules.YSeparates);
    };
    std::u32string result;
    char32_t head = word[0];
    if (head >= 'a' && head <= 'z') head = head - 'a' + 'A';
    result += head;
    // '-' equals no code, so the second letter counts even if it codes like the first: "Pfister"
    // then begins P1 instead of dropping the f.
    char last = rules.FirstLetterCounts ? codeOf(word[0]) : '-';
    for (size_t i = 1; i < word.size() && result.size() < 4; ++i) {
        // Skipped before last is touched, so equal codes on both sides of an H or W still collapse
        // into one.
        if (isSkipped(word[i])) continue;
        const char code = codeOf(word[i]);
        if (code != '0' && code != last) result += static_cast<char32_t>(code);
        // Set for '0' as well, so a vowel makes the next equal code count again: in "Tymczak" the
        // k adds a second 2 after the a, giving T522.
        last = code;
    }
    while (result.size() < 4)
        result += U'0';
    return result;
}

// The code turned into its number and back, literally as the system stores it (8-bit characters).
std::u32string RoundTrip(const std::u32string& code) {
    // Packs the letter, one digit in base 26 and two in base 7. For R163 that is 17 * 26 + 1 =
    // 443, then 443 * 7 + 6 = 3107, then 3107 * 7 + 3 = 21752.
    const int64_t k =
        (((static_cast<int64_t>(code[0]) - 65) * 26 + (code[1] - '0')) * 7 + (code[2] - '0')) * 7 +
        (code[3] - '0');
    // The length 4 travels in the remainder by 9: 21752 becomes 195772, which gives back 4 and
    // 21752.
    int64_t n = 4 + 9 * k;
    // A first character below 'A' makes k negative, and the remainder is then -5. The code 1000 of
    // "123" gives k = -20384 and n = -183452, so both unpacking steps below are skipped and a
    // single character comes out.
    const int64_t length = n % 9;
    int64_t m = n / 9;
    std::u32string out;
    // The digits come off last first, so each one is put in front of those already there.
    for (int64_t pos = length; pos >= 3; --pos) {
        out.insert(out.begin(), static_cast<char32_t>('0' + m % 7));
        m /= 7;
    }
    if (length > 1) {
        out.insert(out.begin(), static_cast<char32_t>(48 + m % 26));
        m /= 26;
    }
    // The cast keeps the low 8 bits only, so a first letter beyond that range comes back as
    // another character: П, 1055, becomes 31.
    out.insert(out.begin(), static_cast<char32_t>(static_cast<uint8_t>(65 + m)));
    return out;
}

// Equal codes score 4; otherwise the common beginning decides, with 1 for none, 2 for one
// character and 3 for two or more. "Robert" and "Rubin" give R163 and R150, share "R1" and score
// 3. An empty word scores 4 against anything, as the SQL function does.
int ReferenceDifference(const std::u32string& a, const std::u32string& b) {
    if (a.empty() || b.empty()) return 4;
    const TSoundexRules system{false, false};
    const std::u32string ca = RoundTrip(ReferenceSoundex(a, system));
    const std::u32string cb = RoundTrip(ReferenceSoundex(b, system));
    if (ca == cb) return 4;
    size_t same = 0;
    while (same < ca.size() && same < cb.size() && ca[same] == cb[same])
        ++same;
    return same == 0 ? 1 : same == 1 ? 2 : 3;
}

// Proves the reference against known codes with the standard rules, so that a disagreement in the
// next test points to the SQL function or to the variant's switches.
TEST(SoundexReference, GivesThePublishedCodes) {
    const std::pair<const char32_t*, const char32_t*> published[] = {
        {U"Robert", U"R163"},   {U"Rupert", U"R163"},    {U"Rubin", U"R150"},   {U"Ashcraft", U"A261"},
        {U"Ashcroft", U"A261"}, {U"Tymczak", U"T522"},   {U"Pfister", U"P236"}, {U"Honeyman", U"H555"},
        {U"Lee", U"L000"},      {U"Gutierrez", U"G362"}, {U"Jackson", U"J250"}, {U"Washington", U"W252"},
    };
    for (const auto& [word, code] : published)
        EXPECT_EQ(ReferenceSoundex(word, {}), code);
    // The system's variant differs where the second letter repeats the first one's code, and around Y.
    EXPECT_EQ(ReferenceSoundex(U"Pfister", {false, false}), U"P123");
    EXPECT_EQ(ReferenceSoundex(U"Asyc", {false, false}), U"A200");
    // Here Y acts as a vowel between s and c, so both add their 2; in the variant above Y is
    // skipped and the second 2 collapses.
    EXPECT_EQ(ReferenceSoundex(U"Asyc", {}), U"A220");
}

TEST_F(SqlFunctionsTest, DifferenceAgreesWithTheReference) {
    const std::vector<std::string> words = {
        "Robert", "Rupert",    "Rubin",   "robert",     "Ashcraft", "Ashcroft",  "Tymczak", "Pfister",
        "Pister", "Honeyman",  "Smith",   "Smyth",      "Schmidt",  "Jones",     "Johnson", "Lee",
        "Lloyd",  "Gutierrez", "Jackson", "Washington", "Wachs",    "Burroughs", "Burrows", "Lukasiewicz",
        "Knuth",  "Kant",      "Ellery",  "Euler",      "Gauss",    "Ghosh",     "Hilbert", "Heilbronn",
        "Asyc",   "Asc",       "Sayyid",  "Bbb",        "Bf",       "Abab",      "a",       "Z",
        "123",    "1bc",       "7",       " x",         " y",       "'Hara",     "O'Hara",  "-minus",
        "Émile",  "Émilie",    "ørsted",  "Ærø",        "Straße",   "Strasse"};
    for (const std::string& a : words) {
        for (const std::string& b : words) {
            // The words are bound as parameters, so the ones with an apostrophe need no quoting.
            // The loops cover both orders of a pair and each word with itself.
            const TAnswer answer = Select("SELECT difference(?, ?)", {a, b});
            ASSERT_EQ(answer.Type, SQLITE_FLOAT);
            // SQLite receives UTF-8, while the reference works on whole characters, so the words
            // are converted first.
            const int expected = ReferenceDifference(Utf8ToUtf32(a), Utf8ToUtf32(b));
            EXPECT_EQ(answer.Number, expected) << a << " / " << b;
        }
    }
}

} // namespace
} // namespace zf
