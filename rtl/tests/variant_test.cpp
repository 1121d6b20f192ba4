/*
 * Checks Variant against the Free Pascal runtime and against fixed expectations. For conversions,
 * operators and arrays, a test builds a Pascal program, runs it through testkit::RunPascal,
 * performs the same steps in C++ and compares the two outputs line by line. Both sides print a
 * value with its type name and a failure as its class and message, so a wrong type or wrong
 * exception shows up like a wrong value. The sample tables hold each Pascal expression next to its
 * C++ value and drive both sides, so row order and cell order must agree. The remaining tests
 * state their results directly, some because Free Pascal cannot serve as the reference there.
 */
#include <gtest/gtest.h>

#include <functional>

#include "rtl/currency.h"
#include "rtl/float_text.h"
#include "rtl/object.h"
#include "rtl/tests/variant_reference.h"
#include "rtl/variant.h"
#include "rtl/variant_access.h"
#include "testkit/pascal_reference.h"

namespace zf {

namespace {

using testkit::Guard;
using varianttest::D;

// The reference programs print with varianttest::PascalHelpers and this; ours below print the same way.
const char* const PascalBounds = R"(
function Bounds(const a: Variant): string;
var i: Integer;
begin
  Result := IntToStr(VarArrayDimCount(a));
  for i := 1 to VarArrayDimCount(a) do
    Result := Result + ' ' + IntToStr(VarArrayLowBound(a, i)) + '..' + IntToStr(VarArrayHighBound(a, i));
  Result := Result + ' ' + VarTypeAsText(VarType(a));
end;
)";

// The dimensions of an array: "2 0..1 5..6 Array of Variant".
std::string Bounds(const Variant& a) {
    // The text must equal that of the Pascal function above character by character, because the
    // two are compared as plain lines.
    std::string text = std::to_string(VarArrayDimCount(a));
    // Dimensions count from 1, as in the Pascal loop, whatever the index bounds inside each
    // dimension are.
    for (int i = 1; i <= VarArrayDimCount(a); ++i)
        text += " " + std::to_string(VarArrayLowBound(a, i)) + ".." + std::to_string(VarArrayHighBound(a, i));
    return text + " " + VarTypeAsText(VarType(a));
}

// A variant and the Pascal expression that makes the same value.
struct Sample {
    // Begins both output lines of the sample and is pasted between single quotes into the Pascal
    // program, so it must not contain an apostrophe.
    const char* name;
    // Pasted unchanged as an argument of a Pascal call. It has to yield the type code of the C++
    // value as well as its number, hence the many VarAsType calls: a bare Pascal literal would
    // pick its own type.
    const char* pascal;
    Variant value;
};

// A TDateTime counts days, with the time of day as the fraction, so date and time simply add up:
// 45356 days plus 47045 of 86400 seconds is about 45356.5445. The Pascal text of the "date" sample
// spells out the same sum and must change together with this one.
TDateTime SampleDate() {
    return EncodeDate(2024, 3, 5) + EncodeTime(13, 4, 5, 0);
}

// The conversion test calls this twice, once to write the Pascal program and once to compute our
// lines, so it must return the same rows in the same order each time. A new row needs a Pascal
// expression and a C++ value that agree in both type and value. Currency raw values count
// ten-thousandths: 12.345 is 123450.
std::vector<Sample> ConversionSamples() {
    // The values are picked to tell rules apart. Rounding 2.5, 3.5 and -2.5 gives 2, 4, -2 to
    // even, 3, 4, -3 away from zero, and 2, 3, -2 by truncation. 60000 fits a Word but not a
    // Smallint, 4000000000 a LongWord but not an Integer, and 18000000000000000000 a QWord but not
    // an Int64, so narrower targets meet values out of their range.
    return {
        {"empty", "Unassigned", Unassigned()},
        {"null", "Null", Null()},
        {"smallint", "VarAsType(5, varSmallint)", int16_t(5)},
        {"integer", "VarAsType(-7, varInteger)", -7},
        {"shortint", "VarAsType(-3, varShortInt)", int8_t(-3)},
        {"byte", "VarAsType(200, varByte)", uint8_t(200)},
        {"word", "VarAsType(60000, varWord)", uint16_t(60000)},
        {"longword", "VarAsType(4000000000, varLongWord)", uint32_t(4000000000u)},
        {"int64", "VarAsType(5000000000, varInt64)", int64_t(5000000000)},
        {"qword", "VarAsType(QWord(18000000000000000000), varQWord)", uint64_t(18000000000000000000u)},
        {"single", "VarAsType(2.5, varSingle)", 2.5f},
        {"single0.1", "VarAsType(0.1, varSingle)", 0.1f},
        {"double2.5", "Variant(2.5)", 2.5},
        {"double3.5", "Variant(3.5)", 3.5},
        {"double-2.5", "Variant(-2.5)", -2.5},
        {"double0.1", "Variant(0.1)", 0.1},
        {"double1e10", "Variant(1e10)", 1e10},
        {"double1e20", "Variant(1e20)", 1e20},
        {"double1/3", "Variant(1/3)", 1.0 / 3},
        {"currency", "VarAsType(12.345, varCurrency)", Currency::FromRaw(123450)},
        {"currency2.5", "VarAsType(2.5, varCurrency)", Currency::FromRaw(25000)},
        {"currencybig", "VarAsType(1234567.8912, varCurrency)", Currency::FromRaw(12345678912)},
        {"date", "VarFromDateTime(EncodeDate(2024,3,5) + EncodeTime(13,4,5,0))",
         VarFromDateTime(SampleDate())},
        {"dateonly", "VarFromDateTime(EncodeDate(2024,3,5))", VarFromDateTime(EncodeDate(2024, 3, 5))},
        {"timeonly", "VarFromDateTime(EncodeTime(6,30,0,0))", VarFromDateTime(EncodeTime(6, 30, 0, 0))},
        {"dateneg", "VarFromDateTime(-1.25)", VarFromDateTime(-1.25)},
        {"true", "Variant(True)", true},
        {"false", "Variant(False)", false},
        {"str12", "Variant('12')", "12"},
        {"str 12", "Variant(' 12')", " 12"},
        {"str12 ", "Variant('12 ')", "12 "},
        {"str12.5", "Variant('12.5')", "12.5"},
        {"str2.5", "Variant('2.5')", "2.5"},
        {"str-5.5", "Variant('-5.5')", "-5.5"},
        {"str1,5", "Variant('1,5')", "1,5"},
        {"str1,000.5", "Variant('1,000.5')", "1,000.5"},
        {"strabc", "Variant('abc')", "abc"},
        {"strempty", "Variant('')", ""},
        {"strtrue", "Variant('true')", "true"},
        {"strFALSE", "Variant('FALSE')", "FALSE"},
        {"str0", "Variant('0')", "0"},
        {"str-1", "Variant('-1')", "-1"},
        {"strhex", "Variant('$1F')", "$1F"},
        {"str0x1F", "Variant('0x1F')", "0x1F"},
        {"str1e3", "Variant('1e3')", "1e3"},
        {"strbig", "Variant('99999999999')", "99999999999"},
        {"strisodate", "Variant('2024-03-05')", "2024-03-05"},
        {"strdate", "Variant('5-3-2024 13:04')", "5-3-2024 13:04"},
        {"strtime", "Variant('13:04')", "13:04"},
        {"strutf8", "Variant('Grüße')", "Grüße"},
        {"olestr", "VarAsType('7', varOleStr)", Variant::FromText("7", varOleStr)},
        {"array", "VarArrayOf([1, 2])", VarArrayOf({1, 2})},
    };
}

// Must list the same 16 types in the same order as CastTargetNames, since cells are matched by
// position alone. The Pascal array in the conversion test has the fixed bounds 0..15, so adding a
// target means changing all three places.
const TVarType CastTargets[] = {varEmpty,    varSmallint, varInteger, varSingle,   varDouble, varCurrency,
                                varDate,     varOleStr,   varBoolean, varShortInt, varByte,   varWord,
                                varLongWord, varInt64,    varQWord,   varString};
const char* const CastTargetNames =
    "varEmpty, varSmallint, varInteger, varSingle, varDouble, varCurrency, varDate, varOleStr, varBoolean, "
    "varShortInt, varByte, varWord, varLongWord, varInt64, varQWord, varString";

} // namespace

