#pragma once
// Tables of number-formatting cases checked against Free Pascal: each case pairs a Pascal string expression
// with the text our routine gives. One reference program prints every expression; the lines are compared in
// order.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "rtl/exceptions.h"
#include "testkit/pascal_reference.h"

namespace zf::floattest {

// A Pascal expression for the bytes of s: 'abc'#13'd'.
inline std::string PascalStr(std::string_view s) {
    std::string r;
    bool quoted = false;
    for (char ch : s) {
        auto c = static_cast<unsigned char>(ch);
        if (c >= ' ' && c <= '~') {
            if (!quoted) r += '\'', quoted = true;
            r += ch;
            if (ch == '\'') r += '\'';
        } else {
            if (quoted) r += '\'', quoted = false;
            r += '#' + std::to_string(c);
        }
    }
    if (quoted) r += '\'';
    return r.empty() ? "''" : r;
}

// Printable form of a result, the same on both sides: bytes outside ' '..'~' and '#' as #<code>.
inline std::string Esc(std::string_view s) {
    std::string r;
    for (char ch : s) {
        auto c = static_cast<unsigned char>(ch);
        if (c < ' ' || c > '~' || c == '#')
            r += '#' + std::to_string(c);
        else
            r += ch;
    }
    return r;
}

// The Pascal Double with exactly the bits of d.
inline std::string PascalDouble(double d) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "D($%016llX)",
                  static_cast<unsigned long long>(std::bit_cast<uint64_t>(d)));
    return buf;
}

// Helpers every reference program gets: D(bits) a Double, X(bits) the same value as Extended, C(raw) a
// Currency, S(text) an AnsiString, Esc(text), Guard(...) for texts that may raise, and FS, a settings copy.
inline std::string Declarations() {
    return R"(
var FS: TFormatSettings; Cu: Currency;
function D(bits: Int64): Double; begin Move(bits, Result, 8); end;
function X(bits: Int64): Extended; begin Result := D(bits); end;
function F32(bits: LongWord): Single; begin Move(bits, Result, 4); end;
function C(raw: Int64): Currency; begin Move(raw, Result, 8); end;
function CurrToDouble(raw: Int64): Double; begin Result := C(raw); end;
function S(const t: AnsiString): AnsiString; begin Result := t; end;
function Esc(const t: AnsiString): AnsiString;
var i: Integer;
begin
  Result := '';
  for i := 1 to Length(t) do
    if (t[i] < ' ') or (t[i] > '~') or (t[i] = '#') then Result := Result + '#' + IntToStr(Ord(t[i]))
    else Result := Result + t[i];
end;
function Bits(d: Double): AnsiString;
begin
  if IsNan(d) then Result := 'NaN' else Result := IntToHex(PInt64(@d)^, 16);
end;
function TryD(const t: AnsiString): AnsiString;
var d: Double;
begin
  if TryStrToFloat(t, d) then Result := 'T ' + Bits(d) else Result := 'F';
end;
function TryDS(const t: AnsiString): AnsiString;
var d: Double;
begin
  if TryStrToFloat(t, d, FS) then Result := 'T ' + Bits(d) else Result := 'F';
end;
function TryX(const t: AnsiString): AnsiString;
var x: Extended;
begin
  if TryStrToFloat(t, x) then Result := 'T ' + FloatToStrF(x, ffExponent, 18, 0) else Result := 'F';
end;
function TryC(const t: AnsiString): AnsiString;
var c: Currency;
begin
  if TryStrToCurr(t, c) then Result := 'T ' + IntToStr(PInt64(@c)^) else Result := 'F';
end;
function Fmt(const f: AnsiString; const a: array of const): AnsiString;
begin
  try Result := Format(f, a); except on E: Exception do Result := E.ClassName + ': ' + E.Message; end;
end;
function FmtS(const f: AnsiString; const a: array of const): AnsiString;
begin
  try Result := Format(f, a, FS); except on E: Exception do Result := E.ClassName + ': ' + E.Message; end;
end;
function FF(const f: AnsiString; v: Extended): AnsiString;
begin
  try Result := FormatFloat(f, v); except on E: Exception do Result := E.ClassName + ': ' + E.Message; end;
end;
function FFS(const f: AnsiString; v: Extended): AnsiString;
begin
  try Result := FormatFloat(f, v, FS); except on E: Exception do Result := E.ClassName + ': ' + E.Message; end;
end;
)";
}

struct RefCase {
    std::string pascal;     // a Pascal expression of type string
    std::string ours;       // what our code gives
    std::string setup = {}; // Pascal statements run first (e.g. changing FS)
};

// Runs one program printing every case (after `setup` statements) and compares line by line.
inline void ExpectSameAsPascal(const std::vector<RefCase>& cases, const std::string& setup = "") {
    // The cases go into procedures of a few hundred lines: one huge block is too much for the compiler.
    std::string procedures, statements = "FS := DefaultFormatSettings;\n" + setup + "\n";
    for (size_t first = 0, part = 0; first < cases.size(); first += 300, ++part) {
        std::string name = "Part" + std::to_string(part);
        procedures += "procedure " + name + ";\nbegin\n";
        for (size_t i = first; i < std::min(cases.size(), first + 300); ++i)
            procedures += cases[i].setup + "\nwriteln(Esc(" + cases[i].pascal + "));\n";
        procedures += "end;\n";
        statements += name + ";\n";
    }
    std::string output = testkit::RunPascal(testkit::PascalProgram(statements, Declarations() + procedures));
    std::istringstream lines(output);
    std::string line;
    for (const RefCase& c : cases) {
        ASSERT_TRUE(std::getline(lines, line)) << "reference output ended early";
        EXPECT_EQ(Esc(c.ours), line) << c.pascal;
    }
}

inline std::string BitsText(double d) {
    if (d != d) return "NaN";
    char buf[20];
    std::snprintf(buf, sizeof buf, "%016llX", static_cast<unsigned long long>(std::bit_cast<uint64_t>(d)));
    return buf;
}

// What our code gives or the exception it raises, in the reference helpers' shape.
template <class F> std::string Guard(F&& f) {
    try {
        return f();
    } catch (const Exception& e) {
        return std::string(e.ClassName()) + ": " + e.Message();
    }
}

} // namespace zf::floattest
