/*
 * Compares the conversions between text and integers or booleans with those of the Pascal runtime.
 * The reference tests fill a table whose rows pair a Pascal expression with the text the C++ call
 * produced; ExpectSameAsPascal then checks all rows at once, using the Pascal helper functions
 * handed to it. The remaining tests state expected results directly, mainly where the C++
 * functions are meant to differ from the runtime or where exact errors, defaults and limits
 * matter.
 */
#include <gtest/gtest.h>

#include "rtl/format_settings.h"
#include "rtl/int_text.h"
#include "testkit/reference_table.h"

namespace zf {
namespace {

using testkit::Guard;
using testkit::PascalStr;

// Text that the runtime's Val reads as an integer of some size, or rejects. Decimal values beyond Int32 are
// left out here: StrToInt rejects them where the runtime wraps (see RejectsDecimalOverflowTheRuntimeWraps).
const std::string IntegerTexts[] = {
    "12", " 12", "  -12", "\t7", " \t 42", "+5", "-0", "0", "00", "0012", "$1F", "$ff", "0x1f", "0X1F", "x1F",
    "X1f", "-$10", "-0x10", "&17", "%101", "-%11", "$7FFFFFFF", "$80000000", "-$80000000", "$FFFFFFFF",
    "-$FFFFFFFF", "2147483647", "-2147483648",
    // malformed
    "", " ", "\t", "12 ", "1a", "-", "+", "$", "0x", "x", "&", "%", "&8", "%102", "$G", "1_000", "- 5", "+-5",
    "0x-1", "1.0", "1e3", "$ 1", "12\n", "\n12", std::string("\xD9\xA1", 2),
    // a NUL ends the text as in the runtime
    std::string("5\0" "9", 3), std::string("0\0", 2), std::string("$\0", 2), std::string("-\0", 2),
    std::string("\0", 1),
};

// Values at and just past the limits of Int64 and QWord, in several bases; 18446744073709551616 is
// 2^64, the first value too large for QWord. The long run of zeros ending in 1 shows that leading
// zeros do not count as overflow. These texts go through the 64-bit functions only, since the
// 32-bit one differs from the runtime on large decimals.
const std::string Int64Texts[] = {
    "9223372036854775807", "-9223372036854775808", "9223372036854775808", "-9223372036854775809",
    "$7FFFFFFFFFFFFFFF", "$8000000000000000", "$FFFFFFFFFFFFFFFF", "-$FFFFFFFFFFFFFFFF", "$10000000000000000",
    "18446744073709551615", "18446744073709551616", "4294967296", "$100000000", "&1777777777777777777777",
    "%1111111111111111111111111111111111111111111111111111111111111111",
    "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000001",
};

// Turns a parse into one comparable text: the number, or X, which no decimal number can look like.
// v has no value until the parse succeeds, so it is read only in that branch.
std::string TryInt(std::string_view s) {
    int32_t v;
    return TryStrToInt(s, v) ? std::to_string(v) : "X";
}
std::string TryInt64(std::string_view s) {
    int64_t v;
    return TryStrToInt64(s, v) ? std::to_string(v) : "X";
}
std::string TryQWord(std::string_view s) {
    uint64_t v;
    return TryStrToQWord(s, v) ? std::to_string(v) : "X";
}

// Pascal twins of the helpers above, with the same names and the same X for a rejected text, so a
// row's expression and its C++ value go through matching steps. Msg returns the error's class and
// message, or none when nothing is raised.
const char* IntHelpers = R"(
function TryInt(const s: string): string;
var v: Longint;
begin
  if TryStrToInt(s, v) then Result := IntToStr(v) else Result := 'X';
end;
function TryInt64(const s: string): string;
var v: Int64;
begin
  if TryStrToInt64(s, v) then Result := IntToStr(v) else Result := 'X';
end;
function TryQWord(const s: string): string;
var v: QWord;
begin
  if TryStrToQWord(s, v) then Result := IntToStr(v) else Result := 'X';
end;
function Msg(const s: string): string;
begin
  try StrToInt64(s); Result := 'none'; except on e: Exception do Result := e.ClassName + ': ' + e.Message; end;
end;
)";

TEST(TextIntText, ParsesWhatTheRuntimesValParses) {
    testkit::TReferenceTable table("SysUtils, Math");
    for (const std::string& s : IntegerTexts) {
        // Each text is tried at all three sizes because the verdict may depend on the type: -12
        // fits both signed types but is no QWord.
        table.Add("TryInt(" + PascalStr(s) + ")", TryInt(s));
        table.Add("TryInt64(" + PascalStr(s) + ")", TryInt64(s));
        table.Add("TryQWord(" + PascalStr(s) + ")", TryQWord(s));
    }
    for (const std::string& s : Int64Texts) {
        table.Add("TryInt64(" + PascalStr(s) + ")", TryInt64(s));
        table.Add("TryQWord(" + PascalStr(s) + ")", TryQWord(s));
    }
    for (const std::string& s : {std::string("zz"), std::string(" 1 "), std::string("")}) {
        // Guard turns a raised error into text, which has to read like the class, colon and
        // message built by the Pascal Msg.
        table.Add("Msg(" + PascalStr(s) + ")", Guard([&]() -> std::string {
                      StrToInt64(s);
                      return "none";
                  }));
    }
    table.ExpectSameAsPascal(IntHelpers);
}

// Covers values too large for 32 bits in decimal and hexadecimal. The low 32 bits of $1FFFFFFFF
// are all ones, so simply dropping the upper bits would give -1 instead of a failure.
TEST(TextIntText, RejectsDecimalOverflowTheRuntimeWraps) {
    // The runtime's StrToInt reads "2147483648" as -2147483648; a caller expects an error, as for Int64.
    for (const char* s : {"2147483648", "-2147483649", "9223372036854775807", "$100000000", "$1FFFFFFFF"}) {
        // The 7 is a marker: a parser that stored a partial or wrapped result before failing would
        // overwrite it.
        int32_t v = 7;
        EXPECT_FALSE(TryStrToInt(s, v)) << s;
        EXPECT_EQ(v, 7) << "the value is left alone on failure";
        EXPECT_THROW(StrToInt(s), EConvertError) << s;
        EXPECT_EQ(StrToIntDef(s, -5), -5) << s;
    }
}

TEST(TextIntText, ErrorsNameTheText) {
    try {
        StrToInt(" 12x");
        FAIL();
    } catch (const EConvertError& e) {
        // The message quotes the text exactly as passed, leading space included.
        EXPECT_EQ(e.Message(), "\" 12x\" is an invalid integer");
    }
    EXPECT_THROW(StrToQWord("-1"), EConvertError);
    EXPECT_EQ(StrToInt64Def("x", 42), 42);
    // The text is the largest QWord and therefore valid, so the default of 1 must not appear.
    EXPECT_EQ(StrToQWordDef("18446744073709551615", 1), UINT64_MAX);
    // $80000000 is 2^31, which is too large for a positive Int32, but its negation is exactly the
    // minimum.
    EXPECT_EQ(StrToInt("-$80000000"), INT32_MIN);
    EXPECT_EQ(StrToInt64("-9223372036854775808"), INT64_MIN);
}

TEST(TextIntText, IntToStrAndIntToHexAsFreePascal) {
    testkit::TReferenceTable table("SysUtils, Math");
    // The minimum cannot be written as one literal, because its positive part exceeds Int64. The
    // comparison adds 1 to it and the suffix takes it off again, giving
    // Int64(-9223372036854775807)-1; other values are written as they are.
    for (int64_t v : {int64_t(0), int64_t(-1), int64_t(42), INT64_MIN, INT64_MAX})
        table.Add("IntToStr(Int64(" + std::to_string(v + (v == INT64_MIN)) + ")" + (v == INT64_MIN ? "-1" : "") + ")",
                  IntToStr(v));
    table.Add("IntToStr(QWord(18446744073709551615))", UIntToStr(UINT64_MAX));
    // Includes counts below one digit, and counts above the 8 digits of a 32-bit value (10) and
    // the 16 of a 64-bit value (17), to compare how both sides treat an odd width.
    const int digitCounts[] = {-3, 0, 1, 2, 4, 8, 10, 17};
    for (int32_t v : {0, 1, 255, -1, -255, INT32_MIN, INT32_MAX})
        for (int d : digitCounts)
            table.Add("IntToHex(Longint(" + std::to_string(int64_t(v)) + "), " + std::to_string(d) + ")",
                      IntToHex(v, d));
    for (int64_t v : {int64_t(-1), int64_t(-255), int64_t(1) << 40, INT64_MAX})
        for (int d : digitCounts)
            table.Add("IntToHex(Int64(" + std::to_string(v) + "), " + std::to_string(d) + ")", IntToHex(v, d));
    table.Add("IntToHex(Int64(-9223372036854775807-1), 2)", IntToHex(INT64_MIN, 2));
    table.Add("IntToHex(QWord(18446744073709551615), 2)", IntToHex(UINT64_MAX, 2));
    // Without a digit count: two per byte, and small signed types widen to 32 bits first.
    table.Add("IntToHex(Int8(-1))", IntToHex(int8_t(-1)));
    // The casts select the overload, and with it the width: uint8_t(10) gives the two digits 0A,
    // while the widened int8_t(-1) above gives eight F digits.
    table.Add("IntToHex(UInt8(10))", IntToHex(uint8_t(10)));
    table.Add("IntToHex(Int16(-2))", IntToHex(int16_t(-2)));
    table.Add("IntToHex(UInt16(65535))", IntToHex(uint16_t(65535)));
    table.Add("IntToHex(Int32(-3))", IntToHex(int32_t(-3)));
    table.Add("IntToHex(UInt32(4000000000))", IntToHex(uint32_t(4000000000u)));
    table.Add("IntToHex(Int64(-4))", IntToHex(int64_t(-4)));
    table.Add("IntToHex(UInt64(5))", IntToHex(uint64_t(5)));
    table.ExpectSameAsPascal();
}

// Mixes words in different case, numbers with fractions and exponents, surrounding blanks and
// malformed forms. No verdict is listed here, because the Pascal program decides which ones count
// as booleans.
const std::string BoolTexts[] = {
    "True", "true", "TRUE", "False", "fAlSe", "-1", "0", "1", "2.5", "0.0", "-0", "1e3", "1E-5", "0e10", ".5", "5.",
    "-.5e-3", " 1 ", "\t2\t", "1e", "1,5", "abc", "", " ", "True ", " true", "yes", "t", "0x1", "$1", "1.5.",
};

TEST(TextIntText, BooleansAsFreePascal) {
    testkit::TReferenceTable table("SysUtils, Math");
    for (const std::string& s : BoolTexts) {
        // Set afresh for each text, so a result cannot carry over from the previous row.
        bool b = false;
        table.Add("TryBool(" + PascalStr(s) + ")", TryStrToBool(s, b) ? testkit::BoolText(b) : "X");
    }
    table.Add("BoolToStr(True)", BoolToStr(true));
    table.Add("BoolToStr(False)", BoolToStr(false));
    table.Add("BoolToStr(True, True)", BoolToStr(true, true));
    table.Add("BoolToStr(False, True)", BoolToStr(false, true));
    table.Add("BoolToStr(False, 'yes', 'no')", BoolToStr(false, "yes", "no"));
    // The lambda is called on the spot, so the row receives its result: the message, or none if
    // nothing was raised.
    table.Add("Msg('maybe')", [] {
        try {
            StrToBool("maybe");
        } catch (const EConvertError& e) {
            return e.Message();
        }
        // Both returns must deduce the same type, so the literal is wrapped in std::string to
        // match Message().
        return std::string("none");
    }());
    // TryBool prints its result with BoolToStr(b, True), that is as a word, which BoolText must
    // spell the same way. Msg returns the message alone here, without the class name.
    const char* helpers = R"(
function TryBool(const s: string): string;
var b: Boolean;
begin
  if TryStrToBool(s, b) then Result := BoolToStr(b, True) else Result := 'X';
end;
function Msg(const s: string): string;
begin
  try StrToBool(s); Result := 'none'; except on e: Exception do Result := e.Message; end;
end;
)";
    table.ExpectSameAsPascal(helpers);
}