// Every source type converted to every target, as assignments to typed variables and as VarAsType.
TEST(Variant, ConversionsMatchTheRuntime) {
    // Conv prints two lines per sample: nine conversions through typed variables and functions,
    // then one VarAsType cell per target. Each conversion has its own try block, so a failure
    // fills just its own cell and the ones after it still run.
    std::string declarations = std::string(varianttest::PascalHelpers) + PascalBounds + R"(
const Targets: array[0..15] of TVarType = ()" +
                               CastTargetNames + R"();

procedure Conv(const name: string; const v: Variant);
var i: Integer; i64: Int64; q: QWord; dbl: Double; b: Boolean; s: string; c: Currency; k: Integer;
begin
  write(name);
  try i := v; s := IntToStr(i); except on E: Exception do s := Err(E); end; write(' | ', s);
  try i64 := v; s := IntToStr(i64); except on E: Exception do s := Err(E); end; write(' | ', s);
  try q := v; s := IntToStr(q); except on E: Exception do s := Err(E); end; write(' | ', s);
  try dbl := v; s := FloatToStr(dbl); except on E: Exception do s := Err(E); end; write(' | ', s);
  try b := v; s := BoolToStr(b, True); except on E: Exception do s := Err(E); end; write(' | ', s);
  try s := v; except on E: Exception do s := Err(E); end; write(' | ', s);
  try c := v; s := CurrToStr(c); except on E: Exception do s := Err(E); end; write(' | ', s);
  try s := FloatToStr(VarToDateTime(v)); except on E: Exception do s := Err(E); end; write(' | ', s);
  try s := VarToStr(v); except on E: Exception do s := Err(E); end; write(' | ', s);
  writeln;
  write(name, ' as');
  for k := Low(Targets) to High(Targets) do
  begin
    try s := D(VarAsType(v, Targets[k])); except on E: Exception do s := Err(E); end;
    write(' | ', s);
  end;
  writeln;
end;
)";
    std::string statements;
    // Each sample becomes one call, for example Conv('null', Null);
    for (const Sample& s : ConversionSamples())
        statements += "  Conv('" + std::string(s.name) + "', " + s.pascal + ");\n";
    std::string reference = testkit::RunPascal(testkit::PascalProgram(statements, declarations));

    std::vector<std::string> ours;
    // The cells below follow the order of the write calls in Conv. Inserting or moving one here
    // without the same change there shifts every later cell of the line.
    for (const Sample& s : ConversionSamples()) {
        const Variant& v = s.value;
        std::string line = s.name;
        line += " | " + Guard([&] { return std::to_string(v.AsInteger()); });
        line += " | " + Guard([&] { return std::to_string(v.AsInt64()); });
        line += " | " + Guard([&] { return std::to_string(v.AsQWord()); });
        line += " | " + Guard([&] { return FloatToStr(v.AsDouble()); });
        // Spelled as BoolToStr(b, True) prints it in the Pascal program.
        line += " | " + Guard([&] { return std::string(v.AsBoolean() ? "True" : "False"); });
        line += " | " + Guard([&] { return v.AsString(); });
        line += " | " + Guard([&] { return CurrToStr(v.AsCurrency()); });
        line += " | " + Guard([&] { return FloatToStr(VarToDateTime(v)); });
        line += " | " + Guard([&] { return VarToStr(v); });
        ours.push_back(line);
        line = std::string(s.name) + " as";
        // D catches exceptions of its own, but VarAsType runs while D's argument is being built,
        // before D is entered. The outer Guard catches a failed cast there, just as the outer try
        // does in Conv.
        for (TVarType t : CastTargets)
            line += " | " + Guard([&] { return D(VarAsType(v, t)); });
        ours.push_back(line);
    }
    testkit::ExpectSameLines(ours, reference);
}

