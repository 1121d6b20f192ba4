#pragma once
// Number-formatting cases checked against Free Pascal (see testkit/reference_table.h): the Pascal helpers
// their expressions use, and a program in which FS starts as the default settings.

#include <string>

#include "rtl/format_settings.h"
#include "testkit/reference_table.h"

namespace zf::floattest {

// Helpers every reference program of these tests gets (beside testkit's Esc, FromBits and DoubleBits):
// X(bits) a Double's value as Extended, X80(mantissa, signAndExponent) an Extended's bits, F32(bits) a Single, C(raw) a Currency, S(text) an AnsiString, the
// Try* and Fmt/FF readers that print a result or the exception raised, and FS, a settings copy.
inline std::string Declarations() {
    return R"(
var FS: TFormatSettings; Cu: Currency;
function X(bits: Int64): Extended; begin Result := FromBits(bits); end;
function X80(mantissa: QWord; signAndExponent: Word): Extended;
var raw: packed record m: QWord; e: Word; end;
begin
  raw.m := mantissa; raw.e := signAndExponent; Move(raw, Result, 10);
end;
function F32(bits: LongWord): Single; begin Move(bits, Result, 4); end;
function C(raw: Int64): Currency; begin Move(raw, Result, 8); end;
function CurrToDouble(raw: Int64): Double; begin Result := C(raw); end;
function S(const t: AnsiString): AnsiString; begin Result := t; end;
function TryD(const t: AnsiString): AnsiString;
var d: Double;
begin
  if TryStrToFloat(t, d) then Result := 'T ' + DoubleBits(d) else Result := 'F';
end;
function TryDS(const t: AnsiString): AnsiString;
var d: Double;
begin
  if TryStrToFloat(t, d, FS) then Result := 'T ' + DoubleBits(d) else Result := 'F';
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

// Statements that give the reference programs' FS (the default settings) the number settings in which `fs`
// differs from the defaults, so that both sides format with the same settings.
inline std::string PascalNumberSettings(const TFormatSettings& fs) {
    const TFormatSettings defaults;
    auto chr = [](char c) { return testkit::PascalStr(std::string(1, c)); };
    std::string r;
    auto set = [&](const char* field, const std::string& value) {
        r += (r.empty() ? "FS." : " FS.") + std::string(field) + " := " + value + ";";
    };
    if (fs.DecimalSeparator != defaults.DecimalSeparator) set("DecimalSeparator", chr(fs.DecimalSeparator));
    if (fs.ThousandSeparator != defaults.ThousandSeparator)
        set("ThousandSeparator", chr(fs.ThousandSeparator));
    if (fs.CurrencyString != defaults.CurrencyString)
        set("CurrencyString", testkit::PascalStr(fs.CurrencyString));
    if (fs.CurrencyFormat != defaults.CurrencyFormat)
        set("CurrencyFormat", std::to_string(fs.CurrencyFormat));
    if (fs.NegCurrFormat != defaults.NegCurrFormat) set("NegCurrFormat", std::to_string(fs.NegCurrFormat));
    if (fs.CurrencyDecimals != defaults.CurrencyDecimals)
        set("CurrencyDecimals", std::to_string(fs.CurrencyDecimals));
    return r;
}

// Runs the table with the helpers above; FS starts as the default settings, then `setup` runs.
inline void ExpectSameAsPascal(const testkit::TReferenceTable& cases, const std::string& setup = "") {
    cases.ExpectSameAsPascal(Declarations(), "FS := DefaultFormatSettings;\n" + setup);
}

} // namespace zf::floattest