TEST(TextIntText, BooleansFollowTheDecimalSeparator) {
    // The settings are shared by the whole process, so a copy is kept and put back at the end. The
    // checks in between use EXPECT, which carries on after a failure and so still reaches the
    // restore.
    TFormatSettings saved = DefaultFormatSettings();
    DefaultFormatSettings().DecimalSeparator = ',';
    bool b = false;
    // A number is true when it is not zero: 1,5 reads as 1.5 and gives true, while 0,0 gives
    // false.
    EXPECT_TRUE(TryStrToBool("1,5", b));
    EXPECT_TRUE(b);
    EXPECT_TRUE(TryStrToBool("0,0", b));
    EXPECT_FALSE(b);
    EXPECT_TRUE(TryStrToBool("0.5", b)) << "'.' is still read, as the runtime's Val reads it";
    EXPECT_TRUE(b);
    // Either mark may separate the decimals, but a number can hold only one of them.
    EXPECT_FALSE(TryStrToBool("1.5,3", b));
    DefaultFormatSettings() = saved;
}

TEST(TextIntText, BooleansRejectWhatOnlyTheRuntimesParserTakes) {
    // The runtime's number reader takes these (and raises on "NaN" and "1e400"); none is a boolean to a user.
    for (const char* s : {".", "+.e1", "1e+", "Inf", "NaN", "-"}) {
        bool b;
        EXPECT_FALSE(TryStrToBool(s, b)) << s;
        // The default is true, so a text wrongly parsed as false would be noticed.
        EXPECT_TRUE(StrToBoolDef(s, true)) << s;
    }
    // Beyond the largest double, about 1.8e308, yet plainly not zero, so it must read as true.
    EXPECT_TRUE(StrToBool("1e400"));
}

} // namespace
} // namespace zf