namespace {

// Two operands, each with the Pascal expression for it. The name and expressions go into the
// program as in Sample, with the same limits on quotes and the same need for matching types.
struct Pair {
    const char* name;
    const char* pascalA;
    const char* pascalB;
    Variant a, b;
};

// Mixed types appear in both orders where the side may matter, as with "int str" and "str int" or
// "false null" and "null false". The pairs at the ends of the Integer and Int64 ranges show what
// happens to a result that leaves them, for example 2147483647 + 1. Like the samples, the rows are
// built twice and must come out the same.
std::vector<Pair> OperandPairs() {
    // Four days apart, so subtracting the two dates has a small whole result.
    Variant date1 = VarFromDateTime(EncodeDate(2024, 3, 5)), date2 = VarFromDateTime(EncodeDate(2024, 3, 1));
    return {
        {"int int", "VarAsType(7, varInteger)", "VarAsType(2, varInteger)", 7, 2},
        {"int neg", "VarAsType(-7, varInteger)", "VarAsType(2, varInteger)", -7, 2},
        {"int dbl", "VarAsType(7, varInteger)", "Variant(2.5)", 7, 2.5},
        {"int str", "VarAsType(7, varInteger)", "Variant('2')", 7, "2"},
        {"str int", "Variant('7')", "VarAsType(2, varInteger)", "7", 2},
        {"str str", "Variant('7')", "Variant('2')", "7", "2"},
        {"str str2", "Variant('abc')", "Variant('abd')", "abc", "abd"},
        {"str prefix", "Variant('ab')", "Variant('abc')", "ab", "abc"},
        {"str case", "Variant('B')", "Variant('a')", "B", "a"},
        {"str same", "Variant('x')", "Variant('x')", "x", "x"},
        {"strfloat int", "Variant('7.5')", "VarAsType(2, varInteger)", "7.5", 2},
        {"strabc int", "Variant('abc')", "VarAsType(2, varInteger)", "abc", 2},
        {"str1.0 int", "Variant('1.0')", "VarAsType(1, varInteger)", "1.0", 1},
        {"int null", "VarAsType(7, varInteger)", "Null", 7, Null()},
        {"null int", "Null", "VarAsType(7, varInteger)", Null(), 7},
        {"null null", "Null", "Null", Null(), Null()},
        {"null empty", "Null", "Unassigned", Null(), Unassigned()},
        {"empty int", "Unassigned", "VarAsType(3, varInteger)", Unassigned(), 3},
        {"str empty", "Variant('x')", "Unassigned", "x", Unassigned()},
        {"empty empty", "Unassigned", "Unassigned", Unassigned(), Unassigned()},
        {"bool bool", "Variant(True)", "Variant(False)", true, false},
        {"bool int", "Variant(True)", "VarAsType(2, varInteger)", true, 2},
        {"bool str", "Variant(True)", "Variant('x')", true, "x"},
        {"bool strTrue", "Variant(True)", "Variant('True')", true, "True"},
        {"cur int", "VarAsType(1.5, varCurrency)", "VarAsType(2, varInteger)", Currency::FromRaw(15000), 2},
        {"cur dbl", "VarAsType(1.5, varCurrency)", "Variant(0.25)", Currency::FromRaw(15000), 0.25},
        {"cur cur", "VarAsType(1.5, varCurrency)", "VarAsType(0.3, varCurrency)", Currency::FromRaw(15000),
         Currency::FromRaw(3000)},
        {"int cur", "VarAsType(3, varInteger)", "VarAsType(1.5, varCurrency)", 3, Currency::FromRaw(15000)},
        {"date int", "VarFromDateTime(EncodeDate(2024,3,5))", "VarAsType(1, varInteger)", date1, 1},
        {"date date", "VarFromDateTime(EncodeDate(2024,3,5))", "VarFromDateTime(EncodeDate(2024,3,1))", date1,
         date2},
        {"int64 int", "VarAsType(5000000000, varInt64)", "VarAsType(3, varInteger)", int64_t(5000000000), 3},
        {"intmax int", "VarAsType(High(LongInt), varInteger)", "VarAsType(1, varInteger)", INT32_MAX, 1},
        {"int64max int", "VarAsType(High(Int64), varInt64)", "VarAsType(1, varInteger)", INT64_MAX, 1},
        {"int64max int64max", "VarAsType(High(Int64), varInt64)", "VarAsType(High(Int64), varInt64)",
         INT64_MAX, INT64_MAX},
        {"intmin neg", "VarAsType(Low(LongInt), varInteger)", "VarAsType(-1, varInteger)", INT32_MIN, -1},
        {"false null", "Variant(False)", "Null", false, Null()},
        {"true null", "Variant(True)", "Null", true, Null()},
        {"null false", "Null", "Variant(False)", Null(), false},
        {"null true", "Null", "Variant(True)", Null(), true},
        {"str date", "Variant('5-3-2024')", "VarFromDateTime(EncodeDate(2024,3,5))", "5-3-2024", date1},
        {"byte word", "VarAsType(200, varByte)", "VarAsType(60000, varWord)", uint8_t(200), uint16_t(60000)},
        {"longword int", "VarAsType(4000000000, varLongWord)", "VarAsType(3, varInteger)",
         uint32_t(4000000000u), 3},
        {"dbl dbl", "Variant(0.1)", "Variant(0.2)", 0.1, 0.2},
        {"int dbleq", "VarAsType(2, varInteger)", "Variant(2.0)", 2, 2.0},
        {"str dbleq", "Variant('2')", "Variant(2.0)", "2", 2.0},
        {"single dbl", "VarAsType(0.5, varSingle)", "Variant(0.25)", 0.5f, 0.25},
        {"array int", "VarArrayOf([1, 2])", "VarAsType(1, varInteger)", VarArrayOf({1, 2}), 1},
        {"array null", "VarArrayOf([1, 2])", "Null", VarArrayOf({1, 2}), Null()},
    };
}

} // namespace

// Arithmetic, logic and comparison of pairs of operands of different types.
TEST(Variant, OperatorsMatchTheRuntime) {
    // Bin prints 19 cells for a pair, or 16 when either operand is Empty, because it then leaves
    // out the three divisions. The results of arithmetic and logic go through D, so their type is
    // compared too, while comparisons print as True or False.
    std::string declarations = std::string(varianttest::PascalHelpers) + PascalBounds + R"(
function Rel(r: TVariantRelationship): string;
begin
  Result := GetEnumName(TypeInfo(TVariantRelationship), Ord(r));
end;

procedure Bin(const name: string; const a, b: Variant);
var s: string;
begin
  write(name);
  try s := D(a + b); except on E: Exception do s := Err(E); end; write(' | ', s);
  try s := D(a - b); except on E: Exception do s := Err(E); end; write(' | ', s);
  try s := D(a * b); except on E: Exception do s := Err(E); end; write(' | ', s);
  if not (VarIsEmpty(a) or VarIsEmpty(b)) then
  begin
    try s := D(a / b); except on E: Exception do s := Err(E); end; write(' | ', s);
    try s := D(a div b); except on E: Exception do s := Err(E); end; write(' | ', s);
    try s := D(a mod b); except on E: Exception do s := Err(E); end; write(' | ', s);
  end;
  try s := D(a and b); except on E: Exception do s := Err(E); end; write(' | ', s);
  try s := D(a or b); except on E: Exception do s := Err(E); end; write(' | ', s);
  try s := D(a xor b); except on E: Exception do s := Err(E); end; write(' | ', s);
  try s := BoolToStr(a = b, True); except on E: Exception do s := Err(E); end; write(' | ', s);
  try s := BoolToStr(a <> b, True); except on E: Exception do s := Err(E); end; write(' | ', s);
  try s := BoolToStr(a < b, True); except on E: Exception do s := Err(E); end; write(' | ', s);
  try s := BoolToStr(a <= b, True); except on E: Exception do s := Err(E); end; write(' | ', s);
  try s := BoolToStr(a > b, True); except on E: Exception do s := Err(E); end; write(' | ', s);
  try s := BoolToStr(a >= b, True); except on E: Exception do s := Err(E); end; write(' | ', s);
  try s := Rel(VarCompareValue(a, b)); except on E: Exception do s := Err(E); end; write(' | ', s);
  try s := BoolToStr(VarSameValue(a, b), True); except on E: Exception do s := Err(E); end; write(' | ', s);
  try s := D(-a); except on E: Exception do s := Err(E); end; write(' | ', s);
  try s := D(not a); except on E: Exception do s := Err(E); end; write(' | ', s);
  writeln;
end;
)";
    std::string statements;
    for (const Pair& p : OperandPairs())
        statements += "  Bin('" + std::string(p.name) + "', " + p.pascalA + ", " + p.pascalB + ");\n";
    std::string reference = testkit::RunPascal(testkit::PascalProgram(statements, declarations));

    // This helper takes the name b, which is why the right operand is called c in the loop below.
    auto b = [](bool v) { return std::string(v ? "True" : "False"); };
    std::vector<std::string> ours;
    for (const Pair& p : OperandPairs()) {
        const Variant &a = p.a, &c = p.b;
        std::string line = p.name;
        // D adds the result type to the text, so a sum with the right number but the wrong type
        // still fails. Joining "ab" and "cd", for instance, gives "String:abcd".
        line += " | " + Guard([&] { return D(a + c); });
        line += " | " + Guard([&] { return D(a - c); });
        line += " | " + Guard([&] { return D(a * c); });
        // Has to be the same condition as in Bin. If only one side skipped the divisions, the rest
        // of the line would be three cells out of step.
        if (!VarIsEmpty(a) && !VarIsEmpty(c)) {
            line += " | " + Guard([&] { return D(a / c); });
            // C++ has no div operator, so the whole quotient is a function while / is the real
            // one: 7 and 2 give 3 here and 3.5 above.
            line += " | " + Guard([&] { return D(IntDiv(a, c)); });
            line += " | " + Guard([&] { return D(a % c); });
        }
        // Pascal's and, or, xor and not correspond to the operators &, |, ^ and ~ on Variant, not
        // to && and ||.
        line += " | " + Guard([&] { return D(a & c); });
        line += " | " + Guard([&] { return D(a | c); });
        line += " | " + Guard([&] { return D(a ^ c); });
        line += " | " + Guard([&] { return b(a == c); });
        line += " | " + Guard([&] { return b(a != c); });
        line += " | " + Guard([&] { return b(a < c); });
        line += " | " + Guard([&] { return b(a <= c); });
        line += " | " + Guard([&] { return b(a > c); });
        line += " | " + Guard([&] { return b(a >= c); });
        // Prints the enumerator's name, as Rel does through the type information in Pascal.
        line += " | " + Guard([&] { return GetEnumName(VarCompareValue(a, c)); });
        line += " | " + Guard([&] { return b(VarSameValue(a, c)); });
        // The unary operators use the left operand alone, so the right one has no influence on
        // these last two cells.
        line += " | " + Guard([&] { return D(-a); });
        line += " | " + Guard([&] { return D(~a); });
        ours.push_back(line);
    }
    testkit::ExpectSameLines(ours, reference);
}

// Division by zero and overflow are checked here rather than against Free Pascal: its floating-point
// exceptions stay pending between statements and surface at a later operation, and Empty / Empty ends
// its program.
TEST(Variant, DivisionByZeroAndOverflow) {
    // The exception class tells the kinds of division apart. A real quotient of a nonzero number
    // by zero raises EZeroDivide, and 0 / 0 raises EInvalidOp because it has no value at all.
    // IntDiv and % raise EDivByZero.
    EXPECT_THROW(Variant(7) / Variant(0), EZeroDivide);
    EXPECT_THROW(Variant(7.5) / Variant(0.0), EZeroDivide);
    EXPECT_THROW(Variant(0) / Variant(0), EInvalidOp);
    EXPECT_THROW(IntDiv(Variant(7), Variant(0)), EDivByZero);
    EXPECT_THROW(Variant(7) % Variant(int64_t(0)), EDivByZero);
    // Raw 10000 is the Currency value 1, and dividing it by zero is treated like any other real
    // division.
    EXPECT_THROW(Variant(Currency::FromRaw(10000)) / Variant(0), EZeroDivide);
    // An Empty operand of a division raises EDivByZero on either side, even where the divisor is
    // 1, so it is not simply taken as zero in a real division.
    EXPECT_THROW(Unassigned() / Variant(1), EDivByZero);
    EXPECT_THROW(Variant(1) / Unassigned(), EDivByZero);
    EXPECT_THROW(IntDiv(Unassigned(), Variant(1)), EDivByZero);
    // Null takes precedence over the zero check: the result is Null and nothing is raised.
    EXPECT_TRUE(VarIsNull(Null() / Variant(0)));
    // A Currency product beyond the range fails as the processor's conversion does (Free Pascal reports it
    // at its next floating-point operation).
    EXPECT_THROW(Variant(Currency::FromRaw(9000000000000000000)) * Variant(3), EInvalidOp);
    // 1e300 is far above the largest Single, about 3.4e38. Narrowing it to Single reports an
    // overflow, whereas turning it into an integer on the next line is an invalid operation.
    EXPECT_THROW(VarAsType(1e300, varSingle), EOverflow);
    EXPECT_THROW(Variant(1e300).AsInteger(), EInvalidOp);
    // Arrays are limited to 2^31 - 1 elements, as the runtime's safe arrays.
    EXPECT_THROW(VarArrayCreate({0, 100000, 0, 100000}, varByte), EVariantArrayCreateError);
    // Two by two elements. VarArrayRedim changes the last dimension, so the new high bound would
    // give 2 * 2147483647 = 4294967294 elements. The last dimension alone would still be within
    // the limit, so the check has to use the product of all dimensions.
    Variant a = VarArrayCreate({0, 1, 0, 1}, varByte);
    EXPECT_THROW(VarArrayRedim(a, INT32_MAX - 1), EVariantArrayCreateError);
    // A failed resize must leave the array with its old bounds.
    EXPECT_EQ(VarArrayHighBound(a, 2), 1);
    // The one quotient that does not fit: the runtime's processor would trap, we wrap.
    EXPECT_EQ(IntDiv(Variant(INT32_MIN), Variant(-1)).AsInt64(), int64_t(INT32_MIN));
}

// Replays one Pascal script statement by statement. The arrays carry their contents from step to
// step, so a step added, dropped or moved on one side must be changed on the other too, or the
// lines after it no longer correspond.
TEST(Variant, ArraysMatchTheRuntime) {
    std::string statements = R"(
  a := VarArrayCreate([1, 3], varInteger);
  writeln(Bounds(a), ' ', D(a[2]));
  a[1] := '5'; writeln(D(a[1]));
  try a[2] := 'abc'; writeln(D(a[2])); except on E: Exception do writeln(Err(E)); end;
  a[2] := 2.5; writeln(D(a[2]));
  a[3] := True; writeln(D(a[3]));
  try a[4] := 1; except on E: Exception do writeln(Err(E)); end;
  try writeln(D(a[0])); except on E: Exception do writeln(Err(E)); end;
  try writeln(D(a[1, 1])); except on E: Exception do writeln(Err(E)); end;
  try writeln(VarArrayHighBound(a, 2)); except on E: Exception do writeln(Err(E)); end;
  try writeln(VarArrayLowBound(a, 0)); except on E: Exception do writeln(Err(E)); end;
  try writeln(VarArrayHighBound(Variant(5), 1)); except on E: Exception do writeln(Err(E)); end;
  try v := VarAsType(5, varInteger); writeln(D(v[0])); except on E: Exception do writeln(Err(E)); end;
  writeln(VarArrayDimCount(5), ' ', VarIsArray(a), ' ', VarIsArray(5));
  try writeln(D(VarArrayCreate([1, 3, 4], varInteger))); except on E: Exception do writeln(Err(E)); end;
  try writeln(D(VarArrayCreate([3, 1], varInteger))); except on E: Exception do writeln(Err(E)); end;
  try writeln(D(VarArrayCreate([0, 1], varString))); except on E: Exception do writeln(Err(E)); end;
  try writeln(D(VarArrayCreate([0, 1], varInt64))); except on E: Exception do writeln(Err(E)); end;
  b := VarArrayCreate([0, 2], varOleStr); writeln(D(b[0]), ' ', VarTypeAsText(VarType(b)));
  b := VarArrayCreate([0, 1], varDouble); b[1] := '2.5'; writeln(D(b[0]), ' ', D(b[1]));
  a := VarArrayCreate([0, 1, 5, 6], varVariant);
  writeln(Bounds(a), ' ', D(a[0, 5]));
  a[1, 6] := 'x'; a[0, 6] := 7; a[1, 5] := Null;
  writeln(D(a[1, 6]), ' ', D(a[0, 6]), ' ', D(a[1, 5]), ' ', D(a[0, 5]));
  try writeln(D(a[1])); except on E: Exception do writeln(Err(E)); end;
  try writeln(D(a[2, 5])); except on E: Exception do writeln(Err(E)); end;
  try writeln(D(a[1, 7])); except on E: Exception do writeln(Err(E)); end;
  a := VarArrayOf([1, 'two', 3.5, Null, True]);
  writeln(Bounds(a));
  writeln(D(a[0]), ' ', D(a[1]), ' ', D(a[2]), ' ', D(a[3]), ' ', D(a[4]));
  a := VarArrayOf([]);
  writeln(Bounds(a));
  a := VarArrayCreate([0, 4], varInteger); a[4] := 44; a[1] := 11;
  VarArrayRedim(a, 2); writeln(VarArrayHighBound(a, 1), ' ', D(a[1]), ' ', D(a[2]));
  VarArrayRedim(a, 6); writeln(VarArrayHighBound(a, 1), ' ', D(a[1]), ' ', D(a[6]));
  try VarArrayRedim(a, -2); except on E: Exception do writeln(Err(E)); end;
  a := VarArrayOf([1, 2]); b := a; b[0] := 9; writeln(D(a[0]), ' ', D(b[0]));
  a := VarArrayCreate([0, 1, 1, 2, 0, 1], varVariant); a[1, 2, 0] := 'far'; a[0, 1, 1] := 5;
  b := a; b[0, 1, 1] := 6; writeln(Bounds(b), ' ', D(a[0, 1, 1]), ' ', D(b[0, 1, 1]), ' ', D(b[1, 2, 0]));
  VarArrayRedim(b, 3); writeln(Bounds(b), ' ', Bounds(a));
  try writeln(D(b[1, 2])); except on E: Exception do writeln(Err(E)); end;
)";
    // The program needs its variables declared next to the helpers. Its b is called c on the C++
    // side, where b is the Boolean printer.
    std::string reference = testkit::RunPascal(testkit::PascalProgram(
        statements, std::string(varianttest::PascalHelpers) + PascalBounds + "var a, b, v: Variant;"));

    std::vector<std::string> out;
    auto line = [&](std::string s) { out.push_back(std::move(s)); };
    // Stands for a Pascal statement inside try and except: the output is either the result or the
    // error text. Steps without a try in the script use line instead, so an unexpected exception
    // there ends the test.
    auto tryLine = [&](const std::function<std::string()>& f) { out.push_back(Guard(f)); };
    auto str = [](auto n) { return std::to_string(n); };
    // Upper case, because writeln prints a Boolean that way, unlike the BoolToStr calls in the
    // other programs.
    auto b = [](bool v) { return std::string(v ? "TRUE" : "FALSE"); };

    // Bounds come in pairs of low and high, so this array has the three elements 1 to 3, and the
    // indexes 0 and 4 used further down lie just outside it.
    Variant a = VarArrayCreate({1, 3}, varInteger);
    line(Bounds(a) + " " + D(a[2]));
    // A typed array converts what is stored to its element type, so the text "5" is read back as
    // an Integer.
    a.SetElement({1}, "5");
    line(D(a[1]));
    // The store and the read share one lambda, as they share one try block in Pascal: if the store
    // fails, the read is skipped and one error line is printed.
    tryLine([&] {
        a.SetElement({2}, "abc");
        return D(a[2]);
    });
    // The element is an Integer, so 2.5 has to be rounded on the way in, and the line shows which
    // way.
    a.SetElement({2}, 2.5);
    line(D(a[2]));
    a.SetElement({3}, true);
    line(D(a[3]));
    // Pascal prints at this step only if the store raises. The empty text returned on success
    // keeps a store that wrongly succeeds from passing as the expected error line.
    tryLine([&] {
        a.SetElement({4}, 1);
        return std::string();
    });
    tryLine([&] { return D(a[0]); });
    // Wrong requests of different kinds: two indexes for one dimension, dimension 2 of a
    // one-dimensional array, dimension 0 although counting starts at 1, the bound of a plain
    // number, and an index into a plain number.
    tryLine([&] { return D(a.GetElement({1, 1})); });
    tryLine([&] { return str(VarArrayHighBound(a, 2)); });
    tryLine([&] { return str(VarArrayLowBound(a, 0)); });
    tryLine([&] { return str(VarArrayHighBound(Variant(5), 1)); });
    tryLine([&] { return D(Variant(5)[0]); });
    line(str(VarArrayDimCount(5)) + " " + b(VarIsArray(a)) + " " + b(VarIsArray(5)));
    // Doubtful creation requests: three bounds, which leave the second pair incomplete, a high
    // bound below the low one, and the element types varString and varInt64. The reference decides
    // whether each of them raises and with what message.
    tryLine([&] { return D(VarArrayCreate({1, 3, 4}, varInteger)); });
    tryLine([&] { return D(VarArrayCreate({3, 1}, varInteger)); });
    tryLine([&] { return D(VarArrayCreate({0, 1}, varString)); });
    tryLine([&] { return D(VarArrayCreate({0, 1}, varInt64)); });
    Variant c = VarArrayCreate({0, 2}, varOleStr);
    line(D(c[0]) + " " + VarTypeAsText(VarType(c)));
    c = VarArrayCreate({0, 1}, varDouble);
    c.SetElement({1}, "2.5");
    line(D(c[0]) + " " + D(c[1]));
    // Two dimensions, 0..1 and 5..6, so four elements, each a Variant that can hold a type of its
    // own.
    a = VarArrayCreate({0, 1, 5, 6}, varVariant);
    line(Bounds(a) + " " + D(a.GetElement({0, 5})));
    a.SetElement({1, 6}, "x");
    // Pascal gives the literal 7 its smallest type, ShortInt, and a Variant element keeps the type
    // it is given. A plain 7 would be stored here as Integer, and D would print another type name.
    a.SetElement({0, 6}, int8_t(7));
    a.SetElement({1, 5}, Null());
    line(D(a.GetElement({1, 6})) + " " + D(a.GetElement({0, 6})) + " " + D(a.GetElement({1, 5})) + " " +
         D(a.GetElement({0, 5})));
    // First too few indexes, then an index past the first dimension, then one past the second, so
    // both dimensions are range-checked separately.
    tryLine([&] { return D(a[1]); });
    tryLine([&] { return D(a.GetElement({2, 5})); });
    tryLine([&] { return D(a.GetElement({1, 7})); });
    a = VarArrayOf({int8_t(1), "two", 3.5, Null(), true});
    line(Bounds(a));
    line(D(a[0]) + " " + D(a[1]) + " " + D(a[2]) + " " + D(a[3]) + " " + D(a[4]));
    // Shows what bounds an array reports when it has no elements.
    a = VarArrayOf(std::vector<Variant>{});
    line(Bounds(a));
    a = VarArrayCreate({0, 4}, varInteger);
    a.SetElement({4}, 44);
    a.SetElement({1}, 11);
    // Shrinking to 0..2 drops elements 3 and 4, including the 44. Growing to 0..6 afterwards shows
    // that 11 is still at index 1 and what a newly added element holds.
    VarArrayRedim(a, 2);
    line(str(VarArrayHighBound(a, 1)) + " " + D(a[1]) + " " + D(a[2]));
    VarArrayRedim(a, 6);
    line(str(VarArrayHighBound(a, 1)) + " " + D(a[1]) + " " + D(a[6]));
    // With a low bound of 0, a high bound of -1 would describe an empty dimension, and -2 goes one
    // below even that.
    tryLine([&] {
        VarArrayRedim(a, -2);
        return std::string();
    });
    a = VarArrayOf({int8_t(1), int8_t(2)});
    // Assigning an array copies its value: the store into c must not show through a, so the line
    // prints element 0 of both.
    c = a;
    c.SetElement({0}, int8_t(9));
    line(D(a[0]) + " " + D(c[0]));
    // Three dimensions of two elements each, the middle one starting at 1. Values are stored at
    // different corners so that a mistake in turning three indexes into one position would be
    // noticed.
    a = VarArrayCreate({0, 1, 1, 2, 0, 1}, varVariant);
    a.SetElement({1, 2, 0}, "far");
    a.SetElement({0, 1, 1}, int8_t(5));
    c = a;
    c.SetElement({0, 1, 1}, int8_t(6));
    line(Bounds(c) + " " + D(a.GetElement({0, 1, 1})) + " " + D(c.GetElement({0, 1, 1})) + " " +
         D(c.GetElement({1, 2, 0})));
    // Resizes the last dimension of c from 0..1 to 0..3, which takes it from 8 to 16 elements. The
    // bounds of a are printed as well, since the copy must not affect them.
    VarArrayRedim(c, 3);
    line(Bounds(c) + " " + Bounds(a));
    tryLine([&] { return D(c.GetElement({1, 2})); });

    testkit::ExpectSameLines(out, reference);
}

// Each C++ argument type must select its own type code. The easy ones to lose are a string
// literal, which as a pointer could also convert to bool, and a char, which is an integer type in
// C++ but becomes text here.
TEST(Variant, ConstructorsKeepTheirTypeCodes) {
    struct Case {
        Variant value;
        TVarType type;
    };
    const Case cases[] = {
        {Variant(), varEmpty},
        {Null(), varNull},
        {int8_t(1), varShortInt},
        {uint8_t(1), varByte},
        {int16_t(1), varSmallint},
        {uint16_t(1), varWord},
        {1, varInteger},
        {1u, varLongWord},
        {int64_t(1), varInt64},
        {1LL, varInt64},
        {uint64_t(1), varQWord},
        {1.0f, varSingle},
        {1.0, varDouble},
        {Currency::FromRaw(1), varCurrency},
        {VarFromDateTime(1), varDate},
        {true, varBoolean},
        {"a", varString},
        {std::string("a"), varString},
        {std::string_view("a"), varString},
        {'a', varString},
        {Variant::FromText("a", varOleStr), varOleStr},
        {Variant::FromText("a", varUString), varUString},
        {VarArrayOf({1}), varArray | varVariant},
    };
    // On a mismatch the message names the expected type, which identifies the failing row.
    for (const Case& c : cases)
        EXPECT_EQ(VarType(c.value), c.type) << VarTypeAsText(c.type);
    // FromText takes a type code, but only for text: a number type is refused even before there is
    // any question of whether "a" could be read as a number.
    EXPECT_THROW(Variant::FromText("a", varInteger), EVariantTypeCastError);
}

// Text stays in the kind it already has, while a number or an Empty first becomes varString: 12
// turns into "12x", and Empty counts as "".
TEST(Variant, AppendTextKeepsTheTextTypeAndConvertsOthers) {
    Variant wide = Variant::FromText("ab", varOleStr);
    // These two bytes are one character in UTF-8, and appending must carry them over unchanged.
    VarAppendText(wide, "\xC3\xA9");
    EXPECT_EQ(VarType(wide), varOleStr);
    EXPECT_EQ(wide.AsString(), "ab\xC3\xA9");
    Variant number = 12;
    VarAppendText(number, "x");
    EXPECT_EQ(VarType(number), varString);
    EXPECT_EQ(number.AsString(), "12x");
    Variant empty;
    VarAppendText(empty, "a");
    EXPECT_EQ(VarType(empty), varString);
    EXPECT_EQ(empty.AsString(), "a");
    Variant copy = wide; // copies stay independent
    VarAppendText(wide, "!");
    EXPECT_EQ(copy.AsString(), "ab\xC3\xA9");
    EXPECT_EQ(VarTextBytes(wide), "ab\xC3\xA9!");
    // VarTextBytes does not convert: a number yields an empty text, not "5".
    EXPECT_EQ(VarTextBytes(Variant(5)), "");
}

// A temporary hands its text over; every other kind converts as from a named value.
TEST(Variant, ATemporaryGivesItsTextAsANamedOneWould) {
    const std::string longText(100, 'x'); // beyond the string's inline buffer
    // Calling AsString directly on the result of FromText exercises the temporary case for each of
    // the three text types.
    for (TVarType type : {varString, varOleStr, varUString})
        EXPECT_EQ(Variant::FromText(longText, type).AsString(), longText) << VarTypeAsText(type);
    struct Case {
        Variant value;
        const char* text;
    };
    const Case cases[] = {{Variant(12), "12"}, {Variant(true), "True"}, {Variant(), ""}, {Variant(1.5), "1.5"}};
    for (const Case& c : cases) {
        // The two checks below differ only in whether AsString is called on a temporary or on this
        // named variable.
        Variant named = c.value;
        EXPECT_EQ(Variant(c.value).AsString(), c.text);
        EXPECT_EQ(named.AsString(), c.text);
    }
    // Null has no text here and raises, unlike VarToStr, which turns it into an empty string.
    EXPECT_THROW(Variant(Null()).AsString(), EVariantTypeCastError);
}

// VarSetInteger and VarGetInteger work on varInteger and varInt64 only. For another type they
// return false, and a refused set leaves the value as it was, so a caller must check the result
// and fall back to the general conversion.
TEST(Variant, IntegersReadAndWriteInPlace) {
    Variant i = 1, j = int64_t(1), d = 1.5, s = "1";
    // The argument is 4294967303, and its low 32 bits are 7. The type stays varInteger instead of
    // widening to hold the value.
    EXPECT_TRUE(VarSetInteger(i, int64_t(1) << 32 | 7)); // wraps to 32 bits
    EXPECT_EQ(VarType(i), varInteger);
    EXPECT_EQ(i.AsInt64(), 7);
    EXPECT_TRUE(VarSetInteger(i, -5));
    EXPECT_EQ(i.AsInt64(), -5);
    EXPECT_EQ(i, Variant(-5));
    // A varInt64 keeps the full 64-bit range, down to its lowest value.
    EXPECT_TRUE(VarSetInteger(j, INT64_MIN));
    EXPECT_EQ(j.AsInt64(), INT64_MIN);
    EXPECT_FALSE(VarSetInteger(d, 2));
    EXPECT_FALSE(VarSetInteger(s, 2));
    EXPECT_EQ(d.AsDouble(), 1.5);
    EXPECT_EQ(s.AsString(), "1");
    int64_t got = 0;
    EXPECT_TRUE(VarGetInteger(i, got));
    EXPECT_EQ(got, -5);
    EXPECT_TRUE(VarGetInteger(j, got));
    EXPECT_EQ(got, INT64_MIN);
    // A Byte is refused as well, although it is an integer type.
    EXPECT_FALSE(VarGetInteger(d, got) || VarGetInteger(s, got) || VarGetInteger(Variant(uint8_t(1)), got));
}

TEST(Variant, TypeTests) {
    // Borderline cases for the checks below: Currency counts as a float and as numeric, while a
    // date counts as neither.
    Variant cur = Currency::FromRaw(1), date = VarFromDateTime(1), arr = VarArrayCreate({0, 1}, varInteger);
    // A Boolean counts as ordinal, and on the numeric line below as numeric too.
    EXPECT_TRUE(VarIsOrdinal(true) && VarIsOrdinal(uint64_t(1)) && !VarIsOrdinal(1.0));
    EXPECT_TRUE(VarIsFloat(cur) && VarIsFloat(1.5f) && !VarIsFloat(date));
    EXPECT_TRUE(VarIsNumeric(true) && VarIsNumeric(cur) && !VarIsNumeric("1") && !VarIsNumeric(date));
    EXPECT_TRUE(VarIsStr(Variant::FromText("x", varUString)) && VarIsStr("") && !VarIsStr(1));
    // Null and Empty are kept apart: only Empty is clear or empty, and only Null is null.
    EXPECT_TRUE(VarIsClear(Variant()) && !VarIsClear(Null()) && VarIsNull(Null()) && !VarIsEmpty(Null()));
    // VarIsOrdinal looks at the element type, so an array of Integer is both an array and ordinal.
    // Code that needs a single number has to test VarIsArray as well.
    EXPECT_TRUE(VarIsArray(arr) && VarIsOrdinal(arr) && !VarIsArray(1));
    EXPECT_EQ(VarTypeAsText(VarType(arr)), "Array of Integer");
    EXPECT_EQ(VarTypeAsText(varLongWord), "DWord");
    // A type code without a name is printed in hexadecimal after a dollar sign.
    EXPECT_EQ(VarTypeAsText(0x0123), "$0123");
}

// Free Pascal compares wide text through its widestring manager, which the reference programs lack;
// all text kinds here are UTF-8 and compare byte-wise.
TEST(Variant, TextKindsMix) {
    // Joining text of two kinds gives the OleStr kind if the right operand has it, while two plain
    // strings stay String. Comparison ignores the kind and looks at the bytes.
    Variant ole = Variant::FromText("cd", varOleStr);
    EXPECT_EQ(D(Variant("ab") + ole), "OleStr:abcd");
    EXPECT_EQ(D(Variant("ab") + Variant("cd")), "String:abcd");
    EXPECT_TRUE(Variant("ab") < ole);
    EXPECT_TRUE(Variant::FromText("x", varUString) == Variant("x"));
    // Trailing spaces count, so these texts differ.
    EXPECT_FALSE(Variant("x") == Variant("x "));
    EXPECT_TRUE(Variant("é") > Variant("z")); // code-point order
}

// Null and Empty convert differently: Null raises in most typed reads here, while Empty acts as
// zero, an empty string or False.
TEST(Variant, NullAndEmptyRules) {
    EXPECT_EQ(VarToStr(Null()), "");
    EXPECT_EQ(VarToStrDef(Null(), "n/a"), "n/a");
    // Only Null selects the default text. Empty has a text of its own, the empty one.
    EXPECT_EQ(VarToStrDef(Variant(), "n/a"), "");
    // The message names Int64 although a 32-bit integer was asked for, so the wording does not
    // depend on the width requested.
    try {
        Null().AsInteger();
        FAIL();
    } catch (const EVariantTypeCastError& e) {
        EXPECT_EQ(e.Message(), "Could not convert variant of type (Null) into type (Int64)");
    }
    // The handler for the more specific class comes first, since the general one would otherwise
    // catch that error too and the wrong class would go unnoticed.
    try {
        VarToDateTime(Null());
        FAIL();
    } catch (const EVariantTypeCastError&) {
        FAIL() << "VarToDateTime raises the plain EVariantError";
    } catch (const EVariantError& e) {
        EXPECT_EQ(e.Message(), "Invalid variant type cast");
    }
    EXPECT_EQ(Variant().AsInteger(), 0);
    EXPECT_EQ(Variant().AsString(), "");
    EXPECT_FALSE(Variant().AsBoolean());
    // Null with and/or keeps a result that Null cannot change.
    EXPECT_EQ(VarType(Variant(false) & Null()), varBoolean);
    // True and Null depends on the unknown operand, so the result is Null. False and Null is False
    // either way, and likewise Null or True is True.
    EXPECT_EQ(VarType(Variant(true) & Null()), varNull);
    EXPECT_EQ(VarType(Null() | Variant(true)), varBoolean);
}

// Changing a copy must leave the source alone, for text as well as for arrays, however the storage
// behind them is arranged.
TEST(Variant, CopiesAreIndependentValues) {
    Variant text = "abc";
    Variant copy = text;
    copy += "d";
    EXPECT_EQ(text.AsString(), "abc");
    EXPECT_EQ(copy.AsString(), "abcd");

    Variant arr = VarArrayOf({1, 2, 3});
    Variant arrCopy = arr;
    arrCopy.SetElement({1}, 20);
    EXPECT_EQ(arr[1].AsInteger(), 2);
    EXPECT_EQ(arrCopy[1].AsInteger(), 20);

    Variant moved = std::move(arrCopy);
    EXPECT_TRUE(VarIsEmpty(arrCopy)); // NOLINT(bugprone-use-after-move): a moved-from Variant is Empty
    EXPECT_EQ(moved[1].AsInteger(), 20);
    Variant& same = moved;
    // The assignment must not release the old array before it has taken over the new one, as both
    // are the same here.
    moved = same; // self-assignment keeps the value
    EXPECT_EQ(moved[2].AsInteger(), 3);

    // Arrays nest, and the inner array is a value too.
    Variant outer = VarArrayOf({arr, "x"});
    // Element 0 of arr becomes 100, but the array nested in outer was copied when outer was built
    // and still holds 1.
    arr.SetElement({0}, 100);
    EXPECT_EQ(outer[0][0].AsInteger(), 1);
}

// The Variant carries a varInt64 handle and does not own the object, so the creator still has to
// free it. Both a handle of nullptr and a Null convert back to nullptr.
TEST(Variant, ObjectsTravelAsHandles) {
    TObject* obj = Create<TObject>();
    Variant v = VarFromObject(obj);
    EXPECT_EQ(VarType(v), varInt64);
    EXPECT_EQ(VarToObject(v), obj);
    EXPECT_EQ(VarToObject(VarFromObject(nullptr)), nullptr);
    EXPECT_EQ(VarToObject(Null()), nullptr);
    obj->Free();
    // Once the object is freed, its handle raises instead of returning the old pointer. A number
    // that never was a handle is refused in the same way.
    EXPECT_THROW(VarToObject(v), EInvalidCast);
    EXPECT_THROW(VarToObject(Variant(int64_t(123456789))), EInvalidCast);
}

TEST(Variant, ConversionOperatorsAndTextSettings) {
    Variant v = "42";
    EXPECT_EQ(static_cast<int32_t>(v), 42);
    EXPECT_EQ(static_cast<int64_t>(v), 42);
    EXPECT_DOUBLE_EQ(static_cast<double>(v), 42.0);
    EXPECT_EQ(static_cast<std::string>(Variant(2.5)), "2.5");
    // The condition uses the conversion to bool, which reads the word in the text.
    EXPECT_TRUE(Variant("true") ? true : false);
    // A negative integer read as QWord keeps its 64-bit pattern, so -1 becomes the largest value
    // instead of raising.
    EXPECT_EQ(Variant(-1).AsQWord(), UINT64_MAX);

    // Text numbers follow the process-wide separators, as the runtime's variant layer does.
    TFormatSettings saved = DefaultFormatSettings();
    // The separators are shared by the whole process, so changing them would affect later tests.
    // They are put back on both ways out, after an exception and after normal completion.
    DefaultFormatSettings().DecimalSeparator = ',';
    DefaultFormatSettings().ThousandSeparator = '.';
    double d = 0;
    std::string text;
    try {
        // With these settings the point groups thousands and the comma starts the fraction, so
        // "1.234,5" is 1234.5, and 2.5 is written as "2,5".
        d = Variant("1.234,5").AsDouble();
        text = Variant(2.5).AsString();
    } catch (...) {
        DefaultFormatSettings() = saved;
        throw;
    }
    // Restored before the results are checked, so the checks already run under the usual settings.
    DefaultFormatSettings() = saved;
    EXPECT_DOUBLE_EQ(d, 1234.5);
    EXPECT_EQ(text, "2,5");
}

} // namespace zf
